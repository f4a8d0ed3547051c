// The skinned slider: images and their streaming, layout of ruler and thumb, the value and offset
// mapping, dragging, ruler tracking on a window timer, keys and painting.
#include "skin/controls/Slider.h"

#include <algorithm>
#include <cmath>

#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/draw/ParentImage.h"
#include "skin/draw/SkinImage.h"
#include "vcl/ControlInput.h"
#include "vcl/ControlMessages.h"
#include "vcl/Filer.h"
#include "vcl/Stream.h"
#include "vcl/SysUtils.h"
#include "win32/Gdi.h"
#include "win32/Log.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace {

// Maps an integer value to the pixel offset of a thumb on a ruler, and back. AdjustElements reads
// the skin record, builds the ruler bitmap, places ruler, thumb and points, and sets the value
// again so the thumb lands in the new layout. SetValue moves the thumb from the value, while a
// drag runs the other way and SetThumbOffset derives the value from the mouse. A press on the
// ruler steps towards the pointer, repeated by a window timer. OnChange follows each new value,
// OnChanged the end of a user action.
constexpr UINT_PTR kTrackTimer = 1;
constexpr unsigned kTrackInterval = 400;
// Both tables are indexed by TspSliderImage, and the same index is the bit number in userImages_:
// entry 2, ImageVThumb, has the flag 4.
constexpr const char* kResourceNames[4] = {"SP_HTB", "SP_HRL", "SP_VTB", "SP_VRL"};
constexpr const char* kPropertyNames[4] = {"ImageHThumb", "ImageHRuler", "ImageVThumb", "ImageVRuler"};
constexpr std::uint8_t kAllImages = 0x0F;

bool IsRuler(int index) { return index == 1 || index == 3; }

}  // namespace

namespace SkinControls {

void WriteSliderUserImages(TStream& stream, std::uint8_t flags) { stream.WriteByte(flags & kAllImages); }

// Accepts exactly one byte with no bit set above the four image flags: 0x05 passes, 0x10 is
// refused.
std::optional<std::uint8_t> ReadSliderUserImages(TStream& stream) {
  if (stream.Remaining() != 1) return std::nullopt;
  std::uint8_t flags = 0;
  stream.ReadBuffer(&flags, 1);
  if (flags & ~kAllImages) return std::nullopt;
  return flags;
}

}  // namespace SkinControls

TspSkinCustomSlider::TspSkinCustomSlider(TComponent* owner) : TspSkinControl(owner), ruler_(std::make_unique<TBitmap>()) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks});
  SetBounds(Left(), Top(), 150, 40);
  SetTabStop(true);
  // Painted into memory and copied: the thumb does not flicker.
  SetDoubleBuffered(true);
  // Creates all four bitmaps. constructing_ stops their change events from starting a layout while
  // some are still missing.
  for (int i = 0; i < 4; ++i) SetImage(TspSliderImage(i), nullptr);
  SetSkinDataName("slider");
  constructing_ = false;
  AdjustElements();
}

TspSkinCustomSlider::~TspSkinCustomSlider() {
  // The handlers are cleared first so that nothing during destruction calls back into the owner's
  // code.
  OnChange = nullptr;
  OnChanged = nullptr;
  OnDrawPoints = nullptr;
  if (timerRunning_ && HandleAllocated()) KillTimer(Handle(), kTrackTimer);
  // The images' change events hold this, so they are cut before the members are torn down.
  for (auto& image : images_)
    if (image) image->OnChange = nullptr;
}

// ---- images ----

void TspSkinCustomSlider::SetImage(TspSliderImage index, TBitmap* bitmap) {
  const int i = int(index);
  // The bitmap object is created once and refilled afterwards, so its change event and the
  // pointers taken in DefineProperties stay valid.
  auto& image = images_[std::size_t(i)];
  if (!image) {
    image = std::make_unique<TBitmap>();
    image->OnChange = [this](TObject*) { SliderImageChanged(); };
  }
  if (bitmap) {
    image->Assign(bitmap);
    userImages_ |= std::uint8_t(1u << i);
  } else {
    // Null brings back the built-in image and clears the flag, so the image is no longer streamed.
    image->LoadFromResourceName(nullptr, kResourceNames[i]);
    userImages_ &= std::uint8_t(~(1u << i));
  }
  // A new picture resets the opaque option of its kind. While reading, the options come from the
  // stream and must survive.
  if (!Reading()) {
    options_.Exclude(IsRuler(i) ? soRulerOpaque : soThumbOpaque);
    Invalidate();
  }
}

void TspSkinCustomSlider::SliderImageChanged() {
  if (!constructing_) Sized();
}

