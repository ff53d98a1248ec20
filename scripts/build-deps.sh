#!/usr/bin/env bash
# Builds the static libraries the installer links (zlib + minizip's unzip layer,
# OpenSSL 3, c-ares, libcurl) for one or more mingw-w64 targets, from Debian's
# own source packages so Debian's security patches are included.
#
#   scripts/build-deps.sh [TRIPLET...]      (default: x86_64-w64-mingw32 i686-w64-mingw32)
#
# Each target installs into $LUMIVANE_DEPS_CACHE/<key>/<triplet>, where <key>
# hashes the source package versions and this script, so a rebuild happens only
# when either changes and a second run takes seconds. Prints the prefixes, one
# per line; build logs stay in the cache folder and are shown on failure.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=${LUMIVANE_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumivane-deps}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(x86_64-w64-mingw32 i686-w64-mingw32)
jobs=${LUMIVANE_JOBS:-$(nproc)}

mkdir -p "$cache/src" "$cache/current"
exec 9>"$cache/.lock"
flock 9

# Source versions as the archive offers them now; the .dsc names carry them.
srcdir=$cache/src
pkgs=(curl openssl c-ares zlib)
# (asked from an empty folder: apt-get lists nothing it finds downloaded already)
uris_dir=$(mktemp -d)
dscs=$(cd "$uris_dir" && apt-get source --print-uris "${pkgs[@]}" 2>/dev/null | awk '{print $2}' | grep '\.dsc$' | sort)
if [ -z "$dscs" ]; then
  echo "build-deps: apt-get source found no source packages (is a deb-src entry configured?)" >&2
  exit 1
fi
# Bump when the build recipe below changes in a way that changes the result.
recipe=1
key=$( { echo "$dscs"; echo "recipe $recipe"; } | sha256sum | cut -c1-16)
for d in $dscs; do
  if [ ! -f "$srcdir/$d" ]; then
    (cd "$srcdir" && apt-get source --download-only "${pkgs[@]}" >"$srcdir/download.log" 2>&1) \
      || { cat "$srcdir/download.log" >&2; exit 1; }
    break
  fi
done
rmdir "$uris_dir"
dsc_of() { echo "$dscs" | grep "^$1_" | head -n1; }

# Unpacks a source package with Debian's patches applied into a fresh folder.
unpack() { # name dest
  rm -rf "$2"
  dpkg-source -x "$srcdir/$(dsc_of "$1")" "$2" >/dev/null
}

