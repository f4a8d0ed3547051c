// A demo's measured contrast check: with TARNWICK_DEMO_CONTRAST naming a report file, the demo reads
// its own windows once they have settled, each set of windows and texts that shows as it shows (a
// demo that stages dialogs is read at each stage), writes one line per reading and ends itself once
// nothing new has shown for a while. Without the variable it does nothing. tarnwick_demo() links one
// into each demo, made before main; it ticks on a thread timer, so it works inside the demo's own
// message loops, modal ones included.
#pragma once

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "win32/Types.h"

namespace platform::gdi {
class TextTrace;
}

namespace testsupport {

class DemoContrastCheck {
 public:
  DemoContrastCheck();
  ~DemoContrastCheck();
  DemoContrastCheck(const DemoContrastCheck&) = delete;
  DemoContrastCheck& operator=(const DemoContrastCheck&) = delete;

  // The report file's variable.
  static constexpr const char* kVariable = "TARNWICK_DEMO_CONTRAST";

 private:
  static void Tick(HWND, UINT, UINT_PTR, DWORD);
  void Step();
  void ReadShownWindows();

  std::unique_ptr<platform::gdi::TextTrace> trace_;
  std::FILE* report_ = nullptr;
  std::string placing_;         // the visible top-level windows and their places, as last seen
  std::string shown_;           // those and the text on them, as last seen
  std::set<std::string> read_;  // each `shown_` already read
  int sameWindowsTicks_ = 0;    // ticks since `placing_` last changed
  int stillTicks_ = 0;          // ticks since `shown_` last changed
  int sinceNewTicks_ = 0;       // ticks with windows shown since the last reading of something new
  int hiddenTicks_ = 0;         // ticks in a row with no window shown
  int ticks_ = 0;
  bool anyRead_ = false;
};

}  // namespace testsupport
