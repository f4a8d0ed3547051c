// The frame-strip controls: the strip from a record or a default image, frame choice and its
// pixels, the switch's and the animation's frame timers, the gauge's and the regulator's values,
// knob and slider drags, and the window region from the mask.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/HeadlessInput.h"
#include "skin/controls/FrameControls.h"
#include "skin/data/ControlRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/Timer.h"

namespace framecontrolstest {

using platform::host::HeadlessInput;
using skintest::PixelAt;

// Frame i of a strip is painted in colour i.
TColor FrameColour(int i) { return TColor(0x102030 + 0x151515 * i); }

// Lays the frames side by side, or one below the other for a vertical strip. Three frames of 20 x
// 10 give a bitmap of 60 x 10 or of 20 x 30.
std::unique_ptr<TBitmap> Strip(int frames, int w, int h, TFramesPlacement placement = fpHorizontal) {
  const bool horizontal = placement == fpHorizontal;
  auto strip = skintest::SolidBitmap(horizontal ? frames * w : w, horizontal ? h : frames * h, clBlack);
  // i counts from 0 here while the controls number their frames from 1, so frame number n has
  // FrameColour(n - 1).
  for (int i = 0; i < frames; ++i) {
    strip->Canvas()->Brush()->SetColor(FrameColour(i));
    strip->Canvas()->FillRect(horizontal ? Bounds(i * w, 0, w, h) : Bounds(0, i * h, w, h));
  }
  return strip;
}

// Gives the tests a memory skin, records over painted strips, and a clock that moves only when
// told to. A test usually calls Record(), then Skinned() with the same name, and reads the result
// through ShownFrame() or the control's own frame number.
class FrameControls : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // A record of class R named `name` over a new picture of `frames` frames of w x h.
  template <class R>
  R* Record(const std::string& name, int frames, int w, int h, int recordFrames = -1) {
    auto* r = skin.AddControl<R>(name);
    // The picture's index comes from AddPicture, so a test can add several pictures and records
    // without keeping count.
    r->pictureindex = skin.AddPicture(Strip(frames, w, h));
    r->maskpictureindex = -1;
    r->cursorindex = -1;
    r->skinrect = Rect(0, 0, frames * w, h);
    // recordFrames lets a record claim another number of frames than its picture has; the default
    // of -1 means they agree.
    r->framescount = recordFrames < 0 ? frames : recordFrames;
    r->framesplacement = fpHorizontal;
    return r;
  }
  template <class T>
  T* Skinned(const std::string& recordName, TRect bounds = Bounds(10, 10, 60, 60)) {
    // The record must exist by now. The name is set before the skin, so the skin is first applied
    // with the right record.
    auto* control = Add<T>(bounds);
    control->SetSkinDataName(recordName);
    control->SetSkinData(&skin.Skin());
    return control;
  }
  // The frame whose colour the control's centre shows (-1 for none).
  int ShownFrame(TControl* control) {
    // This captures the whole form, so the control's position is added to reach its centre.
    auto pixels = Capture();
    const TColor c = PixelAt(pixels, control->Left() + control->Width() / 2, control->Top() + control->Height() / 2);
    // Looks the colour up among the frame colours and turns the index into the controls'
    // numbering, which starts at 1.
    for (int i = 0; i < 64; ++i)
      if (c == FrameColour(i)) return i + 1;
    return -1;
  }
  void Tick(int ms) {
    // The clock moves in steps of 10 ms with the messages handled after each, so a timer that
    // falls due within the span is served before time goes on. One jump of 200 ms could merge
    // several ticks into one.
    for (int t = 0; t < ms; t += 10) {
      clock().Advance(10);
      Pump();
    }
  }
  TPoint Screen(TControl* c, int x, int y) { return c->ClientToScreen(Point(x, y)); }
  // The point at `degrees` clockwise from straight down, `radius` from the control's centre.
  TPoint OnCircle(TControl* c, double degrees, int radius) {
    // Zero degrees points down and the angle grows towards the left, hence the minus for x. On a
    // 40 x 40 control with radius 15, 0 gives (20,35) and 90 gives (5,20). Rounding to whole
    // pixels makes the other angles approximate.
    const double a = degrees * std::numbers::pi / 180.0;
    const int x = c->Width() / 2 - int(std::lround(radius * std::sin(a)));
    const int y = c->Height() / 2 + int(std::lround(radius * std::cos(a)));
    return Screen(c, x, y);
  }
  HeadlessInput& input() { return *input_; }

