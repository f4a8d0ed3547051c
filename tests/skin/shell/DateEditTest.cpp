// The date edit: keys refused part by part in the locale's layouts, complete and incomplete texts,
// dates that do not exist, the popup calendar's place, closing it by a click elsewhere or by a
// chosen day, the skinned form's cancel mode and a skin freed under it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../forms/SkinnedFormTestPeer.h"
#include "host/HeadlessInput.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/DateEdit.h"
#include "skintest/ControlTest.h"
#include "vcl/StdCtrls.h"
#include "win32/Screen.h"

namespace dateedittest {

using platform::host::HeadlessInput;

// Runs the date edit on a headless desktop: keys and clicks go in as simulated input, and the
// tests read back the edit's text, its date and its popup calendar. Today is pinned to 14 December
// 2026, so that a calendar opened on an empty date has a known result. The mask and the reading of
// typed text depend on the format settings in force, so Edit() installs a locale before it creates
// the control and leaves it there for the rest of the test. Type() and Click() pump the messages
// they cause before they return, so results can be checked straight after them.
TDateTime PinnedNow() { return EncodeDate(2026, 12, 14); }

// Replaces just the short date format and the separator; everything else keeps the defaults of
// TFormatSettings.
TFormatSettings Locale(const char* format, char separator) {
  TFormatSettings settings;
  settings.ShortDateFormat = format;
  settings.DateSeparator = separator;
  return settings;
}

// Holds what must outlast a single edit: the input source, the locale scope and the clock function
// that was in force before the test.
class DateEdits : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
    // SetNowSource() returns the source it replaces; it is kept so that TearDown() can put it back
    // for later tests.
    previousNow_ = SetNowSource(&PinnedNow);
    Form()->SetBounds(100, 100, 400, 300);
    Pump();
  }
  void TearDown() override {
    // Goes first, because a test's handler may capture its own local variables, which are gone by
    // now; an error raised while the controls are torn down must not reach it.
    SetControlExceptionHandler(nullptr);
    SetNowSource(previousNow_);
    ControlTest::TearDown();
  }
  // An edit made under `locale`, focused and empty, with the caret at the start.
  TspSkinDateEdit* Edit(const TFormatSettings& locale, int top = 20) {
    // make_unique builds the new scope before the assignment destroys the old one. Without this
    // reset the old scope would end after the new one had begun, and the two would unwind in the
    // wrong order.
    scope_.reset();
    scope_ = std::make_unique<TFormatSettingsScope>(locale);
    auto* e = Add<TspSkinDateEdit>(Bounds(20, top, 120, 20));
    e->SetName("Start");
    e->SetFocus();
    e->SetSelStart(0);
    Pump();
    return e;
  }
  void Type(const std::string& text) {
    input_->Type(text);
    Pump();
  }
  // Moves the pointer and pumps before pressing, so that the control under it has handled the move
  // when the click comes.
  void Click(TPoint p) {
    input_->MoveMouse(p);
    Pump();
    input_->Click(p);
    Pump();
  }
  // A screen point of the calendar's cell that shows `day`.
  TPoint DayPoint(TspSkinMonthCalendar* c, int day) {
    Capture(c);
    // Finds the cell with the control's own hit test instead of fixed coordinates, so a change of
    // layout does not break the tests. The scan goes row by row, so the first hit is the cell's
    // top left corner. A cell spanning x 40 to 59 and y 30 to 44 gives the client point (49, 37).
    for (int y = 0; y < c->Height(); ++y)
      for (int x = 0; x < c->Width(); ++x)
        if (c->DayNumFromPoint(x, y) == day) {
          // The middle of the cell: step on while the same day continues.
          int x2 = x, y2 = y;
          while (c->DayNumFromPoint(x2 + 1, y) == day) ++x2;
          while (c->DayNumFromPoint(x, y2 + 1) == day) ++y2;
          return c->ClientToScreen(Point((x + x2) / 2, (y + y2) / 2));
        }
    // A fatal assertion cannot be used in a function that returns a value, so this records the
    // failure and the caller goes on with a default point.
    ADD_FAILURE() << "no cell shows " << day;
    return {};
  }

  std::unique_ptr<HeadlessInput> input_;
  std::unique_ptr<TFormatSettingsScope> scope_;
  TNowSource previousNow_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Typing

