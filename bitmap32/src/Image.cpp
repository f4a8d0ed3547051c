// The paint box with its off-screen buffer and the image control that places, scales and paints
// its own bitmap through paint stages.
#include "bitmap32/Image.h"

#include <algorithm>

#include "vcl/ControlInput.h"
#include "vcl/ControlMessages.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win32/Gdi.h"
#include "win32/Windows.h"

namespace Bmp32 {

// ---- TCustomPaintBox32 ----

TCustomPaintBox32::TCustomPaintBox32(TComponent* owner) : TCustomControl(owner), buffer_(new TBitmap32) {
  buffer_->BeginUpdate();  // drawing into the buffer announces nothing, for its whole life
  SetBounds(0, 0, 192, 192);
  SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks,
                                csReplicatable});
}

TCustomPaintBox32::~TCustomPaintBox32() = default;

TRect TCustomPaintBox32::GetViewportRect() { return TRect{0, 0, Width(), Height()}; }

void TCustomPaintBox32::ResizeBuffer() {
  const TRect viewport = GetViewportRect();
  const int w = std::max(0, int(viewport.right - viewport.left));
  const int h = std::max(0, int(viewport.bottom - viewport.top));
  const auto kept = [this](int wanted, int current) {
    int size = current;
    if (wanted > current) {
      size = wanted + bufferOversize_;
    } else if (current - bufferOversize_ > wanted) {
      size = wanted;
    }
    return std::max(size, 1);
  };
  if (kept(w, buffer_->Width()) != buffer_->Width() || kept(h, buffer_->Height()) != buffer_->Height()) {
    buffer_->Lock();
    buffer_->SetSize(w, h);
    buffer_->Unlock();
    // After a new size the old picture no longer fits, so the next Paint() draws the buffer again.
    bufferValid_ = false;
  }
}

void TCustomPaintBox32::Flush() {
  const TRect viewport = GetViewportRect();
  Flush(TRect{0, 0, viewport.right - viewport.left, viewport.bottom - viewport.top});
}

// Copies part of the buffer to the window at once, without a paint cycle and without checking
// bufferValid_. The rectangle is in buffer coordinates; the viewport's corner is added for the
// window side.
void TCustomPaintBox32::Flush(const TRect& rect) {
  if (!HandleAllocated() || !buffer_->Handle()) return;
  const TRect viewport = GetViewportRect();
  HDC dc = GetDC(Handle());
  buffer_->Lock();
  BitBlt(dc, rect.left + viewport.left, rect.top + viewport.top, rect.right - rect.left, rect.bottom - rect.top,
         buffer_->Handle(), rect.left, rect.top, SRCCOPY);
  buffer_->Unlock();
  ReleaseDC(Handle(), dc);
}

void TCustomPaintBox32::Invalidate() {
  bufferValid_ = false;
  TCustomControl::Invalidate();
}

void TCustomPaintBox32::SetBounds(int left, int top, int width, int height) {
  bufferValid_ = false;
  TCustomControl::SetBounds(left, top, width, height);
}

void TCustomPaintBox32::DoPaintBuffer() { bufferValid_ = true; }

void TCustomPaintBox32::DoPaintGDIOverlay() {
  if (OnGDIOverlay) OnGDIOverlay(this);
}

void TCustomPaintBox32::Loaded() {
  bufferValid_ = false;
  TCustomControl::Loaded();
  if (autoSize_) DoAutoSize();
}

void TCustomPaintBox32::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  if (autoSize_ && !ComponentState().Contains(csLoading)) DoAutoSize();
}

// Resizing comes first because it can mark the buffer stale; then the buffer is redrawn if needed
// and copied out. The overlay goes on after the copy, which would otherwise cover it, and is drawn
// on every paint.
void TCustomPaintBox32::Paint() {
  ResizeBuffer();
  if (!bufferValid_) DoPaintBuffer();
  const TRect viewport = GetViewportRect();
  buffer_->Lock();
  BitBlt(Canvas()->Handle(), viewport.left, viewport.top, viewport.right - viewport.left,
         viewport.bottom - viewport.top, buffer_->Handle(), 0, 0, SRCCOPY);
  buffer_->Unlock();
  DoPaintGDIOverlay();
}

