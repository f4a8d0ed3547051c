// TExLabel (3-D and shadow text, flat and curved rotation, frames, fly-by, blinking), the link
// label TExURLLabel, and the one blink list with its timer that every label of the process shares.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ex/ExCommon.h"
#include "vcl/Forward.h"
#include "vcl/StdCtrls.h"

enum TTextStyle { tsNormal, tsRaised, tsRecessed, tsShadow };
enum TRotation { roNone, roFlat, roCurve };
enum TCenterPoint {
  cpUpperLeft, cpUpperCenter, cpUpperRight, cpLeftCenter, cpCenter, cpRightCenter, cpLowerLeft, cpLowerCenter,
  cpLowerRight
};

// A caption in one of the text styles, as the labels and the Ex buttons draw it: the copies
// behind it (raised, recessed or shadowed), then the text itself; disabled, the engraved look.
struct TStyledCaption {
  TTextStyle style = tsNormal;
  bool lightTextStyle = false;
  TColor highlight = clBtnHighlight;
  TColor shadow = clBtnShadow;
  TPoint shadowOffset{2, 2};  // the tsShadow copy
  TPoint textOffset{0, 0};    // the text itself, enabled
  TColor text = clWindowText;
  bool enabled = true;
};
// `copy` draws the caption moved by (dx, dy) in `color`; it is called once per copy, back to front.
using TCaptionCopy = std::function<void(int dx, int dy, TColor color)>;
void PaintStyledCaption(const TStyledCaption& caption, const TCaptionCopy& copy);

// The cursor slot of the link labels' hand cursor.
inline constexpr TCursor crExHandCursor = 26000;

// Every label registers here, blinking or not. One timer drives all of them in step: phase 1 lasts
// the on interval, phase 0 the off interval; the intervals are one pair for the whole process. The
// timer runs only while a registered control blinks (answers CM_BLINKQUERY with 1).
class TExBlinkingControlsList {
 public:
  TExBlinkingControlsList();
  ~TExBlinkingControlsList();
  TExBlinkingControlsList(const TExBlinkingControlsList&) = delete;
  TExBlinkingControlsList& operator=(const TExBlinkingControlsList&) = delete;

  void Add(TControl* control);
  void Remove(TControl* control);
  int Count() const { return int(controls_.size()); }
  std::uint8_t Phase() const { return phase_; }
  std::uint16_t IntervalOff() const { return intervalOff_; }
  std::uint16_t IntervalOn() const { return intervalOn_; }
  // Takes effect at the timer's next tick: the one under way keeps its interval.
  void SetIntervalOff(std::uint16_t value) { intervalOff_ = value; }
  void SetIntervalOn(std::uint16_t value) { intervalOn_ = value; }
  TTimer* Timer() const { return timer_.get(); }
  // A registered control started or stopped blinking: starts the timer, or stops it when none blinks.
  void BlinkingChanged();

 private:
  bool AnyBlinks() const;
  void TimerTick(TObject* sender);

  std::uint8_t phase_ = 1;
  std::vector<TControl*> controls_;
  std::unique_ptr<TTimer> timer_;
  std::uint16_t intervalOff_ = 500;
  std::uint16_t intervalOn_ = 500;
};

// The one list of the process (null while no label exists).
extern TExBlinkingControlsList* BlinkingControls;
// Frees the list with its timer once no control is registered.
void ReleaseBlinkListIfEmpty();

class TExLabel : public TLabel, public TExBorderSettings {
 public:
  explicit TExLabel(TComponent* owner);
  ~TExLabel() override;

