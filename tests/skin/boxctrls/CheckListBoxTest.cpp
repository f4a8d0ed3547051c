// The skinned check list box: toggling by mouse and Space, the check states beside the user's item
// data across window recreation, index errors, its drawing, and its bar left until the next update.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "host/HeadlessInput.h"
#include "skin/boxctrls/CheckListBox.h"
#include "skin/controls/ScrollBar.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/SysUtils.h"
#include "win32/Input.h"

namespace checklistboxtest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;

// Exercises the check list box through simulated clicks and keys, direct calls and captured
// pixels. AddList makes a named list whose OnClickCheck writes "check(Checks)" to the log, and
// ItemPoint with Click aims at a chosen x within a row, which decides between toggling and
// selecting. Check state and the user's item data are set separately and must stay with their item
// through sorting and deletion. The drawing tests read fixed pixels, so they depend on the row
// height and column width of the look in use.
class CheckLists : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // An unskinned check list at (10, 10), 150 x 120, of `count` items "Item N".
  TspSkinCheckListBox* AddList(int count) {
    auto* list = Add<TspSkinCheckListBox>(Bounds(10, 10, 150, 120));
    list->SetName("Checks");
    for (int i = 0; i < count; ++i) list->Items()->Add("Item " + std::to_string(i));
    // The log is not cleared here, so tests comparing the whole of it count on adding items to
    // fire no check event.
    list->OnClickCheck = events.Notify("check");
    Pump();
    return list;
  }
  // A point of item `index` at x in the inner list, on the screen.
  TPoint ItemPoint(TspSkinCheckListBox* list, int index, int x) {
    // The row supplies only the height; x is taken as given, so a caller can aim at either side of
    // the check column's edge.
    const TRect r = list->CheckList()->ItemRect(index);
    return list->ListBox()->ClientToScreen(Point(x, (r.top + r.bottom) / 2));
  }
  void Click(TPoint p, HeadlessInput::Button button = HeadlessInput::Button::Left) {
    input_->MoveMouse(p);
    input_->Click(p, button);
    Pump();
  }

  std::unique_ptr<HeadlessInput> input_;
};

TEST_F(CheckLists, AClickInTheCheckColumnTogglesAndBesideItOnlySelects) {
  auto* list = AddList(3);
  // The column covers x = 0 to 19, so 19 is its last pixel and 20, used for item 2 below, the
  // first one beside it.
  Click(ItemPoint(list, 1, 19));
  EXPECT_TRUE(list->Checked(1));
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"check(Checks)"});
  Click(ItemPoint(list, 2, 20));
  EXPECT_FALSE(list->Checked(2));
  EXPECT_EQ(list->ItemIndex(), 2);
  // Any button toggles.
  Click(ItemPoint(list, 1, 5), HeadlessInput::Button::Right);
  EXPECT_FALSE(list->Checked(1));
}

TEST_F(CheckLists, SpaceTogglesButAGrayedItemStaysGrayed) {
  auto* list = AddList(3);
  list->ListBox()->SetFocus();
  list->SetItemIndex(0);
  input_->Key(VK_SPACE);
  Pump();
  EXPECT_EQ(list->State(0), cbChecked);
  list->SetState(1, cbGrayed);
  list->SetItemIndex(1);
  // Removes the entry of the first Space, so the one found below belongs to the grayed item: its
  // state stays, but the handler still runs.
  events.Clear();
  input_->Key(VK_SPACE);
  Pump();
  EXPECT_EQ(list->State(1), cbGrayed);
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"check(Checks)"});
}

TEST_F(CheckLists, CheckedOnAGrayedItemChecksButUncheckingChangesNothing) {
  auto* list = AddList(2);
  list->SetState(0, cbGrayed);
  // Unchecking leaves a grayed item as it is, while checking it replaces the gray with a full
  // check.
  list->SetChecked(0, false);
  EXPECT_EQ(list->State(0), cbGrayed);
  list->SetChecked(0, true);
  EXPECT_EQ(list->State(0), cbChecked);
  EXPECT_TRUE(list->Checked(0));
  EXPECT_FALSE(list->Checked(1));
  EXPECT_EQ(list->State(1), cbUnchecked);
}

