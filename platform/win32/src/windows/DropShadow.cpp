// The drop shadow of pop-ups whose class asks for one (CS_DROPSHADOW), built by the window layer as
// a host window of its own just below the pop-up. Where a compositing manager runs, it is a dark
// translucent window along the right and bottom edges, offset down and right, which the manager
// blends with whatever lies beneath as that changes. Where none runs nothing blends it, and a copy
// of the pixels beneath would go stale as soon as they changed (a preview playing under a list):
// the pop-up gets a plain one-pixel dark frame instead.
#include <cstdint>

#include "Composition.h"
#include "win32/Rects.h"
#include "win32/Region.h"
#include "win32/Surface.h"

namespace platform::detail {
namespace {

constexpr std::uint32_t kFrameColour = 0xFF404040u;
constexpr std::uint32_t kShadowColour = 0xFF000000u;
constexpr BYTE kShadowOpacity = 90;  // of 255: the share of light the shadow takes from what it falls on

// Where the shadow's host window goes (screen coordinates), the part of it that shows (its own
// coordinates), its colour and opacity.
struct ShadowShape {
  RECT at;
  gdi::Region shown;
  std::uint32_t colour;
  BYTE opacity;
};

ShadowShape FrameAround(const RECT& window) {
  const RECT at{window.left - 1, window.top - 1, window.right + 1, window.bottom + 1};
  const int width = at.right - at.left, height = at.bottom - at.top;
  gdi::Region ring = gdi::Region::Combine(gdi::Region(RECT{0, 0, width, height}),
                                          gdi::Region(RECT{1, 1, width - 1, height - 1}), gdi::RegionOp::Diff);
  return ShadowShape{at, std::move(ring), kFrameColour, 255};
}

ShadowShape TranslucentBelow(const RECT& window) {
  const int width = window.right - window.left, height = window.bottom - window.top;
  const RECT at{window.left + kDropShadowDepth, window.top + kDropShadowDepth, window.right + kDropShadowDepth,
                window.bottom + kDropShadowDepth};
  // The window covers all of it but the strip along its right edge and the one below it.
  const RECT right{width - kDropShadowDepth, 0, width, height};
  const RECT bottom{0, height - kDropShadowDepth, width - kDropShadowDepth, height};
  gdi::Region strips = gdi::Region::Combine(gdi::Region(right), gdi::Region(bottom), gdi::RegionOp::Or);
  return ShadowShape{at, std::move(strips), kShadowColour, kShadowOpacity};
}

}  // namespace

void SyncDropShadow(host::Host& host, Composition& composition, const RECT& windowRect, bool wanted) {
  DropShadow& shadow = composition.shadow;
  const int width = windowRect.right - windowRect.left, height = windowRect.bottom - windowRect.top;
  if (!wanted || width <= kDropShadowDepth || height <= kDropShadowDepth) {
    if (shadow.shown.exchange(false)) host.Hide(shadow.window);
    return;
  }
  const DropShadow::Look look = host.Composited() ? DropShadow::Look::Translucent : DropShadow::Look::Frame;
  const ShadowShape shape = look == DropShadow::Look::Translucent ? TranslucentBelow(windowRect) : FrameAround(windowRect);
  if (shadow.shown && shadow.look == look && EqualRect(&shadow.at, &shape.at)) return;
  if (!shadow.window) {
    host::TopLevelDescription description;
    description.kind = host::WindowKind::OverrideRedirect;
    description.type = host::WindowType::DropDown;
    description.bounds = shape.at;
    description.toolWindow = true;
    shadow.window = host.CreateTopLevel(description);
    if (!shadow.window) return;
  }
  const int shownWidth = shape.at.right - shape.at.left, shownHeight = shape.at.bottom - shape.at.top;
  auto pixels = gdi::Surface::Create(shownWidth, shownHeight, gdi::PixelFormat::Bgra32);
  if (!pixels) return;
  for (int y = 0; y < shownHeight; ++y)
    for (int x = 0; x < shownWidth; ++x) pixels->SetPixel(x, y, shape.colour);
  host.Move(shadow.window, POINT{shape.at.left, shape.at.top});
  host.Resize(shadow.window, SIZE{shownWidth, shownHeight});
  host.SetShape(shadow.window, &shape.shown);
  host.SetOpacity(shadow.window, shape.opacity);
  if (!shadow.shown) host.Show(shadow.window, false);
  host.Present(shadow.window, *pixels, shape.shown);
  shadow.at = shape.at;
  shadow.look = look;
  shadow.shown = true;
}

void DestroyDropShadow(host::Host& host, Composition& composition) {
  if (const host::HostWindow window = composition.shadow.window.exchange(0)) host.DestroyTopLevel(window);
  composition.shadow.shown = false;
}

}  // namespace platform::detail
