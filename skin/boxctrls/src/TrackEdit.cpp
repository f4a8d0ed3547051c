// The track edit: the typed number's rewrite rule, keys and the wheel, and the popup track bar's
// drop-down, placement in the work area and fade-in on window-timer steps.
#include "skin/boxctrls/TrackEdit.h"

#include <algorithm>
#include <climits>
#include <string>

#include "skin/boxctrls/NumberText.h"
#include "skin/draw/PlatformChecks.h"
#include "vcl/ControlMessages.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"
#include "win32/Input.h"
#include "win32/WindowRole.h"
#include "win32/Windows.h"

namespace {

// The decimal text as a number, clamped to the integer range when it does not fit.
int ParseClamped(const std::string& text) {
  // Change calls this only after IsNumText has accepted the text, since the loop takes each
  // character after the sign for a digit without a check. An empty text gives 0.
  const bool negative = !text.empty() && text[0] == '-';
  long long magnitude = 0;
  // INT_MIN has a magnitude one above INT_MAX, 2147483648, which only the wider type can hold.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Testing after each digit keeps magnitude far inside long long, however long the text is.
    if (magnitude > limit) return negative ? INT_MIN : INT_MAX;
  }
  return int(negative ? -magnitude : magnitude);
}

// Alpha added per timer step: a fade to 200 takes 20 steps, about a fifth of a second at best.
constexpr int kTrackFadeStep = 10;
// Window timers run at 10 ms at the finest.
constexpr unsigned kFadeInterval = 10;

}  // namespace

// --- TspSkinPopupTrackBar ------------------------------------------------------------------------

TspSkinPopupTrackBar::TspSkinPopupTrackBar(TComponent* owner) : TspSkinTrackBar(owner) {
  IncludeControlStyle(csNoDesignVisible);
  IncludeControlStyle(csReplicatable);
  SetSkinDataName("htrackbar");
}

void TspSkinPopupTrackBar::CreateParams(TCreateParams& params) {
  TspSkinTrackBar::CreateParams(params);
  // A popup window is not clipped to the form, so the bar can hang below its edge; the tool window
  // style keeps it off the taskbar.
  params.Style = WS_POPUP;
  params.ExStyle = WS_EX_TOOLWINDOW;
  params.WindowClass.style = CS_SAVEBITS;
  params.Role = WindowRole::DropDownList;
  // Owned by the edit's form, so that it stays above it.
  TCustomForm* form = TrackEdit ? GetParentForm(TrackEdit) : nullptr;
  params.WndParent = form && form->HandleAllocated() ? form->Handle() : nullptr;
}

void TspSkinPopupTrackBar::Dispatch(TMessage& message) {
  if (message.Msg == WM_MOUSEACTIVATE) {
    // A click on the bar must not activate it: the edit would lose the focus, and WM_KILLFOCUS
    // closes the bar.
    message.Result = MA_NOACTIVATE;
    return;
  }
  TspSkinTrackBar::Dispatch(message);
}

// --- TspSkinTrackEdit ----------------------------------------------------------------------------

TspSkinTrackEdit::TspSkinTrackEdit(TComponent* owner)
    : TspSkinCustomEdit(owner), fadeTimer_(std::make_unique<TTimer>(nullptr)) {
  SetButtonMode(true);
  // The flag keeps Change from parsing text that the control writes itself.
  internalUpdate_ = true;
  SetText("0");
  internalUpdate_ = false;
  SetBounds(Left(), Top(), 120, 20);
  SkinDataName = "buttonedit";
  OnButtonClick = [this](TObject*) { ButtonClick(); };
  OnCancelMode = [this](TControl* cause) {
    // A click on the bar itself arrives here too and must not close it; any other cause does.
    if (!trackBar_ || cause != static_cast<TControl*>(trackBar_)) CloseUp();
  };
  trackBar_ = new TspSkinPopupTrackBar(this);
  trackBar_->SetVisible(false);
  trackBar_->TrackEdit = this;
  trackBar_->OnChange = [this](TObject*) { TrackBarChange(); };
  fadeTimer_->SetEnabled(false);
  fadeTimer_->SetInterval(kFadeInterval);
  fadeTimer_->SetOnTimer([this](TObject*) { FadeStep(); });
}

TspSkinTrackEdit::~TspSkinTrackEdit() {
  // The timer stops before the bar goes, so no fade step can meet a deleted bar.
  fadeTimer_->SetEnabled(false);
  delete trackBar_;
  trackBar_ = nullptr;
}

bool TspSkinTrackEdit::JumpWhenClick() const { return trackBar_ && trackBar_->JumpWhenClick; }
void TspSkinTrackEdit::SetJumpWhenClick(bool value) {
  if (trackBar_) trackBar_->JumpWhenClick = value;
}