void TspSkinCustomSlider::DefineProperties(TFiler& filer) {
  // The last argument of each definition says whether to write it, so values equal to the defaults
  // (0 to 100, increment 10, value 0) are left out. The range is defined before Value because
  // SetValue clamps to the range in force at that moment.
  TspSkinControl::DefineProperties(filer);
  filer.DefineProperty(
      "MinValue", [this](TReader& r) { SetMinValue(r.ReadInteger()); },
      [this](TWriter& w) { w.WriteInteger(minValue_); }, minValue_ != 0);
  filer.DefineProperty(
      "MaxValue", [this](TReader& r) { SetMaxValue(r.ReadInteger()); },
      [this](TWriter& w) { w.WriteInteger(maxValue_); }, maxValue_ != 100);
  filer.DefineProperty(
      "Increment", [this](TReader& r) { SetIncrement(r.ReadInteger()); },
      [this](TWriter& w) { w.WriteInteger(increment_); }, increment_ != 10);
  filer.DefineProperty(
      "Value", [this](TReader& r) { SetValue(r.ReadInteger()); }, [this](TWriter& w) { w.WriteInteger(value_); },
      value_ != 0);
  // The flags say which images are the user's; the images themselves are read as they come and
  // only kept, in Loaded, when their flag is set.
  filer.DefineBinaryProperty(
      "UserImages",
      [this](TStream& stream) {
        if (auto flags = SkinControls::ReadSliderUserImages(stream)) {
          userImages_ = *flags;
        } else {
          platform::Log("skincontrols", "slider " + Name() + ": malformed UserImages refused, the default images stay");
          userImages_ = 0;
        }
      },
      [this](TStream& stream) { SkinControls::WriteSliderUserImages(stream, userImages_); }, userImages_ != 0);
  for (int i = 0; i < 4; ++i) {
    TBitmap* image = images_[std::size_t(i)].get();
    filer.DefineBinaryProperty(
        kPropertyNames[i], [image](TStream& stream) { image->LoadFromStream(stream); },
        [image](TStream& stream) { image->SaveToStream(stream); }, IsUserImage(TspSliderImage(i)));
  }
}

void TspSkinCustomSlider::Loaded() {
  TspSkinControl::Loaded();
  // A streamed range may be empty or inverted (SetRange accepts anything while reading); the
  // offset mapping divides by it.
  if (maxValue_ <= minValue_) {
    platform::Logf("skincontrols", "slider %s: range %d..%d widened to %d..%d", Name().c_str(), minValue_, maxValue_,
                   minValue_, minValue_ + 1);
    // One step is the smallest range the mapping can divide by: 5..5 becomes 5..6.
    maxValue_ = minValue_ + 1;
  }
  // An increment wider than the range is cut to it, so after the widening above it becomes 1.
  if (maxValue_ - minValue_ < increment_) increment_ = maxValue_ - minValue_;
  for (int i = 0; i < 4; ++i) {
    const auto index = TspSliderImage(i);
    if (IsUserImage(index)) {
      // SetImage assigns into the very bitmap GetImage returns, so the picture is handed over as a
      // separate copy.
      TBitmap copy;
      copy.Assign(GetImage(index));
      SetImage(index, &copy);
    } else {
      // Anything streamed without its flag is replaced by the built-in image here.
      SetImage(index, nullptr);
    }
  }
  AdjustElements();
}

// ---- properties ----

void TspSkinCustomSlider::SetRange(int minValue, int maxValue) {
  // Outside reading, a range needs at least one step. To move 0..100 to 200..300 the maximum has
  // to be set first, because a minimum of 200 alone is ignored.
  if (minValue >= maxValue && !Reading()) return;
  minValue_ = minValue;
  maxValue_ = maxValue;
  if (!Reading() && maxValue_ - minValue_ < increment_) increment_ = maxValue_ - minValue_;
  if (options_.Contains(soShowPoints)) Invalidate();
  // Clamps the value to the new range and moves the thumb, which shifts even when the value stays
  // the same.
  SetValue(value_);
  RangeChanged();
}

void TspSkinCustomSlider::SetMinValue(int value) {
  if (value != minValue_) SetRange(value, maxValue_);
}

void TspSkinCustomSlider::SetMaxValue(int value) {
  if (value != maxValue_) SetRange(minValue_, value);
}

void TspSkinCustomSlider::SetIncrement(int value) {
  // Zero must stay out because GetValueByOffset and ThumbJump divide by the increment.
  if (value <= 0 || value == increment_) return;
  increment_ = value;
  SetValue(value_);
  Invalidate();
}

