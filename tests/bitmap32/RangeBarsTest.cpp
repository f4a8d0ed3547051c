// The arrow, range and gauge bars on the headless host: geometry and zones, the handle arithmetic,
// positions and their events, centring, the repeat and hover timer on the virtual clock, the
// wheel, and the visual-style link that finds no styles here (bars and view look the same
// without it).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "ControlTestSupport.h"
#include "bitmap32/ImgView.h"
#include "bitmap32/LowLevel.h"
#include "bitmap32/RangeBars.h"
#include "bitmap32/ThemeLink.h"
#include "win32/Input.h"
#include "win32/Surface.h"

namespace bmp32test {
namespace {

using namespace Bmp32;

// Reaches the protected hooks the tests drive directly.
class ProbeRangeBar : public TRangeBar {
 public:
  using TRangeBar::TRangeBar;
  using TRangeBar::DoMouseWheel;
  using TRangeBar::DrawEnabled;
  using TRangeBar::GetHandleRect;
};

// The using declarations make these inherited members public and pass the constructors on, so a
// test can call them directly on an otherwise unchanged gauge.
class ProbeGaugeBar : public TGaugeBar {
 public:
  using TGaugeBar::TGaugeBar;
  using TGaugeBar::DoMouseWheel;
  using TGaugeBar::GetHandleRect;
};

// Counts the two events apart. A change made by the user raises both, so equal counts mean that
// each change came from the mouse, while a position set in code raises OnChange alone.
struct EventLog {
  void Watch(TArrowBar* bar) {
    bar->OnChange = [this](TObject*) { ++changes; };
    bar->OnUserChange = [this](TObject*) { ++userChanges; };
  }
  int changes = 0;
  int userChanges = 0;
};

class Bars : public ControlTest {
 protected:
  // A borderless horizontal range bar whose client area is width x 16.
  ProbeRangeBar* RangeBar(int width, int range, int window) {
    // With a width of 216, two automatic buttons of 16 leave a track of 184 from x 16 to 200, and
    // many of the numbers below rest on that.
    auto* bar = Place<ProbeRangeBar>(10, 10, width, 16);
    bar->SetBorderStyle(bsNone);
    bar->SetParams(range, window);
    // Lets the queued messages run, so that the new size and border are in force before a test
    // reads the geometry.
    host().PumpUntilIdle();
    return bar;
  }
  // The input helper works in screen coordinates, while the tests name points in the bar's client
  // area.
  POINT Screen(TControl* control, int x, int y) {
    const TPoint p = control->ClientToScreen(TPoint{x, y});
    return POINT{p.x, p.y};
  }
};

TEST_F(Bars, ButtonSizeFollowsLengthThicknessAndStyle) {
  struct Case {
    int width, height;
    TScrollBarKind kind;
    TRBStyle style;
    // Zero asks for the automatic size; another value is taken as given, so 25 stands although the
    // bar is only 16 thick.
    int buttonSize;
    bool arrows;
    int expected;
  } cases[] = {
      {100, 16, sbHorizontal, rbsDefault, 0, true, 16},  // automatic: the thickness
      {16, 100, sbVertical, rbsDefault, 0, true, 16},    // vertical, the same rule across
      {100, 40, sbHorizontal, rbsDefault, 0, true, 32},  // never above 32
      {20, 16, sbHorizontal, rbsDefault, 0, true, 10},   // half the length when two would not fit
      {20, 16, sbHorizontal, rbsMac, 0, true, 9},        // one less in the flat look
      {3, 16, sbHorizontal, rbsDefault, 0, true, 0},     // below 2: no buttons at all
      {100, 16, sbHorizontal, rbsDefault, 25, true, 25},
      {100, 16, sbHorizontal, rbsDefault, 0, false, 0},
  };
  for (const Case& c : cases) {
    auto* bar = Place<TArrowBar>(0, 0, c.width, c.height);
    bar->SetBorderStyle(bsNone);
    bar->SetKind(c.kind);
    bar->SetStyle(c.style);
    bar->SetButtonSize(c.buttonSize);
    bar->SetShowArrows(c.arrows);
    host().PumpUntilIdle();
    EXPECT_EQ(bar->GetButtonSize(), c.expected) << c.width << "x" << c.height << " style " << c.style;
    // Each bar goes before the next one is placed on the same spot.
    delete bar;
  }
}

TEST_F(Bars, SingleBorderIsASunkenEdgeOutsideTheClientArea) {
  auto* bar = Place<TArrowBar>(0, 0, 100, 16);
  EXPECT_EQ(bar->BorderStyle(), bsSingle);
  // The border takes one pixel on each side. The automatic button follows the client thickness 14,
  // not the outer 16.
  EXPECT_EQ(bar->ClientWidth(), 98);
  EXPECT_EQ(bar->ClientHeight(), 14);
  EXPECT_EQ(bar->GetButtonSize(), 14);
  // The capture holds the whole window with its border, so rows 0 and 15 are the edges themselves.
  auto shot = host().CaptureWindow(bar->Handle());
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Pixel(50, 0) & 0xFFFFFF, Rgb(clBtnShadow)) << "the top edge";
  EXPECT_EQ(shot->Pixel(50, 15) & 0xFFFFFF, Rgb(clBtnHighlight)) << "the bottom edge";
  bar->SetBorderStyle(bsNone);
  host().PumpUntilIdle();
  EXPECT_EQ(bar->ClientWidth(), 100);
  EXPECT_EQ(bar->GetButtonSize(), 16);
}

TEST_F(Bars, ZonesAlongTheBar) {
  ProbeRangeBar* bar = RangeBar(216, 1000, 100);
  bar->SetPosition(450);  // handle 99..117
  struct Case {
    int x;
    TRBZone zone;
  } withArrows[] = {{0, zBtnPrev}, {15, zBtnPrev}, {16, zTrackPrev}, {98, zTrackPrev}, {99, zHandle},
                    {116, zHandle}, {117, zTrackNext}, {199, zTrackNext}, {200, zBtnNext}, {215, zBtnNext},
                    {216, zNone}, {-1, zNone}};
  // Each zone ends just before the next begins: with the handle at 99..117, x 116 still belongs to
  // it and 117 is already track.
  for (const Case& c : withArrows) EXPECT_EQ(bar->GetZone(c.x, 8), c.zone) << "x " << c.x;
  EXPECT_EQ(bar->GetZone(50, 16), zNone) << "below the client area";

  // Without arrows the first and the last column belong to no zone.
  auto* plain = Place<TArrowBar>(10, 40, 216, 16);
  plain->SetBorderStyle(bsNone);
  plain->SetShowArrows(false);
  host().PumpUntilIdle();
  EXPECT_EQ(plain->GetZone(0, 8), zNone);
  EXPECT_EQ(plain->GetZone(1, 8), zTrackNext) << "an empty handle leaves the whole track to zTrackNext";
  EXPECT_EQ(plain->GetZone(214, 8), zTrackNext);
  EXPECT_EQ(plain->GetZone(215, 8), zNone);
}

TEST_F(Bars, RangeBarHandleLengthAndOffset) {
  struct Case {
    int range, window;
    float position;
    int left, length;
  } cases[] = {
      {1000, 100, 450, 99, 18},      // 184 x 100 / 1000 = 18.4; 16 + round(82.8)
      {1000, 100, 0, 16, 18},
      {10000, 100, 0, 16, 17},       // the minimum handle
      {10000, 100, 9900, 183, 17},   // travelling 167 pixels
      {10000, 100, 4950, 100, 17},   // round(83.5) goes to the even 84
      {100, 100, 0, 16, 184},        // nothing to scroll: the whole track
  };
  for (const Case& c : cases) {
    ProbeRangeBar* bar = RangeBar(216, c.range, c.window);
    bar->SetPosition(c.position);
    // For a range of 10000 the natural length 1.84 is raised to the minimum 17. The offset must
    // then be spread over the 184 - 17 = 167 pixels left, so that the last position 9900 gives 16
    // + 167 = 183 and the handle ends at 200, exactly where the far button starts.
    const TRect r = bar->GetHandleRect();
    EXPECT_EQ(r.left, c.left) << c.range << " at " << c.position;
    EXPECT_EQ(r.right - r.left, c.length) << c.range << " at " << c.position;
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 16);
    delete bar;
  }
  ProbeRangeBar* tiny = RangeBar(40, 1000, 10);  // a track of 8 pixels has no handle
  EXPECT_TRUE(IsRectEmpty(tiny->GetHandleRect()));
}

