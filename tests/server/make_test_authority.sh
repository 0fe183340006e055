#!/usr/bin/env bash
# Certificates for tests of TLS on loopback, made with openssl in a folder:
#   make_test_authority.sh FOLDER NAME
# NAME-ca.pem, a certificate authority of its own, and NAME.pem, the certificate it signed for
# "localhost" and 127.0.0.1 followed by its private key, as haproxy's "ssl crt" takes them.
# Both last two days; openssl's output goes to FOLDER/openssl.log.
set -euo pipefail
cd "$1"
name="$2"
key=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
printf '%s\n' "subjectAltName=DNS:localhost,IP:127.0.0.1" "extendedKeyUsage=serverAuth" \
  "basicConstraints=CA:FALSE" >"$name.ext"
{
  openssl req -x509 "${key[@]}" -days 2 -subj "/CN=Vandrel test $name authority" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign \
    -keyout "$name-ca.key" -out "$name-ca.pem"
  openssl req -new "${key[@]}" -subj /CN=localhost -keyout "$name.key" -out "$name.csr"
  openssl x509 -req -in "$name.csr" -CA "$name-ca.pem" -CAkey "$name-ca.key" -set_serial 1 -days 2 \
    -extfile "$name.ext" -out "$name.crt"
} >>openssl.log 2>&1
cat "$name.crt" "$name.key" >"$name.pem"
