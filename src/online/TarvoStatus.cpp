/*
 * Presence text is parsed by comparing it with the same PlayerStatusText strings that
 * GetStringStatus returns, so a text written here reads back to its own status.
 */
#include "online/TarvoStatus.h"

#include "io/CaseFold.h"

namespace Tarvo {

std::string TarvoStatus::GetStringStatus(TarvoPlayerStatus p_status) { return PlayerStatusText(p_status); }

TarvoPlayerStatus TarvoStatus::GetStatus(std::string_view p_text) {
  for (const auto status : {TarvoPlayerStatus::Offline, TarvoPlayerStatus::Online, TarvoPlayerStatus::InGame})
    if (Zelmor::IO::CaseFold::EqualsIgnoreCase(p_text, PlayerStatusText(status))) return status;
  return TarvoPlayerStatus::Unknow;
}

}  // namespace Tarvo
