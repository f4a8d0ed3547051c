// The X11 host's notification area: icons docked into the tray manager through the XEmbed
// system tray protocol, painted scaled to what the tray gives them, their tooltip, the balloon
// beside them, and the manager coming and going.
// The window layer's painting draws the tooltip and the balloon, so its headers come first.
#include "win32/DeviceContext.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"
#include "win32/SysColors.h"
#include "win32/Text.h"
#include "X11State.h"  // Xlib's macros must come after our headers

#include <X11/Xatom.h>

#include <algorithm>
#include <string>

namespace platform::host {
namespace x11 {
namespace {

constexpr long kSystemTrayRequestDock = 0;
// Set in the icon window's _XEMBED_INFO flags, which leave it to the embedder to map the window
// once docked; AddTrayIcon itself does not map it.
constexpr unsigned long kXembedMapped = 1;
// The size an icon window starts at, before the tray gives it its own.
constexpr int kDefaultIconSize = 22;
constexpr int kBalloonWidth = 260;
constexpr int kBalloonPadding = 8;
// Told to the owner of the balloon's icon when the balloon is pressed; HandleTrayEvent sends it.
constexpr UINT kBalloonClick = 1029;

// The window layer's messages for the tray's callback.
constexpr UINT kMouseMove = 0x0200;
constexpr UINT kButtonMessages[3][2] = {{0x0201, 0x0202}, {0x0207, 0x0208}, {0x0204, 0x0205}};  // left, middle, right

// A surface and a device context drawing on it, for the tooltip and the balloon.
struct Canvas {
  // `dc` stays null when either the surface or the context could not be made, so callers test only
  // `dc`. The surface is shared: a renderer can return it while the canvas going out of scope
  // deletes the context.
  std::shared_ptr<gdi::Surface> surface;
  HDC dc = nullptr;
  Canvas(int width, int height) {
    // At least one pixel each way, so that measured sizes of zero still ask for a real surface.
    surface = gdi::Surface::Create(std::max(width, 1), std::max(height, 1), gdi::PixelFormat::Bgra32);
    if (surface) dc = gdi::CreateViewDC(surface, POINT{0, 0}, gdi::Region(RECT{0, 0, surface->width(), surface->height()}));
  }
  ~Canvas() {
    if (dc) DeleteDC(dc);
  }
  // A copy would delete the same device context a second time.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
};

// The default GUI font's own description with only the weight changed, so title and text match in
// face and size. Unlike the stock font it is a new object, which the caller must delete.
HFONT BoldGuiFont() {
  LOGFONT font{};
  GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  font.lfWeight = FW_BOLD;
  return CreateFontIndirect(&font);
}

// The size `text` takes in `font`, wrapped at `width` (0: one line).
SIZE Measure(HFONT font, const std::string& text, int width) {
  Canvas scratch(1, 1);
  if (!scratch.dc || text.empty()) return SIZE{0, 0};
  HGDIOBJ old = SelectObject(scratch.dc, font);
  // Only a starting width: DT_CALCRECT draws nothing and moves the box's edges to fit the text.
  // With DT_WORDBREAK the height grows with the lines; with DT_SINGLELINE the right edge follows
  // the text.
  RECT box{0, 0, width ? width : 4096, 0};
  DrawText(scratch.dc, text.c_str(), -1, &box, DT_CALCRECT | DT_NOPREFIX | (width ? DT_WORDBREAK : DT_SINGLELINE));
  // The old font goes back first, so that the caller's font is no longer selected when it is
  // deleted.
  SelectObject(scratch.dc, old);
  return SIZE{box.right - box.left, box.bottom - box.top};
}

// Also leaves the context ready for text: transparent background, so that glyphs do not paint
// boxes over the fill, and the tooltip text colour. Callers only select a font afterwards.
void FrameAndFill(HDC dc, const RECT& box) {
  HBRUSH fill = CreateSolidBrush(GetSysColor(COLOR_INFOBK));
  FillRect(dc, &box, fill);
  DeleteObject(fill);
  HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_INFOTEXT));
  FrameRect(dc, &box, frame);
  DeleteObject(frame);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
}

std::shared_ptr<gdi::Surface> RenderTooltip(const std::string& tip) {
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const SIZE text = Measure(font, tip, 0);
  // Four pixels of margin left and right, two above and below. Text of 60 by 13 gives a surface of
  // 68 by 17 and a text box from (4, 2) to (64, 15).
  Canvas canvas(text.cx + 8, text.cy + 4);
  if (!canvas.dc) return nullptr;
  const RECT box{0, 0, canvas.surface->width(), canvas.surface->height()};
  FrameAndFill(canvas.dc, box);
  SelectObject(canvas.dc, font);
  RECT line{4, 2, box.right - 4, box.bottom - 2};
  DrawText(canvas.dc, tip.c_str(), -1, &line, DT_SINGLELINE | DT_NOPREFIX);
  return canvas.surface;
}

// The title in bold over the wrapped text.
std::shared_ptr<gdi::Surface> RenderBalloon(const std::string& title, const std::string& text) {
  HFONT plain = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HFONT bold = BoldGuiFont();
  const int inner = kBalloonWidth - 2 * kBalloonPadding;
  const SIZE titleSize = Measure(bold, title, inner), textSize = Measure(plain, text, inner);
  // The gap only separates two texts that are both there; with one of them empty its measured
  // height is zero as well, and the other stands alone between the paddings.
  const int gap = title.empty() || text.empty() ? 0 : 4;
  // The width is fixed and the height follows the wrapped texts: a title 16 high and a text 32
  // high give 8 + 16 + 4 + 32 + 8 = 68. Both were measured at the same inner width (260 - 16 =
  // 244) that they are drawn at, so the lines break in the same places.
  Canvas canvas(kBalloonWidth, 2 * kBalloonPadding + titleSize.cy + gap + textSize.cy);
  if (!canvas.dc) {
    DeleteObject(bold);
    return nullptr;
  }
  const RECT box{0, 0, canvas.surface->width(), canvas.surface->height()};
  FrameAndFill(canvas.dc, box);
  HGDIOBJ old = SelectObject(canvas.dc, bold);
  RECT titleBox{kBalloonPadding, kBalloonPadding, kBalloonPadding + inner, kBalloonPadding + titleSize.cy};
  if (!title.empty()) DrawText(canvas.dc, title.c_str(), -1, &titleBox, DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(canvas.dc, plain);
  RECT textBox{kBalloonPadding, titleBox.bottom + gap, kBalloonPadding + inner, titleBox.bottom + gap + textSize.cy};
  if (!text.empty()) DrawText(canvas.dc, text.c_str(), -1, &textBox, DT_WORDBREAK | DT_NOPREFIX);
  // The bold font must not be selected in a context when it is deleted, hence the order here.
  SelectObject(canvas.dc, old);
  DeleteObject(bold);
  return canvas.surface;
}

// The pixels of `icon` over `under`, area-averaged onto under's size (premultiplied, so that
// transparent pixels lend no colour).
void BlendScaled(const gdi::Surface& icon, std::vector<std::uint32_t>& under, int width, int height) {
  for (int y = 0; y < height; ++y) {
    // The source rows that fall on this row. Shrinking 32 to 22, row 2 takes rows 2 and 3 (64 / 22
    // to 96 / 22); enlarging 16 to 22, rows 0 and 1 both take row 0. The max keeps at least one
    // row, and with the same rule for columns `count` is never zero below.
    const int y0 = y * icon.height() / height, y1 = std::max(y0 + 1, (y + 1) * icon.height() / height);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * icon.width() / width, x1 = std::max(x0 + 1, (x + 1) * icon.width() / width);
      unsigned long sum[4] = {0, 0, 0, 0}, count = 0;
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx, ++count) {
          const std::uint32_t pixel = icon.Pixel(sx, sy);
          const unsigned alpha = pixel >> 24;
          sum[3] += alpha;
          // Each colour is weighted by its alpha here and divided by the summed alpha below, not
          // by the number of pixels.
          for (int c = 0; c < 3; ++c) sum[c] += ((pixel >> (8 * c)) & 0xFF) * alpha;
        }
      }
      // Coverage is averaged over all the source pixels, transparent ones too. One opaque pixel of
      // value 200 beside one transparent pixel gives alpha 255 / 2 = 127 and colour 51000 / 255 =
      // 200; over a background of 100 that mixes to (200 * 127 + 100 * 128 + 127) / 255 = 150.
      const unsigned alpha = unsigned(sum[3] / count);
      std::uint32_t& out = under[std::size_t(y) * std::size_t(width) + std::size_t(x)];
      std::uint32_t mixed = 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        // Wholly transparent source pixels sum to zero alpha, which must not be divided by; the
        // background then comes through unchanged.
        const unsigned over = sum[3] ? unsigned(sum[c] / sum[3]) : 0, below = (out >> (8 * c)) & 0xFF;
        mixed |= ((over * alpha + below * (255 - alpha) + 127) / 255) << (8 * c);
      }
      out = mixed;
    }
  }
}