TEST_F(CheckLists, SortingKeepsEveryItemsStateAndData) {
  auto* list = Add<TspSkinCheckListBox>(Bounds(10, 10, 150, 120));
  const char* names[] = {"delta", "alpha", "charlie", "bravo"};
  for (const char* name : names) list->Items()->Add(name);
  // Only the address of this object is stored and compared, so it has to outlive the checks below.
  TObject marker;
  list->Items()->PutObject(0, &marker);            // delta
  list->SetState(0, cbGrayed);                      // delta
  list->SetChecked(3, true);                        // bravo
  // Charlie has data but no check state, and bravo a state but no data, so a mix-up of the two
  // would show in either item.
  list->Items()->PutObject(2, reinterpret_cast<TObject*>(LRESULT(7)));  // charlie, unchecked
  Pump();
  for (bool sorted : {true, false}) {
    // The added order is delta, alpha, charlie, bravo; sorting makes it alpha, bravo, charlie,
    // delta, so bravo moves from index 3 to 1. The second round turns sorting off again and must
    // lose nothing either.
    list->SetSorted(sorted);
    Pump();
    TStrings* items = list->Items();
    ASSERT_EQ(items->Count(), 4);
    // Positions are looked up by name in each round, since the indexes used for the set-up no
    // longer hold after sorting.
    const int delta = items->IndexOf("delta"), bravo = items->IndexOf("bravo"), charlie = items->IndexOf("charlie");
    if (sorted) {
      EXPECT_EQ(bravo, 1);
    }
    EXPECT_EQ(list->State(delta), cbGrayed) << sorted;
    EXPECT_EQ(items->GetObject(delta), &marker) << sorted;
    EXPECT_EQ(list->State(bravo), cbChecked) << sorted;
    EXPECT_EQ(items->GetObject(bravo), nullptr) << sorted;
    EXPECT_EQ(list->State(charlie), cbUnchecked) << sorted;
    EXPECT_EQ(reinterpret_cast<LRESULT>(items->GetObject(charlie)), 7) << sorted;
    EXPECT_EQ(list->State(items->IndexOf("alpha")), cbUnchecked) << sorted;
  }
}

TEST_F(CheckLists, ObjectsAreTheUsersDataAndKeepTheState) {
  auto* list = AddList(2);
  list->SetChecked(1, true);
  list->Items()->PutObject(1, reinterpret_cast<TObject*>(LRESULT(7)));
  EXPECT_EQ(reinterpret_cast<LRESULT>(list->Items()->GetObject(1)), 7);
  // The list box itself also reports the plain 7, so the check state does not leak into the item
  // data.
  EXPECT_EQ(list->ListBox()->GetItemData(1), 7);
  EXPECT_TRUE(list->Checked(1));
  EXPECT_EQ(list->Items()->GetObject(0), nullptr);
  // Deleting an item takes its state along; the next item keeps its own.
  list->Items()->Delete(0);
  // The former item 1 is now item 0 and brings both its tick and its 7 along.
  EXPECT_TRUE(list->Checked(0));
  EXPECT_EQ(reinterpret_cast<LRESULT>(list->Items()->GetObject(0)), 7);
}

TEST_F(CheckLists, AnIndexOutsideTheItemsRaisesAListError) {
  auto* list = AddList(2);
  struct Case {
    const char* what;
    std::function<void()> call;
    int index;
  };
  // With two items the valid indexes are 0 and 1, so 2 is the first one past the end and -1 the
  // one before the start.
  const Case cases[] = {
      {"Checked", [&] { (void)list->Checked(2); }, 2},
      {"SetChecked", [&] { list->SetChecked(-1, true); }, -1},
      {"State", [&] { (void)list->State(5); }, 5},
      {"SetState", [&] { list->SetState(2, cbGrayed); }, 2},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached only if the call returns normally; the failure is recorded and the remaining cases
      // still run.
      ADD_FAILURE() << c.what << " raised nothing";
    } catch (const EListError& e) {
      EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(c.index) + ")") << c.what;
    }
  }
  // A toggle checks the index first.
  list->CheckList()->ToggleClickCheck(2);
  // The toggle of index 2 stands outside any try block, so it must return quietly, and the empty
  // log shows that the handler was not run.
  EXPECT_TRUE(events.Entries().empty());
}

TEST_F(CheckLists, ClearLeavesTheBarUntilTheNextUpdate) {
  // Twenty rows of 20 pixels need 400, far more than the 120 of the control, so there is a bar to
  // begin with.
  auto* list = AddList(20);
  ASSERT_NE(list->ScrollBar(), nullptr);
  list->Clear();
  // The bar outlives the items until Pump lets the pending update run; code that clears the list
  // may still find it in between.
  EXPECT_NE(list->ScrollBar(), nullptr);
  Pump();
  EXPECT_EQ(list->ScrollBar(), nullptr);
}

TEST_F(CheckLists, ADefaultFontChangeWaitsForTheNextSkinChange) {
  auto* list = AddList(1);
  // Changing the default font does not touch the font in use; ChangeSkinData is what carries the
  // height of 20 over.
  list->DefaultFont()->SetHeight(20);
  EXPECT_NE(list->Font()->Height(), 20);
  list->ChangeSkinData();
  EXPECT_EQ(list->Font()->Height(), 20);
}