void TCustomPaintBox32::Resize() {
  ResizeBuffer();
  bufferValid_ = false;
  TCustomControl::Resize();
}

void TCustomPaintBox32::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (options_.Contains(pboAutoFocus) && CanFocus()) SetFocus();
  TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomPaintBox32::Dispatch(TMessage& message) {
  if (message.Msg == WM_ERASEBKGND) {
    // Claims the background as erased; Paint() copies the buffer over the viewport, and erasing
    // first would flicker.
    message.Result = 1;
    return;
  }
  TCustomControl::Dispatch(message);
  if (message.Msg == WM_GETDLGCODE) {
    // The base answers first, and then only the arrow-key bit is changed; other dialog codes stay
    // as it set them.
    if (options_.Contains(pboWantArrowKeys)) {
      message.Result |= DLGC_WANTARROWS;
    } else {
      message.Result &= ~LRESULT(DLGC_WANTARROWS);
    }
  }
}

void TPaintBox32::DoPaintBuffer() {
  if (OnPaintBuffer) OnPaintBuffer(this);
  TCustomPaintBox32::DoPaintBuffer();
}

// ---- TPaintStages ----

TPaintStage* TPaintStages::Add() {
  items_.push_back(TPaintStage{false, true, 0, 0});
  // Points into items_, so it must be used before the next Add, Insert or Delete moves the stages.
  return &items_.back();
}

TPaintStage* TPaintStages::Insert(int index) {
  // An index out of range is pulled to the nearest end, so -1 inserts at the front; Delete()
  // throws instead.
  index = std::clamp(index, 0, Count());
  return &*items_.insert(items_.begin() + index, TPaintStage{false, true, 0, 0});
}

void TPaintStages::Delete(int index) {
  if (index < 0 || index >= Count()) throw EListError("Invalid stage index");
  items_.erase(items_.begin() + index);
}

// ---- TCustomImage32 ----

TCustomImage32::TCustomImage32(TComponent* owner)
    : TCustomPaintBox32(owner),
      bitmap_(new TBitmap32),
      paintStages_(new TPaintStages),
      layers_(new TLayerCollection(this)) {
  // The collection gets the address, not a copy, so ComputeTransform() has to update transform_ in
  // place for scaled layers to follow.
  layers_->SetCoordXForm(&transform_);
  layers_->OnChange = [this](TObject*) { Changed(); };
  // A GDI update paints at once instead of invalidating, and reuses the buffer while it is valid.
  layers_->OnGDIUpdate = [this](TObject*) {
    if (HandleAllocated()) Paint();
  };
  bitmap_->OnChange = [this](TObject*) { BitmapChanged(); };
  bitmap_->OnResize = [this](TObject*) { BitmapSizeChanged(); };
  InitDefaultStages();
}

TCustomImage32::~TCustomImage32() {
  BeginUpdate();  // nothing repaints or signals while the parts go
  // The handlers are cut before the layers are destroyed, since each captures this and could call
  // into a control that is coming apart.
  layers_->OnChange = nullptr;
  layers_->OnGDIUpdate = nullptr;
  paintStages_.reset();
  layers_.reset();
  bitmap_->OnChange = nullptr;
  bitmap_->OnResize = nullptr;
}

// Stages run in list order: background, control frame, bitmap, bitmap frame, layers, so the layers
// end on top. The last one's Param is the option mask that ExecDrawLayers() tests.
void TCustomImage32::InitDefaultStages() {
  const TPaintStage defaults[] = {{true, true, PST_CLEAR_BACKGND, 0},
                                  {true, false, PST_CONTROL_FRAME, 0},
                                  {true, true, PST_DRAW_BITMAP, 0},
                                  {true, false, PST_BITMAP_FRAME, 0},
                                  {true, true, PST_DRAW_LAYERS, 0x80000000u}};
  for (const TPaintStage& stage : defaults) *paintStages_->Add() = stage;
}