// Paints the icon over what the tray shows behind it (its background shows through ours).
void PaintIcon(State& state, TrayIconWindow& icon) {
  Display* display = state.display;
  if (icon.width <= 0 || icon.height <= 0) return;
  // Clearing puts the tray's background back before it is read below. Without it the icon would be
  // blended over its own last painting, and its soft edges would darken or thicken with each
  // exposure.
  XClearWindow(display, icon.id);
  if (!icon.icon || icon.icon->width() <= 0 || icon.icon->height() <= 0) return;
  // Reads the background back from the server, which works only while the window is viewable; on
  // failure nothing is painted.
  XImage* image = XGetImage(display, icon.id, 0, 0, unsigned(icon.width), unsigned(icon.height), AllPlanes, ZPixmap);
  if (!image) return;
  std::vector<std::uint32_t> pixels(std::size_t(icon.width) * std::size_t(icon.height));
  for (int y = 0; y < icon.height; ++y)
    for (int x = 0; x < icon.width; ++x)
      pixels[std::size_t(y) * std::size_t(icon.width) + std::size_t(x)] = PixelFromImage(state, image, x, y);
  BlendScaled(*icon.icon, pixels, icon.width, icon.height);
  auto surface = gdi::Surface::Create(icon.width, icon.height, gdi::PixelFormat::Bgra32);
  if (surface) {
    for (int y = 0; y < icon.height; ++y)
      surface->StoreRow(y, 0, icon.width, &pixels[std::size_t(y) * std::size_t(icon.width)]);
    // The image that was read is reused for the result, since it already has the window's size and
    // format.
    CopyToImage(state, *surface, RECT{0, 0, icon.width, icon.height}, image);
    XPutImage(display, icon.id, state.gc, image, 0, 0, 0, 0, unsigned(icon.width), unsigned(icon.height));
  }
  XDestroyImage(image);
}

