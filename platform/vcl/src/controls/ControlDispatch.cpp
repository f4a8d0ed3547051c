// Message dispatch of controls: the handlers by number, mouse routing to graphic children, mouse
// enter and leave, capture, the wheel, context menus, keys, and reflected notifications.
#include "ControlsInternal.h"
#include "vcl/Colors.h"
#include "vcl/DragDrop.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/MessageRecords.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/ListBox.h"
#include "win32/Types.h"
#include "win32/WindowRole.h"

using namespace controls_internal;

namespace {

// The button and move messages form one unbroken run of numbers, so two comparisons are enough.
// The wheel and WM_MOUSELEAVE lie above the run: they skip the routing to graphic children by
// position.
bool IsMouseMessage(UINT msg) {
  return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK;
}

// The macros sign-extend each half, so a captured mouse left of the window (x = -5) or a monitor
// left of the primary one keeps its negative coordinate. Button and move messages carry client
// coordinates, the wheel and WM_CONTEXTMENU screen coordinates, so the caller must know which it
// holds.
TPoint MessagePoint(const TMessage& message) {
  return Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
}

// A new Cursor shows at once when the pointer is over `control`, not only at the next move.
void ShowNewCursor(TControl* control) {
  // While the mouse is captured the shape stays as it was, as the window layer asks for none.
  if (GetCapture()) return;
  // A graphic control has no window of its own; its parent's window receives WM_SETCURSOR for it.
  auto* window = dynamic_cast<TWinControl*>(control);
  if (!window) window = control->Parent();
  if (!window || !window->HandleAllocated()) return;
  POINT at;
  GetCursorPos(&at);
  if (WindowFromPoint(at) != window->Handle()) return;
  // A graphic control answers only when it is the one under the pointer.
  if (window != control && window->ControlAtPos(window->ScreenToClient(TPoint{at.x, at.y}), false) != control) return;
  // This repeats what the system does on a move: the window's hit code goes in the low word and
  // the mouse message in the high word. ShowControlCursor then chooses the shape, and answers only
  // when the code is HTCLIENT.
  const LRESULT hit = SendMessage(window->Handle(), WM_NCHITTEST, 0, MAKELPARAM(WORD(at.x), WORD(at.y)));
  SendMessage(window->Handle(), WM_SETCURSOR, WPARAM(window->Handle()), MAKELPARAM(WORD(hit), WORD(WM_MOUSEMOVE)));
}

}  // namespace

// --- TControl ------------------------------------------------------------------------------------

void TControl::WndProc(TMessage& message) {
  // The pressed state changes before Dispatch, so the handlers it calls already see the new
  // csLButtonDown.
  if (IsMouseMessage(message.Msg)) {
    if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) {
      IncludeControlState(csLButtonDown);
    } else if (message.Msg == WM_LBUTTONUP) {
      ExcludeControlState(csLButtonDown);
    }
  }
  Dispatch(message);
  // After the press did what it does (a list selects the item under it).
  if ((message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) && DragMode == dmAutomatic && DragKind == dkDrag && Enabled() &&
      !ComponentState().Contains(csDesigning) && !vcl::Dragging(*this))
    vcl::BeginDrag(*this, false);
}

