// The conversion run on the headless host: queued jobs really convert in list order, jobs in
// other states are skipped, the output folder opens at the end, and the stop question's answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "AppTestSupport.h"
#include "ConversionRunSupport.h"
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