void SetIconName(State& state, Window window, const std::string& tip) {
  // The name is stored twice: as UTF-8 in _NET_WM_NAME, and below in the older WM_NAME and
  // WM_ICON_NAME properties for readers that know only those.
  XChangeProperty(state.display, window, state.atoms.NET_WM_NAME, state.atoms.UTF8_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(tip.data()), int(tip.size()));
  Xutf8SetWMProperties(state.display, window, tip.c_str(), tip.c_str(), nullptr, 0, nullptr, nullptr, nullptr);
}

// The current owner of the tray selection, watched so that its end is seen; 0 when none.
Window FindManager(State& state) {
  const Window owner = XGetSelectionOwner(state.display, state.tray.selection);
  // Input is selected only when the owner changes. StructureNotifyMask brings the DestroyNotify by
  // which HandleTrayEvent learns that the manager has ended.
  if (owner != state.tray.manager) {
    state.tray.manager = owner;
    if (owner) XSelectInput(state.display, owner, StructureNotifyMask);
  }
  // Asking for the owner was a round trip, which may have pulled events into the queue.
  state.ScheduleIfQueued();
  return owner;
}

// Finds our record by X window, as events name windows while the owners name icon ids. `id` is
// written only when an icon is found.
TrayIconWindow* IconOfWindow(State& state, Window window, std::uint32_t* id) {
  for (auto& [iconId, icon] : state.tray.icons) {
    if (icon.id != window) continue;
    *id = iconId;
    return &icon;
  }
  return nullptr;
}

