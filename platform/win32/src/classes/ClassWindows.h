// The state objects of a built-in window class's windows: made at WM_NCCREATE, found by handle
// for every message, dropped at WM_NCDESTROY (outside the lock, so a destructor may send).
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "win32/Windows.h"

namespace platform {

template <class State>
class ClassWindows {
 public:
  State* Find(HWND window) {
    std::lock_guard hold(lock_);
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.get();
  }

  // The class procedure's frame: `make` builds the state at WM_NCCREATE, every other message
  // goes to the state's Handle (or the default procedure before there is one).
  template <class Make>
  LRESULT Dispatch(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, Make make) {
    if (msg == WM_NCCREATE) {
      std::unique_ptr<State> made = make();
      std::lock_guard hold(lock_);
      windows_[window] = std::move(made);
    }
    if (msg == WM_NCDESTROY) {
      std::unique_ptr<State> gone;
      {
        std::lock_guard hold(lock_);
        auto it = windows_.find(window);
        if (it != windows_.end()) {
          gone = std::move(it->second);
          windows_.erase(it);
        }
      }
      return DefWindowProc(window, msg, wParam, lParam);
    }
    State* state = Find(window);
    if (!state) return DefWindowProc(window, msg, wParam, lParam);
    return state->Handle(msg, wParam, lParam);
  }

 private:
  std::mutex lock_;
  std::map<HWND, std::unique_ptr<State>> windows_;
};

}  // namespace platform
