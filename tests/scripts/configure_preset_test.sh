#!/usr/bin/env bash
# When scripts/run configures its build tree again: on a copy of scripts/env.sh in a scratch
# checkout whose cmake is a stand-in that notes each configure.
set -euo pipefail
env_sh=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/bin"
cp "$env_sh" "$work/scripts/env.sh"
echo '{ "version": 6 }' >"$work/CMakePresets.json"

# A configure writes the build files and the cache that names the compiler, or fails when asked to.
cat >"$work/bin/cmake" <<EOF
#!/usr/bin/env bash
echo "\$*" >>"$work/configures"
[ ! -e "$work/fail" ] || exit 1
mkdir -p "$work/build/\$2"
touch "$work/build/\$2/build.ninja"
echo "CMAKE_CXX_COMPILER:FILEPATH=$work/bin/compiler" >"$work/build/\$2/CMakeCache.txt"
EOF
printf '#!/bin/sh\necho clang version 14\n' >"$work/bin/compiler"
chmod +x "$work/bin/cmake" "$work/bin/compiler"

passes=0
failures=0
# expect WHAT CONFIGURES: runs configure_preset as scripts/run does and counts the configures.
expect() {
  rm -f "$work/configures"
  (PATH="$work/bin:$PATH" XDG_RUNTIME_DIR="$work" && source "$work/scripts/env.sh" && configure_preset release) \
    >/dev/null 2>&1 || true
  local count=0
  [ ! -f "$work/configures" ] || count=$(wc -l <"$work/configures")
  if [ "$count" = "$2" ]; then echo "ok: $1"; passes=$((passes + 1)); else echo "FAILED: $1: $count configures, expected $2"; failures=$((failures + 1)); fi
}

expect "a new checkout configures" 1
expect "nothing changed: no configure" 0
touch "$work/CMakePresets.json"
expect "the preset file saved unchanged: no configure" 0
echo '{ "version": 6, "configurePresets": [] }' >"$work/CMakePresets.json"
expect "a changed preset file configures" 1
expect "and then stands" 0
printf '#!/bin/sh\necho clang version 15.0\n' >"$work/bin/compiler"
expect "another compiler configures" 1
echo '{ "version": 6 }' >"$work/CMakePresets.json"
touch "$work/fail"
expect "a configure that fails" 1
expect "is tried again on the next run though its old build files remain" 1
rm "$work/fail"
expect "until it succeeds" 1
rm "$work/build/release/build.ninja"
expect "a tree without build files configures" 1
expect "nothing changed since: no configure" 0

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
