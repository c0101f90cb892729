// Container operations of the game model: the move evaluator and every step action go through them.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/events/Event.h"
#include "game/model/CardsContainer.h"
#include "game/model/ContainerConditions.h"
#include "game/model/ResourcesContainer.h"
#include "platform/engine/Object.h"

namespace {

using namespace Tarvo;

struct Deck {
  std::vector<std::unique_ptr<CardElement>> cards;
  CardsContainer box;
  CardsContainer board;
  NoCardsDuplicate unique;
  MaxCardsCount limit;
  Zelmor::Event added;

  explicit Deck(int p_count) {
    for (int i = 0; i < p_count; ++i) {
      cards.push_back(std::make_unique<CardElement>());
      cards.back()->m_id = i;
    }
    limit.m_countMax = 1000;
    board.m_conditions = {&unique, &limit};
    board.m_eventOnAdd = &added;
  }
};

// An add that passes two rules and raises its event, and the remove that undoes it.
void BM_ContainerAddRemove(benchmark::State& p_state) {
  Deck deck(static_cast<int>(p_state.range(0)));
  for (auto& card : deck.cards) deck.board.Add(card.get(), false);
  CardElement extra;
  for (auto _ : p_state) {
    deck.board.Add(&extra, false);
    deck.board.Remove(&extra, false);
  }
  p_state.SetItemsProcessed(p_state.iterations() * 2);
}
BENCHMARK(BM_ContainerAddRemove)->Arg(6)->Arg(20);

// Dealing 20 cards from a deck of 23 to a ruled, evented destination and back.
void BM_MoveElements(benchmark::State& p_state) {
  Deck deck(23);
  for (auto& card : deck.cards) deck.box.Add(card.get(), false);
  for (auto _ : p_state) {
    benchmark::DoNotOptimize(CardsContainer::MoveElements(deck.box, deck.board, 20));
    CardsContainer::MoveElements(deck.board, deck.box, 20);
  }
  p_state.SetItemsProcessed(p_state.iterations() * 40);
}
BENCHMARK(BM_MoveElements);

void BM_Shuffle(benchmark::State& p_state) {
  Deck deck(static_cast<int>(p_state.range(0)));
  for (auto& card : deck.cards) deck.box.Add(card.get(), false);
  for (auto _ : p_state) {
    deck.box.Shuffle();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Shuffle)->Arg(5)->Arg(23);

// A production change: one unit of a held resource up and down.
void BM_CountedAddRemove(benchmark::State& p_state) {
  PrimaryResource wood;
  PrimaryResource clay;
  ResourcesContainer production;
  production.Add(&clay, false);
  production.Add(&wood, false);
  for (auto _ : p_state) {
    production.Add(&wood, false);
    production.Remove(&wood, false);
  }
  p_state.SetItemsProcessed(p_state.iterations() * 2);
}
BENCHMARK(BM_CountedAddRemove);

}  // namespace
