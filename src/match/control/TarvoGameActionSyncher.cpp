/*
 * Keeps the two sides of a match in step by exchanging moves as integer codes. The host encodes
 * and sends accepted results; a guest encodes and sends its local player's input, without changing
 * the game itself in these handlers. Received codes enter through HandleNetworkedAction, which
 * replays them at once or queues them until Update finds an order open, and ReplayAction turns
 * them into moves after the host has checked turn and action order. A guest's move thus travels to
 * the host, is tried there, and comes back as a result to be replayed.
 */
#include "match/control/TarvoGameActionSyncher.h"

#include <string>

#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/record/GameHistorySO.h"
#include "game/record/TarvoNetworkActionsManager.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "match/control/HumanOrder.h"
#include "match/control/PlayerController.h"
#include "match/control/views/BoardViews.h"
#include "platform/engine/Log.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

namespace {

using Codec = TarvoNetworkActionsManager;
using Action = Codec::TarvoGameAction;
using CardAction = HumanOrder::CardAction;

}  // namespace

void TarvoGameActionSyncher::Describe(Zelmor::Engine::FieldList<TarvoGameActionSyncher>& p_fields) {
  p_fields.Base<GameEventsHandler>();
  p_fields.Field("m_isServer", &TarvoGameActionSyncher::m_isServer);
  p_fields.Field("m_player", &TarvoGameActionSyncher::m_player);
  p_fields.Field("m_playersCtrl", &TarvoGameActionSyncher::m_playersCtrl);
  p_fields.Field("m_history", &TarvoGameActionSyncher::m_history);
  p_fields.Field("m_idsManager", &TarvoGameActionSyncher::m_idsManager);
  p_fields.Field("m_actionToSynch", &TarvoGameActionSyncher::m_actionToSynch);
  p_fields.Field("m_onNetworkedGameAction", &TarvoGameActionSyncher::m_onNetworkedGameAction);
  p_fields.Field("m_autoPlayEvent_draftObelon", &TarvoGameActionSyncher::m_autoPlayEvent_draftObelon);
  p_fields.Field("m_autoPlayEvent_playCard", &TarvoGameActionSyncher::m_autoPlayEvent_playCard);
  p_fields.Field("m_autoPlayEvent_chooseNextPlayer", &TarvoGameActionSyncher::m_autoPlayEvent_chooseNextPlayer);
  p_fields.Field("m_autoPlayEvent_buildFromDiscard", &TarvoGameActionSyncher::m_autoPlayEvent_buildFromDiscard);
  p_fields.Field("m_autoPlayEvent_destroyCard", &TarvoGameActionSyncher::m_autoPlayEvent_destroyCard);
  p_fields.Field("m_autoPlayEvent_pickProgress", &TarvoGameActionSyncher::m_autoPlayEvent_pickProgress);
  p_fields.Field("m_orderEvents", &TarvoGameActionSyncher::m_orderEvents);
  p_fields.Field("m_onClickObelon", &TarvoGameActionSyncher::m_onClickObelon);
  p_fields.Field("m_onCardZoneProc", &TarvoGameActionSyncher::m_onCardZoneProc);
  p_fields.Field("m_clickOnProgress", &TarvoGameActionSyncher::m_clickOnProgress);
  p_fields.Field("m_selectNextPlayer", &TarvoGameActionSyncher::m_selectNextPlayer);
  p_fields.Field("m_cardFromDiscardChoosed", &TarvoGameActionSyncher::m_cardFromDiscardChoosed);
  p_fields.Field("m_clickToDestroyCard", &TarvoGameActionSyncher::m_clickToDestroyCard);
}

void TarvoGameActionSyncher::OnEnable() {
  GameEventsHandler::OnEnable();
  Subscribe(true);
}

void TarvoGameActionSyncher::OnDisable() {
  GameEventsHandler::OnDisable();
  Subscribe(false);
  // Codes and an open order left from this session must not be replayed after the next enable.
  m_received.clear();
  m_orderOpen = false;
}

