// The track edit: the rewrite rule of typed numbers, refused keys, the dropped-down track bar's
// placement, activation and closing, and its fade-in on the clock.
#include <gtest/gtest.h>

#include <memory>

#include "../forms/SkinnedFormTestPeer.h"
#include "host/HeadlessInput.h"
#include "skin/boxctrls/TrackEdit.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/ControlTest.h"
#include "vcl/ControlMessages.h"
#include "win32/Input.h"
#include "win32/Windows.h"

namespace trackedittest {

using platform::host::HeadlessInput;

// Types into a track edit and watches the popup track bar it drops. Edit makes a focused edit with
// a given range, Type and Key send real key input, and Place and Opacity ask the window system
// where a window is and how opaque it is. The form has a fixed place because the popup is checked
// in screen coordinates. Fades run on the fixture's clock, so a test has to advance it and pump
// messages before an animation moves on.
class TrackEdits : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
    Form()->SetBounds(100, 100, 400, 300);
    Pump();
  }
  TspSkinTrackEdit* Edit(int minValue, int maxValue) {
    auto* e = Add<TspSkinTrackEdit>(Bounds(20, 20, 120, 20));
    e->MinValue = minValue;
    e->MaxValue = maxValue;
    e->SetFocus();
    // With everything selected, the first typed character replaces the initial text instead of
    // joining it.
    e->SelectAll();
    Pump();
    return e;
  }
  void Type(const std::string& text) {
    input_->Type(text);
    Pump();
  }
  void Key(UINT vk) {
    input_->Key(vk);
    Pump();
  }
  RECT Place(TWinControl* c) {
    RECT r;
    GetWindowRect(c->Handle(), &r);
    return r;
  }
  // The result stays 0 when the window has no layered attributes to read, so a 0 alone does not
  // prove that a fade has begun.
  BYTE Opacity(TWinControl* c) {
    BYTE alpha = 0;
    COLORREF key = 0;
    DWORD flags = 0;
    GetLayeredWindowAttributes(c->Handle(), &key, &alpha, &flags);
    return alpha;
  }
  std::unique_ptr<HeadlessInput> input_;
};

