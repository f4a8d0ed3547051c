// The colour list box and colour combo box: which colours each style lists, pretty names, the
// custom entry taking an unlisted colour and asking the colour dialog (cancelled or accepted),
// swatches across the row, and both on the program's dialog skin.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/HeadlessInput.h"
#include "skin/boxctrls/TrackEdit.h"
#include "skin/data/SkinData.h"
#include "skin/shell/ColorBoxes.h"
#include "skintest/ControlTest.h"
#include "skintest/SkinnedControlsCheck.h"

namespace colorboxestest {

using platform::host::HeadlessHost;
using platform::host::HeadlessInput;
using skintest::PixelAt;
using spColorBoxes::kNoColor;

// Found from the executable's own place, so the tests do not depend on the working directory. It
// is worked out during static initialization, before any test runs.
const std::filesystem::path kDialogSkin =
    std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";

// Only a lower-case "cl" is dropped, and each capital after the first character gets a space
// before it. So "cl3DDkShadow" becomes "3DDkShadow" and then "3 D Dk Shadow", while "CLRed" keeps
// its prefix and is spaced as "C L Red".
TEST(ColorBoxNames, PrettyNamesDropTheClAndSpaceTheCapitals) {
  const std::pair<const char*, const char*> cases[] = {{"clWindowText", "Window Text"},
                                                       {"cl3DLight", "3 D Light"},
                                                       {"cl3DDkShadow", "3 D Dk Shadow"},
                                                       {"clMoneyGreen", "Money Green"},
                                                       {"clRed", "Red"},
                                                       {"Black", "Black"},
                                                       {"CLRed", "C L Red"}};
  for (const auto& [name, pretty] : cases) EXPECT_EQ(spColorBoxes::PrettyName(name), pretty) << name;
}

// Puts a list box and a combo box side by side on the test form and drives them with simulated
// input. Tests that reach the modal colour dialog give the host a script first, and the script
// answers while the dialog is open.
class ColorBoxes : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // The name matters: the event log writes it in brackets, as in "OnListBoxClick(colours)".
  TspSkinColorListBox* List() {
    auto* list = Add<TspSkinColorListBox>(Bounds(10, 10, 200, 300));
    list->SetName("colours");
    list->OnListBoxClick = events.Notify("OnListBoxClick");
    Pump();
    return list;
  }
  TspSkinColorComboBox* Combo() {
    auto* combo = Add<TspSkinColorComboBox>(Bounds(215, 10, 100, 22));
    combo->SetName("combo");
    combo->HandleNeeded();
    Pump();
    return combo;
  }
  static std::vector<std::string> Names(TStrings* items) {
    std::vector<std::string> names;
    for (int i = 0; i < items->Count(); ++i) names.push_back(items->Strings(i));
    return names;
  }
  // Gives the screen point at the middle height of a row. Rows are measured in the inner list box,
  // not in the skinned control around it, so the conversion starts from there too.
  TPoint RowPoint(TspSkinColorListBox* list, int index, int x = 20) {
    TspListBox* inner = list->ListBox();
    const TRect r = inner->ItemRect(index);
    return inner->ClientToScreen(Point(x, (r.top + r.bottom) / 2));
  }
  // A script step that finds the open colour dialog, sets its blue edit and ends with `result`.
  HeadlessHost::Step Answer(int modalResult, int blue = 0) {
    // The values are captured by copy because the step runs after Answer has returned. A blue of 0
    // leaves the edit as the dialog filled it, and setting ModalResult is what ends the dialog.
    return [modalResult, blue] {
      auto* form = dynamic_cast<TForm*>(::Screen->ActiveForm());
      ASSERT_NE(form, nullptr);
      ASSERT_EQ(form->Caption(), "Set color");
      if (blue) dynamic_cast<TspSkinTrackEdit*>(form->FindComponent("BlueEdit"))->SetValue(blue);
      form->ModalResult = modalResult;
    };
  }

  std::unique_ptr<HeadlessInput> input_;
};

