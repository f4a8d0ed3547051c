// The menu manager and the skinned popup-menu component: opening, choosing and closing a chain.
#include <algorithm>

#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/draw/PlatformChecks.h"
#include "skin/forms/SkinMenus.h"
#include "vcl/Forms.h"

using namespace SPUtils;

namespace SkinMenus {
// Sorts out the messages that may end an open menu: moving, sizing, loss of activation or focus,
// and mouse presses. Mouse moves and keys are not among them, because the menu needs them itself.
// It only answers; closing is up to the caller.
bool CanMenuClose(unsigned Msg) {
  switch (Msg) {
    case WM_MOVE: case WM_SIZE: case WM_ACTIVATE: case WM_KILLFOCUS: case WM_CANCELMODE: case WM_MOUSEACTIVATE:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN: case WM_LBUTTONDOWN: case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: case WM_PARENTNOTIFY:
      return true;
    default:
      return false;
  }
}
}  // namespace SkinMenus

// Searches only the components the form owns directly and takes the first match. A null form gives
// null, so callers can pass on a failed lookup.
TspSkinMenuHost* FindSkinMenuHost(TComponent* form) {
  if (!form) return nullptr;
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* host = dynamic_cast<TspSkinMenuHost*>(form->Components(i))) return host;
  return nullptr;
}

// --- the manager ------------------------------------------------------------------------------

TspSkinMenu::TspSkinMenu(TComponent* Owner, TCustomForm* Form)
    : TComponent(Owner), defaultFont_(std::make_unique<TFont>()), form_(Form), waitTimer_(std::make_unique<TTimer>(nullptr)) {
  defaultFont_->SetName("Arial");
  defaultFont_->SetHeight(14);
  defaultFont_->SetStyle({});
  waitTimer_->SetEnabled(false);
  // Half a second of hovering opens a submenu. CheckItem starts the timer for an item with
  // children, and WaitItem stops it after one tick.
  waitTimer_->SetInterval(500);
  waitTimer_->SetOnTimer([this](TObject* sender) { WaitItem(sender); });
}

// Closing with index 0 also tells the opening control and raises OnMenuClose if a menu was still
// visible.
TspSkinMenu::~TspSkinMenu() { CloseMenu(0); }

void TspSkinMenu::SetDefaultMenuItemFont(TFont* Value) { defaultFont_->Assign(Value); }

TRect TspSkinMenu::GetWorkArea() const {
  // The handle is read only if it already exists, since asking a VCL control for its Handle
  // creates the window.
  HWND handle = form_ && form_->HandleAllocated() ? form_->Handle() : nullptr;
  return GetMonitorWorkArea(handle, true);
}

// A window that is not in the list gives the list's size, not -1. CheckItem relies on this to
// notice that its window was closed during a command.
int TspSkinMenu::GetPWIndex(const TspSkinPopupWindow* Window) const {
  auto it = std::find(popupList_.begin(), popupList_.end(), Window);
  return int(it - popupList_.begin());
}

void TspSkinMenu::Popup(TControl* OpeningControl, TspSkinData* SkinData, int StartIndex, const TRect& R,
                        TMenuItem* Item, bool PopupUp) {
  Popup2(OpeningControl, SkinData, StartIndex, R, Item, nullptr, PopupUp);
}

void TspSkinMenu::Popup2(TControl* OpeningControl, TspSkinData* SkinData, int StartIndex, const TRect& R,
                         TMenuItem* Item, TMenuItem* Item2, bool PopupUp) {
  // Must be read before CloseMenu(0) below, which clears visible_; a menu that replaces an open
  // one therefore does not count as the first.
  firstWindow_ = !visible_;
  // The menu closed here tells its own control, not the one opening the next.
  if (!popupList_.empty()) CloseMenu(0);
  workArea_ = GetWorkArea();
  skin_ = SkinData;
  // Hidden items make no rows: a menu of hidden items would open an empty window.
  int shown = 0, index = 0;
  // The index runs on across both menus and counts hidden items too. With 3 items in the first, 2
  // in the second and a StartIndex of 4, only the last item of the second can show.
  for (TMenuItem* items : {Item, Item2}) {
    for (int i = 0; items && i < items->Count(); ++i, ++index)
      if (index >= StartIndex && items->Items(i)->Visible()) ++shown;
  }
  // With nothing to show, visible_ stays false, and callers test Visible() to undo their own
  // menu-open state. The control is stored only inside this branch, so a failed opening sends it
  // no close message.
  if (shown > 0) {
    SetPopupControl(OpeningControl);
    visible_ = true;
    if (Item2)
      PopupSub2(R, Item, Item2, StartIndex, false, PopupUp);
    else
      PopupSub(R, Item, StartIndex, false, PopupUp);
    firstWindow_ = false;
  }
}

void TspSkinMenu::PopupSub(const TRect& R, TMenuItem* Item, int StartIndex, bool PopupByItem, bool PopupUp) {
  PopupSub2(R, Item, nullptr, StartIndex, PopupByItem, PopupUp);
}

