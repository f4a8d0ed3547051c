// The conversion run: the queued jobs converted one after another on the GUI thread, the
// one-second progress tick with the live frame, the stop question and the end action.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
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
#include "win32/Windows.h"

using namespace Bmp32;

namespace tarnwick {

namespace {

std::string LowerFirst(std::string text) {
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = char(text[0] - 'A' + 'a');
  return text;
}

// Posted by the live-frame mailbox when a frame arrives.
constexpr UINT kLiveFrameMessage = WM_APP + 0x104;
// Posted at start-up with the number of unfinished outputs removed in WPARAM.
constexpr UINT kAbandonedOutputsMessage = WM_APP + 0x106;
// Posted at start-up when the remembered output folder cannot be made.
constexpr UINT kOutputFolderFaultMessage = WM_APP + 0x107;

// How long the end of a run waits for the folder's opener: one that finds no program for folders
// ends within this; one that shows the folder may stay open.
constexpr unsigned kOpenerWaitMs = 2500;

// Why `folder` cannot be shown, found before any opener tries; empty when it can.
std::string UnopenableFolder(const std::string& folder) {
  if (folder.empty()) return "no output folder is set";
  // Without its closing "/", a file in the folder's place reads as a file, not as missing.
  const std::string path = folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return errno == ENOENT || errno == ENOTDIR ? std::string("it does not exist") : LowerFirst(std::strerror(errno));
  if (!S_ISDIR(info.st_mode)) return "it is not a folder";
  if (::access(path.c_str(), R_OK | X_OK) != 0) return LowerFirst(std::strerror(errno));
  return {};
}

std::string WholeTime(std::uint64_t ms) { return FormatTime(std::uint32_t(std::min<std::uint64_t>(ms / 1000, UINT32_MAX))); }

}  // namespace

void TMainForm::actGoExecute() {
  // One run at a time: the shortcuts are off meanwhile, and a direct call returns here.
  if (Queue.IsBusy()) return;
  // Without a folder the files would go wherever the program happened to be started.
  if (Queue.OutputFolder().empty() &&
      std::any_of(Jobs().begin(), Jobs().end(), [](const auto& job) { return job->State == jsQueue; })) {
    AppMessageBox("No output folder is set. Type the folder for the converted files in the Output box, or "
                  "choose one with the folder button beside it.",
                  kProductName, MB_OK | MB_ICONINFORMATION);
    return;
  }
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
  // What the stopped job wrote is kept under a name the user would not guess.
  if (const TConvertJob* stopped = end == RunEnd::Stopped ? Job(Queue.CurrentIndex()) : nullptr;
      stopped && !stopped->PartialPath.empty())
    lblHintMessage->SetCaption("Stopped: what was converted so far is kept as " + stopped->PartialPath + ".");
  ShowRunFailures();
  // A stopped run ends as a finished one does: the countdown has its own Cancel.
  if (chkAutoShutdown->Checked() && MainDialogs().shutDown) {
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

bool TMainForm::CloseQuery() {
  if (!TAppForm::CloseQuery()) return false;
  // No run, or one whose stop is confirmed and is only finishing its file.
  if (!IsConverting()) return true;
  // The question is already open: it answers for this close too.
  if (Queue.IsAsking()) return false;
  actStopExecute();
  return !IsConverting();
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
  std::string reason = UnopenableFolder(folder);
  // After a run that made nothing, a folder that is not there holds nothing to show.
  if (!reason.empty() && !Queue.MadeOutputs()) return;
  platform::LauncherService& launcher = platform::Service<platform::LauncherService>();
  if (reason.empty() && !launcher.Open(folder)) reason = "the program that opens folders could not be started";
  if (reason.empty()) {
    // An opener that finds no program for folders ends within moments: its reason is said now,
    // as the run ends, not later over whatever the user has turned to.
    MyCursor hourglass;
    Update();
    platform::PresentWindows();
    if (launcher.WaitForOpeners(kOpenerWaitMs)) {
      for (const platform::FailedOpen& failed : launcher.TakeFailedOpens())
        if (failed.target == folder) reason = failed.reason;
    } else {
      OpenerTimer->SetOnTimer([this](TObject*) { OpenerTimerTimer(); });
      OpenerTimer->SetEnabled(true);
    }
  }
  if (!reason.empty())
    AppMessageBox("The folder\n" + folder + "\ncould not be opened: " + reason + ".", kProductName,
                  MB_OK | MB_ICONINFORMATION);
}

void TMainForm::OpenerTimerTimer() {
  platform::LauncherService& launcher = platform::Service<platform::LauncherService>();
  // An opener that outlasted the wait and failed after all is said in the hint line: a message
  // box now would take the key the user meant for this window.
  for (const platform::FailedOpen& failed : launcher.TakeFailedOpens())
    lblHintMessage->SetCaption("The folder " + failed.target + " could not be opened: " + failed.reason + ".");
  // Reaped: no opener is left a zombie until the next run.
  if (!launcher.OpenersRunning()) OpenerTimer->SetEnabled(false);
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
  if (Jobs().empty()) return;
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

void TMainForm::PostAbandonedOutputsRemoved(int removed) {
  if (removed > 0) PostMessage(Handle(), kAbandonedOutputsMessage, WPARAM(removed), 0);
}

void TMainForm::PostOutputFolderFault(const std::string& fault) {
  outputFolderFault_ = fault;
  PostMessage(Handle(), kOutputFolderFaultMessage, 0, 0);
}

void TMainForm::WndProc(TMessage& message) {
  if (message.Msg == kOutputFolderFaultMessage) {
    std::string text = std::exchange(outputFolderFault_, std::string());
    if (text.empty()) return;
    text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    AppMessageBox(text + ".", kProductName, MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (message.Msg == kLiveFrameMessage) {
    TakeLiveFrame();
    return;
  }
  if (message.Msg == kAbandonedOutputsMessage) {
    const int removed = int(message.WParam);
    AppMessageBox(removed == 1 ? std::string("1 unfinished output file that an interrupted conversion left was removed.")
                               : std::to_string(removed) +
                                     " unfinished output files that interrupted conversions left were removed.",
                  kProductName, MB_OK | MB_ICONINFORMATION);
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
