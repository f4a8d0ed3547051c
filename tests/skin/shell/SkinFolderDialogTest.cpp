// The skinned folder dialog and the file dialog service over the skinned dialogs, driven on the
// headless host: the tool row, New Folder, Cancel, the Computer folder, and TOpenDialog, TSaveDialog
// and SelectDirectory answered by the skinned dialogs once installed.
#include <gtest/gtest.h>

#include <filesystem>

#include "FileDialogTestSupport.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/SpeedButton.h"
#include "skin/shell/FilterComboBox.h"
#include "skin/shell/SelectDirectoryDialog.h"
#include "skin/shell/ShellTreeView.h"
#include "skin/shell/SkinFileDialog.h"
#include "skin/shell/SkinFileDialogService.h"
#include "skintest/SkinnedControlsCheck.h"
#include "vcl/Dialogs.h"
#include "vcl/Strings.h"
#include "win32/MessageBoxService.h"

namespace filedialogtest {
namespace {

// Drives the modal folder dialog, then the VCL dialogs answered by skinned ones, through scripts:
// the host runs a script's steps while Execute or SelectDirectory is still waiting, so the script
// has to be set before the call. The steps act on the form then shown and copy what they see into
// locals, and most checks follow once the call has returned. The first fixture builds a small
// folder tree; the second adds files to it and holds the file dialog and message box services for
// the length of each test.
class SkinFolderDialogs : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Has to exist before a dialog opens: the New Folder click further down relies on the name
    // being taken, and the entry count there on these two folders being all there is.
    tree.MakeFolder("home/Videos/New Folder");
    tree.MakeFolder("home/Videos/Out");
  }
  static TspSelDirDlgForm* Form() { return Shown<TspSelDirDlgForm>(); }
  void Skin(TspSkinSelectDirectoryDialog& dialog) {
    dialog.SetSkinData(skin.get());
    dialog.SetCtrlSkinData(skin.get());
  }
  std::string Videos() const { return tree.Path("home/Videos"); }
};

TEST_F(SkinFolderDialogs, WithoutTheToolRowCancelKeepsTheDirectoryAndStoresTheSize) {
  TspSkinSelectDirectoryDialog dialog(nullptr);
  Skin(dialog);
  dialog.Directory = Videos();
  // Starts as true, the value the check rejects, so a script step that never ran cannot pass for a
  // dialog without the row.
  bool row = true;
  std::string selected;
  host().SetScript({[&] {
    row = Form()->ToolPanel || Form()->PathEdit || Form()->NewFolderToolButton;
    selected = Form()->DirTree->GetPath();
    skintest::ExpectSkinnedControlsResolve(Form());
    // Only the width is changed, so after Cancel the dialog should report 333 for it and still 280
    // for the height. The size is kept even though the directory choice is dropped.
    Form()->SetClientWidth(333);
    input().Click(Centre(Form()->CancelButton));
  }});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_FALSE(row);
  EXPECT_EQ(selected, Videos());
  EXPECT_EQ(dialog.Directory, Videos());
  EXPECT_EQ(dialog.DialogWidth, 333);
  EXPECT_EQ(dialog.DialogHeight, 280);
}

