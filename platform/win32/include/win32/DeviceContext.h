// A device context: a view of a surface (origin and visible region) plus the drawing state that
// SaveDC and RestoreDC push and pop. Memory DCs view their selected bitmap; window DCs view a part
// of a window's surface, which the windows layer sets with SetView.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "win32/GdiObject.h"
#include "win32/Region.h"
#include "win32/Surface.h"

namespace platform::gdi {

// Everything SaveDC saves. Coordinates are logical unless said otherwise.
struct DcState {
  POINT windowOrigin;
  POINT viewportOrigin;
  // Application clip in device coordinates (the view's own coordinates); none means unclipped.
  std::optional<Region> clip;
  Selection pen;
  Selection brush;
  Selection font;    // selected by the text layer; the stock SYSTEM_FONT when it installed one
  Selection bitmap;  // memory DCs only
  COLORREF textColor = 0x000000;
  COLORREF backgroundColor = 0xFFFFFF;
  int backgroundMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  int polyFillMode = ALTERNATE;
  POINT brushOrigin;  // device coordinates
  POINT penPosition;  // logical coordinates
  int textCharacterExtra = 0;
};

// Receives the surface rectangles that drawing through a DC touched (window DCs: the window's
// damage, which the window layer hands to the host).
class DamageSink {
 public:
  virtual ~DamageSink() = default;
  virtual void Add(const RECT& surfaceRect) = 0;
};

class DeviceContext : public GdiObject {
 public:
  enum class Kind { Memory, View };

  // A memory DC, holding the stock 1 x 1 monochrome bitmap until another one is selected.
  static std::shared_ptr<DeviceContext> CreateMemory();
  // A DC whose device point (0, 0) is `origin` of `surface` and which draws only inside `visible`
  // (device coordinates). A null surface gives a DC that draws nothing.
  static std::shared_ptr<DeviceContext> CreateView(std::shared_ptr<Surface> surface, POINT origin,
                                                   Region visible);

  Kind kind() const { return kind_; }
  DcState& state() { return state_; }
  const DcState& state() const { return state_; }
  const std::shared_ptr<Surface>& surface() const {
    if (makeSurface_) MakeDeferredSurface();
    return surface_;
  }
  POINT deviceOrigin() const { return deviceOrigin_; }

  // Re-points a view DC (the windows layer: a window moved, BeginPaint's update region).
  void SetView(std::shared_ptr<Surface> surface, POINT origin, Region visible);
  // A view whose surface is made by `make` when something first draws on it or reads it: the
  // screen DC, whose pixels cost a read of the whole screen, and which measuring text never needs.
  void DeferSurface(std::function<std::shared_ptr<Surface>()> make);
  // Drawing through this DC reports what it touched to `sink` (null: nobody).
  void SetDamageSink(std::shared_ptr<DamageSink> sink) { damage_ = std::move(sink); }
  // Every drawing primitive calls it with the surface rectangle it may have changed; the part
  // inside the clip reaches the sink.
  void NoteDrawn(const RECT& surfaceRect) const;

  // Memory DCs: the surface of the newly selected bitmap.
  void SetSelectedSurface(std::shared_ptr<Surface> surface);

  // The device area in device coordinates: the bitmap of a memory DC, the visible region's bounds of
  // a view.
  RECT DeviceBounds() const;

  // Logical to surface coordinates, in 64 bits so that no origin can overflow.
  long long SurfaceX(long long x) const {
    return x - state_.windowOrigin.x + state_.viewportOrigin.x + deviceOrigin_.x;
  }
  long long SurfaceY(long long y) const {
    return y - state_.windowOrigin.y + state_.viewportOrigin.y + deviceOrigin_.y;
  }
  // Logical to device coordinates (the view's own).
  long long DeviceX(long long x) const { return x - state_.windowOrigin.x + state_.viewportOrigin.x; }
  long long DeviceY(long long y) const { return y - state_.windowOrigin.y + state_.viewportOrigin.y; }
  // A logical rectangle in surface coordinates, clamped to the region coordinate range.
  RECT SurfaceRect(long long left, long long top, long long right, long long bottom) const;

  // Pixels that drawing may touch, in surface coordinates: the surface, the visible region and the
  // application clip intersected. Cached; every change of clip, origin or view resets it.
  const Region& SurfaceClip() const;
  void ClipChanged() { clipCache_.reset(); }

  // SaveDC: returns the new save level (1 for the first). RestoreDC: a positive level restores the
  // state saved at that level; a negative one counts back from the latest. False for a bad level.
  int SaveState();
  bool RestoreState(int level);
  int saveLevel() const { return int(saved_.size()); }

  // Drops every selection and the saved states (DeleteDC).
  void Release();

 private:
  explicit DeviceContext(Kind kind);
  void ResyncSurfaceFromState();
  void MakeDeferredSurface() const;

  Kind kind_;
  DcState state_;
  std::vector<DcState> saved_;
  mutable std::shared_ptr<Surface> surface_;
  mutable std::function<std::shared_ptr<Surface>()> makeSurface_;
  POINT deviceOrigin_;
  Region visible_;  // view DCs, device coordinates
  std::shared_ptr<DamageSink> damage_;
  mutable std::optional<Region> clipCache_;
};

// The device context behind a handle; null for a stale or unknown handle.
std::shared_ptr<DeviceContext> DeviceContextFromHandle(HDC hdc);
// Registers a view DC (see CreateView) and returns its handle; DeleteDC releases it.
HDC CreateViewDC(std::shared_ptr<Surface> surface, POINT origin, Region visible);

}  // namespace platform::gdi
