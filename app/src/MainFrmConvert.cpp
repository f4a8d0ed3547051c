// The conversion run: the queued jobs converted one after another on the GUI thread, the
// one-second progress tick with the live frame, the stop question and the end action.
#include <algorithm>
#include <cmath>
#include <string>

#include "bitmap32/Bitmap32.h"
#include "bitmap32/Image.h"
#include "brisklet/Brisklet.h"
#include "framelayout/FrameLayout.h"

#include "app/MainFrm.h"
#include "app/MainFrmRows.h"
#include "app/OneFrameHook.h"
#include "app/StopPromptFrm.h"
#include "engine/ConvertJob.h"
#include "ex/ExLabel.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Gauge.h"
#include "skin/controls/TrackBar.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"
#include "vcl/Timer.h"
#include "win32/LauncherService.h"
#include "win32/Messages.h"
#include "win32/Service.h"

using namespace Bmp32;

namespace tarnwick {

namespace {

// Posted by the live-frame mailbox when a frame arrives.
constexpr UINT kLiveFrameMessage = WM_APP + 0x104;

// Where the job's conversion starts and ends: its trim, or the whole source.
double RunStart(const TConvertJob& job) { return job.TrimStart < 0 ? 0.0 : job.TrimStart; }
double RunEnd(const TConvertJob& job) { return job.TrimEnd < 0 ? job.Source.GetDuration() : job.TrimEnd; }
double RunLength(const TConvertJob& job) { return RunEnd(job) - RunStart(job); }

// The program is closing: the run ends with the job it is on.
bool Closing() { return Application && Application->Terminated(); }

}  // namespace

void TMainForm::actGoExecute() {
  // One run at a time: the shortcuts are off meanwhile, and a direct call returns here.
  if (Converting) return;
  StopPreview();
  CurrentJobIndex = 0;
  ElapsedSeconds = 0;
  LastFrameCount = 0;
  const TNotifyEvent trackChange = tbPreview->OnChange;
  tbPreview->OnChange = nullptr;
  Converting = true;
  ShowListSelectionAlways(false);
  ConvertInfoTimer->SetOnTimer([this](TObject*) { ConvertInfoTimerTimer(); });
  for (size_t i = 0; i < JobList.size() && Converting && !Closing(); ++i) {
    TConvertJob& job = *JobList[i];
    if (job.State != jsQueue) continue;
    UpdateControls();
    job.State = jsProcessing;
    RefreshFileList();
    CurrentJobIndex = int(i);
    lblTotalTime->SetCaption(FormatTime(WholeSeconds(RunLength(job))));
    tickProgress_ = tickPosition_ = 0;
    ConvertInfoTimerTimer();
    ConvertInfoPanel->SetVisible(true);
    Application->ProcessMessages();
    ConvertInfoTimer->SetEnabled(true);
    FreeLiveFrame();
    if (chkPreviewMovie->Checked()) chkPreviewMovieClick();
    job.Convert();
    // A frame the job took in its last moments still shows: a short job can end before the loop
    // woke for it.
    TakeLiveFrame();
    // Closing the program stops the job as "Stop Convert" does: it waits in the queue again.
    if (job.State == jsProcessing || job.State == jsPaused) job.State = jsQueue;
    RefreshFileList();
    ConvertInfoTimerTimer();
  }
  const bool stopped = !Converting;
  Converting = false;
  ShowListSelectionAlways(true);
  // A frame of the last job that has not shown yet never does.
  LiveFrames.Clear();
  tbPreview->OnChange = trackChange;
  UpdateControls();
  ConvertInfoTimer->SetEnabled(false);
  ConvertInfoPanel->SetVisible(false);
  // A program that is closing neither opens the folder after it nor shuts the machine down.
  if (Closing()) return;
  // A run the user broke off never ends in a shutdown.
  if (chkAutoShutdown->Checked() && !stopped && MainDialogs().shutDown) {
    MainDialogs().shutDown(this);
    return;
  }
  platform::Service<platform::LauncherService>().Open(edtOutputFolder->Text());
}

void TMainForm::actStopExecute() {
  if (!Converting || CurrentJobIndex < 0 || CurrentJobIndex >= int(JobList.size())) return;
  TConvertJob& job = *JobList[size_t(CurrentJobIndex)];
  job.Pause();
  if (ConfirmStop()) {
    Converting = false;
    job.Stop();
    // A failure that came meanwhile stays: the job's own end wins over the queue.
    if (job.State != jsFailed) job.State = jsQueue;
    RefreshFileList();
    CurrentJobIndex = 0;
    LastFrameCount = 0;
    ConvertInfoPanel->SetVisible(false);
    UpdateControls();
  } else {
    job.Resume();
  }
}

void TMainForm::ConvertInfoTimerTimer() {
  if (CurrentJobIndex < 0 || CurrentJobIndex >= int(JobList.size())) return;
  TConvertJob& job = *JobList[size_t(CurrentJobIndex)];
  // Once the job has ended its decoder is gone and reads 0: a completed job shows its end, one
  // that failed or stopped what the last tick read of it.
  const TJobState state = job.State;
  if (state == jsCompleted) {
    tickProgress_ = 1;
    tickPosition_ = RunEnd(job);
  } else if (state == jsProcessing || state == jsPaused) {
    tickProgress_ = job.GetProgress();
    tickPosition_ = job.GetPosition();
  }
  const double progress = tickProgress_;
  Gauge->SetValue(int(progress * 100));
  lblTotalTime->SetCaption(FormatTime(WholeSeconds(RunLength(job))));
  const int frames = job.GetFrameCount();
  lblFPS->SetCaption(std::to_string(std::max(0, frames - LastFrameCount)));
  LastFrameCount = frames;
  ++ElapsedSeconds;
  const double position = tickPosition_;
  const double fraction = progress < 0 ? 0.0 : progress;
  lblHintMessage->SetCaption(Format("Current Time: %s   Time Used: %s   Percent: %.2f%%", FormatTime(WholeSeconds(position)),
                                           FormatTime(std::uint32_t(ElapsedSeconds)), fraction * 100));
  lblRemainTime->SetCaption(fraction == 0 ? std::string("-")
                                          : FormatTime(WholeSeconds(ElapsedSeconds / fraction - ElapsedSeconds)));
  tbPreview->SetMinValue(0);
  tbPreview->SetMaxValue(int(job.Source.GetDuration() * 100));
  tbPreview->SetValue(int(position * 100));
  lblTargetFile->SetCaption(job.OutputPath);
  lblTargetFile->SetHint(job.OutputPath);
  RefreshFileList();
  if (chkPreviewMovie->Checked()) job.SetPreviewHook(LiveFrameHook, this);
}

void TMainForm::chkPreviewMovieClick() {
  if (!chkPreviewMovie->Checked()) {
    // Unchecked mid-run, no further frame is taken, and none waiting shows.
    if (TConvertJob* job = Converting ? Job(CurrentJobIndex) : nullptr) job->SetPreviewHook(nullptr, nullptr);
    LiveFrames.Clear();
    FreeLiveFrame();
    SetPreviewPanelVisible(false);
    return;
  }
  if (JobList.empty()) return;
  TConvertJob* job = Job(CurrentJobIndex);
  if (!job) return;
  liveFrameWindow_ = Handle();
  job->SetPreviewHook(LiveFrameHook, this);
  SetPreviewPanelVisible(true);
}

bool TMainForm::LiveFrameHook(void* user, std::uint8_t* frame, std::int32_t width, std::int32_t height,
                              TVideoFormatCode format) {
  return PostOneFrame(&static_cast<TMainForm*>(user)->LiveFrames, frame, width, height, format);
}

void TMainForm::WakeForLiveFrame() {
  if (HWND window = liveFrameWindow_) PostMessage(window, kLiveFrameMessage, 0, 0);
}

void TMainForm::WndProc(TMessage& message) {
  if (message.Msg == kLiveFrameMessage) {
    TakeLiveFrame();
    return;
  }
  TAppForm::WndProc(message);
}

void TMainForm::TakeLiveFrame() {
  if (!LiveFrames.Take(LiveFrame)) return;
  // A frame that comes after the run, or after the box was unchecked, is dropped.
  if (!Converting || !chkPreviewMovie->Checked()) return;
  ShowLiveFrame(LiveFrame.bytes.data(), LiveFrame.width, LiveFrame.height, LiveFrame.format);
}

void TMainForm::PixelConverterFree::operator()(BriskletPixelConverter* converter) const {
  Brisklet_FreePixelConverter(converter);
}

void TMainForm::FreeLiveFrame() {
  LiveFrameConverter.reset();
  LiveFrameBuffer = {};
  FrameBitmap.reset();
  liveWidth_ = liveHeight_ = liveFormat_ = 0;
}

void TMainForm::ShowLiveFrame(const std::uint8_t* frame, int width, int height, int format) {
  try {
    // A converter for this geometry: a source may change its frame size mid-run, and a converter
    // set up for another would read past the frame.
    if (!LiveFrameConverter || width != liveWidth_ || height != liveHeight_ || format != liveFormat_) {
      FreeLiveFrame();
      LiveFrameConverter.reset(Brisklet_CreatePixelConverter());
      if (!LiveFrameConverter || !LiveFrameConverter->Init(width, height, format, framelayout::kRGB32)) {
        FreeLiveFrame();
        return;
      }
      LiveFrameBuffer.resize(std::size_t(std::max(0, LiveFrameConverter->GetOutputSize())));
      if (LiveFrameBuffer.size() < framelayout::FrameBytes(framelayout::kRGB32, width, height)) {
        FreeLiveFrame();
        return;
      }
      FrameBitmap = std::make_unique<TBitmap32>();
      FrameBitmap->SetSize(width, height);
      liveWidth_ = width;
      liveHeight_ = height;
      liveFormat_ = format;
    }
    const std::uint8_t* rgb = frame;
    if (format != framelayout::kRGB32) {
      if (!LiveFrameConverter->Convert(frame, LiveFrameBuffer.data())) {
        FreeLiveFrame();
        return;
      }
      rgb = LiveFrameBuffer.data();
    }
    // RGB32 rows run bottom up: the last stored row is the picture's top. The fourth byte is
    // padding, so every pixel is made opaque.
    const std::size_t rowBytes = std::size_t(width) * 4;
    for (int row = 0; row < height; ++row) {
      const std::uint8_t* source = rgb + std::size_t(height - 1 - row) * rowBytes;
      TColor32* target = FrameBitmap->ScanLine(row);
      for (int x = 0; x < width; ++x, source += 4)
        target[x] = TColor32(0xFF000000u | std::uint32_t(source[2]) << 16 | std::uint32_t(source[1]) << 8 | source[0]);
    }
    FrameBitmap->SetStretchFilter(sfLinear);
    PreviewImage->Bitmap()->Assign(FrameBitmap.get());
  } catch (const Exception&) {
    chkPreviewMovie->SetChecked(false);
  }
}

}  // namespace tarnwick
