#pragma once

#include <cstddef>
#include <memory>

#include "platform/crypto/Crypto.h"

namespace Zelmor::Crypto {

// Public part of an RSA key as big-endian unsigned magnitudes.
struct RsaPublicParameters {
  Bytes modulus;
  Bytes exponent;

  friend bool operator==(const RsaPublicParameters&, const RsaPublicParameters&) = default;
};

constexpr std::size_t k_pkcs1Overhead = 11;

// An RSA public key; copies share one immutable key, usable from several threads at once.
class RsaPublicKey {
 public:
  RsaPublicKey();  // empty: every operation throws
  ~RsaPublicKey();
  RsaPublicKey(const RsaPublicKey&);
  RsaPublicKey& operator=(const RsaPublicKey&);

  // Loads the key; CryptoError when the numbers do not make an RSA key.
  static RsaPublicKey FromParameters(const RsaPublicParameters& p_parameters);

  bool IsEmpty() const { return m_impl == nullptr; }
  int Bits() const;
  // Bytes of the modulus: the length of every ciphertext.
  std::size_t Size() const;
  // Longest plaintext that RSAES-PKCS1-v1_5 takes under this key.
  std::size_t MaxPkcs1PlaintextSize() const { return Size() - k_pkcs1Overhead; }
  RsaPublicParameters Parameters() const;

  // RSAES-PKCS1-v1_5 (RFC 8017); a plaintext over MaxPkcs1PlaintextSize is refused before the
  // library is called.
  Bytes EncryptPkcs1(ByteView p_plaintext) const;

 private:
  friend class RsaKeyPair;
  struct Impl;
  std::shared_ptr<const Impl> m_impl;
};

// An RSA key pair; copies share one immutable key.
class RsaKeyPair {
 public:
  RsaKeyPair();  // empty
  ~RsaKeyPair();
  RsaKeyPair(const RsaKeyPair&);
  RsaKeyPair& operator=(const RsaKeyPair&);

  // A new key pair with public exponent 65537.
  static RsaKeyPair Generate(int p_bits);

  bool IsEmpty() const { return m_impl == nullptr; }
  const RsaPublicKey& PublicKey() const { return m_public; }

  // RSAES-PKCS1-v1_5 decryption; a ciphertext of the wrong length, or one that does not decrypt to a
  // well-padded block, is a CryptoError.
  Bytes DecryptPkcs1(ByteView p_ciphertext) const;

 private:
  struct Impl;
  std::shared_ptr<const Impl> m_impl;
  RsaPublicKey m_public;
};

}  // namespace Zelmor::Crypto
