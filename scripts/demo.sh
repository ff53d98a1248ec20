#!/usr/bin/env bash
# The demo: a whole installation under Wine. Builds both targets, serves the
# demo package (build/x86_64/demo/package.zip: Ostramel.exe, uninst.exe and
# a few files) from the local HTTPS server on 127.0.0.1:47443, and runs the
# installer (the x86_64 twin; the shipped i686 build cannot start on this
# machine's kernel).
#
# Without a display of the user's (DISPLAY unset) the rig starts Xvfb and
# scripts/demo_drive.py clicks through the installer with real X input:
# 立即安装 on the install page, the progress page, 安装完成 on the finished
# page, which starts Ostramel.exe and ends the installer. Each page is saved
# as a screenshot in build/demo/. With the user's own display the installer
# simply opens there for the user to click through.
#
# Either way the demo ends with a summary of what the installation left: the
# installed files, the Uninstall entry, main.ini, the shortcuts, Ostramel's
# start log and the statistics events the server received.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

# The rig starts its own Xvfb when DISPLAY is unset; only then is nobody
# there to click, and the demo clicks itself.
user_display=
if [ -n "${DISPLAY:-}" ] && [ -z "${LUMIVANE_OWN_XVFB:-}" ]; then user_display=$DISPLAY; fi

source scripts/rig.sh
demo=$PWD/build/demo
exe=build/x86_64/InstallExe/InstallPage.exe
probe=build/x86_64/tests/helpers/lvprobe.exe
package=build/x86_64/demo/package.zip
pyimg=/usr/bin/python3  # Debian's Python, with the PIL that setup-machine.sh installs
installer='' shell=''

