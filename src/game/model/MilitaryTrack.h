#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/DataAsset.h"

namespace Tarvo {

class PlayerSO;

// Minimal military track: the frontline and the points of the block it stands on, enough for the
// players' military share and the end score. Movement, zones and events come with the layouts.
class MilitaryBlock : public Zelmor::Engine::DataAsset {
public:
    static constexpr const char* k_tag = "MilitaryBlock";

    // Points scored by the leading player while the frontline stands on this block.
    int32_t m_victoryPoint = 0;
};

class MilitaryTrack : public Zelmor::Engine::DataAsset {
public:
    static constexpr const char* k_tag = "MilitaryTrack";

    // The side whose shields move the frontline toward higher positions.
    PlayerSO* m_player = nullptr;
    // The side whose shields move it toward lower positions.
    PlayerSO* m_opponent = nullptr;
    int32_t m_startFrontline = 9;
    int32_t m_frontline = 9;
    MilitaryBlock* m_currentBlock = nullptr;

    int32_t StartFrontline() const { return m_startFrontline; }
    int32_t Frontline() const { return m_frontline; }
    MilitaryBlock* CurrentBlock() const { return m_currentBlock; }

    int GetVPForPlayer(const PlayerSO* p_player) const { return GetVPForPlayer(p_player, m_currentBlock); }
    // The block's points when the player leads (has pushed the frontline past the start toward the
    // other end); else 0.
    int GetVPForPlayer(const PlayerSO* p_player, const MilitaryBlock* p_targetBlock) const;
};

}  // namespace Tarvo
