#pragma once

// Step actions that carry out a move let through by the guards of its try event. Each reads the try
// event's arguments (the acting PlayerSO first), changes the model and raises its result events; a
// move that fulfils the player's pending forced action clears it.

#include "game/flow/GameStep.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {
class Event;
}

namespace Tarvo {

class CardsContainer;

// [PlayerSO, CardElement]: builds a card of the layout, free through a chain link or paid.
class BuildCardAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "BuildCardAction";

  Zelmor::Event* m_cardChainedEvent = nullptr;
  Zelmor::Event* m_purchaseEvent = nullptr;
  Zelmor::Event* m_playCardBuiltEvent = nullptr;

  static void Describe(Zelmor::Engine::FieldList<BuildCardAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// [PlayerSO, CardElement]: builds a card of the discard for free.
class BuildCardFromDiscardAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "BuildCardFromDiscardAction";

  Zelmor::Event* m_waitBuildFromDiscard = nullptr;
  Zelmor::Event* m_builtFromDiscardEvent = nullptr;

  static void Describe(Zelmor::Engine::FieldList<BuildCardFromDiscardAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// [PlayerSO, ObelonElement, CardElement]: pays the monument and tucks the layout card under it.
class BuildObelonAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "BuildObelonAction";

  Zelmor::Event* m_purchaseEvent = nullptr;
  Zelmor::Event* m_playCardBuildObelonAction = nullptr;

  static void Describe(Zelmor::Engine::FieldList<BuildObelonAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// [PlayerSO, CardElement]: the layout card goes to the discard for coins.
class SellCardAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "SellCardAction";

  Zelmor::Event* m_cardSold = nullptr;

  static void Describe(Zelmor::Engine::FieldList<SellCardAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// [PlayerSO acting, PlayerSO target, CardElement]: the target's built card goes to the discard.
class DestroyCardAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "DestroyCardAction";

  Zelmor::Event* m_waitForDestroyGreyCard = nullptr;
  Zelmor::Event* m_waitForDestroyBrownCard = nullptr;
  Zelmor::Event* m_cardDestroy = nullptr;
  CardsContainer* m_discard = nullptr;

  static void Describe(Zelmor::Engine::FieldList<DestroyCardAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// [PlayerSO, ProgressElement]: takes a token of the board.
class PickProgressAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "PickProgressAction";

  Zelmor::Event* m_waitForPickProgress = nullptr;

  static void Describe(Zelmor::Engine::FieldList<PickProgressAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// [PlayerSO, ProgressElement]: takes one of the tokens left out of the game.
class PickOutProgressAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "PickOutProgressAction";

  Zelmor::Event* m_waitForPickOutProgress = nullptr;

  static void Describe(Zelmor::Engine::FieldList<PickOutProgressAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

}  // namespace Tarvo
