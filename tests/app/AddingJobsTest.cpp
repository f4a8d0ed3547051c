// Adding jobs to the main window on the headless host: drops analysed and queued with the output
// settings, unreadable and cancelled additions leaving the list as it was, the first new row
// selected, the form enabled again and the drop handle freed, and Add Files and Add Folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>

#include "AppTestSupport.h"
#include "app/AddFolderFrm.h"
#include "app/AnalysisVideoInfoFrm.h"
#include "app/LastSettings.h"
#include "app/MainFrm.h"
#include "app/MainFrmRows.h"
#include "app/ResourceFrm.h"
#include "engine/ConvertJob.h"
#include "engine/ProfileManager.h"
#include "engine/VideoProfile.h"
#include "skin/boxctrls/ListBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/SkinListView.h"
#include "skin/shell/ShellListView.h"
#include "skin/shell/SkinFileDialog.h"
#include "skin/shell/SkinFileDialogService.h"
#include "skin/shell/ShellTreeView.h"
#include "testsupport/MediaFixtures.h"
#include "vcl/FileDialogService.h"
#include "vcl/ListView.h"
#include "vcl/Thread.h"
#include "win32/DropFiles.h"

#include <sys/stat.h>

namespace {

using namespace tarnwick;
using testsupport::MediaFixture;

// Drives the real main form with drops, menu actions and keys, then checks the job list, the
// message boxes and what the dialogs were asked. SetUp replaces the output settings callback in
// the global MainDialogs() with a lambda that settingsOk and settingsThrow steer and settingsAsked
// counts. The dialogs that follow a drop or an action are modal, so a test stores its answers
// first, with AnswerAnalysis or a script of its own, and then triggers the action, which comes
// back when the script has closed the dialog. What AnswerAnalysis saw is left in the fixture's
// fields, to be read after that. TearDown puts the callback back before the form is freed.
class AddingJobs : public apptest::ProgramDialog {
 protected:
  void SetUp() override {
    apptest::ProgramDialog::SetUp();
    ASSERT_TRUE(ResourceForm->LoadMainSkin());
    // The settings lambda below clones profile 1, so the profile list has to be filled before a
    // test drops a file.
    ResourceForm->LoadProfilesAndLists();
    form = TForm::Create<TMainForm>(Application);
    form->Show();
    host().PumpUntilIdle();
    // MainDialogs() outlives the test, while the lambda put there captures this fixture. The old
    // entry is kept so that TearDown can restore it and no later call reaches a fixture that is
    // gone.
    saved_ = MainDialogs().outputSettings;
    MainDialogs().outputSettings = [this](TComponent*, MainFormDialogs::OutputChoice& choice) {
      // Counted before the two ways out, so a failing or cancelled question counts as asked too.
      ++settingsAsked;
      if (settingsThrow) throw std::runtime_error("the settings failed");
      if (!settingsOk) return false;
      // The choice gets a copy of its own and the manager keeps its profile. The tests can
      // therefore compare a job's profile by content with IsEqual and by address for ownership.
      choice.profile = ResourceForm->ProfileManager()->GetProfile(1)->Clone();
      choice.disableAudio = true;
      choice.fixAspectRatio = false;
      return true;
    };
  }
  void TearDown() override {
    MainDialogs().outputSettings = saved_;
    host().PumpUntilIdle();
    // The form is still null when an assertion in SetUp returned before creating it, since
    // TearDown runs in that case too.
    if (form) form->Free();
    form = nullptr;
    apptest::ProgramDialog::TearDown();
  }
  // Answers the analysis dialog once it shows: runs it and reads it, then closes it.
  void AnswerAnalysis() {
    // Nothing runs here: the step is stored and runs once a dialog shows, so this call comes
    // before the Drop or action it answers. An ASSERT inside leaves the lambda alone, and the
    // fields then keep their earlier values.
    host().SetScript({[this] {
      auto* analysis = dynamic_cast<TAnalysisVideoInfoForm*>(Screen->ActiveForm());
      ASSERT_NE(analysis, nullptr) << "the analysis dialog is not showing";
      // Calls the timer's handler directly, so the analysis is done when this returns and no real
      // time has to pass. With the timer already off the handler is not run again.
      if (analysis->Timer->Enabled()) analysis->TimerTimer(analysis->Timer);
      supported = analysis->lbSupported->Items()->Count();
      unsupported = analysis->lbNotSupported->Items()->Count();
      // The link's own header clashes with the list view's names here; read it as a control.
      linkShown = dynamic_cast<TControl*>(analysis->FindComponent("lblDownloadCodecInfo"))->Visible();
      // A ModalResult of mrNone means the dialog did not close itself after the analysis. It then
      // has to be closed here, or its modal loop would go on and the drop would not return.
      stayedOpen = analysis->ModalResult == mrNone;
      if (stayedOpen) analysis->btnCancelClick(nullptr);
    }});
  }
  void Drop(const std::vector<std::string>& paths) {
    // The input helper takes screen coordinates, so the point 100, 100 inside the list is
    // converted first. Pumping afterwards has the drop handled before Drop returns.
    const TPoint inList = form->lvFileList->ClientToScreen(TPoint{100, 100});
    input().Drop(POINT{inList.x, inList.y}, paths);
    host().PumpUntilIdle();
  }
  static std::string Clip(MediaFixture fixture) { return testsupport::FixturePath(fixture); }

