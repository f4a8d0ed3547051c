// The skinned colour dialog run modally on the headless host: the ways out that keep everything,
// OK with a colour typed into an edit, the basic grid's cross, the hue ring and the square under
// the mouse, the captions, the dialog skin, and the wheel's angle geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/HeadlessInput.h"
#include "skin/boxctrls/TrackEdit.h"
#include "skin/controls/Button.h"
#include "skin/data/SkinData.h"
#include "skin/shell/ColorDialog.h"
#include "skin/shell/ColorGrids.h"
#include "skintest/ControlTest.h"
#include "skintest/SkinnedControlsCheck.h"
#include "vcl/Bitmap.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Picture.h"

namespace colordialogtest {

using platform::host::HeadlessHost;
using platform::host::HeadlessInput;

// Resolved from the executable's folder and not the working directory, so the test program can be
// started from anywhere.
const std::filesystem::path kDialogSkin =
    std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";

// ---- Geometry ----

TEST(ColorWheelGeometry, AnglesGrowClockwiseOnScreen) {
  // The centre is 0, 0 and y grows downwards as on screen, so 0, 10 lies below it and gives 90.
  // The centre itself has no direction and yields 0.
  struct Case {
    double x, y, angle;
  } cases[] = {{10, 0, 0}, {0, 10, 90}, {-10, 0, 180}, {0, -10, 270}, {-10, -10, 225}, {10, -10, 315}, {0, 0, 0}};
  for (const auto& k : cases) EXPECT_NEAR(CalcAnglePoints(0, 0, k.x, k.y), k.angle, 1e-6) << k.x << "," << k.y;
  // From straight up to straight down is half a turn; to the left, three quarters.
  EXPECT_NEAR(CalcAngle3Points(97, 0, 97, 97, 97, 190), 180, 1e-6);
  // The first point is straight above the centre and the last straight to its left: clockwise that
  // is 270 degrees, not the shorter 90.
  EXPECT_NEAR(CalcAngle3Points(97, 0, 97, 97, 0, 97), 270, 1e-6);
  double a = -30;
  // The angle is changed in place: -30 becomes 330, and two full turns become 0 rather than 360.
  CalcAngle360(a);
  EXPECT_DOUBLE_EQ(a, 330);
  a = 720;
  CalcAngle360(a);
  EXPECT_DOUBLE_EQ(a, 0);
}

TEST(ColorWheelGeometry, PointsOnACircleAndRotations) {
  for (double angle : {0.0, 45.0, 90.0, 135.0, 200.0, 270.0, 359.0, -90.0}) {
    double x, y;
    // Both radii are 5, so the ellipse is a circle and plain cosine and sine give the expected
    // point, for the negative angle too.
    CalcPointSurEllipse(10, 20, 5, 5, angle, x, y);
    EXPECT_NEAR(x, 10 + 5 * std::cos(angle * 3.14159265358979 / 180), 1e-6) << angle;
    EXPECT_NEAR(y, 20 + 5 * std::sin(angle * 3.14159265358979 / 180), 1e-6) << angle;
  }
  // The ring cursor of hue a quarter turn: the top point turned a quarter counter-clockwise, to the left.
  double rx, ry;
  // The point lies 97 - 10 = 87 above the centre. After the quarter turn it lies 87 to the left,
  // at x = 97 - 87 = 10 and y = 97.
  CalcRotationPoint(97, 97, -90, 97, 10, rx, ry);
  EXPECT_NEAR(rx, 10, 1e-6);
  EXPECT_NEAR(ry, 97, 1e-6);
  EXPECT_NEAR(CalcArcSinRadians(1), 3.14159265358979 / 2, 1e-9);
  EXPECT_NEAR(CalcArcCosRadians(0.5), 3.14159265358979 / 3, 1e-9);
  // The units differ: the arc sine and cosine above return radians, while this one returns
  // degrees.
  EXPECT_NEAR(CalcArcTan(1), 45, 1e-9);
}

// ---- The dialog ----

class ColorDialogs : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
    dialog = std::make_unique<TspSkinColorDialog>(nullptr);
  }
  // The dialog has no owner and is freed here, before the base class takes down what it ran on.
  void TearDown() override {
    dialog.reset();
    ControlTest::TearDown();
  }
  // Execute does not return until the dialog closes, so the script is handed over first and its
  // steps run inside the modal loop. The last step must close the window, or the run would not
  // end. The result is true for OK and false for the other ways out.
  bool Run(std::vector<HeadlessHost::Step> steps) {
    host().SetScript(std::move(steps));
    const bool result = dialog->Execute();
    EXPECT_TRUE(host().ScriptDone());
    EXPECT_EQ(dialog->Window(), nullptr) << "the window goes with the run";
    return result;
  }
  void Click(TControl* control, TPoint at) { input_->Click(control->ClientToScreen(at)); }
  void ClickMiddle(TControl* control) { Click(control, Point(control->Width() / 2, control->Height() / 2)); }
  HeadlessHost::Step Escape() {
    return [this] { input_->Key(VK_ESCAPE); };
  }
  // The palette image exists only while the dialog runs, so call this from inside a step, not
  // while the script is being put together.
  TPoint OnWheel(int x, int y) { return dialog->PaletteImage()->ClientToScreen(Point(x, y)); }
  // The arm of the cross over cell k of the basic grid, or the cell's own colour where none is.
  TColor ArmOf(int k) {
    TspSkinColorGrid* grid = dialog->ColorGrid();
    auto pixels = host().CaptureWindow(grid->Handle());
    const TRect r = grid->CellRect(k);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // This is the first pixel of the cross's left arm. In a cell 20 wide and 16 high it lies at
    // left + 10 - (8 - 2) = left + 4, top + 8. The capture is of the grid's own window, so the
    // cell rectangle needs no offset.
    return skintest::PixelAt(pixels, r.left + w / 2 - (std::min(w, h) / 2 - 2), r.top + h / 2);
  }
  // Reads the wheel's bitmap and not the screen; the coordinates are the ones OnWheel takes.
  TColor WheelPixel(int x, int y) { return dialog->PaletteImage()->Picture()->Bitmap()->Canvas()->Pixels(x, y); }

  std::unique_ptr<HeadlessInput> input_;
  std::unique_ptr<TspSkinColorDialog> dialog;
};

