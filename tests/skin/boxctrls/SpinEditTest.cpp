// The skinned spin edit on a test form: the value flow between typed text and Value with its
// clamping and rewriting, the number key filter, steps by keys, wheel and buttons with the repeat,
// the layouts and faces, and the shared number rules on their own.
#include <gtest/gtest.h>

#include <memory>

#include "host/HeadlessInput.h"
#include "skin/boxctrls/NumberText.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/data/ControlRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "skintest/PressEnds.h"
#include "vcl/SysUtils.h"
#include "win32/Input.h"

namespace spinedittest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;
using Entries = std::vector<std::string>;

// A TColor holds blue, green and red from the high byte to the low one, so 0x0000FF is red and
// 0x00FFFF, green plus red, is yellow.
constexpr TColor kRed = TColor(0x0000FF), kGreen = TColor(0x00FF00), kBlue = TColor(0xFF0000);
constexpr TColor kYellow = TColor(0x00FFFF), kWhite = TColor(0xFFFFFF);

// Fixture that drives real spin edits through simulated input. Its helpers pump the messages after
// the input they send, so a test can check the state at once. Time passes in the repeat tests when
// Tick advances the test clock, and OnChange calls gather in a log that Log() empties.
class SpinEdits : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The input needs the host, which the base SetUp has to prepare first.
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // A 120 x 20 spin edit at (10, 10) logging "change <text>" for each OnChange.
  TspSkinSpinEdit* AddSpin(double minValue = 0, double maxValue = 0) {
    auto* s = Add<TspSkinSpinEdit>(Bounds(10, 10, 120, 20));
    // The counter gives each spin edit its own name, which keeps component names unique and lets
    // the log tell two controls apart.
    s->SetName("Width" + std::to_string(count_++));
    // Minimum and maximum both 0, the default arguments, mean no limits.
    s->SetMaxValue(maxValue);
    s->SetMinValue(minValue);
    // This logs the value and not the field's text. The two can differ: with a minimum of 5,
    // typing "3" logs "change 5".
    s->OnChange = [this, s](TObject*) { events.Log("change " + Shown(s->Value())); };
    Pump();
    // Whatever the setup logged is dropped, so a test starts with an empty log.
    events.Clear();
    return s;
  }
  static std::string Shown(double v) { return FloatToStr(v); }
  void Focus(TspSkinSpinEdit* s) {
    s->Edit()->SetFocus();
    Pump();
    // Selecting comes after the pump, once the focus change has been handled, so that the next
    // typed character replaces the whole text.
    s->Edit()->SelectAll();
  }
  // Replaces the field's text by typing, as a user does.
  void TypeInto(TspSkinSpinEdit* s, const std::string& text) {
    Focus(s);
    input_->Type(text);
    Pump();
  }
  void Key(UINT vk) {
    input_->Key(vk);
    Pump();
  }
  // The simulated mouse takes screen points, so points inside a control are converted here.
  TPoint At(TControl* c, int x, int y) { return c->ClientToScreen(Point(x, y)); }
  // 9 pixels in from the right edge and 5 from the top or bottom lies inside a button in both the
  // flat and the skinned layout. At 120 x 20 that is (111, 5) for Up and (111, 15) for Down.
  TPoint Up(TspSkinSpinEdit* s) { return At(s, s->Width() - 9, 5); }
  TPoint Down(TspSkinSpinEdit* s) { return At(s, s->Width() - 9, s->Height() - 5); }
  void Press(TPoint p) {
    // The move comes first so the control sees the pointer over the button before the press. The
    // button stays held until Release.
    input_->MoveMouse(p);
    input_->Press(p);
    Pump();
  }
  void MoveTo(TPoint p) {
    input_->MoveMouse(p);
    Pump();
  }
  void Release(TPoint p) {
    input_->Release(p);
    Pump();
  }
  void Tick(int ms) {
    // Time moves in steps of 10 ms with a pump after each, so a timer that starts another one does
    // so at the right moment. One big jump could merge several ticks.
    for (int t = 0; t < ms; t += 10) {
      clock().Advance(10);
      Pump();
    }
  }
  Entries Log() {
    auto entries = events.Entries();
    // Reading empties the log, so the next call returns just what happened since this one.
    events.Clear();
    return entries;
  }
  // The host counts bells over the whole test, so callers compare with a count taken before. The
  // cast is needed because host() is not const.
  int Beeps() const { return const_cast<SpinEdits*>(this)->host().bellCount; }

  std::unique_ptr<HeadlessInput> input_;
  int count_ = 0;
};

