// BitBlt, StretchBlt, TransparentBlt and AlphaBlend over the block-transfer engine.
#include "Blit.h"
#include "GdiInternal.h"
#include "Paint.h"
#include "win32/Gdi.h"

using namespace platform::gdi;

namespace {

// The shared path of the four calls. Handles are resolved first, so a bad one is logged under the
// caller's name and gives FALSE before a pixel changes. TRUE does not promise that something was
// drawn: Blit returns nothing and leaves quietly on a zero extent or an empty clip.
BOOL Transfer(const char* caller, HDC hdcDst, long long x, long long y, long long width, long long height, HDC hdcSrc,
              long long srcX, long long srcY, long long srcWidth, long long srcHeight, const BlitOptions& options) {
  auto dst = DcFrom(hdcDst, caller);
  if (!dst) return FALSE;
  // When the raster operation reads no source, hdcSrc is not looked at, so it may be null.
  const bool needsSource = options.mode != BlitMode::Rop || Rop3UsesSource(options.rop);
  if (!needsSource) {
    Blit(*dst, x, y, width, height, nullptr, options);
    return TRUE;
  }
  auto src = DcFrom(hdcSrc, caller);
  if (!src) return FALSE;
  if (!src->surface()) return TRUE;
  BlitSource source;
  // BlitSource holds raw pointers; `src` stays in scope across the Blit call and keeps the DC
  // alive.
  source.surface = src->surface().get();
  source.dc = src.get();
  // A negative source extent keeps its logical start: convert the start point, then the extent.
  source.x = src->SurfaceX(srcX);
  source.y = src->SurfaceY(srcY);
  // Extents pass through with their sign, and Blit mirrors negative ones: x = 10 with width -4
  // covers 7 to 10, read in reverse.
  source.width = srcWidth;
  source.height = srcHeight;
  Blit(*dst, x, y, width, height, &source, options);
  return TRUE;
}

BlitOptions RopOptions(DWORD rop) {
  BlitOptions options;
  options.rop = Rop3Code(rop);
  return options;
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  return Transfer("BitBlt", dst, x, y, width, height, src, srcX, srcY, width, height, RopOptions(rop));
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
  return Transfer("StretchBlt", dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, RopOptions(rop));
}

BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                    int srcHeight, UINT transparent) {
  if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) {
    kGdiLog("TransparentBlt: negative extents are not allowed");
    return FALSE;
  }
  BlitOptions options;
  options.mode = BlitMode::Transparent;
  // The key must be in surface pixel order, because Blit compares it with raw source pixels,
  // ignoring the top byte.
  options.key = PixelFromColorref(transparent & 0xFFFFFF);
  return Transfer("TransparentBlt", dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, options);
}

BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, BLENDFUNCTION blend) {
  if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0 || blend.BlendOp != AC_SRC_OVER) {
    kGdiLog("AlphaBlend: negative extents or an unknown blend operation");
    return FALSE;
  }
  // An invalid handle passes this check silently; Transfer looks it up again and logs it once.
  if (auto source = DeviceContextFromHandle(src); source && source->surface()) {
    // As on Windows, the source rectangle must lie inside the source bitmap.
    const long long left = source->SurfaceX(srcX), top = source->SurfaceY(srcY);
    // The far edges are exclusive and summed in 64 bits: in a 16-wide bitmap, left 10 with width 6
    // passes and width 7 is refused.
    if (left < 0 || top < 0 || left + srcWidth > source->surface()->width() ||
        top + srcHeight > source->surface()->height()) {
      kGdiLog.printf("AlphaBlend: source rectangle (%d, %d, %d x %d) leaves the source bitmap", srcX, srcY, srcWidth,
                     srcHeight);
      return FALSE;
    }
  }
  BlitOptions options;
  options.mode = BlitMode::Alpha;
  options.constantAlpha = blend.SourceConstantAlpha;
  options.sourceAlpha = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
  return Transfer("AlphaBlend", dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, options);
}
