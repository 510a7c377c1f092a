#!/usr/bin/python3
"""Builds the two font families the interface ships into resources/fonts.

- "Tolvera Rounded" (titles, figures): Nunito (npm @fontsource/nunito, SIL OFL 1.1), rounded with a
  Cyrillic whose т and д read as print letters. The package splits each weight by script; the Latin,
  Latin Extended and Cyrillic parts are merged back into one font. Its digits are given one advance
  width, centred, so figures do not jump; U+02BB (the Uzbek o' and g' sign) gets the glyph of U+2018
  when the font lacks it.
- "Tolvera Sans" (body text): Inter (fonts-inter, SIL OFL 1.1) with the tabular digit forms of its
  tnum feature made the default digits.
Both are renamed (the licence asks modified fonts to carry another name). Needs python3-fonttools
and npm.
"""
import pathlib
import shutil
import subprocess
import tarfile
import tempfile

from fontTools.merge import Merger
from fontTools.ttLib import TTFont

TOP = pathlib.Path(__file__).resolve().parents[2]
OUT = TOP / "resources" / "fonts"
NUNITO_PACKAGE = "@fontsource/nunito@5.3.0"
NUNITO_SCRIPTS = ("latin", "latin-ext", "cyrillic", "cyrillic-ext")
INTER = pathlib.Path("/usr/share/fonts/opentype/inter")
DIGITS = [0x30 + i for i in range(10)]


def rename(font, family, style):
    full = f"{family} {style}"
    ps = f"{family.replace(' ', '')}-{style}"
    names = font["name"]
    for rec in list(names.names):
        if rec.nameID in (1, 2, 3, 4, 6, 16, 17, 21, 22):
            names.removeNames(nameID=rec.nameID)
    for nid, text in ((1, family), (2, style), (3, f"Tolvera;{ps}"), (4, full), (6, ps),
                      (16, family), (17, style)):
        names.setName(text, nid, 3, 1, 0x409)
        names.setName(text, nid, 1, 0, 0)


def set_cmap(font, codepoint, glyph):
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap[codepoint] = glyph


def unpack_nunito(work):
    """The npm package's files folder, unpacked under work."""
    subprocess.run(["npm", "pack", "--silent", NUNITO_PACKAGE, "--pack-destination", str(work)], check=True,
                   stdout=subprocess.DEVNULL)
    archive = next(work.glob("fontsource-nunito-*.tgz"))
    with tarfile.open(archive) as tar:
        # Only the package's own plain files, never a path outside work.
        members = [m for m in tar.getmembers()
                   if m.isfile() and m.name.startswith("package/") and ".." not in m.name.split("/")]
        tar.extractall(work, members=members)
    shutil.copy(work / "package" / "LICENSE", OUT / "LICENSE.Nunito")
    return work / "package" / "files"


def merged_nunito(files, weight, work):
    parts = []
    for script in NUNITO_SCRIPTS:
        part = TTFont(files / f"nunito-{script}-{weight}-normal.woff")
        part.flavor = None
        path = work / f"nunito-{script}-{weight}.ttf"
        part.save(path)
        parts.append(str(path))
    path = work / f"nunito-{weight}.ttf"
    Merger().merge(parts).save(path)
    return path


def rounded(src, style, weight):
    font = TTFont(src)
    cmap = font.getBestCmap()
    if 0x02BB not in cmap:
        set_cmap(font, 0x02BB, cmap[0x2018])
    glyf, hmtx = font["glyf"], font["hmtx"]
    width = max(hmtx[cmap[d]][0] for d in DIGITS)
    for d in DIGITS:
        name = cmap[d]
        advance, lsb = hmtx[name]
        shift = (width - advance) // 2
        glyph = glyf[name]
        if shift and glyph.numberOfContours != 0:
            coords = glyph.getCoordinates(glyf)[0]
            coords.translate((shift, 0))
            glyph.recalcBounds(glyf)
        hmtx[name] = (width, lsb + shift)
    font["OS/2"].usWeightClass = weight
    rename(font, "Tolvera Rounded", style)
    font.save(OUT / f"TolveraRounded-{style}.ttf")


def tabular_map(font):
    gsub = font["GSUB"].table
    mapping = {}
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != "tnum":
            continue
        for index in record.Feature.LookupListIndex:
            for sub in gsub.LookupList.Lookup[index].SubTable:
                sub = getattr(sub, "ExtSubTable", sub)
                mapping.update(getattr(sub, "mapping", {}))
    return mapping


def sans(style):
    font = TTFont(INTER / f"Inter-{style}.otf")
    cmap = font.getBestCmap()
    tabular = tabular_map(font)
    for d in DIGITS:
        if cmap[d] in tabular:
            set_cmap(font, d, tabular[cmap[d]])
    rename(font, "Tolvera Sans", style)
    font.save(OUT / f"TolveraSans-{style}.otf")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for old in OUT.glob("Tolvera*"):
        old.unlink()
    for old in OUT.glob("LICENSE.Comfortaa"):
        old.unlink()
    with tempfile.TemporaryDirectory() as temp:
        work = pathlib.Path(temp)
        files = unpack_nunito(work)
        rounded(merged_nunito(files, 400, work), "Regular", 400)
        rounded(merged_nunito(files, 700, work), "Bold", 700)
    for style in ("Regular", "Medium", "SemiBold", "Bold"):
        sans(style)
    shutil.copy("/usr/share/doc/fonts-inter/copyright", OUT / "LICENSE.Inter")
    print(f"fonts written to {OUT}")


if __name__ == "__main__":
    main()
