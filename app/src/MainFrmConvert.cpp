// The conversion run: the queued jobs converted one after another on the GUI thread, the
// one-second progress tick, the stop question and the end action.
#include <cmath>
#include <string>

#include "app/MainFrm.h"
#include "app/MainFrmRows.h"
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
#include "win32/Service.h"

namespace tarnwick {

namespace {

std::uint32_t WholeSeconds(double seconds) { return seconds > 0 ? std::uint32_t(seconds) : 0; }

// The length the job converts: its trim, or the whole source.
double RunLength(const TConvertJob& job) {
  const double start = job.TrimStart < 0 ? 0.0 : job.TrimStart;
  const double end = job.TrimEnd < 0 ? job.Source.GetDuration() : job.TrimEnd;
  return end - start;
}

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
  ConvertInfoTimer->SetOnTimer([this](TObject*) { ConvertInfoTimerTimer(); });
  for (size_t i = 0; i < JobList.size() && Converting; ++i) {
    TConvertJob& job = *JobList[i];
    if (job.State != jsQueue) continue;
    UpdateControls();
    job.State = jsProcessing;
    RefreshFileList();
    CurrentJobIndex = int(i);
    lblTotalTime->SetCaption(FormatTime(WholeSeconds(RunLength(job))));
    ConvertInfoTimerTimer();
    ConvertInfoPanel->SetVisible(true);
    Application->ProcessMessages();
    ConvertInfoTimer->SetEnabled(true);
    job.Convert();
    RefreshFileList();
    ConvertInfoTimerTimer();
  }
  const bool stopped = !Converting;
  Converting = false;
  tbPreview->OnChange = trackChange;
  UpdateControls();
  ConvertInfoTimer->SetEnabled(false);
  ConvertInfoPanel->SetVisible(false);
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
  const double progress = job.GetProgress();
  Gauge->SetValue(int(progress * 100));
  lblTotalTime->SetCaption(FormatTime(WholeSeconds(RunLength(job))));
  const int frames = job.GetFrameCount();
  lblFPS->SetCaption(std::to_string(std::max(0, frames - LastFrameCount)));
  LastFrameCount = frames;
  ++ElapsedSeconds;
  const double position = job.GetPosition();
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
}

}  // namespace tarnwick