TEST_F(ColorDialogs, EveryWayOutButOKKeepsTheColourAndTheUserColours) {
  struct Way {
    const char* name;
    std::function<void()> leave;
  } ways[] = {{"Cancel", [this] { ClickMiddle(dialog->CancelButton()); }},
              {"Escape", [this] { input_->Key(VK_ESCAPE); }},
              {"closing the window", [this] { dialog->Window()->Close(); }}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    dialog->Color = 0x123456;
    // Edit 0 is red, the low byte: 200 is 0xC8, so 0x123456 becomes 0x1234C8 in the window.
    const bool result = Run({[this] { dialog->Edit(0)->SetValue(200); },
                             [this] { ClickMiddle(dialog->AddCustomColorButton()); },
                             [this] {
                               // Added in the window, not yet in the dialog.
                               EXPECT_EQ(dialog->CustomColorGrid()->CustomColors[0], 0x1234C8);
                               // The same dialog runs three times, and the count is 1 in each
                               // round: a colour added in a cancelled run does not come back in
                               // the next.
                               EXPECT_EQ(dialog->CustomColorGrid()->CustomColorCount, 1);
                             },
                             [&way] { way.leave(); }});
    EXPECT_FALSE(result);
    EXPECT_EQ(dialog->Color, 0x123456);
    EXPECT_EQ(dialog->CustomColorCount, 0);
    for (TColor c : dialog->CustomColors) EXPECT_EQ(c, 0xFFFFFF);
  }
}

