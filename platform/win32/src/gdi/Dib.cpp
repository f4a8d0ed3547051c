// Bitmaps: device bitmaps, DIB sections, and transfers to and from device-independent bits.
#include <climits>
#include <cstring>
#include <optional>

#include "Blit.h"
#include "GdiInternal.h"
#include "Paint.h"
#include "win32/Gdi.h"

using namespace platform::gdi;

namespace {

// Creates bitmap objects on top of Surface memory and moves pixels between bitmaps or device
// contexts and device-independent bits supplied by the caller. ReadDibHeader reduces a BITMAPINFO
// to a DibFormat, whose size, pixel format and row order then drive Surface::Create or
// Surface::Wrap. New surfaces go through Register, which turns them into GDI handles.
// SetDIBitsToDevice and StretchDIBits wrap the caller's bits in a temporary surface and let Blit
// paint it, while GetDIBits copies the other way, row by row. Failure is reported as a null handle
// or 0.
struct DibFormat {
  int width;
  int height;  // positive
  PixelFormat format;
  // Comes from the sign of biHeight: negative means TopDown, positive means BottomUp. The height
  // field has already lost that sign.
  RowOrder order;
};

// Validates a BITMAPINFO: 24 or 32 bits per pixel, uncompressed (or 32-bit bit fields in the
// standard order), a positive width and a non-zero height.
std::optional<DibFormat> ReadDibHeader(const BITMAPINFO* info, const char* caller) {
  if (!info) {
    kGdiLog.printf("%s: no bitmap header", caller);
    return std::nullopt;
  }
  const BITMAPINFOHEADER& h = info->bmiHeader;
  bool formatOk = h.biSize >= sizeof(BITMAPINFOHEADER) && h.biPlanes == 1 &&
                  (h.biBitCount == 24 || h.biBitCount == 32) && h.biCompression == BI_RGB;
  // Bit fields are accepted at 32 bits alone. The header size is tested again here because biSize
  // locates the masks read below.
  if (h.biSize >= sizeof(BITMAPINFOHEADER) && h.biPlanes == 1 && h.biBitCount == 32 &&
      h.biCompression == BI_BITFIELDS) {
    DWORD masks[3];
    // The three colour masks are read from just after the header, at byte 40 for a plain
    // BITMAPINFOHEADER, so the caller's buffer must reach 12 bytes past biSize.
    std::memcpy(masks, reinterpret_cast<const std::uint8_t*>(info) + h.biSize, sizeof(masks));
    formatOk = masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF;
  }
  if (!formatOk) {
    kGdiLog.printf("%s: unsupported bitmap format (%u bits per pixel, compression %u); 24 and 32-bit BI_RGB are supported",
                   caller, unsigned(h.biBitCount), unsigned(h.biCompression));
    return std::nullopt;
  }
  // INT_MIN is refused because its negation below would overflow. A width has no mirrored meaning,
  // so negative widths are refused too.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT_MIN) {
    kGdiLog.printf("%s: bad bitmap size %d x %d", caller, int(h.biWidth), int(h.biHeight));
    return std::nullopt;
  }
  // A biHeight of -480 becomes height 480 with TopDown rows, and 480 becomes the same height with
  // BottomUp rows.
  return DibFormat{h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight,
                   h.biBitCount == 32 ? PixelFormat::Bgra32 : PixelFormat::Bgr24,
                   h.biHeight < 0 ? RowOrder::TopDown : RowOrder::BottomUp};
}

HBITMAP Register(std::shared_ptr<Surface> surface, bool dib) {
  // A failed Surface::Create arrives here as null and leaves as a null handle, so callers can pass
  // its result on unchecked.
  if (!surface) return nullptr;
  return static_cast<HBITMAP>(RegisterGdiObject(std::make_shared<BitmapObject>(std::move(surface), dib)));
}

