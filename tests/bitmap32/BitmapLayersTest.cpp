// The bitmap layer (hit test by alpha, cropping on screen but not in PaintTo) and the rubber band
// (drag states by position, resizing within its limits, user changes, the child layer), on an
// image control of the headless host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bitmap32TestSupport.h"
#include "bitmap32/BitmapLayers.h"
#include "bitmap32/Image.h"
#include "testsupport/GuiTest.h"
#include "vcl/Forms.h"
#include "win32/Windows.h"

namespace bmp32test {
namespace {

using namespace Bmp32;

// The tests put layers over a small image control and send mouse events straight to its layer
// collection, then check locations, drag states, cursors and event counts. The fixture shows a
// form holding a 120 x 100 image control, whose 40 x 30 bitmap leaves the grey control colour
// visible to the right and below. Painting is checked by pumping the host until it is idle and
// then reading pixels from a window capture. Layers are added to the control's own collection and
// stay there, except where a deletion is the thing under test.
class LayeredImage : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    testsupport::GuiTest::SetUp();
    form_.reset(new TForm(nullptr));
    form_->SetBounds(40, 40, 200, 180);
    form_->SetVisible(true);
    image_ = new TImage32(form_.get());
    image_->SetBounds(0, 0, 120, 100);
    // Three equal bytes, so the value reads the same whichever end red sits at, and it differs
    // from both the bitmap's blue and the layers' red.
    image_->SetColor(TColor(0x3C3C3C));
    image_->SetParentColor(false);
    image_->SetParent(form_.get());
    image_->Bitmap()->SetSize(40, 30);
    image_->Bitmap()->Clear(0xFF0000C0u);
    host().PumpUntilIdle();
  }
  void TearDown() override {
    // The form goes while the host of the base class is still up. The image was created with the
    // form as its owner, so it is not deleted here.
    form_.reset();
    testsupport::GuiTest::TearDown();
  }
  TLayerCollection& layers() { return *image_->Layers(); }

  TOwnedComponent<TForm> form_;
  TImage32* image_ = nullptr;
};

// Right and bottom are exclusive: the band is 100 x 50, its last pixel is (109, 59) and its middle
// is (60, 35).
TRubberbandLayer* Band(TLayerCollection& layers) {
  auto* band = layers.Add<TRubberbandLayer>();
  band->SetLocation(FloatRect(10, 10, 110, 60));
  return band;
}

TEST_F(LayeredImage, RubberBandDragStateFollowsHandlesAndCorners) {
  TRubberbandLayer* band = Band(layers());
  struct Case {
    int x, y;
    Bmp32::TDragState state;
  } cases[] = {
      {113, 63, dsSizeBR},  // 4 past the corner pixel (109, 59) on both axes still grabs the corner
      {60, 10, dsSizeT},   {60, 35, dsMove},   {109, 59, dsSizeBR}, {110, 35, dsSizeR},
      {10, 10, dsSizeTL},  {109, 10, dsSizeTR}, {10, 59, dsSizeBL}, {10, 35, dsSizeL},
      {60, 59, dsSizeB},   {30, 20, dsMove},   {5, 35, dsNone},     {200, 200, dsNone},
  };
  for (const Case& c : cases) EXPECT_EQ(band->GetDragState(c.x, c.y), c.state) << c.x << "," << c.y;
  band->SetHandles({rhCenter, rhFrame});
  // This point lies outside the frame and could only be caught by the corner handle, while (60,
  // 35) lies inside and still moves the band.
  EXPECT_EQ(band->GetDragState(113, 63), dsNone) << "no handles, no sizing";
  EXPECT_EQ(band->GetDragState(60, 35), dsMove);

  // x = 110 is one past the band's last column, so without side handles nothing is hit there and
  // the cursor stays at its default.
  layers().MouseMove({}, 110, 35);
  EXPECT_EQ(Screen->Cursor(), crDefault) << "the sides are off";
  band->SetHandles({rhCenter, rhSides, rhCorners, rhFrame});
  layers().MouseMove({}, 110, 35);
  EXPECT_EQ(Screen->Cursor(), crSizeWE);
  // Two pixels right of the left edge and one above the last row, near enough to take the
  // bottom-left corner.
  layers().MouseMove({}, 12, 58);
  EXPECT_EQ(Screen->Cursor(), crSizeNESW);
  // Screen is shared by all tests in the run, so the cursor is put back for those that follow.
  Screen->SetCursor(crDefault);
}

