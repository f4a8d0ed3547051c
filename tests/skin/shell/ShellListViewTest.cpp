// The skinned file list over a temporary home on the headless host: masks, column sorting, the
// report's columns, type-ahead, refreshing, navigation, multi-selection, renaming, the context
// menu and the link with the folder tree.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "ShellTestSupport.h"
#include "host/HeadlessInput.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/ShellChangeNotifier.h"
#include "skin/shell/ShellListView.h"
#include "skintest/ControlTest.h"
#include "skintest/SkinnedControlsCheck.h"
#include "vcl/Strings.h"
#include "vcl/Thread.h"
#include "win32/LauncherService.h"
#include "win32/ListView.h"
#include "win32/ServiceSlot.h"

namespace shelllisttest {

// The skin is looked up beside the running executable, so the tests load it whatever the working
// directory is. The path is worked out during static initialisation, before a test body runs.
const std::filesystem::path kDialogSkin =
    std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";

// The list's own calls, for driving them as the window would.
class ProbeList : public TspSkinFileListView {
 public:
  using TspSkinFileListView::ColClick;
  using TspSkinFileListView::OwnerDataFind;
  explicit ProbeList(TComponent* owner) : TspSkinFileListView(owner) {}
};

// The fixture's folder gives every test the same six entries in name order, folders first: 0
// folder.avi, 1 sub, 2 a.log, 3 b.txt, 4 c.avi, 5 zeta.txt. The bare indices in the tests below
// rest on that order, so a new entry here shifts them.
class ShellListViews : public skintest::ControlTest {
 protected:
  // The base set-up runs first because the input driver is built on its host. The four files have
  // different sizes (1, 2, 3000 and 5000 bytes) so that a sort by size has no ties, and folder.avi
  // bears a file's extension to show that folders are told apart by kind, not by name.
  void SetUp() override {
    skintest::ControlTest::SetUp();
    input_ = std::make_unique<platform::host::HeadlessInput>(host());
    tree.Write("home/Documents/b.txt", "bb");
    tree.Write("home/Documents/a.log", "a");
    tree.Write("home/Documents/c.avi", std::string(5000, 'c'));
    tree.Write("home/Documents/zeta.txt", std::string(3000, 'z'));
    tree.MakeFolder("home/Documents/folder.avi");
    tree.MakeFolder("home/Documents/sub");
  }
  // The input driver goes before the base tear-down because it was built on the base's host. The
  // last check catches a test that leaves the process in another working directory.
  void TearDown() override {
    input_.reset();
    skintest::ControlTest::TearDown();
    EXPECT_EQ(std::filesystem::current_path(), tree.StartDirectory());
  }

