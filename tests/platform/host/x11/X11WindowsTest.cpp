// The X11 host's windows on Xvfb: the screen shows what the headless host composes; window
// kinds, properties, shapes and opacity as other X clients see them; exposures; start-up choice.
#include "X11Fixture.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace x11test {
namespace {

// The main window of the scene, 400 by 300 pixels. The comparison covers just this rectangle, so
// the popup, which goes from (300, 200) to (420, 280), lies wholly within it.
constexpr RECT kMainRect{60, 50, 460, 350};

// A chequered picture drawn pixel block by pixel block, so that any shift shows.
void Chequers(HDC hdc, const RECT& client) {
  // Both brushes are made once for the whole picture and deleted after the last cell that uses
  // them.
  HBRUSH dark = CreateSolidBrush(RGB(40, 90, 30));
  HBRUSH light = CreateSolidBrush(RGB(230, 240, 120));
  for (int y = client.top; y < client.bottom; y += 5) {
    for (int x = client.left; x < client.right; x += 5) {
      RECT cell{x, y, x + 5, y + 5};
      // Column plus row decides the colour: the cell at (0, 0) gives 0 and is light, the one at
      // (5, 0) gives 1 and is dark. This holds because a client area starts at (0, 0) and the
      // steps are five.
      FillRect(hdc, &cell, ((x + y) / 5) % 2 ? dark : light);
    }
  }
  DeleteObject(dark);
  DeleteObject(light);
}

// A top-level window with a caption bar, a panel with a label and a button, a picture, and a
// shaped popup over it.
template <class Make>
std::vector<HWND> BuildScene(Make make) {
  // Parents are added before their children, so a caller can destroy the windows in reverse order.
  // The maker is a parameter so that both hosts get exactly the same scene.
  std::vector<HWND> made;
  HWND main = make("Main", WS_POPUP | WS_VISIBLE, 0, kMainRect, X11Test::Fill(RGB(212, 208, 200)), nullptr);
  made.push_back(main);
  made.push_back(make("Caption", WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, 400, 24},
                      X11Test::Fill(RGB(90, 140, 220), "Tarnwick demo"), main));
  // WS_CLIPCHILDREN keeps the panel's fill off the button that lies on it.
  HWND panel = make("Panel", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, RECT{10, 34, 390, 200},
                    X11Test::Fill(RGB(240, 240, 240), "A label on a panel"), main);
  made.push_back(panel);
  made.push_back(make("Button", WS_CHILD | WS_VISIBLE, 0, RECT{20, 120, 120, 150},
                      X11Test::Fill(RGB(180, 180, 255), "Button"), panel));
  made.push_back(make("Picture", WS_CHILD | WS_VISIBLE, 0, RECT{20, 210, 120, 290}, X11Test::Painter(Chequers), main));
  HWND popup = make("Popup", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, RECT{300, 200, 420, 280},
                    X11Test::Fill(RGB(255, 200, 0), "Popup"), nullptr);
  // The ellipse fills the popup's 120 by 80 pixels and leaves its corners out. SetWindowRgn takes
  // the region over, so it must not be deleted here.
  SetWindowRgn(popup, CreateEllipticRgn(0, 0, 120, 80), TRUE);
  made.push_back(popup);
  return made;
}

