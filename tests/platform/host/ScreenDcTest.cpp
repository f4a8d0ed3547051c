// The screen's device context on the headless host: it reads what the host composed, and an
// inverting draw on it shows above the windows until a second one undoes it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <string>

#include "WindowTestSupport.h"
#include "host/HeadlessHost.h"
#include "testsupport/GuiTest.h"
#include "win32/DeviceContext.h"

namespace wintest {
namespace screendc {

namespace gdi = platform::gdi;

// The same colours appear below as pixels, with red and blue swapped: kBlue is 0xFF0000 as a
// COLORREF and 0x0000FF as a pixel. GetPixel results compare with the first kind, Colour() results
// with the second.
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kOrange = RGB(255, 128, 0);
constexpr std::uint32_t kBluePixel = 0x0000FF, kOrangePixel = 0xFF8000;

// Drops the top byte, so two pixels that differ just there count as equal.
std::uint32_t Colour(const gdi::Surface& surface, int x, int y) { return surface.Pixel(x, y) & 0xFFFFFF; }

// Points compare as pairs in expectations.
std::pair<LONG, LONG> At(POINT point) { return {point.x, point.y}; }
std::pair<LONG, LONG> At(LONG x, LONG y) { return {x, y}; }

// The first pixel where the colours of two same-sized surfaces differ, as text; empty when none.
std::string FirstColourDifference(const gdi::Surface& a, const gdi::Surface& b, int dx = 0, int dy = 0) {
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const int bx = x + dx, by = y + dy;
      // Points that fall outside b are skipped, not reported. An empty result therefore speaks for
      // the overlap alone, and sizes that matter must be checked separately.
      if (bx < 0 || by < 0 || bx >= b.width() || by >= b.height()) continue;
      if (Colour(a, x, y) != Colour(b, bx, by))
        return "at (" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(Colour(a, x, y)) +
               " vs " + std::to_string(Colour(b, bx, by));
    }
  }
  return {};
}

// Holds the brushes and the two test windows. Tests call ShowTwoWindows() themselves when they
// need something on the screen.
class ScreenDc : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    testsupport::GuiTest::SetUp();
    blue_ = CreateSolidBrush(kBlue);
    orange_ = CreateSolidBrush(kOrange);
  }
  void TearDown() override {
    // The windows' paint handler uses both brushes, so the Recorder goes before they are deleted.
    windows_.reset();
    DeleteObject(blue_);
    DeleteObject(orange_);
    testsupport::GuiTest::TearDown();
  }

  // A blue window at (100, 100)-(300, 250) under an orange one cut to an ellipse at
  // (200, 150)-(400, 350).
  void ShowTwoWindows() {
    // Kept in a member so that the windows outlive this helper and stay up until TearDown.
    windows_ = std::make_unique<Recorder>();
    windows_->handlers[WM_PAINT] = [this](HWND window, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
      PAINTSTRUCT paint;
      HDC hdc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      // The handler serves both windows and picks the colour by handle, reading round_ at paint
      // time through this.
      FillRect(hdc, &client, window == round_ ? orange_ : blue_);
      EndPaint(window, &paint);
      return 0;
    };
    square_ = windows_->Make("square", WS_POPUP | WS_VISIBLE, Rect(100, 100, 300, 250));
    // Created hidden so that the region is in place before the window first shows; its full
    // rectangle never reaches the screen.
    round_ = windows_->Make("round", WS_POPUP, Rect(200, 150, 400, 350));
    // The region is in window coordinates, so (0, 0)-(200, 200) fills the window's box. The system
    // owns the region after this call, so it must not be deleted here.
    SetWindowRgn(round_, CreateEllipticRgn(0, 0, 200, 200), FALSE);
    ShowWindow(round_, SW_SHOW);
    host().PumpUntilIdle();
  }

  // Gives the pixels behind a DC for direct comparison, or null when the handle has no device
  // context.
  static std::shared_ptr<gdi::Surface> SurfaceOf(HDC hdc) {
    auto dc = gdi::DeviceContextFromHandle(hdc);
    return dc ? dc->surface() : nullptr;
  }

  HWND square_ = nullptr;
  HWND round_ = nullptr;

 private:
  std::unique_ptr<Recorder> windows_;
  HBRUSH blue_ = nullptr;
  HBRUSH orange_ = nullptr;
};

TEST_F(ScreenDc, ReadsWhatTheHostComposedWindowsWithTheirRegions) {
  ShowTwoWindows();
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  auto pixels = SurfaceOf(screen);
  ASSERT_TRUE(pixels);
  auto composed = host().CaptureScreen();
  // The comparison below skips points outside the second surface, so equal sizes have to be
  // established first.
  ASSERT_EQ(pixels->width(), composed->width());
  ASSERT_EQ(pixels->height(), composed->height());
  EXPECT_EQ(FirstColourDifference(*pixels, *composed), "");
  EXPECT_EQ(GetPixel(screen, 150, 120), kBlue);
  // This is the ellipse's centre and also the first point past the square's right and bottom
  // edges, so nothing but the round window can colour it.
  EXPECT_EQ(GetPixel(screen, 300, 250), kOrange);
  EXPECT_EQ(Colour(*composed, 300, 250), kOrangePixel);
  // (5, 5) in the round window's box is about 134 pixels from its centre, beyond the radius of
  // 100, but still within the square.
  EXPECT_EQ(GetPixel(screen, 205, 155), kBlue) << "outside the ellipse the window below shows";
  // The opposite corner of the box is just as far out, and the square does not reach it, so the
  // empty screen's black shows.
  EXPECT_EQ(GetPixel(screen, 395, 345), RGB(0, 0, 0)) << "nor does the ellipse's box hide the screen";
  EXPECT_EQ(WindowFromDC(screen), nullptr);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  EXPECT_FALSE(host().overlay()) << "reading alone shows nothing above the windows";
}

