#!/usr/bin/env bash
# Installs what building and testing the installer needs on a Debian 12 machine.
# Idempotent and quiet: prints nothing unless something fails.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  cmake ninja-build make pkg-config perl dpkg-dev patch quilt autoconf automake libtool
  googletest g++ zlib1g-dev clang-14 libclang-rt-14-dev
  wine64 wine xvfb xdotool x11-utils imagemagick fonts-wqy-microhei liblnk-utils
  python3 openssl zip unzip file procps curl locales
  python3-pil python3-pefile
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# Source packages are needed for the static dependency build.
need_src=0
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_src=1
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/lumivane-src.sources >/dev/null
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if [ ${#missing[@]} -gt 0 ] || [ $need_src -eq 1 ]; then
  if ! "${sudo_cmd[@]}" apt-get update -qq >"$log" 2>&1; then cat "$log" >&2; exit 1; fi
fi
if [ ${#missing[@]} -gt 0 ]; then
  if ! DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >"$log" 2>&1; then
    cat "$log" >&2; exit 1
  fi
fi

# Wine takes the ANSI code page (936) from LC_ALL=zh_CN.UTF-8, and needs the
# locale generated to convert Chinese file names and arguments to Unix. The
# code-page test also runs prefixes as a Korean system (ko_KR.UTF-8, code
# page 949); a Western one (1252) needs only C.UTF-8, which is always there.
missing_locales=()
for loc in zh_CN ko_KR; do
  locale -a 2>/dev/null | grep -qi "^$loc\.utf-\?8\$" || missing_locales+=("$loc")
done
if [ ${#missing_locales[@]} -gt 0 ]; then
  for loc in "${missing_locales[@]}"; do
    if ! grep -q "^$loc.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
      echo "$loc.UTF-8 UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    fi
  done
  if ! "${sudo_cmd[@]}" locale-gen >"$log" 2>&1; then cat "$log" >&2; exit 1; fi
fi
