// The per-job dialog's preview: the source with its crop outline or the output as it will be
// encoded, cropping by mouse, by numbers and automatically.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "app/AdvanceSettingsFrm.h"
#include "bitmap32/Bitmap32.h"
#include "bitmap32/Image.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "ex/ExPanel.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/shell/SkinTabs.h"
#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"
#include "win32/CursorService.h"

namespace tarnwick {

namespace {

// Draws a stored video frame into the preview control, either whole with a crop outline or cropped
// and scaled to the output size. DrawPreview takes both new frames and redraws: it keeps the frame
// in frameBitmap_ and picks one of the two views. The crop lives in the four spin edits, which
// drawing reads afresh through CropValue and which mouse drags, reset and automatic cropping
// write. Code that writes them with their handlers detached has to redraw afterwards. Drawing and
// mouse handling both place the source through Fitted, so they must pass it the same sizes to
// agree on positions.
constexpr Bmp32::TColor32 kCropFrame = 0xFF00FF00;
constexpr Bmp32::TColor32 kBars = 0xFF000000;
// Largest difference per colour channel that still counts as background; a difference of exactly
// 20 matches, 21 does not.
constexpr int kAutoCropTolerance = 20;

// The area round the picture: the colour of the panel round the control, with no alpha as before.
Bmp32::TColor32 MarginColour(const TExPanel& panel) { return Bmp32::Color32(panel.Color()) & 0x00FFFFFF; }

// Where a picture of `width` x `height` stands centred in `areaWidth` x `areaHeight`: 1:1 when it
// fits, else shrunk with its aspect kept so that all of it, edges included, can be seen and reached.
TRect Fitted(int width, int height, int areaWidth, int areaHeight) {
  if (width > areaWidth || height > areaHeight) {
    // Cross-multiplying in 64 bits compares the aspects without fractions or overflow. For
    // 1920x1080 in 400x300, 576000 >= 432000 makes the width the limit: the height becomes 225 and
    // the rectangle is 0,37 to 400,262.
    if (int64_t(width) * areaHeight >= int64_t(height) * areaWidth) {
      // The lower bound of 1 keeps a very flat picture from vanishing when the division truncates
      // to 0.
      height = std::max(1, int(int64_t(height) * areaWidth / width));
      width = areaWidth;
    } else {
      width = std::max(1, int(int64_t(width) * areaHeight / height));
      height = areaHeight;
    }
  }
  const int left = (areaWidth - width) / 2, top = (areaHeight - height) / 2;
  return TRect{left, top, left + width, top + height};
}

// The source pixel under view offset `offset` into a picture of `shown` pixels showing `size`.
int ToSource(int offset, int shown, int size) {
  // Truncates, so an offset below `shown` stays below `size`: with 1920 pixels shown in 480,
  // offset 25 gives 100 and offset 479 gives 1916. An empty view skips the division.
  return shown > 0 ? int(int64_t(offset) * size / shown) : offset;
}

// The view offset of source pixel `pixel`.
int ToView(int pixel, int shown, int size) {
  // Adding half of `size` before dividing rounds a non-negative pixel to the nearest view offset
  // instead of down.
  return size > 0 ? int((int64_t(pixel) * shown + size / 2) / size) : pixel;
}

// Compares red, green and blue separately and ignores alpha. One channel beyond the tolerance is
// enough to fail, however close the others are.
bool Matches(Bmp32::TColor32 pixel, Bmp32::TColor32 reference) {
  for (int shift : {16, 8, 0}) {
    const int a = int((pixel >> shift) & 0xFF), b = int((reference >> shift) & 0xFF);
    if (std::abs(a - b) > kAutoCropTolerance) return false;
  }
  return true;
}

}  // namespace

// Drawing and mouse code read the crop through here, so they work with whole pixels from 0 to
// 10000; 12.9 becomes 12. The limit does not depend on the frame, so a crop can still exceed the
// picture and callers must cope with that.
int TAdvanceForm::CropValue(const TspSkinSpinEdit* edit) const {
  return int(std::trunc(std::clamp(edit->Value(), 0.0, 10000.0)));
}

// Lets several crop values change as one step: OnChange of the four edits is empty while `change`
// runs, so no redraw starts from a half-updated crop. The previous handlers are put back
// afterwards, and the caller does the redraw.
void TAdvanceForm::WithCropHandlersDetached(const std::function<void()>& change) {
  TspSkinSpinEdit* edits[] = {edtCropLeft, edtCropRight, edtCropTop, edtCropBottom};
  TNotifyEvent kept[4];
  for (int i = 0; i < 4; ++i) {
    kept[i] = edits[i]->OnChange;
    edits[i]->OnChange = nullptr;
  }
  change();
  for (int i = 0; i < 4; ++i) edits[i]->OnChange = kept[i];
}

void TAdvanceForm::DrawPreview(Bmp32::TBitmap32* frame) {
  // With another page active the call ends before the copy below, so a frame arriving then is not
  // kept either.
  if (!frame || PageControl->ActivePage() != tbVisualAdjust) return;
  // Passing the stored bitmap itself means a plain redraw, so the copy is skipped.
  if (frame != frameBitmap_.get()) {
    // A frame without pixels counts as none.
    if (frame->Empty()) return;
    if (!frameBitmap_) frameBitmap_ = std::make_unique<Bmp32::TBitmap32>();
    frameBitmap_->Assign(frame);
  }
  if (!frameBitmap_ || frameBitmap_->Empty()) return;
  Bmp32::TBitmap32& target = *PreviewImage->Bitmap();
  target.SetSize(PreviewImage->Width(), PreviewImage->Height());
  if (target.Empty()) return;
  // Both views draw in many steps, captions included, between BeginUpdate and EndUpdate; Changed
  // follows once the picture is complete.
  target.BeginUpdate();
  if (chkSourceMovie->Checked())
    DrawSourceView(target);
  else
    DrawOutputView(target);
  target.EndUpdate();
  target.Changed();
}

// Paints the four strips round `picture`. The strips overlap in the corners, which is harmless as
// they share one colour.
void TAdvanceForm::FillMargins(Bmp32::TBitmap32& target, const TRect& picture) {
  const int width = target.Width(), height = target.Height();
  target.FillRectS(0, 0, picture.left, height, MarginColour(*ExPanel));
  target.FillRectS(0, 0, width, picture.top, MarginColour(*ExPanel));
  target.FillRectS(picture.right, 0, width, height, MarginColour(*ExPanel));
  target.FillRectS(0, picture.bottom, width, height, MarginColour(*ExPanel));
}

void TAdvanceForm::DrawSourceView(Bmp32::TBitmap32& target) {
  const int width = frameBitmap_->Width(), height = frameBitmap_->Height();
  const int left = CropValue(edtCropLeft), right = CropValue(edtCropRight);
  const int top = CropValue(edtCropTop), bottom = CropValue(edtCropBottom);
  // Uses the bitmap's size, which DrawPreview has just set to the control's size. The mouse
  // handlers call Fitted with the control's size and so get the same rectangle.
  pictureRect_ = Fitted(width, height, target.Width(), target.Height());
  const int shownWidth = int(pictureRect_.right - pictureRect_.left);
  const int shownHeight = int(pictureRect_.bottom - pictureRect_.top);
  frameBitmap_->SetStretchFilter(Bmp32::sfLinear);
  target.Draw(pictureRect_, TRect{0, 0, width, height}, frameBitmap_.get());
  // The outline is drawn at the view's scale so that a shrunk picture keeps it one pixel wide.
  const int x0 = int(pictureRect_.left), y0 = int(pictureRect_.top);
  target.FrameRectS(x0 + ToView(left, shownWidth, width), y0 + ToView(top, shownHeight, height),
                    x0 + ToView(width - right, shownWidth, width), y0 + ToView(height - bottom, shownHeight, height),
                    kCropFrame);
  // Runs after the outline, so parts of it that a too large crop pushes outside the picture are
  // painted over. The captions come later still, or the margins would cover them.
  FillMargins(target, pictureRect_);

  std::string size = Format("FrameSize: %dx%d", width, height);
  // The index is checked against both ends of the range before the stream is fetched; otherwise
  // the caption shows the frame size alone.
  if (job_ && job_->Source.GetDecoderKind() == dkBuiltIn && job_->Settings.VideoStreamIndex >= 0 &&
      job_->Settings.VideoStreamIndex < job_->Source.GetVideoStreamCount()) {
    const VideoStreamInfo* stream = job_->Source.GetVideoStream(job_->Settings.VideoStreamIndex);
    size += Format(" (%d:%d)", stream->AspectNumerator, stream->AspectDenominator);
  }
  DrawCaption(5, 5, "Source File: " + ExtractFileName(job_ ? job_->Source.GetFileName() : std::string()));
  DrawCaption(5, 25, size);
}

void TAdvanceForm::DrawOutputView(Bmp32::TBitmap32& target) {
  const int width = frameBitmap_->Width(), height = frameBitmap_->Height();
  const int left = CropValue(edtCropLeft), right = CropValue(edtCropRight);
  const int top = CropValue(edtCropTop), bottom = CropValue(edtCropBottom);
  const int croppedWidth = width - left - right, croppedHeight = height - top - bottom;
  const TVideoProfile* profile = ShownProfile();
  // Width and height fall back separately: a profile that sets just one of them takes the other
  // from the cropped picture.
  const int outputWidth = profile && profile->Width > 0 ? profile->Width : croppedWidth;
  const int outputHeight = profile && profile->Height > 0 ? profile->Height : croppedHeight;

  // A crop that leaves no picture shows none.
  if (croppedWidth <= 0 || croppedHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) {
    pictureRect_ = TRect{0, 0, 0, 0};
    target.FillRectS(0, 0, target.Width(), target.Height(), MarginColour(*ExPanel));
  } else {
    // The picture goes through three bitmaps: cropped at 1:1, scaled into a frame of the output
    // size, then fitted to the control. Building the real output size first keeps the bars in the
    // proportion they have in the output.
    Bmp32::TBitmap32 cropped;
    cropped.SetSize(croppedWidth, croppedHeight);
    cropped.Draw(TRect{0, 0, croppedWidth, croppedHeight}, TRect{left, top, width - right, height - bottom},
                 frameBitmap_.get());
    cropped.SetStretchFilter(Bmp32::sfLinear);
    Bmp32::TBitmap32 output;
    output.SetSize(outputWidth, outputHeight);
    // Without the aspect option the picture is stretched over the whole output frame.
    TRect inner{0, 0, outputWidth, outputHeight};
    if (chkFixAspectRatio->Checked()) {
      const double outputAspect = double(outputWidth) / outputHeight;
      const double pictureAspect = double(croppedWidth) / croppedHeight;
      if (outputAspect >= pictureAspect) {
        const int excess = int(std::trunc(outputWidth - outputHeight * pictureAspect));
        // Rounds the leading bar down to an even width and gives the rest to the other side. A
        // 500x500 crop in 646x480 has an excess of 166: half is 83, so the left bar is 82, the
        // right 84, and the picture keeps 480.
        const int first = excess / 2 - (excess / 2) % 2;
        inner = TRect{first, 0, outputWidth - (excess - first), outputHeight};
      } else {
        const int excess = int(std::trunc(outputHeight - outputWidth / pictureAspect));
        const int first = excess / 2 - (excess / 2) % 2;
        inner = TRect{0, first, outputWidth, outputHeight - (excess - first)};
      }
      // The bars are the part of this fill that the picture drawn next leaves uncovered, so the
      // order matters.
      output.FillRectS(0, 0, outputWidth, outputHeight, kBars);
    }
    if (inner.right > inner.left && inner.bottom > inner.top)
      output.Draw(inner, TRect{0, 0, croppedWidth, croppedHeight}, &cropped);
    pictureRect_ = Fitted(outputWidth, outputHeight, target.Width(), target.Height());
    output.SetStretchFilter(Bmp32::sfLinear);
    target.Draw(pictureRect_, TRect{0, 0, outputWidth, outputHeight}, &output);
    FillMargins(target, pictureRect_);
  }
  DrawCaption(5, 5, "Profile: " + (profile ? profile->ProfileName : std::string()));
  DrawCaption(5, 25, Format("Output FrameSize: %dx%d", outputWidth, outputHeight));
}

// Draws the text in white one pixel off in four directions, then in black on top, which gives it
// an outline that stays readable on dark and light pictures. The black pass has to come last.
void TAdvanceForm::DrawCaption(int x, int y, const std::string& text) {
  Bmp32::TBitmap32& target = *PreviewImage->Bitmap();
  target.Font()->SetColor(clWhite);
  target.Textout(x - 1, y, text);
  target.Textout(x + 1, y, text);
  target.Textout(x, y - 1, text);
  target.Textout(x, y + 1, text);
  target.Font()->SetColor(clBlack);
  target.Textout(x, y, text);
}

// Redraws after a mouse crop unless the decoder is in some other state than paused or stopped; no
// decoder counts as stopped. In those other states the new crop shows with the next frame handed
// to DrawPreview, which reads the edits again.
void TAdvanceForm::RedrawWhenStill() {
  const TDecoderState state = previewDecoder_ ? previewDecoder_->GetState() : dsStopped;
  if (state == dsPaused || state == dsStopped) DrawPreview(frameBitmap_.get());
}

void TAdvanceForm::PreviewImageMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button != mbLeft && !shift.Contains(ssLeft)) return;
  if (!frameBitmap_ || !chkSourceMovie->Checked()) return;
  const int width = frameBitmap_->Width(), height = frameBitmap_->Height();
  const TRect picture = Fitted(width, height, PreviewImage->Width(), PreviewImage->Height());
  // The right and bottom edges are exclusive, which keeps the computed source pixel inside the
  // frame.
  if (x < picture.left || x >= picture.right || y < picture.top || y >= picture.bottom) return;
  cropDragging_ = true;
  cropDragStart_ = TPoint{x, y};
  const int sx = ToSource(x - int(picture.left), int(picture.right - picture.left), width);
  const int sy = ToSource(y - int(picture.top), int(picture.bottom - picture.top), height);
  WithCropHandlersDetached([&] {
    // The click moves the left edge unless it lies at or beyond the current right edge, in which
    // case it moves the right one. With width 1920 and a right crop of 200, pixel 500 sets left to
    // 500, while pixel 1800 sets right to 120. The vertical pair works alike.
    if (sx < width - CropValue(edtCropRight))
      edtCropLeft->SetValue(sx);
    else
      edtCropRight->SetValue(width - sx);
    if (sy < height - CropValue(edtCropBottom))
      edtCropTop->SetValue(sy);
    else
      edtCropBottom->SetValue(height - sy);
  });
  RedrawWhenStill();
}

