#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole suite, every
# database test on SQLite and on a throwaway PostgreSQL server started here
# on loopback (and removed afterwards), then runs the fuzzers over their saved
# cases and for FUZZ_SECONDS (default 30) each. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
scripts/with-pg.sh ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" "$@"
scripts/fuzz.sh
