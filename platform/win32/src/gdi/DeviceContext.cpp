// Device contexts: views of surfaces, the saved-state stack, origins and clipping.
#include "win32/DeviceContext.h"

#include <algorithm>

#include "GdiInternal.h"
#include "win32/Gdi.h"

namespace platform::gdi {

// Pen, brush and font start as stock objects, but no bitmap or surface is set here; CreateMemory
// and CreateView supply the surface afterwards.
DeviceContext::DeviceContext(Kind kind) : GdiObject(kind == Kind::Memory ? OBJ_MEMDC : OBJ_DC), kind_(kind) {
  state_.pen = Selection(StockObject(BLACK_PEN));
  state_.brush = Selection(StockObject(WHITE_BRUSH));
  state_.font = Selection(StockObject(SYSTEM_FONT));
}

std::shared_ptr<DeviceContext> DeviceContext::CreateMemory() {
  std::shared_ptr<DeviceContext> dc(new DeviceContext(Kind::Memory));
  auto bitmap = DefaultBitmap();
  // The selected bitmap and surface_ are set as a pair, because ResyncSurfaceFromState later
  // derives the surface from the bitmap in the state.
  dc->state_.bitmap = Selection(bitmap);
  dc->surface_ = bitmap->surface;
  return dc;
}

std::shared_ptr<DeviceContext> DeviceContext::CreateView(std::shared_ptr<Surface> surface, POINT origin,
                                                         Region visible) {
  std::shared_ptr<DeviceContext> dc(new DeviceContext(Kind::View));
  dc->SetView(std::move(surface), origin, std::move(visible));
  return dc;
}

// `visible` is in device coordinates; SurfaceClip shifts it by `origin` to reach the surface. A
// factory left by DeferSurface is dropped, so that it cannot later replace the surface given here.
void DeviceContext::SetView(std::shared_ptr<Surface> surface, POINT origin, Region visible) {
  makeSurface_ = nullptr;
  surface_ = std::move(surface);
  deviceOrigin_ = origin;
  visible_ = std::move(visible);
  ClipChanged();
}

// Only stores the factory; the surface is built when MakeDeferredSurface runs. The clip depends on
// the surface's size, so ClipChanged is needed here as well.
void DeviceContext::DeferSurface(std::function<std::shared_ptr<Surface>()> make) {
  surface_.reset();
  makeSurface_ = std::move(make);
  ClipChanged();
}

// Must only run while a factory is set, since calling an empty std::function throws. The factory
// is moved out and the member cleared before the call, so it runs once and is no longer pending
// while it executes.
void DeviceContext::MakeDeferredSurface() const {
  auto make = std::move(makeSurface_);
  makeSurface_ = nullptr;
  surface_ = make();
  // A clip cached before the surface existed would not match its size.
  clipCache_.reset();
}

// Records what a drawing call may have touched, when a damage region is attached. The rectangle is
// cut to the bounding box of the clip and not to its exact shape, so the damage can cover more
// than the pixels really drawn.
void DeviceContext::NoteDrawn(const RECT& surfaceRect) const {
  if (!damage_ || !surface()) return;
  const RECT touched = Intersect(SurfaceClip().bounds(), Normalized(surfaceRect));
  if (!IsEmpty(touched)) damage_->Add(touched);
}

// Leaves state_.bitmap alone. The two have to be changed together, or a later RestoreState brings
// back the surface of whatever bitmap the state names.
void DeviceContext::SetSelectedSurface(std::shared_ptr<Surface> surface) {
  surface_ = std::move(surface);
  ClipChanged();
}

// Device coordinates: a view reports the bounding box of its visible region, a memory DC its whole
// bitmap from (0, 0), and a memory DC without a surface an empty rectangle. The clip calls use
// this as the starting area when no clip is set.
RECT DeviceContext::DeviceBounds() const {
  if (kind_ == Kind::View) return visible_.bounds();
  if (!surface()) return RECT{};
  return RECT{0, 0, surface_->width(), surface_->height()};
}

// The edges are clamped but not sorted, so a rectangle given right to left stays reversed; callers
// that need left < right apply Normalized themselves.
RECT DeviceContext::SurfaceRect(long long left, long long top, long long right, long long bottom) const {
  auto clamp = [](long long v) {
    return LONG(std::clamp<long long>(v, -Region::kCoordinateLimit, Region::kCoordinateLimit));
  };
  return RECT{clamp(SurfaceX(left)), clamp(SurfaceY(top)), clamp(SurfaceX(right)), clamp(SurfaceY(bottom))};
}

// Builds the area that drawing may touch, in surface coordinates, and caches it. The visible
// region and the state's clip are kept in device coordinates and shifted by the device origin:
// with an origin of (100, 50), a clip of x 0 to 20 covers surface columns 100 to 120. Without a
// surface the result is empty. Whatever changes the surface, origin, visible region or clip must
// call ClipChanged, or the old area is returned. The reference points into the cache, so do not
// keep it across such a change.
const Region& DeviceContext::SurfaceClip() const {
  if (clipCache_) return *clipCache_;
  Region clip;
  if (surface()) {
    clip = Region(RECT{0, 0, surface_->width(), surface_->height()});
    if (kind_ == Kind::View)
      clip = Region::Combine(clip, visible_.Offsetted(deviceOrigin_.x, deviceOrigin_.y), RegionOp::And);
    if (state_.clip)
      clip = Region::Combine(clip, state_.clip->Offsetted(deviceOrigin_.x, deviceOrigin_.y), RegionOp::And);
  }
  clipCache_ = std::move(clip);
  return *clipCache_;
}

// The returned depth is counted after the push, so the first save gives 1, the same number
// RestoreState takes as a positive level.
int DeviceContext::SaveState() {
  saved_.push_back(state_);
  return int(saved_.size());
}

// A positive level counts from the oldest save, a negative one back from the newest. With three
// saved, 1 picks index 0, -1 picks index 2, -3 picks index 0, and -4 gives index -1 and is
// refused. A refused level changes nothing.
bool DeviceContext::RestoreState(int level) {
  const long long count = (long long)saved_.size();
  long long index;
  if (level > 0)
    index = level - 1;
  else if (level < 0)
    index = count + level;
  else
    return false;
  if (index < 0 || index >= count) return false;
  // The state is copied before the stack is cut, since the cut destroys that entry and all newer
  // ones: restoring level 2 of 3 leaves one save.
  state_ = saved_[std::size_t(index)];
  saved_.resize(std::size_t(index));
  // The restored state may name another bitmap and another clip, so both the surface and the
  // cached clip have to follow it.
  ResyncSurfaceFromState();
  ClipChanged();
  return true;
}

// A view keeps the surface it was given by SetView, which the saved state does not hold.
void DeviceContext::ResyncSurfaceFromState() {
  if (kind_ != Kind::Memory) return;
  auto* bitmap = static_cast<BitmapObject*>(state_.bitmap.get());
  surface_ = bitmap ? bitmap->surface : nullptr;
}

// Lets go of everything the DC refers to, including the objects held by saved states. Code that
// still has a shared_ptr to the DC then finds no surface and an empty clip. The pen, brush and
// font are not set back to the stock objects.
void DeviceContext::Release() {
  saved_.clear();
  state_ = DcState{};
  surface_.reset();
  makeSurface_ = nullptr;
  visible_ = Region();
  damage_.reset();
  ClipChanged();
}

std::shared_ptr<DeviceContext> DeviceContextFromHandle(HDC hdc) {
  auto object = LookupGdiObject(hdc);
  // The type check is what makes the static cast below valid: the constructor gives every
  // DeviceContext one of these two types. A failed lookup is not logged here, which suits callers
  // that only probe; DcFrom adds the message.
  if (!object || (object->type() != OBJ_DC && object->type() != OBJ_MEMDC)) return nullptr;
  return std::static_pointer_cast<DeviceContext>(object);
}

std::shared_ptr<DeviceContext> DcFrom(HDC hdc, const char* caller) {
  auto dc = DeviceContextFromHandle(hdc);
  if (!dc) kGdiLog.printf("%s: %p is not a device context", caller, static_cast<void*>(hdc));
  return dc;
}

HDC CreateViewDC(std::shared_ptr<Surface> surface, POINT origin, Region visible) {
  return static_cast<HDC>(RegisterGdiObject(DeviceContext::CreateView(std::move(surface), origin, std::move(visible))));
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace {

// Logical rectangle to device coordinates, normalised and clamped.
RECT DeviceRect(const DeviceContext& dc, long long left, long long top, long long right, long long bottom) {
  // Clips are stored in device coordinates, so SurfaceRect, which maps all the way to the surface,
  // cannot be used for them.
  auto clamp = [](long long v) {
    return LONG(std::clamp<long long>(v, -Region::kCoordinateLimit, Region::kCoordinateLimit));
  };
  return Normalized(RECT{clamp(dc.DeviceX(left)), clamp(dc.DeviceY(top)), clamp(dc.DeviceX(right)),
                         clamp(dc.DeviceY(bottom))});
}

// The kind of the clip that drawing now sees.
int ClipComplexity(const DeviceContext& dc) { return dc.SurfaceClip().Complexity(); }

// Origins are kept within the coordinate range so that later arithmetic cannot overflow.
LONG ClampOrigin(long long v, const char* caller) {
  const long long limit = Region::kCoordinateLimit;
  if (v < -limit || v > limit) {
    kGdiLog.printf("%s: origin %lld clamped to +-%lld", caller, v, limit);
    return LONG(std::clamp(v, -limit, limit));
  }
  return LONG(v);
}

}  // namespace

// The reference DC is only checked for validity; null is accepted, and the new DC takes nothing
// from it.
HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && !DcFrom(hdc, "CreateCompatibleDC")) return nullptr;
  return static_cast<HDC>(RegisterGdiObject(DeviceContext::CreateMemory()));
}

