/*
 * Connects one player to the event bus of the match. Order events go through AcceptsOrder, which
 * remembers them and lets through those for this player; the handler then gives the brain the list
 * of choices, and the TryTo methods raise the answers as events. Result events take another path:
 * they fire the player's triggered powers and refresh victory points, gold and military points.
 * During an asynchronous replay the controller is passive, so orders are only noted, and the last
 * one is handed over when the replay ends. PlayerOrderHandler is a lighter listener that sorts the
 * same orders into one method each, and the last function registers the component types by name.
 */
#include "match/control/PlayerController.h"
#include "common/events/EventExtensions.h"

#include "game/flow/status/CurrentGameStatusSO.h"
#include "game/flow/status/GameStatusSO.h"
#include "game/flow/status/PlayerAction.h"
#include "game/model/BoardCardsContainer.h"
#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/CardsPyramid.h"
#include "game/model/ChainLinkElement.h"
#include "game/model/ElementManager.h"
#include "game/model/GameAccessors.h"
#include "game/model/IBrain.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/Power.h"
#include "game/model/PowerProc.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "game/model/Purchase.h"
#include "game/model/SOManagers.h"
#include "match/control/AutoPlay.h"
#include "match/control/BuildCardZoneAction.h"
#include "match/control/ControllerInstancier.h"
#include "match/control/GameController.h"
#include "match/control/GameEventsHandler.h"
#include "match/control/GameHistoryController.h"
#include "match/control/GameInitializer.h"
#include "match/control/GameModeSetter.h"
#include "match/control/HumanOrder.h"
#include "match/control/NetworkGameTimer.h"
#include "match/control/TarvoGameActionSyncher.h"
#include "match/control/ObelonInteraction.h"
#include "match/control/tips/TipsController.h"
#include "ui/events/EventArgsParser.h"

#include <deque>
#include <vector>

