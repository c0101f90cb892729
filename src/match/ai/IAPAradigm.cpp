/*
 * Joins two sides, a card layout and a military track into one simulated match that can be copied
 * and changed apart from its source. A match built from a player or a snapshot starts at depth 0,
 * and a copy is one deeper than its source. Copies share the read-only snapshot but own their
 * sides, layout and track. Construction ends in LinkSides, because each side prices its trades
 * from the other's production.
 */
#include "match/ai/IAPAradigm.h"

#include <stdexcept>

#include "match/ai/IAValues.h"

namespace Tarvo {

namespace {

// Runs while m_snapshot, the first member, is being initialized, so a null pointer throws before
// the later members dereference it.
std::shared_ptr<const IAParadigmSnapshot> Checked(std::shared_ptr<const IAParadigmSnapshot> p_snapshot) {
  if (!p_snapshot) {
    throw std::invalid_argument("IAPAradigm needs a snapshot of the match");
  }
  return p_snapshot;
}

}  // namespace

IAPAradigm::IAPAradigm(IPlayerController* p_player) : IAPAradigm(IAParadigmSnapshot::FromLive(p_player)) {}

IAPAradigm::IAPAradigm(std::shared_ptr<const IAParadigmSnapshot> p_snapshot)
    : m_snapshot(Checked(std::move(p_snapshot))),
      m_simulationDeepness(0),
      m_playerParadigm(m_snapshot->sides[0], this),
      m_opponentParadigm(m_snapshot->sides[1], this),
      m_cardsPyramid(*m_snapshot),
      m_militaryTrack(*m_snapshot) {
  LinkSides();
}

IAPAradigm::IAPAradigm(const IAPAradigm& p_source)
    : m_snapshot(p_source.m_snapshot),
      m_simulationDeepness(p_source.m_simulationDeepness + 1),
      m_playerParadigm(p_source.m_playerParadigm, this),
      m_opponentParadigm(p_source.m_opponentParadigm, this),
      m_cardsPyramid(p_source.m_cardsPyramid),
      m_militaryTrack(p_source.m_militaryTrack) {
  ++s_copyCount;
  LinkSides();
}

// Side copies do not carry this link over from their source, so it has to be set to this object's
// own members each time.
void IAPAradigm::LinkSides() {
  m_playerParadigm.SetOpponentParadigm(&m_opponentParadigm);
  m_opponentParadigm.SetOpponentParadigm(&m_playerParadigm);
}

int IAPAradigm::BuiltObelonsCount() const {
  return m_playerParadigm.BuiltObelonsCount() + m_opponentParadigm.BuiltObelonsCount();
}

int IAPAradigm::BuildableObelonLeft() const { return IAValues::MaxBuiltObelonsCount - BuiltObelonsCount(); }

IAPlayerParadigm& IAPAradigm::GetCurerntPlayerTargetParadigm(bool p_isOpponent) {
  return p_isOpponent ? m_opponentParadigm : m_playerParadigm;
}

bool IAPAradigm::SimulateRemoveCard(CardElement* p_card, int& p_discoveredCardsCount,
                                    SimulatedCardsPyramid::CardList& p_hidenDiscoveredCards,
                                    SimulatedCardsPyramid::CardList& p_unhidenDiscoveredCards) {
  return m_cardsPyramid.RemoveCard(p_card, p_discoveredCardsCount, p_hidenDiscoveredCards, p_unhidenDiscoveredCards);
}

}  // namespace Tarvo
