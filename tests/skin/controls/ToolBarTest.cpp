// The skinned tool bar: the arrows and the scroll state as the content overflows, steps, growth and
// hovering, caption widths, centring of its children, what it hands to its speed buttons and
// bevels, and lists and skins freed before it.
#include <gtest/gtest.h>

#include <memory>

#include "host/HeadlessInput.h"
#include "skin/controls/Bevel.h"
#include "skin/controls/SkinBars.h"
#include "skin/controls/SpeedButton.h"
#include "skin/controls/ToolBar.h"
#include "skin/data/ControlRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/ImgList.h"
#include "win32/Icons.h"
#include "win32/Input.h"

namespace toolbartest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;

constexpr TColor kBlue = TColor(0xFF0000), kGreen = TColor(0x00FF00);
constexpr TColor kYellow = TColor(0x00FFFF), kCyan = TColor(0xFFFF00);

// Counts how often a bar creates its window. A change that recreates the window goes through
// CreateWnd again and raises the count, even if the new handle happened to have the old value.
template <class Bar>
class Counting : public Bar {
 public:
  using Bar::Bar;
  int windows = 0;

 protected:
  void CreateWnd() override {
    ++windows;
    Bar::CreateWnd();
  }
};

class ToolBars : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // A tool bar of `width` x 25 with children side by side, 100 wide and 20 high, up to `content`.
  TspSkinToolBar* ScrollingBar(int width, int content, TWinControl* parent = nullptr) {
    auto* bar = Add<TspSkinToolBar>(Bounds(10, 10, width, 25), parent);
    bar->SetCanScroll(true);
    // Content comes in steps of 100: 300 gives children at 0, 100 and 200. Each one is 100 wide,
    // so the last ends exactly at `content`.
    for (int x = 0; x < content; x += 100) Add<TCustomControl>(Bounds(x, 2, 100, 20), bar);
    Pump();
    return bar;
  }
  // A client rectangle starts at 0, so its right edge is the width. The arrows lie outside the
  // client area, and this value shrinks when they appear.
  static int ClientWidthOf(TWinControl* c) {
    RECT r{};
    GetClientRect(c->Handle(), &r);
    return r.right;
  }
  // The screen point of the tool bar's window pixel (x, y).
  static POINT WindowPoint(TWinControl* c, int x, int y) {
    RECT w{};
    GetWindowRect(c->Handle(), &w);
    return POINT{w.left + x, w.top + y};
  }
  HeadlessInput& input() { return *input_; }
  std::unique_ptr<HeadlessInput> input_;
};

TEST_F(ToolBars, OverflowingContentShowsTheArrowsAndAStepScrollsAPageWithinTheRange) {
  // A bar 200 wide with two arrows of 12 has a client, and so a page, of 176. With 500 of content
  // a step moves the full 176; with 300 just 300 - 176 = 124 is left to scroll, and the step stops
  // there.
  struct Case {
    int content;
    int position;
  } cases[] = {{300, 300 - 176}, {500, 176}};
  for (const auto& c : cases) {
    auto* bar = ScrollingBar(200, c.content);
    ASSERT_TRUE(bar->Scrolling().ArrowsVisible()) << c.content;
    EXPECT_EQ(ClientWidthOf(bar), 200 - 24) << c.content;
    // Range is the index of the content's last pixel, one less than its width. That is why the
    // limit checked below adds 1: for 300 it is 299 - 176 + 1 = 124.
    EXPECT_EQ(bar->Scrolling().Range, c.content - 1);
    bar->ScrollStep(true);
    EXPECT_EQ(bar->Scrolling().Position, c.position) << c.content;
    EXPECT_EQ(bar->Controls(0)->Left(), -c.position) << "the content moved with it";
    bar->ScrollStep(true);
    EXPECT_LE(bar->Scrolling().Position, bar->Scrolling().Range - bar->Scrolling().Page + 1);
    delete bar;
  }
}

