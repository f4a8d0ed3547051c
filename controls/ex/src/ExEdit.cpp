// The frame and state colours the Ex memo and edit share, and the memo's caret and clipboard reports.
#include "ex/ExEdit.h"

#include "ex/ExThemes.h"
#include "vcl/Clipbrd.h"
#include "vcl/ControlMessages.h"
#include "win32/Clipboard.h"
#include "win32/Edit.h"
#include "win32/Input.h"
#include "win32/Screen.h"
#include "win32/Windows.h"

// Adds a custom frame and state-dependent background colours to an edit base class, and caret and
// clipboard reports to the memo built on it. Mouse, focus and enabled changes lead to
// RefreshStateColor, which picks the background, while WM_NCPAINT ends in PaintNonClient, which
// draws the frame over the standard one. A linked frame controller writes its settings through
// WriteFrameSetting, using the same setters as everyone else. The memo calls its notify methods
// after the base class has handled a key, click or text change, so handlers see the new position.
template <class Base>
TExFramedEdit<Base>::TExFramedEdit(TComponent* owner) : Base(owner) {
  this->ExcludeControlStyle(csSetCaption);
  normalColor_ = this->Color();
}

template <class Base>
TExFramedEdit<Base>::~TExFramedEdit() {
  // The controller keeps plain pointers to its controls, so a dying control has to take itself off
  // the list.
  if (frameController_) frameController_->UnlinkControl(this);
}

template <class Base>
bool TExFramedEdit<Base>::ThemeFramesOn() const {
  return framingPreference_ == fpXPThemes && ExThemeServices().ThemesActive();
}

template <class Base>
bool TExFramedEdit<Base>::FrameIsHot() {
  return frameHotTrack_ && (HasFocusNow() || mouseOver_);
}

template <class Base>
bool TExFramedEdit<Base>::HasFocusNow() {
  // Asks the window for its live state instead of keeping a flag, which is why TrackFrameState has
  // nothing to store for the Focus flag.
  return this->Focused();
}

template <class Base>
void TExFramedEdit<Base>::RedrawNonClientFrame() {
  if (this->HandleAllocated())
    RedrawWindow(this->Handle(), nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_INVALIDATE);
}

template <class Base>
void TExFramedEdit<Base>::FrameChanged() {
  if (FrameDrawn()) RedrawNonClientFrame();
}

template <class Base>
void TExFramedEdit<Base>::RefreshStateColor() {
  // While loading, the colours may be only partly read; Loaded calls this again once they are
  // complete.
  if (this->ComponentState().Contains(csLoading)) return;
  // SetColor sends CM_COLORCHANGED back to this control. The flag tells ColorChanged that the new
  // colour only shows a state, as otherwise the focus or disabled colour would be stored as the
  // normal one.
  changingColor_ = true;
  // Disabled wins over focused, and focused over normal.
  if (!this->Enabled()) this->SetColor(disabledColor_);
  else if (HasFocusNow()) this->SetColor(focusColor_);
  else this->SetColor(normalColor_);
  changingColor_ = false;
}

template <class Base>
void TExFramedEdit<Base>::ColorChanged() {
  if (changingColor_) return;
  // A focus colour equal to the normal one follows it: with both white, setting the colour to
  // yellow makes both yellow. If focus was blue, it stays blue. The comparison has to come before
  // normalColor_ is overwritten.
  if (focusColor_ == normalColor_) focusColor_ = this->Color();
  normalColor_ = this->Color();
  FrameChanged();
}

template <class Base>
void TExFramedEdit<Base>::TrackFrameState(TFrameFlag flag, bool value) {
  if (flag == TFrameFlag::Mouse) mouseOver_ = value;
  if (frameHotTrack_) RedrawNonClientFrame();
  RefreshStateColor();
}

template <class Base>
void TExFramedEdit<Base>::SetDisabledColor(TColor value) {
  disabledColor_ = value;
  if (!this->Enabled()) RefreshStateColor();
}

template <class Base>
void TExFramedEdit<Base>::SetFocusColor(TColor value) {
  focusColor_ = value;
  if (HasFocusNow()) RefreshStateColor();
}

