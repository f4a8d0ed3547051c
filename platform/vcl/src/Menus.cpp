// Menu items, menus and their command ids; popup menus and the queue that brings chosen
// commands back to them.
#include "vcl/Menus.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "vcl/Bitmap.h"
#include "vcl/ImgList.h"
#include "vcl/MenuPresenter.h"
#include "win32/Log.h"
#include "win32/MessageLoop.h"

namespace {

// The command message that a shown menu sends for a chosen item (wParam: the command id).
constexpr UINT kCommandMessage = 0x0111;

// Command ids: the lowest free one, so that ids stay small and are reused as items go.
class CommandPool {
 public:
  // The set is sorted, so the first mismatch is the lowest gap: with 1, 2 and 4 in use the result
  // is 3. When 1 to 65535 are all taken, id wraps round to 0, which means no command.
  WORD Allocate() {
    std::lock_guard lock(mutex_);
    WORD id = 1;
    for (WORD used : used_) {
      if (used != id) break;
      ++id;
    }
    if (id == 0) {
      platform::Log("menus", "no free menu command id left; the item gets none");
      return 0;
    }
    used_.insert(id);
    return id;
  }
  void Release(WORD id) {
    std::lock_guard lock(mutex_);
    used_.erase(id);
  }

 private:
  std::mutex mutex_;
  std::set<WORD> used_;
};

CommandPool& Commands() {
  static CommandPool* pool = new CommandPool;  // items may outlive static destruction
  return *pool;
}

// Every live menu, for the commands that come back through the queue. Menus live on the GUI
// thread; the lock only keeps the list sound.
struct MenuRegistry {
  std::mutex mutex;
  std::vector<TMenu*> menus;
};

MenuRegistry& Menus() {
  static MenuRegistry* registry = new MenuRegistry;
  return *registry;
}

// Only compares the address, so it may be asked about a menu that has already been destroyed.
bool IsLiveMenu(TMenu* menu) {
  MenuRegistry& registry = Menus();
  std::lock_guard lock(registry.mutex);
  return std::find(registry.menus.begin(), registry.menus.end(), menu) != registry.menus.end();
}

// The calling thread's window that receives chosen commands, made on first use and destroyed
// when the thread ends.
struct PopupList {
  HWND window = nullptr;
  ~PopupList() {
    if (window && IsWindow(window)) DestroyWindow(window);
  }
};

HWND PopupListWindow() {
  thread_local PopupList list;
  // A reference into the thread's own list, so a newly made window is remembered there and one
  // that has been destroyed is replaced on the next call.
  HWND& window = list.window;
  if (window && IsWindow(window)) return window;
  window = platform::CreateMessageWindow(
      [](HWND handle, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != kCommandMessage) return DefWindowProc(handle, message, wParam, lParam);
        const WORD command = WORD(wParam & 0xFFFF);
        std::vector<TMenu*> menus;
        {
          MenuRegistry& registry = Menus();
          std::lock_guard lock(registry.mutex);
          // Copied so that the lock is released before any handler runs. A handler may create or
          // destroy menus, which takes the same non-recursive mutex and would deadlock.
          menus = registry.menus;
        }
        for (TMenu* menu : menus) {
          // The copy may hold menus destroyed since, hence the check before each use. The search
          // ends at the first menu that has an item with this id.
          if (IsLiveMenu(menu) && menu->DispatchCommand(command)) break;
        }
        return 0;
      },
      "TPopupList");
  return window;
}

bool IsAncestorOrSelf(const TMenuItem* candidate, const TMenuItem* item) {
  for (const TMenuItem* it = item; it; it = it->Parent()) {
    if (it == candidate) return true;
  }
  return false;
}

}  // namespace

// A doubled prefix stands for one literal character and a single one is dropped: "Save && E&xit"
// becomes "Save & Exit".
std::string CaptionWithoutHotkey(const std::string& caption) {
  std::string result;
  result.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == cHotkeyPrefix) {
      if (i + 1 < caption.size() && caption[i + 1] == cHotkeyPrefix) {
        result += cHotkeyPrefix;
        ++i;
      }
      continue;
    }
    result += caption[i];
  }
  return result;
}