// --- the shared number rules ----------------------------------------------------------------

TEST(NumberText, WhichTextsAreNumbers) {
  struct Case {
    const char* text;
    TspValueType type;
    bool number;
  };
  // The check looks at the form of the text and not its size, so ten nines pass as an integer. The
  // float rule is uneven: ".5" is refused while "-.5" passes.
  const Case cases[] = {
      {"", vtInteger, false},  {"-", vtInteger, false},   {"5-", vtInteger, false}, {"--5", vtInteger, false},
      {"-5", vtInteger, true}, {"12", vtInteger, true},   {"1.5", vtInteger, false}, {"1.5", vtFloat, true},
      {".5", vtFloat, false},  {"-.5", vtFloat, true},    {"1.2.3", vtFloat, false}, {"1e5", vtFloat, false},
      {" 1", vtInteger, false}, {"9999999999", vtInteger, true},
  };
  for (const Case& c : cases) EXPECT_EQ(SkinBoxCtrls::IsNumText(c.text, c.type), c.number) << c.text;
  EXPECT_FALSE(SkinBoxCtrls::NumberOfText("-.", vtFloat)) << "accepted as text, but no number";
  EXPECT_EQ(SkinBoxCtrls::NumberOfText("9999999999", vtInteger), 9999999999.0);
}

TEST(NumberText, FormattingRoundsHalvesToEvenAndStaysWithin64Bits) {
  // The last argument, the number of decimals, has no effect on an integer. Halves go to the even
  // neighbour: 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(SkinBoxCtrls::FormatValue(2.5, vtInteger, 2), "2");
  EXPECT_EQ(SkinBoxCtrls::FormatValue(3.5, vtInteger, 2), "4");
  EXPECT_EQ(SkinBoxCtrls::FormatValue(-2.5, vtInteger, 2), "-2");
  // 9223372036854774784 is 2^63 - 1024, the largest double below 2^63, so the limited value still
  // fits a signed 64-bit integer.
  EXPECT_EQ(SkinBoxCtrls::FormatValue(1e30, vtInteger, 0), "9223372036854774784");
  EXPECT_EQ(SkinBoxCtrls::FormatValue(-1e30, vtInteger, 0), "-9223372036854774784");
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  TFormatSettingsScope scope(comma);
  EXPECT_EQ(SkinBoxCtrls::FormatValue(1, vtFloat, 2), "1,00");
}

TEST(NumberText, TheOvershootThatRewritesTheText) {
  struct Case {
    double parsed, minValue, maxValue;
    bool rewrite;
  };
  // The question is whether another digit could bring the number into range. 3 under a minimum of
  // 5 can grow to 30, and -5 above a maximum of -10 can grow to -50, so both stay. 12345 over
  // 10000 can only get bigger.
  const Case cases[] = {
      {12345, 0, 10000, true},  // too big: more digits cannot mend it
      {3, 5, 100, false},       // too small: more digits may
      {-3, 5, 100, true},       // negative under a positive minimum
      {-50, -10, -1, true},     // too far below a negative minimum
      {-5, -100, -10, false},   // too small in magnitude on the negative side: more digits may mend it
      {5, -100, -10, true},     // positive over a negative maximum
      {50, 0, 0, false},        // no limits
  };
  for (const Case& c : cases) {
    // Overshoots compares the typed number with its clamped form, so the clamping runs first.
    // 12345 becomes 10000, while 50 with the limits 0 and 0 stays 50.
    const double clamped = SkinBoxCtrls::CheckValue(c.parsed, c.minValue, c.maxValue);
    EXPECT_EQ(SkinBoxCtrls::Overshoots(c.parsed, clamped, c.minValue, c.maxValue), c.rewrite)
        << c.parsed << " in " << c.minValue << ".." << c.maxValue;
  }
}

// --- the value flow -------------------------------------------------------------------------

