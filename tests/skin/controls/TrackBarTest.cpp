// The skinned track bar on a test form: thumb layout at the ends of the range, drag with any
// button, the jump, a drag cut short without a release, the value rules, keys and wheel, a drag
// released outside, and the blended bar over a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "host/HeadlessInput.h"
#include "skin/controls/TrackBar.h"
#include "skin/data/ControlRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "skintest/PressEnds.h"
#include "vcl/ControlMessages.h"
#include "vcl/ExtCtrls.h"
#include "win32/Input.h"

namespace trackbartest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;

constexpr TColor kRed = TColor(0x0000FF), kGreen = TColor(0x00FF00), kBlue = TColor(0xFF0000),
                 kYellow = TColor(0x00FFFF);

// Drives one bar with simulated mouse and keyboard input and checks the value, the thumb and the
// order of its events. The events go into one shared log, so a test compares a whole sequence at
// once.
class TrackBars : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // A 100 x 20 bar at (10, 10) in the built-in look: track 2..98, an 8 x 16 thumb whose centre
  // travels 6..94.
  TspSkinTrackBar* AddBar(TRect bounds = Bounds(10, 10, 100, 20)) {
    auto* bar = Add<TspSkinTrackBar>(bounds);
    // The name shows up in the log: the start and last handlers write "start(Seek)" and
    // "last(Seek)", while OnChange writes the value it finds.
    bar->SetName("Seek");
    bar->OnChange = [this, bar](TObject*) { events.Log("change " + std::to_string(bar->Value())); };
    bar->OnLastChange = events.Notify("last");
    bar->OnStartDragButton = events.Notify("start");
    Pump();
    return bar;
  }
  TPoint At(TControl* c, int x, int y) { return c->ClientToScreen(Point(x, y)); }
  // Each move is pumped, so the bar has handled it before the next input arrives.
  void Move(TPoint p) {
    input_->MoveMouse(p);
    Pump();
  }
  // Hands out the entries and empties the log, so each check sees what happened since the previous
  // call. A bare Log() throws away the entries that a test's own preparation caused.
  std::vector<std::string> Log() {
    auto entries = events.Entries();
    events.Clear();
    return entries;
  }
  // A skin whose 80 x 20 face is red, its active track green, its 10 x 16 thumb blue (yellow
  // while dragged), on a track 5..75.
  TspDataSkinTrackBarControl* SkinRecord() {
    auto picture = skintest::SolidBitmap(200, 40, kRed);
    // The parts lie side by side on the picture: the face at 0..80, the active track at 80..160
    // and the two thumbs behind them. What is not painted here stays red.
    const std::pair<TRect, TColor> parts[] = {
        {Rect(80, 0, 160, 20), kGreen}, {Rect(160, 0, 170, 16), kBlue}, {Rect(170, 0, 180, 16), kYellow}};
    for (const auto& [r, c] : parts) {
      picture->Canvas()->Brush()->SetColor(c);
      picture->Canvas()->FillRect(r);
    }
    skin.AddPicture(std::move(picture));
    auto* r = skin.AddControl<TspDataSkinTrackBarControl>("htrackbar");
    r->pictureindex = 0;
    r->maskpictureindex = -1;
    r->cursorindex = -1;
    r->skinrect = Rect(0, 0, 80, 20);
    // Five pixels at each end of the face stay outside the track. On a bar 120 wide the track
    // therefore runs from 5 to 115.
    r->lefttoppoint = Point(5, 0);
    r->righttoppoint = Point(75, 0);
    r->clientrect = Rect(5, 0, 75, 20);
    r->activeskinrect = Rect(80, 0, 160, 20);
    r->trackarea = Rect(5, 0, 75, 20);
    r->buttonrect = Rect(160, 0, 170, 16);
    r->activebuttonrect = Rect(170, 0, 180, 16);
    // The record is returned so that a test can still change it, as the one for the vertical bar
    // does, before the bar gets the skin.
    return r;
  }

  skintest::MemorySkin skin;
  std::unique_ptr<HeadlessInput> input_;
};

using Entries = std::vector<std::string>;

