// The ways a press held on a skinned control ends without its release reaching the control, for
// the tests of the controls that hold a press (the bars, the up/down, the spin edit).
#pragma once

#include <functional>
#include <vector>

#include "vcl/ControlMessages.h"
#include "vcl/Controls.h"

namespace skintest {

struct PressEnd {
  const char* what;
  std::function<void()> end;
};

// Another window takes the mouse, the mode is cancelled, a press starts on `other`, `control` is
// disabled, `control` is hidden. A test makes `control` enabled and visible again before each.
inline std::vector<PressEnd> PressEnds(TWinControl* control, TWinControl* other) {
  const auto pressOnOther = reinterpret_cast<LPARAM>(static_cast<TControl*>(other));
  return {
      {"capture taken", [other] { SetCapture(other->Handle()); }},
      {"cancel mode", [control] { SendMessage(control->Handle(), WM_CANCELMODE, 0, 0); }},
      {"a press on another control", [control, pressOnOther] { control->Perform(CM_CANCELMODE, 0, pressOnOther); }},
      {"disabled", [control] { control->SetEnabled(false); }},
      {"hidden", [control] { control->SetVisible(false); }},
  };
}

}  // namespace skintest
