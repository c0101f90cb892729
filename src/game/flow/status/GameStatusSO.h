#pragma once

#include <cstdint>

#include "platform/engine/DataAsset.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

enum class TarvoPlayerStatus : int32_t { Unknow = -1, Offline = 0, Online = 1, InGame = 2 };

// How the application stands (not in a match, launching, loading, preparing, playing, leaving ...).
class GameStatusSO : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "GameStatusSO";

  // When this status becomes current, the account client reports PlayerStatus to the server.
  bool ChangeDBStatus = false;
  TarvoPlayerStatus PlayerStatus = TarvoPlayerStatus::Unknow;

  static void Describe(Zelmor::Engine::FieldList<GameStatusSO>& p_fields) {
    p_fields.Field("ChangeDBStatus", &GameStatusSO::ChangeDBStatus);
    p_fields.Field("PlayerStatus", &GameStatusSO::PlayerStatus);
  }
};

// The text sent to the server for a player status.
const char* PlayerStatusText(TarvoPlayerStatus p_status);

}  // namespace Tarvo
