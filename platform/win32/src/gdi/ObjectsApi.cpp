// Creating, selecting, describing and deleting pens, brushes and bitmaps.
#include <cstring>

#include "GdiInternal.h"
#include "win32/Gdi.h"

namespace platform::gdi {
namespace {

// Turns caller parameters into GDI objects, registers them in the handle table and resolves
// handles again when they are selected, queried or deleted. The creating calls normalise styles
// and cut colours to 24 bits first, and the indirect ones unpack a structure and forward to them.
// Selecting stores the object in the device context's state and hands back the handle it
// displaces, which the caller needs to restore it. GetObject dispatches to the Describe of the
// object's kind, which fills a Win32 structure and passes it through this template: a null buffer
// asks for the size, and a buffer that is too small yields 0.
template <typename T>
int DescribeAs(const T& value, int size, void* buffer) {
  if (!buffer) return int(sizeof(T));
  if (size < int(sizeof(T))) return 0;
  std::memcpy(buffer, &value, sizeof(T));
  return int(sizeof(T));
}

}  // namespace

int PenObject::Describe(int size, void* buffer) const {
  LOGPEN pen;
  pen.lopnStyle = UINT(style);
  // LOGPEN carries the width in x alone; it is the normalised width, so a pen created with -4
  // reports 0.
  pen.lopnWidth = POINT{width, 0};
  pen.lopnColor = color;
  return DescribeAs(pen, size, buffer);
}

int BrushObject::Describe(int size, void* buffer) const {
  LOGBRUSH brush;
  brush.lbStyle = style;
  brush.lbColor = color;
  // One field serves two purposes: the bitmap handle for pattern brushes, the hatch index
  // otherwise. The bitmap may be gone by now, since the brush paints from its own copy.
  brush.lbHatch = style == BS_PATTERN ? patternHandle : UINT_PTR(hatch);
  return DescribeAs(brush, size, buffer);
}

int BitmapObject::Describe(int size, void* buffer) const {
  BITMAP bm;
  bm.bmType = 0;
  bm.bmWidth = surface->width();
  bm.bmHeight = surface->height();
  bm.bmWidthBytes = LONG(surface->stride());
  bm.bmPlanes = 1;
  bm.bmBitsPixel = WORD(surface->bitsPerPixel());
  // Only a DIB section exposes its pixel address; other bitmaps report null.
  bm.bmBits = dibSection ? surface->bits() : nullptr;
  // A DIB section answers a size query with sizeof(DIBSECTION), yet a caller whose buffer only
  // fits a BITMAP still gets that shorter structure from the last line.
  if (dibSection && (!buffer || size >= int(sizeof(DIBSECTION)))) {
    DIBSECTION ds;
    ds.dsBm = bm;
    ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
    ds.dsBmih.biWidth = bm.bmWidth;
    // A negative height marks top-down rows in a BITMAPINFOHEADER, while bmHeight stays positive.
    ds.dsBmih.biHeight = surface->order() == RowOrder::TopDown ? -bm.bmHeight : bm.bmHeight;
    ds.dsBmih.biPlanes = 1;
    ds.dsBmih.biBitCount = bm.bmBitsPixel;
    ds.dsBmih.biCompression = BI_RGB;
    ds.dsBmih.biSizeImage = DWORD(surface->sizeInBytes());
    return DescribeAs(ds, size, buffer);
  }
  return DescribeAs(bm, size, buffer);
}

std::shared_ptr<RegionObject> RegionFrom(HRGN hrgn, const char* caller) {
  auto region = LookupGdiObjectAs<RegionObject>(hrgn, OBJ_REGION);
  if (!region) kGdiLog.printf("%s: %p is not a region", caller, static_cast<void*>(hrgn));
  return region;
}

}  // namespace platform::gdi

using namespace platform::gdi;