TEST_F(Bars, RangeBarPositionIsClampedAndAnnouncedOnce) {
  ProbeRangeBar* bar = RangeBar(216, 1000, 100);
  EventLog log;
  log.Watch(bar);
  // The highest position is range less window, 1000 - 100 = 900.
  bar->SetPosition(5000);
  EXPECT_EQ(bar->Position(), 900.0f);
  EXPECT_EQ(log.changes, 1);
  EXPECT_EQ(log.userChanges, 0) << "a change made in code is not the user's";
  bar->SetPosition(7000);
  EXPECT_EQ(log.changes, 1) << "clamped to where it already was: nothing moved";
  bar->SetPosition(-3);
  EXPECT_EQ(bar->Position(), 0.0f);
  EXPECT_EQ(log.changes, 2);

  // Range and window changes keep the invariant but announce nothing.
  bar->SetPosition(900);
  // The limit falls to 500 - 100 = 400 and takes the position with it. The third change counted
  // below comes from SetPosition just before, not from this.
  bar->SetRange(500);
  EXPECT_EQ(bar->Position(), 400.0f);
  EXPECT_EQ(log.changes, 3);
}

TEST_F(Bars, CentringKeepsTheMiddleOfTheWindow) {
  ProbeRangeBar* bar = RangeBar(216, 1000, 100);
  bar->SetCentering(true);
  bar->SetPosition(450);
  // The middle keeps its share of the range: 450 + 50 = 500 is half of 1000, so it moves to 1000
  // in 2000 and the position becomes 1000 - 50 = 950.
  bar->SetRange(2000);
  EXPECT_EQ(bar->Position(), 950.0f);
  bar->SetWindow(300);  // middle 1000 stays: 1000 - 150
  EXPECT_EQ(bar->Position(), 850.0f);

  // Without centring the position only keeps inside the range.
  ProbeRangeBar* plain = RangeBar(216, 1000, 100);
  plain->SetPosition(450);
  plain->SetRange(2000);
  EXPECT_EQ(plain->Position(), 450.0f);
}