// Equal limits mean no range at all. Limits given in reverse still work, since std::clamp needs
// the lower one first: with 100 and 0, 150 becomes 100.
int TspSkinTrackEdit::CheckValue(int value) const {
  if (MinValue == MaxValue) return value;
  return std::clamp(value, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
}

void TspSkinTrackEdit::WriteValueText() {
  internalUpdate_ = true;
  try {
    SetText(std::to_string(value_));
  } catch (...) {
    // Left set after a failure, the flag would make Change ignore everything typed later.
    internalUpdate_ = false;
    throw;
  }
  internalUpdate_ = false;
}

void TspSkinTrackEdit::SetValue(int value) {
  value_ = CheckValue(value);
  WriteValueText();
}

bool TspSkinTrackEdit::IsNumText() const {
  return SkinBoxCtrls::IsNumText(const_cast<TspSkinTrackEdit*>(this)->Text(), vtInteger);
}

bool TspSkinTrackEdit::IsValidChar(char32_t key) const {
  // A read-only edit refuses Backspace and printing characters but lets control codes such as
  // Ctrl+C through.
  if (ReadOnly() && (key == 8 || key >= 32)) return false;
  if (key == '-') return const_cast<TspSkinTrackEdit*>(this)->Text().find('-') == std::string::npos;
  return key <= 12 || (key >= 14 && key <= 31) || (key >= '0' && key <= '9');
}

void TspSkinTrackEdit::Change() {
  // The SetText below can come back into Change; the flag ends that second round at once.
  if (rewriting_) return;
  // Text that is no number, such as a half-typed one, keeps the last value.
  if (!internalUpdate_ && IsNumText()) {
    const int typed = ParseClamped(Text());
    const int v = CheckValue(typed);
    // The value is held to the range even while the text is not: with 10 to 50, a typed 5 makes
    // the value 10. Text left standing is replaced when the focus goes.
    value_ = v;
    // Rewritten only when more typing could not bring the entry into the range, as the spin edit.
    if (SkinBoxCtrls::Overshoots(typed, v, MinValue, MaxValue)) {
      rewriting_ = true;
      try {
        SetText(std::to_string(v));
        // The caret goes to the end so that typing continues after the rewritten number.
        SetSelStart(int(Text().size()));
      } catch (...) {
        rewriting_ = false;
        throw;
      }
      rewriting_ = false;
    }
  }
  TspSkinCustomEdit::Change();
}

void TspSkinTrackEdit::StepBy(int delta) {
  if (TrackBarShown()) {
    // While the bar is open the step goes through it, and its OnChange brings the new value back
    // by TrackBarChange, so both stay in step.
    trackBar_->SetValue(trackBar_->Value() + delta);
  } else {
    // Added as long long and clamped before the cast, because without a range value_ + delta could
    // overflow an int.
    SetValue(int(std::clamp<long long>(static_cast<long long>(value_) + delta, INT_MIN, INT_MAX)));
  }
}

void TspSkinTrackEdit::KeyDown(WORD& key, TShiftState shift) {
  TspSkinCustomEdit::KeyDown(key, shift);
  if (!SupportUpDownKeys) return;
  if (key == VK_UP) StepBy(Increment);
  if (key == VK_DOWN) StepBy(-Increment);
}

void TspSkinTrackEdit::TrackBarChange() {
  // Equal values stop here, so a bar that is just being given the edit's value does not rewrite
  // the text.
  if (trackBar_ && trackBar_->Value() != value_) SetValue(trackBar_->Value());
}

void TspSkinTrackEdit::ButtonClick() {
  // The edit needs the focus before the bar opens, since losing it is one of the things that close
  // the bar.
  if (CanFocus() && !Focused()) SetFocus();
  if (TrackBarShown())
    CloseUp();
  else
    DropDown();
}

bool TspSkinTrackEdit::TrackBarShown() const { return trackBar_ && trackBar_->Visible(); }

bool TspSkinTrackEdit::Fading() const { return fadeTimer_->Enabled(); }

// Loads the bar with the edit's range and value, places it, sets its transparency and only then
// shows it. Does nothing when the bar is open or the edit has no parent.
void TspSkinTrackEdit::DropDown() {
  if (!trackBar_ || TrackBarShown() || !Parent()) return;
  TspSkinPopupTrackBar& bar = *trackBar_;
  const int width = TrackBarWidth != 0 ? TrackBarWidth : Width();
  bar.SetDefaultHeight(Height());
  bar.SetSkinDataName(TrackBarSkinDataName);
  bar.SetSkinData(SkinData());
  // Opening the lower limit first keeps the new maximum from falling below an old minimum: going
  // from 100..200 to 0..50 would otherwise pass through 100..50.
  bar.SetMinValue(INT_MIN);
  bar.SetMaxValue(MaxValue);
  bar.SetMinValue(MinValue);
  bar.SetValue(value_);
  bar.SetBounds(bar.Left(), bar.Top(), width, bar.Height());
  // tbpLeft lines up the right edges: an edit at 100, 120 wide, with a bar of 200 starts the bar
  // at 20, and both end at 220.
  TPoint origin = PopupKind == tbpLeft && width != Width() ? Point(Left() + Width() - width, Top()) : Point(Left(), Top());
  origin = Parent()->ClientToScreen(origin);
  const TRect work = SPUtils::GetMonitorWorkArea(Handle(), true);
  int x = origin.x;
  if (x + bar.Width() > work.right)
    x = work.right - bar.Width();
  else if (x < work.left)
    x = work.left;
  int y = origin.y + Height();
  // Without room below the edit, the bar goes above it.
  if (y + bar.Height() > work.bottom) y = origin.y - bar.Height();
  bar.HandleNeeded();
  const HWND window = bar.Handle();
  fadeTimer_->SetEnabled(false);
  const bool animate = TrackBarAlphaBlend && TrackBarAlphaBlendAnimation && SPUtils::CheckW2KWXP();
  if (TrackBarAlphaBlend && SPUtils::CheckW2KWXP()) {
    SetWindowLong(window, GWL_EXSTYLE, GetWindowLong(Handle(), GWL_EXSTYLE) | LONG(WS_EX_LAYERED));
    // The starting alpha is set while the window is still hidden, so a fading bar does not flash
    // up opaque first.
    fadeAlpha_ = animate ? 0 : TrackBarAlphaBlendValue;
    SPUtils::SetAlphaBlendTransparent(window, BYTE(fadeAlpha_));
  }
  SetWindowPos(window, HWND_TOPMOST, x, y, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
  // SetWindowPos has already shown the window; the qualified call bypasses any override and sets
  // the state that TrackBarShown reads.
  bar.TControl::SetVisible(true);
  // The fade rises on timer steps of the one clock; the message loop keeps running meanwhile.
  if (animate && fadeAlpha_ < TrackBarAlphaBlendValue) fadeTimer_->SetEnabled(true);
}

void TspSkinTrackEdit::FadeStep() {
  if (!TrackBarShown() || !trackBar_->HandleAllocated()) {
    fadeTimer_->SetEnabled(false);
    return;
  }
  // The cap makes the last step end on the set value: for 25 the alphas are 10, 20, 25.
  fadeAlpha_ = std::min(int(TrackBarAlphaBlendValue), fadeAlpha_ + kTrackFadeStep);
  SPUtils::SetAlphaBlendTransparent(trackBar_->Handle(), BYTE(fadeAlpha_));
  if (fadeAlpha_ >= TrackBarAlphaBlendValue) fadeTimer_->SetEnabled(false);
}

void TspSkinTrackEdit::CloseUp() {
  fadeTimer_->SetEnabled(false);
  if (!TrackBarShown()) return;
  if (trackBar_->HandleAllocated()) {
    const HWND window = trackBar_->Handle();
    // Hidden without activation, move or resize, so the focus stays where it is; the layered style
    // comes off only after that.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    if (TrackBarAlphaBlend && SPUtils::CheckW2KWXP())
      SetWindowLong(window, GWL_EXSTYLE, GetWindowLong(Handle(), GWL_EXSTYLE) & ~LONG(WS_EX_LAYERED));
  }
  trackBar_->TControl::SetVisible(false);
}

void TspSkinTrackEdit::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_CHAR: {
      const char32_t key = char32_t(message.WParam);
      if (key == 27 && TrackBarShown()) {
        // The Escape that closes the track bar does not also cancel the dialog.
        CloseUp();
        return;
      }
      if (!IsValidChar(key)) {
        MessageBeep(0);
        message.Result = 0;
        return;
      }
      break;
    }
    case WM_MOUSEWHEEL:
      // The wheel's distance is in the high word, so the 32-bit cast keeps its sign: rolling
      // toward the user raises the value.
      StepBy(std::int32_t(message.WParam) <= 0 ? Increment : -Increment);
      message.Result = 0;
      return;
    case WM_SETFOCUS:
      TspSkinCustomEdit::Dispatch(message);
      // Room for the longer limit: -100 to 50 allows four characters. Without a range the length
      // stays as it was.
      if (MinValue != MaxValue)
        SetMaxLength(int(std::max(std::to_string(MinValue).size(), std::to_string(MaxValue).size())));
      return;
    case WM_KILLFOCUS:
      TspSkinCustomEdit::Dispatch(message);
      CloseUp();
      // An unfinished entry gives way to the value.
      WriteValueText();
      return;
    default:
      break;
  }
  TspSkinCustomEdit::Dispatch(message);
}
