/*
 * Starts the match once its scene is ready, answers whether a move is allowed, and records how a
 * match ends outside the normal steps. While the component is enabled, its guard assets call the
 * predicates here and its events call the handlers. The predicates only ask the containers and
 * players whether a change would be accepted; they don't carry it out. The handlers for supremacy,
 * departure and lost connection all go through WriteOutcome, which shares the game-over asset
 * between them and lets the first result stand. Missing assets lead to a refused move or a skipped
 * step.
 */
#include "match/control/GameController.h"

#include <algorithm>

#include "common/variables/Variables.h"
#include "game/flow/mode/GameModeSO.h"
#include "game/flow/statemachine/StateMachineAssets.h"
#include "game/flow/status/CurrentGameStatusSO.h"
#include "game/flow/status/GameOverSO.h"
#include "game/flow/status/GameStatusSO.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/ElementManager.h"
#include "game/model/GameAccessors.h"
#include "game/model/GameConfigSO.h"
#include "game/model/Kinds.h"
#include "game/model/ObelonCardContainer.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "game/model/ResourcesContainer.h"
#include "game/model/SOManagers.h"
#include "game/model/ScientificSymbol.h"
#include "match/control/neighbours/SceneController.h"
#include "platform/engine/SceneManager.h"
#include "ui/events/EventArgsParser.h"

