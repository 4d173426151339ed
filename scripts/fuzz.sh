#!/usr/bin/env bash
# Builds the fuzzers (fuzz/, clang and libFuzzer) into ./build-fuzz and runs
# each one: first over its saved cases (fuzz/cases/<name>/: the seeds and
# every input that once found a fault, kept so it never comes back), then
# for FUZZ_SECONDS more seconds (default 30) of new inputs. A crash stops
# with the input saved under build-fuzz/findings/<name>/; copy it into
# fuzz/cases/<name>/ once fixed.
#   scripts/fuzz.sh                 every fuzzer
#   FUZZ_SECONDS=600 scripts/fuzz.sh card_answer
set -euo pipefail
cd "$(dirname "$0")/.."
build="${FUZZ_BUILD_DIR:-build-fuzz}"
seconds="${FUZZ_SECONDS:-30}"
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zelto-pdv-ccache}"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
fi
cmake --build "$build"

names=("$@")
[ ${#names[@]} -gt 0 ] || names=(card_answer scale_answer weighed_label value_readers text_sale caller_id pump_file)
for name in "${names[@]}"; do
  cases="fuzz/cases/$name"
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  echo "== $name: saved cases, then ${seconds}s of new inputs"
  # Saved cases one by one: a regression names its file.
  "$build/fuzz_$name" -runs=0 "$cases" >/dev/null 2>"$build/$name.cases.log" \
    || { cat "$build/$name.cases.log"; exit 1; }
  "$build/fuzz_$name" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$cases" 2>"$build/$name.log" \
    || { tail -n 60 "$build/$name.log"; echo "fuzz_$name found a fault: see $findings/" >&2; exit 1; }
  grep -E "stat::number_of_executed_units|Done " "$build/$name.log" | tail -n 2
done
