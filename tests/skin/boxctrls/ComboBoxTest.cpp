// The skinned combo box on a test form: selection and its events, where and how the list opens and
// closes, mouse tracking with auto-scroll, keys and type-ahead, the edit style's completion, the
// drop-down window's opacity and activation, and the face in its looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../forms/SkinnedFormTestPeer.h"
#include "host/HeadlessInput.h"
#include "skin/boxctrls/CheckComboBox.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/CustomEdit.h"
#include "skin/controls/ScrollBar.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/ControlTest.h"
#include "vcl/ControlMessages.h"
#include "win32/Screen.h"
#include "win32/Input.h"

namespace comboboxtest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;
using Entries = std::vector<std::string>;

// A combo whose Change() shows in the log.
class LoggingCombo : public TspSkinComboBox {
 public:
  LoggingCombo(TComponent* owner, skintest::EventRecorder* log) : TspSkinComboBox(owner), log_(log) {}
  void Change() override { log_->Log("Change"); }

 private:
  skintest::EventRecorder* log_;
};

class Combos : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // A combo at `bounds` with the items given, logging its events.
  LoggingCombo* AddCombo(TRect bounds, const std::vector<std::string>& items, const char* name = "Format") {
    auto* combo = Add<LoggingCombo>(bounds, nullptr, &events);
    combo->SetName(name);
    for (const auto& item : items) combo->Items()->Add(item);
    combo->OnChange = events.Notify("OnChange");
    combo->OnClick = events.Notify("OnClick");
    combo->OnCloseUp = events.Notify("OnCloseUp");
    combo->OnDropDown = events.Notify("OnDropDown");
    Pump();
    return combo;
  }
  static std::vector<std::string> Numbered(int count) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back("Item " + std::to_string(i));
    return items;
  }
  TPoint At(TControl* c, int x, int y) { return c->ClientToScreen(Point(x, y)); }
  TPoint ButtonPoint(TspSkinCustomComboBox* combo) {
    const TRect b = combo->ButtonArea();
    return At(combo, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
  }
  // The middle of row `index` of the open list, on the screen.
  TPoint RowPoint(TspSkinCustomComboBox* combo, int index) {
    TspListBox* inner = combo->ListBox()->ListBox();
    const TRect r = inner->ItemRect(index);
    return inner->ClientToScreen(Point(20, (r.top + r.bottom) / 2));
  }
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
  void Click(TPoint p) {
    Press(p);
    Release(p);
  }
  void Key(UINT key, unsigned modifiers = platform::host::kNoModifier) {
    input_->Key(key, modifiers);
    Pump();
  }
  void Type(const std::string& text) {
    input_->Type(text);
    Pump();
  }
  void Tick(int ms) {
    for (int t = 0; t < ms; t += 5) {
      clock().Advance(5);
      Pump();
    }
  }
  Entries Log() {
    auto entries = events.Entries();
    events.Clear();
    return entries;
  }

  std::unique_ptr<HeadlessInput> input_;
};

// ---------------------------------------------------------------------------------------------
// Selection

TEST_F(Combos, ClearingTheSelectionKeepsTheTextButStillFiresClickAndChange) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), {"avi", "mpg"});
  combo->SetItemIndex(1);
  EXPECT_EQ(combo->Text(), "mpg");
  EXPECT_EQ(Log(), (Entries{"OnChange(Format)", "OnClick(Format)", "Change"}));
  combo->SetItemIndex(-1);
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "mpg");
  EXPECT_EQ(Log(), (Entries{"OnClick(Format)", "Change"}));
  // The fixed face shows no item: the item area is the window colour throughout.
  Pump();
  auto pixels = Capture(combo);
  const TRect item = combo->ItemArea();
  for (int x = item.left; x < item.right; ++x)
    ASSERT_EQ(PixelAt(pixels, x, (item.top + item.bottom) / 2), Rgb(clWindow)) << x;
}

TEST_F(Combos, LoadingRaisesNoClickOrChangeButTheTextStillChanges) {
  Form()->BeginLoading();
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), {"avi", "mpg"});
  combo->SetItemIndex(1);
  EXPECT_EQ(Log(), (Entries{"OnChange(Format)"}));
  Form()->EndLoading();
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(combo->Text(), "mpg");
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