TEST_F(ColorDialogs, OKTakesTheColourSetThroughTheRedEditAndTheUserColours) {
  dialog->Color = 0x000000;
  int h = -1, s = -1, b = -1;
  TColor sample = -1;
  const bool result = Run({[this] {
                             TspSkinTrackEdit* red = dialog->Edit(0);
                             ClickMiddle(red);
                           },
                           [this] {
                             // Selects the old text first, so that the typed digits replace it
                             // instead of joining it.
                             input_->Key('A', platform::host::kControl);
                             input_->Type("200");
                           },
                           [&] {
                             // Read in a step of its own, after the typing has been handled and
                             // while the edits still exist.
                             h = dialog->Edit(3)->Value(), s = dialog->Edit(4)->Value(), b = dialog->Edit(5)->Value();
                             sample = dialog->ColorViewer()->ColorValue();
                             ClickMiddle(dialog->AddCustomColorButton());
                           },
                           [this] { ClickMiddle(dialog->OKButton()); }});
  EXPECT_TRUE(result);
  EXPECT_EQ(sample, 0x0000C8);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 100);
  // This is brightness, the largest channel, and not lightness, which would give 39 for the same
  // red.
  EXPECT_EQ(b, 78);  // 200 / 255 = 78.4
  EXPECT_EQ(dialog->Color, 0x0000C8);
  EXPECT_EQ(dialog->CustomColors[0], 0x0000C8);
  EXPECT_EQ(dialog->CustomColorCount, 1);
}

TEST_F(ColorDialogs, ABasicColourShowsItsCrossAndAnyOtherNone) {
  const auto& basic = TspSkinColorGrid::BasicColors();
  dialog->Color = 0x00FF80;  // cell 17
  Run({[&] {
         // The arm is the inverted cell colour: 0x00FF80 turns into 0xFF007F.
         EXPECT_EQ(ArmOf(17), 0xFF007F);
         EXPECT_EQ(dialog->ColorViewer()->ColorValue(), 0x00FF80);
         EXPECT_EQ(dialog->Edit(1)->Value(), 0xFF);
         EXPECT_EQ(dialog->Edit(2)->Value(), 0x00);
       },
       Escape()});
  // One step away from a basic colour in the red byte: the match has to be exact, so no cell gets
  // a cross.
  dialog->Color = 0x00FF81;
  Run({[&] {
         for (int k = 1; k <= 48; ++k) EXPECT_EQ(ArmOf(k), basic[std::size_t(k - 1)]) << "cell " << k;
         EXPECT_EQ(dialog->ColorViewer()->ColorValue(), 0x00FF81);
       },
       Escape()});
}

TEST_F(ColorDialogs, TheRingSetsTheHueByteTopRedBottomHalfway) {
  int top = -1, bottom = -1;
  TColor red = -1;
  Run({[this] { input_->Click(OnWheel(97, 5)); },
       [&] {
         top = dialog->PaletteColor()->HSLPSP().H;
         EXPECT_EQ(dialog->ClickZone(), czpspPnone) << "the release ends the zone";
         input_->Click(OnWheel(97, 190));
       },
       [&] {
         bottom = dialog->PaletteColor()->HSLPSP().H;
         red = WheelPixel(97, 3);
       },
       Escape()});
  // The hue byte runs backwards round the ring: the top is angle 0, and (359 - 0) / 359 x 255 =
  // 255.
  EXPECT_EQ(top, 255);
  EXPECT_EQ(bottom, 127);  // (359 - 180) / 359 x 255 = 127.1
  // The ring shows red at its top.
  EXPECT_EQ(GetRValue(red), 240);
  EXPECT_LT(GetGValue(red), 8);
}

