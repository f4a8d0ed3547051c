// The conversion run: the queued jobs converted one after another on the GUI thread, the
// one-second progress tick with the live frame, the stop question and the end action.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bitmap32/Bitmap32.h"
#include "bitmap32/Image.h"
#include "brisklet/Brisklet.h"
#include "framelayout/FrameLayout.h"

#include "app/AppCommon.h"
#include "app/MainFrm.h"
#include "app/MainFrmRows.h"
#include "app/ResourceFrm.h"
#include "app/OneFrameHook.h"
#include "app/Settings.h"
#include "app/StopPromptFrm.h"
#include "engine/ConvertJob.h"
#include "engine/LateLibraries.h"
#include "ex/ExLabel.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Gauge.h"
#include "skin/controls/TrackBar.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/IniFiles.h"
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

std::string WholeTime(std::uint64_t ms) { return FormatTime(std::uint32_t(std::min<std::uint64_t>(ms / 1000, UINT32_MAX))); }

}  // namespace

void TMainForm::actGoExecute() {
  // One run at a time: the shortcuts are off meanwhile, and a direct call returns here.
  if (Queue.IsBusy()) return;
  // The encoder objects of a run read the bindings, which load at their first use.
  if (ResourceForm) ResourceForm->LoadEncoderLists();
  StopPreview();
  // Remembered now: a start after a crash looks there for what the run left unfinished.
  WriteLastSettingsGuarded([this](TIniFile& ini) { WriteLastText(ini, "OutputFolder", Queue.OutputFolder()); });
  const TNotifyEvent trackChange = tbPreview->OnChange;
  tbPreview->OnChange = nullptr;
  ShowListSelectionAlways(false);
  ConvertInfoTimer->SetOnTimer([this](TObject*) { ConvertInfoTimerTimer(); });
  Queue.OnJobStarting = [this](int index) {
    UpdateControls();
    RefreshFileList();
    ShowProgress(Queue.Progress());
    ConvertInfoPanel->SetVisible(true);
    Application->ProcessMessages();
    ConvertInfoTimer->SetEnabled(true);
    FreeLiveFrame();
    if (chkPreviewMovie->Checked() && Job(index)) chkPreviewMovieClick();
  };
  // Finishing a file (joining the decoder, closing the encoder) can take a while.
  std::optional<MyCursor> finishing;
  Queue.OnJobFinishing = [&finishing](int) { finishing.emplace(); };
  Queue.OnJobEnded = [this, &finishing](int) {
    finishing.reset();
    // A frame the job took in its last moments still shows: a short job can end before the loop
    // woke for it.
    TakeLiveFrame();
    RefreshFileList();
    ShowProgress(Queue.Progress());
  };
  const RunEnd end = Queue.Run();
  Queue.OnJobStarting = nullptr;
  Queue.OnJobFinishing = nullptr;
  Queue.OnJobEnded = nullptr;
  finishing.reset();
  ShowListSelectionAlways(true);
  // A frame of the last job that has not shown yet never does; the picture keeps the last one it
  // showed, and the idle program gives back the frames and the converter that made it.
  LiveFrames.Clear();
  LiveFrame = {};
  FreeLiveFrame();
  // The bar showed the run's position; with the run over nothing is previewed.
  tbPreview->SetMaxValue(100);
  tbPreview->SetValue(0);
  tbPreview->OnChange = trackChange;
  UpdateControls();
  ConvertInfoTimer->SetEnabled(false);
  ConvertInfoPanel->SetVisible(false);
  RefreshFileList();
  // A program that is closing neither opens the folder after it nor shuts the machine down.
  if (end == RunEnd::Closing || (Application && Application->Terminated())) return;
  ShowRunFailures();
  // A run the user broke off never ends in a shutdown.
  if (chkAutoShutdown->Checked() && end != RunEnd::Stopped && MainDialogs().shutDown) {
    MainDialogs().shutDown(this);
    return;
  }
  OpenOutputFolder();
}

void TMainForm::actStopExecute() {
  if (!IsConverting()) return;
  if (Queue.Stop([] { return ConfirmStop(); })) {
    RefreshFileList();
    ShowProgress(Queue.Progress());
    ConvertInfoPanel->SetVisible(false);
    UpdateControls();
  }
}