void TControl::Dispatch(TMessage& message) {
  // Once destruction has begun no message is handled, and Result stays as the caller set it. Later
  // checks of the same flag cover handlers that start the destruction halfway through a message.
  if (destroyingControl_) return;
  switch (message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
      HandleMouseMessage(message);
      return;
    case WM_MOUSEWHEEL: {
      TPoint pos = MessagePoint(message);
      // DoMouseWheel also answers true when its handler started the control's destruction, so the
      // code below does not go on to the parent in that case.
      if (DoMouseWheel(KeysToShiftState(LOWORD(message.WParam)), GET_WHEEL_DELTA_WPARAM(message.WParam), pos)) {
        message.Result = 1;
        return;
      }
      // A platform class scrolls with it, or passes it to the parent itself.
      if (auto* windowed = dynamic_cast<TWinControl*>(this); windowed && windowed->SubClassed()) break;
      // The parent runs this same case, so an unused wheel turn climbs from parent to parent until
      // a handler takes it, a platform class gets it, or the top is reached and the default
      // handling follows.
      if (parent_) {
        message.Result = parent_->Perform(message.Msg, message.WParam, message.LParam);
        return;
      }
      break;
    }
    case WM_CONTEXTMENU: {
      TPoint screen = MessagePoint(message);
      // (-1, -1) is how the platform marks a request from the keyboard. It is a mark and not a
      // place, so it is passed on unconverted for the handler to recognise.
      TPoint local = screen.x == -1 && screen.y == -1 ? Point(-1, -1) : ScreenToClient(screen);
      bool handled = false;
      DoContextPopup(local, handled);
      if (handled) {
        message.Result = 1;
        return;
      }
      if (popupMenu_ && popupMenu_->AutoPopup) {
        // A keyboard request has no pointer position; the menu opens at the top left corner of the
        // control's client area.
        if (screen.x == -1 && screen.y == -1) screen = ClientToScreen(Point(0, 0));
        // An installed handler may show the menu its own way; otherwise the menu shows itself.
        if (!PopupHandler() || !PopupHandler()(popupMenu_, this, screen)) {
          SendCancelMode(nullptr);
          // The menu learns which control it was opened for before it shows, as its handlers may
          // ask while Popup is still running.
          popupMenu_->SetPopupComponent(this);
          popupMenu_->Popup(screen.x, screen.y);
        }
        // A nonzero Result also tells TWinControl::Dispatch, which offers the request to a graphic
        // child first, that it must not show the window's own menu as well.
        message.Result = 1;
        return;
      }
      break;
    }
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
      Invalidate();
      return;
    case CM_VISIBLECHANGED:
      InvalidateControl(true, visible_ && controlStyle_.Contains(csOpaque));
      return;
    case CM_PARENTFONTCHANGED:
      ParentFontChanged();
      return;
    case CM_PARENTCOLORCHANGED:
      ParentColorChanged();
      return;
    case CM_PARENTSHOWHINTCHANGED:
      // An unchanged value sends nothing, which ends the walk down the tree early. The flag is set
      // again after the message, so the control goes on following its parent even if handling the
      // change cleared it.
      if (parentShowHint_ && parent_ && showHint_ != parent_->ShowHint()) {
        showHint_ = parent_->ShowHint();
        Perform(CM_SHOWHINTCHANGED, 0, 0);
        parentShowHint_ = true;
      }
      return;
    case CM_PARENTBIDIMODECHANGED:
      // There is no comparison here, unlike the hint case: a control that follows its parent
      // announces the mode each time. In a windowed control CM_BIDIMODECHANGED passes it on to the
      // children.
      if (parentBiDiMode_ && parent_) {
        biDiMode_ = parent_->BiDiMode();
        Perform(CM_BIDIMODECHANGED, 0, 0);
        parentBiDiMode_ = true;
      }
      return;
    case CM_HITTEST:
      message.Result = 1;  // HTCLIENT: the whole rectangle answers
      return;
    case CM_CURSORCHANGED:
      ShowNewCursor(this);
      return;
    // These end here so that a windowed control does not hand the library's own message numbers to
    // the platform's window procedure through DefaultHandler.
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
    case CM_HINTSHOW:
      return;
    default:
      break;
  }
  DefaultHandler(message);
}


