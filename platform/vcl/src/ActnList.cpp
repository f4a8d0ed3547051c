// Actions, action links and action lists.
#include "vcl/ActnList.h"

#include <algorithm>

// ---- TBasicActionLink ----

TBasicActionLink::~TBasicActionLink() {
  // Leaves the action's client list, so that a later Change there does not call a dead link.
  if (action_) action_->UnRegisterChanges(this);
}

// UnRegisterChanges clears action_ and RegisterChanges sets it again, so both sides agree
// whichever of them starts the change. The action's destructor relies on this: each
// SetAction(nullptr) takes one link off clients_, which ends its loop.
void TBasicActionLink::SetAction(TBasicAction* action) {
  if (action == action_) return;
  if (action_) action_->UnRegisterChanges(this);
  action_ = action;
  if (action_) action_->RegisterChanges(this);
}

// ActionComponent names the target only while the action runs, then gets its earlier value back,
// so nested executions each see their own target. An action destroyed on the way has detached this
// link, which leaves action_ null and skips the restore.
bool TBasicActionLink::Execute(TComponent* target) {
  if (!action_) return false;
  TComponent* previous = action_->ActionComponent;
  action_->ActionComponent = target;
  bool result = false;
  try {
    result = action_->Execute();
  } catch (...) {
    // The action may be gone by now only if it freed itself; then there is nothing to restore.
    if (action_) action_->ActionComponent = previous;
    throw;
  }
  if (action_) action_->ActionComponent = previous;
  return result;
}

bool TBasicActionLink::Update() { return action_ && action_->Update(); }

void TBasicActionLink::Change() {
  if (OnChange) OnChange(action_);
}

// ---- TBasicAction ----

TBasicAction::~TBasicAction() {
  while (!clients_.empty()) clients_.back()->SetAction(nullptr);
}

// True means only that a handler was there to run, not that it achieved anything.
bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

// A link is held once however often it registers; a second entry would make Change call it twice.
void TBasicAction::RegisterChanges(TBasicActionLink* link) {
  if (std::find(clients_.begin(), clients_.end(), link) == clients_.end()) clients_.push_back(link);
  link->action_ = this;
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* link) {
  std::erase(clients_, link);
  // A link that already points to another action keeps that pointer.
  if (link->action_ == this) link->action_ = nullptr;
}

void TBasicAction::Change() {
  // A copy: a client may detach itself while it hears of the change.
  const std::vector<TBasicActionLink*> clients = clients_;
  for (TBasicActionLink* link : clients) {
    // The copy may hold links that were detached or destroyed by an earlier client, so each
    // pointer is looked up in the live list before it is used.
    if (std::find(clients_.begin(), clients_.end(), link) != clients_.end()) link->Change();
  }
}

// ---- TContainedAction ----

TContainedAction::~TContainedAction() { SetActionList(nullptr); }

void TContainedAction::SetActionList(TCustomActionList* list) {
  if (list == actionList_) return;
  // The old list's OnChange runs when the action has left actions_ but actionList_ still names
  // that list. The new list is told only after both sides are set.
  if (actionList_) {
    std::erase(actionList_->actions_, this);
    actionList_->Change();
  }
  actionList_ = list;
  if (list) {
    list->actions_.push_back(this);
    list->Change();
  }
}

int TContainedAction::Index() const {
  if (!actionList_) return -1;
  auto& actions = actionList_->actions_;
  return int(std::find(actions.begin(), actions.end(), this) - actions.begin());
}

void TContainedAction::SetIndex(int index) {
  if (!actionList_) return;
  auto& actions = actionList_->actions_;
  // The clamp needs at least one entry, which this action itself supplies. With three actions,
  // SetIndex(9) becomes 2.
  index = std::clamp(index, 0, int(actions.size()) - 1);
  const int current = Index();
  if (index == current) return;
  // The target position counts after the removal: moving A to 2 in A B C leaves B C, and inserting
  // at 2 gives B C A.
  actions.erase(actions.begin() + current);
  actions.insert(actions.begin() + index, this);
  actionList_->Change();
}

bool TContainedAction::Execute() {
  // The list is asked first; when its handler reports the action as handled, the action's own
  // OnExecute does not run.
  if (actionList_ && actionList_->ExecuteAction(this)) return true;
  return TBasicAction::Execute();
}

bool TContainedAction::Update() {
  if (actionList_ && actionList_->UpdateAction(this)) return true;
  return TBasicAction::Update();
}

TComponent* TContainedAction::GetParentComponent() const { return actionList_; }

void TContainedAction::SetParentComponent(TComponent* parent) {
  // A null parent or one that is not an action list leaves the present list unchanged.
  if (auto list = dynamic_cast<TCustomActionList*>(parent)) SetActionList(list);
}

// ---- TCustomAction ----

