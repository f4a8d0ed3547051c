// The X11 tests' fixture: the X11 host with the real clock on the display the tests run under
// (Xvfb), a recorder of what the host reports, the test's own X connection for screenshots and
// checks, and a scene of plain windows that paint with GDI.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "host/Start.h"
#include "host/X11Host.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "win32/Gdi.h"
#include "win32/MessageLoop.h"
#include "win32/Text.h"
#include "win32/Threads.h"
#include "win32/Windows.h"

// Xlib last: its macros would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

namespace x11test {

// A window's property as other clients read it: 32-bit values, or 8-bit text.
inline std::vector<long> Longs(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> out;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success && data && format == 32) {
    out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  }
  if (data) XFree(data);
  return out;
}

inline std::string Text(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success && data && format == 8) {
    out.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  return out;
}

inline bool OverrideRedirect(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  return attributes.override_redirect;
}

// Whether a check runs with a window manager on its screen, and which.
enum class WindowManager { Absent, Openbox };

inline std::string WindowManagerName(const ::testing::TestParamInfo<WindowManager>& info) {
  return info.param == WindowManager::Openbox ? "UnderOpenbox" : "WithoutWindowManager";
}

// Whether a window manager runs on `display`: the root names a window of its own that names
// itself back (one that ended leaves the root naming a window that is gone).
inline bool WindowManagerAnnounced(Display* display) {
  auto supporting = [&](Window on) {
    const std::vector<long> named = Longs(display, on, "_NET_SUPPORTING_WM_CHECK");
    return named.size() == 1 ? Window(named[0]) : Window(0);
  };
  const Window check = supporting(DefaultRootWindow(display));
  if (!check) return false;
  // Asking a window that is gone fails: that failure is the answer, not a fault.
  XSync(display, False);
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const bool runs = supporting(check) == check;
  XSync(display, False);
  XSetErrorHandler(previous);
  return runs;
}

// openbox on the test's display while the object lives, its settings and caches in a folder of
// its own. error() says why it did not take the screen; empty once it has.
class OpenboxScope {
 public:
  explicit OpenboxScope(Display* probe) {
    if (WindowManagerAnnounced(probe)) {
      error_ = "another window manager runs on the display";
      return;
    }
    process_ = std::make_unique<testsupport::BackgroundProcess>(
        std::vector<std::string>{"openbox", "--sm-disable"},
        std::vector<std::string>{"HOME=" + home_.path(), "XDG_CONFIG_HOME=" + home_ / "config",
                                 "XDG_CACHE_HOME=" + home_ / "cache", "XDG_DATA_HOME=" + home_ / "data"});
    // It names itself on the root before it manages windows, and a window mapped meanwhile stays
    // unmanaged: it is ready once it takes a window of ours into a frame, mapped again each half
    // second until it does.
    const Window root = DefaultRootWindow(probe);
    XSetWindowAttributes attributes{};
    attributes.event_mask = StructureNotifyMask;
    const Window sample = XCreateWindow(probe, root, 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWEventMask, &attributes);
    XSelectInput(probe, root, PropertyChangeMask);
    bool announced = false, framed = false;
    int mappedAt = 0;
    for (int waited = 0; !framed;) {
      if (!process_->Running()) {
        error_ = "openbox did not start (tools/install-deps.sh installs it)";
        break;
      }
      if (waited >= 20000) {
        error_ = "openbox did not take the screen within 20 s";
        break;
      }
      if (!announced) announced = WindowManagerAnnounced(probe);
      if (announced && (!mappedAt || waited - mappedAt >= 500)) {
        XUnmapWindow(probe, sample);
        XMapWindow(probe, sample);
        XFlush(probe);
        mappedAt = waited + 1;
      }
      pollfd fd{ConnectionNumber(probe), POLLIN, 0};
      if (XPending(probe) == 0) waited += ::poll(&fd, 1, 100) == 0 ? 100 : 0;
      while (XPending(probe) > 0) {
        XEvent event;
        XNextEvent(probe, &event);
        if (event.type == ReparentNotify && event.xreparent.window == sample) framed = event.xreparent.parent != root;
      }
    }
    XSelectInput(probe, root, NoEventMask);
    XDestroyWindow(probe, sample);
    XSync(probe, False);
  }
  const std::string& error() const { return error_; }

 private:
  testsupport::TempDir home_;
  std::unique_ptr<testsupport::BackgroundProcess> process_;
  std::string error_;
};

// Whether a check runs with a compositing manager on its screen, and which.
enum class Compositor { Absent, Xcompmgr };

inline std::string CompositorName(const ::testing::TestParamInfo<Compositor>& info) {
  return info.param == Compositor::Xcompmgr ? "UnderXcompmgr" : "WithoutCompositor";
}

