// The skinned scroll bar on a test form: the range arithmetic, the layout, the repeat on the
// virtual clock, the thumb drag and its events, a press that ends without a release, keys, and
// its faces in both looks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/HeadlessInput.h"
#include "skin/controls/ScrollBar.h"
#include "skin/data/ControlRecords.h"
#include "skin/draw/StylePainter.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "skintest/PressEnds.h"
#include "win32/Input.h"
#include "win32/WindowFrame.h"

namespace scrollbartest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;

constexpr TColor kRed = TColor(0x0000FF), kGreen = TColor(0x00FF00), kBlue = TColor(0xFF0000),
                 kYellow = TColor(0x00FFFF), kTeal = TColor(0x808000);

// Fixture for the scroll bar. Its mouse helpers pump messages after each action, and time passes
// on a virtual clock, so presses and repeats give the same result on each run. Tests mostly
// compare the event log, which Log() empties as it reads.
class ScrollBars : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // A horizontal 200 x 19 bar at (10, 10) of 0..100 at `position` in the built-in look: down
  // button 1..17, up button 183..199, track 17..183, a 16-pixel thumb travelling 25..175.
  TspSkinScrollBar* AddBar(int position = 0) {
    auto* bar = Add<TspSkinScrollBar>(Bounds(10, 10, 200, 19));
    bar->SetName("Bar");
    // The position is set before the handlers exist, and the log is cleared after the pump, so a
    // test starts with an empty log whatever position it asks for.
    bar->SetPosition(position);
    bar->SetLargeChange(10);
    // Logs the position as it stands when the event fires, so the entries show each intermediate
    // step and not just the final value.
    bar->OnChange = [this, bar](TObject*) { events.Log("change " + std::to_string(bar->Position())); };
    bar->OnLastChange = events.Notify("last");
    bar->OnPageUp = events.Notify("pageup");
    bar->OnPageDown = events.Notify("pagedown");
    Pump();
    events.Clear();
    return bar;
  }
  TPoint At(TControl* c, int x, int y) { return c->ClientToScreen(Point(x, y)); }
  void Move(TPoint p) {
    input_->MoveMouse(p);
    Pump();
  }
  void Press(TPoint p) {
    // The pointer moves to the spot before the button goes down, as with a real mouse, so the bar
    // sees the hover first.
    input_->MoveMouse(p);
    input_->Press(p);
    Pump();
  }
  void Release(TPoint p) {
    input_->Release(p);
    Pump();
  }
  void Click(TPoint p) {
    Press(p);
    Release(p);
  }
  // Timer messages do not pile up: advance in small steps so that each due tick runs.
  void Tick(int ms) {
    // Time passes in steps of 10, so a value that is no multiple of 10 is rounded up: 45 would
    // advance 50 ms.
    for (int t = 0; t < ms; t += 10) {
      clock().Advance(10);
      Pump();
    }
  }
  // Returns the entries and empties the log, so each expectation sees just what happened since the
  // previous call.
  std::vector<std::string> Log() {
    auto entries = events.Entries();
    events.Clear();
    return entries;
  }
  // A skin whose 60 x 14 horizontal face is red with its right button at 46..60, a 24-pixel
  // green thumb (blue when hot, yellow pressed), and a "bothhscrollbar" record whose face is teal.
  void SkinBar(TspSkinScrollBar* bar) {
    // One picture holds everything: the main face at the top left, the three thumbs to its right
    // and the teal face from row 20 down.
    auto picture = skintest::SolidBitmap(200, 40, kRed);
    const std::pair<TRect, TColor> parts[] = {{Rect(60, 0, 84, 14), kGreen},
                                              {Rect(84, 0, 108, 14), kBlue},
                                              {Rect(108, 0, 132, 14), kYellow},
                                              {Rect(0, 20, 60, 34), kTeal}};
    for (const auto& [r, c] : parts) {
      picture->Canvas()->Brush()->SetColor(c);
      picture->Canvas()->FillRect(r);
    }
    skin.AddPicture(std::move(picture));
    for (const char* name : {"hscrollbar", "bothhscrollbar"}) {
      auto* r = skin.AddControl<TspDataSkinScrollBarControl>(name);
      r->pictureindex = 0;
      r->maskpictureindex = -1;
      r->cursorindex = -1;
      // The two records differ in this rectangle alone. The track, client and button rectangles
      // below count from the face's own corner, so they fit both faces, while the thumb rectangles
      // are places in the picture.
      r->skinrect = std::string(name) == "hscrollbar" ? Rect(0, 0, 60, 14) : Rect(0, 20, 60, 34);
      // Stretching along the bar only.
      r->lefttoppoint = Point(14, 0);
      r->righttoppoint = Point(46, 0);
      // Leaves 14 fixed pixels at each end, one button's width, so lengthening the bar stretches
      // the middle and not the buttons.
      r->clientrect = Rect(14, 3, 46, 11);
      r->trackarea = Rect(14, 0, 46, 14);
      r->downbuttonrect = Rect(0, 0, 14, 14);
      r->upbuttonrect = Rect(46, 0, 60, 14);
      r->thumbrect = Rect(60, 0, 84, 14);
      r->activethumbrect = Rect(84, 0, 108, 14);
      r->downthumbrect = Rect(108, 0, 132, 14);
    }
    bar->SetSkinData(&skin.Skin());
    Pump();
  }

  skintest::MemorySkin skin;
  std::unique_ptr<HeadlessInput> input_;
};