TEST_F(DateEdits, TheMaskFollowsTheLocalesLayout) {
  // The mask has three fields: the pattern, 1 to keep the separators in the text, and the blank
  // character, here a space. A "/" in the pattern stands for the locale's own separator, which is
  // why the layouts with "." and "-" expect it too. A month given by name takes three letters
  // (LLL) in place of two digits.
  struct Case {
    TFormatSettings locale;
    const char* mask;
  } cases[] = {
      {Locale("MM/dd/yyyy", '/'), "!99/99/0000;1; "},
      {Locale("dd.MM.yyyy", '.'), "!99/99/0000;1; "},
      {Locale("dd-MMM-yyyy", '-'), "!99/LLL/0000;1; "},
      {Locale("MM/dd/yy", '/'), "!99/99/00;1; "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale.ShortDateFormat);
    // DateMask() takes no argument and reads the settings in force, so a scope for each case is
    // enough and no edit is needed.
    TFormatSettingsScope scope(c.locale);
    EXPECT_EQ(spDateText::DateMask(), c.mask);
  }
}

// A refused key leaves the text and the caret as they were, and later keys carry on from there. In
// "1232" the 3 is taken, as it may begin 30 or 31, and the 2 is refused because it would make 32.
// In "1240" the 4 is taken as a day of one digit and the 0 refused. In "0102x2026" the x is
// dropped and the year still lands in its place.
TEST_F(DateEdits, EachKeyIsRefusedWhenItsPartCanNoLongerBeADate) {
  struct Case {
    TFormatSettings locale;
    const char* typed;
    const char* text;
  } cases[] = {
      // Month 13 goes at the "3".
      {Locale("MM/dd/yyyy", '/'), "13", "1 /  /    "},
      // Month 00 goes once the part is complete.
      {Locale("MM/dd/yyyy", '/'), "00", "0 /  /    "},
      {Locale("MM/dd/yyyy", '/'), "1232", "12/3 /    "},
      {Locale("MM/dd/yyyy", '/'), "1240", "12/4 /    "},
      {Locale("dd.MM.yyyy", '.'), "3113", "31.1 .    "},
      {Locale("dd.MM.yyyy", '.'), "32", "3 .  .    "},
      {Locale("dd.MM.yyyy", '.'), "0102x2026", "01.02.2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale.ShortDateFormat) + " typing " + c.typed);
    auto* e = Edit(c.locale);
    Type(c.typed);
    EXPECT_EQ(e->Text(), c.text);
    delete e;
  }
}

// A date of 0 means none. "0503202" stops one digit short of its year, so there is no date and no
// event; a complete text fires OnDateChange once, not once for each key. "01020000" fills every
// place and still gives no date, since the year would be 0.
TEST_F(DateEdits, OnlyACompleteExistingTextBecomesTheDate) {
  struct Case {
    TFormatSettings locale;
    const char* typed;
    bool dateInput;
    TDateTime date;
  } cases[] = {
      {Locale("MM/dd/yyyy", '/'), "12312", false, 0},
      {Locale("MM/dd/yyyy", '/'), "12312025", true, EncodeDate(2025, 12, 31)},
      {Locale("dd.MM.yyyy", '.'), "0503202", false, 0},
      {Locale("dd.MM.yyyy", '.'), "05032024", true, EncodeDate(2024, 3, 5)},
      // Two-digit years take "00"; four-digit years refuse year 0.
      {Locale("MM/dd/yy", '/'), "010200", true, EncodeDate(2000, 1, 2)},
      {Locale("MM/dd/yyyy", '/'), "01020000", false, 0},
      // A month name is typed after the day's digits, in any letter case.
      {Locale("dd-MMM-yyyy", '-'), "05mar2024", true, EncodeDate(2024, 3, 5)},
      {Locale("dd-MMM-yyyy", '-'), "05Mxy2024", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale.ShortDateFormat) + " typing " + c.typed);
    auto* e = Edit(c.locale);
    e->OnDateChange = events.Notify("OnDateChange");
    // Cleared once the edit is set up, so that the count covers the typing alone.
    events.Clear();
    Type(c.typed);
    EXPECT_EQ(e->IsDateInput(), c.dateInput);
    EXPECT_EQ(e->Date(), c.date);
    EXPECT_EQ(events.Entries().size(), c.dateInput ? 1U : 0U);
    delete e;
  }
}

