// The open and save dialogs and the folder question through the recording file dialog: what is
// asked, what an answer changes (and what a cancel leaves alone), the default extension, the
// overwrite question through the message box service, malformed filters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/TempDir.h"
#include "vcl/ClassicFileDialog.h"
#include "vcl/Dialogs.h"
#include "vcl/Strings.h"
#include "win32/LogCapture.h"
#include "win32/MessageBoxService.h"

namespace {

using platform::FileDialogFilter;
using platform::FileDialogKind;
using platform::RecordingFileDialog;
using platform::ScopedService;

// Copies the strings into a vector so that a whole list can be compared in one expectation.
std::vector<std::string> Lines(const TStrings* strings) {
  std::vector<std::string> lines;
  for (int i = 0; i < strings->Count(); ++i) lines.push_back(strings->Strings(i));
  return lines;
}

TEST(OpenDialog, FilterTexts) {
  // Captures across the entire table, so the count below also proves that the other rows log
  // nothing.
  platform::LogCapture log;
  struct Case {
    const char* filter;
    std::vector<FileDialogFilter> entries;
  };
  // Texts pair up as description and masks. "||" splits into three empty texts: the first two form
  // an entry and the last is dropped, just like the one after a trailing bar.
  const Case cases[] = {
      {"", {}},
      {"All files|*.*", {{"All files", "*.*"}}},
      {"AVI Files(*.avi)|*.avi|Windows Media Files(*.wmv, *.asf)|*.wmv;*.asf",
       {{"AVI Files(*.avi)", "*.avi"}, {"Windows Media Files(*.wmv, *.asf)", "*.wmv;*.asf"}}},
      {"JPEG Files(*.jpg)|*.jpg|", {{"JPEG Files(*.jpg)", "*.jpg"}}},  // a trailing bar
      {"Videos|*.avi|Lonely", {{"Videos", "*.avi"}}},                  // a description without masks
      {"||", {{"", ""}}},
  };
  for (const Case& c : cases) EXPECT_EQ(TOpenDialog::ParseFilter(c.filter), c.entries) << c.filter;
  // One line, for the description without masks.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Lonely"), std::string::npos);
}

TEST(OpenDialog, AsksWithItsPropertiesAndTakesTheChosenFiles) {
  // Stands in for the real dialog while in scope: it records each request and replies with the
  // answers queued beforehand. With none queued it replies as cancelled.
  ScopedService<RecordingFileDialog> dialogs;
  TComponent form(nullptr);
  auto* dialog = new TOpenDialog(&form);
  dialog->Filter = "All Supported Video Files|*.avi;*.wmv|AVI Files(*.avi)|*.avi|All Files(*.*)|*.*";
  dialog->FilterIndex = 0;  // the first entry
  dialog->Options = {ofHideReadOnly, ofAllowMultiSelect, ofExtensionDifferent, ofEnableSizing};
  dialog->InitialDir = "/videos";
  dialog->Title = "Add Video Files";
  int shown = 0, closed = 0;
  // Adds one only when the sender is the dialog itself, so a wrong sender shows up as a missing
  // count.
  dialog->OnShow = [&](TObject* sender) { shown += sender == dialog; };
  dialog->OnClose = [&](TObject* sender) { closed += sender == dialog; };

  // The second argument is the filter the user ends on, which Execute copies back into
  // FilterIndex.
  dialogs->Accept({"/videos/a.avi", "/videos/b.wmv"}, 2);
  ASSERT_TRUE(dialog->Execute());
  ASSERT_EQ(dialogs->requests.size(), 1u);
  const platform::FileDialogRequest& asked = dialogs->requests[0];
  EXPECT_EQ(asked.kind, FileDialogKind::Open);
  EXPECT_EQ(asked.title, "Add Video Files");
  EXPECT_EQ(asked.initialDir, "/videos");
  EXPECT_EQ(asked.filters.size(), 3u);
  // Filter indexes count from 1, so the 0 set above is sent as 1.
  EXPECT_EQ(asked.filterIndex, 1);
  EXPECT_TRUE(asked.options.Contains(ofAllowMultiSelect));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(closed, 1);

  // With several files chosen, FileName is the first of them and Files holds the full list.
  EXPECT_EQ(dialog->FileName, "/videos/a.avi");
  EXPECT_EQ(Lines(dialog->Files()), (std::vector<std::string>{"/videos/a.avi", "/videos/b.wmv"}));
  EXPECT_EQ(dialog->FilterIndex, 2);

  // Cancelled: nothing changes.
  dialogs->Cancel();
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(dialog->FileName, "/videos/a.avi");
  EXPECT_EQ(dialog->Files()->Count(), 2);
  EXPECT_EQ(dialog->FilterIndex, 2);
  // The second request starts from what the first answer left behind: its filter and its first
  // file.
  EXPECT_EQ(dialogs->requests[1].filterIndex, 2);
  EXPECT_EQ(dialogs->requests[1].fileName, "/videos/a.avi");
}

TEST(OpenDialog, AnAcceptedAnswerWithoutFilesIsACancel) {
  ScopedService<RecordingFileDialog> dialogs;
  platform::LogCapture log;
  TOpenDialog dialog(nullptr);
  dialog.FileName = "/keep.avi";
  // Pushed by hand to get an answer that is accepted and yet names no file.
  dialogs->answers.push_back({true, {}, 0});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "/keep.avi");
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(OpenDialog, FilterIndexOutsideTheEntriesAsksForTheFirst) {
  ScopedService<RecordingFileDialog> dialogs;
  TOpenDialog dialog(nullptr);
  dialog.Filter = "A|*.a|B|*.b";
  // With two entries only 1 and 2 are valid, so 3 is the nearest miss above and 0 the nearest
  // below.
  for (int index : {-3, 0, 3, 99}) {
    dialog.FilterIndex = index;
    // No answer is queued, so this is cancelled; the request is recorded all the same, and only
    // that is checked.
    dialog.Execute();
    EXPECT_EQ(dialogs->requests.back().filterIndex, 1) << index;
  }
}

// No recorder is installed here. The log line carries the title, which tells a reader of the log
// which dialog failed to open.
TEST(OpenDialog, WithoutADialogServiceItIsCancelledAndLogged) {
  platform::LogCapture log;
  TOpenDialog dialog(nullptr);
  dialog.Title = "Add Video Files";
  EXPECT_FALSE(dialog.Execute());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Add Video Files"), std::string::npos);
}

TEST(SaveDialog, DefaultExtensionInEveryNotationAndExtensionDifferent) {
  struct Case {
    const char* defaultExt;
    const char* chosen;
    const char* fileName;
    bool extensionDifferent;
  };
  // The notations "jpg", ".jpg" and "*.jpg" mean the same. The extension is added only to a name
  // without one; "frame.JPG" counts as equal despite its case, while "frame.bmp" is kept and sets
  // ofExtensionDifferent. An empty default neither adds nor flags anything.
  const Case cases[] = {
      {"jpg", "/shots/frame", "/shots/frame.jpg", false},      {".jpg", "/shots/frame", "/shots/frame.jpg", false},
      {"*.jpg", "/shots/frame", "/shots/frame.jpg", false},    {"*.jpg", "/shots/frame.JPG", "/shots/frame.JPG", false},
      {"*.jpg", "/shots/frame.bmp", "/shots/frame.bmp", true}, {"", "/shots/frame", "/shots/frame", false},
  };
  ScopedService<RecordingFileDialog> dialogs;
  for (const Case& c : cases) {
    // A new dialog for each row, because Execute reports through Options and a flag from an
    // earlier row would otherwise carry over.
    TSaveDialog dialog(nullptr);
    dialog.DefaultExt = c.defaultExt;
    dialogs->Accept({c.chosen});
    ASSERT_TRUE(dialog.Execute()) << c.defaultExt;
    EXPECT_EQ(dialogs->requests.back().kind, FileDialogKind::Save);
    EXPECT_EQ(dialog.FileName, c.fileName) << c.defaultExt << " " << c.chosen;
    EXPECT_EQ(dialog.Options.Contains(ofExtensionDifferent), c.extensionDifferent) << c.defaultExt << " " << c.chosen;
  }
}

TEST(SaveDialog, TypeChangeMayChooseTheDefaultExtension) {
  ScopedService<RecordingFileDialog> dialogs;
  TSaveDialog dialog(nullptr);
  dialog.Filter = "JPEG Files(*.jpg)|*.jpg|BMP Files(*.bmp)|*.bmp";
  dialog.DefaultExt = "*.jpg";
  dialog.Options.Include(ofOverwritePrompt);
  // Must run after FilterIndex has taken the answer and before the extension is added. Here the
  // index becomes 2, DefaultExt turns into "*.bmp", and "/shots/frame" ends as "/shots/frame.bmp";
  // any later and it would get ".jpg".
  dialog.OnTypeChange = [&](TObject*) { dialog.DefaultExt = dialog.FilterIndex == 1 ? "*.jpg" : "*.bmp"; };
  dialogs->Accept({"/shots/frame"}, 2);
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "/shots/frame.bmp");
  EXPECT_EQ(dialog.FilterIndex, 2);
}

