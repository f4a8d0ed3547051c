// The skinned scroll panel: steps along either axis, the wheel and keys only while focused, a change
// of axis, fitting its height to the children, its background and arrows with and without records.
#include <gtest/gtest.h>

#include <memory>

#include "host/HeadlessInput.h"
#include "skin/controls/ScrollPanel.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinMessages.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "win32/Input.h"

namespace scrollpaneltest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;

// TColor keeps red in the low byte and blue in the high one, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr TColor kRed = TColor(0x0000FF), kBlue = TColor(0xFF0000), kGreen = TColor(0x00FF00);

class ScrollPanels : public skintest::ControlTest {
 protected:
  // The base set-up comes first because the input is built on host(). The skin is made fresh for
  // each test, so no test sees records added by another.
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
    NewSkin();
  }
  // Picture 0: red with a blue client piece (4,4)-(16,16) in (0,0)-(20,20), a green button face
  // (20,0)-(32,12); no records.
  void NewSkin() {
    // Replaces the whole skin, records included, which lets a test with several cases start each
    // one without the records of the case before.
    skin = skintest::MemorySkin();
    auto picture = skintest::SolidBitmap(40, 20, kRed);
    picture->Canvas()->Brush()->SetColor(kBlue);
    picture->Canvas()->FillRect(Rect(4, 4, 16, 16));
    picture->Canvas()->Brush()->SetColor(kGreen);
    picture->Canvas()->FillRect(Rect(20, 0, 32, 12));
    // The first picture added gets index 0, the pictureindex that Background() and Arrows() put in
    // their records.
    skin.AddPicture(std::move(picture));
  }
  void Background(const std::string& name = "panel") {
    auto* r = skin.AddControl<TspDataSkinPanelControl>(name);
    r->pictureindex = 0;
    r->skinrect = Rect(0, 0, 20, 20);
    // The blue piece of the picture; around it a red margin of 4 pixels is left on each side of
    // the 20 x 20 face.
    r->clientrect = Rect(4, 4, 16, 16);
  }
  void Arrows() {
    auto* r = skin.AddControl<TspDataSkinButtonControl>("resizebutton");
    r->pictureindex = 0;
    r->skinrect = Rect(20, 0, 32, 12);
    // The corner points and the client rectangle count from the top left of skinrect, not of the
    // picture: the face starts at x 20, yet its left points are at 1 and its right ones at 11.
    r->lefttoppoint = TPoint{1, 1};
    r->righttoppoint = TPoint{11, 1};
    r->leftbottompoint = TPoint{1, 11};
    r->rightbottompoint = TPoint{11, 11};
    r->clientrect = Rect(1, 1, 11, 11);
    r->fontcolor = kRed;
  }
  // A panel of `w` x `h` with 50 x 20 children in a row (or a column) up to `content`.
  TspSkinScrollPanel* Panel(int w, int h, TspScrollType type, int content) {
    auto* panel = Add<TspSkinScrollPanel>(Bounds(10, 10, w, h));
    panel->SetScrollType(type);
    // Children start at 0, 50, 100 and so on while the start is below `content`: 400 makes eight,
    // 100 makes two. Use multiples of 50, since the last child always has its full length.
    for (int at = 0; at < content; at += 50)
      Add<TCustomControl>(type == stHorizontal ? Bounds(at, 0, 50, 20) : Bounds(0, at, 20, 50), panel);
    // Lets pending messages run, so that the tests read the scroll state after the panel has dealt
    // with its new children.
    Pump();
    return panel;
  }
  static TColor WindowPixel(const std::shared_ptr<platform::gdi::Surface>& pixels, int x, int y) {
    return PixelAt(pixels, x, y);
  }
  HeadlessInput& input() { return *input_; }

  skintest::MemorySkin skin;
  std::unique_ptr<HeadlessInput> input_;
};

TEST_F(ScrollPanels, AVerticalPanelStepsByItsClientWidth) {
  // Eight children need 400 pixels in a height of 100, so the content overflows and the arrows
  // appear.
  auto* panel = Panel(60, 100, stVertical, 400);
  ASSERT_TRUE(panel->Scrolling().ArrowsVisible());
  RECT client{};
  GetClientRect(panel->Handle(), &client);
  // The two arrows take 24 pixels together from the scrolled axis only: the height falls to 76 and
  // the width stays 60.
  EXPECT_EQ(client.bottom, 100 - 24);
  EXPECT_EQ(client.right, 60);
  panel->ScrollStep(true);
  // The step is the client width of 60 even though the panel scrolls down its height of 76. The
  // first child moves by the same amount the other way, from 0 to -60.
  EXPECT_EQ(panel->Scrolling().Position, 60);
  EXPECT_EQ(panel->Controls(0)->Top(), -60);
  EXPECT_EQ(panel->Controls(0)->Left(), 0);
}