TEST_F(SpinEdits, ANewSpinEditHasItsDefaults) {
  // Made directly and not through AddSpin, which would set a name, bounds and limits over the
  // defaults. The form owns it.
  auto* s = new TspSkinSpinEdit(Form());
  EXPECT_EQ(s->SkinDataName(), "spinedit");
  EXPECT_EQ(s->Text(), "0");
  EXPECT_EQ(s->Width(), 120);
  EXPECT_EQ(s->Height(), 20);
  EXPECT_EQ(s->ValueType(), vtInteger);
  EXPECT_EQ(s->Increment, 1);
  EXPECT_EQ(s->Decimal, 2);
  EXPECT_TRUE(s->EditorEnabled());
  EXPECT_TRUE(s->UseSkinSize);
}

TEST_F(SpinEdits, TypedNumbersAreClampedAndRewrittenOnlyWhenTypingCannotMendThem) {
  struct Case {
    const char* what;
    double minValue, maxValue;
    const char* typed;
    const char* shown;
    double value;
  };
  // Typing arrives one character at a time, so the limits apply along the way. "1234" is still
  // within 10000 and the final 5 triggers the rewrite; with a maximum of 100000 the sixth 9 is the
  // first to go over.
  const Case cases[] = {
      {"no limits", 0, 0, "12345", "12345", 12345},
      {"over the maximum", 0, 10000, "12345", "10000", 10000},
      {"under the minimum", 5, 100, "3", "3", 5},
      {"beyond the integer range", 0, 100000, "9999999999", "100000", 100000},
      {"beyond the integer range without limits", 0, 0, "9999999999", "9999999999", 9999999999.0},
  };
  for (const Case& c : cases) {
    auto* s = AddSpin(c.minValue, c.maxValue);
    // Ten characters are just enough for "9999999999".
    s->SetMaxLength(10);
    TypeInto(s, c.typed);
    EXPECT_EQ(s->Edit()->Text(), c.shown) << c.what;
    EXPECT_EQ(s->Text(), c.shown) << c.what << ": the control's text mirrors the field";
    EXPECT_EQ(s->Value(), c.value) << c.what;
    // The spin edits share one place on the form, so the finished one is hidden before the next is
    // added.
    s->SetVisible(false);
  }
}

TEST_F(SpinEdits, ATooSmallNumberStaysAsTypedUntilTheFieldIsLeft) {
  auto* s = AddSpin(5, 100);
  auto* other = AddSpin();
  // The minimum has already lifted the initial 0 to 5, which is why typing "3" below, clamped to 5
  // again, changes nothing.
  ASSERT_EQ(s->Value(), 5);
  TypeInto(s, "3");
  EXPECT_TRUE(Log().empty()) << "the value was 5 already";
  EXPECT_EQ(s->Edit()->Text(), "3");
  // Losing the focus writes the clamped value back into the field. The value itself was 5 all
  // along, so no change is reported.
  Focus(other);
  EXPECT_EQ(s->Edit()->Text(), "5");
  EXPECT_TRUE(Log().empty());

  s->SetValue(50);
  // Drops the entry for 50, so the next check sees the typing alone.
  Log();
  TypeInto(s, "3");
  EXPECT_EQ(Log(), Entries{"change 5"}) << "one change: 50 to 5, at the 3";
}

TEST_F(SpinEdits, SetValueAlwaysFiresSimpleSetValueNeverAndInsideOnChangeOnlyShows) {
  auto* s = AddSpin(0, 100);
  s->SetValue(7);
  s->SetValue(7);
  // Setting the same 7 twice gives two events: SetValue does not compare with the old value.
  EXPECT_EQ(Log(), (Entries{"change 7", "change 7"}));
  s->SimpleSetValue(9);
  EXPECT_EQ(s->Text(), "9");
  EXPECT_TRUE(Log().empty());

  // The handler sets a new value while SetValue(20) is still reporting. The nested call takes
  // effect but fires no event, or the log would also hold "change 30" and a handler could call
  // itself without end.
  s->OnChange = [&](TObject*) {
    events.Log("change " + s->Text());
    if (s->Value() == 20) s->SetValue(30);
  };
  s->SetValue(20);
  EXPECT_EQ(Log(), Entries{"change 20"});
  EXPECT_EQ(s->Value(), 30);
  EXPECT_EQ(s->Edit()->Text(), "30");
  EXPECT_EQ(s->Text(), "30");
}

