#include "match/ai/BrainIA.h"

#include "common/events/Event.h"
#include "game/model/GameAccessors.h"

namespace Tarvo {

void BrainIA::Describe(Zelmor::Engine::FieldList<BrainIA>& p_fields)
{
    p_fields.Base<BrainBase>();
    p_fields.Field("m_iaDraftObelonEvent", &BrainIA::m_iaDraftObelonEvent);
    p_fields.Field("m_iaPlayCardEvent", &BrainIA::m_iaPlayCardEvent);
    p_fields.Field("m_iaPlayCardFromDiscardEvent", &BrainIA::m_iaPlayCardFromDiscardEvent);
    p_fields.Field("m_iaDestroyCardEvent", &BrainIA::m_iaDestroyCardEvent);
    p_fields.Field("m_iaPickProgressEvent", &BrainIA::m_iaPickProgressEvent);
    p_fields.Field("m_iaChooseNextPlayerEvent", &BrainIA::m_iaChooseNextPlayerEvent);
    p_fields.Field("m_iaSettings", &BrainIA::m_iaSettings);
    p_fields.Field("m_gameAccessors", &BrainIA::m_gameAccessors);
}

bool BrainIA::Validate(std::string& o_error) const
{
    return m_iaSettings.Validate(Name(), o_error);
}

void RegisterScoringBrainTypes()
{
    RegisterMatchAiTypes();
    Zelmor::Engine::TypeRegistry::Register<BrainIA>("Tarvo.BrainIA");
}

}  // namespace Tarvo