TEST_F(ScrollPanels, TheWheelScrollsOnlyAFocusablePanelThatHasTheFocus) {
  struct Case {
    const char* what;
    bool canFocus;
    bool focus;
    // A step is one client width: the window's 150 less 24 for the two arrows, so 126.
    int position;
  } cases[] = {{"not focusable", false, false, 0}, {"focusable, not focused", true, false, 0}, {"focused", true, true, 150 - 24}};
  for (const auto& c : cases) {
    auto* panel = Panel(150, 30, stHorizontal, 600);
    panel->CanFocused = c.canFocus;
    if (c.focus) panel->SetFocus();
    // One notch toward the user: forward.
    input().Wheel(panel->ClientToScreen(Point(5, 5)), -1);
    Pump();
    EXPECT_EQ(panel->Scrolling().Position, c.position) << c.what;
    // Each case puts its panel at the same place, so the old one has to go before the next is
    // made.
    delete panel;
  }
}

TEST_F(ScrollPanels, ArrowKeysStepAFocusedPanelWhateverItsAxis) {
  auto* panel = Panel(150, 30, stHorizontal, 600);
  panel->CanFocused = true;
  panel->SetFocus();
  // A vertical key on a horizontal panel: Down counts as forward and Left, below, as back, so the
  // position goes from 0 to 126 and returns to 0.
  input().Key(VK_DOWN);
  Pump();
  EXPECT_EQ(panel->Scrolling().Position, 150 - 24) << "a client width";
  input().Key(VK_LEFT);
  Pump();
  EXPECT_EQ(panel->Scrolling().Position, 0);
}

TEST_F(ScrollPanels, AStepWithoutAnOverflowScrollsNothing) {
  // Two children of 50 fill 100 of the 150 pixels, so there is nothing to scroll and no arrows are
  // shown.
  auto* panel = Panel(150, 30, stHorizontal, 100);
  ASSERT_FALSE(panel->Scrolling().ArrowsVisible());
  panel->CanFocused = true;
  // With the focus in place the key does reach the panel; the position stays 0 for want of an
  // overflow, not for want of the focus.
  panel->SetFocus();
  input().Key(VK_RIGHT);
  Pump();
  EXPECT_EQ(panel->Scrolling().Position, 0);
  EXPECT_EQ(panel->Controls(0)->Left(), 0);
}

TEST_F(ScrollPanels, AClickOnTheArrowFocusesAFocusablePanel) {
  auto* panel = Panel(150, 30, stHorizontal, 600);
  panel->CanFocused = true;
  RECT w{};
  // The arrows lie outside the client area, so the point is worked out from the window's
  // rectangle: 4 pixels in from the right edge, on the forward arrow.
  GetWindowRect(panel->Handle(), &w);
  input().Click(POINT{w.right - 4, w.top + 10});
  Pump();
  EXPECT_TRUE(panel->Focused());
  // The one click does both jobs: it gives the panel the focus and steps it forward by 126.
  EXPECT_EQ(panel->Scrolling().Position, 150 - 24);
}

TEST_F(ScrollPanels, ChangingTheAxisForgetsTheScrollStateAndLeavesTheChildren) {
  auto* panel = Panel(150, 30, stHorizontal, 600);
  panel->ScrollStep(true);
  // One step has moved the first child to the left. The value is kept to show that the change of
  // axis does not move it back.
  const int left = panel->Controls(0)->Left();
  ASSERT_LT(left, 0);
  panel->SetScrollType(stVertical);
  EXPECT_FALSE(panel->Scrolling().ArrowsVisible());
  EXPECT_EQ(panel->Scrolling().Position, 0);
  EXPECT_EQ(panel->Scrolling().Range, 0);
  // Position is 0 again while the children keep their offset, so after a change of axis a child's
  // place can't be worked out from Position.
  EXPECT_EQ(panel->Controls(0)->Left(), left);
  RECT client{};
  GetClientRect(panel->Handle(), &client);
  EXPECT_EQ(client.right, 150) << "the arrows' room is given back";
}

