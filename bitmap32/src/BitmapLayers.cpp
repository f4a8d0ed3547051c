// The bitmap layer and the rubber-band layer with its drag states, handles and child layer.
#include "bitmap32/BitmapLayers.h"

#include <cmath>
#include <cstdlib>

#include "bitmap32/Image.h"
#include "bitmap32/Transfers.h"
#include "vcl/Forms.h"

namespace Bmp32 {

// ---- TBitmapLayer ----

TBitmapLayer::TBitmapLayer(TLayerCollection* collection) : TPositionedLayer(collection), bitmap_(new TBitmap32) {
  bitmap_->OnChange = [this](TObject*) { Changed(); };
}

// The handler captures this, so it is removed before the members go; a signal during the bitmap's
// teardown would otherwise reach a half-destroyed layer.
TBitmapLayer::~TBitmapLayer() { bitmap_->OnChange = nullptr; }

void TBitmapLayer::SetCropped(bool value) {
  if (value == cropped_) return;
  cropped_ = value;
  Changed();
}

// Tests the rectangle first and, with hitByAlpha_ set, maps the point into the bitmap and accepts
// it only where alpha is non-zero.
bool TBitmapLayer::DoHitTest(int x, int y) {
  if (!TPositionedLayer::DoHitTest(x, y)) return false;
  if (!hitByAlpha_) return true;
  const TFloatRect l = GetAdjustedLocation();
  const int w = RoundEven(double(l.Right) - l.Left);
  const int h = RoundEven(double(l.Bottom) - l.Top);
  if (w <= 0 || h <= 0) return false;
  // Scales the offset within the layer to bitmap pixels: offset 100 in a layer 400 wide over a
  // 100-pixel bitmap is column 25. Offset 399 gives 99.75 and rounds to 100, so the coordinates
  // passed to GetPixelS can lie one past the last column.
  const int bx = RoundEven((double(x) - l.Left) * bitmap_->Width() / w);
  const int by = RoundEven((double(y) - l.Top) * bitmap_->Height() / h);
  return (bitmap_->GetPixelS(bx, by) >> 24) != 0;
}

void TBitmapLayer::Paint(TBitmap32* buffer) {
  if (bitmap_->Empty()) return;
  const TRect dst = MakeRect(GetAdjustedLocation(), rrClosest);
  TRect clip = buffer->BoundsRect();
  auto* image = LayerCollection() ? dynamic_cast<TCustomImage32*>(LayerCollection()->Owner()) : nullptr;
  // GetBitmapRect() describes the bitmap's place in the control, not the target of PaintTo(), so
  // cropping is left out during PaintTo(). It is also left out when the collection's owner is not
  // a TCustomImage32.
  if (cropped_ && image && !image->InPaintTo()) {
    if (dst.right - dst.left <= 0 || dst.bottom - dst.top <= 0) return;
    IntersectRect(clip, clip, image->GetBitmapRect());
  }
  StretchTransfer(buffer, dst, clip, bitmap_.get(), bitmap_->BoundsRect(), bitmap_->StretchFilter(),
                  bitmap_->DrawMode(), bitmap_->OnPixelCombine);
}

// ---- TRubberbandLayer ----

namespace {
TCursor CursorOf(TDragState state, TCursor moveCursor) {
  switch (state) {
    case dsMove:
      return moveCursor;
    case dsSizeL:
    case dsSizeR:
      return crSizeWE;
    case dsSizeT:
    case dsSizeB:
      return crSizeNS;
    case dsSizeTL:
    case dsSizeBR:
      return crSizeNWSE;
    case dsSizeTR:
    case dsSizeBL:
      return crSizeNESW;
    case dsNone:
      break;
  }
  return crDefault;
}

bool Is(TDragState state, std::initializer_list<TDragState> states) {
  for (TDragState s : states) {
    if (s == state) return true;
  }
  return false;
}

// Moves one edge to `to` and keeps the frame's size within [min, max] by moving that same edge;
// `low` is true for the left (top) edge.
void MoveEdge(float& edge, float opposite, float to, bool low, float minSize, float maxSize) {
  // With the opposite edge at 100 and a minimum of 10, a left edge dragged to 95 ends at 90. An
  // edge dragged past the opposite one has a negative size, so a minimum of zero or more stops it
  // too. A maximum below the minimum is ignored.
  edge = to;
  const float size = low ? opposite - edge : edge - opposite;
  if (size < minSize) edge = low ? opposite - minSize : opposite + minSize;
  const float limited = low ? opposite - edge : edge - opposite;
  if (maxSize >= minSize && limited > maxSize) edge = low ? opposite - maxSize : opposite + maxSize;
}
}  // namespace

TRubberbandLayer::TRubberbandLayer(TLayerCollection* collection) : TPositionedLayer(collection) {}

TRubberbandLayer::~TRubberbandLayer() {
  if (childLayer_) childLayer_->RemoveNotification(this);
}

void TRubberbandLayer::SetChildLayer(TPositionedLayer* value) {
  // Unregisters from the old child before the pointer changes, or a layer no longer attached would
  // still notify this one.
  if (childLayer_) childLayer_->RemoveNotification(this);
  childLayer_ = value;
  if (value) {
    // The band takes over the child's location and scaling; from then on DoSetLocation() pushes
    // the band's location to the child. LOB_NO_UPDATE is set while a child is attached.
    SetLocation(value->Location());
    SetScaled(value->Scaled());
    value->AddNotification(this);
    SetLayerOptions(LayerOptions() | LOB_NO_UPDATE);
  } else {
    SetLayerOptions(LayerOptions() & ~LOB_NO_UPDATE);
  }
}

// Drops the pointer and clears the option without calling the child; a notice from another layer
// is ignored.
void TRubberbandLayer::Notification(TCustomLayer* layer) {
  if (layer != childLayer_) return;
  childLayer_ = nullptr;
  SetLayerOptions(LayerOptions() & ~LOB_NO_UPDATE);
}

void TRubberbandLayer::DoSetLocation(const TFloatRect& value) {
  TPositionedLayer::DoSetLocation(value);
  if (childLayer_) childLayer_->SetLocation(value);
}

void TRubberbandLayer::HandleLookChanged() {
  if (LayerCollection()) LayerCollection()->GDIUpdate();
}

void TRubberbandLayer::SetHandleFrame(TColor32 value) {
  if (value == handleFrame_) return;
  handleFrame_ = value;
  HandleLookChanged();
}

void TRubberbandLayer::SetHandleFill(TColor32 value) {
  if (value == handleFill_) return;
  handleFill_ = value;
  HandleLookChanged();
}

void TRubberbandLayer::SetHandles(TRBHandles value) {
  if (value == handles_) return;
  handles_ = value;
  HandleLookChanged();
}

void TRubberbandLayer::SetHandleSize(int value) {
  value = std::max(value, 1);
  if (value == handleSize_) return;
  handleSize_ = value;
  HandleLookChanged();
}

// Picks the drag state under a control point. Corners are tried before sides and sides before
// moving, so where handles overlap in a small frame a corner wins, bottom right first.
TDragState TRubberbandLayer::GetDragState(int x, int y) {
  // One more than the drawn half-size: with handleSize_ 3, a point up to 4 pixels from a handle's
  // centre on each axis still grabs it.
  const int s = handleSize_ + 1;
  TRect r = MakeRect(GetAdjustedLocation(), rrClosest);
  // Right and bottom are exclusive, so the edges to grab are the last column and row inside.
  r.right -= 1;
  r.bottom -= 1;
  const auto near = [s](int a, int b) { return std::abs(a - b) <= s; };
  const bool l = near(r.left, x);
  const bool rr = near(r.right, x);
  const bool cx = near((r.left + r.right) / 2, x);
  const bool t = near(r.top, y);
  const bool b = near(r.bottom, y);
  const bool cy = near((r.top + r.bottom) / 2, y);
  const bool corners = handles_.Contains(rhCorners);
  const bool sides = handles_.Contains(rhSides);
  if (corners && rr && b) return dsSizeBR;
  if (corners && l && b) return dsSizeBL;
  if (corners && rr && t) return dsSizeTR;
  if (corners && l && t) return dsSizeTL;
  if (sides && rr && cy) return dsSizeR;
  if (sides && b && cx) return dsSizeB;
  if (sides && l && cy) return dsSizeL;
  if (sides && t && cx) return dsSizeT;
  if (handles_.Contains(rhCenter) && r.left <= x && x < r.right && r.top <= y && y < r.bottom) return dsMove;
  return dsNone;
}

void TRubberbandLayer::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // A second button pressed during a drag is ignored, so the start location and drag state stay
  // those of the first press.
  if (dragging_) return;
  dragState_ = GetDragState(x, y);
  dragging_ = dragState_ != dsNone;
  if (dragging_) {
    oldLocation_ = Location();
    const TFloatRect a = GetAdjustedLocation();
    // A move remembers where inside the frame the mouse took hold, in control pixels, so the frame
    // does not jump to the pointer. When resizing, the edge goes to the pointer itself.
    mouseShift_ = dragState_ == dsMove ? TFloatPoint{float(x) - a.Left, float(y) - a.Top} : TFloatPoint{0, 0};
  }
  TPositionedLayer::MouseDown(button, shift, x, y);
}

