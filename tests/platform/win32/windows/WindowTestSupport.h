// Window tests' helpers: a window class whose procedure records every message of the windows
// it made (which window, which message, the parameters) and lets a test answer chosen messages.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "testsupport/RectCompare.h"
#include "win32/Gdi.h"
#include "win32/Log.h"
#include "win32/MessageLoop.h"
#include "win32/Windows.h"

// Rectangles compare and print in test failures.

namespace wintest {

struct Seen {
  std::string who;
  UINT message;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool operator==(const Seen& other) const { return who == other.who && message == other.message; }
};

inline std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << seen.who << ":0x" << std::hex << seen.message << std::dec;
}

// Records the messages of every window it makes, by name. Messages in `ignored` are not
// recorded (by default the ones each window gets all the time and no test asks about).
class Recorder {
 public:
  using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

  explicit Recorder(HBRUSH background = nullptr, UINT classStyle = 0) {
    static int serial = 0;
    className_ = "WindowTestClass" + std::to_string(++serial);
    WNDCLASS windowClass;
    windowClass.lpszClassName = className_.c_str();
    windowClass.cbWndExtra = 16;
    windowClass.hbrBackground = background;
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      // WM_GETMINMAXINFO may come before WM_NCCREATE names the window.
      if (!names_.count(window)) names_[window] = making_;
      if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        names_[window] = create->lpszName ? create->lpszName : "";
      }
      const std::string who = names_[window];
      if (recording_ && !ignored.count(message)) seen.push_back(Seen{who, message, wParam, lParam});
      if (auto it = handlers.find(message); it != handlers.end()) {
        if (auto answer = it->second(window, message, wParam, lParam)) return *answer;
      }
      return DefWindowProc(window, message, wParam, lParam);
    };
    EXPECT_NE(RegisterClass(&windowClass), 0);
  }
  ~Recorder() {
    for (HWND window : made_) {
      if (IsWindow(window)) DestroyWindow(window);
    }
    UnregisterClass(className_.c_str(), nullptr);
  }

  // The window's text is its name in the record.
  HWND Make(const char* name, DWORD style, RECT rect, HWND parent = nullptr, DWORD exStyle = 0, HMENU id = nullptr) {
    making_ = name ? name : "";
    HWND window = CreateWindowEx(exStyle, className_.c_str(), name, style, rect.left, rect.top,
                                 rect.right - rect.left, rect.bottom - rect.top, parent, id, nullptr, nullptr);
    made_.push_back(window);
    return window;
  }

  void Start() {
    seen.clear();
    recording_ = true;
  }
  std::vector<Seen> Take() {
    std::vector<Seen> out = std::move(seen);
    seen.clear();
    return out;
  }
  const std::string& className() const { return className_; }

  std::vector<Seen> seen;
  std::map<UINT, Handler> handlers;
  std::set<UINT> ignored{WM_GETTEXT, WM_GETTEXTLENGTH, WM_NCHITTEST, WM_SETCURSOR};

 private:
  std::string className_;
  std::map<HWND, std::string> names_;
  std::string making_;
  std::vector<HWND> made_;
  bool recording_ = true;
};

inline RECT Rect(LONG left, LONG top, LONG right, LONG bottom) { return RECT{left, top, right, bottom}; }

// Empties the calling thread's queue (paint requests included) by dispatching it.
inline void Pump() { platform::ProcessMessages(); }

}  // namespace wintest
