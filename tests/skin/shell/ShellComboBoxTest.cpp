// The skinned shell combo box over a temporary home with a test mount table: the drop-down's rows
// and indents, picking a mount point, a chain three levels below one, and following the folder
// tree and the file list without moving them while its list is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ShellTestSupport.h"
#include "skin/boxctrls/ListBox.h"
#include "skin/data/SkinData.h"
#include "skin/shell/ShellComboBox.h"
#include "skin/shell/ShellListView.h"
#include "skintest/ControlTest.h"
#include "skintest/SkinnedControlsCheck.h"

namespace shellcombotest {

const std::filesystem::path kDialogSkin =
    std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";

struct Row {
  std::string caption;
  int indent;
  friend bool operator==(const Row&, const Row&) = default;
};
void PrintTo(const Row& row, std::ostream* out) { *out << row.caption << "@" << row.indent; }

std::vector<Row> Rows(TspCustomShellComboBox* combo) {
  std::vector<Row> rows;
  for (int i = 0; i < combo->ItemsEx()->Count(); ++i)
    rows.push_back({combo->ItemsEx()->GetItem(i)->Caption, combo->ItemsEx()->GetItem(i)->Indent});
  return rows;
}

class ShellCombos : public skintest::ControlTest {
 protected:
  void TearDown() override {
    skintest::ControlTest::TearDown();
    EXPECT_EQ(std::filesystem::current_path(), tree.StartDirectory());
  }
  TspSkinShellComboBox* AddCombo() {
    auto* combo = Add<TspSkinShellComboBox>(TRect{10, 10, 300, 32});
    combo->HandleNeeded();
    Pump();
    return combo;
  }
  const std::vector<Row> kDesktopRows = {{"Desktop", 0}, {"Home", 1},  {"Desktop", 1}, {"Documents", 1},
                                         {"Videos", 1},  {"Computer", 1}, {"/", 2},     {"disk", 2}};

  shelltest::ShellTree tree;
  ShellControlsUnit unit;
};

TEST_F(ShellCombos, TheDesktopRootListsItsFoldersAndComputersMountPoints) {
  auto* combo = AddCombo();
  EXPECT_EQ(Rows(combo), kDesktopRows);
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->Items()->Count(), 8);
  combo->SetRoot("rfdesktop");
  EXPECT_EQ(Rows(combo), kDesktopRows) << "the same root in other letter case changes nothing";
  combo->SetRoot("rfMyComputer");
  combo->SetRoot("rfdesktop");
  EXPECT_EQ(Rows(combo), (std::vector<Row>(kDesktopRows.begin(), kDesktopRows.begin() + 6)));
}

TEST_F(ShellCombos, PickingAMountPointRebuildsAndSelectsIt) {
  auto* combo = AddCombo();
  combo->SetItemIndex(7);
  EXPECT_EQ(Rows(combo), kDesktopRows);
  EXPECT_EQ(combo->ItemIndex(), 7);
  EXPECT_EQ(combo->GetPath(), tree.Path("disk"));
}

TEST_F(ShellCombos, AFolderThreeLevelsBelowAMountPointInsertsThreeLevels) {
  tree.MakeFolder("disk/one/two/three");
  auto* combo = AddCombo();
  combo->SetPath(tree.Path("disk/one/two/three"));
  std::vector<Row> expected = kDesktopRows;
  expected.push_back({"one", 3});
  expected.push_back({"two", 4});
  expected.push_back({"three", 5});
  EXPECT_EQ(Rows(combo), expected);
  EXPECT_EQ(combo->ItemIndex(), 10);
  EXPECT_EQ(combo->GetPath(), tree.Path("disk/one/two/three"));
  EXPECT_EQ(combo->IndexFromID(combo->GetFolder(8)->AbsoluteIdList()), 8);
  EXPECT_EQ(combo->GetFolder(99), combo->GetFolder(10));
  EXPECT_THROW(combo->SetPath(tree.Path("disk/missing")), EInvalidPath);
}