void TAdvanceForm::PreviewImageMouseMove(TShiftState shift, int x, int y) {
  bool inside = false;
  TRect picture{0, 0, 0, 0};
  if (frameBitmap_ && chkSourceMovie->Checked()) {
    picture = Fitted(frameBitmap_->Width(), frameBitmap_->Height(), PreviewImage->Width(), PreviewImage->Height());
    inside = x >= picture.left && x < picture.right && y >= picture.top && y < picture.bottom;
  }
  // The cursor is set before the drag checks so that it also follows plain hovering.
  PreviewImage->SetCursor(inside ? crCross : crDefault);
  // Moves outside the picture leave the crop as it was but do not end the drag, which goes on when
  // the pointer returns with the button held.
  if (!inside || !cropDragging_ || !shift.Contains(ssLeft)) return;
  const int width = frameBitmap_->Width(), height = frameBitmap_->Height();
  const int shownWidth = int(picture.right - picture.left), shownHeight = int(picture.bottom - picture.top);
  auto sourceX = [&](int viewX) { return ToSource(viewX - int(picture.left), shownWidth, width); };
  auto sourceY = [&](int viewY) { return ToSource(viewY - int(picture.top), shownHeight, height); };
  WithCropHandlersDetached([&] {
    // Taking the smaller and larger of start and current position lets the drag run in any
    // direction. At 1:1 in a 640 wide picture starting at 0, dragging from 300 back to 100 gives
    // left 100 and right 340.
    edtCropLeft->SetValue(sourceX(std::min(x, int(cropDragStart_.x))));
    edtCropTop->SetValue(sourceY(std::min(y, int(cropDragStart_.y))));
    edtCropRight->SetValue(width - sourceX(std::max(x, int(cropDragStart_.x))));
    edtCropBottom->SetValue(height - sourceY(std::max(y, int(cropDragStart_.y))));
  });
  RedrawWhenStill();
}

