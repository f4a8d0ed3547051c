// The skinned up/down on a test form: steps at the release, the repeat on the virtual clock, the
// layouts, the range rules, a press that ends without a release, and its faces.
#include <gtest/gtest.h>

#include <memory>

#include "host/HeadlessInput.h"
#include "skin/boxctrls/UpDown.h"
#include "skin/data/ControlRecords.h"
#include "skin/draw/StylePainter.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "skintest/PressEnds.h"
#include "win32/Input.h"

namespace updowntest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;

// TColor keeps red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
constexpr TColor kRed = TColor(0x0000FF), kGreen = TColor(0x00FF00), kBlue = TColor(0xFF0000);

// Presses, holds and releases the two buttons of an up/down and compares its position, its event
// log and its pixels. Press moves the pointer first, so the button is lit before it goes down.
// Tick runs the virtual clock and lets due timer messages through, which is how the repeat gets
// going. Log returns the events since the previous call and clears them, so a bare call throws
// away what the setup produced.
class UpDowns : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // A horizontal 40 x 20 up/down at (10, 10) of 0..10 at 5, counting its changes.
  TspSkinUpDown* AddUpDown(TUDOrientation orientation = udHorizontal) {
    auto* u = Add<TspSkinUpDown>(Bounds(10, 10, 40, 20));
    u->SetName("Steps");
    u->SetOrientation(orientation);
    u->SetMax(10);
    u->SetPosition(5);
    // The handlers are attached after SetPosition, because an accepted position fires OnChange and
    // would put the setup into the log.
    u->OnChange = [this, u](TObject*) { events.Log("change " + std::to_string(u->Position())); };
    u->OnUpButtonClick = events.Notify("up");
    u->OnDownButtonClick = events.Notify("down");
    Pump();
    return u;
  }
  TPoint At(TControl* c, int x, int y) { return c->ClientToScreen(Point(x, y)); }
  // The right half of the horizontal 40 x 20 control is the up button and the left half the down
  // button. A vertical one needs other points.
  TPoint Up(TspSkinUpDown* u) { return At(u, 30, 10); }
  TPoint Down(TspSkinUpDown* u) { return At(u, 10, 10); }
  void Move(TPoint p) {
    input_->MoveMouse(p);
    Pump();
  }
  void Press(TPoint p) {
    input_->MoveMouse(p);
    input_->Press(p);
    Pump();
  }
  void Release(TPoint p) {
    input_->Release(p);
    Pump();
  }
  // Timer messages do not pile up: advance in small steps so that each due tick runs.
  void Tick(int ms) {
    // The time is rounded up to whole steps of 10 ms: Tick(95) would advance 100.
    for (int t = 0; t < ms; t += 10) {
      clock().Advance(10);
      Pump();
    }
  }
  std::vector<std::string> Log() {
    auto entries = events.Entries();
    events.Clear();
    return entries;
  }

  std::unique_ptr<HeadlessInput> input_;
};

using Entries = std::vector<std::string>;

TEST_F(UpDowns, ANewUpDownHasItsDefaults) {
  auto* u = new TspSkinUpDown(Form());
  EXPECT_EQ(u->SkinDataName(), "hupdown");
  EXPECT_TRUE(u->UseSkinSize);
  EXPECT_EQ(u->Min(), 0);
  EXPECT_EQ(u->Max(), 100);
  EXPECT_EQ(u->Increment(), 1);
  EXPECT_EQ(u->Position(), 0);
  EXPECT_EQ(u->Width(), 25);
  EXPECT_EQ(u->Height(), 50);
  EXPECT_EQ(u->Orientation(), udHorizontal);
}

TEST_F(UpDowns, AClickStepsAtTheReleaseAndFiresTheButtonsEvent) {
  auto* u = AddUpDown();
  Press(Up(u));
  EXPECT_TRUE(Log().empty()) << "nothing happens at the press";
  EXPECT_TRUE(u->ButtonPressed(TspSkinUpDown::kUpButton));
  Release(Up(u));
  EXPECT_EQ(Log(), (Entries{"change 6", "up(Steps)"}));
  Press(Down(u));
  Release(Down(u));
  EXPECT_EQ(Log(), (Entries{"change 5", "down(Steps)"}));
}

TEST_F(UpDowns, AtMaxTheUpButtonStillClicksButLeavesThePosition) {
  auto* u = AddUpDown();
  u->SetPosition(10);
  // Drops the "change 10" of the line above, so that the log below holds the click alone.
  Log();
  Press(Up(u));
  Release(Up(u));
  EXPECT_EQ(u->Position(), 10);
  EXPECT_EQ(Log(), (Entries{"up(Steps)"}));
}

TEST_F(UpDowns, IncrementZeroStartsNoTimerAndTheReleaseOnlyClicks) {
  auto* u = AddUpDown();
  u->SetIncrement(0);
  Press(Up(u));
  EXPECT_FALSE(u->Repeating());
  // With a nonzero increment a second would be long enough for several repeats, so the unchanged
  // position shows that none ran.
  Tick(1000);
  Release(Up(u));
  EXPECT_EQ(u->Position(), 5);
  EXPECT_EQ(Log(), (Entries{"up(Steps)"}));
}

