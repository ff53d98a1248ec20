#!/usr/bin/env bash
# Benchmark, not a test: the installer beside its floors (a bare layered
# window, a bare libcurl download, minizip's miniunz), each measure taken
# alternately from both in one Wine prefix with a warm wineserver; prints one
# table with the goals beside the figures (see bench.py). Never fails on a
# missed goal.
#   tests/bench/bench.sh BUILD_DIR [RUNS]
# BUILD_DIR is an x86_64 build with tests; the rig serves on the port the
# build was made for. The size row reads the shipped i686 build
# ($LUMIVANE_I686_BUILD, default build/i686).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:?usage: tests/bench/bench.sh BUILD_DIR [RUNS]}")
runs=${2:-3}
i686=$(realpath -m "${LUMIVANE_I686_BUILD:-build/i686}")
if [ ! -f "$i686/InstallExe/InstallPage.exe" ] && [ -f "$i686/CMakeCache.txt" ]; then
  cmake --build "$i686" >/dev/null
fi
source scripts/rig.sh
trap rig_down EXIT
export LUMIVANE_SERVER_PORT=$(sed -n 's/^LUMIVANE_DOWNLOAD_HOST:STRING=127\.0\.0\.1:\([0-9]*\)$/\1/p' "$build/CMakeCache.txt")
LUMIVANE_OWN_XVFB=1 rig_up "$build/rig-bench" "$build/tests/helpers/lvprobe.exe" >/dev/null
LUMIVANE_BUILD=$build LUMIVANE_I686_EXE=$i686/InstallExe/InstallPage.exe PYTHONPATH=tests/e2e \
  PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 tests/bench/bench.py "$runs"