TEST_F(ToolBars, WideningWhileScrolledBringsTheContentBackByTheGrowthAndNeverPastTheOrigin) {
  auto* bar = ScrollingBar(200, 500);
  // The first step reaches 176; the second would reach 352 and is held at 500 - 176 = 324.
  bar->ScrollStep(true);
  bar->ScrollStep(true);
  ASSERT_EQ(bar->Scrolling().Position, 500 - 176) << "the content's end at the client's";
  // The client grows from 176 to 206. The position drops by the same 30 to 294, so no empty space
  // opens behind the content.
  bar->SetWidth(230);
  EXPECT_EQ(bar->Scrolling().Position, 500 - 176 - 30) << "back by the growth";
  EXPECT_EQ(bar->Controls(0)->Left(), -(500 - 176 - 30));
  // The fifth child starts at 400 in the content, so it now lies at 400 - 294 = 106 and ends at
  // 206, the client's new width.
  EXPECT_EQ(bar->Controls(4)->Left() + 100, 206) << "the content's end stays at the client's";
  bar->SetWidth(260);
  EXPECT_EQ(bar->Scrolling().Position, 500 - 176 - 60);
  // At 700 the whole content of 500 fits. Going back by the full growth would make the position
  // negative, so it stops at 0.
  bar->SetWidth(700);
  EXPECT_EQ(bar->Scrolling().Position, 0) << "never past the origin";
  EXPECT_EQ(bar->Controls(0)->Left(), 0);
}

TEST_F(ToolBars, ContentThatFitsReturnsToTheOriginAndTheArrowsGo) {
  auto* bar = ScrollingBar(200, 300);
  bar->ScrollStep(true);
  ASSERT_GT(bar->Scrolling().Position, 0);
  // The content of 300 fits into 400, so the arrows give their 24 pixels back and the scroll state
  // is reset: position and range are both 0 and the first child is at the origin.
  bar->SetWidth(400);
  EXPECT_FALSE(bar->Scrolling().ArrowsVisible());
  EXPECT_EQ(bar->Scrolling().Position, 0);
  EXPECT_EQ(bar->Scrolling().Range, 0);
  EXPECT_EQ(bar->Controls(0)->Left(), 0);
  EXPECT_EQ(ClientWidthOf(bar), 400);
}

TEST_F(ToolBars, IntervalsNotAboveZeroAndNegativeOffsetsAreIgnored) {
  auto* bar = Add<TspSkinToolBar>(Bounds(10, 10, 200, 25));
  // A refused value leaves the old one in force: the interval stays at its default of 50, and
  // below the offset stays at the 10 set just before.
  bar->SetScrollTimerInterval(0);
  EXPECT_EQ(bar->ScrollTimerInterval(), 50);
  bar->SetScrollOffset(10);
  bar->SetScrollOffset(-5);
  EXPECT_EQ(bar->ScrollOffset(), 10);
}

TEST_F(ToolBars, ShowCaptionsSwitchesTheWidthOnlyWithBothWidthsAndTheButtonsWhenAsked) {
  auto* bar = Add<TspSkinToolBar>(Bounds(10, 10, 200, 25));
  auto* button = Add<TspSkinSpeedButton>(Bounds(0, 0, 25, 25), bar);
  // With one of the two widths still unset the bar keeps its 200, since switching back would have
  // no width to return to.
  bar->WidthWithCaptions = 300;
  bar->SetShowCaptions(true);
  EXPECT_EQ(bar->Width(), 200) << "one width only";
  EXPECT_TRUE(button->ShowCaption()) << "the buttons untouched without AutoShowHideCaptions";
  bar->WidthWithoutCaptions = 120;
  // From here both widths are known and the buttons take part, so each switch changes the bar's
  // width and the button's caption together.
  bar->AutoShowHideCaptions = true;
  bar->SetShowCaptions(false);
  EXPECT_EQ(bar->Width(), 120);
  EXPECT_FALSE(button->ShowCaption());
  bar->SetShowCaptions(true);
  EXPECT_EQ(bar->Width(), 300);
  EXPECT_TRUE(button->ShowCaption());
}

