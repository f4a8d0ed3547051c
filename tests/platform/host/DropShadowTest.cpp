// The drop shadow that the window layer builds under pop-ups whose class asks for one: translucent
// where a compositing manager blends it, a plain dark frame where none runs.
#include <gtest/gtest.h>

#include <memory>

#include "WindowTestSupport.h"
#include "testsupport/GuiTest.h"

namespace wintest {
namespace dropshadow {

constexpr std::uint32_t kWhite = 0xFFFFFFu, kRed = 0xFF0000u, kFrame = 0x404040u;

// A screen pixel's expected colour, and where it lies in words.
struct ScreenPixel {
  int x, y;
  std::uint32_t colour;
  const char* where;
};

class DropShadow : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    testsupport::GuiTest::SetUp();
    white_ = CreateSolidBrush(RGB(255, 255, 255));
    red_ = CreateSolidBrush(RGB(255, 0, 0));
    back_ = std::make_unique<Recorder>(white_);
    shadowed_ = std::make_unique<Recorder>(red_, CS_DROPSHADOW);
    plain_ = std::make_unique<Recorder>(red_);
    back_->Make("under", WS_POPUP | WS_VISIBLE, Rect(0, 0, 300, 300));
  }
  void TearDown() override {
    plain_.reset();
    shadowed_.reset();
    back_.reset();
    testsupport::GuiTest::TearDown();
    for (HBRUSH brush : {white_, red_}) DeleteObject(brush);
  }
  // A drop-down as the lists make it: a tool pop-up of a class with CS_DROPSHADOW.
  HWND DropDown(RECT rect) { return shadowed_->Make("drop-down", WS_POPUP, rect, nullptr, WS_EX_TOOLWINDOW); }
  void Show(HWND window) {
    ShowWindow(window, SW_SHOWNOACTIVATE);
    host().PumpUntilIdle();
  }
  std::uint32_t At(int x, int y) { return host().CaptureScreen()->Pixel(x, y) & 0xFFFFFF; }

  HBRUSH white_ = nullptr, red_ = nullptr;
  std::unique_ptr<Recorder> back_, shadowed_, plain_;
};

TEST_F(DropShadow, WithoutACompositorAPopupGetsAPlainDarkFrameThatFollowsIt) {
  HWND popup = DropDown(Rect(50, 50, 150, 150));
  Show(popup);
  const ScreenPixel pixels[] = {{100, 100, kRed, "the pop-up itself"},      {50, 50, kRed, "its own corner"},
                {49, 100, kFrame, "left of it"},            {150, 100, kFrame, "right of it"},
                {100, 49, kFrame, "above it"},              {100, 150, kFrame, "below it"},
                {49, 49, kFrame, "the top left corner"},    {150, 150, kFrame, "the bottom right corner"},
                {48, 100, kWhite, "one pixel further left"}, {151, 100, kWhite, "one pixel further right"},
                {100, 151, kWhite, "one pixel further down"}};
  for (const auto& pixel : pixels) EXPECT_EQ(At(pixel.x, pixel.y), pixel.colour) << pixel.where;

  // It follows the window and goes with it.
  SetWindowPos(popup, nullptr, 100, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  host().PumpUntilIdle();
  EXPECT_EQ(At(150, 100), kWhite) << "nothing left where it was";
  EXPECT_EQ(At(200, 170), kFrame);
  EXPECT_EQ(At(99, 170), kFrame);
  ShowWindow(popup, SW_HIDE);
  host().PumpUntilIdle();
  EXPECT_EQ(At(200, 170), kWhite);
  DestroyWindow(popup);
}

TEST_F(DropShadow, WithACompositorItIsATranslucentShadowBelowAndRightThatLetsWhatIsBeneathShow) {
  host().SetComposited(true);
  HWND popup = DropDown(Rect(50, 50, 150, 150));
  Show(popup);
  const std::uint32_t shade = At(150, 100);
  EXPECT_EQ(shade & 0xFF, (shade >> 8) & 0xFF) << "white darkened evenly";
  EXPECT_GT(shade & 0xFF, 0x40u) << "translucent: what lies beneath shows through";
  EXPECT_LT(shade & 0xFF, 0xE0u) << "but darkened";
  const ScreenPixel pixels[] = {{154, 100, shade, "the whole depth beside it"}, {100, 154, shade, "the whole depth below it"},
                {155, 100, kWhite, "past the depth on the right"}, {100, 155, kWhite, "past the depth below"},
                {49, 100, kWhite, "no frame on the left"},        {100, 49, kWhite, "nor above"},
                {152, 52, kWhite, "beside the top corner: the shadow starts lower"},
                {52, 152, kWhite, "below the left corner: the shadow starts further right"}};
  for (const auto& pixel : pixels) EXPECT_EQ(At(pixel.x, pixel.y), pixel.colour) << pixel.where;

  // The compositor going away turns it into the frame as soon as the pop-up moves or shows again.
  host().SetComposited(false);
  ShowWindow(popup, SW_HIDE);
  Show(popup);
  EXPECT_EQ(At(150, 100), kFrame);
  EXPECT_EQ(At(152, 100), kWhite);
  DestroyWindow(popup);
}

TEST_F(DropShadow, AClassThatAsksForNoneGetsNeitherFrameNorShadow) {
  for (const bool composited : {false, true}) {
    host().SetComposited(composited);
    HWND plain = plain_->Make("plain", WS_POPUP, Rect(50, 50, 150, 150), nullptr, WS_EX_TOOLWINDOW);
    Show(plain);
    EXPECT_EQ(At(150, 100), kWhite) << "composited " << composited;
    EXPECT_EQ(At(152, 100), kWhite) << "composited " << composited;
    DestroyWindow(plain);
  }
}

}  // namespace dropshadow
}  // namespace wintest