void TControl::HandleMouseMessage(TMessage& message) {
  // A platform class takes the mouse first (a click places the caret), then the events run.
  if (auto* windowed = dynamic_cast<TWinControl*>(this);
      windowed && windowed->SubClassed() && message.Msg != WM_RBUTTONUP) {
    // WM_RBUTTONUP is left out above because its own case calls DefaultHandler; running it in both
    // places would ask for the context menu twice.
    DefaultHandler(message);
    if (destroyingControl_) return;
  }
  TShiftState keys = KeysToShiftState(message.WParam);
  switch (message.Msg) {
    case WM_MOUSEMOVE: {
      TPoint pos = MessagePoint(message);
      MouseMove(keys, pos.x, pos.y);
      return;
    }
    case WM_LBUTTONDOWN:
      // Before the press takes effect, the form's active control, or the focused one when there is
      // no form, hears of it and can close what it has open. The sender goes along so that the
      // receiver can recognise a press on itself.
      SendCancelMode(this);
      if (destroyingControl_) return;
      // Capture brings the matching WM_LBUTTONUP here even when the button is released outside the
      // control, so the pressed state can end.
      if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(true);
      // csClicked records that the press began on this control. The release calls Click only when
      // it finds the mark, so a button pressed elsewhere and released here is no click.
      if (controlStyle_.Contains(csClickEvents)) IncludeControlState(csClicked);
      DoMouseDown(message, mbLeft, {});
      return;
    case WM_LBUTTONDBLCLK:
      SendCancelMode(this);
      if (destroyingControl_) return;
      if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(true);
      // csClicked is not set on this path. A double click arrives as down, up, double, up: the
      // first release calls Click, this line calls DblClick, and the second release finds no mark
      // and calls neither.
      if (controlStyle_.Contains(csClickEvents)) DblClick();
      if (destroyingControl_) return;
      DoMouseDown(message, mbLeft, {ssDouble});
      return;
    case WM_RBUTTONDOWN:
      DoMouseDown(message, mbRight, {});
      return;
    case WM_RBUTTONDBLCLK:
      DoMouseDown(message, mbRight, {ssDouble});
      return;
    case WM_MBUTTONDOWN:
      DoMouseDown(message, mbMiddle, {});
      return;
    case WM_MBUTTONDBLCLK:
      DoMouseDown(message, mbMiddle, {ssDouble});
      return;
    case WM_LBUTTONUP: {
      // Capture is given up before Click runs, so a handler that opens another window does not
      // start with the mouse still tied to this control.
      if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(false);
      if (controlState_.Contains(csClicked)) {
        ExcludeControlState(csClicked);
        TPoint pos = MessagePoint(message);
        // Releasing outside the client area cancels the click, though MouseUp still follows. The
        // right and bottom edges are exclusive: with a client width of 80, x = 79 clicks and x =
        // 80 does not.
        TRect client = ClientRect();
        if (pos.x >= client.left && pos.x < client.right && pos.y >= client.top && pos.y < client.bottom) Click();
      }
      if (destroyingControl_) return;
      DoMouseUp(message, mbLeft);
      return;
    }
    case WM_RBUTTONUP:
      // The default handling turns the release into the context-menu request first.
      DefaultHandler(message);
      if (destroyingControl_) return;
      DoMouseUp(message, mbRight);
      return;
    case WM_MBUTTONUP:
      DoMouseUp(message, mbMiddle);
      return;
    default:
      return;
  }
}

void TControl::DoMouseDown(TMessage& message, TMouseButton button, TShiftState shift) {
  TPoint pos = MessagePoint(message);
  // The message holds only the keys and buttons that are down; ssDouble comes from the caller,
  // which knows the message number.
  MouseDown(button, KeysToShiftState(message.WParam) + shift, pos.x, pos.y);
}

void TControl::DoMouseUp(TMessage& message, TMouseButton button) {
  TPoint pos = MessagePoint(message);
  MouseUp(button, KeysToShiftState(message.WParam), pos.x, pos.y);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown && !destroyingControl_) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove && !destroyingControl_) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp && !destroyingControl_) OnMouseUp(this, button, shift, x, y);
}

// The general event goes first, and the directional one runs only if it left the turn unhandled. A
// delta of -120 goes to DoMouseWheelDown, 120 to DoMouseWheelUp, and 0 counts as not handled.
bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
  if (handled || destroyingControl_) return true;
  if (wheelDelta < 0) return DoMouseWheelDown(shift, mousePos);
  if (wheelDelta > 0) return DoMouseWheelUp(shift, mousePos);
  return false;
}

bool TControl::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
  bool handled = false;
  if (OnMouseWheelDown) OnMouseWheelDown(this, shift, mousePos, handled);
  return handled;
}

bool TControl::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
  bool handled = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, shift, mousePos, handled);
  return handled;
}

void TControl::DoContextPopup(TPoint mousePos, bool& handled) {
  if (OnContextPopup) OnContextPopup(this, mousePos, handled);
}

// The platform knows only which window has the capture. When it is held for a graphic child,
// captureControl names that child, so the parent answers false although its window is the one
// capturing.
bool TControl::MouseCapture() const {
  if (Current().captureControl == this) return true;
  auto* windowed = dynamic_cast<const TWinControl*>(this);
  return windowed && windowed->HandleAllocated() && GetCapture() == windowed->handle_ &&
         Current().captureControl == nullptr;
}

void TControl::SetMouseCapture(bool value) {
  // This test also protects others: a control that no longer has the capture and passes false
  // returns here, and does not release the capture of whichever control has it now.
  if (value == MouseCapture()) return;
  SetCaptureControl(value ? this : nullptr);
}

// The walk does not stop at the first form, so a form placed inside another and the outer one are
// both told. Without any form in the chain, the focused control gets CM_CANCELMODE directly.
void TControl::SendCancelMode(TControl* sender) {
  bool sent = false;
  for (TControl* control = this; control; control = control->parent_) {
    if (auto* form = dynamic_cast<TCustomForm*>(control)) {
      form->SendCancelMode(sender);
      sent = true;
    }
  }
  if (!sent) {
    if (TWinControl* focused = FindFocusedControl()) {
      focused->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(sender));
    }
  }
}

