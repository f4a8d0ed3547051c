// The list box's caption bar: where the built-in look puts its buttons and text, the repeat of a
// held button on the virtual clock, the buttons' events, their hot and pressed looks under the
// capture, and the disabled glyph.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/HeadlessInput.h"
#include "skin/boxctrls/CheckListBox.h"
#include "skin/boxctrls/ListBox.h"
#include "skin/draw/StylePainter.h"
#include "skintest/ControlTest.h"

namespace listboxcaptiontest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;

// Works the caption bar of the plain and the check list box with simulated mouse input and a
// virtual clock, then reads button state, selection, events and captured pixels. AddList makes the
// box, ButtonPoint turns a button index into a screen point, and Press, Move, Release and Tick
// feed in input and time, pumping messages so that the results are there when a test looks. A
// pressed button keeps the mouse captured, so moves and releases elsewhere still reach the box.
class CaptionBars : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // An unskinned list box in caption mode at (10, 10), 150 x 120, of `count` items.
  TspSkinListBox* AddList(int count) {
    auto* list = Add<TspSkinListBox>(Bounds(10, 10, 150, 120));
    list->SetName("Files");
    list->SetCaptionMode(true);
    for (int i = 0; i < count; ++i) list->Items()->Add("Item " + std::to_string(i));
    Pump();
    return list;
  }
  // The middle of caption button `index`.
  TPoint ButtonPoint(TspSkinCustomListBox* list, int index) {
    // Place is in the control's own coordinates, while the simulated mouse wants screen ones. The
    // tests ask for it after a Pump, when the bar has been laid out.
    const TRect p = list->CaptionButton(index).Place;
    return list->ClientToScreen(Point((p.left + p.right) / 2, (p.top + p.bottom) / 2));
  }
  void Move(TPoint p) {
    input_->MoveMouse(p);
    Pump();
  }
  void Press(TPoint p) {
    // The pointer arrives before the button goes down, as with a real mouse, so the hover state is
    // set by then.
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
    // Time moves in whole steps of 10, so other values round up: Tick(15) advances 20 ms.
    for (int t = 0; t < ms; t += 10) {
      clock().Advance(10);
      Pump();
    }
  }

  std::unique_ptr<HeadlessInput> input_;
};

TEST_F(CaptionBars, TheBuiltInButtonsSitAtTheRightEndAndShrinkWithTheBar) {
  struct Case {
    int captionHeight, size;
  };
  for (const Case c : {Case{20, 17}, Case{12, 9}}) {
    auto* list = AddList(3);
    list->SetDefaultCaptionHeight(c.captionHeight);
    Pump();
    const int W = list->Width();
    for (int i = 0; i < 3; ++i) {
      // Buttons count from the right edge, and in both cases their size is the bar height less 3.
      // With W = 150 and size 17, button 0 covers x 131 to 148 and button 1 covers 114 to 131,
      // both from y 2 to 18.
      const TRect expected = Rect(W - 2 - (i + 1) * c.size, 2, W - 2 - i * c.size, c.size + 1);
      EXPECT_EQ(list->CaptionButton(i).Place, expected) << c.captionHeight << " button " << i;
    }
    // The list starts under the bar's bottom line.
    EXPECT_EQ(list->ListBox()->Top(), c.captionHeight + 1);
    // The next round adds its box at the same place, so this one has to go first.
    delete list;
  }
}

TEST_F(CaptionBars, TheCaptionTextIsClippedBeforeTheButtons) {
  auto* list = AddList(0);
  // Forty wide letters are far more than a 150-pixel bar can hold, so the text has to be cut off.
  list->SetCaption(std::string(40, 'W'));
  list->DefaultCaptionFont()->SetColor(clBlack);
  Pump();
  auto pixels = Capture(list);
  const int W = list->Width();
  // Looks for text in column x within the bar's rows. The low byte, red, is enough to tell black
  // letters from the light button face.
  auto darkIn = [&](int x) {
    for (int y = 3; y < 17; ++y)
      if ((PixelAt(pixels, x, y) & 0xFF) < 0x80) return true;
    return false;
  };
  bool textBefore = false;
  // Three buttons of 17 and the 2-pixel edge take the last 53 columns. Text must show somewhere in
  // the ten columns before W - 54, and from W - 54 on the face must be clear.
  for (int x = W - 64; x < W - 54; ++x) textBefore = textBefore || darkIn(x);
  EXPECT_TRUE(textBefore);
  EXPECT_FALSE(darkIn(W - 54));
  EXPECT_EQ(PixelAt(pixels, W - 54, 10), Rgb(clBtnFace));
}