// The counts add up from the blocks: 16 standard, 4 extended and 30 system colours make 50. None
// and default add two to the system block, 30 + 2 = 32, without taking its first or last place.
TEST_F(ColorBoxes, EachStyleListsItsBlockOfColours) {
  auto* list = List();
  auto* combo = Combo();
  struct Case {
    const char* name;
    TspColorBoxStyle style;
    int count;
    const char* first;
    const char* last;
  } cases[] = {
      {"default", TspColorBoxStyle{spcbStandardColors, spcbExtendedColors, spcbSystemColors}, 50, "clBlack",
       "clWindowText"},
      // None goes with the system block.
      {"standard and none", TspColorBoxStyle{spcbStandardColors, spcbIncludeNone}, 16, "clBlack", "clWhite"},
      {"system, none and default", TspColorBoxStyle{spcbSystemColors, spcbIncludeNone, spcbIncludeDefault}, 32,
       "clActiveBorder", "clWindowText"},
      {"extended", TspColorBoxStyle{spcbExtendedColors}, 4, "clMoneyGreen", "clMedGray"},
      {"pretty", TspColorBoxStyle{spcbSystemColors, spcbPrettyNames}, 30, "Active Border", "Window Text"},
  };
  // The same two controls go through all cases, so each style after the first replaces a filled
  // list.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    list->SetExStyle(k.style);
    combo->SetExStyle(k.style);
    for (TStrings* items : {list->Items(), combo->Items()}) {
      ASSERT_EQ(items->Count(), k.count);
      EXPECT_EQ(items->Strings(0), k.first);
      EXPECT_EQ(items->Strings(k.count - 1), k.last);
    }
    EXPECT_TRUE(list->Enabled());
    EXPECT_TRUE(combo->Enabled());
    EXPECT_EQ(list->ItemIndex(), 0) << "the first is selected when nothing was";
  }
  list->SetExStyle(TspColorBoxStyle{spcbSystemColors, spcbPrettyNames});
  const auto names = Names(list->Items());
  EXPECT_NE(std::find(names.begin(), names.end(), "3 D Light"), names.end());
  // An empty style leaves nothing to choose, and both controls switch themselves off as well as
  // emptying. The loop above showed them enabled with entries.
  list->SetExStyle(TspColorBoxStyle{});
  combo->SetExStyle(TspColorBoxStyle{});
  EXPECT_FALSE(list->Enabled());
  EXPECT_FALSE(combo->Enabled());
  EXPECT_EQ(list->Items()->Count(), 0);
  EXPECT_EQ(combo->Items()->Count(), 0);
}

// The custom entry sits at index 0 and starts as black, value 0. Colours are written blue, green,
// red from the high byte down, so 0x123456 has a blue of 0x12 and a red of 0x56.
TEST_F(ColorBoxes, AnUnlistedColourBecomesTheCustomEntryAndNoColourSelectsNothing) {
  auto* list = List();
  auto* combo = Combo();
  list->SetExStyle(TspColorBoxStyle{spcbCustomColor, spcbStandardColors});
  combo->SetExStyle(TspColorBoxStyle{spcbCustomColor, spcbStandardColors});
  EXPECT_EQ(list->GetColorName(0), "Custom...");
  EXPECT_EQ(list->GetColor(0), 0);
  EXPECT_EQ(combo->GetColorName(0), "Custom...");
  list->SetSelected(0x123456);
  combo->SetSelected(0x123456);
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_EQ(list->GetColor(0), 0x123456);
  EXPECT_EQ(list->Selected(), 0x123456);
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->Selected(), 0x123456);
  // Choosing a listed colour moves the selection away from the custom entry but must not reset the
  // colour stored there, which the checks after the refill rely on.
  list->SetSelected(clRed);
  EXPECT_EQ(list->GetColorName(list->ItemIndex()), "clRed");
  // A refill keeps both the custom colour and the selection.
  list->SetExStyle(TspColorBoxStyle{spcbCustomColor, spcbStandardColors, spcbExtendedColors});
  EXPECT_EQ(list->GetColor(0), 0x123456);
  EXPECT_EQ(list->Selected(), clRed);
  // No colour clears the selection to index -1; it is not taken for an unlisted colour, so the
  // custom entry keeps 0x123456.
  list->SetSelected(kNoColor);
  combo->SetSelected(kNoColor);
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_EQ(list->Selected(), kNoColor);
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(list->GetColor(0), 0x123456);
}

TEST_F(ColorBoxes, TheCustomEntryAsksTheDialogAndCancellingKeepsItsColour) {
  auto* list = List();
  list->SetExStyle(TspColorBoxStyle{spcbCustomColor, spcbStandardColors});
  // An unlisted dark red, so it lands in the custom entry and gives the dialog a starting colour
  // with a recognizable red part.
  list->SetSelected(0x000040);
  events.Clear();
  // A double click, cancelled.
  host().SetScript({Answer(mrCancel, 200)});
  input_->DoubleClick(RowPoint(list, 0));
  Pump();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(list->GetColor(0), 0x000040);
  // How many clicks a double click reports is left open; the test only rules out other kinds of
  // event.
  for (const std::string& e : events.Entries()) EXPECT_EQ(e.find("OnListBoxClick"), 0u);
  // Enter, accepted: blue 200 added to the colour the dialog started from.
  list->ListBox()->SetFocus();
  Pump();
  events.Clear();
  host().SetScript({Answer(mrOk, 200)});
  input_->Key(VK_RETURN);
  Pump();
  EXPECT_TRUE(host().ScriptDone());
  // 200 is 0xC8 and goes into the high byte, while the red 0x40 stays: 0xC80040. That also shows
  // that the dialog opened with the entry's colour and not with black.
  EXPECT_EQ(list->GetColor(0), 0xC80040);
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"OnListBoxClick(colours)"}));
}

