#!/usr/bin/env bash
# Copies the icons named in src/app/design/symbols.tsv from the npm package @phosphor-icons/core
# (MIT) into resources/icons/<weight>/, with the package's licence. An icon the set lacks is drawn
# from the set's own shapes in tools/assets/icons/<weight>/ and copied from there. Run it after
# changing the table.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
table="$top/src/app/design/symbols.tsv"
out="$top/resources/icons"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent @phosphor-icons/core@2.1.1 >/dev/null && tar xzf ./*.tgz)
rm -rf "$out/regular" "$out/fill"
mkdir -p "$out/regular" "$out/fill"
grep -v '^#' "$table" | while IFS=$'\t' read -r _ icon weight; do
  [ -n "$icon" ] || continue
  if [ "$weight" = fill ]; then file="$icon-fill.svg"; else file="$icon.svg"; fi
  if [ -f "$top/tools/assets/icons/$weight/$icon.svg" ]; then
    cp "$top/tools/assets/icons/$weight/$icon.svg" "$out/$weight/$icon.svg"
  else
    cp "$work/package/assets/$weight/$file" "$out/$weight/$icon.svg"
  fi
done
cp "$work/package/LICENSE" "$out/LICENSE"
echo "icons copied to $out"
