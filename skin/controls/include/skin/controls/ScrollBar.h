// The skinned scroll bar: two arrow buttons, a track and a thumb over an integer range, stepping
// and paging with a repeat on a window timer of the one clock, drawn from a scroll-bar record or
// flat. The skinned lists, memos and views drive it through SetRange and its events.
#pragma once

#include <functional>
#include <string>

#include "skin/controls/HeldPress.h"
#include "skin/controls/ThumbTravel.h"
#include "skin/controls/ValueBar.h"

class TspDataSkinScrollBarControl;

// A request to scroll what a bar stands for: SB_LINEUP, SB_LINEDOWN, SB_PAGEUP or SB_PAGEDOWN,
// UP towards Min.
using TspScrollStepEvent = std::function<void(TObject* Sender, WORD ScrollCode)>;

class TspSkinScrollBar : public TspSkinValueBar {
 public:
  // The parts, in hit-test order.
  static constexpr int kThumb = 0;
  static constexpr int kUpButton = 1;
  static constexpr int kDownButton = 2;

  explicit TspSkinScrollBar(TComponent* owner);
  ~TspSkinScrollBar() override;

  TScrollBarKind Kind() const { return kind_; }
  void SetKind(TScrollBarKind value);
  int Min() const { return min_; }
  // Raises Position to the new Min; no event.
  void SetMin(int value);
  int Max() const { return max_; }
  // Clamps Position to the new range as SetPosition does; no event.
  void SetMax(int value);
  int Position() const { return position_; }
  // Clamps (below Min gives Min, then at most Max, or Max - PageSize + 1 with a page) and fires
  // OnChange when the result differs.
  void SetPosition(int value);
  // The same clamping and store without OnChange.
  void SimplySetPosition(int value);
  // 0 gives a thumb of fixed size.
  int PageSize() const { return pageSize_; }
  // Kept only when PageSize + Position <= Max - Min + 1.
  void SetPageSize(int value);
  int SmallChange() const { return smallChange_; }
  void SetSmallChange(int value);
  int LargeChange() const { return largeChange_; }
  void SetLargeChange(int value);
  // Stores the range and page and the clamped position at once; no event.
  void SetRange(int min, int max, int position, int pageSize);

  // Set where a bar of the other direction meets this one at a corner: the bar then draws from
  // BothSkinDataName's record (or, in the built-in look, leaves BothMarkerWidth free at its end).
  bool Both() const { return both_; }
  void SetBoth(bool value);
  int BothMarkerWidth() const { return bothMarkerWidth_; }
  void SetBothMarkerWidth(int value);
  std::string BothSkinDataName = "bothhscrollbar";

  // Replace the steps of the arrow buttons: Position is then left to the handler.
  TNotifyEvent OnUpButtonClick;
  TNotifyEvent OnDownButtonClick;
  TNotifyEvent OnChange;
  // The left button was released after pressing the thumb.
  TNotifyEvent OnLastChange;
  TNotifyEvent OnPageUp;
  TNotifyEvent OnPageDown;
  // Set by the control that the bar scrolls: the arrows, the track, the arrow keys and the wheel
  // then ask it for a line or a page instead of moving Position by SmallChange or LargeChange, so
  // that a line and a page are the control's own (a row, a few characters, a view's width); it
  // brings the bar back in step. An arrow's OnUpButtonClick or OnDownButtonClick still comes first.
  TspScrollStepEvent OnStep;

  // The layout of the last paint, press or size.
  TRect PartRect(int part) const { return parts_[part].rect; }
  bool PartHot(int part) const { return parts_[part].hot; }
  bool PartPressed(int part) const { return parts_[part].pressed; }
  TRect TrackRect() const { return track_; }
  bool Dragging() const { return travel_.Dragging(); }
  // The repeat timer runs (paused while the pointer is off the held button).
  bool Repeating() const { return repeat_.Running(); }
  // Lays the parts out for the current size, range and skin.
  void CalcRects();

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  void GetSkinData() override;
  void CalcSize(int& W, int& H) override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void Notification(TComponent* component, TOperation operation) override;
  void CancelPress() override;
  void WheelTurned(bool away) override;

 private:
  struct Part {
    TRect rect{};
    bool hot = false;
    bool pressed = false;
  };

  bool Horizontal() const { return kind_ == sbHorizontal; }
  int Clamped(int value) const;
  int CalcValue(int offset);
  void TestActive(int x, int y);
  void ButtonDown(int part);
  void ButtonUp(int part);
  void ButtonEnter(int part);
  void ButtonLeave(int part);
  void StopTimer();
  void StartScroll();
  void RepeatTick();
  bool BeforeThumb(int x, int y) const;
  bool BeyondThumb(int x, int y) const;
  void StepUp();
  void StepDown();
  // Asks OnStep for `code`, or moves Position by `delta` without one.
  void Step(WORD code, int delta);
  void PageUp();
  void PageDown();
  void DrawDefaultPart(TCanvas* canvas, int part);
  void DrawSkinArrow(TCanvas* canvas, int part);
  void DrawSkinThumb(TBitmap* face);

  TScrollBarKind kind_ = sbHorizontal;
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int pageSize_ = 0;
  int smallChange_ = 1;
  int largeChange_ = 1;
  bool both_ = false;
  int bothMarkerWidth_ = 0;
  // The record name in force before Both was switched on.
  std::string savedSkinDataName_;

  Part parts_[3];
  TRect track_{};
  // The thumb's centre along the track, and its drag.
  SkinControls::TspThumbTravel travel_;
  bool firstTick_ = false;
  TPoint lastMouse_{};
  bool mouseHeld_ = false;
  // 0 none, 1 step down, 2 step up, 3 page towards Min, 4 page towards Max.
  int repeatMode_ = 0;
  SkinControls::TspRepeatTimer repeat_{*this};
  int hot_ = -1;
  int previousHot_ = -1;
  int pressed_ = -1;
  // The scroll-bar record in use, or null; owned by the skin.
  const TspDataSkinScrollBarControl* record_ = nullptr;
};
