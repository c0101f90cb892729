/*
 * Declares the tests run against a finished match to decide whether an achievement's requirements
 * hold. The classes share one base and answer through the virtual IsConditionMet(), so a caller
 * can work through a mixed list without knowing the concrete types. Their inputs are pointers to
 * shared match data, such as card containers, the military track or the game history, combined
 * with settings such as an operator, a threshold or a mode. The conditions do not own what they
 * point at: no class here declares a destructor that frees it. Pointers start as null and
 * thresholds as 0 until an asset fills them in.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "common/ZlmDataAsset.h"
#include "common/events/Event.h"
#include "common/variables/Variables.h"
#include "game/flow/mode/GameModeSO.h"
#include "game/flow/status/GameOverSO.h"
#include "game/model/CardsContainer.h"
#include "game/model/ElementManager.h"
#include "game/model/Kinds.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ResourcesContainer.h"
#include "game/record/GameHistorySO.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "game/record/TarvoNetworkActionsManager.h"
#include "online/achievements/AchievementTypes.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

// A test of the state of the match that has just ended. A reference the test needs that is missing
// makes it false; conditions hold no state of their own.
class AchievementConditionSO : public Zelmor::ZlmDataAsset {
 public:
  static constexpr const char* k_tag = "AchievementConditionSO";

  // A class that does not override this answers false, so a plain base asset counts as not met.
  virtual bool IsConditionMet() const { return false; }
  // Runs the virtual test and drops its answer; a caller that needs the result has to use
  // IsConditionMet() instead.
  void CheckCondition() const { (void)IsConditionMet(); }
};

class AC_CardsSO : public AchievementConditionSO {
 public:
  // The three kinds carry the names of the three private tests below, so a new kind needs both an
  // enumerator here and a test to go with it.
  enum class CardsCondition : std::int32_t { ColorsCount = 0, CardsMatch = 1, CardPoints = 2 };

  // The number of cards of one colour in a container, compared with a value.
  struct CountColorCondition {
    CardsContainer* m_cards = nullptr;
    CardColor* m_color = nullptr;
    // An entry left at its defaults reads "fewer than 0 cards", which no count can satisfy, and it
    // has no container or colour to count either.
    IfCondition m_condition = IfCondition::LessThan;
    std::int32_t m_countValue = 0;

    CardsContainer* Cards() const { return m_cards; }
    CardColor* Color() const { return m_color; }
    IfCondition Condition() const { return m_condition; }
    std::int32_t Value() const { return m_countValue; }

    static void Describe(Zelmor::Engine::FieldList<CountColorCondition>& p_fields);
  };

  CardsCondition m_cardsCondition = CardsCondition::ColorsCount;
  std::vector<CardElement*> m_cards;
  ListMode m_listMode = ListMode::WhiteList;
  CardsContainer* m_carsdContainer = nullptr;
  ElementManager* m_elementManager = nullptr;
  CardsContainer* m_playerCardsContainer = nullptr;
  CardElement* m_card = nullptr;
  IfCondition m_ifCondition = IfCondition::LessThan;
  std::int32_t m_points = 0;
  std::vector<CountColorCondition> m_cardsCountColorCondition;

  // Static, so it is not dispatched through the base class: the concrete type has to be known to
  // reach its field list.
  static void Describe(Zelmor::Engine::FieldList<AC_CardsSO>& p_fields);
  bool IsConditionMet() const override;

 private:
  bool ColorsCount() const;
  bool CardsMatch() const;
  bool CardPoints() const;
};

class AC_GameModeSO : public AchievementConditionSO {
 public:
  SyncGameModeSO* m_currentGameMode = nullptr;
  ListMode m_listMode = ListMode::WhiteList;
  std::vector<GameModeSO*> m_gameModes;

  static void Describe(Zelmor::Engine::FieldList<AC_GameModeSO>& p_fields);
  bool IsConditionMet() const override;
};

class AC_IntVariableCompareSO : public AchievementConditionSO {
 public:
  // Picks the right-hand side of the comparison: m_constantValue for Constant, the value of
  // m_intVariableReference for IntVar. The left-hand side is m_intVariableToCheck in both modes.
  CompareMode m_compareMode = CompareMode::Constant;
  Zelmor::IntVariable* m_intVariableToCheck = nullptr;
  IfCondition m_condition = IfCondition::LessThan;
  std::int32_t m_constantValue = 0;
  Zelmor::IntVariable* m_intVariableReference = nullptr;

  static void Describe(Zelmor::Engine::FieldList<AC_IntVariableCompareSO>& p_fields);
  bool IsConditionMet() const override;
};

// The last move of the match, played by the local player.
class AC_LastActionSO : public AchievementConditionSO {
 public:
  using TarvoGameAction = TarvoNetworkActionsManager::TarvoGameAction;

  GameHistorySO* m_gameHistory = nullptr;
  TarvoNetworkIDsManager* m_elementIDs = nullptr;
  // The default names no real move, so the asset has to choose an action before the condition can
  // describe one.
  TarvoGameAction m_gameAction = TarvoGameAction::Unknow;
  ObelonElement* m_obelon = nullptr;

  static void Describe(Zelmor::Engine::FieldList<AC_LastActionSO>& p_fields);
  bool IsConditionMet() const override;

  bool BuildObelonAction() const { return IsBuildObelonAction(m_gameAction); }
  // Takes the action as a parameter, so the same test serves the configured action, through
  // BuildObelonAction(), and an action obtained elsewhere without needing an instance.
  static bool IsBuildObelonAction(TarvoGameAction p_action) { return p_action == TarvoGameAction::BuildObelon; }
};

class AC_MilitarySO : public AchievementConditionSO {
 public:
  enum class MilitaryTrackCondition : std::int32_t { SacageTokenLeft = 0 };

  MilitaryTrackCondition m_trackCondition = MilitaryTrackCondition::SacageTokenLeft;
  MilitaryTrack* m_militaryTrack = nullptr;
  Zelmor::Event* m_breakGoldEvent = nullptr;
  IfCondition m_ifCondition = IfCondition::LessThan;
  std::int32_t m_countValue = 0;

  static void Describe(Zelmor::Engine::FieldList<AC_MilitarySO>& p_fields);
  bool IsConditionMet() const override;
};

class AC_ProgressSO : public AchievementConditionSO {
 public:
  // The settings of both modes sit side by side in one asset, so switching m_progressCondition
  // leaves the values entered for the other mode in place.
  enum class ProgressCondition : std::int32_t { Contains = 0, Count = 1 };

  ProgressContainer* m_progressContainer = nullptr;
  ProgressCondition m_progressCondition = ProgressCondition::Contains;
  IfCondition m_logicCondition = IfCondition::LessThan;
  std::int32_t m_countValue = 0;
  ProgressElement* m_progress = nullptr;

  static void Describe(Zelmor::Engine::FieldList<AC_ProgressSO>& p_fields);
  bool IsConditionMet() const override;
};

class AC_SymbolsSO : public AchievementConditionSO {
 public:
  enum class SymbolCondition : std::int32_t { SymbolMatch = 0, SymbolsCount = 1 };

  SymbolCondition m_symbolCondition = SymbolCondition::SymbolMatch;
  // Holds null until the local player earns a first symbol, so a match without one has nothing
  // here to compare with m_symbol.
  SyncSymbolSO* m_varSymbol = nullptr;
  ScientificSymbol* m_symbol = nullptr;
  ScientificSymbolsContainer* m_symbols = nullptr;
  IfCondition m_condition = IfCondition::LessThan;
  std::int32_t m_value = 0;

  static void Describe(Zelmor::Engine::FieldList<AC_SymbolsSO>& p_fields);
  bool IsConditionMet() const override;
};

class AC_VictorySO : public AchievementConditionSO {
 public:
  enum class VictoryCondition : std::int32_t { WinnerMatch = 0, VictoryType = 1 };

  GameOverSO* m_gameOverSO = nullptr;
  VictoryCondition m_victoryCondition = VictoryCondition::WinnerMatch;
  PlayerSO* m_victoriousPlayer = nullptr;
  // A list, so one condition can name several kinds of victory instead of needing an asset for
  // each.
  std::vector<Tarvo::VictoryType*> m_victoryType;

  static void Describe(Zelmor::Engine::FieldList<AC_VictorySO>& p_fields);
  bool IsConditionMet() const override;
};

class AC_ObelonSO : public AchievementConditionSO {
 public:
  enum class ObelonCondition : std::int32_t { ObelonBuilt = 0 };

  // With a single enumerator, the default is already the full choice; what is left to configure is
  // the container and the obelon.
  ObelonCondition m_obelonCondition = ObelonCondition::ObelonBuilt;
  ObelonsContainer* m_obelons = nullptr;
  ObelonElement* m_obelon = nullptr;

  static void Describe(Zelmor::Engine::FieldList<AC_ObelonSO>& p_fields);
  bool IsConditionMet() const override;
};

}  // namespace Tarvo