void TspSkinCustomSlider::SetOptions(TspSliderOptions value) {
  if (value == options_) return;
  options_ = value;
  Invalidate();
}

void TspSkinCustomSlider::SetOrientation(TspSliderOrientation value) {
  if (value == orientation_) return;
  orientation_ = value;
  Sized();
  if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csUpdating))
    SetBounds(Left(), Top(), Width(), Height());
}

void TspSkinCustomSlider::SetNumThumbStates(int value) {
  // A thumb image holds one state or two side by side, and ThumbWidth divides by this number.
  value = std::clamp(value, 1, 2);
  if (value == numThumbStates_) return;
  numThumbStates_ = value;
  AdjustElements();
}

void TspSkinCustomSlider::SetEdgeSize(int value) {
  // The limit comes from the image of the current orientation: on a ruler image 100 long, 49 is
  // accepted and 50 refused.
  const TBitmap* ruler = GetImage(orientation_ == soVertical ? TspSliderImage::VRuler : TspSliderImage::HRuler);
  const int length = orientation_ == soVertical ? ruler->Height() : ruler->Width();
  // The ends must leave a middle to repeat.
  if (value < 0 || 2 * value >= length || value == edgeSize_) return;
  edgeSize_ = value;
  Sized();
}

void TspSkinCustomSlider::SetTransparent(bool value) {
  transparent_ = value;
  Invalidate();
}

void TspSkinCustomSlider::SetReadOnly(bool value) {
  // The running action ends before readOnly_ is set, since ThumbMouseUp reports the change only
  // while the slider is not read-only.
  if (value && !readOnly_) {
    StopTracking();
    if (thumbDragging_) ThumbMouseUp(mbLeft, {}, 0, 0);
  }
  readOnly_ = value;
}

void TspSkinCustomSlider::SetValue(int value) {
  // This order of min and max gives minValue_ for an inverted range, which can occur while
  // reading; std::clamp is not defined for one.
  value = std::max(std::min(value, maxValue_), minValue_);
  const int old = value_;
  // Stored before the thumb moves, because GetValueByOffset falls back to value_ when the thumb
  // has no room to travel.
  value_ = value;
  SetThumbOffset(GetOffsetByValue(value));
  if (old != value) Change();
}

void TspSkinCustomSlider::Change() {
  if (OnChange) OnChange(this);
}

void TspSkinCustomSlider::Changed() {
  if (OnChanged) OnChanged(this);
}

// ---- skin and layout ----

bool TspSkinCustomSlider::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinSlider*>(&record) != nullptr;
}

void TspSkinCustomSlider::GetSkinData() {
  TspSkinControl::GetSkinData();
  // Cleared first, so a skin without a fitting record leaves no picture or colours of the previous
  // one in use.
  haveRecord_ = false;
  picture_ = nullptr;
  if (SkinRecordIndex == -1) return;
  auto* r = dynamic_cast<TspDataSkinSlider*>(skinData_->ControlRecords[std::size_t(SkinRecordIndex)].get());
  if (!r) {
    SkinRecordIndex = -1;
    return;
  }
  haveRecord_ = true;
  hRulerRect_ = r->hrulerrect;
  hThumbRect_ = r->hthumbrect;
  vRulerRect_ = r->vrulerrect;
  vThumbRect_ = r->vthumbrect;
  recordEdgeSize_ = r->edgesize;
  bgColor_ = r->bgcolor;
  pointsColor_ = r->pointscolor;
  SkinCursorIndex = r->cursorindex;
  // Without a usable picture picture_ stays null and the slider draws its own images, though the
  // colours still come from the record.
  if (r->pictureindex >= 0 && r->pictureindex < int(skinData_->ActivePictures.size())) {
    TBitmap* picture = skinData_->ActivePictures[std::size_t(r->pictureindex)].get();
    if (picture && !picture->Empty()) picture_ = picture;
  }
}

void TspSkinCustomSlider::ChangeSkinData() {
  TspSkinControl::ChangeSkinData();
  AdjustElements();
}

// One test decides for thumb and ruler alike, so the two come from the same source.
bool TspSkinCustomSlider::SkinThumb() const { return haveRecord_ && UseSkinThumb && picture_; }

int TspSkinCustomSlider::ThumbWidth() const {
  // The skin's thumb area holds two states side by side, hence half its width.
  if (SkinThumb()) return RectWidth(orientation_ == soHorizontal ? hThumbRect_ : vThumbRect_) / 2;
  const TBitmap* image = GetImage(orientation_ == soHorizontal ? TspSliderImage::HThumb : TspSliderImage::VThumb);
  return image->Width() / numThumbStates_;
}

