#pragma once

#include "common/Singleton.h"

namespace Tarvo {

// An empty scene singleton kept for the beta builds; it has no behaviour.
class BetaController : public Zelmor::Singleton<BetaController> {
 public:
  static constexpr const char* k_tag = "BetaController";
};

}  // namespace Tarvo
