// The drop shadow that the window layer draws under pop-ups whose class asks for one, where no
// compositing manager draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "WindowTestSupport.h"
#include "testsupport/GuiTest.h"

namespace wintest {
namespace dropshadow {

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
  // The grey level of a screen pixel (the shadow darkens white evenly).
  int GreyAt(int x, int y) { return int(host().CaptureScreen()->Pixel(x, y) & 0xFF); }

  HBRUSH white_ = nullptr, red_ = nullptr;
  std::unique_ptr<Recorder> back_, shadowed_, plain_;
};

TEST_F(DropShadow, APopupDarkensAStripAlongItsRightAndBottomEdgesFadingOutwards) {
  HWND popup = DropDown(Rect(50, 50, 150, 150));
  Show(popup);
  auto screen = host().CaptureScreen();
  EXPECT_EQ(screen->Pixel(100, 100) & 0xFFFFFF, 0xFF0000u) << "the pop-up itself is untouched";
  // Right of it, from its edge outwards, and below it.
  std::vector<int> right;
  for (int x = 150; x < 150 + 5; ++x) right.push_back(GreyAt(x, 100));
  EXPECT_LT(right.front(), 180) << "deepest next to the window";
  EXPECT_TRUE(std::is_sorted(right.begin(), right.end())) << "lighter outwards";
  EXPECT_LT(right.back(), 255);
  EXPECT_LT(GreyAt(100, 150), 180);
  const struct {
    int x, y;
    const char* where;
  } untouched[] = {{155, 100, "past the depth on the right"}, {100, 155, "past the depth below"},
                   {152, 52, "beside the top corner: the shadow starts lower"},
                   {52, 152, "below the left corner: the shadow starts further right"}};
  for (const auto& pixel : untouched) EXPECT_EQ(GreyAt(pixel.x, pixel.y), 255) << pixel.where;

  // It follows the window and goes with it.
  SetWindowPos(popup, nullptr, 100, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  host().PumpUntilIdle();
  EXPECT_EQ(GreyAt(150, 100), 255) << "nothing left where it was";
  EXPECT_LT(GreyAt(200, 170), 180);
  ShowWindow(popup, SW_HIDE);
  host().PumpUntilIdle();
  EXPECT_EQ(GreyAt(200, 170), 255);
  DestroyWindow(popup);
}

TEST_F(DropShadow, NoneOfItsOwnWhereACompositorDrawsShadowsOrTheClassAsksForNone) {
  host().SetComposited(true);
  HWND popup = DropDown(Rect(50, 50, 150, 150));
  Show(popup);
  EXPECT_EQ(GreyAt(150, 100), 255) << "the compositing manager draws it";
  ShowWindow(popup, SW_HIDE);
  host().SetComposited(false);
  HWND plain = plain_->Make("plain", WS_POPUP, Rect(50, 50, 150, 150), nullptr, WS_EX_TOOLWINDOW);
  Show(plain);
  EXPECT_EQ(GreyAt(150, 100), 255) << "a class without CS_DROPSHADOW";
  DestroyWindow(plain);
  DestroyWindow(popup);
}

}  // namespace dropshadow
}  // namespace wintest
