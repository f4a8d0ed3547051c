// The skinned folder tree over a temporary home on the headless host: root building, lazy filling,
// paths, refreshing, the add-folder veto, images, archives opened instead of expanded, renaming
// and the context menu on a skinned form.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "ShellTestSupport.h"
#include "host/HeadlessInput.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/ShellChangeNotifier.h"
#include "skin/shell/ShellTreeView.h"
#include "vcl/Forms.h"
#include "skintest/ControlTest.h"
#include "skintest/SkinnedControlsCheck.h"
#include "vcl/Thread.h"
#include "win32/LauncherService.h"
#include "win32/ServiceSlot.h"
#include "win32/TreeView.h"

namespace shelltreetest {

// Needed only by the skin test and the menu tests; the other trees run without a skin.
const std::filesystem::path kDialogSkin =
    std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";

// Lists the direct children that exist as nodes now and expands nothing. A null node gives an
// empty list, so a missing parent shows up as a failed comparison instead of a crash.
std::vector<std::string> ChildTexts(TTreeNode* node) {
  std::vector<std::string> texts;
  for (TTreeNode* child = node ? node->GetFirstChild() : nullptr; child; child = child->GetNextSibling())
    texts.push_back(child->Text());
  return texts;
}

// The match is exact, case included, and the first one wins. A null node gives null, which lets
// calls be nested without a check between them.
TTreeNode* ChildNamed(TTreeNode* node, const std::string& text) {
  for (TTreeNode* child = node ? node->GetFirstChild() : nullptr; child; child = child->GetNextSibling())
    if (child->Text() == text) return child;
  return nullptr;
}

// Unlike a fixed file set, each test makes the folders it needs, before the tree reads them. The
// temporary home already brings Desktop, Documents and Videos.
class ShellTreeViews : public skintest::ControlTest {
 protected:
  void SetUp() override {
    skintest::ControlTest::SetUp();
    input_ = std::make_unique<platform::host::HeadlessInput>(host());
  }
  // The input driver was built on the base's host and so has to go first.
  void TearDown() override {
    input_.reset();
    skintest::ControlTest::TearDown();
    EXPECT_EQ(std::filesystem::current_path(), tree.StartDirectory());
  }

  // The object types are set before the control has a parent or a window, so the first filling
  // already uses them. The form owns the view, yet a test may delete it earlier.
  TspSkinDirTreeView* AddTree(TShellObjectTypes types = {TShellObjectType::otFolders}) {
    auto* view = new TspSkinDirTreeView(Form());
    view->SetObjectTypes(types);
    view->SetParent(Form());
    view->SetBoundsRect(TRect{10, 10, 300, 400});
    view->HandleNeeded();
    Pump();
    return view;
  }
  // The root's own node; the shell's places are its children.
  TTreeNode* Top(TspSkinDirTreeView* view) { return view->Items()->GetFirstNode(); }
  // Null when the root lists no child with that text.
  TTreeNode* HomeNode(TspSkinDirTreeView* view) { return ChildNamed(Top(view), "Home"); }
  platform::host::HeadlessInput& input() { return *input_; }

  shelltest::ShellTree tree;
  ShellControlsUnit unit;

