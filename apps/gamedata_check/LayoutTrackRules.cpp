/*
 * Checks the two board structures of a match: the card layouts, whose slots cover one another, and
 * the military track with its blocks. Each rule walks all assets of its kind and reports to the
 * shared Context, carrying on after a finding so that one run shows as many problems as possible.
 * Later steps therefore meet data that earlier steps have already refused, and they guard their
 * own indexing against it. For a layout the order is index lists, agreement between the two
 * directions of covering, then cycles.
 */
#include "LayoutTrackRules.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/model/BoardCardsContainer.h"
#include "game/model/CardSlot.h"
#include "game/model/CardsPyramid.h"
#include "game/model/MilitaryTrack.h"

namespace Tarvo {

namespace {

// Each age deals this many cards onto its layout.
constexpr std::size_t k_slotsPerLayout = 20;
// Positions run from 0 to 18, so the start at 9 has nine positions on either side. The two
// constants must change together.
constexpr std::size_t k_trackPositions = 19;
constexpr int32_t k_trackStart = 9;

// Builds the path shown in findings: slot 3 with "m_isHiddenAtInit" gives
// "m_slots/3/m_isHiddenAtInit", and without a field just "m_slots/3".
std::string SlotField(std::size_t p_slot, const char* p_field = nullptr) {
  std::string field = "m_slots/" + std::to_string(p_slot);
  if (p_field != nullptr) {
    field += "/";
    field += p_field;
  }
  return field;
}

bool Lists(const std::vector<int32_t>& p_list, int32_t p_index) {
  return std::find(p_list.begin(), p_list.end(), p_index) != p_list.end();
}

// Indexes inside the layout, never the slot itself, each once.
void CheckIndexList(GameDataCheck::Context& p_context, const CardsPyramid& p_layout, std::size_t p_slot,
                    const char* p_field, const std::vector<int32_t>& p_list) {
  // The bound is the layout's real slot count, not k_slotsPerLayout, so a layout of the wrong size
  // is still checked against itself.
  const auto count = static_cast<int32_t>(p_layout.Slots().size());
  for (std::size_t k = 0; k < p_list.size(); ++k) {
    const int32_t index = p_list[k];
    const std::string field = SlotField(p_slot, p_field) + "/" + std::to_string(k);
    // The tests form one chain, so an entry gets at most one finding, the first that applies.
    if (index < 0 || index >= count) {
      p_context.Error(p_layout, field, "slot index " + std::to_string(index) + " is outside the layout");
    } else if (index == static_cast<int32_t>(p_slot)) {
      p_context.Error(p_layout, field, "a slot cannot cover itself");
    } else if (std::find(p_list.begin(), p_list.begin() + static_cast<std::ptrdiff_t>(k), index) !=
               p_list.begin() + static_cast<std::ptrdiff_t>(k)) {
      // Only the entries before k are searched, so in the list 4, 7, 4 the first 4 passes and the
      // one at index 2 is reported.
      p_context.Error(p_layout, field, "slot " + std::to_string(index) + " is listed twice");
    }
  }
}

// Depth-first search over "covers"; returns the first cycle found as a list of slots.
bool FindCycle(const CardsPyramid& p_layout, std::vector<int32_t>& o_cycle) {
  // Runs on an explicit stack instead of recursion. The path mirrors the stack slot for slot, and
  // a slot has state 1 exactly while it is on both.
  const auto& slots = p_layout.Slots();
  const std::size_t count = slots.size();
  std::vector<int> state(count, 0);  // 0 unseen, 1 on the path, 2 done
  std::vector<int32_t> path;
  struct Frame {
    int32_t slot;
    std::size_t next;
  };
  // Every slot is tried as a root because the covering graph may fall into separate parts; slots
  // finished from an earlier root are skipped.
  for (std::size_t root = 0; root < count; ++root) {
    if (state[root] != 0) {
      continue;
    }
    std::vector<Frame> stack{{static_cast<int32_t>(root), 0}};
    state[root] = 1;
    path = {static_cast<int32_t>(root)};
    while (!stack.empty()) {
      // This reference is only good until the push_back below, which may move the stack's storage,
      // so nothing may use it after that.
      Frame& top = stack.back();
      const auto& covers = slots[static_cast<std::size_t>(top.slot)]->IndexRecouvre();
      if (top.next >= covers.size()) {
        // All slots reachable from here have been followed without meeting a cycle, so this one
        // never needs a second visit.
        state[static_cast<std::size_t>(top.slot)] = 2;
        stack.pop_back();
        path.pop_back();
        continue;
      }
      // The position advances before the descent, so the search resumes at the following entry
      // once the covered slot is finished.
      const int32_t next = covers[top.next++];
      // Out-of-range indexes can still be present here, since CheckIndexList reports them without
      // removing them; following one would read past the slots.
      if (next < 0 || static_cast<std::size_t>(next) >= count) {
        continue;
      }
      // Meeting a slot that is still on the path closes a cycle. With the path 2, 5, 7 and slot 7
      // covering 5, the result is 5, 7, 5: the lead-in 2 is dropped and the first slot repeated at
      // the end. A slot covering itself gives a cycle of two equal entries.
      if (state[static_cast<std::size_t>(next)] == 1) {
        auto start = std::find(path.begin(), path.end(), next);
        o_cycle.assign(start, path.end());
        o_cycle.push_back(next);
        return true;
      }
      if (state[static_cast<std::size_t>(next)] == 0) {
        state[static_cast<std::size_t>(next)] = 1;
        stack.push_back({next, 0});
        path.push_back(next);
      }
    }
  }
  return false;
}

void CheckLayout(GameDataCheck::Context& p_context, const CardsPyramid& p_layout) {
  const auto& slots = p_layout.Slots();
  if (slots.size() != k_slotsPerLayout) {
    p_context.Error(p_layout, "m_slots",
                    "a layout has " + std::to_string(k_slotsPerLayout) + " slots, one per card its age deals; found " +
                        std::to_string(slots.size()));
  }
  for (std::size_t i = 0; i < slots.size(); ++i) {
    CheckIndexList(p_context, p_layout, i, "m_indexRecouvre", slots[i]->IndexRecouvre());
    CheckIndexList(p_context, p_layout, i, "m_indexEstRecouvertePar", slots[i]->IndexEstRecouvertePar());
  }
  // The mirror test skips the indexes refused above.
  const auto count = static_cast<int32_t>(slots.size());
  // Guards the indexing into slots below, and also keeps an entry already refused from drawing a
  // second, mirror finding.
  auto usable = [count](int32_t p_index, int32_t p_self) {
    return p_index >= 0 && p_index < count && p_index != p_self;
  };
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const auto self = static_cast<int32_t>(i);
    const auto& covers = slots[i]->IndexRecouvre();
    for (std::size_t k = 0; k < covers.size(); ++k) {
      // If slot 0 lists 2 as covered but slot 2 does not list 0 as covering it, the error lands on
      // slot 0's entry, the side that makes the claim.
      if (usable(covers[k], self) &&
          !Lists(slots[static_cast<std::size_t>(covers[k])]->IndexEstRecouvertePar(), self)) {
        p_context.Error(p_layout, SlotField(i, "m_indexRecouvre") + "/" + std::to_string(k),
                        "slot " + std::to_string(i) + " covers slot " + std::to_string(covers[k]) +
                            ", which does not list it among the slots covering it");
      }
    }
    // The same test in the other direction. Both are needed, because a link missing from one list
    // can only be noticed from the list that has it.
    const auto& coveredBy = slots[i]->IndexEstRecouvertePar();
    for (std::size_t k = 0; k < coveredBy.size(); ++k) {
      if (usable(coveredBy[k], self) && !Lists(slots[static_cast<std::size_t>(coveredBy[k])]->IndexRecouvre(), self)) {
        p_context.Error(p_layout, SlotField(i, "m_indexEstRecouvertePar") + "/" + std::to_string(k),
                        "slot " + std::to_string(coveredBy[k]) + " is said to cover slot " + std::to_string(i) +
                            " but does not list it among the slots it covers");
      }
    }
    // This looks at the raw list, so an entry refused above still counts as a cover here.
    if (coveredBy.empty() && slots[i]->HiddenAtInit()) {
      p_context.Error(p_layout, SlotField(i, "m_isHiddenAtInit"),
                      "nothing covers this slot, so its card starts face up");
    }
  }
  std::vector<int32_t> cycle;
  // The search stops at the first cycle, so a layout gets at most one such finding even if it
  // holds several.
  if (FindCycle(p_layout, cycle)) {
    std::string text;
    for (int32_t slot : cycle) {
      text += (text.empty() ? "" : " -> ") + std::to_string(slot);
    }
    // A found cycle has at least two entries, so front() is valid; the finding is placed on the
    // slot where the cycle begins.
    p_context.Error(p_layout, SlotField(static_cast<std::size_t>(cycle.front()), "m_indexRecouvre"),
                    "the slots cover each other in a cycle (" + text + "): their cards can never be taken");
  }
}

void CheckLayouts(GameDataCheck::Context& p_context) {
  for (const CardsPyramid* layout : p_context.Database().All<CardsPyramid>()) {
    CheckLayout(p_context, *layout);
  }
  for (const BoardCardsContainer* board : p_context.Database().All<BoardCardsContainer>()) {
    for (std::size_t i = 0; i < board->m_cardsPyramidsPerAge.size(); ++i) {
      if (board->m_cardsPyramidsPerAge[i] == nullptr) {
        // Index 0 holds the layout of age 1, hence the added one in the text.
        p_context.Error(*board, "m_cardsPyramidsPerAge/" + std::to_string(i),
                        "age " + std::to_string(i + 1) + " has no layout");
      }
    }
  }
}

void CheckBlock(GameDataCheck::Context& p_context, const MilitaryBlock& p_block) {
  if (p_block.m_victoryPoint < 0) {
    p_context.Error(p_block, "m_victoryPoint", "victory points are never negative");
  }
  // AsGoldBlock gives null for a block that is not a gold block, and the loss is then not checked.
  if (const MilitaryGoldBlock* gold = p_block.AsGoldBlock(); gold != nullptr && gold->m_goldLoose < 0) {
    p_context.Error(p_block, "m_goldLoose", "a gold loss is never negative");
  }
}

void CheckTrack(GameDataCheck::Context& p_context, const MilitaryTrack& p_track) {
  const auto& blocks = p_track.m_blocks;
  if (blocks.size() != k_trackPositions) {
    p_context.Error(
        p_track, "m_blocks",
        "the track has " + std::to_string(k_trackPositions) + " positions, found " + std::to_string(blocks.size()));
  }
  if (p_track.m_startFrontline != k_trackStart) {
    p_context.Error(p_track, "m_startFrontline",
                    "the frontline starts in the middle, at " + std::to_string(k_trackStart) + ", found " +
                        std::to_string(p_track.m_startFrontline));
  }
  if (p_track.m_shieldsChange == nullptr) {
    p_context.Warning(p_track, "m_shieldsChange", "without the shield-change event the frontline never moves");
  }
  // Remembers the latest position of each block. In A, A, B, A the second A follows position 0
  // directly and passes, but the A at 3 was last seen at 1 and is reported.
  std::map<const MilitaryBlock*, std::size_t> lastSeen;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const std::string field = "m_blocks/" + std::to_string(i);
    const MilitaryBlock* block = blocks[i];
    if (block == nullptr) {
      p_context.Error(p_track, field, "every position needs its block");
      // An empty position does not extend a zone: the same block on both sides of it counts as
      // split.
      continue;
    }
    auto seen = lastSeen.find(block);
    if (seen != lastSeen.end() && seen->second + 1 != i) {
      p_context.Error(p_track, field,
                      "block \"" + block->Id() + "\" already stands at position " + std::to_string(seen->second) +
                          " with other blocks between: a zone is one block at consecutive positions");
    }
    // Updated even after a finding, so a zone that wrongly resumes is reported at its first
    // position only.
    lastSeen[block] = i;
  }
  // For 19 blocks the ends are 0 and 18. With no blocks the subtraction wraps to a huge value,
  // which is why the emptiness test comes before any indexing.
  for (std::size_t end : {std::size_t{0}, blocks.size() - 1}) {
    if (blocks.empty() || blocks[end] == nullptr) {
      continue;
    }
    const std::string field = "m_blocks/" + std::to_string(end);
    if (blocks[end]->AsGoldBlock() != nullptr) {
      p_context.Error(p_track, field,
                      "an end block cannot be a gold block: its event must carry the mover alone, for the "
                      "supremacy");
    } else if (blocks[end]->m_event == nullptr) {
      p_context.Warning(p_track, field, "an end block without an event ends no match");
    }
    // Comparing with the one neighbour, position 1 or the last but one, is enough: a repeat
    // further away was already reported as a split zone.
    if (blocks.size() > 1 && (end == 0 ? blocks[1] : blocks[end - 1]) == blocks[end]) {
      p_context.Error(p_track, field, "an end block stands at the end alone");
    }
  }
  // Uses the track's own start, not k_trackStart. A negative start converts to a meaningless
  // index, so the sign is tested before the index is used.
  const auto start = static_cast<std::size_t>(p_track.m_startFrontline);
  if (p_track.m_startFrontline >= 0 && start < blocks.size() && blocks[start] != nullptr &&
      blocks[start]->m_victoryPoint != 0) {
    p_context.Warning(p_track, "m_blocks/" + std::to_string(start), "the start block is expected to score 0");
  }
}

void CheckTracks(GameDataCheck::Context& p_context) {
  // Blocks are checked as assets and not by position, so a block spanning several positions does
  // not repeat its findings.
  for (const MilitaryBlock* block : p_context.Database().All<MilitaryBlock>()) {
    CheckBlock(p_context, *block);
  }
  for (const MilitaryTrack* track : p_context.Database().All<MilitaryTrack>()) {
    CheckTrack(p_context, *track);
  }
}

}  // namespace

void AddLayoutAndTrackRules(GameDataCheck& p_check) {
  p_check.AddRule(CheckLayouts);
  p_check.AddRule(CheckTracks);
}

}  // namespace Tarvo