// Only unmaps the window, keeping it for the next tooltip. An `iconId` of 0 stands for no tooltip
// shown, which the motion handler tests.
void HideTooltip(State& state) {
  if (state.tray.tooltip.id) XUnmapWindow(state.display, state.tray.tooltip.id);
  state.tray.tooltip.iconId = 0;
}

void ShowTooltip(State& state, std::uint32_t id, const TrayIconWindow& icon, POINT pointer) {
  if (icon.tip.empty()) return;
  std::shared_ptr<gdi::Surface> pixels = RenderTooltip(icon.tip);
  if (!pixels) return;
  const int screenWidth = DisplayWidth(state.display, state.screen), screenHeight = DisplayHeight(state.display, state.screen);
  POINT at{pointer.x + 12, pointer.y + 20};
  // Flips above the pointer when there is no room below. On a screen 1080 high with the pointer at
  // 1070, a tooltip 18 high would end at 1108, so it goes to 1070 - 8 - 18 = 1044.
  if (at.y + pixels->height() > screenHeight) at.y = pointer.y - 8 - pixels->height();
  at.x = std::clamp<LONG>(at.x, 0, std::max(0, screenWidth - pixels->width()));
  ShowOwnPopup(state, state.tray.tooltip, *pixels, at);
  // Noted only once shown: while it equals the icon's id, further motion leaves the tooltip where
  // it is.
  state.tray.tooltip.iconId = id;
}

void HideBalloon(State& state) { DestroyOwnPopup(state, state.tray.balloon); }

// Beside the icon: above it in the lower half of the screen, below it otherwise.
POINT BalloonPlace(State& state, const TrayIconWindow& icon, SIZE size) {
  const int screenWidth = DisplayWidth(state.display, state.screen), screenHeight = DisplayHeight(state.display, state.screen);
  // The bottom right corner, used when the icon is not viewable or its place cannot be found;
  // otherwise the translation overwrites both values with the icon's corner on the root.
  int x = screenWidth - size.cx, y = screenHeight - size.cy;
  Window child = 0;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(state.display, icon.id, &attributes) && attributes.map_state == IsViewable &&
      XTranslateCoordinates(state.display, icon.id, state.root, 0, 0, &x, &y, &child)) {
    // Centred on the icon, then clamped to the screen. On 1920 by 1080, a 22 pixel icon at (1800,
    // 1050) and a balloon of 260 by 60 give x = 1800 + 11 - 130 = 1681, clamped to 1660, and y =
    // 1050 - 60 - 4 = 986.
    x = x + icon.width / 2 - int(size.cx) / 2;
    y = y > screenHeight / 2 ? y - int(size.cy) - 4 : y + icon.height + 4;
  }
  state.ScheduleIfQueued();
  return POINT{std::clamp(x, 0, std::max(0, screenWidth - int(size.cx))),
               std::clamp(y, 0, std::max(0, screenHeight - int(size.cy)))};
}

// Takes down whatever popup belongs to the icon before its record goes, so that no popup is left
// naming an id that no longer exists. An unknown id is ignored, which lets AddTrayIcon call this
// unconditionally.
void RemoveIcon(State& state, std::uint32_t id) {
  auto it = state.tray.icons.find(id);
  if (it == state.tray.icons.end()) return;
  if (state.tray.tooltip.iconId == id) HideTooltip(state);
  if (state.tray.balloon.iconId == id) HideBalloon(state);
  XDestroyWindow(state.display, it->second.id);
  state.tray.icons.erase(it);
}

