// The skinned expandable panel: rolling up and sideways with the sizes and constraints it keeps,
// the rotated caption of the strip, and the caption buttons' press, release and hot pictures.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/HeadlessInput.h"
#include "skin/controls/ExPanel.h"
#include "skin/data/ControlRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"

namespace expaneltest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;

// TColor keeps red in its low byte and blue in its third, so 0x0000FF is red and 0xFF0000 is blue.
constexpr TColor kRed = TColor(0x0000FF), kBlue = TColor(0xFF0000);
// Each button piece has a grey of its own, so one pixel from a button's centre tells which piece
// was drawn.
constexpr TColor kCloseNormal = TColor(0x101010), kCloseHot = TColor(0x202020), kCloseDown = TColor(0x303030);
constexpr TColor kRollNormal = TColor(0x404040), kRollDown = TColor(0x606060), kRestore = TColor(0x707070);
constexpr TColor kStrip = TColor(0x008000);

// Builds a skin in memory whose face, strips and button pieces are flat colours, so the tests can
// read from single pixels which part of the record was painted. Tests make their panel with
// Panel() and drive it through input() and Pump().
class ExPanels : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The base SetUp has to run first, because the input is built on its host().
    input_ = std::make_unique<HeadlessInput>(host());
    // The face (0,0)-(60,60): red frame, blue client below a 25-pixel caption band; the two rolled
    // strips in green; button pieces of 16 x 16 in grey levels.
    auto picture = skintest::SolidBitmap(200, 100, kRed);
    TCanvas* c = picture->Canvas();
    auto fill = [c](TRect r, TColor colour) {
      c->Brush()->SetColor(colour);
      c->FillRect(r);
    };
    // The client goes over the red base, leaving red as the frame: 5 pixels at the left, right and
    // bottom, and 25 at the top.
    fill(Rect(5, 25, 55, 55), kBlue);
    fill(Rect(0, 60, 60, 84), kStrip);
    fill(Rect(60, 0, 84, 60), kStrip);
    fill(Rect(100, 0, 116, 16), kCloseNormal);
    fill(Rect(100, 16, 116, 32), kCloseHot);
    fill(Rect(100, 32, 116, 48), kCloseDown);
    // The roll button has pieces only at rows 0..16 and 32..48. The rows between stay red, so
    // drawing a hot piece from there would show up as red.
    fill(Rect(120, 0, 136, 16), kRollNormal);
    fill(Rect(120, 32, 136, 48), kRollDown);
    fill(Rect(140, 0, 156, 48), kRestore);
    skin.AddPicture(std::move(picture));
    // Add the picture before the record is used: the record refers to it by index, and 0 is the
    // first picture of this skin.
    auto* r = skin.AddControl<TspDataSkinExPanelControl>("expanel");
    r->pictureindex = 0;
    r->maskpictureindex = -1;
    r->cursorindex = -1;
    r->skinrect = Rect(0, 0, 60, 60);
    r->clientrect = Rect(5, 25, 55, 55);
    r->lefttoppoint = TPoint{5, 25};
    r->righttoppoint = TPoint{55, 25};
    r->leftbottompoint = TPoint{5, 55};
    r->rightbottompoint = TPoint{55, 55};
    r->captionrect = Rect(5, 4, 55, 20);
    // The strip is 24 rows high (60..84), which is the height the tests expect of a panel rolled
    // up. The sideways strip below is 24 columns wide in the same way.
    r->rollvskinrect = Rect(0, 60, 60, 84);
    r->rollleftoffset = r->rollrightoffset = 5;
    r->rollvcaptionrect = Rect(5, 4, 55, 20);
    r->rollhskinrect = Rect(60, 0, 84, 60);
    r->rolltopoffset = r->rollbottomoffset = 5;
    r->rollhcaptionrect = Rect(4, 5, 20, 55);
    r->closebuttonrect = Rect(100, 0, 116, 16);
    r->closebuttonactiverect = Rect(100, 16, 116, 32);
    r->closebuttondownrect = Rect(100, 32, 116, 48);
    // No active piece of its own: the normal one shows while hot.
    r->vrollbuttonrect = Rect(120, 0, 136, 16);
    r->vrollbuttondownrect = Rect(120, 32, 136, 48);
    // Three button rectangles share one piece, so kRestore in a pixel says that one of these was
    // used and not the vertical roll piece.
    r->vrestorebuttonrect = r->hrollbuttonrect = r->hrestorebuttonrect = Rect(140, 0, 156, 16);
    r->fontname = "Arial";
    r->fontheight = 13;
    r->fontcolor = clWhite;
    record = r;
  }
  // The name set here is what the event log puts in brackets, as in "rolled(ex)". The skin is
  // attached last and the messages are pumped, so callers get a panel that has already settled.
  TspSkinExPanel* Panel(TRect bounds) {
    auto* panel = Add<TspSkinExPanel>(bounds);
    panel->SetName("ex");
    panel->SetCaption("Tools");
    panel->SetSkinData(&skin.Skin());
    Pump();
    return panel;
  }
  // Button 0 is the close button and 1 the roll button. The result is in screen coordinates, which
  // the input calls take, while ButtonRect is in the panel's own.
  TPoint Centre(TspSkinExPanel* panel, int button) {
    const TRect r = panel->ButtonRect(button);
    return panel->ClientToScreen(Point((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  }
  // Takes a fresh capture on each call, so it shows the state at that moment. The capture is of
  // the panel alone and needs no conversion to screen coordinates.
  TColor ButtonPixel(TspSkinExPanel* panel, int button) {
    const TRect r = panel->ButtonRect(button);
    return PixelAt(Capture(panel), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  HeadlessInput& input() { return *input_; }

  skintest::MemorySkin skin;
  TspDataSkinExPanelControl* record = nullptr;
  std::unique_ptr<HeadlessInput> input_;
};

TEST_F(ExPanels, RollingUpKeepsTheCaptionHeightAndUnrollingGivesBackSizeChildrenAndConstraints) {
  auto* panel = Panel(Bounds(10, 10, 160, 120));
  auto* child = Add<TspSkinExPanel>(Bounds(10, 30, 40, 40), panel);
  // Hidden on purpose before rolling: unrolling shows it again, so a child's earlier visibility is
  // not kept.
  child->SetVisible(false);
  // A minimum of 80 would forbid the strip's height of 24, so rolling has to set it aside and
  // unrolling has to put it back.
  panel->Constraints()->SetMinHeight(80);
  panel->Constraints()->SetMaxWidth(400);
  panel->OnChangeRollState = events.Notify("rolled");
  panel->SetRollState(true);
  EXPECT_EQ(panel->Height(), 24) << "the rolled strip's height";
  EXPECT_EQ(panel->RealHeight, 120);
  EXPECT_EQ(panel->Constraints()->MinHeight(), 0);
  panel->SetHeight(300);
  EXPECT_EQ(panel->Height(), 24) << "a rolled panel refuses other heights";
  // Row 22 lies inside the 24-row strip but under its caption, which ends at row 20, so neither
  // text nor a button covers the pixel.
  EXPECT_EQ(PixelAt(Capture(panel), 30, 22), kStrip);
  panel->SetRollState(false);
  EXPECT_EQ(panel->Height(), 120);
  // Zero means that no height is being held; while the panel was rolled the field held 120.
  EXPECT_EQ(panel->RealHeight, 0);
  EXPECT_TRUE(child->Visible()) << "every child shows again, hidden before or not";
  EXPECT_EQ(panel->Constraints()->MinHeight(), 80);
  EXPECT_EQ(panel->Constraints()->MaxWidth(), 400);
  // One event for each change of state; the refused SetHeight(300) in between adds none.
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"rolled(ex)", "rolled(ex)"}));
}

TEST_F(ExPanels, RolledSidewaysTheStripWritesItsCaptionBottomToTop) {
  auto* panel = Panel(Bounds(10, 10, 160, 200));
  // A long caption makes the shape test below meaningful: turned, its ink must be much taller than
  // wide.
  panel->SetCaption("Rotated caption");
  // The kind is chosen before rolling, since it decides which dimension is saved and shrunk.
  panel->SetRollKind(rkRollHorizontal);
  panel->SetRollState(true);
  EXPECT_EQ(panel->Width(), 24);
  EXPECT_EQ(panel->RealWidth, 160);
  EXPECT_EQ(panel->Height(), 200);
  auto pixels = Capture(panel);
  // The white text's ink (smoothed: what is light): a column taller than it is wide, below the two buttons.
  int left = 1000, right = -1, top = 1000, bottom = -1;
  // Only the white text passes the test for both red and blue above 160: the green strip has
  // neither, and the lightest button grey is 0x70, or 112.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 24; ++x)
      if (const TColor p = PixelAt(pixels, x, y); GetRValue(p) > 160 && GetBValue(p) > 160) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "no caption drawn";
  EXPECT_GT(bottom - top, 4 * (right - left));
  EXPECT_GT(top, panel->ButtonRect(1).bottom);
  // The strip's caption rectangle ends at 55 of 60, 5 pixels from the end, and keeps that distance
  // when the strip is stretched to 200.
  EXPECT_LE(bottom, 200 - 5);
  EXPECT_EQ(PixelAt(pixels, 12, 100), kStrip) << "the strip's middle piece";
  EXPECT_EQ(ButtonPixel(panel, 1), kRestore) << "the restore picture while rolled";
  panel->SetRollState(false);
  EXPECT_EQ(panel->Width(), 160);
  EXPECT_EQ(panel->RealWidth, 0);
}

TEST_F(ExPanels, TheCloseButtonActsOnlyWhenReleasedOnIt) {
  auto* panel = Panel(Bounds(10, 10, 160, 120));
  panel->OnClose = events.Notify("close");
  EXPECT_EQ(ButtonPixel(panel, 0), kCloseNormal);
  // The pointer is moved before the press, so the hot picture can be seen apart from the pressed
  // one.
  input().MoveMouse(Centre(panel, 0));
  Pump();
  EXPECT_EQ(ButtonPixel(panel, 0), kCloseHot);
  input().Press(Centre(panel, 0));
  Pump();
  EXPECT_EQ(ButtonPixel(panel, 0), kCloseDown);
  // Off the panel and released there: nothing happens and nothing stays lit.
  const TPoint outside = panel->ClientToScreen(Point(200, 60));
  // The panel is 160 wide, so x = 200 is clearly outside it. The move comes before the release, as
  // with a real mouse, and the panel must still learn of the release there to drop its pressed
  // state.
  input().MoveMouse(outside);
  input().Release(outside);
  Pump();
  EXPECT_TRUE(panel->Visible());
  EXPECT_FALSE(panel->ButtonHot(0));
  EXPECT_FALSE(panel->ButtonDown(0));
  EXPECT_EQ(ButtonPixel(panel, 0), kCloseNormal);
  EXPECT_TRUE(events.Entries().empty());
  // A full press and release on the button, to show that the cancelled press left nothing behind
  // that blocks the next one.
  input().Click(Centre(panel, 0));
  Pump();
  EXPECT_FALSE(panel->Visible());
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"close(ex)"});
}

