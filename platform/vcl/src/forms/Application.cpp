// TApplication: the hidden window, the main form, the loop's filter chain (OnMessage, hints,
// short cuts, key routing), exceptions caught at the loop, help; the global objects.

#include "host/Host.h"
#include "vcl/ClassicFileDialog.h"
#include "vcl/ClassicMenu.h"
#include "vcl/ClassicMessageBox.h"
#include "vcl/Forms.h"
#include "vcl/MessageRecords.h"
#include "win32/HelpService.h"
#include "win32/Log.h"
#include "win32/Mdi.h"
#include "win32/WindowFrame.h"

namespace {

const platform::Logger kApplicationLog("forms");
constexpr const char* kApplicationClass = "TApplication";

TOwnedComponent<TScreen>& DefaultScreen() {
  static TOwnedComponent<TScreen> screen(new TScreen(nullptr));
  return screen;
}

TOwnedComponent<TApplication>& DefaultApplication() {
  static TOwnedComponent<TApplication> application(new TApplication(nullptr));
  return application;
}

// The application's loop is the outermost one: it takes the quit message for good.
void DropQuitMessage() {
  MSG quit;
  PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

bool IsKeyDown(UINT msg) { return msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN; }

}  // namespace

TScreen* Screen = DefaultScreen().get();
TApplication* Application = DefaultApplication().get();

ApplicationScope::ApplicationScope() : previousApplication_(Application), previousScreen_(Screen) {
  screen_.reset(new TScreen(nullptr));
  Screen = screen_.get();
  application_.reset(new TApplication(nullptr));
  Application = application_.get();
}

ApplicationScope::~ApplicationScope() {
  // The quit request of an application that ends goes with it.
  if (application_->Terminated()) DropQuitMessage();
  application_.reset();
  Application = previousApplication_;
  screen_.reset();
  Screen = previousScreen_;
}

// --- construction -------------------------------------------------------------------------------

TApplication::TApplication(TComponent* owner) : TComponent(owner), icon_(std::make_unique<TIcon>()) {
  HintWindowClass = [](TComponent* hintOwner) { return new THintWindow(hintOwner); };
  icon_->OnChange = [this](TObject*) { IconChanged(); };
}

void TApplication::IconChanged() {
  if (handle_ && IsWindow(handle_)) SendMessage(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_->Handle()));
  if (!Screen || this != Application) return;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TForm* form = Screen->Forms(i);
    if (form->Icon()->Empty()) form->ApplyIcon();
  }
}

TApplication::~TApplication() {
  // Forms go while the application is whole: their destructors look at it.
  DestroyComponents();
  if (filterInstalled_ && filterThread_ == GetCurrentThreadId()) platform::RemoveMessageFilter(filter_);
  StopHintTimer();
  if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
  handle_ = nullptr;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == mainForm_) mainForm_ = nullptr;
  if (component == hintWindow_) hintWindow_ = nullptr;
  if (component == hintControl_) hintControl_ = nullptr;
  if (component == mouseControl_) mouseControl_ = nullptr;
}

void TApplication::Initialize() {
  if (filterInstalled_) return;
  filter_ = platform::AddMessageFilter([this](MSG& message) { return FilterMessage(message); });
  filterInstalled_ = true;
  filterThread_ = GetCurrentThreadId();
  // Popup menus show on screen unless something else shows them already.
  if (dynamic_cast<platform::UnavailableMenuPresenter*>(&platform::Service<platform::MenuPresenter>())) {
    platform::InstallService<platform::MenuPresenter>(std::make_unique<platform::ClassicMenuPresenter>());
  }
  platform::InstallClassicFileDialog();
  // Message boxes show as forms where someone sees the windows; elsewhere nobody could answer one,
  // so the console box (a log line, the default button) stays.
  if (dynamic_cast<platform::ConsoleMessageBox*>(&platform::Service<platform::MessageBoxService>())) {
    platform::host::Host* host = platform::CurrentHost();
    if (host && host->Interactive()) {
      platform::InstallService<platform::MessageBoxService>(std::make_unique<platform::ClassicMessageBox>());
    }
  }
  // Short cuts read Shift and Ctrl from the window layer's keyboard state.
  SetKeyStateQuery([](int virtualKey) { return std::int16_t(GetKeyState(virtualKey)); });
  // Through the global: the handler outlives any one application object.
  SetControlExceptionHandler([](TObject* sender, const std::exception& error) {
    if (Application) Application->HandleException(sender, error);
  });
}

