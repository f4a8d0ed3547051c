// Layered windows on the headless host: a colour key and per-pixel alpha decide which pixels
// show and where the pointer goes through to the window beneath.
#include <gtest/gtest.h>

#include "../win32/gdi/GdiTestSupport.h"
#include "WindowTestSupport.h"
#include "host/HeadlessInput.h"
#include "testsupport/GuiTest.h"
#include "win32/Input.h"

namespace wintest {
namespace layered {

constexpr std::uint32_t kGreen = 0x00FF00, kRed = 0xFF0000;
constexpr COLORREF kKey = RGB(255, 0, 255);

class Layered : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    testsupport::GuiTest::SetUp();
    green_ = CreateSolidBrush(RGB(0, 255, 0));
    red_ = CreateSolidBrush(RGB(255, 0, 0));
    key_ = CreateSolidBrush(kKey);
  }
  void TearDown() override {
    testsupport::GuiTest::TearDown();
    for (HBRUSH brush : {green_, red_, key_}) DeleteObject(brush);
  }
  std::uint32_t ScreenAt(int x, int y) { return host().CaptureScreen()->Pixel(x, y) & 0xFFFFFF; }
  HBRUSH green_ = nullptr, red_ = nullptr, key_ = nullptr;
};

// Paints one rectangle (after the background) and nothing else.
Recorder::Handler PaintOnly(HBRUSH brush, RECT rect) {
  return [brush, rect](HWND window, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(window, &paint);
    FillRect(hdc, &rect, brush);
    EndPaint(window, &paint);
    return 0;
  };
}

// The front window is red with a key-coloured hole at (10, 10)-(30, 30), over a green window.
TEST_F(Layered, ColourKeyPixelsAreNotShownAndLetThePointerThrough) {
  Recorder back(green_), front(red_);
  HWND under = back.Make("under", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100));
  HWND over = front.Make("over", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100), nullptr, WS_EX_LAYERED);
  front.handlers[WM_PAINT] = PaintOnly(key_, Rect(10, 10, 30, 30));
  host().PumpUntilIdle();
  EXPECT_EQ(ScreenAt(20, 20), 0xFF00FFu) << "before the key is set the hole shows its colour";
  EXPECT_EQ(WindowFromPoint(POINT{20, 20}), over);

  ASSERT_TRUE(SetLayeredWindowAttributes(over, kKey, 255, LWA_COLORKEY));
  host().PumpUntilIdle();
  EXPECT_EQ(ScreenAt(20, 20), kGreen);
  EXPECT_EQ(ScreenAt(50, 50), kRed);
  EXPECT_EQ(WindowFromPoint(POINT{20, 20}), under);
  EXPECT_EQ(WindowFromPoint(POINT{50, 50}), over);
  // Painting over the hole closes it: the shape follows the pixels.
  front.handlers[WM_PAINT] = PaintOnly(red_, Rect(10, 10, 20, 30));
  InvalidateRect(over, nullptr, FALSE);
  host().PumpUntilIdle();
  EXPECT_EQ(ScreenAt(15, 20), kRed);
  EXPECT_EQ(ScreenAt(25, 20), kGreen);
  EXPECT_EQ(WindowFromPoint(POINT{15, 20}), over);
  EXPECT_EQ(WindowFromPoint(POINT{25, 20}), under);
  // A click in the hole reaches the window beneath.
  platform::host::HeadlessInput input(host());
  back.Start();
  front.Start();
  input.Click(POINT{25, 20});
  host().PumpUntilIdle();
  auto pressed = [](const Recorder& rec) {
    for (const Seen& seen : rec.seen)
      if (seen.message == WM_LBUTTONDOWN) return true;
    return false;
  };
  EXPECT_TRUE(pressed(back));
  EXPECT_FALSE(pressed(front));
}

// Per-pixel alpha: the left half has alpha 0, the right half is premultiplied red at half alpha.
TEST_F(Layered, PerPixelAlphaBlendsAndAlphaZeroLetsThePointerThrough) {
  Recorder back(green_), front;
  HWND under = back.Make("under", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100));
  HWND over = front.Make("over", WS_POPUP | WS_VISIBLE, Rect(300, 300, 310, 310), nullptr, WS_EX_LAYERED);
  gditest::Canvas picture(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) picture.at(x, y) = x < 50 ? 0u : 0x80800000u;
  HDC memory = picture.dc();
  const POINT at{0, 0}, from{0, 0};
  const SIZE size{100, 100};
  BLENDFUNCTION blend;
  blend.AlphaFormat = AC_SRC_ALPHA;
  ASSERT_TRUE(UpdateLayeredWindow(over, nullptr, &at, &size, memory, &from, 0, &blend, ULW_ALPHA));
  RECT placed;
  GetWindowRect(over, &placed);
  EXPECT_EQ(placed, Rect(0, 0, 100, 100));
  host().PumpUntilIdle();
  EXPECT_EQ(ScreenAt(20, 50), kGreen);
  const std::uint32_t mixed = ScreenAt(70, 50);
  EXPECT_NEAR(int(mixed >> 16), 0x80, 2);
  EXPECT_NEAR(int((mixed >> 8) & 0xFF), 0x7F, 2) << "half of the green beneath";
  EXPECT_EQ(mixed & 0xFF, 0u);
  EXPECT_EQ(WindowFromPoint(POINT{20, 50}), under);
  EXPECT_EQ(WindowFromPoint(POINT{70, 50}), over);
  // Not layered: refused.
  EXPECT_FALSE(UpdateLayeredWindow(under, nullptr, nullptr, nullptr, memory, &from, 0, &blend, ULW_ALPHA));
}

}  // namespace layered
}  // namespace wintest