TEST_F(ToolBars, UnalignedPlainChildrenAreCentredAndAlignedOrSkinnedOnesAreLeftToThemselves) {
  auto* bar = Add<TspSkinToolBar>(Bounds(10, 10, 200, 25));
  // Adjusting is off while the children are placed, so they keep the tops given here until it is
  // switched on below.
  bar->SetAdjustControls(false);
  auto* plain = Add<TCustomControl>(Bounds(0, 0, 30, 20), bar);
  auto* aligned = Add<TCustomControl>(Bounds(0, 0, 30, 20), bar);
  aligned->SetAlign(alLeft);
  auto* skinned = Add<TspSkinPanel>(Bounds(60, 7, 30, 11), bar);
  const int alignedTop = aligned->Top();
  bar->SetAdjustControls(true);
  TRect area;
  ASSERT_TRUE(bar->CentringArea(area));
  ASSERT_EQ(area.top, 0);
  ASSERT_EQ(area.bottom, 25);
  // The centred top is (25 - 20) / 2, rounded down to 2.
  EXPECT_EQ(plain->Top(), 2);
  EXPECT_EQ(aligned->Top(), alignedTop);
  EXPECT_EQ(skinned->Top(), 7) << "a skinned control centres itself when it is placed";
  // The skinned panel was created at 7, which is also its centred top, (25 - 11) / 2. Moving it to
  // 0 shows that it really centres itself: it comes back to 7.
  skinned->SetTop(0);
  EXPECT_EQ(skinned->Top(), 7);
}

TEST_F(ToolBars, SpeedButtonsAndBevelsPlacedOnTheBarAreCentred) {
  auto* bar = Add<TspSkinToolBar>(Bounds(10, 10, 200, 40));
  auto* button = Add<TspSkinSpeedButton>(Bounds(0, 0, 25, 20), bar);
  auto* bevel = Add<TspSkinBevel>(Bounds(30, 0, 10, 10), bar);
  // Both are placed at top 0 and end up centred in the height of 40: (40 - 20) / 2 = 10 for the
  // button and (40 - 10) / 2 = 15 for the bevel. Adjusting is on without being asked for.
  EXPECT_EQ(button->Top(), 10);
  EXPECT_EQ(bevel->Top(), 15);
  bar->SetAdjustControls(false);
  button->SetTop(0);
  EXPECT_EQ(button->Top(), 0) << "not while the bar does not adjust";
}

TEST_F(ToolBars, HoveringAnArrowWithHotScrollScrollsOnTheTimer) {
  auto* bar = ScrollingBar(200, 500);
  bar->SetHotScroll(true);
  bar->SetScrollOffset(10);
  // The right arrow covers columns 188 to 199 of the window, so 195 is on it. It is the arrow that
  // Scrolling() calls Second.
  input().MoveMouse(WindowPoint(bar, 195, 12));
  Pump();
  EXPECT_TRUE(bar->Scrolling().Second.Hot);
  EXPECT_EQ(bar->Scrolling().Position, 0) << "nothing before the timer";
  host().AdvanceTime(50);
  Pump();
  EXPECT_EQ(bar->Scrolling().Position, 10);
  // Each tick of 50 ms scrolls by the offset of 10. One tick gave 10, and the next 100 ms bring
  // two more, which makes 30.
  host().AdvanceTime(100);
  Pump();
  EXPECT_EQ(bar->Scrolling().Position, 30);
  input().MoveMouse(WindowPoint(bar, 100, 12));
  Pump();
  // These 200 ms would be worth four more ticks if the timer were still scrolling.
  host().AdvanceTime(200);
  Pump();
  EXPECT_EQ(bar->Scrolling().Position, 30) << "the client area stops it";
  EXPECT_FALSE(bar->Scrolling().Second.Hot);
}

TEST_F(ToolBars, AClickOnAnArrowStepsOnceAndTheArrowsAnswerTheirHitCodes) {
  auto* bar = ScrollingBar(200, 500);
  EXPECT_EQ(SendMessage(bar->Handle(), WM_NCHITTEST, 0, MAKELPARAM(WindowPoint(bar, 3, 5).x, WindowPoint(bar, 3, 5).y)),
            119);
  // The left arrow takes 12 pixels and the client 176, so 188 is the first column of the right
  // arrow.
  const POINT right = WindowPoint(bar, 188, 5);
  EXPECT_EQ(SendMessage(bar->Handle(), WM_NCHITTEST, 0, MAKELPARAM(right.x, right.y)), 120)
      << "the arrow starts right after the client";
  input().Click(WindowPoint(bar, 195, 12));
  Pump();
  // A click scrolls by a page of 176, not by the scroll offset, and the click on the left arrow
  // takes the same page back.
  EXPECT_EQ(bar->Scrolling().Position, 176);
  input().Click(WindowPoint(bar, 5, 12));
  Pump();
  EXPECT_EQ(bar->Scrolling().Position, 0);
}

