// TComponent: ownership (the owner frees what it owns), names, free notifications, the
// component state with the loading protocol (BeginLoading/EndLoading, Loaded in creation order),
// and the streaming hooks ReadState, GetChildren and GetChildOwner.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Object.h"
#include "vcl/Set.h"
#include "vcl/SysUtils.h"

class TReader;
class TWriter;

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,  // never set at run time
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance,
};
using TComponentState = TSet<TComponentStateFlag>;

enum TComponentStyleFlag { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = TSet<TComponentStyleFlag>;

using TGetChildProc = std::function<void(TComponent* child)>;

class TComponent : public TPersistent {
 public:
  // Owned by `owner` when it is given: the owner frees it.
  explicit TComponent(TComponent* owner);
  // Frees the owned components (the last created first), after telling every component that
  // asked for a free notification. Never throws.
  ~TComponent() override;
  void BeforeDestruction() override;

  TComponent* Owner() const { return owner_; }
  TPersistent* GetOwner() const override { return owner_; }
  int ComponentCount() const { return int(components_.size()); }
  // EListError "List index out of bounds (<index>)" outside 0..ComponentCount-1.
  TComponent* Components(int index) const;
  // Position in the owner's list, -1 without owner.
  int ComponentIndex() const;
  // Takes `component` from its current owner (if any) into this one's list.
  void InsertComponent(TComponent* component);
  // Gives up ownership of `component`; it is then unowned and the caller frees it.
  void RemoveComponent(TComponent* component);
  // Frees every owned component, the last created first.
  void DestroyComponents();
  // Sets csDestroying on this component and every one it owns (recursively).
  void Destroying();
  // The owned component of that name (ASCII case ignored), or null.
  TComponent* FindComponent(const std::string& name) const;

  const std::string& Name() const { return name_; }
  // EComponentError "'<name>' is not a valid component name" for a name that is not an
  // identifier, "A component named <name> already exists" for a name the owner already has.
  virtual void SetName(const std::string& name);
  std::intptr_t Tag = 0;

  TComponentState ComponentState() const { return state_; }
  TComponentStyle ComponentStyle() const { return style_; }

  // Asks to be told (Notification(component, opRemove)) when `component` goes; also tells
  // `component` when this one goes. Owned components are told of each other through the owner.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);
  // Called for every component inserted into or removed from this one's owner chain, and for the
  // components this one asked free notifications of. The base forwards it to every owned component.
  virtual void Notification(TComponent* component, TOperation operation);

  // The loading protocol of forms built in code: BeginLoading sets csLoading on this component
  // and on every component created while it lasts with an owner that is loading; EndLoading calls
  // Loaded on each of them in creation order (this one first). Loaded clears csLoading.
  void BeginLoading();
  void EndLoading();
  virtual void Loaded();

  // Streaming: reads the properties and then the children that the writer stored.
  virtual void ReadState(TReader& reader);
  virtual void WriteState(TWriter& writer);
  // Hands the children that a writer stores with this component to `proc`; none by default.
  virtual void GetChildren(const TGetChildProc& proc, TComponent* root) {}
  // Owner of the children read back (null: the root), and the component they are placed in.
  virtual TComponent* GetChildOwner() { return nullptr; }
  virtual TComponent* GetChildParent() { return this; }
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* parent) {}

  // Frees this component later, when the calling thread's queue reaches this point, so that it
  // may end itself from inside its own event handler. When its owner frees it first, nothing
  // happens then.
  void Release();

  // A component of class T owned by `owner`, constructed with `args` after the owner.
  template <class T, class... Args>
  static T* Create(TComponent* owner, Args&&... args) {
    return new T(owner, std::forward<Args>(args)...);
  }

 protected:
  void SetDesigning(bool) {}  // design time does not exist at run time
  void IncludeState(TComponentStateFlag flag) { state_.Include(flag); }
  void ExcludeState(TComponentStateFlag flag) { state_.Exclude(flag); }
  void IncludeStyle(TComponentStyleFlag flag) { style_.Include(flag); }
  void ExcludeStyle(TComponentStyleFlag flag) { style_.Exclude(flag); }
  // Ends a loading that failed: clears csLoading and csReading without calling Loaded.
  void CancelLoading();

 private:
  friend class TReader;
  friend class TWriter;
  void Insert(TComponent* component);
  void Remove(TComponent* component);
  void NotifyRemoval(TComponent* component);
  void RemoveNotification(TComponent* component);
  void NotifyFreeNotifiers();

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  std::string name_;
  TComponentState state_;
  TComponentStyle style_{csInheritable};
  // While loading: the component whose EndLoading ends it, and (on that one) the components in
  // creation order.
  TComponent* loadingRoot_ = nullptr;
  std::vector<TComponent*> loadingList_;
};

// The component deleter for components without owner held in a std::unique_ptr.
struct TComponentDeleter {
  void operator()(TComponent* component) const {
    if (component) component->Free();
  }
};
template <class T>
using TOwnedComponent = std::unique_ptr<T, TComponentDeleter>;

bool IsValidIdent(const std::string& name);
