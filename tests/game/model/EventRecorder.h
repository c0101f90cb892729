#pragma once

#include <string>
#include <vector>

#include "common/events/Event.h"
#include "platform/engine/Object.h"

namespace Tarvo::TestSupport {

// Records every raise of the events it listens to as "<event name>[item,item,...]", items by object name
// ("null" for an empty item, the number for an int).
class EventRecorder : public Zelmor::Engine::Object {
 public:
  void Listen(Zelmor::Event& p_event) {
    p_event.Register(this, Zelmor::OnRaiseDelegate(this, &EventRecorder::OnRaise));
  }

  void OnRaise(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
    std::string line = p_event.Name() + "[";
    for (size_t i = 0; i < p_args.size(); ++i) {
      if (i > 0) line += ",";
      int32_t number = 0;
      if (p_args[i].IsEmpty()) {
        line += "null";
      } else if (const Zelmor::Engine::Object* object = p_args[i].Object()) {
        line += object->Name();
      } else if (p_args[i].TryGet(number)) {
        line += std::to_string(number);
      } else {
        line += "?";
      }
    }
    m_lines.push_back(line + "]");
    m_args.push_back(p_args);
  }

  const std::vector<std::string>& Lines() const { return m_lines; }
  const std::vector<Zelmor::Args>& Raises() const { return m_args; }
  void Clear() {
    m_lines.clear();
    m_args.clear();
  }

 private:
  std::vector<std::string> m_lines;
  std::vector<Zelmor::Args> m_args;
};

}  // namespace Tarvo::TestSupport
