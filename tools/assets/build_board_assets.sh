#!/usr/bin/env bash
# Rebuilds the board artwork and sounds under resources/ from open artwork that Debian carries
# (the piece sets, board tiles and sounds of the pychess package) and from our own drawings in
# tools/assets/art/. The results are committed; the build never runs this.
#   tools/assets/build_board_assets.sh [pieces|sets|boards|sounds|images]...   (default: all)
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
res="$root/resources"
art="$root/tools/assets/art"
IM=/usr/bin/convert # the real ImageMagick, not a stand-in earlier on PATH

need=()
for tool in rsvg-convert:librsvg2-bin sox:sox optipng:optipng "$IM":imagemagick; do
  command -v "${tool%%:*}" >/dev/null || need+=("${tool#*:}")
done
sox -h 2>/dev/null | grep -q vorbis || need+=(libsox-fmt-all)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download pychess >/dev/null 2>&1 && dpkg -x pychess_*.deb src)
src="$work/src/usr/share/pychess"

kinds=(p:Pawn n:Knight b:Bishop r:Rook q:Queen k:King)

# Fails, naming the file, when a picture has no ink or its ink (alpha above 2 %) reaches the
# outermost row or column: the artwork ran off its canvas and is cut there.
assert_whole() { # picture [name to report]
  local g w h x y cw ch name="${2:-$1}"
  read -r g cw ch < <($IM "$1" -alpha extract -threshold 2% -bordercolor black -border 1 -format '%@ %w %h\n' info: 2>/dev/null)
  w=${g%%x*}; g=${g#*x}; h=${g%%+*}; g=${g#*+}; x=${g%%+*}; y=${g#*+}
  if ((w == 0 || h == 0)); then
    echo "no ink in $name" >&2
    exit 1
  fi
  if ((x <= 1 || y <= 1 || x + w >= cw - 1 || y + h >= ch - 1)); then
    echo "ink touches the edge of $name (ink ${w}x${h}+$((x - 1))+$((y - 1)) on $((cw - 2))x$((ch - 2))): cut" >&2
    exit 1
  fi
}

vector_pieces() {
  mkdir -p "$res/pieces"
  for k in "${kinds[@]}"; do
    l="${k%%:*}"
    cp "$src/pieces/cburnett/w$l.svg" "$res/pieces/Chess_${l}lt45.svg"
    cp "$src/pieces/cburnett/b$l.svg" "$res/pieces/Chess_${l}dt45.svg"
  done
  # The app draws these to their own frame, so their ink must stay inside it too.
  for f in "$res"/pieces/Chess_*.svg; do
    rsvg-convert -w 180 -h 180 "$f" -o "$work/vector.png"
    assert_whole "$work/vector.png" "$f"
  done
}

# Places the twelve renders of one set into 160 px squares. All twelve share one crop (the union of
# their ink, measured where it lies in each render) so a pawn stays smaller than a king; the crop is
# then fitted into a square around the centre of the set's content box on the 300 grid, as big as the
# box's longer side: the board scales that side to 88 % of a square.
place_set() { # folder box(minx miny maxx maxy) renders-dir [pixel]
  local folder="$1" bx0="$2" by0="$3" bx1="$4" by1="$5" dir="$6" pixel="${7:-}"
  local x0=100000 y0=100000 x1=0 y1=0 g w h x y
  for f in "$dir"/*.png; do
    assert_whole "$f"
    # Not after -trim: that measures the trimmed picture and puts every box at +0+0.
    g=$($IM "$f" -format '%@' info:)
    w=${g%%x*}; g=${g#*x}; h=${g%%+*}; g=${g#*+}; x=${g%%+*}; y=${g#*+}
    ((x < x0)) && x0=$x; ((y < y0)) && y0=$y
    ((x + w > x1)) && x1=$((x + w)); ((y + h > y1)) && y1=$((y + h))
  done
  local bw=$(((bx1 - bx0) * 160 / 300)) bh=$(((by1 - by0) * 160 / 300))
  ((bw > bh)) && bh=$bw || bw=$bh
  local ox=$(((bx0 + bx1) * 80 / 300)) oy=$(((by0 + by1) * 80 / 300))
  for f in "$dir"/*.png; do
    local name side out
    name=$(basename "$f" .png); side=${name%%_*}; out="$res/pieces/sets/$folder/$side/${name#*_}.png"
    mkdir -p "$(dirname "$out")"
    $IM "$f" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage -resize "${bw}x${bh}" "$work/fit.png"
    if [ -n "$pixel" ]; then
      g=$($IM "$work/fit.png" -format '%wx%h!' info:)
      $IM "$work/fit.png" -scale 14% -scale "$g" "$work/fit.png"
    fi
    w=$($IM "$work/fit.png" -format '%w' info:); h=$($IM "$work/fit.png" -format '%h' info:)
    $IM -size 160x160 xc:none "$work/fit.png" -geometry "+$((ox - w / 2))+$((oy - h / 2))" -composite \
      -strip "PNG32:$out"
    assert_whole "$out"
    optipng -quiet -o2 "$out"
  done
}

render_svg_set() { # pychess-set folder box...
  local set="$1" folder="$2"; shift 2
  local dir="$work/r_$folder"; mkdir -p "$dir"
  for k in "${kinds[@]}"; do
    rsvg-convert -w 600 -h 600 --keep-aspect-ratio "$src/pieces/$set/w${k%%:*}.svg" -o "$dir/White_${k#*:}.png"
    rsvg-convert -w 600 -h 600 --keep-aspect-ratio "$src/pieces/$set/b${k%%:*}.svg" -o "$dir/Black_${k#*:}.png"
  done
  place_set "$folder" "$@" "$dir"
}

raster_sets() {
  rm -rf "$res/pieces/sets"
  render_svg_set kosal Smooth 23 14 280 287
  render_svg_set freestaunton Standard 45 32 256 268
  render_svg_set merida_new Neo 74 24 226 276
  render_svg_set leipzig Governor 19 25 281 278
  render_svg_set magnetic Kiwen-Suwi 24 17 276 273
  render_svg_set kilfiger Firi 26 27 274 272
  render_svg_set alpha Chessnut 27 31 273 270
  # Pixel: the vector pieces drawn at a fifth of the size and blown up without smoothing.
  local dir="$work/r_Pixel"; mkdir -p "$dir"
  for k in "${kinds[@]}"; do
    rsvg-convert -w 600 -h 600 "$src/pieces/cburnett/w${k%%:*}.svg" -o "$dir/White_${k#*:}.png"
    rsvg-convert -w 600 -h 600 "$src/pieces/cburnett/b${k%%:*}.svg" -o "$dir/Black_${k#*:}.png"
  done
  place_set Pixel 19 19 281 281 "$dir" pixel
  # Fantasy comes as one sheet: kings to pawns from the left, black on top, 200 units a cell.
  dir="$work/r_Fantasy"; mkdir -p "$dir"
  rsvg-convert -w 3600 -h 1200 "$src/pieces/fantasy/fantasy.svg" -o "$work/fantasy.png"
  local i=0 name
  for name in King Queen Rook Bishop Knight Pawn; do
    $IM "$work/fantasy.png" -crop "600x600+$((i * 600))+0" +repage "$dir/Black_$name.png"
    $IM "$work/fantasy.png" -crop "600x600+$((i * 600))+600" +repage "$dir/White_$name.png"
    i=$((i + 1))
  done
  place_set Fantasy 14 15 287 291 "$dir"
}

# One board picture: 8 x 8 squares of a tile recoloured to the theme's two square colours, every
# other square turned so the grain does not repeat in a grid.
board_texture() { # name tile-light tile-dark light-lo light-hi dark-lo dark-hi
  local name="$1" tl="$2" td="$3"
  $IM "$tl" -resize 80x80! -colorspace gray -normalize +level-colors "$4,$5" "$work/l.png"
  $IM "$td" -resize 80x80! -colorspace gray -normalize +level-colors "$6,$7" "$work/d.png"
  $IM "$work/l.png" -rotate 90 "$work/l2.png"; $IM "$work/d.png" -rotate 90 "$work/d2.png"
  local row col args=()
  for row in 0 1 2 3 4 5 6 7; do
    for col in 0 1 2 3 4 5 6 7; do
      local t=l; (((row + col) % 2 == 1)) && t=d
      (((row * 3 + col) % 2 == 1)) && t="${t}2"
      args+=("$work/$t.png" -geometry "+$((col * 80))+$((row * 80))" -composite)
    done
  done
  $IM -size 640x640 xc:black "${args[@]}" "$work/board.png"
  if [ "$name" = glass ]; then
    # A soft diagonal sheen over the whole board.
    $IM -size 640x640 -define gradient:direction=NorthWest \
      gradient:'rgba(255,255,255,0.35)-rgba(255,255,255,0)' "$work/sheen.png"
    $IM "$work/board.png" "$work/sheen.png" -compose screen -composite "$work/board.png"
  fi
  $IM "$work/board.png" -strip -quality 82 -sampling-factor 4:2:0 "$res/boards/$name.jpg"
}

boards() {
  mkdir -p "$res/boards"
  local b="$src/boards"
  board_texture wood "$b/maple_l.png" "$b/maple_d.png" "#D9B27C" "#F0D3A6" "#7A4526" "#A0663C"
  board_texture walnut "$b/wood_l.png" "$b/mahogony_d.png" "#B88E58" "#D8B47E" "#351C0D" "#58331C"
  board_texture glass "$b/aluminium_l.png" "$b/aluminium_d.png" "#D8E8EF" "#F2F9FC" "#3A6C81" "#5289A0"
  board_texture ice "$b/slate_l.png" "$b/slate_d.png" "#DCEEF9" "#F6FBFF" "#3B7DB2" "#5CA0D4"
  board_texture marble "$b/marble_l.png" "$b/marble_d.png" "#DFDBD2" "#FAF8F4" "#1E3932" "#3A5C52"
}

# Sounds are short 16-bit mono WAV at 22.05 kHz; no dither, so a rebuild gives the same bytes.
wav() { # in out [effects...]
  local in="$1" out="$2"; shift 2
  sox -R -D "$in" -c 1 -r 22050 -b 16 "$out" "$@" norm -3
}

sounds() {
  local s="$src/sounds" out="$res/sounds"
  mkdir -p "$out"
  wav "$s/move1.ogg" "$out/move.wav"
  wav "$s/capture2.ogg" "$out/capture.wav"
  wav "$s/castle.ogg" "$out/castle.wav"
  wav "$s/check1.ogg" "$out/check.wav"
  wav "$s/choice.ogg" "$out/promotion.wav"
  wav "$s/obs_end.ogg" "$out/gameOver.wav" trim 0 1.2 fade t 0 1.2 0.4
  wav "$s/invalid.ogg" "$out/illegal.wav"
  # The two review accents are our own chimes: a rising third, and a rising triad for brilliant.
  sox -R -D -n -r 22050 -c 1 -b 16 "$work/a.wav" synth 0.16 sine 784 fade q 0.005 0.16 0.12
  sox -R -D -n -r 22050 -c 1 -b 16 "$work/b.wav" synth 0.30 sine 988 fade q 0.005 0.30 0.25
  sox -R -D "$work/a.wav" "$work/b.wav" "$work/great.wav"
  wav "$work/great.wav" "$out/great.wav" gain -6
  sox -R -D -n -r 22050 -c 1 -b 16 "$work/c.wav" synth 0.12 sine 1047 sine 2094 remix - fade q 0.005 0.12 0.09
  sox -R -D -n -r 22050 -c 1 -b 16 "$work/d.wav" synth 0.12 sine 1319 sine 2638 remix - fade q 0.005 0.12 0.09
  sox -R -D -n -r 22050 -c 1 -b 16 "$work/e.wav" synth 0.45 sine 1568 sine 3136 remix - fade q 0.005 0.45 0.4
  sox -R -D "$work/c.wav" "$work/d.wav" "$work/e.wav" "$work/brilliant.wav"
  wav "$work/brilliant.wav" "$out/brilliant.wav" gain -6
}

images() {
  mkdir -p "$res/images"
  rsvg-convert -w 512 -h 512 "$art/app_icon.svg" -o "$res/images/AppIcon.png"
  rsvg-convert -w 512 -h 512 "$art/app_logo.svg" -o "$res/images/AppLogo.png"
  rsvg-convert -w 256 -h 256 "$art/coach_avatar.svg" -o "$res/images/CoachAvatar.png"
  for f in "$res"/images/*.png; do optipng -quiet -o2 "$f"; done
}

steps=("$@")
[ ${#steps[@]} -eq 0 ] && steps=(pieces sets boards sounds images)
for step in "${steps[@]}"; do
  case "$step" in
    pieces) vector_pieces ;;
    sets) raster_sets ;;
    boards) boards ;;
    sounds) sounds ;;
    images) images ;;
    *) echo "unknown step: $step" >&2; exit 2 ;;
  esac
done