TEST_F(Combos, TheListOpensBelowUnlessTheWorkAreaEndsFirst) {
  // The work area ends at 728; eight rows of 20 with the frame make a list 164 high.
  Form()->SetBounds(0, 0, 700, 740);
  struct Case {
    int comboBottom;
    bool above;
  };
  for (const Case c : {Case{728 - 164, false}, Case{728 - 163, true}}) {
    auto* combo = AddCombo(Bounds(10, c.comboBottom - 20, 120, 20), Numbered(10));
    combo->DropDown();
    Pump();
    ASSERT_TRUE(combo->IsPopupVisible());
    const TRect list = combo->ListBox()->BoundsRect();
    EXPECT_EQ(list.bottom - list.top, 164);
    EXPECT_EQ(list.left, 10);
    EXPECT_EQ(list.top, c.above ? c.comboBottom - 20 - 164 : c.comboBottom) << c.comboBottom;
    combo->CloseUp(false);
    delete combo;
  }
}

TEST_F(Combos, AWideListOpensAtTheCombosLeftEdgeEvenPastTheScreen) {
  Form()->SetBounds(600, 20, 400, 240);
  auto* combo = AddCombo(Bounds(10, 10, 329, 20), Numbered(3));
  combo->ListBoxWidth = 600;
  combo->DropDown();
  Pump();
  const RECT bounds = host().Describe(combo->ListBox()->Handle()).bounds;
  EXPECT_EQ(bounds.left, 610);
  EXPECT_EQ(bounds.right - bounds.left, 600);
}

// Left to its own width, an open list shows its longest item whole: it widens past a narrow combo,
// with room for its bar when it scrolls, and moves left rather than leave the screen, whose width
// bounds it.
TEST_F(Combos, AnOpenListIsAsWideAsItsLongestItemWithinTheScreen) {
  const std::string stream = "Video Stream 1 : 1280 x 720 (25.00 fps), mpeg4, yuv420p";
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  struct Case {
    const char* what;
    std::vector<std::string> items;
    int comboLeft;
  };
  std::vector<std::string> scrolled = Numbered(12);
  scrolled.push_back(stream);
  const Case cases[] = {
      {"short items", {"avi", "mpg"}, 10},
      {"a long item", {"Audio Stream 1", stream}, 10},
      {"a long item in a scrolled list", scrolled, 10},
      {"a long item near the right edge", {stream}, int(screen.right) - 700},
      {"an item wider than the screen", {std::string(400, 'W')}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form()->SetBounds(c.comboLeft, 20, 400, 240);
    auto* combo = AddCombo(Bounds(10, 10, 120, 20), c.items);
    combo->DropDown();
    Pump();
    ASSERT_TRUE(combo->IsPopupVisible());
    TspListBox* inner = combo->ListBox()->ListBox();
    const RECT list = host().Describe(combo->ListBox()->Handle()).bounds;
    int widest = 0;
    for (const std::string& item : c.items) widest = std::max(widest, inner->Canvas()->TextWidth(item));
    EXPECT_GE(list.left, screen.left);
    EXPECT_LE(list.right, screen.right);
    if (widest + 8 <= 120) {
      EXPECT_EQ(list.right - list.left, 120) << "no narrower than the combo";
    } else if (widest + 8 < screen.right - screen.left) {
      // The item's text fits the inner list, whose client width excludes the bar.
      EXPECT_GE(inner->ClientWidth(), widest + 4);
    } else {
      EXPECT_EQ(list.right - list.left, screen.right - screen.left);
    }
    combo->CloseUp(false);
    delete combo;
  }
}

// An owner-drawn list that draws more than its items' text (an icon, a swatch, a name in another
// font) measures its rows by its handler: the open list is as wide as the widest row it draws, and
// each row is measured in the list's own font, whatever font the handler left for the one before.
TEST_F(Combos, AnOwnerDrawnListIsAsWideAsItsWidestDrawnRow) {
  constexpr int kPicture = 40;
  const std::vector<std::string> items = {"short", "a rather longer item than the combo shows", "mid"};
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), items);
  combo->SetOnListBoxDrawItem([](TCanvas*, int, int, int, const TRect&, TOwnerDrawState) {});
  TspListBox* inner = combo->ListBox()->ListBox();
  const int listFontHeight = inner->Font()->Height();
  std::vector<int> heightsSeen;
  combo->SetOnListBoxMeasureItemWidth([&](TCanvas* c, int index) {
    heightsSeen.push_back(c->Font()->Height());
    const int width = kPicture + c->TextWidth(items[std::size_t(index)]);
    c->Font()->SetHeight(40);
    return width;
  });
  combo->DropDown();
  Pump();
  ASSERT_TRUE(combo->IsPopupVisible());
  int widest = 0;
  for (const std::string& item : items) widest = std::max(widest, inner->Canvas()->TextWidth(item));
  EXPECT_GE(inner->ClientWidth(), kPicture + widest + 4);
  ASSERT_EQ(heightsSeen.size(), items.size());
  for (int height : heightsSeen) EXPECT_EQ(height, listFontHeight);
  combo->CloseUp(false);
}

