#pragma once

#include "common/events/Event.h"
#include "common/ZelmorBehavior.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class CardElement;
class ObelonElement;
class PlayerSO;
class ProgressElement;
class Purchase;

// Listener of the match result events with one hook per result; base of the history recorder and of
// other result listeners. Channels left empty are not subscribed.
class GameEventsHandler : public Zelmor::ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "Tarvo-ActionsHistory";

  Zelmor::Event* m_gameOver = nullptr;
  // The build action's result [player, card, purchase]; not the player's cards container's add
  // event, which a build from the discard raises as well.
  Zelmor::Event* m_cardBuilt = nullptr;
  Zelmor::Event* m_cardSold = nullptr;
  Zelmor::Event* m_cardDestroyed = nullptr;
  Zelmor::Event* m_obelonBuilt = nullptr;
  Zelmor::Event* m_obelonDrafted = nullptr;
  Zelmor::Event* m_progressPick = nullptr;
  Zelmor::Event* m_nextPlayerChosen = nullptr;
  Zelmor::Event* m_cardBuiltFromDiscard = nullptr;

  static void Describe(Zelmor::Engine::FieldList<GameEventsHandler>& p_fields);

 protected:
  void OnEnable() override;
  void OnDisable() override;

  virtual void OnCardBuilt(PlayerSO* p_player, CardElement* p_card) { (void)p_player, (void)p_card; }
  virtual void OnCardSold(PlayerSO* p_player, CardElement* p_card) { (void)p_player, (void)p_card; }
  virtual void OnCardDestroyed(PlayerSO* p_player, PlayerSO* p_target, CardElement* p_card) {
    (void)p_player, (void)p_target, (void)p_card;
  }
  virtual void OnCardBuiltFromDiscard(PlayerSO* p_player, CardElement* p_card) { (void)p_player, (void)p_card; }
  virtual void OnObelonBuilt(PlayerSO* p_player, ObelonElement* p_obelon, CardElement* p_card,
                             const Purchase& p_purchase) {
    (void)p_player, (void)p_obelon, (void)p_card, (void)p_purchase;
  }
  virtual void OnObelonDrafted(PlayerSO* p_player, ObelonElement* p_obelon) { (void)p_player, (void)p_obelon; }
  virtual void OnProgressPick(PlayerSO* p_player, ProgressElement* p_progress) { (void)p_player, (void)p_progress; }
  virtual void NextPlayerSet(PlayerSO* p_chooser, PlayerSO* p_chosenOne) { (void)p_chooser, (void)p_chosenOne; }
  virtual void OnAgeEnd(int p_age) { (void)p_age; }
  virtual void OnGameOver() {}

  // Reads [age] into OnAgeEnd; for subclasses that subscribe an age-end channel of their own.
  void HandleAgeEnd(Zelmor::Event& p_event, const Zelmor::Args& p_args);

 private:
  void Subscribe(bool p_subscribe);
  void HandleResult(Zelmor::Event& p_event, const Zelmor::Args& p_args);
};

}  // namespace Tarvo
