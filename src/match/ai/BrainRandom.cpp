/*
 * Provides the timed brains. A decision checks its switch and the controller, then posts an action
 * to the main thread with its own delay; nothing is played during the call itself. BrainRandom's
 * action draws among the candidates and tries the move on the controller, while BrainDelayed's
 * action hands the same order to its inner brain. Candidate lists are captured by address and read
 * when the action runs, so the caller must keep them alive until then.
 */
#include "match/ai/BrainRandom.h"

#include "game/model/CardElement.h"
#include "game/model/InlineList.h"
#include "game/model/ObelonCardContainer.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/ProgressElement.h"
#include "match/control/PlayerController.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "threading/ZLMThread.h"

namespace Tarvo {

namespace {

// The list must not be empty, since there would be no valid index to draw; the random moves check
// this before calling. Range leaves out its upper bound, so a list of 4 gives indices 0 to 3.
template <class TList>
auto Draw(const TList& p_list) {
  return p_list[static_cast<std::size_t>(Zelmor::Engine::Random::Range(0, static_cast<int>(p_list.size())))];
}

// Posts the move; it runs only while the controller (and the scene holding it) is still there.
template <class F>
void Post(PlayerController* p_player, float p_delay, F p_move) {
  // The action holds a Ref instead of the raw pointer, so it can ask at run time whether the
  // controller still exists. If it is gone, the move is dropped silently.
  Zelmor::Engine::Ref<PlayerController> player(p_player);
  Zelmor::Threading::ZLMThread::ExecuteOnMainThread(Zelmor::Threading::Action([player, p_move]() {
                                                      if (PlayerController* live = player.Get()) p_move(live);
                                                    }),
                                                    p_delay);
}

// Works for any type that inherits BrainTimings, so both timed brains describe the same field
// names. A switch or delay added to BrainTimings must be added here too, or it will not be
// described.
template <class T>
void DescribeTimings(Zelmor::Engine::FieldList<T>& p_fields) {
  p_fields.Field("m_draftObelon", &T::m_draftObelon);
  p_fields.Field("m_timeToDraftObelon", &T::m_timeToDraftObelon);
  p_fields.Field("m_playCard", &T::m_playCard);
  p_fields.Field("m_timeToPlayCard", &T::m_timeToPlayCard);
  p_fields.Field("m_buildFromDiscard", &T::m_buildFromDiscard);
  p_fields.Field("m_timeToBuildFromDiscard", &T::m_timeToBuildFromDiscard);
  p_fields.Field("m_destroyCard", &T::m_destroyCard);
  p_fields.Field("m_timeToDestroyCard", &T::m_timeToDestroyCard);
  p_fields.Field("m_pickProgress", &T::m_pickProgress);
  p_fields.Field("m_timeToPickProgress", &T::m_timeToPickProgress);
  p_fields.Field("m_chooseNextPlayer", &T::m_chooseNextPlayer);
  p_fields.Field("m_timeToChooseNextPlayer", &T::m_timeToChooseNextPlayer);
}

}  // namespace

// Changes the delays alone; a decision that is switched off stays off.
void BrainTimings::SetAllDelays(float p_seconds) {
  m_timeToDraftObelon = m_timeToPlayCard = m_timeToBuildFromDiscard = p_seconds;
  m_timeToDestroyCard = m_timeToPickProgress = m_timeToChooseNextPlayer = p_seconds;
}

void BrainRandom::Describe(Zelmor::Engine::FieldList<BrainRandom>& p_fields) {
  p_fields.Base<BrainBase>();
  DescribeTimings(p_fields);
}

// An empty list means no move. The check is made here, when the action runs, because the list may
// have changed since the order came. The controller must not be null, which Post ensures for
// posted moves.
void BrainRandom::RandomDraftObelon(PlayerController* p_player, const std::vector<ObelonElement*>& p_obelons) {
  if (p_obelons.empty()) return;
  p_player->TryToPickObelon(Draw(p_obelons));
}

// Draws evenly among everything the player can pay for, cards and monuments together, and sells a
// random card when there is nothing to build. Without a player nothing counts as payable, so the
// result is a sale.
void BrainRandom::RandomPlayCard(PlayerController* p_player, const std::vector<CardElement*>& p_cards) {
  if (p_cards.empty()) return;
  PlayerSO* player = p_player->Player();
  InlineList<CardElement*, 32> cards;
  InlineList<ObelonElement*, 16> obelons;
  if (player != nullptr) {
    for (CardElement* card : p_cards)
      if (card != nullptr && player->CanPay(card)) cards.push_back(card);
    for (ObelonElement* obelon : player->Obelons()) {
      if (obelon == nullptr) continue;
      ObelonCardContainer* tucked = obelon->Cards();
      // A monument that already has a card under it is built, so only those with no container or
      // an empty one are candidates.
      if ((tucked == nullptr || tucked->Count() == 0) && player->CanPay(obelon)) obelons.push_back(obelon);
    }
  }
  const int choices = static_cast<int>(cards.size() + obelons.size());
  if (choices == 0) {
    p_player->TryToSell(Draw(p_cards));
    return;
  }
  // One draw covers both lists, cards first. With 3 payable cards and 2 monuments it gives 0 to 4:
  // 1 builds cards[1], and 4 builds obelons[4 - 3], the second monument.
  const auto drawn = static_cast<std::size_t>(Zelmor::Engine::Random::Range(0, choices));
  if (drawn < cards.size()) {
    p_player->TryToBuild(cards[drawn]);
    return;
  }
  ObelonElement* obelon = obelons[drawn - cards.size()];
  // The card spent on the monument is drawn from all the candidates, not just the payable ones,
  // since the price checked was the monument's.
  p_player->TryToBuildObelon(obelon, Draw(p_cards));
}

void BrainRandom::RandomBuildFromDiscard(PlayerController* p_player, const std::vector<CardElement*>& p_cards) {
  if (p_cards.empty()) return;
  p_player->TryToBuildFromDiscard(Draw(p_cards));
}

void BrainRandom::RandomDestroyCard(PlayerController* p_player, const std::vector<CardElement*>& p_cards) {
  if (p_cards.empty()) return;
  PlayerSO* player = p_player->Player();
  // The target is the opponent of the controller's player, or null when there is no player.
  p_player->TryToDestroy(player != nullptr ? player->Opponant() : nullptr, Draw(p_cards));
}

void BrainRandom::RandomPickProgress(PlayerController* p_player, const std::vector<ProgressElement*>& p_progress) {
  if (p_progress.empty()) return;
  p_player->TryToPickProgress(Draw(p_progress));
}

void BrainRandom::RandomChooseNextPlayer(PlayerController* p_player) {
  PlayerSO* player = p_player->Player();
  // Range gives 0 or 1 here: 0 names the controller's own player, 1 the opponent. Without a
  // player, both branches pass null.
  if (Zelmor::Engine::Random::Range(0, 2) == 0)
    p_player->TryToChooseNextPlayer(player);
  else
    p_player->TryToChooseNextPlayer(player != nullptr ? player->Opponant() : nullptr);
}

void BrainRandom::DraftObelon(PlayerController* p_player, std::vector<ObelonElement*>& p_obelons) {
  // A decision that is switched off is not answered at all: nothing is posted, and the order is
  // left to another origin.
  if (!m_draftObelon || p_player == nullptr) return;
  // The address is captured, not a copy, so the draw sees the list as it stands after the delay.
  // If it has been emptied by then, no move is made.
  auto* list = &p_obelons;
  Post(p_player, m_timeToDraftObelon, [list](PlayerController* p_live) { RandomDraftObelon(p_live, *list); });
}

void BrainRandom::PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  if (!m_playCard || p_player == nullptr) return;
  auto* list = &p_cards;
  Post(p_player, m_timeToPlayCard, [list](PlayerController* p_live) { RandomPlayCard(p_live, *list); });
}