// The cancelled answer changes the blue edit to 99 first, so an unchanged 0x004000 shows that the
// edit was discarded. Only the accepted answer may raise OnChange, and 255 in the high byte gives
// 0xFF4000.
TEST_F(ColorBoxes, TheComboAsksTheDialogOnEnterAndCancellingKeepsItsColour) {
  auto* combo = Combo();
  combo->SetExStyle(TspColorBoxStyle{spcbCustomColor, spcbStandardColors});
  combo->SetSelected(0x004000);
  combo->OnChange = events.Notify("OnChange");
  combo->SetFocus();
  Pump();
  // Drops whatever taking the focus has logged, so that the empty log after cancelling means
  // something.
  events.Clear();
  host().SetScript({Answer(mrCancel, 99)});
  input_->Key(VK_RETURN);
  Pump();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(combo->GetColor(0), 0x004000);
  EXPECT_TRUE(events.Entries().empty());
  host().SetScript({Answer(mrOk, 255)});
  input_->Key(VK_RETURN);
  Pump();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(combo->GetColor(0), 0xFF4000);
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"OnChange(combo)"}));
}

TEST_F(ColorBoxes, ChoosingTheComboCustomEntryFromTheOpenListAsksTheDialog) {
  auto* combo = Combo();
  combo->SetExStyle(TspColorBoxStyle{spcbCustomColor, spcbStandardColors});
  combo->SetSelected(clRed);
  // One custom entry and 16 standard colours make 17 rows.
  combo->SetDropDownCount(17);  // every row in sight
  Pump();
  for (int pick : {9, 0}) {  // from another entry, then again from the custom entry itself
    SCOPED_TRACE(pick);
    // The 9 only marks the first pass and is not used as a row index. The second pass selects the
    // custom colour left by the first, so the row clicked is already the current one and the
    // dialog must open all the same.
    combo->SetSelected(pick == 9 ? clRed : combo->GetColor(0));
    const TRect b = combo->ButtonArea();
    const TPoint button = combo->ClientToScreen(Point((b.left + b.right) / 2, (b.top + b.bottom) / 2));
    input_->MoveMouse(button);
    Pump();
    input_->Click(button);
    Pump();
    ASSERT_TRUE(combo->IsPopupVisible());
    // The combo's list is itself a skinned control, and the rows belong to the plain list box
    // inside it.
    TspListBox* inner = combo->ListBox()->ListBox();
    const TRect r = inner->ItemRect(0);
    const TPoint row = inner->ClientToScreen(Point(20, (r.top + r.bottom) / 2));
    input_->MoveMouse(row);
    Pump();
    input_->Press(row);
    Pump();
    // The script is set between press and release because the release is what chooses the row and
    // brings up the dialog.
    host().SetScript({Answer(mrOk, pick == 9 ? 100 : 150)});
    input_->Release(row);
    Pump();
    EXPECT_TRUE(host().ScriptDone());
    EXPECT_FALSE(combo->IsPopupVisible());
    EXPECT_EQ(combo->ItemIndex(), 0);
  }
  // The first pass stores blue 100, 0x640000, and the second replaces it with 150, which is 0x96.
  EXPECT_EQ(combo->GetColor(0), 0x960000 | 0x000000) << "blue 150 over black";
}

TEST_F(ColorBoxes, WithoutNamesTheSwatchFillsTheRow) {
  auto* list = List();
  list->SetExStyle(TspColorBoxStyle{spcbStandardColors});
  // Selecting row 0 keeps the selection's own colours off row 1, where the pixels are read.
  list->SetSelected(clBlack);
  const TRect row = list->ListBox()->ItemRect(1);  // clMaroon
  // Captures the list box anew on each call, so the reads after SetShowNames see the new drawing.
  // Maroon is 0x000080 here because red is the low byte.
  auto pointIn = [&](int x) { return PixelAt(Capture(list->ListBox()), x, (row.top + row.bottom) / 2); };
  const int wide = 150;  // right of the name, left of the scroll bar
  EXPECT_NE(pointIn(wide), 0x000080) << "with names the swatch is a square at the left";
  list->SetShowNames(false);
  EXPECT_EQ(pointIn(wide), 0x000080);
  EXPECT_NE(pointIn(row.left), 0x000080) << "inset from the row's edge";
}

// The two controls get different styles, so the skin is tried with a list of 17 entries that has a
// custom one and a combo of 20 that has none.
TEST_F(ColorBoxes, BothResolveOnTheDialogSkin) {
  TspSkinData skin(nullptr);
  ASSERT_TRUE(skin.LoadFromFile(kDialogSkin.string()));
  auto* list = List();
  auto* combo = Combo();
  list->SetSkinData(&skin);
  combo->SetSkinData(&skin);
  list->SetExStyle(TspColorBoxStyle{spcbCustomColor, spcbStandardColors, spcbPrettyNames});
  combo->SetExStyle(TspColorBoxStyle{spcbStandardColors, spcbExtendedColors, spcbPrettyNames});
  combo->SetSelected(clTeal);
  Pump();
  skintest::ExpectSkinnedControlsResolve(Form());
  SaveShot(Capture(), "colorboxes-dialogskin");
}

}  // namespace colorboxestest
