#!/bin/sh
# Rebuilds imported_scrypt_fixture.txt with the openssl command-line tool alone, independently of our
# code: scrypt of the password with salt + separator, its first 32 bytes as an AES-256-CTR key (zero
# counter block) over the signer key, Base64.
# Each output line: password|salt|signer key|separator|rounds|memory cost|expected hash (Base64 fields).
set -eu
cd "$(dirname "$0")"
out=imported_scrypt_fixture.txt
: > "$out"

row() {
  password=$1 salt=$2 signer=$3 separator=$4 rounds=$5 memcost=$6
  salthex=$( { printf '%s' "$salt" | openssl base64 -d -A; printf '%s' "$separator" | openssl base64 -d -A; } | od -An -v -tx1 | tr -d ' \n')
  derived=$(openssl kdf -keylen 64 -kdfopt "pass:$password" -kdfopt "hexsalt:$salthex" \
            -kdfopt "n:$((1 << memcost))" -kdfopt "r:$rounds" -kdfopt p:1 -kdfopt maxmem_bytes:1073741824 SCRYPT | tr -d ':')
  key=$(printf '%s' "$derived" | cut -c1-64)
  expected=$(printf '%s' "$signer" | openssl base64 -d -A |
             openssl enc -aes-256-ctr -K "$key" -iv 00000000000000000000000000000000 -nosalt | openssl base64 -A)
  printf '%s|%s|%s|%s|%s|%s|%s\n' "$password" "$salt" "$signer" "$separator" "$rounds" "$memcost" "$expected" >> "$out"
}

# The default cost (N = 2^14, r = 8), a 64-byte signer key and a one-byte separator.
row 'correct horse battery' 'ZsNU9pOmqcIQ8Q==' \
    'hQ3fZ6E1VAyH8cFdvdFKTOvZTJn0aDVpp13Wgm3H8PMeRuA8JEWXvNX1OcrxVBqbV2Rp9f9OBvIi/gQqKO7d8w==' 'Bw==' 8 14
# A smaller cost and a signer key that is no whole number of blocks; then the smallest cost (N = 2, r = 1).
row 'p@ss w0rd' 'AAECAwQFBgcICQ==' 'c2lnbmVyIGtleSBvZiAzNyBieXRlcywgbm90IGJsb2Nrcw==' 'Bw==' 4 10
row 'x' 'c2FsdA==' 'AAAAAAAAAAAAAAAAAAAAAA==' 'AQID' 1 1
