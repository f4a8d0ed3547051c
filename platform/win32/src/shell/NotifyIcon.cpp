// Shell_NotifyIconA: the shell's table of notification-area icons in front of the tray service.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "win32/LastError.h"
#include "win32/Log.h"
#include "win32/Messages.h"
#include "win32/TrayService.h"
#include "win32/Windows.h"

namespace platform {
namespace {

const Logger kNotifyIconLog("shell");

// The icons and the windows that asked for them; one lock, taken for table work only, never
// while the service or a window procedure runs. It comes before the user lock (IsWindow).
struct Shell {
  std::mutex lock;
  std::vector<TrayIcon> icons;
  std::vector<HWND> clients;
};

Shell& TheShell() {
  static Shell* shell = new Shell;  // outlives every static destructor that may still remove icons
  return *shell;
}

// A text field of the record, read no further than its own size even without a terminator.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

std::vector<TrayIcon>::iterator FindIcon(Shell& shell, HWND window, UINT id) {
  return std::find_if(shell.icons.begin(), shell.icons.end(),
                      [&](const TrayIcon& icon) { return icon.window == window && icon.id == id; });
}

// Applies the fields that `flags` names; true when the change shows or hides a balloon.
bool Apply(TrayIcon& icon, const NOTIFYICONDATA& data) {
  if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
  if (data.uFlags & NIF_TIP) icon.tip = FieldText(data.szTip);
  if (!(data.uFlags & NIF_INFO)) return false;
  icon.info = FieldText(data.szInfo);
  icon.infoTitle = FieldText(data.szInfoTitle);
  icon.infoFlags = data.dwInfoFlags;
  return true;
}

// Icons whose window was destroyed without removing them would stay in the tray for good: they
// leave the table, and the tray hears of it, at the next call into the shell.
void RemoveIconsOfDeadWindows() {
  std::vector<TrayIcon> dead;
  {
    Shell& shell = TheShell();
    std::lock_guard lock(shell.lock);
    for (auto it = shell.icons.begin(); it != shell.icons.end();) {
      if (IsWindow(it->window)) {
        ++it;
        continue;
      }
      dead.push_back(*it);
      it = shell.icons.erase(it);
    }
  }
  if (dead.empty()) return;
  TrayService& tray = Service<TrayService>();
  for (const TrayIcon& icon : dead) {
    kNotifyIconLog.printf("tray icon %u of destroyed window %p removed", icon.id, static_cast<void*>(icon.window));
    tray.IconDeleted(icon);
  }
}

}  // namespace

std::vector<TrayIcon> TrayIcons() {
  RemoveIconsOfDeadWindows();
  Shell& shell = TheShell();
  std::lock_guard lock(shell.lock);
  return shell.icons;
}

void AnnounceTaskbarCreated() {
  const UINT message = RegisterWindowMessage(kTaskbarCreatedMessageName);
  std::vector<HWND> clients;
  {
    Shell& shell = TheShell();
    std::lock_guard lock(shell.lock);
    shell.icons.clear();
    std::erase_if(shell.clients, [](HWND window) { return !IsWindow(window); });
    clients = shell.clients;
  }
  // The shell tells every top-level window as well: a program may listen on a window that never
  // called the shell, as its hidden application window. Enumerated outside the shell's lock.
  EnumWindows([&clients](HWND window) {
    if (std::find(clients.begin(), clients.end(), window) == clients.end()) clients.push_back(window);
    return TRUE;
  });
  for (HWND window : clients) PostMessage(window, message, 0, 0);
}

bool PostTrayCallback(HWND window, UINT id, LPARAM event) {
  UINT callback = 0;
  {
    Shell& shell = TheShell();
    std::lock_guard lock(shell.lock);
    auto it = FindIcon(shell, window, id);
    if (it == shell.icons.end()) return false;
    callback = it->callbackMessage;
  }
  if (callback == 0) return false;
  return PostMessage(window, callback, WPARAM(id), event) != FALSE;
}

}  // namespace platform

BOOL Shell_NotifyIconA(DWORD message, const NOTIFYICONDATA* data) {
  using namespace platform;
  if (!data || !data->hWnd) {
    kNotifyIconLog("Shell_NotifyIcon: no record or no window");
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (message != NIM_ADD && message != NIM_MODIFY && message != NIM_DELETE) {
    kNotifyIconLog.printf("Shell_NotifyIcon: unknown command %u", unsigned(message));
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RemoveIconsOfDeadWindows();
  TrayService& tray = Service<TrayService>();
  Shell& shell = TheShell();
  TrayIcon changed;
  bool balloon = false;
  {
    std::lock_guard lock(shell.lock);
    if (std::find(shell.clients.begin(), shell.clients.end(), data->hWnd) == shell.clients.end()) {
      shell.clients.push_back(data->hWnd);
    }
    auto it = FindIcon(shell, data->hWnd, data->uID);
    if (message == NIM_ADD) {
      if (it != shell.icons.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
    } else if (it == shell.icons.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if (message == NIM_DELETE) {
      changed = *it;
      shell.icons.erase(it);
    } else if (message == NIM_MODIFY) {
      balloon = Apply(*it, *data);
      changed = *it;
    } else {
      changed.window = data->hWnd;
      changed.id = data->uID;
      balloon = Apply(changed, *data);
    }
  }
  if (message == NIM_ADD) {
    // Asked outside the lock: a tray service may call back into the shell.
    if (!tray.Present()) {
      kNotifyIconLog("Shell_NotifyIcon: no notification area to add the icon to");
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    {
      std::lock_guard lock(shell.lock);
      if (FindIcon(shell, data->hWnd, data->uID) != shell.icons.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      shell.icons.push_back(changed);
    }
    tray.IconAdded(changed);
  } else if (message == NIM_MODIFY) {
    tray.IconModified(changed, balloon);
  } else {
    tray.IconDeleted(changed);
  }
  return TRUE;
}
