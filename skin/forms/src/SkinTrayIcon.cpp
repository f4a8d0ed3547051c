// The notification-area icon: the shell record, the icon window's reports, the menu, balloons,
// cycling, and the procedures in front of the application window and the owner form.
#include "skin/forms/SkinTrayIcon.h"

#include <algorithm>
#include <cstring>

#include "skin/forms/SkinMenus.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "win32/Input.h"
#include "win32/MessageLoop.h"
#include "win32/WindowFrame.h"
#include "win32/Windows.h"

namespace {

// The shell knows an icon by its window and this number together, so adding, changing and deleting
// must all use the same pair.
constexpr UINT kIconId = 1;
constexpr UINT kStandardFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
constexpr UINT WM_USERCHANGED = 0x0054;

// Copies at most limit bytes, keeps one for the terminator and zeroes the rest, so nothing of a
// longer earlier text remains. "abcdef" with limit 4 in a field of 8 gives "abcd" and four zero
// bytes.
template <std::size_t N>
void CopyField(char (&field)[N], const std::string& text, std::size_t limit) {
  const std::size_t n = std::min({text.size(), limit, N - 1});
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, N - n);
}

// GetKeyState returns a negative value while a key is down, because the top bit is set.
TShiftState KeyboardShift() {
  TShiftState shift;
  if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
  if (GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
  if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
  return shift;
}

}  // namespace

// Shared by the component and the procedure it installs. The procedure may outlive the component
// when another one has been chained in front, so whatever it needs to pass messages on is kept
// here and not in the component.
struct TspTrayIcon::HookState {
  TspTrayIcon* owner = nullptr;  // null once the component is gone: the procedure only passes on
  WNDPROC savedApp;
  TWndMethod savedForm;
};

// A named function object, so that UnHookApp can recognise it with target and compare its state
// with its own.
struct TspTrayIcon::AppHookProc {
  std::shared_ptr<HookState> state;
  LRESULT operator()(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) const;
};

struct TspTrayIcon::FormHookProc {
  std::shared_ptr<HookState> state;
  void operator()(TMessage& message) const;
};

// ---- Life ----

TspTrayIcon::TspTrayIcon(TComponent* owner) : TComponent(owner), icon_(std::make_unique<TIcon>()) {
  // The shell broadcasts this message when the taskbar has been created again; AppMessage compares
  // against the number.
  taskbarCreated_ = RegisterWindowMessage(kTaskbarCreatedMessageName);
  // The window's procedure captures this, so the window must not outlive the component; the
  // destructor destroys it.
  handle_ = platform::CreateMessageWindow([this](HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    return HandleIconMessage(window, msg, wParam, lParam);
  });
  data_.cbSize = sizeof(NOTIFYICONDATA);
  data_.hWnd = handle_;
  data_.uID = kIconId;
  data_.uFlags = kStandardFlags;
  data_.uCallbackMessage = WM_TRAYNOTIFY;
  cycleTimer_ = std::make_unique<TTimer>(nullptr);
  cycleTimer_->SetEnabled(false);
  cycleTimer_->SetOnTimer([this](TObject*) { CycleTimerTick(); });
  clickTimer_ = std::make_unique<TTimer>(nullptr);
  clickTimer_->SetEnabled(false);
  // A click is reported only when no second press can turn it into a double click any more, hence
  // the system's double-click time.
  clickTimer_->SetInterval(GetDoubleClickTime());
  clickTimer_->SetOnTimer([this](TObject*) { ClickTimerExpired(); });
  // At design time neither the application nor the form is hooked, and no default icon is
  // borrowed.
  if (Designing()) return;
  if (icon_->Empty() && Application && !Application->Icon()->Empty() && LoadDefaultIcon())
    icon_->Assign(Application->Icon());
  HookApp();
  if (OwnerControl()) HookForm();
}

// The icon is taken from the shell first, while data_ and the window it names are still valid. The
// timers go before the window, and the hooks are undone last.
TspTrayIcon::~TspTrayIcon() {
  // Called directly: a derived class's override is gone by now.
  if (!Designing() || designPreview_) TspTrayIcon::NotifyShell(NIM_DELETE);
  designPreview_ = false;
  cycleTimer_.reset();
  clickTimer_.reset();
  if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
  handle_ = nullptr;
  UnHookApp();
  UnHookForm();
}

// Null when the owner is no windowed control. The form hook and the main form methods then do
// nothing.
TWinControl* TspTrayIcon::OwnerControl() const { return dynamic_cast<TWinControl*>(Owner()); }

