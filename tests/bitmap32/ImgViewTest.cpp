// The scrolling image view on the headless host: offsets from the bars with and without centring,
// the bars' ranges, scrolling to the centre after a bitmap resize, and the corner with or without
// the size grip.
#include <gtest/gtest.h>

#include <string>

#include "ControlTestSupport.h"
#include "bitmap32/ImgView.h"
#include "vcl/ExtCtrls.h"

namespace bmp32test {
namespace {

using namespace Bmp32;

// Reads the protected DrawEnabled of any bar through a member pointer (a cast to a class the bar
// is not would be undefined).
class ProbeRangeBarView : public TArrowBar {
 public:
  static bool DrawEnabledOf(TArrowBar* bar) { return (bar->*(&ProbeRangeBarView::DrawEnabled))(); }
};

std::string Text(const TRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

bool Live(TCustomRangeBar* bar) { return ProbeRangeBarView::DrawEnabledOf(bar); }

class ImageView : public ControlTest {
 protected:
  // A view whose viewport is 300 x 200 beside 16-pixel bars.
  TImgView32* View(TWinControl* parent = nullptr) {
    auto* view = Place<TImgView32>(0, 0, 316, 216, parent);
    view->ScrollBars()->SetSize(16);
    host().PumpUntilIdle();
    return view;
  }
};

TEST_F(ImageView, SmallBitmapIsCentredAndTheBarsAreDisabled) {
  TImgView32* view = View();
  EXPECT_EQ(Text(view->GetViewportRect()), Text(TRect{0, 0, 300, 200}));
  view->Bitmap()->SetSize(100, 100);
  EXPECT_EQ(view->OffsetHorz(), 100.0f);
  EXPECT_EQ(view->OffsetVert(), 50.0f);
  EXPECT_EQ(view->HorScroll()->Range(), 100);
  EXPECT_EQ(view->VerScroll()->Range(), 100);
  EXPECT_FALSE(Live(view->HorScroll()));
  EXPECT_FALSE(Live(view->VerScroll()));
  EXPECT_EQ(Text(view->HorScroll()->BoundsRect()), Text(TRect{0, 200, 300, 216}));
  EXPECT_EQ(Text(view->VerScroll()->BoundsRect()), Text(TRect{300, 0, 316, 200}));
}

TEST_F(ImageView, LargeBitmapScrollsToItsCentreAfterAResize) {
  TImgView32* view = View();
  int scrolls = 0;
  view->OnScroll = [&scrolls](TObject*) { ++scrolls; };
  view->SetScale(4);
  view->Bitmap()->SetSize(100, 100);  // 400 x 400 shown
  EXPECT_TRUE(Live(view->HorScroll()));
  EXPECT_TRUE(Live(view->VerScroll()));
  EXPECT_EQ(view->HorScroll()->Position(), 50.0f);   // 4 x 50 - 150
  EXPECT_EQ(view->VerScroll()->Position(), 100.0f);  // 4 x 50 - 100
  EXPECT_EQ(view->OffsetHorz(), -50.0f);
  EXPECT_EQ(view->OffsetVert(), -100.0f);
  EXPECT_EQ(scrolls, 0) << "the view moving its own bars is no scroll by the user";

  // A bar moved from outside the view (the wheel, say) moves the image too.
  view->HorScroll()->SetPosition(80);
  EXPECT_EQ(view->OffsetHorz(), -80.0f);
  EXPECT_EQ(scrolls, 1);
  const TPoint origin = view->ControlToBitmap(TPoint{0, 0});
  EXPECT_EQ(origin.x, 20);
  EXPECT_EQ(origin.y, 25);
}

TEST_F(ImageView, WithoutCentringTheOffsetsAreTheNegatedPositions) {
  TImgView32* view = View();
  view->SetCentered(false);
  view->Bitmap()->SetSize(50, 40);
  EXPECT_EQ(view->OffsetHorz(), 0.0f) << "a small bitmap sits at the top left";
  EXPECT_EQ(view->OffsetVert(), 0.0f);
  view->Bitmap()->SetSize(500, 300);
  EXPECT_EQ(view->HorScroll()->Position(), 0.0f);
  view->Scroll(30, 20);
  EXPECT_EQ(view->OffsetHorz(), -view->HorScroll()->Position());
  EXPECT_EQ(view->OffsetVert(), -view->VerScroll()->Position());
  EXPECT_EQ(view->OffsetHorz(), -30.0f);
  view->Scroll(1000, 1000);
  EXPECT_EQ(view->OffsetHorz(), -200.0f) << "kept inside the range";
  EXPECT_EQ(view->OffsetVert(), -100.0f);
  view->ScrollToCenter(250, 150);
  EXPECT_EQ(view->OffsetHorz(), -100.0f);
  EXPECT_EQ(view->OffsetVert(), -50.0f);
}

// The wheel scrolls the picture: over a bar of the view that was clicked, by the bar's own wheel
// step, and over the picture itself once a click focused the view, down for a step towards the
// user as every scrolled view does.
TEST_F(ImageView, TheWheelScrollsThePictureOverABarAndOverTheView) {
  TImgView32* view = View();
  view->SetTabStop(true);
  view->SetScale(4);
  view->Bitmap()->SetSize(100, 100);  // 400 x 400 shown, scrolled to 50, 100
  PumpedInput input(host());
  const auto screen = [&](TControl* control, int x, int y) {
    const TPoint p = control->ClientToScreen(TPoint{x, y});
    return POINT{p.x, p.y};
  };
  TCustomRangeBar* vertical = view->VerScroll();
  input.Press(screen(vertical, 8, 100));
  input.Release(screen(vertical, 8, 100));
  ASSERT_TRUE(vertical->Focused());
  const float afterClick = vertical->Position();
  input.Wheel(screen(vertical, 8, 100), 1);
  EXPECT_EQ(vertical->Position(), afterClick + 8) << "the bar's wheel step";
  EXPECT_EQ(view->OffsetVert(), -vertical->Position()) << "the picture follows the bar";

  input.Click(screen(view, 150, 100));
  ASSERT_TRUE(view->Focused());
  const float before = vertical->Position();
  const float horizontal = view->HorScroll()->Position();
  input.Wheel(screen(view, 150, 100), -2);
  EXPECT_EQ(vertical->Position(), before + 16);
  EXPECT_EQ(view->OffsetVert(), -vertical->Position());
  EXPECT_EQ(view->HorScroll()->Position(), horizontal);
  input.Wheel(screen(view, 150, 100), 1);
  EXPECT_EQ(vertical->Position(), before + 8);
}

TEST_F(ImageView, CornerShowsTheGripOnlyWhereItSizesTheForm) {
  // Inside a panel that is not client-aligned the automatic grip stays away.
  auto* panel = Place<TPanel>(0, 0, 400, 300);
  panel->SetBevelOuter(bvNone);
  TImgView32* view = View(panel);
  view->SetAlign(alClient);
  view->Bitmap()->SetSize(10, 10);
  host().PumpUntilIdle();
  EXPECT_FALSE(view->IsSizeGripVisible());
  const auto corner = [&] {
    view->Repaint();
    host().PumpUntilIdle();
    auto shot = host().CaptureWindow(view->Handle());
    const int w = view->Width(), h = view->Height();
    int face = 0, other = 0;
    for (int y = h - 16; y < h; ++y) {
      for (int x = w - 16; x < w; ++x) ((shot->Pixel(x, y) & 0xFFFFFF) == Rgb(clBtnFace) ? face : other)++;
    }
    return std::make_pair(face, other);
  };
  EXPECT_EQ(corner(), std::make_pair(256, 0));

  panel->SetAlign(alClient);
  host().PumpUntilIdle();
  EXPECT_TRUE(view->IsSizeGripVisible()) << "client-aligned all the way up to the form";
  EXPECT_GT(corner().second, 0);

  view->SetSizeGrip(sgNone);
  EXPECT_EQ(corner(), std::make_pair(256, 0));
  view->SetSizeGrip(sgAlways);
  panel->SetAlign(alNone);
  EXPECT_GT(corner().second, 0);

  // A parent chain without a form hides the automatic grip.
  TImgView32 loose(nullptr);
  loose.SetAlign(alClient);
  EXPECT_FALSE(loose.IsSizeGripVisible());
}

TEST_F(ImageView, GripSetsTheSizingCursorOnlyWhileThePointerIsOverIt) {
  TImgView32* view = View();
  view->SetSizeGrip(sgAlways);
  PumpedInput input(host());
  const auto at = [&](int x, int y) {
    const TPoint p = view->ClientToScreen(TPoint{x, y});
    return POINT{p.x, p.y};
  };
  input.MoveMouse(at(100, 100));
  EXPECT_EQ(Screen->Cursor(), crDefault);
  input.MoveMouse(at(308, 208));
  EXPECT_EQ(Screen->Cursor(), crSizeNWSE);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZENWSE)) << "the pointer shows the diagonal arrow";
  input.MoveMouse(at(100, 100));
  EXPECT_EQ(Screen->Cursor(), crDefault) << "the screen cursor goes back once the pointer left the grip";
}

TEST_F(ImageView, ScrollPropertiesReachBothBars) {
  TImgView32* view = View();
  view->ScrollBars()->SetIncrement(20);
  EXPECT_EQ(view->HorScroll()->Increment(), 20);
  EXPECT_EQ(view->VerScroll()->Increment(), 20);
  view->ScrollBars()->SetStyle(rbsMac);
  EXPECT_EQ(view->VerScroll()->Style(), rbsMac);

  TImgView32* other = Place<TImgView32>(0, 230, 200, 100);
  other->SetScrollBars(view->ScrollBars());
  EXPECT_EQ(other->ScrollBars()->Size(), 16);
  EXPECT_EQ(other->VerScroll()->Increment(), 20);
  EXPECT_EQ(other->HorScroll()->Style(), rbsMac);
  EXPECT_NE(other->ScrollBars(), view->ScrollBars()) << "copied, not shared";
  EXPECT_EQ(Text(other->GetViewportRect()), Text(TRect{0, 0, 184, 84}));
}

}  // namespace
}  // namespace bmp32test