  TMainForm* form = nullptr;
  int settingsAsked = 0;
  bool settingsOk = true;
  bool settingsThrow = false;
  // The start value -1 tells an analysis that was never read from one that listed 0 files.
  int supported = -1, unsupported = -1;
  bool linkShown = false, stayedOpen = false;

 private:
  std::function<bool(TComponent*, MainFormDialogs::OutputChoice&)> saved_;
};

TEST_F(AddingJobs, DroppedVideosAreQueuedWithTheOutputSettingsAndATextFileIsRefused) {
  AnswerAnalysis();
  // The text file stands between two readable clips, which gives 2 supported, 1 unsupported and
  // two jobs. The MP4 has to move up to index 1 without leaving a gap.
  Drop({Clip(MediaFixture::kAvi), Clip(MediaFixture::kTextFile), Clip(MediaFixture::kMp4)});
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(supported, 2);
  EXPECT_EQ(unsupported, 1);
  EXPECT_TRUE(linkShown);
  EXPECT_TRUE(stayedOpen) << "an unreadable file keeps the analysis open despite auto close";
  ASSERT_EQ(form->Jobs().size(), 2u);
  // The same profile the settings lambda cloned: each job's profile has to equal it in content and
  // differ from it in address.
  const TVideoProfile* chosen = ResourceForm->ProfileManager()->GetProfile(1);
  for (const auto& job : form->Jobs()) {
    EXPECT_EQ(job->State, jsQueue);
    EXPECT_TRUE(job->Settings.NoAudio);
    EXPECT_FALSE(job->Settings.FixAspectRatio);
    ASSERT_NE(job->GetProfile(), nullptr);
    EXPECT_TRUE(job->GetProfile()->IsEqual(*chosen));
    EXPECT_NE(job->GetProfile(), chosen) << "each job owns a clone";
    EXPECT_EQ(job->OutputPath, form->ConversionQueue().MakeTargetPath(*job));
  }
  // The two jobs must not share one clone either, or changing the settings of one job would change
  // the other.
  EXPECT_NE(form->Jobs()[0]->GetProfile(), form->Jobs()[1]->GetProfile());
  EXPECT_EQ(form->Jobs()[1]->Source.GetFileName(), Clip(MediaFixture::kMp4));
  EXPECT_TRUE(form->Enabled()) << "the main form is enabled again";
}

TEST_F(AddingJobs, TheFirstNewRowAloneIsSelected) {
  AnswerAnalysis();
  Drop({Clip(MediaFixture::kAvi)});
  // Row 0 is selected by hand, so its later unselected state shows that the second drop cleared
  // the old selection.
  form->lvFileList->Items()->Item(0)->SetSelected(true);
  AnswerAnalysis();
  Drop({Clip(MediaFixture::kMp4), Clip(MediaFixture::kFlv)});
  ASSERT_EQ(form->Jobs().size(), 3u);
  EXPECT_FALSE(form->lvFileList->Items()->Item(0)->Selected());
  EXPECT_TRUE(form->lvFileList->Items()->Item(1)->Selected());
  EXPECT_FALSE(form->lvFileList->Items()->Item(2)->Selected());
}

TEST_F(AddingJobs, NothingReadableOrCancelledSettingsLeaveTheListAsItWas) {
  AnswerAnalysis();
  Drop({Clip(MediaFixture::kTextFile)});
  EXPECT_TRUE(form->Jobs().empty());
  // With nothing readable there is no job to set up, so the settings must not be asked for.
  EXPECT_EQ(settingsAsked, 0);
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].text, "These file formats are not supported. There is no video file to be added.");

  // Both clips of the second drop are readable, so it gets as far as the settings question. The
  // count goes from 0 to 1 and the refusal there has to take the new jobs out again.
  settingsOk = false;
  AnswerAnalysis();
  Drop({Clip(MediaFixture::kAvi), Clip(MediaFixture::kMp4)});
  EXPECT_EQ(settingsAsked, 1);
  EXPECT_TRUE(form->Jobs().empty()) << "the new jobs went (the address sanitizer checks they were freed)";
  EXPECT_TRUE(form->Enabled());
}