// Whether a compositing manager runs on `display`: it owns the screen's _NET_WM_CM_S selection.
inline bool CompositorRuns(Display* display) {
  const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
  return XGetSelectionOwner(display, XInternAtom(display, name.c_str(), False)) != None;
}

// xcompmgr on the test's display while the object lives; error() says why it did not take the
// screen, empty once it has (it owns the compositing selection).
class CompositorScope {
 public:
  explicit CompositorScope(Display* probe) {
    if (CompositorRuns(probe)) {
      error_ = "another compositing manager runs on the display";
      return;
    }
    process_ = std::make_unique<testsupport::BackgroundProcess>(std::vector<std::string>{"xcompmgr"});
    for (int waited = 0; !CompositorRuns(probe); waited += 20) {
      if (!process_->Running()) {
        error_ = "xcompmgr did not start (tools/install-deps.sh installs it)";
        return;
      }
      if (waited >= 10000) {
        error_ = "xcompmgr did not take the screen within 10 s";
        return;
      }
      ::poll(nullptr, 0, 20);
    }
  }
  const std::string& error() const { return error_; }

 private:
  std::unique_ptr<testsupport::BackgroundProcess> process_;
  std::string error_;
};

using platform::host::HostEvents;
using platform::host::HostWindow;

// One report of the host, as the window layer received it.
struct Report {
  enum Kind { Move, Button, Wheel, Key, Focus, Close, Drop, Tray, TrayAppeared };
  Report(Kind k, HostWindow w, POINT p = POINT{}) : kind(k), window(w), point(p) {}
  Kind kind;
  HostWindow window = 0;
  POINT point{};
  HostEvents::Button button = HostEvents::Button::Left;
  bool down = false;
  HostEvents::WheelAxis axis = HostEvents::WheelAxis::Vertical;
  int steps = 0;
  UINT virtualKey = 0;
  std::string text;
  std::vector<std::string> paths;
  std::uint32_t trayIcon = 0;
  UINT trayMessage = 0;
};

// Records every report, then hands it on to the window layer.
class RecordingEvents final : public HostEvents {
 public:
  HostEvents* next = nullptr;
  std::vector<Report> reports;

  void PointerMoved(HostWindow window, POINT screen, DWORD time) override {
    reports.push_back(Report(Report::Move, window, screen));
    if (next) next->PointerMoved(window, screen, time);
  }
  void PointerButton(HostWindow window, Button button, bool down, POINT screen, DWORD time) override {
    Report report(Report::Button, window, screen);
    report.button = button;
    report.down = down;
    reports.push_back(report);
    if (next) next->PointerButton(window, button, down, screen, time);
  }
  void PointerWheel(HostWindow window, WheelAxis axis, int steps, POINT screen, DWORD time) override {
    Report report(Report::Wheel, window, screen);
    report.axis = axis;
    report.steps = steps;
    reports.push_back(report);
    if (next) next->PointerWheel(window, axis, steps, screen, time);
  }
  void Key(HostWindow window, UINT virtualKey, UINT scanCode, bool down, const std::string& text, DWORD time) override {
    Report report(Report::Key, window);
    report.virtualKey = virtualKey;
    report.down = down;
    report.text = text;
    reports.push_back(report);
    if (next) next->Key(window, virtualKey, scanCode, down, text, time);
  }
  void CloseRequested(HostWindow window) override {
    reports.push_back(Report(Report::Close, window));
    if (next) next->CloseRequested(window);
  }
  void FocusChanged(HostWindow window, bool focused) override {
    Report report(Report::Focus, window);
    report.down = focused;
    reports.push_back(report);
    if (next) next->FocusChanged(window, focused);
  }
  void Exposed(HostWindow window, const RECT& area) override {
    if (next) next->Exposed(window, area);
  }
  void FilesDropped(HostWindow window, POINT screen, const std::vector<std::string>& paths) override {
    Report report(Report::Drop, window, screen);
    report.paths = paths;
    reports.push_back(report);
    if (next) next->FilesDropped(window, screen, paths);
  }
  void TrayEvent(std::uint32_t iconId, UINT mouseMessage, DWORD time) override {
    Report report(Report::Tray, 0);
    report.trayIcon = iconId;
    report.trayMessage = mouseMessage;
    reports.push_back(report);
    if (next) next->TrayEvent(iconId, mouseMessage, time);
  }
  void TrayAppeared() override {
    reports.push_back(Report(Report::TrayAppeared, 0));
    if (next) next->TrayAppeared();
  }
  void ScreenChanged() override {
    if (next) next->ScreenChanged();
  }
  void StateChanged(HostWindow window, platform::host::ShownState state) override {
    if (next) next->StateChanged(window, state);
  }
  void Configured(HostWindow window, const RECT& bounds) override {
    if (next) next->Configured(window, bounds);
  }