HWND TApplication::Handle() {
  if (handle_ && IsWindow(handle_)) return handle_;
  WNDCLASS windowClass;
  windowClass.lpfnWndProc = DefWindowProc;
  windowClass.lpszClassName = kApplicationClass;
  RegisterClass(&windowClass);  // fails harmlessly when it exists
  handle_ = CreateWindowEx(WS_EX_TOOLWINDOW, kApplicationClass, title_.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                           0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!handle_) {
    kApplicationLog("the application window could not be made");
    return nullptr;
  }
  SetWindowProc(handle_, [this](HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    WndProc(window, msg, wParam, lParam, result);
    return result;
  });
  if (!icon_->Empty()) SendMessage(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_->Handle()));
  return handle_;
}

void TApplication::WndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  try {
    switch (msg) {
      case WM_TIMER:
        if (wParam == hintTimer_) {
          HintTimerExpired();
          return;
        }
        break;
      case WM_ACTIVATEAPP:
        SetActive(wParam != 0);
        return;
      case WM_CLOSE:
        if (mainForm_) mainForm_->Close();
        return;
      case WM_SYSCOMMAND:
        // The application minimizes and restores through its main form; the hidden window
        // itself never changes state.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
          MinimizeMainForm();
          return;
        }
        if ((wParam & 0xFFF0) == SC_RESTORE) {
          RestoreMainForm();
          return;
        }
        break;
      default:
        break;
    }
  } catch (const std::exception& error) {
    HandleException(this, error);
    return;
  }
  result = DefWindowProc(window, msg, wParam, lParam);
}

void TApplication::SetTitle(const std::string& value) {
  title_ = value;
  if (handle_ && IsWindow(handle_)) SetWindowText(handle_, value.c_str());
}

void TApplication::SetActive(bool value) {
  if (value == active_) return;
  active_ = value;
  if (!value) CancelHint();
  if (value && OnActivate) OnActivate(this);
  if (!value && OnDeactivate) OnDeactivate(this);
}

// --- the loop -----------------------------------------------------------------------------------

bool TApplication::FilterMessage(MSG& message) {
  // An application that another one replaced leaves the messages to it.
  if (this != Application) return false;
  // An open menu takes the keyboard from the focused control, short cuts included.
  if (HWND menu = platform::ClassicMenuKeyTarget(); menu && message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
    if (IsKeyDown(message.message)) SendMessage(menu, WM_KEYDOWN, message.wParam, message.lParam);
    return true;
  }
  try {
    if (OnMessage) {
      bool handled = false;
      OnMessage(message, handled);
      if (handled) return true;
    }
    if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) {
      HintMouseMessage(FindControl(message.hwnd), message);
    } else if (message.message == WM_MOUSELEAVE) {
      HintMouseLeave(message.hwnd);
    } else if (IsKeyDown(message.message) || message.message == WM_NCMOUSEMOVE) {
      CancelHint();
    }
    if (IsKeyDown(message.message)) {
      // An MDI child takes its own short cuts (its system menu's Alt+Space) before its main form.
      TForm* mdiChild = nullptr;
      HWND top = message.hwnd;
      for (; top && GetParent(top) && (GetWindowLong(top, GWL_STYLE) & WS_CHILD); top = GetParent(top)) {
        auto* child = dynamic_cast<TForm*>(FindControl(top));
        if (!mdiChild && child && child->FormStyle() == fsMDIChild) mdiChild = child;
      }
      auto* form = dynamic_cast<TForm*>(FindControl(top));
      if (!form && Screen) form = Screen->ActiveForm();
      // The children's Ctrl+F4 and Ctrl+F6 come before any short cut, as the system menu gives them.
      if (mainForm_ && mainForm_->FormStyle() == fsMDIForm && TranslateMDISysAccel(mainForm_->ClientHandle(), &message))
        return true;
      TWMKey key{message.message, WORD(message.wParam), 0, LONG(message.lParam), 0};
      // Delete in an edit deletes text, not the selected rows its form's short cut would remove.
      if (auto* focused = dynamic_cast<TWinControl*>(FindControl(message.hwnd));
          focused && focused->TakesKeyBeforeShortCuts(key.CharCode, KeyMessageShiftState(key.KeyData)))
        return IsKeyMessage(message);
      if (mdiChild && mdiChild->Enabled() && mdiChild->IsShortCut(key)) return true;
      if (form && form->Enabled() && form->IsShortCut(key)) return true;
    }
    return IsKeyMessage(message);
  } catch (const std::exception& error) {
    HandleException(this, error);
    return true;
  }
}