void TarvoGameActionSyncher::Update() {
  // One replay per order; a dropped action leaves the order to the next one received.
  while (m_orderOpen && !m_received.empty()) {
    const std::int32_t code = m_received.front();
    // Taken off the queue before the replay, so a dropped code is not tried again and codes
    // received meanwhile line up behind the rest.
    m_received.pop_front();
    if (ReplayAction(code)) m_orderOpen = false;
  }
}

void TarvoGameActionSyncher::HandleOrder(Zelmor::Event&, const Zelmor::Args& p_args) {
  // A guest receives the host's results for both players, so an order for either one lets a queued
  // code through. The host waits only for the remote player's moves.
  if (!m_isServer) {
    m_orderOpen = true;
    return;
  }
  PlayerSO* player = nullptr;
  // An order for the host's own player sets the flag back to false. The null check comes before
  // the comparison because RemotePlayer is null without m_player, and two nulls would otherwise
  // match.
  m_orderOpen = Zelmor::ArgReaders::TryParseArgs(player, &p_args) && player != nullptr && player == RemotePlayer();
}

void TarvoGameActionSyncher::Subscribe(bool p_subscribe) {
  // One helper serves both directions, so what is registered and what is unregistered cannot drift
  // apart. Host and guest handlers are linked whatever the role; they check m_isServer when
  // raised, so the subscriptions do not depend on it.
  auto link = [this, p_subscribe](Zelmor::Event* p_event,
                                  void (TarvoGameActionSyncher::*p_handler)(Zelmor::Event&, const Zelmor::Args&)) {
    if (p_event == nullptr) return;
    const Zelmor::OnRaiseDelegate delegate{this, p_handler};
    if (p_subscribe)
      p_event->Register(this, delegate);
    else
      p_event->Unregister(this, delegate);
  };
  link(m_onNetworkedGameAction, &TarvoGameActionSyncher::HandleNetworkedAction);
  for (Zelmor::Event* order : m_orderEvents) link(order, &TarvoGameActionSyncher::HandleOrder);
  link(m_onClickObelon, &TarvoGameActionSyncher::HandleClickObelon);
  link(m_onCardZoneProc, &TarvoGameActionSyncher::HandleCardZoneProc);
  link(m_clickOnProgress, &TarvoGameActionSyncher::HandleClickOnProgress);
  link(m_selectNextPlayer, &TarvoGameActionSyncher::HandleSelectNextPlayer);
  link(m_cardFromDiscardChoosed, &TarvoGameActionSyncher::HandleCardFromDiscard);
  link(m_clickToDestroyCard, &TarvoGameActionSyncher::HandleClickToDestroy);
}

std::int32_t TarvoGameActionSyncher::CurrentOrder() const {
  // Without a history the codes are stamped 0, and a host without one accepts only codes stamped
  // 0.
  return m_history != nullptr ? m_history->CurrentActionOrder() : 0;
}

PlayerSO* TarvoGameActionSyncher::RemotePlayer() const { return m_player != nullptr ? m_player->Opponant() : nullptr; }

// p_code must stay a reference. Callers pass the encoder call and the variable it fills as two
// arguments of one call, and C++ does not fix which is evaluated first, so a copy could be taken
// while the code is still 0. The reference is read in the body, after the encoder has run. When
// encoding fails, nothing is sent or raised.
void TarvoGameActionSyncher::SendIf(bool p_encoded, const std::int32_t& p_code) {
  if (!p_encoded) return;
  if (m_sender != nullptr) m_sender->SendGameAction(p_code);
  // Raised even without m_sender, so listeners get the code either way.
  RaiseIfSet(m_actionToSynch, {p_code});
}

// Host: every accepted result.

void TarvoGameActionSyncher::OnCardBuilt(PlayerSO* p_player, CardElement* p_card) {
  if (!m_isServer || m_idsManager == nullptr) return;
  std::int32_t code = 0;
  // The first argument tells whether the move is the host player's own. An accepted move of the
  // guest is sent too, with false, because the guest sees its move played only when the result
  // comes back.
  SendIf(Codec::EncodeBuildCard(p_player == m_player, p_card, CurrentOrder(), *m_idsManager, code), code);
}

