// The media analysis dialog on the headless host: readable and unreadable sources sorted into
// the two lists, the unreadable jobs deleted, the codec link, auto close, and a cancelled analysis
// leaving the rest of the jobs unanalysed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/AnalysisVideoInfoFrm.h"
#include "app/LastSettings.h"
#include "app/Settings.h"
#include "engine/ConvertJob.h"
#include "ex/ExLabel.h"
#include "skin/boxctrls/ListBox.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skintest/SkinnedControlsCheck.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/TempDir.h"
#include "vcl/Strings.h"
#include "vcl/IniFiles.h"
#include "win32/Input.h"

namespace {

using namespace tarnwick;
using testsupport::MediaFixture;

class Analysis : public apptest::ProgramDialog {
 protected:
  static TJobBatch Jobs(std::initializer_list<MediaFixture> sources) {
    TJobBatch jobs;
    for (MediaFixture source : sources) jobs.push_back(std::make_unique<TConvertJob>(testsupport::FixturePath(source)));
    return jobs;
  }
  // Runs the dialog over `jobs` with `step` once it shows; the result and whether it was still
  // shown after the analysis.
  int Analyse(TJobBatch& jobs, const std::function<void(TAnalysisVideoInfoForm&)>& step) {
    std::unique_ptr<TAnalysisVideoInfoForm> form(new TAnalysisVideoInfoForm(Application, jobs));
    form_ = form.get();
    host().SetScript({[&] { step(*form); }});
    const int result = form->ShowModal();
    after_(*form);
    form_ = nullptr;
    return result;
  }
  std::function<void(TAnalysisVideoInfoForm&)> after_ = [](TAnalysisVideoInfoForm&) {};
  TAnalysisVideoInfoForm* form_ = nullptr;
};

TEST_F(Analysis, UnreadableSourcesAreListedApartDeletedAndKeepTheDialogOpen) {
  TJobBatch jobs = Jobs({MediaFixture::kAvi, MediaFixture::kTextFile, MediaFixture::kMp4});
  int supported = 0, unsupported = 0;
  bool link = false;
  after_ = [&](TAnalysisVideoInfoForm& form) {
    supported = form.lbSupported->Items()->Count();
    unsupported = form.lbNotSupported->Items()->Count();
    link = form.lblDownloadCodecInfo->Visible();
    skintest::ExpectSkinnedControlsResolve(&form);
  };
  Analyse(jobs, [&](TAnalysisVideoInfoForm& form) {
    form.chkAutoClose->SetChecked(true);
    // The analysis runs on the first tick once the dialog shows; afterwards it is still open.
    form.TimerTimer(form.Timer);
    EXPECT_TRUE(form.Visible()) << "an unreadable source keeps the dialog open despite auto close";
    EXPECT_EQ(form.btnCancel->Caption(), "Close");
    input().Click(Inside(*form.btnCancel, 10, 10));
  });
  EXPECT_EQ(supported, 2);
  EXPECT_EQ(unsupported, 1);
  EXPECT_TRUE(link);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_TRUE(jobs[0]->Analysed);
  EXPECT_EQ(jobs[1]->Source.GetFileName(), testsupport::FixturePath(MediaFixture::kMp4));
}

// A file the system will not give (empty, or not readable by this user) is listed with the cause,
// and no codec download is offered for it.
TEST_F(Analysis, AnEmptyOrLockedFileIsListedWithItsCauseAndOffersNoCodec) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "empty.avi", "");
  testsupport::WriteFile(dir / "locked.avi", "RIFF");
  ::chmod((dir / "locked.avi").c_str(), 0);
  TJobBatch jobs;
  jobs.push_back(std::make_unique<TConvertJob>(dir / "empty.avi"));
  jobs.push_back(std::make_unique<TConvertJob>(dir / "locked.avi"));
  std::vector<std::string> listed;
  bool link = true;
  after_ = [&](TAnalysisVideoInfoForm& form) {
    for (int i = 0; i < form.lbNotSupported->Items()->Count(); ++i) listed.push_back(form.lbNotSupported->Items()->Get(i));
    link = form.lblDownloadCodecInfo->Visible();
  };
  Analyse(jobs, [&](TAnalysisVideoInfoForm& form) {
    form.TimerTimer(form.Timer);
    input().Click(Inside(*form.btnCancel, 10, 10));
  });
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], (dir / "empty.avi") + " (the file is empty)");
  // Whoever may read everything reads the locked file: then it is merely empty of media.
  if (::access((dir / "locked.avi").c_str(), R_OK) != 0) {
    EXPECT_EQ(listed[1], (dir / "locked.avi") + " (permission denied)");
    EXPECT_FALSE(link);
  }
  EXPECT_TRUE(jobs.empty());
}

