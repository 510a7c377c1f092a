#!/usr/bin/env bash
# Scales the application icon (resources/images/AppIcon.png, from tools/assets/art/app_icon.svg)
# to the sizes the desktop's icon theme uses. Needs ImageMagick's convert.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
for size in 16 32 48 64 128 256 512; do
  mkdir -p "$top/resources/desktop/icons/$size"
  convert "$top/resources/images/AppIcon.png" -filter Lanczos -resize "${size}x${size}" -strip \
    "$top/resources/desktop/icons/$size/tolvera.png"
done
