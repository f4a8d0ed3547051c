// The conversion run on the headless host: queued jobs really convert in list order, jobs in
// other states are skipped, the output folder opens at the end, and the stop question's answers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "ConversionRunSupport.h"
#include "FakeCodecEngine.h"
#include "MainFormTestPeer.h"
#include "app/LastSettings.h"
#include "app/MainFrm.h"
#include "app/MainFrmRows.h"
#include "app/Settings.h"
#include "app/ShutDownFrm.h"
#include "app/StopPromptFrm.h"
#include "engine/ConvertJob.h"
#include "engine/OutputFiles.h"
#include "ex/ExLabel.h"
#include "engine/ProfileManager.h"
#include "engine/VideoProfile.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Gauge.h"
#include "skin/controls/TrackBar.h"
#include "vcl/IniFiles.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/FilePermissions.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/NumberedFrames.h"
#include "testsupport/TempDir.h"
#include "win32/CursorService.h"
#include "win32/Input.h"
#include "win32/MessageBoxService.h"
#include "win32/Paths.h"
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
  // Remembered at the run's start, so that a start after a crash finds what the run left there.
  EXPECT_EQ(ReadLastText(TIniFile(LastSettingsFileName()), "OutputFolder"), output.path());
  EXPECT_EQ(failed.State, jsFailed);
  EXPECT_FALSE(std::filesystem::exists(failed.OutputPath));
  EXPECT_EQ(launcher->opened.size(), 1u);
  EXPECT_TRUE(boxes->calls.empty());
  // A run that made nothing, in a folder that is not there: nothing to open, nothing to say.
  form->edtOutputFolder->SetText(output / "never made");
  MainFormTestPeer::edtOutputFolderChange(*form);
  form->actGo->Execute();
  EXPECT_FALSE(std::filesystem::exists(output / "never made"));
  EXPECT_EQ(launcher->opened.size(), 1u);
  EXPECT_TRUE(boxes->calls.empty());
}