 private:
  std::unique_ptr<platform::host::HeadlessInput> input_;
};

TEST_F(ShellTreeViews, TheDesktopRootShowsOneExpandedSelectedTopNode) {
  auto* view = AddTree();
  ASSERT_EQ(view->Items()->GetFirstNode()->GetNextSibling(), nullptr);
  TTreeNode* top = Top(view);
  EXPECT_EQ(top->Text(), "Desktop");
  EXPECT_TRUE(top->Expanded());
  EXPECT_TRUE(top->Selected());
  // The shell's own order, not the alphabet: the personal folders come first and Computer closes
  // the list.
  EXPECT_EQ(ChildTexts(top), (std::vector<std::string>{"Home", "Desktop", "Documents", "Videos", "Computer"}));
  // The top node stands for a real directory, the Desktop folder in the temporary home.
  EXPECT_EQ(view->GetPath(), tree.Home() + "/Desktop");
  EXPECT_FALSE(view->ShowRoot());
  EXPECT_TRUE(view->RightClickSelect);
}

TEST_F(ShellTreeViews, SelectionPathsAndTheSameRootInOtherCase) {
  auto* view = AddTree();
  TTreeNode* computer = ChildNamed(Top(view), "Computer");
  ASSERT_TRUE(computer);
  view->SetSelected(computer);
  // Computer has no directory behind it, so its path is just its name.
  EXPECT_EQ(view->SelectedFolder()->PathName(), "Computer");
  // Children are filled in on expansion; false keeps it to this one level.
  computer->Expand(false);
  EXPECT_EQ(ChildTexts(computer).size(), 2u);  // "/" and the test's disk
  // Without a selection the folder is null and the path empty, and neither call throws.
  view->SetSelected(nullptr);
  EXPECT_EQ(view->SelectedFolder(), nullptr);
  EXPECT_EQ(view->GetPath(), "");
  TTreeNode* before = Top(view);
  // The same root in other letters counts as no change: the stored spelling stays and the top node
  // is still the same object.
  view->SetRoot("RFDESKTOP");
  EXPECT_EQ(view->Root(), "rfDesktop");
  EXPECT_EQ(Top(view), before);
}

TEST_F(ShellTreeViews, ARootThatResolvesToNothingRaisesAndKeepsThePreviousOne) {
  auto* view = AddTree();
  view->SetRoot(tree.Path("home/Documents"));
  EXPECT_EQ(Top(view)->Text(), "Documents");
  // Caught by hand because the message is compared as well as the type.
  try {
    view->SetRoot("rfFonts");
    ADD_FAILURE() << "rfFonts resolved";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message, "Error setting path: \"rfFonts\"");
  }
  // The root text, the top node and the selection must all still be those of the last root that
  // worked.
  EXPECT_EQ(view->Root(), tree.Path("home/Documents"));
  ASSERT_TRUE(Top(view));
  EXPECT_EQ(view->SelectedFolder()->PathName(), tree.Path("home/Documents"));
}

TEST_F(ShellTreeViews, AFolderOfFilesHasAButtonOnlyWhenFilesAreListed) {
  // The folder holds one file and no subfolder, so whether it has children depends only on the
  // listed types.
  tree.Write("home/Documents/files/a.txt", "a");
  for (bool withFiles : {false, true}) {
    SCOPED_TRACE(withFiles);
    TShellObjectTypes types{TShellObjectType::otFolders};
    if (withFiles) types.Include(TShellObjectType::otNonFolders);
    auto* view = AddTree(types);
    view->SetPath(tree.Path("home/Documents"));
    TTreeNode* files = ChildNamed(view->Selected(), "files");
    ASSERT_TRUE(files);
    // Folders only: nothing to expand, no button. With files listed, a.txt counts and the button
    // appears.
    EXPECT_EQ(files->HasChildren(), withFiles);
    // Deleted so that the next pass starts with a fresh view in the same place.
    delete view;
  }
}

TEST_F(ShellTreeViews, AnAddFolderVetoRemovesExactlyThatNode) {
  auto* view = AddTree();
  std::vector<std::string> offered;
  // The view was filled before this handler was set, so nothing has been offered yet.
  view->OnAddFolder = [&](TObject*, TspShellFolder* folder, bool& canAdd) {
    offered.push_back(folder->DisplayName());
    canAdd = folder->DisplayName() != "Videos";
  };
  // Setting the current root again would change nothing, so the test goes to another root and back
  // to make the tree fill afresh.
  view->SetRoot("rfMyComputer");
  view->SetRoot("rfDesktop");
  EXPECT_EQ(ChildTexts(Top(view)), (std::vector<std::string>{"Home", "Desktop", "Documents", "Computer"}));
  // Two entries from Computer, then five from the desktop. Videos is offered like the rest and
  // removed only by the answer; the two root nodes themselves are not offered.
  EXPECT_EQ(offered, (std::vector<std::string>{"/", "disk", "Home", "Desktop", "Documents", "Videos", "Computer"}));
}

