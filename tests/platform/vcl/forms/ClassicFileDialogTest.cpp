// The classic file and folder dialogs on the headless host, driven by scripted input: opening by
// a typed name and by double click, folders entered and left, filter masks and typed masks,
// several files at once, the overwrite question, the default extension, refusals of missing
// names, choosing a folder, scrolling, and Escape.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FormsGuiSupport.h"
#include "dialogs/FileDialogForm.h"
#include "testsupport/FilePermissions.h"
#include "testsupport/TempDir.h"
#include "vcl/ClassicFileDialog.h"
#include "vcl/Dialogs.h"
#include "win32/LogCapture.h"
#include "win32/Paths.h"
#include "win32/WindowFrame.h"

using namespace formtest;
using platform::ClassicFileDialog;
using platform::dialogs::FileDialogForm;
using Names = std::vector<std::string>;

namespace {

// Runs the open, save and folder dialogs against real files in a temporary folder. Execute blocks
// in its modal loop, so each test first sets a script whose steps run inside that loop, find the
// form through Shown, inject input and copy what they see into locals, because the form is gone
// once Execute returns. Input injected in one step takes effect after it, so its result is read in
// the next step. The last tests call the path and folder-reading helpers directly, without a
// dialog.
constexpr const char* kVideoFilter = "Video Files|*.avi;*.mp4|Text Files|*.txt|All Files|*.*";

class ClassicDialog : public FormsGui {
 protected:
  void SetUp() override {
    FormsGui::SetUp();
    // The service that was installed before is kept, so that TearDown can put it back for the
    // tests that follow.
    previous_ = platform::InstallService<platform::FileDialogService>(std::make_unique<ClassicFileDialog>());
    // Folders are made before the files that go inside them. The names cover what listing must
    // cope with: spaces, letters outside ASCII, upper-case extensions, and a leading dot for
    // hidden entries.
    for (const char* folder : {"Holiday Clips", "Ünïcode", ".hidden"}) mkdir((dir / folder).c_str(), 0755);
    for (const char* file : {"a.avi", "B.AVI", "c.mp4", "notes.txt", "my film.avi", "été.avi", ".secret.avi",
                             "Holiday Clips/beach.avi", "Holiday Clips/sea.MP4", "Ünïcode/ñ.avi"}) {
      testsupport::WriteFile(dir / file, "x");
    }
  }
  void TearDown() override {
    // Reverse order of SetUp: the forms side is taken down while this dialog service is still
    // installed, and only then does the previous one return.
    FormsGui::TearDown();
    platform::InstallService<platform::FileDialogService>(std::move(previous_));
  }

  // The dialog the script talks to.
  static FileDialogForm& Shown() {
    // Searches from the last form back and throws when no dialog is shown, so a script step never
    // works on a missing form. The reference is good only while Execute or SelectDirectory is
    // running.
    for (int i = Screen->FormCount() - 1; i >= 0; --i) {
      if (auto* form = dynamic_cast<FileDialogForm*>(Screen->Forms(i))) return *form;
    }
    throw std::runtime_error("no dialog shown");
  }
  // Folders get a trailing slash, so an expected list tells a folder from a file of the same name.
  static Names Listed() {
    Names names;
    for (const auto& entry : Shown().entryList->Entries())
      names.push_back(entry.folder ? entry.name + "/" : entry.name);
    return names;
  }
  // A screen point in the vertical middle of a row. Rows count from the top of the client area, so
  // the number equals the entry's index only while the list is not scrolled.
  static POINT Row(int row) {
    return Shown().entryList->ClientToScreen(
        Point(40, row * ClassicFileDialog::kRowHeight + ClassicFileDialog::kRowHeight / 2));
  }
  static POINT Centre(TControl* control) {
    return control->ClientToScreen(Point(control->Width() / 2, control->Height() / 2));
  }
  // Keys go to the window that has the focus when they are injected: focus at once, then type.
  void TypeName(const std::string& text) {
    // Erases from the end with one Backspace more than the text has bytes. Bytes are never fewer
    // than characters ("ö" is one character but two bytes), so the field is surely emptied, and
    // spare Backspaces on an empty field do nothing.
    Shown().nameEdit->SetFocus();
    input().Key(VK_END);
    for (size_t i = 0; i < Shown().nameEdit->Text().size() + 1; ++i) input().Key(VK_BACK);
    input().Type(text);
  }

