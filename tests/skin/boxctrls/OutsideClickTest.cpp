// Every drop-down and menu that the box controls open: a click outside it closes it and goes no
// further (the list box beneath keeps its selection), as on every desktop; the next click acts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "host/HeadlessInput.h"
#include "skin/boxctrls/CheckComboBox.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/boxctrls/TrackEdit.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/StdCtrls.h"
#include "win32/ComboBox.h"

namespace outsideclicktest {

using platform::host::HeadlessInput;

// Opens each kind of popup over a skinned form and clicks a plain list box beside it, whose
// selection records whether a click got through. SetUp skins the form and selects row 0, Row()
// finds a screen point inside a given row, and Click() moves the pointer there, presses and pumps.
// The single test walks a table of popup kinds through the same sequence: open, click outside,
// click again. The list box is shared by all of them, so its selection has to be put back after
// each kind.
class OutsideClicks : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
    Form()->SetBounds(100, 100, 400, 300);
    skinned_ = new TspSkinnedForm(Form());
    skinned_->SetSkinData(&skin_.Skin());
    // Starts at x = 250, clear of the openers, which end at 10 + 150 = 160.
    beneath_ = Add<TListBox>(Bounds(250, 10, 130, 200));
    for (int i = 0; i < 5; ++i) beneath_->Items()->Add("Row " + std::to_string(i));
    beneath_->SetItemIndex(0);
    Pump();
  }
  void Click(TPoint p, HeadlessInput::Button button = HeadlessInput::Button::Left) {
    host().AdvanceTime(1000);  // a click of its own, never a double click
    input_->MoveMouse(POINT{p.x, p.y});
    input_->Click(POINT{p.x, p.y}, button);
    Pump();
  }
  TPoint At(TControl* c, int x, int y) { return c->ClientToScreen(Point(x, y)); }
  TPoint Row(int index) {
    // The row's rectangle is in the list's own coordinates, so its middle is converted to a screen
    // point for the mouse.
    const TRect r = beneath_->ItemRect(index);
    return At(beneath_, 20, (r.top + r.bottom) / 2);
  }

  std::unique_ptr<HeadlessInput> input_;
  // The skinned form keeps working from this skin's data, so the skin lives in the fixture for the
  // length of the test.
  skintest::MemorySkin skin_;
  TspSkinnedForm* skinned_ = nullptr;
  TListBox* beneath_ = nullptr;
};

// One row of the table. isOpen and open cast the control back to the class that make created, so
// the three functions of a row must belong together.
struct PopupKind {
  const char* name;
  std::function<TWinControl*()> make;  // the control that opens it
  std::function<void(TWinControl*)> open;
  std::function<bool(TWinControl*)> isOpen;
};

TEST_F(OutsideClicks, CloseEveryKindOfPopupAndActOnNothingBeneath) {
  const auto clickButton = [this](TWinControl* combo) {
    // Six pixels in from the right edge at half height, which is (144, 10) on a control of 150 by
    // 20, lands on the drop-down button.
    Click(At(combo, combo->Width() - 6, combo->Height() / 2));
  };
  const auto comboOpen = [](TWinControl* combo) { return static_cast<TspSkinCustomComboBox*>(combo)->IsPopupVisible(); };
  const PopupKind kinds[] = {
      {"combo box", [this]() -> TWinControl* {
         auto* combo = Add<TspSkinComboBox>(Bounds(10, 10, 150, 20));
         for (const char* item : {"A", "B", "C"}) combo->Items()->Add(item);
         return combo;
       },
       clickButton, comboOpen},
      {"editable combo box", [this]() -> TWinControl* {
         auto* combo = Add<TspSkinComboBox>(Bounds(10, 10, 150, 20));
         combo->SetStyle(spcbEditStyle);
         for (const char* item : {"A", "B", "C"}) combo->Items()->Add(item);
         return combo;
       },
       clickButton, comboOpen},
      {"check combo box", [this]() -> TWinControl* {
         auto* combo = Add<TspSkinCheckComboBox>(Bounds(10, 10, 150, 20));
         for (const char* item : {"A", "B", "C"}) combo->Items()->Add(item);
         return combo;
       },
       clickButton,
       [](TWinControl* combo) { return static_cast<TspSkinCustomCheckComboBox*>(combo)->IsPopupVisible(); }},
      {"track edit", [this]() -> TWinControl* { return Add<TspSkinTrackEdit>(Bounds(10, 10, 150, 20)); },
       [](TWinControl* edit) { static_cast<TspSkinTrackEdit*>(edit)->DropDown(); },
       [](TWinControl* edit) { return static_cast<TspSkinTrackEdit*>(edit)->TrackBarShown(); }},
      {"edit's context menu", [this]() -> TWinControl* {
         auto* edit = Add<TspSkinEdit>(Bounds(10, 10, 150, 20));
         edit->SetText("text");
         return edit;
       },
       [this](TWinControl* edit) { Click(At(edit, 20, 10), HeadlessInput::Button::Right); },
       [this](TWinControl*) { return skinned_->SkinMenu()->Visible(); }},
      {"class library combo box", [this]() -> TWinControl* {
         auto* combo = Add<TComboBox>(Bounds(10, 10, 150, 20));
         combo->SetStyle(csDropDownList);
         for (const char* item : {"A", "B", "C"}) combo->Items()->Add(item);
         return combo;
       },
       clickButton, [](TWinControl* combo) { return SendMessage(combo->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; }},
  };
  for (const PopupKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    TWinControl* opener = kind.make();
    Pump();
    kind.open(opener);
    Pump();
    // Without this check a popup that never opened would pass for one that the click had closed.
    ASSERT_TRUE(kind.isOpen(opener)) << "it never opened";
    // Row 2 differs from the selected row 0, so a click that went through to the list would change
    // the selection.
    Click(Row(2));
    EXPECT_FALSE(kind.isOpen(opener)) << "a click outside left it open";
    EXPECT_EQ(beneath_->ItemIndex(), 0) << "the click that closed it chose a row beneath";
    // A different row again, which shows that the first click used up the closing and left nothing
    // behind to swallow this one.
    Click(Row(3));
    EXPECT_EQ(beneath_->ItemIndex(), 3) << "with it closed, the next click acts";
    // The next kind expects row 0 selected and builds its control at the same place, so the
    // selection is reset and the old opener removed, with a pump to finish its messages.
    beneath_->SetItemIndex(0);
    delete opener;
    Pump();
  }
}

}  // namespace outsideclicktest