void BrainRandom::BuildCardFromDiscard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  if (!m_buildFromDiscard || p_player == nullptr) return;
  auto* list = &p_cards;
  Post(p_player, m_timeToBuildFromDiscard, [list](PlayerController* p_live) { RandomBuildFromDiscard(p_live, *list); });
}

void BrainRandom::DestroyCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  if (!m_destroyCard || p_player == nullptr) return;
  auto* list = &p_cards;
  Post(p_player, m_timeToDestroyCard, [list](PlayerController* p_live) { RandomDestroyCard(p_live, *list); });
}

void BrainRandom::PickProgress(PlayerController* p_player, std::vector<ProgressElement*>& p_progress) {
  if (!m_pickProgress || p_player == nullptr) return;
  auto* list = &p_progress;
  Post(p_player, m_timeToPickProgress, [list](PlayerController* p_live) { RandomPickProgress(p_live, *list); });
}

void BrainRandom::ChooseNextPlayer(PlayerController* p_player) {
  if (!m_chooseNextPlayer || p_player == nullptr) return;
  // No list is involved, so the action depends on nothing but the controller.
  Post(p_player, m_timeToChooseNextPlayer, [](PlayerController* p_live) { RandomChooseNextPlayer(p_live); });
}

// These empty bodies replace the posting ones of BrainRandom, so the switches and delays for these
// two decisions have no effect here. The other decisions are inherited unchanged.
void BrainSemiRandom::PlayCard(PlayerController*, std::vector<CardElement*>&) {}
void BrainSemiRandom::PickProgress(PlayerController*, std::vector<ProgressElement*>&) {}

