// The skinned combo boxes' drop-down lists: top-level tool windows that never take the activation,
// shown at a screen point, translucent or faded in step by step on a window timer of the one clock.
#include "skin/boxctrls/ComboBox.h"

#include <algorithm>

#include "skin/draw/PlatformChecks.h"

namespace {

// Timer 1 of a list box is its caption buttons' repeat.
constexpr UINT_PTR kFadeTimer = 2;
constexpr UINT kFadeStepMs = 6;
constexpr int kFadeStep = 10;

void PopupParams(TCreateParams& params) {
  params.Style = WS_POPUP | WS_CLIPCHILDREN;
  params.ExStyle = WS_EX_TOOLWINDOW;
  params.WindowClass.style |= CS_SAVEBITS;
  params.WndParent = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TspPopupListBox

TspPopupListBox::TspPopupListBox(TComponent* owner) : TspSkinListBox(owner) {
  TControlStyle style = ControlStyle();
  style.Include(csAcceptsControls);
  style.Include(csNoDesignVisible);
  style.Include(csReplicatable);
  SetControlStyle(style);
  SetVisible(false);
}

TspPopupListBox::~TspPopupListBox() { StopFade(); }

void TspPopupListBox::CreateParams(TCreateParams& params) {
  TspSkinListBox::CreateParams(params);
  PopupParams(params);
}

void TspPopupListBox::StopFade() {
  if (fading_ && HandleAllocated()) KillTimer(Handle(), kFadeTimer);
  fading_ = false;
}

void TspPopupListBox::Show(const TPoint& P) {
  SetBounds(P.x, P.y, Width(), Height());
  HandleNeeded();
  bool fade = false;
  if (auto* combo = dynamic_cast<TspSkinCustomComboBox*>(Owner())) {
    const bool A = combo->ListBoxAlphaBlend, N = combo->ListBoxAlphaBlendAnimation;
    const BYTE V = combo->ListBoxAlphaBlendValue;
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
  // SWP_NOACTIVATE: the combo's form stays active and the combo keeps the focus.
  SetWindowPos(Handle(), nullptr, P.x, P.y, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
  TControl::SetVisible(true);
  StopFade();
  if (fade) {
    fading_ = true;
    fadeAlpha_ = 0;
    SetTimer(Handle(), kFadeTimer, kFadeStepMs, nullptr);
  }
}

void TspPopupListBox::Hide() {
  StopFade();
  if (HandleAllocated())
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  TControl::SetVisible(false);
}

void TspPopupListBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_MOUSEACTIVATE:
      message.Result = MA_NOACTIVATE;
      return;
    case WM_TIMER:
      if (message.WParam != kFadeTimer) break;
      if (!fading_) return;
      fadeAlpha_ = std::min(fadeAlpha_ + kFadeStep, fadeTarget_);
      SPUtils::SetAlphaBlendTransparent(Handle(), BYTE(fadeAlpha_));
      if (fadeAlpha_ >= fadeTarget_) StopFade();
      return;
    case WM_DESTROY:
      StopFade();
      break;
    default:
      break;
  }
  TspSkinListBox::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------
// TspPopupCheckListBox

TspPopupCheckListBox::TspPopupCheckListBox(TComponent* owner) : TspSkinCheckListBox(owner) {
  TControlStyle style = ControlStyle();
  style.Include(csAcceptsControls);
  style.Include(csNoDesignVisible);
  style.Include(csReplicatable);
  SetControlStyle(style);
  SetVisible(false);
}

void TspPopupCheckListBox::CreateParams(TCreateParams& params) {
  TspSkinCheckListBox::CreateParams(params);
  PopupParams(params);
}

void TspPopupCheckListBox::Show(const TPoint& P) {
  SetBounds(P.x, P.y, Width(), Height());
  HandleNeeded();
  SetWindowPos(Handle(), nullptr, P.x, P.y, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
  TControl::SetVisible(true);
}

void TspPopupCheckListBox::Hide() {
  if (HandleAllocated())
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  TControl::SetVisible(false);
}

void TspPopupCheckListBox::Dispatch(TMessage& message) {
  if (message.Msg == WM_MOUSEACTIVATE) {
    message.Result = MA_NOACTIVATE;
    return;
  }
  TspSkinCheckListBox::Dispatch(message);
}