// These settings only affect how the frame is painted, so a repaint is enough and an unchanged
// value costs nothing.
#define EX_FRAME_SETTER(Name, Type, field) \
  template <class Base>                    \
  void TExFramedEdit<Base>::Set##Name(Type value) { \
    if (value == field) return;            \
    field = value;                         \
    RedrawNonClientFrame();                \
  }
EX_FRAME_SETTER(FrameColor, TColor, frameColor_)
EX_FRAME_SETTER(FrameHotColor, TColor, frameHotColor_)
EX_FRAME_SETTER(FrameHotStyle, TFrameStyle, frameHotStyle_)
EX_FRAME_SETTER(FrameSides, TSides, frameSides_)
EX_FRAME_SETTER(FrameStyle, TFrameStyle, frameStyle_)
#undef EX_FRAME_SETTER

template <class Base>
void TExFramedEdit<Base>::SetFrameHotTrack(bool value) {
  frameHotTrack_ = value;
  if (value) {
    SetFrameVisible(true);
    // Turning hot tracking on forces the frame visible with all sides, except that sides read from
    // a stream are left as they were while loading.
    if (!this->ComponentState().Contains(csLoading)) SetFrameSides(kAllSides);
  }
  RedrawNonClientFrame();
  this->Invalidate();
}

template <class Base>
void TExFramedEdit<Base>::SetFrameVisible(bool value) {
  frameVisible_ = value;
  if (value) this->SetCtl3D(true);
  // Rebuilds the window, so this is much dearer than the frame setters above, and it does so even
  // for an unchanged value.
  this->RecreateWnd();
}

template <class Base>
void TExFramedEdit<Base>::SetFramingPreference(TFramingPreference value) {
  framingPreference_ = value;
  if (value == fpCustomFraming) RedrawNonClientFrame();
}

// The old controller is let go completely before the new one is linked. LinkControl pushes all
// settings at once, so this control's setters run before the call returns. Null just unlinks.
template <class Base>
void TExFramedEdit<Base>::SetFrameController(TExFrameController* value) {
  if (value == frameController_) return;
  if (frameController_) {
    frameController_->UnlinkControl(this);
    frameController_->RemoveFreeNotification(this);
  }
  frameController_ = value;
  if (frameController_) {
    frameController_->LinkControl(this);
    frameController_->FreeNotification(this);
  }
}

template <class Base>
void TExFramedEdit<Base>::Notification(TComponent* component, TOperation operation) {
  Base::Notification(component, operation);
  // The controller is being destroyed, so the pointer is dropped without unlinking from it.
  if (operation == opRemove && component == frameController_) frameController_ = nullptr;
}

template <class Base>
bool TExFramedEdit<Base>::PublishesFrameSetting(TExFrameSettingId id) const {
  // The flat drop buttons are kept for derived controls, not published.
  return id != fidFlatButtonColor && id != fidFlatButtons && id != fidAll;
}

template <class Base>
void TExFramedEdit<Base>::WriteFrameSetting(TExFrameSettingId id, const TExFrameController& from) {
  switch (id) {
    // Goes through ColorChanged, which may move the focus colour too. The controller writes the
    // focus colour after this one in a full push, so its own value stands in the end.
    case fidColor: this->SetColor(from.Color()); break;
    case fidFocusColor: SetFocusColor(from.FocusColor()); break;
    case fidDisabledColor: SetDisabledColor(from.DisabledColor()); break;
    case fidParentColor: this->SetParentColor(from.ParentColor()); break;
    case fidFrameColor: SetFrameColor(from.FrameColor()); break;
    case fidFrameHotColor: SetFrameHotColor(from.FrameHotColor()); break;
    case fidFrameHotTrack: SetFrameHotTrack(from.FrameHotTrack()); break;
    case fidFrameHotStyle: SetFrameHotStyle(from.FrameHotStyle()); break;
    case fidFrameSides: SetFrameSides(from.FrameSides()); break;
    case fidFrameStyle: SetFrameStyle(from.FrameStyle()); break;
    case fidFrameVisible: SetFrameVisible(from.FrameVisible()); break;
    case fidFramingPreference: SetFramingPreference(from.FramingPreference()); break;
    default: break;
  }
}