  // The window is made before the path is set, so the folder is listed into a live control. Report
  // style is the default because the column tests need its columns. The form owns the list, and
  // the tests only borrow the pointer.
  ProbeList* AddList(TViewStyle style = vsReport) {
    auto* list = new ProbeList(Form());
    list->SetParent(Form());
    list->SetBoundsRect(TRect{10, 10, 500, 400});
    list->SetViewStyle(style);
    list->HandleNeeded();
    list->SetPath(tree.Path("home/Documents"));
    Pump();
    return list;
  }
  // Reads the list's own folder entries, not the window's items, so it shows the order of the data
  // even if the window was not painted.
  static std::vector<std::string> Names(TspCustomShellListView* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->FolderCount(); ++i) names.push_back(list->GetFolder(i)->DisplayName());
    return names;
  }
  // The middle of item `index` on the screen.
  POINT ItemPoint(TspCustomShellListView* list, int index) {
    RECT r{};
    // The message reads the wanted part of the item from the left field and then overwrites the
    // whole rectangle, so this must be set before sending.
    r.left = LVIR_LABEL;
    SendMessage(list->Handle(), LVM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    // Five pixels in from the label's left edge hits even a very short name, where the middle of a
    // wide label could miss the text.
    POINT at{r.left + 5, (r.top + r.bottom) / 2};
    ClientToScreen(list->Handle(), &at);
    return at;
  }
  platform::host::HeadlessInput& input() { return *input_; }

  // Declared before the unit object, so it is destroyed after it.
  shelltest::ShellTree tree;
  ShellControlsUnit unit;

 private:
  std::unique_ptr<platform::host::HeadlessInput> input_;
};

TEST_F(ShellListViews, AMaskListsOnlyItsFilesAndEveryFolder) {
  auto* list = AddList();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"folder.avi", "sub", "a.log", "b.txt", "c.avi", "zeta.txt"}));
  // Folders pass whatever the mask says: folder.avi stays although it matches neither pattern,
  // while c.avi drops out and five names remain.
  list->SetMask("*.txt;*.log");
  EXPECT_EQ(Names(list), (std::vector<std::string>{"folder.avi", "sub", "a.log", "b.txt", "zeta.txt"}));
  // The upper-case pattern still finds b.txt and zeta.txt, so case is ignored, and the bar ends
  // the first pattern. The second one adds nothing, as no file is called nodot.
  list->SetMask("*.TXT|nodot");
  EXPECT_EQ(Names(list), (std::vector<std::string>{"folder.avi", "sub", "b.txt", "zeta.txt"}));
  // The window's item count must follow the filtered data: two folders and two files.
  EXPECT_EQ(list->Items()->Count(), 4);
}

TEST_F(ShellListViews, ColumnClicksSortAndASecondClickReverses) {
  auto* list = AddList();
  ASSERT_EQ(list->Columns()->Count(), 4);
  // Column 1 is the size. Folders stay in front, then the files go 1, 2, 3000, 5000 bytes, which
  // puts zeta.txt before c.avi.
  list->ColClick(list->Columns()->Items(1));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"folder.avi", "sub", "a.log", "b.txt", "zeta.txt", "c.avi"}));
  // The same column again turns the whole order round, folders included, so they end up last and
  // swapped.
  list->ColClick(list->Columns()->Items(1));
  EXPECT_TRUE(list->SortDescending());
  EXPECT_EQ(Names(list), (std::vector<std::string>{"c.avi", "zeta.txt", "b.txt", "a.log", "sub", "folder.avi"}));
  // Another column starts ascending again instead of inheriting the reversed direction. By type,
  // c.avi leads the files, and b.txt and zeta.txt, which share an extension, come out in name
  // order.
  list->ColClick(list->Columns()->Items(2));
  EXPECT_FALSE(list->SortDescending());
  EXPECT_EQ(list->SortColumn(), 2);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"folder.avi", "sub", "c.avi", "a.log", "b.txt", "zeta.txt"}));
}

TEST_F(ShellListViews, TheReportShowsTheShellsFourColumns) {
  auto* list = AddList();
  std::vector<std::string> captions;
  for (int i = 0; i < list->Columns()->Count(); ++i) captions.push_back(list->Columns()->Items(i)->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"Name", "Size", "Type", "Modified"}));
  const int index = 4;  // c.avi
  TListItem* item = list->Items()->Item(index);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->Caption(), "c.avi");
  // The caption is column 0, so the three sub-items are columns 1 to 3 and Strings(0) is the size.
  ASSERT_EQ(item->SubItems()->Count(), 3);
  // 5000 bytes are about 4.9 KB, so the size is not cut down to 4.
  EXPECT_EQ(item->SubItems()->Strings(0), "5 KB");
  EXPECT_EQ(item->SubItems()->Strings(1), "AVI file");
  // The time depends on when the test runs, so only its presence is checked.
  EXPECT_FALSE(item->SubItems()->Strings(2).empty());
  // Item 0 is folder.avi: its type comes from being a folder, not from its extension.
  EXPECT_EQ(list->Items()->Item(0)->SubItems()->Strings(1), "Folder");
}