void TMainForm::ConvertInfoTimerTimer() {
  ShowProgress(Queue.Tick());
  RefreshFileList();
  TConvertJob* job = Job(Queue.CurrentIndex());
  if (job && chkPreviewMovie->Checked() && IsConverting()) job->SetPreviewHook(LiveFrameHook, this);
}

void TMainForm::ShowProgress(const RunProgress& progress) {
  if (progress.jobIndex < 0) return;
  Gauge->SetValue(int(progress.fraction * 100));
  lblTotalTime->SetCaption(FormatTime(WholeSeconds(progress.lengthSeconds)));
  lblFPS->SetCaption(std::to_string(progress.framesSinceLastTick));
  lblHintMessage->SetCaption(Format("Current Time: %s   Time Used: %s   Percent: %.2f%%",
                                    FormatTime(WholeSeconds(progress.positionSeconds)), WholeTime(progress.usedMs),
                                    progress.fraction * 100));
  lblRemainTime->SetCaption(progress.remainMs ? WholeTime(*progress.remainMs) : std::string("-"));
  tbPreview->SetMinValue(0);
  tbPreview->SetMaxValue(int(progress.durationSeconds * 100));
  tbPreview->SetValue(int(progress.positionSeconds * 100));
  lblTargetFile->SetCaption(progress.target);
  lblTargetFile->SetHint(progress.target);
}

void TMainForm::ShowRunFailures() {
  const std::vector<TConversionQueue::Failure>& failures = Queue.Failures();
  if (failures.empty()) return;
  std::string text = failures.size() == 1 ? "A task failed:\n" : std::to_string(failures.size()) + " tasks failed:\n";
  constexpr size_t kShown = 8;
  for (size_t i = 0; i < failures.size() && i < kShown; ++i)
    text += "\n" + ExtractFileName(failures[i].source) + ": " + failures[i].reason;
  if (failures.size() > kShown) text += "\n...";
  AppMessageBox(text, kProductName, MB_OK | MB_ICONINFORMATION);
}

void TMainForm::OpenOutputFolder() {
  const std::string folder = Queue.OutputFolder();
  platform::LauncherService& launcher = platform::Service<platform::LauncherService>();
  if (!launcher.Open(folder)) {
    AppMessageBox("The folder\n" + folder + "\ncould not be opened.", kProductName, MB_OK | MB_ICONINFORMATION);
    return;
  }
  OpenerTimer->SetOnTimer([this](TObject*) { OpenerTimerTimer(); });
  OpenerTimer->SetEnabled(true);
  OpenerTimerTimer();
}

void TMainForm::OpenerTimerTimer() {
  platform::LauncherService& launcher = platform::Service<platform::LauncherService>();
  for (std::string& target : launcher.TakeFailedOpens()) unopenedFolders_.push_back(std::move(target));
  // Reaped: no opener is left a zombie until the next run.
  const bool running = launcher.OpenersRunning();
  // Said over this window only: a dialog the user opened meanwhile (it disables this window) is
  // not covered by a message from behind it; the next tick after it closes says it.
  if (!Enabled()) return;
  if (!running) OpenerTimer->SetEnabled(false);
  const std::vector<std::string> unopened = std::exchange(unopenedFolders_, {});
  for (const std::string& target : unopened)
    AppMessageBox("The folder\n" + target + "\ncould not be opened: no program here opens folders.", kProductName,
                  MB_OK | MB_ICONINFORMATION);
}

void TMainForm::chkPreviewMovieClick() {
  if (!chkPreviewMovie->Checked()) {
    // Unchecked mid-run, no further frame is taken, and none waiting shows.
    if (TConvertJob* job = IsConverting() ? Job(Queue.CurrentIndex()) : nullptr) job->SetPreviewHook(nullptr, nullptr);
    LiveFrames.Clear();
    FreeLiveFrame();
    SetPreviewPanelVisible(false);
    return;
  }
  if (JobList.empty()) return;
  TConvertJob* job = Job(std::max(0, Queue.CurrentIndex()));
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
  if (!IsConverting() || !chkPreviewMovie->Checked()) return;
  ShowLiveFrame(LiveFrame.bytes.data(), LiveFrame.width, LiveFrame.height, LiveFrame.format);
}

void TMainForm::PixelConverterFree::operator()(BriskletPixelConverter* converter) const {
  late::Brisklet_FreePixelConverter(converter);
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
      LiveFrameConverter.reset(late::Brisklet_CreatePixelConverter());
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
