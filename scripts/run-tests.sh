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
# The Debian package of the same build; KELVORK_PACKAGE_APT=1 (as root) also installs it with apt.
package_apt=()
[ "${KELVORK_PACKAGE_APT:-0}" = "1" ] && package_apt=(--apt)
"$root/scripts/test-package.sh" "$root/build" "${package_apt[@]}"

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
  # of terminal replies, Kelvork's punch-file reader and the readers of employee import files, each
  # for a bounded time from its seeds, copied so that the repository is never written. A crash
  # fails the run; the input that caused it is kept in build-fuzz/fuzz-findings.
  cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKELVORK_BUILD_GUI=OFF \
    -DKELVORK_BUILD_BENCHMARKS=OFF -DKELVORK_BUILD_FUZZERS=ON "${werror[@]}"
  # Each entry: the fuzz target, then its seed folder below the repository.
  fuzzers=(
    "termlink_fuzz_replies termlink/fuzz/seeds/replies"
    "termlink_fuzz_lists termlink/fuzz/seeds/lists"
    "termlink_fuzz_progress termlink/fuzz/seeds/progress"
    "termlink_fuzz_templates termlink/fuzz/seeds/templates"
    "termlink_fuzz_realtime termlink/fuzz/seeds/realtime"
    "kelvork_fuzz_punch_file kelvork/records/fuzz/seeds"
    "import_fuzz_text kelvork/personnel/import/fuzz/seeds/text"
    "import_fuzz_csv kelvork/personnel/import/fuzz/seeds/csv"
    "import_fuzz_xlsx kelvork/personnel/import/fuzz/seeds/xlsx"
    "import_fuzz_ods kelvork/personnel/import/fuzz/seeds/ods"
    "import_fuzz_xls kelvork/personnel/import/fuzz/seeds/xls"
  )
  targets=()
  for entry in "${fuzzers[@]}"; do targets+=("${entry%% *}"); done
  cmake --build "$root/build-fuzz" -j "${KELVORK_JOBS:-$(nproc)}" --target "${targets[@]}"
  findings="$root/build-fuzz/fuzz-findings"
  mkdir -p "$findings"
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  for entry in "${fuzzers[@]}"; do
    target=${entry%% *}
    seeds=${entry#* }
    mkdir -p "$scratch/$target"
    cp -r "$root/$seeds/." "$scratch/$target/"
    echo "fuzzing $target for ${KELVORK_FUZZ_SECONDS:-20} s"
    if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$root/build-fuzz/bin/$target" -max_total_time="${KELVORK_FUZZ_SECONDS:-20}" \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
      "$scratch/$target" >"$scratch/$target.log" 2>&1; then
      tail -n 60 "$scratch/$target.log" >&2
      echo "fuzzing $target found a fault; the input is in $findings" >&2
      exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units)' "$scratch/$target.log" || true
  done
fi