TEST_F(ToolBars, ThePointerOverAnArrowShowsTheBarsOwnCursor) {
  auto* bar = ScrollingBar(200, 500);
  bar->SetCursor(crHandPoint);
  // WM_SETCURSOR carries the hit code in the low word of lParam and the mouse message in the high
  // one. The cursor is cleared in each turn, so a cursor left from the first arrow cannot pass for
  // the answer of the second.
  for (WORD hit : {WORD(119), WORD(120)}) {
    ::SetCursor(nullptr);
    EXPECT_TRUE(SendMessage(bar->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(bar->Handle()),
                            MAKELPARAM(hit, WM_MOUSEMOVE)))
        << hit;
    EXPECT_EQ(GetCursor(), Screen->Cursors(crHandPoint)) << "answered as the client area: " << hit;
  }
}

TEST_F(ToolBars, InsideACoolBarShowingTheArrowsKeepsTheWindow) {
  auto* coolBar = Add<TspSkinCoolBar>(Bounds(0, 0, 300, 40));
  // The same must hold under a cool bar and directly on the form, so both take a turn as parent.
  for (TWinControl* parent : {static_cast<TWinControl*>(coolBar), static_cast<TWinControl*>(Form())}) {
    auto* bar = Add<Counting<TspSkinToolBar>>(Bounds(10, 10, 150, 25), parent);
    bar->SetCanScroll(true);
    // The window has to exist before the content overflows; otherwise its first creation would be
    // counted as a recreation.
    bar->HandleNeeded();
    const int windows = bar->windows;
    const HWND handle = bar->Handle();
    Add<TCustomControl>(Bounds(0, 2, 400, 20), bar);
    Pump();
    EXPECT_TRUE(bar->Scrolling().ArrowsVisible());
    EXPECT_EQ(bar->windows, windows);
    EXPECT_EQ(bar->Handle(), handle);
    // Width() is read back instead of assuming 150, because the parent may have given the bar
    // another width.
    EXPECT_EQ(ClientWidthOf(bar), bar->Width() - 24) << "the frame is computed anew all the same";
  }
}

// Gives the three image lists different colours, so that a single pixel of the button tells which
// list its image came from. The button has no glyph of its own and keeps its default image index.
class ToolBarImages : public ToolBars {
 protected:
  void SetUp() override {
    ToolBars::SetUp();
    images = List({kGreen, kCyan});
    hot = List({kBlue, kBlue});
    disabled = List({kYellow, kYellow});
    bar = Add<TspSkinToolBar>(Bounds(10, 10, 200, 30));
    bar->SetImages(images.get());
    bar->SetHotImages(hot.get());
    bar->SetDisabledImages(disabled.get());
    button = Add<TspSkinSpeedButton>(Bounds(20, 0, 25, 25), bar);
  }
  // Builds a list with one 8 x 8 image per colour, in the order given, so the position of a colour
  // is its image index. The size is set before the first Add, so each picture makes exactly one
  // image. The list has no owner; the unique_ptr alone decides when it goes, which the tests on
  // freed lists need.
  static std::unique_ptr<TImageList> List(std::initializer_list<TColor> colors) {
    auto list = std::make_unique<TImageList>(nullptr);
    list->SetWidth(8);
    list->SetHeight(8);
    for (TColor c : colors) {
      auto picture = skintest::SolidBitmap(8, 8, c);
      list->Add(picture.get(), nullptr);
    }
    return list;
  }
  // The middle of the button, where its image lies.
  TColor Middle() {
    auto pixels = Capture(bar);
    // The button's position is in client coordinates but the captured picture starts at the
    // window's corner. The point therefore goes to the screen and back by the window's origin,
    // which stays right with a frame or arrows.
    POINT p{button->Left() + 12, button->Top() + 12};
    ClientToScreen(bar->Handle(), &p);
    RECT w{};
    GetWindowRect(bar->Handle(), &w);
    return PixelAt(pixels, p.x - w.left, p.y - w.top);
  }
  std::unique_ptr<TImageList> images, hot, disabled;
  TspSkinToolBar* bar = nullptr;
  TspSkinSpeedButton* button = nullptr;
};