int TspSkinCustomSlider::ThumbHeight() const {
  if (SkinThumb()) return RectHeight(orientation_ == soHorizontal ? hThumbRect_ : vThumbRect_);
  return GetImage(orientation_ == soHorizontal ? TspSliderImage::HThumb : TspSliderImage::VThumb)->Height();
}

// This is the distance the thumb's near edge can travel: a ruler of 138 with a thumb of 20 leaves
// 118. It can be zero or negative, which callers have to handle.
int TspSkinCustomSlider::RulerLength() const {
  return orientation_ == soHorizontal ? ruler_->Width() - ThumbWidth() : ruler_->Height() - ThumbHeight();
}

void TspSkinCustomSlider::BuildRuler(const TRect& slider) {
  const bool horizontal = orientation_ == soHorizontal;
  TBitmap* image = GetImage(horizontal ? TspSliderImage::HRuler : TspSliderImage::VRuler);
  const int imageLength = horizontal ? image->Width() : image->Height();
  const int across = horizontal ? image->Height() : image->Width();
  // The 12 pixels are the margin of 6 at each end that AdjustElements and OffsetOrigin also use.
  const int length = std::max(0, (horizontal ? RectWidth(slider) : RectHeight(slider)) - 12);
  if (horizontal) {
    ruler_->SetSize(length, across);
  } else {
    ruler_->SetSize(across, length);
  }
  if (ruler_->Empty() || image->Empty()) return;
  HDC target = ruler_->Canvas()->Handle();
  HDC source = image->Canvas()->Handle();
  // Copies `size` pixels along the bar from image position `from` to ruler position `to`.
  auto piece = [&](int to, int from, int size) {
    if (size <= 0) return;
    if (horizontal) {
      BitBlt(target, to, 0, size, across, source, from, 0, SRCCOPY);
    } else {
      BitBlt(target, 0, to, across, size, source, 0, from, SRCCOPY);
    }
  };
  const int edge = edgeSize_;
  const int middle = imageLength - 2 * edge;
  const int inner = length - 2 * edge;
  if (middle <= 0 || inner < 0) {
    // No middle to repeat, or a ruler shorter than its ends: the picture is stretched over it.
    StretchBlt(target, 0, 0, ruler_->Width(), ruler_->Height(), source, 0, 0, image->Width(), image->Height(),
               SRCCOPY);
    return;
  }
  // With an image of 50, edges of 5 and a length of 120, this copies 45 pixels, the loop adds
  // tiles of 40 at 45 and 85, and the last piece puts 35 pixels at 85. The final tile runs past
  // the end, but the last piece overdraws it and ends exactly at 120.
  piece(0, 0, imageLength - edge);
  for (int i = 1; i <= inner / middle; ++i) piece(edge + i * middle, edge, middle);
  const int rest = inner % middle;
  piece(edge + (inner / middle) * middle, edge + middle - rest, edge + rest);
}

void TspSkinCustomSlider::BuildSkinRuler(const TRect& slider) {
  if (orientation_ == soHorizontal) {
    const int length = std::max(0, RectWidth(slider) - 12);
    SPUtils::CreateHSkinImage(recordEdgeSize_, recordEdgeSize_, ruler_.get(), picture_, hRulerRect_, length,
                              RectHeight(hRulerRect_), false);
  } else {
    const int length = std::max(0, RectHeight(slider) - 12);
    SPUtils::CreateVSkinImage(recordEdgeSize_, recordEdgeSize_, ruler_.get(), picture_, vRulerRect_,
                              RectWidth(vRulerRect_), length, false);
  }
}