// The output box emptied by keys, or holding only blanks, then F9: without a folder the files
// would land wherever the program was started from, or in a folder named of blanks in the home
// folder. The run says so and converts nothing, and the box is not remembered for the next start.
TEST_F(ConversionRun, AnOutputBoxThatLooksEmptyConvertsNothingSaysSoAndIsNotRemembered) {
  struct Case {
    const char* name;
    std::function<void()> type;
  };
  const Case cases[] = {
      {"emptied", [&] { input().Key(VK_BACK); }},
      {"spaces", [&] { input().Type("   "); }},
      {"no-break spaces", [&] { input().Type("\xC2\xA0 \xC2\xA0"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir startedIn, home;
    apptest::ScopedEnvironment homeScope("HOME", home.path());
    testsupport::CurrentFolderScope current(startedIn.path());
    ASSERT_TRUE(current.Changed());
    if (!form) {
      form = TForm::Create<TMainForm>(Application);
      form->Show();
      host().PumpUntilIdle();
    }
    form->ConversionQueue().Clear();
    boxes->calls.clear();
    TConvertJob& job = Queue(MediaFixture::kFlv);
    form->edtOutputFolder->SetFocus();
    host().PumpUntilIdle();
    input().Key('A', platform::host::kControl);
    c.type();
    input().Key(VK_TAB);
    input().Key(VK_F1 + 8);  // F9
    host().PumpUntilIdle();
    EXPECT_EQ(form->ConversionQueue().OutputFolder(), "");
    EXPECT_EQ(job.State, jsQueue) << job.GetFailureReason();
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].text.rfind("No output folder is set.", 0), 0u) << boxes->calls[0].text;
    EXPECT_TRUE(std::filesystem::is_empty(startedIn.path())) << "written where the program was started";
    EXPECT_TRUE(std::filesystem::is_empty(home.path())) << "written in the home folder";
    EXPECT_TRUE(launcher->opened.empty()) << "no folder to show";
    form->Free();
    form = nullptr;
    EXPECT_EQ(testsupport::ReadFile(LastSettingsFileName()).find("OutputFolder=\n"), std::string::npos);
    EXPECT_EQ(ReadLastText(TIniFile(LastSettingsFileName()), "OutputFolder"), platform::XdgUserFolder("VIDEOS"));
  }
}

// Escape and the close box are every dialog's "cancel": here they must let the run go on.
TEST_F(ConversionRun, TheStopQuestionAnswersYesForYesOnlyAndNoForNoEnterEscapeAndTheCloseButton) {
  struct Case {
    const char* name;
    std::function<void(TStopPromptForm&)> answer;
    bool stop;
  };
  const Case cases[] = {
      {"YES", [&](TStopPromptForm& f) { input().Click(Inside(*f.btnYes, 10, 10)); }, true},
      {"NO", [&](TStopPromptForm& f) { input().Click(Inside(*f.btnNo, 10, 10)); }, false},
      {"Escape", [&](TStopPromptForm&) { input().Key(VK_ESCAPE); }, false},
      {"close button", [&](TStopPromptForm& f) { input().Click(CloseButton(f)); }, false},
      // The focus starts on NO: Enter at once goes on converting.
      {"Enter", [&](TStopPromptForm&) { input().Key(VK_RETURN); }, false},
      {"Space", [&](TStopPromptForm&) { input().Key(VK_SPACE); }, false},
      {"Space on YES",
       [&](TStopPromptForm& f) {
         f.btnYes->SetFocus();
         input().Key(VK_SPACE);
       },
       true},
      {"Enter on YES",
       [&](TStopPromptForm& f) {
         f.btnYes->SetFocus();
         input().Key(VK_RETURN);
       },
       true},
      {"Space on NO after YES",
       [&](TStopPromptForm& f) {
         f.btnYes->SetFocus();
         f.btnNo->SetFocus();
         input().Key(VK_SPACE);
       },
       false},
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
  platform::ScopedService<platform::RecordingMessageBox> boxes;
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

// Enter or Space pressed for the box before, or to be rid of this one, keeps the machine up: Cancel
// is the default and focused button; "Shutdown" powers off only when chosen.
TEST_F(ShutDownCountdown, EnterEscapeAndCancelKeepTheMachineUpAndOnlyAChosenShutdownPowersOff) {
  struct Case {
    const char* name;
    std::function<void(TShutDownForm&)> answer;
    bool powerOff;
  };
  const Case cases[] = {
      {"Enter", [&](TShutDownForm&) { input().Key(VK_RETURN); }, false},
      {"Space", [&](TShutDownForm&) { input().Key(VK_SPACE); }, false},
      {"Escape", [&](TShutDownForm&) { input().Key(VK_ESCAPE); }, false},
      {"Cancel", [&](TShutDownForm& f) { input().Click(Inside(*f.btnCancel, 10, 10)); }, false},
      {"close button", [&](TShutDownForm& f) { input().Click(CloseButton(f)); }, false},
      {"Shutdown clicked", [&](TShutDownForm& f) { input().Click(Inside(*f.btnOk, 10, 10)); }, true},
      {"Tab to Shutdown, Enter",
       [&](TShutDownForm&) {
         input().Key(VK_TAB);
         host().PumpUntilIdle();
         input().Key(VK_RETURN);
       },
       true},
      {"Tab to Shutdown, Space",
       [&](TShutDownForm&) {
         input().Key(VK_TAB);
         host().PumpUntilIdle();
         input().Key(VK_SPACE);
       },
       true},
  };
  for (const Case& c : cases) {
    power->requests = 0;
    Show([&](TShutDownForm& form) {
      EXPECT_TRUE(form.btnCancel->Focused()) << c.name;
      c.answer(form);
    });
    EXPECT_EQ(power->requests, c.powerOff ? 1 : 0) << c.name;
  }
  EXPECT_TRUE(boxes->calls.empty());
}

// A power-off the system refuses (systemctl without the right) is said on screen with its reason,
// once the countdown is gone, whether chosen or reached at the count's end.
TEST_F(ShutDownCountdown, ARefusedPowerOffIsSaidWithItsReason) {
  power->fail = true;
  power->reason = "Failed to power off system via logind: Access denied";
  const std::function<void(TShutDownForm&)> ends[] = {
      [&](TShutDownForm& f) { input().Click(Inside(*f.btnOk, 10, 10)); },
      [&](TShutDownForm&) {
        host().AdvanceTime(15000);
        host().PumpUntilIdle();
      },
  };
  for (const auto& end : ends) {
    boxes->calls.clear();
    Show(end);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].text, "The system could not be shut down:\n" + power->reason);
    EXPECT_EQ(Screen->ActiveForm(), nullptr) << "the countdown is gone";
  }
  EXPECT_EQ(power->requests, 2);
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

// A stopped run still ends in the countdown, and its "Shutdown" really asks for the power-off.
TEST_F(ConversionRun, AStoppedRunPutsTheJobBackInTheQueueAndCanStillShutDown) {
  platform::ScopedService<platform::RecordingPowerOff> power;
  TConvertJob& first = Queue(MediaFixture::kAvi);
  TConvertJob& second = Queue(MediaFixture::kFlv);
  form->chkAutoShutdown->SetChecked(true);
  bool asked = false;
  bool countdown = false;
  // The first idle moment of the run stops it; the question is answered YES; the countdown that
  // follows is answered "Shutdown".
  host().SetScript({[&] { form->actStop->Execute(); },
                    [&] {
                      auto* prompt = dynamic_cast<TStopPromptForm*>(Screen->ActiveForm());
                      asked = prompt != nullptr;
                      ASSERT_NE(prompt, nullptr);
                      input().Click(Inside(*prompt->btnYes, 10, 10));
                    },
                    [&] {
                      auto* shown = dynamic_cast<TShutDownForm*>(Screen->ActiveForm());
                      countdown = shown != nullptr;
                      ASSERT_NE(shown, nullptr) << "the countdown is not showing";
                      input().Click(Inside(*shown->btnOk, 10, 10));
                    }});
  form->actGo->Execute();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_TRUE(asked);
  EXPECT_FALSE(form->IsConverting());
  EXPECT_EQ(first.State, jsQueue) << "the stopped job is back in the queue";
  EXPECT_EQ(second.State, jsQueue) << "the run ended before the next job";
  EXPECT_TRUE(countdown);
  EXPECT_EQ(power->requests, 1);
  EXPECT_TRUE(launcher->opened.empty()) << "the countdown comes instead of the folder";
}

}  // namespace

namespace {

using apptest::FakeEngineRun;
using apptest::FrameGate;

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
    MainFormTestPeer::ConvertInfoTimerTimer(*form);
    EXPECT_EQ(form->lblFPS->Caption(), "126") << "the frames since the last tick";
    MainFormTestPeer::ConvertInfoTimerTimer(*form);
    EXPECT_EQ(form->lblFPS->Caption(), "0");
    EXPECT_EQ(form->lblHintMessage->Caption(), "Current Time: 00:00:05    Time Used: 00:00:00    Percent: 25.00%")
        << "ticks are not seconds";
    clock().Advance(4000);
    MainFormTestPeer::ConvertInfoTimerTimer(*form);
    EXPECT_EQ(form->lblHintMessage->Caption(), "Current Time: 00:00:05    Time Used: 00:00:04    Percent: 25.00%");
    EXPECT_EQ(form->lblRemainTime->Caption(), "00:00:12 ");
    EXPECT_EQ(form->Gauge->Value(), 25);
    EXPECT_EQ(form->tbPreview->MaxValue(), 2000);
    EXPECT_EQ(form->tbPreview->Value(), 500);
    EXPECT_EQ(form->lblTargetFile->Caption(), job.OutputPath);
    EXPECT_EQ(form->lblTargetFile->Hint(), job.OutputPath);
    decoder->Release();
  }});
  EXPECT_EQ(form->tbPreview->Value(), 0) << "nothing previewed before the run";
  form->actGo->Execute();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(job.State, jsCompleted) << job.GetFailureReason();
  // The run's position goes with it: nothing is previewed after it either.
  EXPECT_EQ(form->tbPreview->Value(), 0);
  EXPECT_EQ(form->tbPreview->MaxValue(), 100);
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

