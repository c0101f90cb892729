#pragma once

// Private to this folder's sources: owners of the library's handles.

#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <memory>
#include <string>

namespace Zelmor::Crypto::Detail {

// Starts the library once, without its exit-time clean-up: work still running on pool threads at
// exit (a key generation, say) must not find it torn down. Every entry point calls it first.
void EnsureInitialised();

// Throws CryptoError with p_what and the library's first queued reason, clearing the queue.
[[noreturn]] void Fail(const std::string& p_what);

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
};
struct DigestCtxFree {
  void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
struct PkeyFree {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct PkeyCtxFree {
  void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
struct KdfCtxFree {
  void operator()(EVP_KDF_CTX* p) const { EVP_KDF_CTX_free(p); }
};

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;
using DigestCtx = std::unique_ptr<EVP_MD_CTX, DigestCtxFree>;
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;
using KdfCtx = std::unique_ptr<EVP_KDF_CTX, KdfCtxFree>;

inline KdfCtx NewKdf(const char* p_name) {
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, p_name, nullptr);
  if (kdf == nullptr) Fail(std::string("key derivation unavailable: ") + p_name);
  KdfCtx ctx(EVP_KDF_CTX_new(kdf));
  EVP_KDF_free(kdf);
  if (!ctx) Fail(std::string("key derivation context failed: ") + p_name);
  return ctx;
}

}  // namespace Zelmor::Crypto::Detail