TEST_F(SpinEdits, IntegerValuesShowRoundedAndKeepTheirFraction) {
  auto* s = AddSpin();
  s->SetValue(2.5);
  EXPECT_EQ(s->Text(), "2");
  // The rounding touches the text alone. The step then starts from 2.5 and gives 3.5, shown as
  // "4"; starting from the shown 2 it would have given 3.
  EXPECT_EQ(s->Value(), 2.5);
  Focus(s);
  Key(VK_UP);
  EXPECT_EQ(s->Value(), 3.5);
  EXPECT_EQ(s->Text(), "4");
}

TEST_F(SpinEdits, FloatValuesShowTheirDecimalsWithTheLocalesSeparator) {
  TFormatSettings comma;
  // The separator is replaced before the control formats or parses anything, so display, typing
  // and key filter are tested with the same comma.
  comma.DecimalSeparator = ',';
  TFormatSettingsScope scope(comma);
  auto* s = AddSpin();
  s->SetValueType(vtFloat);
  s->SetValue(1);
  EXPECT_EQ(s->Text(), "1,00");
  TypeInto(s, "2,5");
  EXPECT_EQ(s->Value(), 2.5);
  // The field keeps "2,5" and is not padded to "2,50" while the user is still typing.
  EXPECT_EQ(s->Edit()->Text(), "2,5");
  const int before = Beeps();
  input_->Type(",");
  Pump();
  EXPECT_EQ(s->Edit()->Text(), "2,5") << "a second separator is refused";
  EXPECT_EQ(Beeps(), before + 1);
  // The selected old text, with its comma, is replaced, so the filter accepts this one. The text
  // then parses to no number and 2.5 remains.
  TypeInto(s, "-,");
  EXPECT_EQ(s->Value(), 2.5) << "\"-,\" is no number: the value stays";
}

TEST_F(SpinEdits, SwitchingToIntegerRoundsTheIncrement) {
  auto* s = AddSpin();
  // 0.4 would round to 0, and a step of 0 would do nothing, so the result is at least 1. The type
  // goes back to float in each round because the rounding happens at the switch to integer.
  for (auto [given, rounded] : {std::pair{0.4, 1.0}, {2.6, 3.0}}) {
    s->SetValueType(vtFloat);
    s->Increment = given;
    s->SetValueType(vtInteger);
    EXPECT_EQ(s->Increment, rounded) << given;
  }
}

TEST_F(SpinEdits, SignsAreTakenOnlyFirstAndOnce) {
  auto* s = AddSpin();
  s->SetValue(7);
  Log();
  TypeInto(s, "-");
  EXPECT_EQ(s->Value(), 7) << "\"-\" alone";
  // The value follows the field after each character: "5" sets 5, then "5-" is no number and
  // leaves it there.
  TypeInto(s, "5-");
  EXPECT_EQ(s->Edit()->Text(), "5-") << "the filter takes the first '-' anywhere";
  EXPECT_EQ(s->Value(), 5) << "the 5 counted, \"5-\" did not";
  const int before = Beeps();
  input_->Type("-");
  Pump();
  EXPECT_EQ(s->Edit()->Text(), "5-");
  EXPECT_EQ(Beeps(), before + 1) << "a second '-' is refused with a beep";
  // The selected "5-" contains a minus, yet the new one is taken, because the filter does not
  // count a sign that the typing is about to replace.
  TypeInto(s, "-5");
  EXPECT_EQ(s->Value(), -5) << "a '-' typed over the selected one replaces it";
}

// --- keys, wheel and buttons ----------------------------------------------------------------

TEST_F(SpinEdits, TheFocusGoesOnToTheFieldAndItsEventsCarryTheSpinEdit) {
  auto* s = AddSpin();
  s->OnEditEnter = events.Notify("enter");
  s->OnEditExit = events.Notify("exit");
  auto* other = AddSpin();
  other->SetTop(60);
  // One focus change goes to the spin edit itself and the later one straight to the other's inner
  // field. In the log the name in brackets is the event's sender, which must be the spin edit and
  // not the field.
  s->SetFocus();
  Pump();
  EXPECT_TRUE(s->Edit()->Focused());
  EXPECT_TRUE(s->EditFocused());
  other->Edit()->SetFocus();
  Pump();
  EXPECT_FALSE(s->EditFocused());
  EXPECT_EQ(Log(), (Entries{"enter(" + s->Name() + ")", "exit(" + s->Name() + ")"}));
}

