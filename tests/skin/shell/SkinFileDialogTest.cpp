// The skinned open and save dialogs driven on the headless host: what Cancel keeps and stores, the
// choice of a selected or typed file, the completion and overwrite question of save mode, the
// folder history, typed folders and masks, New Folder, the filter entry it opens on, the View menu
// closed by a click on the list, and freeing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "FileDialogTestSupport.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/controls/SpeedButton.h"
#include "skin/controls/StdLabel.h"
#include "skin/forms/SkinMenuButtons.h"
#include "skin/forms/SkinObjects.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/FilterComboBox.h"
#include "skin/shell/SkinFileDialog.h"
#include "skintest/SkinnedControlsCheck.h"
#include "testsupport/PopupMenus.h"
#include "vcl/Menus.h"
#include "vcl/Strings.h"
#include "vcl/SysUtils.h"

namespace filedialogtest {
namespace {

using platform::host::HeadlessHost;

// Runs the dialogs from scripts: a test queues its steps, calls Execute, and the steps act on the
// open form from inside the dialog's loop. What one step's input did is therefore looked at in the
// step after it, and the dialog's own properties are checked once Execute has returned. The
// fixture supplies the folder tree and the skin, and two parameterised suites reuse it for
// completed names and typed paths. The last test calls the completion function directly, without a
// dialog.
constexpr const char* kFilter = "Videos|*.avi;*.mpg|Text|*.txt|All files|*.*";

// Adds three videos, a text file and the nested folders A, B and C to the temporary tree. C is
// left empty, so the New Folder test can compare the whole listing there with what it made.
class SkinFileDialogs : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    tree.Write("home/Videos/a.avi", "a");
    tree.Write("home/Videos/b.avi", "b");
    tree.Write("home/Videos/c.avi", "c");
    tree.Write("home/Videos/notes.txt", "n");
    tree.MakeFolder("home/Videos/A/B/C");
  }
  // Looks the form up afresh at each call. Call it inside a script step, while Execute is running:
  // the form is gone once Execute has returned.
  static TspOpenDlgForm* Form() { return Shown<TspOpenDlgForm>(); }
  // The dialog's skin and its controls' skin are separate settings. Most tests give both the same
  // data; the test that frees a control skin sets them apart.
  void Skin(TspSkinOpenDialog& dialog) {
    dialog.SetSkinData(skin.get());
    dialog.SetCtrlSkinData(skin.get());
  }
  std::string Videos() const { return tree.Path("home/Videos"); }
};

TEST_F(SkinFileDialogs, CancelKeepsTheNameAndFilesButStoresSizeFilterEntryAndView) {
  TspSkinOpenDialog dialog(nullptr);
  Skin(dialog);
  dialog.Filter = kFilter;
  dialog.InitialDir = Videos();
  // With the check on, a bare typed name is not accepted, and this first run has nothing selected
  // in the list.
  dialog.CheckFileExists = false;
  // A first dialog accepted, so that Files holds something to keep.
  host().SetScript({[&] { TypeInto(Form()->FileNameEdit, "a.avi"); }});
  ASSERT_TRUE(dialog.Execute());
  ASSERT_EQ(dialog.FileName(), Videos() + "/a.avi");
  // An entry no dialog run would produce. A cancelled run that cleared or rebuilt Files would lose
  // it and change the count.
  dialog.Files()->Add("kept");
  const int files = dialog.Files()->Count();
  // Each way out uses its own width, 500 and then 520, so the second round cannot pass on the size
  // stored by the first.
  for (bool closeButton : {false, true}) {
    SCOPED_TRACE(closeButton ? "close button" : "Cancel");
    host().SetScript({[&] {
      TspOpenDlgForm* form = Form();
      form->FilterComboBox->SetItemIndex(1);
      // The change handler is called here directly, so the test does not depend on SetItemIndex
      // running it.
      form->FCBChange(form->FilterComboBox);
      form->ReportItemClick(form->ReportItem);
      form->SetClientWidth(closeButton ? 520 : 500);
      form->SetClientHeight(330);
      if (closeButton) {
        // Closes through the frame's own command, a path that does not touch the Cancel button.
        TspSkinStdButtonObject::RunCommand(form->DSF, cmClose);
      } else {
        input().Click(Centre(form->CancelButton));
      }
    }});
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(host().ScriptDone());
    EXPECT_EQ(dialog.FileName(), Videos() + "/a.avi");
    EXPECT_EQ(dialog.Files()->Count(), files);
    // FilterIndex counts from 1 and the combo from 0, so the combo's entry 1, "Text", is stored as
    // 2.
    EXPECT_EQ(dialog.FilterIndex, 2);
    EXPECT_EQ(dialog.DialogWidth, closeButton ? 520 : 500);
    EXPECT_EQ(dialog.DialogHeight, 330);
    EXPECT_EQ(dialog.ViewStyle(), vsReport);
  }
  EXPECT_EQ(Screen->FormCount(), 0);
}