void TCustomImage32::SetBitmap(const TBitmap32* value) {
  InvalidateCache();
  bitmap_->Assign(value);
}

void TCustomImage32::SetBitmapAlign(TBitmapAlign value) {
  bitmapAlign_ = value;
  InvalidateCache();
  Changed();
}

void TCustomImage32::SetScaleMode(TScaleMode value) {
  if (value == scaleMode_) return;
  scaleMode_ = value;
  InvalidateCache();
  Changed();
}

void TCustomImage32::SetScale(float value) {
  // Keeps the scale above zero: 0 and negative values become 0.001. The comparison below uses the
  // limited value, so repeating such a call changes nothing.
  value = std::max(value, 0.001f);
  if (value == scale_) return;
  scale_ = value;
  InvalidateCache();
  DoScaleChange();
  if (AutoSize()) DoAutoSize();
  Changed();
}

void TCustomImage32::SetOffsetHorz(float value) {
  if (value == offsetHorz_) return;
  offsetHorz_ = value;
  InvalidateCache();
  Changed();
}

void TCustomImage32::SetOffsetVert(float value) {
  if (value == offsetVert_) return;
  offsetVert_ = value;
  InvalidateCache();
  Changed();
}

// Only lowers the count. Changes swallowed in between are not replayed, so a caller that wants a
// repaint calls Changed() after the last EndUpdate().
void TCustomImage32::EndUpdate() {
  if (updateCount_ <= 0) throw EAssertionFailed("Unpaired EndUpdate call");
  --updateCount_;
}

void TCustomImage32::Changed() {
  if (updateCount_ != 0) return;
  Invalidate();
  if (OnChange) OnChange(this);
}

// Drops the transform along with the buffer, so each Changed() outside an update makes the next
// paint compute both anew.
void TCustomImage32::Invalidate() {
  bufferValid_ = false;
  cacheValid_ = false;
  TCustomPaintBox32::Invalidate();
}

void TCustomImage32::BitmapChanged() { Changed(); }

// The bitmap announces a new size through its OnResize; its Changed follows on its own.
void TCustomImage32::BitmapSizeChanged() { BitmapResized(); }

// Only smScale multiplies by scale_. The other modes use the bitmap's own size, as a stretched
// size would depend on the very control size being worked out.
TSize TCustomImage32::AutoSizeExtent() const {
  int w = bitmap_->Width(), h = bitmap_->Height();
  if (scaleMode_ == smScale) {
    w = RoundEven(double(w) * scale_);
    h = RoundEven(double(h) * scale_);
  }
  return TSize{w, h};
}

void TCustomImage32::BitmapResized() {
  if (AutoSize()) {
    const TSize size = AutoSizeExtent();
    // An empty bitmap leaves the bounds alone, so the control does not shrink to nothing.
    if (size.cx > 0 && size.cy > 0) SetBounds(Left(), Top(), size.cx, size.cy);
  }
  InvalidateCache();
  if (OnBitmapResize && updateCount_ == 0) OnBitmapResize(this);
  Changed();
}

bool TCustomImage32::CanAutoSize(int& newWidth, int& newHeight) {
  InvalidateCache();
  const TSize size = AutoSizeExtent();
  if (ComponentState().Contains(csDesigning) && (size.cx <= 0 || size.cy <= 0)) return true;
  // Alignment fixes some sides: alLeft and alRight leave only the width free, alTop and alBottom
  // only the height. alNone frees both, any other alignment neither.
  if (Align() == alNone || Align() == alLeft || Align() == alRight) newWidth = size.cx;
  if (Align() == alNone || Align() == alTop || Align() == alBottom) newHeight = size.cy;
  return true;
}

