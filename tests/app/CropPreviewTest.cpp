// The per-job dialog's preview as the user sees it on the headless host: the composed pixels of
// the source view with its crop outline and of the output view with its bars, the outlined
// captions, cropping with the pointer and the pointer's shape, and a rotated clip upright.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "ConversionRunSupport.h"
#include "FakeCodecEngine.h"
#include "MainFormTestPeer.h"
#include "app/AdvanceSettingsFrm.h"
#include "bitmap32/Bitmap32.h"
#include "bitmap32/Image.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "ex/ExSplit.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/shell/SkinTabs.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"
#include "win32/CursorService.h"
#include "win32/Surface.h"

namespace {

using namespace tarnwick;
using Bmp32::TColor32;

// The surround beside the picture is the dialog skin's panel colour.
constexpr std::uint32_t kGreen = 0x00FF00, kSurround = 0x242933, kBlack = 0x000000;
constexpr std::uint32_t kBlue = 0x0000C0, kRed = 0xC00000;

// A frame of `width` x `height` in `outer`, with `inner` inside a border of `border` pixels.
std::unique_ptr<Bmp32::TBitmap32> Frame(int width, int height, TColor32 outer, TColor32 inner = 0, int border = 0) {
  auto frame = std::make_unique<Bmp32::TBitmap32>();
  frame->SetSize(width, height);
  frame->Clear(outer);
  if (border > 0) frame->FillRectS(border, border, width - border, height - border, inner);
  return frame;
}

void ExpectRect(const TRect& actual, const TRect& expected) {
  EXPECT_EQ(std::vector<long>({long(actual.left), long(actual.top), long(actual.right), long(actual.bottom)}),
            std::vector<long>({long(expected.left), long(expected.top), long(expected.right), long(expected.bottom)}));
}

// What the dialog shows, read through the host: pixels in the preview image's coordinates.
struct Shot {
  std::shared_ptr<platform::gdi::Surface> surface;
  POINT origin{0, 0};
  // A point outside the shot reads as no colour at all.
  std::uint32_t At(int x, int y) const {
    x += origin.x, y += origin.y;
    if (x < 0 || y < 0 || x >= surface->width() || y >= surface->height()) return 0xFFFFFFFF;
    return surface->Pixel(x, y) & 0xFFFFFF;
  }
};

class CropPreview : public apptest::ProgramDialog {
 protected:
  void SetUp() override {
    ProgramDialog::SetUp();
    testsupport::WriteFile(sourcePath, "read by the fake engine");
  }
  void TearDown() override {
    dialog_.reset();
    decoder.reset();
    job.reset();
    ProgramDialog::TearDown();
  }

  // A job of the fake engine's source on an AVI profile of `width` x `height` named "Wide AVI".
  void MakeJob(int width = 320, int height = 180) {
    dialog_.reset();
    decoder.reset();
    job = std::make_unique<TConvertJob>(sourcePath);
    auto profile = std::make_unique<TAVIProfile>("Wide AVI", "");
    profile->Width = width;
    profile->Height = height;
    job->SetProfile(std::move(profile));
    job->OutputPath = data / "clip.avi";
    ASSERT_TRUE(job->AnalyseSource());
    decoder = job->CreateDecoder();
    ASSERT_NE(decoder, nullptr);
  }
  // The dialog, shown as the user meets it.
  TAdvanceForm& Open() {
    if (!job) MakeJob();
    dialog_ = std::make_unique<TOwnedComponent<TAdvanceForm>>(
        TForm::Create<TAdvanceForm>(Application, decoder.get(), job.get()));
    dialog().Show();
    host().PumpUntilIdle();
    return dialog();
  }
  TAdvanceForm& dialog() { return **dialog_; }
  // The picture area's size.
  int PW() { return dialog().PreviewImage->Width(); }
  int PH() { return dialog().PreviewImage->Height(); }