// Skips doubled prefixes, so "Save && E&xit" gives 'x'. A prefix at the very end marks nothing,
// and the result is then 0.
char GetHotkey(const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != cHotkeyPrefix) continue;
    if (caption[i + 1] == cHotkeyPrefix) {
      ++i;
      continue;
    }
    return caption[i + 1];
  }
  return 0;
}

// ---- TMenuActionLink ----

TMenuActionLink::TMenuActionLink(TMenuItem* client) : TActionLink(client), item_(client) {}

TCustomAction* TMenuActionLink::CustomAction() const { return dynamic_cast<TCustomAction*>(action_); }

// A property counts as linked while the item's value equals the action's. Nothing else records the
// link, so an item given its own caption stops following the action's caption but still follows
// the other properties.
bool TMenuActionLink::IsCaptionLinked() const {
  auto action = CustomAction();
  return action && item_->Caption() == action->Caption();
}
bool TMenuActionLink::IsCheckedLinked() const {
  auto action = CustomAction();
  return action && item_->Checked() == action->Checked();
}
bool TMenuActionLink::IsEnabledLinked() const {
  auto action = CustomAction();
  return action && item_->Enabled() == action->Enabled();
}
bool TMenuActionLink::IsHintLinked() const {
  auto action = CustomAction();
  return action && item_->Hint() == action->Hint();
}
bool TMenuActionLink::IsImageIndexLinked() const {
  auto action = CustomAction();
  return action && item_->ImageIndex() == action->ImageIndex();
}
bool TMenuActionLink::IsShortCutLinked() const {
  auto action = CustomAction();
  return action && item_->ShortCut() == action->ShortCut();
}
bool TMenuActionLink::IsVisibleLinked() const {
  auto action = CustomAction();
  return action && item_->Visible() == action->Visible();
}

// The link test compares with the action's current value, so this has to be called while the
// action still holds the old caption. Otherwise the values already differ and the item is left
// unchanged. The other setters work the same way.
void TMenuActionLink::SetCaption(const std::string& value) {
  if (IsCaptionLinked()) item_->SetCaption(value);
}
void TMenuActionLink::SetChecked(bool value) {
  if (IsCheckedLinked()) item_->SetChecked(value);
}
void TMenuActionLink::SetEnabled(bool value) {
  if (IsEnabledLinked()) item_->SetEnabled(value);
}
void TMenuActionLink::SetHint(const std::string& value) {
  if (IsHintLinked()) item_->SetHint(value);
}
void TMenuActionLink::SetImageIndex(int value) {
  if (IsImageIndexLinked()) item_->SetImageIndex(value);
}
void TMenuActionLink::SetShortCut(TShortCut value) {
  if (IsShortCutLinked()) item_->SetShortCut(value);
}
void TMenuActionLink::SetVisible(bool value) {
  if (IsVisibleLinked()) item_->SetVisible(value);
}

// ---- TMenuItem ----

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), command_(Commands().Allocate()) {}

// Frees the children first. Each child's destructor removes itself from this item's list, which is
// what ends the loop. The command id goes back to the pool last.
TMenuItem::~TMenuItem() {
  while (!items_.empty()) items_.back()->Free();
  if (parent_) parent_->Remove(this);
  actionLink_.reset();
  if (command_) Commands().Release(command_);
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) throw EMenuError("Menu index out of bounds");
  return items_[size_t(index)];
}

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) return;
  // Refuses an item that already has a parent, the root item of a menu, and this item or one of
  // its ancestors. The last would form a cycle, and walks up the parents would never end.
  if (item->parent_ || item->menu_ || IsAncestorOrSelf(item, this)) throw EMenuError("Menu inserted twice");
  if (index < 0 || index > Count()) throw EMenuError("Menu index out of bounds");
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  MenuChanged(true);
}

void TMenuItem::Add(const std::vector<TMenuItem*>& items) {
  for (TMenuItem* item : items) Add(item);
}

// Only detaches the item; it is not freed and may be inserted elsewhere.
void TMenuItem::Delete(int index) {
  TMenuItem* item = Items(index);
  items_.erase(items_.begin() + index);
  item->parent_ = nullptr;
  MenuChanged(true);
}

void TMenuItem::Remove(TMenuItem* item) {
  const int index = IndexOf(item);
  if (index < 0) throw EMenuError("Sub-menu is not in menu");
  Delete(index);
}