void TspTrayIcon::Loaded() {
  TComponent::Loaded();
  if (OwnerControl() && MinimizedOnStart && !Designing()) {
    // Setting the flag is enough here: SetIconVisible at the end of Loaded reads it and adds the
    // icon.
    iconVisible_ = true;
    MinimizeToTray = true;
    if (Application) {
      Application->ShowMainForm = false;
      ShowWindow(Application->Handle(), SW_HIDE);
    }
  }
  ModifyIcon();
  SetIconVisible(iconVisible_);
}

void TspTrayIcon::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  // SetIconList also puts the index back to 0, so no index into the removed list is left behind.
  if (component == iconList_) SetIconList(nullptr);
  if (component == popupMenu_) popupMenu_ = nullptr;
}

// ---- The shell ----

bool TspTrayIcon::InitIcon() {
  // At design time the shell is reached only for a preview. The test of changingPreview_ lets the
  // removal through when designPreview_ has already been set to false.
  if (Designing() && !changingPreview_ && !designPreview_) return false;
  // The handle and the tip are filled in afresh before each shell call, so a setter only has to
  // store its value and call ModifyIcon.
  data_.hIcon = icon_->Handle();
  if (!hint_.empty() && showHint_)
    CopyField(data_.szTip, hint_, kMaxTip);
  else
    CopyField(data_.szTip, "", 0);
  return true;
}

bool TspTrayIcon::NotifyShell(DWORD command) {
  if (!InitIcon()) return false;
  return Shell_NotifyIconA(command, &data_) != FALSE;
}

bool TspTrayIcon::ShowIcon() {
  // A change of the preview leaves iconVisible_ as it was. At design time an ordinary show
  // therefore only records the wish.
  if (!changingPreview_) iconVisible_ = true;
  if (Designing() && !changingPreview_) return false;
  return NotifyShell(NIM_ADD);
}

bool TspTrayIcon::HideIcon() {
  if (!changingPreview_) iconVisible_ = false;
  if (Designing() && !changingPreview_) return false;
  return NotifyShell(NIM_DELETE);
}

bool TspTrayIcon::ModifyIcon() { return NotifyShell(NIM_MODIFY); }

void TspTrayIcon::SetIcon(const TIcon* value) {
  icon_->Assign(value);
  ModifyIcon();
}

void TspTrayIcon::SetIconVisible(bool value) {
  if (value)
    ShowIcon();
  else
    HideIcon();
}

void TspTrayIcon::SetHint(const std::string& value) {
  hint_ = value;
  ModifyIcon();
}

void TspTrayIcon::SetShowHint(bool value) {
  showHint_ = value;
  ModifyIcon();
}

void TspTrayIcon::SetPopupMenu(TspSkinPopupMenu* value) {
  popupMenu_ = value;
  // Asks to be told when the menu is destroyed; Notification then clears the pointer.
  if (value) value->FreeNotification(this);
}

void TspTrayIcon::SetIconList(TCustomImageList* value) {
  iconList_ = value;
  if (value) value->FreeNotification(this);
  SetIconIndex(0);
}

void TspTrayIcon::SetIconIndex(int value) {
  // An index past the list shows its last image; an empty list or none keeps index 0.
  if (iconList_ && iconList_->Count() > 0) {
    iconIndex_ = std::clamp(value, 0, iconList_->Count() - 1);
    iconList_->GetIcon(iconIndex_, icon_.get());
  } else {
    iconIndex_ = 0;
  }
  // Sent even when no image was fetched; the icon then keeps the picture it had.
  ModifyIcon();
}

void TspTrayIcon::SetCycleIcons(bool value) {
  cycleIcons_ = value;
  // The first image is in place before the timer starts, so a cycle begins at index 0.
  if (value) SetIconIndex(0);
  cycleTimer_->SetEnabled(value);
}

void TspTrayIcon::SetAnimateTimerInterval(unsigned value) {
  animateTimerInterval_ = value;
  cycleTimer_->SetInterval(value);
}

void TspTrayIcon::SetDesignPreview(bool value) {
  designPreview_ = value;
  // The flag has to enclose the call: with it ShowIcon and HideIcon reach the shell at design time
  // and leave iconVisible_ alone.
  changingPreview_ = true;
  SetIconVisible(value);
  changingPreview_ = false;
}