TEST_F(X11Test, ScreenShowsTheHeadlessHostsCompositionOfTheSameWindows) {
  // The expected pixels are taken in a block of their own, so the headless session has ended
  // before the scene is built again for the X11 host.
  std::vector<std::uint32_t> expected;
  {
    // The same windows composed by the headless host, on a screen of the same size.
    platform::StartOptions options;
    options.host = platform::HostChoice::Headless;
    options.headless.screen = SIZE{1280, 1024};
    auto headless = platform::Start(options);
    ASSERT_TRUE(headless && headless->headless());
    std::vector<HWND> made = BuildScene([this](const char* name, DWORD style, DWORD exStyle, RECT rect,
                                               Painter painter, HWND parent) {
      return MakeWindow(name, style, exStyle, rect, std::move(painter), parent);
    });
    headless->headless()->PumpUntilIdle();
    auto screen = headless->headless()->CaptureScreen();
    ASSERT_TRUE(screen);
    // Pixels are gathered row by row without their top byte, the same order and form as the
    // screenshot they are compared with.
    for (int y = kMainRect.top; y < kMainRect.bottom; ++y)
      for (int x = kMainRect.left; x < kMainRect.right; ++x) expected.push_back(screen->Pixel(x, y) & 0xFFFFFF);
    // Children go before their parents, and all of them before the headless session ends with the
    // block.
    for (auto it = made.rbegin(); it != made.rend(); ++it) DestroyWindow(*it);
    // The windows listed here have just been destroyed; their handles must not stay for later use.
    windows_.clear();
  }
  BuildScene([this](const char* name, DWORD style, DWORD exStyle, RECT rect, Painter painter, HWND parent) {
    return MakeWindow(name, style, exStyle, rect, std::move(painter), parent);
  });
  PumpFor(100);
  const std::vector<std::uint32_t> shown = Screenshot(kMainRect);
  ASSERT_EQ(shown.size(), expected.size());
  EXPECT_EQ(Difference(shown, expected, kMainRect), "");
  const int width = kMainRect.right - kMainRect.left;
  // The popup's corners lie outside its ellipse: the panel under it shows there.
  EXPECT_EQ(shown[std::size_t(202 - kMainRect.top) * width + (302 - kMainRect.left)], 0xF0F0F0u);
  // Only the red channel is compared: the popup has 0xFF there and the panel beneath it 0xF0,
  // which is enough to tell them apart.
  EXPECT_EQ(shown[std::size_t(240 - kMainRect.top) * width + (360 - kMainRect.left)] & 0xFF0000, 0xFF0000u)
      << "the popup's middle";
}

TEST_F(X11Test, WithoutSharedMemoryPlainImagesShowTheSamePixels) {
  // If shared memory were not in use to begin with, the test would compare plain images with plain
  // images and prove nothing.
  ASSERT_TRUE(x11().UsesSharedMemory()) << "Xvfb offers MIT-SHM";
  MakeWindow("Shared", WS_POPUP | WS_VISIBLE, 0, RECT{600, 100, 700, 180}, Painter(Chequers));
  UpdateAll();
  const std::vector<std::uint32_t> shared = Screenshot(RECT{600, 100, 700, 180});
  x11().StopSharedMemory();
  EXPECT_FALSE(x11().UsesSharedMemory());
  // The second window has the same size at another place. The picture is drawn in client
  // coordinates, so the two screenshots must match pixel for pixel.
  HWND plain = MakeWindow("Plain", WS_POPUP | WS_VISIBLE, 0, RECT{600, 300, 700, 380}, Painter(Chequers));
  UpdateAll();
  EXPECT_EQ(Screenshot(RECT{600, 300, 700, 380}), shared);
  // Damage after the switch goes through plain images too.
  InvalidateRect(plain, nullptr, FALSE);
  UpdateAll();
  EXPECT_EQ(Screenshot(RECT{600, 300, 700, 380}), shared);
}

// One combination of window styles with the override-redirect flag and the window type that the X
// server should report for it.
struct KindCase {
  const char* name;
  DWORD style;
  DWORD exStyle;
  bool overrideRedirect;
  const char* type;
};

