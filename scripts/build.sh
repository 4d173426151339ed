#!/usr/bin/env bash
# Configures (once) and builds into ./build (or $BUILD_DIR). Extra arguments
# are the targets to build; none builds everything.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
# The compiler cache lives outside the work tree, so a new clone on the same
# machine (CI's, or a fresh checkout) starts warm; paths below this folder are
# hashed relative to it.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zelto-pdv-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
export CCACHE_BASEDIR="$PWD"
# Nor the build folder: debug information names the folder of the build that
# filled the cache, a small price for a warm cache in every clone.
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# Under CI a warning fails the build. It is read from the output rather than
# made an error by -Werror, so CI's compile commands are the developers' own
# and the shared compiler cache serves both (the cache replays warnings).
log="$build/build.log"
set +e
if [ $# -gt 0 ]; then
  cmake --build "$build" --target "$@" 2>&1 | tee "$log"
else
  cmake --build "$build" 2>&1 | tee "$log"
fi
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || exit "$status"
if [ "${CI:-}" = "true" ] && grep -q "warning:" "$log"; then
  echo "The build has warnings (above); CI treats them as errors." >&2
  exit 1
fi
