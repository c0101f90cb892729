#include "game/model/MilitaryTrack.h"

namespace Tarvo {

int MilitaryTrack::GetVPForPlayer(const PlayerSO* p_player, const MilitaryBlock* p_targetBlock) const
{
    if (p_targetBlock == nullptr || p_player == nullptr) {
        return 0;
    }
    const bool leads = (p_player == m_player && m_frontline > m_startFrontline) ||
                       (p_player == m_opponent && m_frontline < m_startFrontline);
    return leads ? p_targetBlock->m_victoryPoint : 0;
}

}  // namespace Tarvo
