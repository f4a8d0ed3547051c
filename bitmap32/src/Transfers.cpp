// Block and stretch transfers between 32-bit bitmaps in the three draw modes.
#include "bitmap32/Transfers.h"

#include <vector>

namespace Bmp32 {
namespace {

// Checks shared by both transfers; false when there is nothing to do.
bool Prepare(TBitmap32* dst, TBitmap32* src, TDrawMode& combineOp, const TPixelCombineEvent& callBack) {
  if (src && src->Empty()) return false;
  if (!dst || dst->Empty()) throw ETransformError("Destination bitmap is nil or empty");
  if (!src) throw ETransformError("Source bitmap is nil or empty");
  if (combineOp == dmCustom && !callBack) combineOp = dmOpaque;
  return !(combineOp == dmBlend && src->MasterAlpha() == 0);
}

// One run of `count` source colours combined into the destination.
void CombineRun(const TColor32* src, TColor32* dst, int count, TDrawMode combineOp, std::uint32_t masterAlpha,
                const TPixelCombineEvent& callBack) {
  switch (combineOp) {
    case dmOpaque:
      MoveLongword(src, dst, count);
      break;
    case dmBlend:
      if (masterAlpha >= 255) {
        BlendLine(src, dst, count);
      } else {
        BlendLineEx(src, dst, count, masterAlpha);
      }
      break;
    case dmCustom:
      for (int i = 0; i < count; ++i) callBack(src[i], dst[i], masterAlpha);
      break;
  }
}

// The block copy of rectangle r of dst from the source corner (srcX, srcY).
void BlockCopy(TBitmap32* dst, const TRect& r, TBitmap32* src, int srcX, int srcY, TDrawMode combineOp,
               const TPixelCombineEvent& callBack) {
  const int width = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y) {
    CombineRun(src->PixelPtr(srcX, srcY + y - r.top), dst->PixelPtr(r.left, y), width, combineOp, src->MasterAlpha(),
               callBack);
  }
  EMMS();
}

// Nearest source column (row) of destination offset t.
int NearestIndex(int t, int srcLo, int srcHi, int dstSize) {
  const int srcSize = srcHi - srcLo;
  if (dstSize < 2) return (srcLo + srcHi - 1) / 2;
  return int(double(t) * srcSize / dstSize + srcLo);  // Trunc: the grid maps edge to edge
}

void Nearest(TBitmap32* dst, const TRect& dstRect, const TRect& clip, TBitmap32* src, const TRect& srcRect,
             TDrawMode combineOp, const TPixelCombineEvent& callBack) {
  const int dstW = dstRect.right - dstRect.left;
  const int dstH = dstRect.bottom - dstRect.top;
  const int clipW = clip.right - clip.left;
  std::vector<int> columns(static_cast<std::size_t>(clipW));
  for (int i = 0; i < clipW; ++i) {
    columns[std::size_t(i)] = NearestIndex(clip.left + i - dstRect.left, srcRect.left, srcRect.right, dstW);
  }
  std::vector<TColor32> buffer(static_cast<std::size_t>(clipW));
  int previousRow = -1;
  for (int y = clip.top; y < clip.bottom; ++y) {
    const int row = NearestIndex(y - dstRect.top, srcRect.top, srcRect.bottom, dstH);
    TColor32* out = dst->PixelPtr(clip.left, y);
    if (combineOp == dmOpaque && row == previousRow) {
      MoveLongword(dst->PixelPtr(clip.left, y - 1), out, clipW);
      continue;
    }
    if (row != previousRow) {
      const TColor32* in = src->ScanLine(row);
      for (int i = 0; i < clipW; ++i) buffer[std::size_t(i)] = in[columns[std::size_t(i)]];
    }
    previousRow = row;
    CombineRun(buffer.data(), out, clipW, combineOp, src->MasterAlpha(), callBack);
  }
  EMMS();
}

}  // namespace

void BlockTransfer(TBitmap32* dst, int dstX, int dstY, const TRect& dstClip, TBitmap32* src, TRect srcRect,
                   TDrawMode combineOp, const TPixelCombineEvent& combineCallBack) {
  if (!Prepare(dst, src, combineOp, combineCallBack)) return;
  const int sx = srcRect.left;
  const int sy = srcRect.top;
  TRect clip;
  IntersectRect(clip, dstClip, dst->BoundsRect());
  IntersectRect(srcRect, srcRect, src->BoundsRect());
  TRect r = srcRect;
  OffsetRect(r, dstX - sx, dstY - sy);
  IntersectRect(r, clip, r);
  TRect source = r;
  OffsetRect(source, sx - dstX, sy - dstY);
  if (IsRectEmpty(source)) return;
  BlockCopy(dst, r, src, source.left, source.top, combineOp, combineCallBack);
}

void StretchTransfer(TBitmap32* dst, const TRect& dstRect, const TRect& dstClip, TBitmap32* src, const TRect& srcRect,
                     TStretchFilter stretchFilter, TDrawMode combineOp, const TPixelCombineEvent& combineCallBack) {
  if (!Prepare(dst, src, combineOp, combineCallBack)) return;
  if (srcRect.left >= srcRect.right || srcRect.top >= srcRect.bottom) return;
  if (srcRect.left < 0 || srcRect.top < 0 || srcRect.right > src->Width() || srcRect.bottom > src->Height()) {
    throw ETransformError("Source rectangle is invalid");
  }
  TRect clip;
  IntersectRect(clip, dstClip, dst->BoundsRect());
  IntersectRect(clip, clip, dstRect);
  if (IsRectEmpty(clip)) return;
  const int srcW = srcRect.right - srcRect.left;
  const int srcH = srcRect.bottom - srcRect.top;
  const int dstW = dstRect.right - dstRect.left;
  const int dstH = dstRect.bottom - dstRect.top;
  if (dstW == srcW && dstH == srcH) {
    BlockCopy(dst, clip, src, srcRect.left + clip.left - dstRect.left, srcRect.top + clip.top - dstRect.top, combineOp,
              combineCallBack);
    return;
  }
  (void)stretchFilter;
  Nearest(dst, dstRect, clip, src, srcRect, combineOp, combineCallBack);
}

}  // namespace Bmp32
