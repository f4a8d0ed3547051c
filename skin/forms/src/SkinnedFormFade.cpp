// The skinned form's translucency and its fade-in: a layered window whose opacity rises in
// steps on a window timer of the one clock.
#include <algorithm>

#include "skin/draw/PlatformChecks.h"
#include "skin/forms/SkinnedForm.h"
#include "win32/Clock.h"
#include "win32/Windows.h"

using SPUtils::CheckW2KWXP;
using SPUtils::SetAlphaBlendTransparent;

namespace {
constexpr UINT_PTR kFormFadeTimer = 1;
// The shortest period the window layer keeps: every tick is more than the 5 ms between steps.
constexpr UINT kFadeStepPeriod = USER_TIMER_MINIMUM;
constexpr DWORD kFadeStepGap = 5;
constexpr int kFadeStepAlpha = 10;

void SetLayered(HWND window, bool layered) {
  const LONG style = GetWindowLong(window, GWL_EXSTYLE);
  const LONG wanted = layered ? (style | LONG(WS_EX_LAYERED)) : (style & ~LONG(WS_EX_LAYERED));
  if (wanted != style) SetWindowLong(window, GWL_EXSTYLE, wanted);
}
}  // namespace

void TspSkinnedForm::SetAlphaBlend(bool value) {
  if (value == alphaBlend_) return;
  alphaBlend_ = value;
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning) ||
      ComponentState().Contains(csDestroying) || !CheckW2KWXP() || !FOwnerForm->HandleAllocated())
    return;
  HWND window = FOwnerForm->Handle();
  SetLayered(window, value);
  if (value) SetAlphaBlendTransparent(window, alphaBlendValue_);
}

void TspSkinnedForm::SetAlphaBlendValue(BYTE value) {
  if (value == alphaBlendValue_) return;
  alphaBlendValue_ = value;
  if (!alphaBlend_ || ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning) ||
      ComponentState().Contains(csDestroying) || !CheckW2KWXP() || !FOwnerForm->HandleAllocated())
    return;
  // A fade on its way reaches the new value by itself.
  if (!FFading) SetAlphaBlendTransparent(FOwnerForm->Handle(), alphaBlendValue_);
}

void TspSkinnedForm::StartFade() {
  if (!(alphaBlend_ || AlphaBlendAnimation) || !CheckW2KWXP() || !FOwnerForm->HandleAllocated()) return;
  HWND window = FOwnerForm->Handle();
  SetLayered(window, true);
  SetAlphaBlendTransparent(window, 0);
  FFading = true;
  FFadeWindow = window;
  FFadeAlpha = 0;
  FFadeLastStep = 0;
  SetTimer(window, kFormFadeTimer, kFadeStepPeriod, nullptr);
}

void TspSkinnedForm::FadeStep() {
  if (!FFading || !FOwnerForm->HandleAllocated()) return;
  HWND window = FOwnerForm->Handle();
  const int target = AlphaBlendAnimation && !alphaBlend_ ? 255 : int(alphaBlendValue_);
  if (AlphaBlendAnimation) {
    // One step per tick of the timer, never a loop inside it: the program keeps its messages
    // flowing while the form fades in.
    const DWORD now = GetTickCount();
    if (now - FFadeLastStep > kFadeStepGap) {
      FFadeAlpha = std::min(FFadeAlpha + kFadeStepAlpha, target);
      SetAlphaBlendTransparent(window, BYTE(FFadeAlpha));
      FFadeLastStep = now;
    }
    if (FFadeAlpha < target) return;
  } else if (target != 255) {
    SetAlphaBlendTransparent(window, BYTE(target));
  }
  KillTimer(window, kFormFadeTimer);
  FFading = false;
  if (target == 255) SetLayered(window, false);
}

void TspSkinnedForm::StopFade() {
  if (!FFading) return;
  FFading = false;
  // Called on WM_DESTROY too, when the form no longer counts its window as its own.
  KillTimer(FFadeWindow, kFormFadeTimer);
  // A half-faded window does not stay half transparent: without AlphaBlend it ends opaque.
  if (!alphaBlend_) SetLayered(FFadeWindow, false);
}

void TspSkinnedForm::AlphaBlendHidden() {
  StopFade();
  if (alphaBlend_ && CheckW2KWXP() && FOwnerForm->HandleAllocated()) SetLayered(FOwnerForm->Handle(), false);
}