void TarvoGameActionSyncher::OnCardSold(PlayerSO* p_player, CardElement* p_card) {
  if (!m_isServer || m_idsManager == nullptr) return;
  std::int32_t code = 0;
  SendIf(Codec::EncodeSellCard(p_player == m_player, p_card, CurrentOrder(), *m_idsManager, code), code);
}

void TarvoGameActionSyncher::OnCardDestroyed(PlayerSO* p_player, PlayerSO*, CardElement* p_card) {
  if (!m_isServer || m_idsManager == nullptr) return;
  std::int32_t code = 0;
  // The second player is not encoded: the replay raises its destroy event with the card alone.
  SendIf(Codec::EncodeDestroyCard(p_player == m_player, p_card, CurrentOrder(), *m_idsManager, code), code);
}

void TarvoGameActionSyncher::OnCardBuiltFromDiscard(PlayerSO* p_player, CardElement* p_card) {
  if (!m_isServer || m_idsManager == nullptr) return;
  std::int32_t code = 0;
  SendIf(Codec::EncodeBuildFromDiscard(p_player == m_player, p_card, CurrentOrder(), *m_idsManager, code), code);
}

void TarvoGameActionSyncher::OnObelonBuilt(PlayerSO* p_player, ObelonElement* p_obelon, CardElement* p_card,
                                           const Purchase&) {
  if (!m_isServer || m_idsManager == nullptr) return;
  std::int32_t code = 0;
  // Two ids travel here: ReplayAction reads the card from the element and the obelon from the
  // data. The purchase is not sent.
  SendIf(Codec::EncodeBuildObelon(p_player == m_player, p_card, p_obelon, CurrentOrder(), *m_idsManager, code), code);
}

void TarvoGameActionSyncher::OnObelonDrafted(PlayerSO* p_player, ObelonElement* p_obelon) {
  if (!m_isServer || m_idsManager == nullptr) return;
  std::int32_t code = 0;
  SendIf(Codec::EncodeDraftObelon(p_player == m_player, p_obelon, CurrentOrder(), *m_idsManager, code), code);
}

void TarvoGameActionSyncher::OnProgressPick(PlayerSO* p_player, ProgressElement* p_progress) {
  if (!m_isServer || m_idsManager == nullptr) return;
  std::int32_t code = 0;
  SendIf(Codec::EncodePickProgress(p_player == m_player, p_progress, CurrentOrder(), *m_idsManager, code), code);
}

void TarvoGameActionSyncher::NextPlayerSet(PlayerSO* p_chooser, PlayerSO* p_chosenOne) {
  // No id table is needed, as both players are reduced to flags relative to m_player. When the
  // host's player lets the guest begin, the flags are true and false; the guest then reads element
  // 0 and picks its own m_player.
  if (!m_isServer) return;
  std::int32_t code = 0;
  SendIf(Codec::EncodeChooseFirstPlayer(p_chooser == m_player, p_chosenOne == m_player, CurrentOrder(), code), code);
}

// Guest: the local player's input, encoded as that player's own move.

void TarvoGameActionSyncher::HandleClickObelon(Zelmor::Event&, const Zelmor::Args& p_args) {
  // Only a guest sends its input; a host's move goes out as a result once accepted. The turn is
  // not checked here, because the host does so in ReplayAction.
  if (m_isServer || m_idsManager == nullptr) return;
  const IObelonView* view = ViewAt<IObelonView>(p_args, 0);
  if (view == nullptr || view->Obelon() == nullptr) return;
  std::int32_t code = 0;
  SendIf(Codec::EncodeDraftObelon(true, view->Obelon(), CurrentOrder(), *m_idsManager, code), code);
}

