// The image control on the headless host: placement and scaling of its bitmap, the composed
// window pixels of the main window's preview, the buffer sizing and the mouse with capture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Bitmap32TestSupport.h"
#include "bitmap32/Image.h"
#include "bitmap32/Transfers.h"
#include "host/HeadlessInput.h"
#include "testsupport/GuiTest.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win32/Input.h"
#include "win32/Surface.h"
#include "win32/Windows.h"

namespace bmp32test {
namespace {

using namespace Bmp32;

// Drives image controls on a shown form and checks three things: the geometry they report, the
// events they fire and the pixels that reach the window. A test builds its control through the
// fixture, changes properties or the bitmap, then pumps the host's queue, because painting and
// input take effect only once the messages have run. Window captures are read after that pump. The
// last test needs no window and checks only the errors raised for wrong calls.
class ShownForm : public TCustomForm {
 public:
  explicit ShownForm(TComponent* owner) : TCustomForm(owner) {}
  void Open(int width, int height) {
    SetBounds(50, 50, width, height);
    SetVisible(true);
    HandleNeeded();
    SetActiveWindow(Handle());
  }
};

// Gives each test its own form. The form is destroyed first in TearDown, before the base class
// takes its part down, and any mouse capture a test left behind is released so that it can't reach
// the next test.
class ImageControl : public testsupport::GuiTest {
 protected:
  void TearDown() override {
    form_.reset();
    ReleaseCapture();
    testsupport::GuiTest::TearDown();
  }
  // An image control filling the client area of a shown form.
  TImage32* MakeImage(int width, int height) {
    form_.reset(new ShownForm(nullptr));
    form_->Open(width + 40, height + 60);
    auto* image = new TImage32(form_.get());
    image->SetBounds(0, 0, width, height);
    image->SetParent(form_.get());
    host().PumpUntilIdle();
    return image;
  }
  // The main window's preview settings.
  static void Preview(TImage32* image) {
    image->Bitmap()->SetStretchFilter(sfMitchell);
    image->SetBitmapAlign(baCenter);
    // Red, green and blue are equal in this grey, so its value is the same in TColor order and in
    // captured pixels, and tests can compare it without swapping bytes.
    image->SetColor(TColor(0x555555));
    image->SetParentColor(false);
    image->SetScale(1);
    image->SetScaleMode(smResize);
  }

  // Owns the controls as well, since they are created with the form as their owner. MakeImage
  // replaces the form, so an image pointer from an earlier call must not be used after the next
  // one.
  TOwnedComponent<ShownForm> form_;
};

// A frame of distinct colours: x in red, y in green.
void Frame(TBitmap32& bitmap, int width, int height, int seed) {
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    // Red wraps at 256: with seed 0, column 256 has red 0 again. The seed is also the blue value,
    // so frames made with seeds 0 and 90 differ in every pixel.
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, Color32(std::uint8_t(x + seed), std::uint8_t(y), std::uint8_t(seed)));
  }
}

TEST_F(ImageControl, ShownRectangleFollowsScaleModeAndAlignment) {
  TImage32* image = MakeImage(200, 100);
  struct Case {
    const char* what;
    TScaleMode mode;
    TBitmapAlign align;
    int bw, bh;
    float scale;
    TRect expected;
  };
  // smResize takes the smaller of the two factors. For 400 x 50 in 200 x 100 these are 0.5 and 2,
  // so 200 x 25 is shown, and the top edge, (100 - 25) / 2 = 37.5, becomes 37. For 10 x 20 they
  // are 20 and 5, giving 50 x 100 with its left edge at 75. smStretch fills the control whatever
  // the alignment.
  const Case cases[] = {
      {"resize, centred, as large as the control", smResize, baCenter, 200, 100, 1, {0, 0, 200, 100}},
      {"resize, twice as wide at half the height", smResize, baCenter, 400, 50, 1, {0, 37, 200, 62}},
      {"resize, equal factors fill the control", smResize, baCenter, 100, 50, 1, {0, 0, 200, 100}},
      {"resize enlarges a narrow bitmap to the full height", smResize, baCenter, 10, 20, 1, {75, 0, 125, 100}},
      {"normal, centred, wider than the control shows its middle", smNormal, baCenter, 300, 100, 1, {-50, 0, 250, 100}},
      {"normal, top left", smNormal, baTopLeft, 30, 20, 1, {0, 0, 30, 20}},
      {"stretch", smStretch, baTopLeft, 30, 20, 1, {0, 0, 200, 100}},
      {"scale 2.5", smScale, baTopLeft, 3, 5, 2.5f, {0, 0, 8, 12}},  // 7.5 and 12.5 round to even
  };
  for (const Case& c : cases) {
    image->SetScaleMode(c.mode);
    image->SetBitmapAlign(c.align);
    image->SetScale(c.scale);
    image->Bitmap()->SetSize(c.bw, c.bh);
    const TRect r = image->GetBitmapRect();
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
        << c.what;
  }
  image->Bitmap()->SetSize(0, 0);
  const TRect empty = image->GetBitmapRect();
  EXPECT_TRUE(IsRectEmpty(empty));
}