TEST_F(ShellListViews, TypeAheadFromTheFirstItemReachesTheLast) {
  auto* list = AddList();
  // The search starts at 0, ignores case and must include the final index, 5, in its scan.
  EXPECT_EQ(list->OwnerDataFind(ifPartialString, "ZE", TPoint{}, nullptr, 0, sdAll, true), 5);
  // From item 3 without wrapping only b.txt, c.avi and zeta.txt are tried; sub sits at 1, before
  // the start. With wrapping, the next call finds it.
  EXPECT_EQ(list->OwnerDataFind(ifPartialString, "su", TPoint{}, nullptr, 3, sdAll, false), -1);
  EXPECT_EQ(list->OwnerDataFind(ifPartialString, "su", TPoint{}, nullptr, 3, sdAll, true), 1);
  // A search by data is not a text search, so it finds nothing even though the text would match
  // sub.
  EXPECT_EQ(list->OwnerDataFind(ifData, "su", TPoint{}, nullptr, 0, sdAll, true), -1);
}

TEST_F(ShellListViews, RefreshKeepsTheSelectionOnTheLastItem) {
  auto* list = AddList();
  list->SetItemIndex(5);
  tree.Write("home/Documents/0new.txt", "n");
  // The selection is kept by position, not by file. With 0new.txt sorted in at 2, index 5 now
  // stands for c.avi where it stood for zeta.txt before.
  list->Refresh();
  EXPECT_EQ(list->FolderCount(), 7);
  EXPECT_EQ(list->ItemIndex(), 5);
  std::filesystem::remove(tree.Path("home/Documents/0new.txt"));
  std::filesystem::remove(tree.Path("home/Documents/a.log"));
  // The two files are already gone from the disk, but the list still holds seven entries, so 5 can
  // be selected. The refresh leaves five entries, 0 to 4, and the selection has to be dropped.
  list->SetItemIndex(5);
  list->Refresh();
  EXPECT_EQ(list->ItemIndex(), -1) << "the old last index is past the end";
}

// Runs the GUI thread's Synchronize calls until `done` holds, for at most ten seconds.
bool PumpUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < end) {
    // The worker's calls run only inside this one; the short sleep after it gives the worker time
    // to produce the next.
    TThread::CheckSynchronize();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The condition is tested once more, so one that came true during the last sleep still counts. A
  // condition with side effects therefore runs one extra time.
  return done();
}

TEST_F(ShellListViews, AutoRefreshReadsTheShownFolderAgainAndFollowsItWhenItMoves) {
  auto* list = AddList();
  list->SetAutoRefresh(true);
  ASSERT_TRUE(list->ChangeWatcher());
  EXPECT_EQ(list->ChangeWatcher()->Root(), tree.Path("home/Documents"));
  TspShellChangeThread* thread = list->ChangeWatcher()->Thread();
  // A file written before the worker watches could go unnoticed, so the test waits for it first.
  ASSERT_TRUE(PumpUntil([&] { return thread->Watching(); }));
  tree.Write("home/Documents/0new.txt", "n");
  // Six entries and the new one make seven, with no call to Refresh.
  EXPECT_TRUE(PumpUntil([&] { return list->FolderCount() == 7; }));
  list->SetPath(tree.Path("home/Documents/sub"));
  EXPECT_EQ(list->ChangeWatcher()->Thread(), thread) << "the running worker takes the new folder";
  EXPECT_EQ(list->ChangeWatcher()->Root(), tree.Path("home/Documents/sub"));
  // The worker takes the folder when its wait returns; files keep coming until one is listed.
  int n = 0;
  EXPECT_TRUE(PumpUntil([&] {
    // A new name on each poll makes every write a new entry in the folder.
    tree.Write("home/Documents/sub/f" + std::to_string(n++), "x");
    return list->FolderCount() > 0;
  }));
  list->SetAutoRefresh(false);
  EXPECT_FALSE(list->ChangeWatcher());
}