// A folder deep below a mount point, with a long name, stands indented in the open list: the list
// widens past the narrow combo so that the row's name shows whole, its last letters short of the
// list's right edge.
TEST_F(ShellCombos, TheOpenListShowsADeepFoldersRowWhole) {
  const std::string name = "a folder whose name runs on past the combo";
  tree.MakeFolder("disk/one/two/" + name);
  auto* combo = Add<TspSkinShellComboBox>(TRect{10, 10, 160, 32});
  combo->HandleNeeded();
  Pump();
  combo->SetPath(tree.Path("disk/one/two/" + name));
  combo->DropDown();
  Pump();
  ASSERT_TRUE(combo->IsPopupVisible());
  TspListBox* inner = combo->ListBox()->ListBox();
  EXPECT_GT(combo->ListBox()->Width(), combo->Width());
  const auto pixels = Capture(inner);
  ASSERT_NE(pixels, nullptr);
  // The deepest row, the last, scrolled into view as the chosen one; its far left is its background.
  const int rowHeight = inner->ItemHeight(), width = inner->ClientWidth();
  const int top = (combo->Items()->Count() - 1 - combo->ListBox()->TopIndex()) * rowHeight;
  ASSERT_LE(top + rowHeight, inner->ClientHeight());
  int rightmost = 0;
  for (int y = top + 1; y < top + rowHeight - 1; ++y) {
    const TColor back = skintest::PixelAt(pixels, 1, y);
    for (int x = 0; x < width; ++x)
      if (skintest::PixelAt(pixels, x, y) != back) rightmost = std::max(rightmost, x);
  }
  EXPECT_GT(rightmost, 5 * 8 + 16 + 100) << "no caption drawn";
  EXPECT_LT(rightmost, width - 2) << "the name runs to the list's edge";
  combo->CloseUp(false);
}

TEST_F(ShellCombos, TheTreeTheListAndTheComboFollowEachOther) {
  tree.MakeFolder("home/Documents/sub");
  auto* folders = Add<TspSkinDirTreeView>(TRect{10, 40, 200, 400});
  auto* list = Add<TspSkinFileListView>(TRect{210, 40, 500, 400});
  folders->HandleNeeded();
  list->HandleNeeded();
  auto* combo = AddCombo();
  combo->SetShellTreeView(folders);
  combo->SetShellListView(list);
  list->SetShellTreeView(folders);
  folders->SetPath(tree.Path("home/Documents/sub"));
  EXPECT_EQ(combo->GetPath(), tree.Path("home/Documents/sub"));
  EXPECT_EQ(list->GetPath(), tree.Path("home/Documents/sub"));
  list->SetPath(tree.Path("home/Videos"));
  EXPECT_EQ(combo->GetPath(), tree.Path("home/Videos"));
  EXPECT_EQ(folders->GetPath(), tree.Path("home/Videos"));
  combo->SetItemIndex(3);  // Documents
  EXPECT_EQ(folders->GetPath(), tree.Path("home/Documents"));
  EXPECT_EQ(list->GetPath(), tree.Path("home/Documents"));
  // While the list is open, moving the selection moves nothing else.
  combo->DropDown();
  Pump();
  ASSERT_TRUE(combo->IsPopupVisible());
  combo->SetItemIndex(4);
  EXPECT_EQ(folders->GetPath(), tree.Path("home/Documents"));
  EXPECT_EQ(list->GetPath(), tree.Path("home/Documents"));
  combo->CloseUp(false);
  Pump();
}

