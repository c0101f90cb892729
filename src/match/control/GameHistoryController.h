#pragma once

#include <cstdint>
#include <vector>

#include "match/control/GameEventsHandler.h"

namespace Tarvo {

class GameHistorySO;
class PlayersControllerSO;

// Writes every move result into the match history under the current action order, and moves the
// order on after each event of m_updateOrderEvents. Wire m_cardBuilt to the build action's result
// event: the player's cards container also receives the cards built from the discard.
class GameHistoryController : public GameEventsHandler {
 public:
  static constexpr const char* k_tag = "GameHistoryController";

  GameHistorySO* m_gameHistory = nullptr;
  PlayersControllerSO* m_playersCtrl = nullptr;
  std::vector<Zelmor::Event*> m_updateOrderEvents;

  static void Describe(Zelmor::Engine::FieldList<GameHistoryController>& p_fields);

  void HandleUpdateOrder(Zelmor::Event& p_event, const Zelmor::Args& p_args);

 protected:
  void OnCardBuilt(PlayerSO* p_player, CardElement* p_card) override;
  void OnCardSold(PlayerSO* p_player, CardElement* p_card) override;
  void OnCardDestroyed(PlayerSO* p_player, PlayerSO* p_target, CardElement* p_card) override;
  void OnCardBuiltFromDiscard(PlayerSO* p_player, CardElement* p_card) override;
  void OnObelonBuilt(PlayerSO* p_player, ObelonElement* p_obelon, CardElement* p_card,
                     const Purchase& p_purchase) override;
  void OnObelonDrafted(PlayerSO* p_player, ObelonElement* p_obelon) override;
  void OnProgressPick(PlayerSO* p_player, ProgressElement* p_progress) override;
  void NextPlayerSet(PlayerSO* p_chooser, PlayerSO* p_chosenOne) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool IsOwnPlayer(const PlayerSO* p_player) const;
  std::int32_t Order() const;
  void SubscribeOrderEvents(bool p_subscribe);
};

// Registers the history, snapshot and replay components. Safe to call more than once.
void RegisterHistoryControlTypes();

}  // namespace Tarvo