  Shot Capture() {
    host().PumpUntilIdle();
    Shot shot;
    // The preview image's part of the composed dialog; the whole dialog only when it is kept as
    // a picture (composing all of it for each shot is slow under the sanitizers).
    const char* dir = std::getenv("TARNWICK_SCREENSHOT_DIR");
    const HWND captured = dir && *dir ? dialog().Handle() : dialog().PreviewImage->Handle();
    shot.surface = host().CaptureWindow(captured);
    EXPECT_NE(shot.surface, nullptr);
    RECT window;
    GetWindowRect(captured, &window);
    const TPoint at = dialog().PreviewImage->ClientToScreen(TPoint{0, 0});
    shot.origin = POINT{LONG(at.x - window.left), LONG(at.y - window.top)};
    // Asked for, each shot is kept as a PPM picture to look at.
    if (dir && *dir && shot.surface) {
      static int count = 0;
      std::string ppm = "P6\n" + std::to_string(shot.surface->width()) + " " + std::to_string(shot.surface->height()) + "\n255\n";
      for (int y = 0; y < shot.surface->height(); ++y)
        for (int x = 0; x < shot.surface->width(); ++x) {
          const std::uint32_t p = shot.surface->Pixel(x, y);
          ppm += char(p >> 16 & 0xFF), ppm += char(p >> 8 & 0xFF), ppm += char(p & 0xFF);
        }
      testsupport::WriteFile(std::string(dir) + "/crop" + std::to_string(count++) + ".ppm", ppm);
    }
    return shot;
  }
  void SetCrops(int left, int top, int right, int bottom) {
    dialog().edtCropLeft->SetValue(left);
    dialog().edtCropTop->SetValue(top);
    dialog().edtCropRight->SetValue(right);
    dialog().edtCropBottom->SetValue(bottom);
  }
  std::vector<int> Crops() {
    return {int(dialog().edtCropLeft->Value()), int(dialog().edtCropTop->Value()),
            int(dialog().edtCropRight->Value()), int(dialog().edtCropBottom->Value())};
  }
  // A point of the preview image on the screen.
  POINT At(int x, int y) { return Inside(*dialog().PreviewImage, x, y); }
  // The preview decoder made to answer `state`; it is started first, as the fake decoder is
  // made only then.
  void ForceDecoderState(int state) {
    if (!engine.lastDecoder()) { ASSERT_TRUE(decoder->StartPreview(nullptr)); }
    engine.lastDecoder()->ForceState(state);
  }

  // Expects `text` at (x, y) in the preview image as the user reads it: where the text's own ink
  // covers a pixel nearly fully the pixel is near black, and where only the ink shifted by one
  // pixel left, right, up or down covers it nearly fully it is at least as light as white laid at
  // that cover over black, whatever the ground beside the picture.
  void ExpectOutlinedCaption(const Shot& shot, int x, int y, const std::string& text) {
    SCOPED_TRACE(text);
    const int width = PW(), height = 50;
    Bmp32::TBitmap32 ink;
    ink.SetSize(width, height);
    ink.Clear(0xFFFFFFFF);
    ink.Font()->Assign(dialog().PreviewImage->Bitmap()->Font());
    ink.Font()->SetColor(clBlack);
    ink.Textout(x, y, text);
    auto inked = [&](int px, int py) {
      return px >= 0 && py >= 0 && px < width && py < height && Brightest(ink.GetPixel(px, py)) < 0x40;
    };
    auto untouched = [&](int px, int py) { return (ink.GetPixel(px, py) & 0xFFFFFF) == 0xFFFFFF; };
    // How much of (px, py) the ink covers, 0..255.
    auto cover = [&](int px, int py) {
      return px >= 0 && py >= 0 && px < width && py < height ? 255 - Brightest(ink.GetPixel(px, py)) : 0;
    };
    int blacks = 0, whites = 0, wrong = 0;
    for (int py = 0; py < height; ++py) {
      for (int px = 0; px < width; ++px) {
        const std::uint32_t shown = shot.At(px, py);
        if (inked(px, py)) {
          ++blacks;
          if (Brightest(shown) >= 0x60 && wrong++ < 5)
            ADD_FAILURE() << "ink at " << px << "," << py << ": " << std::hex << shown;
        } else if (untouched(px, py) &&
                   (inked(px - 1, py) || inked(px + 1, py) || inked(px, py - 1) || inked(px, py + 1))) {
          ++whites;
          const int outline = std::max({cover(px - 1, py), cover(px + 1, py), cover(px, py - 1), cover(px, py + 1)});
          if (Darkest(shown) < outline - 8 && wrong++ < 5)
            ADD_FAILURE() << "outline at " << px << "," << py << ": " << std::hex << shown;
        }
      }
    }
    EXPECT_GT(blacks, 20) << "the caption has ink";
    EXPECT_GT(whites, 20) << "and an outline";
  }
  static int Brightest(std::uint32_t c) { return std::max({int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)}); }
  static int Darkest(std::uint32_t c) { return std::min({int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)}); }

  enginetest::FakeCodecEngine engine;
  std::string sourcePath = data / "clip.avi";
  std::unique_ptr<TConvertJob> job;
  std::unique_ptr<DecoderBase> decoder;

 private:
  std::unique_ptr<TOwnedComponent<TAdvanceForm>> dialog_;
};