TEST_F(ImageControl, ScaleReadsAtLeastAThousandthAndSameValuesFireNothing) {
  TImage32* image = MakeImage(50, 50);
  int changes = 0;
  image->OnChange = [&](TObject*) { ++changes; };
  // All three values are raised to 0.001. Only the first one changes the stored scale, so OnChange
  // fires once and the other two count as the same value.
  for (float value : {0.0f, -3.0f, 0.0005f}) {
    image->SetScale(value);
    EXPECT_FLOAT_EQ(image->Scale(), 0.001f) << value;
  }
  EXPECT_EQ(changes, 1);
  image->SetScaleMode(smNormal);
  EXPECT_EQ(changes, 1);
  // The mode and the bitmap size both change inside the update. EndUpdate sends no late notice for
  // them, so the count must still be 1 after it.
  image->BeginUpdate();
  image->SetScaleMode(smStretch);
  image->Bitmap()->SetSize(5, 5);
  image->EndUpdate();
  EXPECT_EQ(changes, 1) << "updates silence OnChange";
}

TEST_F(ImageControl, BitmapResizeFiresOnceOutsideAnUpdateAndPaintToLeavesTheScreen) {
  TImage32* image = MakeImage(60, 40);
  image->SetColor(TColor(0x3C3C3C));
  image->SetParentColor(false);
  int resizes = 0;
  image->OnBitmapResize = [&](TObject*) { ++resizes; };
  image->Bitmap()->SetSize(30, 20);
  EXPECT_EQ(resizes, 1);
  image->Bitmap()->SetSize(30, 20);
  EXPECT_EQ(resizes, 1) << "the same size is no change";
  // Unlike the first resize, this one is never reported, not even when the update ends. It still
  // takes effect: the bitmap stays 10 x 10 for the pixel checks below.
  image->BeginUpdate();
  image->Bitmap()->SetSize(10, 10);
  image->EndUpdate();
  EXPECT_EQ(resizes, 1);
  image->Bitmap()->Clear(0xFFFF0000);
  host().PumpUntilIdle();
  auto before = host().CaptureWindow(image->Handle());
  ASSERT_TRUE(before);
  TBitmap32 print;
  print.SetSize(200, 100);
  // PaintTo stretches the 10 x 10 bitmap over the whole target, so (150, 80) is red although the
  // control itself shows the bitmap unscaled. The two captures around the call prove that the
  // window's own picture is not disturbed.
  image->PaintTo(&print, TRect{0, 0, 200, 100});
  EXPECT_EQ(print.GetPixel(150, 80), 0xFFFF0000u) << "the bitmap fills the given rectangle";
  host().PumpUntilIdle();
  auto after = host().CaptureWindow(image->Handle());
  ASSERT_TRUE(after);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) ASSERT_EQ(after->Pixel(x, y), before->Pixel(x, y)) << x << "," << y;
  }
  // (5, 5) lies inside the 10 x 10 bitmap and (15, 5) in the margin beside it, which shows the
  // control's colour.
  EXPECT_EQ(before->Pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(before->Pixel(15, 5) & 0xFFFFFF, 0x3C3C3Cu);
}