TSize TCustomImage32::GetBitmapSize() {
  if (bitmap_->Empty() || Width() == 0 || Height() == 0) return TSize{0, 0};
  const int bw = bitmap_->Width();
  const int bh = bitmap_->Height();
  TSize size{bw, bh};
  switch (scaleMode_) {
    case smNormal:
      break;
    case smStretch:
      size = TSize{Width(), Height()};
      break;
    case smScale:
      size = TSize{RoundEven(double(bw) * scale_), RoundEven(double(bh) * scale_)};
      break;
    case smResize: {
      const float sx = float(Width()) / float(bw);
      const float sy = float(Height()) / float(bh);
      // The smaller factor wins, so the whole bitmap fits with its proportions kept: 100 by 50 in
      // a control of 300 by 100 has sx 3 and sy 2, giving 200 by 100.
      size = sx >= sy ? TSize{RoundEven(double(bw) * sy), Height()} : TSize{Width(), RoundEven(double(bh) * sx)};
      break;
    }
  }
  size.cx = std::max(0, int(size.cx));
  size.cy = std::max(0, int(size.cy));
  return size;
}

TRect TCustomImage32::GetBitmapRect() {
  if (bitmap_->Empty()) return TRect{0, 0, 0, 0};
  const TSize size = GetBitmapSize();
  TRect r{0, 0, size.cx, size.cy};
  switch (bitmapAlign_) {
    case baCenter:
      // A bitmap larger than the control gets a negative offset and is cut evenly on both sides:
      // 300 wide in a control of 100 starts at -100.
      OffsetRect(r, (Width() - size.cx) / 2, (Height() - size.cy) / 2);
      break;
    case baCustom:
      OffsetRect(r, RoundEven(offsetHorz_), RoundEven(offsetVert_));
      break;
    case baTopLeft:
    case baTile:
      break;
  }
  return r;
}

// Computes the rectangle and the transform on first use after a change; code that reads
// cachedBitmapRect_ or transform_ needs this to have run.
void TCustomImage32::UpdateCache() {
  if (cacheValid_) return;
  ComputeTransform(GetBitmapRect());
  cacheValid_ = true;
}

void TCustomImage32::ComputeTransform(const TRect& shown) {
  cachedBitmapRect_ = shown;
  transform_ = TBitmapTransform{};
  const TRect& r = cachedBitmapRect_;
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  // An empty shown rectangle keeps the identity: no scale may divide by a zero size.
  if (!bitmap_->Empty() && w > 0 && h > 0) {
    // Scales are fixed point with 16 fraction bits: 100 bitmap pixels shown on 150 give ScaleX
    // 98304, which is 1.5, and RevScaleX 43691, the rounded inverse.
    transform_.ScaleX = MulDiv(w, 65536, bitmap_->Width());
    transform_.ScaleY = MulDiv(h, 65536, bitmap_->Height());
    transform_.ShiftX = r.left;
    transform_.ShiftY = r.top;
    transform_.RevScaleX = MulDiv(bitmap_->Width(), 65536, w);
    transform_.RevScaleY = MulDiv(bitmap_->Height(), 65536, h);
  }
}

TPoint TCustomImage32::BitmapToControl(const TPoint& p) {
  UpdateCache();
  // With ScaleX 98304 and ShiftX 20, bitmap x 10 becomes 15 + 20 = 35. The integer division
  // truncates toward zero.
  return TPoint{int(p.x) * transform_.ScaleX / 65536 + transform_.ShiftX,
                int(p.y) * transform_.ScaleY / 65536 + transform_.ShiftY};
}

TPoint TCustomImage32::ControlToBitmap(const TPoint& p) {
  UpdateCache();
  // The shift comes off before scaling, the reverse of BitmapToControl(): with RevScaleX 43691 and
  // ShiftX 20, control x 35 becomes 10.
  return TPoint{(int(p.x) - transform_.ShiftX) * transform_.RevScaleX / 65536,
                (int(p.y) - transform_.ShiftY) * transform_.RevScaleY / 65536};
}

void TCustomImage32::ExecClearBuffer(TBitmap32* dst) { dst->Clear(Color32(Color())); }