TEST_F(SpinEdits, ArrowsAndTheWheelStepAndTheFilterRefusesLettersWithABeep) {
  auto* s = AddSpin();
  s->Increment = 10;
  int editKeys = 0;
  s->OnEditKeyDown = [&](TObject* sender, WORD&, TShiftState) {
    EXPECT_EQ(sender, s);
    ++editKeys;
  };
  Focus(s);
  Key(VK_UP);
  EXPECT_EQ(s->Value(), 10);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(s->Value(), -10);
  // Checked before a letter is typed, so the count covers the three arrow presses alone.
  EXPECT_EQ(editKeys, 0) << "the arrows do not reach OnEditKeyDown";
  // The wheel runs against the arrows: a positive turn takes -10 to -20, and a negative one brings
  // it back.
  input_->Wheel(At(s->Edit(), 5, 5), 1);
  Pump();
  EXPECT_EQ(s->Value(), -20) << "away from the user subtracts";
  input_->Wheel(At(s->Edit(), 5, 5), -1);
  Pump();
  EXPECT_EQ(s->Value(), -10);

  const int before = Beeps();
  // With everything selected, an accepted "a" would have replaced "-10", so the unchanged text
  // shows that the key was refused before it touched the field.
  s->Edit()->SelectAll();
  input_->Type("a");
  Pump();
  EXPECT_EQ(s->Text(), "-10");
  EXPECT_EQ(Beeps(), before + 1);
}

TEST_F(SpinEdits, WithTheEditorOffOnlyStepsChangeTheValue) {
  auto* s = AddSpin();
  s->SetEditorEnabled(false);
  s->SetValue(12);
  Focus(s);
  // The caret goes behind "12" so that Backspace would have a character to delete. The typed 3 and
  // the Backspace each cost one beep.
  s->Edit()->SetSelStart(2);
  const int before = Beeps();
  input_->Type("3");
  Key(VK_BACK);
  Pump();
  EXPECT_EQ(s->Text(), "12");
  EXPECT_EQ(Beeps(), before + 2);
  Key(VK_UP);
  input_->Wheel(At(s->Edit(), 5, 5), -1);
  Pump();
  Press(Up(s));
  Release(Up(s));
  // One step each from the arrow, the wheel and the button: 12 + 3 = 15.
  EXPECT_EQ(s->Value(), 15);
}

TEST_F(SpinEdits, AButtonStepsAtTheReleaseAndNotWhenReleasedOverTheOther) {
  auto* s = AddSpin();
  Press(Up(s));
  EXPECT_TRUE(s->ButtonPressed(TspSkinSpinEdit::kUpButton));
  EXPECT_EQ(s->Value(), 0) << "nothing at the press";
  Release(Up(s));
  EXPECT_EQ(s->Value(), 1);
  Press(Down(s));
  Release(Down(s));
  EXPECT_EQ(s->Value(), 0);

  // Press on Up, slide to Down and let go: neither button steps, because the release has to land
  // on the button that was pressed.
  Press(Up(s));
  MoveTo(Down(s));
  EXPECT_FALSE(s->ButtonHot(TspSkinSpinEdit::kDownButton)) << "the other button does not light while one is held";
  Release(Down(s));
  EXPECT_EQ(s->Value(), 0);
  EXPECT_FALSE(s->ButtonHot(TspSkinSpinEdit::kUpButton));
  EXPECT_FALSE(s->ButtonHot(TspSkinSpinEdit::kDownButton));
  EXPECT_FALSE(s->ButtonPressed(TspSkinSpinEdit::kUpButton));
}

