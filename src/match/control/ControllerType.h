#pragma once

#include <cstdint>

namespace Tarvo {

// Who controls a side.
enum class ControllerType : int32_t {
  Unknow = 0,
  LocalHuman = 1,
  DistantHuman = 2,
  IA = 3,
};

// A brain that says who sits on its side; the player controller asks its brain through this.
class IControllerTyped {
 public:
  virtual ~IControllerTyped() = default;
  virtual ControllerType CtrlType() const = 0;
};

}  // namespace Tarvo