void TspTrayIcon::ShowBalloonHint(const std::string& title, const std::string& text, TspBalloonHintIcon icon) {
  // A balloon still showing is taken down first, so the new one does not have to wait for it or
  // merge with it.
  HideBalloonHint();
  // NIF_INFO is set for this one call only. Left in the flags, it would make a later change of
  // hint or icon bring the balloon up again.
  data_.uFlags = kStandardFlags | NIF_INFO;
  CopyField(data_.szInfo, text, kMaxBalloonText);
  CopyField(data_.szInfoTitle, title, kMaxBalloonTitle);
  // The shell knows four balloon icons; anything else shows none.
  data_.dwInfoFlags = icon >= spbitNone && icon <= spbitError ? DWORD(icon) : NIIF_NONE;
  ModifyIcon();
  data_.uFlags = kStandardFlags;
}

void TspTrayIcon::HideBalloonHint() {
  // An empty info text sent with NIF_INFO is how the shell is told to remove a balloon.
  data_.uFlags |= NIF_INFO;
  CopyField(data_.szInfo, "", 0);
  ModifyIcon();
  // Later changes leave the balloon alone.
  data_.uFlags = kStandardFlags;
}

// Goes through a temporary 16 by 16 image list, whose mask makes the pixels of maskColor
// transparent. Only the first image of the list is taken, and the result is true in every case.
bool TspTrayIcon::BitmapToIcon(TBitmap* bitmap, TIcon* icon, TColor maskColor) {
  TImageList list(nullptr);
  list.SetWidth(16);
  list.SetHeight(16);
  list.AddMasked(bitmap, maskColor);
  list.GetIcon(0, icon);
  return true;
}

// ---- The icon's reports ----

LRESULT TspTrayIcon::HandleIconMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_TRAYNOTIFY:
      // A disabled component still consumes the report; it just raises no event and opens no menu.
      if (Enabled) TrayNotify(lParam);
      return 0;
    // The icon's window lives as long as the component, whatever the session says.
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
    case WM_QUIT:
    case WM_USERCHANGED:
    case WM_NCDESTROY:
      // Keeping WM_CLOSE from DefWindowProc stops it destroying the window, and 1 as the answer to
      // WM_QUERYENDSESSION lets the session end.
      return 1;
    default:
      return DefWindowProc(window, msg, wParam, lParam);
  }
}

void TspTrayIcon::TrayNotify(LPARAM event) {
  const TShiftState shift = KeyboardShift();
  // The report carries the mouse message in lParam but no position, so the cursor is read here;
  // events get screen coordinates.
  POINT cursor{};
  GetCursorPos(&cursor);
  const int x = cursor.x, y = cursor.y;
  auto with = [&](TShiftStateFlag flag) {
    TShiftState s = shift;
    s.Include(flag);
    return s;
  };
  switch (UINT(event)) {
    case WM_MOUSEMOVE: MouseMove(shift, x, y); break;
    case WM_LBUTTONDOWN:
      // Switching off and on restarts the interval, so it counts from this press.
      clickTimer_->SetEnabled(false);
      clickTimer_->SetEnabled(true);
      MouseDown(mbLeft, with(ssLeft), x, y);
      // Set before the menu opens, because PopupAtCursor processes messages and the release may
      // arrive in the middle of it.
      leftDown_ = true;
      if (PopupByLeftButton) PopupAtCursor();
      break;
    case WM_LBUTTONUP:
      // A quick release only leaves a mark; ClickTimerExpired turns it into a click once the
      // double-click time is over.
      if (leftDown_) leftReleased_ = true;
      if (leftDown_ && !clickTimer_->Enabled()) {
        // Held past the double-click time: the click is due at once.
        leftDown_ = leftReleased_ = false;
        Click();
      }
      leftDown_ = false;
      MouseUp(mbLeft, with(ssLeft), x, y);
      break;
    case WM_LBUTTONDBLCLK:
      // Withdraws the pending single click. The second release finds leftDown_ false and so cannot
      // mark a new one, and doubleClick_ makes the expiring timer raise nothing.
      leftReleased_ = false;
      doubleClick_ = true;
      DblClick();
      // A double click runs the first default item of the menu, as Windows does for tray icons,
      // but not when the left button already opens the menu.
      if (popupMenu_ && popupMenu_->AutoPopup && !PopupByLeftButton) {
        TMenuItem* items = popupMenu_->Items();
        for (int i = 0; i < items->Count(); ++i)
          if (items->Items(i)->Default()) {
            items->Items(i)->Click();
            break;
          }
      }
      break;
    case WM_RBUTTONDOWN:
      MouseDown(mbRight, with(ssRight), x, y);
      PopupAtCursor();
      break;
    case WM_RBUTTONUP: MouseUp(mbRight, with(ssRight), x, y); break;
    case WM_MBUTTONDOWN: MouseDown(mbMiddle, with(ssMiddle), x, y); break;
    case WM_MBUTTONUP: MouseUp(mbMiddle, with(ssMiddle), x, y); break;
    default:
      if (event == NIN_BALLOONUSERCLICK && OnBalloonHintClick) OnBalloonHintClick(this);
      break;
  }
}

