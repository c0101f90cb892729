#pragma once

// Step actions that empty the match model and deal the match content into it.

#include <vector>

#include "game/flow/GameStep.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class BoardCardsContainer;
class CardElement;
class CardsContainer;
class GameAccessors;
class GameConfigSO;
class ObelonsContainer;
class ProgressContainer;

// The content asset carried as the first item of the start event's arguments; nullptr otherwise.
GameConfigSO* ReadGameConfigArg(const Zelmor::Args& p_args);

// Empties every container of the match and makes every monument unbuilt.
class ClearGameModelAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "ClearGameModelAction";

  GameAccessors* m_gameAccessors = nullptr;
  GameConfigSO* m_gameConfig = nullptr;

  static void Describe(Zelmor::Engine::FieldList<ClearGameModelAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// Deals the age decks at random from the content given as [GameConfigSO].
class InitializeCardsAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "InitializeCardsAction";
  static constexpr int k_cardsPerAge = 20;
  static constexpr int k_cardsAgeIII = 17;
  static constexpr int k_guilds = 3;

  BoardCardsContainer* m_boardsCards = nullptr;
  CardsContainer* m_discard = nullptr;
  CardsContainer* m_boxCardsAgeI = nullptr;
  CardsContainer* m_boxCardsAgeII = nullptr;
  CardsContainer* m_boxCardsAgeIII = nullptr;
  CardsContainer* m_boxCardsGuilds = nullptr;
  CardsContainer* m_playerCards = nullptr;
  CardsContainer* m_opponentCards = nullptr;

  static void Describe(Zelmor::Engine::FieldList<InitializeCardsAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;

  // Draws up to p_count cards of the list at random, without repeat, and adds each (not forced).
  static void DrawCards(const std::vector<CardElement*>& p_list, CardsContainer* p_container, int p_count);
};

// Draws up to 8 monuments of the content given as [GameConfigSO] into the box.
class InitializeObelonsAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "InitializeObelonsAction";
  static constexpr int k_obelonsInBox = 8;

  ObelonsContainer* m_boardsObelons = nullptr;
  ObelonsContainer* m_boxObelons = nullptr;
  ObelonsContainer* m_playerObelons = nullptr;
  ObelonsContainer* m_opponantObelons = nullptr;

  static void Describe(Zelmor::Engine::FieldList<InitializeObelonsAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// Puts the tokens of the content given as [GameConfigSO] in the box, shuffles, moves 5 to the board.
class InitializeProgressAndSymbolsAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "InitializeProgressAndSymbolsAction";
  static constexpr int k_progressOnBoard = 5;

  ProgressContainer* m_boardProgress = nullptr;
  ProgressContainer* m_boxProgress = nullptr;
  ProgressContainer* m_playerProgress = nullptr;
  ProgressContainer* m_opponantProgress = nullptr;

  static void Describe(Zelmor::Engine::FieldList<InitializeProgressAndSymbolsAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// Deals the tutorial's fixed content in list order: no clearing, no shuffling, no guilds.
class InitTutorialGame : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "InitTutorialGame";
  static constexpr int k_progressOnBoard = 5;

  GameConfigSO* m_tutorialGameConfig = nullptr;
  GameAccessors* m_gameAccessor = nullptr;

  static void Describe(Zelmor::Engine::FieldList<InitTutorialGame>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

}  // namespace Tarvo
