#pragma once

#include <string>

#include "common/variables/SynchVariable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace Zelmor {

class BoolVariable : public SynchVariable<bool> {
 public:
  // Value = not the runtime value.
  virtual void ToggleValue() { Value(!m_runtimeValue); }

  static void Describe(Engine::FieldList<BoolVariable>& p_fields) { p_fields.Base<SynchVariable<bool>>(); }
};

// A 16-bit character.
class CharVariable : public SynchVariable<char16_t> {
 public:
  void DebugSetValue() { SetValue(d_value); }

  char16_t d_value = u'0';

  static void Describe(Engine::FieldList<CharVariable>& p_fields) {
    p_fields.Base<SynchVariable<char16_t>>();
    p_fields.Field("d_value", &CharVariable::d_value);
  }
};

class FloatVariable : public DebugSetVariable<SynchVariable<float>> {
 public:
  static void Describe(Engine::FieldList<FloatVariable>& p_fields) {
    p_fields.Base<SynchVariable<float>>();
    p_fields.Field("d_value", &FloatVariable::d_value);
    p_fields.Field("d_autoUpdate", &FloatVariable::d_autoUpdate);
  }
};

class IntVariable : public DebugSetVariable<SynchVariable<int>> {
 public:
  static void Describe(Engine::FieldList<IntVariable>& p_fields) {
    p_fields.Base<SynchVariable<int>>();
    p_fields.Field("d_value", &IntVariable::d_value);
    p_fields.Field("d_autoUpdate", &IntVariable::d_autoUpdate);
  }
};

// A text. There is no "no text" apart from the empty text: the empty text is the default, so writing ""
// always notifies (as writing no text would), and writing a non-empty text equal by content to the
// runtime value notifies nothing.
class StringVariable : public DebugSetVariable<SynchVariable<std::string>> {
 public:
  static void Describe(Engine::FieldList<StringVariable>& p_fields) {
    p_fields.Base<SynchVariable<std::string>>();
    p_fields.Field("d_value", &StringVariable::d_value);
    p_fields.Field("d_autoUpdate", &StringVariable::d_autoUpdate);
  }
};

// A scene object; a destroyed one reads as none.
class SceneObjectVariable : public SynchVariable<Engine::Ref<Engine::SceneObject>> {};

// A scene component; a destroyed one reads as none.
class BehaviourVariable : public SynchVariable<Engine::Ref<Engine::Component>> {};

}  // namespace Zelmor
