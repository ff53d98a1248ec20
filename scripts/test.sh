#!/usr/bin/env bash
# The test command: installs what is missing, checks the include graph, runs
# the platform-free unit tests natively under the sanitizers, runs each fuzz
# target for a short while, builds the
# dependencies and both targets, sets up the Wine rig and runs every test with
# ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
bash scripts/native-test.sh
echo "native tests passed after $(( $(date +%s) - start )) s"
bash scripts/fuzz.sh "${LUMIVANE_FUZZ_SECONDS:-12}"
echo "fuzz smoke passed after $(( $(date +%s) - start )) s"
bash scripts/build.sh
echo "build ready after $(( $(date +%s) - start )) s"

source scripts/rig.sh
trap rig_down EXIT
# The installer downloads from and reports to the host it was built for, so
# the rig's server listens on that port.
export LUMIVANE_SERVER_PORT=$(sed -n 's/^LUMIVANE_DOWNLOAD_HOST:STRING=127\.0\.0\.1:\([0-9]*\)$/\1/p' build/x86_64/CMakeCache.txt)
rig_up "$PWD/build/x86_64/rig" "$PWD/build/x86_64/tests/helpers/lvprobe.exe"
echo "rig ready after $(( $(date +%s) - start )) s"

export LUMIVANE_I686_EXE=$PWD/build/i686/InstallExe/InstallPage.exe
set +e
ctest --test-dir build/x86_64 --output-on-failure --timeout 900 "$@"
rc=$?
set -e
echo "tests finished after $(( $(date +%s) - start )) s"
exit $rc
