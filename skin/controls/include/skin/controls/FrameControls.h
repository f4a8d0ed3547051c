// Controls that show one frame of a strip of equal frames: the base cuts the strip from a frame
// record or a default image and sizes the control to one frame; the switch, the frame animation,
// the frame gauge and the knob or slider regulator choose the frame from their state.
#pragma once

#include <functional>
#include <memory>

#include "skin/controls/SkinControl.h"
#include "skin/data/SkinTypes.h"
#include "vcl/Timer.h"

class TspDataSkinFrameControl;

namespace SkinControls {

// The clockwise angle in degrees (0 .. 359) of (x, y) around the centre of a width x height box,
// measured from straight down; -1 at the exact centre, which has no angle.
int RoundAngle(int width, int height, int x, int y);
// The value step between neighbouring frames of a strip: range div (frames - 1); 0 when the strip
// has one frame or the range is narrower than its steps (every value then shows frame 1).
int FrameValueStep(int minValue, int maxValue, int frames);
// The frame (1-based) that shows `value`: frame 1 without a step.
int FrameOfValue(int value, int minValue, int maxValue, int frames);

}  // namespace SkinControls

class TspFrameSkinControl : public TspSkinControl {
 public:
  explicit TspFrameSkinControl(TComponent* owner);
  ~TspFrameSkinControl() override;

  TBitmap* DefaultImage() const { return defaultImage_.get(); }
  void SetDefaultImage(TBitmap* value);
  TBitmap* DefaultMask() const { return defaultMask_.get(); }
  void SetDefaultMask(TBitmap* value);
  TFramesPlacement DefaultFramesPlacement() const { return defaultFramesPlacement_; }
  void SetDefaultFramesPlacement(TFramesPlacement value);
  int DefaultFramesCount() const { return defaultFramesCount_; }
  void SetDefaultFramesCount(int value);

  // The frame shown, 1 .. StripFrameCount.
  int FrameNumber() const { return frameNumber_; }
  // Clamps to the strip and repaints on a change; nothing when the control is not drawable.
  void SetFrame(int number);
  int FrameWidth() const { return frameWidth_; }
  int FrameHeight() const { return frameHeight_; }
  int StripFrameCount() const { return stripFrameCount_; }
  TFramesPlacement StripFramePlacement() const { return stripFramePlacement_; }
  // The region the mask gave the window (the window owns it), or null.
  HRGN FrameRegion() const { return frameRegion_; }
  // Skinned by a frame record, or unskinned with a default image.
  bool Drawable() const;
  bool Skinned() const { return SkinRecordIndex != -1; }

  virtual void CalcDefaultFrameSize();
  void SetBounds(int left, int top, int width, int height) override;
  void GetSkinData() override;
  void ChangeSkinData() override;
  void Loaded() override;
  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void CreateWnd() override;
  void SetControlRegion();
  // The record in use, or null.
  const TspDataSkinFrameControl* FrameRecord() const;
  // A frame timer of `interval` ms, off, that calls `tick`; owned by the control, so it stops
  // when the control goes.
  TTimer* NewFrameTimer(int interval, std::function<void()> tick);
  // Frame 1 without a repaint (an animation's start).
  void RewindFrame() { frameNumber_ = 1; }

 private:
  void CopyFrame(TBitmap* B, TBitmap* strip, int left, int top);
  void ResizeToFrame();

  std::unique_ptr<TBitmap> defaultImage_;
  std::unique_ptr<TBitmap> defaultMask_;
  TFramesPlacement defaultFramesPlacement_ = fpHorizontal;
  int defaultFramesCount_ = 1;
  HRGN frameRegion_ = nullptr;
  int frameNumber_ = 1;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  TBitmap* skinPicture_ = nullptr;
  TBitmap* skinMaskPicture_ = nullptr;
  TRect skinPictureRect_{};
  int stripFrameCount_ = 1;
  TFramesPlacement stripFramePlacement_ = fpHorizontal;
};

enum TspSkinSwitchState { swOff, swOn };

// Two states; a longer strip animates between its end frames one frame per tick.
class TspSkinSwitch : public TspFrameSkinControl {
 public:
  explicit TspSkinSwitch(TComponent* owner);

