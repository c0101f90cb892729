/*
 * Empties the match's containers and fills them with cards, monuments and progress tokens from a
 * content asset. The random deals read that asset from the first event argument and, without it,
 * return before clearing anything. Each then clears its own containers before it draws, so nothing
 * of an earlier match stays in them. The tutorial deal uses its configured asset instead and adds
 * to whatever the containers already hold, so they have to be emptied before it runs.
 */
#include "game/flow/setup/DealActions.h"

#include "game/model/BoardCardsContainer.h"
#include "game/model/CardsContainer.h"
#include "game/model/GameAccessors.h"
#include "game/model/GameConfigSO.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/ProgressContainer.h"
#include "platform/engine/Random.h"

namespace Tarvo {

namespace {

// A container that is not wired is skipped, so one missing reference does not stop the others from
// being cleared.
template <class C>
void ClearIfSet(C* p_container) {
  if (p_container != nullptr) p_container->Clear();
}

// The false means the add is not forced: the container may refuse the element, and the refusal is
// not reported to the caller.
template <class C, class E>
void AddIfSet(C* p_container, E* p_element) {
  if (p_container != nullptr) p_container->Add(p_element, false);
}

}  // namespace

// The empty test has to come first, because front() on an empty list is undefined. A first item of
// another type also gives nullptr, which callers take as "do nothing".
GameConfigSO* ReadGameConfigArg(const Zelmor::Args& p_args) {
  GameConfigSO* config = nullptr;
  if (p_args.empty() || !p_args.front().TryGet(config)) return nullptr;
  return config;
}

// ---- ClearGameModelAction ----------------------------------------------------------------------

void ClearGameModelAction::Describe(Zelmor::Engine::FieldList<ClearGameModelAction>& p_fields) {
  p_fields.Field("m_gameAccessors", &ClearGameModelAction::m_gameAccessors);
  p_fields.Field("m_gameConfig", &ClearGameModelAction::m_gameConfig);
}

void ClearGameModelAction::Execute(const Zelmor::Args& /*p_args*/) {
  GameAccessors* model = m_gameAccessors;
  if (model == nullptr) return;
  ClearIfSet(model->BoxObelons());
  ClearIfSet(model->BoardObelons());
  ClearIfSet(model->PlayerObelons());
  ClearIfSet(model->OpponantObelons());
  // Built state lives in the monument itself, so emptying the containers does not reset it. The
  // loop goes through the content asset rather than the containers, which also reaches monuments
  // that were in none of them. Without m_gameConfig the containers are still emptied but no
  // monument is reset.
  if (m_gameConfig != nullptr)
    for (ObelonElement* obelon : m_gameConfig->Obelons())
      if (obelon != nullptr) obelon->Init();
  ClearIfSet(model->BoardCards());
  ClearIfSet(model->BoxCardsAgeI());
  ClearIfSet(model->BoxCardsAgeII());
  ClearIfSet(model->BoxCardsAgeIII());
  ClearIfSet(model->BoxCardsGuilds());
  ClearIfSet(model->OpponantCards());
  ClearIfSet(model->PlayerCards());
  ClearIfSet(model->Discard());
  ClearIfSet(model->BoardProgress());
  ClearIfSet(model->BoxProgress());
  ClearIfSet(model->OpponantProgress());
  ClearIfSet(model->PlayerProgress());
}

// ---- InitializeCardsAction ---------------------------------------------------------------------

void InitializeCardsAction::Describe(Zelmor::Engine::FieldList<InitializeCardsAction>& p_fields) {
  p_fields.Field("m_boardsCards", &InitializeCardsAction::m_boardsCards);
  p_fields.Field("m_discard", &InitializeCardsAction::m_discard);
  p_fields.Field("m_boxCardsAgeI", &InitializeCardsAction::m_boxCardsAgeI);
  p_fields.Field("m_boxCardsAgeII", &InitializeCardsAction::m_boxCardsAgeII);
  p_fields.Field("m_boxCardsAgeIII", &InitializeCardsAction::m_boxCardsAgeIII);
  p_fields.Field("m_boxCardsGuilds", &InitializeCardsAction::m_boxCardsGuilds);
  p_fields.Field("m_playerCards", &InitializeCardsAction::m_playerCards);
  p_fields.Field("m_opponentCards", &InitializeCardsAction::m_opponentCards);
}

// Draws without replacement from a local copy, so the content asset's own list is never shortened.
// With 23 cards and a p_count of 20, the first index comes from 0 to 22 and the twentieth from 0
// to 3, and three cards stay out of the match. A list of 12 ends the loop after 12 draws.
void InitializeCardsAction::DrawCards(const std::vector<CardElement*>& p_list, CardsContainer* p_container,
                                      int p_count) {
  if (p_container == nullptr) return;
  std::vector<CardElement*> left = p_list;
  for (int i = 0; i < p_count && !left.empty(); ++i) {
    // The size is passed as the upper bound and the result is used directly as an index, so Range
    // has to exclude that bound.
    int index = Zelmor::Engine::Random::Range(0, static_cast<int>(left.size()));
    // The container may refuse the card; the draw counts all the same.
    p_container->Add(left[static_cast<size_t>(index)], false);
    // Removing the drawn entry is what prevents the same position from being drawn twice; a card
    // listed twice in the content could still come up twice.
    left.erase(left.begin() + index);
  }
}

void InitializeCardsAction::Execute(const Zelmor::Args& p_args) {
  GameConfigSO* config = ReadGameConfigArg(p_args);
  if (config == nullptr) return;
  // All eight containers are emptied before the first draw. m_boxCardsGuilds stays empty
  // afterwards, since the guilds are dealt into the age III box.
  ClearIfSet(m_discard);
  ClearIfSet(m_boardsCards);
  ClearIfSet(m_boxCardsAgeI);
  ClearIfSet(m_boxCardsAgeII);
  ClearIfSet(m_boxCardsAgeIII);
  ClearIfSet(m_boxCardsGuilds);
  ClearIfSet(m_playerCards);
  ClearIfSet(m_opponentCards);
  DrawCards(config->CardsAgeI(), m_boxCardsAgeI, k_cardsPerAge);
  DrawCards(config->CardsAgeII(), m_boxCardsAgeII, k_cardsPerAge);
  // 17 age III cards plus 3 guilds make 20, the same size as the other two decks when the lists
  // are long enough and no card is refused.
  DrawCards(config->CardsAgeIII(), m_boxCardsAgeIII, k_cardsAgeIII);
  // The guilds go into the age III deck, which is then shuffled so they are mixed in.
  DrawCards(config->CardsGuilds(), m_boxCardsAgeIII, k_guilds);
  if (m_boxCardsAgeIII != nullptr) m_boxCardsAgeIII->Shuffle();
}

// ---- InitializeObelonsAction -------------------------------------------------------------------

void InitializeObelonsAction::Describe(Zelmor::Engine::FieldList<InitializeObelonsAction>& p_fields) {
  p_fields.Field("m_boardsObelons", &InitializeObelonsAction::m_boardsObelons);
  p_fields.Field("m_boxObelons", &InitializeObelonsAction::m_boxObelons);
  p_fields.Field("m_playerObelons", &InitializeObelonsAction::m_playerObelons);
  p_fields.Field("m_opponantObelons", &InitializeObelonsAction::m_opponantObelons);
}

void InitializeObelonsAction::Execute(const Zelmor::Args& p_args) {
  GameConfigSO* config = ReadGameConfigArg(p_args);
  if (config == nullptr) return;
  ClearIfSet(m_boardsObelons);
  ClearIfSet(m_boxObelons);
  ClearIfSet(m_playerObelons);
  ClearIfSet(m_opponantObelons);
  // Without a box there is nowhere to deal to, but the other containers have been cleared by now.
  if (m_boxObelons == nullptr) return;
  // Works on a copy, as DrawCards does, but stops on the box's count instead of a number of draws.
  // With 12 monuments and none refused it makes 8 draws and leaves 4 out; with only 6 it stops
  // when the list runs out.
  std::vector<ObelonElement*> left = config->Obelons();
  // Tested before each draw; a refused monument leaves the box short by one more draw.
  while (!left.empty() && m_boxObelons->Count() < k_obelonsInBox) {
    int index = Zelmor::Engine::Random::Range(0, static_cast<int>(left.size()));
    m_boxObelons->Add(left[static_cast<size_t>(index)], false);
    left.erase(left.begin() + index);
  }
}

// ---- InitializeProgressAndSymbolsAction --------------------------------------------------------

void InitializeProgressAndSymbolsAction::Describe(
    Zelmor::Engine::FieldList<InitializeProgressAndSymbolsAction>& p_fields) {
  p_fields.Field("m_boardProgress", &InitializeProgressAndSymbolsAction::m_boardProgress);
  p_fields.Field("m_boxProgress", &InitializeProgressAndSymbolsAction::m_boxProgress);
  p_fields.Field("m_playerProgress", &InitializeProgressAndSymbolsAction::m_playerProgress);
  p_fields.Field("m_opponantProgress", &InitializeProgressAndSymbolsAction::m_opponantProgress);
}

void InitializeProgressAndSymbolsAction::Execute(const Zelmor::Args& p_args) {
  GameConfigSO* config = ReadGameConfigArg(p_args);
  if (config == nullptr) return;
  ClearIfSet(m_boxProgress);
  ClearIfSet(m_boardProgress);
  ClearIfSet(m_playerProgress);
  ClearIfSet(m_opponantProgress);
  if (m_boxProgress == nullptr) return;
  for (ProgressElement* token : config->Progress()) m_boxProgress->Add(token, false);
  // The shuffle must come before the move, since it decides which tokens reach the board. The
  // tokens that are not moved remain in the box.
  m_boxProgress->Shuffle();
  if (m_boardProgress != nullptr)
    Container<ProgressElement>::MoveElements(*m_boxProgress, *m_boardProgress, k_progressOnBoard);
}

// ---- InitTutorialGame --------------------------------------------------------------------------

void InitTutorialGame::Describe(Zelmor::Engine::FieldList<InitTutorialGame>& p_fields) {
  p_fields.Field("m_tutorialGameConfig", &InitTutorialGame::m_tutorialGameConfig);
  p_fields.Field("m_gameAccessor", &InitTutorialGame::m_gameAccessor);
}

// The order of the configured lists decides the whole deal, so reordering the asset changes the
// tutorial. With 7 tokens, indexes 0 to 4 go to the board and 5 and 6 to the box.
void InitTutorialGame::Execute(const Zelmor::Args& /*p_args*/) {
  GameConfigSO* config = m_tutorialGameConfig;
  GameAccessors* model = m_gameAccessor;
  if (config == nullptr || model == nullptr) return;
  for (ObelonElement* obelon : config->Obelons()) AddIfSet(model->BoxObelons(), obelon);
  const auto& tokens = config->Progress();
  for (size_t i = 0; i < tokens.size(); ++i)
    AddIfSet(i < static_cast<size_t>(k_progressOnBoard) ? model->BoardProgress() : model->BoxProgress(), tokens[i]);
  for (CardElement* card : config->CardsAgeI()) AddIfSet(model->BoxCardsAgeI(), card);
  for (CardElement* card : config->CardsAgeII()) AddIfSet(model->BoxCardsAgeII(), card);
  for (CardElement* card : config->CardsAgeIII()) AddIfSet(model->BoxCardsAgeIII(), card);
}

}  // namespace Tarvo