BOOL DeleteDC(HDC hdc) {
  auto dc = DcFrom(hdc, "DeleteDC");
  if (!dc) return FALSE;
  // Release comes before the handle is removed, so any other holder of the object is left with an
  // emptied DC, while `dc` keeps the object alive until the return.
  dc->Release();
  return UnregisterGdiObject(hdc) ? TRUE : FALSE;
}

int SaveDC(HDC hdc) {
  auto dc = DcFrom(hdc, "SaveDC");
  // A successful save is at least 1, so 0 is free to mean failure.
  return dc ? dc->SaveState() : 0;
}

BOOL RestoreDC(HDC hdc, int savedDC) {
  auto dc = DcFrom(hdc, "RestoreDC");
  if (!dc) return FALSE;
  if (!dc->RestoreState(savedDC)) {
    kGdiLog.printf("RestoreDC: no saved state %d (%d saved)", savedDC, dc->saveLevel());
    return FALSE;
  }
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  auto dc = DcFrom(hdc, "GetDeviceCaps");
  if (!dc) return 0;
  const auto& surface = dc->surface();
  // Without a surface the size reads as 0 but the depth still as 32. An index not listed gives 0
  // without a log entry.
  switch (index) {
    case HORZRES: return surface ? surface->width() : 0;
    case VERTRES: return surface ? surface->height() : 0;
    case BITSPIXEL: return surface ? surface->bitsPerPixel() : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
  }
}

