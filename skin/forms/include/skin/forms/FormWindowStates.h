// TspFormWindowStates: a skinned form's own window state and roll-up, apart from the platform's:
// the bounds to come back to, the first placement still owed, and the controls a roll-up hid.
#pragma once

#include <vector>

#include "vcl/Forms.h"

class TspFormWindowStates {
 public:
  TWindowState State() const { return state_; }
  void SetState(TWindowState value) { state_ = value; }
  bool IsMaximized() const { return state_ == wsMaximized; }
  bool IsMinimized() const { return state_ == wsMinimized; }

  // Maximizing remembers whether the form was rolled up already; coming back to normal from the
  // maximized state answers whether the roll-up came while maximized, and so ends with it.
  void EnterMaximized() { rolledUpBeforeMaximize_ = rolledUp_; }
  bool LeaveMaximized(TWindowState old);

  // The bounds to return to; the null rectangle when none are recorded.
  TRect RestoreBounds() const { return restoreBounds_; }
  // The first minimize or maximize out of the normal state records where the form was.
  void RememberRestoreBounds(const TRect& current);
  // Where the normal state goes: the recorded bounds, or `current` when none are.
  TRect NormalBounds(const TRect& current) const;
  void ForgetRestoreBounds();

  // True once: the first placement is owed until it is taken.
  bool FirstPlacementPending() const { return firstPlacement_; }
  bool TakeFirstPlacement();

  bool RolledUp() const { return rolledUp_; }
  // Restore from the system menu rolls down (not restores) a form rolled up while maximized, or
  // rolled up in the normal state.
  bool RestoreRollsDown() const { return rolledUpMaximized_ || (rolledUp_ && state_ == wsNormal); }
  // Whether the roll-up may change to `value`: not while minimized, not to the state it has, and
  // not for a maximized form rolled up before it was maximized.
  bool CanRollUp(bool value) const;
  void SetRolledUp(bool value);
  // The normal state ends a roll-up made while maximized.
  void ForgetRolledUpMaximized() { rolledUpMaximized_ = false; }
  // A skin without a rolled-up look: the form is not rolled up, maximized or not.
  void DropRollUp();
  // The height to roll down to; 0 while none was recorded.
  int RollUpRestoreHeight() const { return rollUpRestoreHeight_; }
  void SetRollUpRestoreHeight(int value) { rollUpRestoreHeight_ = value; }
  // Rolling up hides the form's visible controls, once; rolling down shows those that are still
  // the form's (one freed meanwhile is not touched).
  void HideControls(TWinControl& form);
  void ShowHiddenControls(TWinControl& form);

 private:
  TWindowState state_ = wsNormal;
  TRect restoreBounds_{};
  bool firstPlacement_ = true;
  bool rolledUp_ = false;
  int rollUpRestoreHeight_ = 0;
  bool rolledUpMaximized_ = false;
  bool rolledUpBeforeMaximize_ = false;
  std::vector<TControl*> hiddenControls_;
};