TEST_F(ScrollPanels, AutoSizeFitsTheHeightOfAHorizontalPanelToItsChildren) {
  auto* panel = Add<TspSkinScrollPanel>(Bounds(10, 10, 150, 30));
  // The lowest edge decides the height: this child ends at 5 + 35 = 40 and the other at 20, so the
  // panel grows from 30 to 40. The width is left alone.
  Add<TCustomControl>(Bounds(0, 5, 40, 35), panel);
  Add<TCustomControl>(Bounds(50, 0, 40, 20), panel);
  panel->SetAutoSize(true);
  EXPECT_EQ(panel->Height(), 40);
  EXPECT_EQ(panel->Width(), 150);
}

TEST_F(ScrollPanels, BackgroundAndArrowsFollowTheirRecordsAndTheBuiltInLookOtherwise) {
  struct Case {
    const char* what;
    bool background;
    bool wrongBackground;
    bool arrows;
    bool wrongArrows;
    TColor client;
    TColor arrowEdge;
  } cases[] = {
      {"no records", false, false, false, false, Rgb(clBtnFace), Rgb(clBtnShadow)},
      {"both records", true, false, true, false, kBlue, kGreen},
      {"records of the wrong classes", false, true, false, true, Rgb(clBtnFace), Rgb(clBtnShadow)},
  };
  for (const auto& c : cases) {
    NewSkin();
    if (c.background) Background();
    // A record with the right name but another class. The panel has to check the class as well as
    // the name, and falls back to the built-in look.
    if (c.wrongBackground) skin.AddControl<TspDataSkinBevel>("panel");
    if (c.arrows) Arrows();
    if (c.wrongArrows) skin.AddControl<TspDataSkinPanelControl>("resizebutton");
    auto* panel = Panel(150, 30, stHorizontal, 600);
    panel->SetSkinData(&skin.Skin());
    EXPECT_EQ(panel->BackgroundRecord() != nullptr, c.background) << c.what;
    auto pixels = Capture(panel);
    // The children cover the top 20 rows; the background shows below them.
    EXPECT_EQ(WindowPixel(pixels, 60, 25), c.client) << c.what;
    // Column 0 belongs to the first arrow, outside the client, so this pixel shows the edge of the
    // arrow's face: green from the record, the shadow colour without one.
    EXPECT_EQ(WindowPixel(pixels, 0, 15), c.arrowEdge) << c.what;
    // The panel goes before the next NewSkin() replaces the skin it was given.
    delete panel;
  }
}

TEST_F(ScrollPanels, FramePaintRequestsDrawTheArrowsIntoTheGivenContext) {
  auto* panel = Panel(150, 30, stHorizontal, 600);
  // White is not used by the arrows' frames, so a pixel that is still white was not painted.
  auto target = skintest::SolidBitmap(150, 30, clWhite);
  // The device context travels in wParam and kBeNcPaintParam in lParam; the panel answers with
  // that same value once it has handled the request.
  EXPECT_EQ(SendMessage(panel->Handle(), CM_BENCPAINT, reinterpret_cast<WPARAM>(target->Canvas()->Handle()),
                        kBeNcPaintParam),
            kBeNcPaintParam);
  EXPECT_EQ(skintest::PixelOf(*target, 0, 15), Rgb(clBtnShadow)) << "the first arrow's frame";
  EXPECT_EQ(skintest::PixelOf(*target, 149, 15), Rgb(clBtnShadow)) << "the second arrow's frame";
  // The middle of the panel is client area, which a frame request leaves untouched.
  EXPECT_EQ(skintest::PixelOf(*target, 75, 15), Rgb(clWhite));
}

TEST_F(ScrollPanels, ASkinFreedBeforeTheShownPanelIsForgotten) {
  Background();
  Arrows();
  auto* panel = Panel(150, 30, stHorizontal, 600);
  // The skin moves to the heap so that the test can free it while the panel is still shown.
  auto own = std::make_unique<skintest::MemorySkin>(std::move(skin));
  panel->SetSkinData(&own->Skin());
  // Paints once with the records in use, so that the panel has had every chance to hold on to them
  // before the skin goes.
  Capture(panel);
  own.reset();
  EXPECT_EQ(panel->SkinData(), nullptr);
  panel->Invalidate();
  // The arrows are painted by the frame message and the background by the capture below; both have
  // to work with the skin gone.
  SendMessage(panel->Handle(), WM_NCPAINT, 0, 0);
  EXPECT_EQ(PixelAt(Capture(panel), 60, 25), Rgb(clBtnFace));
}

}  // namespace scrollpaneltest