void TspSkinCustomSlider::AdjustElements() {
  if (constructing_) return;
  GetSkinData();
  // Setting the value at the end brings the thumb to its place in the new layout.
  const int remembered = value_;
  TRect S;
  GetSliderRect(S);
  if (SkinThumb()) {
    BuildSkinRuler(S);
  } else {
    BuildRuler(S);
  }
  const int w = ThumbWidth(), h = ThumbHeight();
  const int rw = ruler_->Width(), rh = ruler_->Height();
  TPoint thumb;
  // The thinner of ruler and thumb is centred on the thicker: a thumb 20 high and a ruler 10 high
  // put the ruler 5 lower. The points begin 7 pixels beyond the thicker one.
  if (orientation_ == soHorizontal) {
    if (rh < h) {
      thumb = {S.left + 6, S.top + 6};
      rulerPos_ = {S.left + 6, S.top + 6 + (h - rh) / 2};
      pointsRect_ = Rect(rulerPos_.x, S.top + h + 7, rulerPos_.x + rw, S.bottom - S.top - 1);
    } else {
      rulerPos_ = {S.left + 6, S.top + 6};
      thumb = {S.left + 6, S.top + 6 + (rh - h) / 2};
      pointsRect_ = Rect(rulerPos_.x, S.top + rh + 7, rulerPos_.x + rw, S.bottom - S.top - 1);
    }
  } else if (rw < w) {
    thumb = {S.left + 6, S.top + 6};
    rulerPos_ = {S.left + 6 + (w - rw) / 2, S.top + 6};
    pointsRect_ = Rect(S.left + w + 7, rulerPos_.y, S.right - S.left - 1, rulerPos_.y + rh);
  } else {
    rulerPos_ = {S.left + 6, S.top + 6};
    thumb = {S.left + 6 + (rw - w) / 2, S.top + 6};
    pointsRect_ = Rect(S.left + rw + 7, rulerPos_.y, S.right - S.left - 1, rulerPos_.y + rh);
  }
  // The thumb gets its size here, at the start of the ruler. SetThumbOffset keeps that size and
  // only moves it, so SetValue has to come after.
  thumbRect_ = Rect(thumb.x, thumb.y, thumb.x + w, thumb.y + h);
  SetValue(remembered);
  Invalidate();
}

// ---- offsets and values ----

int TspSkinCustomSlider::OffsetOrigin() {
  TRect S;
  GetSliderRect(S);
  return orientation_ == soHorizontal ? S.left + 6 : S.top + 6;
}

int TspSkinCustomSlider::GetOffsetByValue(int value) {
  // With an origin of 6, a travel of 118 and a range of 0..100, value 50 lands at 6 + 59 = 65.
  TRect S;
  GetSliderRect(S);
  const int a = OffsetOrigin();
  const int length = RulerLength();
  // Subtracted in 64 bits because the difference of two extreme ints does not fit in an int.
  const long long range = (long long)maxValue_ - minValue_;
  int offset = a;
  // A ruler not longer than its thumb, or an empty range, keeps the thumb at the start.
  if (length > 0 && range > 0)
    offset = a + int(Round(double(length) * double((long long)value - minValue_) / double(range)));
  // Vertical sliders are mirrored so that the minimum lies at the bottom: in a height of 150 with
  // a thumb of 20, offset 6 becomes 124.
  if (orientation_ == soVertical) offset = S.top + S.bottom - offset - ThumbHeight();
  return std::max(offset, a);
}

int TspSkinCustomSlider::GetValueByOffset(int offset) {
  TRect S;
  GetSliderRect(S);
  // Undoes the mirroring, so the rest works the same in both orientations.
  if (orientation_ == soVertical) offset = S.top + S.bottom - offset - ThumbHeight();
  const int length = RulerLength();
  const long long range = (long long)maxValue_ - minValue_;
  // Without any travel an offset says nothing about the value, so the current one stands.
  if (length <= 0 || range <= 0) return value_;
  int x = int(Round(double(offset - OffsetOrigin()) * double(range) / double(length)));
  // Steps count from minValue_. Offset 40 with origin 6, travel 118 and range 0..100 gives 29,
  // which an increment of 10 turns into 30; soSmooth keeps 29.
  if (!options_.Contains(soSmooth)) x = increment_ * int(Round(double(x) / double(increment_)));
  return std::min<long long>(std::max(x, 0) + (long long)minValue_, maxValue_);
}

TPoint TspSkinCustomSlider::GetThumbPosition(int offset) {
  const int a = OffsetOrigin();
  const int end = a + std::max(0, RulerLength());
  offset = std::clamp(offset, a, end);
  // Going through the value and back makes the thumb snap to the steps. With an increment of 10, a
  // value of 53 therefore shows the thumb at the place of 50, unless soSmooth is set.
  offset = std::min(GetOffsetByValue(GetValueByOffset(offset)), end);
  return orientation_ == soHorizontal ? TPoint{offset, thumbRect_.top} : TPoint{thumbRect_.left, offset};
}

void TspSkinCustomSlider::SetThumbOffset(int offset) {
  // Called before and after the move, so both the old and the new place are repainted.
  InvalidateThumb();
  const TPoint at = GetThumbPosition(offset);
  thumbRect_ = Rect(at.x, at.y, at.x + RectWidth(thumbRect_), at.y + RectHeight(thumbRect_));
  InvalidateThumb();
  // Outside a drag SetValue has already stored the value. During one it is written directly, since
  // SetValue would call back into this method.
  if (!thumbDragging_) return;
  const int value = GetValueByOffset(offset);
  if (value == value_) return;
  value_ = value;
  Change();
}