void TRubberbandLayer::MouseMove(TShiftState shift, int x, int y) {
  if (!dragging_) {
    dragState_ = GetDragState(x, y);
    if (Screen) Screen->SetCursor(CursorOf(dragState_, Cursor()));
    return;
  }
  float mx = float(x) - mouseShift_.X;
  float my = float(y) - mouseShift_.Y;
  if (Scaled()) {
    const TFloatRect a = GetAdjustedLocation();
    if (IsRectEmptyF(a)) return;
    const TFloatRect loc = Location();
    // Converts control pixels to the layer's own coordinates through the current rectangle: if it
    // spans 100 to 300 for a location of 0 to 50, mouse position 200 becomes 25. An empty
    // rectangle has returned above, since its size is the divisor.
    mx = (mx - a.Left) / (a.Right - a.Left) * (loc.Right - loc.Left) + loc.Left;
    my = (my - a.Top) / (a.Bottom - a.Top) * (loc.Bottom - loc.Top) + loc.Top;
  }
  const float w = oldLocation_.Right - oldLocation_.Left;
  const float h = oldLocation_.Bottom - oldLocation_.Top;
  // Each step starts from the location at the press, not from the last step, so limits and
  // rounding do not build up during the drag.
  TFloatRect n = oldLocation_;
  if (dragState_ == dsMove) {
    n = TFloatRect{mx, my, mx + w, my + h};
  } else {
    if (Is(dragState_, {dsSizeL, dsSizeTL, dsSizeBL})) {
      MoveEdge(n.Left, n.Right, mx, true, minFrameWidth_, maxFrameWidth_);
    }
    if (Is(dragState_, {dsSizeR, dsSizeTR, dsSizeBR})) {
      MoveEdge(n.Right, n.Left, mx, false, minFrameWidth_, maxFrameWidth_);
    }
    if (Is(dragState_, {dsSizeT, dsSizeTL, dsSizeTR})) {
      MoveEdge(n.Top, n.Bottom, my, true, minFrameHeight_, maxFrameHeight_);
    }
    if (Is(dragState_, {dsSizeB, dsSizeBL, dsSizeBR})) {
      MoveEdge(n.Bottom, n.Top, my, false, minFrameHeight_, maxFrameHeight_);
    }
  }
  // n goes by reference after the limits were applied, and what comes back is not limited again.
  DoResizing(oldLocation_, n, dragState_, shift);
  if (!(n == Location())) {
    SetLocation(n);
    if (OnUserChange) OnUserChange(this);
  }
}