// The dialog's default for CheckFileExists is left in place. Three tries follow: a typed name with
// nothing selected, a selected file that has been deleted, and a selected file that exists. Only
// the third ends Execute.
TEST_F(SkinFileDialogs, OpenModeWithCheckFileExistsTakesTheSelectedFileAndStaysForAVanishedOne) {
  TspSkinOpenDialog dialog(nullptr);
  Skin(dialog);
  dialog.InitialDir = Videos();
  std::string edited;
  host().SetScript({
      [&] {
        // A typed name alone is not enough.
        TypeInto(Form()->FileNameEdit, "typed.avi");
      },
      [&] {
        EXPECT_TRUE(Form()->Visible());
        SelectItem(Form()->FLV, "b.avi");
        edited = Form()->FileNameEdit->Text();
        // Deleted after it was selected, so the list still offers b.avi while the disk no longer
        // has it.
        std::filesystem::remove(Videos() + "/b.avi");
        Form()->FileNameEdit->SetText("typed.avi");
        Form()->OpenButtonClick(nullptr);
      },
      [&] {
        EXPECT_TRUE(Form()->Visible()) << "a vanished file keeps the form open";
        EXPECT_EQ(Screen->FormCount(), 1) << "and shows no message";
        SelectItem(Form()->FLV, "c.avi");
        // Replaces the name the selection put into the edit. The result c.avi can then only have
        // come from the list's selection.
        Form()->FileNameEdit->SetText("typed.avi");
        input().Click(Centre(Form()->OpenButton));
      },
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(edited, "b.avi");
  EXPECT_EQ(dialog.FileName(), Videos() + "/c.avi");
  EXPECT_EQ(dialog.Files()->Count(), 1);
}

// One row of the save-name table. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct SaveCase {
  const char* name;
  const char* filter;
  const char* defaultExt;
  const char* typed;
  const char* expected;  // in the Videos folder
};

class SaveCompletion : public SkinFileDialogs, public ::testing::WithParamInterface<SaveCase> {};

// Takes each row through the whole save dialog, from the typed text to FileName. The rule on its
// own is checked without a form by SaveNames at the end.
TEST_P(SaveCompletion, CompletesTheTypedName) {
  const SaveCase& c = GetParam();
  TspSkinSaveDialog dialog(nullptr);
  Skin(dialog);
  dialog.Filter = c.filter;
  dialog.DefaultExt = c.defaultExt;
  dialog.InitialDir = Videos();
  host().SetScript({[&] { TypeInto(Form()->FileNameEdit, c.typed); }});
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), Videos() + "/" + c.expected);
}

