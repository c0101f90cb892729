#include "online/TarvoAccountDataSO.h"

#include "ui/events/PortraitManager.h"

namespace Tarvo {

void TarvoAccountDataSO::TarvoAccountInfos(AccountInfo p_info) {
  const AccountInfo previous = std::move(m_tarvoAccountInfos);
  m_tarvoAccountInfos = std::move(p_info);
  AvatarID(m_tarvoAccountInfos ? m_tarvoAccountInfos->avatarID : PortraitManager::DEFAULT_AVATAR);
  ELO(m_tarvoAccountInfos ? m_tarvoAccountInfos->eloScore : 0);
  if (m_tarvoAccountInfos != previous) OnTarvoAccountInfoDataUpdate(m_tarvoAccountInfos);
}

std::int32_t TarvoAccountDataSO::AvatarID() const { return m_avatarIDVariable ? m_avatarIDVariable->Value() : 0; }

void TarvoAccountDataSO::AvatarID(std::int32_t p_avatar) {
  if (m_avatarIDVariable) m_avatarIDVariable->Value(p_avatar);
}

std::int32_t TarvoAccountDataSO::ELO() const { return m_eloVariable ? m_eloVariable->Value() : 0; }

void TarvoAccountDataSO::ELO(std::int32_t p_elo) {
  if (m_eloVariable) m_eloVariable->Value(p_elo);
}

void TarvoAccountDataSO::SetSpecialsAvatars(AvatarList p_avatars) {
  m_specialAvatarsAvailable = std::move(p_avatars);
  OnSpecialAvatarsAvailable(m_specialAvatarsAvailable);
}

const std::string* TarvoAccountDataSO::AccountUsername() const {
  return m_tarvoAccountInfos ? &m_tarvoAccountInfos->Username() : nullptr;
}

}  // namespace Tarvo
