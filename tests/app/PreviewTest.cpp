// The main window's preview on the headless host: the trim markers and their hint, the commands
// on a preview decoder of the fake codec engine (pause, seek, restart, a failed run, the job taken
// away under it), the fitted picture, and real clips previewed by the built-in decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <functional>
#include <string>
#include <vector>

#include "ConversionRunSupport.h"
#include "FakeCodecEngine.h"
#include "MainFormTestPeer.h"
#include "app/AdvanceSettingsFrm.h"
#include "app/MainFrm.h"
#include "app/MainFrmRows.h"
#include "bitmap32/Bitmap32.h"
#include "bitmap32/Image.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "engine/VideoInfoReader.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/TrackBar.h"
#include "host/Session.h"
#include "skin/shell/SkinTabs.h"
#include "engine/ProfileManager.h"
#include "testsupport/FilePermissions.h"
#include "testsupport/Process.h"
#include "win32/MessageBoxService.h"
#include "win32/Service.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ListView.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"

namespace {

using namespace tarnwick;
using Bmp32::TBitmap32;
using Bmp32::TColor32;

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The main window over the fake codec engine: a job of `duration` seconds (a real file, so that
// the decoder opens it), selected and previewed.
class PreviewCommands : public apptest::ConversionRun {
 protected:
  TConvertJob& PreviewFake(double duration, std::function<void(TConvertJob&)> prepare = {}) {
    engine.source.duration = duration;
    const std::string path = output / "fake.avi";
    testsupport::WriteFile(path, "not read: the fake engine plays it");
    TConvertJob& job = QueuePath(path);
    if (prepare) prepare(job);
    Select(int(form->Jobs().size()) - 1);
    form->lvFileList->SetFocus();
    form->actPreviewExecute();
    host().PumpUntilIdle();
    return job;
  }
  void Select(int row) {
    form->lvFileList->ClearSelection();
    form->lvFileList->Items()->Item(row)->SetSelected(true);
    host().PumpUntilIdle();
  }
  enginetest::FakeDecoder& decoder() { return *engine.lastDecoder(); }
  // Moves the preview to `seconds` as a drag of the track bar does.
  void SeekTo(double seconds) {
    form->tbPreview->SetValue(int(seconds * 100));
    host().PumpUntilIdle();
  }
  std::vector<std::string> HintLines() {
    std::vector<std::string> lines;
    std::string hint = form->imgStartTime->Hint();
    for (size_t at; (at = hint.find('\n')) != std::string::npos; hint.erase(0, at + 1)) lines.push_back(hint.substr(0, at));
    lines.push_back(hint);
    return lines;
  }
  int BarWidth() { return form->StartEndTimeShape->Width(); }

  enginetest::FakeCodecEngine engine;
};

TEST_F(PreviewCommands, StartingPlaysTheSelectedJobAndStoppingPutsItBack) {
  TConvertJob& job = PreviewFake(100);
  ASSERT_NE(form->Preview().Decoder(), nullptr);
  EXPECT_EQ(form->Preview().Job(), &job);
  EXPECT_EQ(job.State.load(), jsPreviewing);
  EXPECT_EQ(form->tbPreview->MaxValue(), 10000);
  EXPECT_EQ(form->tbPreview->Value(), 0);
  EXPECT_TRUE(Has(decoder().calls(), "StartPreview"));
  EXPECT_TRUE(form->Preview().PreviewTimer()->Enabled());
  EXPECT_TRUE(form->actStopPreview->Enabled());
  MainFormTestPeer::actStopPreviewExecute(*form);
  EXPECT_EQ(form->Preview().Decoder(), nullptr);
  EXPECT_EQ(job.State.load(), jsQueue);
  EXPECT_FALSE(form->Preview().PreviewTimer()->Enabled());
  EXPECT_EQ(form->tbPreview->Value(), 0);
}

// Watching a job, alone or under the per-job dialog, changes nothing of it: Cancel left a Completed
// job back in the queue, and the next run converted it again. OK in the dialog queues it.
TEST_F(PreviewCommands, APreviewAndTheDialogsCancelLeaveTheJobsStateAndOkQueuesIt) {
  struct Case {
    const char* name;
    TJobState before;
    bool ok;
    TJobState after;
  };
  const Case cases[] = {
      {"Cancel on a completed job", jsCompleted, false, jsCompleted},
      {"Cancel on a failed job", jsFailed, false, jsFailed},
      {"Cancel on a queued job", jsQueue, false, jsQueue},
      {"OK on a completed job", jsCompleted, true, jsQueue},
  };
  const auto saved = tarnwick::MainDialogs().advance;
  for (const Case& c : cases) {
    TConvertJob& job = PreviewFake(10, [&](TConvertJob& each) { each.State = c.before; });
    EXPECT_EQ(job.State.load(), jsPreviewing) << c.name;
    MainFormTestPeer::actStopPreviewExecute(*form);
    EXPECT_EQ(job.State.load(), c.before) << c.name << ": the preview alone";
    tarnwick::MainDialogs().advance = [&](TComponent*, DecoderBase*, TConvertJob* shown,
                                          tarnwick::MainFormDialogs::FramePainter&) {
      EXPECT_EQ(shown, &job);
      if (c.ok) shown->State = jsQueue;  // as the dialog's OK does
    };
    MainFormTestPeer::actAdvanceExecute(*form);
    tarnwick::MainDialogs().advance = saved;
    EXPECT_EQ(job.State.load(), c.after) << c.name;
  }
}

// The per-job dialog previews its job, which shows "Previewing" over the state it gives back: the
// Detail page of a job whose run failed still says why, and so does its row's hint, until the job
// is converted again.
TEST_F(PreviewCommands, TheDetailPageOfAFailedJobOpenedByCtrlDSaysWhyItFailed) {
  testsupport::WriteFile(output / "in the way", "a file where the output folder should be");
  form->edtOutputFolder->SetText(output / "in the way");
  MainFormTestPeer::edtOutputFolderChange(*form);
  TConvertJob& job = PreviewFake(10);
  MainFormTestPeer::actStopPreviewExecute(*form);
  form->actGo->Execute();
  host().PumpUntilIdle();
  ASSERT_EQ(job.State.load(), jsFailed);
  const std::string cause = job.GetFailureReason();
  ASSERT_NE(cause.find("a file is in the way"), std::string::npos) << cause;
  boxes->calls.clear();
  std::vector<std::string> report;
  TJobState shown = jsQueue;
  std::string hint;
  host().SetScript({[&] {
    auto* dialog = dynamic_cast<TAdvanceForm*>(Screen->ActiveForm());
    ASSERT_NE(dialog, nullptr) << "the per-job dialog is not showing";
    shown = job.State.load();
    hint = WithFailureCause(job, "short|long");
    dialog->PageControl->SetActivePage(dialog->tbDetail);
    dialog->PageControlChange();
    // The page's memo, read as the plain memo it is (its Ex header clashes with the list view's).
    auto* memo = dynamic_cast<TMemo*>(dialog->FindComponent("DetailMemo"));
    ASSERT_NE(memo, nullptr);
    for (int i = 0; i < memo->Lines()->Count(); ++i) report.push_back(memo->Lines()->Strings(i));
    input().Key(VK_ESCAPE);
  }});
  input().Key('D', platform::host::kControl);
  host().PumpUntilIdle();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(shown, jsPreviewing) << "the dialog previews its job";
  EXPECT_NE(std::find(report.begin(), report.end(), " Failed Because        : " + cause), report.end())
      << testing::PrintToString(report);
  EXPECT_EQ(hint, "short\nFailed: " + cause + "|long   Failed: " + cause);
  EXPECT_EQ(job.State.load(), jsFailed);
  EXPECT_TRUE(boxes->calls.empty());
  // Converted again into a usable folder, it has no cause left to show, previewed or not.
  form->edtOutputFolder->SetText(output.path());
  MainFormTestPeer::edtOutputFolderChange(*form);
  job.State = jsQueue;
  form->actGo->Execute();
  ASSERT_EQ(job.State.load(), jsCompleted) << job.GetFailureReason();
  form->actPreviewExecute();
  host().PumpUntilIdle();
  ASSERT_EQ(job.State.load(), jsPreviewing);
  EXPECT_EQ(JobFailureCause(job), "");
}

// A bare file name typed as the job's Output File, as a user would: Ctrl+D, the name, OK, F9. The
// file lands in the output folder the main window shows, and nowhere else.
TEST_F(PreviewCommands, ABareOutputFileNameTypedInTheDialogConvertsIntoTheOutputFolder) {
  testsupport::TempDir startedIn;
  testsupport::CurrentFolderScope current(startedIn.path());
  ASSERT_TRUE(current.Changed());
  TConvertJob& job = PreviewFake(10);
  MainFormTestPeer::actStopPreviewExecute(*form);
  host().SetScript({[&] {
    auto* dialog = dynamic_cast<TAdvanceForm*>(Screen->ActiveForm());
    ASSERT_NE(dialog, nullptr) << "the per-job dialog is not showing";
    dialog->edtName->SetText("bare name.avi");
    input().Click(Inside(*dialog->btnOk, 10, 10));
  }});
  input().Key('D', platform::host::kControl);
  host().PumpUntilIdle();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(job.OutputPath, output / "bare name.avi");
  EXPECT_TRUE(boxes->calls.empty());
  input().Key(VK_F1 + 8);  // F9
  host().PumpUntilIdle();
  EXPECT_EQ(job.State.load(), jsCompleted) << job.GetFailureReason();
  EXPECT_TRUE(std::filesystem::is_regular_file(output / "bare name.avi"));
  EXPECT_TRUE(std::filesystem::is_empty(startedIn.path())) << "written where the program was started";
}

TEST_F(PreviewCommands, TheTrackBarSeeksTheDecoder) {
  PreviewFake(100);
  SeekTo(12.5);
  EXPECT_TRUE(Has(decoder().calls(), "SetPosition(12.5)")) << testing::PrintToString(decoder().calls());
}

// Frames of either format a preview decoder delivers are painted, and pause reaches the decoder
// whichever it delivers. The frames go in through the preview's callbacks, as the decoder's
// thread hands them over.
TEST_F(PreviewCommands, PauseReachesTheDecoderWhateverTheFrameFormat) {
  PreviewFake(100);
  const int width = 64, height = 48;
  for (int format : {int(vfYUY2), int(vfRGB32)}) {
    SCOPED_TRACE(format);
    std::vector<std::uint8_t> frame = format == vfRGB32 ? enginetest::RedOverBlueRgb32(width, height)
                                                        : std::vector<std::uint8_t>(std::size_t(width) * height * 2, 0x80);
    // What the engine hands the preview decoder's callbacks from its thread.
    BriskletMediaInfo info = enginetest::PictureOnlyInfo(format, width, height);
    const BriskletDecodeParams engineParams = decoder().params();
    ASSERT_NE(engineParams.formatCallback, nullptr);
    ASSERT_NE(engineParams.videoCallback, nullptr);
    EXPECT_EQ(engineParams.audioCallback, nullptr) << "the preview takes no sound";
    ASSERT_TRUE(engineParams.formatCallback(&info));
    form->PreviewImage->Bitmap()->SetSize(1, 1);
    ASSERT_TRUE(engineParams.videoCallback(0.0, 0.04, frame.data()));
    host().PumpUntilIdle();
    host().AdvanceTime(20);
    TBitmap32* shown = form->PreviewImage->Bitmap();
    ASSERT_EQ(shown->Width(), width);
    if (format == vfRGB32) {
      EXPECT_EQ(shown->PixelPtr(32, 4)[0], 0xFFFF0000u);
      EXPECT_EQ(shown->PixelPtr(32, 44)[0], 0xFF0000FFu);
    }
    decoder().ForceState(dsPreviewing);
    auto pauses = [&] {
      const std::vector<std::string> calls = decoder().calls();
      return std::count(calls.begin(), calls.end(), "Pause");
    };
    const auto before = pauses();
    MainFormTestPeer::actPausePreviewExecute(*form);
    EXPECT_EQ(pauses(), before + 1);
  }
}

// The last position the fake decoder was moved to; -1 without one.
double LastSeek(const std::vector<std::string>& calls) {
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (it->rfind("SetPosition(", 0) == 0) return std::stod(it->substr(12));
  return -1;
}

TEST_F(PreviewCommands, AClickOnTheTrackJumpsThereAndMovesThePreview) {
  PreviewFake(100);
  // Three quarters along the track, away from the thumb at its left end.
  const TPoint at = form->tbPreview->ClientToScreen(TPoint{form->tbPreview->Width() * 3 / 4, form->tbPreview->Height() / 2});
  input().Click(POINT{at.x, at.y});
  host().PumpUntilIdle();
  const int value = form->tbPreview->Value();
  EXPECT_GT(value, 6000);
  EXPECT_LT(value, 9000);
  EXPECT_NEAR(LastSeek(decoder().calls()), value * 0.01, 1e-9) << testing::PrintToString(decoder().calls());
}

TEST_F(PreviewCommands, StartedAgainAtTheEndItPlaysFromZero) {
  PreviewFake(2);
  SeekTo(2);
  decoder().ForceState(dsStopped);
  form->actPreviewExecute();
  const std::vector<std::string> calls = decoder().calls();
  ASSERT_TRUE(Has(calls, "SetPosition(0)")) << testing::PrintToString(calls);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "StartPreview"), 2);
  EXPECT_EQ(calls.back(), "StartPreview");
}

