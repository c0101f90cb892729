#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/SarnicUserClientModule.h"
#include "common/ZelmorBehavior.h"
#include "platform/engine/FieldList.h"

namespace Zelmor::Networking::Client {

// The developer panel beside the family user client module: one button per operation, fed by the
// fields; the two reading buttons store what a successful answer brings.
class SarnicUserClientModuleDebugger : public ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "SarnicUserClientModuleDebugger";

  // Log Infos
  std::int32_t m_avatar = 0;
  // Read-only in the panel: the last successful answer of Availables Avatar.
  std::vector<std::int32_t> m_avatars;
  std::string m_gameId;

  static void Describe(Engine::FieldList<SarnicUserClientModuleDebugger>& p_fields);

  SarnicUserClientModule* Module() const { return m_module; }

  // UsersOperation buttons; without the module they do nothing. The module's log tells the outcome.
  void SetGame();
  void SetAvatar();
  void GetAvatar();
  void AvailablesAvatar();

 protected:
  void Start() override;

 private:
  SarnicUserClientModule* m_module = nullptr;
};

}  // namespace Zelmor::Networking::Client