void TspSkinMenu::PopupSub2(const TRect& R, TMenuItem* Item, TMenuItem* Item2, int StartIndex, bool PopupByItem,
                            bool PopupUp) {
  TspDataSkinPopupWindow* record = skin_ && !skin_->Empty ? skin_->PopupWindow.get() : nullptr;
  // A missing or empty skin gives the window a null record. The window joins the list before it is
  // shown, so CloseMenu and GetPWIndex can already find it while it opens.
  auto* window = new TspSkinPopupWindow(this, this, record);
  popupList_.push_back(window);
  if (Item2)
    window->Show2(R, Item, Item2, StartIndex, PopupByItem, PopupUp);
  else
    window->Show(R, Item, StartIndex, PopupByItem, PopupUp);
}

// A call for an item other than the waiting one leaves the running wait alone.
void TspSkinMenu::StopWaiting(TspSkinMenuItem* item) {
  if (waitingItem_ == item) {
    waitTimer_->SetEnabled(false);
    waitingItem_ = nullptr;
  }
}

// Handles an item being selected (Down false) or chosen (Down true). A selected plain item closes
// deeper menus, a chosen one runs its command; a selected parent item starts the wait, a chosen
// one opens its submenu. A parent item selected by keyboard matches no branch, so nothing changes
// until it is chosen.
void TspSkinMenu::CheckItem(TspSkinPopupWindow* Window, TspSkinMenuItem* Item, bool Down, bool Kb) {
  TMenuItem* menuItem = Item->MenuItem();
  const bool children = menuItem->Count() > 0;
  auto closeAfter = [&] {
    // Closes the windows opened from this one and keeps the window itself: for index 1 of 3
    // windows, CloseMenu(2) removes only the third.
    const int index = GetPWIndex(Window);
    if (index + 1 < Count()) CloseMenu(index + 1);
  };
  if (!children && !Down) {
    waitTimer_->SetEnabled(false);
    waitingItem_ = nullptr;
    closeAfter();
  } else if (!children && Down) {
    waitTimer_->SetEnabled(false);
    waitingItem_ = nullptr;
    Hide();
    // The windows are released later, so the item and its window outlive the command.
    if (TMenu* menu = menuItem->GetParentMenu()) menu->DispatchCommand(menuItem->Command());
    // Hide has already cleared popupControl_, so the control is reached through the copy that
    // CloseMenu left in dispatchControl_.
    if (dispatchControl_) Tell(dispatchControl_, WM_AFTERDISPATCH);
  } else if (children && !Down && !Kb) {
    waitTimer_->SetEnabled(false);
    waitingItem_ = nullptr;
    closeAfter();
    waitingItem_ = Item;
    waitTimer_->SetEnabled(true);
  } else if (children && Down) {
    // The parent item's command runs before the submenu's rows are made, so its handler can still
    // change them.
    if (TMenu* menu = menuItem->GetParentMenu()) menu->DispatchCommand(menuItem->Command());
    waitTimer_->SetEnabled(false);
    waitingItem_ = nullptr;
    if (GetPWIndex(Window) >= Count()) return;  // the dispatch closed the menu
    closeAfter();
    Item->Down = true;
    const TPoint origin = Window->ShowPosition();
    TRect r = Item->ObjectRect;
    // The item's rect is relative to its window, while the submenu is placed on the screen. An
    // item from 4 to 104 in a window shown at 200 becomes 204 to 304.
    r = TRect{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
    PopupSub(r, menuItem, 0, true, false);
  }
}

void TspSkinMenu::WaitItem(TObject*) {
  // Copied first because CheckItem clears waitingItem_. Passing Down as true makes the elapsed
  // wait act like a choice and opens the submenu.
  TspSkinMenuItem* item = waitingItem_;
  waitTimer_->SetEnabled(false);
  if (item) CheckItem(item->Window(), item, true, false);
  waitTimer_->SetEnabled(false);
}

void TspSkinMenu::SetPopupControl(TControl* control) {
  popupControl_ = control;
  if (control) control->FreeNotification(this);
}

void TspSkinMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  // A control freed while its menu is open hears nothing of the close.
  if (component == popupControl_) popupControl_ = nullptr;
  // The command may free the control between Hide and WM_AFTERDISPATCH; clearing the pointer makes
  // CheckItem skip that message.
  if (component == dispatchControl_) dispatchControl_ = nullptr;
}

// A control with a window handle gets a real window message; a graphic control, or one without a
// handle yet, gets it through Perform. Both return only after the control has handled it.
void TspSkinMenu::Tell(TControl* control, UINT msg) {
  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (windowed && windowed->HandleAllocated())
    SendMessage(windowed->Handle(), msg, 0, 0);
  else
    control->Perform(msg, 0, 0);
}