TEST_F(PreviewCommands, AFailedPreviewDecoderCountsAsStopped) {
  TConvertJob& job = PreviewFake(100, [](TConvertJob& j) { j.Settings.TrimStart = 10; });
  EXPECT_TRUE(form->imgStartTime->Visible());
  decoder().ForceState(dsFailed);
  form->UpdateControls();
  EXPECT_FALSE(form->imgStartTime->Visible());
  EXPECT_FALSE(form->StartEndTimeShape->Visible());
  // Not paused: the pause command leaves it alone, and the stop command stops it.
  MainFormTestPeer::actPausePreviewExecute(*form);
  EXPECT_FALSE(Has(decoder().calls(), "Pause"));
  MainFormTestPeer::actStopPreviewExecute(*form);
  EXPECT_EQ(form->Preview().Decoder(), nullptr);
  EXPECT_EQ(job.State.load(), jsQueue);
}

TEST_F(PreviewCommands, RemovingOrClearingThePreviewedJobStopsThePreviewFirst) {
  PreviewFake(100);
  decoder().ForceState(dsPaused);
  MainFormTestPeer::actDeleteExecute(*form);
  EXPECT_TRUE(form->Jobs().empty());
  EXPECT_EQ(form->Preview().Decoder(), nullptr);
  EXPECT_EQ(form->Preview().Job(), nullptr);
  MainFormTestPeer::PreviewTimerTimer(*form);
  MainFormTestPeer::DisplayTimerTimer(*form);

  PreviewFake(100);
  boxes->answers.push_back(IDYES);
  MainFormTestPeer::actClearTasksExecute(*form);
  EXPECT_TRUE(form->Jobs().empty());
  EXPECT_EQ(form->Preview().Decoder(), nullptr);
  EXPECT_EQ(form->Preview().Job(), nullptr);
  host().PumpUntilIdle();
}