// An index that MakeStock does not know resolves only after SetStockObject has installed an object
// for it.
HGDIOBJ GetStockObject(int index) {
  auto object = StockObject(index);
  if (!object) {
    kGdiLog.printf("GetStockObject: no stock object %d", index);
    return nullptr;
  }
  return object->handle();
}

HPEN CreatePen(int style, int width, COLORREF color) {
  // Taken from the style as passed in; the tests below read this value while the corrections go
  // into style. PS_DASH with width 3 thus ends as a solid pen three wide.
  const int kind = style & PS_STYLE_MASK;
  if (kind > PS_INSIDEFRAME) {
    kGdiLog.printf("CreatePen: unknown style %d, drawing solid", style);
    style = PS_SOLID;
  }
  if (width < 0) width = 0;
  // Styled pens are one pixel wide; a wider one draws solid, as on Windows.
  if (width > 1 && kind >= PS_DASH && kind <= PS_DASHDOTDOT) style = PS_SOLID;
  // Returns the shared stock pen instead of a new object; the caller may still pass it to
  // DeleteObject, which leaves stock objects alone.
  if (kind == PS_NULL) return static_cast<HPEN>(GetStockObject(NULL_PEN));
  // The masks drop style bits outside PS_STYLE_MASK and the high byte of the colour.
  return static_cast<HPEN>(RegisterGdiObject(std::make_shared<PenObject>(style & PS_STYLE_MASK, width, color & 0xFFFFFF)));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return nullptr;
  return CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return static_cast<HBRUSH>(RegisterGdiObject(std::make_shared<BrushObject>(BS_SOLID, color & 0xFFFFFF, 0)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  // BrushSource uses the hatch as an unchecked row index into its six masks, so this range check
  // is what keeps that access in bounds.
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
    kGdiLog.printf("CreateHatchBrush: unknown hatch %d", hatch);
    return nullptr;
  }
  return static_cast<HBRUSH>(RegisterGdiObject(std::make_shared<BrushObject>(BS_HATCHED, color & 0xFFFFFF, hatch)));
}

// Copies the pixels, so drawing on the bitmap or deleting it later does not change the brush.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto source = LookupGdiObjectAs<BitmapObject>(bitmap, OBJ_BITMAP);
  if (!source) {
    kGdiLog.printf("CreatePatternBrush: %p is not a bitmap", static_cast<void*>(bitmap));
    return nullptr;
  }
  const Surface& from = *source->surface;
  // Monochrome has to stay monochrome because BrushSource picks the DC's text and background
  // colours by that format; other formats become 32-bit.
  auto copy = Surface::Create(from.width(), from.height(),
                              from.format() == PixelFormat::Mono1 ? PixelFormat::Mono1 : PixelFormat::Bgra32);
  if (!copy) return nullptr;
  std::vector<std::uint32_t> scratch(std::size_t(from.width()));
  for (int y = 0; y < from.height(); ++y) copy->StoreRow(y, 0, from.width(), from.LoadRow(y, 0, from.width(), scratch.data()));
  auto brush = std::make_shared<BrushObject>(BS_PATTERN, 0, 0);
  brush->pattern = std::move(copy);
  // Kept only as a number for GetObject; it does not keep the bitmap alive.
  brush->patternHandle = reinterpret_cast<UINT_PTR>(bitmap);
  return static_cast<HBRUSH>(RegisterGdiObject(brush));
}