// ---- The source view ----

TEST_F(CropPreview, TheSourceViewShowsTheFrameCentredWithTheCropOutlineAndGreyMargins) {
  TAdvanceForm& form = Open();
  SetCrops(20, 10, 30, 40);
  auto frame = Frame(200, 160, 0xFF0000C0);
  form.DrawPreview(frame.get());
  const Shot shot = Capture();
  const int ox = (PW() - 200) / 2, oy = (PH() - 160) / 2;
  ASSERT_GT(oy, 50) << "the picture stands below the captions";
  // The outline runs on the crop rectangle (20, 10)-(170, 120), right and bottom exclusive.
  int wrong = 0;
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 200; ++x) {
      const bool onOutline = ((x == 20 || x == 169) && y >= 10 && y <= 119) || ((y == 10 || y == 119) && x >= 20 && x <= 169);
      const std::uint32_t expected = onOutline ? kGreen : kBlue;
      if (shot.At(ox + x, oy + y) != expected && wrong++ < 5)
        ADD_FAILURE() << "picture " << x << "," << y << ": " << std::hex << shot.At(ox + x, oy + y);
    }
  }
  // The margins, just beside the picture and out at the area's corners.
  for (POINT p : {POINT{ox - 1, oy}, POINT{ox + 200, oy + 159}, POINT{ox, oy - 1}, POINT{ox + 199, oy + 160},
                  POINT{0, PH() - 1}, POINT{PW() - 1, 0}, POINT{PW() - 1, PH() - 1}, POINT{0, 60}})
    EXPECT_EQ(shot.At(p.x, p.y), kSurround) << p.x << "," << p.y;
  ExpectRect(form.PictureRect(), TRect{ox, oy, ox + 200, oy + 160});
}

// The captions read on any picture: black text in a white outline, with the source's name and
// size, and the aspect only where the built-in back-end read the source.
TEST_F(CropPreview, TheCaptionsAreBlackTextOutlinedInWhite) {
  TAdvanceForm& form = Open();
  auto frame = Frame(200, 160, 0xFF0000C0);
  form.DrawPreview(frame.get());
  Shot shot = Capture();
  ExpectOutlinedCaption(shot, 5, 5, "Source File: clip.avi");
  ExpectOutlinedCaption(shot, 5, 25, "FrameSize: 200x160 (4:3)");

  form.chkOutputMovie->SetChecked(true);
  shot = Capture();
  const TVideoProfile* profile = form.ShownProfile();
  ASSERT_NE(profile, nullptr);
  ExpectOutlinedCaption(shot, 5, 5, "Profile: " + profile->ProfileName);
  ExpectOutlinedCaption(shot, 5, 25,
                        "Output FrameSize: " + std::to_string(profile->Width) + "x" + std::to_string(profile->Height));
}

