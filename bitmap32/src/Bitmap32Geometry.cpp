// TBitmap32's whole-bitmap geometry: roll, flips, quarter turns and tiled drawing to a device
// context.
#include <algorithm>
#include <vector>

#include "bitmap32/Bitmap32.h"
#include "bitmap32/Transfers.h"
#include "win32/Gdi.h"

namespace Bmp32 {

void TBitmap32::Roll(int dx, int dy, bool fillBack, TColor32 fillColor) {
  if (Empty() || (dx == 0 && dy == 0)) return;
  // A shift by a full side or more leaves no old pixel in view. Without fillBack the bitmap is
  // then left as it was. The 64-bit values keep abs defined for the smallest int.
  if (std::abs(std::int64_t(dx)) >= Width() || std::abs(std::int64_t(dy)) >= Height()) {
    if (fillBack) Clear(fillColor);
    return;
  }
  const int count = Width() * Height();
  // The offset within the row-by-row pixel run: at width 10, dx = 2 and dy = 1 give 12. The check
  // above keeps its size below count, so the move below has at least one pixel.
  const int shift = dx + dy * Width();
  // One overlapping move of the whole run: a horizontal roll carries pixels across row ends.
  MoveLongword(bits_ + std::max(0, -shift), bits_ + std::max(0, shift), count - std::abs(shift));
  if (fillBack) {
    // The rectangle that the old picture covers after the move; everything outside it is filled,
    // including pixels carried across row ends.
    TRect r = BoundsRect();
    OffsetRect(r, dx, dy);
    IntersectRect(r, r, BoundsRect());
    // A positive top means the picture moved down and uncovered rows above it. With top at 0 the
    // strip below is filled, which is empty when dy is 0.
    if (r.top > 0) {
      FillRect(0, 0, Width(), r.top, fillColor);
    } else if (r.top == 0) {
      FillRect(0, r.bottom, Width(), Height(), fillColor);
    }
    // The side strips span just the rows of r, as the others are already filled.
    if (r.left > 0) {
      FillRect(0, r.top, r.left, r.bottom, fillColor);
    } else if (r.left == 0) {
      FillRect(r.right, r.top, Width(), r.bottom, fillColor);
    }
  }
  Changed();
}

void TBitmap32::FlipHorz(TBitmap32* dst) {
  // A null target means in place, as does the bitmap itself.
  if (!dst || dst == this) {
    for (int y = 0; y < Height(); ++y) {
      TColor32* row = ScanLine(y);
      std::reverse(row, row + Width());
    }
    Changed();
    return;
  }
  dst->BeginUpdate();
  dst->SetSize(Width(), Height());
  for (int y = 0; y < Height(); ++y) {
    const TColor32* row = ScanLine(y);
    std::reverse_copy(row, row + Width(), dst->ScanLine(y));
  }
  dst->EndUpdate();
  // Raised after EndUpdate, so that it falls outside the update bracket.
  dst->Changed();
}

void TBitmap32::FlipVert(TBitmap32* dst) {
  if (!dst || dst == this) {
    std::vector<TColor32> buffer(static_cast<std::size_t>(Width()));
    // Half the height is enough, since each pass swaps two rows. With 5 rows, 0 and 4 then 1 and 3
    // change places and row 2 stays.
    for (int i = 0; i < Height() / 2; ++i) {
      TColor32* top = ScanLine(i);
      TColor32* bottom = ScanLine(Height() - 1 - i);
      MoveLongword(top, buffer.data(), Width());
      MoveLongword(bottom, top, Width());
      MoveLongword(buffer.data(), bottom, Width());
    }
    Changed();
    return;
  }
  dst->SetSize(Width(), Height());
  for (int i = 0; i < Height(); ++i) MoveLongword(ScanLine(i), dst->ScanLine(Height() - 1 - i), Width());
  dst->Changed();
}

// Turns in place by way of a temporary bitmap, because resizing this one to the swapped sides
// would lose the pixels still to be read.
void TBitmap32::RotateQuarter(TBitmap32* dst, bool clockwise) {
  std::unique_ptr<TBitmap32> temporary;
  TBitmap32* target = dst;
  if (!target || target == this) {
    temporary = std::make_unique<TBitmap32>();
    target = temporary.get();
  } else {
    target->BeginUpdate();
  }
  const int width = Width();
  const int height = Height();
  target->SetSize(height, width);
  for (int y = 0; y < height; ++y) {
    const TColor32* row = ScanLine(y);
    for (int x = 0; x < width; ++x) {
      if (clockwise) {
        // In a 3 x 2 source, pixel (0, 0) goes to (1, 0), the top right of the 2 x 3 result. The
        // other direction sends it to (0, 2), the bottom left.
        target->SetPixel(height - 1 - y, x, row[x]);
      } else {
        target->SetPixel(y, width - 1 - x, row[x]);
      }
    }
  }
  if (temporary) {
    // Assign copies these settings from its source along with the pixels. Without this, turning in
    // place would replace them with those of a new bitmap.
    temporary->drawMode_ = drawMode_;
    temporary->stretchFilter_ = stretchFilter_;
    temporary->masterAlpha_ = masterAlpha_;
    temporary->outerColor_ = outerColor_;
    Assign(temporary.get());
  } else {
    target->EndUpdate();
    target->Changed();
  }
}

void TBitmap32::Rotate90(TBitmap32* dst) { RotateQuarter(dst, true); }

void TBitmap32::Rotate270(TBitmap32* dst) { RotateQuarter(dst, false); }

void TBitmap32::Rotate180(TBitmap32* dst) {
  const int count = Width() * Height();
  if (dst && dst != this) {
    dst->SetSize(Width(), Height());
    // Reversing the pixel run mirrors both axes at once: in a 3 x 2 bitmap index 0, at (0, 0),
    // goes to index 5, at (2, 1).
    for (int i = 0; i < count; ++i) dst->bits_[count - 1 - i] = bits_[i];
    dst->Changed();
    return;
  }
  // Stops at the middle; going on would swap the pairs back.
  for (int i = 0; i < count / 2; ++i) std::swap(bits_[i], bits_[count - 1 - i]);
  Changed();
}

// Draws through a buffer of at most 1024 x 1024 pixels, so memory use does not grow with the
// target size. A width of 2500 is done in columns of 1024, 1024 and 452.
void TBitmap32::TileTo(HDC dst, const TRect& dstRect, const TRect& srcRect) {
  constexpr int kTile = 1024;
  const int width = dstRect.right - dstRect.left;
  const int height = dstRect.bottom - dstRect.top;
  TBitmap32 buffer;
  for (int ty = 0; ty < height; ty += kTile) {
    for (int tx = 0; tx < width; tx += kTile) {
      const int w = std::min(kTile, width - tx);
      const int h = std::min(kTile, height - ty);
      buffer.SetSize(w, h);
      TRect target = dstRect;
      // The whole target rectangle is moved into buffer coordinates and the transfer is clipped to
      // the tile. The scale is therefore the same in each tile.
      OffsetRect(target, -dstRect.left - tx, -dstRect.top - ty);
      StretchTransfer(&buffer, target, TRect{0, 0, w, h}, this, srcRect, stretchFilter_, drawMode_, OnPixelCombine);
      buffer.DrawTo(dst, TRect{dstRect.left + tx, dstRect.top + ty, dstRect.left + tx + w, dstRect.top + ty + h},
                    TRect{0, 0, w, h});
    }
  }
}

}  // namespace Bmp32