# minizip's contrib sources (its miniunz.c command-line extractor among them)
# beside the libraries, so the benchmark can build minizip's own extractor
# from the very tree the libraries came from. No library changes, so
# prefixes built before this step get it too, without a rebuild.
keep_minizip_sources() { # prefix
  local dest=$1/share/minizip-src
  [ -f "$dest/miniunz.c" ] && return 0
  local tmp
  tmp=$(mktemp -d)
  # dpkg-source's signature warnings are shown only when the unpack fails.
  if ! unpack zlib "$tmp/zlib" 2>"$tmp/unpack.log"; then
    cat "$tmp/unpack.log" >&2
    return 1
  fi
  mkdir -p "$dest"
  cp "$tmp"/zlib/contrib/minizip/*.[ch] "$dest/"
  rm -rf "$tmp"
}

build_target() {
  local t=$1
  local prefix=$cache/$key/$t
  if [ -f "$prefix/.complete" ]; then
    keep_minizip_sources "$prefix"
    ln -sfn "$prefix" "$cache/current/$t"
    echo "$prefix"
    return 0
  fi
  local work=$cache/build/$t
  rm -rf "$work" "$prefix"
  mkdir -p "$work" "$prefix"
  local log=$work/build.log
  # The subshell must not be the left side of || or &&: bash would ignore
  # set -e inside it and carry on past a failed step.
  set +e
  (
    set -euxo pipefail
    export CC=$t-gcc-posix AR=$t-ar RANLIB=$t-ranlib RC=$t-windres STRIP=$t-strip
    local osslarch=mingw64
    [ "$t" = i686-w64-mingw32 ] && osslarch=mingw

    # zlib, and minizip's unzip layer compiled from its contrib folder.
    unpack zlib "$work/zlib"
    cd "$work/zlib"
    CHOST=$t CFLAGS="-O2" ./configure --static --prefix="$prefix"
    make -j"$jobs" libz.a
    make install
    cd contrib/minizip
    mkdir -p "$prefix/include/minizip"
    for f in unzip ioapi iowin32; do
      $CC -O2 -DNOCRYPT -DNOUNCRYPT -I"$prefix/include" -c $f.c -o $f.o
    done
    $AR rcs "$prefix/lib/libminizip.a" unzip.o ioapi.o iowin32.o
    cp unzip.h ioapi.h iowin32.h "$prefix/include/minizip/"

    # OpenSSL. Debian's pic.patch breaks i686 assembly for mingw, so it is
    # taken back out. The configuration file is never loaded automatically:
    # its baked-in folder is one any user could create on Windows.
    unpack openssl "$work/openssl"
    cd "$work/openssl"
    patch -R -p1 -s < debian/patches/pic.patch
    # OpenSSL puts its cross prefix in front of CC, AR and RANLIB itself.
    env -u CC -u AR -u RANLIB -u RC ./Configure "$osslarch" --cross-compile-prefix=$t- \
      --prefix="$prefix" --libdir=lib \
      no-shared no-tests no-autoload-config no-legacy no-engine no-comp no-ui-console \
      CC=gcc-posix
    env -u CC -u AR -u RANLIB -u RC make -j"$jobs" build_libs >/dev/null
    env -u CC -u AR -u RANLIB -u RC make install_dev >/dev/null

    # c-ares through its CMake build (the autotools one is very slow under
    # cross configuration). Debian's CVE-2023-31130 patch uses a BSD name
    # that Windows spells NS_INADDRSZ.
    unpack c-ares "$work/c-ares"
    cd "$work/c-ares"
    sed -i 's/\bINADDRSZ\b/NS_INADDRSZ/g' src/lib/inet_net_pton.c
    cmake -S . -B build -G Ninja -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER=$CC \
      -DCMAKE_RC_COMPILER=$RC -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCARES_STATIC=ON -DCARES_SHARED=OFF -DCARES_BUILD_TOOLS=OFF -DCARES_BUILD_TESTS=OFF \
      -DCARES_INSTALL=ON
    cmake --build build -j"$jobs"
    cmake --install build

    # libcurl: HTTP(S) only, OpenSSL for TLS (certificates come from the
    # Windows store at run time), c-ares as resolver. Debian's last two
    # patches rename the library for its GnuTLS/NSS flavours: reversed.
    unpack curl "$work/curl"
    cd "$work/curl"
    patch -R -p1 -s < debian/patches/99_nss.patch
    patch -R -p1 -s < debian/patches/90_gnutls.patch
    autoreconf -fi >/dev/null 2>&1
    PKG_CONFIG="pkg-config --static" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH= \
    CPPFLAGS="-DCARES_STATICLIB -I$prefix/include" LDFLAGS="-L$prefix/lib" \
    LIBS="-lcrypt32 -lbcrypt -lws2_32 -liphlpapi" \
    ./configure --host=$t --prefix="$prefix" --disable-shared --enable-static \
      --with-openssl="$prefix" --enable-ares="$prefix" --with-zlib="$prefix" \
      --disable-openssl-auto-load-config --without-ca-bundle --without-ca-path \
      --without-libpsl --without-brotli --without-zstd --without-libidn2 --without-nghttp2 \
      --without-librtmp --without-libssh2 --without-libssh --without-gssapi \
      --disable-ldap --disable-ldaps --disable-rtsp --disable-dict --disable-telnet \
      --disable-tftp --disable-pop3 --disable-imap --disable-smtp --disable-gopher \
      --disable-mqtt --disable-smb --disable-ftp --disable-file --disable-manual \
      --disable-ntlm-wb --disable-alt-svc
    grep -q '^#define USE_ARES 1' lib/curl_config.h
    grep -q '^#define USE_OPENSSL 1' lib/curl_config.h
    make -C lib -j"$jobs" >/dev/null
    make -C lib install >/dev/null
    make -C include install >/dev/null
  ) >"$log" 2>&1
  local rc=$?
  set -e
  if [ $rc -ne 0 ]; then
    echo "build-deps: building for $t failed; last lines of $log:" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
  cp "$log" "$prefix/build.log"
  rm -rf "$work"
  keep_minizip_sources "$prefix"
  touch "$prefix/.complete"
  # CMake finds the libraries through this link unless told otherwise.
  ln -sfn "$prefix" "$cache/current/$t"
  echo "$prefix"
}

# The targets build one after the other, each using every core: running them
# side by side only makes both slower on a small machine.
for t in "${targets[@]}"; do
  build_target "$t"
done
