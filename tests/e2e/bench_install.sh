#!/usr/bin/env bash
# Benchmark, not a test: a whole installation of a ~200 MB package through
# the real window (see bench_install.py). Prints figures only.
#   tests/e2e/bench_install.sh BUILD_DIR [RUNS]
# BUILD_DIR is an x86_64 build with tests; the rig serves on the port the
# build was made for.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:?usage: tests/e2e/bench_install.sh BUILD_DIR [RUNS]}")
source scripts/rig.sh
trap rig_down EXIT
export LUMIVANE_SERVER_PORT=$(sed -n 's/^LUMIVANE_DOWNLOAD_HOST:STRING=127\.0\.0\.1:\([0-9]*\)$/\1/p' "$build/CMakeCache.txt")
LUMIVANE_OWN_XVFB=1 rig_up "$build/rig-bench-install" "$build/tests/helpers/lvprobe.exe" >/dev/null
LUMIVANE_BUILD=$build PYTHONPATH=tests/e2e PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 tests/e2e/bench_install.py "${2:-2}"
