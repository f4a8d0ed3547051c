// The GDI object kinds of the painting layer: pens, brushes, bitmaps and regions.
#pragma once

#include <atomic>
#include <memory>

#include "win32/DeviceContext.h"
#include "win32/GdiObject.h"
#include "win32/Region.h"
#include "win32/Surface.h"

namespace platform::gdi {

class PenObject : public GdiObject {
 public:
  PenObject(int style, int width, COLORREF color) : GdiObject(OBJ_PEN), style(style), width(width), color(color) {}
  int Describe(int size, void* buffer) const override;

  const int style;  // PS_SOLID ... PS_INSIDEFRAME
  const int width;  // 0 and 1 are both one pixel
  const COLORREF color;
};

class BrushObject : public GdiObject {
 public:
  BrushObject(UINT style, COLORREF color, int hatch) : GdiObject(OBJ_BRUSH), style(style), color(color), hatch(hatch) {}
  int Describe(int size, void* buffer) const override;

  const UINT style;  // BS_SOLID, BS_NULL, BS_HATCHED or BS_PATTERN
  const COLORREF color;
  const int hatch;
  // BS_PATTERN: a copy of the bitmap taken when the brush was made. A monochrome pattern paints its
  // 0 bits in the text colour and its 1 bits in the background colour of the DC it fills.
  std::shared_ptr<Surface> pattern;
  UINT_PTR patternHandle = 0;  // the bitmap handle given, reported by GetObject
};

class BitmapObject : public GdiObject {
 public:
  BitmapObject(std::shared_ptr<Surface> surface, bool dibSection)
      : GdiObject(OBJ_BITMAP), surface(std::move(surface)), dibSection(dibSection) {}
  int Describe(int size, void* buffer) const override;

  const std::shared_ptr<Surface> surface;
  const bool dibSection;  // made by CreateDIBSection: its bits are the caller's to address
  // The memory DC that holds it selected; meaningful while selections() > 0.
  std::atomic<DeviceContext*> owner{nullptr};
};

class RegionObject : public GdiObject {
 public:
  explicit RegionObject(Region region) : GdiObject(OBJ_REGION), region(std::move(region)) {}
  Region region;
};

// The stock 1 x 1 monochrome bitmap that new memory DCs hold.
std::shared_ptr<BitmapObject> DefaultBitmap();

}  // namespace platform::gdi
