// The power-off fake of the tests.
#include "win32/PowerOffService.h"

namespace platform {

PowerOffAnswer RecordingPowerOff::PowerOff() {
  ++requests;
  if (fail) return {false, reason};
  return {true, {}};
}

}  // namespace platform
