// The main window's preview: the selected job played by a preview decoder whose frames cross to
// the GUI thread through a frame mailbox, fitted into the preview area; the position on the track
// bar, the trim markers under it with their hint, and the per-job dialog over the preview.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "app/AppCommon.h"
#include "app/FrameMailbox.h"
#include "app/PreviewFeed.h"
#include "app/MainFrm.h"
#include "app/MainFrmRows.h"
#include "app/ProductInfo.h"
#include "app/SelectStreamFrm.h"
#include "bitmap32/Bitmap32.h"
#include "bitmap32/Image.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "engine/LateLibraries.h"
#include "framelayout/FrameLayout.h"
#include "pallidor/Pallidor.h"
#include "skin/controls/TrackBar.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/ActnList.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"
#include "win32/Log.h"
#include "win32/MessageLoop.h"
#include "win32/Messages.h"

using namespace Bmp32;

namespace tarnwick {

namespace {

constexpr platform::Logger kPreviewLog("app");

// The trim markers' span in window pixels: the left end and its width.
constexpr int kMarkerLeft = 541;
constexpr int kMarkerSpan = 170;
constexpr int kMarkerRight = kMarkerLeft + kMarkerSpan;
constexpr TColor32 kBarColor = 0xFF000000;

// Posted to the preview's message window when a frame arrives in an empty mailbox.
constexpr UINT kPreviewFrameMessage = WM_APP + 0x105;

// The marker position of `seconds` in a source of `duration`; the ends of the span when either is
// unknown, and never past them.
int MarkerX(double seconds, double duration, int unset) {
  if (seconds < 0 || !(duration > 0)) return unset;
  const double x = kMarkerLeft + kMarkerSpan * (seconds / duration);
  return int(std::clamp(x, double(kMarkerLeft), double(kMarkerRight)));
}

// A failed preview has stopped.
TDecoderState StateOf(DecoderBase& decoder) {
  const TDecoderState state = decoder.GetState();
  return state == dsFailed ? dsStopped : state;
}

struct PallidorFree {
  void operator()(PallidorConverter* converter) const { late::Pallidor_FreeConverter(converter); }
};

}  // namespace

// What the decoder's thread hands over (the frame format and the frames) and what the GUI thread
// makes of them. Lives as long as the form, so that a callback never meets a freed object.
struct TMainForm::PreviewFrames {
  explicit PreviewFrames(TMainForm& form)
      : window(platform::CreateMessageWindow([&form](HWND handle, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
          // One tick of the display timer after each frame.
          if (message == kPreviewFrameMessage) {
            form.DisplayTimer->SetEnabled(true);
            return 0;
          }
          return DefWindowProc(handle, message, wParam, lParam);
        })),
        feed([this] {
          if (HWND handle = window) PostMessage(handle, kPreviewFrameMessage, 0, 0);
        }) {}
  ~PreviewFrames() {
    if (window) DestroyWindow(window);
  }