TEST_F(LayeredImage, DraggingResizesWithinTheLimitsAndReportsRealChanges) {
  TRubberbandLayer* band = Band(layers());
  int userChanges = 0;
  band->OnUserChange = [&](TObject*) { ++userChanges; };

  // The left edge dragged past the right one stops MinFrameWidth short of it.
  layers().MouseDown(mbLeft, {}, 10, 35);
  EXPECT_TRUE(band->Dragging());
  layers().MouseMove({ssLeft}, 150, 35);
  // The mouse asks for a left edge at 150, but the right edge holds at 110 and the frame keeps a
  // width of 10, the minimum in force without any setting.
  EXPECT_EQ(band->Location(), FloatRect(100, 10, 110, 60));
  layers().MouseUp(mbLeft, {}, 150, 35);
  EXPECT_FALSE(band->Dragging());
  EXPECT_EQ(userChanges, 1);

  // Without a maximum the right edge goes as far as the mouse; with one it stops there.
  layers().MouseDown(mbLeft, {}, 109, 35);
  layers().MouseMove({ssLeft}, 400, 35);
  // The press was at 109 and the edge at 110, yet the edge lands on 400 and not 401: it goes to
  // the mouse position, without keeping the offset of the press.
  EXPECT_EQ(band->Location(), FloatRect(100, 10, 400, 60));
  layers().MouseUp(mbLeft, {}, 400, 35);
  band->SetMaxFrameWidth(50);
  layers().MouseDown(mbLeft, {}, 399, 35);
  layers().MouseMove({ssLeft}, 600, 35);
  // 100 + 50 = 150: the left edge stays and the maximum width places the right one.
  EXPECT_EQ(band->Location(), FloatRect(100, 10, 150, 60));
  layers().MouseUp(mbLeft, {}, 600, 35);

  // A move that ends where it started is no change; a second press during a drag is ignored.
  band->SetLocation(FloatRect(10, 10, 110, 60));
  userChanges = 0;
  int presses = 0;
  band->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
  layers().MouseDown(mbLeft, {}, 60, 35);
  layers().MouseMove({ssLeft}, 70, 40);
  // The point is inside the band, so it is the running drag and not a miss that keeps OnMouseDown
  // from firing again.
  layers().MouseDown(mbRight, {ssLeft}, 20, 20);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(band->DragState(), dsMove);
  layers().MouseMove({ssLeft}, 60, 35);
  layers().MouseUp(mbRight, {ssLeft}, 60, 35);
  layers().MouseUp(mbLeft, {}, 60, 35);
  EXPECT_EQ(band->Location(), FloatRect(10, 10, 110, 60));
  EXPECT_EQ(userChanges, 2) << "there and back; no event for a move that changes nothing";
  layers().MouseDown(mbLeft, {}, 60, 35);
  layers().MouseMove({ssLeft}, 60, 35);
  layers().MouseUp(mbLeft, {}, 60, 35);
  EXPECT_EQ(userChanges, 2);

  // OnResizing has the last word.
  band->OnResizing = [](TObject*, const TFloatRect&, TFloatRect& proposed, Bmp32::TDragState, TShiftState) {
    // The proposed rectangle is passed by reference, and what the handler leaves in it becomes the
    // location.
    proposed.Top = 0;
  };
  layers().MouseDown(mbLeft, {}, 60, 59);
  layers().MouseMove({ssLeft}, 60, 80);
  layers().MouseUp(mbLeft, {}, 60, 80);
  // The bottom follows the mouse to 80 and the top comes from the handler. The maximum width of 50
  // is still set, but dragging the bottom edge leaves the width of 100 alone.
  EXPECT_EQ(band->Location(), FloatRect(10, 0, 110, 80));
}

