#pragma once

#include "game/model/Kinds.h"
#include "platform/engine/DataAsset.h"

namespace Tarvo {

class PlayerSO;

// The outcome of the match: none while it is undecided; no winner on a tie.
class GameOverSO : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "GameOverSO";

  Tarvo::VictoryType* VictoryType = nullptr;
  PlayerSO* Winner = nullptr;

  bool IsDecided() const { return VictoryType != nullptr; }
  void Clear() {
    VictoryType = nullptr;
    Winner = nullptr;
  }
};

}  // namespace Tarvo