// The markers on a source of 100 s: each case sets the job's trim, moves the preview and presses
// a marker key; x is the window position, 541 to 711.
TEST_F(PreviewCommands, SettingTheMarkers) {
  struct Case {
    const char* name;
    double trimStart, trimEnd;
    double position;
    bool start;  // Alt+B, else Alt+E
    double wantStart, wantEnd;
    int wantStartX, wantEndX;
  };
  const Case cases[] = {
      {"a start at 0 clears it", 30, -1, 0, true, -1, -1, 541, 711},
      {"a start past the end lands a second before it", -1, 50, 70, true, 49, 50, 624, 626},
      {"a start inside the span", -1, -1, 25, true, 25, -1, 583, 711},
      {"an end before the start lands a second after it", 50, -1, 20, false, 50, 51, 626, 627},
      {"an end at 0 clears it and sits at the right end", 50, 80, 0, false, 50, -1, 626, 711},
      {"an end at 0 without a start", -1, 80, 0, false, -1, -1, 541, 711},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainFormTestPeer::actStopPreviewExecute(*form);
    form->ConversionQueue().Clear();
    form->RefreshFileList();
    TConvertJob& job = PreviewFake(100, [&](TConvertJob& j) {
      j.Settings.TrimStart = c.trimStart;
      j.Settings.TrimEnd = c.trimEnd;
    });
    SeekTo(c.position);
    input().Key(c.start ? 'B' : 'E', platform::host::kAlt);
    host().PumpUntilIdle();
    EXPECT_DOUBLE_EQ(job.Settings.TrimStart, c.wantStart);
    EXPECT_DOUBLE_EQ(job.Settings.TrimEnd, c.wantEnd);
    EXPECT_EQ(c.start ? form->imgStartTime->Left() : form->imgEndTime->Left(), c.start ? c.wantStartX : c.wantEndX);
    EXPECT_TRUE(form->imgStartTime->Visible());
    EXPECT_TRUE(form->StartEndTimeShape->Visible());
    EXPECT_GE(BarWidth(), 0);
  }
}

