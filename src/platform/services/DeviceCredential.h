#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Zelmor::Platform {
class IKeyStore;
}

namespace Zelmor::Services {

// What the anonymous sign-in gives a device, so that it signs in as the same player next time.
struct DeviceCredential {
  std::string deviceId;
  std::string deviceSecret;
};

class IDeviceCredentialStore {
 public:
  virtual ~IDeviceCredentialStore() = default;
  // None when there is none, or it cannot be read (a Warning says why).
  virtual std::optional<DeviceCredential> Load() = 0;
  virtual bool Save(const DeviceCredential& p_credential) = 0;
  virtual void Discard() = 0;
};

// The credential in "services_identity" in a data folder, protected by the key store.
class ProtectedCredentialFile final : public IDeviceCredentialStore {
 public:
  static constexpr const char* k_tag = "ZLM-ServicesIdentity";
  static constexpr const char* k_fileName = "services_identity";
  static constexpr const char* k_purpose = "services_identity";

  ProtectedCredentialFile(std::string p_folder, std::shared_ptr<Platform::IKeyStore> p_keyStore);

  std::optional<DeviceCredential> Load() override;
  bool Save(const DeviceCredential& p_credential) override;
  void Discard() override;

  std::string Path() const;

 private:
  std::string m_folder;
  std::shared_ptr<Platform::IKeyStore> m_keyStore;
};

}  // namespace Zelmor::Services
