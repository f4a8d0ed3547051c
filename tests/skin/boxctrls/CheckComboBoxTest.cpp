// The check combo box on a test form: the text of the checked items through every change, ticking
// in the open list with its events, the keys that close it, the list's skin record, the skinned
// form's cancel mode and a skin freed by its owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../forms/SkinnedFormTestPeer.h"
#include "host/HeadlessInput.h"
#include "skin/boxctrls/CheckComboBox.h"
#include "skin/controls/Button.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/ControlTest.h"
#include "vcl/ControlMessages.h"
#include "win32/Input.h"

namespace checkcombotest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;
using Entries = std::vector<std::string>;

// Drives a check combo box with simulated mouse and key input and compares its text, its popup
// state and the log of its events. AddCombo builds a combo with its handlers hooked up and an
// empty log, Open drops its list, RowPoint and Click tick rows, and Log hands over the events
// since the last reading. Input and posted work take effect in Pump, so the helpers pump before a
// test looks at the result. The later tests add skins, an MDI form and a skin that dies before the
// combo.
class CheckCombos : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
    // The form sits away from the screen's origin, so client and screen coordinates differ and
    // points must go through ClientToScreen.
    Form()->SetBounds(100, 100, 400, 300);
    Pump();
  }
  TspSkinCheckComboBox* AddCombo(const std::vector<std::string>& items) {
    auto* combo = Add<TspSkinCheckComboBox>(Bounds(10, 10, 150, 20));
    // The name shows up in the log, as in "OnChange(Codecs)"; the unnamed button further down logs
    // "button()".
    combo->SetName("Codecs");
    for (const auto& item : items) combo->Items()->Add(item);
    // The handlers are attached after the items are added, and the log is cleared at the end, so a
    // test starts with no entries from the set-up.
    combo->OnChange = events.Notify("OnChange");
    combo->OnClick = events.Notify("OnClick");
    combo->OnCloseUp = events.Notify("OnCloseUp");
    combo->OnDropDown = events.Notify("OnDropDown");
    Pump();
    events.Clear();
    return combo;
  }
  // The middle of row `index` of the open list, on the screen.
  TPoint RowPoint(TspSkinCustomCheckComboBox* combo, int index) {
    // The combo's list wraps an inner list box, and it is the inner one that holds the rows and
    // receives the clicks. An x of 40 lies beyond the 20 pixel check column, so these clicks land
    // on the item's text and are still expected to toggle it.
    TspListBox* inner = combo->ListBox()->ListBox();
    const TRect r = inner->ItemRect(index);
    return inner->ClientToScreen(Point(40, (r.top + r.bottom) / 2));
  }
  void Click(TPoint p) {
    // Each step is pumped on its own, so the press has been handled before the release is sent.
    input_->MoveMouse(p);
    Pump();
    input_->Press(p);
    Pump();
    input_->Release(p);
    Pump();
  }
  void Key(UINT key) {
    input_->Key(key);
    Pump();
  }
  // Opens the list with the focus on the combo.
  void Open(TspSkinCustomCheckComboBox* combo) {
    combo->SetFocus();
    combo->DropDown();
    Pump();
    // Drops the entries made by opening, such as OnDropDown, so the next Log starts with what the
    // test does to the open list.
    events.Clear();
    ASSERT_TRUE(combo->IsPopupVisible());
  }
  Entries Log() {
    // Reading also empties the log, so every comparison covers just the events since the previous
    // one.
    auto entries = events.Entries();
    events.Clear();
    return entries;
  }
  std::unique_ptr<HeadlessInput> input_;
};

// ---------------------------------------------------------------------------------------------
// Text

TEST_F(CheckCombos, TheTextJoinsTheCheckedItemsInItemOrder) {
  auto* combo = AddCombo({"A", "B", "C"});
  // Item 2 is ticked before item 1, yet the text is "B,C": the order comes from the index and not
  // from the order of ticking.
  combo->SetChecked(2, true);
  combo->SetChecked(1, true);
  EXPECT_EQ(combo->Text(), "B,C");
  combo->SetChecked(1, false);
  combo->SetChecked(2, false);
  EXPECT_EQ(combo->Text(), "");
}