TEST_F(Combos, OpeningOnTheFirstItemShowsItHighlightedAsTheTopRow) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), Numbered(12));
  combo->SetItemIndex(0);
  Log();
  Click(ButtonPoint(combo));
  ASSERT_TRUE(combo->IsPopupVisible());
  EXPECT_EQ(Log(), (Entries{"OnDropDown(Format)"}));
  EXPECT_EQ(combo->ListBox()->TopIndex(), 0);
  auto pixels = Capture(combo->ListBox()->ListBox());
  EXPECT_EQ(PixelAt(pixels, 60, 10), Rgb(clHighlight));
  EXPECT_EQ(PixelAt(pixels, 60, 30), Rgb(clWindow));
}

TEST_F(Combos, EscapeAClickElsewhereOrAReleaseOutsideRestoreTheOpeningIndexSilently) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), Numbered(5));
  auto* other = Add<TspSkinListBox>(Bounds(10, 150, 120, 60));
  other->Items()->Add("elsewhere");
  auto check = [&](const char* how) {
    EXPECT_FALSE(combo->IsPopupVisible()) << how;
    EXPECT_EQ(combo->ItemIndex(), 2) << how;
    EXPECT_EQ(combo->Text(), "Item 2") << how;
    EXPECT_TRUE(Log().empty()) << how;
  };
  combo->SetItemIndex(2);
  // Escape.
  Click(ButtonPoint(combo));
  Move(RowPoint(combo, 4));
  EXPECT_EQ(combo->ItemIndex(), 4);
  Log();
  Key(VK_ESCAPE);
  check("escape");
  // A click elsewhere.
  Click(ButtonPoint(combo));
  Move(RowPoint(combo, 3));
  Log();
  Click(At(other, 40, 10));
  check("click elsewhere");
  // A drag into the list released outside it.
  Press(ButtonPoint(combo));
  Move(RowPoint(combo, 4));
  EXPECT_EQ(combo->ItemIndex(), 4);
  Log();
  Move(At(combo, 300, 10));
  Release(At(combo, 300, 10));
  check("release outside");
}

TEST_F(Combos, AClickOnTheButtonLeavesTheListOpenAndAClickOnARowTakesIt) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), Numbered(5));
  Click(ButtonPoint(combo));
  EXPECT_TRUE(combo->IsPopupVisible());
  Log();
  Move(RowPoint(combo, 3));
  Click(RowPoint(combo, 3));
  EXPECT_FALSE(combo->IsPopupVisible());
  EXPECT_EQ(combo->ItemIndex(), 3);
  EXPECT_EQ(combo->Text(), "Item 3");
  EXPECT_EQ(Log(), (Entries{"OnChange(Format)", "OnClick(Format)", "Change", "OnCloseUp(Format)"}));
}

// A quick click on a display host: the release is delivered to the list before the capture the
// press gave the combo takes effect, so it reaches the list's window and not the combo's.
TEST_F(Combos, AClickWhoseReleaseReachesTheListBeforeTheCaptureTakesTheRow) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), Numbered(5));
  Click(ButtonPoint(combo));
  ASSERT_TRUE(combo->IsPopupVisible());
  Move(RowPoint(combo, 2));
  Log();
  input_->Click(RowPoint(combo, 2));
  Pump();
  EXPECT_FALSE(combo->IsPopupVisible());
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), "Item 2");
  EXPECT_EQ(Log(), (Entries{"OnChange(Format)", "OnClick(Format)", "Change", "OnCloseUp(Format)"}));
  EXPECT_EQ(GetCapture(), nullptr) << "the combo lets the mouse go";
  // The next press on the button opens the list again rather than ending a drag that never ended.
  Click(ButtonPoint(combo));
  EXPECT_TRUE(combo->IsPopupVisible());
}