// The analysis named why each file was refused; the message after it calls only files that were
// read an unsupported format.
TEST_F(AddingJobs, NothingAddedSaysUnsupportedFormatOnlyOfFilesThatWereRead) {
  testsupport::TempDir dir;
  // This path is never created, so it stands for a file that went away before the drop.
  const std::string missing = dir / "gone.avi";
  const std::string text = Clip(MediaFixture::kTextFile);
  struct Case {
    std::vector<std::string> dropped;
    std::string said;
  };
  // The message depends on how many files could not be read and whether others were read. One
  // missing file gives "The file", a missing file and a folder give "The files", and a missing
  // file with a text file gives the mixed sentence.
  const Case cases[] = {
      {{text}, "These file formats are not supported. There is no video file to be added."},
      {{missing}, "The file could not be read. There is no video file to be added."},
      {{missing, dir.path()}, "The files could not be read. There is no video file to be added."},
      {{missing, text},
       "Some files could not be read, the others' formats are not supported. There is no video file to be added."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    // The recorder keeps its calls across cases, so it is emptied for the count of 1 to hold for
    // each case.
    boxes->calls.clear();
    AnswerAnalysis();
    Drop(c.dropped);
    EXPECT_TRUE(form->Jobs().empty());
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].text, c.said);
  }
  EXPECT_EQ(settingsAsked, 0);
}

TEST_F(AddingJobs, AFolderAndANamedPipeAreRefusedAtOnceAndAnOddPathIsKeptExactly) {
  testsupport::TempDir dir;
  const std::string pipe = dir / "pipe.avi";
  // Opening a named pipe for reading waits until something opens it for writing, and nothing does
  // here. A probe that opened it would hang the test.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Blanks, an accent, a dash and Japanese characters: the job has to hold the path byte for byte,
  // so any conversion on the way would show in the comparison.
  const std::string odd = dir / "mein Vídeo – 日本.avi";
  std::filesystem::copy_file(Clip(MediaFixture::kAvi), odd);
  AnswerAnalysis();
  Drop({dir.path(), pipe, odd});
  EXPECT_EQ(unsupported, 2) << "no probe blocked on the pipe";
  ASSERT_EQ(form->Jobs().size(), 1u);
  EXPECT_EQ(form->Jobs()[0]->Source.GetFileName(), odd);
}

