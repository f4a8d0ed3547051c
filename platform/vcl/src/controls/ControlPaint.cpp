// Painting of controls: the windowed control's paint handler (its window, then its graphic
// children in z-order, each with its own origin and clip), graphic and custom controls painting
// on their canvases, and the control canvas with the device contexts it borrows.
#include <algorithm>

#include "ControlsInternal.h"
#include "vcl/DockTree.h"
#include "win32/Gdi.h"
#include "win32/ScopedSaveDC.h"

using namespace controls_internal;

namespace controls_internal {

void FreeDeviceContexts() {
  auto& canvases = Current().canvases;
  // Copy first: freeing takes a canvas out of the list.
  std::vector<TControlCanvas*> holding = canvases;
  for (TControlCanvas* canvas : holding) {
    if (canvas->LockCount() == 0) canvas->FreeHandle();
  }
}

}  // namespace controls_internal

// --- TWinControl ---------------------------------------------------------------------------------

void TWinControl::PaintHandler(TMessage& message) {
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  // Ends the paint the handler began, also when a paint routine throws.
  struct PaintScope {
    HWND window = nullptr;
    PAINTSTRUCT paint;
    ~PaintScope() {
      if (window) EndPaint(window, &paint);
    }
  } scope;
  if (!dc) {
    if (!handle_) return;
    if (doubleBuffered_) {
      PaintDoubleBuffered();
      return;
    }
    scope.window = handle_;
    dc = BeginPaint(handle_, &scope.paint);
  }
  {
    platform::ScopedSaveDC save(dc);
    // Opaque graphic children cover their place: the window does not paint under them.
    for (TControl* control : graphicControls_) {
      if (control->Visible() && control->ControlStyle().Contains(csOpaque)) {
        TRect r = control->BoundsRect();
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
      }
    }
    PaintWindow(dc);
  }
  PaintControls(dc, nullptr);
  // A dock site's grabbers go over its face and graphic children.
  if (TDockTree* manager = DockManager()) manager->PaintSite(dc);
}

void TWinControl::PaintDoubleBuffered() {
  // Ends the paint and frees the memory bitmap, also when a paint routine throws.
  struct BufferScope {
    HWND window;
    PAINTSTRUCT paint{};
    HDC screen = nullptr, memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    ~BufferScope() {
      if (memory) {
        SelectObject(memory, old);
        DeleteDC(memory);
      }
      if (bitmap) DeleteObject(bitmap);
      EndPaint(window, &paint);
    }
  } scope{handle_};
  scope.screen = BeginPaint(handle_, &scope.paint);
  if (!scope.screen) return;
  const TRect client = ClientRect();
  const int width = std::max(client.right, width_), height = std::max(client.bottom, height_);
  scope.memory = CreateCompatibleDC(scope.screen);
  scope.bitmap = CreateCompatibleBitmap(scope.screen, width, height);
  scope.old = SelectObject(scope.memory, scope.bitmap);
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(scope.memory), reinterpret_cast<LPARAM>(scope.memory));
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(scope.memory), 0);
  BitBlt(scope.screen, 0, 0, width, height, scope.memory, 0, 0, SRCCOPY);
}

void TWinControl::PaintWindow(HDC dc) {
  // A platform class paints its own face into the DC it is handed.
  if (subClassed_ && handle_) CallWindowProc(defWndProc_, handle_, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
}

void TWinControl::PaintControls(HDC dc, TControl* first) {
  size_t start = 0;
  if (first) {
    auto it = std::find(graphicControls_.begin(), graphicControls_.end(), first);
    if (it != graphicControls_.end()) start = size_t(it - graphicControls_.begin());
  }
  // A child's paint handler may change the list: walk by index against the current size.
  for (size_t i = start; i < graphicControls_.size(); ++i) {
    TControl* control = graphicControls_[i];
    if (!control->Visible()) continue;
    TRect r = control->BoundsRect();
    if (r.right <= r.left || r.bottom <= r.top || !RectVisible(dc, &r)) continue;
    platform::ScopedSaveDC save(dc);
    OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
    IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
    control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  }
}

void TWinControl::PaintTo(HDC dc, int x, int y) {
  platform::ScopedSaveDC save(dc);
  OffsetViewportOrgEx(dc, x, y, nullptr);
  IntersectClipRect(dc, 0, 0, width_, height_);
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  for (TWinControl* child : winControls_) {
    if (child->Visible()) child->PaintTo(dc, child->left_, child->top_);
  }
}

// --- TGraphicControl ------------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), canvas_(std::make_unique<TControlCanvas>()) {
  canvas_->SetControl(this);
}

TGraphicControl::~TGraphicControl() {
  Destroying();
  destroyingControl_ = true;
  canvas_->FreeHandle();
}

void TGraphicControl::Dispatch(TMessage& message) {
  if (message.Msg == WM_PAINT && message.WParam && !destroyingControl_) {
    controls_internal::PaintOnCanvas(*canvas_, reinterpret_cast<HDC>(message.WParam), [this] { Paint(); });
    return;
  }
  TControl::Dispatch(message);
}

// --- TCustomControl -------------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), canvas_(std::make_unique<TControlCanvas>()) {
  canvas_->SetControl(this);
}

TCustomControl::~TCustomControl() {
  Destroying();
  destroyingControl_ = true;
  canvas_->FreeHandle();
}

void TCustomControl::PaintWindow(HDC dc) {
  canvas_->Lock();
  canvas_->SetHandle(dc);
  canvas_->UpdateTextFlags();
  try {
    Paint();
  } catch (...) {
    canvas_->SetHandle(nullptr);
    canvas_->Unlock();
    throw;
  }
  canvas_->SetHandle(nullptr);
  canvas_->Unlock();
}

void TCustomControl::DestroyWnd() {
  canvas_->FreeHandle();
  TWinControl::DestroyWnd();
}

// --- TControlCanvas -------------------------------------------------------------------------------

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* control) {
  if (control == control_) return;
  FreeHandle();
  control_ = control;
}

void TControlCanvas::CreateHandle() {
  if (!control_) return;
  if (auto* windowed = dynamic_cast<TWinControl*>(control_)) {
    ownWindow_ = windowed->Handle();
    ownDC_ = GetDC(ownWindow_);
  } else {
    TWinControl* parent = control_->Parent();
    if (!parent) return;
    ownWindow_ = parent->Handle();
    ownDC_ = GetDC(ownWindow_);
    if (ownDC_) {
      TRect r = control_->BoundsRect();
      OffsetViewportOrgEx(ownDC_, r.left, r.top, nullptr);
      IntersectClipRect(ownDC_, 0, 0, r.right - r.left, r.bottom - r.top);
    }
  }
  if (!ownDC_) return;
  Current().canvases.push_back(this);
  SetHandle(ownDC_);
}

void TControlCanvas::FreeHandle() {
  if (!ownDC_) return;
  auto& canvases = Current().canvases;
  canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
  HDC dc = ownDC_;
  ownDC_ = nullptr;
  SetHandle(nullptr);
  if (IsWindow(ownWindow_)) ReleaseDC(ownWindow_, dc);
  ownWindow_ = nullptr;
}

void TControlCanvas::UpdateTextFlags() {
  if (!control_) return;
  TextFlags = control_->UseRightToLeftReading() ? (TextFlags | int(DT_RTLREADING)) : (TextFlags & ~int(DT_RTLREADING));
}