  skintest::MemorySkin skin;
  std::unique_ptr<HeadlessInput> input_;
};

// The points are in a 40 x 40 box with y growing downwards, so (20,40) is straight down and
// (0,20), at the left, is a quarter turn. The centre has no direction and gives -1.
TEST(FrameArithmetic, RoundAnglesRunClockwiseFromStraightDown) {
  struct Case {
    int x, y, angle;
  } cases[] = {{20, 40, 0}, {0, 20, 90}, {20, 0, 180}, {40, 20, 270}, {0, 40, 45}, {40, 40, 315}, {20, 20, -1}};
  for (const auto& c : cases) EXPECT_EQ(SkinControls::RoundAngle(40, 40, c.x, c.y), c.angle) << c.x << "," << c.y;
}

TEST(FrameArithmetic, FramesOfValuesNeverDivideByAZeroStep) {
  struct Case {
    int value, min, max, frames, frame;
  } cases[] = {
      {0, 0, 100, 5, 1},  {100, 0, 100, 5, 5}, {49, 0, 100, 5, 2}, {50, 0, 100, 5, 3},
      {3, 0, 2, 4, 1},    // a range narrower than the steps
      {80, 0, 100, 1, 1},  // a single frame
      {5, 5, 5, 3, 1},     // an empty range
  };
  for (const auto& c : cases)
    EXPECT_EQ(SkinControls::FrameOfValue(c.value, c.min, c.max, c.frames), c.frame)
        << c.value << " in " << c.min << ".." << c.max << " over " << c.frames;
}

TEST_F(FrameControls, ARecordOfOneFrameStillGivesAStripOfTwo) {
  // The picture holds two frames of 20 but the record says one. The count is raised to two, so the
  // 40-pixel strip gives a frame width of 20 and not 40.
  Record<TspDataSkinFrameGauge>("gauge", 2, 20, 30, 1);
  auto* gauge = Skinned<TspSkinFrameGauge>("gauge");
  EXPECT_EQ(gauge->StripFrameCount(), 2);
  EXPECT_EQ(gauge->FrameWidth(), 20);
  EXPECT_EQ(gauge->Width(), 20) << "the control takes one frame's size";
  EXPECT_EQ(gauge->Height(), 30);
  gauge->SetBounds(10, 10, 100, 100);
  EXPECT_EQ(gauge->Width(), 20) << "and keeps it";
}

TEST_F(FrameControls, SetFrameClampsToTheStripAndShowsThatFrame) {
  Record<TspDataSkinFrameGauge>("gauge", 4, 20, 30);
  auto* gauge = Skinned<TspSkinFrameGauge>("gauge");
  // Zero and negative numbers end at frame 1, and numbers past the strip at the last frame, 4.
  struct Case {
    int set, shown;
  } cases[] = {{0, 1}, {-3, 1}, {3, 3}, {4, 4}, {9, 4}};
  for (const auto& c : cases) {
    gauge->SetFrame(c.set);
    EXPECT_EQ(gauge->FrameNumber(), c.shown) << "SetFrame(" << c.set << ")";
    EXPECT_EQ(ShownFrame(gauge), c.shown) << "SetFrame(" << c.set << ")";
  }
}

TEST_F(FrameControls, AVerticalStripAndADefaultImageShowTheirFrames) {
  auto* r = Record<TspDataSkinFrameGauge>("vertical", 1, 20, 10);
  // Record() paints horizontal strips only, so its picture, rectangle, count and placement are
  // replaced here, before the control reads the record.
  r->pictureindex = skin.AddPicture(Strip(3, 20, 10, fpVertical));
  r->skinrect = Rect(0, 0, 20, 30);
  r->framescount = 3;
  r->framesplacement = fpVertical;
  auto* gauge = Skinned<TspSkinFrameGauge>("vertical");
  EXPECT_EQ(gauge->Width(), 20);
  EXPECT_EQ(gauge->Height(), 10);
  // The top of the range falls on the last frame, here the lowest third of the picture.
  gauge->SetValue(100);
  EXPECT_EQ(ShownFrame(gauge), 3);

  auto* unskinned = Add<TspSkinFrameGauge>(Bounds(100, 10, 60, 60));
  auto image = Strip(5, 16, 12);
  // The count is given before the image, so the size can be worked out at once: 80 pixels over 5
  // frames make 16.
  unskinned->SetDefaultFramesCount(5);
  unskinned->SetDefaultImage(image.get());
  EXPECT_EQ(unskinned->Width(), 16);
  EXPECT_EQ(unskinned->Height(), 12);
  // A step is 25, so 75 has passed three steps and shows frame 4.
  unskinned->SetValue(75);
  EXPECT_EQ(ShownFrame(unskinned), 4);
}

