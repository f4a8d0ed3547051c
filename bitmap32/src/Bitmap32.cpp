// TThreadPersistent, TCustomMap and TBitmap32's storage, pixels, opaque drawing and events.
#include "bitmap32/Bitmap32.h"

#include <cassert>

#include "bitmap32/Library.h"
#include "bitmap32/Transfers.h"
#include "vcl/Controls.h"
#include "vcl/Graphic.h"
#include "win32/Gdi.h"

namespace Bmp32 {

// ---- TThreadPersistent ----

void TThreadPersistent::EndUpdate() {
  // Checked before the decrement, so an unpaired call leaves the counter at 0. Ending an update
  // doesn't report anything by itself; a caller that wants the event calls Changed afterwards.
  if (updateCount_ <= 0) throw EAssertionFailed("Unpaired TThreadPersistent.EndUpdate");
  --updateCount_;
}

void TThreadPersistent::Changed() {
  // A change made during an update is dropped, not stored for later.
  if (updateCount_ == 0 && OnChange) OnChange(this);
}

void TThreadPersistent::Lock() {
  // Counted before entering and uncounted after leaving, so the count includes waiting threads and
  // is nonzero while the lock is held. Both happen outside the lock, which is why the counter is
  // atomic.
  lockCount_.fetch_add(1);
  lock_.Enter();
}

void TThreadPersistent::Unlock() {
  lock_.Leave();
  lockCount_.fetch_sub(1);
}

// ---- TCustomMap ----

bool TCustomMap::SetSize(int newWidth, int newHeight) {
  if (newWidth < 0) newWidth = 0;
  if (newHeight < 0) newHeight = 0;
  if (newWidth == width_ && newHeight == height_) return false;
  // The members go in by reference and ChangeSize writes them itself, so an override can leave a
  // consistent size behind when it fails. If it throws, neither event fires. The return value
  // tells whether the size changed.
  ChangeSize(width_, height_, newWidth, newHeight);
  Changed();
  Resized();
  return true;
}

void TCustomMap::SetSizeFrom(const TPersistent* source) {
  // A null source empties the map. Maps, graphics and controls lend their width and height; other
  // types raise an exception and leave the size alone.
  if (!source) {
    SetSize(0, 0);
  } else if (auto map = dynamic_cast<const TCustomMap*>(source)) {
    SetSize(map->Width(), map->Height());
  } else if (auto graphic = dynamic_cast<const TGraphic*>(source)) {
    SetSize(graphic->Width(), graphic->Height());
  } else if (auto control = dynamic_cast<const TControl*>(source)) {
    SetSize(control->Width(), control->Height());
  } else {
    throw Exception("Can't set size from '" + source->ClassName() + "'");
  }
}

void TCustomMap::ChangeSize(int& width, int& height, int newWidth, int newHeight) {
  width = newWidth;
  height = newHeight;
}

void TCustomMap::Resized() {
  if (OnResize) OnResize(this);
}

// ---- TBitmap32: life and storage ----

TBitmap32::TBitmap32() : font_(std::make_unique<TFont>()) {
  // With 32 bits per pixel the rows need no padding, so pixel x, y is simply at x + y * Width().
  // Width and height are filled in by ChangeSize.
  bitmapInfo_.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bitmapInfo_.bmiHeader.biPlanes = 1;
  bitmapInfo_.bmiHeader.biBitCount = 32;
  bitmapInfo_.bmiHeader.biCompression = BI_RGB;
  font_->OnChange = [this](TObject*) { FontChanged(); };
}

TBitmap32::~TBitmap32() {
  // Silences Changed for the teardown, but OnResize and OnHandleChanged can still fire from
  // SetSize, hence the try block. The lock makes the teardown wait for a thread that still holds
  // the bitmap.
  BeginUpdate();
  Lock();
  try {
    DeleteCanvas();
    SetSize(0, 0);
  } catch (...) {
    // A resize handler that raises must not stop the storage from being released.
  }
  FontChanged();
  font_.reset();
  Unlock();
}

bool TBitmap32::Empty() const { return !bitmapHandle_ || Width() == 0 || Height() == 0; }

void TBitmap32::ChangeSize(int& width, int& height, int newWidth, int newHeight) {
  FontChanged();
  // The canvas lets go of the old context first, so that it never deselects into a deleted one.
  if (canvas_) canvas_->SetHandle(nullptr);
  // The context goes before the bitmap, because GDI won't delete a bitmap that is still selected
  // into a context.
  if (deviceContext_) DeleteDC(deviceContext_);
  if (bitmapHandle_) DeleteObject(bitmapHandle_);
  deviceContext_ = nullptr;
  bitmapHandle_ = nullptr;
  bits_ = nullptr;
  // These are references to the map's own size. Zeroing them before the allocation means that a
  // failure below leaves a proper empty bitmap, not a size without pixels. The old pixels are not
  // carried over.
  width = 0;
  height = 0;
  try {
    if (newWidth > 0 && newHeight > 0) {
      bitmapInfo_.bmiHeader.biWidth = newWidth;
      // A negative height makes the rows run top down, so row 0 comes first in memory. The pixel
      // arithmetic throughout this class depends on it.
      bitmapInfo_.bmiHeader.biHeight = -newHeight;
      void* bits = nullptr;
      bitmapHandle_ = CreateDIBSection(nullptr, &bitmapInfo_, DIB_RGB_COLORS, &bits, nullptr, 0);
      if (!bitmapHandle_ || !bits) {
        if (bitmapHandle_) DeleteObject(bitmapHandle_);
        bitmapHandle_ = nullptr;
        throw Exception("Can't allocate the DIB handle");
      }
      deviceContext_ = CreateCompatibleDC(nullptr);
      if (!deviceContext_) {
        DeleteObject(bitmapHandle_);
        bitmapHandle_ = nullptr;
        throw Exception("Can't create compatible DC");
      }
      if (!SelectObject(deviceContext_, bitmapHandle_)) {
        DeleteDC(deviceContext_);
        DeleteObject(bitmapHandle_);
        deviceContext_ = nullptr;
        bitmapHandle_ = nullptr;
        throw Exception("Can't select an object into DC");
      }
      // Set once the bitmap, the context and the selection have all succeeded; each failure above
      // releases what was created before it.
      bits_ = static_cast<TColor32*>(bits);
    }
    // A size such as 10 by 0 is stored as given although no storage exists, so code has to ask
    // Empty() and not just look at the width.
    width = newWidth;
    height = newHeight;
  } catch (...) {
    // On failure too, the canvas and the listeners must learn that the old context is gone.
    HandleChanged();
    throw;
  }
  HandleChanged();
}

void TBitmap32::HandleChanged() {
  // The canvas is updated before the event, so a handler can already draw with it.
  if (canvas_) canvas_->SetHandle(deviceContext_);
  if (OnHandleChanged) OnHandleChanged(this);
}

TCanvas* TBitmap32::Canvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<TCanvas>();
    // The context is attached before the handler, so this setup can't be reported as a canvas
    // change. On an empty bitmap it is null, and HandleChanged supplies the real one after a
    // resize.
    canvas_->SetHandle(deviceContext_);
    canvas_->OnChange = [this](TObject*) { CanvasChanged(); };
  }
  return canvas_.get();
}