void TarvoGameActionSyncher::HandleCardZoneProc(Zelmor::Event&, const Zelmor::Args& p_args) {
  if (m_isServer || m_idsManager == nullptr) return;
  CardAction action = CardAction::None;
  // The arguments are the action, the card view and, for BuildObelon, the obelon view. The third
  // is read only in that branch, so a sale or a card build works without it.
  if (!Zelmor::ArgReaders::TryParseArgs(action, &p_args)) return;
  const ICardView* cardView = ViewAt<ICardView>(p_args, 1);
  if (cardView == nullptr || cardView->Card() == nullptr) return;
  std::int32_t code = 0;
  switch (action) {
    case CardAction::Sell:
      SendIf(Codec::EncodeSellCard(true, cardView->Card(), CurrentOrder(), *m_idsManager, code), code);
      break;
    case CardAction::BuildCard:
      SendIf(Codec::EncodeBuildCard(true, cardView->Card(), CurrentOrder(), *m_idsManager, code), code);
      break;
    case CardAction::BuildObelon: {
      const IObelonView* obelonView = ViewAt<IObelonView>(p_args, 2);
      if (obelonView == nullptr || obelonView->Obelon() == nullptr) return;
      SendIf(
          Codec::EncodeBuildObelon(true, cardView->Card(), obelonView->Obelon(), CurrentOrder(), *m_idsManager, code),
          code);
      break;
    }
    case CardAction::None:
      break;
  }
}

void TarvoGameActionSyncher::HandleClickOnProgress(Zelmor::Event&, const Zelmor::Args& p_args) {
  if (m_isServer || m_idsManager == nullptr) return;
  const IProgressView* view = ViewAt<IProgressView>(p_args, 0);
  if (view == nullptr || view->Progress() == nullptr) return;
  std::int32_t code = 0;
  SendIf(Codec::EncodePickProgress(true, view->Progress(), CurrentOrder(), *m_idsManager, code), code);
}

void TarvoGameActionSyncher::HandleSelectNextPlayer(Zelmor::Event&, const Zelmor::Args& p_args) {
  if (m_isServer) return;
  PlayerSO* chosen = nullptr;
  if (!Zelmor::ArgReaders::TryParseArgs(chosen, &p_args) || chosen == nullptr) return;
  std::int32_t code = 0;
  // The second flag is true when the guest chose itself; the host then reads a nonzero element and
  // resolves it to its remote player.
  SendIf(Codec::EncodeChooseFirstPlayer(true, chosen == m_player, CurrentOrder(), code), code);
}

void TarvoGameActionSyncher::HandleCardFromDiscard(Zelmor::Event&, const Zelmor::Args& p_args) {
  if (m_isServer || m_idsManager == nullptr) return;
  CardElement* card = nullptr;
  if (!Zelmor::ArgReaders::TryParseArgs(card, &p_args) || card == nullptr) return;
  std::int32_t code = 0;
  SendIf(Codec::EncodeBuildFromDiscard(true, card, CurrentOrder(), *m_idsManager, code), code);
}

void TarvoGameActionSyncher::HandleClickToDestroy(Zelmor::Event&, const Zelmor::Args& p_args) {
  if (m_isServer || m_idsManager == nullptr) return;
  CardElement* card = nullptr;
  if (!Zelmor::ArgReaders::TryParseArgs(card, &p_args) || card == nullptr) return;
  std::int32_t code = 0;
  SendIf(Codec::EncodeDestroyCard(true, card, CurrentOrder(), *m_idsManager, code), code);
}

// Both sides: the replay of a received action.

void TarvoGameActionSyncher::HandleNetworkedAction(Zelmor::Event&, const Zelmor::Args& p_args) {
  std::int32_t code = 0;
  Zelmor::ArgReaders::TryParseArgs(code, &p_args);  // no value replays as code 0, which does nothing
  // Replayed directly, a code does not wait for an open order; once queued, it does.
  if (!QueuesReplays()) {
    ReplayAction(code);
    return;
  }
  // A guest sends one move per order: more kept than a few turns' worth is a flood, not play.
  if (m_isServer && m_received.size() >= k_maxKeptActions) {
    Zelmor::Engine::Log::Warning(std::string("<") + k_tag + "> dropped 506 " + std::to_string(code) + ": " +
                                 std::to_string(m_received.size()) +
                                 " moves already wait for the remote player's turn");
    return;
  }
  // The limit above spares the guest's queue, because the host's results build on one another and
  // losing one would leave the guest's game behind.
  m_received.push_back(code);
}