TEST_F(Combos, AClickInTheListNeitherActivatesItNorTakesTheFocus) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), Numbered(5));
  combo->SetFocus();
  Pump();
  Click(ButtonPoint(combo));
  ASSERT_TRUE(combo->IsPopupVisible());
  EXPECT_TRUE(GetClassLong(combo->ListBox()->Handle(), GCL_STYLE) & CS_DROPSHADOW) << "a pop-up with a shadow";
  const HWND active = GetActiveWindow();
  Press(RowPoint(combo, 1));
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_EQ(GetFocus(), combo->Handle());
  Release(RowPoint(combo, 1));
  EXPECT_EQ(GetFocus(), combo->Handle());
  EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST_F(Combos, DraggingBelowTheListScrollsOneRowEveryTwentyFiveMilliseconds) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), Numbered(20));
  combo->SetItemIndex(0);
  Press(ButtonPoint(combo));
  ASSERT_NE(combo->ListBox()->ScrollBar(), nullptr);
  Move(RowPoint(combo, 2));
  EXPECT_EQ(combo->ItemIndex(), 2);
  const TRect list = combo->ListBox()->BoundsRect();
  Move(Point(list.left + 20, list.bottom + 30));
  EXPECT_EQ(combo->TimerMode(), 2);
  Tick(25);
  EXPECT_EQ(combo->ItemIndex(), 3);
  Tick(100);
  EXPECT_EQ(combo->ItemIndex(), 7);
  Tick(1000);
  EXPECT_EQ(combo->ItemIndex(), 19);
  // Back over the list: the timer stops and the row under the pointer is highlighted.
  Move(RowPoint(combo, combo->ListBox()->TopIndex() + 1));
  EXPECT_EQ(combo->TimerMode(), 0);
  const int index = combo->ItemIndex();
  Tick(100);
  EXPECT_EQ(combo->ItemIndex(), index);
  Release(RowPoint(combo, index));
  EXPECT_FALSE(combo->IsPopupVisible());
  EXPECT_EQ(combo->Text(), "Item " + std::to_string(index));
}

TEST_F(Combos, CancelModeClosesTheListUnlessItComesFromTheComboOrItsList) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), Numbered(5));
  combo->DropDown();
  SendMessage(combo->Handle(), CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(combo->ListBox()->ListBox()));
  EXPECT_TRUE(combo->IsPopupVisible());
  SendMessage(combo->Handle(), CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(combo));
  EXPECT_TRUE(combo->IsPopupVisible());
  SendMessage(combo->Handle(), CM_CANCELMODE, 0, 0);
  EXPECT_FALSE(combo->IsPopupVisible());
  EXPECT_TRUE(combo->ClientTakesCancelMode());
}

TEST_F(Combos, TheSkinnedFormsCancelModeClosesAnOpenList) {
  auto* main = new TForm(Application);
  main->SetFormStyle(fsMDIForm);
  main->SetBounds(0, 0, 300, 200);
  auto* skinned = new TspSkinnedForm(main);
  auto* combo = new TspSkinComboBox(main);
  combo->SetParent(main);
  combo->SetBounds(10, 10, 120, 20);
  combo->Items()->Add("a");
  combo->Items()->Add("b");
  main->Show();
  Pump();
  combo->DropDown();
  ASSERT_TRUE(combo->IsPopupVisible());
  SkinnedFormTestPeer::CancelMessageToControls(*skinned);
  EXPECT_FALSE(combo->IsPopupVisible());
  main->Free();
  Pump();
}

TEST_F(Combos, AReleaseOutsideAfterAPressOnTheButtonLeavesNoHotFace) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), {});
  Move(ButtonPoint(combo));
  EXPECT_TRUE(combo->ButtonActive());
  Press(ButtonPoint(combo));
  Move(At(combo, 200, 100));
  Release(At(combo, 200, 100));
  EXPECT_FALSE(combo->ButtonActive());
  EXPECT_FALSE(combo->ButtonPressed());
  const TRect b = combo->ButtonArea();
  EXPECT_EQ(PixelAt(Capture(combo), b.left, b.top), Rgb(clBtnShadow));
}

// ---------------------------------------------------------------------------------------------
// Keys

TEST_F(Combos, TypeAheadJoinsLettersWithinHalfASecondAndStepsThroughTheSameLetter) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), {"apple", "banana", "berry", "blue", "cherry"});
  combo->SetFocus();
  Pump();
  Type("bl");
  EXPECT_EQ(combo->ItemIndex(), 3);
  Tick(500);
  Type("b");
  EXPECT_EQ(combo->ItemIndex(), 1);  // after "blue", wrapped to the first b
  Tick(500);
  Type("b");
  EXPECT_EQ(combo->ItemIndex(), 2);
  // Without AutoComplete "a" searches alone: not "ba" but the apple.
  combo->AutoComplete = false;
  Type("ba");
  EXPECT_EQ(combo->ItemIndex(), 0);
}