TEST_F(PreviewCommands, AStartOfTenSecondsInAHundredPlacesTheMarkersTheBarAndTheHint) {
  PreviewFake(100, [](TConvertJob& job) { job.Settings.TrimStart = 10; });
  EXPECT_EQ(form->imgStartTime->Left(), 558);
  EXPECT_EQ(form->imgEndTime->Left(), 711);
  EXPECT_TRUE(form->imgEndTime->Visible());
  ASSERT_TRUE(form->StartEndTimeShape->Visible());
  const int barLeft = 558 + form->imgStartTime->Width() + 1;
  EXPECT_EQ(form->StartEndTimeShape->Left(), barLeft);
  EXPECT_EQ(form->StartEndTimeShape->Width(), 711 - barLeft - 1);
  EXPECT_EQ(form->StartEndTimeShape->Top(), form->imgStartTime->Top() + 2);
  // Under the track bar's window, not hidden by it.
  EXPECT_GE(form->imgStartTime->Top(), form->tbPreview->Top() + form->tbPreview->Height());
  EXPECT_EQ(form->imgEndTime->Top(), form->imgStartTime->Top());
  EXPECT_EQ(HintLines(), (std::vector<std::string>{"Start Time:  00:00:10 ", "End Time:    00:01:40 ",
                                                    "Clip Lenght: 00:01:30 "}));
  EXPECT_EQ(form->StartEndTimeShape->Hint(), form->imgStartTime->Hint());
}