// A file that is there but holds no media the engine can read is listed with the engine's own
// reason, so that the user sees a damaged file for what it is.
TEST_F(Analysis, ADamagedFileIsListedWithTheCodecEnginesReason) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "garbage.mp4", std::string(4096, '\x5a'));
  TJobBatch jobs;
  jobs.push_back(std::make_unique<TConvertJob>(dir / "garbage.mp4"));
  jobs.push_back(std::make_unique<TConvertJob>(testsupport::FixturePath(MediaFixture::kTruncatedMp4)));
  std::vector<std::string> listed;
  after_ = [&](TAnalysisVideoInfoForm& form) {
    for (int i = 0; i < form.lbNotSupported->Items()->Count(); ++i) listed.push_back(form.lbNotSupported->Items()->Get(i));
  };
  Analyse(jobs, [&](TAnalysisVideoInfoForm& form) {
    form.TimerTimer(form.Timer);
    input().Click(Inside(*form.btnCancel, 10, 10));
  });
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], (dir / "garbage.mp4") + " (not a readable media file (Invalid data found when processing input))");
  EXPECT_EQ(listed[1].rfind(testsupport::FixturePath(MediaFixture::kTruncatedMp4) + " (not a readable media file (", 0), 0u)
      << listed[1];
}

TEST_F(Analysis, AllReadableClosesByItselfWithAutoCloseAndTheChoiceIsKept) {
  TJobBatch jobs = Jobs({MediaFixture::kAvi});
  Analyse(jobs, [&](TAnalysisVideoInfoForm& form) {
    form.chkAutoClose->SetChecked(false);
    form.TimerTimer(form.Timer);
    EXPECT_EQ(form.ModalResult, mrNone) << "without auto close the dialog waits";
    input().Key(VK_ESCAPE);
  });
  EXPECT_FALSE(ReadLastYesNo(TIniFile(LastSettingsFileName()), "AutoCloseAnalysisForm"));
  Analyse(jobs, [&](TAnalysisVideoInfoForm& form) {
    EXPECT_FALSE(form.chkAutoClose->Checked()) << "read back";
    form.chkAutoClose->SetChecked(true);
    form.TimerTimer(form.Timer);
    EXPECT_NE(form.ModalResult, mrNone) << "auto close with every source readable";
  });
  EXPECT_EQ(jobs.size(), 1u);
}

TEST_F(Analysis, CancellingAfterTheFirstFileLeavesTheOthersUnanalysed) {
  TJobBatch jobs = Jobs({MediaFixture::kAvi, MediaFixture::kMp4, MediaFixture::kFlv, MediaFixture::kMkv,
                         MediaFixture::kMpeg});
  Analyse(jobs, [&](TAnalysisVideoInfoForm& form) {
    // Escape waits in the queue and is taken while the first file is being analysed: the loop
    // ends after that file.
    form.chkAutoClose->SetChecked(false);
    input().Key(VK_ESCAPE);
    form.TimerTimer(form.Timer);
    EXPECT_EQ(form.ModalResult, mrNone) << "Escape cancelled the analysis, not the dialog";
    input().Key(VK_ESCAPE);
  });
  ASSERT_EQ(jobs.size(), 5u) << "jobs not reached stay";
  int analysed = 0;
  for (const auto& job : jobs) analysed += job->Analysed;
  EXPECT_EQ(analysed, 1);
  EXPECT_TRUE(jobs[0]->Analysed);
}

}  // namespace