TEST_F(Combos, PageKeysMoveByTheDropDownCountAndAltArrowsOpenAndClose) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), Numbered(20));
  combo->SetFocus();
  combo->SetItemIndex(0);
  Pump();
  Key(VK_NEXT);
  EXPECT_EQ(combo->ItemIndex(), 7);
  combo->SetItemIndex(19);
  Key(VK_PRIOR);
  EXPECT_EQ(combo->ItemIndex(), 10);
  Key(VK_DOWN);
  EXPECT_EQ(combo->ItemIndex(), 11);
  Log();
  Key(VK_DOWN, platform::host::kAlt);
  EXPECT_TRUE(combo->IsPopupVisible());
  EXPECT_EQ(Log(), (Entries{"OnDropDown(Format)"}));
  // The wheel moves the open list's highlight only; Alt+Up drops it.
  SendMessage(combo->Handle(), WM_MOUSEWHEEL, WPARAM(std::uint32_t(-120) << 16), 0);
  EXPECT_EQ(combo->ItemIndex(), 12);
  Key(VK_UP, platform::host::kAlt);
  EXPECT_FALSE(combo->IsPopupVisible());
  EXPECT_EQ(combo->ItemIndex(), 11);
  EXPECT_EQ(combo->Text(), "Item 11");
  EXPECT_TRUE(Log().empty());
}

TEST_F(Combos, TheWheelSelectsWhenClosedAndOnlyHighlightsWhenOpen) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), Numbered(5));
  combo->SetItemIndex(1);
  Log();
  SendMessage(combo->Handle(), WM_MOUSEWHEEL, WPARAM(std::uint32_t(-120) << 16), 0);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(Log(), (Entries{"OnChange(Format)", "OnClick(Format)", "Change"}));
  combo->DropDown();
  Log();
  SendMessage(combo->Handle(), WM_MOUSEWHEEL, WPARAM(std::uint32_t(-120) << 16), 0);
  EXPECT_EQ(combo->ItemIndex(), 3);
  EXPECT_EQ(combo->Text(), "Item 2");
  EXPECT_TRUE(Log().empty());
}

// Both combos, once their list is freed: opening, the keys and the wheel find no items and
// change nothing (the combo box used to reach through the freed list).
TEST_F(Combos, CombosWhoseListWasFreedIgnoreOpeningKeysAndTheWheel) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), Numbered(5));
  auto* check = Add<TspSkinCheckComboBox>(Bounds(10, 40, 120, 20));
  check->Items()->Add("Item 0");
  Pump();
  for (TspSkinCustomControl* control : std::vector<TspSkinCustomControl*>{combo, check}) {
    SCOPED_TRACE(control == combo ? "combo box" : "check combo box");
    if (control == combo) {
      delete combo->ListBox();
      EXPECT_EQ(combo->ListBox(), nullptr);
    } else {
      delete check->ListBox();
      EXPECT_EQ(check->ListBox(), nullptr);
    }
    control->SetFocus();
    Pump();
    Log();
    control == combo ? combo->DropDown() : check->DropDown();
    for (UINT key : {VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_RETURN}) Key(key);
    Key(VK_DOWN, platform::host::kAlt);
    SendMessage(control->Handle(), WM_MOUSEWHEEL, WPARAM(std::uint32_t(-120) << 16), 0);
    control->Repaint();
    Pump();
    EXPECT_TRUE(Log().empty());
  }
}

// The list's own settings given through either combo reach the list that opens, the fonts as
// copies that later changes of the caller's font do not reach.
template <class Combo>
void ListSettingsReachTheOpenList(Combo* combo) {
  TFont font;
  font.SetName("Arial");
  font.SetHeight(17);
  combo->SetListBoxDefaultFont(&font);
  font.SetHeight(23);
  combo->SetListBoxDefaultCaptionFont(&font);
  font.SetHeight(31);
  combo->SetListBoxUseSkinFont(false);
  combo->SetListBoxUseSkinItemHeight(false);
  combo->SetListBoxDefaultItemHeight(26);
  combo->SetListBoxCaptionAlignment(taCenter);
  combo->SetListBoxCaptionMode(true);
  combo->SetListBoxCaption("Pick one");
  combo->DropDown();
  ASSERT_TRUE(combo->IsPopupVisible());
  auto* list = combo->ListBox();
  EXPECT_EQ(list->DefaultFont()->Height(), 17);
  EXPECT_EQ(list->DefaultCaptionFont()->Height(), 23);
  EXPECT_FALSE(list->UseSkinFont);
  EXPECT_FALSE(list->UseSkinItemHeight);
  EXPECT_EQ(list->ItemHeight(), 26) << "the open rows take the default height";
  EXPECT_EQ(list->Alignment(), taCenter);
  EXPECT_TRUE(list->CaptionMode());
  EXPECT_EQ(list->Caption(), "Pick one");
  combo->CloseUp(false);
}

