// The skinned panel and group box: the client rectangle per look, the transparent group frame,
// roll-up with its constraints, checked mode and caption clicks.
#include <gtest/gtest.h>

#include "host/HeadlessInput.h"
#include "skin/controls/Panel.h"
#include "skin/data/ControlRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"

namespace paneltest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;
using BS = TspSkinBorderStyle;

// A TColor holds its bytes as blue, green, red from high to low, so 0x0000FF is red and 0xFF0000
// is blue.
constexpr TColor kRed = TColor(0x0000FF), kBlue = TColor(0xFF0000), kGreen = TColor(0x00FF00);

// Fixture for the skinned panel and group box. It builds a small skin in memory with plain
// colours, so a test can tell from one pixel which part of the skin was painted there.
class Panels : public skintest::ControlTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the input is created on its host().
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
    // A red 40 x 40 frame with a blue client (5,20)-(35,35); a green background picture.
    auto picture = skintest::SolidBitmap(40, 40, kRed);
    picture->Canvas()->Brush()->SetColor(kBlue);
    picture->Canvas()->FillRect(Rect(5, 20, 35, 35));
    // The order of adding fixes the picture indices that records refer to: the frame is 0 and the
    // green background is 1. A test that adds another picture gets index 2.
    skin.AddPicture(std::move(picture));
    skin.AddPicture(skintest::SolidBitmap(16, 16, kGreen));
  }
  // Adds a record under the name a control looks up, with picture 0 as its face and -1 for the
  // pictures and cursor it does without. The pointer stays usable, so a test can adjust the record
  // before a panel uses it.
  TspDataSkinPanelControl* Record(const std::string& name) {
    auto* r = skin.AddControl<TspDataSkinPanelControl>(name);
    r->pictureindex = 0;
    r->maskpictureindex = -1;
    r->cursorindex = -1;
    r->bgpictureindex = -1;
    r->skinrect = Rect(0, 0, 40, 40);
    r->clientrect = Rect(5, 20, 35, 35);
    // The four points divide the 40 x 40 face into nine parts: bands of 5 pixels left, 20 on top,
    // 5 right and 5 at the bottom (40 - 35). The bands keep their size when the face is stretched.
    r->lefttoppoint = TPoint{5, 20};
    r->righttoppoint = TPoint{35, 20};
    r->leftbottompoint = TPoint{5, 35};
    r->rightbottompoint = TPoint{35, 35};
    r->captionrect = Rect(5, 2, 35, 18);
    r->fontcolor = clWhite;
    // The tests that measure captions set the same font name and height on a bitmap, so they have
    // to change together with these values.
    r->fontheight = 12;
    r->fontname = "Arial";
    return r;
  }
  TPoint At(TControl* c, int x, int y) { return c->ClientToScreen(Point(x, y)); }
  HeadlessInput& input() { return *input_; }

  skintest::MemorySkin skin;
  std::unique_ptr<HeadlessInput> input_;
};

