// The drop-down tracking of the skinned combo boxes: the face's button state, the drag from the
// face into the open list under the combo's capture, auto-scroll past the list's ends and the
// release that ends the drag wherever it is delivered.
#include "skin/boxctrls/DropDownTracker.h"

#include <algorithm>

#include "BoxGeometry.h"
#include "skin/boxctrls/ListBox.h"
#include "skin/controls/ScrollBar.h"
#include "skin/draw/PlatformChecks.h"
#include "vcl/ControlInput.h"
#include "vcl/ControlMessages.h"
#include "win32/ListBox.h"

using SkinBoxCtrls::detail::Contains;

namespace {

constexpr UINT_PTR kScrollTimer = 1;
constexpr UINT kScrollStepMs = 25;

}  // namespace

void TspDropDownTracker::Attach(TspSkinCustomListBox* popup, std::function<void(bool)> onRelease,
                                std::function<void(TMessage&)> afterListMessage) {
  popup_ = popup;
  onRelease_ = std::move(onRelease);
  afterListMessage_ = std::move(afterListMessage);
  TspListBox* inner = popup->ListBox();
  inner->SetTabStop(false);
  inner->OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
    const int index = popup_->ListBox()->ItemAtPos(TPoint{x, y}, true);
    if (index != -1 && index != popup_->ItemIndex()) popup_->SetItemIndex(index);
  };
  oldListWindowProc_ = inner->WindowProc;
  inner->WindowProc = [this](TMessage& message) { ListWindowProc(message); };
}

void TspDropDownTracker::Detach() {
  StopTimer();
  if (popup_ && popup_->ListBox()) {
    popup_->ListBox()->WindowProc = oldListWindowProc_;
    popup_->ListBox()->OnMouseMove = nullptr;
  }
  afterListMessage_ = nullptr;
}

void TspDropDownTracker::Forget(const TComponent* component) {
  if (component == popup_) popup_ = nullptr;
}

bool TspDropDownTracker::IsPopupVisible() const { return popup_ && popup_->Visible(); }

bool TspDropDownTracker::CanCancelDropDown() const {
  if (!IsPopupVisible()) return false;
  POINT p;
  GetCursorPos(&p);
  const TPoint local = control_.ScreenToClient(TPoint{p.x, p.y});
  return !Contains(Rect(0, 0, control_.Width(), control_.Height()), local.x, local.y);
}

bool TspDropDownTracker::IsTimer(const TMessage& message) { return message.Msg == WM_TIMER; }

bool TspDropDownTracker::IsCancelMode(const TMessage& message) { return message.Msg == CM_CANCELMODE; }

void TspDropDownTracker::CancelFrom(const TControl* sender) {
  if (CancelsFrom(sender)) closeUp_();
}

bool TspDropDownTracker::CancelsFrom(const TControl* sender) const {
  if (!sender) return true;
  if (sender == &control_ || sender == popup_) return false;
  if (popup_ && (sender == popup_->ListBox() || sender == popup_->ScrollBar() || sender == popup_->HScrollBar()))
    return false;
  return true;
}

bool TspDropDownTracker::OpenListTakes(WORD key) {
  switch (key) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      return true;
    default:
      return false;
  }
}

bool TspDropDownTracker::AnswerKeyQuery(TMessage& message) const {
  if (message.Msg == WM_GETDLGCODE) {
    message.Result = DLGC_WANTARROWS;
    return true;
  }
  if (message.Msg == CM_POPUPKEY) {
    message.Result = IsPopupVisible() && OpenListTakes(WORD(message.WParam)) ? 1 : 0;
    return true;
  }
  if (message.Msg != CM_WANTSPECIALKEY) return false;
  // An open list takes Enter and Escape before the form does.
  const bool listKey = (message.WParam == VK_RETURN || message.WParam == VK_ESCAPE) && IsPopupVisible();
  if (!(message.WParam >= VK_LEFT && message.WParam <= VK_DOWN) && !listKey) return false;
  message.Result = 1;
  return true;
}

TPoint TspDropDownTracker::PlaceList(int width, int rows) const {
  const TRect work = SPUtils::GetMonitorWorkArea(control_.Handle(), true);
  // By default as wide as the combo, or as its widest item needs, within the work area.
  const bool measured = width <= 0;
  if (measured) width = std::min(std::max(control_.Width(), popup_->CalcWidthForItems(rows)), int(work.right - work.left));
  popup_->SetWidth(width);
  popup_->SetHeight(popup_->CalcHeight(rows));
  TPoint P{control_.Left(), control_.Top() + control_.Height()};
  if (control_.Parent()) P = control_.Parent()->ClientToScreen(P);
  // Above the combo when the work area has no room below; the left edge stays the combo's unless
  // a list widened for its items would leave the work area on the right.
  if (P.y + popup_->Height() > work.bottom) P.y -= control_.Height() + popup_->Height();
  if (measured && P.x + popup_->Width() > work.right) P.x = std::max(int(work.left), int(work.right) - popup_->Width());
  return P;
}