TEST_F(Combos, TheListsSettingsGivenThroughEitherComboReachTheOpenList) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), Numbered(3));
  ListSettingsReachTheOpenList(combo);
  auto* check = Add<TspSkinCheckComboBox>(Bounds(10, 40, 120, 20));
  for (const auto& item : Numbered(3)) check->Items()->Add(item);
  Pump();
  ListSettingsReachTheOpenList(check);

  // The combo's tab stops are copies too, and its horizontal extent is the list's.
  TStringList tabs;
  tabs.Add("40");
  combo->SetTabWidths(&tabs);
  tabs.Add("80");
  ASSERT_EQ(combo->TabWidths()->Count(), 1);
  EXPECT_EQ(combo->ListBox()->TabWidths()->Strings(0), "40");
  combo->SetHorizontalExtent(true);
  EXPECT_TRUE(combo->ListBox()->HorizontalExtent());
}

// ---------------------------------------------------------------------------------------------
// Edit style

class EditCombos : public Combos {
 protected:
  LoggingCombo* AddEditCombo() {
    auto* combo = AddCombo(Bounds(10, 10, 120, 20), {"1998", "2001", "2004", "2010"});
    combo->SetStyle(spcbEditStyle);
    combo->Edit()->SetFocus();
    Pump();
    Tick(300);
    return combo;
  }
};

TEST_F(EditCombos, AReleaseAfterAPauseCompletesTheTypedPrefix) {
  auto* combo = AddEditCombo();
  combo->Edit()->SetText("20");
  Tick(300);
  input_->KeyUp('0');
  Pump();
  EXPECT_EQ(combo->Text(), "2001");
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->SelStart(), 2);
  EXPECT_EQ(combo->SelLength(), 2);
  // Within 200 ms of that completion no other runs.
  combo->Edit()->SetText("19");
  input_->KeyUp('9');
  Pump();
  EXPECT_EQ(combo->Text(), "19");
  Tick(300);
  input_->KeyUp('9');
  Pump();
  EXPECT_EQ(combo->Text(), "1998");
}

// Ctrl+A after a completed item selects the whole text, whichever of its keys comes up first: a
// release of A after Ctrl's ran the completion again, which put the caret back at the end.
TEST_F(EditCombos, CtrlASelectsTheWholeTextWhicheverOfItsKeysComesUpFirst) {
  auto* combo = AddEditCombo();
  for (const bool controlFirst : {false, true}) {
    SCOPED_TRACE(controlFirst ? "Ctrl released first" : "A released first");
    combo->Edit()->SetText("");
    combo->Edit()->SetText("2001");
    Tick(300);
    input_->KeyUp('1');
    Pump();
    ASSERT_EQ(combo->SelStart(), 4) << "completed, the caret at the end";
    Tick(300);
    input_->KeyDown(VK_CONTROL);
    input_->KeyDown('A', "\x01");
    input_->KeyUp(controlFirst ? VK_CONTROL : 'A');
    input_->KeyUp(controlFirst ? 'A' : VK_CONTROL);
    Pump();
    EXPECT_EQ(combo->Text(), "2001");
    EXPECT_EQ(combo->SelStart(), 0);
    EXPECT_EQ(combo->SelLength(), 4);
  }
}

TEST_F(EditCombos, AnEastAsianCharacterSetDeletesTheSelectedCompletionOnTheNextRelease) {
  auto* combo = AddEditCombo();
  combo->DefaultFont()->SetCharset(128);
  combo->Edit()->SetText("20");
  Tick(300);
  input_->KeyUp('0');
  Pump();
  ASSERT_EQ(combo->Text(), "2001");
  ASSERT_EQ(combo->SelLength(), 2);
  // Backspace passes; the next other release first deletes the selected tail.
  input_->KeyUp(VK_BACK);
  Pump();
  EXPECT_EQ(combo->Edit()->Text(), "2001");
  input_->KeyUp(VK_SHIFT);
  Pump();
  EXPECT_EQ(combo->Edit()->Text(), "20");
}

TEST_F(EditCombos, SettingTheEditStyleTwiceKeepsOneInnerEdit) {
  auto* combo = AddEditCombo();
  TspCustomEdit* edit = combo->Edit();
  combo->SetStyle(spcbEditStyle);
  EXPECT_EQ(combo->Edit(), edit);
  int edits = 0;
  for (int i = 0; i < combo->ComponentCount(); ++i) edits += dynamic_cast<TspCustomEdit*>(combo->Components(i)) != nullptr;
  EXPECT_EQ(edits, 1);
  combo->SetStyle(spcbFixedStyle);
  EXPECT_EQ(combo->Edit(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The drop-down window

TEST_F(Combos, ATranslucentListShowsAtItsValueAtOnce) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), Numbered(3));
  combo->ListBoxAlphaBlend = true;
  combo->ListBoxAlphaBlendValue = 200;
  for (int opening = 0; opening < 2; ++opening) {
    combo->DropDown();
    EXPECT_EQ(host().Describe(combo->ListBox()->Handle()).opacity, std::optional<BYTE>(200)) << opening;
    combo->CloseUp(false);
  }
  const auto info = host().Describe(combo->ListBox()->Handle());
  EXPECT_NE(info.exStyle & WS_EX_LAYERED, 0U);
  EXPECT_NE(info.exStyle & WS_EX_TOOLWINDOW, 0U);
}

