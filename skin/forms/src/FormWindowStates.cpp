// TspFormWindowStates: the bookkeeping of a skinned form's window states and roll-up.
#include "skin/forms/FormWindowStates.h"

#include "skin/data/Geometry.h"

// Remembers what a form needs to get back from being maximized, minimized or rolled up: its normal
// bounds, the roll-up flags and the controls hidden meanwhile. The bounds are recorded once and
// hold until they are forgotten, and hidden controls are listed until they are shown again.
bool TspFormWindowStates::LeaveMaximized(TWindowState old) {
  const bool rolledUpWhileMaximized = old == wsMaximized && rolledUp_ && !rolledUpBeforeMaximize_;
  rolledUpBeforeMaximize_ = false;
  return rolledUpWhileMaximized;
}

void TspFormWindowStates::RememberRestoreBounds(const TRect& current) {
  // The first bounds win: a later call, perhaps with the form already maximized, must not replace
  // them.
  if (SPUtils::IsNullRect(restoreBounds_)) restoreBounds_ = current;
}

TRect TspFormWindowStates::NormalBounds(const TRect& current) const {
  return SPUtils::IsNullRect(restoreBounds_) ? current : restoreBounds_;
}

void TspFormWindowStates::ForgetRestoreBounds() { restoreBounds_ = SPUtils::NullRect(); }

// Answers with the pending flag and clears it, so a second call gives false.
bool TspFormWindowStates::TakeFirstPlacement() {
  const bool pending = firstPlacement_;
  firstPlacement_ = false;
  return pending;
}

bool TspFormWindowStates::CanRollUp(bool value) const {
  // A form rolled up before it was maximized can't change its roll-up until it leaves that state.
  if (rolledUp_ && state_ == wsMaximized && !rolledUpMaximized_) return false;
  if (state_ == wsMinimized) return false;
  // Rolling up twice would record the rolled-up height as the one to come back to.
  return value != rolledUp_;
}

void TspFormWindowStates::SetRolledUp(bool value) {
  if (state_ == wsMaximized) rolledUpMaximized_ = value;
  rolledUp_ = value;
}

void TspFormWindowStates::DropRollUp() {
  rolledUp_ = false;
  rolledUpMaximized_ = false;
}

void TspFormWindowStates::HideControls(TWinControl& form) {
  // A second call while controls are hidden keeps the first list.
  if (!hiddenControls_.empty()) return;
  for (int i = 0; i < form.ControlCount(); ++i)
    if (TControl* control = form.Controls(i); control->Visible()) {
      control->Hide();
      hiddenControls_.push_back(control);
    }
}

void TspFormWindowStates::ShowHiddenControls(TWinControl& form) {
  // A control may have been destroyed since it was hidden, so its pointer is just compared until
  // the form still lists it as a child.
  for (TControl* control : hiddenControls_)
    for (int i = 0; i < form.ControlCount(); ++i)
      if (form.Controls(i) == control) {
        control->Show();
        break;
      }
  hiddenControls_.clear();
}