TEST_F(PreviewCommands, AJobOfNoDurationPlacesTheMarkersAtTheEnds) {
  for (double duration : {0.0, -1.0}) {
    SCOPED_TRACE(duration);
    MainFormTestPeer::actStopPreviewExecute(*form);
    form->ConversionQueue().Clear();
    form->RefreshFileList();
    PreviewFake(duration, [](TConvertJob& job) {
      job.Settings.TrimStart = 10;
      job.Settings.TrimEnd = 20;
    });
    EXPECT_EQ(form->imgStartTime->Left(), 541);
    EXPECT_EQ(form->imgEndTime->Left(), 711);
    EXPECT_GE(BarWidth(), 0);
    MainFormTestPeer::actSetStartTimeExecute(*form);
    EXPECT_EQ(form->imgStartTime->Left(), 541);
  }
}

TEST_F(PreviewCommands, WithoutTrimTheMarkersHide) {
  PreviewFake(100);
  EXPECT_FALSE(form->imgStartTime->Visible());
  EXPECT_FALSE(form->imgEndTime->Visible());
  EXPECT_FALSE(form->StartEndTimeShape->Visible());
}

TEST_F(PreviewCommands, SelectingOneJobShowsItsOwnTrimWithoutAPreview) {
  engine.source.duration = 100;
  const std::string path = output / "fake.avi";
  testsupport::WriteFile(path, "not read: the fake engine plays it");
  QueuePath(path).Settings.TrimStart = 10;
  QueuePath(path);
  QueuePath(path).Settings.TrimEnd = 50;
  struct Case {
    std::vector<int> rows;
    bool shown;
    int startX, endX;
  };
  const Case cases[] = {
      {{0}, true, 558, 711},  // a start alone: the end marker at the right end
      {{1}, false, 0, 0},     // a job without trim
      {{2}, true, 541, 626},
      {{0, 2}, false, 0, 0},  // several rows show no one job's trim
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows.size() == 1 ? "row " + std::to_string(c.rows[0]) : "two rows");
    form->lvFileList->ClearSelection();
    for (int row : c.rows) form->lvFileList->Items()->Item(row)->SetSelected(true);
    host().PumpUntilIdle();
    EXPECT_EQ(form->imgStartTime->Visible(), c.shown);
    EXPECT_EQ(form->imgEndTime->Visible(), c.shown);
    EXPECT_EQ(form->StartEndTimeShape->Visible(), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(form->imgStartTime->Left(), c.startX);
    EXPECT_EQ(form->imgEndTime->Left(), c.endX);
  }
  EXPECT_EQ(form->Preview().Decoder(), nullptr) << "nothing was previewed";
}

// ---- the fitted picture ----

// A frame of `width` x `height` white pixels.
std::unique_ptr<TBitmap32> WhiteFrame(int width, int height) {
  auto frame = std::make_unique<TBitmap32>();
  frame->SetSize(width, height);
  frame->FillRectS(0, 0, width, height, 0xFFFFFFFF);
  return frame;
}

