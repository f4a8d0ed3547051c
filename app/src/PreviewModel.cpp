// The preview model: the preview decoder and its feed, the frames made upright pictures on the GUI
// thread, the position ticks, and the trim marked at the position shown.
#include "app/PreviewModel.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "app/FrameMailbox.h"
#include "app/MainFrmRows.h"
#include "app/PreviewFeed.h"
#include "bitmap32/Bitmap32.h"
#include "engine/Common.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "engine/LateLibraries.h"
#include "framelayout/FrameLayout.h"
#include "pallidor/Pallidor.h"
#include "vcl/Timer.h"
#include "win32/Log.h"
#include "win32/MessageLoop.h"
#include "win32/Messages.h"

using namespace Bmp32;

namespace tarnwick {

namespace {

constexpr platform::Logger kPreviewLog("app");

// Posted to the preview's message window when a frame arrives in an empty mailbox.
constexpr UINT kPreviewFrameMessage = WM_APP + 0x105;

struct PallidorFree {
  void operator()(PallidorConverter* converter) const { late::Pallidor_FreeConverter(converter); }
};

std::unique_ptr<TTimer> MakeTimer(const char* name, unsigned interval) {
  auto timer = std::make_unique<TTimer>(nullptr);
  timer->SetName(name);
  timer->SetEnabled(false);
  timer->SetInterval(interval);
  return timer;
}

}  // namespace

// What the decoder's thread hands over (the frame format and the frames) and what the GUI thread
// makes of them.
struct TPreviewModel::Frames {
  explicit Frames(TTimer& displayTimer)
      : window(platform::CreateMessageWindow([&displayTimer](HWND handle, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
          // One tick of the display timer after each frame.
          if (message == kPreviewFrameMessage) {
            displayTimer.SetEnabled(true);
            return 0;
          }
          return DefWindowProc(handle, message, wParam, lParam);
        })),
        feed([this] {
          if (HWND handle = window) PostMessage(handle, kPreviewFrameMessage, 0, 0);
        }) {}
  ~Frames() {
    if (HWND handle = window.exchange(nullptr)) DestroyWindow(handle);
  }

  // Frees the converter and the pictures: the decoder has been stopped and joined.
  void Release() {
    feed.Mailbox().Clear();
    converter.reset();
    converterWidth = converterHeight = 0;
    frameBuffer = {};
    picture.reset();
  }
  // The taken frame, upright in `picture`; false for a format the preview does not show.
  bool Unpack() {
    const int width = taken.width, height = taken.height;
    const std::uint8_t* rgb = taken.bytes.data();
    if (taken.format == vfYUY2) {
      if (!converter || converterWidth != width || converterHeight != height) {
        converter.reset(late::Pallidor_CreateConverter(width, height));
        if (!converter) return false;
        converterWidth = width;
        converterHeight = height;
        frameBuffer.resize(framelayout::FrameBytes(framelayout::kRGB32, width, height));
      }
      if (!late::Pallidor_Convert(converter.get(), taken.bytes.data(), frameBuffer.data(), 0)) return false;
      rgb = frameBuffer.data();
    } else if (taken.format != vfRGB32) {
      if (!formatLogged) kPreviewLog.printf("preview frames of format %d are not shown", taken.format);
      formatLogged = true;
      return false;
    }
    if (!picture) picture = std::make_unique<TBitmap32>();
    if (picture->Width() != width || picture->Height() != height) picture->SetSize(width, height);
    // RGB32 rows run bottom up: bitmap row n is source row height - 1 - n. The fourth byte is
    // padding, so every pixel is made opaque.
    const std::size_t rowBytes = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
      TColor32* row = picture->ScanLine(y);
      std::memcpy(row, rgb + std::size_t(height - 1 - y) * rowBytes, rowBytes);
      for (int x = 0; x < width; ++x) row[x] |= 0xFF000000;
    }
    return true;
  }

  std::atomic<HWND> window;
  PreviewFeed feed;
  // GUI thread only.
  MailboxFrame taken;
  std::unique_ptr<PallidorConverter, PallidorFree> converter;
  int converterWidth = 0, converterHeight = 0;
  std::vector<std::uint8_t> frameBuffer;
  std::unique_ptr<TBitmap32> picture;
  bool formatLogged = false;
};

void SeekPreviewDecoder(DecoderBase& decoder, double seconds, void* window) {
  const bool ended = decoder.GetState() == dsStopped;
  decoder.SetPosition(seconds);
  if (ended && decoder.StartPreview(window)) decoder.Pause();
}

void TPreviewModel::FramesFree::operator()(Frames* frames) const { delete frames; }