template <class Base>
void TExFramedEdit<Base>::DefineProperties(TFiler& filer) {
  Base::DefineProperties(filer);
  DefineLegacyFrameProperties(filer, {[this](bool on) { SetFrameHotTrack(on); },
                                      [this](TFrameStyle style) { SetFrameStyle(style); },
                                      [this](TFrameStyle style) { SetFrameHotStyle(style); }});
}

template <class Base>
void TExFramedEdit<Base>::Loaded() {
  Base::Loaded();
  RefreshStateColor();
  TrackFrameState(TFrameFlag::Focus, false);
}

template <class Base>
void TExFramedEdit<Base>::KeyPress(char32_t& key) {
  if (TabOnEnter && key == U'\r') {
    key = 0;
    // Posted instead of sent, so the Tab goes through the message loop, where keyboard navigation
    // can pick it up, after this key press is finished.
    if (this->HandleAllocated()) PostMessage(this->Handle(), WM_KEYDOWN, VK_TAB, 0);
    return;
  }
  Base::KeyPress(key);
}

template <class Base>
void TExFramedEdit<Base>::DoEnter() {
  // The frame and colour change before the base runs its entry code; DoExit goes the other way
  // round. If the base throws in DoExit, the state is not refreshed.
  TrackFrameState(TFrameFlag::Focus, true);
  Base::DoEnter();
}

template <class Base>
void TExFramedEdit<Base>::DoExit() {
  Base::DoExit();
  TrackFrameState(TFrameFlag::Focus, false);
}

template <class Base>
void TExFramedEdit<Base>::PaintNonClient(TCanvas* canvas) {
  RECT window{};
  // The frame is drawn in window coordinates from 0,0, so only the window's width and height
  // matter, not its place on the screen.
  GetWindowRect(this->Handle(), &window);
  const bool hot = FrameIsHot();
  PaintControlFrame(canvas, window.right - window.left, window.bottom - window.top, TBackground::Paint, frameSides_,
                    hot ? frameHotColor_ : frameColor_, this->Color(), hot ? frameHotStyle_ : frameStyle_);
}

template <class Base>
void TExFramedEdit<Base>::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_NCPAINT:
      // The base paints the standard frame and scroll bars first; the custom frame then goes over
      // them.
      Base::Dispatch(message);
      if (FrameDrawn() && this->HandleAllocated()) {
        HDC dc = GetWindowDC(this->Handle());
        if (dc) {
          TCanvas canvas;
          canvas.SetHandle(dc);
          PaintNonClient(&canvas);
          // The canvas has to let go of the device context before it is released.
          canvas.SetHandle(nullptr);
          ReleaseDC(this->Handle(), dc);
        }
      }
      message.Result = 0;
      return;
    case CM_COLORCHANGED:
      Base::Dispatch(message);
      ColorChanged();
      return;
    case CM_ENABLEDCHANGED:
      Base::Dispatch(message);
      RefreshStateColor();
      return;
    case CM_MOUSEENTER:
      Base::Dispatch(message);
      TrackFrameState(TFrameFlag::Mouse, true);
      if (OnMouseEnter) OnMouseEnter(this);
      return;
    case CM_MOUSELEAVE:
      Base::Dispatch(message);
      TrackFrameState(TFrameFlag::Mouse, false);
      if (OnMouseLeave) OnMouseLeave(this);
      return;
    case WM_SIZE:
    case CM_PARENTCOLORCHANGED:
      Base::Dispatch(message);
      FrameChanged();
      return;
    default:
      Base::Dispatch(message);
  }
}

// The member bodies are in this source file, so other units can link only against the bases named
// here. A further base class needs its own line, placed after the definitions.
template class TExFramedEdit<TMemo>;
template class TExFramedEdit<TCustomMaskEdit>;

// TExMemo

TExMemo::TExMemo(TComponent* owner) : TExFramedEdit<TMemo>(owner) {}