TEST_F(ImageControl, AutoSizeFitsTheControlToTheBitmapOnTheSidesItsAlignmentLeavesFree) {
  struct Case {
    const char* what;
    TAlign align;
    TScaleMode mode;
    float scale;
    TSize expected;  // the control's size after AutoSize on a 30 x 20 bitmap, from 60 x 40
  } cases[] = {
      {"not aligned", alNone, smNormal, 1.0f, {30, 20}},
      {"not aligned, scaled", alNone, smScale, 1.5f, {45, 30}},
      {"the scale counts only under smScale", alNone, smStretch, 1.5f, {30, 20}},
      {"aligned left: the width", alLeft, smNormal, 1.0f, {30, -1}},
      {"aligned top: the height", alTop, smNormal, 1.0f, {-1, 20}},
      {"filling the client: neither", alClient, smNormal, 1.0f, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TImage32* image = MakeImage(60, 40);
    image->SetAlign(c.align);
    // Aligning can already resize the control to fit its form, so the sizes that must survive are
    // measured here instead of being taken as 60 x 40.
    const int alignedW = image->Width(), alignedH = image->Height();
    image->SetScaleMode(c.mode);
    image->SetScale(c.scale);
    image->Bitmap()->SetSize(30, 20);
    EXPECT_EQ(image->Width(), alignedW) << "nothing moves while AutoSize is off";
    image->SetAutoSize(true);
    // A negative expected side is one that the alignment holds: AutoSize must leave it as
    // measured. The other sides follow the bitmap, times the scale under smScale: 30 x 20 at 1.5
    // gives 45 x 30.
    EXPECT_EQ(image->Width(), c.expected.cx < 0 ? alignedW : c.expected.cx);
    EXPECT_EQ(image->Height(), c.expected.cy < 0 ? alignedH : c.expected.cy);
  }
}

TEST_F(ImageControl, AutoSizeFollowsTheBitmapAndTheScaleButAResizeToEmptyLeavesTheSize) {
  TImage32* image = MakeImage(60, 40);
  image->SetAutoSize(true);
  EXPECT_EQ(image->Width(), 0) << "outside design an empty bitmap's size is taken";
  image->Bitmap()->SetSize(25, 15);
  EXPECT_EQ(image->Width(), 25);
  EXPECT_EQ(image->Height(), 15);
  image->SetScaleMode(smScale);
  image->SetScale(2);
  EXPECT_EQ(image->Width(), 50);
  EXPECT_EQ(image->Height(), 30);
  // Turning AutoSize on with an empty bitmap shrank the control to 0, but emptying the bitmap
  // while AutoSize is on keeps the last size, here 25 x 15 doubled to 50 x 30.
  image->Bitmap()->SetSize(0, 0);
  EXPECT_EQ(image->Width(), 50) << "an emptied bitmap leaves the size";
  EXPECT_EQ(image->Height(), 30);
}

TEST_F(ImageControl, StagesRunByTheirRunFlagAndCustomStagesReportTheirIndex) {
  TImage32* image = MakeImage(40, 30);
  TPaintStages& stages = *image->PaintStages();
  ASSERT_EQ(stages.Count(), 5);
  EXPECT_EQ(stages.Items(4)->Param, LOB_VISIBLE);
  // The second flag is false, so this stage at index 0 doesn't run here and must be missing from
  // the reported indexes.
  TPaintStage* designOnly = stages.Insert(-4);  // clamped to the front
  *designOnly = TPaintStage{true, false, PST_CUSTOM, 0};
  stages.Insert(99)->Kind = PST_CUSTOM;  // appended
  // Inserting at 2 pushes the appended stage from index 6 to 7. The handler receives the position
  // in the list at paint time, hence 2 and 7.
  stages.Insert(2)->Kind = PST_CUSTOM;
  std::vector<std::uint32_t> ran;
  image->OnPaintStage = [&](TObject*, TBitmap32*, std::uint32_t stage) { ran.push_back(stage); };
  image->Invalidate();
  host().PumpUntilIdle();
  EXPECT_EQ(ran, (std::vector<std::uint32_t>{2, 7}));
  stages.Delete(0);
  stages.Clear();
  EXPECT_EQ(stages.Count(), 0);
}

TEST_F(ImageControl, MappingRoundTripsAndCutsTowardZero) {
  TImage32* image = MakeImage(100, 100);
  image->Bitmap()->SetSize(50, 50);
  image->SetScaleMode(smScale);
  image->SetScale(2);
  image->SetBitmapAlign(baCustom);
  image->SetOffsetHorz(10);
  image->SetOffsetVert(-4);
  struct Case {
    TPoint bitmap, control;
  };
  // Control = bitmap * scale + offset, so (7, 3) becomes (7 * 2 + 10, 3 * 2 - 4) = (24, 2). The
  // last point lands at x = 108, beyond the 100-pixel control: the mapping does not clip.
  for (const Case& c : {Case{{0, 0}, {10, -4}}, Case{{7, 3}, {24, 2}}, Case{{49, 49}, {108, 94}}}) {
    const TPoint control = image->BitmapToControl(c.bitmap);
    EXPECT_EQ(control.x, c.control.x);
    EXPECT_EQ(control.y, c.control.y);
    const TPoint back = image->ControlToBitmap(control);
    EXPECT_EQ(back.x, c.bitmap.x);
    EXPECT_EQ(back.y, c.bitmap.y);
  }
  // (5 - 10) / 2 and (-7 + 4) / 2 cut toward zero.
  const TPoint negative = image->ControlToBitmap(TPoint{5, -7});
  // Rounding down would give -3 and -2 instead.
  EXPECT_EQ(negative.x, -2);
  EXPECT_EQ(negative.y, -1);
  image->SetScale(1);
  image->SetOffsetHorz(0);
  image->SetOffsetVert(0);
  const TPoint same = image->ControlToBitmap(TPoint{-3, 17});
  EXPECT_EQ(same.x, -3);
  EXPECT_EQ(same.y, 17);
}

TEST_F(ImageControl, BufferGrowsAtOnceAndShrinksOnlyPastTheOversize) {
  TImage32* image = MakeImage(100, 80);
  image->ResizeBuffer();
  EXPECT_EQ(image->Buffer()->Width(), 100);
  image->SetBounds(0, 0, 101, 80);
  image->ResizeBuffer();
  EXPECT_EQ(image->Buffer()->Width(), 101);
  // The buffer may stay up to 40 pixels wider than the control: 101 - 61 = 40 keeps it, while 101
  // - 60 = 41 in the next step makes it shrink to the exact width.
  image->SetBounds(0, 0, 61, 80);
  image->ResizeBuffer();
  EXPECT_EQ(image->Buffer()->Width(), 101);
  image->SetBounds(0, 0, 60, 80);
  image->ResizeBuffer();
  EXPECT_EQ(image->Buffer()->Width(), 60);
}

TEST_F(ImageControl, PreviewShowsTheFrameCentredAndScaledWithGreyMargins) {
  TImage32* image = MakeImage(244, 184);
  Preview(image);
  int paints = 0;
  // Five stages exist already, so the added one has index 5. Its handler doubles as a paint
  // counter: the settings and the new bitmap together must cause a single paint.
  image->PaintStages()->Add()->Kind = PST_CUSTOM;
  std::vector<std::uint32_t> stageNumbers;
  image->OnPaintStage = [&](TObject*, TBitmap32*, std::uint32_t stage) {
    ++paints;
    stageNumbers.push_back(stage);
  };
  TBitmap32 frame;
  Frame(frame, 320, 240, 0);
  frame.SetStretchFilter(sfMitchell);  // Assign carries the source's filter along with its pixels
  image->SetBitmap(&frame);
  host().PumpUntilIdle();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(stageNumbers, std::vector<std::uint32_t>{5});

  // 244 / 320 < 184 / 240: the full width and round(240 * 0.7625) = 183 rows from the top.
  const TRect r = image->GetBitmapRect();
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{0, 0, 244, 183}));
  // The reference picture comes from calling StretchTransfer directly with the same filter and
  // sizes, so the control must match it pixel for pixel, not just roughly.
  TBitmap32 expected;
  expected.SetSize(244, 183);
  StretchTransfer(&expected, expected.BoundsRect(), expected.BoundsRect(), &frame, frame.BoundsRect(), sfMitchell,
                  dmOpaque, nullptr);
  auto capture = host().CaptureWindow(image->Handle());
  ASSERT_TRUE(capture);
  int mismatches = 0;
  for (int y = 0; y < 184; ++y) {
    for (int x = 0; x < 244; ++x) {
      const std::uint32_t want = y < 183 ? expected.GetPixel(x, y) : 0x555555u;
      // The increment runs only when the colours differ. Every mismatch is counted, but only the
      // first three are printed.
      if ((capture->Pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF) && ++mismatches < 4) {
        ADD_FAILURE() << x << "," << y << ": " << std::hex << capture->Pixel(x, y) << " not " << want;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  // Optional: when the variable is set, the captured window is saved under the path it holds. The
  // alpha byte is forced to opaque first.
  if (const char* keep = std::getenv("TARNWICK_KEEP_PREVIEW")) {
    TBitmap32 shot;
    shot.SetSize(244, 184);
    for (int y = 0; y < 184; ++y) {
      for (int x = 0; x < 244; ++x) shot.SetPixel(x, y, 0xFF000000u | capture->Pixel(x, y));
    }
    shot.SaveToFile(keep);
  }

  // The size stays the same and only the pixels change, so the repaint must come from the new
  // content, not from a resize.
  Frame(frame, 320, 240, 90);
  image->SetBitmap(&frame);
  host().PumpUntilIdle();
  EXPECT_EQ(paints, 2) << "a new frame repaints once";
}

TEST_F(ImageControl, JobDialogViewShowsPixelForPixelAndCapturesTheLeftButton) {
  TImage32* image = MakeImage(120, 90);
  image->SetBitmapAlign(baTopLeft);
  image->SetColor(TColor(0x3C3C3C));
  image->SetParentColor(false);
  image->SetScaleMode(smNormal);
  std::vector<std::string> seen;
  image->OnMouseDown = [&](TObject*, TMouseButton button, TShiftState, int x, int y, TCustomLayer* layer) {
    seen.push_back("down " + std::to_string(int(button)) + " " + std::to_string(x) + "," + std::to_string(y) +
                   (layer ? " layer" : ""));
  };
  image->OnMouseMove = [&](TObject*, TShiftState, int x, int y, TCustomLayer*) {
    seen.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  };
  image->OnMouseUp = [&](TObject*, TMouseButton button, TShiftState, int x, int y, TCustomLayer*) {
    seen.push_back("up " + std::to_string(int(button)) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  image->Bitmap()->SetSize(100, 90);
  image->Bitmap()->Clear(0xFF20A040);
  host().PumpUntilIdle();
  auto capture = host().CaptureWindow(image->Handle());
  ASSERT_TRUE(capture);
  // (99, 89) is the bitmap's last pixel and column 100 the first one of the margin, which shows
  // that the bitmap is neither scaled nor shifted.
  EXPECT_EQ(capture->Pixel(99, 89) & 0xFFFFFF, 0x20A040u);
  EXPECT_EQ(capture->Pixel(100, 0) & 0xFFFFFF, 0x3C3C3Cu);

  platform::host::HeadlessInput input(host());
  const auto screen = [&](int x, int y) { return image->ClientToScreen(Point(x, y)); };
  // The queue is pumped after each step so that the control has handled one report before the next
  // is sent. (130, 95) is outside the 120 x 90 control and arrives only because the left press
  // captured the mouse. The release ends the capture, so the last move goes unseen.
  for (auto step : std::vector<std::function<void()>>{[&] { input.Press(screen(10, 20)); },
                                                     [&] { input.MoveMouse(screen(130, 95)); },  // outside
                                                     [&] { input.Release(screen(130, 95)); },
                                                     [&] { input.MoveMouse(screen(135, 100)); }}) {
    step();
    host().PumpUntilIdle();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"down 0 10,20", "move 130,95", "up 0 130,95"}));

  seen.clear();
  const auto right = platform::host::HeadlessInput::Button::Right;
  // Without capture, the move and the release outside the control never reach it, and only the
  // press is recorded.
  for (auto step : std::vector<std::function<void()>>{[&] { input.Press(screen(10, 20), right); },
                                                     [&] { input.MoveMouse(screen(130, 95)); },
                                                     [&] { input.Release(screen(130, 95), right); }}) {
    step();
    host().PumpUntilIdle();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"down 1 10,20"})) << "a right press does not capture";
}