TEST_F(Bars, RangeBarFollowsItsLengthWithCentringOn) {
  // With a window of 0 the bar's length in pixels serves as the window, so a resize changes the
  // window as well.
  ProbeRangeBar* bar = RangeBar(200, 1000, 0);
  EXPECT_EQ(bar->EffectiveWindow(), 200);
  bar->SetCentering(true);
  bar->SetPosition(400);  // middle at 500
  // The middle at 400 + 100 = 500 is kept while the window grows to 300, which gives 500 - 150 =
  // 350.
  bar->SetWidth(300);
  EXPECT_EQ(bar->EffectiveWindow(), 300);
  EXPECT_EQ(bar->Position(), 350.0f);
}

TEST_F(Bars, NothingToScrollDrawsDisabledAndIgnoresPresses) {
  PumpedInput input(host());
  // An empty range, a window equal to the range and a window larger than the range must all behave
  // alike.
  for (const auto& params : std::vector<std::pair<int, int>>{{0, 0}, {100, 100}, {100, 400}}) {
    ProbeRangeBar* bar = RangeBar(216, params.first, params.second);
    EventLog log;
    log.Watch(bar);
    EXPECT_FALSE(bar->DrawEnabled()) << params.first << "/" << params.second;
    bar->Repaint();
    host().PumpUntilIdle();
    // Pixels two apart are compared below, so a track pattern that repeats every two pixels
    // passes, while the edge of a handle would break it.
    auto shot = host().CaptureWindow(bar->Handle());
    ASSERT_TRUE(shot);
    // No handle: the track's pattern runs unbroken from one button to the other.
    for (int x = 20; x < 196; x += 2) ASSERT_EQ(shot->Pixel(x, 8), shot->Pixel(x + 2, 8)) << x;
    // 205 lies in the far button, which would otherwise step at once and repeat during the second
    // that follows.
    input.Click(Screen(bar, 205, 8));
    host().AdvanceTime(1000);
    EXPECT_EQ(bar->DragZone(), zNone);
    EXPECT_EQ(bar->Position(), 0.0f);
    EXPECT_EQ(log.changes, 0);
    delete bar;
  }
}