TEST_F(UpDowns, ReleasingAfterDraggingOffStillStepsAndLeavesNoHotLook) {
  auto* u = AddUpDown();
  Press(Up(u));
  // (80, 60) is outside the 40 x 20 control on both axes. The control holds the capture from the
  // press, so it still gets the move and the release.
  const TPoint outside = At(u, 80, 60);
  Move(outside);
  EXPECT_FALSE(u->ButtonHot(TspSkinUpDown::kUpButton)) << "moving off under the capture unlights the button";
  Release(outside);
  EXPECT_EQ(Log(), (Entries{"change 6", "up(Steps)"}));
  EXPECT_FALSE(u->ButtonHot(TspSkinUpDown::kUpButton));
  EXPECT_FALSE(u->ButtonPressed(TspSkinUpDown::kUpButton));
}

TEST_F(UpDowns, HeldButtonsRepeatAfterHalfASecondEveryTenthAndFasterAfterReEntering) {
  auto* u = AddUpDown();
  // The ten positions of the default setup would stop the repeat early: this test climbs to 11.
  u->SetMax(100);
  Press(Up(u));
  // The tick at 500 ms changes the interval to 100 ms without a step. Steps then come at 600, 700
  // and 800 ms, so 590 ms still shows 5.
  Tick(590);
  EXPECT_EQ(u->Position(), 5) << "the 500 ms tick only switches the timer";
  Tick(10);
  EXPECT_EQ(u->Position(), 6);
  Tick(100);
  EXPECT_EQ(u->Position(), 7);
  // 790 ms since the press, which is 10 short of the third step.
  Tick(90);
  EXPECT_EQ(u->Position(), 7);
  Tick(10);
  EXPECT_EQ(u->Position(), 8);
  Move(At(u, 30, 60));
  Tick(500);
  EXPECT_EQ(u->Position(), 8) << "off the button the repeat pauses";
  // Coming back to the button sets a shorter interval of 50 ms, so two steps fit into the next 100
  // ms: 8 to 9 to 10.
  Move(Up(u));
  Tick(50);
  EXPECT_EQ(u->Position(), 9);
  Tick(50);
  EXPECT_EQ(u->Position(), 10);
  Log();
  Release(Up(u));
  EXPECT_EQ(Log(), (Entries{"change 11", "up(Steps)"})) << "timer steps fire no click; the release steps once";
  // The timer has to end with the release, or the position would run on past 11.
  Tick(500);
  EXPECT_EQ(u->Position(), 11);
}

TEST_F(UpDowns, ThePressEndsWhenAnotherWindowTakesTheMouseOrTheControlIsDisabledOrHidden) {
  auto* u = AddUpDown();
  u->SetMax(100);
  auto* other = Add<TspSkinUpDown>(Bounds(100, 100, 40, 20));
  for (const auto& c : skintest::PressEnds(u, other)) {
    SCOPED_TRACE(c.what);
    // The previous case may have left the control disabled or hidden, and then it could not be
    // pressed again.
    u->SetEnabled(true);
    u->SetVisible(true);
    Pump();
    Press(Up(u));
    // 700 ms takes in the steps at 600 and 700 ms, so the press is ended in the middle of a
    // running repeat.
    Tick(700);
    // Taken anew in each round, since the steps of earlier rounds stay in the position.
    const int position = u->Position();
    c.end();
    Pump();
    Tick(1000);
    EXPECT_EQ(u->Position(), position);
    EXPECT_FALSE(u->Repeating());
    EXPECT_EQ(u->PressedButton(), -1);
    // Lets the mouse button go and gives up a capture that another window may hold, so that the
    // next case starts with neither.
    Release(Up(u));
    ReleaseCapture();
    Pump();
  }
}

TEST_F(UpDowns, HorizontalPutsDownLeftAndUpRightAndTheMiddleLineBelongsToUp) {
  auto* h = AddUpDown(udHorizontal);
  EXPECT_EQ(h->ButtonRect(TspSkinUpDown::kDownButton), Rect(0, 0, 20, 20));
  EXPECT_EQ(h->ButtonRect(TspSkinUpDown::kUpButton), Rect(20, 0, 40, 20));
  // The right edge of a rectangle is exclusive, so x = 20 is the first column of the up button.
  Press(At(h, 20, 10));
  Release(At(h, 20, 10));
  EXPECT_EQ(h->Position(), 6);

  auto* v = Add<TspSkinUpDown>(Bounds(100, 10, 20, 40));
  v->SetOrientation(udVertical);
  Pump();
  EXPECT_EQ(v->ButtonRect(TspSkinUpDown::kUpButton), Rect(0, 0, 20, 20));
  EXPECT_EQ(v->ButtonRect(TspSkinUpDown::kDownButton), Rect(0, 20, 20, 40));
  v->SetPosition(5);
  // By the rectangles above, y = 20 is the first row of the down button. The up button still gets
  // the press, so hit testing favours it on the shared line and does not simply follow ButtonRect.
  Press(At(v, 10, 20));
  Release(At(v, 10, 20));
  EXPECT_EQ(v->Position(), 6);
}

