#!/usr/bin/env bash
# The demo: builds both targets, then runs the installer (the x86_64 twin; the
# shipped i686 build cannot start on this machine's kernel) under Wine on a
# virtual display when there is no display, and shows its single-instance
# guard and threads at work.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
source scripts/rig.sh
trap rig_down EXIT
LUMIVANE_SERVER_PORT=47443 rig_up "$PWD/build/demo" "$PWD/build/x86_64/tests/helpers/lvprobe.exe"

exe=build/x86_64/InstallExe/InstallPage.exe
probe=build/x86_64/tests/helpers/lvprobe.exe
for f in build/i686/InstallExe/InstallPage.exe "$exe"; do
  printf '%-44s %s\n' "$f" "$(file -b "$f" | cut -d, -f1-3), $(stat -c %s "$f") bytes"
done

echo "starting the installer"
"$LUMIVANE_WINE" "$exe" &
installer=$!
"$LUMIVANE_WINE" "$probe" wait-ui InstallPage.exe 30000 || { echo "installer did not start" >&2; exit 1; }
echo "running with $("$LUMIVANE_WINE" "$probe" threads InstallPage.exe) threads, among them the UI thread and the misc thread"
sleep 1
if import -display "$DISPLAY" -window root build/demo/installer.png 2>/dev/null; then
  echo "screenshot of the display: build/demo/installer.png"
fi

t0=$(date +%s%N)
set +e; "$LUMIVANE_WINE" "$exe"; second=$?; set -e
echo "a second instance exited with code $second after $(( ($(date +%s%N) - t0) / 1000000 )) ms; the first still runs"

if [ -t 0 ] && [ -z "${CI:-}" ]; then
  read -r -p "press Enter to end the installer " _
fi
"$LUMIVANE_WINE" "$probe" post-quit InstallPage.exe
set +e; wait "$installer"; code=$?; set -e
echo "the installer ended its message loop, joined its misc thread and exited with code $code"