void TCustomImage32::ExecClearBackgnd(TBitmap32* dst) {
  const TColor32 color = Color32(Color());
  // A bitmap that is not opaque lets the background show through, so everything is cleared. An
  // opaque one covers its own rectangle, and only the strips around it are filled.
  if (bitmap_->Empty() || bitmap_->DrawMode() != dmOpaque) {
    dst->Clear(color);
    return;
  }
  const TRect& r = cachedBitmapRect_;
  if (r.left > 0 || r.right < Width() || r.top > 0 || (r.bottom < Height() && bitmapAlign_ != baTile)) {
    dst->FillRectS(0, 0, Width(), r.top, color);
    dst->FillRectS(0, r.bottom, Width(), Height(), color);
    dst->FillRectS(0, r.top, r.left, r.bottom, color);
    dst->FillRectS(r.right, r.top, Width(), r.bottom, color);
  }
}

void TCustomImage32::ExecDrawBitmap(TBitmap32* dst) {
  const TRect& r = cachedBitmapRect_;
  if (bitmap_->Empty() || IsRectEmpty(r)) return;
  bitmap_->Lock();
  if (bitmapAlign_ == baTile) {
    // With the rectangle at the origin, right and bottom are the tile's size, and the emptiness
    // check above keeps these divisors from being zero. A target 250 wide with 100-pixel tiles
    // runs i from 0 to 2.
    for (int j = 0; j <= dst->Height() / r.bottom; ++j) {
      for (int i = 0; i <= dst->Width() / r.right; ++i) {
        TRect tile = r;
        OffsetRect(tile, i * r.right, j * r.bottom);
        bitmap_->DrawTo(dst, tile);
      }
    }
  } else {
    bitmap_->DrawTo(dst, r);
  }
  bitmap_->Unlock();
}

void TCustomImage32::ExecDrawLayers(TBitmap32* dst, std::uint32_t param) {
  for (int i = 0; i < layers_->Count(); ++i) {
    TCustomLayer* layer = layers_->Items(i);
    // A layer is painted when its options share at least one bit with param; higher indexes paint
    // later and so lie on top.
    if (layer->LayerOptions() & param) layer->DoPaint(dst);
  }
}

// A one-pixel dotted frame that inverts what lies below, as the platform's focus rectangle does.
void TCustomImage32::ExecFrame(TBitmap32* dst, const TRect& rect) {
  if (!dst->Handle() || IsRectEmpty(rect)) return;
  DrawFocusRect(dst->Handle(), &rect);
}

void TCustomImage32::DoPaintGDIOverlay() {
  for (int i = 0; i < layers_->Count(); ++i) {
    TCustomLayer* layer = layers_->Items(i);
    if (layer->LayerOptions() & LOB_GDI_OVERLAY) layer->PaintGDI(Canvas());
  }
  TCustomPaintBox32::DoPaintGDIOverlay();
}

void TCustomImage32::RunStages(TBitmap32* dst, const std::function<bool(const TPaintStage&)>& chosen) {
  for (int i = 0; i < paintStages_->Count(); ++i) {
    // Copied, and the count is read again on each round, so an OnPaintStage handler that edits the
    // list leaves no dangling reference here.
    const TPaintStage stage = *paintStages_->Items(i);
    if (!chosen(stage)) continue;
    switch (stage.Kind) {
      case PST_CUSTOM:
        if (OnPaintStage) OnPaintStage(this, dst, std::uint32_t(i));
        break;
      case PST_CLEAR_BUFFER:
        ExecClearBuffer(dst);
        break;
      case PST_CLEAR_BACKGND:
        ExecClearBackgnd(dst);
        break;
      case PST_DRAW_BITMAP:
        ExecDrawBitmap(dst);
        break;
      case PST_DRAW_LAYERS:
        ExecDrawLayers(dst, stage.Param);
        break;
      case PST_CONTROL_FRAME:
        ExecFrame(dst, TRect{0, 0, Width(), Height()});
        break;
      case PST_BITMAP_FRAME:
        ExecFrame(dst, cachedBitmapRect_);
        break;
      default:
        break;
    }
  }
}

