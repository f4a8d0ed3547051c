// The scrolling that the skinned tool bar and scroll panel share: the children scrolled along one
// axis by two 12-pixel arrows in the non-client area (a click, a repeat while held, or hovering),
// the range taken from the visible children, and the content following the control's growth.
#pragma once

#include <functional>

#include "vcl/Controls.h"
#include "win32/Types.h"

class TspSkinData;
class TspDataSkinButtonControl;

namespace SkinControls {

class TspScrollArrows {
 public:
  // The hit codes of the first (left or top) and the second arrow.
  static constexpr LRESULT kFirstArrowHit = 119;
  static constexpr LRESULT kSecondArrowHit = 120;
  static constexpr int kArrowSize = 12;
  // The repeat and hover timer on the control's window.
  static constexpr UINT_PTR kTimerId = 1;

  struct Arrow {
    TRect Rect{};  // window coordinates
    bool Hot = false;
    bool Down = false;
    bool Visible = false;
  };

  // `moveContent(d)` moves the children by d along the axis (positive: toward the start) and
  // repaints what needs it.
  TspScrollArrows(TWinControl& control, std::function<void(int)> moveContent);
  ~TspScrollArrows();

  bool Vertical = false;
  bool HotScroll = false;
  int ScrollOffset() const { return scrollOffset_; }
  // Pixels per step, 0 for one client width; negative values are ignored.
  void SetScrollOffset(int value);
  int ScrollTimerInterval() const { return timerInterval_; }
  // Values not above 0 are ignored.
  void SetScrollTimerInterval(int value);

  // How far the content is scrolled, and its state at the last range computation.
  int Position = 0;
  int AppliedPosition = 0;
  int Range = 0;
  int Page = 0;
  int WidthGrowth = 0;
  int HeightGrowth = 0;
  // 0 none, 1 backward, 2 forward.
  int TimerDirection = 0;
  Arrow First, Second;

  bool ArrowsVisible() const { return First.Visible; }
  // Records how much a new size widened (heightened) the control.
  void NoteResize(int oldWidth, int oldHeight, int newWidth, int newHeight);
  // The range from the visible children: shows the arrows when the content overflows, hides them
  // and brings the content back to the origin when it fits.
  void ComputeRange();
  // One step backward or forward.
  void Step(bool forward);
  // Forgets the scroll state and hides the arrows, leaving the children where they are.
  void Reset();
  // The arrows' places for the control's current size.
  void LayoutArrows();

  // Takes the arrows' room from the proposed client rectangle.
  void CalcClient(RECT& r) const;
  // The same for the rectangle a WM_NCCALCSIZE proposes.
  void CalcClient(const TMessage& ncCalcSize) const;
  // The visible arrows into `dc` (window coordinates).
  void Paint(HDC dc);
  // The visible arrows into the control's window.
  void PaintInWindow();
  // Which arrow lies under a screen point: 119, 120 or 0.
  LRESULT HitTest(POINT screen) const;
  // The pointer left the control.
  void MouseLeave();
  void StopTimer();

  // Run first in the control's window procedure; `active` while the arrows work (a tool bar that
  // cannot scroll has none). Answers the hit test over an arrow at run time and the repeat timer
  // after `inherited`, true then; WM_SETCURSOR over an arrow asks for the client's normal pointer,
  // and the arrows follow the pointer and button messages, false then: the control's handling goes
  // on.
  bool WndProc(TMessage& message, bool active, const std::function<void()>& inherited);
  // Run from the control's Dispatch: the arrows' room and paint in the non-client area, their
  // places at a resize, the pointer leaving and the timer's end with the window. `refresh` reads
  // the control's skin again before the arrows are measured or painted; `inherited` is the
  // control's inherited handling, run where the message goes on to it. False for other messages.
  bool Dispatch(TMessage& message, bool active, const std::function<void()>& refresh,
                const std::function<void()>& inherited);

  // Reads the arrows' look: the "resizebutton" button record of `skin` (none for null); a record
  // of another class or without a picture draws the built-in arrows.
  void LoadLook(const TspSkinData* skin);

 private:
  // Answers WM_NCHITTEST over an arrow (true: handled), and WM_SETCURSOR over one asks for the
  // client's normal pointer.
  bool HandleHit(TMessage& message) const;
  // The pointer and button messages of the arrows (non-client ones, WM_MOUSEMOVE and WM_TIMER).
  void HandleMouse(const TMessage& message);
  void SetArrowsVisible(bool value);
  void StartTimer(int direction);
  void RepaintArrows();
  void DrawArrow(TCanvas* canvas, const Arrow& arrow, int kind);
  int Extent() const;
  int ClientExtent() const;

  TWinControl& control_;
  std::function<void(int)> moveContent_;
  int scrollOffset_ = 0;
  int timerInterval_ = 50;
  bool computing_ = false;
  bool timerRunning_ = false;
  const TspSkinData* skin_ = nullptr;
  const TspDataSkinButtonControl* look_ = nullptr;
};

}  // namespace SkinControls