void TBitmap32::DeleteCanvas() {
  if (!canvas_) return;
  canvas_->SetHandle(nullptr);
  canvas_.reset();
}

void TBitmap32::Clear(TColor32 fillColor) {
  if (Empty()) return;
  // The storage is one unbroken block, so a single fill covers all the rows. An empty bitmap
  // returns earlier and reports no change.
  FillLongword(bits_, Width() * Height(), fillColor);
  Changed();
}

void TBitmap32::ResetAlpha() {
  if (bits_) {
    const int count = Width() * Height();
    // Forces alpha to 255 and keeps the colour: 0x00123456 becomes 0xFF123456.
    for (int i = 0; i < count; ++i) bits_[i] |= 0xFF000000u;
  }
  Changed();
}

// ---- pixels ----

void TBitmap32::AssertInside(int x, int y) const {
  // A debug check only: with NDEBUG the assert disappears, and the unchecked accessors then rely
  // on the caller's coordinates. The casts keep x and y from being reported as unused.
  assert(bits_ && x >= 0 && y >= 0 && x < Width() && y < Height() && "pixel outside the bitmap");
  (void)x, (void)y;
}

TColor32 TBitmap32::GetPixel(int x, int y) const {
  AssertInside(x, y);
  // y is widened before the multiplication so that the offset is computed at pointer width.
  return bits_[x + std::ptrdiff_t(y) * Width()];
}

