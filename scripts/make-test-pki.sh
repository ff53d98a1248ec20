#!/usr/bin/env bash
# Makes the certificates the tests use, in folder $1:
#   ca.pem/ca.der           the test CA the rig adds to the Wine prefix's ROOT store
#   server.pem/.key         localhost + 127.0.0.1, signed by the test CA
#   wronghost.pem/.key      signed by the test CA for another host name
#   untrusted-ca.pem        a CA nobody trusts, and untrusted.pem/.key signed by it
#   missing-root.pem/.der   a root the ROOT store lacks until a test adds it, as
#                           Windows fetches a trusted root; missingroot.pem/.key
#                           (localhost + 127.0.0.1) signed by it
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
[ -f .complete-2 ] && exit 0
q() { "$@" >/dev/null 2>&1 || { echo "make-test-pki: failed: $*" >&2; "$@"; exit 1; }; }

make_ca() { # name subject
  q openssl req -x509 -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.pem" -days 3650 \
    -subj "$2" -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
}
make_leaf() { # name ca san
  q openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "/CN=$1"
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nkeyUsage=digitalSignature,keyEncipherment\n' "$3" > "$1.ext"
  q openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial -out "$1.pem" -days 825 -extfile "$1.ext"
  rm -f "$1.csr" "$1.ext"
}

make_ca ca "/CN=Lumivane Test Root CA"
q openssl x509 -in ca.pem -outform DER -out ca.der
make_leaf server ca "DNS:localhost,IP:127.0.0.1"
make_leaf wronghost ca "DNS:wrong-host.invalid"
make_ca untrusted-ca "/CN=Untrusted Test CA"
make_leaf untrusted untrusted-ca "DNS:localhost,IP:127.0.0.1"
make_ca missing-root "/CN=Lumivane Test Root Not Fetched Yet"
q openssl x509 -in missing-root.pem -outform DER -out missing-root.der
make_leaf missingroot missing-root "DNS:localhost,IP:127.0.0.1"
touch .complete-2
