// The screen's device context (GetDC(0)): what the host shows, with drawing on it shown above
// every window through the host's overlay.
#pragma once

#include "win32/Types.h"

namespace platform::detail {

// A DC over the whole screen (device coordinates are screen coordinates), starting as the
// windows composed with the overlay shown when it is first drawn on or read (measuring text reads
// nothing). Drawing on it reaches the screen when the DC is released and whenever the drawing
// thread presents its windows.
HDC CreateScreenDc();
// For a screen DC: shows what was drawn, deletes the DC and returns true. False for any other DC.
bool ReleaseScreenDc(HDC hdc);
// Shows what the calling thread drew on its screen DCs since the last time.
void PresentScreenDcs();
// Another host came: it shows no overlay yet.
void ForgetScreenOverlay();

}  // namespace platform::detail
