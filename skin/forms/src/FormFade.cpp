// TspFormFade: the layered window's opacity set at once or raised in steps on a window timer.
#include "skin/forms/FormFade.h"

#include <algorithm>

#include "skin/draw/PlatformChecks.h"
#include "win32/Clock.h"

using SPUtils::CheckW2KWXP;
using SPUtils::SetAlphaBlendTransparent;

namespace {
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

void TspFormFade::SetAlphaBlend(bool value, HWND window) {
  if (value == alphaBlend_) return;
  alphaBlend_ = value;
  if (!window || !CheckW2KWXP()) return;
  SetLayered(window, value);
  if (value) SetAlphaBlendTransparent(window, alphaBlendValue_);
}

void TspFormFade::SetAlphaBlendValue(BYTE value, HWND window) {
  if (value == alphaBlendValue_) return;
  alphaBlendValue_ = value;
  if (!alphaBlend_ || !window || !CheckW2KWXP()) return;
  // A fade on its way reaches the new value by itself.
  if (!fading_) SetAlphaBlendTransparent(window, alphaBlendValue_);
}

void TspFormFade::Start(HWND window, bool animation) {
  if (!(alphaBlend_ || animation) || !CheckW2KWXP() || !window) return;
  SetLayered(window, true);
  SetAlphaBlendTransparent(window, 0);
  fading_ = true;
  window_ = window;
  alpha_ = 0;
  lastStep_ = 0;
  SetTimer(window, kTimer, kFadeStepPeriod, nullptr);
}

void TspFormFade::Step(HWND window, bool animation) {
  if (!fading_ || !window) return;
  const int target = animation && !alphaBlend_ ? 255 : int(alphaBlendValue_);
  if (animation) {
    // One step per tick of the timer, never a loop inside it: the program keeps its messages
    // flowing while the form fades in.
    const DWORD now = GetTickCount();
    if (now - lastStep_ > kFadeStepGap) {
      alpha_ = std::min(alpha_ + kFadeStepAlpha, target);
      SetAlphaBlendTransparent(window, BYTE(alpha_));
      lastStep_ = now;
    }
    if (alpha_ < target) return;
  } else if (target != 255) {
    SetAlphaBlendTransparent(window, BYTE(target));
  }
  KillTimer(window, kTimer);
  fading_ = false;
  if (target == 255) SetLayered(window, false);
}

void TspFormFade::Stop() {
  if (!fading_) return;
  fading_ = false;
  // Called on WM_DESTROY too, when the form no longer counts its window as its own.
  KillTimer(window_, kTimer);
  // A half-faded window does not stay half transparent: without AlphaBlend it ends opaque.
  if (!alphaBlend_) SetLayered(window_, false);
}

void TspFormFade::Hidden(HWND window) {
  Stop();
  if (alphaBlend_ && CheckW2KWXP() && window) SetLayered(window, false);
}
