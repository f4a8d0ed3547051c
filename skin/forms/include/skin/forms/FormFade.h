// TspFormFade: a form window's translucency and its fade-in, a layered window whose opacity rises
// in steps on a window timer of the one clock.
#pragma once

#include "win32/Windows.h"

class TspFormFade {
 public:
  // The window timer that steps the fade.
  static constexpr UINT_PTR kTimer = 1;

  bool AlphaBlend() const { return alphaBlend_; }
  BYTE AlphaBlendValue() const { return alphaBlendValue_; }
  // Whether a fade-in is running (from the show to the last step).
  bool Fading() const { return fading_; }

  // Each setter keeps the value; a window, when given, takes it at once.
  void SetAlphaBlend(bool value, HWND window);
  void SetAlphaBlendValue(BYTE value, HWND window);
  // The window turns fully transparent and rises to the blend value, or to opaque when only
  // `animation` asks for the fade; without either nothing happens.
  void Start(HWND window, bool animation);
  // One step of the timer; the last one kills it.
  void Step(HWND window, bool animation);
  // Ends a running fade; the window may be going already.
  void Stop();
  // The window hides: the fade ends and the window stops being layered.
  void Hidden(HWND window);

 private:
  bool alphaBlend_ = false;
  BYTE alphaBlendValue_ = 200;
  bool fading_ = false;
  HWND window_ = nullptr;  // the window whose timer steps the fade: it may be going already
  int alpha_ = 0;
  DWORD lastStep_ = 0;
};
