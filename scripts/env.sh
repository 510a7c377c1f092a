# Sourced by the other scripts: one build environment for every checkout.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$top"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tolvera-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
export CCACHE_NOHASHDIR=1
# Lets ccache serve compiles that read the precompiled header (cmake/BuildSpeed.cmake).
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
jobs=${TOLVERA_JOBS:-$(nproc 2>/dev/null || echo 2)}
cd "$top"
# Qt wants a private runtime folder; CI shells have none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$top/build/runtime"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi

# configure_preset PRESET: configures the preset's build tree only where its build files cannot
# tell. Ninja runs CMake again by itself when a CMakeLists.txt, a cmake/ file or a globbed folder
# changes, but it sees neither the preset file nor the compiler, and a configure costs 15 s and
# more. A stamp of those two beside the tree, written once a configure succeeded, decides.
configure_preset() {
  local tree="build/$1"
  if [ -f "$tree/build.ninja" ] && [ "$(preset_stamp "$tree")" = "$(cat "$tree/preset.stamp" 2>/dev/null)" ]; then
    return 0
  fi
  rm -f "$tree/preset.stamp"
  cmake --preset "$1" >/dev/null && preset_stamp "$tree" >"$tree/preset.stamp"
}

# The preset file, and which compiler binary the tree was configured with (where the name leads,
# its size and time: an upgrade or another alternative changes them).
preset_stamp() {
  local compiler
  compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null || true)
  cat CMakePresets.json
  [ -z "$compiler" ] || stat -c '%n %s %Y' "$(readlink -f "$(command -v "$compiler")")" 2>&1 || true
}