// Fires once per press. If the button is still held, leftReleased_ is false and no click comes
// from here; the stopped timer is what tells the later release to click at once.
void TspTrayIcon::ClickTimerExpired() {
  clickTimer_->SetEnabled(false);
  const bool click = !doubleClick_ && leftReleased_;
  doubleClick_ = false;
  if (click) {
    leftReleased_ = false;
    Click();
  }
}

void TspTrayIcon::Click() {
  if (OnClick) OnClick(this);
}
void TspTrayIcon::DblClick() {
  if (OnDblClick) OnDblClick(this);
}
void TspTrayIcon::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}
void TspTrayIcon::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}
void TspTrayIcon::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

// Only computes and reports the next index, wrapping to 0 after the last image or without a list;
// CycleTimerTick does the moving.
void TspTrayIcon::CycleIcon() {
  // The index the next step shows.
  const int count = iconList_ ? iconList_->Count() : 0;
  const int next = iconIndex_ + 1 < count ? iconIndex_ + 1 : 0;
  if (OnCycle) OnCycle(this, next);
}

void TspTrayIcon::CycleTimerTick() {
  if (!iconList_ || iconList_->Count() == 0) return;
  // The list may have become shorter since the last tick.
  iconIndex_ = std::clamp(iconIndex_, 0, iconList_->Count() - 1);
  iconList_->GetIcon(iconIndex_, icon_.get());
  CycleIcon();
  ModifyIcon();
  // Moved on after showing, so between ticks iconIndex_ names the image that comes next. Three
  // images run 0, 1, 2, 0.
  iconIndex_ = iconIndex_ + 1 < iconList_->Count() ? iconIndex_ + 1 : 0;
}

void TspTrayIcon::PopupAtCursor() {
  if (!popupMenu_ || !popupMenu_->AutoPopup) return;
  // Read before the messages are processed, so the menu opens where the user clicked even if the
  // mouse has moved on.
  POINT cursor{};
  GetCursorPos(&cursor);
  if (Application) Application->ProcessMessages();
  // The icon's window is message-only and cannot come to the front; the owner form can.
  TWinControl* owner = OwnerControl();
  if (owner && owner->HandleAllocated() && IsWindowVisible(owner->Handle())) SetForegroundWindow(owner->Handle());
  if (!popupMenu_) return;  // gone while the messages were processed
  popupMenu_->SetPopupComponent(this);
  popupMenu_->Popup(cursor.x, cursor.y);
  // Closes the menu correctly when the user clicks elsewhere.
  if (owner && owner->HandleAllocated()) PostMessage(owner->Handle(), WM_NULL, 0, 0);
}

// ---- The application and its main form ----

void TspTrayIcon::ShowMainForm() {
  if (!OwnerControl() || !Application || !Application->MainForm()) return;
  TForm* main = Application->MainForm();
  ShowWindow(Application->Handle(), SW_RESTORE);
  main->Show();
  if (main->WindowState() == wsMinimized) main->SetWindowState(wsNormal);
}

void TspTrayIcon::HideMainForm() {
  if (!OwnerControl() || !Application || !Application->MainForm()) return;
  Application->MainForm()->Hide();
  ShowWindow(Application->Handle(), SW_HIDE);
}

void TspTrayIcon::DoMinimizeToTray() {
  HideMainForm();
  // ShowIcon also sets iconVisible_, so the icon comes back if the taskbar is created again while
  // the form is hidden.
  ShowIcon();
}

void TspTrayIcon::HookApp() {
  if (!Application) return;
  HWND app = Application->Handle();
  if (!app) return;
  appHook_ = std::make_shared<HookState>();
  appHook_->owner = this;
  // The installed procedure holds its own reference to the state, which keeps savedApp available
  // for as long as the procedure is in the chain.
  appHook_->savedApp = SetWindowProc(app, AppHookProc{appHook_});
  hookedApp_ = app;
}

void TspTrayIcon::UnHookApp() {
  if (!appHook_) return;
  // From here on a copy of the procedure still in use passes messages on without touching the
  // component.
  appHook_->owner = nullptr;
  if (hookedApp_ && IsWindow(hookedApp_)) {
    // The swap returns the procedure that was in front, which is how it can be examined. If it is
    // this component's, the saved one is now rightly in place.
    WNDPROC current = SetWindowProc(hookedApp_, appHook_->savedApp);
    const AppHookProc* mine = current.target<AppHookProc>();
    // Someone put a procedure in front of this one: theirs stays, this one passes everything on.
    if (!mine || mine->state != appHook_) SetWindowProc(hookedApp_, current);
  }
  appHook_.reset();
  hookedApp_ = nullptr;
}

