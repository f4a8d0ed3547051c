// What a transparent control shows through.
#include "skin/draw/ParentImage.h"

#include "skin/data/Geometry.h"
#include "vcl/Forms.h"
#include "win32/Gdi.h"
#include "win32/Rects.h"
#include "win32/ScopedSaveDC.h"

namespace SPUtils {

namespace {

// Sets a control's paint-copy flag for its lifetime.
class PaintCopy {
 public:
  explicit PaintCopy(TControl* control) : control_(control) {
    TControlState state = control_->ControlState();
    state.Include(csPaintCopy);
    control_->SetControlState(state);
  }
  ~PaintCopy() {
    TControlState state = control_->ControlState();
    state.Exclude(csPaintCopy);
    control_->SetControlState(state);
  }
  // A copy would clear the flag when destroyed, while the original still needs it.
  PaintCopy(const PaintCopy&) = delete;
  PaintCopy& operator=(const PaintCopy&) = delete;

 private:
  TControl* control_;
};

// An MDI form's background belongs to its client window, so the erase goes there. A parent with
// its own background painter is asked directly. Others get an erase message, and those that are
// not forms also paint their window content.
void PaintParentBackground(TWinControl* parent, HDC dc) {
  auto* form = dynamic_cast<TForm*>(parent);
  if (form && form->FormStyle() == fsMDIForm) {
    SendMessage(form->ClientHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  } else if (auto* painter = dynamic_cast<TspParentBackgroundPainter*>(parent)) {
    painter->PaintBG(dc);
  } else {
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (!dynamic_cast<TCustomForm*>(parent)) parent->PaintWindow(dc);
  }
}

void ParentImage(TControl* control, int dx, int dy, TCanvas* dest) {
  if (!control || !dest) return;
  TWinControl* parent = control->Parent();
  if (!parent) return;
  HDC dc = dest->Handle();
  // Held to the end of the function, so the parent's flag is also set while the siblings paint.
  PaintCopy parentCopy(parent);
  {
    // Restored before the loop, or the siblings' offsets would add to this one.
    platform::ScopedSaveDC saved(dc);
    // A control at Left 30 with dx 5 shifts the origin by -35, so the parent's column 35 lands on
    // column 0 of dest.
    OffsetViewportOrgEx(dc, -control->Left() - dx, -control->Top() - dy, nullptr);
    const TRect client = parent->ClientRect();
    IntersectClipRect(dc, 0, 0, RectWidth(client), RectHeight(client));
    PaintParentBackground(parent, dc);
  }
  const TRect bounds = control->BoundsRect();
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* sibling = parent->Controls(i);
    if (sibling == control) break;  // only the controls beneath it
    // Windowed siblings are left out, as are hidden ones.
    if (dynamic_cast<TWinControl*>(sibling) || !sibling->Visible()) continue;
    const TRect r = sibling->BoundsRect();
    TRect overlap;
    // Tested against the whole control, even when only a part of it was asked for.
    if (!IntersectRect(&overlap, &r, &bounds)) continue;
    PaintCopy siblingCopy(sibling);
    platform::ScopedSaveDC saved(dc);
    OffsetViewportOrgEx(dc, r.left - control->Left() - dx, r.top - control->Top() - dy, nullptr);
    IntersectClipRect(dc, 0, 0, RectWidth(r), RectHeight(r));
    sibling->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  }
}

}  // namespace

void GetParentImage(TControl* Control, TCanvas* Dest) { ParentImage(Control, 0, 0, Dest); }

// Only R's top-left counts here; its size does not limit what is painted.
void GetParentImageRect(TControl* Control, const TRect& R, TCanvas* Dest) {
  ParentImage(Control, R.left, R.top, Dest);
}

}  // namespace SPUtils