TEST_F(Panels, TheClientRectangleFollowsTheLook) {
  auto* record = Record("panel");
  // For the skinned frame on a 100 x 80 panel the bands 5, 20, 5 and 5 leave (5, 20) to (100 - 5,
  // 80 - 5) = (95, 75). The unskinned caption look starts its client at 23 and keeps a 1-pixel
  // edge on the other sides.
  struct Case {
    const char* what;
    bool skinned;
    BS border;
    bool caption;
    bool transparent;
    int background;
    TRect expected;
  } cases[] = {
      {"unskinned frame", false, BS::bvFrame, false, false, -1, Rect(1, 1, 99, 79)},
      {"unskinned without border", false, BS::bvNone, false, false, -1, Rect(0, 0, 100, 80)},
      {"unskinned caption bar", false, BS::bvRaised, true, false, -1, Rect(1, 23, 99, 79)},
      {"skinned: the client part", true, BS::bvFrame, false, false, -1, Rect(5, 20, 95, 75)},
      {"skinned frameless nine-part", true, BS::bvNone, false, false, -1, Rect(0, 0, 100, 80)},
      {"skinned background picture", true, BS::bvFrame, false, false, 1, Rect(0, 0, 100, 80)},
      {"skinned transparent", true, BS::bvFrame, false, true, -1, Rect(2, 2, 98, 78)},
  };
  for (const auto& c : cases) {
    // The record is shared by all rows, so each row writes its background index, including -1,
    // before the panel receives the skin.
    record->bgpictureindex = c.background;
    auto* panel = Add<TspSkinPanel>(Bounds(10, 10, 100, 80));
    panel->SetBorderStyle(c.border);
    panel->SetCaptionMode(c.caption);
    panel->SetTransparentMode(c.transparent);
    // Rows without a skin skip this call, so the panel uses its built-in look and the record has
    // no effect on the result.
    if (c.skinned) panel->SetSkinData(&skin.Skin());
    TRect r;
    panel->GetSkinClientRect(r);
    EXPECT_EQ(r, c.expected) << c.what;
    delete panel;
  }
}

TEST_F(Panels, ATransparentGroupBoxInterruptsItsFrameLineForTheCaption) {
  Record("groupbox");
  // White differs from the red and blue of the skin, so a white pixel inside the box or in the gap
  // can be recognised as the parent.
  Form()->SetColor(clWhite);
  auto* box = Add<TspSkinGroupBox>(Bounds(10, 10, 200, 100));
  box->SetCaption("Files");
  box->SetTransparentMode(true);
  box->SetSkinData(&skin.Skin());
  auto pixels = Capture(box);
  // The frame's top line runs through the middle of the caption's height, so half the bottom of
  // the caption rectangle gives its row.
  const int y = box->NewCaptionRect.bottom / 2;
  TBitmap measure;
  measure.Canvas()->Font()->SetName("Arial");
  measure.Canvas()->Font()->SetHeight(12);
  // The text starts at x 5, the left of the record's captionrect, so adding its measured width
  // gives the first pixel after it.
  const int textEnd = 5 + measure.Canvas()->TextWidth("Files");
  // The line stops before x 4 and starts again 3 pixels right of the caption.
  for (int x : {0, 3}) EXPECT_EQ(PixelAt(pixels, x, y), kRed) << "x " << x;
  for (int x : {4, textEnd + 1, textEnd + 2}) EXPECT_EQ(PixelAt(pixels, x, y), Rgb(clWhite)) << "x " << x;
  // The last x, 199, is the right end of the 200-pixel box, so the line must continue all the way
  // to the corner.
  for (int x : {textEnd + 3, 150, 199}) EXPECT_EQ(PixelAt(pixels, x, y), kRed) << "x " << x;
  EXPECT_EQ(PixelAt(pixels, 199, 60), kRed) << "the right edge";
  EXPECT_EQ(PixelAt(pixels, 100, 99), kRed) << "the bottom edge";
  EXPECT_EQ(PixelAt(pixels, 100, 60), Rgb(clWhite)) << "the parent shows inside";
}

