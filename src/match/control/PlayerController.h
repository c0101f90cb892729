#pragma once

#include <vector>

#include "common/events/Event.h"
#include "common/ZelmorBehavior.h"
#include "game/model/IPlayerController.h"
#include "match/control/ControllerType.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class CardElement;
class CurrentGameStatusSO;
class Element;
class GameStatusSO;
class IBrain;
class ObelonElement;
class PlayerAction;
class PlayerSO;
class Power;
class ProgressElement;
class Purchase;

// A player's seat at the table: hands the orders for its player to its brain, offers the try
// operations through which every move enters the game, and applies the effects that follow other
// results (triggered powers, dynamic points, military gold loss and points, the economy token).
class PlayerController : public Zelmor::ZelmorBehavior, public IPlayerController {
 public:
  static constexpr const char* k_tag = "PlayerController";

  Zelmor::Event* m_militaryGoldBreak = nullptr;
  Zelmor::Event* m_cardBuilt = nullptr;
  Zelmor::Event* m_obelonBuilt = nullptr;
  Zelmor::Event* m_cardChained = nullptr;
  Zelmor::Event* m_progressPick = nullptr;
  Zelmor::Event* m_militaryFrontlineMove = nullptr;
  Zelmor::Event* m_purchase = nullptr;
  Zelmor::Event* m_goldChange = nullptr;
  PlayerAction* m_tryToDraftObelon = nullptr;
  PlayerAction* m_tryToSellCard = nullptr;
  PlayerAction* m_tryToBuildCard = nullptr;
  PlayerAction* m_tryToBuildObelon = nullptr;
  PlayerAction* m_tryToDestroy = nullptr;
  PlayerAction* m_tryToPickProgress = nullptr;
  PlayerAction* m_tryToBuildFromDiscard = nullptr;
  PlayerAction* m_tryToChooseNextPlayer = nullptr;
  Zelmor::Event* m_orderDraftObelon = nullptr;
  Zelmor::Event* m_orderBuildOrSell = nullptr;
  Zelmor::Event* m_orderBuildFromDiscard = nullptr;
  Zelmor::Event* m_orderPickProgress = nullptr;
  Zelmor::Event* m_orderPickProgressOut = nullptr;
  Zelmor::Event* m_orderDestroyGreyCard = nullptr;
  Zelmor::Event* m_orderDestroyBrownCard = nullptr;
  Zelmor::Event* m_orderChooseNextPlayer = nullptr;
  Power* m_economyPower = nullptr;
  Zelmor::Event* m_powerProcEvent = nullptr;
  CurrentGameStatusSO* m_gameStatus = nullptr;
  GameStatusSO* m_gameAsyncReplaying = nullptr;

  static void Describe(Zelmor::Engine::FieldList<PlayerController>& p_fields);

  // IPlayerController.
  PlayerSO* Player() const override { return m_player; }
  void SetPlayer(PlayerSO* p_player) override { m_player = p_player; }
  IBrain* Brain() const override { return m_brain; }
  void SetBrain(IBrain* p_brain) override { m_brain = p_brain; }
  IPlayerController* OpponentCtrl() const override { return m_opponent; }
  void SetOpponentCtrl(IPlayerController* p_opponentCtrl) override { m_opponent = p_opponentCtrl; }
  PlayerController* OpponentController() const { return dynamic_cast<PlayerController*>(m_opponent); }

  // The brain's type; Unknow without a brain.
  ControllerType CtrlType() const;
  bool IsPassive() const { return m_passive; }

  void TryToPickObelon(ObelonElement* p_obelon);
  void TryToSell(CardElement* p_card);
  void TryToBuild(CardElement* p_card);
  void TryToBuildObelon(ObelonElement* p_obelon, CardElement* p_card);
  void TryToDestroy(PlayerSO* p_targetPlayer, Element* p_elementToDestroy);
  void TryToPickProgress(ProgressElement* p_progress);
  void TryToBuildFromDiscard(CardElement* p_card);
  void TryToChooseNextPlayer(PlayerSO* p_player);

  // The powers a chain by the given player would fire among the controlled player's triggered powers.
  std::vector<Power*> SimulatePowersOnChain(PlayerSO* p_playerChainer) const;