// ---------------------------------------------------------------------------------------------
// The face

void TspDropDownTracker::Press(int x, int y, bool itemOpens) {
  buttonActive_ = Contains(buttonArea_, x, y);
  if (buttonActive_ || (itemOpens && Contains(itemArea_, x, y))) {
    buttonDown_ = true;
    control_.Repaint();
    if (!IsPopupVisible()) {
      entered_ = false;
      tracking_ = true;
      dropDown_();
      return;
    }
  }
  if (IsPopupVisible()) closeUp_();
}

void TspDropDownTracker::EndDrag() {
  if (!tracking_ || !entered_) {
    tracking_ = false;
    return;
  }
  ReleaseCapture();
  tracking_ = false;
  StopTimer();
  POINT p;
  GetCursorPos(&p);
  const bool overList = popup_ && popup_->ListBox()->HandleAllocated() && WindowFromPoint(p) == popup_->ListBox()->Handle();
  if (onRelease_) onRelease_(overList);
}

bool TspDropDownTracker::Released(int x, int y) {
  bool repaint = false;
  if (buttonDown_) {
    buttonDown_ = false;
    repaint = true;
  }
  // No leave message follows a release outside while the combo held the capture.
  if (!Contains(Rect(0, 0, control_.Width(), control_.Height()), x, y) && (mouseIn_ || buttonActive_)) {
    mouseIn_ = false;
    buttonActive_ = false;
    repaint = true;
  }
  return repaint;
}

void TspDropDownTracker::Move(int x, int y) {
  if (tracking_) {
    FollowPointer();
    return;
  }
  // Under the capture the combo follows the pointer itself: no enter or leave messages come.
  if (control_.HandleAllocated() && GetCapture() == control_.Handle()) {
    const bool in = Contains(Rect(0, 0, control_.Width(), control_.Height()), x, y);
    if (in != mouseIn_) {
      mouseIn_ = in;
      control_.Invalidate();
    }
  }
  const bool active = Contains(buttonArea_, x, y);
  if (active != buttonActive_) {
    buttonActive_ = active;
    control_.Repaint();
  }
}

void TspDropDownTracker::MouseLeave() {
  mouseIn_ = false;
  if (!buttonActive_) return;
  buttonActive_ = false;
  control_.Repaint();
}

// ---------------------------------------------------------------------------------------------
// The drag over the list

void TspDropDownTracker::Opening() {
  entered_ = false;
  if (timerMode_ != 0) StopTimer();
}

void TspDropDownTracker::FollowPointer() {
  if (!popup_) return;
  TspListBox* inner = popup_->ListBox();
  if (!inner->HandleAllocated()) return;
  POINT p;
  GetCursorPos(&p);
  ::ScreenToClient(inner->Handle(), &p);
  int direction = 0;
  if (p.y < 0 || p.y > inner->Height()) {
    // Past the ends the list scrolls only when it can and once the drag has been over it.
    if (!popup_->ScrollBar() || !entered_) return;
    direction = p.y < 0 ? 1 : 2;
  } else {
    if (timerMode_ != 0) StopTimer();
    SendMessage(inner->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(1, p.y));
    entered_ = true;
  }
  if (direction != 0 && direction != timerMode_) {
    timerMode_ = direction;
    StartTimer();
  }
}

void TspDropDownTracker::StartTimer() {
  if (!control_.HandleAllocated()) return;
  KillTimer(control_.Handle(), kScrollTimer);
  SetTimer(control_.Handle(), kScrollTimer, kScrollStepMs, nullptr);
}

void TspDropDownTracker::StopTimer() {
  if (control_.HandleAllocated()) KillTimer(control_.Handle(), kScrollTimer);
  timerMode_ = 0;
}

bool TspDropDownTracker::Tick(const TMessage& message) {
  if (message.WParam != kScrollTimer) return false;
  if (!popup_) return true;
  const int index = popup_->ItemIndex();
  if (timerMode_ == 1 && index > 0) popup_->SetItemIndex(index - 1);
  if (timerMode_ == 2 && index < popup_->Items()->Count() - 1) popup_->SetItemIndex(index + 1);
  return true;
}

void TspDropDownTracker::EndDragOverList() {
  if (GetCapture() == control_.Handle()) ReleaseCapture();
  tracking_ = false;
  StopTimer();
  if (onRelease_) onRelease_(true);
}

void TspDropDownTracker::ListWindowProc(TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
      // A press in the list tracks like a press on the button: the combo takes the mouse.
      tracking_ = true;
      entered_ = true;
      SetCapture(control_.Handle());
      return;
    case WM_LBUTTONUP:
      // A release that reaches the list although the combo took the mouse at the press (a quick
      // click on a display host) ends the drag here.
      if (tracking_ && entered_) EndDragOverList();
      return;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return;
    case WM_MOUSEACTIVATE:
      message.Result = MA_NOACTIVATE;
      return;
    default:
      break;
  }
  if (oldListWindowProc_) oldListWindowProc_(message);
  if (afterListMessage_) afterListMessage_(message);
}