// The rows set the order of the sources: the name's own extension, then the filter's first
// pattern, then the default. With "*.avi" and the default "mpg", "clip" becomes "clip.avi" while
// "clip.mkv" stays. "*.*" gives no extension, so there the default "avi" is used, and with no
// default "clip" is left bare.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveCompletion,
    ::testing::Values(SaveCase{"FilterExtension", "Videos|*.avi", "", "clip", "clip.avi"},
                      SaveCase{"AllFilesAndTheSameDefault", "All|*.*", "avi", "clip", "clip.avi"},
                      SaveCase{"FilterWinsOverDefault", "Videos|*.avi", "mpg", "clip", "clip.avi"},
                      SaveCase{"FirstOfTwoPatterns", "Videos|*.mpg;*.avi", "", "clip", "clip.mpg"},
                      SaveCase{"OwnExtensionKept", "Videos|*.avi", "mpg", "clip.mkv", "clip.mkv"},
                      SaveCase{"NothingToAdd", "All|*.*", "", "clip", "clip"}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole path typed into the name edit and taken with Enter, as the Open button would take it.
struct TypedPathCase {
  const char* name;
  // Picks the dialog class. Files is checked only for the open dialog.
  bool save;
  bool checkFileExists;
  bool multiSelection;
  const char* typed;     // under the temporary home, or relative to Videos when it has no "home/"
  const char* expected;  // under the temporary home; empty when the dialog stays open
};

class TypedPath : public SkinFileDialogs, public ::testing::WithParamInterface<TypedPathCase> {};

// Enter is sent in the first step. If the path is taken, Execute ends there and the second step
// has nothing to do; if not, that step notes that the form is still open and leaves with Escape.
// This is why the test does not ask whether the script was finished.
TEST_P(TypedPath, EnterTakesAWholePathToAFile) {
  const TypedPathCase& c = GetParam();
  tree.Write("home/Other/x.avi", "x");
  tree.Write("home/Videos/A/d.avi", "d");
  // The save dialog derives from the open dialog, so one pointer type serves both modes and the
  // settings below are shared.
  std::unique_ptr<TspSkinOpenDialog> dialog(c.save ? new TspSkinSaveDialog(nullptr) : new TspSkinOpenDialog(nullptr));
  Skin(*dialog);
  dialog->Filter = kFilter;
  dialog->CheckFileExists = c.checkFileExists;
  dialog->MultiSelection = c.multiSelection;
  dialog->InitialDir = Videos();
  // rfind with position 0 matches only at the start, so this is a prefix test. "home/Other/x.avi"
  // becomes a full path in the temporary tree, while "A/../A/d.avi" is typed as it stands and has
  // to be resolved against Videos.
  const std::string typed = std::string(c.typed).rfind("home/", 0) == 0 ? tree.Path(c.typed) : std::string(c.typed);
  bool stayed = false;
  host().SetScript({
      [&] {
        // Another file selected first: the typed path is still the one taken.
        SelectItem(Form()->FLV, "a.avi");
        TypeInto(Form()->FileNameEdit, typed);
      },
      [&] {
        stayed = Form()->Visible();
        input().Key(VK_ESCAPE);
      },
  });
  const bool accepted = dialog->Execute();
  // Both checks are needed: a false result alone only says that Execute ended without a file,
  // while stayed shows that the form was still open after Enter.
  if (!*c.expected) {
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(stayed);
    return;
  }
  ASSERT_TRUE(accepted);
  EXPECT_EQ(dialog->FileName(), tree.Path(c.expected));
  if (!c.save) {
    ASSERT_EQ(dialog->Files()->Count(), 1);
    EXPECT_EQ(dialog->Files()->Strings(0), tree.Path(c.expected));
  }
}

// A missing file keeps the open dialog up even with CheckFileExists off. In save mode a new file
// is fine, but its folder has to exist, so "home/Gone/new.avi" is refused. The relative case also
// expects "A/.." to be folded out of the returned path.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedPath,
    ::testing::Values(
        TypedPathCase{"OpenInAnotherFolder", false, true, false, "home/Other/x.avi", "home/Other/x.avi"},
        TypedPathCase{"OpenWithoutCheckMultiSelect", false, false, true, "home/Videos/c.avi", "home/Videos/c.avi"},
        TypedPathCase{"OpenRelativeWithAFolder", false, true, true, "A/../A/d.avi", "home/Videos/A/d.avi"},
        TypedPathCase{"OpenMissingStays", false, false, false, "home/Other/none.avi", ""},
        TypedPathCase{"SaveNewInAnotherFolder", true, false, false, "home/Other/new.avi", "home/Other/new.avi"},
        TypedPathCase{"SaveInAMissingFolderStays", true, false, false, "home/Gone/new.avi", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinFileDialogs, TheOverwriteQuestionIsAskedAboutTheCompletedName) {
  TspSkinSaveDialog dialog(nullptr);
  Skin(dialog);
  dialog.Filter = "Videos|*.avi";
  dialog.OverwritePromt = true;
  dialog.InitialDir = Videos();
  // "a" exists only as "a.avi": Cancel keeps the dialog, OK accepts it. Enter's release does
  // not answer the question.
  const auto save = [this](const char* name) {
    Form()->FileNameEdit->SetText(name);
    input().Click(Centre(Form()->OpenButton));
  };
  host().SetScript({
      [&] { TypeInto(Form()->FileNameEdit, "a"); },
      [&] { AnswerMessage(false); },
      [&] {
        EXPECT_TRUE(Form()->Visible());
        save("a");
      },
      [&] { AnswerMessage(true); },
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(dialog.FileName(), Videos() + "/a.avi");
  EXPECT_TRUE(host().ScriptDone());

  // The count runs on across Execute calls, so it is cleared before the same dialog is used again.
  // "fresh" completes to "fresh.avi", which does not exist, so no question is due.
  questions = 0;
  host().SetScript({[&] { TypeInto(Form()->FileNameEdit, "fresh"); }});
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(questions, 0);
  EXPECT_EQ(dialog.FileName(), Videos() + "/fresh.avi");
}

// The View menu open over the file list: a click on another file closes it and goes no further, the
// selection staying as it was; the next click selects.
TEST_F(SkinFileDialogs, AClickOnTheListClosesTheViewMenuAndLeavesTheSelection) {
  TspSkinOpenDialog dialog(nullptr);
  Skin(dialog);
  dialog.InitialDir = Videos();
  // Gives a screen point on the named file's row, 20 pixels in from its left edge and halfway
  // down; entry i of the folders is taken to be row i of the list. An unlisted name is recorded as
  // a failure and gives the point 0, 0, because a gtest ASSERT cannot be used in a function that
  // returns a value.
  const auto onFile = [](TspCustomShellListView* list, const std::string& name) {
    for (int i = 0; i < list->FolderCount(); ++i) {
      if (list->GetFolder(i)->DisplayName() != name) continue;
      const TRect row = list->Items()->Item(i)->DisplayRect(drBounds);
      const TPoint p = list->ClientToScreen(Point(row.left + 20, (row.top + row.bottom) / 2));
      return POINT{p.x, p.y};
    }
    ADD_FAILURE() << name << " is not listed";
    return POINT{0, 0};
  };
  const auto selected = [] { return ExtractFileName(Form()->FLV->GetSelectedFile()); };
  host().SetScript({[&] {
                      SelectItem(Form()->FLV, "a.avi");
                      input().Click(Centre(Form()->ViewMenuButton));
                    },
                    [&] {
                      EXPECT_TRUE(testsupport::PopupMenuShown()) << "the View menu did not open";
                      input().Click(onFile(Form()->FLV, "notes.txt"));
                    },
                    [&] {
                      EXPECT_FALSE(testsupport::PopupMenuShown()) << "the click on the list left the menu open";
                      EXPECT_EQ(selected(), "a.avi") << "the click that closed the menu acted on the list";
                      // Puts a second of host time between two clicks on the same spot, longer
                      // than the usual double-click time, so the second counts as a click of its
                      // own.
                      host().AdvanceTime(1000);
                      input().Click(onFile(Form()->FLV, "notes.txt"));
                    },
                    [&] {
                      EXPECT_EQ(selected(), "notes.txt") << "the next click did not select";
                      input().Click(Centre(Form()->CancelButton));
                    }});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(host().ScriptDone());
}

// The items are selected as notes.txt, a.avi, A, but come back as a.avi, notes.txt: the order is
// the list's, not that of the selecting, and the folder A is left out.
TEST_F(SkinFileDialogs, MultiSelectionReturnsTheSelectedFilesInListOrder) {
  TspSkinOpenDialog dialog(nullptr);
  Skin(dialog);
  dialog.MultiSelection = true;
  dialog.InitialDir = Videos();
  host().SetScript({[&] {
    TspSkinFileListView* list = Form()->FLV;
    EXPECT_TRUE(list->MultiSelect());
    SelectItem(list, "notes.txt", true);
    SelectItem(list, "a.avi", true);
    SelectItem(list, "A", true);
    Form()->OpenButtonClick(nullptr);
  }});
  ASSERT_TRUE(dialog.Execute());
  ASSERT_EQ(dialog.Files()->Count(), 2);
  EXPECT_EQ(dialog.Files()->Strings(0), Videos() + "/a.avi");
  EXPECT_EQ(dialog.Files()->Strings(1), Videos() + "/notes.txt");
}

// Three folders are entered by typing and Back is pressed three times. The first two presses go
// from C to B and from B to A; the third stays on A, since the folder the dialog opened on is not
// part of the history.
TEST_F(SkinFileDialogs, BackWalksTheVisitedFoldersButNeverToTheStart) {
  TspSkinOpenDialog dialog(nullptr);
  Skin(dialog);
  dialog.InitialDir = Videos();
  std::vector<std::string> shown;
  std::vector<HeadlessHost::Step> steps;
  // Input is handled when the dialog's loop runs again: one action per step.
  for (const char* folder : {"/A", "/A/B", "/A/B/C"})
    steps.push_back([this, folder] { TypeInto(Form()->FileNameEdit, Videos() + folder); });
  for (int i = 0; i < 3; ++i) {
    steps.push_back([&] {
      // Read before the click, so each entry shows what the previous press did; the step after the
      // loop records the result of the last one.
      shown.push_back(Form()->FLV->GetPath());
      input().Click(Centre(Form()->BackToolButton));
    });
  }
  steps.push_back([&] {
    shown.push_back(Form()->FLV->GetPath());
    input().Key(VK_ESCAPE);
  });
  host().SetScript(std::move(steps));
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(shown, (std::vector<std::string>{Videos() + "/A/B/C", Videos() + "/A/B", Videos() + "/A",
                                             Videos() + "/A"}));
}

// The tool buttons hold no focus: their row is one Tab stop whose arrows walk Back, Up, New Folder
// and View, Enter pressing the one marked (View opening its menu).
TEST_F(SkinFileDialogs, TheToolRowIsOneTabStopWhoseKeysPressUpAndOpenTheViewMenu) {
  TspSkinOpenDialog dialog(nullptr);
  Skin(dialog);
  dialog.InitialDir = Videos() + "/A/B";
  std::string afterUp;
  // Each flag starts at the value its check rejects, so a step that never ran cannot pass for a
  // good result.
  bool focusedRow = false, menuAfterEnter = false, menuAfterEscape = true, dialogAfterEscape = false;
  host().SetScript({
      [&] {
        Form()->ToolBar->SetFocus();
        focusedRow = Form()->ToolBar->Focused();
        // Moves the mark from Back to Up, which the next step's Enter presses: A/B becomes A.
        input().Key(VK_RIGHT);
      },
      [&] { input().Key(VK_RETURN); },
      [&] {
        afterUp = Form()->FLV->GetPath();
        // End jumps to the last button of the row, View, so the next Enter opens its menu.
        input().Key(VK_END);
      },
      [&] { input().Key(VK_RETURN); },
      [&] {
        menuAfterEnter = testsupport::PopupMenuShown();
        // The first Escape may close only the menu. The next step checks that the dialog is still
        // there before a second Escape ends it.
        input().Key(VK_ESCAPE);
      },
      [&] {
        menuAfterEscape = testsupport::PopupMenuShown();
        dialogAfterEscape = Form()->Visible();
        input().Key(VK_ESCAPE);
      },
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_TRUE(focusedRow) << "the tool row took no focus";
  EXPECT_EQ(afterUp, Videos() + "/A") << "Right and Enter did not press Up";
  EXPECT_TRUE(menuAfterEnter) << "Enter on View opened no menu";
  EXPECT_FALSE(menuAfterEscape);
  EXPECT_TRUE(dialogAfterEscape) << "the Escape that closed the menu closed the dialog too";
}

// Text typed into the name edit is taken as a mask, as a folder relative to the shown one, or as a
// path that does not exist. Each step reads the outcome of the text before it and then types the
// next, so the steps depend on their order.
TEST_F(SkinFileDialogs, TypedFoldersPatternsAndUpNavigate) {
  TspSkinOpenDialog dialog(nullptr);
  Skin(dialog);
  dialog.InitialDir = Videos();
  std::vector<std::string> afterMask;
  std::string inside, afterUp, afterMissing;
  host().SetScript({
      [&] { TypeInto(Form()->FileNameEdit, "*.txt"); },
      [&] {
        afterMask = Listed(Form()->FLV);
        TypeInto(Form()->FileNameEdit, "A/B");
      },
      [&] {
        inside = Form()->FLV->GetPath();
        TypeInto(Form()->FileNameEdit, "missing/folder");
      },
      [&] {
        afterMissing = Form()->FLV->GetPath();
        // The missing folder left the list on A/B, so Up is expected to end on A.
        input().Click(Centre(Form()->UpToolButton));
      },
      [&] {
        afterUp = Form()->FLV->GetPath();
        input().Key(VK_ESCAPE);
      },
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(host().ScriptDone());
  // The mask filters files only: the folder A stays listed beside notes.txt.
  EXPECT_EQ(afterMask, (std::vector<std::string>{"A", "notes.txt"}));
  EXPECT_EQ(inside, Videos() + "/A/B");
  EXPECT_EQ(afterMissing, Videos() + "/A/B");
  EXPECT_EQ(afterUp, Videos() + "/A");
}

// Starts in the empty folder C. Two presses leave a single "New Folder", so the second makes no
// further one; a third, after C has been deleted, has to fail without closing the dialog.
TEST_F(SkinFileDialogs, NewFolderMakesOneFolderOnceAndAFailureReachesTheApplication) {
  TspSkinOpenDialog dialog(nullptr);
  Skin(dialog);
  dialog.InitialDir = Videos() + "/A/B/C";
  std::vector<std::string> errors;
  // Collects the exceptions that reach the application, so the test can count them and read their
  // text.
  Application->OnException = [&](TObject*, const std::exception& error) { errors.push_back(error.what()); };
  std::vector<std::string> listed;
  host().SetScript({
      [&] { input().Click(Centre(Form()->NewFolderToolButton)); },
      [&] { input().Click(Centre(Form()->NewFolderToolButton)); },
      [&] {
        listed = Listed(Form()->FLV);
        EXPECT_TRUE(errors.empty());
        // The shown folder goes: the next one cannot be made.
        std::filesystem::remove_all(Videos() + "/A/B/C");
        input().Click(Centre(Form()->NewFolderToolButton));
      },
      [&] {
        EXPECT_TRUE(Form()->Visible());
        input().Key(VK_ESCAPE);
      },
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(listed, (std::vector<std::string>{"New Folder"}));
  ASSERT_EQ(errors.size(), 1u);
  // The message has to name the folder that could not be made.
  EXPECT_NE(errors[0].find("New Folder"), std::string::npos) << errors[0];
}

// InitialDir points to Documents, but the folder part of the preset name wins and only
// "picked.avi" is shown in the edit. FilterIndex 2 opens on combo entry 1 with the mask "*.txt",
// and is still 2 after Escape.
TEST_F(SkinFileDialogs, OpensOnTheFilterEntryAndAFolderInTheNameOverridesInitialDir) {
  TspSkinOpenDialog dialog(nullptr);
  Skin(dialog);
  dialog.Filter = kFilter;
  dialog.FilterIndex = 2;
  dialog.InitialDir = tree.Path("home/Documents");
  dialog.SetFileName(Videos() + "/A/picked.avi");
  int entry = -1;
  std::string folder, name, mask;
  host().SetScript({[&] {
    entry = Form()->FilterComboBox->ItemIndex();
    mask = Form()->FLV->Mask();
    folder = Form()->FLV->GetPath();
    name = Form()->FileNameEdit->Text();
    skintest::ExpectSkinnedControlsResolve(Form());
    input().Key(VK_ESCAPE);
  }});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(mask, "*.txt");
  EXPECT_EQ(folder, Videos() + "/A");
  EXPECT_EQ(name, "picked.avi");
  EXPECT_EQ(dialog.FilterIndex, 2);
}

// The handler throws while Execute is running. The exception has to reach the caller unchanged,
// and the form must be gone from the dialog as well as from Screen.
TEST_F(SkinFileDialogs, TheFormIsFreedWhenAnExceptionLeavesExecute) {
  TspSkinOpenDialog dialog(nullptr);
  Skin(dialog);
  dialog.InitialDir = Videos();
  dialog.CheckFileExists = false;
  dialog.OnChange = [](TObject*) { throw std::runtime_error("change failed"); };
  host().SetScript({[&] { TypeInto(Form()->FileNameEdit, "a.avi"); }});
  EXPECT_THROW(dialog.Execute(), std::runtime_error);
  EXPECT_EQ(dialog.Form(), nullptr);
  EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(SkinFileDialogs, AControlSkinFreedBeforeExecuteLeavesTheBuiltInLook) {
  TspSkinOpenDialog dialog(nullptr);
  // A second skin object, apart from the fixture's, so that it can be freed while the dialog's own
  // skin stays alive.
  auto controls = std::make_unique<TspSkinData>(nullptr);
  ASSERT_TRUE(controls->LoadFromFile(kDialogSkin.string()));
  dialog.SetCtrlSkinData(controls.get());
  dialog.SetSkinData(skin.get());
  // The dialog was handed a plain pointer. Freeing the skin has to clear it, or Execute would go
  // on to use a deleted object.
  controls.reset();
  EXPECT_EQ(dialog.CtrlSkinData(), nullptr);
  dialog.InitialDir = Videos();
  std::string open, lookIn;
  // Starts as a real skin, so the null expected below can only come from the button read in the
  // step.
  TspSkinData* buttonSkin = skin.get();
  host().SetScript({[&] {
    open = Form()->OpenButton->Caption();
    lookIn = Form()->LookInLabel->Caption();
    buttonSkin = Form()->OpenButton->SkinData();
    input().Key(VK_ESCAPE);
  }});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(open, "&Open");
  EXPECT_EQ(lookIn, "Look in: ");
  EXPECT_EQ(buttonSkin, nullptr);
}

// Arguments are the path, the filter's patterns and the default extension. "*" counts as no
// extension, just like "*.*", so the default "wmv" is added. In "/v.d/clip" the dot belongs to the
// folder; with nothing to add, the path comes back unchanged.
TEST(SaveNames, CompletionRule) {
  EXPECT_EQ(CompleteSaveName("/v/clip", "*.avi", ""), "/v/clip.avi");
  EXPECT_EQ(CompleteSaveName("/v/clip", "*.*", "avi"), "/v/clip.avi");
  EXPECT_EQ(CompleteSaveName("/v/clip", "*.avi", "mpg"), "/v/clip.avi");
  EXPECT_EQ(CompleteSaveName("/v/clip", "*.mpg;*.avi", ""), "/v/clip.mpg");
  EXPECT_EQ(CompleteSaveName("/v/clip", "*", "wmv"), "/v/clip.wmv");
  EXPECT_EQ(CompleteSaveName("/v.d/clip", "*.*", ""), "/v.d/clip");
}

}  // namespace
}  // namespace filedialogtest
