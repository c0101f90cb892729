#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/events/Delegate.h"
#include "common/variables/Variables.h"
#include "game/flow/neighbours/OnlineNeighbours.h"
#include "networking/payloads/TarvoUserData.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

// The logged account as the online screens, matchmaking and challenges read it: the account
// information with its avatar and Elo, both also published through two shared variables, and the
// special avatars the account may use. Main thread only.
class TarvoAccountDataSO : public LoggedAccountSO {
 public:
  static constexpr const char* k_tag = "TarvoAccountDataSO";

  using AccountInfo = std::shared_ptr<Zelmor::Networking::TarvoAccountInfoData>;
  using AvatarList = std::optional<std::vector<std::int32_t>>;
  using OnTarvoAccountInfoDataDelegate = Zelmor::Delegate<void(const AccountInfo&)>;
  using OnSpecialsAvatarsUpdatedDelegate = Zelmor::Delegate<void(const AvatarList&)>;

  // Raised when another account information object is stored (none included).
  Zelmor::MulticastDelegate<void(const AccountInfo&)> OnTarvoAccountInfoDataUpdate;
  // Raised at every SetSpecialsAvatars.
  Zelmor::MulticastDelegate<void(const AvatarList&)> OnSpecialAvatarsAvailable;

  // Editor values: the variables the views bind to, and the first list of special avatars.
  Zelmor::IntVariable* m_avatarIDVariable = nullptr;
  Zelmor::IntVariable* m_eloVariable = nullptr;
  AvatarList m_specialAvatarsAvailable;

  static void Describe(Zelmor::Engine::FieldList<TarvoAccountDataSO>& p_fields) {
    p_fields.Field("m_avatarIDVariable", &TarvoAccountDataSO::m_avatarIDVariable);
    p_fields.Field("m_eloVariable", &TarvoAccountDataSO::m_eloVariable);
    p_fields.Field("m_specialAvatarsAvailable", &TarvoAccountDataSO::m_specialAvatarsAvailable);
  }

  const AccountInfo& TarvoAccountInfos() const { return m_tarvoAccountInfos; }
  // Stores the information and rewrites the avatar (the default portrait for none) and the Elo (0 for
  // none) every time; notifies only when the object differs from the one held before.
  void TarvoAccountInfos(AccountInfo p_info);

  // The variables' current values (0 without a variable); a write goes through the variable's rule.
  std::int32_t AvatarID() const;
  void AvatarID(std::int32_t p_avatar);
  std::int32_t ELO() const;
  void ELO(std::int32_t p_elo);

  const AvatarList& SpecialAvatarsAvailable() const { return m_specialAvatarsAvailable; }
  // Replaces the list (none accepted) and notifies with it.
  void SetSpecialsAvatars(AvatarList p_avatars);

  const std::string* AccountUsername() const override;

 private:
  AccountInfo m_tarvoAccountInfos;
};

}  // namespace Tarvo