// --- TWinControl --------------------------------------------------------------------------------

void TWinControl::UpdateMouseControl(TControl* control) {
  ThreadControls& current = Current();
  if (control != current.mouseControl) {
    TControl* old = current.mouseControl;
    // The new control is stored before the old one hears CM_MOUSELEAVE, so a nested call from that
    // handler compares against the present state and does not send the same leave again.
    current.mouseControl = control;
    if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
    // The leave handler may have moved on already.
    if (current.mouseControl == control && control) {
      control->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(control));
    }
  }
  // Tracking starts again with every move: one window of the thread is tracked at a time, and a
  // pointer that already left is reported at once.
  if (control && handle_ && current.mouseControl == control) {
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = handle_;
    TrackMouseEvent(&track);
  }
}

// Returns true when a graphic child has taken the message, with its Result copied. While this
// window has the capture the position does not count: either the captured child gets the message
// or the window keeps it.
bool TWinControl::IsControlMouseMsg(TMessage& message) {
  TControl* control = nullptr;
  if (handle_ && GetCapture() == handle_) {
    TControl* captured = Current().captureControl;
    if (captured && captured->parent_ == this) control = captured;
  } else {
    control = ControlAtPos(MessagePoint(message), false);
  }
  if (!control) return false;
  TPoint pos = MessagePoint(message);
  // The child expects coordinates from its own corner: a point at (50, 30) over a child at left
  // 40, top 25 arrives as (10, 5).
  message.Result = control->Perform(message.Msg, message.WParam,
                                    MAKELONG_POINT(pos.x - control->left_, pos.y - control->top_));
  return true;
}

void TWinControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_SETFOCUS: {
      TCustomForm* form = GetParentForm(this);
      // The form refuses while it is being destroyed; the message then ends here and raises no
      // focus events.
      if (form && !form->SetFocusedControl(this)) return;
      // Controls without a parent form have their focus recorded per thread, so that they too get
      // CM_ENTER and CM_EXIT.
      if (!form) TCustomForm::NoteFocus(this);
      break;
    }
    case WM_KILLFOCUS:
      // FocusControl sets csFocusing on the form while it moves the focus. When the form's own
      // window gives up the focus to one of its controls, that loss is not handled as leaving.
      if (controlState_.Contains(csFocusing)) return;
      break;
    case WM_MOUSEMOVE: {
      TControl* target = nullptr;
      if (handle_ && GetCapture() == handle_ && Current().captureControl && Current().captureControl->parent_ == this) {
        target = Current().captureControl;
      } else {
        target = ControlAtPos(MessagePoint(message), false);
      }
      // Enter and leave are settled before the move is delivered, so a control hears CM_MOUSEENTER
      // ahead of its first MouseMove. With no graphic child under the pointer the window itself is
      // the mouse control.
      UpdateMouseControl(target ? target : this);
      if (IsControlMouseMsg(message)) return;
      break;
    }
    case WM_MOUSELEAVE: {
      TControl* inside = Current().mouseControl;
      // The state is cleared only if it still belongs to this window or to a graphic child of it.
      // When the pointer went on into another window that has already reported its move, clearing
      // would take the state away from the new control.
      if (inside == this || (inside && inside->parent_ == this && !dynamic_cast<TWinControl*>(inside))) {
        UpdateMouseControl(nullptr);
      }
      break;
    }
    default:
      if (IsMouseMessage(message.Msg) && IsControlMouseMsg(message)) return;
      break;
  }
  TControl::WndProc(message);
}

bool TWinControl::ShowControlCursor(TMessage& message) {
  // Only the window under the pointer answers in its client area; for a child's window the
  // parent leaves the answer to the child.
  if (!handle_ || HWND(message.WParam) != handle_ || std::int16_t(LOWORD(DWORD(message.LParam))) != HTCLIENT) return false;
  if (!::Screen) return false;
  // The first cursor that is not crDefault wins: the screen-wide one, then that of the graphic
  // child under the pointer, then the window's own.
  TCursor cursor = ::Screen->Cursor();
  if (cursor == crDefault) {
    POINT screen;
    GetCursorPos(&screen);
    if (TControl* child = ControlAtPos(ScreenToClient(TPoint{screen.x, screen.y}), false)) cursor = child->Cursor();
    if (cursor == crDefault) cursor = cursor_;
  }
  if (cursor == crDefault) return false;  // the class's cursor
  ::SetCursor(::Screen->Cursors(cursor));
  message.Result = TRUE;
  return true;
}