TEST_F(TrackEdits, TypedNumbersAreRewrittenOnlyWhenMoreTypingCannotBringThemIntoRange) {
  // `text` is what the edit shows after typing and `value` what Value() returns, and the two may
  // differ. In 10..100 a "5" stays, since another digit could make it 50, while the value is
  // already raised to 10. "500" can only grow, so it is rewritten to "100". "-3" can never reach
  // 10 and becomes "10". The range 0..0 sets no limits: the text stays as typed and the value
  // stops at the ends of int.
  struct Case {
    int minValue, maxValue;
    const char* typed;
    const char* text;
    int value;
  } cases[] = {
      {10, 100, "5", "5", 10},
      {10, 100, "500", "100", 100},
      {-100, -10, "-5", "-5", -10},
      {-100, -10, "-500", "-100", -100},
      {-50, 100, "75", "75", 75},
      {-50, 50, "75", "50", 50},
      {10, 100, "-3", "10", 10},
      {0, 100, "99999999999", "100", 100},
      {0, 0, "12345", "12345", 12345},
      {0, 0, "99999999999", "99999999999", 2147483647},
      {0, 0, "-99999999999", "-99999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(c.minValue) + ".." + std::to_string(c.maxValue));
    auto* e = Edit(c.minValue, c.maxValue);
    // A maximum length of 0 means no limit, which the entries of eleven digits need.
    e->SetMaxLength(0);
    Type(c.typed);
    EXPECT_EQ(e->Text(), c.text);
    EXPECT_EQ(e->Value(), c.value);
    // Frees the edit before the next case puts a new one in the same place.
    delete e;
  }
}

TEST_F(TrackEdits, TheCaretStaysAfterEachDigitWhenNothingIsRewritten) {
  // Both 7 and 75 lie within -50..100, so no rewrite is due. Were the text set again and the caret
  // thrown back to 0, the 5 would land in front and give "57".
  auto* e = Edit(-50, 100);
  Type("7");
  EXPECT_EQ(e->SelStart(), 1);
  Type("5");
  EXPECT_EQ(e->Text(), "75");
  EXPECT_EQ(e->SelStart(), 2);
}

TEST_F(TrackEdits, EnterAndASecondMinusBeepAndAreDiscarded) {
  auto* e = Edit(-100, 100);
  Type("-5");
  // Bells are counted from here, so that any rung during the setup do not matter.
  const int bells = host().bellCount;
  Key(VK_RETURN);
  EXPECT_EQ(host().bellCount, bells + 1);
  Type("-");
  EXPECT_EQ(host().bellCount, bells + 2);
  EXPECT_EQ(e->Text(), "-5");
  Type("x");
  EXPECT_EQ(e->Text(), "-5");
}

TEST_F(TrackEdits, TheTrackBarDropsUnderTheEditGrowingLeftAndStaysInTheWorkArea) {
  auto* e = Edit(0, 100);
  // The bar is 80 pixels wider than the edit, so with the right edges aligned it reaches out to
  // the left.
  e->TrackBarWidth = 200;
  e->PopupKind = tbpLeft;
  e->DropDown();
  Pump();
  ASSERT_TRUE(e->TrackBarShown());
  const RECT edit = Place(e), bar = Place(e->TrackBar());
  EXPECT_EQ(bar.right, edit.right) << "the right edges line up";
  EXPECT_EQ(bar.top, edit.bottom);
  EXPECT_EQ(bar.right - bar.left, 200);
  e->CloseUp();
  EXPECT_FALSE(e->TrackBarShown());

  // Near the right and bottom edges of the work area (1024 x 728).
  e->PopupKind = tbpRight;
  // The edit now starts at 884 or further right, so a bar of 200 would end at 1084 or beyond and
  // is moved left to end at 1024. The edit's bottom is at 723 or lower, which leaves at most 5
  // pixels under it.
  Form()->SetBounds(1024 - 160, 728 - 30, 160, 60);
  Pump();
  e->SetBounds(20, 5, 120, 20);
  e->DropDown();
  Pump();
  const RECT edit2 = Place(e), bar2 = Place(e->TrackBar());
  EXPECT_EQ(bar2.right, 1024) << "pushed back into the work area";
  EXPECT_EQ(bar2.bottom, edit2.top) << "above the edit when it would pass the bottom";
}

TEST_F(TrackEdits, ThePopupTakesNoFocusAndMovingItSetsTheValue) {
  auto* e = Edit(0, 100);
  e->DropDown();
  Pump();
  TspSkinPopupTrackBar* bar = e->TrackBar();
  const RECT r = Place(bar);
  input_->Click(POINT{r.right - 3, (r.top + r.bottom) / 2});
  Pump();
  EXPECT_EQ(GetFocus(), e->Handle());
  EXPECT_EQ(GetActiveWindow(), Form()->Handle());
  // The key goes to the edit, which kept the focus through the click. Edit and bar must agree on
  // the value afterwards.
  Key(VK_UP);
  EXPECT_EQ(e->Value(), bar->Value());
  bar->SetValue(42);
  EXPECT_EQ(e->Value(), 42) << "at once";
  EXPECT_EQ(e->Text(), "42");
}

TEST_F(TrackEdits, CancelModeFromAnotherControlClosesIt) {
  auto* e = Edit(0, 100);
  auto* other = Add<TspSkinEdit>(Bounds(20, 60, 100, 20));
  e->DropDown();
  Pump();
  // The message carries the sending control as a TControl pointer. The static_cast comes first
  // because reinterpret_cast does not adjust an address to a base class.
  e->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(static_cast<TControl*>(e->TrackBar())));
  EXPECT_TRUE(e->TrackBarShown()) << "the track bar itself does not close it";
  e->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(static_cast<TControl*>(other)));
  EXPECT_FALSE(e->TrackBarShown());
  e->DropDown();
  Pump();
  auto* main = new TspSkinnedForm(Form());
  SkinnedFormTestPeer::CancelMessageToControls(*main);
  EXPECT_FALSE(e->TrackBarShown()) << "the skinned form's cancel reaches it";
}

TEST_F(TrackEdits, ClosingMidFadeStopsItAndTheNextDropStartsFromZero) {
  auto* e = Edit(0, 100);
  e->TrackBarAlphaBlend = true;
  e->TrackBarAlphaBlendAnimation = true;
  e->TrackBarAlphaBlendValue = 200;
  e->DropDown();
  // Read before any message is pumped, so this is the opacity the bar is shown with, ahead of the
  // first fade step.
  EXPECT_EQ(Opacity(e->TrackBar()), 0);
  EXPECT_TRUE(e->Fading());
  for (int i = 0; i < 4; ++i) {
    clock().Advance(10);
    Pump();
  }
  const BYTE midway = Opacity(e->TrackBar());
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 200);
  e->CloseUp();
  EXPECT_FALSE(e->Fading());
  // Time passes while the bar is closed, so that a fade timer left running would have its chance
  // to raise the opacity.
  clock().Advance(50);
  Pump();
  e->DropDown();
  EXPECT_EQ(Opacity(e->TrackBar()), 0);
  // 400 ms is enough for the whole fade, which must end exactly at the configured 200.
  for (int i = 0; i < 40; ++i) {
    clock().Advance(10);
    Pump();
  }
  EXPECT_EQ(Opacity(e->TrackBar()), 200);
  EXPECT_FALSE(e->Fading());
}

}  // namespace trackedittest
