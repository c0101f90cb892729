#pragma once

#include "game/model/ProgressElement.h"
#include "game/model/TarvoContainer.h"

namespace Tarvo {

// Box and board progress tokens.
class ProgressContainer : public TarvoContainer<ProgressElement> {
 public:
  static constexpr const char* k_tag = "ProgressContainer";
};

// A player's tokens: runs the powers of the tokens it receives; removing a token undoes nothing.
class PlayerProgressContainer : public ProgressContainer {
 public:
  static constexpr const char* k_tag = "PlayerProgressContainer";

 protected:
  void OnNewObject(ProgressElement* p_token) override;
};

}  // namespace Tarvo