TEST_F(ToolBarImages, AButtonWithoutGlyphShowsTheBarsListForItsState) {
  EXPECT_EQ(Middle(), kGreen) << "Images";
  input().MoveMouse(button->ClientToScreen(Point(12, 12)));
  Pump();
  ASSERT_TRUE(button->HotLook());
  EXPECT_EQ(Middle(), kBlue) << "HotImages";
  // The pointer leaves the button before it is disabled, so the hot look cannot mix with the
  // disabled one.
  input().MoveMouse(bar->ClientToScreen(Point(150, 12)));
  button->SetEnabled(false);
  EXPECT_EQ(Middle(), kYellow) << "DisabledImages";
  // With the list taken away the button falls back to Images, drawn in a disabled look, so the
  // yellow must be gone.
  bar->SetDisabledImages(nullptr);
  button->Invalidate();
  EXPECT_NE(Middle(), kYellow) << "without them the image is drawn disabled";
}

TEST_F(ToolBarImages, SettingTheImageIndexRepaintsTheButton) {
  EXPECT_EQ(Middle(), kGreen);
  // Index 1 is the cyan image of the first list. Leaving out Invalidate is the point here: the
  // setter has to ask for the repaint itself.
  button->SetImageIndex(1);
  Pump();
  // Nothing else asked for a repaint.
  EXPECT_EQ(Middle(), kCyan);
}

TEST_F(ToolBarImages, FlatAndTheSkinReachTheButtonsAndBevels) {
  auto* other = Add<TspSkinSpeedButton>(Bounds(60, 0, 25, 25), bar);
  auto* bevel = Add<TspSkinBevel>(Bounds(100, 0, 4, 20), bar);
  // All children are on the bar before the flag and the skin are set, so this checks that the
  // setters pass them on to children already there.
  bar->SetFlat(true);
  EXPECT_TRUE(button->Flat());
  EXPECT_TRUE(other->Flat());
  skintest::MemorySkin skin;
  bar->SetSkinData(&skin.Skin());
  EXPECT_EQ(button->SkinData(), &skin.Skin());
  EXPECT_EQ(other->SkinData(), &skin.Skin());
  EXPECT_EQ(bevel->SkinData(), &skin.Skin());
  // This skin is a local and goes at the end of the test, while the bar lives on in the form; it
  // is detached first.
  bar->SetSkinData(nullptr);
}

TEST_F(ToolBarImages, ListsAndSkinFreedBeforeTheShownBarAreForgotten) {
  // The bar is painted once with its images, so that it has really used the lists before they are
  // freed.
  Capture(bar);
  images.reset();
  hot.reset();
  disabled.reset();
  EXPECT_EQ(bar->Images(), nullptr);
  EXPECT_EQ(bar->HotImages(), nullptr);
  EXPECT_EQ(bar->DisabledImages(), nullptr);
  auto skin = std::make_unique<skintest::MemorySkin>();
  bar->SetSkinData(&skin->Skin());
  skin.reset();
  EXPECT_EQ(bar->SkinData(), nullptr);
  // The button had its skin from the bar, and it must drop the pointer as well when the skin goes.
  EXPECT_EQ(button->SkinData(), nullptr);
  button->Invalidate();
  // One more paint with lists and skin gone: a pointer still kept anywhere in the drawing would be
  // used after its object was freed.
  Capture(bar);
}

TEST_F(ToolBarImages, OneListInTwoRolesIsForgottenOnlyWhenItGoes) {
  // After both calls the first list serves as HotImages alone and the second as Images alone. In
  // between the first list held both roles, and giving up one of them must not lose the notice of
  // its end for the other.
  bar->SetHotImages(images.get());
  bar->SetImages(hot.get());
  images.reset();
  EXPECT_EQ(bar->HotImages(), nullptr);
  // Freeing the first list clears the role it still had and leaves the other list in place.
  EXPECT_EQ(bar->Images(), hot.get());
}

}  // namespace toolbartest