// The folder that cannot be shown after a run that made a file is said as the run ends, with
// its own reason: one that is missing or not a folder, an opener that cannot start or that finds
// no program for folders. An opener that outlasts the wait and fails later is said in the hint
// line, never by a box that would take the next key.
TEST_F(FakeEngineRun, AFolderThatCannotBeShownIsSaidAsTheRunEndsWithItsReason) {
  enum class Trouble { kNoProgram, kNoStart, kMissing, kAFile, kLate };
  struct Case {
    const char* name;
    Trouble trouble;
    std::string reason;
  };
  const Case cases[] = {
      {"no program", Trouble::kNoProgram, "no program here opens it"},
      {"opener not started", Trouble::kNoStart, "the program that opens folders could not be started"},
      {"missing", Trouble::kMissing, "it does not exist"},
      {"a file", Trouble::kAFile, "it is not a folder"},
      {"late", Trouble::kLate, "no program here opens it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form->edtOutputFolder->SetText(output.path());
    MainFormTestPeer::edtOutputFolderChange(*form);
    form->ConversionQueue().Clear();
    boxes->calls.clear();
    launcher->opened.clear();
    launcher->fail = c.trouble == Trouble::kNoStart;
    launcher->outlasts = c.trouble == Trouble::kLate;
    const std::string made = output / (std::string("made ") + c.name);
    std::filesystem::create_directories(made);
    TConvertJob& job = QueueFake();
    std::string folder = form->ConversionQueue().OutputFolder();
    if (c.trouble == Trouble::kMissing || c.trouble == Trouble::kAFile) {
      // The folder shown is not the one the file went to.
      folder = output / (std::string("shown ") + c.name) + "/";
      if (c.trouble == Trouble::kAFile) testsupport::WriteFile(folder.substr(0, folder.size() - 1), "x");
      form->edtOutputFolder->SetText(folder);
      MainFormTestPeer::edtOutputFolderChange(*form);
      folder = form->ConversionQueue().OutputFolder();
    }
    job.OutputPath = made + "/fake.avi";
    if (c.trouble == Trouble::kNoProgram) launcher->failLater = {{folder, c.reason}};
    form->actGo->Execute();
    EXPECT_EQ(job.State, jsCompleted) << job.GetFailureReason();
    const std::string said = "The folder\n" + folder + "\ncould not be opened: " + c.reason + ".";
    if (c.trouble != Trouble::kLate) {
      ASSERT_EQ(boxes->calls.size(), 1u) << "said as the run ends";
      EXPECT_EQ(boxes->calls[0].text, said);
      EXPECT_FALSE(form->OpenerTimer->Enabled()) << "nothing is left to watch";
      continue;
    }
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_TRUE(form->OpenerTimer->Enabled()) << "the opener still runs";
    launcher->outlasts = false;
    launcher->failLater = {{folder, c.reason}};
    clock().Advance(1000);
    host().PumpUntilIdle();
    EXPECT_TRUE(boxes->calls.empty()) << "no box takes the user's next key";
    EXPECT_EQ(form->lblHintMessage->Caption(), "The folder " + folder + " could not be opened: " + c.reason + ".");
    EXPECT_FALSE(form->OpenerTimer->Enabled());
  }
}

// A job whose encoder refuses a picture ends "Failed" without a message and loses its file;
// the next job, trimmed so that the refused call is not its own, still converts.
TEST_F(FakeEngineRun, AFailedJobIsMarkedAndTheNextOneConverts) {
  engine.failingCalls = {"EncodeVideo(3,0.12)"};
  TConvertJob& failing = QueueFake();
  TConvertJob& next = QueueFake();
  next.Settings.TrimStart = 1.0;
  next.OutputPath = output / "next.avi";
  form->actGo->Execute();
  EXPECT_EQ(failing.State, jsFailed);
  EXPECT_FALSE(std::filesystem::exists(failing.OutputPath)) << "a failed run loses its file";
  EXPECT_EQ(next.State, jsCompleted) << next.GetFailureReason();
  EXPECT_TRUE(std::filesystem::exists(next.OutputPath));
  ASSERT_EQ(boxes->calls.size(), 1u) << "the run says once, at its end, which job failed and why";
  EXPECT_EQ(boxes->calls[0].text, "A task failed:\n\nfake.avi: a picture was not encoded");
  EXPECT_EQ(launcher->opened.size(), 1u);
}

// Finishing a file (joining the decoder, closing the encoder) can take a while: the hourglass
// shows while each job finishes and while the end waits for the folder's opener, never while
// frames flow, and the default cursor is back after each.
TEST_F(FakeEngineRun, TheHourglassShowsWhileEachJobFinishesItsFile) {
  platform::ScopedService<platform::RecordingCursor> cursor;
  engine.source.holdBefore = 10;
  TConvertJob& first = QueueFake();
  TConvertJob& second = QueueFake();
  second.OutputPath = output / "next.avi";
  std::vector<TCursor> whileConverting;
  host().SetScript({[&] {
    enginetest::FakeDecoder* decoder = engine.WaitForRun();
    ASSERT_TRUE(decoder && decoder->WaitHeld());
    whileConverting = cursor->history;
    engine.source.holdBefore = -1;  // the second job runs through
    decoder->Release();
  }});
  form->actGo->Execute();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(first.State, jsCompleted) << first.GetFailureReason();
  EXPECT_EQ(second.State, jsCompleted) << second.GetFailureReason();
  EXPECT_EQ(std::count(whileConverting.begin(), whileConverting.end(), crHourGlass), 0);
  EXPECT_EQ(std::count(cursor->history.begin(), cursor->history.end(), crHourGlass), 3)
      << "once a job, and once while the folder's opener is awaited";
  EXPECT_EQ(cursor->current, crDefault);
}

TEST_F(FakeEngineRun, ADecoderThatFailsEndsTheJobFailedAndTheEndActionRuns) {
  engine.source.failAtEnd = true;
  TConvertJob& job = QueueFake();
  form->actGo->Execute();
  EXPECT_EQ(job.State, jsFailed);
  EXPECT_FALSE(std::filesystem::exists(job.OutputPath));
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].text, "A task failed:\n\nfake.avi: decoding failed");
  EXPECT_EQ(launcher->opened.size(), 1u);
}

}  // namespace

