// The skinned combo boxes' drop-down lists: top-level tool windows that never take the activation,
// shown at a screen point, translucent or faded in step by step on a window timer of the one clock.
#include "skin/boxctrls/ComboBox.h"

#include <algorithm>

#include "skin/draw/PlatformChecks.h"
#include "win32/WindowRole.h"

namespace {

// Timer 1 of a list box is its caption buttons' repeat.
constexpr UINT_PTR kFadeTimer = 2;
constexpr UINT kFadeStepMs = 6;
// Alpha added at each tick. A target of 255 takes 26 ticks: 25 reach 250 and the last is cut to
// 255.
constexpr int kFadeStep = 10;

}  // namespace

// ---------------------------------------------------------------------------------------------
// TspDropDownListOf

template <class List>
TspDropDownListOf<List>::TspDropDownListOf(TComponent* owner) : List(owner) {
  TControlStyle style = this->ControlStyle();
  style.Include(csAcceptsControls);
  style.Include(csNoDesignVisible);
  style.Include(csReplicatable);
  this->SetControlStyle(style);
  // The list starts hidden; Show makes it visible.
  this->SetVisible(false);
}

template <class List>
void TspDropDownListOf<List>::CreateParams(TCreateParams& params) {
  List::CreateParams(params);
  // Replaces the style built by the list class, so the window is a bare popup instead of a child.
  // Together with the null parent below, this lets it reach beyond the edges of the combo's form.
  params.Style = WS_POPUP | WS_CLIPCHILDREN;
  params.ExStyle = WS_EX_TOOLWINDOW;
  params.WindowClass.style |= CS_SAVEBITS;
  if (SPUtils::CheckWXP()) params.WindowClass.style |= CS_DROPSHADOW;
  params.Role = WindowRole::DropDownList;
  params.WndParent = nullptr;
}

// Sets the bounds and creates the window without showing it, so a caller can change window styles
// or alpha before Reveal.
template <class List>
void TspDropDownListOf<List>::Place(const TPoint& P) {
  this->SetBounds(P.x, P.y, this->Width(), this->Height());
  this->HandleNeeded();
}

template <class List>
void TspDropDownListOf<List>::Reveal(const TPoint& P) {
  // SWP_NOACTIVATE: the combo's form stays active and the combo keeps the focus.
  SetWindowPos(this->Handle(), nullptr, P.x, P.y, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
  // SetWindowPos has already shown the window. The qualified call goes straight to TControl, past
  // any override in the list classes.
  TControl::SetVisible(true);
}

template <class List>
void TspDropDownListOf<List>::Show(const TPoint& P) {
  Place(P);
  Reveal(P);
}

template <class List>
void TspDropDownListOf<List>::Hide() {
  // Asking for Handle could create a window just to hide it, so a list that has none only has its
  // visible flag cleared.
  if (this->HandleAllocated())
    SetWindowPos(this->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  TControl::SetVisible(false);
}

template <class List>
void TspDropDownListOf<List>::Dispatch(TMessage& message) {
  if (message.Msg == WM_MOUSEACTIVATE) {
    // The click still reaches the list, but its window is not activated.
    message.Result = MA_NOACTIVATE;
    return;
  }
  List::Dispatch(message);
}

// The template's bodies are in a source file, so each list type in use has to be instantiated
// here; a further type needs its own line.
template class TspDropDownListOf<TspSkinListBox>;
template class TspDropDownListOf<TspSkinCheckListBox>;

// ---------------------------------------------------------------------------------------------
// TspPopupListBox

TspPopupListBox::~TspPopupListBox() { StopFade(); }

// Can be called at any time: the timer is killed only if a fade is running and the window exists,
// and the flag is cleared either way.
void TspPopupListBox::StopFade() {
  if (fading_ && HandleAllocated()) KillTimer(Handle(), kFadeTimer);
  fading_ = false;
}

// The window is created first, then given its layered style and starting alpha while still hidden,
// and only then revealed. Revealing earlier would flash the list at the wrong opacity. The timer
// starts last, after any earlier fade has been stopped.
void TspPopupListBox::Show(const TPoint& P) {
  Place(P);
  bool fade = false;
  if (auto* combo = dynamic_cast<TspSkinCustomComboBox*>(Owner())) {
    const bool A = combo->ListBoxAlphaBlend, N = combo->ListBoxAlphaBlendAnimation;
    const BYTE V = combo->ListBoxAlphaBlendValue;
    // The extended style is touched only when the combo's setting differs from what was last
    // applied.
    if (A != layeredApplied_) {
      const LONG ex = GetWindowLong(Handle(), GWL_EXSTYLE);
      SetWindowLong(Handle(), GWL_EXSTYLE, A ? (ex | WS_EX_LAYERED) : (ex & ~LONG(WS_EX_LAYERED)));
      layeredApplied_ = A;
    }
    if (A && currentAlpha_ != V) {
      currentAlpha_ = N ? 0 : V;
      SPUtils::SetAlphaBlendTransparent(Handle(), currentAlpha_);
    }
    if (A && N) {
      // Every opening fades in from fully transparent; a target of 0 ends at once.
      SPUtils::SetAlphaBlendTransparent(Handle(), 0);
      currentAlpha_ = 0;
      fadeTarget_ = V;
      fade = V > 0;
    }
  }
  Reveal(P);
  StopFade();
  if (fade) {
    fading_ = true;
    fadeAlpha_ = 0;
    SetTimer(Handle(), kFadeTimer, kFadeStepMs, nullptr);
  }
}

void TspPopupListBox::Hide() {
  StopFade();
  TspDropDownListOf::Hide();
}

void TspPopupListBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_TIMER:
      // Other timers of the list, such as the caption buttons' repeat, go on to the base class.
      if (message.WParam != kFadeTimer) break;
      // A tick that was already queued when the fade stopped is swallowed here.
      if (!fading_) return;
      fadeAlpha_ = std::min(fadeAlpha_ + kFadeStep, fadeTarget_);
      SPUtils::SetAlphaBlendTransparent(Handle(), BYTE(fadeAlpha_));
      if (fadeAlpha_ >= fadeTarget_) StopFade();
      return;
    case WM_DESTROY:
      // The timer is stopped while the window handle still exists; the message then takes its
      // normal way.
      StopFade();
      break;
    default:
      break;
  }
  TspDropDownListOf::Dispatch(message);
}