TEST_F(TrackBars, ANewBarHasItsDefaults) {
  // The bar is built directly and not through AddBar, so that nothing has been set on it before
  // its defaults are read.
  auto* bar = new TspSkinTrackBar(Form());
  EXPECT_EQ(bar->SkinDataName(), "htrackbar");
  EXPECT_EQ(bar->Value(), 50);
  EXPECT_EQ(bar->MaxValue(), 100);
  EXPECT_EQ(bar->Width(), 100);
  EXPECT_EQ(bar->Height(), 20);
  EXPECT_FALSE(bar->JumpWhenClick);
  EXPECT_TRUE(bar->MouseSupport);
  EXPECT_FALSE(bar->CanFocused());
}

TEST_F(TrackBars, AnEmptyRangePutsTheThumbAtTheStartAndEveryDragGivesMinValue) {
  for (bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    auto* bar = AddBar(vertical ? Bounds(10, 10, 20, 100) : Bounds(10, 10, 100, 20));
    bar->SetVertical(vertical);
    // With both ends at 30 the range has no width, and the bar must place the thumb and read a
    // drag without dividing by it. The default value of 50 is pulled to 30.
    bar->SetMinValue(30);
    bar->SetMaxValue(30);
    Capture(bar);
    // The start of a vertical bar is at the bottom, so its thumb lies at 90..98, while the
    // horizontal one is at 2..10.
    EXPECT_EQ(bar->ThumbRect(), vertical ? Rect(2, 90, 18, 98) : Rect(2, 2, 10, 18));
    const TPoint thumb = At(bar, vertical ? 10 : 6, vertical ? 94 : 10);
    Move(thumb);
    input_->Press(thumb);
    // One move runs along the track of a horizontal bar and the next along that of a vertical one,
    // so both directions are really dragged.
    Move(At(bar, 60, 5));
    Move(At(bar, 5, 60));
    input_->Release(At(bar, 5, 60));
    Pump();
    EXPECT_EQ(bar->Value(), 30);
    // No change entry appears: the value stays 30 throughout, and setting the range fires no
    // OnChange either.
    EXPECT_EQ(Log(), (Entries{"start(Seek)", "last(Seek)"}));
    delete bar;
  }
}

TEST_F(TrackBars, AVerticalBarAtMaxValueShowsTheThumbAtTheTop) {
  auto* bar = AddBar(Bounds(10, 10, 20, 100));
  bar->SetVertical(true);
  bar->SetValue(100);
  Capture(bar);
  // A vertical bar grows upwards, so the greatest value puts the thumb at the upper end of its
  // track, which starts at 2.
  EXPECT_EQ(bar->ThumbRect(), Rect(2, 2, 18, 10));
}

TEST_F(TrackBars, AJumpMovesTheThumbsCentreUnderTheClickAndFiresOnlyOnChange) {
  auto* bar = AddBar();
  bar->JumpWhenClick = true;
  Capture(bar);
  input_->Click(At(bar, 80, 10));
  Pump();
  // The thumb's centre travels from 6 to 94, a way of 88. A click at 80 gives (80 - 6) / 88 x 100
  // = 84.09, so 84.
  EXPECT_EQ(bar->Value(), 84);
  Capture(bar);
  // Back from the value the centre is 6 + 0.84 x 88 = 79.92, which rounds to the pixel clicked.
  EXPECT_EQ((bar->ThumbRect().left + bar->ThumbRect().right) / 2, 80);
  EXPECT_EQ(Log(), (Entries{"change 84"}));
  input_->Click(At(bar, 80, 10));
  Pump();
  EXPECT_EQ(Log(), (Entries{"start(Seek)", "last(Seek)"})) << "a click on the thumb is a drag without a jump";
}

TEST_F(TrackBars, ARightButtonPressOnTheThumbStartsADragThatFollowsThePointerOutside) {
  auto* bar = AddBar();
  Capture(bar);
  // At the default value of 50 the thumb's centre is at 6 + 44 = 50, so this point is on the
  // thumb.
  Move(At(bar, 50, 10));
  input_->Press(At(bar, 50, 10), HeadlessInput::Button::Right);
  Pump();
  EXPECT_TRUE(bar->Dragging());
  // The point lies far beyond the bar's width of 100. The drag still follows it, and the value
  // stops at the maximum.
  Move(At(bar, 300, 10));
  input_->Release(At(bar, 300, 10), HeadlessInput::Button::Right);
  Pump();
  EXPECT_EQ(bar->Value(), 100);
  EXPECT_FALSE(bar->Dragging());
  EXPECT_EQ(Log(), (Entries{"start(Seek)", "change 100", "last(Seek)"}));
}