TEST_F(PreviewCommands, AFourByThreeCropWithFixedAspectInASixteenByNineFrameGetsEvenLeftBars) {
  struct Case {
    int width, height, cropSide;
    int left, right;  // the bars' widths
  } const cases[] = {{642, 360, 81, 80, 82}, {640, 360, 80, 80, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    engine.source.video = {{{"mpeg4"}, c.width, c.height, 16, 9, 25.0}};
    const std::string path = output / ("frame" + std::to_string(c.width) + ".avi");
    testsupport::WriteFile(path, "fake");
    TConvertJob& job = QueuePath(path);
    job.Settings.CropLeft = job.Settings.CropRight = c.cropSide;
    job.Settings.FixAspectRatio = true;
    auto frame = WhiteFrame(c.width, c.height);
    TBitmap32 target;
    MainFormTestPeer::PaintPreview(*form, &job, frame.get(), &target);
    ASSERT_EQ(target.Width(), c.width);
    ASSERT_EQ(target.Height(), c.height);
    EXPECT_EQ(c.left % 2, 0);
    for (int y : {0, c.height / 2, c.height - 1}) {
      EXPECT_EQ(target.PixelPtr(c.left - 1, y)[0], 0xFF000000u);
      EXPECT_EQ(target.PixelPtr(c.left, y)[0] & 0xFFFFFF, 0xFFFFFFu);
      EXPECT_EQ(target.PixelPtr(c.width - c.right - 1, y)[0] & 0xFFFFFF, 0xFFFFFFu);
      EXPECT_EQ(target.PixelPtr(c.width - c.right, y)[0], 0xFF000000u);
    }
    EXPECT_EQ(form->PreviewImage->Bitmap()->Width(), c.width);
    job.Settings.FixAspectRatio = false;
    MainFormTestPeer::PaintPreview(*form, &job, frame.get(), &target);
    EXPECT_EQ(target.PixelPtr(0, 0)[0] & 0xFFFFFF, 0xFFFFFFu) << "without fixed aspect the crop fills the frame";
  }
}

// ---- real clips ----

class PreviewClips : public apptest::ConversionRun {
 protected:
  // A 2 s clip whose top half is red and bottom half blue, 64 x 48.
  std::string RedOverBlue() {
    const std::string clip = output / "red over blue.avi";
    std::string errors;
    EXPECT_TRUE(testsupport::RunFfmpeg({"-f", "lavfi", "-i",
                                        "color=c=blue:s=64x48:r=25:d=2,drawbox=x=0:y=0:w=64:h=24:color=red:t=fill",
                                        "-c:v", "mpeg4", "-q:v", "2", clip},
                                       &errors))
        << errors;
    return clip;
  }
  // The decoder works on its own thread in real time, while this thread drives the virtual clock
  // that paces it and runs the display timer: hundreds of steps of that clock take a few real
  // milliseconds, less than the decoder needs for its first picture. So each wait is bounded in
  // real time, and the clock moves only where the step waited for needs it.
  template <typename Done>
  bool PumpUntil(Done done, bool moveClock) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      host().PumpUntilIdle();
      if (done()) return true;
      if (form->Preview().Decoder() == nullptr) return false;
      if (moveClock || form->Preview().DisplayTimer()->Enabled()) clock().Advance(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Until the preview image shows a frame `width` wide. The clock moves only for the display
  // timer, so the picture shown is the clip's first.
  bool WaitForPicture(int width) {
    return PumpUntil([&] { return form->PreviewImage->Bitmap()->Width() == width; }, false);
  }
  // Plays on until the clip has ended and its last frame has been painted.
  bool PlayToTheEnd() {
    return PumpUntil(
        [&] {
          // The last frame's wake-up was posted before the state changed: pumped, it runs the
          // display timer once more.
          if (form->Preview().Decoder()->GetState() != dsStopped) return false;
          host().PumpUntilIdle();
          return !form->Preview().DisplayTimer()->Enabled();
        },
        true);
  }
  void Preview() {
    form->lvFileList->ClearSelection();
    form->lvFileList->Items()->Item(0)->SetSelected(true);
    host().PumpUntilIdle();
    form->actPreviewExecute();
  }
  static bool Red(TColor32 p) { return ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40; }
  static bool Blue(TColor32 p) { return ((p >> 16) & 0xFF) < 0x40 && (p & 0xFF) > 0xC0; }
  // The preview image shows the clip upright: red above blue.
  void ExpectRedOverBlue() {
    TBitmap32* shown = form->PreviewImage->Bitmap();
    ASSERT_EQ(shown->Width(), 64);
    ASSERT_EQ(shown->Height(), 48);
    EXPECT_TRUE(Red(shown->PixelPtr(32, 4)[0])) << std::hex << shown->PixelPtr(32, 4)[0];
    EXPECT_TRUE(Blue(shown->PixelPtr(32, 44)[0])) << std::hex << shown->PixelPtr(32, 44)[0];
  }
};

TEST_F(PreviewClips, ARedTopHalfShowsAtTheTopWithTheLinearFilter) {
  TConvertJob& job = QueuePath(RedOverBlue(), jsQueue, dkBuiltIn);
  Preview();
  ASSERT_NE(form->Preview().Decoder(), nullptr);
  ASSERT_TRUE(WaitForPicture(64));
  ExpectRedOverBlue();
  EXPECT_EQ(form->PreviewImage->Bitmap()->StretchFilter(), Bmp32::sfLinear);
  MainFormTestPeer::actStopPreviewExecute(*form);
  EXPECT_EQ(job.State.load(), jsQueue);
}

TEST_F(PreviewClips, AtTheEndTheLastFrameStaysAndPreviewingAgainPlaysFromTheStart) {
  TConvertJob& job = QueuePath(RedOverBlue(), jsQueue, dkBuiltIn);
  Preview();
  ASSERT_TRUE(WaitForPicture(64));
  ASSERT_TRUE(PlayToTheEnd());
  double position = 0;
  form->Preview().Decoder()->GetPosition(position);
  EXPECT_GT(position, 1.5);
  // Ended, not stopped: the decoder, the job's state and the picture stay.
  EXPECT_EQ(job.State.load(), jsPreviewing);
  EXPECT_TRUE(form->tbPreview->Enabled());
  ExpectRedOverBlue();

  form->actPreviewExecute();
  EXPECT_EQ(form->Preview().Decoder()->GetState(), dsPreviewing);
  ASSERT_TRUE(PumpUntil(
      [&] {
        double p = 0;
        form->Preview().Decoder()->GetPosition(p);
        return p < 1.0;
      },
      false));
  ASSERT_TRUE(PlayToTheEnd());
  ExpectRedOverBlue();
}

TEST_F(PreviewClips, ARotatedClipPreviewsUpright) {
  Queue(testsupport::MediaFixture::kRotated90);
  Preview();
  ASSERT_TRUE(WaitForPicture(96));
  EXPECT_EQ(form->PreviewImage->Bitmap()->Width(), 96);
  EXPECT_EQ(form->PreviewImage->Bitmap()->Height(), 128);
}

TEST_F(PreviewClips, ATextFileShowsTheMessageOnceWithEitherBackEnd) {
  // Each back-end read a clip at that path; the file has since become text. The message says
  // why in the back-end's words where it gives them.
  struct Case {
    int kind;
    const char* text;
  };
  const Case cases[] = {
      {int(dkBuiltIn), "Can not preview this video!\n\nNot a readable media file ("},
      {int(dkDirectShow), "Can not preview this video!\n\nIt could not be decoded."},
  };
  for (const auto& [kind, text] : cases) {
    SCOPED_TRACE(kind);
    form->ConversionQueue().Clear();
    boxes->calls.clear();
    const std::string path = output / ("became text" + std::to_string(kind) + ".avi");
    testsupport::WriteFile(path, testsupport::ReadFile(RedOverBlue()));
    TConvertJob& job = QueuePath(path, jsQueue, kind);
    ASSERT_EQ(int(job.Source.GetDecoderKind()), kind);
    testsupport::WriteFile(path, testsupport::ReadFile(testsupport::FixturePath(testsupport::MediaFixture::kTextFile)));
    Preview();
    host().PumpUntilIdle();
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].text.substr(0, std::string(text).size()), text) << "the codec engine's own words follow";
    EXPECT_EQ(boxes->calls[0].caption, "Tarnwick");
    EXPECT_EQ(form->Preview().Decoder(), nullptr);
    EXPECT_EQ(job.State.load(), jsQueue);
  }
}

