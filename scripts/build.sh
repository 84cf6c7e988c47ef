#!/usr/bin/env bash
# Configures and builds the project. Usage: scripts/build.sh [BUILD_DIR] [extra cmake options...]
# BUILD_DIR defaults to build/. Extra options go to cmake, e.g. -DKELVORK_SANITIZE=address.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
jobs=${KELVORK_JOBS:-$(nproc)}
# Compiled objects are kept by ccache when it is there (KELVORK_NO_CCACHE=1 turns that off): a
# second build of the same sources, in this clone or another, compiles only what changed.
launcher=()
if [ "${KELVORK_NO_CCACHE:-0}" != "1" ] && command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" "$@"
cmake --build "$build" -j "$jobs"