TEST_F(Bars, TheTrackDithersOnALightColourAndIsAPlainGrooveOnADarkOne) {
  struct Case {
    TColor color;
    TRBStyle style;
    bool dithered;
  };
  const Case cases[] = {{clScrollBar, rbsDefault, true},
                        {clSilver, rbsMac, true},
                        {TColor(RGB(0x1C, 0x20, 0x28)), rbsDefault, false},
                        {TColor(RGB(0x4A, 0x52, 0x60)), rbsMac, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ColorToString(c.color));
    ProbeRangeBar* bar = RangeBar(216, 1000, 100);
    bar->SetStyle(c.style);
    bar->SetColor(c.color);
    bar->SetPosition(0);
    bar->Repaint();
    host().PumpUntilIdle();
    auto shot = host().CaptureWindow(bar->Handle());
    ASSERT_TRUE(shot);
    // Between the handle at the start and the far button: the track alone.
    std::set<std::uint32_t> seen;
    // This patch keeps clear of the handle at 16..34, of the far button at 200 and of the rows
    // along the long edges, so only the track's own colours are collected.
    for (int y = 6; y < 10; ++y)
      for (int x = 100; x < 180; ++x) seen.insert(shot->Pixel(x, y) & 0xFFFFFF);
    if (c.dithered) {
      EXPECT_EQ(seen.size(), 2u);
    } else {
      const COLORREF rgb = ColorToRGB(c.color);
      // A COLORREF has red in its low byte, while the captured pixel has it in the third, so the
      // colour is put together again before the comparison.
      EXPECT_EQ(seen, (std::set<std::uint32_t>{std::uint32_t(GetRValue(rgb)) << 16 | GetGValue(rgb) << 8 | GetBValue(rgb)}));
    }
    delete bar;
  }
}

TEST_F(Bars, HoldingAButtonStepsAtOnceThenAfter600ThenEvery100) {
  ProbeRangeBar* bar = RangeBar(216, 1000, 100);
  EventLog log;
  log.Watch(bar);
  PumpedInput input(host());
  // 208 is inside the far button, which covers 200..215.
  input.Press(Screen(bar, 208, 8));
  EXPECT_EQ(bar->DragZone(), zBtnNext);
  EXPECT_EQ(bar->Position(), 8.0f) << "one step at the press";
  // Stopping one millisecond short and then adding it pins the delay to exactly 600 ms; the 99 and
  // 1 below do the same for the repeat.
  host().AdvanceTime(599);
  EXPECT_EQ(bar->Position(), 8.0f);
  host().AdvanceTime(1);
  EXPECT_EQ(bar->Position(), 16.0f) << "the second after 600 ms";
  host().AdvanceTime(99);
  EXPECT_EQ(bar->Position(), 16.0f);
  host().AdvanceTime(1);
  EXPECT_EQ(bar->Position(), 24.0f);
  // Three more repeats of 8: 24 + 24 = 48.
  host().AdvanceTime(300);
  EXPECT_EQ(bar->Position(), 48.0f);
  // One step at the press and five by the timer, at 600, 700, 800, 900 and 1000 ms.
  EXPECT_EQ(log.userChanges, 6);
  EXPECT_EQ(log.changes, 6);
  input.Release(Screen(bar, 208, 8));
  EXPECT_EQ(bar->DragZone(), zNone);
  host().AdvanceTime(1000);
  EXPECT_EQ(bar->Position(), 48.0f) << "the repeat ends with the release";
}

