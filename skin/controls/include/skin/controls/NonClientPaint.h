// The two ways a control that paints its own non-client frame is asked to paint it: WM_NCPAINT on
// its window, and CM_BENCPAINT into a device context handed in.
#pragma once

#include "skin/data/SkinMessages.h"
#include "vcl/Controls.h"
#include "win32/Windows.h"

namespace SkinControls {

// WM_NCPAINT: `paint` draws on the whole window's device context, released after.
template <class Paint>
void PaintOnWindowDC(HWND window, Paint&& paint) {
  HDC dc = GetWindowDC(window);
  paint(dc);
  ReleaseDC(window, dc);
}

// CM_BENCPAINT: a request that carries kBeNcPaintParam paints into the device context in wParam
// (none: nothing) and is answered with kBeNcPaintParam; false for any other lParam, which is the
// default handling's.
template <class Paint>
bool AnswerFramePaint(TMessage& message, Paint&& paint) {
  if (message.LParam != kBeNcPaintParam) return false;
  if (message.WParam) paint(reinterpret_cast<HDC>(message.WParam));
  message.Result = kBeNcPaintParam;
  return true;
}

}  // namespace SkinControls
