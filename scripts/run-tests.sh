#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: the normal build, then the same
# tests in the thread-sanitizer build of Termlink and the calculation core and in the address +
# undefined-behaviour sanitizer build of everything (KELVORK_SKIP_SANITIZERS=1 skips both).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

werror=()
[ "${CI:-}" = "true" ] && werror=(-DKELVORK_WERROR=ON)

"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}"
(cd "$root/build" && ctest --output-on-failure -j "$(nproc)" --timeout 600)

if [ "${KELVORK_SKIP_SANITIZERS:-0}" != "1" ]; then
  # Termlink's threads and the calculation core's under the thread sanitizer (without the Qt
  # program, whose libraries are not instrumented).
  "$root/scripts/build.sh" "$root/build-tsan" -DCMAKE_BUILD_TYPE=Debug -DKELVORK_SANITIZE=thread \
    -DKELVORK_BUILD_GUI=OFF -DKELVORK_BUILD_BENCHMARKS=OFF "${werror[@]}"
  (cd "$root/build-tsan" && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j "$(nproc)" --timeout 900)

  "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKELVORK_SANITIZE=address \
    -DKELVORK_BUILD_BENCHMARKS=OFF "${werror[@]}"
  (cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$(nproc)" --timeout 900)

  # The parsers of outside input under libFuzzer (clang, address + undefined behaviour): Termlink's
  # parsers of terminal input and the readers of employee import files, each for a bounded time
  # from its seeds, copied so that the repository is never written. A crash fails the run; the
  # input that caused it is kept in build-fuzz/fuzz-findings.
  cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKELVORK_BUILD_GUI=OFF \
    -DKELVORK_BUILD_BENCHMARKS=OFF -DKELVORK_BUILD_FUZZERS=ON "${werror[@]}"
  termlink_fuzzers=(replies lists progress templates realtime)
  import_fuzzers=(text csv xlsx ods xls)
  cmake --build "$root/build-fuzz" -j "${KELVORK_JOBS:-$(nproc)}" \
    --target "${termlink_fuzzers[@]/#/termlink_fuzz_}" "${import_fuzzers[@]/#/import_fuzz_}"
  findings="$root/build-fuzz/fuzz-findings"
  mkdir -p "$findings"
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  # fuzz NAME BINARY SEEDS: runs one target from a copy of its seeds.
  fuzz() {
    local name=$1 binary=$2 seeds=$3
    mkdir -p "$scratch/$name"
    cp -r "$seeds/." "$scratch/$name/"
    echo "fuzzing $name for ${KELVORK_FUZZ_SECONDS:-20} s"
    if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$binary" -max_total_time="${KELVORK_FUZZ_SECONDS:-20}" \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$name-" \
      "$scratch/$name" >"$scratch/$name.log" 2>&1; then
      tail -n 60 "$scratch/$name.log" >&2
      echo "fuzzing $name found a fault; the input is in $findings" >&2
      exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units)' "$scratch/$name.log" || true
  }
  for parser in "${termlink_fuzzers[@]}"; do
    fuzz "termlink-$parser" "$root/build-fuzz/bin/termlink_fuzz_$parser" "$root/termlink/fuzz/seeds/$parser"
  done
  for reader in "${import_fuzzers[@]}"; do
    fuzz "import-$reader" "$root/build-fuzz/bin/import_fuzz_$reader" \
      "$root/kelvork/personnel/import/fuzz/seeds/$reader"
  done
fi