TPreviewModel::TPreviewModel()
    : previewTimer_(MakeTimer("PreviewTimer", 200)),
      displayTimer_(MakeTimer("DisplayTimer", 10)),
      frames_(new Frames(*displayTimer_)) {
  previewTimer_->SetOnTimer([this](TObject*) { PreviewTimerTimer(); });
  displayTimer_->SetOnTimer([this](TObject*) { DisplayTimerTimer(); });
}

TPreviewModel::~TPreviewModel() {
  // The observer may be going too: the end is not announced.
  OnFrameReady = nullptr;
  OnPosition = nullptr;
  OnEnded = nullptr;
  OnFailed = nullptr;
  Stop();
}

void TPreviewModel::Open(TConvertJob& job) {
  Stop();
  job_ = &job;
  started_ = false;
  decoder_ = job.CreateDecoder();
  if (decoder_) decoder_->SetSink(&frames_->feed);
}

bool TPreviewModel::Play(void* window) {
  window_ = window;
  if (!decoder_) {
    // A job whose decoder could not be made has nothing to play.
    if (job_) Fail();
    return false;
  }
  if (started_) {
    if (job_ && WholeSeconds(job_->Source.GetDuration()) == WholeSeconds(Position())) decoder_->SetPosition(0);
    if (!decoder_->StartPreview(window)) {
      Fail();
      return false;
    }
    return true;
  }
  frames_->Release();
  if (!decoder_->StartPreview(window)) {
    // Every way a preview fails to start ends here.
    Fail();
    return false;
  }
  started_ = true;
  previewTimer_->SetEnabled(true);
  if (job_) {
    jobState_ = job_->State;
    job_->State = jsPreviewing;
  }
  return true;
}

void TPreviewModel::Pause() {
  if (decoder_) decoder_->Pause();
}

void TPreviewModel::Seek(double seconds) {
  const bool running = previewTimer_->Enabled();
  previewTimer_->SetEnabled(false);
  if (decoder_ && started_) SeekPreviewDecoder(*decoder_, seconds, window_);
  else if (decoder_) decoder_->SetPosition(seconds);
  previewTimer_->SetEnabled(running);
}

void TPreviewModel::Stop() {
  if (!decoder_ && !job_) return;
  if (decoder_) {
    previewTimer_->SetEnabled(false);
    // Stopped and joined before anything its sink reaches is freed.
    decoder_->Stop();
    decoder_.reset();
    displayTimer_->SetEnabled(false);
  }
  frames_->Release();
  started_ = false;
  if (job_) {
    // Watching a job changes nothing of it: a Completed job stays so. What was set meanwhile (the
    // per-job dialog's OK queues it) stays too.
    if (job_->State == jsPreviewing) job_->State = jobState_;
    job_ = nullptr;
  }
  if (OnEnded) OnEnded();
}

void TPreviewModel::Fail() {
  // Read before Stop: the decoder that knows why goes with it.
  std::string why;
  if (job_ && IsRegularSourceFile(job_->Source.GetFileName(), &why)) why = decoder_ ? decoder_->GetFailureReason() : "";
  failureReason_ = why;
  Stop();
  if (OnFailed) OnFailed();
}

double TPreviewModel::MarkTrimStart() {
  if (!decoder_ || !job_) return 0;
  double p = Position();
  if (p != 0) {
    const double end = job_->Settings.TrimSpan(job_->Source.GetDuration()).End;
    if (p > end) p = std::max(0.0, end - 1);
  }
  job_->Settings.TrimStart = p > 0 ? p : TJobSettings::kNotSet;
  return p;
}

double TPreviewModel::MarkTrimEnd() {
  if (!decoder_ || !job_) return 0;
  double p = Position();
  if (p != 0) {
    const double start = job_->Settings.TrimSpan(job_->Source.GetDuration()).Start;
    if (p < start) p = start + 1;
  }
  job_->Settings.TrimEnd = p > 0 ? p : TJobSettings::kNotSet;
  return p;
}

double TPreviewModel::Position() const {
  double seconds = 0;
  if (decoder_) decoder_->GetPosition(seconds);
  return seconds;
}

TDecoderState TPreviewModel::State() const { return decoder_ ? decoder_->GetState() : dsStopped; }

TBitmap32* TPreviewModel::Frame() const { return frames_->picture.get(); }

void TPreviewModel::SetDecoder(std::unique_ptr<DecoderBase> decoder) {
  decoder_ = std::move(decoder);
  started_ = decoder_ != nullptr;
}

void TPreviewModel::PreviewTimerTimer() {
  if (decoder_ && OnPosition) OnPosition();
}

void TPreviewModel::DisplayTimerTimer() {
  displayTimer_->SetEnabled(false);
  if (!job_) return;
  if (!frames_->feed.Mailbox().Take(frames_->taken) || !frames_->Unpack()) return;
  if (OnFrameReady) OnFrameReady();
}

}  // namespace tarnwick