void TWinControl::Dispatch(TMessage& message) {
  if (destroyingControl_) return;
  switch (message.Msg) {
    case WM_CANCELMODE:
      // A press outside an open drop-down: the control that opened it (its owner) closes it as for
      // a click elsewhere, whichever control has the focus; any other control closes its own.
      if (GetWindowRole(handle_) == WindowRole::DropDownList) {
        if (auto* opener = dynamic_cast<TControl*>(Owner())) {
          if (IsWindowVisible(handle_)) opener->Perform(CM_CANCELMODE, 0, 0);
          break;
        }
      }
      // Leaving the switch instead of returning lets the platform's default handling of
      // WM_CANCELMODE run too, which ends things such as mouse capture.
      Perform(CM_CANCELMODE, 0, 0);
      break;
    case WM_SETCURSOR:
      if (ShowControlCursor(message)) return;
      break;
    case WM_PAINT:
      PaintHandler(message);
      return;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(message.WParam);
      // A double-buffered window erases only its memory bitmap (handed over in both parameters):
      // erasing the window itself first would show as flicker.
      if (doubleBuffered_ && message.WParam != WPARAM(message.LParam)) dc = nullptr;
      if (dc) {
        TRect client = ClientRect();
        brush_->SetColor(Color());
        FillRect(dc, &client, brush_->Handle());
      }
      // The answer is 1 even when nothing was filled, so the platform does not count the
      // background as still to be erased at the next paint.
      message.Result = 1;
      return;
    }
    case WM_WINDOWPOSCHANGED: {
      // The old size is read before the default handling, since the messages sent from there may
      // already change the fields. Without it a plain move could not be told from a resize, and
      // only a resize realigns the children.
      int oldWidth = width_, oldHeight = height_;
      DefaultHandler(message);
      // A place that came from the window side (not SetBounds) is news to the control.
      if (message.LParam && handle_ && !settingBounds_) {
        UpdateBounds();
        if (oldWidth != width_ || oldHeight != height_) {
          Realign();
          if (!ComponentState().Contains(csLoading)) Resize();
        }
      }
      return;
    }
    case WM_SETTEXT:
      DefaultHandler(message);
      // A platform class may shape the text (one line, a case): Text is what the window holds.
      if (subClassed_) SyncTextFromWindow();
      else text_ = message.LParam ? reinterpret_cast<const char*>(message.LParam) : "";
      return;
    // The platform asks the parent for these colours; ReflectToChild sends the question on to the
    // control concerned. The brush returned still belongs to this control, so it must stay valid
    // while the platform paints with it.
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
    case CN_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(message.WParam);
      SetTextColor(dc, ColorToRGB(Font()->Color()));
      SetBkColor(dc, ColorToRGB(Color()));
      brush_->SetColor(Color());
      message.Result = reinterpret_cast<LRESULT>(brush_->Handle());
      return;
    }
    case CM_CTL3DCHANGED:
      NotifyControls(CM_PARENTCTL3DCHANGED);
      return;
    case CM_PARENTCTL3DCHANGED:
      // Only a control that follows its parent and differs from it changes. Its own
      // CM_CTL3DCHANGED then tells the next level, so the walk stops at controls that already
      // agree.
      if (parentCtl3D_ && parent_ && ctl3D_ != parent_->ctl3D_) {
        ctl3D_ = parent_->ctl3D_;
        Perform(CM_CTL3DCHANGED, 0, 0);
      }
      return;
    case WM_CONTEXTMENU: {
      TPoint screen = MessagePoint(message);
      // A request by mouse goes to the graphic child under the pointer first, and to this window
      // if the child leaves Result at 0. A keyboard request names no point, so it goes straight to
      // this window.
      if (!(screen.x == -1 && screen.y == -1)) {
        if (TControl* child = ControlAtPos(ScreenToClient(screen), false)) {
          message.Result = child->Perform(message.Msg, message.WParam, message.LParam);
          if (message.Result) return;
        }
      }
      TControl::Dispatch(message);
      return;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // DoKeyDown writes the key back to the message, so the default handling sees the key as the
      // event handlers changed it. A handled key does not reach it at all.
      if (!DoKeyDown(message)) DefaultHandler(message);
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (!DoKeyUp(message)) DefaultHandler(message);
      return;
    case WM_CHAR:
      if (!DoKeyPress(message)) DefaultHandler(message);
      return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: {
      // Result 1 makes IsKeyMessage report the key as used up. It is set first, so each early
      // return below means used; only the end of the case sets it back to 0 for normal delivery.
      message.Result = 1;
      if (IsMenuKey(message)) return;
      if (Perform(CM_CHILDKEY, message.WParam, reinterpret_cast<LPARAM>(this)) != 0) return;
      // The mask names the dialog code with which a control keeps the key for itself. Tab in an
      // editor that answers DLGC_WANTTAB stays there; without that answer it goes to the form as
      // CM_DIALOGKEY. Keys outside the switch leave the mask 0 and skip the form.
      LRESULT mask = 0;
      switch (message.WParam) {
        case VK_TAB:
          mask = DLGC_WANTTAB;
          break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
          mask = DLGC_WANTARROWS;
          break;
        case VK_RETURN:
        case VK_ESCAPE:
          mask = DLGC_WANTALLKEYS;
          break;
        default:
          break;
      }
      if (mask != 0 && Perform(CM_WANTSPECIALKEY, message.WParam, 0) == 0 &&
          (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
        TWinControl* root = GetParentForm(this);
        if (!root) {
          root = this;
          while (root->parent_) root = root->parent_;
        }
        if (root->Perform(CM_DIALOGKEY, message.WParam, message.LParam) != 0) return;
      }
      message.Result = 0;
      return;
    }
    case CN_CHAR: {
      message.Result = 1;
      // A control that wants characters, such as an edit, keeps them. For the others a plain
      // letter is offered to the form as CM_DIALOGCHAR, where it can act as an accelerator.
      if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
        TWinControl* root = GetParentForm(this);
        if (!root) {
          root = this;
          while (root->parent_) root = root->parent_;
        }
        if (root->Perform(CM_DIALOGCHAR, message.WParam, message.LParam) != 0) return;
      }
      message.Result = 0;
      return;
    }
    case CN_SYSCHAR: {
      // Alt+Space is not offered to the form's controls, as the platform opens the window's system
      // menu with it.
      if (message.WParam == VK_SPACE) return;
      TWinControl* root = GetParentForm(this);
      if (!root) {
        root = this;
        while (root->parent_) root = root->parent_;
      }
      message.Result = root->Perform(CM_DIALOGCHAR, message.WParam, message.LParam);
      return;
    }
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
      Broadcast(message);
      return;
    case CM_WANTSPECIALKEY:
      message.Result = 0;
      return;
    case CM_FOCUSCHANGED:
      Broadcast(message);
      message.Result = 0;
      return;
    case CM_ENTER:
      DoEnter();
      return;
    case CM_EXIT:
      DoExit();
      return;
    case CM_COLORCHANGED:
      brush_->SetColor(Color());
      NotifyControls(CM_PARENTCOLORCHANGED);
      Invalidate();
      return;
    case CM_FONTCHANGED:
      // A platform class draws its text itself and must be given the font; the last parameter asks
      // it to repaint at once.
      if (subClassed_ && handle_) Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 1);
      NotifyControls(CM_PARENTFONTCHANGED);
      Invalidate();
      return;
    case CM_SHOWHINTCHANGED:
      NotifyControls(CM_PARENTSHOWHINTCHANGED);
      return;
    case CM_BIDIMODECHANGED:
      NotifyControls(CM_PARENTBIDIMODECHANGED);
      Invalidate();
      return;
    case CM_ENABLEDCHANGED:
      // The focus moves away before EnableWindow disables the window, as a disabled window that
      // still had the focus would leave the keyboard without a working target.
      if (!Enabled() && parent_) {
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
      }
      if (handle_) EnableWindow(handle_, Enabled() ? TRUE : FALSE);
      Invalidate();
      return;
    case CM_VISIBLECHANGED:
      if (!visible_) {
        if (TCustomForm* form = GetParentForm(this); form && form != this) form->DefocusControl(this, false);
      }
      if (handle_) {
        // A control with a window only updates its showing. One without gets its window now, but
        // only if it has no parent or the parent's window exists, since a child window needs that
        // one first.
        UpdateShowing();
      } else if (visible_ && (!parent_ || parent_->handle_)) {
        HandleNeeded();
        UpdateShowing();
      }
      return;
    case CM_TEXTCHANGED:
      // This comes back as WM_SETTEXT to the case above, so a platform class that alters the text
      // has its version stored in Text.
      if (handle_) SetWindowText(handle_, text_.c_str());
      Invalidate();
      return;
    case CM_RECREATEWND:
      RecreateWnd();
      return;
    default:
      if (ReflectToChild(message)) return;
      break;
  }
  TControl::Dispatch(message);
}