TEST_F(Combos, EveryOpeningFadesInFromZeroInStepsOfTen) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), Numbered(3));
  combo->ListBoxAlphaBlend = true;
  combo->ListBoxAlphaBlendAnimation = true;
  combo->ListBoxAlphaBlendValue = 35;
  HWND list = combo->ListBox()->Handle();
  for (int opening = 0; opening < 2; ++opening) {
    combo->DropDown();
    std::vector<int> steps{*host().Describe(list).opacity};
    for (int i = 0; i < 20 && combo->ListBox()->Fading(); ++i) {
      clock().Advance(2);
      Pump();
      const int alpha = *host().Describe(list).opacity;
      if (alpha != steps.back()) steps.push_back(alpha);
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 10, 20, 30, 35})) << opening;
    combo->CloseUp(false);
  }
  // A target of 0 ends at once with an invisible list.
  combo->ListBoxAlphaBlendValue = 0;
  combo->DropDown();
  EXPECT_FALSE(combo->ListBox()->Fading());
  EXPECT_EQ(host().Describe(list).opacity, std::optional<BYTE>(0));
}

TEST_F(Combos, ClosingTheFormDuringAFadeEndsCleanly) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), Numbered(3));
  combo->ListBoxAlphaBlend = true;
  combo->ListBoxAlphaBlendAnimation = true;
  combo->DropDown();
  clock().Advance(6);
  Pump();
  ASSERT_TRUE(combo->ListBox()->Fading());
  HWND list = combo->ListBox()->Handle();
  delete combo;
  EXPECT_FALSE(IsWindow(list));
  clock().Advance(100);
  Pump();
}

TEST_F(Combos, TheCheckListVariantIsAlwaysOpaque) {
  auto* popup = new TspPopupCheckListBox(Form());
  popup->Items()->Add("a");
  popup->SetBounds(0, 0, 100, 50);
  popup->Show(Point(50, 50));
  Pump();
  const auto info = host().Describe(popup->Handle());
  EXPECT_TRUE(info.visible);
  EXPECT_FALSE(info.opacity.has_value());
  EXPECT_EQ(info.exStyle & WS_EX_LAYERED, 0U);
  popup->Hide();
  EXPECT_FALSE(host().Describe(popup->Handle()).visible);
}

// ---------------------------------------------------------------------------------------------
// Face

TEST_F(Combos, AnUnskinnedComboPlacesItsButtonAndItemArea) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), {"avi"});
  EXPECT_EQ(combo->ButtonArea(), Rect(101, 2, 118, 18));
  EXPECT_EQ(combo->ItemArea(), Rect(2, 2, 100, 18));
}

TEST_F(Combos, AnOwnerDrawnItemLeavesOnlyTheUnskinnedFocusRectangle) {
  auto* combo = AddCombo(Bounds(10, 10, 120, 20), {"WWWWWWWW"});
  int calls = 0;
  TOwnerDrawState last;
  combo->OnComboBoxDrawItem = [&](TCanvas*, int index, int, int, const TRect&, TOwnerDrawState state) {
    ++calls;
    EXPECT_EQ(index, 0);
    last = state;
  };
  combo->SetItemIndex(0);
  combo->SetFocus();
  Pump();
  ASSERT_GT(calls, 0);
  EXPECT_TRUE(last.Contains(odFocused));
  auto pixels = Capture(combo);
  const TRect item = combo->ItemArea();
  // Inside the focus rectangle only the highlight: no text.
  for (int x = item.left + 2; x < item.right - 2; ++x)
    ASSERT_EQ(PixelAt(pixels, x, (item.top + item.bottom) / 2), Rgb(clHighlight)) << x;
}