// Frees the children, unlike Delete. The loop ends because each child takes itself out of the list
// as it is destroyed.
void TMenuItem::Clear() {
  while (!items_.empty()) items_.back()->Free();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : int(it - items_.begin());
}

void TMenuItem::SetMenuIndex(int index) {
  if (!parent_) return;
  TMenuItem* parent = parent_;
  const int current = parent->IndexOf(this);
  // The index is the final position among the siblings. Out of range values are pulled in: 9 among
  // five items becomes 4.
  index = std::clamp(index, 0, parent->Count() - 1);
  if (index == current) return;
  parent->items_.erase(parent->items_.begin() + current);
  parent->items_.insert(parent->items_.begin() + index, this);
  MenuChanged(true);
}

// Searches direct children only and returns the first match, ignoring case and hotkey marks, so
// "open" finds "&Open".
TMenuItem* TMenuItem::Find(const std::string& caption) const {
  const std::string wanted = CaptionWithoutHotkey(caption);
  for (TMenuItem* item : items_) {
    if (SameText(CaptionWithoutHotkey(item->caption_), wanted)) return item;
  }
  return nullptr;
}

// Only a menu's root item has menu_ set, so the walk goes to the top first. The result is null for
// items not attached to a menu.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* top = this;
  while (top->parent_) top = top->parent_;
  return top->menu_;
}

void TMenuItem::SetCaption(const std::string& value) {
  if (caption_ == value) return;
  caption_ = value;
  MenuChanged(true);
}

void TMenuItem::SetChecked(bool value) {
  if (checked_ != value) {
    checked_ = value;
    MenuChanged(false);
  }
  // Runs even if the item was already checked, so the group ends with one checked item. The
  // siblings are set to false, which cannot come back here and recurse.
  if (value && radioItem_) TurnSiblingsOff();
}

void TMenuItem::TurnSiblingsOff() {
  if (!parent_) return;
  for (TMenuItem* sibling : parent_->items_) {
    if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_) sibling->SetChecked(false);
  }
}

void TMenuItem::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // False tells listeners that only an item's state changed; changes to captions, order or
  // visibility pass true.
  MenuChanged(false);
}

void TMenuItem::SetVisible(bool value) {
  if (visible_ == value) return;
  visible_ = value;
  MenuChanged(true);
}

// Sends no change notice, so that RethinkLines can alter many lines and report once.
void TMenuItem::SetVisibleQuietly(bool value) { visible_ = value; }

void TMenuItem::SetDefault(bool value) {
  if (default_ == value) return;
  // One default item per level.
  if (value && parent_) {
    for (TMenuItem* sibling : parent_->items_) {
      // Written directly to the field, because the single notice below covers the siblings too.
      if (sibling != this) sibling->default_ = false;
    }
  }
  default_ = value;
  MenuChanged(true);
}

void TMenuItem::SetRadioItem(bool value) {
  if (radioItem_ == value) return;
  radioItem_ = value;
  // The new flag must be stored first: a checked item that becomes a radio item takes over its
  // group at once.
  if (checked_ && radioItem_) TurnSiblingsOff();
  MenuChanged(false);
}

void TMenuItem::SetGroupIndex(int value) {
  if (groupIndex_ == value) return;
  groupIndex_ = value;
  if (checked_ && radioItem_) TurnSiblingsOff();
  MenuChanged(false);
}

void TMenuItem::SetShortCut(TShortCut value) {
  if (shortCut_ == value) return;
  shortCut_ = value;
  MenuChanged(true);
}

void TMenuItem::SetHint(const std::string& value) { hint_ = value; }

void TMenuItem::SetImageIndex(int value) {
  if (imageIndex_ == value) return;
  imageIndex_ = value;
  MenuChanged(true);
}

// Creates an empty bitmap on demand, so a non-null result does not mean there is a picture.
// HasBitmap answers that without creating one.
TBitmap* TMenuItem::Bitmap() {
  if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();
  return bitmap_.get();
}

bool TMenuItem::HasBitmap() const { return bitmap_ && !bitmap_->Empty(); }

void TMenuItem::SetBitmap(const TBitmap* value) {
  if (!value) {
    bitmap_.reset();
  } else {
    Bitmap()->Assign(value);
  }
  MenuChanged(true);
}

void TMenuItem::SetBreak(TMenuBreak value) {
  if (break_ == value) return;
  break_ = value;
  MenuChanged(true);
}