void TspSkinCustomSlider::InvalidateThumb() {
  if (!HandleAllocated()) return;
  RECT r = thumbRect_;
  InvalidateRect(Handle(), &r, !ControlStyle().Contains(csOpaque));
}

// ---- mouse and keys ----

void TspSkinCustomSlider::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || shift.Contains(ssDouble)) return;
  if (CanFocus() && !Focused()) SetFocus();
  const TPoint p{x, y};
  if (PtInRect(&thumbRect_, p)) {
    ThumbMouseDown(button, shift, x, y);
    return;
  }
  TRect ruler = Rect(rulerPos_.x, rulerPos_.y, rulerPos_.x + ruler_->Width(), rulerPos_.y + ruler_->Height());
  // The clickable area is 3 pixels wider than the ruler on each long side, so a thin ruler is
  // easier to hit.
  if (orientation_ == soHorizontal) {
    ruler.top -= 3;
    ruler.bottom += 3;
  } else {
    ruler.left -= 3;
    ruler.right += 3;
  }
  if (!PtInRect(&ruler, p) || !CanModify() || readOnly_) return;
  SetMouseCapture(true);
  tracking_ = true;
  trackPoint_ = p;
  // The direction is fixed at the press, and TimerTrack stops stepping once the thumb lies at or
  // beyond the point.
  trackJump_ = JumpTo(x, y);
  TimerTrack();
}

TspSkinCustomSlider::JumpKind TspSkinCustomSlider::JumpTo(int x, int y) const {
  if (orientation_ == soHorizontal) {
    if (x < thumbRect_.left) return jkDown;
    if (x >= thumbRect_.right) return jkUp;
  } else {
    // Above the thumb means a larger value, because the vertical minimum is at the bottom.
    if (y < thumbRect_.top) return jkUp;
    if (y >= thumbRect_.bottom) return jkDown;
  }
  return jkNone;
}

void TspSkinCustomSlider::TimerTrack() {
  // A timer message queued before the release comes too late to step.
  if (!tracking_) return;
  // Once the thumb has passed the point, the jump would go back: nothing more happens.
  if (trackJump_ == jkNone || JumpTo(trackPoint_.x, trackPoint_.y) != trackJump_) return;
  ThumbJump(trackJump_);
  // The first step is immediate. The timer starts once after it and repeats the step every 400
  // milliseconds.
  if (!timerRunning_ && HandleAllocated()) {
    SetTimer(Handle(), kTrackTimer, kTrackInterval, nullptr);
    timerRunning_ = true;
  }
}

void TspSkinCustomSlider::ThumbJump(JumpKind kind) {
  long long target;
  // Steps are whole multiples of the increment counted from zero: with an increment of 10, 53
  // rounds to 5 steps, so up gives 60 and down gives 40.
  const double steps = double(value_) / double(increment_);
  switch (kind) {
    case jkToMin:
      target = minValue_;
      break;
    case jkToMax:
      target = maxValue_;
      break;
    case jkUp:
      target = (long long)increment_ + (long long)increment_ * int(Round(steps));
      break;
    case jkDown:
      target = (long long)increment_ * int(Round(steps)) - increment_;
      break;
    default:
      return;
  }
  // The target is 64 bits wide, so a step near the ends of int is limited here before it is
  // narrowed.
  if (target >= maxValue_) target = maxValue_;
  if (target <= minValue_) target = minValue_;
  if (target != value_) SetValue(int(target));
}

void TspSkinCustomSlider::StopTracking() {
  if (!tracking_) return;
  if (timerRunning_) {
    if (HandleAllocated()) KillTimer(Handle(), kTrackTimer);
    timerRunning_ = false;
  }
  tracking_ = false;
  SetMouseCapture(false);
  // A held press can take many steps, but OnChanged is reported once, when it ends.
  Changed();
}

void TspSkinCustomSlider::MouseMove(TShiftState shift, int x, int y) {
  if (shift.Contains(ssLeft) && thumbDragging_) {
    ThumbMouseMove(shift, x, y);
  } else if (tracking_) {
    // The stepping follows the pointer while the button is held, still in the direction of the
    // press.
    trackPoint_ = {x, y};
  }
  TspSkinControl::MouseMove(shift, x, y);
}

void TspSkinCustomSlider::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  StopTracking();
  if (thumbDragging_) ThumbMouseUp(button, shift, x, y);
  TspSkinControl::MouseUp(button, shift, x, y);
}

