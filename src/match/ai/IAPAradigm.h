#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "match/ai/IAParadigmSnapshot.h"
#include "match/ai/IAPlayerParadigm.h"
#include "match/ai/SimulatedBoard.h"

namespace Tarvo {

class CardElement;
class IPlayerController;
class ProgressElement;

// A simulated match seen from one side: both sides, the board tokens, the discard, a silent copy of the
// current age's layout and a copy of the military track. The move evaluator changes copies freely and never
// the live model. A copy allocates nothing: the live state read once per decision is shared, and the few
// values a copy can change are held by value.
class IAPAradigm {
 public:
  static constexpr const char* k_tag = "IAPAradigm";

  // The live match seen from p_player's side, depth 0.
  explicit IAPAradigm(IPlayerController* p_player);
  // From a snapshot already taken, depth 0.
  explicit IAPAradigm(std::shared_ptr<const IAParadigmSnapshot> p_snapshot);
  // A copy of p_source, one level deeper.
  explicit IAPAradigm(const IAPAradigm& p_source);
  IAPAradigm& operator=(const IAPAradigm&) = delete;
  ~IAPAradigm() = default;

  IAPlayerParadigm& PlayerParadigm() { return m_playerParadigm; }
  const IAPlayerParadigm& PlayerParadigm() const { return m_playerParadigm; }
  IAPlayerParadigm& OpponentParadigm() { return m_opponentParadigm; }
  const IAPlayerParadigm& OpponentParadigm() const { return m_opponentParadigm; }
  IPlayerController* PlayerController() const { return m_playerParadigm.PlayerController(); }
  IPlayerController* OpponentController() const { return m_opponentParadigm.PlayerController(); }
  const std::vector<ProgressElement*>& BoardProgress() const { return m_snapshot->boardProgress; }
  const std::vector<CardElement*>& DiscardCards() const { return m_snapshot->discardCards; }
  SimulatedCardsPyramid& CardsPyramid() { return m_cardsPyramid; }
  const SimulatedCardsPyramid& CardsPyramid() const { return m_cardsPyramid; }
  SimulatedMilitaryTrack& MilitaryTrack() { return m_militaryTrack; }
  const SimulatedMilitaryTrack& MilitaryTrack() const { return m_militaryTrack; }
  LayoutCardsView AvailableCards() const { return m_cardsPyramid.PlayableCards(); }
  int32_t SimulationDeepness() const { return m_simulationDeepness; }
  void SetSimulationDeepness(int32_t p_deepness) { m_simulationDeepness = p_deepness; }
  int BuiltObelonsCount() const;
  int BuildableObelonLeft() const;
  const IAParadigmSnapshot& Snapshot() const { return *m_snapshot; }
  // Copies made in this process so far (main thread only), for measuring the work of a decision.
  static uint64_t CopyCount() { return s_copyCount; }

  IAPlayerParadigm& GetCurerntPlayerTargetParadigm(bool p_isOpponent);

  // Takes the card off this copy's layout; see SimulatedCardsPyramid::RemoveCard.
  bool SimulateRemoveCard(CardElement* p_card, int& p_discoveredCardsCount,
                          SimulatedCardsPyramid::CardList& p_hidenDiscoveredCards,
                          SimulatedCardsPyramid::CardList& p_unhidenDiscoveredCards);

 private:
  void LinkSides();

  static inline uint64_t s_copyCount = 0;

  std::shared_ptr<const IAParadigmSnapshot> m_snapshot;
  int32_t m_simulationDeepness = 0;
  IAPlayerParadigm m_playerParadigm;
  IAPlayerParadigm m_opponentParadigm;
  SimulatedCardsPyramid m_cardsPyramid;
  SimulatedMilitaryTrack m_militaryTrack;
};

}  // namespace Tarvo