TEST_F(TrackBars, ADragEndsOnceWithOnLastChangeWhenAnotherWindowOrPressTakesOverOrTheBarIsDisabledOrHidden) {
  auto* bar = AddBar();
  auto* other = Add<TspSkinTrackBar>(Bounds(10, 100, 100, 20));
  // Each case ends the press in another way through c.end(), some of them with the help of the
  // second bar, and all must leave the same log.
  for (const auto& c : skintest::PressEnds(bar, other)) {
    SCOPED_TRACE(c.what);
    // An earlier case may have left the bar disabled, hidden or at another value, so all three are
    // restored. The Log() below drops the change this causes.
    bar->SetEnabled(true);
    bar->SetVisible(true);
    bar->SetValue(50);
    Pump();
    Log();
    Move(At(bar, 50, 10));
    input_->Press(At(bar, 50, 10));
    // The pointer moves 22 pixels of the 88 the thumb can travel, a quarter of the range, so the
    // value goes from 50 to 75.
    Move(At(bar, 72, 10));
    ASSERT_TRUE(bar->Dragging());
    c.end();
    Pump();
    EXPECT_FALSE(bar->Dragging());
    // The release that follows finds no drag: it neither moves the thumb nor ends it again.
    Move(At(bar, 90, 10));
    input_->Release(At(bar, 90, 10));
    Pump();
    // Had the drag gone on, the move to 90 would have raised the value to about 95.
    EXPECT_EQ(bar->Value(), 75);
    EXPECT_EQ(Log(), (Entries{"start(Seek)", "change 75", "last(Seek)"}));
    // The capture may still be held by whatever took over the press, and the next case has to
    // start without it.
    ReleaseCapture();
    Pump();
  }
}

TEST_F(TrackBars, ThePressOfItsOwnCancelModeKeepsTheDrag) {
  auto* bar = AddBar();
  Move(At(bar, 50, 10));
  input_->Press(At(bar, 50, 10));
  Pump();
  // The lParam names the control that was pressed. It is cast to TControl* first, so that the
  // address is that of the base the receiver compares. As it names the bar itself, the drag goes
  // on.
  bar->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(static_cast<TControl*>(bar)));
  EXPECT_TRUE(bar->Dragging());
  input_->Release(At(bar, 50, 10));
  Pump();
  EXPECT_EQ(Log(), (Entries{"start(Seek)", "last(Seek)"}));
}

TEST_F(TrackBars, ValueRules) {
  auto* bar = AddBar();
  bar->SetValue(150);
  EXPECT_EQ(bar->Value(), 100);
  EXPECT_EQ(Log(), (Entries{"change 100"}));
  bar->SetValue(50);
  Log();
  bar->SetMaxValue(40);
  EXPECT_EQ(bar->Value(), 40);
  // This minimum lies above the maximum of 40, and the value follows the minimum.
  bar->SetMinValue(45);
  EXPECT_EQ(bar->Value(), 45);
  EXPECT_TRUE(Log().empty()) << "the range moves the value without OnChange";
  // The program detaches its handler while it sets the value itself.
  TNotifyEvent saved = bar->OnChange;
  bar->OnChange = nullptr;
  bar->SetMaxValue(100);
  bar->SetValue(70);
  bar->OnChange = saved;
  EXPECT_TRUE(Log().empty());
  bar->SetValue(71);
  EXPECT_EQ(Log(), (Entries{"change 71"}));
}

TEST_F(TrackBars, ARecordThatSaysVerticalMakesTheBarVertical) {
  auto* r = SkinRecord();
  r->vertical = true;
  auto* bar = AddBar();
  // The bar is horizontal until it gets the skin: the direction comes from the record when the
  // skin is set.
  EXPECT_FALSE(bar->Vertical());
  bar->SetSkinData(&skin.Skin());
  Pump();
  EXPECT_TRUE(bar->Vertical());
}