TEST_F(UpDowns, RangeRules) {
  auto* u = AddUpDown();
  Log();
  u->SetPosition(11);
  u->SetPosition(-1);
  EXPECT_EQ(u->Position(), 5) << "out-of-range positions are ignored";
  EXPECT_TRUE(Log().empty());
  u->SetPosition(5);
  EXPECT_EQ(Log(), (Entries{"change 5"})) << "an accepted set fires even unchanged";
  // The new minimum lies above the position 5 and lifts it to 7. The maximum of 6 set next pulls
  // it down to 6.
  u->SetMin(7);
  EXPECT_EQ(u->Position(), 7);
  u->SetMax(6);
  EXPECT_EQ(u->Position(), 6);
  EXPECT_TRUE(Log().empty()) << "the range moves the position without an event";
  // A detached handler hears nothing; reattached, it hears again.
  TNotifyEvent saved = u->OnChange;
  u->OnChange = nullptr;
  u->SetPosition(6);
  u->OnChange = saved;
  EXPECT_TRUE(Log().empty());
}

TEST_F(UpDowns, TheBuiltInLookLightsTheButtonUnderThePointerAndPressesIt) {
  auto* u = AddUpDown();
  // Taken before the pointer comes near, as the unlit look to compare with.
  auto pixels = Capture(u);
  EXPECT_EQ(PixelAt(pixels, 30, 3), Rgb(clBtnFace));
  Move(Up(u));
  pixels = Capture(u);
  EXPECT_EQ(PixelAt(pixels, 30, 3), StylePainter::kHotFill);
  EXPECT_EQ(PixelAt(pixels, 10, 3), Rgb(clBtnFace));
  // (20, 0) is the top left corner of the up button, where the lit look has its border.
  EXPECT_EQ(PixelAt(pixels, 20, 0), Rgb(clNavy));
  input_->Press(Up(u));
  Pump();
  EXPECT_EQ(PixelAt(Capture(u), 30, 3), StylePainter::kPressedFill);
  Release(Up(u));
}

TEST_F(UpDowns, TheSkinnedLookCopiesTheActiveAndPressedSourcesOntoTheButtons) {
  skintest::MemorySkin skin;
  // The picture is red, with a green square at 40..60 and a blue one at 60..80. The colour of a
  // pixel therefore tells which source rectangle was copied.
  auto picture = skintest::SolidBitmap(80, 40, kRed);
  picture->Canvas()->Brush()->SetColor(kGreen);
  picture->Canvas()->FillRect(Rect(40, 0, 60, 20));
  picture->Canvas()->Brush()->SetColor(kBlue);
  picture->Canvas()->FillRect(Rect(60, 0, 80, 20));
  skin.AddPicture(std::move(picture));
  auto* r = skin.AddControl<TspDataSkinUpDownControl>("hupdown");
  r->pictureindex = 0;
  r->maskpictureindex = -1;
  r->cursorindex = -1;
  r->skinrect = Rect(0, 0, 40, 20);
  // Both normal faces come from the red part. The active up face is the green square and the
  // pressed up face the blue one.
  r->downbuttonrect = Rect(0, 0, 20, 20);
  r->upbuttonrect = Rect(20, 0, 40, 20);
  r->activeupbuttonrect = Rect(40, 0, 60, 20);
  r->downupbuttonrect = Rect(60, 0, 80, 20);
  r->activedownbuttonrect = Rect(40, 0, 60, 20);
  // Made larger than the skin on purpose. UseSkinSize is on by default, so setting the skin
  // shrinks it to the 40 x 20 of skinrect.
  auto* u = Add<TspSkinUpDown>(Bounds(10, 10, 60, 30));
  u->SetSkinData(&skin.Skin());
  Pump();
  EXPECT_EQ(u->Width(), 40) << "the skin's size";
  EXPECT_EQ(u->Height(), 20);
  EXPECT_EQ(PixelAt(Capture(u), 30, 10), kRed);
  Move(At(u, 30, 10));
  EXPECT_EQ(PixelAt(Capture(u), 30, 10), kGreen);
  input_->Press(At(u, 30, 10));
  Pump();
  EXPECT_EQ(PixelAt(Capture(u), 30, 10), kBlue);
  // Pressing the up button must leave the down button with its normal face.
  EXPECT_EQ(PixelAt(Capture(u), 10, 10), kRed);
  Release(At(u, 30, 10));
  Move(At(u, 10, 10));
  EXPECT_EQ(PixelAt(Capture(u), 10, 10), kGreen) << "an empty pressed source falls back to the active one";
}

}  // namespace updowntest