TEST_F(Bars, TrackPressPagesUntilTheHandlePassesTheMouse) {
  ProbeRangeBar* bar = RangeBar(216, 1000, 100);
  PumpedInput input(host());
  // The next part of the track at x 60: each page is the window, 100.
  input.Press(Screen(bar, 60, 8));
  EXPECT_EQ(bar->DragZone(), zTrackNext);
  EXPECT_EQ(bar->Position(), 100.0f);
  // Time enough for six more pages, which would end at 700. At 100 the handle covers 34..52 and
  // still lies before the mouse, so one more page follows; at 200 it covers 53..71, has reached x
  // 60, and the paging stops.
  host().AdvanceTime(600 + 100 * 5);
  // The handle (18 long, at 16 + 184 * p / 1000) lies under x 60 once p reaches 200.
  EXPECT_EQ(bar->Position(), 200.0f);
  input.Release(Screen(bar, 60, 8));
}

TEST_F(Bars, DraggingTheHandleMovesByTheUsersShare) {
  ProbeRangeBar* bar = RangeBar(216, 1000, 100);
  EventLog log;
  log.Watch(bar);
  PumpedInput input(host());
  input.Press(Screen(bar, 20, 8));  // handle at 16..34
  EXPECT_EQ(bar->DragZone(), zHandle);
  EXPECT_EQ(bar->Position(), 0.0f) << "a press on the handle does not step";
  // The mouse has moved 66 - 20 = 46 pixels, counted from the press and not from the handle's
  // edge, so the handle does not jump to the pointer.
  input.MoveMouse(Screen(bar, 66, 8));
  EXPECT_EQ(bar->Position(), 250.0f);  // 1000 x 46 / 184
  host().AdvanceTime(1000);
  EXPECT_EQ(bar->Position(), 250.0f) << "no repeat while dragging";
  // The pointer is far outside the bar, yet the drag goes on and the position stops at its limit
  // of 900.
  input.MoveMouse(Screen(bar, 400, 8));
  EXPECT_EQ(bar->Position(), 900.0f);
  input.Release(Screen(bar, 400, 8));
  EXPECT_EQ(log.userChanges, log.changes);
  // One change for each of the two moves; neither the press, the wait nor the release adds any.
  EXPECT_EQ(log.changes, 2);
}

TEST_F(Bars, RightPressChangesNoZoneAndStartsNoRepeat) {
  ProbeRangeBar* bar = RangeBar(216, 1000, 100);
  PumpedInput input(host());
  input.Press(Screen(bar, 208, 8), PumpedInput::Button::Right);
  EXPECT_EQ(bar->DragZone(), zNone);
  // Long enough for the first delay and four repeats, had the press started them.
  host().AdvanceTime(1000);
  EXPECT_EQ(bar->Position(), 0.0f);
  input.Release(Screen(bar, 208, 8), PumpedInput::Button::Right);
}

TEST_F(Bars, HotLookClearsWithin150MsOrAtOnceOnMouseLeave) {
  ProbeRangeBar* bar = RangeBar(216, 1000, 100);
  PumpedInput input(host());
  input.MoveMouse(Screen(bar, 5, 8));
  EXPECT_EQ(bar->HotZone(), zBtnPrev);
  input.MoveMouse(Screen(bar, 25, 8));
  EXPECT_EQ(bar->HotZone(), zHandle);
  // The pointer jumps away without the bar hearing of it: the hover check notices.
  SetCursorPos(Screen(bar, 25, 100).x, Screen(bar, 25, 100).y);
  host().AdvanceTime(150);
  EXPECT_EQ(bar->HotZone(), zNone);

  input.MoveMouse(Screen(bar, 208, 8));
  EXPECT_EQ(bar->HotZone(), zBtnNext);
  // The message clears the hot zone without any time passing on the virtual clock.
  bar->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(bar->HotZone(), zNone);
}