TEST_F(TrackBars, KeysAndTheWheelStepOnlyAFocusableBar) {
  auto* bar = AddBar();
  // The bar cannot take the focus yet, so neither the key nor the wheel may move it or fire an
  // event.
  bar->SetFocus();
  Pump();
  input_->Key(VK_RIGHT);
  input_->Wheel(At(bar, 30, 10), 1);
  Pump();
  EXPECT_EQ(bar->Value(), 50);
  EXPECT_TRUE(Log().empty());
  bar->SetCanFocused(true);
  // The thumb lies at 46..54 and JumpWhenClick is off, so a click at 20 gives the bar the focus
  // without changing its value.
  input_->Click(At(bar, 20, 10));
  Pump();
  ASSERT_TRUE(bar->Focused());
  input_->Key(VK_RIGHT);
  input_->Key(VK_DOWN);
  input_->Key(VK_UP);
  Pump();
  // Right and Up add one and Down takes one away, also on a horizontal bar. Each key ends its own
  // change, so OnLastChange follows every step.
  EXPECT_EQ(Log(), (Entries{"change 51", "last(Seek)", "change 50", "last(Seek)", "change 51", "last(Seek)"}));
  input_->Wheel(At(bar, 30, 10), 1);
  Pump();
  EXPECT_EQ(bar->Value(), 50) << "a horizontal bar steps back when the wheel turns away";
  bar->SetValue(100);
  Log();
  input_->Key(VK_RIGHT);
  Pump();
  EXPECT_EQ(Log(), (Entries{"last(Seek)"})) << "a key at the limit still ends the change";
}

// With a page, the keys a user expects cross the range: Home and End to the ends, Page Up and Page
// Down a page (a vertical bar grows upwards), and an arrow held down steps ever faster, up to a
// fifth of a page, back to one step once let go.
TEST_F(TrackBars, WithAPageTheKeysCrossTheRangeAndAHeldArrowSpeedsUp) {
  // Starts the bar at `from`, presses one key and expects `to`. A page of 100 turns 500 into 400
  // or 600, and from 950 Page Down stops at the maximum of 1000. For a vertical bar the two page
  // keys change places.
  struct Case {
    bool vertical;
    UINT key;
    int from, to;
  };
  const Case cases[] = {
      {false, VK_HOME, 500, 0},   {false, VK_END, 500, 1000}, {false, VK_PRIOR, 500, 400},
      {false, VK_NEXT, 500, 600}, {false, VK_NEXT, 950, 1000}, {true, VK_PRIOR, 500, 600},
      {true, VK_NEXT, 500, 400},  {true, VK_END, 0, 1000},
  };
  auto* bar = AddBar();
  bar->SetCanFocused(true);
  bar->SetMaxValue(1000);
  bar->PageSize = 100;
  input_->Click(At(bar, 20, 10));
  Pump();
  ASSERT_TRUE(bar->Focused());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.vertical ? "vertical" : "horizontal") + ", key " + std::to_string(c.key) + " from " +
                 std::to_string(c.from));
    // One bar serves all cases and is turned as each case needs; the entries made by this and by
    // setting the start value are dropped before the key.
    bar->SetVertical(c.vertical);
    bar->SetValue(c.from);
    Log();
    input_->Key(c.key);
    Pump();
    EXPECT_EQ(bar->Value(), c.to);
    const std::vector<std::string> log = Log();
    EXPECT_TRUE(!log.empty() && log.back() == "last(Seek)") << "the key ended no change";
  }
  bar->SetVertical(false);
  bar->SetValue(0);
  std::vector<int> steps;
  // The steps are eight each of 1, 2, 4, 8 and 16, then 20 in place of 32, a fifth of the page of
  // 100. Together they make 408, far from the maximum of 1000, so the end of the range never cuts
  // a step short.
  for (int press = 0; press < 48; ++press) {
    const int before = bar->Value();
    input_->KeyDown(VK_RIGHT);  // held: the key repeats without a release
    Pump();
    steps.push_back(bar->Value() - before);
  }
  EXPECT_EQ(steps.front(), 1);
  EXPECT_EQ(steps[7], 1);
  EXPECT_EQ(steps[8], 2) << "the step doubles every eight repeats";
  EXPECT_EQ(steps[16], 4);
  EXPECT_EQ(steps.back(), 20) << "up to a fifth of the page";
  // The release ends the run of repeats, so the next press starts again with a step of one.
  input_->KeyUp(VK_RIGHT);
  const int before = bar->Value();
  input_->Key(VK_RIGHT);
  Pump();
  EXPECT_EQ(bar->Value() - before, 1) << "let go, the arrow steps by one again";

  // The crossing keys depend on the page size: with 0 the End key leaves the value where it is.
  bar->PageSize = 0;
  bar->SetValue(500);
  input_->Key(VK_END);
  Pump();
  EXPECT_EQ(bar->Value(), 500) << "without a page the bar keeps to the arrows";
}

