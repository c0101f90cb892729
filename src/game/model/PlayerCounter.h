#pragma once

#include "common/variables/Variables.h"

namespace Zelmor {
class Event;
}

namespace Tarvo {

class PlayerSO;

// A player's coin, shield or points counter. Never below 0; every SetValue raises
// [old value, new value, owner] on the change event, also when the value did not change.
class PlayerCounter : public Zelmor::IntVariable {
 public:
  static constexpr const char* k_tag = "PlayerCounter";

  // Raised on every SetValue.
  Zelmor::Event* m_eventOnChange = nullptr;

  static void Describe(Zelmor::Engine::FieldList<PlayerCounter>& p_fields);

  void SetValue(int p_value) override;
  // Stores the clamped value with no notification and no event.
  void SilentSetValue(int p_value);

  Zelmor::Event* EventOnChange() const { return m_eventOnChange; }
  PlayerSO* Owner() const { return m_owner; }
  void SetOwner(PlayerSO* p_owner) { m_owner = p_owner; }

 private:
  PlayerSO* m_owner = nullptr;
};

}  // namespace Tarvo
