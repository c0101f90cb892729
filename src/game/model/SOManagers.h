#pragma once

#include <atomic>

#include "common/ZelmorBehavior.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class ConditionManager;
class ElementManager;
class GameAccessors;
class TargetManager;

// The match scene's access point to the registries: every rule reaches the kinds, conditions, targets and
// containers through SOManagers::Instance(). A scene component that lives and dies with the match scene
// holding it: it is never kept across scene loads. The instance is the first live one created (in a scene,
// or free-standing as in tests). With none, Instance creates an empty one in the active scene, on which
// every registry reads as absent; it goes with that scene, and an instance made later is used before it.
class SOManagers : public Zelmor::ZelmorBehavior {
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

  // The first live instance, else the empty one created when there was none; null only off the main
  // thread with none (an instance is created on the main thread only). The rules ask many times per
  // move: the instance found last answers here while it lives.
  static SOManagers* Instance() {
    if (SOManagers* found = s_found.load(std::memory_order_acquire); found != nullptr && found->IsAlive()) {
      return found;
    }
    return FindInstance();
  }

  static void Describe(Zelmor::Engine::FieldList<SOManagers>& p_fields);

  Tarvo::TargetManager* TargetManager() const { return m_targetManager; }
  Tarvo::ElementManager* ElementManager() const { return m_elementManager; }
  Tarvo::GameAccessors* GameAccessors() const { return m_gameAccessors; }
  ConditionManager* PowerConditionsManager() const { return m_powerConditionsManager; }

 private:
  static SOManagers* FindInstance();

  // The last instance found that was not created empty. It stays the answer while it lives: instances made
  // later come after it, and one that was dead before it never lives again.
  static inline std::atomic<SOManagers*> s_found{nullptr};
  bool m_createdEmpty = false;  // made by Instance because there was none
};

}  // namespace Tarvo