namespace {

// Real clips made for the test, converted for real one after another.
class MediaRun : public ConversionRun {
 protected:
  // The suite's sources are made once (a run only reads them); each test takes copies of its own.
  static void SetUpTestSuite() {
    made_ = std::make_unique<testsupport::TempDir>();
    for (int frames : {25, 50}) {
      const std::string path = Made(frames);
      EXPECT_TRUE(testsupport::MakeNumberedClip(path, 160, 120, 25, frames, 44100, 2, {})) << path;
    }
  }
  static void TearDownTestSuite() { made_.reset(); }
  static std::string Made(int frames) { return *made_ / (std::to_string(frames) + ".avi"); }

  // A numbered clip with sound, `frames` (25 or 50) pictures at 25 a second.
  std::string Clip(const std::string& name, int frames = 25) {
    const std::string path = clips / name;
    std::error_code error;
    EXPECT_TRUE(std::filesystem::copy_file(Made(frames), path, error)) << path << ": " << error.message();
    return path;
  }
  std::vector<std::string> OutputFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(output.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Every change of each row's status text, in the order the run made them, read every 10 ms.
  void WatchRows() {
    watch_ = std::make_unique<TTimer>(nullptr);
    watch_->SetInterval(10);
    watch_->SetOnTimer([this](TObject*) { ReadRows(); });
    ReadRows();
  }
  void ReadRows() {
    for (std::size_t row = 0; row < form->Jobs().size(); ++row) {
      const std::string text = JobCellText(*form->Jobs()[row], jcStatus);
      if (shown_.size() <= row) shown_.resize(row + 1);
      if (shown_[row] == text) continue;
      shown_[row] = text;
      changes.push_back(std::to_string(row) + " " + text);
    }
  }

  testsupport::TempDir clips;
  std::vector<std::string> changes;

 private:
  std::unique_ptr<TTimer> watch_;
  std::vector<std::string> shown_;
  static inline std::unique_ptr<testsupport::TempDir> made_;
};

TEST_F(MediaRun, ThreeClipsConvertOneAfterAnotherInListOrder) {
  TConvertJob& first = QueuePath(Clip("one.avi"));
  TConvertJob& second = QueuePath(Clip("two.avi", 50));
  TConvertJob& third = QueuePath(Clip("three.avi"));
  WatchRows();
  form->actGo->Execute();
  ReadRows();
  const std::vector<std::string> expected = {"0 Queue",      "1 Queue",     "2 Queue",      "0 Processing", "0 Completed",
                                             "1 Processing", "1 Completed", "2 Processing", "2 Completed"};
  EXPECT_EQ(changes, expected);
  const std::pair<TConvertJob*, double> jobs[] = {{&first, 1.0}, {&second, 2.0}, {&third, 1.0}};
  for (const auto& [job, seconds] : jobs) {
    EXPECT_EQ(job->State, jsCompleted) << job->OutputPath << ": " << job->GetFailureReason();
    const testsupport::ProbedFile probe = testsupport::Ffprobe(job->OutputPath);
    ASSERT_TRUE(probe.ok) << job->OutputPath;
    EXPECT_EQ(probe.format.at("format_name"), "avi");
    EXPECT_EQ(probe.countOfType("video"), 1) << job->OutputPath;
    EXPECT_EQ(probe.countOfType("audio"), 1) << job->OutputPath;
    EXPECT_NEAR(std::stod(probe.format.count("duration") ? probe.format.at("duration") : "0"), seconds, 0.2)
        << job->OutputPath;
  }
  EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"one.avi", "three.avi", "two.avi"}));
  EXPECT_TRUE(boxes->calls.empty());
  EXPECT_EQ(launcher->opened.size(), 1u);
}

