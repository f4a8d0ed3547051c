// The skinned form's own window states: minimizing to an icon row or with the application,
// maximizing into the monitor, restoring to the recorded bounds, and rolling up to the caption.
#include <algorithm>

#include "SkinnedFormOf.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinMessages.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinRegion.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Bitmap.h"
#include "win32/Gdi.h"
#include "win32/Screen.h"
#include "win32/Windows.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;

using SkinForms::SkinnedFormOf;

namespace {

// Moves the form between its normal, minimized, maximized and rolled-up states. SetWindowState
// records the new state in states_ and then calls DoMinimize, DoMaximize or DoNormalize; the
// bounds saved before the form is shrunk or enlarged are what DoNormalize later puts back. Rolling
// up runs beside this with its own saved height, and SetRollUpState chooses between shrinking the
// framed window and switching to the skin's roll-up picture. In both cases the old size must be
// recorded before the form is resized, or there is nothing correct to return to.
bool IsMainForm(const TForm* form) { return Application && Application->MainForm() == form; }

MONITORINFO MonitorOf(const TRect& bounds) {
  MONITORINFO info{};
  const RECT r(bounds);
  GetMonitorInfo(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info);
  return info;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

void TspSkinnedForm::SetWindowState(TWindowState value) {
  if (value == states_.State()) return;
  // The old state is kept because LeaveMaximized needs it after states_ has already been changed.
  const TWindowState old = states_.State();
  // The main form goes down with the application and keeps its state: nothing is left to restore.
  if (!(value == wsMinimized && IsMainForm(ownerForm_))) states_.SetState(value);
  switch (value) {
    case wsMinimized: DoMinimize(); break;
    case wsMaximized:
      states_.EnterMaximized();
      DoMaximize();
      break;
    case wsNormal:
      // Unrolling comes first, so that the bounds set by DoNormalize are the last ones applied.
      if (states_.LeaveMaximized(old)) SetRollUpState(false);
      DoNormalize();
      break;
  }
  // The caption buttons show the restore look of the new state.
  RepaintFrame();
}

void TspSkinnedForm::DoMinimize() {
  if (IsMainForm(ownerForm_) || !supportNCArea_) {
    if (Application) Application->Minimize();
  } else {
    // Recorded before SetBounds, which would otherwise leave only the caption-sized bounds to
    // restore.
    states_.RememberRestoreBounds(ownerForm_->BoundsRect());
    const TPoint p = GetMinimizeCoord();
    // The form shrinks to its caption.
    ownerForm_->SetBounds(p.x, p.y, GetMinWidth(), GetMinHeight());
    if (ownerForm_->FormStyle() == fsMDIChild && Application && Application->MainForm() &&
        Application->MainForm()->HandleAllocated())
      SendMessage(Application->MainForm()->Handle(), WM_MDICHILDRESTORE, 0, 0);
  }
  if (OnMinimize) OnMinimize(this);
}

// Looks for a free slot from the bottom left, going right and then up a row. In an area of 1000 by
// 700 with a form of 300 by 30, the slots are x 0, 300 and 600 at y 670; the next would end at
// 1200, so the search goes on at 0, 640.
TPoint TspSkinnedForm::GetMinimizeCoord() {
  const int w = GetMinWidth(), h = GetMinHeight();
  // A size of 0 (a skin without a picture) would never leave a taken slot.
  const int stepX = std::max(w, 1), stepY = std::max(h, 1);
  std::vector<TForm*> others;
  TRect area{};
  if (ownerForm_->FormStyle() == fsMDIChild) {
    const TRect work = MDIWorkAreaRect();
    // An MDI child is positioned relative to its parent's client window, so the area starts at 0,
    // 0 whatever the work area's own origin.
    area = TRect{0, 0, RectWidth(work), RectHeight(work)};
    if (TForm* main = Application ? Application->MainForm() : nullptr)
      for (int i = 0; i < main->MDIChildCount(); ++i) others.push_back(main->MDIChildren(i));
  } else {
    const MONITORINFO info = MonitorOf(ownerForm_->BoundsRect());
    area = TRect{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    if (Screen)
      for (int i = 0; i < Screen->FormCount(); ++i)
        if (!Application || Screen->Forms(i) != Application->MainForm()) others.push_back(Screen->Forms(i));
  }
  auto taken = [&](int x, int y) {
    for (TForm* form : others) {
      if (form == ownerForm_ || !form->Visible()) continue;
      TspSkinnedForm* component = SkinnedFormOf(form);
      // Only an exact position counts as taken, so a minimized form that was dragged away frees
      // its slot.
      if (component && component->WindowState() == wsMinimized && form->Left() == x && form->Top() == y) return true;
    }
    return false;
  };
  int x = area.left, y = area.bottom - h;
  while (taken(x, y)) {
    x += stepX;
    if (x + w > area.right) {
      x = area.left;
      y -= stepY;
    }
    // When the rows run out above the area, the search gives up and returns to the bottom row,
    // where forms may overlap. Without this exit the loop could climb on past the top.
    if (y < area.top) {
      y = area.bottom - h;
      break;
    }
  }
  return TPoint{x, y};
}

void TspSkinnedForm::DoMaximize() {
  // Maximizing a form that is fixed already is no change of its sizing.
  sizeableTold_ = Sizeable;
  states_.RememberRestoreBounds(ownerForm_->BoundsRect());
  if (ownerForm_->FormStyle() == fsMDIChild) {
    // DoNormalize turns the mouse timer on again.
    host_.MouseTimer()->SetEnabled(false);
    TestActive(-1, -1, false);
    const TRect work = MDIWorkAreaRect();
    const int w = RectWidth(work), h = RectHeight(work);
    const bool sameSize = ownerForm_->Width() == w && ownerForm_->Height() == h;
    ownerForm_->SetBounds(0, 0, w, h);
    // Setting bounds of an unchanged size sends no size message, so the update that normally
    // follows a resize is made by hand.
    if (sameSize) UpDateForm();
    if (TForm* main = Application ? Application->MainForm() : nullptr; main && main->HandleAllocated())
      SendMessage(main->Handle(), WM_MDICHILDMAX, 0, 0);
  } else {
    const MONITORINFO info = MonitorOf(ownerForm_->BoundsRect());
    // The monitor's full rectangle also covers the task bar; the work area leaves it free.
    RECT target = MaximizeOnFullScreen ? info.rcMonitor : info.rcWork;
    MONITORINFO primary{};
    GetMonitorInfo(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);
    // Equal sizes mean that no docked bar reserves space on this monitor.
    const bool workIsMonitor = info.rcWork.right - info.rcWork.left == info.rcMonitor.right - info.rcMonitor.left &&
                               info.rcWork.bottom - info.rcWork.top == info.rcMonitor.bottom - info.rcMonitor.top;
    // A task bar that hides itself still gets the pointer at the screen's edge.
    if (workIsMonitor && SameRect(info.rcMonitor, primary.rcMonitor)) {
      // On a primary screen of 1920 by 1080 the target shrinks to 1, 1, 1919, 1079.
      ++target.left, ++target.top;
      --target.right, --target.bottom;
    }
    ownerForm_->SetBoundsRect(TRect{target.left, target.top, target.right, target.bottom});
  }
  StatusBarShowGrip(false);
  if (OnMaximize) OnMaximize(this);
}

void TspSkinnedForm::DoNormalize() {
  states_.ForgetRolledUpMaximized();
  // Without recorded bounds (a form that went down with the application) the form stays where it is.
  TRect target = states_.NormalBounds(ownerForm_->BoundsRect());
  if (supportNCArea_) {
    if (states_.TakeFirstPlacement()) {
      // Placement changes only the position: a target of 100, 50, 500, 350 moved to 0, 0 becomes
      // 0, 0, 400, 300.
      const int w = RectWidth(target), h = RectHeight(target);
      const TPoint p = FirstPlacementPosition(target.left, target.top, w, h);
      target = TRect{p.x, p.y, p.x + w, p.y + h};
    }
    const bool sameSize =
        ownerForm_->Width() == RectWidth(target) && ownerForm_->Height() == RectHeight(target);
    ownerForm_->SetBoundsRect(target);
    host_.MouseTimer()->SetEnabled(true);
    // As in DoMaximize, an unchanged size brings no resize to trigger the update.
    if (sameSize) UpDateForm();
    if (ownerForm_->HandleAllocated())
      RedrawWindow(ownerForm_->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (ownerForm_->FormStyle() == fsMDIChild && Application && Application->MainForm() &&
        Application->MainForm()->HandleAllocated())
      SendMessage(Application->MainForm()->Handle(), WM_MDICHILDRESTORE, 0, 0);
  } else {
    ownerForm_->SetBoundsRect(target);
    host_.MouseTimer()->SetEnabled(true);
  }
  // Dropped only after they have been applied, so that a later restore cannot reuse old bounds.
  states_.ForgetRestoreBounds();
  StatusBarShowGrip(true);
  if (OnRestore) OnRestore(this);
}

// Ends the maximized state without moving the form: its present bounds become the normal ones, the
// recorded bounds are dropped, and OnRestore is not called.
void TspSkinnedForm::LeaveMaximizedInPlace() {
  states_.LeaveMaximized(wsMaximized);
  states_.ForgetRolledUpMaximized();
  states_.SetState(wsNormal);
  states_.ForgetRestoreBounds();
  StatusBarShowGrip(true);
  // The caption buttons show the normal state's look.
  RepaintFrame();
}

// ---- Roll-up ----

void TspSkinnedForm::SetRollUpState(bool value) {
  if (!supportNCArea_ && !skinActive_) return;
  if (!(borderIcons_ & kspBiRollUp)) return;
  if (!states_.CanRollUp(value)) return;
  // Set before any resizing, because CreateRollUpForm2 takes its height from GetMinHeight, which
  // depends on the rolled-up state.
  states_.SetRolledUp(value);
  if (supportNCArea_) {
    if (value)
      CreateRollUpForm2();
    else
      RestoreRollUpForm2();
  } else if (skinData_->RollUpPictureBitmap->Empty()) {
    // Without a roll-up picture the form has no shape to shrink to, so the roll-up is dropped and
    // the size stays as it is.
    states_.DropRollUp();
  } else if (value) {
    // RestoreRollUpForm reads this height back, so it is taken before the picture's height
    // replaces it.
    states_.SetRollUpRestoreHeight(ownerForm_->Height());
    CreateRollUpForm();
  } else {
    RestoreRollUpForm();
  }
  if (OnChangeRollUpState) OnChangeRollUpState(this);
}

void TspSkinnedForm::CreateRollUpForm2() {
  states_.SetRollUpRestoreHeight(ownerForm_->Height());
  // While rolled up the minimum height is the frame without its client area.
  ownerForm_->SetHeight(GetMinHeight());
  RepaintFrame();
}

void TspSkinnedForm::RestoreRollUpForm2() {
  // A positive ClientHeight wins over the height recorded when rolling up; with neither, the form
  // keeps its present height.
  if (ClientHeight > 0)
    ownerForm_->SetClientHeight(ClientHeight);
  else if (states_.RollUpRestoreHeight() > 0)
    ownerForm_->SetHeight(states_.RollUpRestoreHeight());
  RepaintFrame();
}

void TspSkinnedForm::CreateRollUpForm() {
  const TspSkinData& s = *skinData_;
  TBitmap* picture = s.RollUpPictureBitmap.get();
  const int h = picture->Height();
  // The picture can widen only when there is a span between its two points; otherwise the form
  // takes the picture's exact size.
  const bool stretches = s.rollupleftpoint.x < s.rolluprightpoint.x;
  int w = picture->Width();
  if (stretches) {
    w = ownerForm_->Width();
    // With a picture 200 wide on a form of 500, dx is 300. If the points are at 40 and 160, an
    // object at 170 to 190 moves to 470 to 490, and one from 20 to 180 grows to 20 to 480.
    const int dx = w - picture->Width();
    for (auto& object : host_.Objects()) {
      if (!object->rollup) continue;
      TRect r = object->skinrect;
      if (r.left >= s.rolluprightpoint.x) {
        r.left += dx;
        r.right += dx;
      } else if (s.rollupleftpoint.x < r.left) {
        // Between the two points: it keeps its place.
      } else if (r.right >= s.rolluprightpoint.x) {
        r.right += dx;
      }
      object->ObjectRect = r;
    }
  }
  TestActive(-1, -1, true);
  // Both timers rest while objects, controls and size are changing, so that neither works on a
  // half-changed layout.
  host_.MouseTimer()->SetEnabled(false);
  host_.MorphTimer()->SetEnabled(false);
  // RestoreRollUpForm shows these controls again, so the two calls must stay paired.
  states_.HideControls(*ownerForm_);
  if (stretches)
    ownerForm_->SetHeight(h);
  else
    ownerForm_->SetBounds(ownerForm_->Left(), ownerForm_->Top(), w, h);
  TakeFormSize();
  SetRollUpFormRegion();
  if (ownerForm_->HandleAllocated()) ownerForm_->Invalidate();
  host_.MouseTimer()->SetEnabled(true);
  host_.MorphTimer()->SetEnabled(true);
}

void TspSkinnedForm::RestoreRollUpForm() {
  TestActive(-1, -1, true);
  host_.MouseTimer()->SetEnabled(false);
  host_.MorphTimer()->SetEnabled(false);
  states_.ShowHiddenControls(*ownerForm_);
  if (CanScale() && states_.RollUpRestoreHeight() > 0) ownerForm_->SetHeight(states_.RollUpRestoreHeight());
  CheckSize();
  TakeFormSize();
  ClientResized();
  if (ownerForm_->HandleAllocated()) ownerForm_->Invalidate();
  host_.MouseTimer()->SetEnabled(true);
  host_.MorphTimer()->SetEnabled(true);
}

void TspSkinnedForm::SetRollUpFormRegion() {
  const TspSkinData& s = *skinData_;
  TBitmap* mask = s.RollUpMaskBitmap.get();
  if (mask->Empty()) {
    // The check avoids a needless window redraw when there is no region to remove.
    if (hasRegion_) SetRegion(nullptr);
    return;
  }
  TBitmap widened;
  TBitmap* source = mask;
  if (s.rollupleftpoint.x < s.rolluprightpoint.x) {
    // The ends keep their width and the middle fills the rest: a mask 200 wide with points at 40
    // and 160 keeps 40 at each end, so on a form of 500 the middle becomes 420.
    SPUtils::CreateHSkinImage(s.rollupleftpoint.x, mask->Width() - s.rolluprightpoint.x, &widened, mask,
                              TRect{0, 0, mask->Width(), mask->Height()}, ownerForm_->Width(), mask->Height(), false);
    source = &widened;
  }
  RGNDATA* data = nullptr;
  const int size = SPUtils::CreateRgnFromBmp(source, 0, 0, data);
  // A mask that yields no region data leaves the window's current region in place.
  if (size == 0) return;
  HRGN region = ExtCreateRegion(nullptr, DWORD(size), data);
  // ExtCreateRegion has made its own copy by now, so the data is released whether or not it
  // succeeded.
  SPUtils::FreeRgnData(data);
  if (region) SetRegion(region);
}

// ---- Links to placement and the MDI work area ----

TPoint TspSkinnedForm::FirstPlacementPosition(int left, int top, int width, int height) {
  return GetPositionInMonitor(left, top, width, height);
}

TRect TspSkinnedForm::MDIWorkAreaRect() const {
  TRect r{};
  GetMDIWorkArea(r);
  return r;
}
