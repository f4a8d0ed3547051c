// The library's own scroll-bar-like controls: the arrow bar (buttons, track, handle, hover and
// the one auto-repeat timer), the range bar with a float position over a range of which a window
// shows, the gauge bar over an integer range, and the accessor that sets the look of one or two
// bars at once.
#pragma once

#include <functional>
#include <memory>

#include "vcl/Controls.h"
#include "vcl/Forward.h"

namespace Bmp32 {

enum TRBDirection { drLeft, drUp, drRight, drDown };
using TRBDirections = TSet<TRBDirection>;
enum TRBZone { zNone, zBtnPrev, zTrackPrev, zHandle, zTrackNext, zBtnNext };
enum TRBStyle { rbsDefault, rbsMac };
enum TRBBackgnd { bgPattern, bgSolid };

class TArrowBar : public TCustomControl {
 public:
  explicit TArrowBar(TComponent* owner);
  ~TArrowBar() override;

  TRBBackgnd Backgnd() const { return backgnd_; }
  void SetBackgnd(TRBBackgnd value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);
  // 0 sizes the buttons from the bar's thickness.
  int ButtonSize() const { return buttonSize_; }
  void SetButtonSize(int value);
  TColor HandleColor() const { return handleColor_; }
  void SetHandleColor(TColor value);
  TScrollBarKind Kind() const { return kind_; }
  void SetKind(TScrollBarKind value);
  bool ShowArrows() const { return showArrows_; }
  void SetShowArrows(bool value);
  bool ShowHandleGrip() const { return showHandleGrip_; }
  void SetShowHandleGrip(bool value);
  TRBStyle Style() const { return style_; }
  void SetStyle(TRBStyle value);

  // Geometry in client coordinates.
  int GetButtonSize();
  TRect GetTrackBoundary();
  TRBZone GetZone(int x, int y);
  TRect GetZoneRect(TRBZone zone);

  // The zone pressed with the left button, and the one under the mouse while none is down.
  TRBZone DragZone() const { return dragZone_; }
  TRBZone HotZone() const { return hotZone_; }

  TNotifyEvent OnChange;
  // Only for changes that come from the mouse or the repeat timer.
  TNotifyEvent OnUserChange;

 protected:
  enum class TimerMode { None, Delay, Repeat, Hover };

  virtual void DoChange();
  virtual void DoDrawButton(TRect r, TRBDirection direction, bool pushed, bool enabled, bool hot);
  virtual void DoDrawHandle(TRect r, bool horz, bool pushed, bool hot);
  virtual void DoDrawTrack(TRect r, TRBDirection direction, bool pushed, bool enabled, bool hot);
  virtual bool DrawEnabled();
  // Empty here; the working bars place their handle.
  virtual TRect GetHandleRect() { return TRect{0, 0, 0, 0}; }
  virtual void MouseLeft();
  // Delay turns into repeat, hover ends once the mouse is away; the bars step after it.
  virtual void TimerHandler(TObject* sender);
  virtual void DrawNCArea(HDC dc, HRGN region);

  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Dispatch(TMessage& message) override;

  bool Horizontal() const { return kind_ == sbHorizontal; }
  // The client length along the bar and the thickness across it.
  int ClientLength();
  int ClientThickness();
  // The mouse now, in client coordinates, kept inside the client area.
  TPoint ClampedCursor();
  // One step at once, another after 600 ms, then every 100 ms.
  void StartDragTracking();
  // Ends the repeat; the timer goes on checking for hover.
  void StopDragTracking();
  void StartHoverTracking(unsigned interval);
  void StopHoverTracking();
  TimerMode Mode() const { return timerMode_; }
  // The repeat step the drag zone asks for: `move(sign, page)` moves by one small step on the
  // buttons, by one page on the track while the handle has not passed the mouse, and answers
  // whether the position moved; a button step that cannot move ends the repeat.
  void RepeatStep(const std::function<bool(int sign, bool page)>& move);

  // Marks the position changes made while it lives as the user's (OnUserChange follows OnChange).
  class UserChange {
   public:
    explicit UserChange(TArrowBar& bar) : bar_(bar) { bar_.generateChange_ = true; }
    ~UserChange() { bar_.generateChange_ = false; }
    UserChange(const UserChange&) = delete;
    UserChange& operator=(const UserChange&) = delete;

   private:
    TArrowBar& bar_;
  };

  bool generateChange_ = false;
  TRBZone dragZone_ = zNone;
  TRBZone hotZone_ = zNone;
  TPoint pressPoint_{0, 0};
  float posBeforeDrag_ = 0;

 private:
  int BorderWidth() const { return borderStyle_ == bsSingle ? 1 : 0; }
  void DrawMacEdges(TRect& r, TRBDirection direction, bool enabled);
  void DrawArrow(const TRect& r, TRBDirection direction, TColor color);
  void DrawHandleGrip(const TRect& r, bool horz, bool pushed);
  void FillTrackPattern(const TRect& r, TColor color);

