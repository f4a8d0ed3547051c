// TExCustomEdit: alignment, Enter and validation, and the drop button in the frame.
#include "ex/ExEdit.h"

#include "ex/ExThemes.h"
#include "vcl/ControlMessages.h"
#include "vcl/SysUtils.h"
#include "win32/Edit.h"
#include "win32/Gdi.h"
#include "win32/Icons.h"
#include "win32/Input.h"
#include "win32/Screen.h"
#include "win32/Windows.h"

namespace {

// Draws and runs a drop button that lives in the non-client frame of a single-line edit instead of
// in a child window. While the button is shown, Dispatch cuts its width off the client area,
// reports its spot as client so that presses arrive as ordinary mouse messages, and hands those
// presses to DropDown. Painting and hit testing share DropButtonRect, which is in window
// coordinates. The pressed look is kept in buttonState_, and a change to it asks for a frame
// repaint, which comes back through PaintNonClient. With the button hidden, Dispatch passes
// messages straight to the base.
int DropButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL) - (ExThemeServices().ThemesActive() ? 1 : 0); }

}  // namespace

TExCustomEdit::TExCustomEdit(TComponent* owner) : TExFramedEdit<TCustomMaskEdit>(owner) {
  IncludeControlStyle(csCaptureMouse);
}

void TExCustomEdit::SetAlignment(TLeftRight value) {
  if (value == alignment_) return;
  alignment_ = value;
  // CreateParams turns the alignment into ES_RIGHT only while a window is being made, so a change
  // needs a new window.
  RecreateWnd();
}

void TExCustomEdit::CreateParams(TCreateParams& params) {
  TExFramedEdit<TCustomMaskEdit>::CreateParams(params);
  params.Style |= WS_CLIPCHILDREN;
  params.Style &= ~DWORD(ES_MULTILINE);
  if (alignment_ == taRightJustify) params.Style |= ES_RIGHT;
}

// An empty message, whether from a silent handler or from having none, leaves the error to the
// base class. A filled one replaces it: the beep and EDBEditError come from here and the base is
// not called.
void TExCustomEdit::ValidateError() {
  std::string message;
  if (OnValidateError) OnValidateError(this, message);
  if (!message.empty()) {
    MessageBeep(0);
    throw EDBEditError(message);
  }
  TExFramedEdit<TCustomMaskEdit>::ValidateError();
}

void TExCustomEdit::KeyDown(WORD& key, TShiftState shift) {
  if (dropButtonVisible_ && key == VK_DOWN && shift.Contains(ssAlt)) {
    DropDown(false);
    // A zeroed key keeps the edit from also moving the caret for the same Alt+Down.
    key = 0;
    return;
  }
  TExFramedEdit<TCustomMaskEdit>::KeyDown(key, shift);
}

void TExCustomEdit::KeyPress(char32_t& key) {
  // A right-aligned single-line edit would otherwise beep at Enter.
  if (key == U'\r' && alignment_ == taRightJustify && !TabOnEnter) {
    key = 0;
    return;
  }
  TExFramedEdit<TCustomMaskEdit>::KeyPress(key);
}

void TExCustomEdit::TrackFrameState(TFrameFlag flag, bool value) {
  // Kept up to date with the button hidden too, so PaintDropButton finds the right value once the
  // button is shown.
  if (flag == TFrameFlag::Focus) focused_ = value;
  if (!dropButtonVisible_) {
    TExFramedEdit<TCustomMaskEdit>::TrackFrameState(flag, value);
    return;
  }
  if (flag == TFrameFlag::Mouse) mouseOver_ = value;
  // A pressed button is not redrawn here, since SetButtonState repaints it when it comes up.
  if ((flatButtons_ || FrameHotTrack()) && buttonState_ != TDropButtonState::Down) {
    if (FrameHotTrack()) RedrawNonClientFrame();
    else RedrawButtonStrip();
  }
  RefreshStateColor();
}

TRect TExCustomEdit::EditClientRect() { return ClientRect(); }

