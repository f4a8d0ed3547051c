// The mask edit: the mask language (separators of the locale, literals, required places),
// typing that skips literals and refuses what does not fit, blanking by Backspace and Delete,
// Text against EditText, and validation when the focus leaves.
#include "ControlsGuiSupport.h"
#include "vcl/Mask.h"
#include "vcl/SysUtils.h"
#include "win32/Edit.h"
#include "win32/Input.h"
#include "win32/Utf8.h"

namespace ctltest {
namespace {

using vcl_mask::ParseEditMask;

// Works on a copy of the current settings and changes only the two separators. With '.' and '-' in
// place, a separator taken from the settings can be told from a '/' or ':' copied straight out of
// the mask.
TFormatSettings DotsAndDashes() {
  TFormatSettings settings = FormatSettings();
  settings.DateSeparator = '.';
  settings.TimeSeparator = '-';
  return settings;
}

std::string Utf8(const std::u32string& text) { return platform::utf8::FromCodePoints(text); }
std::u32string Points(const std::string& text) { return platform::utf8::ToCodePoints(text); }

TEST(EditMaskLanguage, FieldsSeparatorsAndSlotsFormatAndReadBack) {
  TFormatSettingsScope locale(DotsAndDashes());
  struct Case {
    const char* mask;
    const char* text;
    const char* editText;
    const char* value;
    bool complete;
  };
  // The second mask field decides whether literals stay in the value: the date row with 1 keeps
  // "01.01.2024", the one with 0 gives "01012024". The third is the blank: "(000);0;_" turns "12"
  // into "(12_)", and the value reads the blank back as a space, "12 ". Characters that do not fit
  // leave a blank in their place, so "1a-b4-56" becomes "1 - 4-56". The escaped slash stays '/'
  // although the date separator is '.'.
  const Case cases[] = {
      {"!99/99/0000;1; ", "01.01.2024", "01.01.2024", "01.01.2024", true},
      {"!99/99/0000;1;_", "1 .2 .20", "1_.2_.20__", "1 .2 .20  ", false},
      {"!99/99/0000;0; ", "01012024", "01.01.2024", "01012024", true},
      {"!90:00:00;1; ", "12-34-56", "12-34-56", "12-34-56", true},
      {"!90:00:00;1; ", "1a-b4-56", "1 - 4-56", "1 - 4-56", false},
      {"LL\\/0;1;_", "ab/7", "ab/7", "ab/7", true},
      {">ll;1;_", "xy", "XY", "XY", true},
      {"(000);0;_", "12", "(12_)", "12 ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    const vcl_mask::EditMask mask = ParseEditMask(c.mask);
    const std::u32string edit = vcl_mask::FormatMaskText(mask, Points(c.text));
    EXPECT_EQ(Utf8(edit), c.editText);
    // The value and the completeness are both taken from the formatted text, not from the row's
    // input, so a mistake in formatting shows up in all three checks.
    EXPECT_EQ(Utf8(vcl_mask::MaskedValue(mask, edit)), c.value);
    EXPECT_EQ(vcl_mask::IsComplete(mask, edit), c.complete);
  }
}

class MaskGui : public ControlsGui {
 protected:
  // The tests that expect particular separators open their TFormatSettingsScope before calling
  // this, so that the settings hold when the mask is set. The edit has the focus on return, ready
  // for Type.
  TMaskEdit* MakeMaskEdit(const std::string& mask) {
    TestForm* form = MakeForm(300, 200);
    auto* edit = Add<TMaskEdit>(form, "edit", Bounds(10, 10, 150, 24));
    other = Add<TEdit>(form, "other", Bounds(10, 50, 150, 24));
    edit->SetEditMask(mask);
    Pump();
    edit->SetFocus();
    Pump();
    return edit;
  }
  void Type(const std::string& text) {
    input().Type(text);
    Pump();
  }
  // A second place for the focus to go, filled in by MakeMaskEdit and null until then.
  TEdit* other = nullptr;
};

TEST_F(MaskGui, TypingFillsPlacesSkipsLiteralsAndBackspaceBlanks) {
  TFormatSettingsScope locale(DotsAndDashes());
  TMaskEdit* edit = MakeMaskEdit("!99/99/0000;1; ");
  EXPECT_TRUE(edit->IsMasked());
  EXPECT_EQ(edit->EditText(), "  .  .    ");
  Type("0101");
  EXPECT_EQ(edit->EditText(), "01.01.    ");
  // Four digits and the two dots passed on the way: 4 + 2 = 6, the first place of the year.
  EXPECT_EQ(edit->SelStart(), 6) << "the caret stepped over the literal";
  Type("2024");
  EXPECT_EQ(edit->EditText(), "01.01.2024");
  EXPECT_EQ(edit->Text(), "01.01.2024") << "literals are kept in Text";
  input().Key(VK_BACK);
  Pump();
  EXPECT_EQ(edit->EditText(), "01.01.202 ");
  input().Key(VK_HOME);
  // Home has put the caret at 0. Delete blanks the place there and moves nothing up, as a mask's
  // places are fixed: the leading 0 becomes a space and the 1 stays in the second place.
  input().Key(VK_DELETE);
  Pump();
  EXPECT_EQ(edit->EditText(), " 1.01.202 ");
  EXPECT_EQ(edit->SelStart(), 0);
  edit->SetText("31.12.1999");
  EXPECT_EQ(edit->EditText(), "31.12.1999");
}

TEST_F(MaskGui, ATimeMaskRejectsLetters) {
  TFormatSettingsScope locale(DotsAndDashes());
  TMaskEdit* edit = MakeMaskEdit("!90:00:00;1; ");
  // The a and the x are refused without using up a place, so 1 and 2 fill the hours and the 3
  // lands behind the first separator.
  Type("1a2x3");
  EXPECT_EQ(edit->EditText(), "12-3 -  ");
  EXPECT_EQ(edit->Text(), "12-3 -  ");
}

TEST_F(MaskGui, WithoutAMaskItIsThePlainEdit) {
  TMaskEdit* edit = MakeMaskEdit("");
  EXPECT_FALSE(edit->IsMasked());
  Type("a1.");
  EXPECT_EQ(edit->Text(), "a1.");
  EXPECT_EQ(edit->EditText(), "a1.");
  EXPECT_NO_THROW(edit->ValidateEdit());
}

TEST_F(MaskGui, ValidateEditRaisesOnAnIncompleteText) {
  TMaskEdit* edit = MakeMaskEdit("!90:00:00;1; ");
  Type("12");
  EXPECT_THROW(edit->ValidateEdit(), EDBEditError);
  // The failed validation has left text and caret as they were, so these four digits go on behind
  // the 12 and fill the remaining places.
  Type("3456");
  EXPECT_NO_THROW(edit->ValidateEdit());
}

class Lenient : public TMaskEdit {
 public:
  explicit Lenient(TComponent* owner) : TMaskEdit(owner) {}
  int validated = 0;
  // Counts the call and returns without the base class's check, so nothing is raised and the focus
  // may go.
  void ValidateEdit() override { ++validated; }
};

TEST_F(MaskGui, TheFocusLeavesOnlyWhenValidateEditLetsIt) {
  std::vector<std::string> errors;
  // The error raised during the focus change arrives here and not as an exception in the test, so
  // the refusal is counted from this list.
  SetControlExceptionHandler([&](TObject*, const std::exception& error) { errors.push_back(error.what()); });
  TMaskEdit* strict = MakeMaskEdit("!90:00:00;1; ");
  Type("1");
  other->SetFocus();
  Pump();
  EXPECT_TRUE(strict->Focused()) << "an incomplete text keeps the focus";
  ASSERT_EQ(errors.size(), 1u);
  // Completes the text, or strict would hold on to the focus when lenient asks for it below.
  strict->SetText("12:34:56");

  TestForm* form = form_.get();
  auto* lenient = Add<Lenient>(form, "lenient", Bounds(10, 90, 150, 24));
  lenient->SetEditMask("!90:00:00;1; ");
  lenient->SetFocus();
  Pump();
  // As incomplete as the text that held strict back; only the overridden ValidateEdit makes the
  // difference.
  Type("1");
  other->SetFocus();
  Pump();
  EXPECT_TRUE(other->Focused());
  EXPECT_EQ(lenient->validated, 1);
  SetControlExceptionHandler(nullptr);
}

}  // namespace
}  // namespace ctltest
