#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "common/events/Event.h"
#include "match/control/GameEventsHandler.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class GameHistorySO;
class PlayersControllerSO;
class TarvoNetworkIDsManager;

// Where the syncher's encoded actions go besides m_actionToSynch: the in-match module's sender, or a
// test's recorder.
class IGameActionSender {
 public:
  virtual ~IGameActionSender() = default;
  virtual void SendGameAction(std::int32_t p_code) = 0;
};

// The bridge between a match and the other device of an online match. The host (m_isServer) encodes
// every accepted result as one 32-bit action; the guest encodes its local player's input, which does
// not act on its own model. Both replay each received action as an automatic move, which the current
// player's guards judge like any other.
class TarvoGameActionSyncher : public GameEventsHandler {
 public:
  static constexpr const char* k_tag = "TarvoGameActionSyncher";
  // The host keeps at most this many received moves waiting for the remote player's turn.
  static constexpr std::size_t k_maxKeptActions = 16;

  bool m_isServer = false;
  PlayerSO* m_player = nullptr;
  PlayersControllerSO* m_playersCtrl = nullptr;
  GameHistorySO* m_history = nullptr;
  TarvoNetworkIDsManager* m_idsManager = nullptr;
  // Raised [int code] for each action to send.
  Zelmor::Event* m_actionToSynch = nullptr;
  // Listened [int code]: each received action.
  Zelmor::Event* m_onNetworkedGameAction = nullptr;
  // Automatic moves raised by the replay.
  Zelmor::Event* m_autoPlayEvent_draftObelon = nullptr;
  Zelmor::Event* m_autoPlayEvent_playCard = nullptr;
  Zelmor::Event* m_autoPlayEvent_chooseNextPlayer = nullptr;
  Zelmor::Event* m_autoPlayEvent_buildFromDiscard = nullptr;
  Zelmor::Event* m_autoPlayEvent_destroyCard = nullptr;
  Zelmor::Event* m_autoPlayEvent_pickProgress = nullptr;
  // The orders of the match. With them, a received action waits until the graph has asked for the move
  // it answers, and is replayed at the next frame: actions that arrive together never meet a graph still
  // finishing the move before. The guest replays every result, so any order opens the next one; the host
  // waits for an order of the remote player, since a quick guest's input can come before the host's graph
  // has asked for it (the first move, sent as soon as the guest is synchronised).
  std::vector<Zelmor::Event*> m_orderEvents;
  // The local player's input, read on the guest only.
  Zelmor::Event* m_onClickObelon = nullptr;
  Zelmor::Event* m_onCardZoneProc = nullptr;
  Zelmor::Event* m_clickOnProgress = nullptr;
  Zelmor::Event* m_selectNextPlayer = nullptr;
  Zelmor::Event* m_cardFromDiscardChoosed = nullptr;
  Zelmor::Event* m_clickToDestroyCard = nullptr;

  static void Describe(Zelmor::Engine::FieldList<TarvoGameActionSyncher>& p_fields);

  void SetSender(IGameActionSender* p_sender) { m_sender = p_sender; }

  // Replays one received action (the handler of m_onNetworkedGameAction). False when the host dropped it:
  // not in the remote player's turn, or for another action order.
  bool ReplayAction(std::int32_t p_code);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnCardBuilt(PlayerSO* p_player, CardElement* p_card) override;
  void OnCardSold(PlayerSO* p_player, CardElement* p_card) override;
  void OnCardDestroyed(PlayerSO* p_player, PlayerSO* p_target, CardElement* p_card) override;
  void OnCardBuiltFromDiscard(PlayerSO* p_player, CardElement* p_card) override;
  void OnObelonBuilt(PlayerSO* p_player, ObelonElement* p_obelon, CardElement* p_card,
                     const Purchase& p_purchase) override;
  void OnObelonDrafted(PlayerSO* p_player, ObelonElement* p_obelon) override;
  void OnProgressPick(PlayerSO* p_player, ProgressElement* p_progress) override;
  void NextPlayerSet(PlayerSO* p_chooser, PlayerSO* p_chosenOne) override;

 private:
  void Subscribe(bool p_subscribe);
  std::int32_t CurrentOrder() const;
  PlayerSO* RemotePlayer() const;
  // Sends the code when the encoding succeeded; a failed one relays nothing. The code is taken by
  // reference: it is read only after the encoder in the same call has written it.
  void SendIf(bool p_encoded, const std::int32_t& p_code);

  void HandleNetworkedAction(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleClickObelon(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleCardZoneProc(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleClickOnProgress(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleSelectNextPlayer(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleCardFromDiscard(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleClickToDestroy(Zelmor::Event& p_event, const Zelmor::Args& p_args);

  void HandleOrder(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  bool QueuesReplays() const { return !m_orderEvents.empty(); }

  IGameActionSender* m_sender = nullptr;
  std::deque<std::int32_t> m_received;
  bool m_orderOpen = false;
};

void RegisterSyncherTypes();

}  // namespace Tarvo