TEST_F(AddingJobs, AddFilesTakesTheChosenFilesInTheDialogsOrder) {
  platform::ScopedService<platform::RecordingFileDialog> dialogs;
  // The cancelled round needs no analysis script, as no file is chosen and no dialog follows. It
  // has to leave the list empty.
  dialogs->Cancel();
  form->actAddFiles->Execute();
  EXPECT_TRUE(form->Jobs().empty());
  dialogs->Accept({Clip(MediaFixture::kMp4), Clip(MediaFixture::kAvi)});
  AnswerAnalysis();
  form->actAddFiles->Execute();
  ASSERT_EQ(form->Jobs().size(), 2u);
  EXPECT_EQ(form->Jobs()[0]->Source.GetFileName(), Clip(MediaFixture::kMp4));
  EXPECT_EQ(form->Jobs()[1]->Source.GetFileName(), Clip(MediaFixture::kAvi));
  ASSERT_FALSE(dialogs->requests.empty());
  EXPECT_TRUE(dialogs->requests.back().options.Contains(ofAllowMultiSelect));
  EXPECT_EQ(dialogs->requests.back().filters.size(), 13u);
}

// Add Files starts in the user's videos folder (else home), then beside the last file chosen,
// in this session and the next.
TEST_F(AddingJobs, AddFilesStartsInTheVideosFolderThenWhereTheLastFileWasAcrossSessions) {
  testsupport::TempDir home, output;
  apptest::ScopedEnvironment homeVariable("HOME", home.path());
  // Both variables point into the temporary home, so the videos folder and the settings are looked
  // up there and not in the account that runs the tests.
  apptest::ScopedEnvironment configVariable("XDG_CONFIG_HOME", home / ".config");
  platform::ScopedService<platform::RecordingFileDialog> dialogs;
  // One life of the main form stands for a session, so what the next one knows has to come from
  // the settings file. The fixture's pointer is replaced as well, because TearDown frees whatever
  // form it holds.
  auto newSession = [&] {
    form->Free();
    form = TForm::Create<TMainForm>(Application);
    form->Show();
    host().PumpUntilIdle();
  };
  // The dialog is cancelled, so asking for the start folder adds no job and leaves the last chosen
  // file as it was.
  auto startedIn = [&] {
    dialogs->Cancel();
    form->actAddFiles->Execute();
    return dialogs->requests.back().initialDir;
  };
  // An output folder elsewhere is set first. Without it the window would make the videos folder
  // for its output, as the end of this test shows, and the start in the home folder could not be
  // seen.
  testsupport::WriteFile(LastSettingsFileName(), "[LastSettings]\nOutputFolder=" + output.path() + "\n");
  newSession();
  EXPECT_EQ(startedIn(), home.path()) << "without a videos folder";
  std::filesystem::create_directories(home / "Videos");
  newSession();
  EXPECT_EQ(startedIn(), home / "Videos/");

  const std::string clip = Clip(MediaFixture::kAvi);
  const std::string clipFolder = std::filesystem::path(clip).parent_path().string() + "/";
  dialogs->Accept({clip});
  AnswerAnalysis();
  form->actAddFiles->Execute();
  ASSERT_EQ(form->Jobs().size(), 1u);
  dialogs->Cancel();
  form->actAddFiles->Execute();
  // Within the session the request carries the whole last file name. A new session has the folder
  // alone, so there the check is on initialDir.
  EXPECT_EQ(dialogs->requests.back().fileName, clip) << "beside the last file within the session";
  newSession();
  EXPECT_EQ(startedIn(), clipFolder) << "and in the next one";
  EXPECT_NE(testsupport::ReadFile(LastSettingsFileName()).find("AddFilesFolder=" + clipFolder), std::string::npos);

  // A remembered folder that went away: the videos folder again.
  testsupport::WriteFile(LastSettingsFileName(), "[LastSettings]\nOutputFolder=" + output.path() +
                                                     "\nAddFilesFolder=" + (home / "gone/") + "\n");
  newSession();
  EXPECT_EQ(startedIn(), home / "Videos/");

  // A fresh home: the window makes the videos folder as its output folder, and the first Add
  // starts there, not in the home folder.
  form->Free();
  // The folder and the settings file are removed after the old form is freed and before the new
  // one is created, so nothing the old form does on its way out can bring them back. That is why
  // newSession is not used here.
  std::filesystem::remove_all(home / "Videos");
  std::filesystem::remove(LastSettingsFileName());
  form = TForm::Create<TMainForm>(Application);
  form->Show();
  host().PumpUntilIdle();
  EXPECT_TRUE(std::filesystem::is_directory(home / "Videos"));
  EXPECT_EQ(startedIn(), home / "Videos/");
}