// The per-job settings of a job that failed because its source went: one message, which says
// so, however often the command comes while it is up (a key repeated behind it), and the dialog
// after it.
TEST_F(PreviewClips, TheSettingsOfAJobWhoseSourceWentSayWhyOnce) {
  const std::string path = output / "went.avi";
  testsupport::WriteFile(path, testsupport::ReadFile(RedOverBlue()));
  TConvertJob& job = QueuePath(path, jsFailed, dkBuiltIn);
  std::filesystem::remove(path);
  form->lvFileList->ClearSelection();
  form->lvFileList->Items()->Item(0)->SetSelected(true);
  form->lvFileList->SetFocus();
  host().PumpUntilIdle();
  int dialogs = 0;
  const auto saved = MainDialogs().advance;
  MainDialogs().advance = [&](TComponent*, DecoderBase* decoder, TConvertJob* shown, MainFormDialogs::FramePainter&) {
    ++dialogs;
    EXPECT_EQ(decoder, nullptr);
    EXPECT_EQ(shown, &job);
  };
  int repeats = 0;
  boxes->whileShown = [&](const platform::RecordingMessageBox::Call&) {
    if (repeats++ < 2) input().Key('D', platform::host::kControl);
    host().PumpUntilIdle();
  };
  input().Key('D', platform::host::kControl);
  host().PumpUntilIdle();
  boxes->whileShown = nullptr;
  MainDialogs().advance = saved;
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].text, "Can not preview this video!\n\nThe file does not exist.");
  EXPECT_GE(dialogs, 1);
  EXPECT_EQ(job.State.load(), jsFailed);
}