TEST(SaveDialog, OverwriteQuestionForAnExistingFile) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "frame.jpg", "picture");
  ScopedService<RecordingFileDialog> dialogs;
  ScopedService<platform::RecordingMessageBox> boxes;
  TSaveDialog dialog(nullptr);
  dialog.DefaultExt = "jpg";
  dialog.Options.Include(ofOverwritePrompt);

  // "No": asked again, starting from the name given; the second name is new.
  boxes->answers = {IDNO};
  // Given without an extension although only "frame.jpg" exists, so the question appears only if
  // the extension is added before the file is looked for.
  dialogs->Accept({dir / "frame"});
  dialogs->Accept({dir / "other"});
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, dir / "other.jpg");
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].text, dir / "frame.jpg" + " already exists.\nDo you want to replace it?");
  // The mask keeps just the button part of the flags, so an icon flag would not disturb the
  // comparison.
  EXPECT_EQ(boxes->calls[0].flags & MB_TYPEMASK, MB_YESNO);
  ASSERT_EQ(dialogs->requests.size(), 2u);
  EXPECT_EQ(dialogs->requests[1].fileName, dir / "frame.jpg");

  // "Yes" takes it; no question without the option.
  boxes->answers = {IDYES};
  dialogs->Accept({dir / "frame.jpg"});
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, dir / "frame.jpg");
  dialog.Options.Exclude(ofOverwritePrompt);
  dialogs->Accept({dir / "frame.jpg"});
  ASSERT_TRUE(dialog.Execute());
  // The list of calls keeps growing: one from the "No", one from the "Yes", and none from the run
  // without the option.
  EXPECT_EQ(boxes->calls.size(), 2u);

  // "No" and then a cancel: nothing changes.
  dialog.Options.Include(ofOverwritePrompt);
  dialog.FileName = "/previous.jpg";
  // Only one dialog answer follows, so the dialog shown again after the "No" finds none and counts
  // as cancelled.
  boxes->answers = {IDNO};
  dialogs->Accept({dir / "frame.jpg"});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "/previous.jpg");
}

