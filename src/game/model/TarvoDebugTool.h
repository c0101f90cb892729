#pragma once

namespace Tarvo {

class CardElement;
class GameConfigSO;
class ObelonElement;
class ProgressElement;

// Developer tool: random picks from the match content, from the engine's random source. Nothing in the
// game calls it.
class TarvoDebugTool {
 public:
  static constexpr const char* k_tag = "TarvoDebugTool";

  // A uniformly chosen token; null for no content or an empty list.
  static ProgressElement* GetRandomProgress(const GameConfigSO* p_content);
  // A uniformly chosen monument; null for no content or an empty list.
  static ObelonElement* GetRandomObelon(const GameConfigSO* p_content);
  // One of the four card lists (ages I, II, III, guilds) chosen uniformly, then a uniformly chosen card
  // of it; null for no content or when that list is empty.
  static CardElement* GetRandomCard(const GameConfigSO* p_content);
};

}  // namespace Tarvo