TEST_F(Bars, RepeatStopsWhenTheCaptureIsLostOrTheBarIsFreed) {
  ProbeRangeBar* bar = RangeBar(216, 1000, 100);
  PumpedInput input(host());
  input.Press(Screen(bar, 208, 8));
  EXPECT_EQ(bar->Position(), 8.0f);
  // Another window takes the capture while the button is still down, which must end the press as a
  // release would.
  SetCapture(form()->Handle());
  host().AdvanceTime(1000);
  EXPECT_EQ(bar->Position(), 8.0f) << "no step after the capture went elsewhere";
  EXPECT_EQ(bar->DragZone(), zNone);
  // Frees the capture from the form before the second bar is pressed.
  ReleaseCapture();

  // Placed over the first bar on the same spot; the count of one step shows that the press went to
  // this one.
  ProbeRangeBar* doomed = RangeBar(216, 1000, 100);
  int steps = 0;
  doomed->OnChange = [&steps](TObject*) { ++steps; };
  input.Press(Screen(doomed, 208, 8));
  // Freed in the middle of a press, so its repeat has to end with it.
  delete doomed;
  host().AdvanceTime(1000);  // under the address sanitizer a late step would show here
  EXPECT_EQ(steps, 1);
  // The button is still down and the bar that took the press is gone, so the release is sent over
  // the bar that remains.
  input.Release(Screen(bar, 208, 8));
}

TEST_F(Bars, WheelStepsByIncrementOrWholeSmallChanges) {
  ProbeRangeBar* bar = RangeBar(216, 1000, 100);
  EventLog log;
  log.Watch(bar);
  EXPECT_TRUE(bar->DoMouseWheel({}, 120, TPoint{0, 0}));
  EXPECT_EQ(bar->Position(), 8.0f);
  // 120 is one notch of the wheel, so 60 is half a step: 8 + 4 = 12.
  EXPECT_TRUE(bar->DoMouseWheel({}, 60, TPoint{0, 0}));
  EXPECT_EQ(bar->Position(), 12.0f) << "the range bar moves by fractions";
  // Scrolling through this call counts as a change but not as one made by the user.
  EXPECT_EQ(log.userChanges, 0);

  auto* gauge = Place<ProbeGaugeBar>(10, 40, 200, 16);
  struct Case {
    int delta;
    int smallChange;
    int moved;
  } cases[] = {{120, 1, 1}, {60, 1, 0}, {240, 3, 6}, {-120, 2, -2}, {-60, 3, -1}};
  for (const Case& c : cases) {
    // Starting from the middle keeps every row away from the ends, where clamping would hide the
    // step.
    gauge->SetPosition(50);
    gauge->SetSmallChange(c.smallChange);
    EXPECT_TRUE(gauge->DoMouseWheel({}, c.delta, TPoint{0, 0}));
    // The delta is multiplied by the small change before the division by 120, and the fraction is
    // cut toward zero: 60 x 1 / 120 = 0.5 gives 0 and -60 x 3 / 120 = -1.5 gives -1.
    EXPECT_EQ(gauge->Position() - 50, c.moved) << c.delta << " x " << c.smallChange;
  }
}

// The wheel goes to the focused window: a click on a bar gives it the focus, so that the wheel
// turned over it then moves it.
TEST_F(Bars, AClickedBarTakesTheFocusAndTheWheel) {
  ProbeRangeBar* range = RangeBar(216, 1000, 100);
  auto* gauge = Place<ProbeGaugeBar>(10, 40, 200, 16);
  gauge->SetPosition(50);
  ProbeRangeBar* idle = Place<ProbeRangeBar>(10, 70, 200, 16);
  idle->SetParams(0, 0);
  PumpedInput input(host());
  input.Click(Screen(range, 20, 8));  // on the handle: no step
  EXPECT_EQ(range->Focused(), true);
  input.Wheel(Screen(range, 20, 8), 1);
  EXPECT_EQ(range->Position(), 8.0f);
  input.Click(Screen(gauge, 100, 8));
  EXPECT_EQ(gauge->Focused(), true);
  // Read after the click, so the wheel is measured from wherever the click left the gauge.
  const int before = gauge->Position();
  input.Wheel(Screen(gauge, 100, 8), -2);
  EXPECT_EQ(gauge->Position(), before - 2);
  EXPECT_EQ(range->Position(), 8.0f) << "the wheel follows the focus";
  // A bar with nothing to scroll ignores the press altogether.
  input.Click(Screen(idle, 100, 8));
  EXPECT_EQ(idle->Focused(), false);
}

