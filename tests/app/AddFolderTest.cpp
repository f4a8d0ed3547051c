// The "Add Folder" dialog on the headless host: the button follows the chosen folder, a search runs
// to its end and closes the dialog with what it found, Stop and Escape close it at once with the
// files found so far (the thread joined before the dialog goes), and the subfolder choice is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AppTestSupport.h"
#include "app/AddFolderFrm.h"
#include "app/LastSettings.h"
#include "app/Settings.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/shell/ShellTreeView.h"
#include "skintest/SkinnedControlsCheck.h"
#include "vcl/IniFiles.h"
#include "win32/Input.h"

namespace {

using namespace tarnwick;
namespace fs = std::filesystem;

void Touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "x";
}

class AddFolder : public apptest::ProgramDialog {
 protected:
  // Runs the dialog with `step` once it shows; the dialog is freed afterwards, as the main window
  // frees it, and `after` reads it before that.
  void Show(const std::function<void(TAddFolderForm&)>& step, const std::function<void(TAddFolderForm&)>& after) {
    std::unique_ptr<TAddFolderForm> form(new TAddFolderForm(Application));
    host().SetScript({[&] { step(*form); }});
    form->ShowModal();
    EXPECT_TRUE(host().ScriptDone());
    after(*form);
  }
  void Choose(TAddFolderForm& form, const std::string& folder) {
    form.DirTreeView->SetPath(folder);
    host().PumpUntilIdle();
  }
  void Press(TspSkinButton& button) { input().Click(Inside(button, 10, 10)); }

  testsupport::TempDir tree;
};

TEST_F(AddFolder, TheButtonIsEnabledOnlyOnAnExistingFolder) {
  Show(
      [&](TAddFolderForm& form) {
        skintest::ExpectSkinnedControlsResolve(&form);
        EXPECT_FALSE(form.btnAddFolder->Enabled()) << "the desktop's root is no folder to search";
        Choose(form, tree.path());
        EXPECT_TRUE(form.btnAddFolder->Enabled());
        for (TTreeNode* node = form.DirTreeView->Items()->GetFirstNode(); node; node = node->GetNext()) {
          if (node->Text() == "Computer") {
            node->SetSelected(true);
            break;
          }
        }
        host().PumpUntilIdle();
        EXPECT_FALSE(form.btnAddFolder->Enabled()) << "Computer has no path";
        input().Key(VK_ESCAPE);
      },
      [](TAddFolderForm& form) { EXPECT_FALSE(form.Accepted()); });
}

TEST_F(AddFolder, ASearchRunsToItsEndAndClosesTheDialogWithWhatItFound) {
  Touch(tree / "a.avi");
  Touch(tree / "sub/b.mp4");
  Touch(tree / "notes.txt");
  Show(
      [&](TAddFolderForm& form) {
        Choose(form, tree.path());
        form.chkIncludedSubdir->SetChecked(true);
        Press(*form.btnAddFolder);
      },
      [&](TAddFolderForm& form) {
        EXPECT_TRUE(form.Accepted());
        EXPECT_EQ(form.FoundFiles(), (std::vector<std::string>{tree / "a.avi", tree / "sub/b.mp4"}));
        EXPECT_EQ(form.FoundCount(), 2);
      });
  EXPECT_TRUE(ReadLastYesNo(TIniFile(LastSettingsFileName()), "IncludedSubdir")) << "written when the dialog goes";
}

TEST_F(AddFolder, StopAndEscapeCloseAtOnceWithTheFilesFoundSoFar) {
  for (int i = 0; i < 200; ++i) Touch(tree / ("f" + std::to_string(i) + "/clip.avi"));
  for (int way = 0; way < 2; ++way) {
    Show(
        [&](TAddFolderForm& form) {
          Choose(form, tree.path());
          form.chkIncludedSubdir->SetChecked(true);
          form.btnAddFolderClick(form.btnAddFolder);
          EXPECT_EQ(form.btnAddFolder->Caption(), "Stop");
          EXPECT_GT(form.Height(), 423) << "the dialog grows to show what it finds";
          if (way == 0) Press(*form.btnAddFolder);
          else input().Key(VK_ESCAPE);
        },
        [&](TAddFolderForm& form) {
          EXPECT_TRUE(form.Accepted());
          EXPECT_LT(form.FoundCount(), 200) << way;
        });
  }
  // Nothing runs into the freed dialogs (the address sanitizer watches).
  host().PumpUntilIdle();
}

}  // namespace