void TBitmap32::SetPixel(int x, int y, TColor32 value) {
  AssertInside(x, y);
  bits_[x + std::ptrdiff_t(y) * Width()] = value;
}

TColor32 TBitmap32::GetPixelS(int x, int y) const {
  // Reads outside answer outerColor_, and SetPixelS ignores writes there. The single-pixel setters
  // don't call Changed; that is up to the caller.
  if (!bits_ || x < 0 || y < 0 || x >= Width() || y >= Height()) return outerColor_;
  return bits_[x + std::ptrdiff_t(y) * Width()];
}

void TBitmap32::SetPixelS(int x, int y, TColor32 value) {
  if (!bits_ || x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  bits_[x + std::ptrdiff_t(y) * Width()] = value;
}

TColor32 TBitmap32::GetPixelB(int x, int y) const {
  // Coordinates outside take the nearest edge pixel: at width 10, x = 12 reads column 9 and x = -3
  // reads column 0. The bitmap must not be empty, as there is no edge to fall back on.
  return GetPixel(Constrain(x, 0, Width() - 1), Constrain(y, 0, Height() - 1));
}

TColor32* TBitmap32::GetPixelPtr(int x, int y) const {
  assert(bits_ && "pixel pointer of an empty bitmap");
  return bits_ + x + std::ptrdiff_t(y) * Width();
}

TColor32* TBitmap32::GetScanLine(int y) const {
  assert(bits_ && y >= 0 && y < Height() && "scan line outside the bitmap");
  return bits_ + std::ptrdiff_t(y) * Width();
}

// ---- opaque drawing ----

void TBitmap32::FillRect(int x1, int y1, int x2, int y2, TColor32 value) {
  // x2 and y2 are excluded. Checking both ends of a row is enough for the whole row, and Changed
  // fires once at the end, not per row.
  for (int y = y1; y < y2; ++y) {
    if (x2 > x1) {
      AssertInside(x1, y);
      AssertInside(x2 - 1, y);
      FillLongword(bits_ + x1 + std::ptrdiff_t(y) * Width(), x2 - x1, value);
    }
  }
  Changed();
}

void TBitmap32::FillRectS(int x1, int y1, int x2, int y2, TColor32 value) {
  if (x1 >= x2 || y1 >= y2 || x1 >= Width() || y1 >= Height() || x2 <= 0 || y2 <= 0 || Empty()) return;
  // Clipping yields a rectangle FillRect accepts: at width 100, x from -5 to 200 becomes 0 to 100.
  // Rectangles wholly outside were dropped above and report no change.
  FillRect(std::max(x1, 0), std::max(y1, 0), std::min(x2, Width()), std::min(y2, Height()), value);
}

void TBitmap32::HorzLine(int x1, int y, int x2, TColor32 value) {
  if (x2 < x1) return;
  AssertInside(x1, y);
  AssertInside(x2, y);
  // Here x2 is part of the line, unlike in FillRect, hence the + 1. Changed is left to the caller.
  FillLongword(bits_ + x1 + std::ptrdiff_t(y) * Width(), x2 - x1 + 1, value);
}

void TBitmap32::HorzLineS(int x1, int y, int x2, TColor32 value) {
  if (Empty() || y < 0 || y >= Height()) return;
  if (TestClip(x1, x2, Width())) HorzLine(x1, y, x2, value);
}

void TBitmap32::VertLine(int x, int y1, int y2, TColor32 value) {
  if (y2 < y1) return;
  AssertInside(x, y1);
  AssertInside(x, y2);
  TColor32* p = bits_ + x + std::ptrdiff_t(y1) * Width();
  // Adding the width moves the pointer straight down one row; y2 is included.
  for (int y = y1; y <= y2; ++y, p += Width()) *p = value;
}

void TBitmap32::VertLineS(int x, int y1, int y2, TColor32 value) {
  if (Empty() || x < 0 || x >= Width()) return;
  if (TestClip(y1, y2, Height())) VertLine(x, y1, y2, value);
}

void TBitmap32::FrameRectS(int x1, int y1, int x2, int y2, TColor32 value) {
  FrameRectWith(x1, y1, x2, y2, value, &TBitmap32::HorzLineS, &TBitmap32::VertLineS);
}

void TBitmap32::FrameRectWith(int x1, int y1, int x2, int y2, TColor32 value, LineStore horz, LineStore vert) {
  if (!(x1 < x2 && y1 < y2 && x1 < Width() && y1 < Height() && x2 > 0 && y2 > 0)) return;
  const int right = x2 - 1;
  (this->*horz)(x1, y1, right, value);
  // The top and bottom rows take the corners and the sides fill just the rows between, so no pixel
  // is stored twice. For 0,0,4,3 rows 0 and 2 run from x = 0 to 3 and the sides add row 1 at x = 0
  // and 3. The tests keep frames one pixel high or wide from repeating a line.
  if (y1 < y2 - 1) (this->*horz)(x1, y2 - 1, right, value);
  if (y1 + 1 < y2 - 1) {
    (this->*vert)(x1, y1 + 1, y2 - 2, value);
    if (x1 < right) (this->*vert)(right, y1 + 1, y2 - 2, value);
  }
  Changed();
}

void TBitmap32::Line(int x1, int y1, int x2, int y2, TColor32 value, bool drawLast) {
  LineWith(x1, y1, x2, y2, value, drawLast, &TBitmap32::HorzLine, &TBitmap32::VertLine, &TBitmap32::SetPixel);
}

void TBitmap32::LineWith(int x1, int y1, int x2, int y2, TColor32 value, bool drawLast, LineStore horz,
                         LineStore vert, PixelStore pixel) {
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  if (dx == 0) {
    // The stores include both ends, so the end point is trimmed off here and left to drawLast.
    // From x = 2 to 6 the horizontal store gets 2 to 5; from 6 to 2 it gets 3 to 6.
    if (dy > 0) (this->*vert)(x1, y1, y2 - 1, value);
    if (dy < 0) (this->*vert)(x1, y2 + 1, y1, value);
  } else if (dy == 0) {
    if (x1 < x2) {
      (this->*horz)(x1, y1, x2 - 1, value);
    } else {
      (this->*horz)(x2 + 1, y1, x1, value);
    }
  } else {
    const int sx = dx > 0 ? 1 : -1;
    const int sy = dy > 0 ? 1 : -1;
    const int ax = dx * sx;
    const int ay = dy * sy;
    int x = x1;
    int y = y1;
    if (ay < ax) {
      // Starting at half the long side centres the steps. From 0,0 to 5,2 the error starts at 2
      // and the loop stores 0,0, 1,0, 2,1, 3,1 and 4,1, leaving 5,2 for drawLast. Exact diagonals
      // take the other branch.
      int error = ax / 2;
      for (int i = 0; i < ax; ++i) {
        (this->*pixel)(x, y, value);
        error += ay;
        x += sx;
        if (error > ax) {
          y += sy;
          error -= ax;
        }
      }
    } else {
      int error = ay / 2;
      for (int i = 0; i < ay; ++i) {
        (this->*pixel)(x, y, value);
        error += ax;
        y += sy;
        if (error > ay) {
          x += sx;
          error -= ay;
        }
      }
    }
  }
  // When both ends coincide no branch above stores anything, so this alone decides whether the
  // single point appears.
  if (drawLast) (this->*pixel)(x2, y2, value);
  Changed();
}

void TBitmap32::LineS(int x1, int y1, int x2, int y2, TColor32 value, bool drawLast) {
  if (Empty()) return;
  // The limits are the last valid column and row, because a line's end points are pixels
  // themselves.
  if (!ClipLine(x1, y1, x2, y2, 0, 0, Width() - 1, Height() - 1)) return;
  Line(x1, y1, x2, y2, value, drawLast);
}

void TBitmap32::MoveTo(int x, int y) { penPos_ = TPoint{x, y}; }

void TBitmap32::LineToS(int x, int y) {
  // The last pixel is left out, so joined segments don't store their common point twice. The pen
  // moves on even if the segment lies outside the bitmap.
  LineS(penPos_.x, penPos_.y, x, y, penColor_, false);
  penPos_ = TPoint{x, y};
}

// ---- settings ----

void TBitmap32::SetDrawMode(TDrawMode value) {
  if (drawMode_ == value) return;
  drawMode_ = value;
  // The pixels stay the same, but the mode affects how this bitmap is drawn onto others, so
  // listeners are told.
  Changed();
}

void TBitmap32::SetMasterAlpha(std::uint32_t value) {
  if (masterAlpha_ == value) return;
  masterAlpha_ = value;
  Changed();
}

void TBitmap32::SetStretchFilter(TStretchFilter value) {
  if (stretchFilter_ == value) return;
  stretchFilter_ = value;
  Changed();
}

// ---- drawing to and from other targets ----

void TBitmap32::Draw(int dstX, int dstY, TBitmap32* src) {
  // The work is handed to the source, so its draw mode, stretch filter and combine handler apply,
  // not those of the target.
  if (src) src->DrawTo(this, dstX, dstY);
}

void TBitmap32::Draw(const TRect& dstRect, const TRect& srcRect, TBitmap32* src) {
  if (src) src->DrawTo(this, dstRect, srcRect);
}

void TBitmap32::Draw(const TRect& dstRect, const TRect& srcRect, HDC src) {
  if (Empty()) return;
  // A plain GDI copy: the draw mode and stretch filter of this class play no part. Differing
  // rectangle sizes scale the picture.
  StretchBlt(deviceContext_, dstRect.left, dstRect.top, dstRect.right - dstRect.left, dstRect.bottom - dstRect.top,
             src, srcRect.left, srcRect.top, srcRect.right - srcRect.left, srcRect.bottom - srcRect.top, SRCCOPY);
  Changed();
}

void TBitmap32::DrawTo(TBitmap32* dst) { DrawTo(dst, 0, 0); }

void TBitmap32::DrawTo(TBitmap32* dst, int dstX, int dstY) {
  if (Empty() || !dst || dst->Empty()) return;
  // The target's full bounds serve as the clip area. Its pixels are the ones that change, so
  // Changed is called on the target and not on this bitmap.
  BlockTransfer(dst, dstX, dstY, dst->BoundsRect(), this, BoundsRect(), drawMode_, OnPixelCombine);
  dst->Changed();
}

void TBitmap32::DrawTo(TBitmap32* dst, const TRect& dstRect) { DrawTo(dst, dstRect, BoundsRect()); }

void TBitmap32::DrawTo(TBitmap32* dst, const TRect& dstRect, const TRect& srcRect) {
  if (Empty() || !dst || dst->Empty()) return;
  StretchTransfer(dst, dstRect, dst->BoundsRect(), this, srcRect, stretchFilter_, drawMode_, OnPixelCombine);
  dst->Changed();
}

void TBitmap32::DrawTo(HDC dst, int dstX, int dstY) {
  if (Empty()) return;
  // Draws straight from the pixel memory, with no need for the bitmap's own context. bitmapInfo_
  // describes the rows as top down, so the picture comes out upright. Alpha and draw mode are
  // ignored.
  StretchDIBits(dst, dstX, dstY, Width(), Height(), 0, 0, Width(), Height(), bits_, &bitmapInfo_, DIB_RGB_COLORS,
                SRCCOPY);
}

void TBitmap32::DrawTo(HDC dst, const TRect& dstRect, const TRect& srcRect) {
  if (Empty()) return;
  StretchDIBits(dst, dstRect.left, dstRect.top, dstRect.right - dstRect.left, dstRect.bottom - dstRect.top,
                srcRect.left, srcRect.top, srcRect.right - srcRect.left, srcRect.bottom - srcRect.top, bits_,
                &bitmapInfo_, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace Bmp32
