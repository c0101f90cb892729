#pragma once

#include <string>
#include <vector>

#include "common/variables/Variables.h"
#include "platform/engine/Ref.h"

namespace Zelmor {

// True when every entry's variable holds its expected value. Listens to the entries' variables between
// its enable and disable hooks and computes nothing before one of them notifies a change.
template <class TSync, class TVar>
class SyncVarEquals : public BoolVariable {
 public:
  struct ExpectedValue {
    Engine::Ref<TSync> variable;
    TVar expectedValue{};

    // The variable is present and its value equals the expected one.
    bool IsMatching() const {
      const TSync* watched = variable.Get();
      return watched != nullptr && SynchTraits<TVar>::Equals(watched->Value(), expectedValue);
    }

    static void Describe(Engine::FieldList<ExpectedValue>& p_fields) {
      p_fields.Field("variable", &ExpectedValue::variable);
      p_fields.Field("expectedValue", &ExpectedValue::expectedValue);
    }
  };

  std::vector<ExpectedValue> m_entries;

  static void Describe(Engine::FieldList<SyncVarEquals>& p_fields) {
    p_fields.template Base<BoolVariable>();
    p_fields.Field("m_entries", &SyncVarEquals::m_entries);
  }

 protected:
  void OnEnable() override {
    for (const ExpectedValue& entry : m_entries)
      if (TSync* watched = entry.variable.Get()) watched->OnValueChanged.Add(Handler());
  }
  void OnDisable() override {
    for (const ExpectedValue& entry : m_entries)
      if (TSync* watched = entry.variable.Get()) watched->OnValueChanged.Remove(Handler());
  }

  // The value received is ignored. False being the default, every change while an entry does not match
  // notifies false again.
  void HandleEntryValueChanged(SynchParam<TVar>) {
    for (const ExpectedValue& entry : m_entries) {
      if (!entry.IsMatching()) {
        SetValue(false);
        return;
      }
    }
    SetValue(true);
  }

 private:
  Delegate<void(SynchParam<TVar>)> Handler() {
    return Delegate<void(SynchParam<TVar>)>(this, &SyncVarEquals::HandleEntryValueChanged);
  }
};

class BoolVarEquals : public SyncVarEquals<BoolVariable, bool> {};
class CharVarEquals : public SyncVarEquals<CharVariable, char16_t> {};
class FloatVarEquals : public SyncVarEquals<FloatVariable, float> {};
class IntVarEquals : public SyncVarEquals<IntVariable, int> {};
class StringVarEquals : public SyncVarEquals<StringVariable, std::string> {};

}  // namespace Zelmor
