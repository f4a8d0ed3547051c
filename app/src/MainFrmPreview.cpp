// The main window's side of the preview: the commands forwarded to its model, the model's
// pictures fitted into the preview area, the position on the track bar, the trim markers under it
// with their hint, and the per-job dialog over the preview.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AppCommon.h"
#include "app/MainFrm.h"
#include "app/MainFrmRows.h"
#include "app/PreviewModel.h"
#include "app/ProductInfo.h"
#include "app/SelectStreamFrm.h"
#include "bitmap32/Bitmap32.h"
#include "bitmap32/Image.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "skin/controls/TrackBar.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/ActnList.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

using namespace Bmp32;

namespace tarnwick {

namespace {

// The trim markers' span in window pixels: the left end and its width.
constexpr int kMarkerLeft = 541;
constexpr int kMarkerSpan = 170;
constexpr int kMarkerRight = kMarkerLeft + kMarkerSpan;
constexpr TColor32 kBarColor = 0xFF000000;

// The marker position of `seconds` in a source of `duration`; the ends of the span when either is
// unknown, and never past them.
int MarkerX(double seconds, double duration, int unset) {
  if (seconds < 0 || !(duration > 0)) return unset;
  const double x = kMarkerLeft + kMarkerSpan * (seconds / duration);
  return int(std::clamp(x, double(kMarkerLeft), double(kMarkerRight)));
}

// A reason as a sentence of its own: capital first letter, closing full stop.
std::string Sentence(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?') text += '.';
  return text;
}

}  // namespace

void TMainForm::HookPreviewEvents() {
  // A click on the track moves the preview there, as a drag of the thumb does.
  tbPreview->JumpWhenClick = true;
  preview_.OnPosition = [this] { PreviewTimerTimer(); };
  preview_.OnFrameReady = [this] { DisplayTimerTimer(); };
  preview_.OnEnded = [this] {
    const TNotifyEvent change = std::move(tbPreview->OnChange);
    tbPreview->OnChange = nullptr;
    tbPreview->SetValue(0);
    tbPreview->OnChange = change;
    if (destroyed_) return;
    RefreshFileList();
    UpdateControls();
  };
  // Every way a preview fails to start ends here, with one message that says why: a command
  // that meets the failure again while the message is up (a key repeated behind it) adds none.
  preview_.OnFailed = [this] {
    if (previewFailureShown_) return;
    const std::string& why = preview_.FailureReason();
    const std::string text = "Can not preview this video!\n\n" + Sentence(why.empty() ? "it could not be decoded" : why);
    struct Shown {
      bool& flag;
      ~Shown() { flag = false; }
    } shown{previewFailureShown_};
    previewFailureShown_ = true;
    AppMessageBox(text, kProductName, MB_ICONINFORMATION);
  };
  tbPreview->OnChange = [this](TObject*) { tbPreviewChange(); };
  PreviewImage->OnResize = [this](TObject*) { PreviewImageResize(); };
}

// ---- commands ----

void TMainForm::actPreviewExecute() {
  MyCursor hourglass;
  const std::vector<int> rows = SelectedRows();
  if (rows.size() != 1) return;
  // A preview of another job gives way to the selected one.
  if (preview_.IsOpen() && Job(rows.front()) != preview_.Job()) StopPreview();
  if (!preview_.IsOpen() || preview_.State() != dsDecoding) StartPreview();
}

void TMainForm::actStopPreviewExecute() {
  if (preview_.IsOpen() && preview_.State() != dsDecoding) StopPreview();
}

void TMainForm::actPausePreviewExecute() {
  if (preview_.IsOpen() && preview_.State() == dsPreviewing) PausePreview();
}

void TMainForm::PausePreview() { preview_.Pause(); }

void TMainForm::StartPreview() {
  if (preview_.IsOpen()) {
    preview_.Play(reinterpret_cast<void*>(Handle()));
    return;
  }
  const std::vector<int> rows = SelectedRows();
  TConvertJob* job = rows.size() == 1 ? Job(rows.front()) : nullptr;
  if (!job) return;
  if (!job->Analysed) {
    if (AnalyseJobSource(*job)) job->Analysed = true;
    RefreshFileList();
  }
  preview_.Open(*job);
  {
    const TNotifyEvent change = std::move(tbPreview->OnChange);
    tbPreview->OnChange = nullptr;
    tbPreview->SetMaxValue(int(std::clamp(job->Source.GetDuration() * 100, 0.0, 2147483647.0)));
    tbPreview->SetValue(0);  // the preview plays from the start
    tbPreview->OnChange = change;
  }
  PlaceTrimMarkers(job);
  if (!preview_.Play(reinterpret_cast<void*>(Handle()))) return;
  UpdateControls();
  RefreshFileList();
}

void TMainForm::StopPreview() { preview_.Stop(); }

// ---- the GUI thread's side of the frames ----

void TMainForm::DisplayTimerTimer() {
  TBitmap32* frame = preview_.Frame();
  if (!frame || !preview_.Job()) return;
  if (OpenAdvanceForm) {
    OpenAdvanceForm(frame);
    return;
  }
  if (!previewPicture_) {
    previewPicture_ = std::make_unique<TBitmap32>();
    previewPicture_->SetStretchFilter(sfLinear);
  }
  PaintPreview(preview_.Job(), frame, previewPicture_.get());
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
  if (!preview_.IsOpen()) return;
  const TNotifyEvent change = std::move(tbPreview->OnChange);
  tbPreview->OnChange = nullptr;
  tbPreview->SetValue(int(std::clamp(preview_.Position() * 100, 0.0, 2147483647.0)));
  Application->ProcessMessages();
  tbPreview->OnChange = change;
  if (preview_.IsOpen() && preview_.State() == dsPaused) {
    DSF->SetEnabled("Preview", true);
    Invalidate();
  }
}

void TMainForm::tbPreviewChange() { preview_.Seek(tbPreview->Value() * 0.01); }

void TMainForm::actSetStartTimeExecute() {
  if (!preview_.IsOpen() || !preview_.Job()) return;
  imgStartTime->SetVisible(true);
  imgEndTime->SetVisible(true);
  const double p = preview_.MarkTrimStart();
  const int maximum = tbPreview->MaxValue();
  imgStartTime->SetLeft(maximum > 0 && p > 0 ? MarkerX(p * 100, maximum, kMarkerLeft) : kMarkerLeft);
  PlaceTrimShape();
  UpdateClipHint();
}

void TMainForm::actSetEndTimeExecute() {
  if (!preview_.IsOpen() || !preview_.Job()) return;
  imgStartTime->SetVisible(true);
  imgEndTime->SetVisible(true);
  const double p = preview_.MarkTrimEnd();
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
  const TConvertJob* job = preview_.Job();
  if (!job) return;
  const TTrimSpan trim = job->Settings.TrimSpan(job->Source.GetDuration());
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
  if (!preview_.IsOpen() || selected != preview_.Job()) {
    StopPreview();
    actPreviewExecute();
  }
  if (!MainDialogs().advance) return;
  SetPreviewPanelVisible(false);
  MainDialogs().advance(this, preview_.Decoder(), preview_.Job() ? preview_.Job() : selected, OpenAdvanceForm);
  OpenAdvanceForm = nullptr;
  SetPreviewPanelVisible(true);
  PlaceTrimMarkers(preview_.Job() ? preview_.Job() : selected);
  actStopPreviewExecute();
}

}  // namespace tarnwick
