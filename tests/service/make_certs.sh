#!/usr/bin/env bash
# Makes a certificate authority and a server certificate for 127.0.0.1 and localhost in DIR, for
# the local test service: ca.pem (give it to sproutle with --ca-file), server.pem and server.key.
# A second authority, other-ca.pem, signs nothing: a client trusting only it refuses the service.
set -euo pipefail
dir=${1:?usage: make_certs.sh DIR}
mkdir -p "$dir"
cd "$dir"
key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:prime256v1 -out "$1" 2>/dev/null; }
key ca.key
openssl req -x509 -new -key ca.key -out ca.pem -days 3 -subj "/CN=sproutle test CA" 2>/dev/null
key other-ca.key
openssl req -x509 -new -key other-ca.key -out other-ca.pem -days 3 -subj "/CN=sproutle other CA" 2>/dev/null
key server.key
openssl req -new -key server.key -out server.csr -subj "/CN=127.0.0.1" 2>/dev/null
printf '%s\n' "subjectAltName=IP:127.0.0.1,DNS:localhost" "basicConstraints=CA:FALSE" \
  "keyUsage=digitalSignature" "extendedKeyUsage=serverAuth" > server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 3 \
  -extfile server.ext 2>/dev/null
rm -f server.csr server.ext ca.srl