// The manager is gone: its tray and our icons in it with it. A later manager announces itself,
// and the owners add their icons again.
void ManagerGone(State& state) {
  kLog("the notification area went away with its icons");
  // RemoveIcon erases from the map, so the loop takes the first entry afresh each time instead of
  // holding an iterator across the erasure.
  state.tray.manager = 0;
  while (!state.tray.icons.empty()) RemoveIcon(state, state.tray.icons.begin()->first);
  // Removing icons at most unmaps the tooltip's window; this destroys it.
  DestroyOwnPopup(state, state.tray.tooltip);
}

// Takes every event of an icon's window as handled, whatever its type. `icon` refers into the map,
// so it must not be used once the icon is erased.
bool HandleIconEvent(State& state, XEvent& event, std::uint32_t id, TrayIconWindow& icon) {
  HostEvents* events = state.events;
  switch (event.type) {
    case Expose:
      // The whole icon is repainted each time, so the last exposure of a series is enough.
      if (event.xexpose.count == 0) PaintIcon(state, icon);
      return true;
    case ConfigureNotify:
      // The tray decides the size. It is recorded before the exposure asked for below, because
      // PaintIcon reads and writes exactly this many pixels; a mere move changes nothing.
      if (event.xconfigure.width != icon.width || event.xconfigure.height != icon.height) {
        icon.width = event.xconfigure.width;
        icon.height = event.xconfigure.height;
        XClearArea(state.display, icon.id, 0, 0, 0, 0, True);  // an exposure repaints at the new size
      }
      return true;
    case ButtonPress:
    case ButtonRelease: {
      HideTooltip(state);
      const unsigned button = event.xbutton.button;
      // Buttons beyond the third, such as the wheel's, are swallowed: the table has three rows. A
      // release of Button3 picks row 2, column 1, which is 0x0205.
      if (button < Button1 || button > Button3 || !events) return true;
      events->TrayEvent(id, kButtonMessages[button - Button1][event.type == ButtonPress ? 0 : 1],
                        state.MapTime(event.xbutton.time));
      return true;
    }
    case MotionNotify:
      // Drains the queued motion for this icon into `event`, so that only the newest position and
      // time are reported.
      while (XCheckTypedWindowEvent(state.display, icon.id, MotionNotify, &event)) {
      }
      // The pointer may have been on the icon before it was docked there: no entry came then.
      if (state.tray.tooltip.iconId != id) ShowTooltip(state, id, icon, POINT{event.xmotion.x_root, event.xmotion.y_root});
      if (events) events->TrayEvent(id, kMouseMove, state.MapTime(event.xmotion.time));
      return true;
    case EnterNotify:
      ShowTooltip(state, id, icon, POINT{event.xcrossing.x_root, event.xcrossing.y_root});
      if (events) events->TrayEvent(id, kMouseMove, state.MapTime(event.xcrossing.time));
      return true;
    case LeaveNotify:
      HideTooltip(state);
      return true;
    case DestroyNotify:
      // Destroyed by another client (with the tray's window, say): only our record is left.
      if (state.tray.tooltip.iconId == id) HideTooltip(state);
      if (state.tray.balloon.iconId == id) HideBalloon(state);
      // No XDestroyWindow here, as the window is already gone. Icons we destroy through RemoveIcon
      // do not come this way: their record is erased before the notification is handled.
      state.tray.icons.erase(id);
      return true;
    default:
      return true;  // map, reparent and the embedder's messages need nothing of us
  }
}

}  // namespace

void StartTray(State& state) {
  // Each screen has its own tray selection, _NET_SYSTEM_TRAY_S0 for screen 0. The atom must be set
  // before FindManager, which asks for its owner, and is made even when no tray has run yet, so
  // that a later announcement can be matched to it.
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(state.screen);
  state.tray.selection = XInternAtom(state.display, name.c_str(), False);
  FindManager(state);
}

void DestroyTray(State& state) {
  // The popups are destroyed as a whole below, so there is no need to go through RemoveIcon for
  // each icon.
  for (auto& [id, icon] : state.tray.icons) XDestroyWindow(state.display, icon.id);
  state.tray.icons.clear();
  DestroyOwnPopup(state, state.tray.tooltip);
  DestroyOwnPopup(state, state.tray.balloon);
}