HBITMAP DefaultBitmapHandle() { return static_cast<HBITMAP>(DefaultBitmap()->handle()); }

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  // Tested before the checks below, so a zero dimension yields the default bitmap even when the
  // other arguments are unsupported.
  if (width == 0 || height == 0) return DefaultBitmapHandle();
  if (width < 0 || height < 0 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)) {
    kGdiLog.printf("CreateBitmap: unsupported %d x %d bitmap with %u planes of %u bits", width, height, planes,
                   bitsPerPixel);
    return nullptr;
  }
  const PixelFormat format =
      bitsPerPixel == 1 ? PixelFormat::Mono1 : bitsPerPixel == 24 ? PixelFormat::Bgr24 : PixelFormat::Bgra32;
  // Rows are padded to 2 bytes, the layout in which `bits` is expected: a 24-bit row of 3 pixels
  // takes 9 bytes and is stored in 10.
  auto surface = Surface::Create(width, height, format, RowOrder::TopDown, 2);
  // One copy is enough because both sides share the row order and padding. The caller must supply
  // sizeInBytes() bytes; without `bits` nothing is copied.
  if (surface && bits) std::memcpy(surface->bits(), bits, surface->sizeInBytes());
  return Register(std::move(surface), false);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  auto dc = DcFrom(hdc, "CreateCompatibleBitmap");
  if (!dc) return nullptr;
  if (width == 0 || height == 0) return DefaultBitmapHandle();
  if (width < 0 || height < 0) {
    kGdiLog.printf("CreateCompatibleBitmap: bad size %d x %d", width, height);
    return nullptr;
  }
  // The DC's current surface decides the format: monochrome stays monochrome, and anything else,
  // including a DC without a surface, gives 32-bit pixels.
  const bool mono = dc->surface() && dc->surface()->format() == PixelFormat::Mono1;
  return Register(Surface::Create(width, height, mono ? PixelFormat::Mono1 : PixelFormat::Bgra32, RowOrder::TopDown,
                                  mono ? 2 : 4),
                  false);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
  // Cleared first so that each failure below leaves the caller with a null pointer rather than an
  // old one.
  if (bits) *bits = nullptr;
  if (section || offset) {
    kGdiLog("CreateDIBSection: file-mapping sections are not supported");
    return nullptr;
  }
  if (usage != DIB_RGB_COLORS) {
    kGdiLog("CreateDIBSection: only DIB_RGB_COLORS is supported");
    return nullptr;
  }
  const auto format = ReadDibHeader(info, "CreateDIBSection");
  if (!format) return nullptr;
  auto surface = Surface::Create(format->width, format->height, format->format, format->order, 4);
  if (!surface) return nullptr;
  // The caller gets the surface's own memory, not a copy, and must not use it after the surface is
  // gone. It has to be fetched before the move on the next line empties `surface`.
  if (bits) *bits = surface->bits();
  return Register(std::move(surface), true);
}