TEST_F(ShellTreeViews, SetPathExpandsTheAncestorsAndSelects) {
  tree.MakeFolder("home/Documents/one/two/three/four");
  // Forty folders, a100 to a139, sort before "one" and push it below the edge of a view 400 pixels
  // high, so the selection has to scroll.
  for (int i = 0; i < 40; ++i) tree.MakeFolder("home/Documents/a" + std::to_string(100 + i));
  auto* view = AddTree();
  std::vector<std::string> changes;
  view->OnChange = [&](TObject*, TTreeNode*) { changes.push_back(view->GetPath()); };
  view->SetPath(tree.Path("home/Documents/one/two/three/four"));
  // Only the last change is compared: how many come on the way there is left open.
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), tree.Path("home/Documents/one/two/three/four"));
  ASSERT_TRUE(view->Selected());
  EXPECT_EQ(view->Selected()->Text(), "four");
  // Counted from the top: Desktop 0, Documents 1, one 2, two 3, three 4, four 5.
  EXPECT_EQ(view->Selected()->Level(), 5);
  EXPECT_EQ(view->GetPath(), tree.Path("home/Documents/one/two/three/four"));
  for (TTreeNode* node = view->Selected()->Parent(); node; node = node->Parent()) EXPECT_TRUE(node->Expanded());
  const TRect shown = view->Selected()->DisplayRect(false);
  EXPECT_LT(shown.top, shown.bottom) << "scrolled into view";
  EXPECT_LE(shown.bottom, view->ClientHeight());
  // A path that does not exist throws and must not move the selection made above.
  EXPECT_THROW(view->SetPath(tree.Path("home/missing")), EInvalidPath);
  EXPECT_EQ(view->Selected()->Text(), "four");
}

TEST_F(ShellTreeViews, RefreshKeepsExpansionAndSelection) {
  tree.MakeFolder("home/Documents/keep/inner");
  tree.MakeFolder("home/Documents/gone");
  auto* view = AddTree();
  view->SetPath(tree.Path("home/Documents/keep/inner"));
  TTreeNode* documents = ChildNamed(Top(view), "Documents");
  ASSERT_TRUE(documents);
  std::filesystem::remove(tree.Path("home/Documents/gone"));
  tree.MakeFolder("home/Documents/added");
  // One folder was removed and one added on disk behind the tree's back; only this call makes the
  // tree look again.
  view->Refresh(documents);
  // Looked up again because a refresh may replace nodes, and the old pointer could then dangle.
  documents = ChildNamed(Top(view), "Documents");
  ASSERT_TRUE(documents);
  EXPECT_EQ(ChildTexts(documents), (std::vector<std::string>{"added", "keep"}));
  EXPECT_TRUE(documents->Expanded());
  // The expansion is restored below the refreshed node too, or the selected inner folder could not
  // show.
  EXPECT_TRUE(ChildNamed(documents, "keep")->Expanded());
  ASSERT_TRUE(view->Selected());
  EXPECT_EQ(view->GetPath(), tree.Path("home/Documents/keep/inner"));
}

