// Switches, frame animations and user objects.
#include "skin/forms/SkinSwitchObjects.h"

#include <algorithm>

#include "skin/data/Geometry.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Bitmap.h"

using SPUtils::IsNullRect;
using SPUtils::RectHeight;
using SPUtils::RectWidth;

// ---- Switch ----

void TspSkinSwitchObject::SetState(TSwitchState state) {
  // Stores the state, repaints and then tells the form, in that order, so a handler of the change
  // event meets a switch already redrawn. There is no comparison with the old state: setting swsOn
  // twice raises the event twice.
  FSwitchState = state;
  FIsActive = state == swsOn;
  Redraw();
  skinForm_->SwitchChangeStateEvent(IDName, state);
}

// The quiet counterpart of SetState: no repaint and no event, so the new state shows with the next
// paint. Switching on also puts the morph factor straight to 1.0.
void TspSkinSwitchObject::SimpleSetState(TSwitchState state) {
  FSwitchState = state;
  FIsActive = state == swsOn;
  if (FIsActive) FMorphFactor = 1.0;
}

// The switch toggles on the press, not on the release, and the change event has gone out before
// the base class sees the press.
void TspSkinSwitchObject::MouseDown(int x, int y, TMouseButton button) {
  if (button == mbLeft) SetState(FSwitchState == swsOn ? swsOff : swsOn);
  TspActiveSkinObject::MouseDown(x, y, button);
}

// Hovering is only noted. FIsActive stays tied to the switch state, so the mouse cannot make an
// off switch look on.
void TspSkinSwitchObject::MouseEnter() { NoteHover(true); }

void TspSkinSwitchObject::MouseLeave() { NoteHover(false); }

// ---- Animation ----

TspSkinAnimateObject::TspSkinAnimateObject(TspSkinnedForm* form, const TspDataSkinAnimate* record)
    : TspActiveSkinObject(form, record),
      countframes(AnimateRecord().countframes),
      buttonstyle(AnimateRecord().buttonstyle),
      command(AnimateRecord().command) {
  morphing = false;
}

// Never below 25, the amount ChangeFrame adds per step; a record with 0 therefore advances one
// frame on every step.
int TspSkinAnimateObject::TimerInterval() const { return std::max(AnimateRecord().timerinterval, 25); }

void TspSkinAnimateObject::Draw(TCanvas* canvas, bool update) {
  const TspDataSkinAnimate& rec = AnimateRecord();
  // The restore set is used only when the record has a restorerect and the command's restore state
  // holds. All four rectangles change over together, so normal, active, down and inactive images
  // belong to the same set.
  const bool restore = !IsNullRect(rec.restorerect) && TspSkinStdButtonObject::RestoreStateOf(skinForm_, command);
  const TRect& normal = restore ? rec.restorerect : skinrect;
  const TRect& active = restore ? rec.restoreactiverect : activeskinrect;
  const TRect& down = restore ? rec.restoredownrect : rec.downskinrect;
  const TRect& inactive = restore ? rec.restoreinactiverect : rec.inactiveskinrect;
  // Frames, pressed and inactive images lie in the active picture; without it the normal image shows.
  if (!FActiveBitmap || FActiveBitmap->Empty()) {
    if (update) CopyImage(canvas, formPicture_, skinrect);
    return;
  }
  // Frames lie side by side from active.left, each the size of the normal image and numbered from
  // 1. With a width of 20 and active.left at 100, frame 3 covers 140 to 160.
  const int w = RectWidth(normal), h = RectHeight(normal);
  auto frame = [&](int n) {
    return TRect{active.left + w * (n - 1), active.top, active.left + w * n, active.top + h};
  };
  if (FMenuShowing) {
    if (!IsNullRect(down)) {
      CopyImage(canvas, FActiveBitmap, down);
    } else {
      // Without a down image the last frame stands for the open menu. The index is really moved
      // there, so a later backward run starts from the end of the strip.
      FFrameIndex = countframes;
      CopyImage(canvas, FActiveBitmap, frame(countframes));
    }
    return;
  }
  // The order of the tests is the priority: an inactive form wins over a press, and a press shows
  // only while the mouse is inside; otherwise the current frame is drawn.
  if (!skinForm_->GetFormActive() && !IsNullRect(inactive))
    CopyImage(canvas, FActiveBitmap, inactive);
  else if (FPressed && FMouseInside && !IsNullRect(down))
    CopyImage(canvas, FActiveBitmap, down);
  else
    CopyImage(canvas, FActiveBitmap, frame(FFrameIndex));
}

// Wraps only in the running direction: with 5 frames, 6 becomes 1 going forward and 0 becomes 5
// going backward.
void TspSkinAnimateObject::SetFrame(int index) {
  if (FForward && index > countframes) index = 1;
  if (!FForward && index < 1) index = countframes;
  FFrameIndex = index;
  skinForm_->DrawSkinObject(this);
}