int TExMemo::CaretLine() {
  if (!HandleAllocated()) return 1;
  // The edit control counts lines from 0, the reports from 1. The position is the start of the
  // selection.
  return int(Perform(EM_LINEFROMCHAR, WPARAM(SelStart()), 0)) + 1;
}

int TExMemo::CaretColumn() {
  if (!HandleAllocated()) return 1;
  const int start = SelStart();
  const int lineStart = int(Perform(EM_LINEINDEX, WPARAM(CaretLine() - 1), 0));
  // With the line starting at character 10 and the selection at 14, the column is 5.
  return start - lineStart + 1;
}

void TExMemo::MoveCaretToColumn(int column) {
  if (!HandleAllocated() || column < 1) return;
  const int lineStart = int(Perform(EM_LINEINDEX, WPARAM(CaretLine() - 1), 0));
  // EM_LINELENGTH takes a character index within the line, not a line number.
  const int length = int(Perform(EM_LINELENGTH, WPARAM(lineStart), 0));
  // The place behind the last character is still allowed: a line of 5 characters takes columns 1
  // to 6, and 7 leaves the caret where it is.
  if (column > length + 1) return;
  SetSelStart(lineStart + column - 1);
  NotifyLineCol();
}

void TExMemo::MoveCaretToLine(int line) {
  if (!HandleAllocated() || line < 1) return;
  const int lineStart = int(Perform(EM_LINEINDEX, WPARAM(line - 1), 0));
  // The control answers -1 for a line beyond the text; the caret then stays put and nothing is
  // reported.
  if (lineStart < 0) return;
  SetSelStart(lineStart);
  if (CaretLine() != line) return;
  const int first = int(Perform(EM_GETFIRSTVISIBLELINE, 0, 0));
  Perform(EM_LINESCROLL, 0, LPARAM(line - 1 - first));
  NotifyLineCol();
}

void TExMemo::NotifyLineCol() {
  // Reports on each call, even if the position is the same as before, so handlers should be cheap.
  if (OnLineColChange) OnLineColChange(this, CaretLine(), CaretColumn());
  NotifyClipboardState();
}

void TExMemo::NotifyClipboardState() {
  if (OnClipboardChange) OnClipboardChange(this, SelLength() != 0, Clipboard()->HasFormat(CF_TEXT));
}

void TExMemo::CreateWnd() {
  TExFramedEdit<TMemo>::CreateWnd();
  NotifyLineCol();
  NotifyClipboardState();
}

void TExMemo::KeyDown(WORD& key, TShiftState shift) {
  TExFramedEdit<TMemo>::KeyDown(key, shift);
  NotifyLineCol();
}

void TExMemo::KeyUp(WORD& key, TShiftState shift) {
  TExFramedEdit<TMemo>::KeyUp(key, shift);
  NotifyLineCol();
}

void TExMemo::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TExFramedEdit<TMemo>::MouseUp(button, shift, x, y);
  NotifyClipboardState();
}

void TExMemo::ScrollByWheel(TShiftState shift, int direction) {
  int lines = 1;
  if (shift.Contains(ssCtrl)) {
    // This value stands if the system setting can't be read.
    UINT scrollLines = 3;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &scrollLines, 0);
    lines = int(scrollLines);
  }
  if (HandleAllocated()) Perform(EM_LINESCROLL, 0, LPARAM(direction * lines));
}

bool TExMemo::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
  TExFramedEdit<TMemo>::DoMouseWheelDown(shift, mousePos);
  ScrollByWheel(shift, 1);
  // The base's answer is ignored: the wheel has been used here, so it counts as handled.
  return true;
}

bool TExMemo::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
  TExFramedEdit<TMemo>::DoMouseWheelUp(shift, mousePos);
  ScrollByWheel(shift, -1);
  return true;
}

void TExMemo::Change() {
  TExFramedEdit<TMemo>::Change();
  NotifyLineCol();
}

void TExMemo::Click() {
  TExFramedEdit<TMemo>::Click();
  NotifyLineCol();
}