TEST_F(CropPreview, ASourceReadByTheSecondBackEndShowsNoAspectInItsCaption) {
  job = std::make_unique<TConvertJob>(testsupport::FixturePath(testsupport::MediaFixture::kAvi));
  job->SetProfile(std::make_unique<TAVIProfile>("p", ""));
  ASSERT_TRUE(job->AnalyseSourceWithDecoder(dkDirectShow));
  ASSERT_EQ(job->Source.GetDecoderKind(), dkDirectShow);
  TAdvanceForm& form = Open();
  auto frame = Frame(120, 90, 0xFF0000C0);
  form.DrawPreview(frame.get());
  const Shot shot = Capture();
  ExpectOutlinedCaption(shot, 5, 5, "Source File: " + ExtractFileName(job->Source.GetFileName()));
  ExpectOutlinedCaption(shot, 5, 25, "FrameSize: 120x90");
}

// ---- The output view ----

TEST_F(CropPreview, TheOutputViewShowsTheCropScaledWithEvenBarsWhenTheAspectIsFixed) {
  struct Case {
    const char* name;
    int profileWidth, profileHeight;
    bool fixed;
    int outputWidth, outputHeight;
    int first, second;  // bars: left and right, or top and bottom
    bool sideBars;
  };
  // The cropped picture is 160 x 120, 4:3.
  const Case cases[] = {
      {"16:9 output: equal side bars", 320, 180, true, 320, 180, 40, 40, true},
      {"odd half excess: the left bar rounded down to even", 322, 180, true, 322, 180, 40, 42, true},
      {"taller output: bars above and below", 160, 182, true, 160, 182, 30, 32, false},
      {"unchecked: stretched over the whole output", 320, 180, false, 320, 180, 0, 0, true},
      {"a profile of no size: the cropped size", 0, 0, true, 160, 120, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeJob(c.profileWidth, c.profileHeight);
    job->Settings.FixAspectRatio = c.fixed;
    TAdvanceForm& form = Open();
    ASSERT_EQ(form.ShownProfile()->Width, c.profileWidth);
    ASSERT_EQ(form.chkFixAspectRatio->Checked(), c.fixed);
    SetCrops(20, 10, 20, 30);  // of 200 x 160
    form.chkOutputMovie->SetChecked(true);
    auto frame = Frame(200, 160, 0xFFFF0000, 0xFF0000C0, 0);
    frame->FillRectS(20, 10, 180, 130, 0xFF0000C0);  // red outside the crop, blue inside
    form.DrawPreview(frame.get());
    const Shot shot = Capture();
    const int ox = (PW() - c.outputWidth) / 2, oy = (PH() - c.outputHeight) / 2;
    ExpectRect(form.PictureRect(), TRect{ox, oy, ox + c.outputWidth, oy + c.outputHeight});
    // Every pixel of the output: black bars, the blue crop inside them, nothing red.
    int wrong = 0;
    for (int y = 0; y < c.outputHeight; ++y) {
      for (int x = 0; x < c.outputWidth; ++x) {
        const int along = c.sideBars ? x : y, extent = c.sideBars ? c.outputWidth : c.outputHeight;
        const bool bar = along < c.first || along >= extent - c.second;
        const std::uint32_t expected = bar ? kBlack : kBlue;
        if (shot.At(ox + x, oy + y) != expected && wrong++ < 5)
          ADD_FAILURE() << "output " << x << "," << y << ": " << std::hex << shot.At(ox + x, oy + y);
      }
    }
    EXPECT_EQ(c.first % 2, 0);
    for (POINT p : {POINT{ox - 1, oy + 5}, POINT{ox + c.outputWidth, oy + 5}, POINT{ox + 5, oy - 1},
                    POINT{ox + 5, oy + c.outputHeight}})
      EXPECT_EQ(shot.At(p.x, p.y), kSurround) << p.x << "," << p.y;
    ExpectOutlinedCaption(shot, 5, 25,
                          "Output FrameSize: " + std::to_string(c.outputWidth) + "x" + std::to_string(c.outputHeight));
  }
}

// A crop whose sides add up to the frame or more leaves no picture: the source view shows the
// frame without an outline, the output view only its grey, and the value stays as typed.
TEST_F(CropPreview, ACropLeavingNoPictureShowsOnlyTheGreyAndKeepsTheValue) {
  struct Case {
    const char* name;
    int left, top, right, bottom;
  };
  const Case cases[] = {{"left of 10000", 10000, 0, 0, 0},
                        {"left and right meeting", 160, 0, 160, 0},
                        {"top and bottom past each other", 0, 200, 0, 100},
                        {"all at the limit", 10000, 10000, 10000, 10000}};
  TAdvanceForm& form = Open();
  auto frame = Frame(320, 240, 0xFF0000C0);
  form.DrawPreview(frame.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.chkSourceMovie->SetChecked(true);
    SetCrops(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(Crops(), (std::vector<int>{c.left, c.top, c.right, c.bottom}));
    Shot shot = Capture();
    const int ox = (PW() - 320) / 2, oy = (PH() - 240) / 2;
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x)
        if (shot.At(ox + x, oy + y) != kBlue && wrong++ < 3) ADD_FAILURE() << "source " << x << "," << y;

    form.chkOutputMovie->SetChecked(true);
    shot = Capture();
    wrong = 0;
    for (int y = 50; y < PH(); ++y)
      for (int x = 0; x < PW(); ++x)
        if (shot.At(x, y) != kSurround && wrong++ < 3) ADD_FAILURE() << "output " << x << "," << y;
    EXPECT_EQ(Crops(), (std::vector<int>{c.left, c.top, c.right, c.bottom}));
  }
  form.btnOkClick();
  EXPECT_EQ(job->Settings.CropLeft, 10000);
}

// ---- When the preview draws ----

TEST_F(CropPreview, OnlyTheEditPageDrawsAndComingBackDrawsWithTheNextFrameOrSetting) {
  TAdvanceForm& form = Open();
  auto blue = Frame(200, 160, 0xFF0000C0), red = Frame(200, 160, 0xFFC00000);
  form.DrawPreview(blue.get());
  const int cx = PW() / 2, cy = PH() / 2;
  ASSERT_EQ(Capture().At(cx, cy), kBlue);
  for (TTabSheet* page : {static_cast<TTabSheet*>(form.tbDetail), static_cast<TTabSheet*>(form.tsOutputSettings)}) {
    SCOPED_TRACE(page->Caption());
    form.PageControl->SetActivePage(page);
    form.PageControlChange();
    form.DrawPreview(red.get());
    form.edtCropLeft->SetValue(50);
    form.edtCropLeft->SetValue(0);
    EXPECT_EQ(form.FrameBitmap()->GetPixel(5, 5) & 0xFFFFFF, kBlue) << "the red frame was not taken";
    form.PageControl->SetActivePage(form.tbVisualAdjust);
    form.PageControlChange();
    EXPECT_EQ(Capture().At(cx, cy), kBlue);
  }
  // A setting redraws the kept frame, the next frame shows itself.
  form.edtCropLeft->SetValue(10);
  Shot shot = Capture();
  EXPECT_EQ(shot.At((PW() - 200) / 2 + 10, cy), kGreen);
  form.DrawPreview(red.get());
  EXPECT_EQ(Capture().At(cx, cy), kRed);
}

// ---- The pointer ----

// Pressing, moving and releasing the mouse on the source picture through the host.
TEST_F(CropPreview, DraggingOnThePictureCropsTheSameEitherWayAndAClickMovesTheNearestEdges) {
  TAdvanceForm& form = Open();
  auto frame = Frame(320, 240, 0xFF808080);
  form.DrawPreview(frame.get());
  const int ox = (PW() - 320) / 2, oy = (PH() - 240) / 2;
  auto drag = [&](POINT from, POINT to) {
    input().MoveMouse(At(ox + from.x, oy + from.y));
    input().Press(At(ox + from.x, oy + from.y));
    // A click without movement moves nothing more.
    if (from.x != to.x || from.y != to.y) {
      input().MoveMouse(At(ox + (from.x + to.x) / 2, oy + (from.y + to.y) / 2));
      input().MoveMouse(At(ox + to.x, oy + to.y));
    }
    input().Release(At(ox + to.x, oy + to.y));
    host().PumpUntilIdle();
    return Crops();
  };
  const std::vector<int> expected{60, 40, 220, 160};
  EXPECT_EQ(drag({100, 80}, {60, 40}), expected);
  SetCrops(0, 0, 0, 0);
  EXPECT_EQ(drag({60, 40}, {100, 80}), expected);
  // The outline where the drag ended.
  const Shot shot = Capture();
  EXPECT_EQ(shot.At(ox + 60, oy + 40), kGreen);
  EXPECT_EQ(shot.At(ox + 99, oy + 79), kGreen);
  EXPECT_EQ(shot.At(ox + 100, oy + 80), 0x808080u);

  // A click left of the right edge and above the bottom one moves the left and top edges; a
  // click beyond them the right and bottom ones; the release keeps the crop.
  SetCrops(0, 0, 0, 0);
  EXPECT_EQ(drag({50, 30}, {50, 30}), (std::vector<int>{50, 30, 0, 0}));
  SetCrops(50, 30, 100, 60);
  EXPECT_EQ(drag({250, 200}, {250, 200}), (std::vector<int>{50, 30, 70, 40}));
  // A rectangle left 1 pixel wide resets the crop on release.
  SetCrops(50, 30, 269, 0);
  EXPECT_EQ(drag({50, 100}, {50, 100}), (std::vector<int>{0, 0, 0, 0}));
  // Beside the picture, and in the output view, the mouse crops nothing.
  EXPECT_EQ(drag({-10, 100}, {-20, 120}), (std::vector<int>{0, 0, 0, 0}));
  form.chkOutputMovie->SetChecked(true);
  EXPECT_EQ(drag({100, 80}, {60, 40}), (std::vector<int>{0, 0, 0, 0}));
}

// A running preview redraws with its next frame; paused or stopped, the crop shows at once.
TEST_F(CropPreview, TheMouseRedrawsAtOnceOnlyWhileThePreviewStandsStill) {
  TAdvanceForm& form = Open();
  auto frame = Frame(320, 240, 0xFF808080);
  form.DrawPreview(frame.get());
  const int ox = (PW() - 320) / 2, oy = (PH() - 240) / 2;
  struct Case {
    int state;
    bool redrawn;
  };
  for (const Case& c : {Case{4, false}, Case{3, true}, Case{2, true}}) {
    SCOPED_TRACE(c.state);
    SetCrops(0, 0, 0, 0);
    form.DrawPreview(frame.get());
    ForceDecoderState(c.state);
    input().MoveMouse(At(ox + 40, oy + 30));
    input().Press(At(ox + 40, oy + 30));
    input().MoveMouse(At(ox + 90, oy + 70));
    host().PumpUntilIdle();
    EXPECT_EQ(Crops(), (std::vector<int>{40, 30, 230, 170}));
    EXPECT_EQ(Capture().At(ox + 89, oy + 50), c.redrawn ? kGreen : 0x808080u);
    input().Release(At(ox + 90, oy + 70));
    host().PumpUntilIdle();
  }
  ForceDecoderState(2);
}

// The pointer a user sees over the dialog: the cross over the source picture from the first
// move onto it, the arrow beside it, over the size panel's locked bar and in the output view;
// the cross is never the screen's cursor, which would show over every window.
TEST_F(CropPreview, ThePointerIsACrossOverTheSourcePictureOnly) {
  platform::ScopedService<platform::RecordingCursor> screenCursor;
  TAdvanceForm& form = Open();
  auto frame = Frame(200, 100, 0xFF0000C0);
  form.DrawPreview(frame.get());
  const int ox = (PW() - 200) / 2, oy = (PH() - 100) / 2;
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW), cross = LoadCursor(nullptr, IDC_CROSS);
  struct Place {
    const char* where;
    POINT at;
    HCURSOR shows;
  };
  const Place places[] = {
      {"the picture", At(ox + 100, oy + 50), cross},
      {"its top-left pixel", At(ox, oy), cross},
      {"beside the picture", At(ox - 5, oy + 50), arrow},
      {"its bottom-right pixel", At(ox + 199, oy + 99), cross},
      {"below it", At(ox + 100, oy + 100), arrow},
      {"the picture again", At(ox + 50, oy + 20), cross},
      {"the size panel's bar", Inside(*dynamic_cast<TControl*>(form.FindComponent("ExSizePanel1")), 3, 200), arrow},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.where);
    input().MoveMouse(place.at);
    host().PumpUntilIdle();
    EXPECT_EQ(GetCursor(), place.shows);
  }
  // While the button is held the cross stays.
  input().MoveMouse(At(ox + 20, oy + 20));
  input().Press(At(ox + 20, oy + 20));
  input().MoveMouse(At(ox + 60, oy + 60));
  host().PumpUntilIdle();
  EXPECT_EQ(GetCursor(), cross);
  input().Release(At(ox + 60, oy + 60));
  host().PumpUntilIdle();
  form.chkOutputMovie->SetChecked(true);
  input().MoveMouse(At(PW() / 2, PH() / 2));
  host().PumpUntilIdle();
  EXPECT_EQ(GetCursor(), arrow) << "the output view";
  EXPECT_EQ(std::count(screenCursor->history.begin(), screenCursor->history.end(), crCross), 0)
      << "the cross never covers the whole screen";
}