template <class Value, class Setter>
void TCustomAction::SetAndTell(Value& field, const Value& value, Setter setter) {
  // Setting the same value tells no link and fires no Change.
  if (field == value) return;
  // The links hear of the new value while the action still holds the old one, so that a link
  // can tell whether its client still shows the action's value.
  const std::vector<TBasicActionLink*> clients = clients_;
  for (TBasicActionLink* link : clients) {
    if (std::find(clients_.begin(), clients_.end(), link) == clients_.end()) continue;
    // Links of other kinds get no value here; they hear only of the general Change below.
    if (auto actionLink = dynamic_cast<TActionLink*>(link)) setter(*actionLink, value);
  }
  field = value;
  Change();
}

void TCustomAction::SetCaption(const std::string& value) {
  SetAndTell(caption_, value, [](TActionLink& l, const std::string& v) {
    if (l.IsCaptionLinked()) l.SetCaption(v);
  });
}

void TCustomAction::SetChecked(bool value) {
  // While the links and the group are being told, a client that writes its checked state back ends
  // here instead of starting another round.
  if (checking_) return;
  checking_ = true;
  try {
    SetAndTell(checked_, value, [](TActionLink& l, bool v) {
      if (l.IsCheckedLinked()) l.SetChecked(v);
    });
    // Only checking clears the others, so the nested SetChecked(false) calls go no deeper. Group 0
    // means no group, and a group reaches no further than one list. The new action is checked
    // before the old one is cleared, so handlers can briefly see two checked.
    if (value && groupIndex_ > 0 && ActionList()) {
      for (int i = 0; i < ActionList()->ActionCount(); ++i) {
        auto other = dynamic_cast<TCustomAction*>(ActionList()->Actions(i));
        if (other && other != this && other->groupIndex_ == groupIndex_) other->SetChecked(false);
      }
    }
  } catch (...) {
    // Left set, the flag would make each later SetChecked return at once.
    checking_ = false;
    throw;
  }
  checking_ = false;
}

void TCustomAction::SetEnabled(bool value) {
  SetAndTell(enabled_, value, [](TActionLink& l, bool v) {
    if (l.IsEnabledLinked()) l.SetEnabled(v);
  });
}

void TCustomAction::SetHint(const std::string& value) {
  SetAndTell(hint_, value, [](TActionLink& l, const std::string& v) {
    if (l.IsHintLinked()) l.SetHint(v);
  });
}

void TCustomAction::SetImageIndex(int value) {
  SetAndTell(imageIndex_, value, [](TActionLink& l, int v) {
    if (l.IsImageIndexLinked()) l.SetImageIndex(v);
  });
}

void TCustomAction::SetShortCut(TShortCut value) {
  SetAndTell(shortCut_, value, [](TActionLink& l, TShortCut v) {
    if (l.IsShortCutLinked()) l.SetShortCut(v);
  });
}

void TCustomAction::SetVisible(bool value) {
  SetAndTell(visible_, value, [](TActionLink& l, bool v) {
    if (l.IsVisibleLinked()) l.SetVisible(v);
  });
}

void TCustomAction::SetGroupIndex(int value) {
  if (value == groupIndex_) return;
  groupIndex_ = value;
  // A group keeps at most one checked action.
  if (checked_ && groupIndex_ > 0) {
    // Clearing the field first makes SetAndTell see a difference, so the links are told again;
    // SetChecked then unchecks the rest of the new group.
    checked_ = false;
    SetChecked(true);
  }
  Change();
}

bool TCustomAction::Execute() {
  // Runs the update handlers first, so that enabled_ is current when it is tested.
  Update();
  if (!enabled_) return false;
  // Toggled before the handler runs, which therefore sees the new state.
  if (AutoCheck) SetChecked(!checked_);
  return TContainedAction::Execute();
}

// ---- TCustomActionList ----

TCustomActionList::~TCustomActionList() {
  while (!actions_.empty()) actions_.back()->SetActionList(nullptr);
}

TContainedAction* TCustomActionList::Actions(int index) const {
  if (index < 0 || index >= ActionCount()) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  return actions_[size_t(index)];
}

void TCustomActionList::SetImages(TComponent* images) {
  if (images == images_) return;
  // The list asks each image component to report its removal, and withdraws that request when it
  // lets go of it.
  if (images_) images_->RemoveFreeNotification(this);
  images_ = images;
  if (images_) images_->FreeNotification(this);
  Change();
}

bool TCustomActionList::ExecuteAction(TBasicAction* action) {
  bool handled = false;
  if (OnExecute) OnExecute(action, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* action) {
  bool handled = false;
  if (OnUpdate) OnUpdate(action, handled);
  return handled;
}

void TCustomActionList::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == images_) {
    // Cleared before Change, so that a handler does not meet the component being removed.
    images_ = nullptr;
    Change();
  }
  if (auto action = dynamic_cast<TContainedAction*>(component); action && action->ActionList() == this) {
    action->SetActionList(nullptr);
  }
}

void TCustomActionList::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TContainedAction* action : actions_) {
    // Passes on only actions owned by root; an action in this list with another owner is skipped.
    if (action->Owner() == root) proc(action);
  }
}

void TCustomActionList::Change() {
  // The destructor detaches the actions one by one, and each step calls Change; a list being
  // destroyed keeps quiet about them.
  if (OnChange && !ComponentState().Contains(csDestroying)) OnChange(this);
}