  std::vector<Report> Of(Report::Kind kind) const {
    std::vector<Report> out;
    for (const Report& report : reports) {
      if (report.kind == kind) out.push_back(report);
    }
    return out;
  }
};

class X11Test : public ::testing::Test {
 public:
  using Painter = std::function<void(HDC, const RECT&)>;

  // Fills the client area with `colour` and, when `label` is set, writes it in black.
  static Painter Fill(COLORREF colour, const char* label = nullptr) {
    return [colour, text = std::string(label ? label : "")](HDC hdc, const RECT& client) {
      HBRUSH brush = CreateSolidBrush(colour);
      FillRect(hdc, &client, brush);
      DeleteObject(brush);
      if (text.empty()) return;
      SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
      SetBkMode(hdc, TRANSPARENT);
      SetTextColor(hdc, RGB(0, 0, 0));
      RECT box = client;
      DrawText(hdc, text.c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    };
  }

 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display: these tests run under xvfb-run";
    // The server resets when its last client leaves, and refuses connections while it does: one
    // connection stays open for the whole run.
    static Display* keeper = XOpenDisplay(nullptr);
    ASSERT_NE(keeper, nullptr) << "cannot connect to " << display;
    probe_ = XOpenDisplay(nullptr);
    ASSERT_NE(probe_, nullptr);
    if (windowManager() == WindowManager::Openbox) {
      windowManager_ = std::make_unique<OpenboxScope>(probe_);
      ASSERT_EQ(windowManager_->error(), "");
    }
    if (compositor() == Compositor::Xcompmgr) {
      compositor_ = std::make_unique<CompositorScope>(probe_);
      ASSERT_EQ(compositor_->error(), "");
    }
    platform::StartOptions options;
    options.host = platform::HostChoice::X11;
    options.clock = platform::ClockChoice::Real;
    session_ = platform::Start(options);
    ASSERT_TRUE(session_) << "the X11 host did not start on " << display;
    x11_ = dynamic_cast<platform::host::X11Host*>(&session_->host());
    ASSERT_NE(x11_, nullptr);
    recorder_.next = x11_->events();
    x11_->SetEvents(&recorder_);
  }
  void TearDown() override {
    for (HWND window : windows_) {
      if (IsWindow(window)) DestroyWindow(window);
    }
    windows_.clear();
    if (session_) {
      PumpFor(0);
      x11_->SetEvents(recorder_.next);
    }
    session_.reset();
    compositor_.reset();
    windowManager_.reset();
    if (probe_) XCloseDisplay(probe_);
  }
  // The window manager a check runs under: none unless a check chooses one.
  virtual WindowManager windowManager() const { return WindowManager::Absent; }
  // The compositing manager a check runs under: none unless a check chooses one.
  virtual Compositor compositor() const { return Compositor::Absent; }

  platform::host::X11Host& x11() { return *x11_; }
  RecordingEvents& recorder() { return recorder_; }
  Display* probe() { return probe_; }