TEST_F(SpinEdits, AButtonsRightAndBottomEdgesLieOutsideIt) {
  // Unlike the up/down's, whose edges are inclusive: the shared middle line is the down button's.
  struct Case {
    const char* where;
    int x, y;  // from the control's right and its vertical middle
    double value;
  };
  // At 120 x 20 the middle line is y = 10. It belongs to Down (-1), and y = 9 still belongs to Up
  // (+1). x = 118 is the buttons' right edge, where a click does nothing.
  const Case cases[] = {
      {"the line between the buttons", 9, 0, -1},
      {"one row above it", 9, -1, 1},
      {"the right edge of the buttons", 2, 3, 0},
  };
  for (const Case& c : cases) {
    auto* s = AddSpin();
    // The row number is the case's position in the array, so the three controls sit at tops 40, 70
    // and 100 without overlapping.
    s->SetTop(40 + 30 * int(&c - cases));
    Pump();
    const TPoint p = At(s, s->Width() - c.x, s->Height() / 2 + c.y);
    Press(p);
    Release(p);
    EXPECT_EQ(s->Value(), c.value) << c.where;
  }
}

TEST_F(SpinEdits, HoldingAButtonRepeatsOnTheClock) {
  auto* s = AddSpin();
  Press(Up(s));
  // The delay is 500 ms and the repeat 100 ms, so the first step falls at 600. The steps at 700,
  // 800 and 900 bring the value to 4.
  Tick(590);
  EXPECT_EQ(s->Value(), 0) << "the first tick at 500 ms only starts the repeat";
  Tick(10);
  EXPECT_EQ(s->Value(), 1) << "600 ms after the press";
  Tick(300);
  EXPECT_EQ(s->Value(), 4) << "every 100 ms";
  Release(Up(s));
  EXPECT_EQ(s->Value(), 5) << "plus the step at the release";
  EXPECT_FALSE(s->Repeating());
  Tick(500);
  EXPECT_EQ(s->Value(), 5);
}

TEST_F(SpinEdits, APressEndedWithoutItsReleaseStopsTheRepeatAndTakesNoStep) {
  auto* s = AddSpin();
  auto* other = AddSpin();
  other->SetTop(60);
  // Each entry ends the press in another way without a mouse release. The value carries over
  // between entries, so each round compares with the value it read itself.
  for (const auto& c : skintest::PressEnds(s, other)) {
    SCOPED_TRACE(c.what);
    // An earlier entry may have left the control disabled or hidden, and it could not be pressed
    // then.
    s->SetEnabled(true);
    s->SetVisible(true);
    Pump();
    Press(Up(s));
    // Long enough for the repeat to be running, with steps at 600 and 700 ms.
    Tick(700);
    const double value = s->Value();
    EXPECT_GT(value, 0);
    c.end();
    Pump();
    // A repeat still alive would add about ten steps in this second, and the late release after it
    // must not count as a click either.
    Tick(1000);
    Release(Up(s));
    EXPECT_EQ(s->Value(), value);
    EXPECT_FALSE(s->Repeating());
    EXPECT_FALSE(s->ButtonPressed(TspSkinSpinEdit::kUpButton));
    // Lets go of any mouse capture still held, so the next round starts clean.
    ReleaseCapture();
    Pump();
  }
}

TEST_F(SpinEdits, AReleaseOutsideClearsTheHotButton) {
  auto* s = AddSpin();
  auto* other = AddSpin();
  other->SetTop(60);
  Press(Up(s));
  MoveTo(At(other, 40, 10));
  // The button goes up over another control, yet the pressed spin edit must still learn of it, or
  // its repeat would run on.
  Release(At(other, 40, 10));
  EXPECT_EQ(s->Value(), 0);
  EXPECT_FALSE(s->ButtonHot(TspSkinSpinEdit::kUpButton));
  EXPECT_FALSE(s->Repeating());
}

// --- layout and faces -----------------------------------------------------------------------