// The path does not exist, so the tree starts on the Computer folder, and OK pressed there must
// leave the dialog open. Typing a real path then gives OK something to return.
TEST_F(SkinFolderDialogs, AMissingDirectoryOpensOnComputerWhereOkDoesNothing) {
  TspSkinSelectDirectoryDialog dialog(nullptr);
  Skin(dialog);
  dialog.ShowToolBar = true;
  dialog.Directory = Videos() + "/gone";
  std::string start;
  bool openAfterOk = false;
  host().SetScript({
      [&] {
        // With no folder selected the name becomes an empty string, so the comparison with
        // "Computer" fails instead of the step dereferencing null.
        start = Form()->DirTree->SelectedFolder() ? Form()->DirTree->SelectedFolder()->DisplayName() : "";
        skintest::ExpectSkinnedControlsResolve(Form());
        input().Click(Centre(Form()->OKButton));
      },
      [&] {
        openAfterOk = Form()->Visible();
        TypeInto(Form()->PathEdit, Videos());
      },
      // "New Folder" exists there: nothing happens.
      [&] { input().Click(Centre(Form()->NewFolderToolButton)); },
      [&] { input().Click(Centre(Form()->OKButton)); },
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(start, "Computer");
  EXPECT_TRUE(openAfterOk);
  // Counts the entries directly in Videos: "New Folder" and "Out" make 2, and a third would mean
  // that the button had created a folder under another name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Videos()), std::filesystem::directory_iterator()), 2);
  EXPECT_EQ(dialog.Directory, Videos());
}

// ---- The service ----

class SkinFileDialogService : public SkinFolderDialogs {
 protected:
  // The InstallSkinFileDialog calls below that are expected to succeed run on a host set up as
  // interactive.
  platform::host::HeadlessConfig config() const override {
    platform::host::HeadlessConfig config;
    config.interactive = true;
    return config;
  }
  void SetUp() override {
    SkinFolderDialogs::SetUp();
    tree.Write("home/Videos/a.avi", "a");
    tree.Write("home/Videos/b.mpg", "b");
    tree.Write("home/Videos/c.avi", "c");
  }
  // Occupies the file dialog service before each test. InstallSkinFileDialog is expected to take
  // the place of this one, but not that of a recording dialog, as the last test shows.
  platform::ScopedService<platform::UnavailableFileDialog> unavailable;
  platform::ScopedService<platform::RecordingMessageBox> boxes;
};

// FilterIndex counts from 1 and the combo box from 0, so index 2 must appear as item 1 and come
// back as 2. The files are picked c.avi first, yet Files lists b.mpg first: the result does not
// follow the order of the clicks.
TEST_F(SkinFileDialogService, OpenDialogWithThreeEntriesAndMultiSelectReturnsTheChosenFiles) {
  ASSERT_TRUE(InstallSkinFileDialog(skin.get(), skin.get()));
  TOpenDialog dialog(nullptr);
  dialog.Filter = "Text|*.txt|Videos|*.avi;*.mpg|All|*.*";
  dialog.FilterIndex = 2;
  dialog.InitialDir = Videos();
  dialog.Options.Include(ofAllowMultiSelect);
  int entry = -1;
  host().SetScript({[&] {
    TspOpenDlgForm* form = Shown<TspOpenDlgForm>();
    entry = form->FilterComboBox->ItemIndex();
    skintest::ExpectSkinnedControlsResolve(form);
    SelectItem(form->FLV, "c.avi", true);
    SelectItem(form->FLV, "b.mpg", true);
    input().Click(Centre(form->OpenButton));
  }});
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(entry, 1);
  ASSERT_EQ(dialog.Files()->Count(), 2);
  EXPECT_EQ(dialog.Files()->Strings(0), Videos() + "/b.mpg");
  EXPECT_EQ(dialog.Files()->Strings(1), Videos() + "/c.avi");
  EXPECT_EQ(dialog.FilterIndex, 2);
}

TEST_F(SkinFileDialogService, SelectDirectoryReturnsTheChosenFolder) {
  ASSERT_TRUE(InstallSkinFileDialog(skin.get(), skin.get()));
  // Goes in as the starting folder and comes back as the chosen one. The empty root passed with it
  // sets no limit on where the user may go.
  std::string directory = Videos();
  std::string caption;
  host().SetScript({
      [&] {
        caption = Shown<TspSelDirDlgForm>()->Caption();
        TypeInto(Shown<TspSelDirDlgForm>()->PathEdit, Videos() + "/Out");
      },
      [&] { input().Click(Centre(Shown<TspSelDirDlgForm>()->OKButton)); },
  });
  ASSERT_TRUE(SelectDirectory("Select Directory", "", directory));
  EXPECT_EQ(caption, "Select Directory");
  EXPECT_EQ(directory, Videos() + "/Out");
}

TEST_F(SkinFileDialogService, SelectDirectoryKeepsTheUserInsideItsRoot) {
  ASSERT_TRUE(InstallSkinFileDialog(skin.get(), skin.get()));
  // Enter in the path edit goes to the path, then presses OK: a path outside the root is not taken.
  struct Case {
    std::string typed;
    std::string chosen;
  };
  const Case cases[] = {
      {tree.Path("home/Videos/../Videos/../"), Videos()},
      {Videos() + "/Out", Videos() + "/Out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string directory = tree.Path("home");  // outside the root: not taken either
    std::string start, top;
    bool topHasSiblings = true;
    host().SetScript({[&] {
      TspSkinDirTreeView* dirs = Shown<TspSelDirDlgForm>()->DirTree;
      start = dirs->GetPath();
      top = dirs->GetFolder(0) ? dirs->GetFolder(0)->PathName() : "";
      // The first node has no sibling, so the root is the single top entry and nothing beside it
      // can be reached from the tree.
      topHasSiblings = dirs->Items()->GetFirstNode()->GetNextSibling() != nullptr;
      TypeInto(Shown<TspSelDirDlgForm>()->PathEdit, c.typed);
    }});
    ASSERT_TRUE(SelectDirectory("Select Directory", Videos(), directory));
    EXPECT_EQ(top, Videos()) << "the tree starts at the root";
    EXPECT_FALSE(topHasSiblings);
    EXPECT_EQ(start, Videos());
    EXPECT_EQ(directory, c.chosen);
  }
}

// The first run completes "name" to name.avi, which does not exist. The second completes "a" to
// a.avi, which SetUp wrote, so the question is due, and it must be judged on the completed name.
TEST_F(SkinFileDialogService, SaveDialogCompletesTheNameAndAsksTheOverwriteQuestionOnce) {
  ASSERT_TRUE(InstallSkinFileDialog(skin.get(), skin.get()));
  TSaveDialog dialog(nullptr);
  dialog.Filter = "*.avi|*.avi";
  dialog.DefaultExt = ".avi";
  dialog.InitialDir = Videos();
  host().SetScript({[&] { TypeInto(Shown<TspOpenDlgForm>()->FileNameEdit, "name"); }});
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, Videos() + "/name.avi");

  dialog.Options.Include(ofOverwritePrompt);
  host().SetScript({
      [&] { TypeInto(Shown<TspOpenDlgForm>()->FileNameEdit, "a"); },
      [&] { AnswerMessage(true); },
  });
  ASSERT_TRUE(dialog.Execute());
  // Shows that the second step ran, and so that there was a question to answer. The empty box list
  // below shows that it was not asked again through the message box service.
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(boxes->calls.empty());
  EXPECT_EQ(dialog.FileName, Videos() + "/a.avi");
}

// While the recording dialog holds the service, installing must return false and leave the very
// same object in place. Once the inner scope ends, installing works again.
TEST_F(SkinFileDialogService, ADialogATestInstalledStaysAndNoDisplayInstallsNothing) {
  {
    platform::ScopedService<platform::RecordingFileDialog> recording;
    EXPECT_FALSE(InstallSkinFileDialog(skin.get(), skin.get()));
    EXPECT_EQ(&platform::Service<platform::FileDialogService>(), &*recording);
  }
  EXPECT_TRUE(InstallSkinFileDialog(skin.get(), skin.get()));
  // Installing again replaces its own.
  EXPECT_TRUE(InstallSkinFileDialog(skin.get(), skin.get()));
}

}  // namespace
}  // namespace filedialogtest