TEST_F(FrameControls, ATwoFrameSwitchChangesAtOnce) {
  Record<TspDataSkinSwitchControl>("switch", 2, 20, 30);
  auto* sw = Skinned<TspSkinSwitch>("switch");
  sw->OnChange = events.Notify("change");
  sw->SetName("sw");
  // With only two frames there is nothing between start and end, so the frame changes inside this
  // call and needs no Tick().
  sw->SetState(swOn);
  EXPECT_EQ(sw->FrameNumber(), 2);
  EXPECT_FALSE(sw->Animating());
  sw->SetState(swOff);
  EXPECT_EQ(sw->FrameNumber(), 1);
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"change(sw)", "change(sw)"}));
}

TEST_F(FrameControls, ALongerSwitchStepsOneFramePerTickAndStopsAtItsEnd) {
  Record<TspDataSkinSwitchControl>("switch", 4, 20, 30);
  auto* sw = Skinned<TspSkinSwitch>("switch");
  sw->SetState(swOn);
  EXPECT_EQ(sw->FrameNumber(), 1) << "the animation starts on the timer";
  std::vector<int> frames;
  // Five ticks for three steps: the last two check that the frame stays at the end and does not
  // run past it.
  for (int i = 0; i < 5; ++i) {
    Tick(50);
    frames.push_back(sw->FrameNumber());
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 4, 4}));
  EXPECT_FALSE(sw->Animating()) << "stopped at the end frame";
  EXPECT_EQ(ShownFrame(sw), 4);
  // The way back starts at the frame the switch stands on, 4, and counts down to 1.
  sw->SetState(swOff);
  frames.clear();
  for (int i = 0; i < 5; ++i) {
    Tick(50);
    frames.push_back(sw->FrameNumber());
  }
  EXPECT_EQ(frames, (std::vector<int>{3, 2, 1, 1, 1}));
  EXPECT_FALSE(sw->Animating());
}

TEST_F(FrameControls, AClickOnASwitchTogglesIt) {
  Record<TspDataSkinSwitchControl>("switch", 2, 20, 30);
  auto* sw = Skinned<TspSkinSwitch>("switch");
  Pump();
  // The control has taken the frame's 20 x 30, whatever bounds it was made with, so its centre is
  // (10,15).
  const TPoint centre = Screen(sw, 10, 15);
  input().MoveMouse(centre);
  input().Click(centre);
  Pump();
  EXPECT_EQ(sw->State(), swOn);
  input().Click(centre);
  Pump();
  EXPECT_EQ(sw->State(), swOff);
}

// The switch's running frame timer is counted as it ticks: it ticks while the switch turns and
// never once the switch is gone (a tick on a freed control would also stop the address checker).
TEST_F(FrameControls, ARunningSwitchThatGoesStopsItsTimer) {
  // Six frames keep the switch turning after the first 50 ms, so its timer is still enabled when
  // the switch is deleted.
  Record<TspDataSkinSwitchControl>("switch", 6, 20, 30);
  auto* sw = Skinned<TspSkinSwitch>("switch");
  sw->SetState(swOn);
  TTimer* running = nullptr;
  // The timer is found as a component the switch owns, and being enabled marks it as the one that
  // drives the frames.
  for (int i = 0; i < sw->ComponentCount(); ++i)
    if (auto* timer = dynamic_cast<TTimer*>(sw->Components(i)); timer && timer->Enabled()) running = timer;
  ASSERT_NE(running, nullptr) << "the turning switch runs no timer";
  int ticks = 0;
  // The old handler is fetched before the new one is installed and is called from it, so the
  // switch goes on turning while the ticks are counted. The counter is captured by reference and
  // has to outlive the timer.
  running->SetOnTimer([&ticks, original = running->OnTimer()](TObject* sender) {
    ++ticks;
    original(sender);
  });
  Tick(50);
  ASSERT_GT(ticks, 0) << "the timer did not tick while the switch turned";
  const int ticksBefore = ticks;
  // This also frees the timer the switch owns, so `running` must not be used from here on; only
  // the counter is read.
  delete sw;
  Tick(200);
  EXPECT_EQ(ticks, ticksBefore) << "the timer ticked on after its switch went";
}