bool PtInRect(const TRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// On the program's dialog skin: its "combobox" record, 60 x 22 with the button at (40, 2).
class DialogSkinCombos : public Combos {
 protected:
  void SetUp() override {
    Combos::SetUp();
    const auto ini = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";
    ASSERT_TRUE(skin_.LoadFromFile(ini.string()));
  }
  LoggingCombo* AddSkinned(TRect bounds) {
    auto* combo = AddCombo(bounds, {"WWWWWW", "b"});
    combo->SetSkinData(&skin_);
    combo->SetItemIndex(0);
    Pump();
    return combo;
  }
  // Whether any pixel of the combo's item area has `color`.
  bool ItemShows(TspSkinCustomComboBox* combo, TColor color) {
    auto pixels = Capture(combo);
    const TRect item = combo->ItemArea();
    for (int y = item.top; y < item.bottom; ++y)
      for (int x = item.left; x < item.right; ++x)
        if (PixelAt(pixels, x, y) == color) return true;
    return false;
  }
  TspSkinData skin_{nullptr};
};

TEST_F(DialogSkinCombos, AWiderComboKeepsItsRightEndButtonAtTheSameDistance) {
  auto* combo = AddSkinned(Bounds(10, 10, 200, 22));
  EXPECT_EQ(combo->Width(), 200);
  EXPECT_EQ(combo->ButtonArea(), Rect(180, 2, 198, 20));
  EXPECT_EQ(combo->ItemArea().right, 38 + 140);
}

TEST_F(DialogSkinCombos, ADisabledSkinSizedComboDrawsItsItemInTheEditRecordsDisabledColour) {
  // The program skin's disabled text, #737C8C: 3:1 on its dark face, plainly dimmer than enabled text.
  const TColor disabled = TColor(0x8C7C73);
  auto* combo = AddSkinned(Bounds(10, 10, 120, 22));
  EXPECT_FALSE(ItemShows(combo, disabled));
  combo->SetEnabled(false);
  Pump();
  EXPECT_EQ(combo->GetDisabledFontColor(), disabled);
  EXPECT_TRUE(ItemShows(combo, disabled));
  // Stretched to any size it keeps its colours.
  combo->UseSkinSize = false;
  combo->SetBounds(10, 10, 120, 30);
  Pump();
  EXPECT_TRUE(ItemShows(combo, TColor(15854568)));
  // Unskinned: the text keeps its colour.
  auto* plain = AddCombo(Bounds(10, 60, 120, 20), {"WWWWWW"}, "Plain");
  plain->SetItemIndex(0);
  plain->SetEnabled(false);
  Pump();
  EXPECT_EQ(plain->GetDisabledFontColor(), clGrayText);
  EXPECT_TRUE(ItemShows(plain, Rgb(clWindowText)));
}

TEST_F(DialogSkinCombos, TheHotFaceShowsOnHoverAndWithTheFocusOnlyWhenSkinSized) {
  auto* combo = AddSkinned(Bounds(10, 10, 120, 22));
  // The face left of the item area and below it: where the hot face differs from the normal one.
  auto face = [&] {
    auto pixels = Capture(combo);
    std::vector<TColor> out;
    for (int y = 0; y < combo->Height(); ++y)
      for (int x = 0; x < combo->Width(); ++x)
        if (!PtInRect(combo->ItemArea(), x, y) && !PtInRect(combo->ButtonArea(), x, y)) out.push_back(PixelAt(pixels, x, y));
    return out;
  };
  Move(At(combo, 200, 200));
  const auto normal = face();
  Move(At(combo, 20, 10));
  const auto hot = face();
  EXPECT_NE(hot, normal);
  Move(At(combo, 200, 200));
  EXPECT_EQ(face(), normal);
  combo->SetFocus();
  Pump();
  EXPECT_NE(face(), normal);
  // Stretched: no hot face.
  combo->UseSkinSize = false;
  combo->SetBounds(10, 10, 120, 30);
  Pump();
  const auto stretched = face();
  Move(At(combo, 20, 10));
  EXPECT_EQ(face(), stretched);
}

TEST_F(DialogSkinCombos, ErasingIntoACallersContextIncludesTheInnerEdit) {
  auto* combo = AddSkinned(Bounds(10, 10, 120, 22));
  combo->SetStyle(spcbEditStyle);
  combo->Edit()->SetText("WWWWWW");
  Pump();
  TBitmap target;
  target.SetSize(combo->Width(), combo->Height());
  target.Canvas()->Brush()->SetColor(clBlack);
  target.Canvas()->FillRect(Rect(0, 0, combo->Width(), combo->Height()));
  SendMessage(combo->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(target.Canvas()->Handle()), 0);
  // The edit's text shows in its light skin colour over the face.
  const TColor text = TColor(15854568);
  bool found = false;
  const TRect edit = combo->Edit()->BoundsRect();
  for (int y = edit.top; y < edit.bottom && !found; ++y)
    for (int x = edit.left; x < edit.right && !found; ++x) found = target.Canvas()->Pixels(x, y) == text;
  EXPECT_TRUE(found);
  EXPECT_NE(target.Canvas()->Pixels(1, 1), clBlack);
}

}  // namespace comboboxtest