// The job list's context menu shows F2 and F3 beside its first two commands: the keys do them
// while the list has the focus.
TEST_F(AddingJobs, TheShortCutsTheJobListsMenuShowsWork) {
  platform::ScopedService<platform::RecordingFileDialog> dialogs;
  dialogs->Cancel();
  // The keys belong to the list, so it needs the focus before they are sent.
  form->lvFileList->SetFocus();
  input().Key(UINT(0x71));  // F2
  host().PumpUntilIdle();
  EXPECT_EQ(dialogs->requests.size(), 1u) << "F2 asked for no files";
  bool folderAsked = false;
  host().SetScript({[&] {
    auto* folder = dynamic_cast<TAddFolderForm*>(Screen->ActiveForm());
    folderAsked = folder != nullptr;
    // Closes the folder dialog at once. Left open, it would keep the key's handler in its modal
    // loop.
    if (folder) folder->ModalResult = mrCancel;
  }});
  input().Key(UINT(0x72));  // F3
  host().PumpUntilIdle();
  EXPECT_TRUE(folderAsked) << "F3 asked for no folder";
  // If F3 opened no dialog, the step is still waiting and would run in some later one with
  // references to locals that are gone.
  host().ClearScript();
  EXPECT_TRUE(form->Jobs().empty());
}

TEST_F(AddingJobs, AFolderSearchWithoutResultSaysSoAndAddsNothing) {
  testsupport::TempDir dir;
  host().SetScript({[&] {
    auto* folder = dynamic_cast<TAddFolderForm*>(Screen->ActiveForm());
    ASSERT_NE(folder, nullptr);
    folder->DirTreeView->SetPath(dir.path());
    // The directory is empty, so the search ends by itself and closes the dialog. No analysis step
    // is stored, because none may follow.
    folder->btnAddFolderClick(nullptr);
  }});
  form->actAddFolder->Execute();
  EXPECT_TRUE(form->Jobs().empty());
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].text, "Has not found Video Files!");
}

// Every way out of a drop enables the form again and frees the drop handle.
TEST_F(AddingJobs, EveryWayOutOfADropEnablesTheFormAndFreesTheHandle) {
  HDROP seen = nullptr;
  const auto previous = form->lvFileList->WindowProc;
  // Notes the drop handle on its way in and passes the message on unchanged, so the form handles
  // the drop as usual.
  form->lvFileList->WindowProc = [&](TMessage& message) {
    if (message.Msg == WM_DROPFILES) seen = reinterpret_cast<HDROP>(message.WParam);
    previous(message);
  };
  // The cases build on each other: the first adds a job, and the other three have to leave exactly
  // that one, hence 1 in each row.
  const struct {
    const char* name;
    MediaFixture clip;
    bool ok;
    bool fails;
    size_t jobs;
  } ways[] = {
      {"added", MediaFixture::kAvi, true, false, 1},
      {"nothing readable", MediaFixture::kTextFile, true, false, 1},
      {"settings cancelled", MediaFixture::kMp4, false, false, 1},
      {"settings failing", MediaFixture::kMp4, true, true, 1},
  };
  for (const auto& way : ways) {
    // Cleared so that a drop that never arrives is not hidden by the handle of the case before.
    seen = nullptr;
    settingsOk = way.ok;
    settingsThrow = way.fails;
    AnswerAnalysis();
    Drop({Clip(way.clip)});
    ASSERT_NE(seen, nullptr) << way.name;
    // The index 0xFFFFFFFF asks DragQueryFile for the number of files. One file was dropped, so a
    // live handle would answer 1.
    EXPECT_EQ(DragQueryFile(seen, 0xFFFFFFFF, nullptr, 0), 0u) << way.name << ": the handle was not freed";
    EXPECT_TRUE(form->Enabled()) << way.name;
    EXPECT_EQ(form->Jobs().size(), way.jobs) << way.name;
  }
  // The wrapper refers to locals of this test, while the form lives on until TearDown, so the old
  // procedure has to be back before the test ends.
  form->lvFileList->WindowProc = previous;
}

