// The X11 host's screen model (monitors from RandR, work areas from _NET_WORKAREA) and pointer
// shapes (the cursor theme, the cursor font, and cursors made from pictures).
#include "X11State.h"  // first: Xlib's macros must come after our headers

#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>


namespace platform::host {
namespace x11 {
namespace {

struct CursorRow {
  StandardCursor shape;
  const char* themeName;
  unsigned fontGlyph;
};

// Theme names first (they have the diagonal arrows), the cursor font when no theme is installed.
constexpr CursorRow kCursors[] = {
    {StandardCursor::Arrow, "left_ptr", XC_left_ptr},
    {StandardCursor::IBeam, "xterm", XC_xterm},
    {StandardCursor::Wait, "watch", XC_watch},
    {StandardCursor::Cross, "crosshair", XC_crosshair},
    {StandardCursor::SizeNWSE, "bd_double_arrow", XC_bottom_right_corner},
    {StandardCursor::SizeNESW, "fd_double_arrow", XC_bottom_left_corner},
    {StandardCursor::SizeWE, "sb_h_double_arrow", XC_sb_h_double_arrow},
    {StandardCursor::SizeNS, "sb_v_double_arrow", XC_sb_v_double_arrow},
    {StandardCursor::SizeAll, "fleur", XC_fleur},
    {StandardCursor::Hand, "hand2", XC_hand2},
    {StandardCursor::AppStarting, "left_ptr_watch", XC_watch},
    {StandardCursor::No, "crossed_circle", XC_X_cursor},
};

// A 1x1 bitmap with no bits set serves as both shape and mask; a mask bit of 0 draws nothing, so
// the pointer vanishes. The pixmap can be freed at once, as the cursor doesn't depend on it
// afterwards.
Cursor Invisible(State& state) {
  static const char kNoBits[1] = {0};
  Pixmap empty = XCreateBitmapFromData(state.display, state.root, kNoBits, 1, 1);
  XColor black{};
  const Cursor cursor = XCreatePixmapCursor(state.display, empty, empty, &black, &black, 0, 0);
  XFreePixmap(state.display, empty);
  return cursor;
}

// Cursors are cached under the shape asked for, even when a fallback supplied them. They belong to
// the cache until FreeCursors, so callers mustn't free them.
Cursor Standard(State& state, StandardCursor shape) {
  if (auto it = state.standardCursors.find(shape); it != state.standardCursors.end()) return it->second;
  Cursor cursor = 0;
  if (shape == kHiddenCursor) {
    cursor = Invisible(state);
  } else {
    // A shape missing from the table gets the first row, so the arrow has to stay at the top of
    // kCursors.
    const CursorRow* row = &kCursors[0];
    for (const CursorRow& candidate : kCursors) {
      if (candidate.shape == shape) row = &candidate;
    }
    cursor = XcursorLibraryLoadCursor(state.display, row->themeName);
    if (!cursor) cursor = XCreateFontCursor(state.display, row->fontGlyph);
  }
  state.standardCursors[shape] = cursor;
  return cursor;
}

// The surface's address is the cache key. The entry also holds a reference to the surface, so no
// other picture can turn up at that address while the entry exists.
Cursor FromPicture(State& state, const std::shared_ptr<const gdi::Surface>& pixels, POINT hotSpot) {
  if (auto it = state.customCursors.find(pixels.get()); it != state.customCursors.end()) return it->second.second;
  XcursorImage* image = XcursorImageCreate(pixels->width(), pixels->height());
  if (!image) return Standard(state, StandardCursor::Arrow);
  // The hot spot has to lie inside the image. The upper bound needs a size of at least 1, which
  // CursorFor checks first.
  image->xhot = XcursorDim(std::clamp<LONG>(hotSpot.x, 0, pixels->width() - 1));
  image->yhot = XcursorDim(std::clamp<LONG>(hotSpot.y, 0, pixels->height() - 1));
  for (int y = 0; y < pixels->height(); ++y) {
    for (int x = 0; x < pixels->width(); ++x) {
      // Xcursor takes premultiplied ARGB.
      const std::uint32_t pixel = pixels->Pixel(x, y);
      const unsigned alpha = pixel >> 24;
      std::uint32_t out = alpha << 24;
      // Rounded: a channel of 200 at alpha 128 becomes (25600 + 127) / 255 = 100.
      for (int shift = 0; shift < 24; shift += 8) out |= ((((pixel >> shift) & 0xFF) * alpha + 127) / 255) << shift;
      image->pixels[std::size_t(y) * std::size_t(pixels->width()) + std::size_t(x)] = out;
    }
  }
  const Cursor cursor = XcursorImageLoadCursor(state.display, image);
  XcursorImageDestroy(image);
  // Kept while the picture lives in the cache; a program has a handful of custom cursors.
  state.customCursors[pixels.get()] = {pixels, cursor};
  return cursor;
}

std::optional<RECT> WorkArea(State& state) {
  // Reads a list property of the root window; a missing property, another type or another format
  // gives an empty list.
  auto cardinals = [&](Atom property) {
    std::vector<long> values;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(state.display, state.root, property, 0, 4096, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success && data && format == 32) {
      // Xlib hands over format 32 data as an array of long, even where long has 64 bits, so it
      // can't be read as 32-bit integers.
      const auto* longs = reinterpret_cast<const long*>(data);
      values.assign(longs, longs + count);
    }
    if (data) XFree(data);
    return values;
  };
  const std::vector<long> areas = cardinals(state.atoms.NET_WORKAREA);
  const std::vector<long> desktop = cardinals(state.atoms.NET_CURRENT_DESKTOP);
  const std::size_t index = desktop.empty() ? 0 : std::size_t(desktop[0]);
  // Four values per desktop: desktop 2 uses areas[8] to areas[11], so at least 12 must be there.
  // When the current desktop isn't known, the first one counts.
  if (areas.size() < (index + 1) * 4) return std::nullopt;
  const long* area = &areas[index * 4];
  // Position and size become edges: 0, 30, 1920, 1050 gives {0, 30, 1920, 1080}.
  return RECT{LONG(area[0]), LONG(area[1]), LONG(area[0] + area[2]), LONG(area[1] + area[3])};
}

}  // namespace

Cursor CursorFor(State& state, const CursorImage& cursor) {
  if (cursor.pixels && cursor.pixels->width() > 0 && cursor.pixels->height() > 0)
    return FromPicture(state, cursor.pixels, cursor.hotSpot);
  return Standard(state, cursor.shape);
}

// Has to run while the display is open. Clearing the maps also drops the references to the
// pictures, and later calls to CursorFor load afresh.
void FreeCursors(State& state) {
  for (auto& [shape, cursor] : state.standardCursors) XFreeCursor(state.display, cursor);
  for (auto& [key, entry] : state.customCursors) XFreeCursor(state.display, entry.second);
  state.standardCursors.clear();
  state.customCursors.clear();
}

}  // namespace x11

std::vector<Monitor> X11Host::Monitors() {
  x11::State& state = *state_;
  // Held through the server queries too, so two threads asking at once don't both build the list.
  // Later calls get a copy of the cached one for as long as state.monitors is set.
  std::lock_guard lock(state.monitorsLock);
  if (state.monitors) return *state.monitors;
  std::vector<Monitor> monitors;
  if (state.hasRandr) {
    int count = 0;
    XRRMonitorInfo* infos = XRRGetMonitors(state.display, state.root, True, &count);
    for (int i = 0; i < count; ++i) {
      Monitor monitor;
      monitor.bounds = RECT{infos[i].x, infos[i].y, infos[i].x + infos[i].width, infos[i].y + infos[i].height};
      monitor.primary = infos[i].primary != 0;
      if (char* name = infos[i].name ? XGetAtomName(state.display, infos[i].name) : nullptr) {
        monitor.name = name;
        XFree(name);
      }
      monitors.push_back(monitor);
    }
    if (infos) XRRFreeMonitors(infos);
  }
  // Without RandR, or when it reports no monitor, the whole X screen counts as one. The list is
  // therefore never empty, which front() below relies on.
  if (monitors.empty()) {
    Monitor whole;
    whole.bounds = RECT{0, 0, DisplayWidth(state.display, state.screen), DisplayHeight(state.display, state.screen)};
    whole.name = DisplayString(state.display);
    monitors.push_back(whole);
  }
  if (std::none_of(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; }))
    monitors.front().primary = true;
  // The primary monitor first.
  std::stable_partition(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
  const std::optional<RECT> workArea = x11::WorkArea(state);
  for (Monitor& monitor : monitors) {
    monitor.workArea = monitor.bounds;
    if (!workArea) continue;
    // The work area is one rectangle for the whole desktop: {0, 30, 3840, 1080} cut to a second
    // monitor {1920, 0, 3840, 1080} gives {1920, 30, 3840, 1080}. A monitor it doesn't touch keeps
    // its full bounds.
    const RECT cut{std::max(monitor.bounds.left, workArea->left), std::max(monitor.bounds.top, workArea->top),
                   std::min(monitor.bounds.right, workArea->right), std::min(monitor.bounds.bottom, workArea->bottom)};
    if (cut.left < cut.right && cut.top < cut.bottom) monitor.workArea = cut;
  }
  state.ScheduleIfQueued();
  state.monitors = monitors;
  return monitors;
}

}  // namespace platform::host