int GetDIBits(HDC hdc, HBITMAP hbitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  if (!DcFrom(hdc, "GetDIBits")) return 0;
  auto bitmap = LookupGdiObjectAs<BitmapObject>(hbitmap, OBJ_BITMAP);
  if (!bitmap || !info) {
    kGdiLog("GetDIBits: needs a bitmap and a header");
    return 0;
  }
  const Surface& surface = *bitmap->surface;
  BITMAPINFOHEADER& h = info->bmiHeader;
  // Query mode: no buffer and a zero bit count mean that the caller wants the header filled in.
  // With a non-zero bit count, a null buffer is handled further down instead.
  if (!bits && h.biBitCount == 0) {
    // Describe the bitmap.
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = surface.width();
    h.biHeight = surface.height();
    h.biPlanes = 1;
    // Non-monochrome bitmaps are described as 32-bit, even when stored with 24, and biSizeImage is
    // computed to match.
    h.biBitCount = WORD(surface.bitsPerPixel() == 1 ? 1 : 32);
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(Surface::StrideFor(surface.width(), surface.bitsPerPixel() == 1 ? PixelFormat::Mono1 : PixelFormat::Bgra32, 4) *
                          std::size_t(surface.height()));
    return surface.height();
  }
  std::optional<DibFormat> format;
  if (h.biBitCount == 1 && surface.bitsPerPixel() == 1 && h.biSize >= sizeof(BITMAPINFOHEADER) && h.biPlanes == 1 &&
      h.biCompression == BI_RGB && h.biWidth > 0 && h.biHeight != 0 && h.biHeight != INT_MIN) {
    // A monochrome bitmap read as it is stored: set bits are white, rows padded to 4 bytes.
    format = DibFormat{h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight, PixelFormat::Mono1,
                       h.biHeight < 0 ? RowOrder::TopDown : RowOrder::BottomUp};
  } else {
    // Colour output, and any header that fails the monochrome test, goes through the common check,
    // which refuses 1 bit per pixel.
    format = ReadDibHeader(info, "GetDIBits");
  }
  if (!format) return 0;
  // Rows are copied pixel for pixel without scaling, so the widths must agree. The heights need
  // not: the bitmap's own height limits the copy.
  if (format->width != surface.width()) {
    kGdiLog.printf("GetDIBits: width %d differs from the bitmap's %d", format->width, surface.width());
    return 0;
  }
  const std::size_t stride = Surface::StrideFor(format->width, format->format, 4);
  h.biSizeImage = DWORD(stride * std::size_t(format->height));
  // With a valid format but no buffer, the call has just filled in biSizeImage and reports the
  // height without copying.
  if (!bits) return surface.height();
  // Scan lines count in the DIB's own order: from the bottom for bottom-up bits.
  const long long first = start, last = std::min<long long>((long long)start + lines, surface.height());
  std::vector<std::uint32_t> scratch(std::size_t(surface.width()));
  // The buffer begins with the first requested line, whatever `start` is, and its rows are written
  // in increasing order, hence TopDown even for a bottom-up DIB. The minimum of 1 keeps the
  // wrapped height positive when no line is in range.
  auto out = Surface::Wrap(bits, format->width, int(std::max(1LL, last - first)), format->format, RowOrder::TopDown, 4);
  if (!out) return 0;
  int copied = 0;
  for (long long line = first; line < last; ++line) {
    const int row = format->order == RowOrder::TopDown ? int(line) : int(surface.height() - 1 - line);
    out->StoreRow(int(line - first), 0, surface.width(), surface.LoadRow(row, 0, surface.width(), scratch.data()));
    ++copied;
  }
  return copied;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage) {
  auto dc = DcFrom(hdc, "SetDIBitsToDevice");
  if (!dc || !bits) return 0;
  const auto format = ReadDibHeader(info, "SetDIBitsToDevice");
  // The size limits matter because width and height are unsigned here but are handed to Blit as
  // signed destination sizes.
  if (!format || scanLines == 0 || width > INT_MAX || height > INT_MAX) return 0;
  // `bits` holds scan lines startScan .. startScan + scanLines - 1 of the whole image.
  const int lines = int(std::min<long long>(scanLines, format->height));
  // The const is cast away for Wrap; the surface is used here purely as a blit source.
  auto surface = Surface::Wrap(const_cast<void*>(bits), format->width, lines, format->format, format->order, 4);
  if (!surface) return 0;
  BlitSource source;
  source.surface = surface.get();
  // The position is relative to the band in `bits`, not to the whole image. For a bottom-up image
  // of 100 rows with startScan 40, 20 lines, srcY 0 and height 100, it is 40 + 20 - 0 - 100 = -40:
  // the image's top row lies 40 rows above the band.
  source.x = srcX;
  // The source origin of a bottom-up image is its lower-left corner.
  source.y = format->order == RowOrder::TopDown ? (long long)srcY - startScan
                                                : (long long)startScan + lines - srcY - (long long)height;
  source.width = width;
  source.height = height;
  Blit(*dc, x, y, width, height, &source, BlitOptions{});
  return lines;
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  auto dc = DcFrom(hdc, "StretchDIBits");
  if (!dc) return 0;
  const auto format = ReadDibHeader(info, "StretchDIBits");
  if (!format || !bits) return 0;
  auto surface = Surface::Wrap(const_cast<void*>(bits), format->width, format->height, format->format, format->order, 4);
  if (!surface) return 0;
  BlitSource source;
  source.surface = surface.get();
  source.x = srcX;
  source.width = srcWidth;
  if (format->order == RowOrder::TopDown) {
    source.y = srcY;
    source.height = srcHeight;
  } else {
    // Rows count from the bottom: DIB rows [a, b) are top-down rows [height - b, height - a).
    const bool mirrored = srcHeight < 0;
    // With height 100, srcY 10 and srcHeight 20, a = 10 and b = 30, so the source starts at
    // top-down row 70 with height 20. With srcHeight -4, a = 7 and b = 11, so it starts at row 92
    // with height -4, which covers rows 92 down to 89.
    const long long a = mirrored ? (long long)srcY + srcHeight + 1 : srcY;
    const long long b = mirrored ? (long long)srcY + 1 : (long long)srcY + srcHeight;
    source.y = mirrored ? format->height - a - 1 : format->height - b;
    source.height = mirrored ? -(b - a) : b - a;
  }
  BlitOptions options;
  options.rop = Rop3Code(rop);
  Blit(*dc, x, y, width, height, &source, options);
  // The result is the full height of the DIB, not the number of rows drawn.
  return format->height;
}