TEST_F(ExPanels, TheRollButtonRollsAndShowsItsNormalPictureWhenTheRecordHasNoHotOne) {
  auto* panel = Panel(Bounds(10, 10, 160, 120));
  input().MoveMouse(Centre(panel, 1));
  Pump();
  EXPECT_TRUE(panel->ButtonHot(1));
  // The fixture sets no active rectangle for this button, so the hot state falls back to the
  // normal piece although ButtonHot is true.
  EXPECT_EQ(ButtonPixel(panel, 1), kRollNormal);
  input().Press(Centre(panel, 1));
  Pump();
  EXPECT_EQ(ButtonPixel(panel, 1), kRollDown);
  // The release does the rolling. The pressed picture checked just before comes from the unrolled
  // panel's own roll piece.
  input().Release(Centre(panel, 1));
  Pump();
  EXPECT_TRUE(panel->RollState());
  EXPECT_EQ(panel->Height(), 24);
}

TEST_F(ExPanels, WithoutTheCloseButtonTheRollButtonTakesTheRightEnd) {
  struct Case {
    const char* look;
    bool skinned;
  } cases[] = {{"built-in", false}, {"skinned", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.look);
    auto* panel = Add<TspSkinExPanel>(Bounds(10, 10, 160, 120));
    if (c.skinned) panel->SetSkinData(&skin.Skin());
    // Each ButtonRect is read after a capture, so the rectangle comes from a paint made with the
    // current settings.
    Capture(panel);
    const TRect closeShown = panel->ButtonRect(0);
    panel->SetShowCloseButton(false);
    Capture(panel);
    const TRect roll = panel->ButtonRect(1);
    if (c.skinned) {
      // The caption rectangle ends at 55 on a face 60 wide, 5 from the right edge. On a panel 160
      // wide that gives 155, and 153 after the gap of 2.
      EXPECT_EQ(roll.right, 160 - 5 - 2) << "the caption's right end, less the gap";
    } else {
      EXPECT_EQ(roll.right, closeShown.right);
      // The built-in button is a 15 x 15 box, 2 pixels from the right edge and 3 from the top:
      // (143,3)-(158,18).
      EXPECT_EQ(roll, Rect(160 - 2 - 15, 3, 160 - 2, 18));
    }
    // Both cases use the same bounds, so the first panel must go before the second is placed
    // there.
    delete panel;
  }
}