# Waits up to $2 seconds for background job $1 to end; its exit code goes to
# $waited_code. Returns 1 when it still runs.
waited_code=
wait_job() {
  local pid=$1 limit=$2 i
  for ((i = 0; i < limit * 10; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && return 1
  waited_code=0
  wait "$pid" || waited_code=$?
  return 0
}

finish() {
  set +e
  if [ -n "$installer" ] && kill -0 "$installer" 2>/dev/null; then
    "$LUMIVANE_WINE" "$probe" post-quit InstallPage.exe >/dev/null 2>&1
    wait_job "$installer" 20 || kill "$installer" 2>/dev/null
  fi
  if [ -n "$shell" ] && kill -0 "$shell" 2>/dev/null; then
    "$LUMIVANE_WINE" "$probe" shell-stop >/dev/null 2>&1
    wait_job "$shell" 10 || kill "$shell" 2>/dev/null
  fi
  # Ends whatever else still runs in the prefix (Ostramel on a user's display).
  rig_down
}
trap finish EXIT

rm -f "$demo"/[0-9]-*.png "$demo"/timeout.png "$demo"/installer.png
LUMIVANE_SERVER_PORT=47443 rig_up "$demo" "$PWD/$probe"

for f in build/i686/InstallExe/InstallPage.exe "$exe" "$package"; do
  printf '%-44s %s\n' "$f" "$(file -b "$f" | cut -d, -f1-3), $(stat -c %s "$f") bytes"
done

# The test server serves <files>/dl/<path> at /dl/<path>: the installer's
# package address is https://127.0.0.1:47443/dl/zelqa/package.zip.
mkdir -p "$LUMIVANE_TEST_FILES/dl/zelqa"
cp "$package" "$LUMIVANE_TEST_FILES/dl/zelqa/package.zip"
url=https://127.0.0.1:47443/dl/zelqa/package.zip
curl -sS --max-time 20 --cacert "$LUMIVANE_PKI/ca.pem" -o "$demo/served.zip" "$url"
cmp -s "$demo/served.zip" "$package" || { echo "the server does not serve the package at $url" >&2; exit 1; }
rm -f "$demo/served.zip"
echo "serving $url ($(unzip -Z1 "$package" | wc -l) entries)"

# Xvfb runs no desktop shell; the installer starts the product with the
# shell process's token, so lvprobe plays the shell.
"$LUMIVANE_WINE" "$probe" shell </dev/null >"$demo/shell.log" 2>&1 &
shell=$!
for _ in $(seq 100); do "$LUMIVANE_WINE" "$probe" mutex-exists lvprobe.shell && break; sleep 0.1; done
"$LUMIVANE_WINE" "$probe" mutex-exists lvprobe.shell || { echo "the shell stand-in did not start" >&2; exit 1; }

echo "starting the installer"
"$LUMIVANE_WINE" "$exe" </dev/null >"$demo/installer.log" 2>&1 &
installer=$!
"$LUMIVANE_WINE" "$probe" wait-ui InstallPage.exe 30000 || { echo "installer did not start" >&2; exit 1; }

t0=$(date +%s%N)
set +e; timeout 60 "$LUMIVANE_WINE" "$exe" </dev/null >/dev/null 2>&1; second=$?; set -e
echo "a second instance exited with code $second after $(( ($(date +%s%N) - t0) / 1000000 )) ms; the first still runs"

status=0
if [ -z "$user_display" ]; then
  "$pyimg" scripts/demo_drive.py install "$demo" || status=1
  if wait_job "$installer" 30; then
    echo "the installer ended with code $waited_code"
  else
    echo "the installer still runs 30 s after the last click" >&2
    status=1
  fi
else
  echo "the installer is open on $user_display: click through it (it is ended after 30 minutes)"
  if wait_job "$installer" 1800; then
    echo "the installer ended with code $waited_code"
  else
    echo "the installer still runs after 30 minutes; ending it" >&2
  fi
fi

# --- What the installation left -------------------------------------------
app_dir=
for d in "$WINEPREFIX"/drive_c/users/*/AppData/Roaming; do
  if [ "${d#"$WINEPREFIX/drive_c/users/Public/"}" = "$d" ]; then app_dir=$d/Corvalen; fi
done
echo
echo "=== Installed files: %APPDATA%\\Corvalen (${app_dir#"$WINEPREFIX/"})"
if [ -d "$app_dir" ]; then
  (cd "$app_dir" && find . -mindepth 1 -printf '%y %8s  %P\n' | sort -k3 | sed 's/^d \+[0-9]* /dir       /; s/^f / /')
else
  echo "(not there)"
fi

echo
echo "=== Uninstall entry: HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvalen"
# reg writes in the console code page (936 for the Chinese locale).
"$LUMIVANE_WINE" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvalen' 2>/dev/null \
  | iconv -f CP936 -t UTF-8 | tr -d '\r' | sed '/^$/d' || echo "(no such key)"

echo
echo "=== main.ini"
if [ -f "$app_dir/main.ini" ]; then
  iconv -f CP936 -t UTF-8 "$app_dir/main.ini" | tr -d '\r'
else
  echo "(not there)"
fi

echo
echo "=== Shortcuts"
# The desktop folder is a link to the rig's HOME (rig.sh), so links are
# followed; the depths keep each search to that folder's own shortcuts.
found=0
user_dir=${app_dir%/AppData/Roaming/Corvalen}
for entry in "1:$user_dir/Desktop" "9:$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu" \
            "2:$WINEPREFIX/drive_c/users/Public/Desktop" "9:$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu"; do
  depth=${entry%%:*} folder=${entry#*:}
  [ -d "$folder" ] || continue
  while IFS= read -r -d '' lnk; do
    found=1
    target=$(lnkinfo "$lnk" 2>/dev/null | sed -n 's/^[[:space:]]*Local path[[:space:]]*: //p' | head -n1)
    echo "${lnk#"$WINEPREFIX/"} -> ${target:-?}"
  done < <(find -L "$folder" -maxdepth "$depth" -name '*.lnk' -print0 | sort -z)
done
[ $found -eq 1 ] || echo "(none)"

echo
echo "=== Ostramel starts (ostramel-started.log)"
if [ -f "$app_dir/ostramel-started.log" ]; then
  tr -d '\r' <"$app_dir/ostramel-started.log"
  running=no
  "$LUMIVANE_WINE" "$probe" threads Ostramel.exe >/dev/null 2>&1 && running=yes
  echo "$(grep -c . "$app_dir/ostramel-started.log") start(s) recorded; Ostramel.exe running now: $running"
else
  echo "(Ostramel was not started)"
fi

echo
echo "=== Statistics events received, in order"
"$pyimg" scripts/demo_drive.py events || echo "(could not read the server's records)"

if [ -z "$user_display" ]; then
  echo
  if "$LUMIVANE_WINE" "$probe" threads Ostramel.exe >/dev/null 2>&1; then
    "$pyimg" scripts/demo_drive.py close-product
    if "$LUMIVANE_WINE" "$probe" threads Ostramel.exe >/dev/null 2>&1; then
      echo "Ostramel did not close on its Close button; the rig ends it"
    else
      echo "closed the Ostramel window(s) with their Close button"
    fi
  fi
  echo "screenshots in ${demo#"$PWD/"}/: $(cd "$demo" && ls [0-9]-*.png timeout.png 2>/dev/null | tr '\n' ' ')"
fi
exit $status