TEST_F(ShellListViews, DoubleClickOnAFolderOpensItAndBackspaceGoesUp) {
  auto* list = AddList();
  std::vector<std::string> paths;
  // The handler asks the list for its path, so the new path must already be in place when the
  // event fires.
  list->OnPathChange = [&](TObject*) { paths.push_back(list->GetPath()); };
  list->SetItemIndex(1);
  input().DoubleClick(ItemPoint(list, 1));
  Pump();
  // One double click gives exactly one change. The opened folder is empty, hence the zero below.
  EXPECT_EQ(paths, (std::vector<std::string>{tree.Path("home/Documents/sub")}));
  EXPECT_EQ(list->FolderCount(), 0);
  // Keys go to the focused window, so the list needs the focus before Backspace can mean "go up".
  list->SetFocus();
  input().Key(VK_BACK);
  Pump();
  EXPECT_EQ(list->GetPath(), tree.Path("home/Documents"));
  EXPECT_EQ(paths.size(), 2u);
}

TEST_F(ShellListViews, BackspaceWhileRenamingEditsTheText) {
  auto* list = AddList();
  list->SetItemIndex(3);
  list->SetFocus();
  list->EditText();
  ASSERT_TRUE(list->IsEditing());
  // The list view hands out its edit box only while a label is being edited; otherwise this is
  // null.
  HWND edit = reinterpret_cast<HWND>(SendMessage(list->Handle(), LVM_GETEDITCONTROL, 0, 0));
  ASSERT_TRUE(edit);
  // End puts the caret behind the last letter, so that Backspace takes one character and b.txt
  // becomes b.tx.
  input().Key(VK_END);
  input().Key(VK_BACK);
  Pump();
  // The key that goes up a folder in the list must not do so while the edit box has the focus.
  EXPECT_EQ(list->GetPath(), tree.Path("home/Documents"));
  char text[64] = {};
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "b.tx");
  // Return accepts the text, which has to reach both the file on disk and the entry at index 3.
  input().Key(VK_RETURN);
  Pump();
  EXPECT_TRUE(std::filesystem::exists(tree.Path("home/Documents/b.tx")));
  EXPECT_EQ(list->GetFolder(3)->DisplayName(), "b.tx");
}

TEST_F(ShellListViews, SelectedFilesInListOrderWithoutFolders) {
  auto* list = AddList();
  list->SetMultiSelect(true);
  // Selected out of order on purpose: the result comes in list order, 3 before 5, and index 0 is
  // left out because folder.avi is a folder.
  for (int index : {5, 0, 3}) list->Items()->Item(index)->SetSelected(true);
  TStringList files;
  list->GetSelectedFiles(&files);
  ASSERT_EQ(files.Count(), 2);
  EXPECT_EQ(files.Strings(0), tree.Path("home/Documents/b.txt"));
  EXPECT_EQ(files.Strings(1), tree.Path("home/Documents/zeta.txt"));
}

TEST_F(ShellListViews, TheTreeAndTheListFollowEachOther) {
  tree.MakeFolder("home/Documents/sub/deeper");
  auto* folders = new TspSkinDirTreeView(Form());
  folders->SetParent(Form());
  folders->SetBoundsRect(TRect{510, 10, 700, 400});
  folders->HandleNeeded();
  auto* list = AddList();
  // Setting the link on the list also sets the tree's end of it. The tree holds the list through
  // its link base class, hence the cast in the comparison.
  list->SetShellTreeView(folders);
  EXPECT_EQ(folders->ShellListView(), static_cast<TspShellViewLink*>(list));
  // First the tree leads and the list follows; further down the list leads and the tree follows.
  folders->SetPath(tree.Path("home/Documents/sub"));
  EXPECT_EQ(list->GetPath(), tree.Path("home/Documents/sub"));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"deeper"}));
  list->SetPath(tree.Path("home/Videos"));
  EXPECT_EQ(folders->GetPath(), tree.Path("home/Videos"));
  // The list must forget the deleted tree, or the path change that follows would reach a destroyed
  // object.
  delete folders;
  EXPECT_EQ(list->ShellTreeView(), nullptr);
  list->SetPath(tree.Path("home/Documents"));
}

