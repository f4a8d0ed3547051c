// Placing the skinned form in the centre of its monitor the first time it shows, and its drop
// shadow as a class style.
#include "skin/draw/PlatformChecks.h"
#include "skin/data/Geometry.h"
#include "skin/forms/SkinnedForm.h"
#include "win32/Windows.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;

TPoint TspSkinnedForm::GetPositionInMonitor(int l, int t, int w, int h) const {
  if (PositionInMonitor == sppDefault) return TPoint{l, t};
  const TRect area = SPUtils::GetMonitorWorkArea(ownerForm_->HandleAllocated() ? ownerForm_->Handle() : nullptr,
                                                 PositionInMonitor == sppDesktopCenter);
  return TPoint{area.left + RectWidth(area) / 2 - w / 2, area.top + RectHeight(area) / 2 - h / 2};
}

void TspSkinnedForm::ApplyPositionInMonitor() {
  if (PositionInMonitor == sppDefault) return;
  const int w = ownerForm_->Width(), h = ownerForm_->Height();
  const TPoint p = GetPositionInMonitor(ownerForm_->Left(), ownerForm_->Top(), w, h);
  ownerForm_->SetBounds(p.x, p.y, w, h);
}

void TspSkinnedForm::FirstPlacementOnShow() {
  if (!states_.FirstPlacementPending()) return;
  if (PositionInMonitor == sppDefault) {
    states_.TakeFirstPlacement();
    return;
  }
  // A form shown minimized or maximized is placed when it first comes back to normal.
  if (states_.State() != wsNormal || ownerForm_->WindowState() != wsNormal) return;
  states_.TakeFirstPlacement();
  ApplyPositionInMonitor();
}

void TspSkinnedForm::EnableShadow(bool enable, bool reshow) {
  if (!SPUtils::CheckW2KWXP() || enable == shadow_) return;
  shadow_ = enable;
  // The style belongs to the form's window class, which exists once the window does.
  ownerForm_->HandleNeeded();
  const bool shown = reshow && ownerForm_->Visible();
  if (shown) ownerForm_->Hide();
  HWND window = ownerForm_->Handle();
  const DWORD style = GetClassLong(window, GCL_STYLE);
  SetClassLong(window, GCL_STYLE, LONG(enable ? (style | CS_DROPSHADOW) : (style & ~DWORD(CS_DROPSHADOW))));
  if (shown) ownerForm_->Show();
}