void TWinControl::DefaultHandler(TMessage& message) {
  if (!handle_) {
    TControl::DefaultHandler(message);
    return;
  }
  switch (message.Msg) {
    // Mouse and key messages that reach the default are the control's own: they stay here.
    // A platform class passes the wheel and the menu request on only when it does not use them.
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU:
      // Perform keeps the request inside the library, so the parent's own handlers and menu are
      // asked.
      if (parent_ && !subClassed_) {
        message.Result = parent_->Perform(message.Msg, message.WParam, message.LParam);
        return;
      }
      break;
    default:
      break;
  }
  message.Result = CallWindowProc(defWndProc_, handle_, message.Msg, message.WParam, message.LParam);
  // A window on its way out holds no text any more: Text keeps what it had.
  if (subClassed_ && handle_ && !ControlState().Contains(csDestroyingHandle)) {
    // The messages listed ask, paint, track the pointer, tick or end the window, so they are no
    // reason to read the text again. WM_GETTEXT and WM_GETTEXTLENGTH are also what reading a
    // window's text sends, so a sync on them could call itself again.
    switch (message.Msg) {
      case WM_DESTROY:
      case WM_NCDESTROY:
      case WM_GETTEXT:
      case WM_GETTEXTLENGTH:
      case WM_PAINT:
      case WM_ERASEBKGND:
      case WM_NCPAINT:
      case WM_NCHITTEST:
      case WM_SETCURSOR:
      case WM_MOUSEMOVE:
      case WM_TIMER:
        break;
      default:
        // Typing, pasting and the rest change the window's text: Text follows at once.
        SyncTextFromWindow();
        break;
    }
  }
}

