// The pair of step buttons that the up/down and the spin edit share: hot tracking under a held
// press, the repeat on the control's timer, the ends of a press without a release, and the faces.
#pragma once

#include <utility>

#include "skin/controls/HeldPress.h"
#include "skin/data/Forward.h"
#include "skin/draw/StylePainter.h"
#include "vcl/Controls.h"
#include "vcl/Forward.h"

class TspDataSkinButtonControl;

namespace SkinBoxCtrls {

struct TspStepButton {
  TRect rect{};
  bool hot = false;
  bool pressed = false;
};

// Where a point on a button's right or bottom edge belongs.
enum class TspStepEdges { Inclusive, RightBottomOutside };
// Whether a button that becomes hot takes the hot flag from the other one.
enum class TspStepHot { Shared, Exclusive };

class TspStepButtons {
 public:
  static constexpr int kUp = 0;
  static constexpr int kDown = 1;

  TspStepButtons(TWinControl& control, TspStepEdges edges, TspStepHot hot);
  TspStepButtons(const TspStepButtons&) = delete;
  TspStepButtons& operator=(const TspStepButtons&) = delete;
  ~TspStepButtons() { repeat_.Kill(); }

  TspStepButton& operator[](int i) { return buttons_[i]; }
  const TspStepButton& operator[](int i) const { return buttons_[i]; }
  int Hot() const { return hot_; }
  int Pressed() const { return pressed_; }
  bool Repeating() const { return repeat_.Running(); }

  // Follows the pointer; while a button is held the other one never becomes hot.
  void Track(int x, int y);
  // A press at (x, y): the button under it is held. Without `repeats` no timer runs.
  void Press(int x, int y, bool repeats);
  // Ends the held press: answers the button released, or -1; its hot flag says whether the
  // pointer is still over it.
  int Release();
  // Hot button and previous hot button forgotten, the flags kept.
  void ForgetHot() { hot_ = previousHot_ = -1; }
  // The pointer left the control: no button is hot, with a repaint when one was.
  void LeaveControl();
  // Runs the control's window procedure `wndProc`, telling its own release from another window
  // taking the mouse.
  template <class F>
  void WndProc(const TMessage& message, F&& wndProc) {
    press_.WndProc(message, std::forward<F>(wndProc));
  }
  // Run from the control's Dispatch after its own cases: a repeat tick makes `step(+1 or -1)`, and
  // the messages that end a press without a release end it (no step, no event); `inherited` runs
  // first for both. False for any other message.
  template <class F, class S>
  bool Dispatch(const TMessage& message, F&& inherited, S&& step) {
    if (message.Msg == WM_TIMER) {
      inherited();
      if (const int direction = Tick(message)) step(direction);
      return true;
    }
    return press_.DispatchEnd(message, &control_, std::forward<F>(inherited), [this] { Cancel(); });
  }

  // The built-in face of button i with its arrow.
  void DrawPlain(TCanvas* canvas, int i, StylePainter::TspArrowDirection arrow) const;
  // The skinned face of button i: hot, the active source; pressed and hot, the pressed source, or
  // the active one when that is empty; copied from `picture`. The normal face is the control's.
  void DrawSkinned(TCanvas* canvas, int i, const TRect& activeSource, const TRect& pressedSource,
                   TBitmap* picture) const;
  // Button i at its own size from a button record; without the record a black area.
  void DrawResized(TCanvas* canvas, int i, StylePainter::TspArrowDirection arrow, TspSkinData* skin,
                   const TspDataSkinButtonControl* record) const;

 private:
  // Answers the step a repeat tick makes: +1 up, -1 down, 0 none (also for a foreign message).
  int Tick(const TMessage& message);
  void Enter(int i);
  void Leave(int i);
  void StopRepeat();
  void Cancel();

  TWinControl& control_;
  TspStepEdges edges_;
  TspStepHot hotRule_;
  TspStepButton buttons_[2];
  int previousHot_ = -1;
  int hot_ = -1;
  int pressed_ = -1;
  bool repeats_ = false;
  // 0 none, 1 step down, 2 step up.
  int repeatMode_ = 0;
  bool firstTick_ = false;
  SkinControls::TspRepeatTimer repeat_{control_};
  SkinControls::TspPressWatch press_;
};

}  // namespace SkinBoxCtrls