  // The shown dialog's pixels and where its entry list's client area starts in them.
  void EntryListPixels(std::shared_ptr<platform::gdi::Surface>& pixels, POINT& origin) {
    // Pending painting has to finish first, or the capture could show the list as it was before
    // the last input.
    host().PumpUntilIdle();
    HWND window = Shown().Handle();
    pixels = host().CaptureWindow(window);
    RECT bounds;
    GetWindowRect(window, &bounds);
    const POINT client = Shown().entryList->ClientToScreen(Point(0, 0));
    // The captured pixels start at the window's outer corner, frame included, so the list's screen
    // position is made relative to that. With the window at (100, 50) and the list's client area
    // at (120, 90), the origin is (20, 40).
    origin = POINT{client.x - bounds.left, client.y - bounds.top};
  }

  // Must stay declared before the folder string, which is initialised from it.
  testsupport::TempDir dir;
  // Ends with a slash: tests append names to it directly and compare it with the dialog's
  // Folder().
  std::string folder = dir.path();

 private:
  std::unique_ptr<platform::FileDialogService> previous_;
};

TEST_F(ClassicDialog, OpensATypedNameFromTheInitialFolderWithFoldersFirstAndTheFilterApplied) {
  TOpenDialog dialog(nullptr);
  dialog.Filter = kVideoFilter;
  dialog.InitialDir = folder;
  Names listed;
  std::string caption, folderShown;
  host().SetScript({[&] {
    listed = Listed();
    caption = Shown().Caption();
    folderShown = Shown().pathLabel->Caption();
    // Typing works without setting the focus, because the dialog opens with the focus in an empty
    // name field.
    input().Type("my film.avi");
    input().Key(VK_RETURN);
  }});
  ASSERT_TRUE(dialog.Execute());
  // Folders come first and are not filtered, then files in an order that ignores case. "B.AVI"
  // passes the lower-case mask, "notes.txt" fails it, and the dot names are left out as hidden.
  EXPECT_EQ(listed, (Names{"Holiday Clips/", "Ünïcode/", "a.avi", "B.AVI", "c.mp4", "my film.avi", "été.avi"}));
  EXPECT_EQ(caption, "Open");
  EXPECT_EQ(folderShown, folder);
  EXPECT_EQ(dialog.FileName, dir / "my film.avi");
  // Filter indexes count from 1, in the order of the filter string: 1 is the video files, 2 the
  // text files, 3 all files.
  EXPECT_EQ(dialog.FilterIndex, 1);
  EXPECT_TRUE(host().ScriptDone());
  // The fixture makes no form of its own, so a count of 0 shows that the dialog's form was
  // removed.
  EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(ClassicDialog, DoubleClickEntersAFolderUpComesBackAndADoubleClickOnAFileOpensIt) {
  TOpenDialog dialog(nullptr);
  dialog.Filter = kVideoFilter;
  dialog.InitialDir = folder;
  Names inside;
  std::string inner, afterUp, chosenAfterUp;
  host().SetScript({
      [&] { input().DoubleClick(Row(0)); },
      [&] {
        inner = Shown().Folder();
        inside = Listed();
        input().Click(Centre(Shown().upButton));
      },
      [&] {
        afterUp = Shown().Folder();
        // Going up leaves the folder just left as the chosen entry. The index is below 0 when
        // nothing is chosen, so it is checked before it is used on the entries.
        const int index = Shown().entryList->ItemIndex();
        chosenAfterUp = index >= 0 ? Shown().entryList->Entries()[size_t(index)].name : "";
        input().DoubleClick(Row(4));  // c.mp4
      },
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(inner, dir / "Holiday Clips/");
  EXPECT_EQ(inside, (Names{"beach.avi", "sea.MP4"}));
  EXPECT_EQ(afterUp, folder);
  EXPECT_EQ(chosenAfterUp, "Holiday Clips");
  EXPECT_EQ(dialog.FileName, dir / "c.mp4");
}

TEST_F(ClassicDialog, TypedFolderPathsEnterTheFolderAndClearTheName) {
  TOpenDialog dialog(nullptr);
  dialog.InitialDir = folder;
  std::string first, second, nameAfter;
  host().SetScript({
      [&] {
        // A typed name that turns out to be a folder is entered instead of being returned. The
        // name field is cleared on the way, so the next step can type without erasing first.
        input().Type("Holiday Clips");
        input().Key(VK_RETURN);
      },
      [&] {
        first = Shown().Folder();
        nameAfter = Shown().nameEdit->Text();
        // Resolved against the folder shown: from "Holiday Clips/", the two dots lead back to the
        // temporary folder, and from there into "Ünïcode/".
        input().Type("../Ünïcode/");
        input().Key(VK_RETURN);
      },
      [&] {
        second = Shown().Folder();
        input().Type("ñ.avi");
        input().Key(VK_RETURN);
      },
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(first, dir / "Holiday Clips/");
  EXPECT_EQ(nameAfter, "");
  EXPECT_EQ(second, dir / "Ünïcode/");
  EXPECT_EQ(dialog.FileName, dir / "Ünïcode/ñ.avi");
}

TEST_F(ClassicDialog, KeysAloneBrowseFromAFileNameWithItsFolder) {
  TOpenDialog dialog(nullptr);
  dialog.FileName = folder + "Ünïcode/ñ.avi";  // no initial folder: the name's folder
  std::string start, startName, entered, back;
  host().SetScript({
      [&] {
        start = Shown().Folder();
        startName = Shown().nameEdit->Text();
        // Backspace goes to the folder above only when the list has the focus. In the name field
        // it would delete a character instead.
        Shown().entryList->SetFocus();
        input().Key(VK_BACK);
      },
      [&] {
        back = Shown().Folder();
        input().Key(VK_HOME);  // "Holiday Clips"
      },
      [&] { input().Key(VK_RETURN); },
      [&] {
        entered = Shown().Folder();
        input().Key(VK_ESCAPE);
      },
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(start, dir / "Ünïcode/");
  EXPECT_EQ(startName, "ñ.avi");
  EXPECT_EQ(back, folder);
  EXPECT_EQ(entered, dir / "Holiday Clips/");
  // Cancelling leaves the file name as the caller set it, although the dialog had moved to other
  // folders meanwhile.
  EXPECT_EQ(dialog.FileName, folder + "Ünïcode/ñ.avi");
}

TEST_F(ClassicDialog, TheFilterChoiceAndATypedMaskChangeTheListAndTheChosenIndexComesBack) {
  TOpenDialog dialog(nullptr);
  dialog.Filter = kVideoFilter;
  dialog.InitialDir = folder;
  Names textFiles, typedMask, allFiles;
  host().SetScript({
      [&] { input().Click(Centre(Shown().filterChoice)); },
      [&] {
        textFiles = Listed();
        // A typed mask replaces the filter's masks for the list without moving the filter choice.
        // It ignores case as well, so "*.MP4" finds "c.mp4".
        TypeName("*.MP4");
        input().Key(VK_RETURN);
      },
      [&] {
        typedMask = Listed();
        // Each click on the filter choice moves on by one filter. The first click went from 1 to
        // 2, and this one goes from 2 to 3, where the typed mask no longer applies.
        input().Click(Centre(Shown().filterChoice));
      },
      [&] {
        allFiles = Listed();
        TypeName("notes.txt");
        input().Key(VK_RETURN);
      },
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(textFiles, (Names{"Holiday Clips/", "Ünïcode/", "notes.txt"}));
  EXPECT_EQ(typedMask, (Names{"Holiday Clips/", "Ünïcode/", "c.mp4"}));
  EXPECT_EQ(allFiles,
            (Names{"Holiday Clips/", "Ünïcode/", "a.avi", "B.AVI", "c.mp4", "my film.avi", "notes.txt", "été.avi"}));
  EXPECT_EQ(dialog.FileName, dir / "notes.txt");
  EXPECT_EQ(dialog.FilterIndex, 3);
}

TEST_F(ClassicDialog, CtrlAndShiftClicksChooseSeveralFiles) {
  TOpenDialog dialog(nullptr);
  dialog.Filter = kVideoFilter;
  dialog.InitialDir = folder;
  // Without this option a Ctrl click moves the choice instead of adding to it, as the next test
  // shows.
  dialog.Options.Include(ofAllowMultiSelect);
  std::string nameField;
  host().SetScript({[&] {
                      // Rows 0 and 1 are the two folders, so the files start at row 2. The Shift
                      // click takes rows 2 to 3, and the Ctrl clicks then add rows 6 and 0 without
                      // dropping those.
                      input().Click(Row(2));  // a.avi
                      input().KeyDown(VK_SHIFT);
                      input().Click(Row(3));  // to B.AVI
                      input().KeyUp(VK_SHIFT);
                      input().KeyDown(VK_CONTROL);
                      input().Click(Row(6));  // and été.avi
                      input().Click(Row(0));  // a folder joins the selection but not the files
                      // Modifiers stay down until they are released, so they are let go before the
                      // next step's plain click on OK.
                      input().KeyUp(VK_CONTROL);
                    },
                    [&] {
                      nameField = Shown().nameEdit->Text();
                      input().Click(Centre(Shown().okButton));
                    }});
  ASSERT_TRUE(dialog.Execute());
  // Several files are shown in quotes with spaces between them, which keeps names that contain
  // spaces apart. The chosen folder is left out.
  EXPECT_EQ(nameField, "\"a.avi\" \"B.AVI\" \"été.avi\"");
  std::vector<std::string> files;
  for (int i = 0; i < dialog.Files()->Count(); ++i) files.push_back(dialog.Files()->Strings(i));
  EXPECT_EQ(files, (Names{dir / "a.avi", dir / "B.AVI", dir / "été.avi"}));
  // With several files chosen, the single file name is the first of them.
  EXPECT_EQ(dialog.FileName, dir / "a.avi");
}

TEST_F(ClassicDialog, WithoutMultiSelectACtrlClickChoosesOneFile) {
  TOpenDialog dialog(nullptr);
  dialog.InitialDir = folder;
  std::vector<int> selected;
  host().SetScript({[&] {
                      input().Click(Row(2));
                      input().KeyDown(VK_CONTROL);
                      input().Click(Row(4));
                      input().KeyUp(VK_CONTROL);
                    },
                    [&] {
                      // Row 4 has taken the place of row 2: without multiple selection the Ctrl
                      // key adds nothing.
                      selected = Shown().entryList->SelectedIndexes();
                      input().Key(VK_ESCAPE);
                    }});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(selected, (std::vector<int>{4}));
}

TEST_F(ClassicDialog, SaveAsksBeforeReplacingAndAddsTheDefaultExtension) {
  TSaveDialog dialog(nullptr);
  dialog.InitialDir = folder;
  dialog.DefaultExt = "avi";
  dialog.Options.Include(ofOverwritePrompt);
  // "No" to the overwrite question must keep the dialog open, so the second step can still type
  // another name.
  messageBoxes().answers = {IDNO};
  bool openAfterNo = false;
  host().SetScript({
      [&] {
        // The default extension is added before the check for an existing file, so typing "a" asks
        // about "a.avi".
        input().Type("a");
        input().Key(VK_RETURN);
      },
      [&] {
        openAfterNo = Shown().Visible();
        TypeName("fresh");
        input().Key(VK_RETURN);
      },
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_TRUE(openAfterNo);
  EXPECT_EQ(dialog.FileName, dir / "fresh.avi");
  // One question only: "fresh.avi" does not exist, so the second name is taken without asking.
  ASSERT_EQ(messageBoxes().calls.size(), 1u);
  EXPECT_EQ(messageBoxes().calls[0].text, dir / "a.avi" + " already exists.\nDo you want to replace it?");
  EXPECT_EQ(messageBoxes().calls[0].caption, "Save As");
  EXPECT_EQ(messageBoxes().calls[0].flags & MB_TYPEMASK, MB_YESNO);

  // "Yes" replaces, and the save dialog does not ask a second time.
  messageBoxes().answers = {IDYES};
  host().SetScript({[&] {
    // The dialog object is used again and still holds the last file name, so the field has to be
    // emptied before typing.
    TypeName("a");
    input().Key(VK_RETURN);
  }});
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, dir / "a.avi");
  // The recorded calls add up over the whole test: one from the first run and one from this one.
  EXPECT_EQ(messageBoxes().calls.size(), 2u);

  // A name with its own extension keeps it; without the option nothing is asked.
  dialog.Options.Exclude(ofOverwritePrompt);
  host().SetScript({[&] {
    TypeName("notes.txt");
    input().Key(VK_RETURN);
  }});
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, dir / "notes.txt");
  EXPECT_EQ(messageBoxes().calls.size(), 2u);
}

TEST_F(ClassicDialog, MissingFilesAndFoldersAreRefusedWhileTheDialogStaysOpen) {
  TOpenDialog dialog(nullptr);
  dialog.InitialDir = folder;
  dialog.Options.Include(ofFileMustExist);
  // A marker value: it must come back unchanged after two refusals and Escape. Its folder does not
  // matter either, since the initial folder is the one shown.
  dialog.FileName = "/keep.avi";
  std::string folderAfter;
  host().SetScript({
      [&] {
        TypeName("missing.avi");
        input().Key(VK_RETURN);
      },
      [&] {
        // The folder part is checked before the file, so the message names "nowhere/" and not
        // "x.avi".
        TypeName("nowhere/x.avi");
        input().Key(VK_RETURN);
      },
      [&] {
        folderAfter = Shown().Folder();
        input().Key(VK_ESCAPE);
      },
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "/keep.avi");
  EXPECT_EQ(folderAfter, folder);
  ASSERT_EQ(messageBoxes().calls.size(), 2u);
  EXPECT_EQ(messageBoxes().calls[0].text,
            dir / "missing.avi" + "\nFile not found.\nCheck the file name and try again.");
  EXPECT_EQ(messageBoxes().calls[1].text, dir / "nowhere/" + "\nPath does not exist.\nCheck the path and try again.");

  // Without the option a missing name is taken as it is.
  dialog.Options.Exclude(ofFileMustExist);
  host().SetScript({[&] {
    TypeName("missing.avi");
    input().Key(VK_RETURN);
  }});
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, dir / "missing.avi");
}

TEST_F(ClassicDialog, SelectDirectoryListsFoldersAndTakesTheChosenOne) {
  // The choice starts inside this folder. It holds only files, which a folder dialog does not
  // list, so the first list is empty.
  std::string directory = folder + "Holiday Clips";
  Names first, afterUp;
  std::string shownChoice;
  host().SetScript({
      [&] {
        first = Listed();
        input().Key(VK_BACK);  // the folder above, with the one left chosen
      },
      [&] {
        afterUp = Listed();
        input().Click(Row(1));
      },
      [&] {
        shownChoice = Shown().chosenLabel->Caption();
        input().Key(VK_RETURN);
      },
  });
  ASSERT_TRUE(SelectDirectory("Add Folder", "", directory));
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(afterUp, (Names{"Holiday Clips/", "Ünïcode/"}));
  EXPECT_EQ(shownChoice, dir / "Ünïcode");
  // The result has no trailing slash, unlike the dialog's Folder(), which ends with one.
  EXPECT_EQ(directory, dir / "Ünïcode");

  // OK with nothing chosen takes the folder shown; Escape leaves the directory alone.
  host().SetScript({[&] { input().Click(Centre(Shown().okButton)); }});
  ASSERT_TRUE(SelectDirectory("Add Folder", "", directory));
  EXPECT_EQ(directory, dir / "Ünïcode");
  host().SetScript({[&] { input().Key(VK_ESCAPE); }});
  EXPECT_FALSE(SelectDirectory("Add Folder", "", directory));
  EXPECT_EQ(directory, dir / "Ünïcode");
}

TEST_F(ClassicDialog, SelectDirectoryStaysWithinItsRoot) {
  const std::string root = folder + "Holiday Clips";
  // A folder below the root gives the last step something to enter.
  mkdir((root + "/Day 1").c_str(), 0755);
  std::string directory = "/";  // outside: the choice starts at the root
  std::string start, afterUp;
  host().SetScript({
      [&] {
        start = Shown().Folder();
        // Already at the root, so this must change nothing: the folder read in the next step is
        // still the root.
        input().Key(VK_BACK);
      },
      [&] {
        afterUp = Shown().Folder();
        // Enters "Day 1". OK in the next step then has nothing chosen and takes the folder shown.
        input().DoubleClick(Row(0));
      },
      [&] { input().Click(Centre(Shown().okButton)); },
  });
  ASSERT_TRUE(SelectDirectory("Add Folder", root, directory));
  EXPECT_EQ(start, root + "/");
  EXPECT_EQ(afterUp, root + "/");
  EXPECT_EQ(directory, root + "/Day 1");
}

TEST_F(ClassicDialog, HiddenEntriesShowOnlyWhenAskedAndAnUnreadableFolderShowsEmpty) {
  TOpenDialog dialog(nullptr);
  dialog.Filter = kVideoFilter;
  dialog.InitialDir = folder;
  dialog.Options.Include(ofForceShowHidden);
  mkdir((dir / "locked").c_str(), 0755);
  // The file goes in before the mode is cleared, since afterwards nothing could be created there.
  // It also makes the folder truly non-empty, so an empty list can only come from the refused
  // read.
  testsupport::WriteFile(dir / "locked/inside.avi", "x");
  chmod((dir / "locked").c_str(), 0);
  Names listed, locked;
  host().SetScript({
      [&] {
        listed = Listed();
        TypeName("locked");
        input().Key(VK_RETURN);
      },
      [&] {
        locked = Listed();
        input().Key(VK_ESCAPE);
      },
  });
  {
    // A privileged user can read a folder whatever its mode, which would make this test
    // meaningless. The guard makes the thread obey the mode, and its block covers only the time
    // the dialog runs.
    testsupport::ObeyFilePermissions ordinary;
    ASSERT_TRUE(ordinary.Active()) << "this thread lists a mode 000 folder";
    EXPECT_FALSE(dialog.Execute());
  }
  // The mode is given back so that the folder can be listed and removed again.
  chmod((dir / "locked").c_str(), 0755);
  // Showing hidden entries does not switch off the filter: ".secret.avi" appears, while
  // "notes.txt" is still missing.
  EXPECT_EQ(listed, (Names{".hidden/", "Holiday Clips/", "locked/", "Ünïcode/", ".secret.avi", "a.avi", "B.AVI",
                           "c.mp4", "my film.avi", "été.avi"}));
  EXPECT_TRUE(locked.empty());
}

TEST_F(ClassicDialog, TheNameFieldEditsAtItsCaret) {
  TOpenDialog dialog(nullptr);
  dialog.InitialDir = folder;
  dialog.FileName = "start.avi";
  std::string initial, edited;
  size_t caret = 0;
  host().SetScript({[&] {
                      initial = Shown().nameEdit->Text();
                      input().Key(VK_HOME);
                      input().Key(VK_DELETE);  // "tart.avi"
                      input().Key(VK_RIGHT);
                      input().Type("ö");  // "töart.avi"
                      input().Key(VK_END);
                      input().Key(VK_BACK);  // "töart.av"
                      input().Key(VK_LEFT);
                      input().Key(VK_LEFT);
                      input().Key(VK_BACK);  // "töartav"
                    },
                    [&] {
                      edited = Shown().nameEdit->Text();
                      caret = Shown().nameEdit->CaretPos();
                      input().Key(VK_ESCAPE);
                    }});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(initial, "start.avi");
  EXPECT_EQ(edited, "töartav");
  // The caret position counts bytes, not characters: "töart" has five letters but the position is
  // 6, because "ö" takes two bytes.
  EXPECT_EQ(caret, std::string("töart").size());
}

TEST_F(ClassicDialog, TheListScrollsByWheelKeysAndScrollBar) {
  for (int i = 0; i < 40; ++i) {
    // Counting from 100 keeps every number at three digits, so the names sort in the order of the
    // numbers.
    testsupport::WriteFile(dir / ("Holiday Clips/clip" + std::to_string(100 + i) + ".avi"), "x");
  }
  TOpenDialog dialog(nullptr);
  dialog.InitialDir = folder + "Holiday Clips";
  int afterWheel = -1, afterEnd = -1, barPos = -1, rows = 0, lastIndex = -1, afterTop = -1, afterArrow = -1;
  POINT downArrow{};
  host().SetScript({
      [&] {
        rows = Shown().entryList->VisibleRows();
        input().Click(Row(0));  // the wheel turns what has the focus
      },
      [&] { input().Wheel(Row(1), -1); },
      [&] {
        afterWheel = Shown().entryList->TopIndex();
        input().Key(VK_END);
      },
      [&] {
        auto* list = Shown().entryList;
        afterEnd = list->TopIndex();
        lastIndex = list->ItemIndex();
        SCROLLINFO info;
        info.fMask = SIF_POS;
        GetScrollInfo(list->Handle(), SB_VERT, &info);
        barPos = info.nPos;
        list->Perform(WM_VSCROLL, SB_TOP, 0);
        afterTop = list->TopIndex();
        SCROLLBARINFO bar;
        GetScrollBarInfo(list->Handle(), OBJID_VSCROLL, &bar);
        downArrow = POINT{(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2, bar.rcScrollBar.bottom - 4};
        input().Click(downArrow);  // through the window layer's own scroll bar
      },
      [&] {
        afterArrow = Shown().entryList->TopIndex();
        input().Key(VK_ESCAPE);
      },
  });
  EXPECT_FALSE(dialog.Execute());
  ASSERT_GT(rows, 2);
  EXPECT_EQ(afterWheel, 3);
  EXPECT_EQ(lastIndex, 41);
  EXPECT_EQ(afterEnd, 42 - rows);
  EXPECT_EQ(barPos, afterEnd);
  EXPECT_EQ(afterTop, 0);
  EXPECT_EQ(afterArrow, 1);
}

// Regression: the canvas turned text opaque again after each glyph, so chosen names were drawn
// white on white.
TEST_F(ClassicDialog, AChosenRowShowsItsNameInHighlightColours) {
  TOpenDialog dialog(nullptr);
  dialog.InitialDir = folder;
  std::shared_ptr<platform::gdi::Surface> pixels;
  POINT origin{0, 0};
  host().SetScript({
      [&] { input().Click(Row(2)); },
      [&] {
        EntryListPixels(pixels, origin);
        input().Key(VK_ESCAPE);
      },
  });
  EXPECT_FALSE(dialog.Execute());
  ASSERT_TRUE(pixels);
  // Pixels of the first letters of a row's name (14 x 14) that pass a test.
  auto count = [&](int row, auto test) {
    int found = 0;
    for (int y = row * ClassicFileDialog::kRowHeight + 2; y < (row + 1) * ClassicFileDialog::kRowHeight - 2; ++y) {
      for (int x = 26; x < 40; ++x) found += test(ctltest::PixelAt(pixels, origin.x + x, origin.y + y));
    }
    return found;
  };
  auto is = [](TColor colour) { return [colour](TColor pixel) { return pixel == ctltest::Rgb(colour); }; };
  auto light = [](TColor pixel) {
    return GetRValue(pixel) > 0xC0 && GetGValue(pixel) > 0xC0 && GetBValue(pixel) > 0xC0;
  };
  auto dark = [](TColor pixel) {
    return GetRValue(pixel) < 0x60 && GetGValue(pixel) < 0x60 && GetBValue(pixel) < 0x60;
  };
  EXPECT_GT(count(2, is(clHighlight)), 98);  // most of it: the letters are thin
  EXPECT_GT(count(2, light), 5);
  EXPECT_EQ(count(3, is(clHighlight)), 0);
  EXPECT_GT(count(3, dark), 5);
}

TEST_F(ClassicDialog, TheApplicationInstallsItOnlyWhereNoOtherDialogIs) {
  platform::InstallService<platform::FileDialogService>(std::make_unique<platform::UnavailableFileDialog>());
  platform::InstallClassicFileDialog();
  EXPECT_NE(dynamic_cast<ClassicFileDialog*>(&platform::Service<platform::FileDialogService>()), nullptr);
  platform::ScopedService<platform::RecordingFileDialog> recording;
  platform::InstallClassicFileDialog();
  EXPECT_EQ(&platform::Service<platform::FileDialogService>(), &*recording);
}

}  // namespace

namespace {

TEST(ClassicDialogPaths, TypedNamesResolveAgainstTheFolderShown) {
  using platform::dialogs::ResolveTyped;
  struct Case {
    const char* folder;
    const char* typed;
    const char* path;
  };
  const Case cases[] = {
      {"/videos/", "a.avi", "/videos/a.avi"},         {"/videos", "sub/b.avi", "/videos/sub/b.avi"},
      {"/videos/", "/abs/c.avi", "/abs/c.avi"},       {"/videos/sub/", "../d.avi", "/videos/d.avi"},
      {"/videos/", "./e.avi", "/videos/e.avi"},       {"/", "../../f.avi", "/f.avi"},
      {"/videos/", "sub/", "/videos/sub/"},           {"/videos/", "..", "/"},
      {"/vidéos/", "ñ y ü.avi", "/vidéos/ñ y ü.avi"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveTyped(c.folder, c.typed), c.path) << c.folder << " + " << c.typed;
  EXPECT_EQ(ResolveTyped("/videos/", "~/g.avi"), platform::HomeFolder() + "g.avi");
}

TEST(ClassicDialogPaths, FolderAboveAndFolderPath) {
  using platform::dialogs::FolderPath;
  using platform::dialogs::ParentFolder;
  EXPECT_EQ(ParentFolder("/videos/sub/"), "/videos/");
  EXPECT_EQ(ParentFolder("/videos/sub"), "/videos/");
  EXPECT_EQ(ParentFolder("/videos/"), "/");
  EXPECT_EQ(ParentFolder("/"), "/");
  EXPECT_EQ(FolderPath("/videos//"), "/videos/");
  EXPECT_EQ(FolderPath("/"), "/");
  EXPECT_EQ(FolderPath(""), "/");
}

}  // namespace

namespace {

TEST(ClassicDialogFolders, WhatCannotBeReadListsNothingWithOneLogLine) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "plain.avi", "x");
  for (const std::string& folder : {dir / "missing", dir / "plain.avi"}) {
    platform::LogCapture log;
    EXPECT_TRUE(
        platform::dialogs::ReadFolder(folder, "*", false, platform::dialogs::ListedKinds::FoldersAndFiles).empty());
    EXPECT_EQ(log.lines.size(), 1u) << folder;
  }
}

}  // namespace