TEST_F(ShellListViews, ARootThatResolvesToNothingKeepsTheList) {
  auto* list = AddList();
  // A failed root or path change throws and leaves the old state whole: same path, same six
  // entries.
  EXPECT_THROW(list->SetRoot("rfFonts"), Exception);
  EXPECT_EQ(list->GetPath(), tree.Path("home/Documents"));
  EXPECT_EQ(list->FolderCount(), 6);
  EXPECT_THROW(list->SetPath(tree.Path("home/gone")), EInvalidPath);
  EXPECT_EQ(list->GetPath(), tree.Path("home/Documents"));
}

TEST_F(ShellListViews, TheDialogSkinResolves) {
  TspSkinData dialog(nullptr);
  ASSERT_TRUE(dialog.LoadFromFile(kDialogSkin.string()));
  auto* list = AddList();
  list->SetSkinData(&dialog);
  skintest::ExpectSkinnedControlsResolve(Form());
  // The list belongs to the form and outlives this local skin, so it lets go of the skin before
  // the skin is destroyed.
  list->SetSkinData(nullptr);
}

TEST_F(ShellListViews, TheContextMenuRefreshesTheListWhenItCloses) {
  TspSkinData dialog(nullptr);
  ASSERT_TRUE(dialog.LoadFromFile(kDialogSkin.string()));
  auto* skinned = new TspSkinnedForm(Form());
  skinned->SetSkinData(&dialog);
  // Takes the launcher's place for this scope, so that choosing Open leaves a record to compare.
  platform::ScopedService<platform::RecordingLauncher> launcher;
  auto* list = AddList();
  list->SetItemIndex(4);
  // The first pass dismisses the menu with Escape, the second picks Open; the list must be read
  // again after both.
  for (bool choose : {false, true}) {
    SCOPED_TRACE(choose);
    input().Click(ItemPoint(list, 4), platform::host::HeadlessInput::Button::Right);
    Pump();
    ASSERT_EQ(skinned->SkinMenu()->Count(), 1);
    TspSkinPopupWindow* window = skinned->SkinMenu()->Window(0);
    ASSERT_EQ(window->ItemCount(), 2);
    EXPECT_EQ(window->Item(0)->MenuItem()->Caption(), "&Open");
    EXPECT_EQ(window->Item(1)->MenuItem()->Caption(), "Rena&me");
    const std::string added = choose ? "home/Documents/1.txt" : "home/Documents/0.txt";
    tree.Write(added, "x");
    // The file already exists, but the list has not been read since, so this is still the old
    // count: 6 in the first pass, 7 in the second.
    const int before = list->FolderCount();
    if (choose) {
      const TRect r = window->Item(0)->ObjectRect;
      // The item's rectangle is relative to the popup window, so the window's screen position is
      // added to reach a screen point.
      const POINT at{window->ShowPosition().x + (r.left + r.right) / 2, window->ShowPosition().y + (r.top + r.bottom) / 2};
      input().MoveMouse(at);
      host().AdvanceTime(50);
      input().Click(at);
    } else {
      input().Key(VK_ESCAPE);
    }
    Pump();
    EXPECT_EQ(skinned->SkinMenu()->Count(), 0);
    EXPECT_EQ(list->FolderCount(), before + 1) << "listed again";
  }
  // Only the second pass launches. The file itself is not compared, because index 4 is c.avi in
  // the first pass and b.txt once 0.txt has been listed.
  EXPECT_EQ(launcher->opened.size(), 1u);
  EXPECT_EQ(launcher->openedIn, (std::vector<std::string>{tree.Path("home/Documents")}));
}

}  // namespace shelllisttest