// Each use defines a global setter and getter for one state field: TextColor yields SetTextColor
// and GetTextColor, which also log under those names. Values are stored unchecked, and the setter
// returns the previous one.
#define TARNWICK_DC_SETTER(Name, Type, field, Fail)                 \
  Type Set##Name(HDC hdc, Type value) {                              \
    auto dc = DcFrom(hdc, "Set" #Name);                              \
    if (!dc) return Fail;                                            \
    Type previous = dc->state().field;                               \
    dc->state().field = value;                                       \
    return previous;                                                 \
  }                                                                  \
  Type Get##Name(HDC hdc) {                                          \
    auto dc = DcFrom(hdc, "Get" #Name);                              \
    return dc ? dc->state().field : Fail;                            \
  }

// Zero is a valid value here (black, or left and top alignment), so each use names a distinct
// failure value.
TARNWICK_DC_SETTER(TextColor, COLORREF, textColor, CLR_INVALID)
TARNWICK_DC_SETTER(BkColor, COLORREF, backgroundColor, CLR_INVALID)
TARNWICK_DC_SETTER(TextAlign, UINT, textAlign, GDI_ERROR)
#undef TARNWICK_DC_SETTER

namespace {

// Setters of enumerated modes: an unknown value is refused with 0, as on Windows.
int SetMode(HDC hdc, int value, int low, int high, int DcState::*field, const char* caller) {
  auto dc = DcFrom(hdc, caller);
  if (!dc) return 0;
  // The range is inclusive and relies on the modes being consecutive: SetBkMode takes 1 and 2 and
  // refuses 3. All the ranges passed in start at 1, so a returned 0 cannot be mistaken for a
  // previous mode.
  if (value < low || value > high) {
    kGdiLog.printf("%s: unknown mode %d", caller, value);
    return 0;
  }
  const int previous = dc->state().*field;
  dc->state().*field = value;
  return previous;
}

int GetMode(HDC hdc, int DcState::*field, const char* caller) {
  auto dc = DcFrom(hdc, caller);
  return dc ? dc->state().*field : 0;
}

BOOL ReportPoint(HDC hdc, POINT DcState::*field, POINT* out, const char* caller) {
  auto dc = DcFrom(hdc, caller);
  if (!dc) return FALSE;
  // A null `out` is accepted, and the call still succeeds.
  if (out) *out = dc->state().*field;
  return TRUE;
}

BOOL MoveOrigin(HDC hdc, long long x, long long y, bool relative, POINT DcState::*field, POINT* previous,
                const char* caller) {
  auto dc = DcFrom(hdc, caller);
  if (!dc) return FALSE;
  // No ClipChanged is needed when these points move: the clip is kept in device coordinates, and
  // SurfaceClip does not use the window or viewport origin.
  POINT& origin = dc->state().*field;
  if (previous) *previous = origin;
  if (relative) {
    // The sum is made in 64 bits, so adding two 32-bit values cannot wrap before the range check.
    x += origin.x;
    y += origin.y;
  }
  // Window and viewport origins stay within the coordinate range; a pen position or brush origin
  // is any 32-bit point (drawing works in 64 bits).
  const bool mapping = field == &DcState::windowOrigin || field == &DcState::viewportOrigin;
  // The plain LONG casts lose nothing, because the pen position and brush origin are only set with
  // absolute int coordinates, never with relative ones.
  origin = mapping ? POINT{ClampOrigin(x, caller), ClampOrigin(y, caller)} : POINT{LONG(x), LONG(y)};
  return TRUE;
}

}  // namespace