// Tells the tray's events from the rest: first the manager's coming and going, then the two
// popups, then the icons. False leaves the event to the caller.
bool HandleTrayEvent(State& state, XEvent& event) {
  Tray& tray = state.tray;
  const Window window = event.xany.window;
  // A new manager announces itself on the root, with the selection it took in l[1] and its window
  // in l[2]; managers of other selections send the same message, hence the test against ours.
  if (event.type == ClientMessage && window == state.root && event.xclient.message_type == state.atoms.MANAGER &&
      Atom(event.xclient.data.l[1]) == tray.selection) {
    const Window announced = Window(event.xclient.data.l[2]);
    // Icons added since the manager started (before its announcement came) are in it already.
    if (announced == tray.manager && !tray.icons.empty()) return true;
    kLog("a notification area appeared");
    // A different manager was still recorded, so its icons are cleared first. ManagerGone resets
    // the recorded manager, and FindManager then records and watches the new one before the owners
    // are told to add their icons.
    if (tray.manager && tray.manager != announced) ManagerGone(state);
    FindManager(state);
    if (state.events) state.events->TrayAppeared();
    return true;
  }
  // Both sides of the test matter: with no manager the recorded window is 0.
  if (event.type == DestroyNotify && tray.manager && event.xdestroywindow.window == tray.manager) {
    ManagerGone(state);
    return true;
  }
  if (window == tray.balloon.id && tray.balloon.id) {
    if (event.type == Expose) {
      RepaintOwnPopup(state, tray.balloon, ExposedArea(event.xexpose));
    } else if (event.type == ButtonPress) {
      // The id and time are read before the balloon is destroyed, as the click must still name its
      // icon.
      const std::uint32_t id = tray.balloon.iconId;
      const DWORD time = state.MapTime(event.xbutton.time);
      HideBalloon(state);
      if (state.events) state.events->TrayEvent(id, kBalloonClick, time);
    }
    return true;
  }
  if (window == tray.tooltip.id && tray.tooltip.id) {
    if (event.type == Expose) {
      RepaintOwnPopup(state, tray.tooltip, ExposedArea(event.xexpose));
    }
    return true;
  }
  std::uint32_t id = 0;
  if (TrayIconWindow* icon = IconOfWindow(state, window, &id)) return HandleIconEvent(state, event, id, *icon);
  return false;
}

}  // namespace x11

using x11::kLog;
using x11::State;

// Asks the server each time, which also renews the record of the manager and the watch on it.
bool X11Host::TrayAvailable() { return x11::FindManager(*state_) != 0; }

