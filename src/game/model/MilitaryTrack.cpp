#include "game/model/MilitaryTrack.h"

#include <algorithm>
#include <cstdlib>

#include "common/events/Event.h"
#include "game/model/PlayerSO.h"
#include "ui/events/EventArgsParser.h"

namespace Tarvo {

void MilitaryBlock::Describe(Zelmor::Engine::FieldList<MilitaryBlock>& p_fields)
{
    p_fields.Base<Zelmor::Engine::DataAsset>();
    p_fields.Field("m_event", &MilitaryBlock::m_event);
    p_fields.Field("m_victoryPoint", &MilitaryBlock::m_victoryPoint);
    p_fields.Field("m_eventLaunch", &MilitaryBlock::m_eventLaunch);
}

void MilitaryBlock::RaiseEvent(PlayerSO* p_mover)
{
    if (m_event == nullptr || m_eventLaunch) {
        return;
    }
    m_event->Raise(Zelmor::Args{p_mover});
    m_eventLaunch = true;
}

std::unique_ptr<MilitaryBlock> MilitaryBlock::CloneBlock() const
{
    std::unique_ptr<MilitaryBlock> copy = NewOfSameKind();
    copy->m_event = m_event;
    copy->m_victoryPoint = m_victoryPoint;
    copy->m_eventLaunch = m_eventLaunch;
    if (const MilitaryGoldBlock* gold = AsGoldBlock()) {
        copy->AsGoldBlock()->m_goldLoose = gold->m_goldLoose;
    }
    copy->InitializeClone(*this);
    return copy;
}

void MilitaryBlock::InitializeClone(const MilitaryBlock& p_source)
{
    m_event = nullptr;
    m_victoryPoint = p_source.m_victoryPoint;
}

void MilitaryGoldBlock::Describe(Zelmor::Engine::FieldList<MilitaryGoldBlock>& p_fields)
{
    p_fields.Base<MilitaryBlock>();
    p_fields.Field("m_goldLoose", &MilitaryGoldBlock::m_goldLoose);
}

void MilitaryGoldBlock::RaiseEvent(PlayerSO* p_mover)
{
    if (m_eventLaunch) {
        return;
    }
    m_eventLaunch = true;
    if (m_event != nullptr) {
        m_event->Raise(Zelmor::Args{p_mover, m_goldLoose});
    }
}

void MilitaryGoldBlock::InitializeClone(const MilitaryBlock& p_source)
{
    MilitaryBlock::InitializeClone(p_source);
    if (const MilitaryGoldBlock* gold = p_source.AsGoldBlock()) {
        m_goldLoose = gold->m_goldLoose;
    }
}

void MilitaryTrack::Describe(Zelmor::Engine::FieldList<MilitaryTrack>& p_fields)
{
    p_fields.Base<Zelmor::Engine::DataAsset>();
    p_fields.Field("m_eventOnBattlefrontMove", &MilitaryTrack::m_eventOnBattlefrontMove);
    p_fields.Field("m_shieldsChange", &MilitaryTrack::m_shieldsChange);
    p_fields.Field("m_startFrontline", &MilitaryTrack::m_startFrontline);
    p_fields.Field("m_blocks", &MilitaryTrack::m_blocks);
    p_fields.Field("m_dryRun", &MilitaryTrack::m_dryRun);
    p_fields.Field("d_player", &MilitaryTrack::d_player);
    p_fields.Field("d_moveValue", &MilitaryTrack::d_moveValue);
}

MilitaryTrack::~MilitaryTrack()
{
    StopListening();
}

void MilitaryTrack::OnEnable()
{
    if (m_shieldsChange != nullptr && !m_listening) {
        m_shieldsChange->Register(this, Zelmor::OnRaiseDelegate(this, &MilitaryTrack::HandleShieldsChange));
        m_listening = true;
    }
}

void MilitaryTrack::OnDisable()
{
    StopListening();
}

void MilitaryTrack::StopListening()
{
    if (m_listening && m_shieldsChange != nullptr) {
        m_shieldsChange->Unregister(this, Zelmor::OnRaiseDelegate(this, &MilitaryTrack::HandleShieldsChange));
    }
    m_listening = false;
}

void MilitaryTrack::InitMilitaryTrack(PlayerSO* p_player, PlayerSO* p_opponant)
{
    ResetFrontline();
    m_player = p_player;
    m_opponent = p_opponant;
    m_currentBlock = m_blocks.empty() ? nullptr : m_blocks[static_cast<std::size_t>(m_frontline)];
    for (MilitaryBlock* block : m_blocks) {
        if (block != nullptr) {
            block->SetEventLaunch(false);
        }
    }
    if (m_eventOnBattlefrontMove != nullptr) {
        m_eventOnBattlefrontMove->Raise(Zelmor::Args{p_player, m_frontline});
    }
}

void MilitaryTrack::ResetFrontline()
{
    const int last = std::max(0, static_cast<int>(m_blocks.size()) - 1);
    m_frontline = std::clamp(m_startFrontline, 0, last);
}

bool MilitaryTrack::TargetFor(const PlayerSO* p_player, int p_value, int& o_target) const
{
    if (p_player == nullptr) {
        return false;
    }
    if (p_player == m_player) {
        o_target = m_frontline + p_value;
        return true;
    }
    if (p_player == m_opponent) {
        o_target = m_frontline - p_value;
        return true;
    }
    return false;
}

void MilitaryTrack::HandleShieldsChange(Zelmor::Event& p_event, const Zelmor::Args& p_args)
{
    (void)p_event;
    PlayerSO* owner = nullptr;
    int32_t oldValue = 0;
    int32_t newValue = 0;
    if (EventArgsParser::ParseCounterValueChangeArgs(owner, oldValue, newValue, p_args)) {
        MoveBattleLine(owner, newValue - oldValue);
    }
}

void MilitaryTrack::MoveBattleLine(PlayerSO* p_player, int p_value)
{
    int target = 0;
    if (m_blocks.empty() || !TargetFor(p_player, p_value, target)) {
        return;
    }
    const int last = static_cast<int>(m_blocks.size()) - 1;
    target = std::clamp(target, 0, last);
    m_frontline = std::clamp(m_frontline, 0, last);
    while (m_frontline != target) {
        m_frontline += m_frontline < target ? 1 : -1;
        MilitaryBlock* block = m_blocks[static_cast<std::size_t>(m_frontline)];
        const bool entered = block != m_currentBlock;
        if (entered) {
            m_currentBlock = block;
        }
        if (m_eventOnBattlefrontMove != nullptr) {
            m_eventOnBattlefrontMove->Raise(Zelmor::Args{p_player, m_frontline});
        }
        if (entered && block != nullptr) {
            block->RaiseEvent(p_player);
        }
    }
}

int MilitaryTrack::GetVPForPlayer(const PlayerSO* p_player, const MilitaryBlock* p_targetBlock) const
{
    if (p_targetBlock == nullptr || p_player == nullptr) {
        return 0;
    }
    const bool leads = (p_player == m_player && m_frontline > m_startFrontline) ||
                       (p_player == m_opponent && m_frontline < m_startFrontline);
    return leads ? p_targetBlock->m_victoryPoint : 0;
}

PlayerSO* MilitaryTrack::GetMilitaryLoser() const
{
    if (m_frontline > m_startFrontline) {
        return m_opponent;
    }
    if (m_frontline < m_startFrontline) {
        return m_player;
    }
    return nullptr;
}

int MilitaryTrack::ShieldNeededForSupremacy() const
{
    return m_startFrontline - std::abs(m_frontline - m_startFrontline);
}

void MilitaryTrack::SimulateMoveBattleLine(PlayerSO* p_player, int p_value, int& p_debtCount, bool& p_supremacy)
{
    p_debtCount = 0;
    p_supremacy = false;
    int target = 0;
    if (!TargetFor(p_player, p_value, target)) {
        return;
    }
    if (target <= 0 || target >= static_cast<int>(m_blocks.size()) - 1) {
        p_supremacy = true;
        return;
    }
    m_frontline = std::clamp(m_frontline, 0, static_cast<int>(m_blocks.size()) - 1);
    while (m_frontline != target) {
        m_frontline += m_frontline < target ? 1 : -1;
        MilitaryBlock* block = m_blocks[static_cast<std::size_t>(m_frontline)];
        if (block == m_currentBlock) {
            continue;
        }
        m_currentBlock = block;
        MilitaryGoldBlock* gold = block != nullptr ? block->AsGoldBlock() : nullptr;
        if (gold != nullptr && !gold->m_eventLaunch) {
            p_debtCount += gold->m_goldLoose;
            gold->m_eventLaunch = true;
        }
    }
}

std::unique_ptr<MilitaryTrack> MilitaryTrack::CloneTrack() const
{
    auto copy = std::make_unique<MilitaryTrack>();
    copy->m_dryRun = m_dryRun;
    copy->d_player = d_player;
    copy->d_moveValue = d_moveValue;
    copy->InitMilitaryTrack(*this);
    return copy;
}

void MilitaryTrack::InitMilitaryTrack(const MilitaryTrack& p_militaryTrack)
{
    if (&p_militaryTrack == this) {
        return;
    }
    m_player = p_militaryTrack.m_player;
    m_opponent = p_militaryTrack.m_opponent;
    m_startFrontline = p_militaryTrack.m_startFrontline;
    m_frontline = p_militaryTrack.m_frontline;
    StopListening();
    m_shieldsChange = nullptr;
    m_eventOnBattlefrontMove = nullptr;

    // Every position gets a block of its own, even where the source repeats one.
    std::vector<std::unique_ptr<MilitaryBlock>> owned;
    owned.reserve(p_militaryTrack.m_blocks.size());
    m_blocks.clear();
    m_blocks.reserve(p_militaryTrack.m_blocks.size());
    m_currentBlock = nullptr;
    for (const MilitaryBlock* source : p_militaryTrack.m_blocks) {
        MilitaryBlock* copy = nullptr;
        if (source != nullptr) {
            owned.push_back(source->CloneBlock());
            copy = owned.back().get();
            if (source == p_militaryTrack.m_currentBlock) {
                m_currentBlock = copy;
            }
        }
        m_blocks.push_back(copy);
    }
    m_ownedBlocks = std::move(owned);
}

void MilitaryTrack::DebugMove()
{
    if (m_dryRun) {
        m_frontline = d_moveValue;
    }
    MoveBattleLine(d_player, d_moveValue);
}

}  // namespace Tarvo