// Gives the button in window coordinates, origin at the window's top left corner. For a 100 by 21
// window with a single border and a button width of 17, the inset leaves 2,2 to 98,19 and the
// button takes 81,2 to 98,19.
TRect TExCustomEdit::DropButtonRect() {
  RECT window{};
  GetWindowRect(Handle(), &window);
  TRect r{0, 0, window.right - window.left, window.bottom - window.top};
  const int inset = BorderStyle() == bsSingle ? 2 : 0;
  r = TRect{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
  return TRect{r.right - DropButtonWidth(), r.top, r.right, r.bottom};
}

// The point goes from client to screen to window coordinates because the button lies outside the
// client area. Right and bottom edges are exclusive: with a button from 81 to 98, x = 81 hits and
// x = 98 misses.
bool TExCustomEdit::OnButton(LPARAM clientPoint) {
  POINT p{GET_X_LPARAM(clientPoint), GET_Y_LPARAM(clientPoint)};
  ::ClientToScreen(Handle(), &p);
  RECT window{};
  GetWindowRect(Handle(), &window);
  const TRect button = DropButtonRect();
  const int x = p.x - window.left, y = p.y - window.top;
  return x >= button.left && x < button.right && y >= button.top && y < button.bottom;
}

void TExCustomEdit::RedrawButtonStrip() {
  // A region parameter of 1 asks for the whole frame to be painted.
  if (HandleAllocated()) SendMessage(Handle(), WM_NCPAINT, 1, 0);
}

void TExCustomEdit::PaintNonClient(TCanvas* canvas) {
  // The frame goes first, so the button ends up on top of it.
  TExFramedEdit<TCustomMaskEdit>::PaintNonClient(canvas);
  if (dropButtonVisible_) PaintDropButton(canvas, DropButtonRect());
}

void TExCustomEdit::PaintDropButton(TCanvas* canvas, TRect rect) {
  const bool down = buttonState_ == TDropButtonState::Down;
  const bool lit = focused_ || mouseOver_;
  if (!flatButtons_) {
    RECT r = rect;
    DrawFrameControl(canvas->Handle(), &r, DFC_SCROLL,
                     DFCS_SCROLLDOWN | (down ? DFCS_PUSHED : 0) | (Enabled() ? 0 : DFCS_INACTIVE));
    return;
  }
  TRect face = rect;
  TColor fill = FlatButtonColor;
  if (lit) {
    if (FlatButtonColor == clBtnFace) {
      face = PaintSideLines(canvas, rect, down ? clBtnShadow : clBtnHighlight, down ? clBtnHighlight : clBtnShadow,
                            kAllSides);
    } else {
      face = PaintTintedFrameStyle(canvas, rect, FlatButtonColor, down ? fsButtonDown : fsButtonUp);
    }
  } else {
    fill = focused_ ? FocusColor() : NormalColor();
  }
  canvas->Brush()->SetColor(fill);
  canvas->FillRect(face);
  // The fill is already done, so this one-pixel shift moves only the arrow, which seems to sink
  // with the press.
  if (down) face = TRect{face.left + 1, face.top + 1, face.right + 1, face.bottom + 1};
  PaintDropArrow(canvas, face, TDropArrowState{false, Enabled(), down});
}

void TExCustomEdit::SetButtonState(TDropButtonState value) {
  if (value == buttonState_) return;
  buttonState_ = value;
  RedrawButtonStrip();
}

void TExCustomEdit::SetDropButtonVisible(bool value) {
  if (value == dropButtonVisible_) return;
  dropButtonVisible_ = value;
  // The button's width is taken off in WM_NCCALCSIZE; a new window makes the system ask for that
  // again.
  RecreateWnd();
}

void TExCustomEdit::SetFlatButtons(bool value) {
  if (value == flatButtons_) return;
  flatButtons_ = value;
  RedrawButtonStrip();
}

void TExCustomEdit::DoDropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TExCustomEdit::DoCloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

// The OnDropDown handler spans the whole drop: close-up follows as soon as it returns, so a
// handler that shows a list has to stay inside until the list is done. Meanwhile droppedDown_
// stops a mouse release or a loss of focus in Dispatch from raising the button early.
void TExCustomEdit::DropDown(bool byMouse) {
  if (CanFocus()) SetFocus();
  droppedDown_ = true;
  // The release that ends a press gives the capture back; a key has no release to wait for.
  if (byMouse && HandleAllocated()) SetCapture(Handle());
  SetButtonState(TDropButtonState::Down);
  DoDropDown();
  DoCloseUp();
  droppedDown_ = false;
  SetButtonState(TDropButtonState::Up);
}

void TExCustomEdit::Dispatch(TMessage& message) {
  if (!dropButtonVisible_) {
    TExFramedEdit<TCustomMaskEdit>::Dispatch(message);
    return;
  }
  switch (message.Msg) {
    case WM_NCCALCSIZE:
      TExFramedEdit<TCustomMaskEdit>::Dispatch(message);
      // LParam points either to a RECT or to NCCALCSIZE_PARAMS, which begins with one, so the same
      // cast serves both. The base runs first, and the button takes its width from what is left.
      if (message.LParam) reinterpret_cast<RECT*>(message.LParam)->right -= DropButtonWidth();
      return;
    case WM_NCHITTEST: {
      TExFramedEdit<TCustomMaskEdit>::Dispatch(message);
      POINT p{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
      ::ScreenToClient(Handle(), &p);
      overButton_ = OnButton(MAKELPARAM(p.x, p.y));
      // Calling the spot client makes presses come as WM_LBUTTONDOWN, and overButton_ is kept for
      // the WM_SETCURSOR that follows.
      if (overButton_) message.Result = HTCLIENT;
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Under a capture no hit test comes first: the press's own point decides.
      overButton_ = OnButton(message.LParam);
      if (overButton_) {
        DropDown(true);
        message.Result = 0;
        return;
      }
      break;
    case WM_RBUTTONDOWN:
      if (OnButton(message.LParam)) return;
      break;
    case WM_SETCURSOR:
      if (overButton_) {
        ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
        message.Result = 1;
        return;
      }
      break;
    case WM_LBUTTONUP:
    case WM_KILLFOCUS:
      TExFramedEdit<TCustomMaskEdit>::Dispatch(message);
      if (!droppedDown_) SetButtonState(TDropButtonState::Up);
      // Gives back the capture that DropDown took for a mouse press.
      if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
      return;
    case CM_ENABLEDCHANGED:
      RedrawButtonStrip();
      break;
    default:
      break;
  }
  TExFramedEdit<TCustomMaskEdit>::Dispatch(message);
}