void TMenuItem::SetAutoLineReduction(TMenuAutoFlag value) {
  if (autoLineReduction_ == value) return;
  autoLineReduction_ = value;
  MenuChanged(true);
}

// An item set to maParent passes the question up to the root, which asks the menu. Items outside a
// menu count as reduced.
bool TMenuItem::IsLineReduced() const {
  switch (autoLineReduction_) {
    case maAutomatic:
      return true;
    case maManual:
      return false;
    case maParent:
      break;
  }
  if (parent_) return parent_->IsLineReduced();
  if (menu_) return menu_->AutoLineReduction() == maAutomatic;
  return true;
}

void TMenuItem::SetAction(TBasicAction* action) {
  if (!action) {
    actionLink_.reset();
    // Dropping the link leaves the item with the values it last took from the action.
    return;
  }
  if (!actionLink_) actionLink_ = std::make_unique<TMenuActionLink>(this);
  actionLink_->SetAction(action);
  // While either side is being loaded, values already set on the item win over the action's.
  const bool loading = ComponentState().Contains(csLoading) || action->ComponentState().Contains(csLoading);
  ActionChange(action, loading);
}

// With checkDefaults, a property is taken from the action only if the item still has its default.
// An item with caption "Save now" and image index -1 keeps its caption but takes the action's
// image.
void TMenuItem::ActionChange(TBasicAction* sender, bool checkDefaults) {
  auto action = dynamic_cast<TCustomAction*>(sender);
  if (!action) return;
  if (!checkDefaults || caption_.empty()) SetCaption(action->Caption());
  if (!checkDefaults || !checked_) SetChecked(action->Checked());
  if (!checkDefaults || enabled_) SetEnabled(action->Enabled());
  if (!checkDefaults || hint_.empty()) SetHint(action->Hint());
  if (!checkDefaults || imageIndex_ == -1) SetImageIndex(action->ImageIndex());
  if (!checkDefaults || shortCut_ == 0) SetShortCut(action->ShortCut());
  if (!checkDefaults || visible_) SetVisible(action->Visible());
  if (!checkDefaults || HelpContext == 0) HelpContext = action->HelpContext;
  if (!checkDefaults || !AutoCheck) AutoCheck = action->AutoCheck;
}

void TMenuItem::InitiateAction() {
  if (actionLink_) actionLink_->Update();
}

// A disabled item does nothing. A radio item with AutoCheck is set to checked, while an ordinary
// one flips. OnClick takes precedence, and the linked action is executed only when there is no
// handler.
void TMenuItem::Click() {
  if (!enabled_) return;
  TBasicAction* action = Action();
  auto customAction = dynamic_cast<TCustomAction*>(action);
  // A linked action with its own AutoCheck flips its check mark, which the link passes on.
  if (AutoCheck && !(customAction && customAction->AutoCheck)) SetChecked(radioItem_ ? true : !checked_);
  if (OnClick) {
    // A copy: the handler may free this item.
    TNotifyEvent handler = OnClick;
    // Nothing may touch members after this call, since the item may be gone.
    handler(this);
  } else if (action) {
    actionLink_->Execute(this);
  }
}

void TMenuItem::DrawItem(TObject* sender, TCanvas* canvas, const TRect& rect, bool selected) {
  if (OnDrawItem) OnDrawItem(sender ? sender : this, canvas, rect, selected);
}

void TMenuItem::MeasureItem(TObject* sender, TCanvas* canvas, int& width, int& height) {
  if (OnMeasureItem) OnMeasureItem(sender ? sender : this, canvas, width, height);
}

// Hides separator lines that would come first, last or next to another line. For line, Open, line,
// line, Exit, line only the second entry, the third and Exit stay visible. Lines hidden earlier
// are shown again once they separate something.
bool TMenuItem::RethinkLines() {
  int lastContent = -1;
  for (int i = 0; i < Count(); ++i) {
    // Found in advance so that a line with no visible item after it can be recognized; it stays -1
    // when there are none, and then no line is shown.
    if (!items_[size_t(i)]->IsLine() && items_[size_t(i)]->visible_) lastContent = i;
  }
  bool changed = false;
  bool contentSinceLine = false;
  for (int i = 0; i < Count(); ++i) {
    TMenuItem* item = items_[size_t(i)];
    if (!item->IsLine()) {
      if (item->visible_) contentSinceLine = true;
      continue;
    }
    const bool show = contentSinceLine && i < lastContent;
    if (item->visible_ != show) {
      item->SetVisibleQuietly(show);
      changed = true;
    }
    // A further line needs new visible content before it may show.
    if (show) contentSinceLine = false;
  }
  if (changed) MenuChanged(true);
  return changed;
}

