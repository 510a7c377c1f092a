#!/usr/bin/python3
"""Builds the two font families the interface ships, from Debian font packages, into resources/fonts.

- "Tolvera Rounded" (titles, figures): Comfortaa (fonts-comfortaa, SIL OFL 1.1). Its digits are
  given one advance width, centred, so figures do not jump; U+02BB (the Uzbek o' and g' sign) is
  mapped to the glyph of U+2018, which it matches in shape.
- "Tolvera Sans" (body text): Inter (fonts-inter, SIL OFL 1.1) with the tabular digit forms of its
  tnum feature made the default digits.
Both are renamed (the licence asks modified fonts to carry another name). Needs python3-fonttools.
"""
import pathlib
import shutil

from fontTools.ttLib import TTFont

TOP = pathlib.Path(__file__).resolve().parents[2]
OUT = TOP / "resources" / "fonts"
COMFORTAA = pathlib.Path("/usr/share/fonts/truetype/comfortaa")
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


def rounded(src, style, weight):
    font = TTFont(src)
    cmap = font.getBestCmap()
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
    rounded(COMFORTAA / "Comfortaa-Regular.ttf", "Regular", 400)
    rounded(COMFORTAA / "Comfortaa-Bold.ttf", "Bold", 700)
    for style in ("Regular", "Medium", "SemiBold", "Bold"):
        sans(style)
    shutil.copy("/usr/share/doc/fonts-comfortaa/copyright", OUT / "LICENSE.Comfortaa")
    shutil.copy("/usr/share/doc/fonts-inter/copyright", OUT / "LICENSE.Inter")
    print(f"fonts written to {OUT}")


if __name__ == "__main__":
    main()
