// The conversion run on the headless host: queued jobs really convert in list order, jobs in
// other states are skipped, the output folder opens at the end, and the stop question's answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "AppTestSupport.h"
#include "ConversionRunSupport.h"
#include "FakeCodecEngine.h"
#include "app/MainFrm.h"
#include "app/ShutDownFrm.h"
#include "app/StopPromptFrm.h"
#include "engine/ConvertJob.h"
#include "ex/ExLabel.h"
#include "engine/ProfileManager.h"
#include "engine/VideoProfile.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Gauge.h"
#include "skin/controls/TrackBar.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"
#include "testsupport/MediaFixtures.h"
#include "win32/Input.h"
#include "win32/PowerOffService.h"

namespace {

using namespace tarnwick;
using testsupport::MediaFixture;

using apptest::ConversionRun;

TEST_F(ConversionRun, QueuedJobsConvertInOrderAndTheOthersAreSkipped) {
  TConvertJob& first = Queue(MediaFixture::kFlv);
  TConvertJob& done = Queue(MediaFixture::kAvi, jsCompleted);
  TConvertJob& second = Queue(MediaFixture::kMpeg);
  form->actGo->Execute();
  EXPECT_FALSE(form->IsConverting());
  EXPECT_EQ(first.State, jsCompleted);
  EXPECT_EQ(second.State, jsCompleted);
  EXPECT_EQ(done.State, jsCompleted);
  EXPECT_TRUE(std::filesystem::exists(first.OutputPath)) << first.OutputPath;
  EXPECT_TRUE(std::filesystem::exists(second.OutputPath)) << second.OutputPath;
  EXPECT_NE(first.OutputPath, second.OutputPath) << "the second output takes a name of its own";
  int outputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(output.path())) outputs += entry.is_regular_file();
  EXPECT_EQ(outputs, 2) << "a completed job is not converted again";
  ASSERT_EQ(launcher->opened.size(), 1u) << "the output folder opens once at the end";
  EXPECT_EQ(launcher->opened[0], output.path());
}

TEST_F(ConversionRun, AListWithNothingQueuedConvertsNothingAndStillOpensTheFolder) {
  TConvertJob& failed = Queue(MediaFixture::kFlv, jsFailed);
  form->actGo->Execute();
  EXPECT_EQ(failed.State, jsFailed);
  EXPECT_FALSE(std::filesystem::exists(failed.OutputPath));
  EXPECT_EQ(launcher->opened.size(), 1u);
}

TEST_F(ConversionRun, TheStopQuestionAnswersYesForYesEscapeAndTheCloseButtonAndNoForNo) {
  struct Case {
    const char* name;
    std::function<void(TStopPromptForm&)> answer;
    bool stop;
  };
  const Case cases[] = {
      {"YES", [&](TStopPromptForm& f) { input().Click(Inside(*f.btnYes, 10, 10)); }, true},
      {"NO", [&](TStopPromptForm& f) { input().Click(Inside(*f.btnNo, 10, 10)); }, false},
      {"Escape", [&](TStopPromptForm&) { input().Key(VK_ESCAPE); }, true},
      {"close button", [&](TStopPromptForm& f) { input().Click(CloseButton(f)); }, true},
  };
  for (const Case& c : cases) {
    host().SetScript({[&] {
      auto* prompt = dynamic_cast<TStopPromptForm*>(Screen->ActiveForm());
      ASSERT_NE(prompt, nullptr) << c.name;
      c.answer(*prompt);
    }});
    EXPECT_EQ(ConfirmStop(), c.stop) << c.name;
    EXPECT_TRUE(host().ScriptDone()) << c.name;
  }
}

}  // namespace

namespace {

TEST_F(ConversionRun, TheProfileCommandOpensTheProfileEditor) {
  bool shown = false;
  host().SetScript({[&] {
    TForm* active = Screen->ActiveForm();
    shown = active && active->Caption() == "Tarnwick - Profile Editor";
    input().Key(VK_ESCAPE);
  }});
  form->actEditProfile->Execute();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_TRUE(shown);
}

}  // namespace

