// The skinned slider: a ruler, a thumb and tick points, horizontal or vertical, drawn from four
// replaceable images (built-in defaults) or a "slider" record; the value follows a dragged thumb,
// a mouse held down on the ruler and the keys, in steps of Increment unless smooth.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "skin/controls/SkinControl.h"
#include "vcl/Set.h"

class TStream;

enum TspSliderOrientation { soHorizontal, soVertical };
enum TspSliderOption { soShowFocus, soShowPoints, soSmooth, soRulerOpaque, soThumbOpaque };
using TspSliderOptions = TSet<TspSliderOption>;

// The four images, in the order of their user flags.
enum class TspSliderImage { HThumb = 0, HRuler = 1, VThumb = 2, VRuler = 3 };

namespace SkinControls {

// The streamed "UserImages" property: one byte, bit i set when image i was set by the user.
void WriteSliderUserImages(TStream& stream, std::uint8_t flags);
// The flags, or nothing for data that is not exactly one byte or names images that do not exist.
std::optional<std::uint8_t> ReadSliderUserImages(TStream& stream);

}  // namespace SkinControls

class TspSkinCustomSlider : public TspSkinControl {
 public:
  explicit TspSkinCustomSlider(TComponent* owner);
  ~TspSkinCustomSlider() override;

  // The image at `index`; a null bitmap loads the built-in one and clears the user flag.
  TBitmap* GetImage(TspSliderImage index) const { return images_[std::size_t(index)].get(); }
  void SetImage(TspSliderImage index, TBitmap* bitmap);
  bool IsUserImage(TspSliderImage index) const { return (userImages_ >> int(index)) & 1; }
  std::uint8_t UserImages() const { return userImages_; }

  int Increment() const { return increment_; }
  void SetIncrement(int value);
  int MinValue() const { return minValue_; }
  void SetMinValue(int value);
  int MaxValue() const { return maxValue_; }
  void SetMaxValue(int value);
  void SetRange(int minValue, int maxValue);
  int NumThumbStates() const { return numThumbStates_; }
  void SetNumThumbStates(int value);
  TspSliderOrientation Orientation() const { return orientation_; }
  void SetOrientation(TspSliderOrientation value);
  int EdgeSize() const { return edgeSize_; }
  void SetEdgeSize(int value);
  TspSliderOptions Options() const { return options_; }
  void SetOptions(TspSliderOptions value);
  int Value() const { return value_; }
  void SetValue(int value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  bool UseSkinThumb = true;
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  TNotifyEvent OnChange;
  TNotifyEvent OnChanged;
  TNotifyEvent OnDrawPoints;

  // Where things are, in client coordinates, as last laid out.
  TRect ThumbRect() const { return thumbRect_; }
  TPoint RulerPosition() const { return rulerPos_; }
  TBitmap* Ruler() const { return ruler_.get(); }
  TRect PointsRect() const { return pointsRect_; }
  bool Tracking() const { return tracking_; }
  bool ThumbDragging() const { return thumbDragging_; }
  bool ThumbPressed() const { return thumbPressed_; }

  // Draws the tick points on the slider's canvas (for OnDrawPoints).
  void DefaultDrawPoints(int step, int pointsHeight, int extremePointsHeight);

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  void GetSkinData() override;
  void ChangeSkinData() override;
  void Loaded() override;
  void DefineProperties(TFiler& filer) override;
  void Dispatch(TMessage& message) override;

 protected:
  virtual bool CanModify() { return true; }
  virtual void GetSliderRect(TRect& rect) { rect = Rect(0, 0, Width(), Height()); }
  virtual int GetSliderValue() { return value_; }
  virtual void Sized() { AdjustElements(); }
  virtual void RangeChanged() {}
  virtual void ThumbMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void ThumbMouseMove(TShiftState shift, int x, int y);
  virtual void ThumbMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void Change();
  virtual void Changed();

  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;

 private:
  // Which way a jump goes: the keyboard's, the ruler tracking's and ThumbJump's.
  enum JumpKind { jkNone = 0, jkToMin = 1, jkToMax = 2, jkUp = 3, jkDown = 4 };

  void SliderImageChanged();
  void AdjustElements();
  void BuildRuler(const TRect& slider);
  void BuildSkinRuler(const TRect& slider);
  bool SkinThumb() const;
  // One thumb state's size.
  int ThumbWidth() const;
  int ThumbHeight() const;
  int RulerLength() const;
  int OffsetOrigin();
  int GetOffsetByValue(int value);
  int GetValueByOffset(int offset);
  TPoint GetThumbPosition(int offset);
  void SetThumbOffset(int offset);
  void InvalidateThumb();
  JumpKind JumpTo(int x, int y) const;
  void TimerTrack();
  void ThumbJump(JumpKind kind);
  void StopTracking();
  void InternalDrawPoints(TCanvas* canvas, int step, int pointsHeight, int extremePointsHeight);
  // The points' colour without a skin record: legible (3:1) on the slider's colour.
  TColor BuiltInPointsColor();
  void DrawThumb(TCanvas* canvas, const TPoint& at);
  bool Reading() const { return ComponentState().Contains(csReading); }

  bool constructing_ = true;
  std::uint8_t userImages_ = 0;
  std::array<std::unique_ptr<TBitmap>, 4> images_;
  std::unique_ptr<TBitmap> ruler_;
  TPoint rulerPos_{};
  TRect thumbRect_{};
  bool thumbPressed_ = false;
  TRect pointsRect_{};
  int grabOffset_ = 0;
  bool focused_ = false;
  bool thumbDragging_ = false;
  bool tracking_ = false;
  bool timerRunning_ = false;
  TPoint trackPoint_{};
  JumpKind trackJump_ = jkNone;
  bool readOnly_ = false;

  int increment_ = 10;
  int minValue_ = 0;
  int maxValue_ = 100;
  int numThumbStates_ = 2;
  TspSliderOrientation orientation_ = soHorizontal;
  int edgeSize_ = 2;
  TspSliderOptions options_{soShowFocus, soShowPoints, soSmooth};
  int value_ = 0;
  bool transparent_ = false;

  // Copies of the slider record.
  bool haveRecord_ = false;
  TRect hRulerRect_{}, hThumbRect_{}, vRulerRect_{}, vThumbRect_{};
  int recordEdgeSize_ = 0;
  TColor bgColor_ = clBtnFace, pointsColor_ = clWindowText;
  TBitmap* picture_ = nullptr;
};

class TspSkinSlider : public TspSkinCustomSlider {
 public:
  using TspSkinCustomSlider::TspSkinCustomSlider;
};
