// Adding jobs to the main window on the headless host: drops analysed and queued with the output
// settings, unreadable and cancelled additions leaving the list as it was, the first new row
// selected, the form enabled again and the drop handle freed, and Add Files and Add Folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "AppTestSupport.h"
#include "app/AddFolderFrm.h"
#include "app/AnalysisVideoInfoFrm.h"
#include "app/MainFrm.h"
#include "engine/ConvertJob.h"
#include "engine/ProfileManager.h"
#include "engine/VideoProfile.h"
#include "skin/boxctrls/ListBox.h"
#include "skin/controls/SkinListView.h"
#include "skin/shell/ShellTreeView.h"
#include "testsupport/MediaFixtures.h"
#include "vcl/FileDialogService.h"
#include "vcl/ListView.h"
#include "win32/DropFiles.h"

#include <sys/stat.h>

namespace {

using namespace tarnwick;
using testsupport::MediaFixture;

class AddingJobs : public apptest::ProgramDialog {
 protected:
  void SetUp() override {
    apptest::ProgramDialog::SetUp();
    ASSERT_TRUE(ResourceForm->LoadMainSkin());
    ResourceForm->LoadProfilesAndLists();
    form = TForm::Create<TMainForm>(Application);
    form->Show();
    host().PumpUntilIdle();
    saved_ = MainDialogs().outputSettings;
    MainDialogs().outputSettings = [this](TComponent*, MainFormDialogs::OutputChoice& choice) {
      ++settingsAsked;
      if (!settingsOk) return false;
      choice.profile = ResourceForm->ProfileManager()->GetProfile(1)->Clone();
      choice.disableAudio = true;
      choice.fixAspectRatio = false;
      return true;
    };
  }
  void TearDown() override {
    MainDialogs().outputSettings = saved_;
    host().PumpUntilIdle();
    if (form) form->Free();
    form = nullptr;
    apptest::ProgramDialog::TearDown();
  }
  // Answers the analysis dialog once it shows: runs it and reads it, then closes it.
  void AnswerAnalysis() {
    host().SetScript({[this] {
      auto* analysis = dynamic_cast<TAnalysisVideoInfoForm*>(Screen->ActiveForm());
      ASSERT_NE(analysis, nullptr) << "the analysis dialog is not showing";
      if (analysis->Timer->Enabled()) analysis->TimerTimer(analysis->Timer);
      supported = analysis->lbSupported->Items()->Count();
      unsupported = analysis->lbNotSupported->Items()->Count();
      // The link's own header clashes with the list view's names here; read it as a control.
      linkShown = dynamic_cast<TControl*>(analysis->FindComponent("lblDownloadCodecInfo"))->Visible();
      stayedOpen = analysis->ModalResult == mrNone;
      if (stayedOpen) analysis->btnCancelClick(nullptr);
    }});
  }
  void Drop(const std::vector<std::string>& paths) {
    const TPoint inList = form->lvFileList->ClientToScreen(TPoint{100, 100});
    input().Drop(POINT{inList.x, inList.y}, paths);
    host().PumpUntilIdle();
  }
  static std::string Clip(MediaFixture fixture) { return testsupport::FixturePath(fixture); }

  TMainForm* form = nullptr;
  int settingsAsked = 0;
  bool settingsOk = true;
  int supported = -1, unsupported = -1;
  bool linkShown = false, stayedOpen = false;

 private:
  std::function<bool(TComponent*, MainFormDialogs::OutputChoice&)> saved_;
};

TEST_F(AddingJobs, DroppedVideosAreQueuedWithTheOutputSettingsAndATextFileIsRefused) {
  AnswerAnalysis();
  Drop({Clip(MediaFixture::kAvi), Clip(MediaFixture::kTextFile), Clip(MediaFixture::kMp4)});
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(supported, 2);
  EXPECT_EQ(unsupported, 1);
  EXPECT_TRUE(linkShown);
  EXPECT_TRUE(stayedOpen) << "an unreadable file keeps the analysis open despite auto close";
  ASSERT_EQ(form->Jobs().size(), 2u);
  const TVideoProfile* chosen = ResourceForm->ProfileManager()->GetProfile(1);
  for (const auto& job : form->Jobs()) {
    EXPECT_EQ(job->State, jsQueue);
    EXPECT_TRUE(job->NoAudio);
    EXPECT_FALSE(job->FixAspectRatio);
    ASSERT_NE(job->GetProfile(), nullptr);
    EXPECT_TRUE(job->GetProfile()->IsEqual(*chosen));
    EXPECT_NE(job->GetProfile(), chosen) << "each job owns a clone";
    EXPECT_EQ(job->OutputPath, form->MakeTargetPath(*job));
  }
  EXPECT_NE(form->Jobs()[0]->GetProfile(), form->Jobs()[1]->GetProfile());
  EXPECT_EQ(form->Jobs()[1]->Source.GetFileName(), Clip(MediaFixture::kMp4));
  EXPECT_TRUE(form->Enabled()) << "the main form is enabled again";
}

TEST_F(AddingJobs, TheFirstNewRowAloneIsSelected) {
  AnswerAnalysis();
  Drop({Clip(MediaFixture::kAvi)});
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
  EXPECT_EQ(settingsAsked, 0);
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].text, "These file formats are not supported. There is no video file to be added.");

  settingsOk = false;
  AnswerAnalysis();
  Drop({Clip(MediaFixture::kAvi), Clip(MediaFixture::kMp4)});
  EXPECT_EQ(settingsAsked, 1);
  EXPECT_TRUE(form->Jobs().empty()) << "the new jobs went (the address sanitizer checks they were freed)";
  EXPECT_TRUE(form->Enabled());
}

TEST_F(AddingJobs, AFolderAndANamedPipeAreRefusedAtOnceAndAnOddPathIsKeptExactly) {
  testsupport::TempDir dir;
  const std::string pipe = dir / "pipe.avi";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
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

TEST_F(AddingJobs, AFolderSearchWithoutResultSaysSoAndAddsNothing) {
  testsupport::TempDir dir;
  host().SetScript({[&] {
    auto* folder = dynamic_cast<TAddFolderForm*>(Screen->ActiveForm());
    ASSERT_NE(folder, nullptr);
    folder->DirTreeView->SetPath(dir.path());
    folder->btnAddFolderClick(nullptr);
  }});
  form->actAddFolder->Execute();
  EXPECT_TRUE(form->Jobs().empty());
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].text, "Has not found Video Files!");
}

}  // namespace