TEST_F(Panels, RollingUpLeavesTheFrameBandsAndUnrollingRestoresEverything) {
  Record("panel");
  auto* panel = Add<TspSkinPanel>(Bounds(10, 10, 100, 80));
  panel->SetCaptionMode(true);
  panel->SetRollUpMode(true);
  panel->SetSkinData(&skin.Skin());
  auto* child = Add<TspSkinPanel>(Bounds(10, 25, 20, 20), panel);
  // The rolled-up height is 25, below this minimum of 30. The panel must therefore drop its
  // constraints while rolled up, and it has to remember them for later.
  panel->Constraints()->SetMinHeight(30);
  panel->Constraints()->SetMaxWidth(300);
  events.Clear();
  panel->OnChangeRollUpState = events.Notify("rolled");
  panel->SetName("panel");
  panel->SetRollUpState(true);
  EXPECT_EQ(panel->Height(), 20 + 5) << "the top and bottom bands of the frame";
  // RealHeight keeps the full height while the panel is rolled up and is -1 otherwise.
  EXPECT_EQ(panel->RealHeight, 80);
  EXPECT_FALSE(child->Visible());
  EXPECT_EQ(panel->Constraints()->MinHeight(), 0);
  // A new skin rolls it up again to that skin's frame.
  Form()->RelaySkinChange(&skin.Skin());
  // The second roll-up must not save the current height again: that would put 25 into RealHeight,
  // and the panel could not return to 80.
  EXPECT_EQ(panel->Height(), 20 + 5);
  EXPECT_EQ(panel->RealHeight, 80);
  panel->SetRollUpState(false);
  EXPECT_EQ(panel->Height(), 80);
  EXPECT_FALSE(panel->AlignDisabled()) << "alignment comes back after a skin change while rolled up";
  EXPECT_EQ(panel->RealHeight, -1);
  EXPECT_TRUE(child->Visible());
  EXPECT_EQ(panel->Constraints()->MinHeight(), 30) << "the user's constraints come back";
  EXPECT_EQ(panel->Constraints()->MaxWidth(), 300);
  // Two entries, one for rolling up and one for unrolling. The skin change in between rolled the
  // panel up again without firing the event.
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"rolled(panel)", "rolled(panel)"}));
  // Without roll-up mode a write only clears the state and keeps the constraints.
  panel->SetRollUpMode(false);
  // With the mode off the state reads false even after writing true, and the minimum of 30 set
  // above stays.
  panel->SetRollUpState(true);
  EXPECT_FALSE(panel->RollUpState());
  EXPECT_EQ(panel->Constraints()->MinHeight(), 30);
}

TEST_F(Panels, CheckedModeEnablesTheChildrenAndOnCheckedAlwaysFires) {
  auto* panel = Add<TspSkinPanel>(Bounds(10, 10, 100, 80));
  panel->SetName("panel");
  auto* child = Add<TspSkinPanel>(Bounds(10, 30, 20, 20), panel);
  panel->OnChecked = events.Notify("checked");
  // A new panel is unchecked, so this write changes no value, yet the event still fires.
  panel->SetChecked(false);
  EXPECT_TRUE(child->Enabled()) << "without checked mode the children stay";
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"checked(panel)"});
  panel->SetCheckedMode(true);
  // In checked mode the children's Enabled follows Checked, so unchecking disables the child and
  // checking enables it again.
  panel->SetChecked(false);
  EXPECT_FALSE(child->Enabled());
  panel->SetChecked(true);
  EXPECT_TRUE(child->Enabled());
}

TEST_F(Panels, OnlyAClickOnTheCaptionBarChecksOrRolls) {
  auto* panel = Add<TspSkinPanel>(Bounds(10, 10, 100, 80));
  panel->SetCaptionMode(true);
  panel->SetCheckedMode(true);
  panel->SetRollUpMode(true);
  Pump();
  // The unskinned caption bar ends at y 23, so y 50 lies in the client area and y 10 on the bar.
  input().Click(At(panel, 50, 50));
  Pump();
  EXPECT_FALSE(panel->Checked());
  EXPECT_FALSE(panel->RollUpState());
  input().Click(At(panel, 50, 10));
  Pump();
  // With both modes on, a single caption click switches both states.
  EXPECT_TRUE(panel->Checked());
  EXPECT_TRUE(panel->RollUpState());
  // Unskinned, the rolled-up height is the 23 pixels above the client area, without the 1-pixel
  // edge at the bottom.
  EXPECT_EQ(panel->Height(), 23);
}

