#pragma once

// Step actions of the ages and of the turn loop: age start, turns with their orders and forced
// actions, the end of an age or of the game, and the choice of who starts the next age.

#include <cstdint>

#include "game/flow/GameStep.h"
#include "game/flow/setup/CommonActions.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {
class Event;
class IntVariable;
}  // namespace Zelmor

namespace Tarvo {

class ActionValidatorSO;
class BoardCardsContainer;
class CardsContainer;
class GameOverSO;
class MilitaryTrack;
class PlayerSO;
class PlayersControllerSO;

// Starts the next age: counter, layout, the deal of its 20 cards, then the age-started event [age].
class NextAgeAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "NextAgeAction";
  static constexpr int k_cardsPerAge = 20;

  Zelmor::IntVariable* m_age = nullptr;
  PlayersControllerSO* m_playersCtrl = nullptr;
  BoardCardsContainer* m_boardCards = nullptr;
  CardsContainer* m_boxCardsAgeI = nullptr;
  CardsContainer* m_boxCardsAgeII = nullptr;
  CardsContainer* m_boxCardsAgeIII = nullptr;
  Zelmor::Event* m_eventAgeStarted = nullptr;

  static void Describe(Zelmor::Engine::FieldList<NextAgeAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// Turns face up the layout's hidden cards that nothing covers any more.
class DiscoverCardsAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "DiscoverCardsAction";

  BoardCardsContainer* m_boardCards = nullptr;

  static void Describe(Zelmor::Engine::FieldList<DiscoverCardsAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// Counts the turn and queues its start: the replay announcement when the turn is an extra one, then
// the new-turn event [current player, false].
class NewTurnAction : public EmitGameEventAction {
 public:
  static constexpr const char* k_tag = "NewTurnAction";

  Zelmor::Event* m_replayEvent = nullptr;
  PlayersControllerSO* m_playersCtrl = nullptr;
  Zelmor::IntVariable* m_turnCounter = nullptr;

  static void Describe(Zelmor::Engine::FieldList<NewTurnAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// Gives the current player an order, or skips a forced action that cannot be carried out.
class IsDoableAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "IsDoableAction";

  Zelmor::Event* m_playerOrderEvent = nullptr;
  GameStepActionSO* m_nextPlayerAction = nullptr;
  // Not read: the current player is the class-wide slot of PlayersControllerSO.
  PlayersControllerSO* m_playersController = nullptr;
  ActionValidatorSO* m_actionValidator = nullptr;

  static void Describe(Zelmor::Engine::FieldList<IsDoableAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// After a move: the player's pending forced action, or the end of the turn; nothing once the match
// is decided.
class NextPlayerActionAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "NextPlayerActionAction";

  Zelmor::Event* m_endTurnEvent = nullptr;
  // Not read: the current player is the class-wide slot of PlayersControllerSO.
  PlayersControllerSO* m_playersController = nullptr;
  GameOverSO* m_gameOver = nullptr;
  // Run time: the player whose move this follows.
  PlayerSO* m_currentPlayer = nullptr;

  static void Describe(Zelmor::Engine::FieldList<NextPlayerActionAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// The next player becomes current.
class SwapCurrentPlayerAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "SwapCurrentPlayerAction";

  PlayersControllerSO* m_playersCtrl = nullptr;

  static void Describe(Zelmor::Engine::FieldList<SwapCurrentPlayerAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// After a turn: another turn while the layout holds cards, else the end of the age and the next age
// or the end of the game.
class NextGameStepAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "NextGameStepAction";

  int32_t m_maxAge = 0;
  BoardCardsContainer* m_boardCards = nullptr;
  Zelmor::IntVariable* m_age = nullptr;
  Zelmor::Event* m_startNewTurn = nullptr;
  Zelmor::Event* m_startNewAge = nullptr;
  Zelmor::Event* m_endAgeEvent = nullptr;
  Zelmor::Event* m_endGame = nullptr;

  static void Describe(Zelmor::Engine::FieldList<NextGameStepAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// At a new age the military loser, when there is one, becomes current and is ordered to choose who
// starts.
class WhoSetNextPlayerAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "WhoSetNextPlayerAction";

  PlayersControllerSO* m_playersCtrl = nullptr;
  MilitaryTrack* m_militaryTrack = nullptr;
  GameStepActionSO* m_sendOrderChooseNextPlayer = nullptr;

  static void Describe(Zelmor::Engine::FieldList<WhoSetNextPlayerAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// The chosen player starts the age: [chooser, chosen].
class SetNextPlayerAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "SetNextPlayerAction";

  PlayersControllerSO* m_playersCtrl = nullptr;
  Zelmor::Event* m_nextPlayerSet = nullptr;

  static void Describe(Zelmor::Engine::FieldList<SetNextPlayerAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

}  // namespace Tarvo