// False means there is nothing to animate at present. A press with a down image holds the
// animation, as Draw would show that image instead of a frame.
bool TspSkinAnimateObject::AnimationStep() {
  if (!FIsActive || (FPressed && !IsNullRect(AnimateRecord().downskinrect))) return false;
  ChangeFrame();
  return true;
}

void TspSkinAnimateObject::ChangeFrame() {
  // A strip without frames has nothing to run through: it would keep the timer going for ever.
  if (countframes < 1) {
    FIsActive = false;
    return;
  }
  // Counts time in steps of 25 and starts from 25. With an interval of 100, three steps raise it
  // to 100 and the fourth changes the frame, so a frame lasts four steps.
  if (elapsed_ < TimerInterval()) {
    elapsed_ += 25;
    return;
  }
  if (FForward) {
    SetFrame(FFrameIndex + 1);
    // A forward run ends on the last frame unless the record asks for a cycle; a backward run ends
    // on frame 1 in either case.
    if (!AnimateRecord().cycle && FFrameIndex == countframes) FIsActive = false;
  } else {
    SetFrame(FFrameIndex - 1);
    if (FFrameIndex == 1) FIsActive = false;
  }
  elapsed_ = 25;
}

void TspSkinAnimateObject::Start() {
  elapsed_ = 25;
  FFrameIndex = 1;
  FIsActive = true;
  skinForm_->ObjectHost().StartAnimateTimer();
}

void TspSkinAnimateObject::Stop() {
  SetFrame(1);
  FIsActive = false;
  elapsed_ = 25;
}

void TspSkinAnimateObject::Hover(bool inside) {
  if (buttonstyle) {
    // Runs forward while hovered and back once the mouse has gone.
    FIsActive = true;
    // Only the direction turns; the frame index stays, so a run reversed halfway goes back from
    // the frame it had reached.
    FForward = inside;
    if (!FPressed || IsNullRect(AnimateRecord().downskinrect))
      skinForm_->ObjectHost().StartAnimateTimer();
    else
      skinForm_->DrawSkinObject(this);
  }
  NoteHover(inside);
}

void TspSkinAnimateObject::MouseEnter() { Hover(true); }

void TspSkinAnimateObject::MouseLeave() {
  // A leave without a matching enter is ignored; otherwise it would set off a backward run.
  if (FMouseInside) Hover(false);
}

void TspSkinAnimateObject::MouseDown(int x, int y, TMouseButton button) {
  TspActiveSkinObject::MouseDown(x, y, button);
  if (!IsNullRect(AnimateRecord().downskinrect) && button == mbLeft) {
    // While the down image shows, the index waits at the last frame, so the animation started on
    // release goes on from there.
    FFrameIndex = countframes;
    FPressed = true;
    skinForm_->DrawSkinObject(this);
  }
  // The system menu opens on the press; every other command waits for the release in MouseUp,
  // which tests for the opposite.
  if (command == cmSysMenu && buttonstyle && FMouseInside && button == mbLeft) DoCommand();
}

void TspSkinAnimateObject::MouseUp(int x, int y, TMouseButton button) {
  TspActiveSkinObject::MouseUp(x, y, button);
  if (FMenuShowing) return;
  if (!IsNullRect(AnimateRecord().downskinrect) && button == mbLeft) {
    FPressed = false;
    skinForm_->DrawSkinObject(this);
    skinForm_->ObjectHost().StartAnimateTimer();
  }
  if (command != cmSysMenu && buttonstyle && FMouseInside && button == mbLeft) DoCommand();
}

void TspSkinAnimateObject::DblClick() {
  if (command == cmSysMenu) skinForm_->OwnerForm()->Close();
}

void TspSkinAnimateObject::DoCommand() {
  switch (command) {
    case cmSysMenu:
      // Fetched anew for each opening, whereas cmDefault uses the menu item already linked and
      // does nothing without one.
      FLinkedMenuItem = skinForm_->GetSystemMenu();
      TrackMenu();
      break;
    case cmDefault:
      if (FLinkedMenuItem) TrackMenu();
      break;
    default: TspSkinStdButtonObject::RunCommand(skinForm_, command); break;
  }
}

void TspSkinAnimateObject::TrackMenu() {
  if (!FLinkedMenuItem || FLinkedMenuItem->Count() == 0) return;
  // Set before the popup so that a repaint while the menu is up takes the menu branch of Draw, and
  // so that MouseUp ignores the release. An empty menu has returned before this point.
  FMenuShowing = true;
  skinForm_->PopupObjectMenu(FLinkedMenuItem, ObjectRect, FMenuUpward);
}

// ---- User object ----

void TspUserObject::Draw(TCanvas* canvas, bool) { skinForm_->PaintEvent(IDName, canvas, ObjectRect); }