TEST_F(FrameControls, ACyclingAnimationWrapsToItsFirstFrame) {
  Record<TspDataSkinAnimateControl>("anim", 3, 20, 20);
  auto* anim = Skinned<TspSkinAnimate>("anim");
  anim->SetName("anim");
  anim->OnStart = events.Notify("start");
  // Set before starting, so that the run follows the cycling rule from its first step.
  anim->CycleMode = true;
  anim->SetActive(true);
  std::vector<int> frames;
  for (int i = 0; i < 5; ++i) {
    Tick(50);
    frames.push_back(anim->FrameNumber());
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 1, 2, 3}));
  anim->SetActive(false);
  EXPECT_FALSE(anim->Running());
  // Starting reports once; going round from frame 3 to frame 1 is no new start.
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"start(anim)"});
}

TEST_F(FrameControls, AOneShotAnimationHoldsItsLastFrame) {
  Record<TspDataSkinAnimateControl>("anim", 3, 20, 20);
  auto* anim = Skinned<TspSkinAnimate>("anim");
  // Put at the last frame first, to show that activating goes back to frame 1 and does not end at
  // once.
  anim->SetFrame(3);
  anim->SetActive(true);
  EXPECT_EQ(anim->FrameNumber(), 1) << "a one-shot animation starts over";
  Tick(50);
  EXPECT_EQ(anim->FrameNumber(), 2);
  // Far more time than the one step left needs. The frame holds at 3, and a one-shot animation
  // still counts as running there, unlike a switch at its end.
  Tick(200);
  EXPECT_EQ(anim->FrameNumber(), 3);
  EXPECT_TRUE(anim->Running());
}

TEST_F(FrameControls, AButtonAnimationRunsForwardUnderTheMouseAndBackAfter) {
  Record<TspDataSkinAnimateControl>("anim", 4, 20, 20);
  auto* anim = Skinned<TspSkinAnimate>("anim");
  // Nothing calls SetActive in this test: in this mode the pointer entering and leaving starts the
  // run and sets its direction.
  anim->ButtonMode = true;
  Pump();
  input().MoveMouse(Screen(anim, 10, 10));
  Pump();
  // Four frames need three steps of 50 ms, so 200 ms is enough to reach the end in either
  // direction.
  Tick(200);
  EXPECT_EQ(anim->FrameNumber(), 4);
  // The control is 20 x 20, so (100,100) is well outside it.
  input().MoveMouse(Screen(anim, 100, 100));
  Pump();
  Tick(200);
  EXPECT_EQ(anim->FrameNumber(), 1);
  EXPECT_FALSE(anim->Running()) << "stopped back at the first frame";
}

TEST_F(FrameControls, AGaugeRaisedAboveItsValueRaisesTheValue) {
  Record<TspDataSkinFrameGauge>("gauge", 5, 20, 20);
  auto* gauge = Skinned<TspSkinFrameGauge>("gauge");
  gauge->SetValue(30);
  // With five frames over 0..100 a step is 25, so 30 shows frame 2.
  EXPECT_EQ(ShownFrame(gauge), 2);
  gauge->SetMinValue(60);
  EXPECT_EQ(gauge->Value(), 60);
  // The new maximum lies below the minimum of 60 set above; the value follows the limit changed
  // last.
  gauge->SetMaxValue(40);
  EXPECT_EQ(gauge->Value(), 40) << "and a lowered maximum lowers it";
  gauge->SetValue(200);
  EXPECT_EQ(gauge->Value(), 40) << "values outside the range are ignored";
}