// Both texts pass the checks made key by key, since 31 and 29 are possible days and 04 and 02
// possible months. That April has 30 days and February 2023 has 28 shows only when the whole date
// is put together.
TEST_F(DateEdits, ADayThatDoesNotExistRaisesTheConversionErrorAndKeepsTheDate) {
  std::vector<std::string> errors;
  // The error is raised while a key message is being handled, so it arrives at this handler and
  // not as an exception out of Type().
  SetControlExceptionHandler([&](TObject*, const std::exception& error) { errors.push_back(error.what()); });
  for (const char* typed : {"31042023", "29022023"}) {
    SCOPED_TRACE(typed);
    auto* e = Edit(Locale("dd/MM/yyyy", '/'));
    // Set through the calendar, which leaves the edit's text empty for typing. A date other than 0
    // shows that the old value was kept and not cleared.
    e->Calendar()->SetDate(EncodeDate(2020, 1, 1));
    errors.clear();
    Type(typed);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("is not a valid date"), std::string::npos) << errors[0];
    EXPECT_EQ(e->Date(), EncodeDate(2020, 1, 1));
    delete e;
  }
}

// ---------------------------------------------------------------------------------------------
// The calendar

TEST_F(DateEdits, TheCalendarOpensUnderTheEditOrAboveItWithoutShiftingSideways) {
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  for (bool nearBottom : {false, true}) {
    SCOPED_TRACE(nearBottom ? "near the bottom" : "with room below");
    // Near the right edge too: the calendar still starts at the edit's left.
    Form()->SetBounds(screenWidth - 150, nearBottom ? screenHeight - 120 : 100, 150, 100);
    Pump();
    auto* e = Edit(Locale("MM/dd/yyyy", '/'), 10);
    e->DropDown();
    Pump();
    ASSERT_TRUE(e->CalendarShown());
    RECT edit, calendar;
    GetWindowRect(e->Handle(), &edit);
    GetWindowRect(e->Calendar()->Handle(), &calendar);
    EXPECT_EQ(calendar.left, edit.left);
    if (nearBottom)
      EXPECT_EQ(calendar.bottom, edit.top);
    else
      EXPECT_EQ(calendar.top, edit.bottom);
    EXPECT_EQ(GetFocus(), e->Handle()) << "the calendar never takes the focus";
    delete e;
  }
}

TEST_F(DateEdits, AClickElsewhereClosesTheCalendarRestoringItsDateAndLeavingTheText) {
  auto* e = Edit(Locale("MM/dd/yyyy", '/'));
  auto* other = Add<TEdit>(Bounds(20, 200, 100, 20));
  // The year is left blank, so the text is incomplete and the edit's date is still 0.
  Type("0315");
  e->DropDown();
  Pump();
  EXPECT_EQ(e->Date(), PinnedNow()) << "an empty date opens on today";
  // Takes the calendar from December 2026 to January 2027, so that closing it has a changed date
  // to throw away.
  e->Calendar()->OffsetMonth(1);
  Click(other->ClientToScreen(Point(5, 5)));
  EXPECT_FALSE(e->CalendarShown());
  EXPECT_EQ(e->Date(), 0);
  EXPECT_EQ(e->Text(), "03/15/    ");
  EXPECT_EQ(GetFocus(), e->Handle()) << "the click that closed it went no further";
  // Opened while another control has the focus, it closes just the same.
  other->SetFocus();
  e->DropDown();
  Pump();
  ASSERT_TRUE(e->CalendarShown());
  Click(other->ClientToScreen(Point(5, 5)));
  EXPECT_FALSE(e->CalendarShown());
}