  // Frees the converter and the pictures: the decoder has been stopped and joined.
  void Release() {
    feed.Mailbox().Clear();
    converter.reset();
    converterWidth = converterHeight = 0;
    frameBuffer = {};
    FrameBitmap.reset();
  }
  // The taken frame, upright in FrameBitmap; false for a format the preview does not show.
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
    if (!FrameBitmap) FrameBitmap = std::make_unique<TBitmap32>();
    if (FrameBitmap->Width() != width || FrameBitmap->Height() != height) FrameBitmap->SetSize(width, height);
    // RGB32 rows run bottom up: bitmap row n is source row height - 1 - n. The fourth byte is
    // padding, so every pixel is made opaque.
    const std::size_t rowBytes = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
      TColor32* row = FrameBitmap->ScanLine(y);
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
  std::unique_ptr<TBitmap32> FrameBitmap;
  std::unique_ptr<TBitmap32> PreviewBitmap;
  bool formatLogged = false;
};

void TMainForm::PreviewFramesFree::operator()(PreviewFrames* frames) const { delete frames; }


void TMainForm::HookPreviewEvents() {
  // A click on the track moves the preview there, as a drag of the thumb does.
  tbPreview->JumpWhenClick = true;
  PreviewTimer->SetOnTimer([this](TObject*) { PreviewTimerTimer(); });
  DisplayTimer->SetOnTimer([this](TObject*) { DisplayTimerTimer(); });
  tbPreview->OnChange = [this](TObject*) { tbPreviewChange(); };
  PreviewImage->OnResize = [this](TObject*) { PreviewImageResize(); };
}

// ---- commands ----

void TMainForm::actPreviewExecute() {
  MyCursor hourglass;
  const std::vector<int> rows = SelectedRows();
  if (rows.size() != 1) return;
  // A preview of another job gives way to the selected one.
  if (PreviewDecoder && Job(rows.front()) != PreviewJob) StopPreview();
  if (!PreviewDecoder || PreviewDecoder->GetState() != dsDecoding) StartPreview();
}

void TMainForm::actStopPreviewExecute() {
  if (PreviewDecoder && PreviewDecoder->GetState() != dsDecoding) StopPreview();
}

void TMainForm::actPausePreviewExecute() {
  if (PreviewDecoder && PreviewDecoder->GetState() == dsPreviewing) PausePreview();
}

void TMainForm::PausePreview() {
  if (PreviewDecoder) PreviewDecoder->Pause();
}

void TMainForm::StartPreview() {
  if (!previewFrames_) previewFrames_.reset(new PreviewFrames(*this));
  if (PreviewDecoder) {
    double position = 0;
    PreviewDecoder->GetPosition(position);
    if (PreviewJob && WholeSeconds(PreviewJob->Source.GetDuration()) == WholeSeconds(position))
      PreviewDecoder->SetPosition(0);
    if (!PreviewDecoder->StartPreview(reinterpret_cast<void*>(Handle()))) {
      StopPreview();
      AppMessageBox("Can not preview this video!", kProductName, MB_ICONINFORMATION);
    }
    return;
  }
  const std::vector<int> rows = SelectedRows();
  TConvertJob* job = rows.size() == 1 ? Job(rows.front()) : nullptr;
  if (!job) return;
  PreviewJob = job;
  if (!job->Analysed) {
    if (AnalyseJobSource(*job)) job->Analysed = true;
    RefreshFileList();
  }
  PreviewDecoder = job->CreateDecoder();
  PreviewDecoder->SetSink(&previewFrames_->feed);
  {
    const TNotifyEvent change = std::move(tbPreview->OnChange);
    tbPreview->OnChange = nullptr;
    tbPreview->SetMaxValue(int(std::clamp(job->Source.GetDuration() * 100, 0.0, 2147483647.0)));
    tbPreview->SetValue(0);  // the preview plays from the start
    tbPreview->OnChange = change;
  }
  PlaceTrimMarkers(job);
  previewFrames_->Release();
  if (!PreviewDecoder->StartPreview(reinterpret_cast<void*>(Handle()))) {
    // Every way a preview fails to start ends here, with one message.
    StopPreview();
    AppMessageBox("Can not preview this video!", kProductName, MB_ICONINFORMATION);
    return;
  }
  PreviewTimer->SetEnabled(true);
  UpdateControls();
  previewJobState_ = job->State;
  job->State = jsPreviewing;
  RefreshFileList();
}

void TMainForm::StopPreview() {
  if (!PreviewDecoder && !PreviewJob) return;
  if (PreviewDecoder) {
    PreviewTimer->SetEnabled(false);
    const TNotifyEvent change = std::move(tbPreview->OnChange);
    tbPreview->OnChange = nullptr;
    tbPreview->SetValue(0);
    tbPreview->OnChange = change;
    // Stopped and joined before anything its callbacks reach is freed.
    PreviewDecoder->Stop();
    PreviewDecoder.reset();
    DisplayTimer->SetEnabled(false);
  }
  if (previewFrames_) previewFrames_->Release();
  if (PreviewJob) {
    // Watching a job changes nothing of it: a Completed job stays so. What was set meanwhile (the
    // per-job dialog's OK queues it) stays too.
    if (PreviewJob->State == jsPreviewing) PreviewJob->State = previewJobState_;
    PreviewJob = nullptr;
    if (!destroyed_) RefreshFileList();
  }
  if (!destroyed_) UpdateControls();
}

// ---- the GUI thread's side of the frames ----

void TMainForm::DisplayTimerTimer() {
  DisplayTimer->SetEnabled(false);
  PreviewFrames* frames = previewFrames_.get();
  if (!frames || !PreviewJob) return;
  if (!frames->feed.Mailbox().Take(frames->taken) || !frames->Unpack()) return;
  if (OpenAdvanceForm) {
    OpenAdvanceForm(frames->FrameBitmap.get());
    return;
  }
  if (!frames->PreviewBitmap) {
    frames->PreviewBitmap = std::make_unique<TBitmap32>();
    frames->PreviewBitmap->SetStretchFilter(sfLinear);
  }
  PaintPreview(PreviewJob, frames->FrameBitmap.get(), frames->PreviewBitmap.get());
}

void TMainForm::PaintPreview(TConvertJob* job, TBitmap32* frame, TBitmap32* target) {
  if (!job || !frame || !target || frame->Width() <= 0 || frame->Height() <= 0) return;
  const VideoStreamInfo* stream = job->Source.GetVideoStream(job->Settings.VideoStreamIndex);
  const int streamWidth = stream && stream->Width > 0 ? stream->Width : frame->Width();
  const int streamHeight = stream && stream->Height > 0 ? stream->Height : frame->Height();

  // The job's crop, kept inside the frame; a crop that leaves nothing shows the whole frame.
  TRect source{job->Settings.CropLeft, job->Settings.CropTop, streamWidth - job->Settings.CropRight,
               streamHeight - job->Settings.CropBottom};
  source.left = std::clamp<LONG>(source.left, 0, frame->Width());
  source.top = std::clamp<LONG>(source.top, 0, frame->Height());
  source.right = std::clamp<LONG>(source.right, 0, frame->Width());
  source.bottom = std::clamp<LONG>(source.bottom, 0, frame->Height());
  if (source.right <= source.left || source.bottom <= source.top) source = frame->BoundsRect();
  const int croppedWidth = int(source.right - source.left), croppedHeight = int(source.bottom - source.top);
  TBitmap32 cropped;
  cropped.SetSize(croppedWidth, croppedHeight);
  cropped.Draw(cropped.BoundsRect(), source, frame);

  const int W = streamWidth, H = streamHeight;
  if (target->Width() != W || target->Height() != H) target->SetSize(W, H);
  if (job->Settings.FixAspectRatio) {
    const double r = double(croppedWidth) / double(croppedHeight);
    int left = 0, right = 0, top = 0, bottom = 0;
    if (double(W) / double(H) >= r) {
      const int excess = int(W - H * r);
      left = excess / 2 / 2 * 2;
      right = excess - left;
    } else {
      const int excess = int(H - W / r);
      top = excess / 2 / 2 * 2;
      bottom = excess - top;
    }
    target->Draw(TRect{left, top, W - right, H - bottom}, cropped.BoundsRect(), &cropped);
    target->FillRectS(0, 0, left, H, kBarColor);
    target->FillRectS(0, 0, W, top, kBarColor);
    target->FillRectS(W - right, 0, W, H, kBarColor);
    target->FillRectS(0, H - bottom, W, H, kBarColor);
  } else {
    target->Draw(target->BoundsRect(), cropped.BoundsRect(), &cropped);
  }
  PreviewImage->Bitmap()->Assign(target);
}

void TMainForm::PreviewImageResize() { PreviewImage->Bitmap()->SetSize(PreviewImage->Width(), PreviewImage->Height()); }

// ---- position and trim ----

void TMainForm::PreviewTimerTimer() {
  if (!PreviewDecoder) return;
  const TNotifyEvent change = std::move(tbPreview->OnChange);
  tbPreview->OnChange = nullptr;
  double position = 0;
  PreviewDecoder->GetPosition(position);
  tbPreview->SetValue(int(std::clamp(position * 100, 0.0, 2147483647.0)));
  Application->ProcessMessages();
  tbPreview->OnChange = change;
  if (PreviewDecoder && StateOf(*PreviewDecoder) == dsPaused) {
    DSF->SetEnabled("Preview", true);
    Invalidate();
  }
}

void TMainForm::tbPreviewChange() {
  const bool running = PreviewTimer->Enabled();
  PreviewTimer->SetEnabled(false);
  if (PreviewDecoder) PreviewDecoder->SetPosition(tbPreview->Value() * 0.01);
  PreviewTimer->SetEnabled(running);
}

void TMainForm::actSetStartTimeExecute() {
  if (!PreviewDecoder || !PreviewJob) return;
  imgStartTime->SetVisible(true);
  imgEndTime->SetVisible(true);
  double p = 0;
  PreviewDecoder->GetPosition(p);
  if (p != 0) {
    const double end = PreviewJob->Settings.TrimSpan(PreviewJob->Source.GetDuration()).End;
    if (p > end) p = std::max(0.0, end - 1);
  }
  PreviewJob->Settings.TrimStart = p > 0 ? p : TJobSettings::kNotSet;
  const int maximum = tbPreview->MaxValue();
  imgStartTime->SetLeft(maximum > 0 && p > 0 ? MarkerX(p * 100, maximum, kMarkerLeft) : kMarkerLeft);
  PlaceTrimShape();
  UpdateClipHint();
}

void TMainForm::actSetEndTimeExecute() {
  if (!PreviewDecoder || !PreviewJob) return;
  imgStartTime->SetVisible(true);
  imgEndTime->SetVisible(true);
  double p = 0;
  PreviewDecoder->GetPosition(p);
  if (p != 0) {
    const double start = PreviewJob->Settings.TrimSpan(PreviewJob->Source.GetDuration()).Start;
    if (p < start) p = start + 1;
  }
  PreviewJob->Settings.TrimEnd = p > 0 ? p : TJobSettings::kNotSet;
  const int maximum = tbPreview->MaxValue();
  // A cleared end sits where an end that is not set does: at the right end.
  imgEndTime->SetLeft(maximum > 0 && p > 0 ? MarkerX(p * 100, maximum, kMarkerRight) : kMarkerRight);
  PlaceTrimShape();
  UpdateClipHint();
}

void TMainForm::PlaceTrimMarkers(TConvertJob* job) {
  if (job && job->Settings.IsTrimmed()) {
    if (!job->Analysed) {
      MyCursor hourglass;
      AnalyseJobSource(*job);
      job->Analysed = true;
    }
    const double duration = job->Source.GetDuration();
    imgStartTime->SetLeft(MarkerX(job->Settings.TrimStart, duration, kMarkerLeft));
    imgEndTime->SetLeft(MarkerX(job->Settings.TrimEnd, duration, kMarkerRight));
    imgStartTime->SetVisible(true);
    imgEndTime->SetVisible(true);
  } else {
    imgStartTime->SetVisible(false);
    imgEndTime->SetVisible(false);
  }
  PlaceTrimShape();
  UpdateClipHint();
}

void TMainForm::PlaceTrimShape() {
  StartEndTimeShape->SetVisible(imgStartTime->Visible());
  if (!imgStartTime->Visible()) return;
  StartEndTimeShape->SetTop(imgStartTime->Top() + 2);
  const int left = imgStartTime->Left() + imgStartTime->Width() + 1;
  StartEndTimeShape->SetLeft(left);
  // Markers that meet or cross leave no bar, never one of negative width.
  StartEndTimeShape->SetWidth(std::max(0, imgEndTime->Left() - left - 1));
}

void TMainForm::UpdateClipHint() {
  if (!PreviewJob) return;
  const TTrimSpan trim = PreviewJob->Settings.TrimSpan(PreviewJob->Source.GetDuration());
  const double start = trim.Start;
  const double end = trim.End;
  const std::string hint = "Start Time:  " + FormatTime(WholeSeconds(start)) + "\n" + "End Time:    " +
                           FormatTime(WholeSeconds(end)) + "\n" + "Clip Lenght: " + FormatTime(WholeSeconds(end - start));
  imgStartTime->SetHint(hint);
  imgEndTime->SetHint(hint);
  StartEndTimeShape->SetHint(hint);
}

// ---- the per-job dialog over the preview ----

void TMainForm::actAdvanceExecute() {
  const std::vector<int> rows = SelectedRows();
  if (rows.size() != 1) return;
  TConvertJob* selected = Job(rows.front());
  if (!PreviewDecoder || selected != PreviewJob) {
    StopPreview();
    actPreviewExecute();
  }
  if (!MainDialogs().advance) return;
  SetPreviewPanelVisible(false);
  MainDialogs().advance(this, PreviewDecoder.get(), PreviewJob ? PreviewJob : selected, OpenAdvanceForm);
  OpenAdvanceForm = nullptr;
  SetPreviewPanelVisible(true);
  PlaceTrimMarkers(PreviewJob ? PreviewJob : selected);
  actStopPreviewExecute();
}

}  // namespace tarnwick