void TCustomImage32::DoPaintBuffer() {
  UpdateCache();
  const bool designing = ComponentState().Contains(csDesigning);
  RunStages(Buffer(), [designing](const TPaintStage& stage) { return designing ? stage.InDesign : stage.InRun; });
  bufferValid_ = true;
}

// Runs the run-time stages against the given bitmap, even in the designer. inPaintTo_ tells
// cropped bitmap layers not to clip to the control's bitmap rectangle.
void TCustomImage32::PaintTo(TBitmap32* dst, const TRect& dstRect) {
  // The cache and the transform (which scaled layers follow) are pointed at dstRect for the run,
  // then left stale so that the next screen paint recomputes them.
  ComputeTransform(dstRect);
  cacheValid_ = true;
  inPaintTo_ = true;
  try {
    RunStages(dst, [](const TPaintStage& stage) { return stage.InRun; });
  } catch (...) {
    // Without this, a throwing stage would leave the transform pointed at dstRect and the layers
    // uncropped on screen.
    inPaintTo_ = false;
    cacheValid_ = false;
    throw;
  }
  inPaintTo_ = false;
  cacheValid_ = false;
}

void TCustomImage32::SetupBitmap(bool clear, TColor32 color) {
  const TRect viewport = GetViewportRect();
  // Holds back the bitmap's signals from sizing and clearing, so the one Changed() below covers
  // both.
  bitmap_->BeginUpdate();
  bitmap_->SetSize(std::max(0, int(viewport.right - viewport.left)), std::max(0, int(viewport.bottom - viewport.top)));
  if (clear) bitmap_->Clear(color);
  bitmap_->EndUpdate();
  InvalidateCache();
  Changed();
}

void TCustomImage32::Loaded() {
  TCustomPaintBox32::Loaded();
  if (OnInitStages) OnInitStages(this);
}

void TCustomImage32::Resize() {
  InvalidateCache();
  TCustomPaintBox32::Resize();
}

void TCustomImage32::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomPaintBox32::MouseDown(button, shift, x, y);
  if (TabStop() && CanFocus()) SetFocus();
  TCustomLayer* layer = layers_->MouseEvents() ? layers_->MouseDown(button, shift, x, y) : nullptr;
  // Capture keeps moves and the release coming when the pointer leaves the control, which a layer
  // being dragged with any button depends on.
  if (button == mbLeft || layers_->MouseListener()) SetMouseCapture(true);
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y, layer);
}

void TCustomImage32::MouseMove(TShiftState shift, int x, int y) {
  TCustomPaintBox32::MouseMove(shift, x, y);
  TCustomLayer* layer = layers_->MouseEvents() ? layers_->MouseMove(shift, x, y) : nullptr;
  if (OnMouseMove) OnMouseMove(this, shift, x, y, layer);
}

void TCustomImage32::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // The layers see the release first, because MouseListener() below must tell whether one still
  // holds the mouse afterwards.
  TCustomLayer* layer = layers_->MouseEvents() ? layers_->MouseUp(button, shift, x, y) : nullptr;
  // The platform let go of the mouse on the left release; a layer that still holds it keeps it.
  if (layers_->MouseListener()) {
    SetMouseCapture(true);
  } else if (button == mbLeft) {
    SetMouseCapture(false);
  }
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y, layer);
}

void TCustomImage32::Dispatch(TMessage& message) {
  if (message.Msg == CM_MOUSEENTER) {
    if (OnMouseEnter) OnMouseEnter(this);
  } else if (message.Msg == CM_MOUSELEAVE) {
    // A layer may have set the cursor for the whole screen, as the rubber band does on a move.
    // Leaving resets it, but not while a layer holds the mouse.
    if (layers_->MouseEvents() && !layers_->MouseListener() && Screen) Screen->SetCursor(crDefault);
    if (OnMouseLeave) OnMouseLeave(this);
  }
  TCustomPaintBox32::Dispatch(message);
}

}  // namespace Bmp32
