// The power-off fake of the tests.
#include "win32/PowerOffService.h"

namespace platform {

bool RecordingPowerOff::PowerOff() {
  ++requests;
  return !fail;
}

}  // namespace platform
