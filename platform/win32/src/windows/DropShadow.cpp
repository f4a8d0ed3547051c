// The drop shadow of pop-ups whose class asks for one (CS_DROPSHADOW), drawn by the window layer
// where no compositing manager draws it: a shaped host window along the right and bottom edges,
// showing what lay beneath it darkened, deepest next to the window and fading outwards.
#include <algorithm>
#include <cstdint>

#include "Composition.h"
#include "win32/Rects.h"
#include "win32/Region.h"
#include "win32/Surface.h"

namespace platform::detail {
namespace {

constexpr double kDeepest = 0.45;  // the share of light the shadow takes next to the window

// How much of the shadow falls on a pixel `from` pixels inside an edge: full from the depth on.
double Fade(int from) { return std::min(1.0, double(from + 1) / double(kDropShadowDepth + 1)); }

std::uint32_t Darken(std::uint32_t pixel, double share) {
  const auto channel = [&](int shift) {
    const double value = double((pixel >> shift) & 0xFF) * (1.0 - share);
    return std::uint32_t(value + 0.5) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

}  // namespace

void SyncDropShadow(host::Host& host, Composition& composition, const RECT& windowRect, bool wanted) {
  DropShadow& shadow = composition.shadow;
  if (!wanted) {
    if (shadow.shown.exchange(false)) host.Hide(shadow.window);
    return;
  }
  const int width = windowRect.right - windowRect.left, height = windowRect.bottom - windowRect.top;
  if (width <= kDropShadowDepth || height <= kDropShadowDepth) return;
  const RECT at{windowRect.left + kDropShadowDepth, windowRect.top + kDropShadowDepth,
                windowRect.right + kDropShadowDepth, windowRect.bottom + kDropShadowDepth};
  if (shadow.shown && EqualRect(&shadow.at, &at)) return;
  if (!shadow.window) {
    host::TopLevelDescription description;
    description.kind = host::WindowKind::OverrideRedirect;
    description.type = host::WindowType::DropDown;
    description.bounds = at;
    description.toolWindow = true;
    shadow.window = host.CreateTopLevel(description);
    if (!shadow.window) return;
  }
  // What the shadow darkens is read while it is away, so that it never darkens itself.
  if (shadow.shown.exchange(false)) host.Hide(shadow.window);
  const std::shared_ptr<gdi::Surface> beneath = host.ReadScreen(at);
  auto pixels = gdi::Surface::Create(width, height, gdi::PixelFormat::Bgra32);
  if (!pixels) return;
  // The window covers all but the strip along its right edge and the one below it.
  const RECT right{width - kDropShadowDepth, 0, width, height};
  const RECT bottom{0, height - kDropShadowDepth, width - kDropShadowDepth, height};
  for (const RECT& strip : {right, bottom}) {
    for (int y = strip.top; y < strip.bottom; ++y) {
      for (int x = strip.left; x < strip.right; ++x) {
        const double share = kDeepest * Fade(std::min(x, width - 1 - x)) * Fade(std::min(y, height - 1 - y));
        const std::uint32_t under = beneath && x < beneath->width() && y < beneath->height() ? beneath->Pixel(x, y)
                                                                                               : 0xFFD4D0C8u;
        pixels->SetPixel(x, y, Darken(under, share));
      }
    }
  }
  const gdi::Region shape = gdi::Region::Combine(gdi::Region(right), gdi::Region(bottom), gdi::RegionOp::Or);
  host.Move(shadow.window, POINT{at.left, at.top});
  host.Resize(shadow.window, SIZE{width, height});
  host.SetShape(shadow.window, &shape);
  host.Show(shadow.window, false);
  host.Present(shadow.window, *pixels, shape);
  shadow.at = at;
  shadow.shown = true;
}

void DestroyDropShadow(host::Host& host, Composition& composition) {
  if (const host::HostWindow window = composition.shadow.window.exchange(0)) host.DestroyTopLevel(window);
  composition.shadow.shown = false;
}

}  // namespace platform::detail