// A link planted in the output folder under the writer's temporary name, which anyone can guess,
// is not written through from the window either: the note it names stays as it was.
TEST_F(MediaRun, ALinkPlantedUnderTheTemporaryNameLeavesWhatItNamesAsItWas) {
  TConvertJob& job = QueuePath(Clip("one.avi"));
  testsupport::WriteFile(clips / "note.txt", "a user's note");
  const std::string planted = TemporaryOutputPath(output / "one.avi", ::getpid());
  std::filesystem::create_symlink(clips / "note.txt", planted);
  form->actGo->Execute();
  EXPECT_EQ(job.State, jsCompleted) << job.GetFailureReason();
  EXPECT_EQ(testsupport::ReadFile(clips / "note.txt"), "a user's note");
  EXPECT_TRUE(std::filesystem::is_symlink(planted));
  EXPECT_EQ(std::filesystem::symlink_status(output / "one.avi").type(), std::filesystem::file_type::regular);
  EXPECT_TRUE(testsupport::Ffprobe(output / "one.avi").ok);
  EXPECT_EQ(OutputFiles(), (std::vector<std::string>{std::filesystem::path(planted).filename(), "one.avi"}));
}

// A source cut short after it was added cannot be read at all: its job fails, leaves nothing
// and the run goes on; a source whose data stops before its index says converts what it holds.
TEST_F(MediaRun, AnUnreadableSourceFailsCleanlyAndACutOneConvertsWhatItHolds) {
  const std::string late = clips / "late.mp4";
  std::filesystem::copy_file(testsupport::Fixture(MediaFixture::kMp4), late);
  TConvertJob& truncated = QueuePath(late);
  std::filesystem::copy_file(testsupport::Fixture(MediaFixture::kTruncatedMp4), late,
                             std::filesystem::copy_options::overwrite_existing);
  TConvertJob& cut = Queue(MediaFixture::kCutMp4);
  TConvertJob& last = QueuePath(Clip("last.avi"));
  WatchRows();
  form->actGo->Execute();
  EXPECT_EQ(truncated.State, jsFailed);
  EXPECT_FALSE(truncated.GetFailureReason().empty());
  EXPECT_EQ(cut.State, jsCompleted) << cut.GetFailureReason();
  EXPECT_EQ(last.State, jsCompleted) << last.GetFailureReason();
  const testsupport::ProbedFile probe = testsupport::Ffprobe(cut.OutputPath);
  ASSERT_TRUE(probe.ok) << cut.OutputPath;
  EXPECT_EQ(probe.countOfType("video"), 1);
  EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"cut.avi", "last.avi"})) << "the failed job left a file";
  EXPECT_NE(std::find(changes.begin(), changes.end(), "0 Failed"), changes.end());
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].text.rfind("A task failed:\n\nlate.mp4: ", 0), 0u) << boxes->calls[0].text;
  EXPECT_EQ(launcher->opened.size(), 1u);
}

