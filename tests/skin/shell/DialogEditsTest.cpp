// The edits that open a file or folder dialog: where the dialog opens, what OK writes back, the
// filter handed through, the "buttonedit" record of the program's skin and freed dialog skins.
#include <gtest/gtest.h>

#include "FileDialogTestSupport.h"
#include "skin/controls/Button.h"
#include "skin/shell/DialogEdits.h"
#include "skin/shell/SelectDirectoryDialog.h"
#include "skin/shell/ShellTreeView.h"
#include "skin/shell/FilterComboBox.h"
#include "skin/shell/SkinFileDialog.h"
#include "skintest/SkinnedControlsCheck.h"
#include "vcl/SysUtils.h"
#include "win32/Paths.h"

namespace filedialogtest {
namespace {

// Plays the user of the three dialog edits: ButtonClick() returns once its dialog has closed, so
// whatever happens inside the dialog is queued with SetScript() beforehand. The queued step finds
// the open dialog with Shown(), notes what it offers, and leaves it by its button or by Escape.
// The test then compares the edit's text with what was chosen, or with the old text after a
// cancel.
class DialogEdits : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    tree.Write("home/Videos/A/clip.avi", "c");
    form = new TForm(Application);
    form->SetBounds(0, 0, 400, 200);
  }
  // Gives the edit a skin for its dialog and another for the dialog's controls, here the same one.
  // The edit's own skin stays unset, so a test that needs it sets it.
  template <class T>
  T* AddEdit() {
    auto* edit = new T(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 300, 21);
    edit->SetDlgSkinData(skin.get());
    edit->SetDlgCtrlSkinData(skin.get());
    return edit;
  }
  TForm* form = nullptr;
};

TEST_F(DialogEdits, AFileEditOpensInTheFolderOfItsTextOrTheProgramFolderAndOkWritesTheFile) {
  auto* edit = AddEdit<TspSkinFileEdit>();
  // The folder part decides where the dialog opens; the file picked there then replaces the whole
  // text.
  edit->SetText(tree.Path("home/Videos/A/other.avi"));
  std::string folder;
  host().SetScript({[&] {
    folder = Shown<TspOpenDlgForm>()->FLV->GetPath();
    SelectItem(Shown<TspOpenDlgForm>()->FLV, "clip.avi");
    input().Click(Centre(Shown<TspOpenDlgForm>()->OpenButton));
  }});
  edit->ButtonClick(edit);
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(folder, tree.Path("home/Videos/A"));
  EXPECT_EQ(edit->Text(), tree.Path("home/Videos/A/clip.avi"));

  edit->SetText("");
  host().SetScript({[&] {
    folder = Shown<TspOpenDlgForm>()->FLV->GetPath();
    input().Key(VK_ESCAPE);
  }});
  edit->ButtonClick(edit);
  // The delimiter is stripped because GetPath() returns the folder without one.
  EXPECT_EQ(folder, ExcludeTrailingPathDelimiter(platform::ProgramFolder()));
  EXPECT_EQ(edit->Text(), "") << "Cancel changes nothing";
}

TEST_F(DialogEdits, ADirectoryEditWithoutAFolderOpensOnComputer) {
  auto* edit = AddEdit<TspSkinDirectoryEdit>();
  edit->SetText("no such folder");
  std::string start;
  host().SetScript({[&] {
    TspSkinDirTreeView* tree = Shown<TspSelDirDlgForm>()->DirTree;
    // With nothing selected the name is empty, so the comparison below fails instead of following
    // a null pointer.
    start = tree->SelectedFolder() ? tree->SelectedFolder()->DisplayName() : "";
    input().Key(VK_ESCAPE);
  }});
  edit->ButtonClick(edit);
  EXPECT_EQ(start, "Computer");
  EXPECT_EQ(edit->Text(), "no such folder");
}

TEST_F(DialogEdits, TheFilterSetOnTheEditIsWhatTheNextDialogOffers) {
  auto* edit = AddEdit<TspSkinSaveFileEdit>();
  EXPECT_EQ(edit->Filter(), "All files|*.*");
  edit->SetFilter("Videos|*.avi");
  EXPECT_EQ(edit->Filter(), "Videos|*.avi");
  // The name has no extension. The filter's pattern supplies it, so "new" comes back as "new.avi".
  edit->SetText(tree.Path("home/Videos/A/new"));
  std::string offered;
  host().SetScript({[&] {
    offered = Shown<TspOpenDlgForm>()->FilterComboBox->Filter();
    input().Click(Centre(Shown<TspOpenDlgForm>()->OpenButton));
  }});
  edit->ButtonClick(edit);
  EXPECT_EQ(offered, "Videos|*.avi");
  EXPECT_EQ(edit->Text(), tree.Path("home/Videos/A/new.avi"));
}

TEST_F(DialogEdits, TheProgramSkinHasTheirRecordAndAFreedDialogSkinIsForgotten) {
  auto* file = AddEdit<TspSkinFileEdit>();
  auto* save = AddEdit<TspSkinSaveFileEdit>();
  auto* folder = AddEdit<TspSkinDirectoryEdit>();
  // The list's type is spelled out because the three pointers have different classes and no common
  // type can be deduced from the braces.
  for (TspSkinEdit* edit : std::initializer_list<TspSkinEdit*>{file, save, folder}) {
    EXPECT_EQ(edit->SkinDataName, "buttonedit");
    EXPECT_TRUE(edit->ButtonMode());
    edit->SetSkinData(skin.get());
  }
  skintest::ExpectSkinnedControlsResolve(form);
  // A second skin, so that freeing it leaves the fixture's own in place. It goes into a different
  // slot on each edit: the freed one must become null while the file edit's other slot keeps its
  // skin.
  auto dialogSkin = std::make_unique<TspSkinData>(nullptr);
  file->SetDlgSkinData(dialogSkin.get());
  folder->SetDlgCtrlSkinData(dialogSkin.get());
  dialogSkin.reset();
  EXPECT_EQ(file->DlgSkinData(), nullptr);
  EXPECT_EQ(file->DlgCtrlSkinData(), skin.get());
  EXPECT_EQ(folder->DlgCtrlSkinData(), nullptr);
  for (TspSkinEdit* edit : std::initializer_list<TspSkinEdit*>{file, save, folder}) edit->SetSkinData(nullptr);
}

}  // namespace
}  // namespace filedialogtest