TEST_F(CaptionBars, RowCountCountsTheCaptionBar) {
  auto* list = AddList(4);
  list->SetRowCount(4);
  EXPECT_EQ(list->Height(), 104);
  auto* checks = Add<TspSkinCheckListBox>(Bounds(200, 10, 150, 120));
  checks->SetCaptionMode(true);
  for (int i = 0; i < 5; ++i) checks->Items()->Add("x");
  checks->SetRowCount(5);
  EXPECT_EQ(checks->Height(), 124);
  Pump();
  // The division drops a part row, so it proves five full rows but no exact fit. The missing
  // scroll bar adds that five items need no scrolling.
  EXPECT_EQ(checks->ListBox()->Height() / checks->ItemHeight(), 5);
  EXPECT_EQ(checks->ScrollBar(), nullptr);
}

TEST_F(CaptionBars, AHeldDownButtonRepeatsPausesOffTheButtonAndStepsOnceMoreOnRelease) {
  auto* list = AddList(100);
  list->SetItemIndex(0);
  const TPoint down = ButtonPoint(list, TspSkinCustomListBox::kDownButton);
  Press(down);
  EXPECT_TRUE(list->CaptionButton(TspSkinCustomListBox::kDownButton).Down);
  // The first step comes 600 ms after the press, so 590 ms must not move the selection and 10 more
  // must.
  Tick(590);
  EXPECT_EQ(list->ItemIndex(), 0);
  Tick(10);
  EXPECT_EQ(list->ItemIndex(), 1);
  // After the first step the button repeats every 100 ms: three more steps take the selection from
  // 1 to 4.
  Tick(300);
  EXPECT_EQ(list->ItemIndex(), 4);
  // Off the button (still on the control, the capture held): no steps.
  const TPoint off = list->ClientToScreen(Point(20, 60));
  Move(off);
  EXPECT_FALSE(list->CaptionButton(TspSkinCustomListBox::kDownButton).MouseIn);
  Tick(500);
  EXPECT_EQ(list->ItemIndex(), 4);
  // The release adds one step even off the button, from 4 to 5, and ends the repeat, so the 500 ms
  // that follow change nothing.
  Release(off);
  EXPECT_EQ(list->ItemIndex(), 5);
  Tick(500);
  EXPECT_EQ(list->ItemIndex(), 5);

  // At the last item the steps stop.
  list->SetItemIndex(97);
  Press(down);
  // Steps at 600 and 700 ms reach 99, the last of 100 items; the later ticks and the release must
  // not go past it.
  Tick(1000);
  EXPECT_EQ(list->ItemIndex(), 99);
  Release(down);
  EXPECT_EQ(list->ItemIndex(), 99);
}

TEST_F(CaptionBars, ReturningToAHeldButtonResumesAtFiftyMilliseconds) {
  auto* list = AddList(100);
  list->SetItemIndex(0);
  const TPoint down = ButtonPoint(list, TspSkinCustomListBox::kDownButton);
  Press(down);
  Tick(600);
  ASSERT_EQ(list->ItemIndex(), 1);
  Move(list->ClientToScreen(Point(20, 60)));
  // No steps while the pointer is away, so the selection is still 1 when it returns.
  Tick(200);
  Move(down);
  // Back on the button there is no new 600 ms wait: steps come every 50 ms, so 100 ms take the
  // selection from 1 to 3.
  Tick(100);
  EXPECT_EQ(list->ItemIndex(), 3);
  Release(down);
}

TEST_F(CaptionBars, AnAssignedEventReplacesTheActionAndStartsNoTimer) {
  auto* list = AddList(10);
  list->SetItemIndex(5);
  list->OnUpButtonClick = events.Notify("up");
  const TPoint up = ButtonPoint(list, TspSkinCustomListBox::kUpButton);
  Press(up);
  // Well past the 600 ms of the first step, so a running timer would have moved the selection.
  Tick(1000);
  EXPECT_EQ(list->ItemIndex(), 5);
  Release(up);
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"up(Files)"});
  EXPECT_EQ(list->ItemIndex(), 5);
  // The list box fires it only for a release over the button.
  events.Clear();
  Press(up);
  Move(list->ClientToScreen(Point(20, 60)));
  Release(list->ClientToScreen(Point(20, 60)));
  EXPECT_TRUE(events.Entries().empty());
}

TEST_F(CaptionBars, TheCheckListFiresTheEventWhereverTheButtonIsReleased) {
  auto* list = Add<TspSkinCheckListBox>(Bounds(10, 10, 150, 120));
  list->SetName("Checks");
  list->SetCaptionMode(true);
  list->Items()->Add("a");
  Pump();
  list->OnDownButtonClick = events.Notify("down");
  Press(ButtonPoint(list, TspSkinCustomListBox::kDownButton));
  // Unlike the plain list box in the test before, the check list box fires its event although the
  // pointer has left the button. The two release rules differ, and code shared between them has to
  // keep both.
  Release(list->ClientToScreen(Point(20, 60)));
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"down(Checks)"});
}

