// Skin objects that show or take a value: the track bar, the gauge, and the frame-strip gauge and
// regulator.
#pragma once

#include "skin/forms/SkinObjects.h"

// A track with a draggable button; points are relative to the object's top-left corner.
class TspSkinTrackBarObject : public TspActiveSkinObject {
 public:
  TspSkinTrackBarObject(TspSkinnedForm* form, const TspDataSkinTrackBar* record);
  void Draw(TCanvas* canvas, bool update) override;
  void MouseDown(int x, int y, TMouseButton button) override;
  void MouseUp(int x, int y, TMouseButton button) override;
  void MouseMove(int x, int y) override;

  // The button centre for the stored value.
  TPoint CalcButtonPos(int value) const;
  // The value for the button centre.
  int CalcValue() const;
  TRect CalcButtonRect(const TPoint& centre) const;
  void SimplySetValue(int value);
  void SetValue(int value);
  void SetButtonPos(const TPoint& point);

  TPoint FButtonPoint{};
  int FTrackValue = 0;
  bool FDragActive = false;
  TTrackKind FTrackOrientation = tkHorizontal;

 private:
  TPoint prevButtonPoint_{};
  // Where the drag last was, relative to the object.
  TPoint dragPoint_{};
  const TspDataSkinTrackBar& TrackRecord() const { return RecordAs<TspDataSkinTrackBar>(); }
  const TRect& ButtonRect() const { return TrackRecord().buttonrect; }
  const TRect& ActiveButtonRect() const { return TrackRecord().activebuttonrect; }
  const TPoint& BeginPoint() const { return TrackRecord().beginpoint; }
  const TPoint& EndPoint() const { return TrackRecord().endpoint; }
  int MinValue() const { return TrackRecord().minvalue; }
  int MaxValue() const { return TrackRecord().maxvalue; }
  bool MouseDownChangeValue() const { return TrackRecord().mousedownchangevalue; }
  bool ButtonTransparent() const { return TrackRecord().buttontransparent; }
  TColor ButtonTransparentColor() const { return TrackRecord().buttontransparentcolor; }
  void Changed();
};

// A progress bar: the filled part comes from the active picture, the rest from the form picture.
class TspSkinGaugeObject : public TspActiveSkinObject {
 public:
  TspSkinGaugeObject(TspSkinnedForm* form, const TspDataSkinGauge* record);
  void Draw(TCanvas* canvas, bool update) override;
  void MouseEnter() override;
  void MouseLeave() override;

  TPoint CalcProgressPos() const;
  void SimplySetValue(int value);
  // Draws even when the value does not change.
  void SetValue(int value);

  TPoint FProgressPoint{};
  int FGaugeValue = 0;

 private:
  TPoint prevProgressPoint_{};
  const TspDataSkinGauge& GaugeRecord() const { return RecordAs<TspDataSkinGauge>(); }
  int MinValue() const { return GaugeRecord().minvalue; }
  int MaxValue() const { return GaugeRecord().maxvalue; }
  TGaugeKind Kind() const { return GaugeRecord().kind; }
};

// One frame of a strip of equal frames in the active picture.
class TspSkinFrameObject : public TspActiveSkinObject {
 public:
  TspSkinFrameObject(TspSkinnedForm* form, const TspDataSkinObject* record, int frames, TFramesPlacement placement);
  void Draw(TCanvas* canvas, bool update) override;
  void SetFrame(int index);
  // The frame for `value` over the range: 1 for fewer than two frames, never past the last.
  int FrameOf(int value, int minValue, int maxValue) const;

  int countframes = 0;
  TFramesPlacement framesplacement = fpHorizontal;

 protected:
  int frameIndex_ = 1;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
};

// A gauge drawn as the frame its value selects; values outside the range are ignored.
class TspSkinFrameGaugeObject : public TspSkinFrameObject {
 public:
  TspSkinFrameGaugeObject(TspSkinnedForm* form, const TspDataSkinFrameGaugeObject* record);
  void Draw(TCanvas* canvas, bool update) override;
  void MouseEnter() override;
  void MouseLeave() override;
  int CalcFrame() const { return FrameOf(FGaugeValue, MinValue(), MaxValue()); }
  void SimplySetValue(int value);
  void SetValue(int value);

  int FGaugeValue = 0;

 private:
  const TspDataSkinFrameGaugeObject& GaugeRecord() const { return RecordAs<TspDataSkinFrameGaugeObject>(); }
  int MinValue() const { return GaugeRecord().minvalue; }
  int MaxValue() const { return GaugeRecord().maxvalue; }
};

// A knob (round) or slider regulator turned by dragging; one step per frame of the strip.
class TspSkinFrameRegulatorObject : public TspSkinFrameObject {
 public:
  TspSkinFrameRegulatorObject(TspSkinnedForm* form, const TspDataSkinFrameRegulatorObject* record);
  void Draw(TCanvas* canvas, bool update) override;
  void MouseDown(int x, int y, TMouseButton button) override;
  void MouseUp(int x, int y, TMouseButton button) override;
  void MouseMove(int x, int y) override;

  // Where a point lies around the knob's centre, in degrees: 0 straight down, growing clockwise on
  // screen (left 90, up 180, right 270); -1 at the exact centre, where there is no angle.
  int GetRoundValue(int x, int y) const;
  void CalcRoundValue();
  void CalcValue();
  int CalcFrame() const { return FrameOf(FRegulatorValue, MinValue(), MaxValue()); }
  void SimplySetValue(int value);
  void SetValue(int value);

  int FValueStep = 1;
  bool FDragActive = false;
  int FPressPos = 0;
  int FCurrentPos = 0;
  int FDragValue = 0;
  int FPrevPos = 0;
  int FRegulatorValue = 0;
  TRegulatorKind Kind() const { return RegulatorRecord().kind; }

 private:
  // The drag distance of one step: pixels for a slider, degrees for a knob.
  int pixelStep_ = 1;
  const TspDataSkinFrameRegulatorObject& RegulatorRecord() const {
    return RecordAs<TspDataSkinFrameRegulatorObject>();
  }
  int MinValue() const { return RegulatorRecord().minvalue; }
  int MaxValue() const { return RegulatorRecord().maxvalue; }
  // The drag position of a form point: degrees for a knob, pixels otherwise (up counts up).
  int PositionOf(int x, int y) const;
  void Step(bool up);
};
