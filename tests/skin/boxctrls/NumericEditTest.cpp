// The skinned numeric edit on a test form: typed numbers clamped and rewritten, equal limits as no
// limits, the focus-loss rewrite, the key filter with its beeps and the Up and Down steps.
#include <gtest/gtest.h>

#include <memory>

#include "host/HeadlessInput.h"
#include "skin/boxctrls/NumericEdit.h"
#include "skintest/ControlTest.h"
#include "vcl/SysUtils.h"
#include "win32/Input.h"

namespace numericedittest {

using platform::host::HeadlessInput;
using Entries = std::vector<std::string>;

// Drives numeric edits with simulated keys and compares their text, value, change events and
// beeps. The edit under test comes from AddNumeric, which logs each OnChange with the text as it
// stands at that moment. A second edit, made in SetUp, exists to take the focus away, which
// Leave() uses to set off the rewrite. Log() empties the log as it reads it, so each expectation
// sees just the events since the previous call.
class NumericEdits : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
    other_ = Add<TspSkinNumericEdit>(Bounds(10, 60, 120, 20));
    other_->SetName("Other");
  }
  TspSkinNumericEdit* AddNumeric(double minValue, double maxValue) {
    auto* e = Add<TspSkinNumericEdit>(Bounds(10, 10, 120, 20));
    e->SetName("Bitrate" + std::to_string(count_++));
    // The limits are set before the handler is attached, so they cannot add entries to the log.
    e->MinValue = minValue;
    e->MaxValue = maxValue;
    e->OnChange = [this, e](TObject*) { events.Log("change " + e->Text()); };
    Pump();
    return e;
  }
  void TypeInto(TspSkinNumericEdit* e, const std::string& text) {
    e->SetFocus();
    Pump();
    // With everything selected, the first typed character replaces the old text instead of joining
    // it.
    e->SelectAll();
    input_->Type(text);
    Pump();
  }
  void Key(UINT vk) {
    input_->Key(vk);
    Pump();
  }
  void Leave() {
    other_->SetFocus();
    Pump();
  }
  Entries Log() {
    auto entries = events.Entries();
    events.Clear();
    return entries;
  }
  int Beeps() { return host().bellCount; }

  std::unique_ptr<HeadlessInput> input_;
  TspSkinNumericEdit* other_ = nullptr;
  int count_ = 0;
};

TEST_F(NumericEdits, TypedNumbersAreClampedRewrittenOrKeptUntilTheFieldIsLeft) {
  struct Case {
    const char* what;
    double minValue, maxValue;
    const char* typed;
    const char* shown;
    double value;
    const char* left;  // the text after the focus left
  };
  // Too large a number is rewritten at once, since more digits cannot bring it back in range. A
  // \"5\" under a minimum of 10 may still become 50, so the text stays while the value is already
  // 10, and leaving the field brings the text into line.
  const Case cases[] = {
      {"over the maximum", 0, 100, "250", "100", 100, "100"},
      {"under the minimum", 10, 100, "5", "5", 10, "10"},
      {"equal limits are no limits", 7, 7, "12345", "12345", 12345, "12345"},
      {"beyond the integer range", 0, 100, "9999999999", "100", 100, "100"},
  };
  for (const Case& c : cases) {
    auto* e = AddNumeric(c.minValue, c.maxValue);
    TypeInto(e, c.typed);
    EXPECT_EQ(e->Text(), c.shown) << c.what;
    EXPECT_EQ(e->Value(), c.value) << c.what;
    Leave();
    EXPECT_EQ(e->Text(), c.left) << c.what;
    // Every edit of the loop has the same bounds, so the finished one is hidden before the next is
    // made.
    e->SetVisible(false);
  }
}

TEST_F(NumericEdits, OnChangeFiresOnceForEveryChangeOfTheText) {
  auto* e = AddNumeric(0, 100);
  Log();
  TypeInto(e, "25");
  EXPECT_EQ(Log(), (Entries{"change 2", "change 25"}));
  TypeInto(e, "250");
  // The third digit makes 250, and the handler already reads \"100\": the clamp is done before the
  // event fires.
  EXPECT_EQ(Log(), (Entries{"change 2", "change 25", "change 100"})) << "the rewrite fires no second event";
  e->SetValue(40);
  EXPECT_EQ(Log(), Entries{"change 40"});
  e->SetValue(40);
  EXPECT_TRUE(Log().empty()) << "the text did not change";
}

TEST_F(NumericEdits, LeavingAFloatFieldMakesTheShownNumberTheValue) {
  auto* e = AddNumeric(0, 0);
  e->ValueType = vtFloat;
  e->SetValue(1.005);
  EXPECT_EQ(e->Value(), 1.005);
  e->SetFocus();
  Pump();
  Log();
  Leave();
  // Four characters mean two decimals. The test does not say which way 1.005 rounds, and instead
  // compares the value with whatever text is shown.
  ASSERT_EQ(e->Text().size(), 4u) << e->Text();
  EXPECT_EQ(e->Value(), StrToFloat(e->Text()));
  EXPECT_NE(e->Value(), 1.005);
  EXPECT_EQ(Log(), Entries{"change " + e->Text()});

  TypeInto(e, "2.5");
  TypeInto(e, "-.");
  EXPECT_EQ(e->Value(), 2.5) << "\"-.\" is no number: the value stays";
}

TEST_F(NumericEdits, UpAndDownStepOnlyWhenSupportedAndReadOnlyRefusesTypingWithABeep) {
  auto* e = AddNumeric(0, 0);
  e->Increment = 5;
  e->SetFocus();
  Pump();
  Key(VK_UP);
  EXPECT_EQ(e->Value(), 0) << "SupportUpDownKeys is off";
  e->SupportUpDownKeys = true;
  Key(VK_UP);
  Key(VK_UP);
  // Two steps up and one down with an increment of 5: 5 + 5 - 5 = 5.
  Key(VK_DOWN);
  EXPECT_EQ(e->Value(), 5);
  EXPECT_EQ(e->Text(), "5");

  e->SetReadOnly(true);
  const int before = Beeps();
  // Puts the caret behind the \"5\", so Backspace would have a character to delete if it were let
  // through. The typed digit and Backspace each beep once.
  e->SetSelStart(1);
  input_->Type("7");
  Key(VK_BACK);
  EXPECT_EQ(e->Text(), "5");
  EXPECT_EQ(Beeps(), before + 2);
  Key(VK_UP);
  EXPECT_EQ(e->Value(), 10) << "read-only still steps";

  e->SetReadOnly(false);
  const int beforeLetter = Beeps();
  // If the letter were accepted it would replace the whole selected \"10\", so the unchanged text
  // shows it was refused.
  e->SelectAll();
  input_->Type("x");
  Pump();
  EXPECT_EQ(e->Text(), "10");
  EXPECT_EQ(Beeps(), beforeLetter + 1);
}

}  // namespace numericedittest