TEST_F(CaptionBars, AReleaseOutsideTheControlLeavesTheButtonNeitherPressedNorHot) {
  auto* list = AddList(10);
  const TPoint check = ButtonPoint(list, TspSkinCustomListBox::kCheckButton);
  Press(check);
  // The box is 150 wide, so x = 200 lies outside the whole control and not just off the button.
  const TPoint outside = list->ClientToScreen(Point(200, 60));
  Move(outside);
  Release(outside);
  const TspCaptionButton& button = list->CaptionButton(TspSkinCustomListBox::kCheckButton);
  EXPECT_FALSE(button.Down);
  EXPECT_FALSE(button.MouseIn);
  const TRect p = button.Place;
  // The corner pixel belongs to the frame of a hot or pressed button; the plain face colour there
  // means that no frame is drawn.
  EXPECT_EQ(PixelAt(Capture(list), p.left, p.top), Rgb(clBtnFace));
}

TEST_F(CaptionBars, HoverLightsAButtonAndLeavingTheControlClearsIt) {
  auto* list = AddList(10);
  const TPoint check = ButtonPoint(list, TspSkinCustomListBox::kCheckButton);
  Move(check);
  // A reference and not a copy, so the check after the pointer has left reads the new state.
  const TspCaptionButton& button = list->CaptionButton(TspSkinCustomListBox::kCheckButton);
  EXPECT_TRUE(button.MouseIn);
  const TRect p = button.Place;
  auto pixels = Capture(list);
  EXPECT_EQ(PixelAt(pixels, p.left, p.top), Rgb(clNavy));
  // One pixel in from the left and bottom edges is already inside the navy frame, where the hot
  // fill shows.
  EXPECT_EQ(PixelAt(pixels, p.left + 1, p.bottom - 2), StylePainter::kHotFill);
  Move(list->ClientToScreen(Point(200, 60)));
  EXPECT_FALSE(button.MouseIn);
  EXPECT_EQ(PixelAt(Capture(list), p.left, p.top), Rgb(clBtnFace));
}

TEST_F(CaptionBars, TheCheckButtonClicksTheListOrTogglesTheCheck) {
  auto* list = AddList(3);
  list->SetItemIndex(1);
  list->OnListBoxClick = events.Notify("click");
  const TPoint check = ButtonPoint(list, TspSkinCustomListBox::kCheckButton);
  // The plain list box has no check to toggle, so the button reports a click on the list instead.
  input_->Click(check);
  Pump();
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"click(Files)"});

  auto* checks = Add<TspSkinCheckListBox>(Bounds(200, 10, 150, 120));
  checks->SetName("Checks");
  checks->SetCaptionMode(true);
  checks->Items()->Add("a");
  checks->Items()->Add("b");
  Pump();
  checks->OnClickCheck = events.Notify("check");
  events.Clear();
  // No selected item: nothing.
  input_->Click(ButtonPoint(checks, TspSkinCustomListBox::kCheckButton));
  Pump();
  EXPECT_TRUE(events.Entries().empty());
  checks->SetItemIndex(1);
  // With item 1 selected the same button toggles that item's check and reports it once.
  input_->Click(ButtonPoint(checks, TspSkinCustomListBox::kCheckButton));
  Pump();
  EXPECT_TRUE(checks->Checked(1));
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"check(Checks)"});
}

TEST_F(CaptionBars, TwoGlyphsShowTheRightHalfWhileDisabled) {
  auto* list = AddList(0);
  // Two 8 x 8 glyphs, red and green, over a blue bottom row that is the transparent colour.
  TBitmap glyph;
  glyph.SetSize(16, 9);
  // TColor keeps red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
  glyph.Canvas()->Brush()->SetColor(TColor(0x0000FF));
  glyph.Canvas()->FillRect(Rect(0, 0, 8, 8));
  glyph.Canvas()->Brush()->SetColor(TColor(0x00FF00));
  glyph.Canvas()->FillRect(Rect(8, 0, 16, 8));
  glyph.Canvas()->Brush()->SetColor(TColor(0xFF0000));
  glyph.Canvas()->FillRect(Rect(0, 8, 16, 9));
  list->SetGlyph(&glyph);
  // Splits the 16 columns into two glyphs of 8: the left one for the enabled state, the right one
  // for the disabled.
  list->SetNumGlyphs(2);
  Pump();
  // The glyph's top-left: (R.Left, R.Top + 8 - 4 - 1) with R the text rectangle from (3, 2).
  const TPoint at = Point(3 + 3, 2 + 8 - 4 - 1 + 3);
  // The point works out to (6, 8), three pixels in from the glyph's corner at (3, 5) and so well
  // inside its coloured square.
  EXPECT_EQ(PixelAt(Capture(list), at.x, at.y), TColor(0x0000FF));
  list->SetEnabled(false);
  Pump();
  EXPECT_EQ(PixelAt(Capture(list), at.x, at.y), TColor(0x00FF00));
}

}  // namespace listboxcaptiontest
