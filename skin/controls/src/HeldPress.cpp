// The repeat timer and the end of a held press shared by the skinned bars and the up/down.
#include "skin/controls/HeldPress.h"

#include "vcl/ControlMessages.h"
#include "win32/Input.h"

namespace SkinControls {

void TspRepeatTimer::Start(unsigned interval) {
  if (!control_.HandleAllocated()) return;
  SetTimer(control_.Handle(), kId, interval, nullptr);
  running_ = true;
}

void TspRepeatTimer::Kill() {
  if (running_ && control_.HandleAllocated()) KillTimer(control_.Handle(), kId);
  running_ = false;
}

bool TspPressWatch::Ends(const TMessage& message, const TControl* control) const {
  switch (message.Msg) {
    case WM_CAPTURECHANGED:
      return !releasing_;
    case CM_CANCELMODE:
      return message.LParam != reinterpret_cast<LPARAM>(control);
    case WM_CANCELMODE:
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
      return true;
    default:
      return false;
  }
}

bool TspPressWatch::CanEnd(UINT msg) {
  return msg == WM_CAPTURECHANGED || msg == CM_CANCELMODE || msg == WM_CANCELMODE || msg == CM_VISIBLECHANGED ||
         msg == CM_ENABLEDCHANGED;
}

}  // namespace SkinControls