TEST_F(CheckLists, TheBuiltInLookDrawsTheBoxTheMarkAndAWindowColouredColumn) {
  auto* list = AddList(3);
  list->SetChecked(0, true);
  list->SetState(1, cbGrayed);
  // Selecting item 2 keeps the highlight off items 0 and 1, whose boxes are examined against the
  // plain window colour.
  list->SetItemIndex(2);
  Pump();
  auto pixels = Capture(list->ListBox());
  // Item 0: the box frame at (3, 4) and the mark inside it.
  EXPECT_EQ(PixelAt(pixels, 3, 4), Rgb(clBtnShadow));
  bool mark = false;
  // The inside of the box is searched for a single pixel in the text colour, so the exact shape of
  // the mark is left open.
  for (int y = 5; y < 16; ++y)
    for (int x = 4; x < 15; ++x) mark = mark || PixelAt(pixels, x, y) == Rgb(clWindowText);
  EXPECT_TRUE(mark);
  // Item 1, grayed: the empty box.
  for (int y = 25; y < 36; ++y)
    for (int x = 4; x < 15; ++x) ASSERT_EQ(PixelAt(pixels, x, y), Rgb(clWindow)) << x << "," << y;
  // Item 2, selected: the highlight starts at the item area; the column keeps the window colour.
  EXPECT_EQ(PixelAt(pixels, 1, 41), Rgb(clWindow));
  // Pixel 19 is the last of the column and 21 lies in the item area, so the pair brackets the edge
  // of the highlight.
  EXPECT_EQ(PixelAt(pixels, 19, 59), Rgb(clWindow));
  EXPECT_EQ(PixelAt(pixels, 21, 42), Rgb(clHighlight));
}

TEST_F(CheckLists, ACheckListRecordDrawsItsCheckImagesAndTakesClicksInItsCheckArea) {
  // A TColor keeps red in its lowest byte, so 0x0000FF is red and 0xFF0000 blue.
  constexpr TColor kRed = TColor(0x0000FF), kBlue = TColor(0xFF0000), kYellow = TColor(0x00FFFF),
                   kMagenta = TColor(0xFF00FF);
  skintest::MemorySkin skin;
  auto picture = skintest::SolidBitmap(100, 40, kRed);
  TCanvas* c = picture->Canvas();
  c->Brush()->SetColor(kBlue);
  c->FillRect(Rect(40, 0, 80, 18));
  // The check images: white rims (the transparent colour) around yellow and magenta.
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(80, 0, 92, 12));
  c->FillRect(Rect(80, 20, 92, 32));
  c->Brush()->SetColor(kYellow);
  c->FillRect(Rect(81, 1, 91, 11));
  c->Brush()->SetColor(kMagenta);
  c->FillRect(Rect(81, 21, 91, 31));
  // The canvas belongs to the bitmap, so all drawing through c is finished before the picture is
  // handed over.
  skin.AddPicture(std::move(picture));
  auto* r = skin.AddControl<TspDataSkinCheckListBox>("checklistbox");
  r->pictureindex = 0;
  r->maskpictureindex = -1;
  r->cursorindex = -1;
  r->skinrect = Rect(0, 0, 40, 40);
  r->lefttoppoint = Point(2, 2);
  r->righttoppoint = Point(38, 2);
  r->leftbottompoint = Point(2, 38);
  r->rightbottompoint = Point(38, 38);
  r->clientrect = Rect(2, 2, 38, 38);
  // The blue part of the picture is the item background, and its height of 18 becomes the row
  // height checked below.
  r->itemrect = Rect(40, 0, 80, 18);
  r->itemtextrect = Rect(20, 0, 40, 18);
  // This area is relative to the row and replaces the built-in column for clicks as well as for
  // drawing.
  r->itemcheckrect = Rect(2, 2, 16, 16);
  r->checkimagerect = Rect(80, 0, 92, 12);
  r->uncheckimagerect = Rect(80, 20, 92, 32);
  auto* list = AddList(3);
  list->SetChecked(0, true);
  // The tick on item 0 was set before the skin arrives and has to survive the change of look.
  list->SetSkinData(&skin.Skin());
  Pump();
  ASSERT_NE(list->CheckRecord(), nullptr);
  EXPECT_EQ(list->ItemHeight(), 18);
  // The 12 x 12 images centred in (2, 2, 16, 16) of each row: from (3, 3).
  auto pixels = Capture(list->ListBox());
  EXPECT_EQ(PixelAt(pixels, 9, 9), kYellow);
  // Row 1 starts at y = 18, so this is the same spot inside its image; magenta marks the unchecked
  // state and yellow the checked one.
  EXPECT_EQ(PixelAt(pixels, 9, 18 + 9), kMagenta);
  EXPECT_EQ(PixelAt(pixels, 3, 3), kBlue) << "the rim is transparent";
  // An x of 9 falls inside the check area of 2 to 16 and toggles, while 20 lies outside it and
  // only selects.
  Click(ItemPoint(list, 1, 9));
  EXPECT_TRUE(list->Checked(1));
  Click(ItemPoint(list, 2, 20));
  EXPECT_FALSE(list->Checked(2));
  EXPECT_EQ(list->ItemIndex(), 2);
}

}  // namespace checklistboxtest