// One inverting draw on the screen DC, as a splitter draws its drag bar over (180, 140)-(260, 200).
struct InvertingDraw {
  const char* name;
  // Called twice with the same effect expected to cancel, so it must invert each pixel of the bar
  // once and leave the DC's state as it found it.
  std::function<void(HDC)> draw;
};

class ScreenDcInverting : public ScreenDc, public ::testing::WithParamInterface<InvertingDraw> {};

// 80 by 60 pixels, lying wholly over the square and partly over the ellipse, so both window
// colours are inverted.
const RECT kBar{180, 140, 260, 200};

TEST_P(ScreenDcInverting, ShowsAboveTheWindowsAndASecondDrawRestoresTheScreenExactly) {
  ShowTwoWindows();
  auto before = host().CaptureScreen();
  const std::uint32_t under = Colour(*before, 200, 170);

  // The first draw goes through the desktop window's DC and the second through GetDC(nullptr);
  // both have to reach the same screen.
  HDC screen = GetDC(GetDesktopWindow());
  ASSERT_NE(screen, nullptr);
  GetParam().draw(screen);
  ReleaseDC(GetDesktopWindow(), screen);

  auto shown = host().CaptureScreen();
  for (int y = 0; y < shown->height(); ++y) {
    for (int x = 0; x < shown->width(); ++x) {
      const bool inBar = x >= kBar.left && x < kBar.right && y >= kBar.top && y < kBar.bottom;
      // Blue 0x0000FF becomes 0xFFFF00; the mask removes the high bits that ~ sets. Outside the
      // bar the pixel must be unchanged. Right and bottom edges are exclusive, so x = 259 is in
      // the bar and x = 260 is not.
      const std::uint32_t expected = inBar ? ~Colour(*before, x, y) & 0xFFFFFF : Colour(*before, x, y);
      ASSERT_EQ(Colour(*shown, x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(Colour(*shown, 200, 170), ~under & 0xFFFFFF);
  // The host keeps it as an overlay cut to the bar; the windows' pixels are untouched.
  ASSERT_TRUE(host().overlay());
  EXPECT_EQ(At(host().overlayAt()), At(kBar.left, kBar.top));
  EXPECT_EQ(host().overlay()->width(), kBar.right - kBar.left);
  EXPECT_EQ(host().overlay()->height(), kBar.bottom - kBar.top);
  // ReadScreen leaves the overlay out, so it still matches the earlier capture while CaptureScreen
  // shows the bar.
  EXPECT_EQ(FirstColourDifference(*host().ReadScreen(RECT{0, 0, 1024, 768}), *before), "");
  // The square's corner is at (100, 100), so its own (100, 70) is screen (200, 170), a point
  // inside the bar.
  EXPECT_EQ(Colour(*host().CaptureWindow(square_), 100, 70), Colour(*before, 200, 170));

  // The second identical draw reads the bar from the screen and turns it back.
  screen = GetDC(nullptr);
  EXPECT_EQ(GetPixel(screen, 200, 170) & 0xFFFFFF, gdi::ColorrefFromPixel(~under & 0xFFFFFF));
  GetParam().draw(screen);
  ReleaseDC(nullptr, screen);
  auto after = host().CaptureScreen();
  ASSERT_EQ(after->sizeInBytes(), before->sizeInBytes());
  // Compares whole pixels, including the top byte that Colour() masks off. If just that byte
  // differs, the check fails with an empty difference text.
  EXPECT_EQ(std::memcmp(after->bits(), before->bits(), before->sizeInBytes()), 0)
      << FirstColourDifference(*after, *before);
  EXPECT_FALSE(host().overlay());
}

INSTANTIATE_TEST_SUITE_P(
    Draws, ScreenDcInverting,
    ::testing::Values(InvertingDraw{"PatBltDstInvert",
                                    [](HDC hdc) {
                                      // DSTINVERT uses no brush, so whatever is selected in the DC
                                      // does not matter.
                                      PatBlt(hdc, kBar.left, kBar.top, kBar.right - kBar.left,
                                             kBar.bottom - kBar.top, DSTINVERT);
                                    }},
                      // A pen as wide as the bar, square ends, drawn with R2_NOT along its middle row.
                      InvertingDraw{"NotPenLine",
                                    [](HDC hdc) {
                                      // R2_NOT inverts the destination and ignores the pen's
                                      // colour, so black here has no effect on the result.
                                      HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
                                      HGDIOBJ old = SelectObject(hdc, pen);
                                      const int previous = SetROP2(hdc, R2_NOT);
                                      // One line per row from 140 to 199. LineTo leaves out its
                                      // end point, so a row covers x = 180 to 259, and no pixel is
                                      // inverted twice, which would cancel it.
                                      for (int y = kBar.top; y < kBar.bottom; ++y) {
                                        MoveToEx(hdc, kBar.left, y, nullptr);
                                        LineTo(hdc, kBar.right, y);
                                      }
                                      SetROP2(hdc, previous);
                                      // The pen must be out of the DC before it can be deleted.
                                      SelectObject(hdc, old);
                                      DeleteObject(pen);
                                    }}),
    [](const ::testing::TestParamInfo<InvertingDraw>& info) { return std::string(info.param.name); });

TEST_F(ScreenDc, ADragBarMovesWhileTheDcIsHeldEachPresentShowingWhereItIs) {
  ShowTwoWindows();
  auto before = host().CaptureScreen();
  HDC screen = GetDC(nullptr);
  PatBlt(screen, 150, 120, 4, 100, DSTINVERT);
  // The DC is still held, so this present, not ReleaseDC, has to bring the bar up.
  platform::PresentWindows();
  ASSERT_TRUE(host().overlay()) << "presenting shows the bar before the DC is released";
  EXPECT_EQ(At(host().overlayAt()), At(150, 120));
  // The move: erase the bar where it was, draw it at the new place.
  PatBlt(screen, 150, 120, 4, 100, DSTINVERT);
  // The old bar covers x = 150 to 153 and the new one 170 to 173. They do not overlap, so (151,
  // 150) must be back to normal and (171, 150) inverted.
  PatBlt(screen, 170, 120, 4, 100, DSTINVERT);
  auto moved = host().CaptureScreen();  // presents too
  EXPECT_EQ(At(host().overlayAt()), At(170, 120));
  EXPECT_EQ(Colour(*moved, 151, 150), Colour(*before, 151, 150));
  EXPECT_EQ(Colour(*moved, 171, 150), ~Colour(*before, 171, 150) & 0xFFFFFF);
  // Erases the bar at its last place, which leaves nothing inverted, so the overlay must be gone
  // after the release.
  PatBlt(screen, 170, 120, 4, 100, DSTINVERT);
  ReleaseDC(nullptr, screen);
  EXPECT_FALSE(host().overlay());
  EXPECT_EQ(FirstColourDifference(*host().CaptureScreen(), *before), "");
}

TEST_F(ScreenDc, AnotherHostStartsWithoutTheOverlayOfTheLast) {
  ShowTwoWindows();
  HDC screen = GetDC(nullptr);
  PatBlt(screen, 150, 120, 20, 20, DSTINVERT);
  ReleaseDC(nullptr, screen);
  ASSERT_TRUE(host().overlay());

  platform::host::HeadlessHost other;
  // From here the screen DC belongs to the other host, while host() still means the fixture's.
  platform::host::Host* previous = platform::SetHost(&other);
  screen = GetDC(nullptr);
  // Within the bar drawn on the first host, where blue was inverted; black shows that neither the
  // windows nor the bar came along.
  EXPECT_EQ(GetPixel(screen, 155, 125), RGB(0, 0, 0)) << "the other host shows no window and no bar";
  ReleaseDC(nullptr, screen);
  EXPECT_FALSE(other.overlay());
  // The other host is a local that dies with this test, so the previous one must be back before
  // then and before TearDown.
  platform::SetHost(previous);
}

// A screen with a monitor left of the primary one: device coordinates stay screen coordinates.
class ScreenDcLeftMonitor : public ScreenDc {
 protected:
  // The screen now begins at x = -300. If DC coordinates counted from the left monitor's edge,
  // screen x = 100 would be 400, and the checks on the square would miss it.
  platform::host::HeadlessConfig config() const override {
    platform::host::HeadlessConfig config;
    platform::host::Monitor left, primary;
    left.bounds = left.workArea = RECT{-300, 0, 0, 768};
    primary.bounds = primary.workArea = RECT{0, 0, 1024, 768};
    primary.primary = true;
    config.monitors = {primary, left};
    return config;
  }
};

TEST_F(ScreenDcLeftMonitor, DeviceCoordinatesAreScreenCoordinates) {
  ShowTwoWindows();
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetPixel(screen, 150, 120), kBlue);
  // One pixel left of the square, so a shift of a single pixel to the left would already show
  // blue.
  EXPECT_EQ(GetPixel(screen, 99, 120), RGB(0, 0, 0));
  PatBlt(screen, 100, 100, 10, 10, DSTINVERT);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(At(host().overlayAt()), At(100, 100));
  // The capture is indexed from the primary monitor's corner as well: its pixel (105, 105) is the
  // middle of the inverted block at (100, 100)-(110, 110).
  EXPECT_EQ(Colour(*host().CaptureScreen(), 105, 105), ~kBluePixel & 0xFFFFFF);
}

}  // namespace screendc
}  // namespace wintest