// The meaning of lbHatch depends on the style: a hatch index for BS_HATCHED, a bitmap handle for
// BS_PATTERN.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(int(brush->lbHatch), brush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
      kGdiLog.printf("CreateBrushIndirect: unsupported brush style %u", brush->lbStyle);
      return nullptr;
  }
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
  auto dc = DcFrom(hdc, "SelectObject");
  if (!dc) return nullptr;
  auto object = LookupGdiObject(handle);
  if (!object) {
    kGdiLog.printf("SelectObject: %p is not a GDI object", handle);
    return nullptr;
  }
  DcState& state = dc->state();
  HGDIOBJ previous = nullptr;
  switch (object->type()) {
    case OBJ_PEN:
      // Read before the assignment, which overwrites the old selection; the brush, font and bitmap
      // cases keep the same order.
      previous = state.pen.handle();
      state.pen = Selection(object);
      return previous;
    case OBJ_BRUSH:
      previous = state.brush.handle();
      state.brush = Selection(object);
      return previous;
    case OBJ_FONT:
      previous = state.font.handle();
      state.font = Selection(object);
      return previous;
    case OBJ_REGION: {
      // For a region the result is a status code cast to a handle, not a previous object, so it
      // must not be selected back.
      const int result = SelectClipRgn(hdc, static_cast<HRGN>(handle));
      return result == ERROR ? reinterpret_cast<HGDIOBJ>(std::intptr_t(GDI_ERROR)) : reinterpret_cast<HGDIOBJ>(std::intptr_t(result));
    }
    case OBJ_BITMAP: {
      if (dc->kind() != DeviceContext::Kind::Memory) {
        kGdiLog("SelectObject: a bitmap can be selected only into a memory device context");
        return nullptr;
      }
      auto bitmap = std::static_pointer_cast<BitmapObject>(object);
      // Stock bitmaps are exempt because many memory DCs hold the default one at once. For others
      // the owner counts only while the bitmap is selected, so a pointer left from an earlier
      // selection is ignored, and reselecting into the same DC is allowed.
      if (!bitmap->stock() && bitmap->selections() > 0 && bitmap->owner.load() != dc.get()) {
        kGdiLog("SelectObject: the bitmap is already selected into another device context");
        return nullptr;
      }
      bitmap->owner.store(dc.get());
      previous = state.bitmap.handle();
      state.bitmap = Selection(object);
      // The DC's surface is switched separately from the state, so both must change together.
      dc->SetSelectedSurface(bitmap->surface);
      return previous;
    }
    default:
      kGdiLog.printf("SelectObject: objects of type %u cannot be selected", object->type());
      return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ handle) {
  auto object = LookupGdiObject(handle);
  if (!object) {
    kGdiLog.printf("DeleteObject: %p is not a GDI object", handle);
    return FALSE;
  }
  // Reports success without doing anything, so callers need not know whether a creating call gave
  // them a stock object.
  if (object->stock()) return TRUE;
  if (object->type() == OBJ_DC || object->type() == OBJ_MEMDC) {
    kGdiLog("DeleteObject: a device context is released with DeleteDC");
    return FALSE;
  }
  // The caller has to select another object into the DC before this one can be deleted.
  if (object->selections() > 0) {
    kGdiLog.printf("DeleteObject: object %p is still selected into a device context", handle);
    return FALSE;
  }
  // Drops the table's reference; the object itself lives on until the last shared pointer goes, at
  // the earliest the local one here.
  return UnregisterGdiObject(handle) ? TRUE : FALSE;
}

int GetObject(HGDIOBJ handle, int size, void* buffer) {
  auto object = LookupGdiObject(handle);
  if (!object) {
    kGdiLog.printf("GetObject: %p is not a GDI object", handle);
    return 0;
  }
  // The size matters only with a buffer; a null buffer goes on to the size query.
  if (buffer && size <= 0) return 0;
  return object->Describe(size, buffer);
}

// Returns 0 for an unknown handle, without a log line.
DWORD GetObjectType(HGDIOBJ handle) {
  auto object = LookupGdiObject(handle);
  return object ? object->type() : 0;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  auto dc = DcFrom(hdc, "GetCurrentObject");
  if (!dc) return nullptr;
  const DcState& state = dc->state();
  switch (type) {
    case OBJ_PEN: return state.pen.handle();
    case OBJ_BRUSH: return state.brush.handle();
    case OBJ_FONT: return state.font.handle();
    case OBJ_BITMAP: return state.bitmap.handle();
    default: return nullptr;
  }
}