class SkinnedSpinEdits : public SpinEdits {
 protected:
  // A "spinedit" record on a 60 x 22 face: red frame, green client, the buttons at its right
  // end in the fixed right piece (40..60); the active face blue, the lit buttons yellow, the
  // pressed ones white.
  TspDataSkinSpinEditControl* AddRecord() {
    // The picture is 200 wide: 0 to 60 is the normal face, 60 to 120 the active one, 120 to 160
    // the lit buttons and 160 to 200 the pressed ones. One colour per part lets a single pixel
    // tell which was drawn.
    auto picture = skintest::SolidBitmap(200, 22, kRed);
    TCanvas* c = picture->Canvas();
    c->Brush()->SetColor(kGreen);
    c->FillRect(Rect(3, 3, 40, 19));
    c->Brush()->SetColor(kBlue);
    c->FillRect(Rect(60, 0, 120, 22));
    c->Brush()->SetColor(kYellow);
    c->FillRect(Rect(120, 0, 160, 22));
    c->Brush()->SetColor(kWhite);
    c->FillRect(Rect(160, 0, 200, 22));
    skin_.AddPicture(std::move(picture));
    auto* r = skin_.AddControl<TspDataSkinSpinEditControl>("spinedit");
    r->pictureindex = 0;
    // -1 stands for no picture, here for both the mask and the cursor.
    r->maskpictureindex = -1;
    r->cursorindex = -1;
    r->skinrect = Rect(0, 0, 60, 22);
    // The corner points split the face: x from 0 to 3 and from 40 to 60 keep their size, and the
    // part between stretches. The buttons lie in the fixed right part and so move with the right
    // edge.
    r->lefttoppoint = Point(3, 3);
    r->righttoppoint = Point(40, 3);
    r->leftbottompoint = Point(3, 19);
    r->rightbottompoint = Point(40, 19);
    r->clientrect = Rect(3, 3, 40, 19);
    r->fontname = "Arial";
    r->fontheight = 13;
    r->fontcolor = clBlack;
    r->activefontcolor = clMaroon;
    r->disabledfontcolor = clOlive;
    r->activeskinrect = Rect(60, 0, 120, 22);
    r->upbuttonrect = Rect(42, 1, 58, 11);
    r->downbuttonrect = Rect(42, 11, 58, 21);
    // Both buttons share one lit and one pressed image. These are 16 x 10, the size of each
    // button's place on the face.
    r->activeupbuttonrect = r->activedownbuttonrect = Rect(120, 0, 136, 10);
    r->downupbuttonrect = r->downdownbuttonrect = Rect(160, 0, 176, 10);
    return r;
  }
  skintest::MemorySkin skin_;
};

TEST_F(SpinEdits, UnskinnedLayoutCentresTheFieldBesideTwoButtons) {
  auto* s = AddSpin();
  s->SetBounds(10, 10, 100, 24);
  Pump();
  // Inside a 2 pixel margin the buttons are 15 wide, 83 to 98, and meet at half the height, 12.
  // The field takes the rest, 2 to 83.
  EXPECT_EQ(s->ButtonRect(TspSkinSpinEdit::kUpButton), Rect(83, 2, 98, 12));
  EXPECT_EQ(s->ButtonRect(TspSkinSpinEdit::kDownButton), Rect(83, 12, 98, 22));
  TspSkinNumEdit* e = s->Edit();
  EXPECT_EQ(e->Left(), 2);
  EXPECT_EQ(e->Width(), 81);
  // The field's height depends on its font, so the expected top is worked out from it and not
  // written as a number.
  EXPECT_EQ(e->Top(), 12 - e->Height() / 2);
  auto pixels = Capture(s);
  EXPECT_EQ(PixelAt(pixels, 0, 0), Rgb(clBtnShadow));
  EXPECT_EQ(PixelAt(pixels, 1, 1), Rgb(clBtnFace));
}