void TspTrayIcon::AppMessage(UINT msg, WPARAM wParam, LPARAM) {
  // Done once, at the first position change after the main form exists. An MDI main form that
  // starts minimized has the application window hidden here.
  if (msg == WM_WINDOWPOSCHANGED && firstShow_ && Application && Application->MainForm()) {
    if (Application->MainForm()->FormStyle() == fsMDIForm && MinimizedOnStart)
      ShowWindow(Application->Handle(), SW_HIDE);
    firstShow_ = false;
  } else if (msg == taskbarCreated_ && taskbarCreated_ != 0) {
    // The new taskbar knows none of the old icons, so a visible one is added again. The test
    // against 0 in the condition matters because a failed registration gives 0, which is also
    // WM_NULL.
    if (iconVisible_) ShowIcon();
  }
}

LRESULT TspTrayIcon::AppHookProc::operator()(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) const {
  // Held here: the window may be handed another procedure while this one runs.
  std::shared_ptr<HookState> hold = state;
  TspTrayIcon* owner = hold->owner;
  // Windows uses the low four bits of the command itself, so they are masked off: 0xF022 counts as
  // 0xF020, SC_MINIMIZE.
  if (owner && msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE && owner->MinimizeToTray) {
    // The application minimizes first, so that hiding its main form is what stays.
    const LRESULT result = CallWindowProc(hold->savedApp, window, msg, wParam, lParam);
    // Read again from the state, because the component may have gone while the window handled the
    // message.
    if (hold->owner) hold->owner->DoMinimizeToTray();
    return result;
  }
  if (owner) owner->AppMessage(msg, wParam, lParam);
  return CallWindowProc(hold->savedApp, window, msg, wParam, lParam);
}

void TspTrayIcon::HookForm() {
  TWinControl* form = OwnerControl();
  formHook_ = std::make_shared<HookState>();
  formHook_->owner = this;
  formHook_->savedForm = form->WindowProc;
  form->WindowProc = FormHookProc{formHook_};
}

void TspTrayIcon::UnHookForm() {
  if (!formHook_) return;
  formHook_->owner = nullptr;
  TWinControl* form = OwnerControl();
  // A form that is going has no chain left to mend.
  if (form && !form->ComponentState().Contains(csDestroying)) {
    const FormHookProc* mine = form->WindowProc.target<FormHookProc>();
    // Restored only while this procedure is in front. Otherwise it stays in the chain and, with a
    // null owner, merely passes on.
    if (mine && mine->state == formHook_) form->WindowProc = formHook_->savedForm;
  }
  formHook_.reset();
}

void TspTrayIcon::FormMessage(TMessage& message) {
  if (message.Msg == WM_ACTIVATE) {
    // The high word tells whether the window is minimized; only the low word holds the kind of
    // activation.
    const WPARAM how = LOWORD(message.WParam);
    TWinControl* control = Screen ? Screen->ActiveControl() : nullptr;
    if ((how == WA_ACTIVE || how == WA_CLICKACTIVE) && control && control->HandleAllocated()) {
      TWinControl* parent = control->Parent();
      // LParam names the window losing the activation. If that is the active control's parent, or
      // the control itself when no parent has a handle, the focus is left alone; otherwise it goes
      // back to the control.
      const HWND keep = parent && parent->HandleAllocated() ? parent->Handle() : control->Handle();
      if (reinterpret_cast<HWND>(message.LParam) != keep && IsWindowVisible(control->Handle()) &&
          IsWindowEnabled(control->Handle()))
        SetFocus(control->Handle());
    }
  } else if (message.Msg == WM_SHOWWINDOW && message.WParam && message.LParam == 0 && Application) {
    // Shown by a show call: the application comes back with it.
    HWND app = Application->Handle();
    ShowWindow(app, SW_RESTORE);
    if (IsWindowVisible(app)) SetForegroundWindow(app);
  }
}

void TspTrayIcon::FormHookProc::operator()(TMessage& message) const {
  // The local reference keeps savedForm valid even if FormMessage leads to the component being
  // unhooked or destroyed. The message then still travels down the chain.
  std::shared_ptr<HookState> hold = state;
  if (hold->owner) hold->owner->FormMessage(message);
  if (hold->savedForm) hold->savedForm(message);
}