TEST(FileMasks, MatchWithoutRegardToCaseAndByWholeCharacters) {
  struct Case {
    const char* name;
    const char* masks;
    bool matches;
  };
  // Masks are split at semicolons and blanks around them are ignored. "*.*" also takes "README",
  // which has no dot, while an empty list matches nothing. "?" stands for one character, not one
  // byte, so it fits "ñ" but not "ab". The long row of a's ends in b where the mask wants c: a
  // matcher that tried every way of sharing them among the stars would take far too long.
  const Case cases[] = {
      {"clip.avi", "*.avi;*.mp4", true},   {"CLIP.AVI", "*.avi", true},         {"clip.Mp4", "*.avi; *.mp4", true},
      {"clip.avi.txt", "*.avi", false},    {"clip.mkv", "*.avi;*.mp4", false},  {"README", "*.*", true},
      {"README", "*", true},               {"clip.avi", "", false},             {"clip.avi", ";;", false},
      {"été.AVI", "*.avi", true},          {"ÉTÉ.avi", "été.*", true},          {"ñ.avi", "?.avi", true},
      {"ab.avi", "?.avi", false},          {"a.b.c", "*.*.*", true},            {"clip", "clip*", true},
      {"aaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::MatchesFileMasks(c.name, c.masks), c.matches) << c.name << " " << c.masks;
}

TEST(SelectDirectory, AsksForAFolderAndTakesTheAnswer) {
  ScopedService<RecordingFileDialog> dialogs;
  std::string directory;
  dialogs->Accept({"/videos/holiday"});
  // The directory is still empty, so the dialog starts in the root itself, as initialDir shows
  // below.
  ASSERT_TRUE(SelectDirectory("Add Folder", "/videos", directory));
  EXPECT_EQ(directory, "/videos/holiday");
  EXPECT_EQ(dialogs->requests[0].kind, FileDialogKind::SelectDirectory);
  EXPECT_EQ(dialogs->requests[0].title, "Add Folder");
  EXPECT_EQ(dialogs->requests[0].initialDir, "/videos");
  EXPECT_EQ(dialogs->requests[0].root, "/videos");

  EXPECT_FALSE(SelectDirectory("Add Folder", "/videos", directory));
  EXPECT_EQ(directory, "/videos/holiday");
  // Cancelled for lack of an answer, but the request shows that a directory already set is used as
  // the starting folder in place of the root.
  EXPECT_EQ(dialogs->requests[1].initialDir, "/videos/holiday");
}

}  // namespace