// Returns false only when the host drops the code, and Update then tries the next one for the same
// order. True means that the code got past these checks, not that the game accepted the move.
bool TarvoGameActionSyncher::ReplayAction(std::int32_t p_code) {
  const Action action = Codec::ParseAction(p_code);
  const auto element = static_cast<std::uint8_t>(Codec::ParseElementID(p_code));
  PlayerSO* remote = RemotePlayer();
  if (m_isServer) {
    // This check also covers the DraftObelon branch below, which uses m_playersCtrl on the host
    // without testing it again.
    if (m_playersCtrl == nullptr || !m_playersCtrl->IsCurrentPlayer(remote)) {
      Zelmor::Engine::Log::Warning(std::string("<") + k_tag + "> dropped 506 " + std::to_string(p_code) +
                                   ": not in the remote player's turn");
      return false;
    }
    // A move sent for an order that has passed (a forced move came first) must not act on the next one.
    const std::int32_t order = Codec::ParseOrder(p_code);
    // If the guest stamped 12 and the host has reached 13, the code is dropped; a stamp ahead of
    // the host, such as 14, is dropped as well.
    if (order != CurrentOrder()) {
      Zelmor::Engine::Log::Warning(std::string("<") + k_tag + "> dropped 506 " + std::to_string(p_code) +
                                   ": its action order " + std::to_string(order) + " is not the current order " +
                                   std::to_string(CurrentOrder()));
      return false;
    }
  }
  const TarvoNetworkIDsManager* ids = m_idsManager;
  // A lambda, so the card table is asked only for actions whose element is a card id; for others
  // the same bits name an obelon, a progress or a player.
  auto card = [ids, element] { return ids != nullptr ? ids->GetCard(element) : nullptr; };
  switch (action) {
    case Action::BuildCard:
      RaiseIfSet(m_autoPlayEvent_playCard, {CardAction::BuildCard, card()});
      break;
    case Action::SellCard:
      RaiseIfSet(m_autoPlayEvent_playCard, {CardAction::Sell, card()});
      break;
    case Action::BuildObelon: {
      ObelonElement* obelon =
          ids != nullptr ? ids->GetObelon(static_cast<std::uint8_t>(Codec::ParseData(p_code))) : nullptr;
      RaiseIfSet(m_autoPlayEvent_playCard, {CardAction::BuildObelon, card(), obelon});
      break;
    }
    case Action::PickProgress:
      RaiseIfSet(m_autoPlayEvent_pickProgress, {ids != nullptr ? ids->GetProgress(element) : nullptr});
      break;
    case Action::BuildFromDiscard:
      RaiseIfSet(m_autoPlayEvent_buildFromDiscard, {card()});
      break;
    case Action::Destroy:
      RaiseIfSet(m_autoPlayEvent_destroyCard, {card()});
      break;
    case Action::ChooseFirstPlayer:
      // The element is set from the sender's point of view: nonzero means the sender's own player,
      // who is the remote one on this side, and 0 means the local one.
      RaiseIfSet(m_autoPlayEvent_chooseNextPlayer, {element != 0 ? remote : m_player});
      break;
    case Action::DraftObelon: {
      ObelonElement* obelon = ids != nullptr ? ids->GetObelon(element) : nullptr;
      if (m_isServer) {
        // On the host a draft is tried directly on the remote player's controller, whereas the
        // other moves go out through the auto-play events.
        auto* ctrl = dynamic_cast<PlayerController*>(m_playersCtrl->GetPlayerController(remote));
        if (ctrl != nullptr) ctrl->TryToPickObelon(obelon);
      } else {
        RaiseIfSet(m_autoPlayEvent_draftObelon, {obelon});
      }
      break;
    }
    case Action::Unknow:
      break;
  }
  return true;
}

void RegisterSyncherTypes() {
  Zelmor::Engine::TypeRegistry::Register<TarvoGameActionSyncher>("Tarvo.TarvoGameActionSyncher");
}

}  // namespace Tarvo
