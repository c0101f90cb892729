/*
 * Picks random content elements by drawing from the engine's global random source, so each
 * successful pick also advances the sequence that container shuffles use.
 */
#include "game/model/TarvoDebugTool.h"

#include <vector>

#include "game/model/GameConfigSO.h"
#include "platform/engine/Random.h"

namespace Tarvo {

namespace {
template <class T>
T* Pick(const std::vector<T*>& p_list) {
  // Tested before the draw, because Range(0, 0) has no index to offer.
  if (p_list.empty()) {
    return nullptr;
  }
  return p_list[static_cast<std::size_t>(Zelmor::Engine::Random::Range(0, static_cast<int>(p_list.size())))];
}
}  // namespace

ProgressElement* TarvoDebugTool::GetRandomProgress(const GameConfigSO* p_content) {
  return p_content != nullptr ? Pick(p_content->Progress()) : nullptr;
}

ObelonElement* TarvoDebugTool::GetRandomObelon(const GameConfigSO* p_content) {
  return p_content != nullptr ? Pick(p_content->Obelons()) : nullptr;
}

CardElement* TarvoDebugTool::GetRandomCard(const GameConfigSO* p_content) {
  if (p_content == nullptr) {
    return nullptr;
  }
  const std::vector<CardElement*>* lists[] = {&p_content->CardsAgeI(), &p_content->CardsAgeII(),
                                              &p_content->CardsAgeIII(), &p_content->CardsGuilds()};
  // Lists are weighted equally, not cards: with lists of 20 and 5 cards, one card's chance is 1/80
  // in the first and 1/20 in the second.
  return Pick(*lists[Zelmor::Engine::Random::Range(0, 4)]);
}

}  // namespace Tarvo
