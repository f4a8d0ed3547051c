// Magnetic snapping: a form moved near an edge of its work area sticks to it until the cursor
// pulls it more than MagneticSize away.
#include "skin/draw/PlatformChecks.h"
#include "skin/forms/SkinnedForm.h"
#include "win32/Input.h"
#include "win32/Windows.h"

void TspSkinnedForm::ClearMagnetStuck() { magnet_.Clear(); }

void TspSkinnedForm::RememberMagnetCursor() {
  POINT cursor{};
  GetCursorPos(&cursor);
  magnet_.RememberCursor(TPoint{cursor.x, cursor.y});
}

void TspSkinnedForm::DoMagnetic(int& l, int& t, int w, int h) {
  POINT cursor{};
  GetCursorPos(&cursor);
  DoMagneticAt(l, t, w, h, TPoint{cursor.x, cursor.y});
}

void TspSkinnedForm::DoMagneticAt(int& l, int& t, int w, int h, TPoint cursor) {
  TRect area;
  if (IsMDIChild()) {
    // GetMDIWorkArea leaves its argument alone when there is no main form, so Snap then gets these
    // zeros.
    area = TRect{0, 0, 0, 0};
    GetMDIWorkArea(area);
    if (TForm* main = Application ? Application->MainForm() : nullptr) {
      // The work area comes in the main form's client coordinates, but the cursor is in screen
      // ones: an area starting at 0,40 in a client whose origin is 300,200 becomes one starting at
      // 300,240.
      const TPoint origin = main->ClientToScreen(TPoint{0, 0});
      area = TRect{area.left + origin.x, area.top + origin.y, area.right + origin.x, area.bottom + origin.y};
    }
  } else {
    area = SPUtils::GetMonitorWorkArea(ownerForm_->HandleAllocated() ? ownerForm_->Handle() : nullptr, true);
  }
  magnet_.Snap(l, t, w, h, cursor, area, MagneticSize);
}

void TspSkinnedForm::SnapPlacement(int& l, int& t, int w, int h, TPoint cursor) {
  // DoMagneticAt works in screen coordinates, so the parent's origin is added before and taken off
  // after: with the origin at 300, a left of 5 is snapped as 305 and a result of 300 comes back as
  // 0. Without a parent the origin stays 0.
  HWND parent = ownerForm_->HandleAllocated() ? GetParent(ownerForm_->Handle()) : nullptr;
  POINT origin{0, 0};
  if (parent) ClientToScreen(parent, &origin);
  l += origin.x, t += origin.y;
  DoMagneticAt(l, t, w, h, cursor);
  l -= origin.x, t -= origin.y;
}

void TspSkinnedForm::MagneticMoving(TMessage& message) {
  // The move loop proposes the place in the parent's coordinates.
  auto* r = reinterpret_cast<RECT*>(message.LParam);
  int l = r->left, t = r->top;
  // The size is taken before snapping and used to rebuild the rectangle, so snapping moves the
  // form and never resizes it.
  const int w = r->right - r->left, h = r->bottom - r->top;
  POINT cursor{};
  GetCursorPos(&cursor);
  SnapPlacement(l, t, w, h, TPoint{cursor.x, cursor.y});
  *r = RECT{l, t, l + w, t + h};
}