namespace Tarvo {

namespace {

// Null when the managers don't exist; the guards that use it then refuse the move.
GameAccessors* Accessors() {
  SOManagers* managers = SOManagers::Instance();
  return managers != nullptr ? managers->GameAccessors() : nullptr;
}

ElementManager* Elements() {
  SOManagers* managers = SOManagers::Instance();
  return managers != nullptr ? managers->ElementManager() : nullptr;
}

}  // namespace

void GameController::Describe(Zelmor::Engine::FieldList<GameController>& p_fields) {
  p_fields.Base<GameStepBehaviour>();
  p_fields.Field("m_gameConfig", &GameController::m_gameConfig);
  p_fields.Field("m_gameMode", &GameController::m_gameMode);
  p_fields.Field("m_gameStatus", &GameController::m_gameStatus);
  p_fields.Field("m_leavingGameStatus", &GameController::m_leavingGameStatus);
  p_fields.Field("m_playingGameStatus", &GameController::m_playingGameStatus);
  p_fields.Field("m_synchingGame", &GameController::m_synchingGame);
  p_fields.Field("m_playersCtrl", &GameController::m_playersCtrl);
  p_fields.Field("m_leaveGameEvent", &GameController::m_leaveGameEvent);
  p_fields.Field("m_waitForPickProgress", &GameController::m_waitForPickProgress);
  p_fields.Field("m_replayEvent", &GameController::m_replayEvent);
  p_fields.Field("m_scientificSymbolAdded", &GameController::m_scientificSymbolAdded);
  p_fields.Field("m_scientificSupremacyEvent", &GameController::m_scientificSupremacyEvent);
  p_fields.Field("m_militarySupremacyEvent", &GameController::m_militarySupremacyEvent);
  p_fields.Field("m_playerWonBySurrenderEvent", &GameController::m_playerWonBySurrenderEvent);
  p_fields.Field("m_militaryTrackReachEnd", &GameController::m_militaryTrackReachEnd);
  p_fields.Field("m_obelonBuilt", &GameController::m_obelonBuilt);
  p_fields.Field("m_onOpponentLeaves", &GameController::m_onOpponentLeaves);
  p_fields.Field("m_onPlayerLostConnection", &GameController::m_onPlayerLostConnection);
  p_fields.Field("m_messageNotifier", &GameController::m_messageNotifier);
  p_fields.Field("m_isCurrentPlayerGuard", &GameController::m_isCurrentPlayerGuard);
  p_fields.Field("m_isDraftableObelonGuard", &GameController::m_isDraftableObelonGuard);
  p_fields.Field("m_isDiscardableCardGuard", &GameController::m_isDiscardableCardGuard);
  p_fields.Field("m_isBuildableCardGuard", &GameController::m_isBuildableCardGuard);
  p_fields.Field("m_isBuildableObelonGuard", &GameController::m_isBuildableObelonGuard);
  p_fields.Field("m_isDestroyableGreyCard", &GameController::m_isDestroyableGreyCard);
  p_fields.Field("m_isDestroyableBrownCard", &GameController::m_isDestroyableBrownCard);
  p_fields.Field("m_isBuildableFromDiscard", &GameController::m_isBuildableFromDiscard);
  p_fields.Field("m_isOutProgressPickable", &GameController::m_isOutProgressPickable);
  p_fields.Field("m_isProgressPickable", &GameController::m_isProgressPickable);
  p_fields.Field("m_isPlayerChoosable", &GameController::m_isPlayerChoosable);
  p_fields.Field("m_gameOverSO", &GameController::m_gameOverSO);
  p_fields.Field("m_scientificSupremacy", &GameController::m_scientificSupremacy);
  p_fields.Field("m_militarySupremacy", &GameController::m_militarySupremacy);
  p_fields.Field("m_abandon", &GameController::m_abandon);
  p_fields.Field("m_debugGameOverEvent", &GameController::m_debugGameOverEvent);
  p_fields.Field("m_debugVictoryType", &GameController::m_debugVictoryType);
  p_fields.Field("m_debugPlayer", &GameController::m_debugPlayer);
}

// Being the active scene isn't enough: while a second scene is still loaded beside it the count is
// 2 and the match must wait.
bool GameController::IsSceneReady() const {
  return SceneController::Instance().IsGameSceneActive() && Zelmor::Engine::SceneManager::SceneCount() == 1;
}

void GameController::InitGame() {
  GameModeSO* mode = m_gameMode != nullptr ? m_gameMode->Value() : nullptr;
  Zelmor::Event* start = mode != nullptr ? mode->GetStartStateMachineEvent() : nullptr;
  if (start != nullptr) start->Raise({m_gameConfig});
}

// Start has just found the scene not ready, so the first new test comes a frame later, then one
// per frame. There is no time limit: the match starts only when IsSceneReady holds.
Zelmor::Engine::Routine GameController::WaitingForSceneready() {
  co_await Zelmor::Engine::WaitForNextFrame{};
  while (!IsSceneReady()) co_await Zelmor::Engine::WaitForNextFrame{};
  InitGame();
}

void GameController::Start() {
  if (IsSceneReady())
    InitGame();
  else
    StartRoutine(WaitingForSceneready());
}

// Installs or clears the predicate of each guard asset. The installed lambda captures this
// controller, so it has to be cleared on disable, or the asset would keep a pointer to a
// controller that may be gone. The predicates are virtual and called through member pointers, so a
// derived class's override is the one that answers.
void GameController::BindGuards(bool p_bind) {
  auto bind = [this, p_bind](Zelmor::GuardSO* p_guard, bool (GameController::*p_function)(const Zelmor::Args&)) {
    if (p_guard == nullptr) return;
    if (p_bind)
      p_guard->funcGuard = [this, p_function](const Zelmor::Args& p_args) { return (this->*p_function)(p_args); };
    else
      p_guard->funcGuard = nullptr;
  };
  bind(m_isCurrentPlayerGuard, &GameController::VerifyPlayerTurn);
  bind(m_isDiscardableCardGuard, &GameController::IsDiscardableCardBoard);
  bind(m_isBuildableCardGuard, &GameController::IsBuildableCard);
  bind(m_isDraftableObelonGuard, &GameController::IsPickableObelon);
  bind(m_isBuildableObelonGuard, &GameController::IsBuildableObelon);
  bind(m_isDestroyableGreyCard, &GameController::IsDestroyableGreyCard);
  bind(m_isDestroyableBrownCard, &GameController::IsDestroyableBrownCard);
  bind(m_isBuildableFromDiscard, &GameController::IsBuildableFromDiscard);
  bind(m_isOutProgressPickable, &GameController::IsPickableOutProgress);
  bind(m_isProgressPickable, &GameController::IsPickableProgress);
  bind(m_isPlayerChoosable, &GameController::IsChoosablePlayer);
}

// Each event added here needs its counterpart in OnDisable with the same handler, since the two
// lists are kept by hand.
void GameController::OnEnable() {
  BindGuards(true);
  auto add = [this](Zelmor::Event* p_event, void (GameController::*p_handler)(Zelmor::Event&, const Zelmor::Args&)) {
    if (p_event != nullptr) p_event->Register(this, Zelmor::OnRaiseDelegate(this, p_handler));
  };
  add(m_replayEvent, &GameController::HandleReplay);
  add(m_scientificSymbolAdded, &GameController::HandleScientificSymbolAdded);
  add(m_militaryTrackReachEnd, &GameController::HandleMilitaryTrackReachEnd);
  add(m_obelonBuilt, &GameController::HandleObelonBuilt);
  add(m_leaveGameEvent, &GameController::HandleLeaveGame);
  add(m_onOpponentLeaves, &GameController::HandleOpponentLeaves);
  add(m_onPlayerLostConnection, &GameController::HandlePlayerLostConnection);
}

void GameController::OnDisable() {
  BindGuards(false);
  auto remove = [this](Zelmor::Event* p_event, void (GameController::*p_handler)(Zelmor::Event&, const Zelmor::Args&)) {
    // The delegate is built afresh from the same object and handler that were used to register, so
    // the pair must match the one in OnEnable.
    if (p_event != nullptr) p_event->Unregister(this, Zelmor::OnRaiseDelegate(this, p_handler));
  };
  remove(m_replayEvent, &GameController::HandleReplay);
  remove(m_scientificSymbolAdded, &GameController::HandleScientificSymbolAdded);
  remove(m_militaryTrackReachEnd, &GameController::HandleMilitaryTrackReachEnd);
  remove(m_obelonBuilt, &GameController::HandleObelonBuilt);
  remove(m_leaveGameEvent, &GameController::HandleLeaveGame);
  remove(m_onOpponentLeaves, &GameController::HandleOpponentLeaves);
  remove(m_onPlayerLostConnection, &GameController::HandlePlayerLostConnection);
}

// Once the status has changed to leaving, IsPlaying is false unless both status fields hold the
// same asset, so a departure or lost connection reported afterwards no longer names a winner.
void GameController::HandleLeaveGame(Zelmor::Event&, const Zelmor::Args&) {
  if (m_gameStatus != nullptr) m_gameStatus->Value(m_leavingGameStatus);
  if (m_synchingGame != nullptr) m_synchingGame->Value(false);
}

// Guards. Each reads the try event's array strictly; a refused layout refuses the move.

bool GameController::VerifyPlayerTurn(const Zelmor::Args& p_args) {
  // The emptiness test must stay ahead of the access to the first argument.
  if (p_args.empty() || m_playersCtrl == nullptr) return false;
  PlayerSO* player = nullptr;
  if (!p_args[0].TryGet(player) || player == nullptr) return false;
  return m_playersCtrl->IsCurrentPlayer(player);
}

// A discard needs both ends to agree: the board must let the card go and the discard pile must
// take it. The player is parsed as part of the layout but not consulted, so whose turn it is isn't
// judged here.
bool GameController::IsDiscardableCardBoard(const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  CardElement* card = nullptr;
  if (!EventArgsParser::ParsePlayerAndCardArgs(player, card, p_args)) return false;
  GameAccessors* accessors = Accessors();
  if (accessors == nullptr || accessors->BoardCards() == nullptr || accessors->Discard() == nullptr) return false;
  return accessors->BoardCards()->AcceptRemove(card) && accessors->Discard()->AcceptAdd(card);
}

bool GameController::IsBuildableCard(const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  CardElement* card = nullptr;
  if (!EventArgsParser::ParsePlayerAndCardArgs(player, card, p_args)) return false;
  GameAccessors* accessors = Accessors();
  if (accessors == nullptr || accessors->BoardCards() == nullptr) return false;
  // The second argument is false for a card taken from the board; IsBuildableFromDiscard passes
  // true for one taken from the discard pile.
  return accessors->BoardCards()->AcceptRemove(card) && player->CanBuildCard(card, false);
}

bool GameController::IsPickableObelon(const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  ObelonElement* obelon = nullptr;
  if (!EventArgsParser::ParsePlayerAndObelonArgs(player, obelon, p_args)) return false;
  GameAccessors* accessors = Accessors();
  if (accessors == nullptr || accessors->BoardObelons() == nullptr) return false;
  // Both sides are asked: the board must release the obelon and the player must be able to receive
  // it.
  return accessors->BoardObelons()->AcceptRemove(obelon) && player->CanAddObelon(obelon);
}

bool GameController::IsBuildableObelon(const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  ObelonElement* obelon = nullptr;
  CardElement* card = nullptr;
  if (!EventArgsParser::ParsePlayerObelonAndCardArgs(player, obelon, card, p_args)) return false;
  // The tucked card leaves the layout: it must be one the layout lets go, or it would stay there too.
  GameAccessors* accessors = Accessors();
  if (accessors == nullptr || accessors->BoardCards() == nullptr) return false;
  return accessors->BoardCards()->AcceptRemove(card) && player->CanBuildObelon(obelon);
}

// The colour is tested here and the ownership in IsDestroyableCard, which the brown variant
// shares. A card of another colour is refused before its holder is asked.
bool GameController::IsDestroyableGreyCard(const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  PlayerSO* target = nullptr;
  CardElement* card = nullptr;
  if (!EventArgsParser::ParsePlayerPlayerAndCardArgs(player, target, card, p_args)) return false;
  ElementManager* elements = Elements();
  return elements != nullptr && elements->IsGreyCard(card) && IsDestroyableCard(player, target, card);
}

bool GameController::IsDestroyableBrownCard(const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  PlayerSO* target = nullptr;
  CardElement* card = nullptr;
  if (!EventArgsParser::ParsePlayerPlayerAndCardArgs(player, target, card, p_args)) return false;
  ElementManager* elements = Elements();
  return elements != nullptr && elements->IsBrownCard(card) && IsDestroyableCard(player, target, card);
}

bool GameController::IsBuildableFromDiscard(const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  CardElement* card = nullptr;
  if (!EventArgsParser::ParsePlayerAndCardArgs(player, card, p_args)) return false;
  GameAccessors* accessors = Accessors();
  if (accessors == nullptr || accessors->Discard() == nullptr) return false;
  return accessors->Discard()->AcceptRemove(card) && player->CanBuildCard(card, true);
}

// Accepts a token only when it is among the first k_outProgressChoices of the box, besides being
// removable and acceptable to the player. The order of the box therefore decides what may be
// picked, and reordering it between the offer and the pick would change the answer.
bool GameController::IsPickableOutProgress(const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  ProgressElement* progress = nullptr;
  if (!EventArgsParser::ParsePlayerAndProgressArgs(player, progress, p_args)) return false;
  GameAccessors* accessors = Accessors();
  if (accessors == nullptr || accessors->BoxProgress() == nullptr) return false;
  ProgressContainer* box = accessors->BoxProgress();
  if (!player->CanAddProgress(progress) || !box->AcceptRemove(progress)) return false;
  const auto& tokens = box->Objects();
  const auto at = std::find(tokens.begin(), tokens.end(), progress);
  // The end test comes first, so the cast only sees a valid index. With a limit of n, index n - 1
  // passes and index n is refused.
  return at != tokens.end() && static_cast<std::size_t>(at - tokens.begin()) < GameAccessors::k_outProgressChoices;
}

bool GameController::IsPickableProgress(const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  ProgressElement* progress = nullptr;
  if (!EventArgsParser::ParsePlayerAndProgressArgs(player, progress, p_args)) return false;
  GameAccessors* accessors = Accessors();
  if (accessors == nullptr || accessors->BoardProgress() == nullptr) return false;
  return player->CanAddProgress(progress) && accessors->BoardProgress()->AcceptRemove(progress);
}

// The argument layout is the whole test: whatever the parser accepts as two players is allowed,
// and neither player is examined further here.
bool GameController::IsChoosablePlayer(const Zelmor::Args& p_args) {
  PlayerSO* chooser = nullptr;
  PlayerSO* chosen = nullptr;
  return EventArgsParser::ParsePlayersArgs(chooser, chosen, p_args);
}

// A player can't destroy a card of their own: the target has to be someone else, and must be able
// to give the card up.
bool GameController::IsDestroyableCard(PlayerSO* p_player, PlayerSO* p_target, CardElement* p_card) {
  return p_target != nullptr && p_target != p_player && p_target->CanRemoveCard(p_card);
}

// Outcomes.

bool GameController::WriteOutcome(VictoryType* p_type, PlayerSO* p_winner) {
  // False also when there is no game-over asset, so callers then raise no victory event either.
  if (m_gameOverSO == nullptr) return false;
  // A decided match keeps its result: a late surrender or a second supremacy rewrites nothing.
  if (m_gameOverSO->IsDecided()) return false;
  // Type and winner are written together, and the true result is the callers' permission to
  // announce the victory.
  m_gameOverSO->VictoryType = p_type;
  m_gameOverSO->Winner = p_winner;
  return true;
}

// The event follows only a result that was really written, so a second call on a decided match
// stays silent.
void GameController::SetPlayerWonBySurrender(PlayerSO* p_winner) {
  if (!WriteOutcome(m_abandon, p_winner)) return;
  if (m_playerWonBySurrenderEvent != nullptr) m_playerWonBySurrenderEvent->Raise({p_winner});
}

// Bypasses WriteOutcome on purpose of its contract: an existing result is overwritten, and the
// debug event is raised even without a game-over asset to write to.
void GameController::FakeVictory() {
  if (m_gameOverSO != nullptr) {
    m_gameOverSO->VictoryType = m_debugVictoryType;
    m_gameOverSO->Winner = m_debugPlayer;
  }
  if (m_debugGameOverEvent != nullptr) m_debugGameOverEvent->Raise({});
}

// The player carried by the event is the one who wins. The result is stored before the event goes
// out, so listeners can already read it from the game-over asset.
void GameController::HandleMilitaryTrackReachEnd(Zelmor::Event&, const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  if (!EventArgsParser::ParsePlayerArg(player, p_args)) return;
  if (!WriteOutcome(m_militarySupremacy, player)) return;
  if (m_militarySupremacyEvent != nullptr) m_militarySupremacyEvent->Raise({player});
}

// Checks for the supremacy first and for a pair second, both on the container as it stands when
// the event arrives.
void GameController::HandleScientificSymbolAdded(Zelmor::Event&, const Zelmor::Args& p_args) {
  ScientificSymbolsContainer* symbols = nullptr;
  PlayerSO* player = nullptr;
  ScientificSymbol* symbol = nullptr;
  if (!EventArgsParser::ParseContainerPlayerAndScientificSArgs(symbols, player, symbol, p_args)) return;
  if (symbols == nullptr) return;
  if (symbols->Count() >= 6) {
    if (WriteOutcome(m_scientificSupremacy, player) && m_scientificSupremacyEvent != nullptr)
      m_scientificSupremacyEvent->Raise({player});
    // Stands outside the inner test, so with six or more symbols no token pick is queued, even
    // when the match was already decided and nothing was announced.
    return;
  }
  // Equality rather than "at least" makes the pick come once per pair: counts of 1 and 3 queue
  // nothing, only 2 does.
  if (symbols->GetCount(symbol) == 2) player->SetNextAction(m_waitForPickProgress);
}

// Once seven obelons are built between the two players, strips both of those left unbuilt. For
// example 4 + 3 gives 7 and triggers the removal, while 3 + 3 gives 6 and returns. A missing
// opponent counts as zero, and RemoveUnbuiltObelons accepts the null.
void GameController::HandleObelonBuilt(Zelmor::Event&, const Zelmor::Args&) {
  if (m_playersCtrl == nullptr) return;
  PlayerSO* current = m_playersCtrl->CurrentPlayer();
  if (current == nullptr) return;
  PlayerSO* opponent = current->Opponant();
  const int built = current->GetObelonsBuiltCount() + (opponent != nullptr ? opponent->GetObelonsBuiltCount() : 0);
  if (built != 7) return;
  RemoveUnbuiltObelons(current);
  RemoveUnbuiltObelons(opponent);
}

// An obelon counts as built here when at least one card is tucked under it; those without a card
// container or with an empty one go back to the box. A player with four obelons, three of them
// with a card, loses just the fourth.
void GameController::RemoveUnbuiltObelons(PlayerSO* p_player) {
  if (p_player == nullptr || p_player->m_obelons == nullptr) return;
  GameAccessors* accessors = Accessors();
  ObelonsContainer* box = accessors != nullptr ? accessors->BoxObelons() : nullptr;
  // A copy: removing from the player changes the list walked.
  const std::vector<ObelonElement*> obelons = p_player->Obelons();
  for (auto it = obelons.rbegin(); it != obelons.rend(); ++it) {
    ObelonElement* obelon = *it;
    if (obelon == nullptr) continue;
    ObelonCardContainer* tucked = obelon->Cards();
    if (tucked != nullptr && tucked->Count() > 0) continue;
    // The obelon enters the box before it leaves the player. Without a box it is still taken from
    // the player.
    if (box != nullptr) box->Add(obelon, false);
    p_player->RemoveObelon(obelon);
  }
}

// Grants the current player another turn by naming them as the next player as well and flagging
// the replay. A request for anyone else is ignored, so it can't redirect the turn order.
void GameController::HandleReplay(Zelmor::Event&, const Zelmor::Args& p_args) {
  if (m_playersCtrl == nullptr) return;
  PlayerSO* player = nullptr;
  if (!Zelmor::ArgReaders::TryParseArgs(player, &p_args) || player == nullptr) return;
  if (!m_playersCtrl->IsCurrentPlayer(player)) return;
  m_playersCtrl->SetNextPlayer(player);
  m_playersCtrl->SetReplayNextTurn(true);
}

bool GameController::IsPlaying() const {
  // The null test on the value matters: if both the current status and m_playingGameStatus were
  // null, the comparison alone would report a running match.
  return m_gameStatus != nullptr && m_gameStatus->Value() != nullptr && m_gameStatus->Value() == m_playingGameStatus;
}

void GameController::Notify(int32_t p_kind, const std::string& p_text) {
  // The kind is cast back to the enum so that the event's first argument carries
  // NetworkNotificationType and not a plain integer.
  if (m_messageNotifier != nullptr) m_messageNotifier->Raise({static_cast<NetworkNotificationType>(p_kind), p_text});
}

void GameController::HandleOpponentLeaves(Zelmor::Event&, const Zelmor::Args&) {
  if (!IsPlaying() || m_playersCtrl == nullptr) return;
  // WriteOutcome would refuse a decided match anyway, but by then the message would have been
  // shown; this test keeps it from appearing after the end.
  if (m_gameOverSO != nullptr && m_gameOverSO->IsDecided()) return;
  Notify(static_cast<int32_t>(NetworkNotificationType::Success), SurrenderTexts::ui::opponentLeave());
  // Here the local side, Player(), wins; in HandlePlayerLostConnection the win goes to Opponent().
  SetPlayerWonBySurrender(m_playersCtrl->Player());
}

void GameController::HandlePlayerLostConnection(Zelmor::Event&, const Zelmor::Args&) {
  if (!IsPlaying() || m_playersCtrl == nullptr) return;
  // Tested before notifying, for the same reason as in HandleOpponentLeaves: a connection lost
  // after the result neither shows an error nor changes the winner.
  if (m_gameOverSO != nullptr && m_gameOverSO->IsDecided()) return;
  Notify(static_cast<int32_t>(NetworkNotificationType::Error), SurrenderTexts::ui::connectionLost());
  SetPlayerWonBySurrender(m_playersCtrl->Opponent());
}

// The registered name is a string of its own, so renaming the C++ class doesn't change it; data
// that refers to the type by this name depends on it staying the same.
void RegisterGameControllerTypes() { Zelmor::Engine::TypeRegistry::Register<GameController>("Tarvo.GameController"); }

}  // namespace Tarvo
