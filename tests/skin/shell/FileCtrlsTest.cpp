// The directory and file lists over a temporary tree with a test mount table: the items and their
// indents, moving by double click, typed paths and patterns, folders in brackets, and a folder
// that cannot be entered.
#include <gtest/gtest.h>

#include <filesystem>

#include "ShellTestSupport.h"
#include "host/HeadlessInput.h"
#include "skin/data/SkinData.h"
#include "skin/controls/StdLabel.h"
#include "skin/shell/FileCtrls.h"
#include "skin/shell/FilterComboBox.h"
#include "skin/shell/PathRoutines.h"
#include "skintest/ControlTest.h"
#include "skintest/SkinnedControlsCheck.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace filectrlstest {

// Exercises a directory list, a file list and a text edit wired in a chain: moving the directory
// list moves the file list, and the file list writes its mask or chosen file into the edit. The
// link also works backwards, as a folder name applied to the file list moves the directory list.
// The fixture builds a small tree under a test mount point, with two folders and three files at
// its deepest level, and links the controls before their windows exist. Tests then move about in
// it and compare the items on show.
const std::filesystem::path kDialogSkin =
    std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";

// Returns copies, so a list taken before a change can be compared with the one after it.
std::vector<std::string> Texts(TspSkinCustomListBox* list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list->Items()->Count(); ++i) texts.push_back(list->Items()->Strings(i));
  return texts;
}

class FileLists : public skintest::ControlTest {
 protected:
  void SetUp() override {
    skintest::ControlTest::SetUp();
    tree.MakeFolder("disk/a/b/c/zed");
    tree.MakeFolder("disk/a/b/c/alpha");
    tree.MakeFolder("disk/other");
    tree.Write("disk/a/b/c/clip.avi", "v");
    tree.Write("disk/a/b/c/notes.txt", "n");
    tree.Write("disk/a/b/c/readme", "r");
    dirs = Add<TspSkinDirectoryListBox>(TRect{10, 10, 200, 300});
    files = Add<TspSkinFileListBox>(TRect{210, 10, 400, 300});
    edit = Add<TEdit>(TRect{10, 310, 400, 330});
    // Both links are made before a test sets a folder, so even the first move reaches all three
    // controls.
    dirs->SetFileListBox(files);
    files->SetFileEdit(edit);
    dirs->HandleNeeded();
    files->HandleNeeded();
    Pump();
  }
  void TearDown() override {
    skintest::ControlTest::TearDown();
    EXPECT_EQ(std::filesystem::current_path(), tree.StartDirectory());
  }

  shelltest::ShellTree tree;
  TspSkinDirectoryListBox* dirs = nullptr;
  TspSkinFileListBox* files = nullptr;
  TEdit* edit = nullptr;
};

// The path down to the mount point is a single item, not one for each folder in it. Its subfolders
// come one level deeper, at 6 pixels against 2.
TEST_F(FileLists, AMountRootIsOneCurrentItemWithItsSubfolders) {
  dirs->SetDirectory(tree.Path("disk"));
  EXPECT_EQ(Texts(dirs), (std::vector<std::string>{tree.Path("disk"), "a", "other"}));
  EXPECT_EQ(dirs->CurrentIndex(), 0);
  EXPECT_EQ(dirs->ItemIndex(), 0);
  EXPECT_EQ(dirs->GetDrive(), tree.Path("disk"));
  EXPECT_EQ(dirs->ItemIndent(0), 2);
  EXPECT_EQ(dirs->ItemIndent(1), 6);
}

TEST_F(FileLists, ThreeLevelsDownShowTheChainIndentedFourPixelsALevel) {
  dirs->SetDirectory(tree.Path("disk/a/b/c"));
  EXPECT_EQ(Texts(dirs), (std::vector<std::string>{tree.Path("disk"), "a", "b", "c", "alpha", "zed"}));
  EXPECT_EQ(dirs->CurrentIndex(), 3);
  // Gives 2, 6, 10, 14 and 18 for the mount point, a, b, c and alpha. The last item, zed, is
  // alpha's sibling and shares its 18.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dirs->ItemIndent(i), 2 + 4 * i) << i;
  EXPECT_EQ(dirs->ItemIndent(5), dirs->ItemIndent(4));
  EXPECT_EQ(dirs->GetItemPath(2), tree.Path("disk/a/b"));
  // The path follows the chain and not the items above: zed is joined to c, although alpha stands
  // between them. There are six items, so index 9 is past the end and gives an empty path.
  EXPECT_EQ(dirs->GetItemPath(5), tree.Path("disk/a/b/c/zed"));
  EXPECT_EQ(dirs->GetItemPath(9), "");
  EXPECT_EQ(files->Directory(), tree.Path("disk/a/b/c"));
  EXPECT_EQ(Texts(files), (std::vector<std::string>{"clip.avi", "notes.txt", "readme"}));
}

