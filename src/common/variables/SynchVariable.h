#pragma once

#include <cmath>
#include <string>
#include <type_traits>

#include "common/events/Delegate.h"
#include "common/ZlmDataAsset.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {

// How a SynchVariable<T> passes its value to listeners: small trivially copyable values by value, others
// by const reference.
template <class T>
using SynchParam = std::conditional_t<std::is_trivially_copyable_v<T> && sizeof(T) <= 2 * sizeof(void*), T, const T&>;

// Equality and default of the change rule. Floating point values compare by value with two NaN equal
// (so 0.0 and -0.0 are both the default); references compare by identity, a destroyed object being none;
// everything else by its operator==.
template <class T>
struct SynchTraits {
  static bool Equals(const T& p_a, const T& p_b) {
    if constexpr (std::is_floating_point_v<T>)
      return p_a == p_b || (std::isnan(p_a) && std::isnan(p_b));
    else
      return p_a == p_b;
  }
  static bool IsDefault(const T& p_value) { return Equals(p_value, T{}); }
};

// A shared value asset: one value for the whole process, with change listeners. The runtime value takes
// the initial value at every load, without notification.
//
// Change rule: writing a value that is not T's default and equals the runtime value does nothing; any
// other write stores the value and then calls every OnValueChanged listener with it. So writing the
// default always notifies, even when the variable already holds it.
template <class T>
class SynchVariable : public ZlmDataAsset {
 public:
  static constexpr const char* k_tag = "SynchVariable";
  using ValueType = T;
  using Param = SynchParam<T>;

  // The change listeners, called in the order they were added. Listeners add and remove themselves here.
  MulticastDelegate<void(Param)> OnValueChanged;

  const T& Value() const { return m_runtimeValue; }
  // Writes the value through SetValue.
  void Value(Param p_value) { SetValue(p_value); }
  const T& CurrentValue() const { return m_runtimeValue; }

  const T& InitialValue() const { return m_initialValue; }
  // Sets the saved initial value (content and tests); the runtime value is untouched until the next load.
  void SetInitialValue(Param p_value) { m_initialValue = p_value; }

  // Before the asset is saved: nothing to do.
  virtual void OnBeforeSerialize() {}

  static void Describe(Engine::FieldList<SynchVariable>& p_fields) {
    p_fields.Field("m_initialValue", &SynchVariable::m_initialValue);
  }

 protected:
  virtual void SetValue(Param p_value) {
    if (!SynchTraits<T>::IsDefault(p_value) && SynchTraits<T>::Equals(p_value, m_runtimeValue)) return;
    m_runtimeValue = p_value;
    OnValueChanged(m_runtimeValue);
  }

  void OnAfterLoad() override { m_runtimeValue = m_initialValue; }

  T m_initialValue{};
  T m_runtimeValue{};
};

// Editor debug members of the plain variables: a value to push with DebugSetValue, and with d_autoUpdate
// the editor-edit hook pushes it whenever it is edited.
template <class TBase>
class DebugSetVariable : public TBase {
 public:
  using T = typename TBase::ValueType;

  void DebugSetValue() { this->SetValue(d_value); }
  // Runs when the debug value is edited in an editor.
  void OnEditorEdit() {
    if (d_autoUpdate) DebugSetValue();
  }

  T d_value{};
  bool d_autoUpdate = false;
};

}  // namespace Zelmor
