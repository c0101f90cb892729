#pragma once

#include "platform/engine/Object.h"

namespace Tarvo {

class ConditionManager;
class ElementManager;
class GameAccessors;
class TargetManager;

// The match scene's access point to the registries: every rule reaches the kinds, conditions, targets and
// containers through SOManagers::Instance(). It lives and dies with the match scene that holds it; it is not
// kept across scene loads.
class SOManagers : public Zelmor::Engine::Object {
public:
    static constexpr const char* k_tag = "SOManagers";

    Tarvo::TargetManager* m_targetManager = nullptr;
    Tarvo::ElementManager* m_elementManager = nullptr;
    Tarvo::GameAccessors* m_gameAccessors = nullptr;
    ConditionManager* m_powerConditionsManager = nullptr;

    SOManagers();
    ~SOManagers() override;
    SOManagers(const SOManagers&) = delete;
    SOManagers& operator=(const SOManagers&) = delete;

    // The first live instance; null when there is none.
    static SOManagers* Instance();

    Tarvo::TargetManager* TargetManager() const { return m_targetManager; }
    Tarvo::ElementManager* ElementManager() const { return m_elementManager; }
    Tarvo::GameAccessors* GameAccessors() const { return m_gameAccessors; }
    ConditionManager* PowerConditionsManager() const { return m_powerConditionsManager; }
};

}  // namespace Tarvo
