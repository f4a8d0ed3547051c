// The demos' measured contrast check, run inside the demo by its own message loop.
#include "testsupport/DemoContrastCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "host/Host.h"
#include "testsupport/MeasuredContrast.h"
#include "vcl/Controls.h"
#include "win32/Messages.h"
#include "win32/TextTrace.h"
#include "win32/Windows.h"

namespace testsupport {
namespace {

DemoContrastCheck* g_check = nullptr;

// A tenth of a second a tick. What has stayed as it is for half a second has settled; windows that
// have stayed for two seconds are read as they are even while their text keeps changing (a blinking
// label). A demo that has shown nothing new for two and a half seconds is done (staging demos run
// with shorter stages), and so is one whose windows have stayed for ten seconds while only their
// text changes (a clock).
constexpr UINT kTickMs = 100;
constexpr int kSettledTicks = 5;
constexpr int kRestlessTicks = 20;
constexpr int kDoneTicks = 25;
constexpr int kSameWindowsTicks = 100;
// A demo whose windows never show fails rather than waiting for the test's time limit; one that
// shows nothing for as long after its last window is done.
constexpr int kGiveUpTicks = 300;

struct Shown {
  HWND window;
  RECT bounds;
};

// The visible top-level windows, front to back.
std::vector<Shown> ShownWindows() {
  std::vector<Shown> shown;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w)) continue;
    RECT r;
    GetWindowRect(w, &r);
    if (r.right > r.left && r.bottom > r.top) shown.push_back(Shown{w, r});
  }
  return shown;
}

// Which windows show where.
std::string Placing(const std::vector<Shown>& shown) {
  std::string s;
  for (const Shown& w : shown) {
    s += std::to_string(reinterpret_cast<std::uintptr_t>(w.window)) + "@" + std::to_string(w.bounds.left) + "," +
         std::to_string(w.bounds.top) + "," + std::to_string(w.bounds.right) + "," + std::to_string(w.bounds.bottom) +
         ";";
  }
  return s;
}

// What text stands where on them: a page turned or a stage shown in the same window is new.
std::string Texts(const std::vector<Shown>& shown) {
  std::string s;
  for (const Shown& w : shown)
    for (const platform::gdi::TracedGlyph& g : platform::gdi::TextTrace::OnWindow(w.window)) {
      s += g.run;
      s += std::to_string(g.box.left) + "," + std::to_string(g.box.top) + "," + std::to_string(g.color) + ";";
    }
  return std::to_string(std::hash<std::string>{}(s));
}

// The window's title; a window without one (a pop-up) by its control's name or class.
std::string NameOf(HWND window) {
  char title[128] = {};
  GetWindowText(window, title, int(sizeof title));
  if (*title) return title;
  if (TWinControl* control = FindControl(window)) return control->Name().empty() ? control->ClassName() : control->Name();
  GetClassName(window, title, int(sizeof title));
  return title;
}

// Tabs and line ends would break the report's columns.
std::string OneField(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

DemoContrastCheck::DemoContrastCheck() {
  const char* path = std::getenv(kVariable);
  if (!path || !*path || g_check) return;
  report_ = std::fopen(path, "w");
  if (!report_) {
    std::fprintf(stderr, "the contrast report %s cannot be written\n", path);
    std::_Exit(2);
  }
  trace_ = std::make_unique<platform::gdi::TextTrace>();
  g_check = this;
  SetTimer(nullptr, 0, kTickMs, &DemoContrastCheck::Tick);
}

DemoContrastCheck::~DemoContrastCheck() {
  if (g_check != this) return;
  // The timer is left to the thread's queue: made before main, the check ends after the window
  // layer's per-thread state, which KillTimer would make again. A tick after this finds no check.
  g_check = nullptr;
  if (report_) std::fclose(report_);
}

void DemoContrastCheck::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (g_check) g_check->Step();
}

void DemoContrastCheck::Step() {
  ++ticks_;
  const std::vector<Shown> windows = ShownWindows();
  const std::string placing = Placing(windows), content = placing + Texts(windows);
  sameWindowsTicks_ = placing == placing_ ? sameWindowsTicks_ + 1 : 0;
  placing_ = placing;
  stillTicks_ = content == shown_ ? stillTicks_ + 1 : 0;
  shown_ = content;
  // Between stages a demo may work a while with nothing shown (making a clip): that is no end.
  if (windows.empty()) {
    ++hiddenTicks_;
  } else {
    hiddenTicks_ = 0;
    ++sinceNewTicks_;
  }
  const bool settled = stillTicks_ >= kSettledTicks || sameWindowsTicks_ >= kRestlessTicks;
  if (settled && !windows.empty() && read_.insert(shown_).second) {
    ReadShownWindows();
    anyRead_ = true;
    sinceNewTicks_ = 0;
  }
  const bool done = anyRead_ && (sinceNewTicks_ >= kDoneTicks || sameWindowsTicks_ >= kSameWindowsTicks ||
                                 hiddenTicks_ >= kGiveUpTicks);
  if (!done && !(ticks_ >= kGiveUpTicks && !anyRead_)) return;
  if (!done) std::fprintf(report_, "failed\tno window showed\n");
  std::fclose(report_);
  report_ = nullptr;
  // The demo's own loops (its modal stages, its nested message loops) are not the check's to
  // unwind: the report is whole, so the demo ends here.
  std::fflush(nullptr);
  std::_Exit(done ? 0 : 3);
}

void DemoContrastCheck::ReadShownWindows() {
  std::vector<Shown> shown = ShownWindows();
  for (const Shown& w : shown) UpdateWindow(w.window);
  platform::PresentWindows();
  platform::host::Host* host = platform::CurrentHost();
  if (!host) return;
  // The frame is read by screen coordinates from the screen's origin to the far corner of its monitors.
  LONG right = 0, bottom = 0;
  for (const platform::host::Monitor& m : host->Monitors()) {
    right = std::max(right, m.bounds.right);
    bottom = std::max(bottom, m.bounds.bottom);
  }
  const measured::Frame frame(host->ReadScreen(RECT{0, 0, right, bottom}));
  std::vector<RECT> inFront;
  for (const Shown& w : shown) {
    const std::string name = OneField(NameOf(w.window));
    std::vector<measured::Reading> readings;
    measured::ReadText(name, w.window, frame, inFront, readings);
    // Light patches are the program's check's: the demos' test skins, swatches and item icons
    // are light pictures on purpose.
    if (TWinControl* control = FindControl(w.window)) {
      measured::ReadBoxes(name, *control, frame, readings);
      measured::ReadEdges(name, *control, frame, readings);
    }
    inFront.push_back(w.bounds);
    std::fprintf(report_, "window\t%s\t%zu\n", name.c_str(), readings.size());
    for (const measured::Reading& r : readings) {
      std::fprintf(report_, "reading\t%.2f\t%.1f\t#%06X\t#%06X\t%s\t%s\n", r.ratio, r.needed, unsigned(r.ink),
                   unsigned(r.back), name.c_str(), OneField(r.what).c_str());
    }
  }
  std::fflush(report_);
}

}  // namespace testsupport
