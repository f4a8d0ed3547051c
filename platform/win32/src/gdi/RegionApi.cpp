// Region handles: creation, region data, combination and queries.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "GdiInternal.h"
#include "win32/Gdi.h"

using namespace platform::gdi;

namespace {

// Rasterised shapes are kept to a height that any screen could show, so that a coordinate from a
// file cannot ask for millions of rows.
constexpr long long kMaxShapeRows = 1 << 16;

// The 64-bit parameters keep the difference of two int coordinates from overflowing, and the
// absolute value lets callers check before the corners are put in order.
bool ShapeHeightOk(long long top, long long bottom, const char* caller) {
  if (std::llabs(bottom - top) <= kMaxShapeRows) return true;
  kGdiLog.printf("%s: a shape %lld rows high is refused (at most %lld)", caller, std::llabs(bottom - top), kMaxShapeRows);
  return false;
}

HRGN Register(Region region) {
  return static_cast<HRGN>(RegisterGdiObject(std::make_shared<RegionObject>(std::move(region))));
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  // No height check is needed here, since a rectangle is stored as one entry however tall it is.
  return Register(Region(Normalized(RECT{left, top, right, bottom})));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  // The ellipse is built row by row, so its height is checked before any work starts. From -40000
  // to 40000 is 80000 rows, above the limit of 65536, and returns null.
  if (!ShapeHeightOk(top, bottom, "CreateEllipticRgn")) return nullptr;
  return Register(Region::Ellipse(Normalized(RECT{left, top, right, bottom})));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  if (!ShapeHeightOk(top, bottom, "CreateRoundRectRgn")) return nullptr;
  return Register(Region::RoundRect(Normalized(RECT{left, top, right, bottom}), ellipseWidth, ellipseHeight));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  // A null pointer is refused even when the count is zero.
  if (!points || count < 0 || (fillMode != ALTERNATE && fillMode != WINDING)) {
    kGdiLog.printf("CreatePolygonRgn: bad points or fill mode %d", fillMode);
    return nullptr;
  }
  // With no points there is no minimum or maximum element to read. Counts from 0 to 2 that get
  // past the checks still produce a handle, to an empty region.
  if (count > 0) {
    const auto [low, high] = std::minmax_element(points, points + count, [](const POINT& a, const POINT& b) { return a.y < b.y; });
    if (!ShapeHeightOk(low->y, high->y, "CreatePolygonRgn")) return nullptr;
  }
  return Register(Region::Polygon(std::span(points, std::size_t(count)), fillMode));
}

HRGN ExtCreateRegion(const XFORM* xform, DWORD size, const RGNDATA* data) {
  if (xform) {
    kGdiLog("ExtCreateRegion: transformations are not supported");
    return nullptr;
  }
  // This has to come before the header is read, and it also keeps the subtraction in the next
  // check from wrapping below zero.
  if (!data || size < sizeof(RGNDATAHEADER)) {
    kGdiLog.printf("ExtCreateRegion: a block of %u bytes is too small", unsigned(size));
    return nullptr;
  }
  RGNDATAHEADER header;
  std::memcpy(static_cast<void*>(&header), static_cast<const void*>(data), sizeof(header));
  // The count is multiplied in 64 bits because 0x10000000 rectangles of 16 bytes would wrap to 0
  // in 32 bits and pass for a tiny block.
  if (header.dwSize != sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES ||
      std::uint64_t(header.nCount) * sizeof(RECT) > std::uint64_t(size) - sizeof(RGNDATAHEADER)) {
    kGdiLog.printf("ExtCreateRegion: bad header (size %u, type %u, %u rectangles in %u bytes)",
                   unsigned(header.dwSize), unsigned(header.iType), unsigned(header.nCount), unsigned(size));
    return nullptr;
  }
  std::vector<RECT> rects(header.nCount);
  if (header.nCount) std::memcpy(rects.data(), data->Buffer, rects.size() * sizeof(RECT));
  // Only inverted rectangles reject the block; empty ones pass and are dropped by FromRects. The
  // rectangles may overlap and come in any order. The header's bounding box is not read, as the
  // bounds are computed anew.
  for (const RECT& r : rects) {
    if (r.left > r.right || r.top > r.bottom) {
      kGdiLog.printf("ExtCreateRegion: inverted rectangle (%d, %d, %d, %d)", int(r.left), int(r.top), int(r.right),
                     int(r.bottom));
      return nullptr;
    }
  }
  return Register(Region::FromRects(rects));
}

DWORD GetRegionData(HRGN hrgn, DWORD size, RGNDATA* data) {
  auto region = RegionFrom(hrgn, "GetRegionData");
  if (!region) return 0;
  const auto& rects = region->region.rects();
  const std::uint64_t needed = sizeof(RGNDATAHEADER) + std::uint64_t(rects.size()) * sizeof(RECT);
  if (needed > std::numeric_limits<DWORD>::max()) return 0;
  // A null buffer asks for the size, so callers can call once to learn it and again to fetch the
  // data. Two rectangles need the header plus 32 bytes.
  if (!data) return DWORD(needed);
  // A buffer that is too small gets nothing written, not even the header.
  if (size < needed) return 0;
  RGNDATAHEADER header;
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = DWORD(rects.size());
  header.nRgnSize = DWORD(rects.size() * sizeof(RECT));
  header.rcBound = region->region.bounds();
  std::memcpy(static_cast<void*>(data), static_cast<const void*>(&header), sizeof(header));
  if (!rects.empty()) std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
  // Success returns the size the caller passed, which may be larger than the bytes written.
  return size;
}

// The destination must already be a region handle; its contents are replaced. ERROR means that
// nothing was changed, while an empty result is reported as NULLREGION.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
  auto out = RegionFrom(destination, "CombineRgn");
  auto a = RegionFrom(source1, "CombineRgn");
  if (!out || !a) return ERROR;
  // A copy is handled before the second source is looked up, so that handle plays no part in this
  // mode.
  if (mode == RGN_COPY) {
    out->region = a->region;
    return out->region.Complexity();
  }
  auto b = RegionFrom(source2, "CombineRgn");
  if (!b) return ERROR;
  RegionOp op;
  switch (mode) {
    case RGN_AND: op = RegionOp::And; break;
    case RGN_OR: op = RegionOp::Or; break;
    case RGN_XOR: op = RegionOp::Xor; break;
    case RGN_DIFF: op = RegionOp::Diff; break;
    default:
      kGdiLog.printf("CombineRgn: unknown mode %d", mode);
      return ERROR;
  }
  // Combine builds a separate result before the assignment, so the destination may also be one of
  // the sources.
  out->region = Region::Combine(a->region, b->region, op);
  return out->region.Complexity();
}