// The second back-end plays on GStreamer's threads in real time: the real clock, bounded waits.
class PreviewOnTheRealClock : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = platform::StartHeadless({}, platform::ClockChoice::Real);
    ASSERT_TRUE(session_ && session_->headless());
    libraries_ = std::make_unique<LibraryStartUp>();
    application_ = std::make_unique<ApplicationScope>();
    Application->Initialize();
    ResourceForm = TForm::Create<TResourceForm>(Application, ProgramSkinFolder());
    ASSERT_TRUE(ResourceForm->LoadMainSkin());
    ASSERT_TRUE(ResourceForm->LoadFormSkin());
    ResourceForm->LoadProfilesAndLists();
    form = TForm::Create<TMainForm>(Application);
    form->Show();
    session_->headless()->PumpUntilIdle();
  }
  void TearDown() override {
    if (form) form->Free();
    if (ResourceForm) ResourceForm->Free();
    application_.reset();
    libraries_.reset();
    session_.reset();
  }

  testsupport::DataFolderScope data;
  platform::ScopedService<platform::RecordingMessageBox> boxes;
  testsupport::TempDir output;
  TMainForm* form = nullptr;

  std::unique_ptr<platform::PlatformSession> session_;

 private:
  std::unique_ptr<LibraryStartUp> libraries_;
  std::unique_ptr<ApplicationScope> application_;
};

TEST_F(PreviewOnTheRealClock, ARedTopHalfShowsAtTheTopWithTheSecondBackEnd) {
  const std::string clip = output / "red over blue.avi";
  std::string errors;
  ASSERT_TRUE(testsupport::RunFfmpeg({"-f", "lavfi", "-i",
                                      "color=c=blue:s=64x48:r=25:d=4,drawbox=x=0:y=0:w=64:h=24:color=red:t=fill",
                                      "-c:v", "mpeg4", "-q:v", "2", clip},
                                     &errors))
      << errors;
  auto job = std::make_unique<TConvertJob>(clip);
  ASSERT_TRUE(job->AnalyseSourceWithDecoder(dkDirectShow));
  ASSERT_EQ(job->Source.GetDecoderKind(), dkDirectShow);
  job->Analysed = true;
  form->ConversionQueue().AddJob(std::move(job));
  form->RefreshFileList();
  form->lvFileList->Items()->Item(0)->SetSelected(true);
  form->actPreviewExecute();
  ASSERT_NE(form->Preview().Decoder(), nullptr);
  TBitmap32* shown = form->PreviewImage->Bitmap();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (shown->Width() != 64 && std::chrono::steady_clock::now() < deadline) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(shown->Width(), 64);
  ASSERT_EQ(shown->Height(), 48);
  EXPECT_EQ(shown->StretchFilter(), Bmp32::sfLinear);
  const TColor32 top = shown->PixelPtr(32, 4)[0], bottom = shown->PixelPtr(32, 44)[0];
  EXPECT_GT((top >> 16) & 0xFF, 0xC0u) << std::hex << top;
  EXPECT_LT(top & 0xFF, 0x40u) << std::hex << top;
  EXPECT_GT(bottom & 0xFF, 0xC0u) << std::hex << bottom;
  EXPECT_LT((bottom >> 16) & 0xFF, 0x40u) << std::hex << bottom;
  MainFormTestPeer::actStopPreviewExecute(*form);
  EXPECT_EQ(form->Preview().Decoder(), nullptr);
  EXPECT_TRUE(boxes->calls.empty());
}

}  // namespace
