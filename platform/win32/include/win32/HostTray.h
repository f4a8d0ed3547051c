// The tray service that shows the shell's icons in the current host's notification area and
// turns the host's reports (mouse on an icon, a balloon clicked, a new tray) into the icons'
// callback messages and "TaskbarCreated".
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "win32/TrayService.h"

namespace platform {

class HostTray final : public TrayService {
 public:
  // How long a balloon shows unless it is clicked or replaced.
  static constexpr UINT kBalloonTimeoutMs = 10000;

  HostTray() = default;
  ~HostTray() override;

  // TrayService: present while the current host has a notification area.
  bool Present() override;
  void IconAdded(const TrayIcon& icon) override;
  void IconModified(const TrayIcon& icon, bool balloon) override;
  void IconDeleted(const TrayIcon& icon) override;

  // The host's reports, on the GUI thread. A press that follows the previous press of the same
  // button on the same icon within the double-click time becomes that button's double click.
  void HostEvent(std::uint32_t hostId, UINT mouseMessage, DWORD time);
  void HostTrayAppeared();

  // The host's id of the shell's icon (window, id); 0 when it is not shown on the host.
  std::uint32_t HostIdOf(HWND window, UINT id) const;

 private:
  struct Shown {
    std::uint32_t hostId = 0;
    UINT_PTR balloonTimer = 0;  // a thread timer of the thread that showed the balloon
    UINT lastDown = 0;          // the button message of the last press, 0 after a double click
    DWORD lastDownTime = 0;
  };
  using Key = std::pair<HWND, UINT>;

  static void OnBalloonTimer(HWND, UINT, UINT_PTR timer, DWORD);
  void BalloonTimedOut(UINT_PTR timer);
  void StopBalloonTimer(Shown& shown);

  mutable std::mutex lock_;  // the table only; never held while the host or a window runs
  std::map<Key, Shown> shown_;
  std::uint32_t nextId_ = 1;
};

}  // namespace platform