TEST_F(TrackBars, AThumbDraggedOutAndReleasedThereEndsWithoutThePressedLook) {
  auto* bar = AddBar();
  Capture(bar);
  Move(At(bar, 50, 10));
  input_->Press(At(bar, 50, 10));
  Pump();
  // The thumb at value 50 begins at column 46, so this pixel is its left frame.
  EXPECT_EQ(PixelAt(Capture(bar), 46, 10), Rgb(clNavy)) << "the pressed thumb's frame";
  Move(At(bar, 200, 80));
  input_->Release(At(bar, 200, 80));
  Pump();
  EXPECT_FALSE(bar->Dragging());
  // The drag to the right has taken the value to its maximum, so the thumb's rectangle is read
  // anew before its frame and face are checked.
  const TRect t = bar->ThumbRect();
  auto pixels = Capture(bar);
  EXPECT_EQ(PixelAt(pixels, t.left, 10), Rgb(clBtnShadow));
  EXPECT_EQ(PixelAt(pixels, t.left + 3, 10), Rgb(clBtnFace));
}

TEST_F(TrackBars, TheSkinnedLookShowsTheActiveTrackUpToTheThumbsCentre) {
  SkinRecord();
  auto* bar = AddBar(Bounds(10, 10, 120, 30));
  bar->SetSkinData(&skin.Skin());
  Pump();
  // A height of 30 was asked for, but the face in the skin is 20 high and the bar takes that.
  EXPECT_EQ(bar->Height(), 20);
  auto pixels = Capture(bar);
  // Track 5..115, thumb centre at 60.
  EXPECT_EQ(bar->ThumbRect(), Rect(55, 2, 65, 18));
  // Row 1 lies above the thumb, which starts at row 2, so these pixels show the track: green left
  // of the centre at 60 and red to the right of it.
  EXPECT_EQ(PixelAt(pixels, 30, 1), kGreen);
  EXPECT_EQ(PixelAt(pixels, 90, 1), kRed);
  EXPECT_EQ(PixelAt(pixels, 58, 10), kBlue);
  Move(At(bar, 58, 10));
  input_->Press(At(bar, 58, 10));
  Pump();
  EXPECT_EQ(PixelAt(Capture(bar), 58, 10), kYellow) << "the active thumb while dragged";
  input_->Release(At(bar, 58, 10));
  Pump();
}

TEST_F(TrackBars, ABlendedBarOverAPictureMixesItsFaceWithThePicture) {
  SkinRecord();
  // The picture is put on the form before the bar and covers the bar's whole area, so every pixel
  // of the bar has the same colour under it.
  auto* image = new TImage(Form());
  image->SetParent(Form());
  image->SetBounds(0, 0, 200, 60);
  image->Picture()->Bitmap()->SetSize(200, 60);
  image->Picture()->Bitmap()->Canvas()->Brush()->SetColor(TColor(0x204060));
  image->Picture()->Bitmap()->Canvas()->FillRect(Rect(0, 0, 200, 60));
  auto* bar = AddBar(Bounds(10, 10, 120, 20));
  bar->SetSkinData(&skin.Skin());
  bar->SetAlphaBlendValue(100);
  bar->SetAlphaBlend(true);
  auto pixels = Capture(bar);
  // This is the picture's share, 155 / 255 or about 0.61; the face keeps 100 / 255. For the red
  // byte of the plain track this gives 0.39 x 255 + 0.61 x 96, about 158.
  const double k = 1 - 100.0 / 255;
  auto mix = [k](TColor face, TColor under) {
    int out = 0;
    for (int shift : {0, 8, 16}) {
      const double value = (1 - k) * ((face >> shift) & 0xFF) + k * ((under >> shift) & 0xFF);
      out |= int(std::lround(value)) << shift;
    }
    return TColor(out);
  };
  // One step of difference per channel is allowed, since the bar may round the blend differently
  // from the calculation here.
  auto near = [](TColor a, TColor b) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) return false;
    return true;
  };
  const TColor picture = TColor(0x204060);
  EXPECT_PRED2(near, PixelAt(pixels, 90, 1), mix(kRed, picture)) << "the track over the picture";
  EXPECT_PRED2(near, PixelAt(pixels, 30, 1), mix(kGreen, picture)) << "the active track over the picture";
  // The thumb is first blended into the track under it, then the whole face over the picture.
  EXPECT_PRED2(near, PixelAt(pixels, 58, 10), mix(mix(kBlue, kGreen), picture));
}

}  // namespace trackbartest
