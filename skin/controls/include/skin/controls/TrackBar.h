// The skinned track bar: a thumb that selects Value between MinValue and MaxValue, dragged with
// any mouse button, jumping to a click when asked, stepped by keys and the wheel when focusable;
// drawn from a track-bar record (with its active track and blended thumb) or flat.
#pragma once

#include "skin/controls/ThumbTravel.h"
#include "skin/controls/ValueBar.h"

class TspDataSkinTrackBarControl;

class TspSkinTrackBar : public TspSkinValueBar {
 public:
  explicit TspSkinTrackBar(TComponent* owner);
  ~TspSkinTrackBar() override;

  // A click beside the thumb puts the thumb's centre on the click; off, such a click does nothing.
  bool JumpWhenClick = false;
  // The mouse can drag the thumb and jump.
  bool MouseSupport = true;
  // With a page (above 0), Page Up and Page Down step by it, Home and End go to the ends, and an
  // arrow held down steps ever faster, up to a fifth of a page. Without, the arrows step by one.
  int PageSize = 0;
  int MinValue() const { return minValue_; }
  // Raises Value to the new lower end without OnChange.
  void SetMinValue(int value);
  int MaxValue() const { return maxValue_; }
  // Lowers Value to the new upper end without OnChange.
  void SetMaxValue(int value);
  int Value() const { return value_; }
  // Clamps into the range; a change repaints and fires OnChange.
  void SetValue(int value);
  // The value grows upwards.
  bool Vertical() const { return vertical_; }
  void SetVertical(bool value);
  TNotifyEvent OnChange;
  // Once per finished change (a drag's end, one key or wheel step), where OnChange fires at every
  // move of a drag.
  TNotifyEvent OnLastChange;
  TNotifyEvent OnStartDragButton;

  // The thumb of the last layout, in control coordinates.
  TRect ThumbRect() const { return thumb_; }
  bool Dragging() const { return travel_.Dragging(); }

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  void GetSkinData() override;
  void CalcSize(int& W, int& H) override;

 protected:
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyUp(WORD& key, TShiftState shift) override;
  void Notification(TComponent* component, TOperation operation) override;
  // A drag cut short ends where the thumb was left.
  void CancelPress() override;
  void WheelTurned(bool away) override;

 private:
  // Lays the thumb out on track K.
  void CalcButtonRect(const TRect& K);
  // The track the thumb runs on for the current look and size.
  TRect LayoutTrack() const;
  // The record's track widened to a W x H face.
  void UpdateWorkTrack(int W, int H);
  int CalcValue(int offset) const;
  void StepBy(int delta);
  // The dotted frame round face B while the bar holds the focus.
  void DrawFocusMark(TBitmap* B);
  // The step of an arrow: one, or growing while the arrow is held.
  int ArrowStep(WORD key);

  int minValue_ = 0;
  int maxValue_ = 100;
  int value_ = 50;
  bool vertical_ = false;
  // The arrow held down and how many presses it has repeated.
  WORD heldArrow_ = 0;
  int heldRepeats_ = 0;
  TRect thumb_{};
  // The thumb's centre along the track, and its drag.
  SkinControls::TspThumbTravel travel_;
  // The drag took the mouse itself (a press of another button than the left one).
  bool ownCapture_ = false;
  // The record's "trackarea", lengthened by as much as the control outgrows the skin's picture.
  TRect workTrack_{};
  // The track-bar record in use, or null; owned by the skin.
  const TspDataSkinTrackBarControl* record_ = nullptr;
};
