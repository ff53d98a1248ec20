# Wine test rig, sourced by test.sh and demo.sh.
#   rig_up DIR    throw-away Wine prefix in DIR (own HOME, Chinese code page,
#                 CJK fonts, no crash dialogs, no window manager, Windows 10),
#                 an Xvfb display unless one is given, a persistent wineserver,
#                 the test PKI with its CA in the prefix's ROOT store, and the
#                 local HTTPS test server.
#   rig_down      stops what rig_up started.
# Exports WINEPREFIX, WINELOADER, WINEDEBUG, WINEDLLOVERRIDES, HOME, DISPLAY,
# LUMIVANE_WINE (the wrapper to run a Windows program), LUMIVANE_PKI and the
# test server's LUMIVANE_TEST_*_PORT / LUMIVANE_TEST_FILES.

RIG_SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
RIG_ROOT=$(cd "$RIG_SCRIPTS/.." && pwd)
RIG_PIDS=()

rig_fail() { echo "rig: $*" >&2; return 1; }

rig_up() {
  local dir=$1 probe=${2:-}
  rm -rf "$dir/prefix" "$dir/home"
  mkdir -p "$dir/home" "$dir/files"
  export WINEPREFIX=$dir/prefix WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export HOME=$dir/home
  export LUMIVANE_WINE=$RIG_SCRIPTS/wine-exec

  if [ -z "${DISPLAY:-}" ] || [ -n "${LUMIVANE_OWN_XVFB:-}" ]; then
    local fdfile=$dir/xvfb.display
    rm -f "$fdfile"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -wr -noreset -nolisten tcp 3>"$fdfile" >"$dir/xvfb.log" 2>&1 &
    RIG_PIDS+=($!)
    local i
    for i in $(seq 100); do [ -s "$fdfile" ] && break; sleep 0.1; done
    [ -s "$fdfile" ] || rig_fail "Xvfb did not start (see $dir/xvfb.log)" || return 1
    export DISPLAY=:$(head -n1 "$fdfile")
  fi

  "$LUMIVANE_WINE" wineboot -i >"$dir/wineboot.log" 2>&1 || { cat "$dir/wineboot.log" >&2; return 1; }
  /usr/lib/wine/wineserver -w
  # Persistent server: every test program starts against a warm wineserver.
  # Should it crash (a Wine bug, rare), it leaves a core in its server folder,
  # which rig_down points out.
  touch "$dir/server.started"
  ( ulimit -c unlimited 2>/dev/null || true; /usr/lib/wine/wineserver -p )
  RIG_SERVER_MARK=$dir/server.started
  # The server's folder is named after the prefix's device and inode.
  RIG_SERVER_DIRS=$(find /tmp -maxdepth 2 -type d -name "$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))" 2>/dev/null)
  "$LUMIVANE_WINE" winecfg -v win10 >/dev/null 2>&1 || rig_fail "winecfg failed" || return 1
  python3 - "$dir/rig.reg" <<'PY'
import sys
reg = r'''Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Auto"="0"
"Debugger"=-

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"微软雅黑"="WenQuanYi Micro Hei"
"Microsoft YaHei"="WenQuanYi Micro Hei"
"新宋体"="WenQuanYi Micro Hei"
"宋体"="WenQuanYi Micro Hei"
"Microsoft Sans Serif"="WenQuanYi Micro Hei"
"MS Shell Dlg"="WenQuanYi Micro Hei"
"MS Shell Dlg 2"="WenQuanYi Micro Hei"
'''
with open(sys.argv[1], "w", encoding="utf-16") as f:
    f.write(reg.replace("\n", "\r\n"))
PY
  "$LUMIVANE_WINE" regedit /S "$(winepath_of "$dir/rig.reg")" >/dev/null 2>&1 || rig_fail "regedit import failed" || return 1

  export LUMIVANE_PKI=$dir/pki
  "$RIG_SCRIPTS/make-test-pki.sh" "$LUMIVANE_PKI"
  if [ -n "$probe" ]; then
    # Start Wine's desktop process now, detached from every test's output:
    # started by a test program it would inherit that program's stdout and
    # keep the test runner's pipe open for good. Wine closes an unused
    # desktop and starts it again for the next program, a race a test's
    # program can lose (its windows go unseen), so a holder keeps it in use
    # until the rig goes down.
    "$LUMIVANE_WINE" "$probe" hold-desktop </dev/null >/dev/null 2>&1 &
    RIG_PIDS+=($!)
    "$LUMIVANE_WINE" "$probe" desktop </dev/null >/dev/null 2>&1 || true
    "$LUMIVANE_WINE" "$probe" install-ca "$(winepath_of "$LUMIVANE_PKI/ca.der")" \
      || rig_fail "could not add the test CA to the ROOT store" || return 1
  fi

  export LUMIVANE_TEST_FILES=$dir/files
  rm -f "$dir/ports.json"
  python3 "$RIG_ROOT/tests/server/test_server.py" --pki "$LUMIVANE_PKI" --files-dir "$LUMIVANE_TEST_FILES" \
    --ports-file "$dir/ports.json" ${LUMIVANE_SERVER_PORT:+--port "$LUMIVANE_SERVER_PORT"} >"$dir/server.log" 2>&1 &
  RIG_PIDS+=($!)
  local i
  for i in $(seq 100); do [ -s "$dir/ports.json" ] && break; sleep 0.1; done
  [ -s "$dir/ports.json" ] || { cat "$dir/server.log" >&2; rig_fail "test server did not start"; return 1; }
  eval "$(python3 -c 'import json,sys; p=json.load(open(sys.argv[1])); print(" ".join("export LUMIVANE_TEST_%s_PORT=%d" % (k.upper(), v) for k, v in p.items()))' "$dir/ports.json")"
}

# Wine path (Z:\...) of a Unix path.
winepath_of() {
  local p
  p=$(readlink -f "$1")
  printf 'Z:%s' "${p//\//\\}"
}

rig_down() {
  if [ -n "${RIG_SERVER_DIRS:-}" ]; then
    local core
    for core in $(find $RIG_SERVER_DIRS -maxdepth 1 -name 'core*' -newer "$RIG_SERVER_MARK" 2>/dev/null); do
      echo "rig: the wineserver crashed during this run; its core: $core" >&2
    done
  fi
  if [ -n "${WINEPREFIX:-}" ]; then /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true; fi
  local pid
  for pid in "${RIG_PIDS[@]}"; do kill "$pid" >/dev/null 2>&1 || true; done
  for pid in "${RIG_PIDS[@]}"; do wait "$pid" >/dev/null 2>&1 || true; done
  RIG_PIDS=()
}
