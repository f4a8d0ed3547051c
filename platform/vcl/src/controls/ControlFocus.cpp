// Focus: CanFocus, SetFocus, tab order and its walk, the parent form, and the form's focus
// bookkeeping (CM_EXIT and CM_ENTER along the chain, CM_FOCUSCHANGED) with Tab and arrow keys.
#include <algorithm>

#include "ControlsInternal.h"
#include "win32/Input.h"

using namespace controls_internal;

namespace {

// CM_EXIT up from the old control to the first parent holding the new one, then CM_ENTER down
// from there to the new control.
void ExitAndEnter(TWinControl* from, TWinControl* to) {
  // From an edit in panel A to an edit in panel B of one form, CM_EXIT goes to the first edit and
  // to A; the loop stops at the form, which holds both. CM_ENTER then goes to B and to the second
  // edit. The form gets neither.
  TWinControl* current = from;
  while (current && current != to && !current->ContainsControl(to)) {
    current->Perform(CM_EXIT, 0, 0);
    current = current->Parent();
  }
  // The parents can be walked only upwards, but containers must be entered from the outside in, so
  // the chain is collected first and sent in reverse.
  std::vector<TWinControl*> chain;
  for (TWinControl* control = to; control && control != current; control = control->Parent()) {
    chain.push_back(control);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Perform(CM_ENTER, 0, 0);
}

}  // namespace

// Only the topmost parent counts: a form placed inside another control is passed over for whatever
// is at the top. The result is null when that is no form, or when control is null.
TCustomForm* GetParentForm(TControl* control) {
  while (control && control->Parent()) control = control->Parent();
  return dynamic_cast<TCustomForm*>(control);
}

TCustomForm* ValidParentForm(TControl* control) {
  TCustomForm* form = GetParentForm(control);
  if (!form) {
    throw EInvalidOperation("Control '" + (control ? control->Name() : std::string()) + "' has no parent form");
  }
  return form;
}

bool TWinControl::CanFocus() {
  TCustomForm* form = GetParentForm(this);
  for (TControl* control = this; control; control = control->Parent()) {
    // The form itself is tested before the loop ends, so no control on a hidden or disabled form
    // can take the focus.
    if (!control->Visible() || !control->Enabled()) return false;
    if (control == form) break;
  }
  return true;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  // Going through the form keeps its active control in step with the real focus. The form itself,
  // and controls without one, set the focus directly.
  if (TCustomForm* form = GetParentForm(this); form && form != this) {
    form->FocusControl(this);
    return;
  }
  ::SetFocus(Handle());
}

// The handle test matters: without a window handle_ is null, and so is GetFocus() when no window
// of the thread has the focus, so the two would compare equal.
bool TWinControl::Focused() { return handle_ && GetFocus() == handle_; }

void TWinControl::SetTabStop(bool value) {
  if (value == tabStop_) return;
  tabStop_ = value;
  if (handle_) {
    LONG style = GetWindowLong(handle_, GWL_STYLE);
    SetWindowLong(handle_, GWL_STYLE, value ? (style | LONG(WS_TABSTOP)) : (style & ~LONG(WS_TABSTOP)));
  }
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

TTabOrder TWinControl::TabOrder() const {
  if (!parent_) return -1;
  auto& list = parent_->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : TTabOrder(it - list.begin());
}

void TWinControl::SetTabOrder(TTabOrder value) {
  if (!parent_) return;
  auto& list = parent_->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The control is already out of the list, so its new size is the last valid place. In [a, b, c],
  // moving a to 2 gives [b, c, a]; 5 or -1 also puts it at the end.
  if (value < 0 || value >= int(list.size()) + 1) value = int(list.size());
  list.insert(list.begin() + value, this);
}

void TWinControl::InsertTabOrder(TWinControl* control) { tabList_.push_back(control); }

void TWinControl::RemoveTabOrder(TWinControl* control) {
  tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), control), tabList_.end());
}

// Depth first: each container comes just before its own children, so Tab goes through a panel's
// controls before it reaches the panel's next sibling.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) {
  for (TWinControl* control : tabList_) {
    list.push_back(control);
    control->GetTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int count = int(list.size());
  auto found = std::find(list.begin(), list.end(), current);
  // An unknown or null current starts one step outside the wanted end: forward from count - 1 the
  // first candidate is 0, backward from 0 it is count - 1. The start is tested last, so the
  // current control itself is returned if no other qualifies.
  int start = found == list.end() ? (goForward ? count - 1 : 0) : int(found - list.begin());
  int i = start;
  do {
    i = goForward ? (i + 1) % count : (i + count - 1) % count;
    TWinControl* candidate = list[size_t(i)];
    if (candidate->CanFocus() && (!checkTabStop || candidate->TabStop()) && (!checkParent || candidate->Parent() == this)) {
      return candidate;
    }
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  // Tab searches all levels for tab stops. Without the tab stop check, as for the arrow keys, the
  // search stays among this container's direct children.
  if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop)) next->SetFocus();
}

