#pragma once

#include "game/model/ObelonElement.h"
#include "game/model/TarvoContainer.h"

namespace Tarvo {

// Box monuments and the monuments offered in the draft.
class ObelonsContainer : public TarvoContainer<ObelonElement> {
 public:
  static constexpr const char* k_tag = "ObelonsContainer";
};

// A player's monuments: hands the owner to each monument's tucked-card container.
class PlayerObelonsContainer : public ObelonsContainer {
 public:
  static constexpr const char* k_tag = "PlayerObelonsContainer";

 protected:
  void OnNewObject(ObelonElement* p_obelon) override;
  void OnObjectRemoved(ObelonElement* p_obelon) override;
};

}  // namespace Tarvo