int SetBkMode(HDC hdc, int mode) { return SetMode(hdc, mode, TRANSPARENT, OPAQUE, &DcState::backgroundMode, "SetBkMode"); }
int GetBkMode(HDC hdc) { return GetMode(hdc, &DcState::backgroundMode, "GetBkMode"); }
int SetROP2(HDC hdc, int rop2) { return SetMode(hdc, rop2, R2_BLACK, R2_WHITE, &DcState::rop2, "SetROP2"); }
int GetROP2(HDC hdc) { return GetMode(hdc, &DcState::rop2, "GetROP2"); }
int SetStretchBltMode(HDC hdc, int mode) {
  return SetMode(hdc, mode, BLACKONWHITE, HALFTONE, &DcState::stretchMode, "SetStretchBltMode");
}
int GetStretchBltMode(HDC hdc) { return GetMode(hdc, &DcState::stretchMode, "GetStretchBltMode"); }
int SetPolyFillMode(HDC hdc, int mode) {
  return SetMode(hdc, mode, ALTERNATE, WINDING, &DcState::polyFillMode, "SetPolyFillMode");
}
int GetPolyFillMode(HDC hdc) { return GetMode(hdc, &DcState::polyFillMode, "GetPolyFillMode"); }

BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous) {
  return MoveOrigin(hdc, x, y, false, &DcState::brushOrigin, previous, "SetBrushOrgEx");
}
BOOL GetBrushOrgEx(HDC hdc, POINT* origin) { return ReportPoint(hdc, &DcState::brushOrigin, origin, "GetBrushOrgEx"); }
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  return MoveOrigin(hdc, x, y, false, &DcState::penPosition, previous, "MoveToEx");
}
BOOL GetCurrentPositionEx(HDC hdc, POINT* position) {
  return ReportPoint(hdc, &DcState::penPosition, position, "GetCurrentPositionEx");
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous) {
  return MoveOrigin(hdc, x, y, false, &DcState::windowOrigin, previous, "SetWindowOrgEx");
}
BOOL GetWindowOrgEx(HDC hdc, POINT* origin) { return ReportPoint(hdc, &DcState::windowOrigin, origin, "GetWindowOrgEx"); }
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT* previous) {
  return MoveOrigin(hdc, dx, dy, true, &DcState::windowOrigin, previous, "OffsetWindowOrgEx");
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous) {
  return MoveOrigin(hdc, x, y, false, &DcState::viewportOrigin, previous, "SetViewportOrgEx");
}
BOOL GetViewportOrgEx(HDC hdc, POINT* origin) {
  return ReportPoint(hdc, &DcState::viewportOrigin, origin, "GetViewportOrgEx");
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous) {
  return MoveOrigin(hdc, dx, dy, true, &DcState::viewportOrigin, previous, "OffsetViewportOrgEx");
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
  auto dc = DcFrom(hdc, "LPtoDP");
  // A null array is fine as long as there are no points to convert.
  if (!dc || (!points && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i)
    points[i] = POINT{ClampOrigin(dc->DeviceX(points[i].x), "LPtoDP"), ClampOrigin(dc->DeviceY(points[i].y), "LPtoDP")};
  return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* points, int count) {
  auto dc = DcFrom(hdc, "DPtoLP");
  if (!dc || (!points && count > 0)) return FALSE;
  const DcState& s = dc->state();
  for (int i = 0; i < count; ++i) {
    // Undoes the logical-to-device shift: with a viewport origin of 100 and a window origin of 10,
    // device 105 becomes logical 15. The 64-bit sum is clamped when stored.
    const long long x = (long long)points[i].x - s.viewportOrigin.x + s.windowOrigin.x;
    const long long y = (long long)points[i].y - s.viewportOrigin.y + s.windowOrigin.y;
    points[i] = POINT{ClampOrigin(x, "DPtoLP"), ClampOrigin(y, "DPtoLP")};
  }
  return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN region) { return ExtSelectClipRgn(hdc, region, RGN_COPY); }

int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
  auto dc = DcFrom(hdc, "ExtSelectClipRgn");
  if (!dc) return ERROR;
  DcState& state = dc->state();
  // A null region removes the clip, which differs from setting an empty one: drawing is then
  // limited only by the surface and the visible region, and GetClipRgn returns 0.
  if (!hrgn) {
    if (mode != RGN_COPY) {
      kGdiLog("ExtSelectClipRgn: a null region is only allowed with RGN_COPY");
      return ERROR;
    }
    state.clip.reset();
    dc->ClipChanged();
    return ClipComplexity(*dc);
  }
  auto region = RegionFrom(hrgn, "ExtSelectClipRgn");
  if (!region) return ERROR;
  // Without a clip, the whole device area takes part in the combination.
  const Region current = state.clip ? *state.clip : Region(dc->DeviceBounds());
  switch (mode) {
    case RGN_COPY: state.clip = region->region; break;
    case RGN_AND: state.clip = Region::Combine(current, region->region, RegionOp::And); break;
    case RGN_OR: state.clip = Region::Combine(current, region->region, RegionOp::Or); break;
    case RGN_XOR: state.clip = Region::Combine(current, region->region, RegionOp::Xor); break;
    case RGN_DIFF: state.clip = Region::Combine(current, region->region, RegionOp::Diff); break;
    // The clip has not been touched at this point, so the cached one still holds.
    default:
      kGdiLog.printf("ExtSelectClipRgn: unknown mode %d", mode);
      return ERROR;
  }
  // This has to precede ClipComplexity, which would otherwise report on the clip cached before the
  // change.
  dc->ClipChanged();
  return ClipComplexity(*dc);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = DcFrom(hdc, "IntersectClipRect");
  if (!dc) return ERROR;
  DcState& state = dc->state();
  // The rectangle is turned into device coordinates with the origins of this moment; moving the
  // window or viewport origin later does not move the clip.
  const Region rect(DeviceRect(*dc, left, top, right, bottom));
  state.clip = state.clip ? Region::Combine(*state.clip, rect, RegionOp::And)
                          : Region::Combine(Region(dc->DeviceBounds()), rect, RegionOp::And);
  dc->ClipChanged();
  return ClipComplexity(*dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = DcFrom(hdc, "ExcludeClipRect");
  if (!dc) return ERROR;
  DcState& state = dc->state();
  const Region rect(DeviceRect(*dc, left, top, right, bottom));
  // With no clip set, the rectangle is cut out of the device bounds. For a view these can be
  // larger than the visible region, but SurfaceClip intersects with that region again, so nothing
  // hidden is opened up.
  state.clip = Region::Combine(state.clip ? *state.clip : Region(dc->DeviceBounds()), rect, RegionOp::Diff);
  dc->ClipChanged();
  return ClipComplexity(*dc);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
  auto dc = DcFrom(hdc, "OffsetClipRgn");
  if (!dc) return ERROR;
  DcState& state = dc->state();
  // The offsets are used as device units without conversion; mapping only shifts points, so
  // distances are the same in both systems. Without a clip there is nothing to move and the call
  // succeeds.
  if (state.clip && !state.clip->Offset(dx, dy)) {
    kGdiLog.printf("OffsetClipRgn: moving by (%d, %d) leaves the coordinate range", dx, dy);
    return ERROR;
  }
  dc->ClipChanged();
  return ClipComplexity(*dc);
}

int GetClipBox(HDC hdc, RECT* rect) {
  auto dc = DcFrom(hdc, "GetClipBox");
  if (!dc || !rect) return ERROR;
  const Region& clip = dc->SurfaceClip();
  // An empty clip is a valid answer with a zero rectangle, not an error.
  if (clip.empty()) {
    *rect = RECT{};
    return NULLREGION;
  }
  // Surface to logical coordinates.
  const RECT& b = clip.bounds();
  // Mapping logical 0 gives the whole shift from logical to surface coordinates, so subtracting it
  // goes back: with a shift of 30, a clip starting at surface column 35 is reported from 5.
  const long long dx = dc->SurfaceX(0), dy = dc->SurfaceY(0);
  *rect = RECT{LONG(b.left - dx), LONG(b.top - dy), LONG(b.right - dx), LONG(b.bottom - dy)};
  return clip.Complexity();
}

// Returns -1 for a bad handle, 0 when no clip is set, in which case the given region is left as it
// was, and 1 when the clip was copied into it. The copy is in device coordinates and does not
// include the limits of the visible region or surface.
int GetClipRgn(HDC hdc, HRGN hrgn) {
  auto dc = DcFrom(hdc, "GetClipRgn");
  if (!dc) return -1;
  auto region = RegionFrom(hrgn, "GetClipRgn");
  if (!region) return -1;
  if (!dc->state().clip) return 0;
  region->region = *dc->state().clip;
  return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  auto dc = DcFrom(hdc, "PtVisible");
  if (!dc) return FALSE;
  const long long sx = dc->SurfaceX(x), sy = dc->SurfaceY(y);
  // Checked before the casts to int below, which could wrap a far-away 64-bit position round to
  // one inside the clip.
  if (std::abs(sx) > Region::kCoordinateLimit || std::abs(sy) > Region::kCoordinateLimit) return FALSE;
  return dc->SurfaceClip().Contains(int(sx), int(sy)) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
  auto dc = DcFrom(hdc, "RectVisible");
  if (!dc || !rect) return FALSE;
  // SurfaceRect keeps reversed edges reversed, so they are sorted before the overlap test.
  const RECT r = Normalized(dc->SurfaceRect(rect->left, rect->top, rect->right, rect->bottom));
  return dc->SurfaceClip().Overlaps(r) ? TRUE : FALSE;
}