  int TimerInterval() const { return int(frameTimer_->Interval()); }
  void SetTimerInterval(int value) { frameTimer_->SetInterval(unsigned(value)); }
  TspSkinSwitchState State() const { return state_; }
  void SetState(TspSkinSwitchState value);
  bool MouseOver() const { return mouseOver_; }
  bool Animating() const { return frameTimer_->Enabled(); }
  TNotifyEvent OnChange;

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  void ChangeSkinData() override;
  void Dispatch(TMessage& message) override;

 protected:
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  void ChangeState();
  void Tick();

  TspSkinSwitchState state_ = swOff;
  bool mouseOver_ = false;
  TTimer* frameTimer_ = nullptr;
};

// Runs through its frames on a timer: once (holding the last frame), cycling, or as a button that
// runs forwards while the mouse is over it and back when it leaves.
class TspSkinAnimate : public TspFrameSkinControl {
 public:
  explicit TspSkinAnimate(TComponent* owner);
  ~TspSkinAnimate() override;

  bool Active() const { return active_; }
  void SetActive(bool value);
  bool CycleMode = false;
  bool ButtonMode = false;
  int TimerInterval() const { return int(frameTimer_->Interval()); }
  void SetTimerInterval(int value) { frameTimer_->SetInterval(unsigned(value)); }
  bool MouseOver() const { return mouseOver_; }
  bool Running() const { return frameTimer_->Enabled(); }
  TNotifyEvent OnStart;
  TNotifyEvent OnStop;

  void Start();
  void Stop();
  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  void Dispatch(TMessage& message) override;

 private:
  void Tick();

  bool active_ = false;
  bool mouseOver_ = false;
  TTimer* frameTimer_ = nullptr;
};

// What the frame gauge and the regulator share: a value between MinValue and MaxValue shown as a
// frame, MinValue on frame 1 and MaxValue on the last.
class TspFrameValueControl : public TspFrameSkinControl {
 public:
  int Value() const { return value_; }
  // Ignored outside MinValue .. MaxValue.
  void SetValue(int value);
  // Both bounds pull the value inside them once the control is drawable.
  int MinValue() const { return minValue_; }
  void SetMinValue(int value);
  int MaxValue() const { return maxValue_; }
  void SetMaxValue(int value);

  void ChangeSkinData() override;

 protected:
  // 50 x 50.
  explicit TspFrameValueControl(TComponent* owner);
  // Shows the value's frame.
  virtual void CalcFrame();
  // SetValue took a new value.
  virtual void ValueChanged() {}

  int value_ = 50;
  int minValue_ = 0;
  int maxValue_ = 100;
};

// Shows a value as a frame.
class TspSkinFrameGauge : public TspFrameValueControl {
 public:
  explicit TspSkinFrameGauge(TComponent* owner) : TspFrameValueControl(owner) {}

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
};

// A knob (dragged round its centre) or a linear slider (dragged along its length) whose value
// shows as a frame.
class TspSkinFrameRegulator : public TspFrameValueControl {
 public:
  explicit TspSkinFrameRegulator(TComponent* owner) : TspFrameValueControl(owner) {}

  TRegulatorKind DefaultKind() const { return defaultKind_; }
  void SetDefaultKind(TRegulatorKind value);
  TRegulatorKind RegulatorKind() const { return regulatorKind_; }
  bool Dragging() const { return dragging_; }
  TNotifyEvent OnChange;

  void CalcDefaultFrameSize() override;
  void GetSkinData() override;
  bool ClientRecordFits(const TspDataSkinControl& record) const override;

 protected:
  void CalcFrame() override;
  void ValueChanged() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  // The drag position of (x, y): the angle for a knob (the previous one at the centre), x, or -y.
  int PositionOf(int x, int y) const;
  void CalcRoundValue();
  void CalcValue();
  void StepValue(bool up);

  TRegulatorKind defaultKind_ = rkRound;
  TRegulatorKind regulatorKind_ = rkRound;
  bool dragging_ = false;
  int stepAnchor_ = 0;
  int currentPosition_ = 0;
  int previousPosition_ = 0;
  int positionStep_ = 1;
  int valueStep_ = 1;
  int dragValue_ = 0;
};
