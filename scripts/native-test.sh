#!/usr/bin/env bash
# The platform-free code (toolkit core, the installer's pure rules) built with
# the host compiler under AddressSanitizer and UndefinedBehaviorSanitizer, and
# its unit tests run natively: no Wine, a few seconds once built. Also checks
# the include graph (no circles, no arrow from a lower layer up), and replays
# the inputs the fuzz targets once failed on (tests/fuzz/regressions).
#   scripts/native-test.sh [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-machine.sh
python3 scripts/check_includes.py
# The archive fuzz target's replay compiles minizip from the sources kept
# with the dependencies (seconds once they are built).
bash scripts/build-deps.sh x86_64-w64-mingw32 >/dev/null
log=build/native-configure.log
mkdir -p build
cmake --preset native >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
cmake --build --preset native -- -k 0 2>&1 | grep -v '^\[' || true
test "${PIPESTATUS[0]}" -eq 0 || { echo "native build failed" >&2; exit 1; }
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --preset native --timeout 300 "$@"
