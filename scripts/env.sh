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