TEST_F(SkinnedSpinEdits, TheSkinsHeightButtonsInTheRightPieceAndTheActiveFace) {
  AddRecord();
  auto* s = AddSpin();
  // A height the skin must override: the record's face is 22 high.
  s->SetHeight(40);
  s->SetSkinData(&skin_.Skin());
  s->SetWidth(100);
  Pump();
  EXPECT_EQ(s->Height(), 22) << "the skin's height";
  // The control is 40 wider than the 60 pixel face, so the button's 42 to 58 becomes 82 to 98.
  EXPECT_EQ(s->ButtonRect(TspSkinSpinEdit::kUpButton), Rect(82, 1, 98, 11)) << "moved with the right edge";
  EXPECT_TRUE(s->Edit()->EditTransparent());
  EXPECT_EQ(s->Edit()->Font()->Color(), clBlack);
  // The record's client part is 3 to 40, that is 37 wide.
  EXPECT_EQ(s->Edit()->Width(), 37 + 40) << "the client part widened by 40";

  auto pixels = Capture(s);
  EXPECT_EQ(PixelAt(pixels, 1, 1), kRed);
  EXPECT_EQ(PixelAt(pixels, 60, 11), kGreen) << "the face's client shows through the field";
  Focus(s);
  EXPECT_TRUE(s->EditFocused());
  EXPECT_EQ(s->Edit()->Font()->Color(), clMaroon);
  pixels = Capture(s);
  EXPECT_EQ(PixelAt(pixels, 1, 1), kBlue) << "the active face while focused";
  EXPECT_EQ(PixelAt(pixels, 60, 11), kBlue) << "also behind the field";

  // The mouse is moved and pressed separately here, so the lit face can be captured before the
  // pressed one replaces it.
  input_->MoveMouse(Up(s));
  Pump();
  EXPECT_EQ(PixelAt(Capture(s), 90, 5), kYellow) << "the lit up button";
  input_->Press(Up(s));
  Pump();
  EXPECT_EQ(PixelAt(Capture(s), 90, 5), kWhite) << "the pressed up button";
  Release(Up(s));
  EXPECT_EQ(s->Value(), 1);

  s->SetEnabled(false);
  Pump();
  EXPECT_EQ(s->Edit()->Font()->Color(), clOlive);
}

TEST_F(SkinnedSpinEdits, WithoutTheSkinsSizeTheStackedButtonsShareTheHeight) {
  AddRecord();
  auto* s = AddSpin();
  // Switched off before the skin is set, so the height stays free and the face stretches to 32.
  s->UseSkinSize = false;
  s->SetSkinData(&skin_.Skin());
  s->SetBounds(10, 10, 100, 32);
  Pump();
  EXPECT_EQ(s->Height(), 32);
  // Up 42..58 x 1..11, down 42..58 x 11..21: the union grows by 10 and splits in the middle.
  EXPECT_EQ(s->ButtonRect(TspSkinSpinEdit::kUpButton), Rect(82, 1, 98, 16));
  EXPECT_EQ(s->ButtonRect(TspSkinSpinEdit::kDownButton), Rect(82, 16, 98, 31));
}

TEST_F(SkinnedSpinEdits, ARecordOfAnotherKindOrAFreedSkinLeavesTheFlatLook) {
  // The name matches but the type of the record does not, so the control has to draw as if it had
  // no record.
  auto* other = skin_.AddControl<TspDataSkinButtonControl>("spinedit");
  other->pictureindex = -1;
  auto* s = AddSpin();
  s->SetSkinData(&skin_.Skin());
  Pump();
  EXPECT_FALSE(s->Edit()->EditTransparent());
  EXPECT_EQ(PixelAt(Capture(s), 0, 0), Rgb(clBtnShadow));

  // This skin lives on the heap so that the test can free it while the control still uses it.
  auto owned = std::make_unique<skintest::MemorySkin>();
  auto* s2 = AddSpin();
  s2->SetTop(50);
  {
    skintest::MemorySkin* memory = owned.get();
    auto picture = skintest::SolidBitmap(60, 22, kRed);
    memory->AddPicture(std::move(picture));
    auto* r = memory->AddControl<TspDataSkinSpinEditControl>("spinedit");
    r->pictureindex = 0;
    r->maskpictureindex = -1;
    r->skinrect = Rect(0, 0, 60, 22);
    r->clientrect = Rect(3, 3, 40, 19);
    r->righttoppoint = Point(40, 3);
    s2->SetSkinData(&memory->Skin());
  }
  Pump();
  EXPECT_EQ(PixelAt(Capture(s2), 0, 0), kRed);
  // Freeing the skin clears the control's pointer to it. Without that, the repaint below would
  // read freed memory.
  owned.reset();
  EXPECT_EQ(s2->SkinData(), nullptr);
  s2->Repaint();
  EXPECT_EQ(PixelAt(Capture(s2), 0, 0), Rgb(clBtnShadow));
  // The flat layout is back, but the height is still the 22 that the skin gave, so the buttons now
  // meet at 11.
  EXPECT_EQ(s2->ButtonRect(TspSkinSpinEdit::kUpButton), Rect(103, 2, 118, 11)) << "the flat layout";
  EXPECT_FALSE(s2->Edit()->EditTransparent());
}

}  // namespace spinedittest
