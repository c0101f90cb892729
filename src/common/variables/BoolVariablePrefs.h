#pragma once

#include <string>

#include "common/variables/Variables.h"

namespace Zelmor {

// A boolean variable persisted in the stored preferences under m_prefKey, as the integer 1 or 0.
class BoolVariablePrefs : public BoolVariable {
 public:
  static constexpr const char* k_tag = "BoolVariablePrefs";

  const std::string& PrefKey() const { return m_prefKey; }
  void SetPrefKey(std::string p_key) { m_prefKey = std::move(p_key); }

  // The stored value when the key is stored (1 reads true, any other number false), else the initial value.
  // No listener is notified.
  void LoadSetting();
  // Value = not the runtime value, which stores the preference.
  void ToggleValue() override;

  static void Describe(Engine::FieldList<BoolVariablePrefs>& p_fields) {
    p_fields.Base<BoolVariable>();
    p_fields.Field("m_prefKey", &BoolVariablePrefs::m_prefKey);
  }

 protected:
  // The change rule, then the preference is stored on every call, changed or not.
  void SetValue(bool p_value) override;

  std::string m_prefKey;
};

}  // namespace Zelmor