namespace Tarvo {

namespace {

// Null when no manager instance exists. The order handlers then still call the brain, with an
// empty list, so an accepted order does not go unanswered for lack of a container.
GameAccessors* Accessors() {
  SOManagers* managers = SOManagers::Instance();
  return managers != nullptr ? managers->GameAccessors() : nullptr;
}

ElementManager* Elements() {
  SOManagers* managers = SOManagers::Instance();
  return managers != nullptr ? managers->ElementManager() : nullptr;
}

// The brains receive the containers' own lists; they only read them.
template <class T>
std::vector<T*>& Live(const std::vector<T*>& p_list) {
  // No copy is made, so a brain that wrote to the list would change the container itself, and one
  // that keeps the reference sees the container's later changes.
  return const_cast<std::vector<T*>&>(p_list);
}

}  // namespace

// The compiler does not check these strings against the member names, so renaming a member leaves
// its string as it was.
void PlayerController::Describe(Zelmor::Engine::FieldList<PlayerController>& p_fields) {
  p_fields.Field("m_militaryGoldBreak", &PlayerController::m_militaryGoldBreak);
  p_fields.Field("m_cardBuilt", &PlayerController::m_cardBuilt);
  p_fields.Field("m_obelonBuilt", &PlayerController::m_obelonBuilt);
  p_fields.Field("m_cardChained", &PlayerController::m_cardChained);
  p_fields.Field("m_progressPick", &PlayerController::m_progressPick);
  p_fields.Field("m_militaryFrontlineMove", &PlayerController::m_militaryFrontlineMove);
  p_fields.Field("m_purchase", &PlayerController::m_purchase);
  p_fields.Field("m_goldChange", &PlayerController::m_goldChange);
  p_fields.Field("m_tryToDraftObelon", &PlayerController::m_tryToDraftObelon);
  p_fields.Field("m_tryToSellCard", &PlayerController::m_tryToSellCard);
  p_fields.Field("m_tryToBuildCard", &PlayerController::m_tryToBuildCard);
  p_fields.Field("m_tryToBuildObelon", &PlayerController::m_tryToBuildObelon);
  p_fields.Field("m_tryToDestroy", &PlayerController::m_tryToDestroy);
  p_fields.Field("m_tryToPickProgress", &PlayerController::m_tryToPickProgress);
  p_fields.Field("m_tryToBuildFromDiscard", &PlayerController::m_tryToBuildFromDiscard);
  p_fields.Field("m_tryToChooseNextPlayer", &PlayerController::m_tryToChooseNextPlayer);
  p_fields.Field("m_orderDraftObelon", &PlayerController::m_orderDraftObelon);
  p_fields.Field("m_orderBuildOrSell", &PlayerController::m_orderBuildOrSell);
  p_fields.Field("m_orderBuildFromDiscard", &PlayerController::m_orderBuildFromDiscard);
  p_fields.Field("m_orderPickProgress", &PlayerController::m_orderPickProgress);
  p_fields.Field("m_orderPickProgressOut", &PlayerController::m_orderPickProgressOut);
  p_fields.Field("m_orderDestroyGreyCard", &PlayerController::m_orderDestroyGreyCard);
  p_fields.Field("m_orderDestroyBrownCard", &PlayerController::m_orderDestroyBrownCard);
  p_fields.Field("m_orderChooseNextPlayer", &PlayerController::m_orderChooseNextPlayer);
  p_fields.Field("m_economyPower", &PlayerController::m_economyPower);
  p_fields.Field("m_powerProcEvent", &PlayerController::m_powerProcEvent);
  p_fields.Field("m_gameStatus", &PlayerController::m_gameStatus);
  p_fields.Field("m_gameAsyncReplaying", &PlayerController::m_gameAsyncReplaying);
}

// The cast yields null both for a missing brain and for one that does not implement
// IControllerTyped, so both report Unknow.
ControllerType PlayerController::CtrlType() const {
  const auto* typed = dynamic_cast<const IControllerTyped*>(m_brain);
  return typed != nullptr ? typed->CtrlType() : ControllerType::Unknow;
}

// Try operations: raised at once, whatever the state of the match; the guards judge them.

void PlayerController::TryToPickObelon(ObelonElement* p_obelon) {
  if (m_tryToDraftObelon != nullptr) m_tryToDraftObelon->Raise({m_player, p_obelon});
}

void PlayerController::TryToSell(CardElement* p_card) {
  if (m_tryToSellCard != nullptr) m_tryToSellCard->Raise({m_player, p_card});
}

void PlayerController::TryToBuild(CardElement* p_card) {
  if (m_tryToBuildCard != nullptr) m_tryToBuildCard->Raise({m_player, p_card});
}

void PlayerController::TryToBuildObelon(ObelonElement* p_obelon, CardElement* p_card) {
  if (m_tryToBuildObelon != nullptr) m_tryToBuildObelon->Raise({m_player, p_obelon, p_card});
}

// The two players have the same type, so swapping them would still compile: the acting player
// comes first, the owner of the target second.
void PlayerController::TryToDestroy(PlayerSO* p_targetPlayer, Element* p_elementToDestroy) {
  if (m_tryToDestroy != nullptr) m_tryToDestroy->Raise({m_player, p_targetPlayer, p_elementToDestroy});
}

void PlayerController::TryToPickProgress(ProgressElement* p_progress) {
  if (m_tryToPickProgress != nullptr) m_tryToPickProgress->Raise({m_player, p_progress});
}

void PlayerController::TryToBuildFromDiscard(CardElement* p_card) {
  if (m_tryToBuildFromDiscard != nullptr) m_tryToBuildFromDiscard->Raise({m_player, p_card});
}

// Here too the first player is the one who chooses and the second the one chosen.
void PlayerController::TryToChooseNextPlayer(PlayerSO* p_player) {
  if (m_tryToChooseNextPlayer != nullptr) m_tryToChooseNextPlayer->Raise({m_player, p_player});
}

// Asks the same question as CheckPowersOnChain, but passes true as the last argument where the
// real run passes false, and collects the powers that answer yes. Answers of yes, no, yes from
// three entries give two powers, in list order. No snapshot is taken as in ForEachPowerProc, so
// the simulated calls must not add or remove powers.
std::vector<Power*> PlayerController::SimulatePowersOnChain(PlayerSO* p_playerChainer) const {
  std::vector<Power*> powers;
  if (m_player == nullptr) return powers;
  for (PowerProc* proc : m_player->PowerProcs())
    if (proc != nullptr && proc->OnChainEvent(m_player, p_playerChainer, true)) powers.push_back(proc->GetPower());
  return powers;
}

// Orders.

bool PlayerController::AcceptsOrder(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  // The gate in front of each order handler. It records the order first and judges it afterwards,
  // so a refused order is remembered too. A true result also guarantees that m_brain and m_player
  // are set, which the handlers rely on without testing again.
  PlayerSO* player = nullptr;
  const bool parsed = EventArgsParser::ParsePlayerArg(player, p_args);
  // Every order is remembered, so an order missed while passive can be handed over later.
  m_lastOrder = &p_event;
  // Orders for the other player overwrite the record as well. If one for A is followed by one for
  // B during a replay, A's controller finds B here at the end and hands nothing over.
  m_lastOrderPlayer = parsed ? player : nullptr;
  // Only passivity counts as missing an order; one taken while active clears the flag, so it is
  // not delivered a second time.
  m_lastOrderMissed = m_passive;
  if (m_brain == nullptr || m_passive || !parsed) return false;
  return m_player != nullptr && player == m_player;
}

// The pattern of the order handlers: pass the gate, look up the choices, then call the brain with
// this controller, through which it can answer by the TryTo methods. An absent container gives an
// empty list instead of no call.
void PlayerController::HandleDraftObelon(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  if (!AcceptsOrder(p_event, p_args)) return;
  GameAccessors* accessors = Accessors();
  if (accessors != nullptr && accessors->BoardObelons() != nullptr)
    m_brain->DraftObelon(this, Live(accessors->BoardObelons()->Objects()));
  else
    m_brain->DraftObelon(this, m_noObelons);
}

void PlayerController::HandleBuildOrSell(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  if (!AcceptsOrder(p_event, p_args)) return;
  GameAccessors* accessors = Accessors();
  BoardCardsContainer* board = accessors != nullptr ? accessors->BoardCards() : nullptr;
  // Only the cards the pyramid reports as playable are offered, not all those on the board.
  if (board != nullptr && board->CardsPyramid() != nullptr)
    m_brain->PlayCard(this, Live(board->CardsPyramid()->PlayableCards()));
  else
    m_brain->PlayCard(this, m_noCards);
}

void PlayerController::HandleBuildFromDiscard(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  if (!AcceptsOrder(p_event, p_args)) return;
  GameAccessors* accessors = Accessors();
  // The whole discard is offered; no filter is applied at this point.
  if (accessors != nullptr && accessors->Discard() != nullptr)
    m_brain->BuildCardFromDiscard(this, Live(accessors->Discard()->Objects()));
  else
    m_brain->BuildCardFromDiscard(this, m_noCards);
}

void PlayerController::HandlePickProgress(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  if (!AcceptsOrder(p_event, p_args)) return;
  GameAccessors* accessors = Accessors();
  if (accessors != nullptr && accessors->BoardProgress() != nullptr)
    m_brain->PickProgress(this, Live(accessors->BoardProgress()->Objects()));
  else
    m_brain->PickProgress(this, m_noProgress);
}

void PlayerController::HandlePickProgressOut(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  if (!AcceptsOrder(p_event, p_args)) return;
  // The list is a member, so it outlives this call if the brain keeps the reference; the next
  // order of this kind refills it.
  m_outProgress.clear();
  GameAccessors* accessors = Accessors();
  if (accessors != nullptr && accessors->BoxProgress() != nullptr) {
    const auto& box = accessors->BoxProgress()->Objects();
    // Takes the first entries of the box in its present order. With a limit of 3, a box of 5 gives
    // entries 0 to 2, and a box of 2 gives both.
    for (std::size_t i = 0; i < box.size() && i < GameAccessors::k_outProgressChoices; ++i)
      m_outProgress.push_back(box[i]);
  }
  m_brain->PickProgress(this, m_outProgress);
}

void PlayerController::HandleDestroyBrownCard(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  if (!AcceptsOrder(p_event, p_args)) return;
  ElementManager* elements = Elements();
  // m_player needs no null test here, because AcceptsOrder returned true.
  PlayerSO* opponent = m_player->Opponant();
  // Cleared first, so that without an opponent or an element manager the brain gets an empty list
  // and not the candidates of an earlier order.
  m_destroyCandidates.clear();
  if (opponent != nullptr && elements != nullptr)
    m_destroyCandidates = opponent->GetCardsByColor(elements->BrownCard());
  m_brain->DestroyCard(this, m_destroyCandidates);
}

// Works as the brown order does and refills the same m_destroyCandidates, so a reference kept from
// a previous destroy order now shows the grey cards.
void PlayerController::HandleDestroyGreyCard(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  if (!AcceptsOrder(p_event, p_args)) return;
  ElementManager* elements = Elements();
  PlayerSO* opponent = m_player->Opponant();
  m_destroyCandidates.clear();
  if (opponent != nullptr && elements != nullptr) m_destroyCandidates = opponent->GetCardsByColor(elements->GreyCard());
  m_brain->DestroyCard(this, m_destroyCandidates);
}

void PlayerController::HandleChooseNextPlayer(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  if (!AcceptsOrder(p_event, p_args)) return;
  // No list is passed, since the choice is between players and not elements.
  m_brain->ChooseNextPlayer(this);
}

// Results.

void PlayerController::HandleCardBuilt(Zelmor::Event&, const Zelmor::Args& p_args) {
  // The owner is not compared with m_player: a building by either side reaches this player's
  // powers, which receive both players and can tell them apart.
  PlayerSO* owner = nullptr;
  CardElement* card = nullptr;
  CardsContainer* container = nullptr;
  if (!EventArgsParser::ParseCardsContainerCardAndPlayerArgs(owner, card, container, p_args)) return;
  // Powers fire before the points are refreshed, so the refresh works on the state they leave
  // behind.
  CheckPowersOnElementBuilt(owner, card);
  ComputeDynamicVPPowers(owner, card);
}

void PlayerController::HandleObelonBuilt(Zelmor::Event&, const Zelmor::Args& p_args) {
  ObelonElement* obelon = nullptr;
  CardElement* card = nullptr;
  PlayerSO* owner = nullptr;
  if (!EventArgsParser::ParseObelonCardAndPlayerArgs(obelon, card, owner, p_args)) return;
  CheckPowersOnElementBuilt(owner, obelon);
  ComputeDynamicVPPowers(owner, obelon);
}

void PlayerController::HandleCardChained(Zelmor::Event&, const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  CardElement* card = nullptr;
  ChainLinkElement* link = nullptr;
  if (!EventArgsParser::ParsePlayerCardAndChainLink(player, card, link, p_args)) return;
  // A chain fires powers only. It refreshes no points here; the building itself does that through
  // its own event.
  CheckPowersOnChain(player);
}

void PlayerController::HandleProgressPick(Zelmor::Event&, const Zelmor::Args& p_args) {
  ProgressContainer* container = nullptr;
  ProgressElement* progress = nullptr;
  PlayerSO* owner = nullptr;
  if (!EventArgsParser::ParseContainerPlayerAndProgressArgs(container, progress, owner, p_args)) return;
  // A picked progress refreshes the points but does not go through the build powers.
  ComputeDynamicVPPowers(owner, progress);
}

void PlayerController::HandleGoldChange(Zelmor::Event&, const Zelmor::Args& p_args) {
  PlayerSO* owner = nullptr;
  int32_t oldValue = 0;
  int32_t newValue = 0;
  if (!EventArgsParser::ParseCounterValueChangeArgs(owner, oldValue, newValue, p_args)) return;
  ElementManager* elements = Elements();
  // The old and new amounts are parsed but not used. The coin element stands for what changed, so
  // that NeedRefresh can pick out the powers that depend on gold.
  ComputeDynamicVPPowers(owner, elements != nullptr ? elements->Coin() : nullptr);
}

void PlayerController::HandleMilitaryGoldBreak(Zelmor::Event&, const Zelmor::Args& p_args) {
  PlayerSO* mover = nullptr;
  int32_t amount = 0;
  if (!EventArgsParser::ParsePlayerAndIntArgs(mover, amount, p_args)) return;
  // Only the controller of the mover's opponent goes on. If A moves and the amount is 2, B's
  // controller calls AddGold(-2) and A's does nothing, so the loss is applied on one side.
  if (m_player == nullptr || mover->Opponant() != m_player) return;
  m_player->AddGold(-amount);
}

void PlayerController::HandleMilitaryFrontlaneMove(Zelmor::Event&, const Zelmor::Args&) {
  // Recomputed whichever player moved, as the arguments are not read.
  if (m_player != nullptr) m_player->ComputeMilitaryVP();
}

void PlayerController::HandlePurchase(Zelmor::Event&, const Zelmor::Args& p_args) {
  // Tested before parsing, so players without the economy power leave at once.
  if (m_player == nullptr || !m_player->HasEconomy()) return;
  PlayerSO* payer = nullptr;
  Purchase purchase;
  if (!EventArgsParser::ParsePlayerAndPurchase(payer, purchase, p_args)) return;
  CheckEconomyProc(payer, purchase);
}

namespace {

// Calls p_call on each triggered power as the list was when the event came: a fired power may register
// further ones. The copy goes into a buffer of this thread kept per nesting depth, so it allocates nothing
// once the buffers have grown.
template <class F>
void ForEachPowerProc(const std::vector<PowerProc*>& p_procs, F&& p_call) {
  // A deque is needed because adding at its end leaves existing elements in place. A nested call
  // may add a buffer while the outer one still loops over its own; in a vector that growth could
  // move the buffers and leave the outer reference dangling. Both variables exist once per thread
  // and per type of p_call, so the build and chain walks have separate sets.
  thread_local std::deque<std::vector<PowerProc*>> t_buffers;
  thread_local std::size_t t_depth = 0;
  // One buffer per open level: at depth 0 the first call creates buffer 0, and a call nested in it
  // finds depth 1 with size 1 and adds buffer 1.
  if (t_buffers.size() <= t_depth) t_buffers.emplace_back();
  std::vector<PowerProc*>& procs = t_buffers[t_depth];
  // Raises the depth for as long as the walk lasts and lowers it in the destructor, which also
  // runs if p_call throws. Without that, later calls would start at too high an index.
  struct Level {
    std::vector<PowerProc*>& procs;
    explicit Level(std::vector<PowerProc*>& p_procs) : procs(p_procs) { ++t_depth; }
    ~Level() {
      // Empties the buffer but keeps its capacity for the next walk at this depth.
      procs.clear();
      --t_depth;
    }
  } level(procs);
  // The copy holds plain pointers. A power that is unregistered during the walk is still called,
  // so it must stay alive until the walk ends.
  procs.assign(p_procs.begin(), p_procs.end());
  // If the list held two entries and the first one registers a third, the third is not called now
  // but at the next event.
  for (PowerProc* proc : procs)
    if (proc != nullptr) p_call(proc);
}

}  // namespace

// Gives each triggered power the element, its holder and the builder, in that order. The last
// argument is false as in CheckPowersOnChain, which marks a real run.
void PlayerController::CheckPowersOnElementBuilt(PlayerSO* p_player, Element* p_element) {
  if (m_player == nullptr) return;
  ForEachPowerProc(m_player->PowerProcs(),
                   [&](PowerProc* p_proc) { p_proc->OnBuildEvent(p_element, m_player, p_player, false); });
}

void PlayerController::CheckPowersOnChain(PlayerSO* p_playerChainer) {
  if (m_player == nullptr) return;
  // The holder comes before the chainer; exchanging the two would compile but reverse who
  // benefits.
  ForEachPowerProc(m_player->PowerProcs(),
                   [&](PowerProc* p_proc) { p_proc->OnChainEvent(m_player, p_playerChainer, false); });
}

void PlayerController::CheckEconomyProc(PlayerSO* p_player, const Purchase& p_purchase) {
  // Only the opponent's purchases pay this player; a purchase of his own is ignored.
  if (m_player == nullptr || p_player == nullptr || p_player != m_player->Opponant()) return;
  const int resourceCost = p_purchase.GetResourceCost();
  // A purchase without a resource part neither raises the event nor pays. A resource cost of 3
  // raises it once and then adds 3 gold.
  if (resourceCost < 1) return;
  // Raised before the gold is added, so listeners still see the old amount.
  if (m_powerProcEvent != nullptr) m_powerProcEvent->Raise({m_economyPower, m_player});
  m_player->AddGold(resourceCost);
}

// Keeps the total in step by adding differences instead of recounting everything. NeedRefresh
// first drops the records that this builder and element do not affect.
void PlayerController::ComputeDynamicVPPowers(PlayerSO* p_playerWhoBuild, Element* p_element) {
  if (m_player == nullptr) return;
  for (PlayerSO::DynamicVPPower& record : m_player->DynamicVictoryPointPowers()) {
    if (record.Power == nullptr || !record.Power->NeedRefresh(m_player, p_playerWhoBuild, p_element)) continue;
    const int difference = record.ComputeVictoryPoints(false);
    // The total is read anew for each record, so the changes add up: from 12, differences of 3 and
    // -1 give 15 and then 14. A difference of zero makes no call.
    if (difference != 0) m_player->SetVictoryPoints(m_player->VictoryPoints() + difference);
  }
}

// Passive state.

void PlayerController::UpdatePassiveState() {
  // Kept so that the end of a replay can be told from a status change that has nothing to do with
  // it.
  const bool wasPassive = m_passive;
  // The test for a null value matters when m_gameAsyncReplaying is unset: two nulls would compare
  // equal and make the controller passive with no replay running.
  m_passive =
      m_gameStatus != nullptr && m_gameStatus->Value() != nullptr && m_gameStatus->Value() == m_gameAsyncReplaying;
  // Leaving the replay: an order for this player that arrived while passive is still open, so the
  // brain gets it now; without this a resumed match waits forever.
  if (wasPassive && !m_passive && m_lastOrderMissed && m_lastOrder != nullptr && m_player != nullptr &&
      m_lastOrderPlayer == m_player) {
    Handler handler = HandlerOf(m_lastOrder);
    // Goes through the normal handler, and so through AcceptsOrder again. m_passive is already
    // false by then, which lets the order pass and clears m_lastOrderMissed, so it is handed over
    // once. The original arguments were not stored; the player is the one argument the handlers
    // read.
    if (handler != nullptr) (this->*handler)(*m_lastOrder, {m_player});
  }
}

// The new status is not taken from the argument but read again from m_gameStatus, so that this
// path and OnEnable share one rule.
void PlayerController::OnGameStatusChanged(GameStatusSO*) { UpdatePassiveState(); }

// Finds the handler by the event's address. It must list the same orders as Subscribe: one linked
// there but absent here would work in normal play and yet never be handed over after a replay.
PlayerController::Handler PlayerController::HandlerOf(const Zelmor::Event* p_order) const {
  if (p_order == nullptr) return nullptr;
  if (p_order == m_orderDraftObelon) return &PlayerController::HandleDraftObelon;
  if (p_order == m_orderBuildOrSell) return &PlayerController::HandleBuildOrSell;
  if (p_order == m_orderBuildFromDiscard) return &PlayerController::HandleBuildFromDiscard;
  if (p_order == m_orderPickProgress) return &PlayerController::HandlePickProgress;
  if (p_order == m_orderPickProgressOut) return &PlayerController::HandlePickProgressOut;
  if (p_order == m_orderDestroyGreyCard) return &PlayerController::HandleDestroyGreyCard;
  if (p_order == m_orderDestroyBrownCard) return &PlayerController::HandleDestroyBrownCard;
  if (p_order == m_orderChooseNextPlayer) return &PlayerController::HandleChooseNextPlayer;
  return nullptr;
}

void PlayerController::Subscribe(bool p_subscribe) {
  // One table serves both directions, so what OnEnable links OnDisable unlinks, and a new event
  // needs only one line here.
  auto link = [this, p_subscribe](Zelmor::Event* p_event, Handler p_handler) {
    Zelmor::EventExtensions::Link(p_subscribe, p_event, this, p_handler);
  };
  link(m_militaryGoldBreak, &PlayerController::HandleMilitaryGoldBreak);
  link(m_cardBuilt, &PlayerController::HandleCardBuilt);
  link(m_obelonBuilt, &PlayerController::HandleObelonBuilt);
  link(m_cardChained, &PlayerController::HandleCardChained);
  link(m_purchase, &PlayerController::HandlePurchase);
  link(m_progressPick, &PlayerController::HandleProgressPick);
  link(m_militaryFrontlineMove, &PlayerController::HandleMilitaryFrontlaneMove);
  link(m_goldChange, &PlayerController::HandleGoldChange);
  // The orders from here on also need an entry in HandlerOf.
  link(m_orderDraftObelon, &PlayerController::HandleDraftObelon);
  link(m_orderBuildOrSell, &PlayerController::HandleBuildOrSell);
  link(m_orderBuildFromDiscard, &PlayerController::HandleBuildFromDiscard);
  link(m_orderPickProgress, &PlayerController::HandlePickProgress);
  link(m_orderPickProgressOut, &PlayerController::HandlePickProgressOut);
  link(m_orderDestroyGreyCard, &PlayerController::HandleDestroyGreyCard);
  link(m_orderDestroyBrownCard, &PlayerController::HandleDestroyBrownCard);
  link(m_orderChooseNextPlayer, &PlayerController::HandleChooseNextPlayer);
}

void PlayerController::OnEnable() {
  // Comes before Subscribe, so the first order to arrive meets the right passive state. It also
  // catches a replay that ended while the component was disabled and unsubscribed from the status,
  // and hands over the missed order.
  UpdatePassiveState();
  if (m_gameStatus != nullptr)
    m_gameStatus->OnValueChanged.Add(
        Zelmor::Delegate<void(GameStatusSO*)>(this, &PlayerController::OnGameStatusChanged));
  Subscribe(true);
}

void PlayerController::OnDisable() {
  // The delegate is built anew, so removal depends on delegates with the same object and method
  // comparing equal.
  if (m_gameStatus != nullptr)
    m_gameStatus->OnValueChanged.Remove(
        Zelmor::Delegate<void(GameStatusSO*)>(this, &PlayerController::OnGameStatusChanged));
  Subscribe(false);
}

// PlayerOrderHandler.

void PlayerOrderHandler::Describe(Zelmor::Engine::FieldList<PlayerOrderHandler>& p_fields) {
  p_fields.Field("m_orderDraftObelon", &PlayerOrderHandler::m_orderDraftObelon);
  p_fields.Field("m_orderBuildOrSell", &PlayerOrderHandler::m_orderBuildOrSell);
  p_fields.Field("m_orderBuildFromDiscard", &PlayerOrderHandler::m_orderBuildFromDiscard);
  p_fields.Field("m_orderPickProgress", &PlayerOrderHandler::m_orderPickProgress);
  p_fields.Field("m_orderPickProgressOut", &PlayerOrderHandler::m_orderPickProgressOut);
  p_fields.Field("m_orderDestroyGreyCard", &PlayerOrderHandler::m_orderDestroyGreyCard);
  p_fields.Field("m_orderDestroyBrownCard", &PlayerOrderHandler::m_orderDestroyBrownCard);
  p_fields.Field("m_orderChooseNextPlayer", &PlayerOrderHandler::m_orderChooseNextPlayer);
}

// Registers one shared handler on all eight orders, where the controller uses one per order;
// HandleOrder then tells them apart.
void PlayerOrderHandler::Subscribe(bool p_subscribe) {
  for (Zelmor::Event* order :
       {m_orderDraftObelon, m_orderBuildOrSell, m_orderBuildFromDiscard, m_orderPickProgress, m_orderPickProgressOut,
        m_orderDestroyGreyCard, m_orderDestroyBrownCard, m_orderChooseNextPlayer}) {
    if (order == nullptr) continue;
    Zelmor::OnRaiseDelegate handler(this, &PlayerOrderHandler::HandleOrder);
    if (p_subscribe)
      order->Register(this, handler);
    else
      order->Unregister(this, handler);
  }
}

// Sorts by the event's address and passes on the named player. Unlike AcceptsOrder it does not
// compare that player with one of its own, skip orders during a replay or remember them, so the
// called methods get the orders of both players and must choose for themselves.
void PlayerOrderHandler::HandleOrder(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  if (!Zelmor::ArgReaders::TryParseArgs(player, &p_args)) return;
  const Zelmor::Event* order = &p_event;
  // The first match wins: if two fields held the same event, only the earlier branch would run.
  if (order == m_orderDraftObelon)
    OnDraftObelonOrder(player);
  else if (order == m_orderBuildOrSell)
    OnPlayCardOrder(player);
  else if (order == m_orderBuildFromDiscard)
    OnBuildFromDiscardOrder(player);
  else if (order == m_orderPickProgress)
    OnPickProgressOrder(player);
  else if (order == m_orderPickProgressOut)
    OnPickProgressOutOrder(player);
  else if (order == m_orderDestroyBrownCard)
    OnDestroyCardBrownOrder(player);
  else if (order == m_orderDestroyGreyCard)
    OnDestroyCardGreyOrder(player);
  else if (order == m_orderChooseNextPlayer)
    OnSelectNextPlayerOrder(player);
}

void PlayerOrderHandler::OnEnable() { Subscribe(true); }
void PlayerOrderHandler::OnDisable() { Subscribe(false); }

// Puts the match control components into the type registry under text names. The names are
// independent of the C++ identifiers, so renaming a class does not change them.
void RegisterMatchControlTypes() {
  using Zelmor::Engine::TypeRegistry;
  TypeRegistry::Register<PlayerController>("Tarvo.PlayerController");
  TypeRegistry::Register<PlayerOrderHandler>("Tarvo.PlayerOrderHandler");
  TypeRegistry::Register<GameInitializer>("Tarvo.GameInitializer");
  TypeRegistry::Register<ControllerInstancier>("Tarvo.ControllerInstancier");
  TypeRegistry::Register<GameModeSetter>("Tarvo.GameModeSetter");
  TypeRegistry::Register<CachedGameModeSetter>("Tarvo.CachedGameModeSetter");
  TypeRegistry::Register<GameEventsHandler>("Tarvo.GameEventsHandler");
  TypeRegistry::Register<NetworkGameTimer>("Tarvo.NetworkGameTimer");
  TypeRegistry::Register<HumanOrder>("Tarvo.HumanOrder");
  TypeRegistry::Register<AutoPlay>("Tarvo.AutoPlay");
  TypeRegistry::Register<BuildCardZoneAction>("Tarvo.BuildCardZoneAction");
  TypeRegistry::Register<ObelonInteraction>("Tarvo.ObelonInteraction");
  // These four calls add further groups of types, which have registration functions of their own.
  RegisterGameControllerTypes();
  RegisterTutorialControlTypes();
  RegisterHistoryControlTypes();
  RegisterSyncherTypes();
}

}  // namespace Tarvo
