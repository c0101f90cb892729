#include "platform/crypto/Rsa.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include "platform/crypto/OpenSslSupport.h"

namespace Zelmor::Crypto {

namespace {

struct BnFree {
  void operator()(BIGNUM* p) const { BN_free(p); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

struct ParamBldFree {
  void operator()(OSSL_PARAM_BLD* p) const { OSSL_PARAM_BLD_free(p); }
};
struct ParamFree {
  void operator()(OSSL_PARAM* p) const { OSSL_PARAM_free(p); }
};

Bytes BnBytes(const EVP_PKEY* p_key, const char* p_name) {
  BIGNUM* raw = nullptr;
  if (EVP_PKEY_get_bn_param(p_key, p_name, &raw) != 1) Detail::Fail("RSA parameter unavailable");
  Bn bn(raw);
  Bytes out(static_cast<std::size_t>(BN_num_bytes(bn.get())));
  if (!out.empty()) BN_bn2bin(bn.get(), out.data());
  return out;
}

}  // namespace

struct RsaPublicKey::Impl {
  Detail::Pkey key;
  std::size_t size = 0;
  int bits = 0;
};

struct RsaKeyPair::Impl {
  Detail::Pkey key;
  std::size_t size = 0;
};

RsaPublicKey::RsaPublicKey() = default;
RsaPublicKey::~RsaPublicKey() = default;
RsaPublicKey::RsaPublicKey(const RsaPublicKey&) = default;
RsaPublicKey& RsaPublicKey::operator=(const RsaPublicKey&) = default;

RsaPublicKey RsaPublicKey::FromParameters(const RsaPublicParameters& p_parameters) {
  Detail::EnsureInitialised();
  if (p_parameters.modulus.empty() || p_parameters.exponent.empty()) throw CryptoError("RSA key without numbers");
  Bn n(BN_bin2bn(p_parameters.modulus.data(), static_cast<int>(p_parameters.modulus.size()), nullptr));
  Bn e(BN_bin2bn(p_parameters.exponent.data(), static_cast<int>(p_parameters.exponent.size()), nullptr));
  if (!n || !e) Detail::Fail("RSA numbers do not load");
  std::unique_ptr<OSSL_PARAM_BLD, ParamBldFree> builder(OSSL_PARAM_BLD_new());
  if (!builder || OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
      OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1) {
    Detail::Fail("RSA parameters do not build");
  }
  std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(builder.get()));
  Detail::PkeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* raw = nullptr;
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
    Detail::Fail("RSA public key does not load");
  }
  auto impl = std::make_shared<Impl>();
  impl->key.reset(raw);
  impl->bits = EVP_PKEY_get_bits(raw);
  impl->size = static_cast<std::size_t>(EVP_PKEY_get_size(raw));
  if (impl->bits <= 0 || impl->size <= k_pkcs1Overhead) throw CryptoError("RSA public key is too small");
  RsaPublicKey key;
  key.m_impl = std::move(impl);
  return key;
}

int RsaPublicKey::Bits() const {
  if (!m_impl) throw CryptoError("empty RSA key");
  return m_impl->bits;
}

std::size_t RsaPublicKey::Size() const {
  if (!m_impl) throw CryptoError("empty RSA key");
  return m_impl->size;
}

RsaPublicParameters RsaPublicKey::Parameters() const {
  if (!m_impl) throw CryptoError("empty RSA key");
  RsaPublicParameters parameters;
  parameters.modulus = BnBytes(m_impl->key.get(), OSSL_PKEY_PARAM_RSA_N);
  parameters.exponent = BnBytes(m_impl->key.get(), OSSL_PKEY_PARAM_RSA_E);
  // The modulus keeps its full width even when its top byte would be zero.
  if (parameters.modulus.size() < m_impl->size) {
    parameters.modulus.insert(parameters.modulus.begin(), m_impl->size - parameters.modulus.size(), 0);
  }
  return parameters;
}

Bytes RsaPublicKey::EncryptPkcs1(ByteView p_plaintext) const {
  if (!m_impl) throw CryptoError("empty RSA key");
  if (p_plaintext.size() > MaxPkcs1PlaintextSize()) {
    throw CryptoError("RSA plaintext of " + std::to_string(p_plaintext.size()) + " bytes exceeds the " +
                      std::to_string(MaxPkcs1PlaintextSize()) + " bytes this key takes");
  }
  Detail::PkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, m_impl->key.get(), nullptr));
  Bytes out(m_impl->size);
  std::size_t length = out.size();
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
      EVP_PKEY_encrypt(ctx.get(), out.data(), &length, p_plaintext.data(), p_plaintext.size()) != 1) {
    Detail::Fail("RSA encryption failed");
  }
  out.resize(length);
  return out;
}

RsaKeyPair::RsaKeyPair() = default;
RsaKeyPair::~RsaKeyPair() = default;
RsaKeyPair::RsaKeyPair(const RsaKeyPair&) = default;
RsaKeyPair& RsaKeyPair::operator=(const RsaKeyPair&) = default;

RsaKeyPair RsaKeyPair::Generate(int p_bits) {
  Detail::EnsureInitialised();
  if (p_bits < 512) throw CryptoError("RSA keys are at least 512 bits");
  Detail::PkeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* raw = nullptr;
  if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), p_bits) != 1 ||
      EVP_PKEY_generate(ctx.get(), &raw) != 1) {
    Detail::Fail("RSA key generation failed");
  }
  auto impl = std::make_shared<Impl>();
  impl->key.reset(raw);
  impl->size = static_cast<std::size_t>(EVP_PKEY_get_size(raw));

  // The public half is its own key object, so that handing it out never exposes the private one.
  RsaPublicParameters parameters;
  parameters.modulus = BnBytes(raw, OSSL_PKEY_PARAM_RSA_N);
  parameters.exponent = BnBytes(raw, OSSL_PKEY_PARAM_RSA_E);
  RsaKeyPair pair;
  pair.m_public = RsaPublicKey::FromParameters(parameters);
  pair.m_impl = std::move(impl);
  return pair;
}

Bytes RsaKeyPair::DecryptPkcs1(ByteView p_ciphertext) const {
  if (!m_impl) throw CryptoError("empty RSA key");
  if (p_ciphertext.size() != m_impl->size) {
    throw CryptoError("RSA ciphertext must be " + std::to_string(m_impl->size) + " bytes");
  }
  Detail::PkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, m_impl->key.get(), nullptr));
  Bytes out(m_impl->size);
  std::size_t length = out.size();
  if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) {
    Detail::Fail("RSA decryption setup failed");
  }
  if (EVP_PKEY_decrypt(ctx.get(), out.data(), &length, p_ciphertext.data(), p_ciphertext.size()) != 1) {
    // One text for every cause, so the answer tells nothing about the padding.
    ERR_clear_error();
    throw CryptoError("RSA decryption failed");
  }
  out.resize(length);
  return out;
}

}  // namespace Zelmor::Crypto