TEST_F(X11Test, OnlyToolPopupsWithoutFrameBypassTheWindowManagerAndEveryWindowIsUndecorated) {
  const KindCase cases[] = {
      {"plain popup", WS_POPUP, 0, false, "_NET_WM_WINDOW_TYPE_NORMAL"},
      {"menu", WS_POPUP, WS_EX_TOOLWINDOW, true, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
      {"tool window with caption", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, false, "_NET_WM_WINDOW_TYPE_UTILITY"},
      {"sizable tool window", WS_POPUP | WS_THICKFRAME, WS_EX_TOOLWINDOW, false, "_NET_WM_WINDOW_TYPE_UTILITY"},
      {"overlapped", WS_OVERLAPPEDWINDOW, 0, false, "_NET_WM_WINDOW_TYPE_NORMAL"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    HWND window = MakeWindow(c.name, c.style | WS_VISIBLE, c.exStyle, RECT{10, 10, 110, 60}, Fill(RGB(1, 2, 3)));
    UpdateAll();
    const Window id = XOf(window);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(OverrideRedirect(probe(), id), c.overrideRedirect);
    const std::vector<long> motif = Longs(probe(), id, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    // A zero in the decorations field counts only when its bit in the flags, the first value, is
    // set. Both are checked, or a window manager could still draw its frame.
    EXPECT_EQ(motif[0] & 2, 2) << "the decorations field is set";
    EXPECT_EQ(motif[2], 0) << "no decorations";
    const std::vector<long> type = Longs(probe(), id, "_NET_WM_WINDOW_TYPE");
    ASSERT_EQ(type.size(), 1u);
    EXPECT_EQ(Atom(type[0]), XInternAtom(probe(), c.type, False));
    // Each window goes before the next is made, since all of them use the same rectangle.
    DestroyWindow(window);
  }
}

TEST_F(X11Test, OwnedWindowsAreTransientForTheirOwnerAndTitlesAreUtf8) {
  HWND owner = MakeWindow("Tärnwick — main", WS_POPUP | WS_VISIBLE, 0, RECT{10, 10, 210, 110}, Fill(RGB(9, 9, 9)));
  HWND dialog =
      MakeWindow("Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, RECT{30, 30, 130, 90}, Fill(RGB(8, 8, 8)), owner);
  UpdateAll();
  Window transientFor = 0;
  // The call returns zero when the window has no such hint, so a dialog without an owner fails
  // here and not in the comparison.
  ASSERT_TRUE(XGetTransientForHint(probe(), XOf(dialog), &transientFor));
  EXPECT_EQ(transientFor, XOf(owner));
  EXPECT_EQ(Text(probe(), XOf(owner), "_NET_WM_NAME"), "Tärnwick — main");
  // The title changes after the window is shown, so the property has to be written anew and not
  // just at creation.
  SetWindowText(owner, "Renamed ✓");
  UpdateAll();
  EXPECT_EQ(Text(probe(), XOf(owner), "_NET_WM_NAME"), "Renamed ✓");
  EXPECT_EQ(Longs(probe(), XOf(owner), "_NET_WM_PID"), std::vector<long>{long(getpid())});

  // The icon: width, height, then ARGB pixels row by row.
  auto icon = platform::gdi::Surface::Create(2, 1, platform::gdi::PixelFormat::Bgra32);
  icon->SetPixel(0, 0, 0xFF102030);
  // A half transparent pixel shows that the colour channels arrive as they were set, neither
  // multiplied nor divided by the alpha.
  icon->SetPixel(1, 0, 0x80405060);
  x11().SetIcon(XOf(owner), icon);
  x11().Sync();
  std::vector<long> property = Longs(probe(), XOf(owner), "_NET_WM_ICON");
  // Xlib hands 32-bit items over as longs, so a value with its top bit set may come with its sign
  // extended. The cast brings 0xFF102030 back to the plain number for the comparison.
  for (long& value : property) value = long(std::uint32_t(value));
  EXPECT_EQ(property, (std::vector<long>{2, 1, 0xFF102030, 0x80405060}));
}

// The checks of what a compositing manager changes run without one and under xcompmgr. They read
// the window's shape and opacity as properties, and screen pixels as what the manager makes of
// them: it blends a translucent window with what lies beneath, and paints a moment later.
class X11CompositedTest : public X11Test, public ::testing::WithParamInterface<Compositor> {
 protected:
  Compositor compositor() const override { return GetParam(); }

  // `over` seen through `colour` of `alpha` (0 .. 255), channel by channel.
  static std::uint32_t Blend(std::uint32_t colour, std::uint32_t over, int alpha) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      // Adding 127 before the division rounds to the nearest value. Green 200 over white 255 at
      // alpha 128 gives (25600 + 32385 + 127) / 255 = 227.
      const int top = int((colour >> shift) & 0xFF), under = int((over >> shift) & 0xFF);
      out |= std::uint32_t((top * alpha + under * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
  }
  // Whether two colours differ by at most two in each channel (the manager's own rounding).
  static bool Near(std::uint32_t a, std::uint32_t b) {
    // Each channel is compared by itself; a difference taken over the whole number would let one
    // step in red outweigh everything in blue.
    for (int shift = 0; shift < 24; shift += 8) {
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
    }
    return true;
  }
  // The mapped top-level X window whose place on the screen is `rect`; 0 when there is none.
  Window MappedWindowAt(const RECT& rect) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    // The children of the root are the top-level windows, so their positions are screen positions.
    // A frame that a window manager put around a window would be found in place of the window
    // itself.
    if (!XQueryTree(probe(), DefaultRootWindow(probe()), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes attributes{};
      // A window can vanish between the query and this call, which then returns zero; it is passed
      // over like an unmapped one.
      if (!XGetWindowAttributes(probe(), children[i], &attributes) || attributes.map_state != IsViewable) continue;
      if (attributes.x == rect.left && attributes.y == rect.top && attributes.width == rect.right - rect.left &&
          attributes.height == rect.bottom - rect.top)
        found = children[i];
    }
    if (children) XFree(children);
    return found;
  }
  // Whether the bounding shape of `window` holds its own point (x, y).
  bool ShapeHolds(Window window, int x, int y) {
    int count = 0, ordering = 0;
    // The rectangles are in the window's own coordinates, with right and bottom edges outside. A
    // window without a shape gives one rectangle of its full size.
    XRectangle* rects = XShapeGetRectangles(probe(), window, ShapeBounding, &count, &ordering);
    bool holds = false;
    for (int i = 0; i < count; ++i)
      holds = holds || (x >= rects[i].x && x < rects[i].x + rects[i].width && y >= rects[i].y &&
                        y < rects[i].y + rects[i].height);
    if (rects) XFree(rects);
    return holds;
  }
  static std::string Hex(std::uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "%06x", colour);
    return text;
  }
};

INSTANTIATE_TEST_SUITE_P(Both, X11CompositedTest, ::testing::Values(Compositor::Absent, Compositor::Xcompmgr),
                         CompositorName);

TEST_P(X11CompositedTest, WindowRegionIsTheBoundingShapeAndOpacityAProperty) {
  constexpr std::uint32_t kWhite = 0xFFFFFF, kGreen = 0x00C800;
  const RECT area{200, 200, 300, 260};
  MakeWindow("Under", WS_POPUP | WS_VISIBLE, 0, RECT{180, 180, 320, 280}, Fill(RGB(255, 255, 255)));
  HWND window = MakeWindow("Shaped", WS_POPUP | WS_VISIBLE, WS_EX_LAYERED, area, Fill(RGB(0, 200, 0)));
  // Two separate pieces: the left half at full height, and a bar from x 60 to 100 between y 10 and
  // 20. The gap between them shows that the region is not reduced to its bounding box.
  HRGN region = CreateRectRgn(0, 0, 50, 60);
  HRGN second = CreateRectRgn(60, 10, 100, 20);
  CombineRgn(region, region, second, RGN_OR);
  // CombineRgn has copied the second piece into the first, so it can go. The combined region
  // passes to the window with SetWindowRgn and is not deleted here.
  DeleteObject(second);
  SetWindowRgn(window, region, TRUE);
  SetLayeredWindowAttributes(window, 0, 128, LWA_ALPHA);
  UpdateAll();
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(probe(), XOf(window), ShapeBounding, &count, &ordering);
  std::vector<std::tuple<int, int, int, int>> got;
  for (int i = 0; i < count; ++i) got.emplace_back(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
  if (rects) XFree(rects);
  // The server lists a shape in horizontal bands. The bar starts at y 10 and ends at y 20, which
  // cuts the left piece into three rectangles.
  const std::vector<std::tuple<int, int, int, int>> want{{0, 0, 50, 10}, {0, 10, 50, 10}, {60, 10, 40, 10},
                                                         {0, 20, 50, 40}};
  EXPECT_EQ(got, want);
  const std::vector<long> opacity = Longs(probe(), XOf(window), "_NET_WM_WINDOW_OPACITY");
  ASSERT_EQ(opacity.size(), 1u);
  // The alpha 128, or 0x80, is spread over all four bytes, so that 255 would be the full 32-bit
  // range of the property.
  EXPECT_EQ(std::uint32_t(opacity[0]), 0x80808080u);
  // Inside the region the window's green, which a compositing manager blends by the opacity
  // with the white beneath (and nothing else does); outside it, the white.
  const std::uint32_t inside = CompositorRuns(probe()) ? Blend(kGreen, kWhite, 128) : kGreen;
  // A compositing manager paints in its own time: wait for the whole picture, not its first pixel.
  std::vector<std::uint32_t> pixels = ScreenshotOnce(area, [&](const std::vector<std::uint32_t>& shot) {
    // The shot is 100 pixels wide, so 5 * 100 + 10 is the point (10, 5) in the left piece. (70, 5)
    // lies above the bar, outside the region, and (70, 15) lies in the bar.
    return Near(shot[5 * 100 + 10], inside) && shot[5 * 100 + 70] == kWhite && Near(shot[15 * 100 + 70], inside);
  });
  EXPECT_TRUE(Near(pixels[5 * 100 + 10], inside)) << Hex(pixels[5 * 100 + 10]) << ", not near " << Hex(inside);
  EXPECT_EQ(pixels[5 * 100 + 70], kWhite) << "outside the region";
  EXPECT_TRUE(Near(pixels[15 * 100 + 70], inside)) << "in the region's second part";

  SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
  // A null region takes the shape away, and the X window must go back to its whole rectangle.
  SetWindowRgn(window, nullptr, TRUE);
  UpdateAll();
  EXPECT_TRUE(Longs(probe(), XOf(window), "_NET_WM_WINDOW_OPACITY").empty()) << "opaque: no property";
  rects = XShapeGetRectangles(probe(), XOf(window), ShapeBounding, &count, &ordering);
  // This has to be an assertion, because the next lines read the first rectangle.
  ASSERT_EQ(count, 1);
  EXPECT_EQ(rects[0].width, 100);
  EXPECT_EQ(rects[0].height, 60);
  XFree(rects);
  pixels = ScreenshotOnce(area, [&](const std::vector<std::uint32_t>& shot) {
    return shot[5 * 100 + 10] == kGreen && shot[5 * 100 + 70] == kGreen;
  });
  EXPECT_EQ(pixels[5 * 100 + 10], kGreen) << "opaque";
  EXPECT_EQ(pixels[5 * 100 + 70], kGreen) << "whole";
}

// A pop-up's drop shadow: without a compositing manager a plain dark frame around it; while one
// runs (it owns the screen's _NET_WM_CM_S selection), a translucent window below and right of it,
// which the manager blends. Without one the check plays a manager that blends nothing: the
// shadow then shows black.
TEST_P(X11CompositedTest, APopupsDropShadowIsAFrameUnlessACompositingManagerRuns) {
  constexpr std::uint32_t kWhite = 0xFFFFFF;
  MakeWindow("Under", WS_POPUP | WS_VISIBLE, 0, RECT{100, 100, 400, 400}, Fill(RGB(255, 255, 255)));
  // The popup is made hidden, so the shadow style is already set when it is first shown.
  HWND popup = MakeWindow("Drop-down", WS_POPUP, WS_EX_TOOLWINDOW, RECT{150, 150, 250, 250}, Fill(RGB(255, 0, 0)));
  SetClassLong(popup, GCL_STYLE, LONG(GetClassLong(popup, GCL_STYLE) | CS_DROPSHADOW));
  const bool managerRuns = CompositorRuns(probe());
  Window pretendManager = 0;
  if (!managerRuns) {
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    UpdateAll();
    // The frame reaches one pixel beyond the popup on each side: 150 to 250 becomes 149 to 251, a
    // window 102 pixels wide whose last column is 101.
    const Window frame = MappedWindowAt(RECT{149, 149, 251, 251});
    ASSERT_NE(frame, 0u) << "a frame window around the pop-up";
    EXPECT_TRUE(ShapeHolds(frame, 0, 50) && ShapeHolds(frame, 101, 50) && !ShapeHolds(frame, 50, 50))
        << "a ring one pixel wide";
    // The strip starts at x 148, so index 1 is x 149 in the frame, index 2 the popup's first
    // column, index 102 is x 250 in the frame again and index 103 lies past it.
    std::vector<std::uint32_t> strip = Screenshot(RECT{148, 200, 258, 201});
    EXPECT_EQ(strip[0], kWhite) << "left of the frame";
    EXPECT_EQ(strip[1], 0x404040u) << "the frame on the left";
    EXPECT_EQ(strip[2], 0xFF0000u) << "the pop-up";
    EXPECT_EQ(strip[102], 0x404040u) << "the frame on the right";
    EXPECT_EQ(strip[103], kWhite) << "right of the frame";
    // The popup is hidden before the pretended manager appears, so that showing it again has to
    // choose the kind of shadow anew.
    ShowWindow(popup, SW_HIDE);
    UpdateAll();
    EXPECT_EQ(Screenshot(RECT{250, 200, 251, 201})[0], kWhite) << "gone with the pop-up";

    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(probe()));
    pretendManager = XCreateSimpleWindow(probe(), DefaultRootWindow(probe()), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(probe(), XInternAtom(probe(), selection.c_str(), False), pretendManager, CurrentTime);
    // The selection must have its owner on the server before the host, on another connection,
    // shows the popup.
    XSync(probe(), False);
  }
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  UpdateAll();
  // The shadow has the popup's size, moved by five pixels to the right and down.
  const Window shadow = MappedWindowAt(RECT{155, 155, 255, 255});
  ASSERT_NE(shadow, 0u) << "a shadow window offset below and right of the pop-up";
  // In the shadow's coordinates the popup covers everything left of and above 95. (97, 10) lies in
  // the right strip, (10, 97) in the lower one, and (50, 50) under the popup, where the shape is
  // cut out.
  EXPECT_TRUE(ShapeHolds(shadow, 97, 10) && ShapeHolds(shadow, 10, 97) && !ShapeHolds(shadow, 50, 50))
      << "the strips the pop-up leaves uncovered";
  EXPECT_EQ(Longs(probe(), shadow, "_NET_WM_WINDOW_OPACITY"), std::vector<long>{long(90u * 0x01010101u)});
  // With a real manager, black at 90 of 255 over white comes to 165 in each channel, or 0xA5A5A5.
  const std::uint32_t shade = managerRuns ? Blend(0x000000, kWhite, 90) : 0x000000;
  // The manager may show the shadow before the pop-up's own pixels: wait for both.
  const std::vector<std::uint32_t> strip =
      ScreenshotOnce(RECT{148, 200, 258, 201}, [&](const std::vector<std::uint32_t>& shot) {
        // Counted from x 148, index 102 is x 250, the shadow's first visible column, index 106 is
        // x 254, its last, and index 107 is white again. Index 1 would be dark if the frame were
        // still there.
        return shot[1] == kWhite && shot[2] == 0xFF0000u && Near(shot[102], shade) && Near(shot[106], shade) &&
               shot[107] == kWhite;
      });
  EXPECT_EQ(strip[1], kWhite) << "no frame";
  EXPECT_EQ(strip[2], 0xFF0000u) << "the pop-up";
  EXPECT_TRUE(Near(strip[102], shade)) << "the shadow beside it: " << Hex(strip[102]);
  EXPECT_TRUE(Near(strip[106], shade)) << "its whole depth: " << Hex(strip[106]);
  EXPECT_EQ(strip[107], kWhite) << "past the shadow";
  // The point lies right of the popup but at y 152, above the shadow's top at 155.
  EXPECT_EQ(Screenshot(RECT{252, 152, 253, 153})[0], kWhite) << "the shadow starts below the top corner";
  ShowWindow(popup, SW_HIDE);
  UpdateAll();
  if (pretendManager) {
    // Destroying the window also gives up the selection, so later tests find no manager.
    XDestroyWindow(probe(), pretendManager);
    XSync(probe(), False);
  }
}

TEST_F(X11Test, CoveredPixelsComeBackFromTheBackBufferWithoutRepainting) {
  int paints = 0;
  HWND window = MakeWindow("Covered", WS_POPUP | WS_VISIBLE, 0, RECT{500, 100, 700, 250},
                           [&paints](HDC hdc, const RECT& client) {
                             ++paints;
                             Chequers(hdc, client);
                           });
  UpdateAll();
  const std::vector<std::uint32_t> before = Screenshot(RECT{500, 100, 700, 250});
  const int paintsBefore = paints;
  // Another client's window covers ours, then goes.
  XSetWindowAttributes attributes{};
  // With this flag the window is placed without a window manager having a say.
  attributes.override_redirect = True;
  attributes.background_pixel = 0xFF00FF;
  Window cover = XCreateWindow(probe(), DefaultRootWindow(probe()), 550, 120, 100, 100, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(probe(), cover);
  XSync(probe(), False);
  // The cover has to be seen on the screen first, or the later comparison would pass without
  // anything having been covered.
  EXPECT_NE(Screenshot(RECT{500, 100, 700, 250}), before);
  XDestroyWindow(probe(), cover);
  XSync(probe(), False);
  // The server has already removed the cover; this gives the host time to receive the exposure and
  // copy its pixels back.
  PumpFor(100);
  EXPECT_EQ(Screenshot(RECT{500, 100, 700, 250}), before);
  EXPECT_EQ(paints, paintsBefore) << "the window layer was not asked to paint again";
  (void)window;
}

TEST_F(X11Test, ScreenReadingAndTheOverlaySeeEveryWindow) {
  MakeWindow("Under", WS_POPUP | WS_VISIBLE, 0, RECT{100, 400, 300, 500}, Fill(RGB(10, 20, 30)));
  UpdateAll();
  auto read = x11().ReadScreen(RECT{90, 390, 310, 510});
  ASSERT_TRUE(read);
  // (50, 50) in the read area is (140, 440) on the screen, inside the window, whose RGB(10, 20,
  // 30) is 0x0A141E.
  EXPECT_EQ(read->Pixel(50, 50) & 0xFFFFFF, 0x0A141Eu);
  const std::vector<std::uint32_t> before = Screenshot(RECT{90, 390, 310, 510});

  // An opaque white bar over the window and the root beside it, then gone again.
  auto bar = platform::gdi::Surface::Create(200, 4, platform::gdi::PixelFormat::Bgra32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 200; ++x) bar->SetPixel(x, y, 0xFFFFFFFF);
  x11().DrawOverlay(bar, POINT{150, 450});
  const std::vector<std::uint32_t> covered = Screenshot(RECT{90, 390, 310, 510});
  // The area is 220 pixels wide and starts at (90, 390). Row 60, column 100 is the screen's (190,
  // 450), over the window; column 215 is x 305, past its right edge at 300 but still under the
  // bar, which ends at 350.
  EXPECT_EQ(covered[std::size_t(60) * 220 + 100], 0xFFFFFFu) << "over our window";
  EXPECT_EQ(covered[std::size_t(60) * 220 + 215], 0xFFFFFFu) << "over the root";
  // A null surface takes the overlay away, and the pixels beneath must come back.
  x11().DrawOverlay(nullptr, POINT{});
  EXPECT_EQ(Screenshot(RECT{90, 390, 310, 510}), before);
}

TEST_F(X11Test, ReadingTheScreenLeavesTheOverlayOutAndKeepsItShown) {
  MakeWindow("Under", WS_POPUP | WS_VISIBLE, 0, RECT{100, 400, 300, 500}, Fill(RGB(10, 20, 30)));
  UpdateAll();
  // Black on a bare server, a compositing manager's own background where one runs.
  const std::uint32_t root = Screenshot(RECT{305, 451, 306, 452})[0];
  auto bar = platform::gdi::Surface::Create(200, 4, platform::gdi::PixelFormat::Bgra32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 200; ++x) bar->SetPixel(x, y, 0xFF123456);
  x11().DrawOverlay(bar, POINT{150, 450});
  auto read = x11().ReadScreen(RECT{90, 390, 310, 510});
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Pixel(100, 61) & 0xFFFFFF, 0x0A141Eu) << "the window, not the bar over it";
  EXPECT_EQ(read->Pixel(215, 61) & 0xFFFFFF, root) << "the root, not the bar over it";
  // This screenshot comes after the read, so it would also catch a bar that was taken down for
  // reading and not put back.
  const std::vector<std::uint32_t> shown = Screenshot(RECT{90, 390, 310, 510});
  EXPECT_EQ(shown[std::size_t(61) * 220 + 100], 0x123456u) << "the bar is still shown, in its own colour";
  x11().DrawOverlay(nullptr, POINT{});
}

TEST_F(X11Test, AnInvertingDrawOnTheScreenDcIsUndoneByTheSameDrawAgain) {
  MakeWindow("Under", WS_POPUP | WS_VISIBLE, 0, RECT{100, 400, 300, 500}, Fill(RGB(10, 20, 30)));
  UpdateAll();
  const RECT area{90, 390, 310, 510};
  const std::vector<std::uint32_t> before = Screenshot(area);
  auto invertBar = [] {
    HDC screen = GetDC(nullptr);
    PatBlt(screen, 150, 440, 100, 6, DSTINVERT);
    ReleaseDC(nullptr, screen);
  };
  invertBar();
  const std::vector<std::uint32_t> inverted = Screenshot(area);
  // Row 52, column 100 is the screen's (190, 442), inside the bar. Each channel is taken from 255:
  // 0x0A, 0x14 and 0x1E become 0xF5, 0xEB and 0xE1.
  EXPECT_EQ(inverted[std::size_t(52) * 220 + 100], 0xF5EBE1u) << "the window's colour inverted";
  invertBar();
  EXPECT_EQ(Screenshot(area), before) << "a splitter's drag bar drawn twice leaves nothing behind";
}

TEST_F(X11Test, MonitorsAndWorkAreaFollowTheServer) {
  std::vector<platform::host::Monitor> monitors = x11().Monitors();
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_TRUE(monitors[0].primary);
  EXPECT_EQ(monitors[0].bounds.right, 1280);
  EXPECT_EQ(monitors[0].bounds.bottom, 1024);
  EXPECT_EQ(monitors[0].workArea.bottom, 1024) << "no window manager, no panels";

  // A panel manager announces a work area; the host hears of it and cuts the monitor to it.
  long area[4] = {0, 30, 1280, 954};
  XChangeProperty(probe(), DefaultRootWindow(probe()), XInternAtom(probe(), "_NET_WORKAREA", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(area), 4);
  XSync(probe(), False);
  PumpUntil([&] {
    monitors = x11().Monitors();
    return monitors[0].workArea.top == 30;
  });
  EXPECT_EQ(monitors[0].workArea.top, 30);
  EXPECT_EQ(monitors[0].workArea.bottom, 984);
  // The property stays on the root window until someone deletes it, and later tests would see a
  // smaller work area.
  XDeleteProperty(probe(), DefaultRootWindow(probe()), XInternAtom(probe(), "_NET_WORKAREA", False));
  XSync(probe(), False);
}

TEST_F(X11Test, StartUpChoosesX11WhenDisplayIsSetAndHeadlessOtherwise) {
  // The value is copied into a string, because the pointer from getenv may not outlive the changes
  // to the variable below.
  const std::string display = std::getenv("DISPLAY");
  platform::StartOptions options;
  options.host = platform::HostChoice::FromEnvironment;
  {
    // Each session lives in its own block, so it has ended before the environment changes and the
    // next one starts.
    auto session = platform::Start(options);
    ASSERT_TRUE(session);
    EXPECT_STREQ(session->host().Name(), "x11");
    EXPECT_TRUE(session->host().Interactive());
  }
  unsetenv("DISPLAY");
  {
    auto session = platform::Start(options);
    ASSERT_TRUE(session);
    EXPECT_STREQ(session->host().Name(), "headless");
  }
  setenv("DISPLAY", ":99999", 1);
  {
    auto session = platform::Start(options);
    EXPECT_FALSE(session) << "a display that cannot be opened is an error, not a silent headless run";
  }
  // The variable belongs to the whole process, so it is put back for the tests that run after this
  // one.
  setenv("DISPLAY", display.c_str(), 1);
}

}  // namespace
}  // namespace x11test