TEST_F(ImageControl, PaintBoxDrawsItsBufferOnEveryPaint) {
  form_.reset(new ShownForm(nullptr));
  form_->Open(100, 100);
  auto* box = new TPaintBox32(form_.get());
  box->SetBounds(0, 0, 40, 30);
  int paints = 0;
  // Set before the control gets its parent, so that the very first paint is already counted.
  box->OnPaintBuffer = [&](TObject*) {
    ++paints;
    box->Buffer()->Clear(0xFF112233);
  };
  box->SetParent(form_.get());
  host().PumpUntilIdle();
  EXPECT_EQ(paints, 1);
  box->Invalidate();
  host().PumpUntilIdle();
  EXPECT_EQ(paints, 2);
  auto capture = host().CaptureWindow(box->Handle());
  ASSERT_TRUE(capture);
  EXPECT_EQ(capture->Pixel(39, 29) & 0xFFFFFF, 0x112233u);
}

TEST(ImageControlErrors, UnpairedEndUpdateAndBadStageIndexesAreRefused) {
  TImage32 image(nullptr);
  EXPECT_THROW(image.EndUpdate(), EAssertionFailed);
  image.BeginUpdate();
  image.EndUpdate();
  TPaintStages& stages = *image.PaintStages();
  const int count = stages.Count();
  // These are the nearest indexes outside the valid range of 0 to count - 1. Delete refuses them
  // and leaves the list as it was, whereas Insert clamps a bad index.
  for (int index : {-1, count}) {
    try {
      stages.Delete(index);
      ADD_FAILURE() << "index " << index << " was taken";
    } catch (const EListError& error) {
      EXPECT_STREQ(error.what(), "Invalid stage index");
    }
  }
  EXPECT_EQ(stages.Count(), count);
}

}  // namespace
}  // namespace bmp32test