int OffsetRgn(HRGN hrgn, int dx, int dy) {
  auto region = RegionFrom(hrgn, "OffsetRgn");
  if (!region) return ERROR;
  // A refused move leaves the region where it was, because Offset checks the bounds before
  // changing anything.
  if (!region->region.Offset(dx, dy)) {
    kGdiLog.printf("OffsetRgn: moving by (%d, %d) leaves the coordinate range", dx, dy);
    return ERROR;
  }
  return region->region.Complexity();
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
  auto region = RegionFrom(hrgn, "PtInRegion");
  // A handle that yields no region gives FALSE, the same answer as a point outside.
  return region && region->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN hrgn, const RECT* rect) {
  auto region = RegionFrom(hrgn, "RectInRegion");
  if (!region || !rect) return FALSE;
  return region->region.Overlaps(Normalized(*rect)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN region1, HRGN region2) {
  auto a = RegionFrom(region1, "EqualRgn");
  auto b = RegionFrom(region2, "EqualRgn");
  if (!a || !b) return FALSE;
  return a->region == b->region ? TRUE : FALSE;
}

int GetRgnBox(HRGN hrgn, RECT* rect) {
  auto region = RegionFrom(hrgn, "GetRgnBox");
  // On ERROR the caller's rectangle is left untouched.
  if (!region || !rect) return ERROR;
  *rect = region->region.bounds();
  return region->region.Complexity();
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
  auto region = RegionFrom(hrgn, "SetRectRgn");
  if (!region) return FALSE;
  // Replaces the contents in place, so the handle stays the same and later calls through it see
  // the new rectangle.
  region->region = Region(Normalized(RECT{left, top, right, bottom}));
  return TRUE;
}