bool X11Host::AddTrayIcon(const TrayIcon& icon) {
  State& state = *state_;
  Display* display = state.display;
  const Window manager = x11::FindManager(state);
  if (!manager) {
    kLog("no notification area (no system tray manager): the icon is refused");
    return false;
  }
  // Adding an id that is already shown replaces it, so that its old window is not left behind in
  // the tray.
  x11::RemoveIcon(state, icon.id);
  // The tray's background shows through where the icon is transparent: it is our background
  // whenever our visual is the screen's, as the tray's usually is.
  const bool parentRelative = state.visual == DefaultVisual(display, state.screen);
  XSetWindowAttributes attributes{};
  // ParentRelative needs the parent to have the same depth, which holds for the screen's own
  // visual; otherwise a plain pixel value of 0 serves as background.
  attributes.background_pixmap = parentRelative ? ParentRelative : None;
  attributes.background_pixel = 0;
  // Border and colormap are given explicitly because the defaults come from the parent, and X
  // refuses those for a window whose depth or visual differs from it.
  attributes.border_pixel = 0;
  attributes.colormap = state.colormap;
  // StructureNotifyMask brings the size the tray gives the window and its destruction by others;
  // the pointer masks drive the tooltip and the owner's messages.
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                          LeaveWindowMask | StructureNotifyMask;
  const unsigned long mask =
      (parentRelative ? CWBackPixmap : CWBackPixel) | CWBorderPixel | CWColormap | CWEventMask;
  // Starts as an unmapped child of the root; the manager reparents it when it takes the dock
  // request.
  const Window id = XCreateWindow(display, state.root, 0, 0, x11::kDefaultIconSize, x11::kDefaultIconSize, 0,
                                  state.depth, InputOutput, state.visual, mask, &attributes);
  if (!id) {
    kLog("could not create the notification-area icon's window");
    return false;
  }
  x11::TrayIconWindow& shown = state.tray.icons[icon.id];
  shown.id = id;
  shown.tip = icon.tip;
  shown.icon = icon.icon;
  shown.width = shown.height = x11::kDefaultIconSize;
  // Xlib takes properties of format 32 as an array of longs, even where a long has 64 bits.
  unsigned long info[2] = {0, x11::kXembedMapped};  // protocol version, flags
  XChangeProperty(display, id, state.atoms.XEMBED_INFO, state.atoms.XEMBED_INFO, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(info), 2);
  XClassHint classHint{const_cast<char*>("tarnwick"), const_cast<char*>("Tarnwick")};
  XSetClassHint(display, id, &classHint);
  x11::SetIconName(state, id, icon.tip);

  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = manager;
  request.xclient.message_type = state.atoms.NET_SYSTEM_TRAY_OPCODE;
  request.xclient.format = 32;
  request.xclient.data.l[0] = long(state.lastEventTime);
  request.xclient.data.l[1] = x11::kSystemTrayRequestDock;
  request.xclient.data.l[2] = long(id);
  // With no event mask the message goes to the client that created the manager's window.
  XSendEvent(display, manager, False, NoEventMask, &request);
  // Nothing here waits for an answer: true means that the request was sent, not that the tray has
  // docked the icon.
  XFlush(display);
  return true;
}

bool X11Host::ModifyTrayIcon(const TrayIcon& icon) {
  State& state = *state_;
  auto it = state.tray.icons.find(icon.id);
  if (it == state.tray.icons.end()) return false;
  x11::TrayIconWindow& shown = it->second;
  if (shown.tip != icon.tip) {
    shown.tip = icon.tip;
    x11::SetIconName(state, shown.id, icon.tip);
    // The tooltip on show has the old text; the next motion over the icon brings up the new one.
    if (state.tray.tooltip.iconId == icon.id) x11::HideTooltip(state);
  }
  // Compares which surface it is, not its pixels: a surface redrawn in place counts as unchanged.
  // The repaint comes through the exposure that the clearing causes.
  if (shown.icon != icon.icon) {
    shown.icon = icon.icon;
    XClearArea(state.display, shown.id, 0, 0, 0, 0, True);
  }
  XFlush(state.display);
  return true;
}

bool X11Host::RemoveTrayIcon(std::uint32_t id) {
  State& state = *state_;
  if (!state.tray.icons.count(id)) return false;
  x11::RemoveIcon(state, id);
  XFlush(state.display);
  return true;
}

bool X11Host::ShowBalloon(std::uint32_t id, const std::string& title, const std::string& text) {
  State& state = *state_;
  auto it = state.tray.icons.find(id);
  if (it == state.tray.icons.end()) return false;
  // Empty title and text take the balloon down, but only if it is this icon's; another icon's
  // stays.
  if (title.empty() && text.empty()) {
    if (state.tray.balloon.iconId == id) x11::HideBalloon(state);
    XFlush(state.display);
    return true;
  }
  // Rendered before the old balloon is hidden, so that a failure leaves that one showing.
  std::shared_ptr<gdi::Surface> pixels = x11::RenderBalloon(title, text);
  if (!pixels) return false;
  // One balloon at a time, as the tray shows them.
  x11::HideBalloon(state);
  const POINT at = x11::BalloonPlace(state, it->second, SIZE{pixels->width(), pixels->height()});
  x11::ShowOwnPopup(state, state.tray.balloon, *pixels, at);
  state.tray.balloon.iconId = id;
  XFlush(state.display);
  // The popup's window is 0 when it could not be made, which is reported as failure.
  return state.tray.balloon.id != 0;
}

}  // namespace platform::host