TEST_F(LayeredImage, RubberBandCarriesItsChildUntilTheChildGoes) {
  auto* child = layers().Add<TBitmapLayer>();
  child->SetLocation(FloatRect(5, 5, 25, 25));
  // Added after the child, the band lies above it and receives the presses.
  TRubberbandLayer* band = layers().Add<TRubberbandLayer>();
  band->SetChildLayer(child);
  EXPECT_EQ(band->Location(), child->Location());
  EXPECT_TRUE(band->LayerOptions() & LOB_NO_UPDATE);
  layers().MouseDown(mbLeft, {}, 15, 15);
  layers().MouseMove({ssLeft}, 25, 20);
  layers().MouseUp(mbLeft, {}, 25, 20);
  // The drag from (15, 15) to (25, 20) shifts the band by 10 and 5, and the child goes with it at
  // an unchanged 20 x 20.
  EXPECT_EQ(child->Location(), FloatRect(15, 10, 35, 30));
  // The band must forget the child when it is destroyed, or the SetLocation below would reach a
  // deleted layer.
  delete child;
  EXPECT_EQ(band->ChildLayer(), nullptr);
  EXPECT_FALSE(band->LayerOptions() & LOB_NO_UPDATE);
  band->SetLocation(FloatRect(0, 0, 20, 20));  // nothing left to carry
}

TEST_F(LayeredImage, AlphaHitTestLetsPressesThroughToTheLayerBelow) {
  auto* below = layers().Add<TPositionedLayer>();
  below->SetLocation(FloatRect(0, 0, 100, 100));
  auto* above = layers().Add<TBitmapLayer>();
  above->SetLocation(FloatRect(10, 10, 30, 30));  // a 2 x 2 bitmap at ten times its size
  above->Bitmap()->SetSize(2, 2);
  above->Bitmap()->Clear(0xFFFFFFFFu);
  above->Bitmap()->SetPixel(1, 0, 0x00FFFFFFu);
  // (22, 12) is 12 right of and 2 below the layer's corner. At ten screen pixels per bitmap pixel
  // that is pixel (1, 0), the transparent one.
  EXPECT_EQ(layers().MouseDown(mbRight, {}, 22, 12), above) << "alpha is not consulted yet";
  above->SetHitByAlpha(true);
  EXPECT_EQ(layers().MouseDown(mbRight, {}, 22, 12), below);
  EXPECT_EQ(layers().MouseDown(mbRight, {}, 12, 12), above);
  EXPECT_EQ(layers().MouseDown(mbRight, {}, 12, 22), above);
}

TEST_F(LayeredImage, CroppedBitmapLayerIsCutOnScreenButWholeInPaintTo) {
  auto* layer = layers().Add<TBitmapLayer>();
  layer->Bitmap()->SetSize(6, 5);
  layer->Bitmap()->Clear(0xFFFF0000u);
  layer->SetLocation(FloatRect(20, 10, 80, 60));  // reaches past the 40 x 30 bitmap
  layer->SetCropped(true);
  // The repaint has to be finished before the capture, which reads what the window shows.
  host().PumpUntilIdle();
  auto capture = host().CaptureWindow(image_->Handle());
  ASSERT_TRUE(capture);
  // The mask drops the top byte, leaving the colour alone to be compared.
  EXPECT_EQ(capture->Pixel(25, 15) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(capture->Pixel(50, 15) & 0xFFFFFF, 0x3C3C3Cu) << "cut at the bitmap's right edge";
  EXPECT_EQ(capture->Pixel(25, 40) & 0xFFFFFF, 0x3C3C3Cu) << "and at its bottom";

  TBitmap32 target;
  target.SetSize(120, 100);
  // The bitmap is placed at its own size, so layer coordinates hold in the target too: (79, 59) is
  // the layer's last pixel and (80, 60) the first beyond it.
  image_->PaintTo(&target, TRect{0, 0, 40, 30});
  EXPECT_EQ(target.GetPixel(50, 15), 0xFFFF0000u);
  EXPECT_EQ(target.GetPixel(79, 59), 0xFFFF0000u);
  EXPECT_EQ(target.GetPixel(80, 60), Color32(TColor(0x3C3C3C)));

  layer->SetCropped(false);
  host().PumpUntilIdle();
  capture = host().CaptureWindow(image_->Handle());
  EXPECT_EQ(capture->Pixel(50, 15) & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
}  // namespace bmp32test