TEST_F(ColorDialogs, DraggingPastTheSquareKeepsTheCursorOnItsNearestEdge) {
  dialog->Color = 0x0000FF;  // hue 0
  THSLPSP held{}, released{};
  TColor onCursor = 0, offCursor = 0;
  Run({[this] { input_->Press(OnWheel(100, 100)); },
       [this] { input_->MoveMouse(OnWheel(400, 97)); },
       [&] {
         EXPECT_EQ(dialog->ClickZone(), czpspPCar);
         held = dialog->PaletteColor()->HSLPSP();
         input_->Release(OnWheel(400, 97));
       },
       [&] {
         released = dialog->PaletteColor()->HSLPSP();
         offCursor = WheelPixel(150, 80);
         // The circle's left side crosses the row of its centre five pixels in.
         onCursor = WheelPixel(145, 97);
       },
       Escape()});
  // x clamped to 150: saturation 255; y 97 is 53 of 106: 127.5, halves to even, 128.
  EXPECT_EQ(held.S, 255);
  EXPECT_EQ(held.L, 128);
  EXPECT_EQ(released, held);
  // The square starts at 44 and spans 106 pixels. At 150, 80 saturation is (150 - 44) / 106 = 1
  // and lightness (80 - 44) / 106 = 36 / 106.
  const TRGB away = TPSPColor::HSLToRGB(THSL{0, 1.0, 36 / 106.0});
  EXPECT_EQ(offCursor, TColor(RGB(away.R, away.G, away.B))) << "no cursor away from it";
  // The same sum for 145, 97, the colour the square would show there without a cursor: 145 - 44 =
  // 101 and 97 - 44 = 53.
  const TRGB plain = TPSPColor::HSLToRGB(THSL{0, 101 / 106.0, 53 / 106.0});
  EXPECT_NE(onCursor, TColor(RGB(plain.R, plain.G, plain.B))) << "the cursor inverts the square at the edge";
  EXPECT_EQ(dialog->Color, 0x0000FF) << "Escape keeps the colour";
}

TEST_F(ColorDialogs, WithoutAControlSkinEveryCaptionIsTheBuiltInText) {
  Run({[this] {
         EXPECT_EQ(dialog->ColorGrid()->Caption(), "Basic colors");
         EXPECT_EQ(dialog->CustomColorGrid()->Caption(), "Custom colors");
         EXPECT_EQ(dialog->OKButton()->Caption(), "OK");
         EXPECT_EQ(dialog->CancelButton()->Caption(), "Cancel");
         EXPECT_EQ(dialog->AddCustomColorButton()->Caption(), "Add to Custom Colors");
         EXPECT_EQ(dialog->Window()->Caption(), "Set color");
         EXPECT_EQ(dialog->Window()->ClientWidth(), 378);
         EXPECT_EQ(dialog->OKButton()->ModalResult, mrOk);
         EXPECT_TRUE(dialog->OKButton()->Default());
         // Cancel is what lets the Escape key press this button, and Default does the same for
         // Enter and OK.
         EXPECT_TRUE(dialog->CancelButton()->Cancel);
         EXPECT_EQ(dialog->ColorGrid()->BoundsRect(), Bounds(5, 5, 167, 195));
         EXPECT_EQ(dialog->PaletteImage()->Width(), 195);
       },
       Escape()});
}

TEST_F(ColorDialogs, TheDialogSkinResolvesAndAFreedSkinIsForgotten) {
  auto skin = std::make_unique<TspSkinData>(nullptr);
  ASSERT_TRUE(skin->LoadFromFile(kDialogSkin.string()));
  dialog->SetSkinData(skin.get());
  dialog->SetCtrlSkinData(skin.get());
  dialog->Color = 0x808080;
  Run({[this] {
         skintest::ExpectSkinnedControlsResolve(dialog->Window());
         SaveShot(host().CaptureWindow(dialog->Window()->Handle()), "colordialog-dialogskin");
         // Inverted, 0x808080 would be 0x7F7F7F and could not be seen against the cell, hence the
         // black.
         EXPECT_EQ(ArmOf(19), 0x000000) << "mid-grey's cross is black";
       },
       Escape()});
  skin.reset();
  EXPECT_EQ(dialog->SkinData(), nullptr);
  EXPECT_EQ(dialog->CtrlSkinData(), nullptr);
  // Runs once more after the skin is gone, so that a use of the freed object would show up here.
  Run({Escape()});
}

}  // namespace colordialogtest