TEST_F(FileLists, DoubleClickingAnAncestorMovesThere) {
  dirs->SetDirectory(tree.Path("disk/a/b/c"));
  platform::host::HeadlessInput input(host());
  dirs->SetItemIndex(1);
  const int row = dirs->ItemHeight();
  // The middle of the second row, which shows "a": with rows of 16 pixels, y is 16 + 8 = 24. The
  // point is relative to the inner list box, so that window's handle converts it to the screen.
  POINT at{20, row + row / 2};
  ClientToScreen(dirs->ListBox()->Handle(), &at);
  input.DoubleClick(at);
  Pump();
  EXPECT_EQ(dirs->Directory(), tree.Path("disk/a"));
  EXPECT_EQ(files->Directory(), tree.Path("disk/a"));
}

// The steps build on each other. "c" is looked up relative to the current folder and, being a
// folder, is entered, so no file is chosen and the edit shows the mask. "*.TXT" finds notes.txt,
// as patterns ignore letter case, and hides clip.avi, which the last step needs.
TEST_F(FileLists, TypedFoldersAndPatternsThroughTheFileEdit) {
  dirs->SetDirectory(tree.Path("disk/a/b"));
  files->ApplyFilePath("c");
  EXPECT_EQ(dirs->Directory(), tree.Path("disk/a/b/c"));
  EXPECT_EQ(files->Directory(), tree.Path("disk/a/b/c"));
  EXPECT_EQ(files->GetFileName(), "");
  EXPECT_EQ(edit->Text(), "*.*");
  files->ApplyFilePath("*.TXT");
  EXPECT_EQ(files->Mask(), "*.TXT");
  EXPECT_EQ(Texts(files), (std::vector<std::string>{"notes.txt"}));
  files->ApplyFilePath("clip.avi");
  EXPECT_EQ(files->Mask(), "clip.avi") << "a file the mask hid becomes the mask";
  EXPECT_EQ(files->GetFileName(), "clip.avi");
  EXPECT_EQ(files->GetFilePath(), tree.Path("disk/a/b/c/clip.avi"));
  EXPECT_EQ(edit->Text(), "clip.avi");
}

// Folders come before files, each group in alphabetical order. Without spftNormal the files drop
// out and the folders stay.
TEST_F(FileLists, FoldersShowInBracketsWhenAskedFor) {
  dirs->SetDirectory(tree.Path("disk/a/b/c"));
  files->SetFileType({TspFileAttr::spftNormal, TspFileAttr::spftDirectory});
  EXPECT_EQ(Texts(files),
            (std::vector<std::string>{"[alpha]", "[zed]", "clip.avi", "notes.txt", "readme"}));
  files->SetFileType({TspFileAttr::spftDirectory});
  EXPECT_EQ(Texts(files), (std::vector<std::string>{"[alpha]", "[zed]"}));
}

TEST_F(FileLists, AFolderThatCannotBeEnteredRaisesAndChangesNothing) {
  dirs->SetDirectory(tree.Path("disk/a/b/c"));
  const auto before = Texts(dirs);
  const auto filesBefore = Texts(files);
  // Removes a folder beside the current chain, so the folder being shown still exists and both
  // lists can be expected to stay as they were.
  std::filesystem::remove_all(tree.Path("disk/other"));
  EXPECT_THROW(dirs->SetDirectory(tree.Path("disk/other")), EInOutError);
  EXPECT_EQ(dirs->Directory(), tree.Path("disk/a/b/c"));
  EXPECT_EQ(Texts(dirs), before);
  EXPECT_THROW(files->SetDirectory(tree.Path("disk/other")), EInOutError);
  EXPECT_EQ(files->Directory(), tree.Path("disk/a/b/c"));
  EXPECT_EQ(Texts(files), filesBefore);
}