TEST_F(ShellTreeViews, TypedNamesWithSignsSelectTheirFolders) {
  // The names come in pairs where one is the start of the other, so the typed sign alone decides
  // which folder is meant.
  for (const char* name : {"clips", "clips-2020", "my", "my-clips"}) tree.MakeFolder(std::string("home/Documents/") + name);
  auto* view = AddTree();
  struct Case {
    const char* typed;
    const char* folder;
  };
  // For "clips-" the letters alone already fit clips; the sign must count as part of the word and
  // move the selection on to clips-2020.
  const Case cases[] = {{"clips-", "clips-2020"}, {"my-", "my-clips"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    view->SetPath(tree.Path("home/Documents"));
    // The search runs over visible nodes, so the children have to be shown before typing.
    view->Selected()->Expand(false);
    view->SetFocus();
    Pump();
    input().Type(c.typed);
    Pump();
    EXPECT_EQ(view->GetPath(), tree.Path(std::string("home/Documents/") + c.folder));
    // Letters typed a moment later start a new word.
    clock().Advance(2000);
  }
}

TEST_F(ShellTreeViews, AutoRefreshShowsAFolderMadeAfterTheTreeWasFilled) {
  tree.MakeFolder("home/Documents/keep");
  auto* view = AddTree();
  view->SetPath(tree.Path("home/Documents"));
  view->SetAutoRefresh(true);
  ASSERT_TRUE(view->ChangeWatcher());
  // The watcher follows the selected folder, not the tree's root, and only its direct contents.
  EXPECT_EQ(view->ChangeWatcher()->Root(), tree.Path("home/Documents"));
  EXPECT_FALSE(view->ChangeWatcher()->WatchSubTree());
  // The worker reports through Synchronize, which the GUI thread runs; ten seconds at most.
  const auto until = [](const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
      TThread::CheckSynchronize();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  };
  // The worker must be watching before the folder is made, or the change could be missed.
  ASSERT_TRUE(until([&] { return view->ChangeWatcher()->Thread()->Watching(); }));
  tree.MakeFolder("home/Documents/added");
  // Both nodes are looked up on every poll, as a refresh may replace them between two polls, and
  // the first half covers a moment when Documents is absent.
  EXPECT_TRUE(until([&] { return ChildNamed(Top(view), "Documents") && ChildNamed(ChildNamed(Top(view), "Documents"), "added"); }));
  // The refresh started by the worker must keep the selection where it was.
  EXPECT_EQ(view->GetPath(), tree.Path("home/Documents"));
  view->SetAutoRefresh(false);
  EXPECT_FALSE(view->ChangeWatcher());
}

TEST_F(ShellTreeViews, TheImageListGuardKeepsTheShellList) {
  auto* view = AddTree();
  // This list belongs to the shell and is shared by the views, so a view may show it but must not
  // destroy it.
  HIMAGELIST shell = platform::shell::SystemImageList(false);
  EXPECT_EQ(TreeView_GetImageList(view->Handle(), TVSIL_NORMAL), shell);
  HIMAGELIST other = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
  // Sent straight to the window, past the view's own methods; the view must still end up with the
  // shell's list.
  TreeView_SetImageList(view->Handle(), other, TVSIL_NORMAL);
  EXPECT_EQ(TreeView_GetImageList(view->Handle(), TVSIL_NORMAL), shell);
  // With shell images off the window has no list at all; the foreign one from above does not come
  // back.
  view->SetUseShellImages(false);
  EXPECT_EQ(TreeView_GetImageList(view->Handle(), TVSIL_NORMAL), nullptr);
  // The view goes before the foreign list is destroyed.
  delete view;
  ImageList_Destroy(other);
  // The count can be read only while the list is alive, so this shows that it survived the view. A
  // new tree then still takes its folder icon from it.
  EXPECT_EQ(ImageList_GetImageCount(shell), 7) << "no view destroys the shell's list";
  EXPECT_EQ(Top(AddTree())->ImageIndex(), int(platform::shell::ShellIcon::Folder));
}

TEST_F(ShellTreeViews, AnArchiveNamedFolderIsOpenedInsteadOfExpanded) {
  // A real directory with a subfolder inside: by its contents it could be expanded, and only the
  // name makes it an archive.
  tree.MakeFolder("home/Documents/a.zip/sub");
  platform::ScopedService<platform::RecordingLauncher> launcher;
  auto* view = AddTree();
  view->SetPath(tree.Path("home/Documents"));
  TTreeNode* archive = ChildNamed(view->Selected(), "a.zip");
  ASSERT_TRUE(archive);
  archive->Expand(false);
  // The expansion turns into a launch, so no children are added and the button goes away too.
  EXPECT_EQ(archive->Count(), 0);
  EXPECT_FALSE(archive->HasChildren());
  EXPECT_EQ(launcher->opened, (std::vector<std::string>{tree.Path("home/Documents/a.zip")}));
  // The launch runs in the folder that holds the archive, not in the archive.
  EXPECT_EQ(launcher->openedIn, (std::vector<std::string>{tree.Path("home/Documents")}));
}

TEST_F(ShellTreeViews, ARefusedRenameKeepsTheOldText) {
  tree.MakeFolder("home/Documents/old");
  // This name is in use, which makes the first rename fail on disk.
  tree.MakeFolder("home/Documents/taken");
  auto* view = AddTree();
  view->SetPath(tree.Path("home/Documents/old"));
  TTreeNode* node = view->Selected();
  std::vector<std::string> shown;
  // The failure arrives through the application's handler and not as an exception out of EndEdit,
  // so it is gathered here.
  Application->OnException = [&](TObject*, const std::exception& error) { shown.push_back(error.what()); };
  ASSERT_TRUE(node->EditText());
  HWND edit = TreeView_GetEditControl(view->Handle());
  ASSERT_TRUE(edit);
  SetWindowText(edit, "taken");
  // False means the edit is accepted, not cancelled, so the rename is really tried.
  node->EndEdit(false);
  Pump();
  EXPECT_EQ(shown, (std::vector<std::string>{"Rename to taken failed"}));
  EXPECT_EQ(node->Text(), "old");
  // The same node can be edited again after the refusal. This time the name is free, and the
  // label, the directory and the selected path must all change together.
  ASSERT_TRUE(node->EditText());
  SetWindowText(TreeView_GetEditControl(view->Handle()), "fresh");
  node->EndEdit(false);
  Pump();
  EXPECT_EQ(node->Text(), "fresh");
  EXPECT_TRUE(std::filesystem::is_directory(tree.Path("home/Documents/fresh")));
  EXPECT_EQ(view->GetPath(), tree.Path("home/Documents/fresh"));
}

TEST_F(ShellTreeViews, TheDialogSkinResolves) {
  TspSkinData dialog(nullptr);
  ASSERT_TRUE(dialog.LoadFromFile(kDialogSkin.string()));
  auto* view = AddTree();
  view->SetSkinData(&dialog);
  skintest::ExpectSkinnedControlsResolve(Form());
  // The view lives on with the form after this local skin is gone, so the link is cut first.
  view->SetSkinData(nullptr);
}

// Adds a skinned form and a tree with clips selected, so that a right click opens the skinned
// popup menu. The skin is a member here and not a local, so it still exists while the tear-down
// runs.
class ShellTreeMenus : public ShellTreeViews {
 protected:
  void SetUp() override {
    ShellTreeViews::SetUp();
    ASSERT_TRUE(dialog.LoadFromFile(kDialogSkin.string()));
    skinned = new TspSkinnedForm(Form());
    skinned->SetSkinData(&dialog);
    tree.Write("home/Videos/clips/a.avi", "v");
    view = AddTree();
    view->SetPath(tree.Path("home/Videos/clips"));
    Pump();
  }
  void TearDown() override {
    ShellTreeViews::TearDown();
  }
  TspSkinMenu* menus() { return skinned->SkinMenu(); }
  // Right click on the selected node's text.
  void RightClickSelected() {
    // True asks for the rectangle of the text alone, so the click lands on the label and not on
    // the empty row beside it.
    const TRect r = view->Selected()->DisplayRect(true);
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(view->Handle(), &at);
    input().Click(at, platform::host::HeadlessInput::Button::Right);
    Pump();
  }
  // Works only while a menu is open. The item's rectangle is relative to the popup, so the popup's
  // screen position is added.
  POINT ItemPoint(int index) {
    TspSkinPopupWindow* window = menus()->Window(0);
    const TRect r = window->Item(index)->ObjectRect;
    return POINT{window->ShowPosition().x + (r.left + r.right) / 2, window->ShowPosition().y + (r.top + r.bottom) / 2};
  }
  // Moves onto the item and lets 50 ms pass before clicking, so the menu meets the pointer before
  // the button. Index 0 is Open, 1 is Rename.
  void Choose(int index) {
    input().MoveMouse(ItemPoint(index));
    host().AdvanceTime(50);
    Pump();
    input().Click(ItemPoint(index));
    Pump();
  }

  TspSkinData dialog{nullptr};
  TspSkinnedForm* skinned = nullptr;
  TspSkinDirTreeView* view = nullptr;
  platform::ScopedService<platform::RecordingLauncher> launcher;
};

TEST_F(ShellTreeMenus, ARightClickOffersOpenAndRename) {
  RightClickSelected();
  ASSERT_EQ(menus()->Count(), 1);
  TspSkinPopupWindow* window = menus()->Window(0);
  ASSERT_EQ(window->ItemCount(), 2);
  EXPECT_EQ(window->Item(0)->MenuItem()->Caption(), "&Open");
  EXPECT_EQ(window->Item(1)->MenuItem()->Caption(), "Rena&me");
  // The active menu is set while the popup shows and must be cleared by Escape, with nothing
  // launched and no edit begun.
  EXPECT_TRUE(ActiveContextMenu());
  input().Key(VK_ESCAPE);
  Pump();
  EXPECT_EQ(menus()->Count(), 0);
  EXPECT_FALSE(ActiveContextMenu());
  EXPECT_TRUE(launcher->opened.empty());
  EXPECT_FALSE(view->IsEditing());
}

TEST_F(ShellTreeMenus, OpenLaunchesInTheItemsFolder) {
  RightClickSelected();
  ASSERT_EQ(menus()->Count(), 1);
  Choose(0);
  EXPECT_EQ(launcher->opened, (std::vector<std::string>{tree.Path("home/Videos/clips")}));
  // A folder is launched from its parent: clips opens with Videos as the working folder.
  EXPECT_EQ(launcher->openedIn, (std::vector<std::string>{tree.Path("home/Videos")}));
  EXPECT_FALSE(ActiveContextMenu());
}

TEST_F(ShellTreeMenus, RenameStartsEditingTheLabel) {
  RightClickSelected();
  ASSERT_EQ(menus()->Count(), 1);
  Choose(1);
  // The command has to reach the tree the menu was opened on, and must not launch anything.
  EXPECT_TRUE(view->IsEditing());
  EXPECT_TRUE(launcher->opened.empty());
}

TEST_F(ShellTreeMenus, AMenuOutlivingItsTreeOrFormRunsNothing) {
  RightClickSelected();
  ASSERT_EQ(menus()->Count(), 1);
  // The tree goes while its menu is still open. Closing the menu afterwards must not call back
  // into the deleted view.
  delete view;
  view = nullptr;
  input().Key(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(ActiveContextMenu());
  // The helper clicks on the current view, so the second half, where the form goes first, needs a
  // new one.
  view = AddTree();
  view->SetPath(tree.Path("home/Videos/clips"));
  RightClickSelected();
  ASSERT_EQ(menus()->Count(), 1);
  // Left open: the form goes with the menu showing (clean under the sanitizers).
  EXPECT_TRUE(launcher->opened.empty());
}

TEST_F(ShellTreeViews, ObjectTypesChangedBeforeTheWindowExistsKeepTheTreeSound) {
  // Without a parent, and on a form not shown yet, whose window and the tree's are made as the new
  // root is selected.
  for (const bool parentFirst : {false, true}) {
    SCOPED_TRACE(parentFirst);
    auto* view = new TspSkinDirTreeView(Form());
    // In the second pass the tree sits on another form that was never shown, so a window can come
    // into being in the middle of a type change.
    if (parentFirst) view->SetParent(TForm::CreateNew(Form()));
    view->SetObjectTypes({TShellObjectType::otFolders});
    // Each change of types builds the root again, here twice with different types and no window
    // yet. A rebuild that runs inside another could leave two top nodes, which the check for one
    // root would show.
    view->SetObjectTypes({TShellObjectType::otFolders, TShellObjectType::otNonFolders});
    view->SetObjectTypes({TShellObjectType::otFolders});
    // Moves the view to the test's own form, where its window is then made for certain.
    view->SetParent(Form());
    view->SetBoundsRect(TRect{10, 10, 300, 400});
    view->HandleNeeded();
    Pump();
    ASSERT_NE(Top(view), nullptr);
    EXPECT_EQ(Top(view)->GetNextSibling(), nullptr) << "one root";
    EXPECT_TRUE(Top(view)->Selected());
    EXPECT_NE(HomeNode(view), nullptr);
    // The same change once more, now with a window, to cover the ordinary way.
    view->SetObjectTypes({TShellObjectType::otFolders, TShellObjectType::otNonFolders});
    Pump();
    EXPECT_NE(Top(view), nullptr);
    view->Free();
  }
  // Never given a window at all.
  auto* windowless = new TspSkinDirTreeView(Form());
  windowless->SetObjectTypes({TShellObjectType::otFolders, TShellObjectType::otNonFolders});
  // The nodes exist without a window, so the root can be read before the control is ever shown.
  EXPECT_NE(Top(windowless), nullptr);
  windowless->Free();
}

}  // namespace shelltreetest