TEST_F(FrameControls, AOneFrameStripOrANarrowRangeShowsFrameOne) {
  auto* single = Add<TspSkinFrameGauge>(Bounds(10, 10, 60, 60));
  auto image = Strip(1, 20, 20);
  single->SetDefaultImage(image.get());
  // A single frame leaves no steps to divide the range into, so a high value still has to show
  // frame 1.
  single->SetValue(90);
  EXPECT_EQ(ShownFrame(single), 1);
  auto* regulator = Add<TspSkinFrameRegulator>(Bounds(100, 10, 60, 60));
  regulator->SetDefaultKind(rkHorizontal);
  regulator->SetDefaultImage(image.get());
  regulator->SetValue(70);
  EXPECT_EQ(ShownFrame(regulator), 1);

  Record<TspDataSkinFrameGauge>("gauge", 6, 20, 20);
  auto* narrow = Skinned<TspSkinFrameGauge>("gauge", Bounds(200, 10, 60, 60));
  narrow->SetMinValue(0);
  // Six frames over 0..3 give a step of 3 / 5 = 0 in whole numbers, so even the top value stays on
  // frame 1.
  narrow->SetMaxValue(3);
  narrow->SetValue(3);
  EXPECT_EQ(ShownFrame(narrow), 1);
}

// A round knob of 40 x 40 that starts at 20, which leaves room to turn it either way without
// meeting an end of the range.
class RoundRegulator : public FrameControls {
 protected:
  void SetUp() override {
    // Runs first because Record() and Skinned() below need the form and the skin it prepares.
    FrameControls::SetUp();
    // 37 frames: one step every 10 degrees, two values a step over 0 .. 100.
    auto* r = Record<TspDataSkinFrameRegulator>("knob", 37, 40, 40);
    // The kind is set before the control is attached to the record, so the knob is round from the
    // start.
    r->kind = rkRound;
    knob = Skinned<TspSkinFrameRegulator>("knob");
    knob->SetValue(20);
    Pump();
  }
  TspSkinFrameRegulator* knob = nullptr;
};

TEST_F(RoundRegulator, DraggedClockwiseAcrossTheBottomItKeepsIncreasing) {
  EXPECT_EQ(knob->RegulatorKind(), rkRound);
  // The press only sets the angle from which the first move is measured; the value is still 20.
  input().Press(OnCircle(knob, 300, 15));
  Pump();
  std::vector<int> values;
  // Between 355 and 15 the angle's number falls although the knob turns on clockwise, so comparing
  // the bare numbers would turn the value back. Each move here, 15 or 20 degrees, counts as one
  // step of 2.
  for (double angle : {320.0, 340.0, 355.0, 15.0, 35.0, 55.0}) {
    input().MoveMouse(OnCircle(knob, angle, 15));
    Pump();
    values.push_back(knob->Value());
  }
  input().Release(OnCircle(knob, 55, 15));
  Pump();
  EXPECT_EQ(values, (std::vector<int>{22, 24, 26, 28, 30, 32}));
  EXPECT_FALSE(knob->Dragging());
}

TEST_F(RoundRegulator, DraggedCounterClockwiseItDecreases) {
  input().Press(OnCircle(knob, 30, 15));
  // Three moves against the clock, the second across the bottom from 10 to 350, take off one step
  // each: 20 - 3 * 2 = 14.
  for (double angle : {10.0, 350.0, 330.0}) input().MoveMouse(OnCircle(knob, angle, 15));
  input().Release(OnCircle(knob, 330, 15));
  Pump();
  EXPECT_EQ(knob->Value(), 14);
}

TEST_F(RoundRegulator, APressAtTheCentreKeepsTheValue) {
  const TPoint centre = Screen(knob, 20, 20);
  // The centre has no angle, so neither the press nor the move may be read as a turn.
  input().Press(centre);
  input().MoveMouse(centre);
  Pump();
  EXPECT_EQ(knob->Value(), 20);
  input().Release(centre);
  Pump();
  EXPECT_EQ(knob->Value(), 20);
}

