// The notification area: Shell_NotifyIconA over a replaceable tray service. The shell keeps the
// icons and talks to the tray; a host that has a tray installs the real service, tests install
// RecordingTray, and without a tray NIM_ADD fails.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "win32/Service.h"
#include "win32/Types.h"

inline constexpr DWORD NIM_ADD = 0x0;
inline constexpr DWORD NIM_MODIFY = 0x1;
inline constexpr DWORD NIM_DELETE = 0x2;

inline constexpr UINT NIF_MESSAGE = 0x01;
inline constexpr UINT NIF_ICON = 0x02;
inline constexpr UINT NIF_TIP = 0x04;
inline constexpr UINT NIF_STATE = 0x08;
inline constexpr UINT NIF_INFO = 0x10;

inline constexpr DWORD NIIF_NONE = 0;
inline constexpr DWORD NIIF_INFO = 1;
inline constexpr DWORD NIIF_WARNING = 2;
inline constexpr DWORD NIIF_ERROR = 3;

// lParam of the callback message when the user clicks a balloon.
inline constexpr LPARAM NIN_BALLOONUSERCLICK = 0x405;

// The name under which the shell announces a new tray (RegisterWindowMessage).
inline constexpr const char* kTaskbarCreatedMessageName = "TaskbarCreated";

struct NOTIFYICONDATA {
  DWORD cbSize = sizeof(NOTIFYICONDATA);
  HWND hWnd = nullptr;
  UINT uID = 0;
  UINT uFlags = 0;
  UINT uCallbackMessage = 0;
  HICON hIcon = nullptr;
  char szTip[128] = {};
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  char szInfo[256] = {};
  UINT uTimeout = 0;  // shares its place with uVersion
  char szInfoTitle[64] = {};
  DWORD dwInfoFlags = 0;
};
using NOTIFYICONDATAA = NOTIFYICONDATA;
using PNOTIFYICONDATAA = NOTIFYICONDATA*;

// Adds, changes or removes the icon (hWnd, uID). Only the fields named in uFlags are taken;
// texts are read up to their terminator or the end of their field, whichever comes first. FALSE
// (with the last error) for a null record or window, an unknown command, adding an icon that
// exists, changing or removing one that does not, or adding without a tray.
BOOL Shell_NotifyIconA(DWORD message, const NOTIFYICONDATA* data);
inline BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA* data) { return Shell_NotifyIconA(message, data); }

namespace platform {

// One icon as the shell keeps it.
struct TrayIcon {
  HWND window = nullptr;
  UINT id = 0;
  UINT callbackMessage = 0;  // 0: the owner hears nothing
  HICON icon = nullptr;
  std::string tip;
  // A balloon is shown when a change carried NIF_INFO with a text; an empty text hides it.
  std::string info;
  std::string infoTitle;
  DWORD infoFlags = NIIF_NONE;
  bool operator==(const TrayIcon&) const = default;
};

class TrayService {
 public:
  using Interface = TrayService;
  virtual ~TrayService() = default;
  // True while a notification area exists.
  virtual bool Present() = 0;
  // The shell's icons changed; `balloon` tells that this change shows or hides a balloon. Called
  // on the thread that called Shell_NotifyIconA, outside the shell's lock.
  virtual void IconAdded(const TrayIcon& icon) = 0;
  virtual void IconModified(const TrayIcon& icon, bool balloon) = 0;
  virtual void IconDeleted(const TrayIcon& icon) = 0;
};

template <>
TrayService& Service<TrayService>();
template <>
std::unique_ptr<TrayService> InstallService<TrayService>(std::unique_ptr<TrayService> next);

// The icons the shell holds now, in the order they were added.
std::vector<TrayIcon> TrayIcons();

// For tray services: a (new) tray exists. The shell forgets its icons, as a restarted tray
// shows none, and posts the registered "TaskbarCreated" message once to each window that has
// called Shell_NotifyIconA and still exists and to each top-level window of the process (hidden
// ones included), so that their owners add their icons again.
void AnnounceTaskbarCreated();

// Posts the callback message of icon (window, id) as the tray does for mouse input: wParam the
// icon's id, lParam the mouse message (WM_LBUTTONDBLCLK...) or NIN_BALLOONUSERCLICK. False when
// the shell holds no such icon or the icon has no callback message.
bool PostTrayCallback(HWND window, UINT id, LPARAM event);

// The default: there is no tray, so nothing can be added.
class NoTray final : public TrayService {
 public:
  bool Present() override { return false; }
  void IconAdded(const TrayIcon&) override {}
  void IconModified(const TrayIcon&, bool) override {}
  void IconDeleted(const TrayIcon&) override {}
};

// A tray in memory: records every change and injects the user's actions. `present` false makes
// it a machine without a tray.
class RecordingTray final : public TrayService {
 public:
  enum class Change { Added, Modified, Deleted };
  struct Call {
    Change change;
    TrayIcon icon;
    bool balloon = false;
  };

  bool Present() override;
  void IconAdded(const TrayIcon& icon) override;
  void IconModified(const TrayIcon& icon, bool balloon) override;
  void IconDeleted(const TrayIcon& icon) override;

  // The tray appears (again): icons are lost and the owners hear "TaskbarCreated".
  void Restart();
  void SetPresent(bool value);
  // The user acts on an icon: posts its callback message with this mouse message (or the
  // balloon click). False when no such icon is shown.
  bool Inject(HWND window, UINT id, LPARAM event) { return PostTrayCallback(window, id, event); }
  bool InjectBalloonClick(HWND window, UINT id) { return PostTrayCallback(window, id, NIN_BALLOONUSERCLICK); }

  std::vector<Call> Calls() const;
  void ClearCalls();

 private:
  mutable std::mutex mutex_;
  bool present_ = true;
  std::vector<Call> calls_;
};

}  // namespace platform
