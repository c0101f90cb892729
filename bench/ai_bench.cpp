#include <benchmark/benchmark.h>

#include "match/ai/AiFixture.h"
#include "match/ai/IAScores.h"
#include "match/ai/ReferenceParadigm.h"
#include "support/CountingAllocator.h"

namespace Tarvo {
namespace {

struct World {
    Testing::AiWorld world;
    ObelonElement* obelon = nullptr;
    CardElement* card = nullptr;

    World()
    {
        obelon = world.MakeObelon("Colossus", {&world.stone, &world.glass});
        world.a.player.AddObelon(obelon);
        world.b.player.AddObelon(world.MakeObelon("Lighthouse", {&world.wood, &world.papyrus}));
        world.a.player.AddResource(&world.wood);
        world.a.player.AddResource(&world.clay);
        world.b.player.AddResource(&world.stone);
        world.a.player.AddChainLink(&world.moon);
        card = world.MakeCard("Costly", &world.blue, {&world.stone, &world.stone, &world.glass}, 1);
    }
};

void Report(benchmark::State& p_state, long p_allocations)
{
    p_state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(p_allocations) / static_cast<double>(p_state.iterations()));
}

void BM_Paradigm_FromLive(benchmark::State& p_state)
{
    World w;
    const long before = Zelmor::Testing::AllocationCount();
    for (auto _ : p_state) {
        IAPAradigm live(w.world.Snapshot());
        benchmark::DoNotOptimize(&live);
    }
    Report(p_state, Zelmor::Testing::AllocationCount() - before);
}
BENCHMARK(BM_Paradigm_FromLive);

void BM_Paradigm_Copy(benchmark::State& p_state)
{
    World w;
    IAPAradigm live(w.world.Snapshot());
    const long before = Zelmor::Testing::AllocationCount();
    for (auto _ : p_state) {
        IAPAradigm copy(live);
        benchmark::DoNotOptimize(&copy);
    }
    Report(p_state, Zelmor::Testing::AllocationCount() - before);
    p_state.counters["bytes"] = static_cast<double>(sizeof(IAPAradigm));
}
BENCHMARK(BM_Paradigm_Copy);

void BM_Paradigm_CopyLiteral(benchmark::State& p_state)
{
    World w;
    Reference::ReferenceParadigm live(&w.world.ctrlA, &w.world.ctrlB, w.world.board, w.world.discard,
                                      w.world.layout.get(), &w.world.liveTrack);
    const long before = Zelmor::Testing::AllocationCount();
    for (auto _ : p_state) {
        Reference::ReferenceParadigm copy(live);
        benchmark::DoNotOptimize(&copy);
    }
    Report(p_state, Zelmor::Testing::AllocationCount() - before);
}
BENCHMARK(BM_Paradigm_CopyLiteral);

// A record's copy with the typical changes of a card evaluation.
void BM_Paradigm_RecordWithChanges(benchmark::State& p_state)
{
    World w;
    IAPAradigm live(w.world.Snapshot());
    const long before = Zelmor::Testing::AllocationCount();
    for (auto _ : p_state) {
        IAScores scores(live, w.card, &w.world.brain, IAScores::SimulationPov::Player);
        IAPAradigm& copy = scores.Paradigm();
        int count = 0;
        int debt = 0;
        bool supremacy = false;
        SimulatedCardsPyramid::CardList hidden, visible;
        copy.SimulateRemoveCard(w.world.layoutCards[0], count, hidden, visible);
        copy.MilitaryTrack().SimulateMoveBattleLine(&w.world.a.player, 2, debt, supremacy);
        IAPlayerParadigm& side = copy.PlayerParadigm();
        side.SetGold(side.Gold() - 2);
        side.AddChainLink(&w.world.sun);
        benchmark::DoNotOptimize(side.CanPay(w.card));
        benchmark::DoNotOptimize(side.PlayableElements().size());
        scores.AddScoreVariationEntry(IAScores::ScoreCategory::TacticScore, 1.0f);
        benchmark::DoNotOptimize(scores.GetTotalScore());
    }
    Report(p_state, Zelmor::Testing::AllocationCount() - before);
}
BENCHMARK(BM_Paradigm_RecordWithChanges);

void BM_Paradigm_ComputeCardCost(benchmark::State& p_state)
{
    World w;
    IAPAradigm live(w.world.Snapshot());
    for (auto _ : p_state) {
        benchmark::DoNotOptimize(live.PlayerParadigm().ComputeCardCost(w.card).GetTotalGoldCost());
    }
}
BENCHMARK(BM_Paradigm_ComputeCardCost);

}  // namespace
}  // namespace Tarvo
