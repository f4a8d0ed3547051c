// What the control files share: the per-thread registry of windows to controls and the
// controls that the mouse is over or that hold the capture.
#pragma once

#include <utility>
#include <vector>

#include "vcl/Controls.h"

namespace controls_internal {

struct ThreadControls {
  // The control whose window is being created: its window's first message binds it.
  TWinControl* creating = nullptr;
  // The control under the mouse (CM_MOUSEENTER sent), and a graphic control holding the capture.
  TControl* mouseControl = nullptr;
  TControl* captureControl = nullptr;
  // The control that last took the focus outside any form.
  TWinControl* focused = nullptr;
  // Control canvases holding a device context they asked for themselves.
  std::vector<TControlCanvas*> canvases;
};

// Gives back the device contexts of control canvases that are not drawing now.
void FreeDeviceContexts();

TPopupMenuHandler& PopupHandler();
TControlExceptionHandler& ExceptionHandler();

ThreadControls& Current();
void Register(HWND window, TWinControl* control);
void Unregister(HWND window);
// Drops every reference the registry holds to `control`.
void ForgetControl(TControl* control);
void SetCaptureControl(TControl* control);

inline constexpr const char* kLogName = "vcl";

// Runs `draw` with `canvas` on `dc` (an owner-draw request's), and takes the canvas off it again,
// also when `draw` throws.
template <class Draw>
void DrawOnCanvas(TCanvas& canvas, HDC dc, Draw&& draw) {
  struct Unbind {
    TCanvas& canvas;
    ~Unbind() { canvas.SetHandle(nullptr); }
  } unbind{canvas};
  canvas.SetHandle(dc);
  draw();
}

// The same for a paint: the canvas is also locked while `draw` runs.
template <class Draw>
void PaintOnCanvas(TCanvas& canvas, HDC dc, Draw&& draw) {
  canvas.Lock();
  struct Unlock {
    TCanvas& canvas;
    ~Unlock() { canvas.Unlock(); }
  } unlock{canvas};
  DrawOnCanvas(canvas, dc, std::forward<Draw>(draw));
}

}  // namespace controls_internal