TEST_F(DateEdits, ADayClickedInTheCalendarSetsTheTextAndClosesIt) {
  auto* e = Edit(Locale("MM/dd/yyyy", '/'));
  e->SetDate(EncodeDate(2024, 2, 10));
  e->OnDateChange = events.Notify("OnDateChange");
  events.Clear();
  e->DropDown();
  Pump();
  // The calendar must be open by now, because the point is looked up in its window and turned into
  // screen coordinates.
  Click(DayPoint(e->Calendar(), 21));
  EXPECT_FALSE(e->CalendarShown());
  EXPECT_EQ(e->Text(), "02/21/2024");
  EXPECT_EQ(e->Date(), EncodeDate(2024, 2, 21));
  // Checks that the event fired, not how often.
  EXPECT_FALSE(events.Entries().empty());
  EXPECT_EQ(GetFocus(), e->Handle());
}

TEST_F(DateEdits, TheButtonTogglesTheCalendarAndAFadeStopsWhenItCloses) {
  auto* e = Edit(Locale("MM/dd/yyyy", '/'));
  e->CalendarAlphaBlend = true;
  e->CalendarAlphaBlendAnimation = true;
  e->CalendarAlphaBlendValue = 200;
  e->DropDown();
  Pump();
  EXPECT_TRUE(e->Fading());
  // Moves the test clock on into the fade, so that CloseUp() has a running one to stop.
  clock().Advance(30);
  Pump();
  e->CloseUp(false);
  EXPECT_FALSE(e->Fading());
  e->DropDown();
  Pump();
  delete e;
  // The edit was deleted during its second fade. Advancing the clock now would run any timer it
  // had left behind on a freed object.
  clock().Advance(100);
  Pump();
}

// ---------------------------------------------------------------------------------------------
// Forms and skins

TEST_F(DateEdits, TheSkinnedFormsCancelModeClosesTheCalendarWithoutTakingTheDay) {
  // Set directly, since this edit belongs to a form of its own and is not made by Edit().
  scope_ = std::make_unique<TFormatSettingsScope>(Locale("MM/dd/yyyy", '/'));
  auto* main = new TForm(Application);
  main->SetFormStyle(fsMDIForm);
  main->SetBounds(0, 0, 300, 200);
  auto* skinned = new TspSkinnedForm(main);
  auto* e = new TspSkinDateEdit(main);
  e->SetParent(main);
  e->SetBounds(10, 10, 120, 20);
  e->SetDate(EncodeDate(2024, 5, 6));
  main->Show();
  Pump();
  e->SetFocus();
  e->DropDown();
  // Stands for a user who has moved to the 20th without confirming it; closing must bring back the
  // 6th.
  e->Calendar()->SetDate(EncodeDate(2024, 5, 20));
  ASSERT_TRUE(e->CalendarShown());
  SkinnedFormTestPeer::CancelMessageToControls(*skinned);
  EXPECT_FALSE(e->CalendarShown());
  EXPECT_EQ(e->Date(), EncodeDate(2024, 5, 6));
  EXPECT_EQ(e->Text(), "05/06/2024");
  // Frees the edit and the skinned form too, as both are owned by this form.
  main->Free();
  Pump();
}

TEST_F(DateEdits, ASkinFreedByItsOwnerLeavesTheBuiltInLook) {
  // Built from the running program's own location, so the test does not depend on the current
  // directory.
  const auto ini = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";
  auto* owner = new TComponent(nullptr);
  auto* skin = new TspSkinData(owner);
  ASSERT_TRUE(skin->LoadFromFile(ini.string()));
  auto* e = Edit(Locale("MM/dd/yyyy", '/'));
  e->SetSkinData(skin);
  e->DropDown();
  Pump();
  ASSERT_EQ(e->Calendar()->SkinData(), skin);
  delete owner;
  EXPECT_EQ(e->SkinData(), nullptr);
  EXPECT_EQ(e->Calendar()->SkinData(), nullptr);
  // Repainting both controls after the skin is gone would touch freed memory if either still held
  // a pointer to it.
  e->Invalidate();
  e->Calendar()->Invalidate();
  Pump();
  Capture(e);
  Capture(e->Calendar());
  e->CloseUp(false);
  e->DropDown();
  Pump();
  EXPECT_TRUE(e->CalendarShown());
}

}  // namespace dateedittest