  TRBBackgnd backgnd_ = bgPattern;
  TBorderStyle borderStyle_ = bsSingle;
  int buttonSize_ = 0;
  TColor handleColor_ = clBtnShadow;
  TScrollBarKind kind_ = sbHorizontal;
  bool showArrows_ = true;
  bool showHandleGrip_ = true;
  TRBStyle style_ = rbsDefault;
  std::unique_ptr<TTimer> timer_;
  TimerMode timerMode_ = TimerMode::None;
};

using TRBIncrement = int;  // 1..32768

class TCustomRangeBar : public TArrowBar {
 public:
  explicit TCustomRangeBar(TComponent* owner);

  // Keeps the middle of the visible window in place when the range, the window or the size
  // changes; the image view turns it on for its bars.
  bool Centering() const { return centering_; }
  void SetCentering(bool value) { centering_ = value; }
  // Window when above 0, else the bar's length as last computed.
  int EffectiveWindow() const { return effectiveWindow_; }
  TRBIncrement Increment() const { return increment_; }
  // Kept within 1..32768.
  void SetIncrement(TRBIncrement value);
  float Position() const { return position_; }
  // Kept within 0..Range - the effective window; OnChange when the stored value moved.
  void SetPosition(float value);
  int Range() const { return range_; }
  void SetRange(int value) { SetParams(value, window_); }
  int Window() const { return window_; }
  void SetWindow(int value) { SetParams(range_, value); }
  // Both clamped to 0 and above; re-centres when centring is on; fires no event.
  void SetParams(int newRange, int newWindow);

 protected:
  bool DrawEnabled() override;
  TRect GetHandleRect() override;
  void TimerHandler(TObject* sender) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
  void Resize() override;

 private:
  void UpdateEffectiveWindow();
  void Recentre(int oldWindow, int oldRange);
  void AdjustPosition();
  // A step by the mouse or the timer; false when the position stayed.
  bool UserMove(float value);

  bool centering_ = false;
  int effectiveWindow_ = 0;
  TRBIncrement increment_ = 8;
  float position_ = 0;
  int range_ = 0;
  int window_ = 0;
};

class TRangeBar : public TCustomRangeBar {
 public:
  using TCustomRangeBar::TCustomRangeBar;
};

class TCustomGaugeBar : public TArrowBar {
 public:
  explicit TCustomGaugeBar(TComponent* owner);

  // 0: a square handle as thick as the bar.
  int HandleSize() const { return handleSize_; }
  void SetHandleSize(int value);
  int LargeChange() const { return largeChange_; }
  void SetLargeChange(int value) { largeChange_ = value < 1 ? 1 : value; }
  int SmallChange() const { return smallChange_; }
  void SetSmallChange(int value) { smallChange_ = value < 1 ? 1 : value; }
  // Outside loading Min stays below Max: a write that would cross moves to one unit short.
  int Max() const { return max_; }
  void SetMax(int value);
  int Min() const { return min_; }
  void SetMin(int value);
  int Position() const { return position_; }
  // Clamped into Min..Max.
  void SetPosition(int value);

 protected:
  TRect GetHandleRect() override;
  void TimerHandler(TObject* sender) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;

 private:
  // The handle's length and the track length it travels over.
  void HandleMetrics(int& trackLength, int& handleLength);
  bool UserMove(int value);

  int handleSize_ = 0;
  int largeChange_ = 1;
  int max_ = 100;
  int min_ = 0;
  int position_ = 0;
  int smallChange_ = 1;
};

class TGaugeBar : public TCustomGaugeBar {
 public:
  using TCustomGaugeBar::TCustomGaugeBar;
};

// Reads the look from the master bar and writes it to the master and, when there is one, the slave.
class TArrowBarAccess : public TPersistent {
 public:
  TArrowBarAccess() = default;
  TArrowBarAccess(TArrowBar* master, TArrowBar* slave) : master_(master), slave_(slave) {}

  TArrowBar* Master() const { return master_; }
  void SetMaster(TArrowBar* value) { master_ = value; }
  TArrowBar* Slave() const { return slave_; }
  void SetSlave(TArrowBar* value) { slave_ = value; }
  void Assign(const TPersistent* source) override;

  TColor Color() const { return master_ ? master_->Color() : clScrollBar; }
  void SetColor(TColor value);
  TRBBackgnd Backgnd() const { return master_ ? master_->Backgnd() : bgPattern; }
  void SetBackgnd(TRBBackgnd value);
  int ButtonSize() const { return master_ ? master_->ButtonSize() : 0; }
  void SetButtonSize(int value);
  TColor HandleColor() const { return master_ ? master_->HandleColor() : clBtnShadow; }
  void SetHandleColor(TColor value);
  bool ShowArrows() const { return master_ ? master_->ShowArrows() : true; }
  void SetShowArrows(bool value);
  bool ShowHandleGrip() const { return master_ ? master_->ShowHandleGrip() : true; }
  void SetShowHandleGrip(bool value);
  TRBStyle Style() const { return master_ ? master_->Style() : rbsDefault; }
  void SetStyle(TRBStyle value);

 private:
  template <typename Set>
  void Both(Set set) {
    if (master_) set(master_);
    if (slave_) set(slave_);
  }

  TArrowBar* master_ = nullptr;
  TArrowBar* slave_ = nullptr;
};

}  // namespace Bmp32
