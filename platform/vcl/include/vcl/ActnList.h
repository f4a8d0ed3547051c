// Actions: TBasicAction with its links to clients, TCustomAction/TAction (caption, short cut,
// enabled, checked, image, hint, visible) and TActionList, which gets the first say in executing
// and updating its actions. Controls and menu items attach through their own TActionLink.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/Component.h"
#include "vcl/ShortCut.h"

class TBasicAction;
class TCustomActionList;

// A client's tie to an action: the action tells its links of every change.
class TBasicActionLink : public TObject {
 public:
  explicit TBasicActionLink(TObject* client) : client_(client) {}
  // Leaves the action.
  ~TBasicActionLink() override;

  TBasicAction* Action() const { return action_; }
  void SetAction(TBasicAction* action);
  virtual bool Execute(TComponent* target = nullptr);
  virtual bool Update();
  TObject* Client() const { return client_; }
  TNotifyEvent OnChange;

 protected:
  friend class TBasicAction;
  // The action's properties changed.
  virtual void Change();
  TObject* client_;
  TBasicAction* action_ = nullptr;
};

class TBasicAction : public TComponent {
 public:
  explicit TBasicAction(TComponent* owner) : TComponent(owner) {}
  // Detaches every link first, so that no client holds the action while it goes.
  ~TBasicAction() override;

  // Runs OnExecute; true when there was a handler.
  virtual bool Execute();
  // Runs OnUpdate; true when there was a handler.
  virtual bool Update();
  virtual bool HandlesTarget(TObject* target) { return false; }
  virtual void ExecuteTarget(TObject* target) {}
  virtual void UpdateTarget(TObject* target) {}

  void RegisterChanges(TBasicActionLink* link);
  void UnRegisterChanges(TBasicActionLink* link);
  int ClientCount() const { return int(clients_.size()); }

  // The component that started the current Execute (a button, a menu item), or null.
  TComponent* ActionComponent = nullptr;
  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

 protected:
  // Tells every link that a property changed.
  virtual void Change();
  std::vector<TBasicActionLink*> clients_;
};

// An action that belongs to an action list.
class TContainedAction : public TBasicAction {
 public:
  explicit TContainedAction(TComponent* owner) : TBasicAction(owner) {}
  ~TContainedAction() override;

  TCustomActionList* ActionList() const { return actionList_; }
  void SetActionList(TCustomActionList* list);
  int Index() const;
  void SetIndex(int index);
  std::string Category;

  // The action list decides first (its OnExecute / OnUpdate); then the action's own handler.
  bool Execute() override;
  bool Update() override;

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

 private:
  TCustomActionList* actionList_ = nullptr;
};

// The properties an action gives its clients; a client's link overrides the setters it shows.
class TActionLink : public TBasicActionLink {
 public:
  using TBasicActionLink::TBasicActionLink;
  // A client property follows the action while it still holds the action's value.
  virtual bool IsCaptionLinked() const { return action_ != nullptr; }
  virtual bool IsCheckedLinked() const { return action_ != nullptr; }
  virtual bool IsEnabledLinked() const { return action_ != nullptr; }
  virtual bool IsHintLinked() const { return action_ != nullptr; }
  virtual bool IsImageIndexLinked() const { return action_ != nullptr; }
  virtual bool IsShortCutLinked() const { return action_ != nullptr; }
  virtual bool IsVisibleLinked() const { return action_ != nullptr; }
  virtual bool IsOnExecuteLinked() const { return action_ != nullptr; }

  virtual void SetCaption(const std::string& value) {}
  virtual void SetChecked(bool value) {}
  virtual void SetEnabled(bool value) {}
  virtual void SetHint(const std::string& value) {}
  virtual void SetImageIndex(int value) {}
  virtual void SetShortCut(TShortCut value) {}
  virtual void SetVisible(bool value) {}
};

class TCustomAction : public TContainedAction {
 public:
  explicit TCustomAction(TComponent* owner) : TContainedAction(owner) {}

  // Updates first; a disabled action does nothing and answers false. With AutoCheck the checked
  // state flips before the handler runs.
  bool Execute() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  bool Checked() const { return checked_; }
  // Checking an action of a group (GroupIndex > 0) unchecks the others of its list in that group.
  void SetChecked(bool value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& value);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int value);
  bool AutoCheck = false;
  int HelpContext = 0;

 private:
  template <class Value, class Setter>
  void SetAndTell(Value& field, const Value& value, Setter setter);

  std::string caption_;
  bool checked_ = false;
  bool enabled_ = true;
  std::string hint_;
  int imageIndex_ = -1;
  TShortCut shortCut_ = 0;
  bool visible_ = true;
  int groupIndex_ = 0;
  bool checking_ = false;
};

class TAction : public TCustomAction {
 public:
  explicit TAction(TComponent* owner) : TCustomAction(owner) {}
};

using TActionEvent = std::function<void(TBasicAction* action, bool& handled)>;

class TCustomActionList : public TComponent {
 public:
  explicit TCustomActionList(TComponent* owner) : TComponent(owner) {}
  // Its actions stay with their owner and no longer name a list.
  ~TCustomActionList() override;

  int ActionCount() const { return int(actions_.size()); }
  // EListError outside 0..ActionCount-1.
  TContainedAction* Actions(int index) const;
  // The image list of the actions' ImageIndex (an image-list component), told when it goes.
  TComponent* Images() const { return images_; }
  void SetImages(TComponent* images);

  // OnExecute / OnUpdate of the list; true when its handler said handled.
  virtual bool ExecuteAction(TBasicAction* action);
  virtual bool UpdateAction(TBasicAction* action);

  void Notification(TComponent* component, TOperation operation) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

  TActionEvent OnExecute;
  TActionEvent OnUpdate;
  TNotifyEvent OnChange;

 protected:
  virtual void Change();

 private:
  friend class TContainedAction;
  std::vector<TContainedAction*> actions_;
  TComponent* images_ = nullptr;
};

class TActionList : public TCustomActionList {
 public:
  explicit TActionList(TComponent* owner) : TCustomActionList(owner) {}
};
