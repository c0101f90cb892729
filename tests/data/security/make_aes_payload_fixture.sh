#!/bin/sh
# Rebuilds aes_payload_fixture.txt with the openssl command-line tool alone: the payload key is
# PBKDF2-HMAC-SHA1(session key text, salt, 1000 iterations, 32 bytes); the payload is the IV length 16
# little-endian, the IV, then AES-256-CBC (PKCS#7) of the big-endian plaintext length and the plaintext.
# Each output line: salt|session key text|IV hex|plaintext hex|derived key hex|payload hex.
set -eu
cd "$(dirname "$0")"
out=aes_payload_fixture.txt
: > "$out"

row() {
  salt=$1 keytext=$2 iv=$3 plain=$4
  key=$(openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt "pass:$keytext" -kdfopt "salt:$salt" -kdfopt iter:1000 PBKDF2 | tr -d ':' | tr 'A-F' 'a-f')
  len=$(printf '%08x' $(( ${#plain} / 2 )))
  cipher=$(printf '%s%s' "$len" "$plain" | xxd -r -p | openssl enc -aes-256-cbc -K "$key" -iv "$iv" -nosalt | od -An -v -tx1 | tr -d ' \n')
  printf '%s|%s|%s|%s|%s|%s\n' "$salt" "$keytext" "$iv" "$plain" "$key" "10000000$iv$cipher" >> "$out"
}

# A 12-byte plaintext: a 16-byte inner block, so a whole block of padding (52 bytes in all).
row ZelmorTarvoKDF 3f2a9c41 000102030405060708090a0b0c0d0e0f 48656c6c6f2c20776f726c64
# A 64-character key text and a plaintext of 40 bytes.
row ZelmorTarvoKDF 9b1f0c7de24a6b3388e1f0a5c7d2e94b6a01f3c8d5e7b2a49c6e8f0d1b3a5c7e f0e1d2c3b4a5968778695a4b3c2d1e0f 00112233445566778899aabbccddeeff000102030405060708090a0b0c0d0e0f1011121314151617
# Another salt: the same key text must give another key.
row 'Another-salt14' 3f2a9c41 000102030405060708090a0b0c0d0e0f 48656c6c6f2c20776f726c64
