// The program's two uses of the Ex controls on one demo form, composed by the headless host: the
// recessed hint line in the light style blinking at 200/200, and the black frameless preview
// panel holding an image; the details pane and the framed panels beside them; the button row; the
// dock panel under the preview, and a panel dragged into it.
#include "ExDemoForm.h"
#include "ExGuiSupport.h"

namespace extest {
namespace {

class ExDemo : public ExGui {
 protected:
  // The composed colour at a control's client point.
  TColor At(const std::shared_ptr<platform::gdi::Surface>& pixels, TControl* control, int x, int y) {
    RECT window{};
    GetWindowRect(form_->Handle(), &window);
    const TPoint p = control->ClientToScreen(Point(x, y));
    return ctltest::PixelAt(pixels, p.x - window.left, p.y - window.top);
  }
  // A left-button drag by the pointer, each step handled before the next.
  void Drag(POINT from, POINT to) {
    input().MoveMouse(from);
    Pump();
    input().Press(from);
    Pump();
    input().MoveMouse(to);
    Pump();
    input().Release(to);
    Pump();
  }
  int CountIn(const std::shared_ptr<platform::gdi::Surface>& pixels, TControl* control, TColor color) {
    int count = 0;
    for (int y = 0; y < control->Height(); ++y) {
      for (int x = 0; x < control->Width(); ++x) count += At(pixels, control, x, y) == TColor(ColorToRGB(color));
    }
    return count;
  }
};

TEST_F(ExDemo, TheHintLineBlinksAndThePreviewShowsItsImageOnBlack) {
  MakeForm(800, 500);
  DemoControls demo = BuildDemoForm(form_.get(), form_.get());
  demo.hint->Font()->SetQuality(fqNonAntialiased);
  Pump();
  auto pixels = host().CaptureWindow(form_->Handle());

  // The preview: the picture's pixels at its place, black all around it.
  TBitmap picture;
  DrawPreviewPicture(picture);
  for (TPoint p : {Point(0, 0), Point(159, 0), Point(80, 45), Point(0, 89), Point(159, 89)}) {
    EXPECT_EQ(At(pixels, demo.image, p.x, p.y), picture.Canvas()->Pixels(p.x, p.y)) << p.x << "," << p.y;
  }
  for (TPoint p : {Point(5, 5), Point(19, 60), Point(181, 60), Point(100, 111), Point(demo.preview->Width() - 1, demo.dock->Top() - 1)}) {
    EXPECT_EQ(At(pixels, demo.preview, p.x, p.y), clBlack) << p.x << "," << p.y;
  }

  // The hint line in the light recessed style: the text and its highlight copy, no shadow copy.
  const int text = CountIn(pixels, demo.hint, clBlack);
  EXPECT_GT(text, 40);
  EXPECT_GT(CountIn(pixels, demo.hint, clBtnHighlight), text / 3);
  EXPECT_EQ(CountIn(pixels, demo.hint, clBtnShadow), 0);
  for (int y = 1; y < demo.hint->Height(); ++y) {
    for (int x = 1; x < demo.hint->Width(); ++x) {
      // Each highlight pixel lies one pixel right and down of a text pixel.
      if (At(pixels, demo.hint, x, y) != TColor(ColorToRGB(clBtnHighlight))) continue;
      EXPECT_EQ(At(pixels, demo.hint, x - 1, y - 1), clBlack) << x << "," << y;
    }
  }

  // 500 ms to the first tick (phase 0), 200 ms more to the blink colour, 200 ms back.
  host().AdvanceTime(700);
  Pump();
  pixels = host().CaptureWindow(form_->Handle());
  EXPECT_EQ(CountIn(pixels, demo.hint, clRed), text);
  EXPECT_EQ(CountIn(pixels, demo.hint, clBlack), 0);
  host().AdvanceTime(200);
  Pump();
  pixels = host().CaptureWindow(form_->Handle());
  EXPECT_EQ(CountIn(pixels, demo.hint, clBlack), text);

  // The details pane: its bar and hot spot on the left edge, the frames inside.
  const TRect spot = demo.details->HotSpotRect();
  EXPECT_EQ(At(pixels, demo.details, spot.left, spot.top), TColor(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(At(pixels, demo.details, spot.left + 1, spot.top + 1), TColor(ColorToRGB(clBtnHighlight)));
  TExPanel* lowered = demo.frames[fsLowered];
  EXPECT_EQ(At(pixels, lowered, 0, 0), TColor(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(At(pixels, lowered, 1, 1), TColor(ColorToRGB(cl3DDkShadow)));
  EXPECT_EQ(At(pixels, lowered, lowered->Width() - 1, lowered->Height() - 1), TColor(ColorToRGB(clBtnHighlight)));

  // The button row: the default button's frame ring, the down group member's dither, the flat ring.
  EXPECT_EQ(At(pixels, demo.ok, 0, 0), TColor(ColorToRGB(clWindowFrame)));
  EXPECT_NE(At(pixels, demo.cancel, 0, 0), TColor(ColorToRGB(clWindowFrame)));
  EXPECT_TRUE(demo.group[0]->Down());
  EXPECT_FALSE(demo.group[1]->Down());
  const TColor dot = ColorToRGB(clBtnFace) == ColorToRGB(clSilver) ? clGray : clSilver;
  EXPECT_GT(CountIn(pixels, demo.group[0], dot), 100);
  EXPECT_LT(CountIn(pixels, demo.group[1], dot), CountIn(pixels, demo.group[0], dot) / 4);
  EXPECT_EQ(At(pixels, demo.hot, 2, 0), TColor(ColorToRGB(DarkenBy(clBtnFace, 20))));
  EXPECT_EQ(At(pixels, demo.hot, 1, 1), TColor(ColorToRGB(DarkenBy(clBtnFace, 20))));
}

TEST_F(ExDemo, APanelDraggedIntoTheDockPanelDocksBesideTheDockedOne) {
  MakeForm(800, 500);
  DemoControls demo = BuildDemoForm(form_.get(), form_.get());
  Pump();
  constexpr int grab = TExPanelDockManager::kGrabberSize;
  // The job panel fills the dock panel below its size bar, its grabber on the left.
  const TRect inside = demo.dock->ClientRect();
  EXPECT_EQ(demo.job->Parent(), demo.dock);
  EXPECT_EQ(demo.job->BoundsRect(), Rect(inside.left + grab, inside.top, inside.right, inside.bottom));
  auto pixels = host().CaptureWindow(form_->Handle());
  EXPECT_EQ(At(pixels, demo.dock, inside.left + grab / 2, inside.bottom - 1), TColor(ColorToRGB(clInactiveCaption)));

  // Dragged by the pointer but let go over the preview, the queue panel only moves.
  const TPoint start = demo.queue->ClientToScreen(Point(30, 30));
  Drag(start, Point(start.x - 100, start.y + 10));
  EXPECT_EQ(demo.queue->Parent(), demo.preview);
  EXPECT_EQ(demo.queue->Left(), 320);
  EXPECT_EQ(demo.queue->Top(), 30);

  // Let go over the dock panel, it docks: the two share the panel side by side.
  Drag(demo.queue->ClientToScreen(Point(30, 30)), demo.dock->ClientToScreen(Point(200, 50)));
  ASSERT_EQ(demo.queue->Parent(), demo.dock);
  const int half = inside.left + (inside.right - inside.left) / 2;
  EXPECT_EQ(demo.job->BoundsRect(), Rect(inside.left + grab, inside.top, half, inside.bottom));
  EXPECT_EQ(demo.queue->BoundsRect(), Rect(half + grab, inside.top, inside.right, inside.bottom));
  pixels = host().CaptureWindow(form_->Handle());
  EXPECT_EQ(At(pixels, demo.dock, half + grab / 2, inside.bottom - 1), TColor(ColorToRGB(clInactiveCaption)));
}

}  // namespace
}  // namespace extest