  // Pumps the GUI thread's queue (host events arrive through it) until done() or the time-out.
  bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
    return platform::PumpUntil(done, timeoutMs) == platform::PumpResult::Done;
  }
  void PumpFor(DWORD ms) {
    x11_->Sync();
    platform::PumpFor(ms);
    UpdateAll();
  }
  // Every window painted and presented, and the server done with it.
  void UpdateAll() {
    for (HWND window : windows_) {
      if (IsWindow(window) && !GetParent(window)) UpdateWindow(window);
    }
    platform::ProcessMessages();
    platform::PresentWindows();
    x11_->Sync();
  }

  // Answers a message before the window's painting class does; nullopt passes it on.
  using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

  // A window of its own class that paints with `painter` in WM_PAINT. Its input, focus, drop and
  // move-loop messages are recorded in seen().
  HWND MakeWindow(const char* name, DWORD style, DWORD exStyle, RECT rect, Painter painter, HWND parent = nullptr,
                  Handler handler = nullptr) {
    static int serial = 0;
    const std::string className = "X11TestClass" + std::to_string(++serial);
    WNDCLASS windowClass;
    windowClass.lpszClassName = className.c_str();
    windowClass.lpfnWndProc = [this, painter, handler](HWND window, UINT message, WPARAM wParam,
                                                       LPARAM lParam) -> LRESULT {
      const bool input = (message >= 0x0100 && message <= 0x0109) || (message >= 0x0200 && message <= 0x020A) ||
                         message == WM_SETFOCUS || message == WM_KILLFOCUS || message == 0x0233 /* WM_DROPFILES */ ||
                         message == 0x0231 /* WM_ENTERSIZEMOVE */ || message == 0x0232 /* WM_EXITSIZEMOVE */;
      if (input && message != 0x0200 /* WM_MOUSEMOVE */) seen_.push_back(MSG{window, message, wParam, lParam, 0, {}});
      if (handler) {
        if (std::optional<LRESULT> answer = handler(window, message, wParam, lParam)) return *answer;
      }
      if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC hdc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        painter(hdc, client);
        EndPaint(window, &paint);
        return 0;
      }
      if (message == WM_ERASEBKGND) return 1;
      return DefWindowProc(window, message, wParam, lParam);
    };
    EXPECT_NE(RegisterClass(&windowClass), 0);
    HWND window = CreateWindowEx(exStyle, className.c_str(), name, style, rect.left, rect.top, rect.right - rect.left,
                                 rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr) << name;
    windows_.push_back(window);
    return window;
  }

  // The recorded messages of one window, in order.
  std::vector<MSG> Seen(HWND window, UINT message = 0) const {
    std::vector<MSG> out;
    for (const MSG& m : seen_) {
      if (m.hwnd == window && (!message || m.message == message)) out.push_back(m);
    }
    return out;
  }
  std::vector<MSG> seen_;

  Window XOf(HWND window) { return Window(platform::HostWindowOf(window)); }

  // Where an X window shows on the screen, as the test's own connection sees it.
  RECT ScreenRectOf(Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(probe_, window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(probe_, window, DefaultRootWindow(probe_), 0, 0, &x, &y, &child);
    return RECT{x, y, x + attributes.width, y + attributes.height};
  }

  // The root window's pixels (0x00RRGGBB) in `area`, read by the test's own connection.
  std::vector<std::uint32_t> Screenshot(const RECT& area) {
    x11_->Sync();
    XSync(probe_, False);
    const int width = area.right - area.left, height = area.bottom - area.top;
    XImage* image = XGetImage(probe_, DefaultRootWindow(probe_), area.left, area.top, unsigned(width),
                              unsigned(height), AllPlanes, ZPixmap);
    std::vector<std::uint32_t> pixels;
    if (!image) return pixels;
    pixels.reserve(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels.push_back(std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
  }

  // The screenshot of `area` once `shows` holds of it, or the last one taken when it has not within
  // the time-out: a compositing manager paints the screen a moment after the windows change.
  std::vector<std::uint32_t> ScreenshotOnce(const RECT& area,
                                            const std::function<bool(const std::vector<std::uint32_t>&)>& shows,
                                            DWORD timeoutMs = 3000) {
    std::vector<std::uint32_t> pixels = Screenshot(area);
    for (DWORD waited = 0; !shows(pixels) && waited < timeoutMs; waited += 20) {
      platform::PumpFor(20);
      pixels = Screenshot(area);
    }
    return pixels;
  }

  // How a screenshot of `area` differs from what was composed for it: "" when it does not,
  // else the number of pixels and the first of them.
  static std::string Difference(const std::vector<std::uint32_t>& shown, const std::vector<std::uint32_t>& expected,
                                const RECT& area) {
    const int width = area.right - area.left;
    int differing = 0;
    std::string first;
    for (std::size_t i = 0; i < shown.size() && i < expected.size(); ++i) {
      if (shown[i] == expected[i]) continue;
      if (!differing++) {
        char where[96];
        std::snprintf(where, sizeof where, "first at (%d, %d): shown %06x, composed %06x", area.left + int(i) % width,
                      area.top + int(i) / width, shown[i], expected[i]);
        first = where;
      }
    }
    return differing ? std::to_string(differing) + " pixels differ, " + first : std::string();
  }

  // Runs `body` on a thread of its own while the GUI thread pumps, so that the host can answer
  // the other client meanwhile.
  void WhilePumping(const std::function<void()>& body, DWORD timeoutMs = 30000) {
    std::atomic<bool> done{false};
    const DWORD gui = GetCurrentThreadId();
    std::thread worker([&] {
      body();
      done = true;
      platform::WakeThread(gui);
    });
    PumpUntil([&] { return done.load(); }, timeoutMs);
    worker.join();
  }

  // Runs an X tool of the test's display (xdotool, xclip) and expects it to succeed.
  void Tool(const std::vector<std::string>& argv) {
    const testsupport::ProcessResult result = testsupport::RunProcess(argv);
    ASSERT_EQ(result.exitCode, 0) << argv.front() << ": " << result.errors;
  }

  std::vector<HWND> windows_;

 private:
  std::unique_ptr<platform::PlatformSession> session_;
  platform::host::X11Host* x11_ = nullptr;
  RecordingEvents recorder_;
  Display* probe_ = nullptr;
  std::unique_ptr<OpenboxScope> windowManager_;
  std::unique_ptr<CompositorScope> compositor_;
};

}  // namespace x11test