TEST_F(ExPanels, TheBuiltInLookLightsTheButtonUnderThePointer) {
  auto* panel = Add<TspSkinExPanel>(Bounds(10, 10, 160, 120));
  Pump();
  auto pixels = Capture(panel);
  const TRect close = panel->ButtonRect(0);
  // The button's corner pixel is where its hot border appears; at rest it has the plain face
  // colour.
  EXPECT_EQ(PixelAt(pixels, close.left, close.top), Rgb(clBtnFace));
  input().MoveMouse(Centre(panel, 0));
  Pump();
  pixels = Capture(panel);
  EXPECT_EQ(PixelAt(pixels, close.left, close.top), Rgb(clNavy));
  // One pixel further in lies the hot fill, inside the navy border.
  EXPECT_EQ(PixelAt(pixels, close.left + 1, close.top + 1), TColor(RGB(182, 189, 210)));
  // (80,80) is still on the panel but off the buttons, so the light must go out without the
  // pointer leaving the control.
  input().MoveMouse(panel->ClientToScreen(Point(80, 80)));
  Pump();
  EXPECT_EQ(PixelAt(Capture(panel), close.left, close.top), Rgb(clBtnFace));
}

TEST_F(ExPanels, ChangingTheKindWhileRolledNeverCollapsesThePanel) {
  auto* panel = Panel(Bounds(10, 10, 160, 120));
  panel->SetRollState(true);
  // Rolling up saved only the height. After this change the unrolling works on the width, for
  // which RealWidth holds nothing; restoring that zero would collapse the panel, so the current
  // width of 160 has to stay.
  panel->SetRollKind(rkRollHorizontal);
  panel->SetRollState(false);
  EXPECT_GT(panel->Width(), 0);
  EXPECT_EQ(panel->Width(), 160) << "no width was saved for this kind: the panel keeps its own";
}

}  // namespace expaneltest