void TAdvanceForm::PreviewImageMouseUp() {
  if (!cropDragging_) return;
  cropDragging_ = false;
  cropDragStart_ = TPoint{0, 0};
  const int width = frameBitmap_ ? frameBitmap_->Width() : 0, height = frameBitmap_ ? frameBitmap_->Height() : 0;
  const int shownWidth = std::abs(width - CropValue(edtCropRight) - CropValue(edtCropLeft));
  const int shownHeight = std::abs(height - CropValue(edtCropBottom) - CropValue(edtCropTop));
  // A drag that returns to its start, say left 300 and right 340 of 640, leaves no width and
  // clears the crop instead of keeping an empty one.
  if (shownWidth <= 1 || shownHeight <= 1) btnResetClick();
}

// Leaves the change handlers attached and does not redraw itself, unlike the other code here that
// sets the crop.
void TAdvanceForm::btnResetClick() {
  edtCropLeft->SetValue(0);
  edtCropTop->SetValue(0);
  edtCropRight->SetValue(0);
  edtCropBottom->SetValue(0);
}

void TAdvanceForm::btnAutoCropClick() {
  AutoCrop(frameBitmap_.get());
  DrawPreview(frameBitmap_.get());
}

// Takes the top left pixel as the background colour and finds the bounds of the pixels that differ
// from it. It only sets the edits; the caller redraws.
void TAdvanceForm::AutoCrop(Bmp32::TBitmap32* frame) {
  if (!frame || frame->Empty()) return;
  const int width = frame->Width(), height = frame->Height();
  const Bmp32::TColor32 reference = frame->GetPixel(0, 0);
  // Starting values that the first differing pixel replaces: `left` begins at the width so that
  // the minimum works, and a `top` still at -1 means nothing was found.
  int top = -1, bottomRow = -1, left = width, rightEdge = -1;
  for (int y = 0; y < height; ++y) {
    const Bmp32::TColor32* row = frame->ScanLine(y);
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x) {
      if (Matches(row[x], reference)) continue;
      if (first < 0) first = x;
      last = x;
    }
    // A row of pure background must not touch the bounds, as its -1 would become the left edge.
    if (first < 0) continue;
    if (top < 0) top = y;
    bottomRow = y;
    left = std::min(left, first);
    rightEdge = std::max(rightEdge, last);
  }
  int cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0;
  // A frame of one colour has no picture to find: it keeps all of it.
  if (top >= 0) {
    cropTop = top;
    cropBottom = height - (bottomRow <= top ? top + 2 : bottomRow);
    cropLeft = left;
    cropRight = width - (rightEdge <= left ? left + 2 : rightEdge);
  }
  WithCropHandlersDetached([&] {
    edtCropLeft->SetValue(cropLeft);
    edtCropRight->SetValue(cropRight);
    edtCropTop->SetValue(cropTop);
    edtCropBottom->SetValue(cropBottom);
  });
}

// Passes the stored frame, so the new crop shows without waiting for another one; before the first
// frame the pointer is null and nothing is drawn.
void TAdvanceForm::edtCropLeftChange() { DrawPreview(frameBitmap_.get()); }

void TAdvanceForm::chkSourceMovieClick() { DrawPreview(frameBitmap_.get()); }

void TAdvanceForm::chkFixAspectRatioClick() { DrawPreview(frameBitmap_.get()); }

void TAdvanceForm::PreviewImageResize() {
  // DrawPreview can return early, so the bitmap is sized here to follow the control even without a
  // frame or on another page.
  PreviewImage->Bitmap()->SetSize(PreviewImage->Width(), PreviewImage->Height());
  DrawPreview(frameBitmap_.get());
}

}  // namespace tarnwick
