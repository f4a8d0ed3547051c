// TComponent: ownership, names, notifications and the loading protocol.
#include "vcl/Component.h"

#include <algorithm>

#include "vcl/Filer.h"
#include "win32/MessageLoop.h"

namespace {

// Runs a tree of components in which each owner frees the components it holds. Components that are
// not owner and child can link through freeNotifies_, kept on both sides, so that whichever goes
// first tells the other through Notification with opRemove. While a tree loads, loadingRoot_
// points to the component that began it, whose loadingList_ holds those still waiting for Loaded;
// BeginLoading must be followed by EndLoading or CancelLoading on that same component. Release
// puts off freeing by posting an object whose destructor does it.
void EraseOne(std::vector<TComponent*>& list, TComponent* component) {
  auto it = std::find(list.begin(), list.end(), component);
  if (it != list.end()) list.erase(it);
}

}  // namespace

bool IsValidIdent(const std::string& name) {
  if (name.empty()) return false;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!alpha(name[0])) return false;
  // Digits are allowed only after the first character: "Edit1" passes and "1Edit" fails. Letters
  // are ASCII only, whatever the locale.
  return std::all_of(name.begin() + 1, name.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  // Finds an empty list if BeforeDestruction has already run, unless links were added since.
  NotifyFreeNotifiers();
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
  // Leaves the root's list, or EndLoading would call Loaded on a destroyed component.
  if (loadingRoot_ && loadingRoot_ != this) EraseOne(loadingRoot_->loadingList_, this);
  // The root goes before loading ended, so the others must drop their pointers to it.
  if (loadingRoot_ == this) {
    for (TComponent* c : loadingList_) {
      if (c != this) c->loadingRoot_ = nullptr;
    }
  }
}

void TComponent::BeforeDestruction() {
  Destroying();
  // Told before any destructor runs, so that nobody holds this component while it goes.
  NotifyFreeNotifiers();
}

void TComponent::NotifyFreeNotifiers() {
  while (!freeNotifies_.empty()) {
    TComponent* other = freeNotifies_.back();
    // The link is cut on both sides before the call, so the receiver cannot reach this component
    // through it again. The list is read afresh on each turn because the receiver may change it.
    freeNotifies_.pop_back();
    EraseOne(other->freeNotifies_, this);
    other->Notification(this, opRemove);
  }
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  return components_[size_t(index)];
}

int TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  auto& siblings = owner_->components_;
  return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->owner_ == this) return;
  if (!component->name_.empty()) {
    // Checked before the old owner is left, so a name clash throws with ownership unchanged.
    if (TComponent* other = FindComponent(component->name_); other && other != component) {
      throw EComponentError("A component named " + component->name_ + " already exists");
    }
  }
  if (component->owner_) component->owner_->RemoveComponent(component);
  Insert(component);
  // A component added to an owner that is still loading joins the same load and gets its Loaded
  // call from the root's EndLoading.
  if (state_.Contains(csLoading) && loadingRoot_ && !component->loadingRoot_) {
    component->state_.Include(csLoading);
    component->loadingRoot_ = loadingRoot_;
    loadingRoot_->loadingList_.push_back(component);
  }
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->owner_ != this) return;
  // Sent before Remove, while owner_ still points here and the component is still among the
  // children, so it receives the notification as well.
  Notification(component, opRemove);
  Remove(component);
}

void TComponent::Insert(TComponent* component) {
  components_.push_back(component);
  component->owner_ = this;
}

void TComponent::Remove(TComponent* component) {
  EraseOne(components_, component);
  component->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    // Removed with notification, so that the siblings that hold it let go before it goes.
    RemoveComponent(last);
    // owner_ is already null here, so the component's destructor does not call RemoveComponent a
    // second time.
    last->Free();
  }
}