TEST_F(AddingJobs, ACancelledAnalysisAddsEveryJobTheUnreachedOnesUnanalysed) {
  host().SetScript({[this] {
    auto* analysis = dynamic_cast<TAnalysisVideoInfoForm*>(Screen->ActiveForm());
    ASSERT_NE(analysis, nullptr);
    // With auto close off, the dialog stays until this step closes it, whatever the analysis
    // found.
    analysis->chkAutoClose->SetChecked(false);
    // Escape waits in the queue and is taken while the first file is probed.
    input().Key(VK_ESCAPE);
    analysis->TimerTimer(analysis->Timer);
    analysis->btnCancelClick(nullptr);
  }});
  Drop({Clip(MediaFixture::kAvi), Clip(MediaFixture::kMp4), Clip(MediaFixture::kFlv), Clip(MediaFixture::kMkv),
        Clip(MediaFixture::kMpeg)});
  EXPECT_TRUE(host().ScriptDone());
  ASSERT_EQ(form->Jobs().size(), 5u);
  // The first file was already being probed when Escape was taken, so it has a frame size. Files 1
  // to 4 were not reached and show "-", but are queued all the same.
  EXPECT_NE(JobCellText(*form->Jobs()[0], jcFrameSize), "-");
  for (size_t i = 1; i < 5; ++i) {
    EXPECT_EQ(JobCellText(*form->Jobs()[i], jcFrameSize), "-") << i;
    EXPECT_EQ(JobCellText(*form->Jobs()[i], jcDuration), "-") << i;
    EXPECT_EQ(form->Jobs()[i]->State, jsQueue) << i;
  }
}

// "Add Files" through the real skinned open dialog, as a user drives it by keys: the folder typed,
// the list reached with Tab, two files picked with the arrows and Shift, Enter.
TEST_F(AddingJobs, AddFilesThroughTheSkinnedOpenDialogByKeysTakesTheFilesInTheListsOrder) {
  testsupport::TempDir folder;
  for (const char* name : {"a.avi", "b.avi", "c.avi"})
    std::filesystem::copy_file(Clip(MediaFixture::kAvi), folder / name);
  // InstallService hands back the service it replaces. That one is kept and put back after the
  // action, so later tests do not meet the real dialog.
  auto previous = platform::InstallService<platform::FileDialogService>(
      std::make_unique<TspSkinFileDialog>(DialogSkin(), DialogSkin()));
  // Looked up afresh in each step, and null when another form is on top.
  auto open = [] { return dynamic_cast<TspOpenDlgForm*>(Screen->ActiveForm()); };
  std::vector<std::string> listed;
  host().SetScript({
      [&] {
        ASSERT_NE(open(), nullptr) << "the skinned open dialog is not showing";
        EXPECT_TRUE(open()->FileNameEdit->Focused());
        input().Type(folder.path());
        input().Key(VK_RETURN);
      },
      [&] {
        // At most 10 presses, so a dialog whose Tab order misses the list fails the assertion
        // below and does not loop forever.
        for (int tab = 0; tab < 10 && !open()->FLV->Focused(); ++tab) {
          input().Key(VK_TAB);
          host().PumpUntilIdle();
        }
        ASSERT_TRUE(open()->FLV->Focused()) << "Tab never reached the file list";
        // b first, then a added with Shift: the list's order still comes back.
        input().Key(VK_HOME);
        // Home stands on a and Down moves to b, which becomes the anchor. Shift with Up then
        // extends the selection to a, so a and b are picked and c is not.
        input().Key(VK_DOWN);
        input().Key(VK_UP, platform::host::kShift);
        host().PumpUntilIdle();
        TStringList picked;
        // Read before Enter, which closes the dialog together with its list.
        open()->FLV->GetSelectedFiles(&picked);
        for (int i = 0; i < picked.Count(); ++i) listed.push_back(picked.Strings(i));
        input().Key(VK_RETURN);
      },
      [&] {
        auto* analysis = dynamic_cast<TAnalysisVideoInfoForm*>(Screen->ActiveForm());
        ASSERT_NE(analysis, nullptr) << "the analysis dialog is not showing";
        if (analysis->Timer->Enabled()) analysis->TimerTimer(analysis->Timer);
        if (analysis->ModalResult == mrNone) analysis->btnCancelClick(nullptr);
      },
  });
  form->actAddFiles->Execute();
  platform::InstallService<platform::FileDialogService>(std::move(previous));
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(listed, (std::vector<std::string>{folder / "a.avi", folder / "b.avi"}));
  ASSERT_EQ(form->Jobs().size(), 2u);
  EXPECT_EQ(form->Jobs()[0]->Source.GetFileName(), folder / "a.avi");
  EXPECT_EQ(form->Jobs()[1]->Source.GetFileName(), folder / "b.avi");
}