  int Angle() const { return angle_; }
  void SetAngle(int value);
  bool Blinking() const { return blinking_; }
  void SetBlinking(bool value);
  TColor BlinkColor() const { return blinkColor_; }
  void SetBlinkColor(TColor value);
  std::uint16_t BlinkIntervalOff() const;
  void SetBlinkIntervalOff(std::uint16_t value);
  std::uint16_t BlinkIntervalOn() const;
  void SetBlinkIntervalOn(std::uint16_t value);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int value);
  void SetBorderColor(TColor value);
  void SetBorderInner(TFrameStyle value);
  void SetBorderOuter(TFrameStyle value);
  void SetBorderSides(TSides value);
  void SetBorderHighlight(TColor value);
  void SetBorderShadow(TColor value);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int value);
  void SetFlatColor(TColor value);
  TCenterPoint CenterPoint() const { return centerPoint_; }
  void SetCenterPoint(TCenterPoint value);
  TColor FlyByColor() const { return flyByColor_; }
  void SetFlyByColor(TColor value);
  bool FlyByEnabled() const { return flyByEnabled_; }
  void SetFlyByEnabled(bool value);
  bool LightTextStyle() const { return lightTextStyle_; }
  void SetLightTextStyle(bool value);
  TRotation Rotation() const { return rotation_; }
  void SetRotation(TRotation value);
  TTextStyle TextStyle() const { return textStyle_; }
  void SetTextStyle(TTextStyle value);
  TColor HighlightColor() const { return highlightColor_; }
  void SetHighlightColor(TColor value);
  TColor ShadowColor() const { return shadowColor_; }
  void SetShadowColor(TColor value);
  int ShadowDepth() const { return shadowDepth_; }
  void SetShadowDepth(int value);
  // The colour the main copy of the text is drawn in now (the normal one, or BlinkColor).
  TColor CurrentTextColor() const { return textColor_; }

  void AdjustBounds() override;
  void Dispatch(TMessage& message) override;
  void DefineProperties(TFiler& filer) override;

 protected:
  void Loaded() override;
  void Paint() override;
  virtual void BlinkPhaseChanged(std::uint8_t phase);
  virtual void GrowAutoSizeRect(TRect& rect);
  virtual TRect ShrinkToTextArea(TRect rect, TBorderBand band);
  virtual void MouseEnter();
  virtual void MouseLeave();

 private:
  bool Loading() const { return ComponentState().Contains(csLoading); }
  TExFrames Frames() const;
  TStyledCaption StyledCaption() const;
  TPoint PivotPoint();
  void PaintStraightText();
  void PaintCurvedText();
  // Draws one copy of the text with DrawText into `rect`.
  void DrawCopy(const std::string& text, TRect rect, UINT flags, TColor color);

  int angle_ = 0;
  bool blinking_ = false;
  TColor blinkColor_ = clHighlight;
  int bevelWidth_ = 1;
  int borderWidth_ = 0;
  TCenterPoint centerPoint_ = cpCenter;
  TColor flyByColor_ = clHighlight;
  bool flyByEnabled_ = false;
  bool lightTextStyle_ = false;
  TRotation rotation_ = roNone;
  TColor highlightColor_ = clBtnHighlight;
  TColor shadowColor_ = clBtnShadow;
  int shadowDepth_ = 2;
  TTextStyle textStyle_ = tsNormal;
  TColor normalColor_;
  TColor savedFontColor_ = clWindowText;
  TColor textColor_;
};

// A link: a click opens URL, or the caption when URL is empty, through the launcher service and
// marks the link visited.
class TExURLLabel : public TExLabel {
 public:
  explicit TExURLLabel(TComponent* owner);

  const std::string& URL() const { return url_; }
  void SetURL(const std::string& value) { url_ = value; }
  bool Visited() const { return visited_; }
  void SetVisited(bool value);
  TColor UnvisitedColor() const { return unvisitedColor_; }
  void SetUnvisitedColor(TColor value);
  TColor VisitedColor() const { return visitedColor_; }
  void SetVisitedColor(TColor value);

  void Click() override;

 protected:
  virtual void UpdateLinkColor();

 private:
  std::string url_;
  bool visited_ = false;
  TColor unvisitedColor_ = clHighlight;
  TColor visitedColor_ = clPurple;
};