void TWinControl::SelectFirst() {
  TWinControl* control = FindNextControl(nullptr, true, true, false);
  // With no usable tab stop, the second pass accepts any control that can take the focus.
  if (!control) control = FindNextControl(nullptr, true, false, false);
  if (!control) return;
  if (TCustomForm* form = GetParentForm(this)) form->SetActiveControl(control);
  else control->SetFocus();
}

// --- TCustomForm ----------------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* owner) : TScrollingWinControl(owner) {
  IncludeControlStyle(csAcceptsControls);
  SetVisible(false);
  SetColor(clBtnFace);
}

TCustomForm::~TCustomForm() {
  // Both pointers are cleared before the base destructors run, so nothing done there can act on a
  // control through them.
  activeControl_ = nullptr;
  focusedControl_ = nullptr;
}

void TCustomForm::CreateParams(TCreateParams& params) {
  TScrollingWinControl::CreateParams(params);
  params.ExStyle |= WS_EX_CONTROLPARENT;
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TScrollingWinControl::Notification(component, operation);
  // The form does not own these controls through the two pointers; it must drop them when a
  // control is removed, or they would dangle.
  if (operation != opRemove) return;
  if (component == activeControl_) activeControl_ = nullptr;
  if (component == focusedControl_) focusedControl_ = nullptr;
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control == activeControl_) return;
  bool loading = ComponentState().Contains(csLoading);
  // While the form loads, CanFocus is not asked, as Visible and Enabled may not have their final
  // values yet. Null passes and clears the active control.
  if (control && (control == this || GetParentForm(control) != this || (!loading && !control->CanFocus()))) {
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  }
  activeControl_ = control;
  // An inactive form remembers the control and focuses it when it is activated.
  if (control && !loading && HandleAllocated() && GetActiveWindow() == Handle()) FocusControl(control);
}

void TCustomForm::FocusControl(TWinControl* control) {
  // Calls can nest, since a focus handler may move the focus again. Only the outermost call clears
  // csFocusing, so the flag lasts until the first move is complete.
  bool wasFocusing = ControlState().Contains(csFocusing);
  IncludeControlState(csFocusing);
  activeControl_ = control;
  ::SetFocus(control->Handle());
  if (!wasFocusing) ExcludeControlState(csFocusing);
}

bool TCustomForm::SetFocusedControl(TWinControl* control) {
  if (ComponentState().Contains(csDestroying)) return false;
  if (control != this) activeControl_ = control;
  // The focus can return to the same control, for instance from another program's window; no exit
  // or enter events are repeated then.
  if (control == focusedControl_) return true;
  TWinControl* from = focusedControl_ ? focusedControl_ : this;
  // Stored before the events run, so a handler that moves the focus again starts from the new
  // control.
  focusedControl_ = control;
  ExitAndEnter(from, control);
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
  return true;
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
  // For a control about to go, the record moves to its parent, so the next focus change does not
  // send CM_EXIT into the removed part.
  if (removing && focusedControl_ && control->ContainsControl(focusedControl_)) {
    focusedControl_ = control->Parent();
  }
  if (activeControl_ && control->ContainsControl(activeControl_)) {
    activeControl_ = nullptr;
    if (!removing && HandleAllocated()) {
      HWND focus = GetFocus();
      TWinControl* holder = FindControl(focus);
      // The focus is moved only if it really lies in this control or below it; the form's own
      // window takes it.
      if (holder && control->ContainsControl(holder)) ::SetFocus(Handle());
    }
  }
}

void TCustomForm::SendCancelMode(TControl* sender) {
  if (activeControl_) activeControl_->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(sender));
}

void TCustomForm::NoteFocus(TWinControl* control) {
  ThreadControls& current = Current();
  TWinControl* from = current.focused;
  if (from == control) return;
  current.focused = control;
  // Without an earlier control only the new one gets CM_ENTER, not its parents.
  if (from) ExitAndEnter(from, control);
  else control->Perform(CM_ENTER, 0, 0);
  TWinControl* root = control;
  while (root->Parent()) root = root->Parent();
  root->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
}

void TCustomForm::Dispatch(TMessage& message) {
  // GetKeyState is negative while a key is down, so >= 0 means released: with Alt held these keys
  // are not used for moving the focus.
  if (message.Msg == CM_DIALOGKEY && GetKeyState(VK_MENU) >= 0) {
    switch (message.WParam) {
      case VK_TAB:
        if (GetKeyState(VK_CONTROL) >= 0) {
          SelectNext(activeControl_, GetKeyState(VK_SHIFT) >= 0, true);
          // The key counts as used even when SelectNext finds no other control, so Tab does not
          // reach the control as input.
          message.Result = 1;
          return;
        }
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        // Arrows move among the siblings of the active control and ignore TabStop: right and down
        // go forward, left and up backward, both wrapping round at the ends.
        if (activeControl_ && activeControl_->Parent()) {
          activeControl_->Parent()->SelectNext(activeControl_, message.WParam == VK_RIGHT || message.WParam == VK_DOWN,
                                               false);
          message.Result = 1;
          return;
        }
        break;
      default:
        break;
    }
  }
  TScrollingWinControl::Dispatch(message);
}