void TApplication::ProcessMessages() {
  Initialize();
  try {
    platform::ProcessMessages();
  } catch (const std::exception& error) {
    HandleException(this, error);
  }
}

void TApplication::HandleMessage() {
  Initialize();
  try {
    if (!platform::HandleMessage()) {
      DropQuitMessage();
      terminated_ = true;
    }
    if (OnIdle) OnIdle(this);
  } catch (const std::exception& error) {
    HandleException(this, error);
  }
}

void TApplication::Run() {
  Initialize();
  if (mainForm_ && ShowMainForm) {
    if (mainForm_->WindowState() == wsMinimized) Minimize();
    mainForm_->SetVisible(true);
    mainForm_->BringToFront();
  }
  while (!terminated_) HandleMessage();
  DropQuitMessage();
}

void TApplication::ReopenAfterRun() {
  DropQuitMessage();
  terminated_ = false;
}

void TApplication::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  PostQuitMessage(0);
}

// Through the application window, so that a procedure put in front of it sees the application
// being minimized or restored before it happens.
void TApplication::Minimize() {
  if (HWND window = Handle())
    SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  else
    MinimizeMainForm();
}

void TApplication::Restore() {
  if (HWND window = Handle())
    SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  else
    RestoreMainForm();
}

void TApplication::MinimizeMainForm() {
  if (mainForm_ && mainForm_->HandleAllocated()) ShowWindow(mainForm_->Handle(), SW_MINIMIZE);
  if (OnMinimize) OnMinimize(this);
}

void TApplication::RestoreMainForm() {
  if (mainForm_ && mainForm_->HandleAllocated()) ShowWindow(mainForm_->Handle(), SW_RESTORE);
  if (OnRestore) OnRestore(this);
}

// --- exceptions and help ------------------------------------------------------------------------

void TApplication::HandleException(TObject* sender, const std::exception& error) {
  if (OnException) {
    try {
      OnException(sender, error);
      return;
    } catch (const std::exception& nested) {
      // A handler that fails itself still has its failure shown.
      ShowException(nested);
      return;
    }
  }
  ShowException(error);
}

void TApplication::ShowException(const std::exception& error) {
  std::string text = error.what();
  if (!text.empty() && text.back() != '.') text += '.';
  kApplicationLog.printf("exception: %s", error.what());
  MessageBox(text, title_, MB_OK | MB_ICONERROR);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
  return platform::Service<platform::MessageBoxService>().Show(text, caption, flags);
}

bool TApplication::HelpCommand(WORD command, LONG_PTR data) {
  bool callHelp = true;
  bool result = false;
  if (OnHelp) result = OnHelp(command, data, callHelp);
  if (!callHelp) return result;
  if (HelpFile.empty()) {
    kApplicationLog("help asked for without a help file");
    return false;
  }
  return WinHelp(mainForm_ && mainForm_->HandleAllocated() ? mainForm_->Handle() : Handle(), HelpFile.c_str(), command,
                 ULONGLONG(data)) != FALSE;
}

bool TApplication::HelpContext(int context) { return HelpCommand(HELP_CONTEXT, context); }