// Stop ends the search with what it found so far, and the main window adds just that.
TEST_F(AddingJobs, AStoppedFolderSearchAddsTheFilesFoundSoFar) {
  testsupport::TempDir dir;
  std::filesystem::copy_file(Clip(MediaFixture::kAvi), dir / "first.avi");
  // Unreadable files deep down, which a search run to its end would find too.
  for (int i = 0; i < 300; ++i) {
    // 300 files below and first.avi above make 301, the number a complete search would report and
    // the limit checked at the end.
    std::filesystem::create_directories(dir / ("sub" + std::to_string(i) + "/deeper"));
    std::ofstream(dir / ("sub" + std::to_string(i) + "/deeper/late.avi")) << "not a clip";
  }
  int found = -1, analysed = -1;
  host().SetScript({
      [&] {
        auto* folder = dynamic_cast<TAddFolderForm*>(Screen->ActiveForm());
        ASSERT_NE(folder, nullptr);
        folder->DirTreeView->SetPath(dir.path());
        folder->chkIncludedSubdir->SetChecked(true);
        folder->btnAddFolderClick(nullptr);
        // The chosen folder's own files come before its subfolders'. The reports are run here,
        // as the dialog's loop would run them.
        for (int wait = 0; wait < 4000 && folder->FoundCount() == 0; ++wait) {
          // This step runs inside the dialog's loop, so the thread's reports wait until
          // CheckSynchronize delivers them. When none is waiting it sleeps 5 ms, so 4000 rounds
          // give up after about 20 seconds.
          if (!TThread::CheckSynchronize()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The same button is Stop while a search runs. The count is taken after this click, since
        // files may still be reported up to it.
        folder->btnAddFolderClick(nullptr);
        found = folder->FoundCount();
      },
      [&] {
        auto* analysis = dynamic_cast<TAnalysisVideoInfoForm*>(Screen->ActiveForm());
        ASSERT_NE(analysis, nullptr) << "the found file was not analysed";
        if (analysis->Timer->Enabled()) analysis->TimerTimer(analysis->Timer);
        // The late.avi files hold plain text and land in the unsupported list, so both lists
        // together have to match the number found.
        analysed = analysis->lbSupported->Items()->Count() + analysis->lbNotSupported->Items()->Count();
        if (analysis->ModalResult == mrNone) analysis->btnCancelClick(nullptr);
      },
  });
  form->actAddFolder->Execute();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_GE(found, 1);
  EXPECT_LT(found, 301) << "the search ran to its end";
  EXPECT_EQ(analysed, found) << "the main window took exactly the files found before Stop";
  ASSERT_EQ(form->Jobs().size(), 1u);
  EXPECT_EQ(form->Jobs()[0]->Source.GetFileName(), dir / "first.avi");
  EXPECT_TRUE(boxes->calls.empty());
}

}  // namespace