// The strips above and below the preview and the side panel's bar stand on the dialog's dark face:
// the strips are parted from what follows by a groove along their bottom edge only, where each
// had drawn a light raised box on every side, and the side panel's bar and its hot spot are no
// light classic strip and grip.
TEST_F(CropPreview, TheStripsAndTheSidePanelsBarDrawNoLightLinesOnTheDarkFace) {
  TAdvanceForm& form = Open();
  const HWND window = form.Handle();
  const auto surface = host().CaptureWindow(window);
  ASSERT_NE(surface, nullptr);
  RECT bounds;
  GetWindowRect(window, &bounds);
  const auto at = [&](const char* name, int x, int y) {
    auto* control = dynamic_cast<TControl*>(form.FindComponent(name));
    EXPECT_NE(control, nullptr) << name;
    if (!control) return 0u;
    if (x < 0) x += control->Width();
    if (y < 0) y += control->Height();
    const TPoint p = control->ClientToScreen(TPoint{x, y});
    return surface->Pixel(int(p.x - bounds.left), int(p.y - bounds.top)) & 0xFFFFFFu;
  };
  constexpr std::uint32_t kFace = 0x242933;
  struct Place {
    const char* panel;
    int x, y;
  };
  const Place places[] = {
      {"ExPanel6", 0, 0},      {"ExPanel6", 1, 1},      {"ExPanel6", 0, 16},      {"ExPanel6", -1, 16},
      {"TrackBarPanel", 0, 0}, {"TrackBarPanel", 1, 1}, {"TrackBarPanel", -1, 10}, {"ExSizePanel1", 2, 20},
      {"ExSizePanel1", 5, -20},
  };
  for (const Place& place : places) {
    EXPECT_EQ(at(place.panel, place.x, place.y), kFace) << place.panel << " at " << place.x << ", " << place.y;
  }
  // The groove below the top strip still parts it from the preview.
  EXPECT_NE(at("ExPanel6", 40, -1), kFace);
  // The bar's hot spot is the face within a ring, not the classic light grip.
  const TRect spot = form.ExSizePanel1->HotSpotRect();
  ASSERT_GT(spot.bottom - spot.top, 20);
  const int middle = int(spot.top + spot.bottom) / 2;
  EXPECT_EQ(at("ExSizePanel1", spot.left + 1, middle), kFace);
  EXPECT_NE(at("ExSizePanel1", spot.left, middle), kFace) << "the ring";
}

