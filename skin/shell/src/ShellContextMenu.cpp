// The shell's context menu of one item on the skinned form's popup menu, and its command protocol.
#include <algorithm>

#include "skin/forms/SkinMenus.h"
#include "skin/shell/ShellFolders.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "win32/Windows.h"

namespace {

// One open menu: the shell's menu object, the skinned popup built from it, and the control it was
// opened for, forgotten when that control goes. Owned by the control's form; the menu is its child,
// so the popup finds the form's skinned menu host.
class ContextMenuSession : public TComponent {
 public:
  ContextMenuSession(TCustomForm* form, TWinControl* control, std::shared_ptr<IContextMenu2> menu,
                     std::function<void()> closed)
      : TComponent(form), control_(control), shellMenu_(std::move(menu)), closed_(std::move(closed)) {
    control_->FreeNotification(this);
    popup_ = new TspSkinPopupMenu(this);  // owned by this session
    popup_->HostForm = form;
  }
  ~ContextMenuSession() override {
    alive_.reset();  // the menu's handlers, wherever their copies are, see that the session is gone
    if (control_) control_->RemoveFreeNotification(this);
    if (current == this) current = nullptr;
    if (active == shellMenu_) active.reset();
  }

  void AddEntry(const ContextMenuEntry& entry) {
    auto* item = new TMenuItem(popup_);
    item->SetCaption(entry.caption);
    item->SetDefault(entry.isDefault);
    item->OnClick = [this, alive = std::weak_ptr<int>(alive_), command = entry.command](TObject*) {
      if (!alive.expired()) Run(command);
    };
    popup_->Items()->Add(item);
  }

  void Open(TCustomForm* form, int x, int y) {
    active = shellMenu_;
    popup_->OnMenuClose = [this, alive = std::weak_ptr<int>(alive_)](TObject*) {
      if (alive.expired()) return;
      if (active == shellMenu_) active.reset();
      if (control_ && closed_) closed_();
    };
    popup_->Popup(x, y);
    // Nothing opened (a form without a skinned form): no menu is open either.
    TspSkinMenuHost* host = FindSkinMenuHost(form);
    if (!host || !host->SkinMenu() || !host->SkinMenu()->Visible()) active.reset();
  }

  static ContextMenuSession* current;
  static std::shared_ptr<IContextMenu2> active;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == control_) control_ = nullptr;
  }

 private:
  void Run(UINT command) {
    if (!control_ || command == 0) return;
    std::string verb;
    shellMenu_->GetCommandString(command - 1, GCS_VERBA, verb);
    auto* receiver = dynamic_cast<IShellCommandVerb*>(control_);
    bool handled = false;
    if (receiver) receiver->ExecuteCommand(verb, handled);
    bool succeeded = handled;
    if (!handled) {
      CMINVOKECOMMANDINFO info{};
      info.cbSize = 36;
      info.hwnd = control_->HandleAllocated() ? control_->Handle() : nullptr;
      info.lpVerb = reinterpret_cast<const char*>(std::uintptr_t(command - 1));
      info.nShow = SW_SHOWNORMAL;
      succeeded = shellMenu_->InvokeCommand(&info) == S_OK;
    }
    if (receiver && control_) receiver->CommandCompleted(verb, succeeded);
  }

  TWinControl* control_;
  std::shared_ptr<IContextMenu2> shellMenu_;
  TspSkinPopupMenu* popup_ = nullptr;
  std::function<void()> closed_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

ContextMenuSession* ContextMenuSession::current = nullptr;
std::shared_ptr<IContextMenu2> ContextMenuSession::active;

}  // namespace

std::shared_ptr<IContextMenu2> ActiveContextMenu() { return ContextMenuSession::active; }

void InvokeContextMenu(TWinControl* control, TspShellFolder* folder, int x, int y, std::function<void()> closed) {
  if (!folder || !control) return;
  auto parent = folder->ParentShellFolder();
  if (!parent) return;
  LPCITEMIDLIST item = folder->RelativeIdList();
  std::shared_ptr<IUnknown> object;
  HWND window = control->HandleAllocated() ? control->Handle() : nullptr;
  if (FAILED(parent->GetUIObjectOf(window, 1, &item, IID_IContextMenu, object))) return;
  auto menu = std::dynamic_pointer_cast<IContextMenu2>(object);
  TCustomForm* form = GetParentForm(control);
  if (!menu || !form) return;
  // The previous menu has closed or is replaced by this one; its click handlers are done.
  delete ContextMenuSession::current;
  std::vector<ContextMenuEntry> entries;
  menu->QueryContextMenu(entries, 1, 0x7FFF, CMF_EXPLORE | CMF_CANRENAME);
  if (entries.empty()) return;
  auto* session = new ContextMenuSession(form, control, menu, std::move(closed));  // owned by the form
  ContextMenuSession::current = session;
  for (const ContextMenuEntry& entry : entries) session->AddEntry(entry);
  POINT point{x, y};
  if (control->HandleAllocated()) ClientToScreen(control->Handle(), &point);
  session->Open(form, point.x, point.y);
}
