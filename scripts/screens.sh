#!/usr/bin/env bash
# Pictures of every page of the installer window and of its prompt, taken
# from the real window on a virtual display, for the README:
#   scripts/screens.sh [OUTPUT_FOLDER]     (default docs/screens)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screens}")
bash scripts/build.sh
source scripts/rig.sh
trap rig_down EXIT
export LUMIVANE_SERVER_PORT=$(sed -n 's/^LUMIVANE_DOWNLOAD_HOST:STRING=127\.0\.0\.1:\([0-9]*\)$/\1/p' build/x86_64/CMakeCache.txt)
LUMIVANE_OWN_XVFB=1 rig_up "$PWD/build/screens" "$PWD/build/x86_64/tests/helpers/lvprobe.exe"
LUMIVANE_BUILD=$PWD/build/x86_64 PYTHONPATH=$PWD/tests/e2e /usr/bin/python3 scripts/screens.py "$out"
