#!/usr/bin/env bash
# Rebuilds resources/data/openings.json from the ECO list of Debian's scid-data package. The result
# is committed; the build never runs this.
#   tools/assets/openings/build_openings.sh [build folder]   (default: build/debug)
set -euo pipefail

root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${1:-$root/build/debug}"

cmake --build "$build" --target build_openings >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download scid-data >/dev/null 2>&1 && dpkg -x scid-data_*.deb src)

"$build/tools/assets/openings/build_openings" "$work/src/usr/share/scid/data/scid.eco" "$root/resources/data/openings.json"