TEST_F(MediaRun, AJobAppendedDuringTheRunIsConvertedToo) {
  TConvertJob& first = QueuePath(Clip("first.avi"));
  const std::string laterClip = Clip("later.avi");
  TConvertJob* later = nullptr;
  // The first moment the run waits, while the first job converts.
  host().SetScript({[&] {
    EXPECT_EQ(first.State, jsProcessing);
    later = &QueuePath(laterClip);
  }});
  form->actGo->Execute();
  EXPECT_TRUE(host().ScriptDone());
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(first.State, jsCompleted) << first.GetFailureReason();
  EXPECT_EQ(later->State, jsCompleted) << later->GetFailureReason();
  EXPECT_TRUE(testsupport::Ffprobe(later->OutputPath).ok) << later->OutputPath;
  EXPECT_EQ(launcher->opened.size(), 1u) << "one run, one end action";
}

// An output folder whose path runs through a regular file cannot be made, and one that exists
// may refuse new files: each job fails with the reason (the system's own for a refusal, not the
// encoder's settings), which one message names at the run's end; what is in the way is left as it
// was, and with nothing made a folder that is not there is not opened.
TEST_F(MediaRun, AnOutputFolderThatCannotBeMadeOrWrittenIntoFailsEachJobAndLosesNothing) {
  const std::string blocker = output / "notes.txt";
  testsupport::WriteFile(blocker, "the user's notes");
  testsupport::FolderWithMode locked(output / "locked", 0555);
  struct Case {
    const char* name;
    std::string folder;
    std::string reason;
    bool shown;  // the folder opens at the end: it is there, if empty
  };
  const Case cases[] = {
      {"under a file", blocker + "/converted/", "cannot be made: a file is in the way", false},
      {"refusing new files", locked.path() + "/", "cannot be written into: Permission denied", true},
  };
  testsupport::ObeyFilePermissions ordinary;
  ASSERT_TRUE(ordinary.Active()) << "this thread writes into any folder";
  for (const Case& c : cases) {
    boxes->calls.clear();
    launcher->opened.clear();
    form->ConversionQueue().Clear();
    form->edtOutputFolder->SetText(c.folder);
    MainFormTestPeer::edtOutputFolderChange(*form);
    TConvertJob& first = QueuePath(Clip(std::string(c.name) + " a.avi"));
    TConvertJob& second = QueuePath(Clip(std::string(c.name) + " b.avi"));
    EXPECT_EQ(first.OutputPath, c.folder + c.name + " a.avi");
    form->actGo->Execute();
    for (TConvertJob* job : {&first, &second}) {
      EXPECT_EQ(job->State, jsFailed) << c.name << ": " << job->OutputPath;
      EXPECT_EQ(job->GetFailureReason(), "the output folder " + c.folder + " " + c.reason) << c.name;
    }
    ASSERT_EQ(boxes->calls.size(), 1u) << c.name;
    EXPECT_EQ(boxes->calls[0].text.rfind("2 tasks failed:\n\n" + std::string(c.name) + " a.avi: the output folder " +
                                             c.folder + " " + c.reason, 0),
              0u)
        << boxes->calls[0].text;
    EXPECT_TRUE(std::filesystem::exists(clips / (std::string(c.name) + " a.avi")));
    EXPECT_EQ(launcher->opened.size(), c.shown ? 1u : 0u) << c.name;
  }
  EXPECT_EQ(testsupport::ReadFile(blocker), "the user's notes");
  for (const auto& entry : std::filesystem::directory_iterator(locked.path())) ADD_FAILURE() << entry.path() << " was left";
}