// ---- A rotated clip ----

// The clip is stored 128 x 96 and turned a quarter clockwise when shown: the dialog gets it
// upright from the main window's preview, shows it at 96 x 128, and crops in what it shows.
class RotatedClipDialog : public apptest::ConversionRun {
 protected:
  // ffmpeg's own upright first picture, as 0x00RRGGBB pixels.
  std::vector<std::uint32_t> Reference(const std::string& clip, int width, int height) {
    const std::string raw = output / "reference.bgra";
    std::string errors;
    EXPECT_TRUE(testsupport::RunFfmpeg({"-i", clip, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgra", raw}, &errors))
        << errors;
    const std::string bytes = testsupport::ReadFile(raw);
    std::vector<std::uint32_t> pixels;
    if (bytes.size() != std::size_t(width) * height * 4) return pixels;
    for (std::size_t i = 0; i < bytes.size(); i += 4)
      pixels.push_back(std::uint32_t(std::uint8_t(bytes[i])) | std::uint32_t(std::uint8_t(bytes[i + 1])) << 8 |
                       std::uint32_t(std::uint8_t(bytes[i + 2])) << 16);
    return pixels;
  }
};

TEST_F(RotatedClipDialog, ARotatedClipShowsUprightAtItsShownSizeAndCropsInIt) {
  const std::string clip = testsupport::FixturePath(testsupport::MediaFixture::kRotated90);
  TConvertJob& job = Queue(testsupport::MediaFixture::kRotated90);
  ASSERT_EQ(job.Source.GetVideoStream(0)->Width, 96);
  const std::vector<std::uint32_t> reference = Reference(clip, 96, 128);
  ASSERT_EQ(reference.size(), std::size_t(96 * 128));
  MainFormTestPeer::actSelectAllExecute(*form);  // the one job
  host().PumpUntilIdle();
  bool seen = false;
  host().SetScript({[&] {
    auto* dialog = dynamic_cast<TAdvanceForm*>(Screen->ActiveForm());
    ASSERT_NE(dialog, nullptr);
    // Frames arrive from the running preview; a preview that ended before one showed plays again.
    for (int i = 0; i < 1500 && !dialog->FrameBitmap(); ++i) {
      host().PumpUntilIdle();
      clock().Advance(10);
      if (i % 300 == 299 && !dialog->FrameBitmap()) dialog->btnPlayPauseClick();
    }
    ASSERT_NE(dialog->FrameBitmap(), nullptr);
    if (form->Preview().Decoder()) form->Preview().Decoder()->Pause();
    host().PumpUntilIdle();
    seen = true;
    EXPECT_EQ(dialog->FrameBitmap()->Width(), 96);
    EXPECT_EQ(dialog->FrameBitmap()->Height(), 128);
    dialog->DrawPreview(dialog->FrameBitmap());
    const TRect picture = dialog->PictureRect();
    EXPECT_EQ(picture.right - picture.left, 96);
    EXPECT_EQ(picture.bottom - picture.top, 128);
    // Upright: the half that shows the same in every picture (the colour ramp) matches ffmpeg's.
    const Bmp32::TBitmap32& shown = *dialog->PreviewImage->Bitmap();
    long difference = 0, count = 0;
    for (int y = 0; y < 128; ++y) {
      for (int x = 4; x < 44; ++x) {
        const std::uint32_t a = shown.GetPixel(int(picture.left) + x, int(picture.top) + y), b = reference[y * 96 + x];
        for (int shift : {0, 8, 16}) difference += std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF));
        count += 3;
      }
    }
    EXPECT_LT(difference / count, 12) << "mean difference per component";
    // A press at (10, 100) of the shown picture, a row the stored picture does not have.
    const POINT press = Inside(*dialog->PreviewImage, int(picture.left) + 10, int(picture.top) + 100);
    input().MoveMouse(press);
    input().Press(press);
    input().Release(press);
    host().PumpUntilIdle();
    EXPECT_EQ(dialog->edtCropLeft->Value(), 10);
    EXPECT_EQ(dialog->edtCropTop->Value(), 100);
    EXPECT_EQ(dialog->PreviewImage->Bitmap()->GetPixel(int(picture.left) + 50, int(picture.top) + 100) & 0xFFFFFF,
              kGreen);
    dialog->ModalResult = mrCancel;
  }});
  MainFormTestPeer::actAdvanceExecute(*form);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(host().ScriptDone());
}

}  // namespace