void TspSkinCustomSlider::ThumbMouseDown(TMouseButton button, TShiftState, int x, int y) {
  if (CanFocus() && !Focused()) SetFocus();
  if (button != mbLeft || !CanModify() || readOnly_) return;
  thumbDragging_ = true;
  thumbPressed_ = true;
  // Keeps the grabbed spot under the pointer: pressed at 70 with the thumb at 65 it is 5, so a
  // pointer at 90 puts the thumb at 85.
  grabOffset_ = orientation_ == soHorizontal ? x - thumbRect_.left : y - thumbRect_.top;
  InvalidateThumb();
  Update();
}

void TspSkinCustomSlider::ThumbMouseMove(TShiftState shift, int x, int y) {
  if (!shift.Contains(ssLeft) || !CanModify() || readOnly_) return;
  SetThumbOffset((orientation_ == soHorizontal ? x : y) - grabOffset_);
}

void TspSkinCustomSlider::ThumbMouseUp(TMouseButton button, TShiftState, int, int) {
  if (button != mbLeft) return;
  // Cleared before Changed, so a handler that sets the value is not taken for part of the drag.
  thumbDragging_ = false;
  thumbPressed_ = false;
  InvalidateThumb();
  Update();
  if (CanModify() && !readOnly_) Changed();
}

void TspSkinCustomSlider::KeyDown(WORD& key, TShiftState shift) {
  JumpKind kind = jkNone;
  // Any combination with Shift, Ctrl or Alt is left to the inherited handler.
  if (!shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
    const bool horizontal = orientation_ == soHorizontal;
    switch (key) {
      case VK_HOME:
        kind = jkToMin;
        break;
      case VK_END:
        kind = jkToMax;
        break;
      case VK_LEFT:
        if (horizontal) kind = jkDown;
        break;
      case VK_RIGHT:
        if (horizontal) kind = jkUp;
        break;
      case VK_UP:
        if (!horizontal) kind = jkUp;
        break;
      case VK_DOWN:
        if (!horizontal) kind = jkDown;
        break;
      default:
        break;
    }
  }
  if (kind != jkNone && CanModify() && !readOnly_) {
    // The key is used up here, so the inherited call below sees 0. OnChanged follows even when the
    // value was already at its limit.
    key = 0;
    ThumbJump(kind);
    Changed();
  }
  TspSkinControl::KeyDown(key, shift);
}

// ---- messages ----

void TspSkinCustomSlider::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_SIZE:
      TspSkinControl::Dispatch(message);
      // Laid out after the inherited call, when the new size is known. While reading, Loaded does
      // it instead.
      if (!Reading()) AdjustElements();
      return;
    case WM_MOVE:
      TspSkinControl::Dispatch(message);
      // The parent's image behind the slider depends on its position.
      if (transparent_) Invalidate();
      return;
    case WM_CHECKPARENTBG:
      if (transparent_) Repaint();
      return;
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move the focus.
      message.Result = DLGC_WANTARROWS;
      return;
    case WM_TIMER:
      if (message.WParam == kTrackTimer) {
        TimerTrack();
        return;
      }
      break;
    case CM_ENABLEDCHANGED:
      TspSkinControl::Dispatch(message);
      InvalidateThumb();
      return;
    case CM_FOCUSCHANGED: {
      // LParam carries the control that now has the focus, so each slider can tell whether it
      // gained or lost it.
      const bool focused = reinterpret_cast<TWinControl*>(message.LParam) == this;
      if (focused != focused_) {
        focused_ = focused;
        if (options_.Contains(soShowFocus)) Invalidate();
      }
      break;
    }
    default:
      break;
  }
  TspSkinControl::Dispatch(message);
}

// ---- painting ----

void TspSkinCustomSlider::DrawThumb(TCanvas* canvas, const TPoint& at) {
  // Pressed and disabled share the second state; an image with a single state always shows its
  // only one.
  const bool second = thumbPressed_ || !Enabled();
  if (SkinThumb()) {
    const TRect& r = orientation_ == soHorizontal ? hThumbRect_ : vThumbRect_;
    const int w = RectWidth(r) / 2;
    const int left = r.left + (second ? w : 0);
    SkinControls::DrawPicturePart(canvas, at.x, at.y, picture_, Rect(left, r.top, left + w, r.bottom));
    return;
  }
  TBitmap* image = GetImage(orientation_ == soHorizontal ? TspSliderImage::HThumb : TspSliderImage::VThumb);
  if (image->Empty()) return;
  const int w = image->Width() / numThumbStates_;
  const int left = numThumbStates_ == 2 && second ? w : 0;
  const TRect part = Rect(left, 0, left + w, image->Height());
  if (options_.Contains(soThumbOpaque)) {
    BitBlt(canvas->Handle(), at.x, at.y, w, image->Height(), image->Canvas()->Handle(), left, 0, SRCCOPY);
  } else {
    SkinControls::DrawPicturePart(canvas, at.x, at.y, image, part);
  }
}