  // Order handlers.
  void HandleDraftObelon(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleBuildOrSell(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleBuildFromDiscard(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandlePickProgress(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandlePickProgressOut(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleDestroyBrownCard(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleDestroyGreyCard(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleChooseNextPlayer(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  // Result handlers.
  void HandleGoldChange(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleMilitaryGoldBreak(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleCardBuilt(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleObelonBuilt(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandlePurchase(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleCardChained(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleProgressPick(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleMilitaryFrontlaneMove(Zelmor::Event& p_event, const Zelmor::Args& p_args);

  void CheckPowersOnElementBuilt(PlayerSO* p_player, Element* p_element);
  void CheckPowersOnChain(PlayerSO* p_playerChainer);
  void CheckEconomyProc(PlayerSO* p_player, const Purchase& p_purchase);
  void ComputeDynamicVPPowers(PlayerSO* p_playerWhoBuild, Element* p_element);
  void UpdatePassiveState();
  void OnGameStatusChanged(GameStatusSO* p_gameStatus);

  // The last order raised for any player, whether this controller was passive then.
  Zelmor::Event* LastOrder() const { return m_lastOrder; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  using Handler = void (PlayerController::*)(Zelmor::Event&, const Zelmor::Args&);
  // The order gate: brain, not passive, exactly one player that is this controller's.
  bool AcceptsOrder(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void Subscribe(bool p_subscribe);
  Handler HandlerOf(const Zelmor::Event* p_order) const;

  IBrain* m_brain = nullptr;
  bool m_passive = false;
  PlayerSO* m_player = nullptr;
  IPlayerController* m_opponent = nullptr;

  // Computed candidate lists live here, so a brain that answers later still reads them.
  std::vector<ObelonElement*> m_noObelons;
  std::vector<CardElement*> m_noCards;
  std::vector<ProgressElement*> m_noProgress;
  std::vector<ProgressElement*> m_outProgress;
  std::vector<CardElement*> m_destroyCandidates;

  Zelmor::Event* m_lastOrder = nullptr;
  PlayerSO* m_lastOrderPlayer = nullptr;
  bool m_lastOrderMissed = false;
};

// Listener of the eight order events with one hook per order; base of the turn-timer fallback, the
// replay and the console seat.
class PlayerOrderHandler : public Zelmor::ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "Tarvo-WaitingActionsHistory";

  Zelmor::Event* m_orderDraftObelon = nullptr;
  Zelmor::Event* m_orderBuildOrSell = nullptr;
  Zelmor::Event* m_orderBuildFromDiscard = nullptr;
  Zelmor::Event* m_orderPickProgress = nullptr;
  Zelmor::Event* m_orderPickProgressOut = nullptr;
  Zelmor::Event* m_orderDestroyGreyCard = nullptr;
  Zelmor::Event* m_orderDestroyBrownCard = nullptr;
  Zelmor::Event* m_orderChooseNextPlayer = nullptr;

  static void Describe(Zelmor::Engine::FieldList<PlayerOrderHandler>& p_fields);

 protected:
  void OnEnable() override;
  void OnDisable() override;

  virtual void OnDraftObelonOrder(PlayerSO* p_player) { (void)p_player; }
  virtual void OnPlayCardOrder(PlayerSO* p_player) { (void)p_player; }
  virtual void OnBuildFromDiscardOrder(PlayerSO* p_player) { (void)p_player; }
  virtual void OnPickProgressOrder(PlayerSO* p_player) { (void)p_player; }
  virtual void OnPickProgressOutOrder(PlayerSO* p_player) { (void)p_player; }
  virtual void OnDestroyCardBrownOrder(PlayerSO* p_player) { (void)p_player; }
  virtual void OnDestroyCardGreyOrder(PlayerSO* p_player) { (void)p_player; }
  virtual void OnSelectNextPlayerOrder(PlayerSO* p_player) { (void)p_player; }

 private:
  using Hook = void (PlayerOrderHandler::*)(PlayerSO*);
  void Subscribe(bool p_subscribe);
  void HandleOrder(Zelmor::Event& p_event, const Zelmor::Args& p_args);
};

// Registers the match control components. Safe to call more than once.
void RegisterMatchControlTypes();

}  // namespace Tarvo
