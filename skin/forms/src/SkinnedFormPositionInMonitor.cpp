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
  const TRect area = SPUtils::GetMonitorWorkArea(FOwnerForm->HandleAllocated() ? FOwnerForm->Handle() : nullptr,
                                                 PositionInMonitor == sppDesktopCenter);
  return TPoint{area.left + RectWidth(area) / 2 - w / 2, area.top + RectHeight(area) / 2 - h / 2};
}

void TspSkinnedForm::ApplyPositionInMonitor() {
  if (PositionInMonitor == sppDefault) return;
  const int w = FOwnerForm->Width(), h = FOwnerForm->Height();
  const TPoint p = GetPositionInMonitor(FOwnerForm->Left(), FOwnerForm->Top(), w, h);
  FOwnerForm->SetBounds(p.x, p.y, w, h);
}

void TspSkinnedForm::FirstPlacementOnShow() {
  if (!FFirstPlacement) return;
  if (PositionInMonitor == sppDefault) {
    FFirstPlacement = false;
    return;
  }
  // A form shown minimized or maximized is placed when it first comes back to normal.
  if (FSkinWindowState != wsNormal || FOwnerForm->WindowState() != wsNormal) return;
  FFirstPlacement = false;
  ApplyPositionInMonitor();
}

void TspSkinnedForm::EnableShadow(bool enable, bool reshow) {
  if (!SPUtils::CheckW2KWXP() || enable == FShadow) return;
  FShadow = enable;
  // The style belongs to the form's window class, which exists once the window does.
  FOwnerForm->HandleNeeded();
  const bool shown = reshow && FOwnerForm->Visible();
  if (shown) FOwnerForm->Hide();
  HWND window = FOwnerForm->Handle();
  const DWORD style = GetClassLong(window, GCL_STYLE);
  SetClassLong(window, GCL_STYLE, LONG(enable ? (style | CS_DROPSHADOW) : (style & ~DWORD(CS_DROPSHADOW))));
  if (shown) FOwnerForm->Show();
}
