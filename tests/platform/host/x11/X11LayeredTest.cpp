// Layered windows on X11: the host window is shaped by the colour key or by the pixels' alpha,
// so the key's pixels show what lies beneath and the pointer goes through them.
#include "X11Fixture.h"

#include "../../win32/gdi/GdiTestSupport.h"

#include <X11/extensions/shape.h>

#include "win32/Gdi.h"
#include "win32/Input.h"

namespace x11test {
namespace {

// Magenta, a colour the keyed window uses for nothing but its hole.
constexpr COLORREF kKey = RGB(255, 0, 255);

// Both windows cover the same rectangle and the keyed one is made second, so it lies on top.
// Whatever shows of the lower window, and any click that reaches it, has come through the hole.
TEST_F(X11Test, ColourKeyedPixelsShowWhatLiesBeneathAndLetThePointerThrough) {
  HWND back = MakeWindow("Beneath", WS_POPUP | WS_VISIBLE, 0, RECT{200, 300, 360, 420}, Fill(RGB(0, 0, 200)));
  UpdateAll();
  HWND front = MakeWindow("Keyed", WS_POPUP | WS_VISIBLE, WS_EX_LAYERED, RECT{200, 300, 360, 420},
                          [](HDC hdc, const RECT& client) {
                            HBRUSH yellow = CreateSolidBrush(RGB(240, 200, 0)), key = CreateSolidBrush(kKey);
                            FillRect(hdc, &client, yellow);
                            SelectObject(hdc, key);
                            // The default black pen would draw an outline round the ellipse, and
                            // those pixels would not match the key.
                            SelectObject(hdc, GetStockObject(NULL_PEN));
                            Ellipse(hdc, 40, 30, 120, 90);
                            DeleteObject(yellow);
                            DeleteObject(key);
                          });
  // With LWA_COLORKEY alone the 255 has no effect, as it is the alpha for LWA_ALPHA.
  ASSERT_TRUE(SetLayeredWindowAttributes(front, kKey, 255, LWA_COLORKEY));
  UpdateAll();
  const std::vector<std::uint32_t> pixels = Screenshot(RECT{200, 300, 360, 420});
  // The screenshot holds rows of 160 pixels as 0xRRGGBB. Index 60 * 160 + 80 is the ellipse's
  // centre, (80, 60), where the blue of 200 shows as 0x0000C8.
  EXPECT_EQ(pixels[60 * 160 + 80], 0x0000C8u) << "the key's pixels show the window beneath";
  EXPECT_EQ(pixels[10 * 160 + 10], 0xF0C800u);
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(probe(), XOf(front), ShapeBounding, &count, &ordering);
  // A plain window has one bounding rectangle. The ellipse's rows differ in width, so a shape that
  // follows it needs many.
  EXPECT_GT(count, 2) << "the shape follows the ellipse";
  if (rects) XFree(rects);
  // A click in the hole is the window beneath's.
  Tool({"xdotool", "mousemove", "--sync", "280", "360", "click", "1"});
  // Waits for either window, so a click that went to the wrong one is caught by the checks below
  // and not by a timeout.
  ASSERT_TRUE(PumpUntil([&] { return !Seen(back, WM_LBUTTONUP).empty() || !Seen(front, WM_LBUTTONUP).empty(); }));
  EXPECT_EQ(Seen(back, WM_LBUTTONDOWN).size(), 1u);
  EXPECT_TRUE(Seen(front, WM_LBUTTONDOWN).empty());
}

TEST_F(X11Test, PerPixelAlphaZeroIsNotShownAndLetsThePointerThrough) {
  HWND back = MakeWindow("Beneath", WS_POPUP | WS_VISIBLE, 0, RECT{400, 300, 560, 420}, Fill(RGB(0, 0, 200)));
  // The size and place given here are temporary: UpdateLayeredWindow below moves the window over
  // the other one and makes it 160 x 120.
  HWND front = MakeWindow("Alpha", WS_POPUP | WS_VISIBLE, WS_EX_LAYERED, RECT{0, 0, 10, 10}, Fill(RGB(0, 0, 0)));
  UpdateAll();
  // An opaque orange disc on fully transparent pixels, premultiplied.
  gditest::Canvas picture(160, 120);
  // The disc has radius 50 round (80, 60). Pixel (5, 5) gives 75 * 75 + 55 * 55 = 8650, which is
  // not below 2500, so it is transparent.
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x)
      picture.at(x, y) = (x - 80) * (x - 80) + (y - 60) * (y - 60) < 50 * 50 ? 0xFFFF8000u : 0u;
  HDC memory = picture.dc();
  const POINT at{400, 300}, from{0, 0};
  const SIZE size{160, 120};
  BLENDFUNCTION blend;
  blend.AlphaFormat = AC_SRC_ALPHA;
  ASSERT_TRUE(UpdateLayeredWindow(front, nullptr, &at, &size, memory, &from, 0, &blend, ULW_ALPHA));
  UpdateAll();
  const std::vector<std::uint32_t> shown = Screenshot(RECT{400, 300, 560, 420});
  EXPECT_EQ(shown[60 * 160 + 80], 0xFF8000u);
  EXPECT_EQ(shown[5 * 160 + 5], 0x0000C8u) << "alpha 0 shows the window beneath";
  // Screen point (405, 305) is the window's pixel (5, 5), outside the disc.
  Tool({"xdotool", "mousemove", "--sync", "405", "305", "click", "1"});
  ASSERT_TRUE(PumpUntil([&] { return !Seen(back, WM_LBUTTONUP).empty() || !Seen(front, WM_LBUTTONUP).empty(); }));
  EXPECT_EQ(Seen(back, WM_LBUTTONDOWN).size(), 1u);
  EXPECT_TRUE(Seen(front, WM_LBUTTONDOWN).empty());
}

}  // namespace
}  // namespace x11test
