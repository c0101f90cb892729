#pragma once

#include <cstdint>
#include <string>

#include "match/ai/BrainBase.h"
#include "match/ai/IASettings.h"

namespace Zelmor {
class Event;
}

namespace Tarvo {

class GameAccessors;

// The scoring brain: it picks each move by scoring every candidate on its own simulated match.
// This holds what the move evaluator reads; the decisions come with the move choice.
class BrainIA : public BrainBase {
public:
    static constexpr const char* k_tag = "BrainIA";

    // Optional: when set, the brain's moves go out through these events instead of straight to the
    // controller.
    Zelmor::Event* m_iaDraftObelonEvent = nullptr;
    Zelmor::Event* m_iaPlayCardEvent = nullptr;
    Zelmor::Event* m_iaPlayCardFromDiscardEvent = nullptr;
    Zelmor::Event* m_iaDestroyCardEvent = nullptr;
    Zelmor::Event* m_iaPickProgressEvent = nullptr;
    Zelmor::Event* m_iaChooseNextPlayerEvent = nullptr;
    IASettings m_iaSettings;
    Tarvo::GameAccessors* m_gameAccessors = nullptr;
    // Monument builds with a replay power chosen in a row.
    int32_t LastReplayActionsCount = 0;

    static void Describe(Zelmor::Engine::FieldList<BrainIA>& p_fields);

    const IASettings& BrainSettings() const { return m_iaSettings; }
    IASettings& BrainSettings() { return m_iaSettings; }
    Tarvo::GameAccessors* GameAccessors() const { return m_gameAccessors; }

    // The settings' checks, naming this asset. A mode whose brain fails them must not start.
    bool Validate(std::string& o_error) const;
};

// Registers "Tarvo.BrainIA". Safe to call more than once.
void RegisterScoringBrainTypes();

}  // namespace Tarvo