TEST_F(CheckCombos, TheTextFollowsItemChangesAndStatesSetThroughTheList) {
  // Every case starts from "B" checked at index 1. Inserting "Z" at 0 moves B to index 2 and the
  // text stays "B", so the tick travels with its item; graying B empties the text, because a
  // grayed item does not count as checked.
  struct Case {
    const char* name;
    void (*change)(TspSkinCustomCheckComboBox*);
    const char* text;
  } cases[] = {
      {"state through the list", [](TspSkinCustomCheckComboBox* c) { c->ListBox()->SetChecked(0, true); }, "A,B"},
      {"grayed through the list", [](TspSkinCustomCheckComboBox* c) { c->ListBox()->SetState(1, cbGrayed); }, ""},
      {"checked item deleted", [](TspSkinCustomCheckComboBox* c) { c->Items()->Delete(1); }, ""},
      {"item inserted before", [](TspSkinCustomCheckComboBox* c) { c->Items()->Insert(0, "Z"); }, "B"},
      {"items cleared", [](TspSkinCustomCheckComboBox* c) { c->Items()->Clear(); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* combo = AddCombo({"A", "B", "C"});
    combo->SetChecked(1, true);
    ASSERT_EQ(combo->Text(), "B");
    c.change(combo);
    EXPECT_EQ(combo->Text(), c.text);
    // The next round places its combo at the same bounds, so this one has to go first.
    delete combo;
  }
}

// ---------------------------------------------------------------------------------------------
// Ticking in the open list

TEST_F(CheckCombos, AClickOnAnItemTogglesItKeepsTheListOpenAndFiresChangeAndClick) {
  auto* combo = AddCombo({"A", "B", "C"});
  Open(combo);
  Click(RowPoint(combo, 1));
  EXPECT_TRUE(combo->IsPopupVisible());
  EXPECT_TRUE(combo->Checked(1));
  EXPECT_EQ(combo->Text(), "B");
  EXPECT_EQ(Log(), (Entries{"OnChange(Codecs)", "OnClick(Codecs)"}));
  // Starting from "B", the click on row 2 makes "B,C" and the one on row 1 takes B away again,
  // leaving "C". Each click logs its change before its click, which gives four entries for the
  // two.
  Click(RowPoint(combo, 2));
  Click(RowPoint(combo, 1));
  EXPECT_EQ(combo->Text(), "C");
  EXPECT_EQ(Log(), (Entries{"OnChange(Codecs)", "OnClick(Codecs)", "OnChange(Codecs)", "OnClick(Codecs)"}));
  EXPECT_EQ(GetFocus(), combo->Handle()) << "the list never takes the focus";
}

TEST_F(CheckCombos, AClickWhoseReleaseReachesTheListBeforeTheCaptureTogglesToo) {
  auto* combo = AddCombo({"A", "B", "C"});
  Open(combo);
  const TPoint p = RowPoint(combo, 2);
  input_->MoveMouse(p);
  Pump();
  // Unlike the fixture's Click, this sends press and release with no Pump between them, so the
  // release is already waiting when the list handles the press.
  input_->Click(p);
  Pump();
  EXPECT_EQ(combo->Text(), "C");
  // A capture left behind would keep drawing mouse input to its holder, which is why a second
  // click on another row follows.
  EXPECT_EQ(GetCapture(), nullptr);
  Click(RowPoint(combo, 0));
  EXPECT_TRUE(combo->IsPopupVisible()) << "the next click still lands in the list";
  EXPECT_EQ(combo->Text(), "A,C");
}

TEST_F(CheckCombos, ADoubleClickInTheListTogglesOnce) {
  auto* combo = AddCombo({"A", "B", "C"});
  Open(combo);
  const TPoint p = RowPoint(combo, 0);
  Click(p);
  // The second click at the same point comes straight after the first and counts as a double
  // click. Were it a toggle of its own, item 0 would end unchecked and the log would hold four
  // entries.
  Click(p);
  EXPECT_TRUE(combo->Checked(0));
  EXPECT_EQ(Log(), (Entries{"OnChange(Codecs)", "OnClick(Codecs)"}));
}

TEST_F(CheckCombos, EnterAndEscapeCloseTheListKeepingTheTicks) {
  struct Case {
    UINT key;
    Entries events;
  } cases[] = {
      {VK_RETURN, {"OnCloseUp(Codecs)", "OnClick(Codecs)"}},
      {VK_ESCAPE, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    auto* combo = AddCombo({"A", "B", "C"});
    Open(combo);
    Click(RowPoint(combo, 2));
    // Removes the entries of the tick itself, so the comparison below sees only what the closing
    // key fires.
    events.Clear();
    Key(c.key);
    EXPECT_FALSE(combo->IsPopupVisible());
    EXPECT_EQ(Log(), c.events);
    EXPECT_EQ(combo->Text(), "C") << "closing never undoes a tick";
    delete combo;
  }
}

TEST_F(CheckCombos, SpaceTogglesTheCurrentItemAndDoesNothingWithoutOne) {
  auto* combo = AddCombo({"A", "B"});
  combo->SetFocus();
  Pump();
  // The list is never opened here: the keys go to the focused combo. With no current item Space
  // has nothing to toggle; Down then makes item 0 current, and the next Space ticks "A".
  ASSERT_EQ(combo->ListBox()->ItemIndex(), -1);
  Key(VK_SPACE);
  EXPECT_EQ(combo->Text(), "");
  EXPECT_TRUE(Log().empty());
  Key(VK_DOWN);
  Key(VK_SPACE);
  EXPECT_EQ(combo->Text(), "A");
  EXPECT_EQ(Log(), (Entries{"OnChange(Codecs)", "OnClick(Codecs)"}));
}

TEST_F(CheckCombos, EnablingAndDisablingEachFireChangeOnce) {
  auto* combo = AddCombo({"A"});
  combo->SetEnabled(false);
  // Log empties the list, so the second comparison counts the enabling alone.
  EXPECT_EQ(Log(), (Entries{"OnChange(Codecs)"}));
  combo->SetEnabled(true);
  EXPECT_EQ(Log(), (Entries{"OnChange(Codecs)"}));
}

TEST_F(CheckCombos, TheDropDownIsOpaqueAndOpensBelowTheCombo) {
  auto* combo = AddCombo({"A", "B"});
  // Blending is switched on before the list opens, so the popup is created with it set and must
  // still come out without the layered style.
  combo->AlphaBlend = true;
  combo->AlphaBlendValue = 100;
  Open(combo);
  const auto info = host().Describe(combo->ListBox()->Handle());
  EXPECT_FALSE(info.opacity.has_value());
  EXPECT_EQ(info.exStyle & WS_EX_LAYERED, 0U);
  RECT list, face;
  GetWindowRect(combo->ListBox()->Handle(), &list);
  GetWindowRect(combo->Handle(), &face);
  // Both rectangles are in screen coordinates, so equal values mean that the list touches the
  // combo's lower edge and lines up with its left side.
  EXPECT_EQ(list.top, face.bottom);
  EXPECT_EQ(list.left, face.left);
}

// An item longer than the combo reads whole in the open list beside its check box: the list widens
// by the box's column too, not by the text alone.
TEST_F(CheckCombos, TheOpenListShowsALongItemWholeBesideItsCheckBox) {
  const std::string item = "MPEG-4 Part 2 video with B-frames";
  auto* combo = AddCombo({"AAC", item});
  Open(combo);
  TspListBox* inner = combo->ListBox()->ListBox();
  constexpr int kCheckColumn = 20;  // the built-in look's
  // The text is measured on the list's own canvas, hence in the font it is drawn with. A text 180
  // pixels wide would need a client width of at least 204.
  EXPECT_GE(inner->ClientWidth(), kCheckColumn + inner->Canvas()->TextWidth(item) + 4);
  combo->CloseUp(false);
}

TEST_F(CheckCombos, CancelModeClosesTheListUnlessItComesFromTheComboOrItsList) {
  auto* combo = AddCombo({"A", "B"});
  Open(combo);
  // The last parameter carries the control that the message comes from. The inner list as sender
  // leaves the popup open; no sender at all closes it.
  SendMessage(combo->Handle(), CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(combo->ListBox()->ListBox()));
  EXPECT_TRUE(combo->IsPopupVisible());
  SendMessage(combo->Handle(), CM_CANCELMODE, 0, 0);
  EXPECT_FALSE(combo->IsPopupVisible());
}

// A click outside the open list closes it and goes no further: the button beside it is not
// clicked, and a click on the combo's own face closes the list without opening it again.
TEST_F(CheckCombos, AClickOutsideTheOpenListClosesItAndActsOnNothingBeneath) {
  auto* combo = AddCombo({"A", "B"});
  auto* button = Add<TspSkinButton>(Bounds(250, 10, 75, 25));
  button->OnClick = events.Notify("button");
  Pump();
  // The combo ends at x = 160 and the button starts at 250, so this point, at x = 280 on the form,
  // lies clear of the combo.
  const TPoint onButton = button->ClientToScreen(Point(30, 12));
  Open(combo);
  Click(onButton);
  EXPECT_FALSE(combo->IsPopupVisible());
  const Entries closing = Log();
  // Only the button's entry is ruled out, so events the combo fires while closing do not matter
  // here.
  EXPECT_EQ(std::count(closing.begin(), closing.end(), "button()"), 0) << "the click reached the button";
  Click(onButton);
  EXPECT_EQ(Log(), (Entries{"button()"})) << "with the list gone, a click acts again";
  Open(combo);
  // For the combo of 150 x 20 this is the point (142, 10), near the right end of its face.
  Click(combo->ClientToScreen(Point(combo->Width() - 8, combo->Height() / 2)));
  EXPECT_FALSE(combo->IsPopupVisible());
}

// ---------------------------------------------------------------------------------------------
// Skins and forms

TEST_F(CheckCombos, TheSkinnedFormsCancelModeClosesTheListOnlyOnAVisibleMdiMainForm) {
  for (bool mdi : {true, false}) {
    SCOPED_TRACE(mdi ? "MDI main form" : "plain form");
    // Each round makes its own main form, because the form style is what differs between the two.
    auto* main = new TForm(Application);
    if (mdi) main->SetFormStyle(fsMDIForm);
    main->SetBounds(0, 0, 300, 200);
    auto* skinned = new TspSkinnedForm(main);
    auto* combo = new TspSkinCheckComboBox(main);
    combo->SetParent(main);
    combo->SetBounds(10, 10, 120, 20);
    combo->Items()->Add("a");
    combo->SetChecked(0, true);
    main->Show();
    Pump();
    combo->DropDown();
    ASSERT_TRUE(combo->IsPopupVisible());
    SkinnedFormTestPeer::CancelMessageToControls(*skinned);
    // The MDI round expects a closed list and the plain round an open one; the tick survives in
    // both.
    EXPECT_EQ(combo->IsPopupVisible(), !mdi);
    EXPECT_EQ(combo->Text(), "a");
    // Freeing the form also frees the skinned form component and the combo, which it owns.
    main->Free();
    Pump();
  }
}

// On the program's dialog skin.
class DialogSkinCheckCombos : public CheckCombos {
 protected:
  static std::string SkinFile() {
    // The path starts from the running executable and not from the working directory, so the skin
    // is found wherever the tests are started. The /proc link ties this to Linux.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini").string();
  }
};

TEST_F(DialogSkinCheckCombos, TheListTakesTheCheckListRecordOfItsCaptionModeOrTheCombosListRecord) {
  for (bool checkRecords : {false, true}) {
    SCOPED_TRACE(checkRecords ? "with check-list records" : "without");
    TspSkinData skin(nullptr);
    ASSERT_TRUE(skin.LoadFromFile(SkinFile()));
    // The records are added before the combo receives the skin, so they are there when it looks
    // for one. Without them both caption modes fall back to "listbox".
    if (checkRecords) {
      skin.ControlRecords.push_back(std::make_unique<TspDataSkinCheckListBox>("checklistbox"));
      skin.ControlRecords.push_back(std::make_unique<TspDataSkinCheckListBox>("captionchecklistbox"));
    }
    auto* combo = AddCombo({"A"});
    combo->SetSkinData(&skin);
    EXPECT_EQ(combo->ListBox()->SkinDataName(), checkRecords ? "checklistbox" : "listbox");
    combo->SetListBoxCaptionMode(true);
    EXPECT_EQ(combo->ListBox()->SkinDataName(), checkRecords ? "captionchecklistbox" : "listbox");
    // The skin is a local of this round, so the combo is deleted while the skin still exists.
    delete combo;
  }
}

TEST_F(DialogSkinCheckCombos, ASkinFreedByItsOwnerLeavesTheBuiltInLook) {
  auto* owner = new TComponent(nullptr);
  auto* skin = new TspSkinData(owner);
  ASSERT_TRUE(skin->LoadFromFile(SkinFile()));
  auto* combo = AddCombo({"A"});
  combo->SetSkinData(skin);
  Pump();
  // Deleting the owner frees the skin while the combo still uses it. The combo has to drop its
  // pointer, or the repaint and the drop-down below would reach freed memory.
  delete owner;
  EXPECT_EQ(combo->SkinData(), nullptr);
  combo->Invalidate();
  auto pixels = Capture(combo);
  EXPECT_EQ(PixelAt(pixels, 0, 0), Rgb(clBtnShadow)) << "the built-in frame";
  combo->DropDown();
  Pump();
  EXPECT_TRUE(combo->IsPopupVisible());
}

}  // namespace checkcombotest