// Moving a link leaves no partner pointing back at a view that no longer links to it, and a view
// freed is forgotten by whoever still links to it.
TEST_F(ShellCombos, ALinkMovedToAnotherViewLeavesTheFirstAndFreedViewsAreForgotten) {
  auto addTree = [this](int left) {
    auto* folders = new TspSkinDirTreeView(Form());
    folders->SetParent(Form());
    folders->SetBoundsRect(TRect{left, 40, left + 150, 400});
    folders->HandleNeeded();
    return folders;
  };
  TspSkinDirTreeView* first = addTree(10);
  TspSkinDirTreeView* second = addTree(170);
  auto* list = Add<TspSkinFileListView>(TRect{330, 40, 600, 400});
  list->HandleNeeded();
  auto* combo = AddCombo();
  const auto* asLink = static_cast<TspShellViewLink*>(combo);

  combo->SetShellTreeView(first);
  combo->SetShellListView(list);
  EXPECT_EQ(first->ShellComboBox(), asLink);
  EXPECT_EQ(list->ShellComboBox(), asLink);
  combo->SetShellTreeView(second);
  EXPECT_EQ(first->ShellComboBox(), nullptr);
  EXPECT_EQ(second->ShellComboBox(), asLink);
  EXPECT_EQ(combo->ShellTreeView(), second);

  // From the tree's side through the link interface: the combo follows, and the list too.
  list->SetShellTreeView(first);
  EXPECT_EQ(first->ShellListView(), static_cast<TspShellViewLink*>(list));
  list->SetShellTreeView(second);
  EXPECT_EQ(first->ShellListView(), nullptr);
  EXPECT_EQ(second->ShellListView(), static_cast<TspShellViewLink*>(list));

  delete first;
  EXPECT_EQ(combo->ShellTreeView(), second);
  EXPECT_EQ(list->ShellTreeView(), second);
  delete second;
  EXPECT_EQ(combo->ShellTreeView(), nullptr);
  EXPECT_EQ(list->ShellTreeView(), nullptr);
  combo->SetShellListView(nullptr);
  EXPECT_EQ(list->ShellComboBox(), nullptr);
  delete list;
  EXPECT_EQ(combo->ShellListView(), nullptr);
}

// A tree lets go only of a link that still points at it: a combo or list taken over by a second
// tree keeps that tree when the first one drops it.
TEST_F(ShellCombos, ATreeDroppingAViewThatAnotherTreeTookLeavesTheOtherTreesLink) {
  auto* first = Add<TspSkinDirTreeView>(TRect{10, 40, 160, 400});
  auto* second = Add<TspSkinDirTreeView>(TRect{170, 40, 320, 400});
  auto* list = Add<TspSkinFileListView>(TRect{330, 40, 600, 400});
  first->HandleNeeded();
  second->HandleNeeded();
  list->HandleNeeded();
  auto* combo = AddCombo();

  first->SetShellComboBox(combo);
  first->SetShellListView(list);
  second->SetShellComboBox(combo);
  second->SetShellListView(list);
  ASSERT_EQ(combo->ShellTreeView(), second);
  ASSERT_EQ(list->ShellTreeView(), second);
  first->SetShellComboBox(nullptr);
  first->SetShellListView(nullptr);
  EXPECT_EQ(combo->ShellTreeView(), second);
  EXPECT_EQ(list->ShellTreeView(), second);
  EXPECT_EQ(second->ShellComboBox(), static_cast<TspShellViewLink*>(combo));
  EXPECT_EQ(second->ShellListView(), static_cast<TspShellViewLink*>(list));

  // The same from the list's side: a combo that another list took keeps it.
  auto* other = Add<TspSkinFileListView>(TRect{10, 410, 300, 600});
  other->HandleNeeded();
  list->SetShellComboBox(combo);
  other->SetShellComboBox(combo);
  ASSERT_EQ(combo->ShellListView(), other);
  list->SetShellComboBox(nullptr);
  EXPECT_EQ(combo->ShellListView(), other);
}

TEST_F(ShellCombos, TheDialogSkinResolves) {
  TspSkinData dialog(nullptr);
  ASSERT_TRUE(dialog.LoadFromFile(kDialogSkin.string()));
  auto* combo = AddCombo();
  combo->SetSkinData(&dialog);
  skintest::ExpectSkinnedControlsResolve(Form());
  combo->SetSkinData(nullptr);
}

}  // namespace shellcombotest
