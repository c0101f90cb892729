#pragma once

#include <cstdint>

namespace Tarvo {

class CardElement;
class ObelonElement;

// The move evaluator's answer to a build-or-sell order.
class IADecision {
 public:
  static constexpr const char* k_tag = "IADecision";

  enum class ActionType : int32_t {
    Sell = 0,
    BuildObelon = 1,
    BuildCard = 2,
  };

  ActionType action = ActionType::Sell;
  // The card to sell, to build, or to tuck under the monument.
  CardElement* cardToPlay = nullptr;
  // The monument to build for BuildObelon.
  ObelonElement* obelonToPlay = nullptr;
  // Never set; nothing reads it.
  IADecision* nextDecision = nullptr;
  // For BuildObelon: the monument's evaluation carried the play-again power.
  bool hasReplayPower = false;
};

}  // namespace Tarvo