TEST_F(FileLists, TheDirLabelShowsTheFolderShortenedToItsWidth) {
  auto* label = Add<TspSkinStdLabel>(TRect{10, 340, 90, 356});
  // With automatic sizing the label could grow to fit its caption, and there would be nothing to
  // shorten.
  label->SetAutoSize(false);
  label->SetWidth(80);
  dirs->SetDirLabel(label);
  dirs->SetDirectory(tree.Path("disk/a/b/c"));
  EXPECT_EQ(label->Caption(), MinimizeName(tree.Path("disk/a/b/c"), label->Canvas(), 80));
  EXPECT_NE(label->Caption(), tree.Path("disk/a/b/c"));
  EXPECT_NE(label->Caption().find("c"), std::string::npos);
  // Wide enough for the whole path; the next move writes the caption again at this width.
  label->SetWidth(2000);
  dirs->SetDirectory(tree.Path("disk/a"));
  EXPECT_EQ(label->Caption(), tree.Path("disk/a"));
}

TEST_F(FileLists, TheFilterComboSetsTheFileListsMask) {
  // Created without a parent, so it has no window yet and the first checks run on its stored
  // items.
  auto* filter = new TspSkinFilterComboBox(Form());
  EXPECT_EQ(filter->Items()->Count(), 1);
  EXPECT_EQ(filter->Items()->Strings(0), "All files (*.*)");
  EXPECT_EQ(filter->GetMask(), "*.*");
  // The text is read as pairs of name and mask separated by bars. Its seven parts make three
  // pairs, and "Dangling", which has no mask, is dropped.
  filter->SetFilter("Videos (*.avi;*.mkv)|*.avi;*.mkv|Text|*.txt|Everything|*.*|Dangling");
  ASSERT_EQ(filter->Items()->Count(), 3);
  EXPECT_EQ(filter->ItemIndex(), 0);
  // Chosen before the window exists: the choice holds.
  filter->SetItemIndex(1);
  filter->SetParent(Form());
  filter->SetBoundsRect(TRect{10, 340, 200, 361});
  filter->HandleNeeded();
  EXPECT_EQ(filter->GetMask(), "*.txt");
  dirs->SetDirectory(tree.Path("disk/a/b/c"));
  // Linked after the folder is set; the next choice sends its mask to the file list. Several
  // patterns are separated by semicolons, and a file needs to match just one of them.
  filter->SetFileList(files);
  filter->SetItemIndex(0);
  EXPECT_EQ(files->Mask(), "*.avi;*.mkv");
  EXPECT_EQ(Texts(files), (std::vector<std::string>{"clip.avi"}));
  filter->SetItemIndex(-1);
  EXPECT_EQ(filter->GetMask(), "*.*") << "none selected: the last entry";
  EXPECT_EQ(filter->ItemIndex(), 2);
  filter->SetFilter("EVERYTHING|*.*");
  filter->SetFilter("everything|*.*");
  EXPECT_EQ(filter->Items()->Strings(0), "EVERYTHING") << "a change of letter case alone is ignored";
  // A text without a bar holds no complete pair, so the list is empty and the mask falls back to
  // all files.
  filter->SetFilter("no bars at all");
  EXPECT_EQ(filter->Items()->Count(), 0);
  EXPECT_EQ(filter->GetMask(), "*.*");
}

TEST_F(FileLists, TheDialogSkinResolves) {
  TspSkinData dialog(nullptr);
  ASSERT_TRUE(dialog.LoadFromFile(kDialogSkin.string()));
  auto* filter = Add<TspSkinFilterComboBox>(TRect{10, 340, 200, 361});
  dirs->SetSkinData(&dialog);
  files->SetSkinData(&dialog);
  filter->SetSkinData(&dialog);
  skintest::ExpectSkinnedControlsResolve(Form());
  // The skin is a local of this test, while the lists last until the fixture is torn down, so each
  // control gives it up here.
  dirs->SetSkinData(nullptr);
  files->SetSkinData(nullptr);
  filter->SetSkinData(nullptr);
}

}  // namespace filectrlstest