// The hint line after a job: a completed job shows its end, not the 0 of a decoder that is gone.
TEST_F(MediaRun, AfterTheRunTheHintShowsTheJobAtItsEnd) {
  QueuePath(Clip("two seconds.avi", 50));
  form->actGo->Execute();
  const std::string hint = form->lblHintMessage->Caption();
  EXPECT_EQ(hint.rfind("Current Time: 00:00:02    Time Used: ", 0), 0u) << hint;
  EXPECT_NE(hint.find("Percent: 100.00%"), std::string::npos) << hint;
  EXPECT_EQ(form->Gauge->Value(), 100);
  EXPECT_EQ(form->lblRemainTime->Caption(), "00:00:00 ");
}

}  // namespace

namespace {

enum class Answer { kYes, kNo, kEscape, kCloseButton, kYesAfterAFailure };

struct StopCase {
  const char* name;
  Answer answer;
  // "Auto Shutdown" checked: the run, stopped or not, ends in the countdown, which the test
  // cancels.
  bool autoShutdown = false;
};

// "Stop Convert" on the second of three jobs, held before its eleventh frame; the question is
// answered while that frame is still on its way.
class StopOnTheSecondJob : public FakeEngineRun, public ::testing::WithParamInterface<StopCase> {
 protected:
  std::vector<std::string> OutputFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(output.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_P(StopOnTheSecondJob, TheAnswerDecidesHowTheRunEnds) {
  const Answer answer = GetParam().answer;
  platform::ScopedService<platform::RecordingPowerOff> power;
  TConvertJob& first = QueueFake();
  TConvertJob& second = QueueFake();
  TConvertJob& third = QueueFake();
  // Escape and the close box answer NO.
  const bool goesOn = answer == Answer::kNo || answer == Answer::kEscape || answer == Answer::kCloseButton;
  form->chkAutoShutdown->SetChecked(GetParam().autoShutdown);
  // The countdown is answered from the moment it is asked for: the run's own waits come first.
  bool countdown = false;
  const auto shutDown = MainDialogs().shutDown;
  MainDialogs().shutDown = [&](TComponent* owner) {
    host().SetScript({[&] {
      auto* shown = dynamic_cast<TShutDownForm*>(Screen->ActiveForm());
      ASSERT_NE(shown, nullptr) << "the countdown is not showing";
      countdown = true;
      input().Click(Inside(*shown->btnCancel, 10, 10));
    }});
    shutDown(owner);
  };
  struct PutBack {
    std::function<void(TComponent*)> saved;
    ~PutBack() { MainDialogs().shutDown = saved; }
  } putBack{shutDown};
  FrameGate gate;
  engine.beforeFrame = [&](int frame) {
    if (frame == 10 && second.State.load() == jsProcessing) gate.Arrive();
  };
  bool paused = false;
  auto answerPrompt = [&] {
    auto* prompt = dynamic_cast<TStopPromptForm*>(Screen->ActiveForm());
    ASSERT_NE(prompt, nullptr) << "the question is not showing";
    paused = second.State.load() == jsPaused;
    if (answer == Answer::kYesAfterAFailure) engine.failingCalls = {"EncodeVideo"};
    gate.Open();
    if (answer == Answer::kYesAfterAFailure) {
      for (int i = 0; i < 2000 && second.State.load() != jsFailed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ASSERT_EQ(second.State, jsFailed) << "the frame on its way did not fail";
    }
    switch (answer) {
      case Answer::kNo: input().Click(Inside(*prompt->btnNo, 10, 10)); break;
      case Answer::kEscape: input().Key(VK_ESCAPE); break;
      case Answer::kCloseButton: input().Click(CloseButton(*prompt)); break;
      default: input().Click(Inside(*prompt->btnYes, 10, 10)); break;
    }
  };
  TTimer stop(nullptr);
  stop.SetInterval(20);
  stop.SetOnTimer([&](TObject*) {
    if (!gate.Reached()) return;
    stop.SetEnabled(false);
    host().SetScript({answerPrompt});
    form->actStop->Execute();
  });
  form->actGo->Execute();
  gate.Open();
  EXPECT_TRUE(paused) << "the job waits paused while the question shows";
  EXPECT_EQ(first.State, jsCompleted) << first.GetFailureReason();
  EXPECT_EQ(power->requests, 0) << "Cancel keeps the machine up";
  EXPECT_EQ(countdown, GetParam().autoShutdown) << "the countdown ends every run with Auto Shutdown, stopped too";
  if (GetParam().autoShutdown)
    EXPECT_TRUE(launcher->opened.empty()) << "the countdown comes instead of the folder";
  else
    EXPECT_EQ(launcher->opened, (std::vector<std::string>{output.path()})) << "the folder opens at the end";
  if (goesOn) {
    EXPECT_TRUE(host().ScriptDone());
    EXPECT_EQ(second.State, jsCompleted) << second.GetFailureReason();
    EXPECT_EQ(third.State, jsCompleted) << third.GetFailureReason();
    EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"fake.avi", "fake_1.avi", "fake_2.avi"}));
    return;
  }
  EXPECT_TRUE(host().ScriptDone()) << "the question was not asked";
  EXPECT_FALSE(form->IsConverting());
  EXPECT_EQ(third.State, jsQueue);
  if (answer == Answer::kYesAfterAFailure) {
    EXPECT_EQ(second.State, jsFailed) << "the failure stays";
    EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"fake.avi"})) << "a failed run loses its file";
    EXPECT_EQ(boxes->calls.size(), 1u) << "the failure is named";
  } else {
    EXPECT_EQ(second.State, jsQueue) << "the stopped job is back in the queue";
    EXPECT_EQ(second.OutputPath, output / "fake_1.avi");
    EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"fake.avi", "fake_1.partial.avi"}))
        << "a stopped run keeps its file under a name that says it is not whole";
    EXPECT_EQ(form->lblHintMessage->Caption(),
              "Stopped: what was converted so far is kept as " + output / "fake_1.partial.avi" + ".");
    EXPECT_TRUE(boxes->calls.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, StopOnTheSecondJob,
                         ::testing::Values(StopCase{"yes", Answer::kYes},
                                           StopCase{"yes_with_auto_shutdown", Answer::kYes, true},
                                           StopCase{"no", Answer::kNo},
                                           StopCase{"no_with_auto_shutdown", Answer::kNo, true},
                                           StopCase{"escape", Answer::kEscape},
                                           StopCase{"close_button", Answer::kCloseButton},
                                           StopCase{"yes_after_a_failure", Answer::kYesAfterAFailure},
                                           StopCase{"yes_after_a_failure_with_auto_shutdown",
                                                    Answer::kYesAfterAFailure, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