TEST_F(Bars, GaugeKeepsMinBelowMaxAndThePositionBetween) {
  auto* gauge = Place<ProbeGaugeBar>(10, 40, 200, 16);
  EventLog log;
  log.Watch(gauge);
  // Max is kept at least one above Min, which is 0 here, so 0 is raised to 1.
  gauge->SetMax(0);
  EXPECT_EQ(gauge->Max(), 1);
  gauge->SetPosition(-5);
  EXPECT_EQ(gauge->Position(), 0);
  EXPECT_EQ(log.changes, 0);
  gauge->SetMax(100);
  gauge->SetPosition(70);
  // The reverse case: 200 is cut to Max - 1 = 99. The position is pulled from 70 to 99, and unlike
  // the range bar's SetRange this is announced, which makes the second change.
  gauge->SetMin(200);
  EXPECT_EQ(gauge->Min(), 99);
  EXPECT_EQ(gauge->Position(), 99) << "pulled into the new range";
  EXPECT_EQ(log.changes, 2);
  // Steps below 1 are raised to 1, so a press can never stand still or run backwards.
  gauge->SetSmallChange(0);
  gauge->SetLargeChange(-4);
  EXPECT_EQ(gauge->SmallChange(), 1);
  EXPECT_EQ(gauge->LargeChange(), 1);

  // While a form loads the two are stored as given; nothing divides by the empty span.
  struct LoadingGauge : ProbeGaugeBar {
    using ProbeGaugeBar::ProbeGaugeBar;
    using TComponent::IncludeState;
  };
  // The loading flag suspends the Min and Max rule, so a pair such as 50 and 10 survives while the
  // two properties arrive one at a time.
  auto* loading = new LoadingGauge(nullptr);
  loading->IncludeState(csLoading);
  loading->SetMin(50);
  loading->SetMax(10);
  EXPECT_EQ(loading->Min(), 50);
  EXPECT_EQ(loading->Max(), 10);
  // The handle then stands at the start of the track, just after the 16-pixel button.
  EXPECT_EQ(loading->GetHandleRect().left, 16);
  delete loading;
}

TEST_F(Bars, GaugeHandleAndSteps) {
  auto* gauge = Place<ProbeGaugeBar>(10, 40, 232, 16);
  gauge->SetBorderStyle(bsNone);
  host().PumpUntilIdle();
  gauge->SetPosition(50);
  // Track 16..216 (200 long), square handle of 16: start 16 + round(184 x 50 / 100).
  TRect r = gauge->GetHandleRect();
  EXPECT_EQ(r.left, 108);
  EXPECT_EQ(r.right, 124);
  gauge->SetHandleSize(40);
  r = gauge->GetHandleRect();
  // The longer handle leaves 200 - 40 = 160 pixels of travel, so the left edge is 16 + 80 = 96.
  EXPECT_EQ(r.left, 96);
  EXPECT_EQ(r.right, 136);

  PumpedInput input(host());
  gauge->SetSmallChange(5);
  input.Press(Screen(gauge, 5, 8));
  EXPECT_EQ(gauge->Position(), 45);
  // Two repeats fall into this time, at 600 and 700 ms, each taking 5 off: 45 becomes 35.
  host().AdvanceTime(700);
  EXPECT_EQ(gauge->Position(), 35);
  input.Release(Screen(gauge, 5, 8));
}