// The platform sends a control's notifications to its parent window. This finds the control and
// gives the message back to it with CN_BASE added, so WM_COMMAND arrives there as CN_COMMAND and
// the control can handle its own events.
bool TWinControl::ReflectToChild(TMessage& message) {
  constexpr UINT kCommand = CN_COMMAND - CN_BASE;
  constexpr UINT kNotify = CN_NOTIFY - CN_BASE;
  constexpr UINT kDrawItem = CN_DRAWITEM - CN_BASE;
  constexpr UINT kMeasureItem = CN_MEASUREITEM - CN_BASE;
  constexpr UINT kHScroll = CN_HSCROLL - CN_BASE;
  constexpr UINT kVScroll = CN_VSCROLL - CN_BASE;
  UINT msg = message.Msg;
  HWND child = nullptr;
  // These carry the control's window in LParam. A menu command or the window's own scroll bar
  // names no window there.
  if (msg == kCommand || msg == kHScroll || msg == kVScroll || (msg >= CN_CTLCOLORMSGBOX - CN_BASE && msg <= CN_CTLCOLORSTATIC - CN_BASE)) {
    child = reinterpret_cast<HWND>(message.LParam);
  } else if (msg == kNotify && message.LParam) {
    child = reinterpret_cast<const NMHDR*>(message.LParam)->hwndFrom;
  } else if (msg == kDrawItem && message.LParam) {
    // Control ids are not unique here (every control window has 0): the item names its window.
    child = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam)->hwndItem;
  } else if (msg == kMeasureItem && message.LParam) {
    child = reinterpret_cast<const MEASUREITEMSTRUCT*>(message.LParam)->hwndItem;
  } else {
    return false;
  }
  TWinControl* control = FindControl(child);
  // False lets the message go on as an ordinary one of this window. A window that names itself is
  // excluded, as the message would otherwise be reflected to its own sender.
  if (!control || control == this) return false;
  message.Result = control->Perform(CN_BASE + msg, message.WParam, message.LParam);
  return true;
}

// --- keys ---------------------------------------------------------------------------------------

bool TWinControl::DoKeyDown(TMessage& message) {
  // With KeyPreview the form's handlers run before the control's, on the same message, so the
  // control sees a key the form has changed. Keys that an open popup takes skip the preview, so
  // the form cannot use up the Escape meant to close it.
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview && !OpenPopupTakes(message.WParam) && form->DoKeyDown(message))
    return true;
  WORD key = WORD(message.WParam);
  TShiftState shift = KeyDataToShiftState(message.LParam);
  KeyDown(key, shift);
  message.WParam = key;
  // A handler uses up a key by setting it to 0. A control being destroyed reports the key as
  // handled too, so the caller does not go on to the default handling.
  return key == 0 || destroyingControl_;
}