void TMenuItem::MenuChanged(bool rebuild) {
  TMenu* menu = GetParentMenu();
  // A menu being destroyed is not told, and an item outside a menu has no one to tell.
  if (menu && !menu->ComponentState().Contains(csDestroying)) menu->MenuChanged(menu, this, rebuild);
}

void TMenuItem::Loaded() {
  TComponent::Loaded();
  // Runs after the stored properties are read, so the action fills in only what they left at the
  // default.
  if (TBasicAction* action = Action()) ActionChange(action, true);
}

void TMenuItem::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // The action is being destroyed, so the link must not keep pointing at it.
  if (operation == opRemove && component && component == Action()) SetAction(nullptr);
}

void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TMenuItem* item : items_) {
    if (item->Owner() == root) proc(item);
  }
}

TComponent* TMenuItem::GetParentComponent() const {
  // The root item is an internal detail: top-level items name the menu itself as their parent, and
  // SetParentComponent accepts it in the same way.
  if (parent_ && parent_->menu_) return parent_->menu_;
  return parent_;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
  if (parent_) parent_->Remove(this);
  if (auto menu = dynamic_cast<TMenu*>(parent)) {
    menu->Items()->Add(this);
  } else if (auto item = dynamic_cast<TMenuItem*>(parent)) {
    item->Add(this);
  }
}

// ---- TMenu ----

TMenu::TMenu(TComponent* owner) : TComponent(owner) {
  items_ = new TMenuItem(this);
  // Marks this item as the root, which also keeps it from being inserted into another item.
  items_->menu_ = this;
  MenuRegistry& registry = Menus();
  std::lock_guard lock(registry.mutex);
  registry.menus.push_back(this);
}

TMenu::~TMenu() {
  {
    MenuRegistry& registry = Menus();
    std::lock_guard lock(registry.mutex);
    // Taken off the list first, so a command arriving during the teardown no longer finds this
    // menu.
    std::erase(registry.menus, this);
  }
  if (images_) images_->RemoveFreeNotification(this);
  TMenuItem* items = items_;
  // Cleared before the items are freed: their removal causes change notices, which must not reach
  // a half-destroyed menu.
  items_ = nullptr;
  if (items) {
    items->menu_ = nullptr;
    items->Free();
  }
}

void TMenu::SetImages(TCustomImageList* images) {
  if (images_ == images) return;
  if (images_) images_->RemoveFreeNotification(this);
  images_ = images;
  // Asks to be told when the image list is destroyed, so that Notification can clear the pointer.
  if (images_) images_->FreeNotification(this);
  MenuChanged(this, nullptr, false);
}

void TMenu::SetAutoLineReduction(TMenuAutoFlag value) {
  // A menu has no parent to ask.
  if (value == maParent) value = maAutomatic;
  if (autoLineReduction_ == value) return;
  autoLineReduction_ = value;
  MenuChanged(this, nullptr, true);
}

TMenuItem* TMenu::FindItem(unsigned value, TFindItemKind kind) const {
  if (!items_ || kind == fkHandle) return nullptr;
  // Items without a shortcut hold 0, so searching for 0 would match the first of them.
  if (kind == fkShortCut && value == 0) return nullptr;
  std::vector<const TMenuItem*> pending{items_};
  // Depth first in menu order: the children of an item come before its next sibling.
  while (!pending.empty()) {
    const TMenuItem* item = pending.back();
    pending.pop_back();
    // Pushed in reverse because the stack hands back the last one first.
    for (int i = item->Count() - 1; i >= 0; --i) pending.push_back(item->Items(i));
    // The root has a command id of its own but is not an item the user can choose.
    if (item == items_) continue;
    const unsigned key = kind == fkCommand ? item->Command() : item->ShortCut();
    if (key == value) return const_cast<TMenuItem*>(item);
  }
  return nullptr;
}