void TComponent::Destroying() {
  if (state_.Contains(csDestroying)) return;
  state_.Include(csDestroying);
  for (TComponent* c : components_) c->Destroying();
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_) {
    if (SameText(c->name_, name)) return c;
  }
  return nullptr;
}

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (!name.empty() && !IsValidIdent(name)) throw EComponentError("'" + name + "' is not a valid component name");
  if (owner_ && !name.empty()) {
    // The lookup ignores case and may find this component itself, which is allowed: "edit1" can be
    // renamed to "Edit1".
    if (TComponent* other = owner_->FindComponent(name); other && other != this) {
      throw EComponentError("A component named " + name + " already exists");
    }
  }
  name_ = name;
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end()) {
    freeNotifies_.push_back(component);
    // Stored on both sides, so either component can go first and the other is told.
    component->freeNotifies_.push_back(this);
  }
  state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  EraseOne(freeNotifies_, component);
  EraseOne(component->freeNotifies_, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // An override has to call this base version, as Watcher does, or the link is not dropped here
  // and the children are not told.
  if (operation == opRemove && component) RemoveFreeNotification(component);
  // From the last to the first; a receiver may free components while this runs.
  for (size_t i = components_.size(); i > 0;) {
    --i;
    // The list shrank during a call, so the walk resumes from its new end. If five components
    // become two while the last is being told, i drops to 3, is reset to 2, and component 1 is
    // visited next.
    if (i >= components_.size()) {
      i = components_.size();
      continue;
    }
    components_[i]->Notification(component, operation);
  }
}

void TComponent::BeginLoading() {
  if (loadingRoot_) return;
  state_.Include(csLoading);
  loadingRoot_ = this;
  loadingList_.assign(1, this);
}

void TComponent::EndLoading() {
  if (loadingRoot_ != this) return;
  while (!loadingList_.empty()) {
    TComponent* c = loadingList_.front();
    // Taken off the list before Loaded runs, because that call may change the list.
    loadingList_.erase(loadingList_.begin());
    if (c != this) c->loadingRoot_ = nullptr;
    // May free other loading components: they leave the list as they go.
    c->Loaded();
  }
  loadingRoot_ = nullptr;
}

void TComponent::CancelLoading() {
  if (loadingRoot_ != this) return;
  // Unlike EndLoading, this clears the flags without calling Loaded.
  for (TComponent* c : loadingList_) {
    c->state_.Exclude(csLoading);
    c->state_.Exclude(csReading);
    if (c != this) c->loadingRoot_ = nullptr;
  }
  loadingList_.clear();
  state_.Exclude(csLoading);
  state_.Exclude(csReading);
  loadingRoot_ = nullptr;
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::ReadState(TReader& reader) { reader.ReadData(this); }

void TComponent::WriteState(TWriter& writer) { writer.WriteData(this); }

namespace {

// Frees its component when the queue releases it, unless the component went first.
class TDeferredRelease final : public platform::DeferredRelease {
 public:
  explicit TDeferredRelease(TComponent* target) : watcher_(this), target_(target) {
    target->FreeNotification(&watcher_);
  }
  ~TDeferredRelease() override {
    if (TComponent* target = target_) {
      // Forgotten and unlinked before Free, so the watcher hears nothing of a removal that this
      // object itself causes.
      target_ = nullptr;
      target->RemoveFreeNotification(&watcher_);
      target->Free();
    }
  }

 private:
  class Watcher : public TComponent {
   public:
    explicit Watcher(TDeferredRelease* owner) : TComponent(nullptr), owner_(owner) {}
    void Notification(TComponent* component, TOperation operation) override {
      TComponent::Notification(component, operation);
      // The component was destroyed before the queue let go; clearing the target keeps the
      // destructor from freeing it twice.
      if (operation == opRemove && component == owner_->target_) owner_->target_ = nullptr;
    }

   private:
    TDeferredRelease* owner_;
  };
  Watcher watcher_;
  TComponent* target_;
};

}  // namespace

// The component stays alive until the queue destroys the posted object, so code still running in
// it can finish.
void TComponent::Release() { platform::PostDeferredRelease(std::make_unique<TDeferredRelease>(this)); }