using Entries = std::vector<std::string>;

TEST_F(ScrollBars, ANewBarHasItsDefaults) {
  // Created directly instead of through Add, which would set bounds and hide the default size.
  auto* bar = new TspSkinScrollBar(Form());
  EXPECT_EQ(bar->SkinDataName(), "hscrollbar");
  EXPECT_EQ(bar->BothSkinDataName, "bothhscrollbar");
  EXPECT_EQ(bar->Kind(), sbHorizontal);
  EXPECT_EQ(bar->Max(), 100);
  EXPECT_EQ(bar->PageSize(), 0);
  EXPECT_EQ(bar->Width(), 200);
  EXPECT_EQ(bar->Height(), 19);
  EXPECT_EQ(bar->DefaultHeight(), 19);
  EXPECT_FALSE(bar->CanFocused());
  EXPECT_FALSE(bar->TabStop());
}

TEST_F(ScrollBars, RangeClamping) {
  struct Case {
    const char* what;
    std::function<void(TspSkinScrollBar*)> act;
    int position, pageSize;
  };
  // With a page, the highest position is max - page + 1: for 0..9 and page 4 that is 6, so 8
  // becomes 6. Without one it is Max itself, so 80 becomes 50, not 51. The upper bound is applied
  // last: for 10..20 and page 20 it is 1, which wins even though it lies below Min. Asking for a
  // page of 60 at position 50 leaves page and position as they were.
  const Case cases[] = {
      {"a position within max - page + 1", [](auto* b) { b->SetRange(0, 9, 5, 4); }, 5, 4},
      {"a position past max - page + 1", [](auto* b) { b->SetRange(0, 9, 8, 4); }, 6, 4},
      {"a position far past the range",
       [](auto* b) {
         b->SetRange(0, 100, 0, 10);
         b->SetPosition(200);
       },
       91, 10},
      {"a page larger than the room",
       [](auto* b) {
         b->SetRange(0, 100, 50, 10);
         b->SetPageSize(60);
       },
       50, 10},
      {"max written above a page-clamped position",
       [](auto* b) {
         b->SetRange(10, 100, 95, 10);
         b->SetMax(100);
       },
       91, 10},
      {"max written keeps a valid position",
       [](auto* b) {
         b->SetRange(10, 100, 85, 10);
         b->SetMax(100);
       },
       85, 10},
      {"max lowered below the position",
       [](auto* b) {
         b->SetRange(0, 100, 80, 0);
         b->SetMax(50);
       },
       50, 0},
      {"a page larger than the range: the upper bound last", [](auto* b) { b->SetRange(10, 20, 15, 20); }, 1, 20},
      {"min raised above the position",
       [](auto* b) {
         b->SetRange(0, 100, 5, 0);
         b->SetMin(30);
       },
       30, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* bar = AddBar();
    c.act(bar);
    EXPECT_EQ(bar->Position(), c.position);
    EXPECT_EQ(bar->PageSize(), c.pageSize);
    // The row is picked by its text, so renaming it in the table means renaming it here too.
    if (std::string(c.what) == "a position far past the range") {
      EXPECT_EQ(Log(), (Entries{"change 91"}));
    } else {
      EXPECT_TRUE(Log().empty()) << "only SetPosition fires OnChange";
    }
    delete bar;
  }
}

TEST_F(ScrollBars, AnEmptyRangePutsTheThumbAtTheStartAndAnyDragGivesMin) {
  auto* bar = AddBar();
  // With Min equal to Max the span is 0, so pixels cannot be converted to positions by proportion.
  // The thumb rests at the start of the track, and dragging it far right still gives 7.
  bar->SetRange(7, 7, 7, 0);
  Pump();
  EXPECT_EQ(bar->PartRect(TspSkinScrollBar::kThumb), Rect(17, 1, 33, 18));
  Press(At(bar, 25, 9));
  Move(At(bar, 120, 9));
  Move(At(bar, 250, 9));
  EXPECT_EQ(bar->Position(), 7);
  Release(At(bar, 250, 9));
}

TEST_F(ScrollBars, TheThumbFollowsThePositionAndTheDragMovesThePosition) {
  auto* bar = AddBar(50);
  // The thumb's centre travels 150 pixels for 100 units. Position 50 puts it at 25 + 75 = 100, so
  // the 16-pixel thumb covers 92..108.
  EXPECT_EQ(bar->PartRect(TspSkinScrollBar::kThumb), Rect(92, 1, 108, 18));
  Press(At(bar, 100, 9));
  EXPECT_TRUE(bar->Dragging());
  // 15 pixels are a tenth of the travel, so the position grows by 10, from 50 to 60.
  Move(At(bar, 115, 9));
  EXPECT_EQ(bar->Position(), 60);
  Move(At(bar, 400, 30));
  EXPECT_EQ(bar->Position(), 100) << "the drag follows the pointer outside the bar";
  Release(At(bar, 400, 30));
  // Each move that changes the position logs a change, and the release adds a single OnLastChange
  // after them.
  EXPECT_EQ(Log(), (Entries{"change 60", "change 100", "last(Bar)"}));
  EXPECT_FALSE(bar->PartHot(TspSkinScrollBar::kThumb)) << "a release outside clears the hot look";
}

TEST_F(ScrollBars, AHeldArrowStepsAtOnceThenAfter550MsThenEvery50AndPausesOffTheButton) {
  auto* bar = AddBar();
  const TPoint up = At(bar, 190, 9);
  Press(up);
  EXPECT_EQ(bar->Position(), 1);
  // The two waits bracket the first delay: nothing after 540 ms, one step at 550 ms. From then on
  // a step comes each 50 ms.
  Tick(540);
  EXPECT_EQ(bar->Position(), 1);
  Tick(10);
  EXPECT_EQ(bar->Position(), 2);
  Tick(50);
  EXPECT_EQ(bar->Position(), 3);
  // y 60 is below the 19-pixel bar. The button is still held, so this pauses the repeat but does
  // not end it.
  Move(At(bar, 190, 60));
  Tick(300);
  EXPECT_EQ(bar->Position(), 3) << "off the button the steps pause";
  Move(up);
  // On return the next step comes after 50 ms; the long first delay does not start again.
  Tick(40);
  EXPECT_EQ(bar->Position(), 3);
  Tick(10);
  EXPECT_EQ(bar->Position(), 4) << "back on it they resume at 50 ms";
  Release(up);
  Tick(200);
  EXPECT_EQ(bar->Position(), 4);
  EXPECT_FALSE(bar->Repeating());
}

TEST_F(ScrollBars, AnArrowClickedAndLeftForAnotherControlLosesItsHotLook) {
  auto* bar = AddBar();
  auto* other = Add<TspSkinScrollBar>(Bounds(10, 100, 200, 19));
  Press(At(bar, 190, 9));
  Release(At(bar, 190, 9));
  // After the release the pointer still rests on the arrow, so the arrow stays hot.
  EXPECT_TRUE(bar->PartHot(TspSkinScrollBar::kUpButton));
  // The pointer lands on another control, so the bar has to drop the hot look because the pointer
  // left it, without a move of its own.
  Move(At(other, 100, 9));
  EXPECT_FALSE(bar->PartHot(TspSkinScrollBar::kUpButton));
}

TEST_F(ScrollBars, AnAssignedUpButtonEventTakesOverTheStepsWithTheSameTiming) {
  auto* bar = AddBar(5);
  // With a handler assigned the bar reports each step instead of taking it, so Position stays at 5
  // throughout.
  bar->OnUpButtonClick = events.Notify("up");
  const TPoint up = At(bar, 190, 9);
  Press(up);
  EXPECT_EQ(Log(), (Entries{"up(Bar)"}));
  Tick(540);
  EXPECT_TRUE(Log().empty());
  Tick(10);
  EXPECT_EQ(Log(), (Entries{"up(Bar)"}));
  Tick(50);
  EXPECT_EQ(Log(), (Entries{"up(Bar)"}));
  Release(up);
  EXPECT_EQ(bar->Position(), 5);
  EXPECT_TRUE(Log().empty()) << "no OnLastChange after an arrow";
}

// A bar whose control takes its steps asks it for each line and page and leaves Position to it:
// the arrows (an arrow event of its own still comes first), the track with its page events, the
// keys and the wheel of a focusable bar.
TEST_F(ScrollBars, OnStepTakesEveryLineAndPageAndLeavesThePositionToTheControl) {
  auto* bar = AddBar(50);
  // Needed by the key and wheel cases, because a bar that cannot be focused ignores both.
  bar->SetCanFocused(true);
  // The handler just logs and never moves the bar. Position stays at 50 and the thumb at 92..108,
  // so each case can use fixed points on the track.
  bar->OnStep = [this](TObject*, WORD code) { events.Log("step " + std::to_string(code)); };
  // The codes go by direction and not by button name: the bar's up button, which leads towards
  // Max, sends SB_LINEDOWN, and its down button sends SB_LINEUP.
  const std::string up = "step " + std::to_string(SB_LINEUP), down = "step " + std::to_string(SB_LINEDOWN);
  const std::string pageUp = "step " + std::to_string(SB_PAGEUP), pageDown = "step " + std::to_string(SB_PAGEDOWN);
  struct Case {
    const char* what;
    std::function<void()> act;
    Entries expected;
  };
  const Case cases[] = {
      {"the arrow towards Max", [&] { Click(At(bar, 190, 9)); }, {down}},
      {"the arrow towards Min", [&] { Click(At(bar, 9, 9)); }, {up}},
      {"the track before the thumb", [&] { Click(At(bar, 40, 9)); }, {pageUp, "pageup(Bar)"}},
      {"the track past the thumb", [&] { Click(At(bar, 160, 9)); }, {pageDown, "pagedown(Bar)"}},
      {"a held arrow",
       [&] {
         Press(At(bar, 190, 9));
         // 600 ms cover three steps: one at the press, one at 550 ms and one at 600 ms.
         Tick(600);
         Release(At(bar, 190, 9));
       },
       {down, down, down}},
      {"the keys",
       [&] {
         input_->Key(VK_RIGHT);
         // The Up key steps towards Min on this horizontal bar too.
         input_->Key(VK_UP);
         Pump();
       },
       {down, up}},
      {"the wheel",
       [&] {
         input_->Wheel(At(bar, 100, 9), 1);
         input_->Wheel(At(bar, 100, 9), -1);
         Pump();
       },
       {up, down}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(Log(), c.expected);
    EXPECT_EQ(bar->Position(), 50);
  }
  // Once the arrow has an event of its own, OnStep is no longer asked for that arrow, so the log
  // holds a single entry.
  bar->OnUpButtonClick = events.Notify("up");
  Click(At(bar, 190, 9));
  EXPECT_EQ(Log(), (Entries{"up(Bar)"})) << "the arrow's own event first";
}

TEST_F(ScrollBars, APressOnTheTrackPagesUntilTheThumbPassedThePointer) {
  auto* bar = AddBar(50);
  const TPoint before = At(bar, 40, 9);
  Press(before);
  EXPECT_EQ(Log(), (Entries{"change 40", "pageup(Bar)"}));
  // The press has already paged from 50 to 40. Steps at 550, 600 and 650 ms bring it to 10, where
  // the thumb's centre is 25 + 15 = 40, exactly under the pointer. Paging stops there, although
  // more time passes.
  Tick(1000);
  EXPECT_EQ(bar->Position(), 10) << "the thumb (32..48) covers the pointer now";
  EXPECT_FALSE(bar->Repeating());
  Release(before);
  EXPECT_EQ(Log(), (Entries{"change 30", "pageup(Bar)", "change 20", "pageup(Bar)", "change 10", "pageup(Bar)"}))
      << "no OnLastChange after track clicks";
  // x 150 is past the thumb at 32..48, so this click pages towards Max, from 10 to 20.
  Press(At(bar, 150, 9));
  Release(At(bar, 150, 9));
  EXPECT_EQ(Log(), (Entries{"change 20", "pagedown(Bar)"}));
}

TEST_F(ScrollBars, OnLastChangeFiresOnceAfterAThumbPressEvenWithoutMovement) {
  auto* bar = AddBar(50);
  // Pressing and releasing the thumb without moving changes no position, so OnLastChange is the
  // sole entry.
  Press(At(bar, 100, 9));
  Release(At(bar, 100, 9));
  EXPECT_EQ(Log(), (Entries{"last(Bar)"}));
  // An arrow click is the counterpart: it changes the position but is not followed by
  // OnLastChange.
  Press(At(bar, 9, 9));
  Release(At(bar, 9, 9));
  EXPECT_EQ(Log(), (Entries{"change 49"}));
}

TEST_F(ScrollBars, ThePressEndsWhenAnotherWindowTakesTheMouseOrTheBarIsDisabledOrHidden) {
  auto* bar = AddBar();
  auto* other = Add<TspSkinScrollBar>(Bounds(10, 100, 200, 19));
  const TPoint up = At(bar, 190, 9);
  for (const auto& c : skintest::PressEnds(bar, other)) {
    SCOPED_TRACE(c.what);
    // An earlier case may have left the bar disabled, hidden or at another position, so each round
    // restores all three.
    bar->SetEnabled(true);
    bar->SetVisible(true);
    bar->SetPosition(0);
    Pump();
    Press(up);
    // By 700 ms the press has made five steps, so the repeat is clearly running when the case cuts
    // it short.
    Tick(700);
    const int position = bar->Position();
    EXPECT_GT(position, 2);
    c.end();
    Pump();
    // A timer still running at 50 ms would make ten steps in this time, so an unchanged position
    // proves that the repeat ended.
    Tick(500);
    EXPECT_EQ(bar->Position(), position);
    EXPECT_FALSE(bar->Repeating());
    EXPECT_FALSE(bar->PartPressed(TspSkinScrollBar::kUpButton));
    // The simulated button is still down and another window may hold the capture. Both are given
    // back so that the next case starts clean.
    Release(up);
    ReleaseCapture();
    Pump();
  }
}

TEST_F(ScrollBars, ADragCutShortByAnotherWindowStillEndsWithOnLastChange) {
  auto* bar = AddBar(50);
  auto* other = Add<TspSkinScrollBar>(Bounds(10, 100, 200, 19));
  Press(At(bar, 100, 9));
  Move(At(bar, 115, 9));
  // Taking the capture away ends the drag without a button release. The position reached stays at
  // 60, and OnLastChange fires as it would after a release.
  SetCapture(other->Handle());
  Pump();
  EXPECT_FALSE(bar->Dragging());
  EXPECT_EQ(Log(), (Entries{"change 60", "last(Bar)"}));
  ReleaseCapture();
}

TEST_F(ScrollBars, KeysAndTheWheelMoveOnlyAFocusableBar) {
  auto* bar = AddBar(50);
  // Asks for the focus while the bar cannot be focused, so the key and the wheel turn below must
  // leave 50 alone.
  bar->SetFocus();
  Pump();
  input_->Key(VK_RIGHT);
  input_->Wheel(At(bar, 100, 9), 1);
  Pump();
  EXPECT_EQ(bar->Position(), 50);
  bar->SetCanFocused(true);
  EXPECT_TRUE(bar->TabStop());
  // The press lands on the thumb, which covers 92..108 at position 50, so it gives the bar the
  // focus without moving it.
  Press(At(bar, 100, 9));
  Release(At(bar, 100, 9));
  EXPECT_TRUE(bar->Focused()) << "a click focuses a focusable bar";
  input_->Key(VK_RIGHT);
  Pump();
  EXPECT_EQ(bar->Position(), 51);
  input_->Key(VK_UP);
  input_->Key(VK_UP);
  Pump();
  EXPECT_EQ(bar->Position(), 49);
  input_->Wheel(At(bar, 100, 9), 1);
  Pump();
  EXPECT_EQ(bar->Position(), 48) << "turned away from the user the wheel steps towards Min";
  input_->Wheel(At(bar, 100, 9), -1);
  Pump();
  EXPECT_EQ(bar->Position(), 49);
}

TEST_F(ScrollBars, TheBuiltInLookDrawsTheThumbOnlyWhileEnabledAndLightsTheHotArrow) {
  auto* bar = AddBar(50);
  auto pixels = Capture(bar);
  // x 92 is the left edge of the thumb at position 50, and x 60 lies on the bare track before it.
  EXPECT_EQ(PixelAt(pixels, 92, 9), Rgb(clBtnShadow)) << "the thumb's frame";
  EXPECT_EQ(PixelAt(pixels, 60, 9), Rgb(clBtnFace)) << "the track";
  Move(At(bar, 190, 9));
  EXPECT_EQ(PixelAt(Capture(bar), 186, 4), StylePainter::kHotFill);
  // The pointer leaves the bar before it is disabled, so no hot look can mix into the next
  // capture.
  Move(At(bar, 60, 60));
  bar->SetEnabled(false);
  pixels = Capture(bar);
  EXPECT_EQ(PixelAt(pixels, 92, 9), Rgb(clBtnFace)) << "a disabled bar draws no thumb";
  // x 183 is the left edge of the up button, so its frame must still be there.
  EXPECT_EQ(PixelAt(pixels, 183, 9), Rgb(clBtnShadow)) << "but its arrows";
}

TEST_F(ScrollBars, TheBuiltInVerticalLayoutAndTheBothMarker) {
  auto* v = Add<TspSkinScrollBar>(Bounds(10, 10, 19, 200));
  v->SetKind(sbVertical);
  // Computes the layout directly, so the part rectangles can be read without painting first.
  v->CalcRects();
  EXPECT_EQ(v->PartRect(TspSkinScrollBar::kDownButton), Rect(1, 1, 18, 17));
  EXPECT_EQ(v->PartRect(TspSkinScrollBar::kUpButton), Rect(1, 183, 18, 199));
  auto* h = AddBar();
  h->SetBothMarkerWidth(20);
  h->SetBoth(true);
  h->CalcRects();
  // The marker takes 20 pixels off the end of the bar, so the up button moves from 183..199 to
  // 163..179.
  EXPECT_EQ(h->PartRect(TspSkinScrollBar::kUpButton), Rect(163, 1, 179, 18));
  EXPECT_EQ(h->SkinDataName(), "bothhscrollbar");
  h->SetBoth(false);
  EXPECT_EQ(h->SkinDataName(), "hscrollbar");
}

TEST_F(ScrollBars, TheSkinnedLookStretchesTheTrackAndMovesTheFarButton) {
  auto* bar = AddBar(0);
  SkinBar(bar);
  EXPECT_EQ(bar->Height(), 14) << "the face's height";
  // The 14-pixel buttons keep their size at both ends, so on a 200-pixel bar the track runs from
  // 14 to 186. The thumb keeps its 24 pixels and starts at 14 for position 0.
  EXPECT_EQ(bar->TrackRect(), Rect(14, 0, 186, 14));
  EXPECT_EQ(bar->PartRect(TspSkinScrollBar::kUpButton), Rect(186, 0, 200, 14));
  EXPECT_EQ(bar->PartRect(TspSkinScrollBar::kThumb), Rect(14, 0, 38, 14));
  auto pixels = Capture(bar);
  EXPECT_EQ(PixelAt(pixels, 20, 7), kGreen);
  EXPECT_EQ(PixelAt(pixels, 100, 7), kRed);
  Move(At(bar, 20, 7));
  EXPECT_EQ(PixelAt(Capture(bar), 20, 7), kBlue) << "the hot thumb";
  // The pointer is already on the thumb, so the button goes down without another move, and the
  // look changes from hot to pressed.
  input_->Press(At(bar, 20, 7));
  Pump();
  EXPECT_EQ(PixelAt(Capture(bar), 20, 7), kYellow) << "the pressed thumb";
  Release(At(bar, 20, 7));
  Move(At(bar, 100, 60));
}

TEST_F(ScrollBars, BothModeDrawsTheNamedRecord) {
  auto* bar = AddBar(0);
  SkinBar(bar);
  // At position 0 the thumb ends at x 38, so x 100 shows the face itself: red from the normal
  // record, teal from the other one.
  EXPECT_EQ(PixelAt(Capture(bar), 100, 7), kRed);
  bar->SetBoth(true);
  EXPECT_EQ(PixelAt(Capture(bar), 100, 7), kTeal);
  // Switching back has to bring the first record's face back as well.
  bar->SetBoth(false);
  EXPECT_EQ(PixelAt(Capture(bar), 100, 7), kRed);
}

}  // namespace scrollbartest