// Returns true when the key belongs to this menu, even if the item is disabled and nothing runs.
// The enclosing submenus get their updates and click handlers first, as these may prepare the
// item.
bool TMenu::IsShortCut(TWMKey& message) {
  const TShortCut shortCut = ::ShortCut(message.CharCode, KeyMessageShiftState(message.KeyData));
  if (shortCut == scNone) return false;
  TMenuItem* item = FindItem(shortCut, fkShortCut);
  if (!item) return false;
  std::vector<TMenuItem*> parents;
  for (TMenuItem* parent = item->Parent(); parent && parent != items_; parent = parent->Parent()) {
    // Inserting at the front puts the outermost submenu first.
    parents.insert(parents.begin(), parent);
  }
  for (TMenuItem* parent : parents) {
    parent->InitiateAction();
    if (parent->OnClick && parent->Enabled()) {
      TNotifyEvent handler = parent->OnClick;
      handler(parent);
    }
  }
  // The parents' handlers may have rebuilt the menu.
  item = FindItem(shortCut, fkShortCut);
  // The key still counts as handled, although the handlers have removed its item.
  if (!item) return true;
  item->InitiateAction();
  if (item->Enabled()) item->Click();
  return true;
}

bool TMenu::DispatchCommand(WORD command) {
  // Items that got no id all hold 0, so it identifies none of them.
  if (command == 0) return false;
  TMenuItem* item = FindItem(command, fkCommand);
  if (!item) return false;
  item->Click();
  // True even for a disabled item, which Click ignores; the id has been found and the search
  // through the other menus can end.
  return true;
}

void TMenu::MenuChanged(TObject* sender, TMenuItem* source, bool rebuild) {
  if (ComponentState().Contains(csDestroying) || !items_) return;
  if (OnChange) OnChange(sender, source, rebuild);
  std::erase_if(watchers_, [](const std::weak_ptr<TMenuChangeWatcher>& watcher) { return watcher.expired(); });
  // A watcher may add or drop watchers, or free the menu's users: call from a copy.
  const auto watchers = watchers_;
  for (const auto& weak : watchers) {
    // The locked pointer keeps the watcher alive during its own call, even if its owner lets go of
    // it meanwhile.
    if (auto watcher = weak.lock(); watcher && *watcher) (*watcher)(source, rebuild);
  }
}

// Only a weak reference is kept. The caller must hold on to the watcher, and letting it go is how
// watching ends.
void TMenu::WatchChanges(const std::shared_ptr<TMenuChangeWatcher>& watcher) {
  if (watcher) watchers_.push_back(watcher);
}

void TMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component && component == images_) {
    images_ = nullptr;
    MenuChanged(this, nullptr, false);
  }
}

void TMenu::GetChildren(const TGetChildProc& proc, TComponent* root) {
  if (items_) items_->GetChildren(proc, root);
}

// ---- TPopupMenu ----

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

// Withdraws the request for a notice, so the component does not later notify a destroyed menu.
TPopupMenu::~TPopupMenu() { SetPopupComponent(nullptr); }

void TPopupMenu::SetPopupComponent(TComponent* component) {
  if (popupComponent_ == component) return;
  if (popupComponent_) popupComponent_->RemoveFreeNotification(this);
  popupComponent_ = component;
  if (popupComponent_) popupComponent_->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  if (operation == opRemove && component && component == popupComponent_) popupComponent_ = nullptr;
}

void TPopupMenu::DoPopup(TObject* sender) {
  if (OnPopup) OnPopup(sender);
}

void TPopupMenu::Popup(int x, int y) {
  // Stored before the handler runs, so that OnPopup can already read the position.
  popupPoint_ = Point(x, y);
  // OnPopup comes first because it may add, hide or change items; the separators and linked
  // actions are then brought up to date before the presenter sees the menu.
  DoPopup(this);
  if (Items()->IsLineReduced()) Items()->RethinkLines();
  for (int i = 0; i < Items()->Count(); ++i) Items()->Items(i)->InitiateAction();
  platform::Service<platform::MenuPresenter>().Popup(*this, x, y);
}

// Queues the command to the calling thread's window, so the click runs later from its message loop
// and not inside this call. An item outside a menu is refused because the command is looked up
// again through the live menus.
bool PostMenuCommand(const TMenuItem* item) {
  if (!item || !item->GetParentMenu() || item->Command() == 0) return false;
  return PostMessage(PopupListWindow(), kCommandMessage, item->Command(), 0) != FALSE;
}