TEST_F(FrameControls, ALinearRegulatorStepsOncePerMoveInItsDirection) {
  // Eleven frames make ten steps, so over a width of 100 and a range of 0..100 one step is 10
  // pixels and also 10 in value.
  auto* r = Record<TspDataSkinFrameRegulator>("fader", 11, 100, 20);
  r->kind = rkHorizontal;
  auto* fader = Skinned<TspSkinFrameRegulator>("fader");
  fader->SetValue(50);
  fader->SetName("fader");
  // Attached after the starting value is set, so the log holds only the changes made by dragging.
  fader->OnChange = events.Notify("change");
  Pump();
  input().Press(Screen(fader, 50, 10));
  input().MoveMouse(Screen(fader, 55, 10));  // under one position step (10)
  input().MoveMouse(Screen(fader, 95, 10));  // far, yet one step
  // The way back of 75 pixels is again worth a single step, so the value goes 50, 60, 50 with one
  // event for each change.
  input().MoveMouse(Screen(fader, 20, 10));
  input().Release(Screen(fader, 20, 10));
  Pump();
  EXPECT_EQ(fader->Value(), 50);
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"change(fader)", "change(fader)"}));
}

TEST_F(FrameControls, TheWindowRegionComesFromTheMask) {
  auto* r = Record<TspDataSkinFrameGauge>("gauge", 2, 20, 10);
  // Mask: the top-left 5 x 4 of the frame.
  std::vector<std::string> rows(10, std::string(20, '.'));
  for (int y = 0; y < 4; ++y) rows[std::size_t(y)] = std::string(5, '#') + std::string(15, '.');
  r->maskpictureindex = skin.AddPicture(skintest::MaskFromPattern(rows));
  auto* gauge = Skinned<TspSkinFrameGauge>("gauge");
  // A region belongs to a window, so the handle must exist before it can be asked for.
  gauge->HandleNeeded();
  // GetWindowRgn copies into a region that already exists, hence the empty one made here. It
  // returns ERROR when the window has no region, which is how the removal is checked later.
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(gauge->Handle(), probe), ERROR);
  RECT box{};
  GetRgnBox(probe, &box);
  EXPECT_EQ(box, Rect(0, 0, 5, 4));
  r->maskpictureindex = -1;
  // Changing the record alone tells the control nothing; this call makes it read the record again
  // and drop the old region.
  gauge->ChangeSkinData();
  EXPECT_EQ(gauge->FrameRegion(), nullptr);
  EXPECT_EQ(GetWindowRgn(gauge->Handle(), probe), ERROR) << "the region is removed";
  // The test made this region and keeps ownership of it, since GetWindowRgn only fills it in.
  DeleteObject(probe);

  auto* unskinned = Add<TspSkinFrameGauge>(Bounds(100, 10, 60, 60));
  auto image = Strip(1, 20, 10);
  unskinned->SetDefaultImage(image.get());
  auto mask = skintest::MaskFromPattern(rows);
  // The same pattern without a skin: image and mask are both 20 x 10, and both stay alive until
  // the test ends.
  unskinned->SetDefaultMask(mask.get());
  unskinned->HandleNeeded();
  EXPECT_NE(unskinned->FrameRegion(), nullptr);
}

TEST_F(FrameControls, ARecordOfAnotherClassDrawsTheDefaultLook) {
  // The name is found in the skin but the record is of a class the gauge can't use, so it must act
  // as if it had none and keep the bounds given.
  skin.AddControl<TspDataSkinCustomControl>("panel");
  auto* gauge = Skinned<TspSkinFrameGauge>("panel", Bounds(10, 10, 40, 30));
  EXPECT_FALSE(gauge->Skinned());
  EXPECT_FALSE(gauge->Drawable());
  EXPECT_EQ(gauge->Width(), 40);
  auto pixels = Capture();
  EXPECT_EQ(PixelAt(pixels, 30, 25), skintest::Rgb(clBtnFace));
  Record<TspDataSkinSwitchControl>("switch", 2, 10, 10);
  // back() is the switch record just added: the gauge turns it down, while a switch, even without
  // a skin, accepts it.
  EXPECT_FALSE(gauge->ClientRecordFits(*skin.Skin().ControlRecords.back()));
  EXPECT_TRUE(Add<TspSkinSwitch>(Bounds(0, 0, 5, 5))->ClientRecordFits(*skin.Skin().ControlRecords.back()));
}

}  // namespace framecontrolstest