namespace {

class ShutDownCountdown : public apptest::ProgramDialog {
 protected:
  // Shows the countdown with `step` run once it shows.
  void Show(const std::function<void(TShutDownForm&)>& step) {
    host().SetScript({[&] {
      auto* form = dynamic_cast<TShutDownForm*>(Screen->ActiveForm());
      ASSERT_NE(form, nullptr) << "the countdown is not showing";
      step(*form);
    }});
    ShowShutDownForm();
    EXPECT_TRUE(host().ScriptDone());
  }
  platform::ScopedService<platform::RecordingPowerOff> power;
};

TEST_F(ShutDownCountdown, CountsDownEachSecondAndPowersOffAtZero) {
  Show([&](TShutDownForm& form) {
    host().AdvanceTime(1000);
    host().PumpUntilIdle();
    EXPECT_EQ(form.lblInfo->Caption(), "System will shutdown in 14 seconds");
    host().AdvanceTime(13000);
    host().PumpUntilIdle();
    EXPECT_EQ(form.lblInfo->Caption(), "System will shutdown in 1 seconds");
    EXPECT_EQ(power->requests, 0);
    host().AdvanceTime(1000);
    host().PumpUntilIdle();
  });
  EXPECT_EQ(power->requests, 1) << "at 15 seconds";
}

TEST_F(ShutDownCountdown, CancelAndEscapeEndItWithoutAndShutdownAtOnceWithAPowerOff) {
  Show([&](TShutDownForm& form) { input().Click(Inside(*form.btnCancel, 10, 10)); });
  Show([&](TShutDownForm&) { input().Key(VK_ESCAPE); });
  EXPECT_EQ(power->requests, 0);
  Show([&](TShutDownForm& form) { input().Click(Inside(*form.btnOk, 10, 10)); });
  EXPECT_EQ(power->requests, 1);
}

}  // namespace

namespace {

TEST_F(ConversionRun, WithAutoShutdownTheRunEndsInTheCountdownInsteadOfTheFolder) {
  platform::ScopedService<platform::RecordingPowerOff> power;
  Queue(MediaFixture::kFlv, jsCompleted);
  form->chkAutoShutdown->SetChecked(true);
  bool countdown = false;
  host().SetScript({[&] {
    countdown = dynamic_cast<TShutDownForm*>(Screen->ActiveForm()) != nullptr;
    input().Key(VK_ESCAPE);
  }});
  form->actGo->Execute();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_TRUE(countdown);
  EXPECT_TRUE(launcher->opened.empty());
  EXPECT_EQ(power->requests, 0) << "Escape ended the countdown";
}

}  // namespace

namespace {

TEST_F(ConversionRun, AStoppedRunNeverEndsInTheCountdownAndPutsTheJobBackInTheQueue) {
  platform::ScopedService<platform::RecordingPowerOff> power;
  TConvertJob& first = Queue(MediaFixture::kAvi);
  TConvertJob& second = Queue(MediaFixture::kFlv);
  form->chkAutoShutdown->SetChecked(true);
  bool asked = false;
  // The first idle moment of the run stops it; the question is answered YES.
  host().SetScript({[&] { form->actStop->Execute(); },
                    [&] {
                      asked = dynamic_cast<TStopPromptForm*>(Screen->ActiveForm()) != nullptr;
                      input().Key(VK_ESCAPE);
                    }});
  form->actGo->Execute();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_TRUE(asked);
  EXPECT_FALSE(form->IsConverting());
  EXPECT_EQ(first.State, jsQueue) << "the stopped job is back in the queue";
  EXPECT_EQ(second.State, jsQueue) << "the run ended before the next job";
  EXPECT_EQ(power->requests, 0);
  EXPECT_EQ(launcher->opened.size(), 1u) << "the folder opens instead of the countdown";
}

}  // namespace

namespace {

// Jobs of the fake codec engine: a scripted source the test can hold before a frame.
class FakeEngineRun : public ConversionRun {
 protected:
  TConvertJob& QueueFake() {
    testsupport::WriteFile(sources / "fake.avi", "read by the fake engine only");
    return QueuePath(sources / "fake.avi", jsQueue, dkBuiltIn);
  }

