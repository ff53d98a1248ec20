#!/usr/bin/env bash
# For day-to-day work: builds the x86_64 twin into its own folder and runs
# ctest there with a rig of its own, so several people (or checkouts) can
# test side by side.
#   scripts/dev-test.sh BUILD_DIR [ctest arguments, e.g. -R nbase]
# The installer's end-to-end tests need the rig's server on the port the
# build was made for: LUMIVANE_SERVER_PORT=N builds a new folder for
# 127.0.0.1:N and serves there (pick a port of your own per folder).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath -m "${1:?usage: scripts/dev-test.sh BUILD_DIR [ctest args]}")
shift
bash scripts/setup-machine.sh
bash scripts/build-deps.sh x86_64-w64-mingw32 >/dev/null
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake --preset x86_64 -B "$dir" ${LUMIVANE_SERVER_PORT:+-DLUMIVANE_DOWNLOAD_HOST=127.0.0.1:$LUMIVANE_SERVER_PORT \
    -DLUMIVANE_STATS_HOST=127.0.0.1:$LUMIVANE_SERVER_PORT} >/dev/null
fi
cmake --build "$dir" 2>&1 | grep -v '^\[' || true
test "${PIPESTATUS[0]}" -eq 0
source scripts/rig.sh
trap rig_down EXIT
LUMIVANE_OWN_XVFB=1 rig_up "$dir/rig" "$dir/tests/helpers/lvprobe.exe"
ctest --test-dir "$dir" --output-on-failure "$@"