// Index is the number of windows that stay, and the deepest goes first: with 3 open, CloseMenu(1)
// removes the third, then the second. Only index 0 ends the whole menu and sends the close
// notices.
void TspSkinMenu::CloseMenu(int Index) {
  Index = std::max(Index, 0);
  while (int(popupList_.size()) > Index) {
    TspSkinPopupWindow* window = popupList_.back();
    popupList_.pop_back();
    // The waiting item belongs to the window that is going, so the timer must not reach it any
    // more.
    if (waitingItem_ && waitingItem_->Window() == window) {
      waitTimer_->SetEnabled(false);
      waitingItem_ = nullptr;
    }
    window->Hide();
    // A window may be the one whose message handler is running: it goes after the handler returns.
    window->Release();
  }
  if (Index != 0) return;
  waitTimer_->SetEnabled(false);
  const bool wasVisible = visible_;
  visible_ = false;
  dispatchControl_ = popupControl_;
  if (popupControl_) {
    TControl* control = popupControl_;
    // Cleared before the message goes out, so a handler that closes the menu again does not cause
    // a second notice.
    popupControl_ = nullptr;
    Tell(control, WM_CLOSESKINMENU);
  }
  // The handler is taken out before it is called, so it runs once per menu and may set a new one
  // for the next. It is dropped without a call if no menu was visible.
  TNotifyEvent closeEvent = std::move(OnMenuClose);
  OnMenuClose = nullptr;
  if (closeEvent && wasVisible) closeEvent(this);
}

// Unlike CloseMenu(0), this also tells the form, which has its own menu-open state to end.
void TspSkinMenu::Hide() {
  CloseMenu(0);
  waitTimer_->SetEnabled(false);
  waitingItem_ = nullptr;
  if (form_ && form_->HandleAllocated()) SendMessage(form_->Handle(), WM_CLOSESKINMENU, 0, 0);
}

// --- the popup-menu component -----------------------------------------------------------------

TspSkinPopupMenu::TspSkinPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) { SetPopupPoint(TPoint{-1, -1}); }

void TspSkinPopupMenu::Notification(TComponent* component, TOperation operation) {
  TPopupMenu::Notification(component, operation);
  if (operation == opRemove && component == SkinData) SkinData = nullptr;
  if (operation == opRemove && component == HostForm) HostForm = nullptr;
}

TspSkinMenuHost* TspSkinPopupMenu::FindHost() const {
  // An explicit HostForm is final: if it has no host, the owners are not tried. Otherwise the
  // menu's owner is used, or the owner's owner when the menu sits on something a form owns.
  if (HostForm) return FindSkinMenuHost(HostForm);
  TComponent* form = nullptr;
  if (dynamic_cast<TCustomForm*>(Owner()))
    form = Owner();
  else if (Owner() && dynamic_cast<TCustomForm*>(Owner()->Owner()))
    form = Owner()->Owner();
  TspSkinMenuHost* host = FindSkinMenuHost(form);
  // An MDI child's menus take the main form's component.
  if (host) {
    if (auto* owner = dynamic_cast<TForm*>(dynamic_cast<TComponent*>(host)->Owner());
        owner && owner->FormStyle() == fsMDIChild && Application && Application->MainForm())
      host = FindSkinMenuHost(Application->MainForm());
  }
  return host;
}

bool TspSkinPopupMenu::Open(TControl* OpeningControl, const TRect& R, bool PopupUp, bool NeedSkin) {
  // Runs first so that its handler can still change the items or the skin before they are read.
  DoPopup(this);
  TspSkinMenuHost* host = FindHost();
  // A skin taken from the host stays in SkinData, so later openings use it without asking again.
  if (host && !SkinData) SkinData = host->MenusSkinData() ? host->MenusSkinData() : host->SkinData();
  if (!host || (NeedSkin && !SkinData)) return false;
  TspSkinMenu* manager = host->SkinMenu();
  if (!manager) return false;
  if (manager->Visible()) host->SkinMenuClose();
  host->SkinMenuOpen();
  manager->Popup(OpeningControl, SkinData, 0, R, Items(), PopupUp);
  if (!manager->Visible()) {
    // Nothing opened: the form must not stay in its menu-open state.
    host->SkinMenuClose();
    return false;
  }
  // Set only after the menu is up, because a CloseMenu(0) on the way would have used up the
  // handler.
  if (OnMenuClose) manager->OnMenuClose = OnMenuClose;
  return true;
}

void TspSkinPopupMenu::Popup(int X, int Y) {
  SetPopupPoint(TPoint{X, Y});
  Open(nullptr, TRect{X, Y, X, Y}, false, false);
}

bool TspSkinPopupMenu::Popup2(TControl* OpeningControl, int X, int Y) {
  SetPopupPoint(TPoint{X, Y});
  return Open(OpeningControl, TRect{X, Y, X, Y}, false, true);
}

bool TspSkinPopupMenu::PopupFromRect(const TRect& R, bool PopupUp) { return Open(nullptr, R, PopupUp, false); }

// The control passed here is the one that later receives WM_CLOSESKINMENU; the menu buttons open
// their popup this way.
bool TspSkinPopupMenu::PopupFromRect2(TControl* OpeningControl, const TRect& R, bool PopupUp) {
  return Open(OpeningControl, R, PopupUp, false);
}