TEST_F(Bars, AccessorReadsTheMasterAndWritesBoth) {
  auto* horz = Place<TRangeBar>(0, 0, 100, 16);
  auto* vert = Place<TRangeBar>(0, 20, 16, 100);
  // The first bar is the master: values are read from it and written to both.
  TArrowBarAccess access(horz, vert);
  access.SetStyle(rbsMac);
  access.SetBackgnd(bgSolid);
  access.SetButtonSize(12);
  access.SetHandleColor(clRed);
  access.SetShowArrows(false);
  access.SetShowHandleGrip(false);
  access.SetColor(clBlue);
  for (TArrowBar* bar : {static_cast<TArrowBar*>(horz), static_cast<TArrowBar*>(vert)}) {
    EXPECT_EQ(bar->Style(), rbsMac);
    EXPECT_EQ(bar->Backgnd(), bgSolid);
    EXPECT_EQ(bar->ButtonSize(), 12);
    EXPECT_EQ(bar->HandleColor(), clRed);
    EXPECT_FALSE(bar->ShowArrows());
    EXPECT_FALSE(bar->ShowHandleGrip());
    EXPECT_EQ(bar->Color(), clBlue);
  }
  // Changed behind the accessor's back, so the two bars now disagree and the answer shows which of
  // them is read.
  vert->SetButtonSize(3);
  EXPECT_EQ(access.ButtonSize(), 12) << "the master answers";
  // The second bar may be null, and a write then reaches the master alone.
  TArrowBarAccess masterOnly(horz, nullptr);
  masterOnly.SetButtonSize(20);
  EXPECT_EQ(horz->ButtonSize(), 20);
  EXPECT_EQ(vert->ButtonSize(), 3);
}

TEST_F(Bars, VisualStyleLinkFindsNoStylesAndChangesNoPixel) {
  ASSERT_NE(ThemeNexus(), nullptr) << "the library's start-up opens the link";
  EXPECT_FALSE(USE_THEMES);
  EXPECT_FALSE(ThemesInUse());
  EXPECT_FALSE(LoadThemeLibrary());
  EXPECT_EQ(Bmp32::OpenThemeData, nullptr);
  EXPECT_EQ(Bmp32::DrawThemeBackground, nullptr);
  EXPECT_EQ(SCROLLBAR_THEME, nullptr);
  EXPECT_EQ(GLOBALS_THEME, nullptr);
  // SendMessage returns only after the window has handled the message, so the flag can be read
  // straight away.
  SendMessage(ThemeNexus()->Window(), WM_THEMECHANGED, 0, 0);
  EXPECT_FALSE(USE_THEMES) << "a theme change starts over and finds nothing again";

  ProbeRangeBar* plain = RangeBar(216, 1000, 100);
  plain->SetPosition(300);
  ProbeRangeBar* flat = RangeBar(216, 1000, 100);
  // Both bars start on the same spot, so this one is moved down to keep it from covering the
  // other.
  flat->SetTop(40);
  flat->SetStyle(rbsMac);
  flat->SetPosition(500);
  auto* view = Place<TImgView32>(10, 70, 200, 150);
  view->SetSizeGrip(sgAlways);
  view->SetScale(3);
  view->Bitmap()->SetSize(100, 100);
  view->Bitmap()->Clear(0xFF336699);
  const std::vector<TWinControl*> controls{plain, flat, view};
  const auto shots = [&] {
    std::vector<std::shared_ptr<platform::gdi::Surface>> taken;
    // All three are repainted and the queue is run before any picture is taken, so that each
    // picture shows the present state of the link.
    for (TWinControl* control : controls) control->Repaint();
    host().PumpUntilIdle();
    for (TWinControl* control : controls) taken.push_back(host().CaptureWindow(control->Handle()));
    return taken;
  };
  const auto linked = shots();
  FinishThemeLink();
  const auto unlinked = shots();
  // The link is opened again before the comparison, because a failed ASSERT leaves the test at
  // once and the tests after it would find the link closed.
  StartThemeLink();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    ASSERT_TRUE(linked[i] && unlinked[i]);
    ASSERT_EQ(linked[i]->width(), unlinked[i]->width());
    for (int y = 0; y < linked[i]->height(); ++y) {
      for (int x = 0; x < linked[i]->width(); ++x) {
        ASSERT_EQ(linked[i]->Pixel(x, y), unlinked[i]->Pixel(x, y)) << "control " << i << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace bmp32test