  enginetest::FakeCodecEngine engine;
  testsupport::TempDir sources;
};

// 20 s at 25 frames a second, held before frame 126: position 5 s, a quarter done, 126 frames
// encoded. The tick is run by hand with the timer off, so that each call is one known tick.
TEST_F(FakeEngineRun, TheTickShowsProgressTimesRateAndEstimate) {
  engine.source.duration = 20.0;
  engine.source.frames = 500;
  engine.source.holdBefore = 126;
  form->chkPreviewMovie->SetChecked(false);
  TConvertJob& job = QueueFake();
  host().SetScript({[&] {
    form->ConvertInfoTimer->SetEnabled(false);
    enginetest::FakeDecoder* decoder = engine.WaitForRun();
    ASSERT_TRUE(decoder && decoder->WaitHeld());
    // The tick before the job's start: nothing done yet, no estimate, a new job's rate 0.
    EXPECT_EQ(form->lblRemainTime->Caption(), "-");
    EXPECT_EQ(form->lblFPS->Caption(), "0");
    EXPECT_EQ(form->lblTotalTime->Caption(), "00:00:20 ");
    form->ConvertInfoTimerTimer();
    EXPECT_EQ(form->lblFPS->Caption(), "126") << "the frames since the last tick";
    form->ConvertInfoTimerTimer();
    EXPECT_EQ(form->lblFPS->Caption(), "0");
    form->ConvertInfoTimerTimer();
    EXPECT_EQ(form->lblHintMessage->Caption(), "Current Time: 00:00:05    Time Used: 00:00:04    Percent: 25.00%");
    EXPECT_EQ(form->lblRemainTime->Caption(), "00:00:12 ");
    EXPECT_EQ(form->Gauge->Value(), 25);
    EXPECT_EQ(form->tbPreview->MaxValue(), 2000);
    EXPECT_EQ(form->tbPreview->Value(), 500);
    EXPECT_EQ(form->lblTargetFile->Caption(), job.OutputPath);
    EXPECT_EQ(form->lblTargetFile->Hint(), job.OutputPath);
    decoder->Release();
  }});
  form->actGo->Execute();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(job.State, jsCompleted) << job.GetFailureReason();
}

TEST_F(FakeEngineRun, NoToTheStopQuestionLetsTheJobFinish) {
  engine.source.holdBefore = 10;
  TConvertJob& job = QueueFake();
  bool paused = false;
  host().SetScript({[&] {
                      enginetest::FakeDecoder* decoder = engine.WaitForRun();
                      ASSERT_TRUE(decoder && decoder->WaitHeld());
                      decoder->Release();
                      form->actStop->Execute();
                    },
                    [&] {
                      auto* prompt = dynamic_cast<TStopPromptForm*>(Screen->ActiveForm());
                      ASSERT_NE(prompt, nullptr);
                      paused = job.State == jsPaused;
                      input().Click(Inside(*prompt->btnNo, 10, 10));
                    }});
  form->actGo->Execute();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_TRUE(paused) << "the job waits paused while the question shows";
  EXPECT_EQ(job.State, jsCompleted) << job.GetFailureReason();
  EXPECT_EQ(job.GetFrameCount(), 50);
  EXPECT_EQ(launcher->opened.size(), 1u);
}

// A job whose encoder refuses a picture ends "Failed" without a message and loses its file;
// the next job, trimmed so that the refused call is not its own, still converts.
TEST_F(FakeEngineRun, AFailedJobIsMarkedAndTheNextOneConverts) {
  engine.failingCalls = {"EncodeVideo(3,0.12)"};
  TConvertJob& failing = QueueFake();
  TConvertJob& next = QueueFake();
  next.TrimStart = 1.0;
  next.OutputPath = output / "next.avi";
  form->actGo->Execute();
  EXPECT_EQ(failing.State, jsFailed);
  EXPECT_FALSE(std::filesystem::exists(failing.OutputPath)) << "a failed run loses its file";
  EXPECT_EQ(next.State, jsCompleted) << next.GetFailureReason();
  EXPECT_TRUE(std::filesystem::exists(next.OutputPath));
  EXPECT_TRUE(boxes->calls.empty()) << "the run shows no message";
  EXPECT_EQ(launcher->opened.size(), 1u);
}

TEST_F(FakeEngineRun, ADecoderThatFailsEndsTheJobFailedAndTheEndActionRuns) {
  engine.source.failAtEnd = true;
  TConvertJob& job = QueueFake();
  form->actGo->Execute();
  EXPECT_EQ(job.State, jsFailed);
  EXPECT_FALSE(std::filesystem::exists(job.OutputPath));
  EXPECT_TRUE(boxes->calls.empty());
  EXPECT_EQ(launcher->opened.size(), 1u);
}

}  // namespace
