// The bridge from the shell's notification-area icons to the host's tray, and back.
#include "win32/HostTray.h"

#include <vector>

#include "host/Host.h"
#include "win32/Icons.h"
#include "win32/Input.h"
#include "win32/Log.h"
#include "win32/Messages.h"
#include "win32/Services.h"
#include "win32/Windows.h"

namespace platform {
namespace {

// Carries the icons' changes out to the host and the host's mouse reports back to the windows that
// own the icons. The table shown_ links a window and icon id to the number the host knows the icon
// by; 0 stands for no number. lock_ guards that table and is released before each call to the
// host, so an entry is looked up again afterwards. A balloon gets a timer here, and its end is
// sent to the host as a balloon with empty texts.
const Logger kHostTrayLog("tray");

host::TrayIcon HostIcon(std::uint32_t hostId, const TrayIcon& icon) {
  host::TrayIcon out;
  out.id = hostId;
  out.tip = icon.tip;
  out.icon = SurfaceFromIcon(icon.icon);
  return out;
}

// The double click of a press message; 0 for anything else.
UINT DoubleClickOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: return WM_LBUTTONDBLCLK;
    case WM_RBUTTONDOWN: return WM_RBUTTONDBLCLK;
    case WM_MBUTTONDOWN: return WM_MBUTTONDBLCLK;
    default: return 0;
  }
}

// Null when another kind of tray service is installed; the static timer callback then has nothing
// to tell.
HostTray* Installed() { return dynamic_cast<HostTray*>(&Service<TrayService>()); }

}  // namespace

HostTray::~HostTray() {
  for (auto& [key, shown] : shown_) StopBalloonTimer(shown);
}

bool HostTray::Present() {
  host::Host* host = CurrentHost();
  return host && host->TrayAvailable();
}

void HostTray::IconAdded(const TrayIcon& icon) {
  host::Host* host = CurrentHost();
  if (!host) return;
  std::uint32_t hostId = 0;
  {
    std::lock_guard lock(lock_);
    Shown& shown = shown_[Key(icon.window, icon.id)];
    // An icon added again under the same window and id keeps its number; a new one takes the next.
    if (!shown.hostId) shown.hostId = nextId_++;
    hostId = shown.hostId;
  }
  if (!host->AddTrayIcon(HostIcon(hostId, icon))) {
    // The tray went away since Present() answered: nothing is shown, and nothing will report.
    kHostTrayLog.printf("the notification area refused icon %u of window %p", icon.id, static_cast<void*>(icon.window));
    std::lock_guard lock(lock_);
    shown_.erase(Key(icon.window, icon.id));
    return;
  }
  // The balloon goes out only now, because IconModified needs the host number entered above.
  if (!icon.info.empty()) IconModified(icon, true);
}

void HostTray::IconModified(const TrayIcon& icon, bool balloon) {
  host::Host* host = CurrentHost();
  const std::uint32_t hostId = HostIdOf(icon.window, icon.id);
  if (!host || !hostId) return;
  host->ModifyTrayIcon(HostIcon(hostId, icon));
  if (!balloon) return;
  const bool hide = icon.info.empty();
  if (!host->ShowBalloon(hostId, hide ? std::string() : icon.infoTitle, hide ? std::string() : icon.info)) return;
  std::lock_guard lock(lock_);
  // The lock was free during the host call, so the icon may have been deleted meanwhile; a timer
  // started for it would belong to no entry.
  auto it = shown_.find(Key(icon.window, icon.id));
  if (it == shown_.end()) return;
  // The former balloon's timer must not run on, or it would take the new balloon down early.
  StopBalloonTimer(it->second);
  if (!hide) it->second.balloonTimer = SetTimer(nullptr, 0, kBalloonTimeoutMs, &HostTray::OnBalloonTimer);
}

void HostTray::IconDeleted(const TrayIcon& icon) {
  std::uint32_t hostId = 0;
  {
    std::lock_guard lock(lock_);
    auto it = shown_.find(Key(icon.window, icon.id));
    if (it == shown_.end()) return;
    hostId = it->second.hostId;
    StopBalloonTimer(it->second);
    shown_.erase(it);
  }
  if (host::Host* host = CurrentHost()) host->RemoveTrayIcon(hostId);
}

std::uint32_t HostTray::HostIdOf(HWND window, UINT id) const {
  std::lock_guard lock(lock_);
  auto it = shown_.find(Key(window, id));
  return it == shown_.end() ? 0 : it->second.hostId;
}

void HostTray::HostEvent(std::uint32_t hostId, UINT mouseMessage, DWORD time) {
  Key key{};
  UINT message = mouseMessage;
  {
    std::lock_guard lock(lock_);
    auto it = shown_.begin();
    while (it != shown_.end() && it->second.hostId != hostId) ++it;
    if (it == shown_.end()) return;  // removed while the report was on its way
    key = it->first;
    Shown& shown = it->second;
    if (LPARAM(mouseMessage) == NIN_BALLOONUSERCLICK) {
      StopBalloonTimer(shown);  // the host hides a clicked balloon itself
    } else if (const UINT dbl = DoubleClickOf(mouseMessage)) {
      // The same button must go down twice within the double-click time. The unsigned difference
      // survives the wrap of the tick count: a press at 0xFFFFFFF0 and one at 0x10 are 32 ms
      // apart.
      if (shown.lastDown == mouseMessage && time - shown.lastDownTime <= GetDoubleClickTime()) {
        message = dbl;
        shown.lastDown = 0;  // a third press starts over
      } else {
        shown.lastDown = mouseMessage;
        shown.lastDownTime = time;
      }
    }
  }
  // Posted after lock_ is released, since the callback message is looked up under the shell's own
  // lock.
  PostTrayCallback(key.first, key.second, LPARAM(message));
}

void HostTray::HostTrayAppeared() {
  std::vector<std::uint32_t> gone;
  {
    std::lock_guard lock(lock_);
    for (auto& [key, shown] : shown_) {
      StopBalloonTimer(shown);
      gone.push_back(shown.hostId);
    }
    // Emptied before the owners are told, so that icons added again get new entries. nextId_ runs
    // on, so the numbers removed below cannot be those of the new icons.
    shown_.clear();
  }
  // The host may still hold icons that the new tray does not show.
  if (host::Host* host = CurrentHost()) {
    for (std::uint32_t hostId : gone) host->RemoveTrayIcon(hostId);
  }
  kHostTrayLog("a notification area appeared: the icons' owners add them again");
  AnnounceTaskbarCreated();
}

void HostTray::OnBalloonTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  // A timer repeats until it is killed; this one is to fire once.
  KillTimer(nullptr, timer);
  if (HostTray* tray = Installed()) tray->BalloonTimedOut(timer);
}

void HostTray::BalloonTimedOut(UINT_PTR timer) {
  std::uint32_t hostId = 0;
  {
    std::lock_guard lock(lock_);
    for (auto& [key, shown] : shown_) {
      // A timer that was replaced, or whose icon has gone, matches no entry; hostId then stays 0
      // and the host is not called.
      if (shown.balloonTimer != timer) continue;
      shown.balloonTimer = 0;
      hostId = shown.hostId;
    }
  }
  host::Host* host = CurrentHost();
  if (host && hostId) host->ShowBalloon(hostId, std::string(), std::string());
}

void HostTray::StopBalloonTimer(Shown& shown) {
  if (shown.balloonTimer) KillTimer(nullptr, shown.balloonTimer);
  shown.balloonTimer = 0;
}

}  // namespace platform
