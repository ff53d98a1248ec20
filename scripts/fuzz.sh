#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each for a given time, from seeds
# made of the real skin and of archives made by real tools, plus the corpus
# earlier runs grew (build/fuzz/corpus) and the kept regression inputs.
#   scripts/fuzz.sh SECONDS [TARGET...]     (default: every target)
# A failing input is written to build/fuzz/artifacts/TARGET/; keep it under
# tests/fuzz/regressions/TARGET/ once fixed, so ctest replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(layout_fuzzer value_fuzzer entry_name_fuzzer zip_fuzzer flow_event_fuzzer)

bash scripts/setup-machine.sh
# The archive target compiles minizip from the sources this script keeps.
bash scripts/build-deps.sh x86_64-w64-mingw32 >/dev/null
mkdir -p build
log=build/fuzz-configure.log
cmake --preset fuzz >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
cmake --build --preset fuzz --target "${targets[@]}" 2>&1 | grep -v '^\[' || true
test "${PIPESTATUS[0]}" -eq 0 || { echo "fuzz build failed" >&2; exit 1; }

work=build/fuzz
python3 scripts/fuzz_seeds.py "$work/seeds"
failed=()
for t in "${targets[@]}"; do
  mkdir -p "$work/corpus/$t" "$work/artifacts/$t" "$work/seeds/$t"
  # The layout language's tokens and the int range's edges for the two
  # targets that read it; the ZIP records' signatures for the archive.
  dict=()
  case $t in
    layout_fuzzer | value_fuzzer) dict=(-dict=tests/fuzz/layout.dict) ;;
    zip_fuzzer) dict=(-dict=tests/fuzz/zip.dict) ;;
  esac
  echo "fuzzing $t for $seconds s"
  # -timeout: an input taking this long counts as a hang; -rss_limit_mb and
  # -malloc_limit_mb: one that asks for this much memory counts as a finding.
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$work/fuzz/$t" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=512 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/artifacts/$t/" \
      "$work/corpus/$t" "$work/seeds/$t" "tests/fuzz/regressions/$t" >"$work/$t.log" 2>&1; then
    tail -n 60 "$work/$t.log" >&2
    failed+=("$t")
  else
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$work/$t.log" | tr '\n' ' '
    echo
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found failures in: ${failed[*]} (inputs in $work/artifacts/)" >&2
  exit 1
fi