bool TWinControl::DoKeyUp(TMessage& message) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview && !OpenPopupTakes(message.WParam) && form->DoKeyUp(message))
    return true;
  WORD key = WORD(message.WParam);
  KeyUp(key, KeyDataToShiftState(message.LParam));
  message.WParam = key;
  return key == 0 || destroyingControl_;
}

// Characters and virtual keys share numbers: '%' is 37, the same as VK_LEFT. OpenPopupTakes is
// therefore asked about Enter and Escape only, and typed text still goes through the form's
// preview while a list is open.
bool TWinControl::DoKeyPress(TMessage& message) {
  TCustomForm* form = GetParentForm(this);
  // Of the characters, only Enter's and Escape's (13 and 27, their keys' numbers) close a list.
  const bool listChar = (message.WParam == VK_RETURN || message.WParam == VK_ESCAPE) && OpenPopupTakes(message.WParam);
  if (form && form != this && form->KeyPreview && !listChar && form->DoKeyPress(message)) return true;
  char32_t key = char32_t(message.WParam);
  KeyPress(key);
  message.WParam = WPARAM(key);
  return key == 0 || destroyingControl_;
}

bool TWinControl::IsMenuKey(const TMessage& message) {
  // The short cuts a context menu shows work while the focus is in its control or a child of it.
  TWMKey key{message.Msg, WORD(message.WParam), 0, LONG(message.LParam), 0};
  // The control's own menu is asked first and then those of its parents, so the nearest menu wins
  // when two use the same short cut.
  for (TControl* control = this; control; control = control->Parent()) {
    if (TPopupMenu* menu = control->PopupMenu(); menu && menu->IsShortCut(key)) return true;
  }
  return false;
}

bool TWinControl::TakesKeyBeforeShortCuts(WORD, TShiftState) { return false; }

// Key 0 means a handler has already used it up, so the control is not asked.
bool TWinControl::OpenPopupTakes(WPARAM key) { return key != 0 && Perform(CM_POPUPKEY, key, 0) != 0; }

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
  if (OnKeyDown && !destroyingControl_) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
  if (OnKeyUp && !destroyingControl_) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char32_t& key) {
  if (OnKeyPress && !destroyingControl_) OnKeyPress(this, key);
}

// Reached through CM_ENTER, which ExitAndEnter sends to containers as well: a panel gets OnEnter
// when the focus comes into it from outside, and not when it moves between two of its children.
void TWinControl::DoEnter() {
  if (OnEnter && !destroyingControl_) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit && !destroyingControl_) OnExit(this);
}

// Offers a key message to its control in reflected form before normal handling; true means the
// control or its form used it. Key releases are not offered and return false.
bool IsKeyMessage(const MSG& message) {
  UINT reflected = 0;
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
      reflected = CN_BASE + message.message;
      break;
    default:
      return false;
  }
  // Windows inside a control (an inner edit) count as the nearest class-library control.
  HWND window = message.hwnd;
  TWinControl* control = FindControl(window);
  while (!control && window) {
    window = GetParent(window);
    control = FindControl(window);
  }
  // The window belongs to no control of the library, so the message is left to its normal
  // handling.
  if (!control) return false;
  return control->Perform(reflected, message.wParam, message.lParam) != 0;
}

// --- the mouse ----------------------------------------------------------------------------------

TPoint TMouse::CursorPos() const {
  // The point starts at zero so that a failed GetCursorPos gives (0, 0) and not undefined values.
  POINT point{0, 0};
  GetCursorPos(&point);
  return point;
}

void TMouse::SetCursorPos(TPoint point) { ::SetCursorPos(point.x, point.y); }

TControl* TMouse::Capture() const {
  // The recorded control comes first: for a graphic control the window lookup below could find
  // only the parent whose window holds the capture.
  if (Current().captureControl) return Current().captureControl;
  return FindControl(GetCapture());
}

void TMouse::SetCapture(TControl* control) { SetCaptureControl(control); }

// One object serves the whole program and is created at the first call; callers must not delete
// it. The capture it reports is not kept in it but read from the thread's state.
TMouse* Mouse() {
  static TMouse mouse;
  return &mouse;
}
