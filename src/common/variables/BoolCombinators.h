#pragma once

#include <vector>

#include "common/variables/Variables.h"
#include "platform/engine/Ref.h"

namespace Zelmor {

// Base of the combinators over a list of boolean variables: listens to every entry between its enable and
// disable hooks and computes nothing before an entry notifies a change.
class BoolListCombinator : public BoolVariable {
 public:
  std::vector<Engine::Ref<BoolVariable>> m_entries;

  static void Describe(Engine::FieldList<BoolListCombinator>& p_fields) {
    p_fields.Base<BoolVariable>();
    p_fields.Field("m_entries", &BoolListCombinator::m_entries);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  virtual void HandleEntryValueChanged(bool p_value) = 0;
  virtual void UpdateLocalValue() = 0;
};

// True when every entry is true.
class BoolAnd : public BoolListCombinator {
 protected:
  void HandleEntryValueChanged(bool p_value) override;
  void UpdateLocalValue() override;
};

// True when at least one entry is true.
class BoolOr : public BoolListCombinator {
 protected:
  void HandleEntryValueChanged(bool p_value) override;
  void UpdateLocalValue() override;
};

// True when no entry is true: with two entries, true only when both are false.
class BoolNand : public BoolListCombinator {
 protected:
  void HandleEntryValueChanged(bool p_value) override;
  void UpdateLocalValue() override;
};

// The negation of its entry; computed as soon as it is enabled.
class BoolNot : public BoolVariable {
 public:
  Engine::Ref<BoolVariable> m_entry;

  static void Describe(Engine::FieldList<BoolNot>& p_fields) {
    p_fields.Base<BoolVariable>();
    p_fields.Field("m_entry", &BoolNot::m_entry);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void HandleEntryValueChanged(bool p_value);
};

// True when every entry's integer variable holds its expected value; unlike IntVarEquals it writes only
// when the result changes, so it never repeats a notification.
class BooIntValues : public BoolVariable {
 public:
  static constexpr const char* k_obsoleteNote = "This class is Obsolete. Please use IntVarEquals instead.";

  struct ExpectedIntValue {
    Engine::Ref<IntVariable> variable;
    int expectedValue = 0;

    bool IsMatching() const {
      const IntVariable* watched = variable.Get();
      return watched != nullptr && watched->Value() == expectedValue;
    }

    static void Describe(Engine::FieldList<ExpectedIntValue>& p_fields) {
      p_fields.Field("variable", &ExpectedIntValue::variable);
      p_fields.Field("expectedValue", &ExpectedIntValue::expectedValue);
    }
  };

  std::vector<ExpectedIntValue> m_entries;

  static void Describe(Engine::FieldList<BooIntValues>& p_fields) {
    p_fields.Base<BoolVariable>();
    p_fields.Field("m_entries", &BooIntValues::m_entries);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void HandleEntryValueChanged(int p_value);
};

}  // namespace Zelmor
