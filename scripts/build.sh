#!/usr/bin/env bash
# Builds the dependencies (cached) and both targets:
#   build/i686/InstallExe/InstallPage.exe    the shipped PE32 GUI executable
#   build/x86_64/InstallExe/InstallPage.exe  its x86_64 twin, with the tests
# Extra arguments go to both configure steps (e.g. -DLUMIVANE_DOWNLOAD_HOST=...).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-machine.sh
bash scripts/build-deps.sh x86_64-w64-mingw32 i686-w64-mingw32 >/dev/null
for preset in x86_64 i686; do
  log=build/$preset-configure.log
  mkdir -p build
  cmake --preset "$preset" "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
  cmake --build --preset "$preset" -- -k 0 2>&1 | grep -v '^\[' || true
  test "${PIPESTATUS[0]}" -eq 0 || { echo "build of $preset failed" >&2; exit 1; }
done
