#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "game/model/InlineList.h"
#include "game/model/PlayerResources.h"
#include "game/model/PlayerSO.h"

namespace Tarvo {

class CardColor;
class CardElement;
class CardsPyramid;
class ChainLinkElement;
class IPlayerController;
class MilitaryTrack;
class ObelonElement;
class PowerProc;
class ProgressElement;
class ScientificSymbol;

// A copied std::map kept as a flat list for look-ups: its room stays from one decision to the next, so
// refilling it allocates nothing once it has held as many entries.
template <typename TKey, typename TValue>
class FlatCopy {
 public:
  using Entry = std::pair<TKey, TValue>;

  void Assign(const std::map<TKey, TValue>& p_map) {
    m_entries.clear();
    for (const auto& [key, value] : p_map) m_entries.emplace_back(key, value);
  }
  void clear() { m_entries.clear(); }
  void reserve(std::size_t p_count) { m_entries.reserve(p_count); }
  std::size_t size() const { return m_entries.size(); }
  const Entry* find(const TKey& p_key) const {
    for (const Entry& entry : m_entries) {
      if (entry.first == p_key) return &entry;
    }
    return end();
  }
  const Entry* end() const { return m_entries.data() + m_entries.size(); }

 private:
  std::vector<Entry> m_entries;
};

// What a simulated match reads of the live model, taken once when a brain decision starts and shared by
// every copy made during that decision. Copies only ever change the few values that IAPAradigm keeps by
// value (layout cards, track position, coins, production, chain links, monuments); everything here stays
// as the live model was.
struct IAParadigmSnapshot {
  static constexpr const char* k_tag = "IAParadigmSnapshot";

  // Limits of the by-value part of a copy.
  static constexpr std::size_t k_maxSlots = 32;
  static constexpr std::size_t k_maxLayoutCards = 64;
  static constexpr std::size_t k_maxTrackPositions = 64;
  static constexpr std::size_t k_maxObelons = 16;
  static constexpr uint8_t k_noCard = 0xFF;
  // Neighbours of a slot kept inline (more go to the heap).
  static constexpr std::size_t k_maxNeighbours = 6;

  struct Side {
    IPlayerController* controller = nullptr;
    PlayerSO* player = nullptr;
    // The live player has a production record (it went through Init).
    bool hasProduction = false;
    int32_t gold = 0;
    std::vector<CardElement*> cards;
    std::vector<ProgressElement*> progress;
    std::vector<std::pair<ScientificSymbol*, int32_t>> scientificSymbols;
    // The live records, only read.
    std::vector<PlayerSO::DynamicVPPower*> dynamicVictoryPointPowers;
    std::vector<PowerProc*> powerProcs;
    std::vector<ObelonElement*> obelons;
    // Bit i: obelons[i] stands built in the live match.
    uint32_t builtObelons = 0;
    std::vector<ChainLinkElement*> chainLinks;
    std::vector<std::pair<ResourceElement*, int32_t>> resources;
    int32_t obelonCostReduction = 0;
    FlatCopy<CardColor*, int> cardCostReductions;
    FlatCopy<ResourceElement*, PlayerResources::ResourceCost> fixedResourcesCost;
  };

  struct Slot {
    // The live slot's card and face; the neighbours by index into slots.
    uint8_t card = k_noCard;
    bool hidden = false;
    InlineList<uint8_t, k_maxNeighbours> recouvre;
    InlineList<uint8_t, k_maxNeighbours> estRecouvertePar;
  };

  struct TrackPosition {
    bool hasBlock = false;
    bool isGold = false;
    bool launched = false;
    int32_t victoryPoint = 0;
    int32_t goldLoose = 0;
  };

  Side sides[2];
  std::vector<ProgressElement*> boardProgress;
  std::vector<CardElement*> discardCards;

  // Layout: every card that lies on a slot or is playable, then the slots and the playable list.
  std::vector<CardElement*> layoutCards;
  // What the scoring counts over the layout and the discard on every evaluation, read once per decision:
  // the shields of each layout card that is a red card (else 0), the symbol of each layout card that is a
  // green card giving one (else null), and the symbols of the discard's such cards in discard order.
  std::vector<int32_t> layoutRedShields;
  std::vector<ScientificSymbol*> layoutGreenSymbols;
  std::vector<ScientificSymbol*> discardGreenSymbols;
  std::vector<Slot> slots;
  std::vector<uint8_t> playable;

  // Track.
  PlayerSO* trackPlayer = nullptr;
  PlayerSO* trackOpponent = nullptr;
  static constexpr int32_t k_noTrackFrontline = 9;
  int32_t startFrontline = k_noTrackFrontline;
  int32_t frontline = k_noTrackFrontline;
  // The last position holding the live current block; -1 for none.
  int32_t currentPosition = -1;
  std::vector<TrackPosition> positions;

  // Each of these fills the snapshot the thread made last when nothing holds it any more (the copies of
  // the last decision are gone), so that a decision in the steady state of a match allocates nothing.
  // Reads the live match through the scene's registries. No current layout (the monument draft) reads as
  // an empty one, and no track as an empty track.
  static std::shared_ptr<const IAParadigmSnapshot> FromLive(IPlayerController* p_player);
  // The same from explicit live parts (tests and tools).
  static std::shared_ptr<const IAParadigmSnapshot> FromParts(IPlayerController* p_player, IPlayerController* p_opponent,
                                                             const std::vector<ProgressElement*>& p_boardProgress,
                                                             const std::vector<CardElement*>& p_discard,
                                                             const CardsPyramid* p_layout,
                                                             const MilitaryTrack* p_track);
};

}  // namespace Tarvo
