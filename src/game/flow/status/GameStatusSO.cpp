/*
 * Maps each player status to a fixed text; a value outside the enumerators leaves the switch and
 * also gives "Unknow".
 */
#include "game/flow/status/GameStatusSO.h"

namespace Tarvo {

const char* PlayerStatusText(TarvoPlayerStatus p_status) {
  switch (p_status) {
    case TarvoPlayerStatus::Offline:
      return "Offline";
    case TarvoPlayerStatus::Online:
      return "Online";
    case TarvoPlayerStatus::InGame:
      return "In game";
    case TarvoPlayerStatus::Unknow:
      break;
  }
  return "Unknow";
}

}  // namespace Tarvo
