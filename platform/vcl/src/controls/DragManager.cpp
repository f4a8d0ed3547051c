// Drag and drop between the program's controls: one drag at a time, tracked in the capture loop of
// the source's window.
#include "vcl/DragDrop.h"

#include <cstdlib>

#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "win32/CaptureLoop.h"
#include "win32/Input.h"
#include "win32/Windows.h"

namespace {

constexpr int kDragThreshold = 5;

struct DragState {
  TControl* source = nullptr;
  TControl* target = nullptr;  // the control under the pointer, while it is one
  bool accepted = false;
};
DragState g_drag;

// The control under the screen point: the windowed control whose window is there (or whose window
// holds the platform window there), or the graphic control of it under the point.
TControl* ControlAt(POINT screen) {
  HWND window = WindowFromPoint(screen);
  TWinControl* windowed = nullptr;
  for (; window && !windowed; window = GetParent(window)) windowed = FindControl(window);
  if (!windowed) return nullptr;
  if (TControl* graphic = windowed->ControlAtPos(windowed->ScreenToClient(TPoint{screen.x, screen.y}), false))
    return graphic;
  return windowed;
}

// What the control says of the drag: a control without an OnDragOver handler refuses it.
bool Over(TControl& control, TControl& source, TPoint at, TDragState state) {
  if (!control.OnDragOver) return false;
  bool accept = true;
  control.OnDragOver(&control, &source, at.x, at.y, state, accept);
  return accept;
}

void ShowCursor(TCursor cursor) {
  if (Screen) ::SetCursor(Screen->Cursors(cursor));
}

// Tells the control under `screen` of the drag (leaving the one it was over) and shows whether it
// would take the drop.
void DragTo(POINT screen) {
  TControl& source = *g_drag.source;
  TControl* over = ControlAt(screen);
  if (over && !over->Enabled()) over = nullptr;
  if (over != g_drag.target && g_drag.target)
    Over(*g_drag.target, source, g_drag.target->ScreenToClient(TPoint{screen.x, screen.y}), dsDragLeave);
  const TDragState state = over == g_drag.target ? dsDragMove : dsDragEnter;
  g_drag.target = over;
  g_drag.accepted = over && Over(*over, source, over->ScreenToClient(TPoint{screen.x, screen.y}), state);
  ShowCursor(g_drag.accepted ? source.DragCursor : crNoDrop);
}

}  // namespace

namespace vcl {

bool Dragging(const TControl& control) { return g_drag.source == &control; }

void BeginDrag(TControl& source, bool immediate, int threshold) {
  if (g_drag.source) return;
  TWinControl* owner = dynamic_cast<TWinControl*>(&source);
  if (!owner) owner = source.Parent();
  if (!owner) return;
  HWND window = owner->Handle();
  if (threshold < 0) threshold = kDragThreshold;
  POINT start{};
  GetCursorPos(&start);
  // The pointer is tracked through the capture of the source's window, which a press on it may
  // hold already.
  if (GetCapture() != window) SetCapture(window);
  g_drag = DragState{&source, nullptr, false};
  bool started = false;
  const auto begin = [&] {
    started = true;
    if (source.OnStartDrag) {
      TObject* dragObject = nullptr;
      source.OnStartDrag(&source, dragObject);
    }
  };
  if (immediate) begin();
  POINT last = start;
  bool dropped = false;
  const platform::CaptureEnd end = platform::RunCaptureLoop(window, [&](MSG& message) {
    if (message.message != WM_MOUSEMOVE && message.message != WM_LBUTTONUP) return platform::CaptureStep::Pass;
    GetCursorPos(&last);
    if (message.message == WM_LBUTTONUP) {
      if (!started) {
        // A press released where it was: an ordinary click, which the window finishes.
        DispatchMessage(&message);
        return platform::CaptureStep::Done;
      }
      dropped = true;
      return platform::CaptureStep::Done;
    }
    if (!started) {
      if (std::abs(last.x - start.x) <= threshold && std::abs(last.y - start.y) <= threshold)
        return platform::CaptureStep::Handled;
      begin();
    }
    DragTo(last);
    return platform::CaptureStep::Handled;
  });
  (void)end;
  TControl* target = started && dropped && g_drag.accepted ? g_drag.target : nullptr;
  if (started && !target && g_drag.target) {
    // Left without a drop: the control it was over hears it go.
    const TPoint at = g_drag.target->ScreenToClient(TPoint{last.x, last.y});
    Over(*g_drag.target, source, at, dsDragLeave);
  }
  g_drag = DragState{};
  if (!started) return;
  // The pointer takes the shape of whatever it is over again.
  if (HWND under = WindowFromPoint(last))
    SendMessage(under, WM_SETCURSOR, WPARAM(under), MAKELPARAM(WORD(HTCLIENT), WORD(WM_MOUSEMOVE)));
  if (target && target->OnDragDrop) {
    const TPoint at = target->ScreenToClient(TPoint{last.x, last.y});
    target->OnDragDrop(target, &source, at.x, at.y);
  }
  if (source.OnEndDrag) {
    const TPoint at = target ? target->ScreenToClient(TPoint{last.x, last.y}) : TPoint{0, 0};
    source.OnEndDrag(&source, target, at.x, at.y);
  }
}

}  // namespace vcl