TEST_F(Panels, ARecordWithoutItsPicturesPaintsTheDefaultFill) {
  auto* r = Record("panel");
  // The skin holds pictures 0 and 1, so 5 and 9 are past its end. Painting has to fall back to the
  // button face colour instead of reading a picture that does not exist.
  r->pictureindex = 5;
  r->bgpictureindex = 9;
  auto* panel = Add<TspSkinPanel>(Bounds(10, 10, 100, 80));
  panel->SetSkinData(&skin.Skin());
  auto pixels = Capture(panel);
  EXPECT_EQ(PixelAt(pixels, 50, 40), Rgb(clBtnFace));
}

TEST_F(Panels, TheCaptionFrameFollowsTheTextForEachAlignment) {
  constexpr TColor kYellow = TColor(0x00FFFF), kMagenta = TColor(0xFF00FF), kCyan = TColor(0xFFFF00);
  // Picture 2: the panel look on top, below it a strip with 6-pixel yellow and magenta ends and a
  // cyan middle whose text area is the middle.
  auto picture = skintest::SolidBitmap(40, 60, kRed);
  TCanvas* c = picture->Canvas();
  c->Brush()->SetColor(kBlue);
  c->FillRect(Rect(5, 20, 35, 35));
  c->Brush()->SetColor(kYellow);
  c->FillRect(Rect(0, 45, 6, 55));
  c->Brush()->SetColor(kCyan);
  c->FillRect(Rect(6, 45, 24, 55));
  c->Brush()->SetColor(kMagenta);
  c->FillRect(Rect(24, 45, 30, 55));
  skin.AddPicture(std::move(picture));
  auto* r = Record("panel");
  // SetUp added pictures 0 and 1, so the one added above has index 2.
  r->pictureindex = 2;
  r->framerect = Rect(0, 45, 30, 55);
  r->frametextrect = Rect(6, 45, 24, 55);
  // The fixed ends are 6 pixels wide each, and the 18-pixel middle is fitted to the text. The
  // frame is therefore as wide as the text plus 12.
  r->frameleftoffset = 6;
  r->framerightoffset = 6;
  TBitmap measure;
  measure.Canvas()->Font()->SetName("Arial");
  measure.Canvas()->Font()->SetHeight(12);
  const int cw = measure.Canvas()->TextWidth("Files");
  const int frameW = cw + 12;
  struct Case {
    TAlignment alignment;
    // Where the frame starts, from the caption rectangle's left and right.
    int (*frameX)(const TRect& caption, int cw);
  } cases[] = {
      {taLeftJustify, [](const TRect& k, int) { return k.left; }},
      {taRightJustify, [](const TRect& k, int w) { return k.right - w - 12; }},
      {taCenter, [](const TRect& k, int w) { return k.left + (k.right - k.left) / 2 - w / 2 - 6 - 2; }},
  };
  for (const auto& k : cases) {
    r->alignment = k.alignment;
    auto* panel = Add<TspSkinPanel>(Bounds(10, 10, 160, 80));
    panel->SetCaption("Files");
    panel->SetSkinData(&skin.Skin());
    auto pixels = Capture(panel);
    // Read after the capture, so it is the rectangle that belongs to the painted look.
    const TRect caption = panel->NewCaptionRect;
    const int x = k.frameX(caption, cw);
    const int y = caption.top + 1;
    SCOPED_TRACE(testing::Message() << "alignment " << int(k.alignment) << ", frame at " << x);
    EXPECT_EQ(PixelAt(pixels, x, y), kYellow);
    EXPECT_EQ(PixelAt(pixels, x + 2, y + 8), kYellow);
    EXPECT_EQ(PixelAt(pixels, x + frameW - 1, y), kMagenta);
    EXPECT_EQ(PixelAt(pixels, x + frameW - 3, y + 8), kMagenta);
    // The neighbouring pixels must have another colour. Without these two checks, a frame that was
    // too wide would also pass.
    EXPECT_NE(PixelAt(pixels, x - 1, y), kYellow) << "the frame starts where the text says";
    EXPECT_NE(PixelAt(pixels, x + frameW, y), kMagenta) << "the frame is as wide as the text plus its ends";
    delete panel;
  }
}

}  // namespace paneltest
