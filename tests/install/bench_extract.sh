#!/usr/bin/env bash
# Benchmark, not a test: package extraction under Wine beside native Info-ZIP
# unzip (see bench_extract.py). Prints figures only.
#   tests/install/bench_extract.sh BUILD_DIR [RUNS]
# BUILD_DIR is an x86_64 build with tests (scripts/dev-test.sh builds one).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:?usage: tests/install/bench_extract.sh BUILD_DIR [RUNS]}")
source scripts/rig.sh
trap rig_down EXIT
LUMIVANE_OWN_XVFB=1 rig_up "$build/rig-bench-extract" >/dev/null
LUMIVANE_BUILD=$build PYTHONPATH=tests/e2e PYTHONDONTWRITEBYTECODE=1 python3 tests/install/bench_extract.py "${2:-3}"
