// The one tracking loop under the capture (dragging, pressed buttons, sizing), with the rules that
// cancel it in one place.
#pragma once

#include <functional>

#include "win32/Windows.h"

namespace platform {

// What a tracking step made of one message.
enum class CaptureStep {
  Handled,  // the step used it; the loop goes on
  Done,     // the tracking is over (a release, a chosen item)
  Pass,     // not the step's: the loop's own rule applies (see RunCaptureLoop)
};

// How a tracking loop ended.
enum class CaptureEnd {
  Done,         // the step said so
  Cancelled,    // Escape was pressed
  CaptureLost,  // the capture went elsewhere (WM_CANCELMODE releases it) or the window was destroyed
  Quit,         // WM_QUIT arrived; it is posted again for the loop outside
};

// Runs the thread's messages through `step` while `window` holds the capture, which the caller
// took, and releases it at the end if the window still holds it. Before the step sees a message:
// a button release queued before the capture (WM_NCLBUTTONUP) arrives as WM_LBUTTONUP, Escape
// cancels, and WM_CANCELMODE to the window is dispatched and ends the loop. A message the step
// passes is dropped when it is pointer input, a key or a character (the loop owns them while it
// runs) and dispatched otherwise (painting, timers, system keys, posted work). A message that
// arrives after the capture was lost is dispatched before the loop ends, so nothing is swallowed.
CaptureEnd RunCaptureLoop(HWND window, const std::function<CaptureStep(MSG&)>& step);

}  // namespace platform