void BrainDelayed::Describe(Zelmor::Engine::FieldList<BrainDelayed>& p_fields) {
  p_fields.Base<BrainBase>();
  // The inner brain is a field of the asset, so any brain type can be wrapped, another timed one
  // included.
  p_fields.Field("m_brain", &BrainDelayed::m_brain);
  DescribeTimings(p_fields);
}

// The inner brain is read when the call runs.
void BrainDelayed::DraftObelon(PlayerController* p_player, std::vector<ObelonElement*>& p_obelons) {
  if (!m_draftObelon || p_player == nullptr) return;
  auto* list = &p_obelons;
  // The inner brain applies its own switch and delay after this one. With 2 seconds here and 1
  // second in an inner BrainRandom, the move is tried about 3 seconds after the order. Without an
  // inner brain the action does nothing.
  Post(p_player, m_timeToDraftObelon, [this, list](PlayerController* p_live) {
    if (m_brain != nullptr) m_brain->DraftObelon(p_live, *list);
  });
}

void BrainDelayed::PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  if (!m_playCard || p_player == nullptr) return;
  auto* list = &p_cards;
  // The action captures this brain by raw pointer, and only the controller is checked before it
  // runs, so the brain must outlive its pending actions.
  Post(p_player, m_timeToPlayCard, [this, list](PlayerController* p_live) {
    if (m_brain != nullptr) m_brain->PlayCard(p_live, *list);
  });
}

void BrainDelayed::BuildCardFromDiscard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  if (!m_buildFromDiscard || p_player == nullptr) return;
  auto* list = &p_cards;
  Post(p_player, m_timeToBuildFromDiscard, [this, list](PlayerController* p_live) {
    if (m_brain != nullptr) m_brain->BuildCardFromDiscard(p_live, *list);
  });
}

void BrainDelayed::DestroyCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) {
  if (!m_destroyCard || p_player == nullptr) return;
  auto* list = &p_cards;
  Post(p_player, m_timeToDestroyCard, [this, list](PlayerController* p_live) {
    if (m_brain != nullptr) m_brain->DestroyCard(p_live, *list);
  });
}

void BrainDelayed::PickProgress(PlayerController* p_player, std::vector<ProgressElement*>& p_progress) {
  if (!m_pickProgress || p_player == nullptr) return;
  auto* list = &p_progress;
  Post(p_player, m_timeToPickProgress, [this, list](PlayerController* p_live) {
    if (m_brain != nullptr) m_brain->PickProgress(p_live, *list);
  });
}

void BrainDelayed::ChooseNextPlayer(PlayerController* p_player) {
  if (!m_chooseNextPlayer || p_player == nullptr) return;
  // The inner brain receives the controller that was found alive, not the pointer given with the
  // order.
  Post(p_player, m_timeToChooseNextPlayer, [this](PlayerController* p_live) {
    if (m_brain != nullptr) m_brain->ChooseNextPlayer(p_live);
  });
}

}  // namespace Tarvo