void TRubberbandLayer::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Releasing any button ends the drag; dragState_ keeps its value until the next press or move.
  dragging_ = false;
  TPositionedLayer::MouseUp(button, shift, x, y);
}

void TRubberbandLayer::DoResizing(const TFloatRect& oldLocation, TFloatRect& newLocation, TDragState dragState,
                                  TShiftState shift) {
  if (OnResizing) OnResizing(this, oldLocation, newLocation, dragState, shift);
}

void TRubberbandLayer::Paint(TBitmap32* buffer) {
  const TRect r = MakeRect(GetAdjustedLocation(), rrClosest);
  if (handles_.Contains(rhFrame)) {
    buffer->SetStipple(TArrayOfColor32{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u});
    // Restarting the counter gives the dots the same phase on every paint.
    buffer->SetStippleCounter(0);
    buffer->SetStippleStep(1.0f);
    buffer->FrameRectTSP(r.left, r.top, r.right, r.bottom);
  }
  const auto handle = [&](int x, int y) {
    const int s = handleSize_;
    buffer->FillRectS(x - s, y - s, x + s, y + s, handleFill_);
    buffer->FrameRectS(x - s, y - s, x + s, y + s, handleFrame_);
  };
  if (handles_.Contains(rhCorners)) {
    handle(r.left, r.top);
    handle(r.right, r.top);
    handle(r.left, r.bottom);
    handle(r.right, r.bottom);
  }
  if (handles_.Contains(rhSides)) {
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    handle(cx, r.top);
    handle(r.left, cy);
    handle(r.right, cy);
    handle(cx, r.bottom);
  }
}

}  // namespace Bmp32