TColor TspSkinCustomSlider::BuiltInPointsColor() {
  // The system text colour, unless it is too faint on the slider's own colour (black on a dark
  // groove): then whichever of black and white reads better there.
  const TColor back = Color();
  if (ContrastRatio(clWindowText, back) >= 3.0) return clWindowText;
  return ContrastRatio(clWhite, back) >= ContrastRatio(clBlack, back) ? clWhite : clBlack;
}

void TspSkinCustomSlider::InternalDrawPoints(TCanvas* canvas, int step, int pointsHeight, int extremePointsHeight) {
  const long long range = (long long)maxValue_ - minValue_;
  const int length = RulerLength();
  if (range <= 0 || step <= 0 || length <= 0) return;
  canvas->Pen()->SetColor(haveRecord_ ? pointsColor_ : BuiltInPointsColor());
  // Points at least 4 pixels apart: the step grows by whole multiples until they are.
  long long s = step;
  // For range 100, step 1 and length 118, multiples 1 to 3 give spacings of 1, 2 and 3, and 4
  // gives 4 and ends the search. The second test ends it on a ruler shorter than 4 pixels, once at
  // most two points remain.
  for (long long k = 1;; ++k) {
    s = (long long)step * k;
    const long long n = int(Round(double(range) / double(s))) + 1;
    const long long spacing = n > 1 ? length / (n - 1) : length;
    if (spacing >= 4 || spacing >= length) break;
  }
  const bool horizontal = orientation_ == soHorizontal;
  auto point = [&](long long value, int size) {
    // Half the thumb is added so that a point marks where the thumb's middle stands at that value.
    const int at = GetOffsetByValue(int(value)) + (horizontal ? ThumbWidth() / 2 : ThumbHeight() / 2);
    if (horizontal) {
      canvas->MoveTo(at, pointsRect_.top);
      canvas->LineTo(at, pointsRect_.top + size);
    } else {
      canvas->MoveTo(pointsRect_.left, at);
      canvas->LineTo(pointsRect_.left + size, at);
    }
  };
  // The maximum is drawn separately below, so it gets its longer point even off the steps: 0..100
  // by 30 gives 0, 30, 60, 90 and 100.
  for (long long v = minValue_; v < maxValue_; v += s) point(v, v == minValue_ ? extremePointsHeight : pointsHeight);
  point(maxValue_, extremePointsHeight);
}

void TspSkinCustomSlider::DefaultDrawPoints(int step, int pointsHeight, int extremePointsHeight) {
  InternalDrawPoints(Canvas(), step, pointsHeight, extremePointsHeight);
}

void TspSkinCustomSlider::Paint() {
  if (Width() < 1 || Height() < 1) return;
  GetSkinData();
  TCanvas* canvas = Canvas();
  TPoint thumb{thumbRect_.left, thumbRect_.top};
  // A copy is painted for the value from GetSliderValue(), and thumbRect_ stays as it is for the
  // mouse.
  if (ControlState().Contains(csPaintCopy)) thumb = GetThumbPosition(GetOffsetByValue(GetSliderValue()));
  if (transparent_) {
    SPUtils::GetParentImage(this, canvas);
  } else {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(haveRecord_ ? bgColor_ : Color());
    canvas->FillRect(ClientRect());
  }
  if (ruler_->Width() > 0 && ruler_->Height() > 0) {
    // The opaque option holds only for the slider's own ruler images; a ruler built from the skin
    // is drawn with transparency.
    if (options_.Contains(soRulerOpaque) && !SkinThumb()) {
      canvas->Draw(rulerPos_.x, rulerPos_.y, ruler_.get());
    } else {
      SkinControls::DrawPicturePart(canvas, rulerPos_.x, rulerPos_.y, ruler_.get(),
                                    Rect(0, 0, ruler_->Width(), ruler_->Height()));
    }
  }
  if (options_.Contains(soShowFocus) && focused_ && !ComponentState().Contains(csDesigning)) {
    TRect S;
    GetSliderRect(S);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(haveRecord_ ? bgColor_ : Color());
    canvas->DrawFocusRect(Rect(S.left + 2, S.top + 2, S.right - 2, S.bottom - 2));
  }
  if (options_.Contains(soShowPoints)) {
    // A handler replaces the standard points entirely.
    if (OnDrawPoints) {
      OnDrawPoints(this);
    } else {
      InternalDrawPoints(canvas, increment_, 3, 5);
    }
  }
  // Drawn last so that the thumb lies over ruler, focus frame and points.
  DrawThumb(canvas, thumb);
}
