#pragma once

#include <string>
#include <string_view>

#include "game/flow/status/GameStatusSO.h"

namespace Tarvo {

// The text form of a player's presence, as the server keeps it and the friends screens show it.
class TarvoStatus {
 public:
  static constexpr const char* k_strOffline = "Offline";
  static constexpr const char* k_strOnline = "Online";
  static constexpr const char* k_strInGame = "In game";
  static constexpr const char* k_strUnknow = "Unknow";

  // "Offline", "Online", "In game", or "Unknow" for any other value.
  static std::string GetStringStatus(TarvoPlayerStatus p_status);
  // The first of "Offline", "Online", "In game" equal to the text ignoring case; Unknow otherwise.
  static TarvoPlayerStatus GetStatus(std::string_view p_text);
};

}  // namespace Tarvo
