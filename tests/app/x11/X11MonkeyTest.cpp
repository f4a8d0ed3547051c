// A seeded monkey on the program itself: `tarnwick` started as the user starts it, on the screen the
// checks run on, given random clicks, drags, wheel turns, keys and dropped clips, closed and
// started again. After every few actions its main window must answer a ping within 10 s; after
// every close its standard error holds no sanitizer report, its settings file reads back, and every
// file under a final name in the output folder is whole.
//
// The same seed gives the same actions. CI runs a couple of hundred; a longer run by hand, from the
// build folder (the seed is printed first):
//   TARNWICK_MONKEY_SEED=1234 TARNWICK_MONKEY_ACTIONS=5000 ../tests/platform/host/x11/run-under-xvfb.sh
//   bin/app_x11_tests --gtest_filter='X11Monkey.*'
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/Ffprobe.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "win32/IniDocument.h"
#include "win32/Paths.h"

// Xlib last: its macros would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "XdndSource.h"

extern char** environ;

namespace x11monkey {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr unsigned kDefaultSeed = 96;
constexpr int kDefaultActions = 200;
constexpr int kActionsPerSession = 100;
constexpr int kPingEvery = 8;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers slow the program several times over, more on a loaded machine: a hang is still
// told from slowness, with room for the slowdown.
constexpr auto kAnswerWithin = std::chrono::seconds(30);
#else
constexpr auto kAnswerWithin = std::chrono::seconds(10);
#endif

int EnvironmentNumber(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

// Dialogs that pick files or folders are only opened and cancelled: a click in them could point
// the program at a folder outside the check's own.
bool IsFilePicker(const std::string& title) {
  static const std::set<std::string> kTitles = {"Open file", "Save file", "Select folder", "Select Directory",
                                                "Add Folder"};
  return kTitles.count(title) > 0;
}

// The program as a child process with a folder of its own for data, home and work; stderr kept.
class Program {
 public:
  Program(const std::string& folder, const std::string& stubs) : log_(folder + "stderr.txt") {
    auto replaced = [](const std::string& variable) {
      for (const char* name : {"TARNWICK_DATA_DIR=", "HOME=", "XDG_CONFIG_HOME=", "PATH=", "TMPDIR="})
        if (variable.rfind(name, 0) == 0) return true;
      return false;
    };
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry)
      if (!replaced(*entry)) variables.push_back(*entry);
    variables.push_back("TARNWICK_DATA_DIR=" + folder + "data");
    variables.push_back("HOME=" + folder + "home");
    variables.push_back("XDG_CONFIG_HOME=" + folder + "home/.config");
    variables.push_back("TMPDIR=" + folder + "tmp");
    // Only stand-ins: nothing the program starts (the help, a power-off) reaches the machine.
    variables.push_back("PATH=" + stubs);
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    const std::string program = platform::ProgramFolder() + "tarnwick";
    std::vector<char*> arguments{const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, (folder + "home").c_str());
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, arguments.data(), environment.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    if (Running()) {
      kill(pid_, SIGKILL);
      Wait(std::chrono::seconds(30));
    }
  }
  pid_t pid() const { return pid_; }
  bool Running() {
    if (pid_ <= 0 || ended_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      status_ = status;
    }
    return !ended_;
  }
  bool Wait(std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (Running() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return !Running();
  }
  // "exit 0", "exit 1", "signal 6".
  std::string Ending() const {
    if (!ended_) return "running";
    if (WIFEXITED(status_)) return "exit " + std::to_string(WEXITSTATUS(status_));
    return "signal " + std::to_string(WTERMSIG(status_));
  }
  std::string Errors() const { return testsupport::ReadFile(log_); }

 private:
  std::string log_;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

// The check's own connection to the screen: the program's windows found by their process id.
class ScreenLink {
 public:
  ScreenLink() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    // The program's windows come and go between a listing and a request about one of them.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    root_ = DefaultRootWindow(display_);
    // Ping answers come back to the root window.
    XSelectInput(display_, root_, SubstructureNotifyMask);
  }
  ~ScreenLink() {
    if (display_) XCloseDisplay(display_);
  }
  Display* display() const { return display_; }
  explicit operator bool() const { return display_ != nullptr; }

  struct Shown {
    Window id;
    int x, y, width, height;
    std::string title;
  };
  // The viewable top-level windows of `pid`, lowest first.
  std::vector<Shown> WindowsOf(pid_t pid) {
    std::vector<Shown> found;
    Window rootReturn, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, root_, &rootReturn, &parent, &children, &count)) return found;
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable) continue;
      Atom type;
      int format;
      unsigned long items, after;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                             &data) != Success || !data) continue;
      const long owner = items == 1 ? *reinterpret_cast<long*>(data) : 0;
      XFree(data);
      if (owner != pid || attributes.width < 8 || attributes.height < 8) continue;
      char* name = nullptr;
      std::string title;
      if (XFetchName(display_, children[i], &name) && name) {
        title = name;
        XFree(name);
      }
      found.push_back({children[i], attributes.x, attributes.y, attributes.width, attributes.height, title});
    }
    if (children) XFree(children);
    return found;
  }
  // Sends _NET_WM_PING to `window`; true once the answer is back within the limit.
  bool Answers(Window window, std::chrono::seconds limit) {
    const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display_, "_NET_WM_PING", False);
    const long stamp = ++stamp_;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = long(window);
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
    const auto end = Clock::now() + limit;
    XEvent reply;
    while (Clock::now() < end) {
      const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
      if (!x11test::NextEvent(display_, reply, std::max(left, 1))) return false;
      if (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
          Atom(reply.xclient.data.l[0]) == ping && reply.xclient.data.l[1] == stamp)
        return true;
    }
    return false;
  }
  void Close(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }
  // Drains what arrived meanwhile (map and configure notices of the root).
  void Drain() {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
    }
  }

 private:
  Display* display_ = nullptr;
  Window root_ = 0;
  long stamp_ = 0;
};

// One xdotool run for a few steps.
bool Xdotool(const std::vector<std::string>& steps) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), steps.begin(), steps.end());
  return testsupport::RunProcess(argv).exitCode == 0;
}

class Monkey {
 public:
  Monkey(unsigned seed, ScreenLink& screen, std::vector<std::string> clips)
      : random_(seed), screen_(screen), clips_(std::move(clips)) {}
  ~Monkey() { JoinDrops(); }
  Monkey(const Monkey&) = delete;
  Monkey& operator=(const Monkey&) = delete;

  // One action in one of the program's windows; a log line of it.
  std::string Act(pid_t pid, Window mainWindow) {
    std::vector<ScreenLink::Shown> windows = screen_.WindowsOf(pid);
    if (windows.empty()) return "no window";
    const ScreenLink::Shown& top = windows.back();
    if (IsFilePicker(top.title)) {
      Xdotool({"key", "--clearmodifiers", "Escape"});
      return "Escape on \"" + top.title + "\"";
    }
    const ScreenLink::Shown& target = windows[Pick(windows.size())];
    auto point = [&](const ScreenLink::Shown& in) {
      return std::pair<int, int>{in.x + int(Pick(unsigned(in.width))), in.y + int(Pick(unsigned(in.height)))};
    };
    const unsigned roll = Pick(100);
    if (roll < 40) {
      const auto [x, y] = point(target);
      const std::string button = Pick(6) == 0 ? "3" : "1";
      const std::vector<std::string> clicks = Pick(5) == 0 ? std::vector<std::string>{"--repeat", "2"} : std::vector<std::string>{};
      std::vector<std::string> steps{"mousemove", "--sync", std::to_string(x), std::to_string(y), "click"};
      steps.insert(steps.end(), clicks.begin(), clicks.end());
      steps.push_back(button);
      Xdotool(steps);
      return "click " + button + " at " + std::to_string(x) + "," + std::to_string(y) + " in \"" + target.title + "\"";
    }
    if (roll < 50) {
      const auto [x0, y0] = point(target);
      const auto [x1, y1] = point(target);
      Xdotool({"mousemove", std::to_string(x0), std::to_string(y0), "mousedown", "1", "mousemove", std::to_string((x0 + x1) / 2),
               std::to_string((y0 + y1) / 2), "mousemove", std::to_string(x1), std::to_string(y1), "mouseup", "1"});
      return "drag in \"" + target.title + "\"";
    }
    if (roll < 58) {
      const auto [x, y] = point(target);
      Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat", std::to_string(1 + Pick(3)),
               Pick(2) ? "4" : "5"});
      return "wheel in \"" + target.title + "\"";
    }
    if (roll < 95) {
      // Keys that move, press and open, never ones that edit text: a path typed into the output
      // box would send the conversions elsewhere.
      static const std::vector<std::string> kKeys = {
          "Tab", "shift+Tab", "Escape", "Return", "Up", "Down", "Left", "Right", "Home", "End", "Prior", "Next",
          "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "alt+a", "alt+c", "alt+d",
          "alt+e", "alt+f", "alt+g", "alt+h", "alt+n", "alt+o", "alt+p", "alt+s", "alt+t", "alt+v", "ctrl+a"};
      const std::string& key = kKeys[Pick(unsigned(kKeys.size()))];
      Xdotool({"key", "--clearmodifiers", key});
      return "key " + key;
    }
    // A clip dropped on the main window, as from a file manager; the drop waits for the program's
    // dialogs, which the next actions answer.
    const ScreenLink::Shown* main = &windows.front();
    for (const ScreenLink::Shown& shown : windows)
      if (shown.id == mainWindow) main = &shown;
    const int x = main->x + main->width / 3, y = main->y + main->height / 2;
    const std::string clip = clips_[Pick(unsigned(clips_.size()))];
    drops_.emplace_back([window = main->id, x, y, clip] { x11test::DragAndDrop(window, POINT{x, y}, "file://" + clip + "\r\n"); });
    // Most often taken as the user takes it: the settings accepted, then perhaps converted.
    const bool convert = Pick(2) == 0;
    if (Pick(4) != 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
      Xdotool({"key", "--clearmodifiers", "Return", "sleep", "1", "key", "--clearmodifiers", "Return"});
      if (convert) Xdotool({"sleep", "1", "key", "--clearmodifiers", "F9"});
    }
    return std::string(convert ? "drop and convert " : "drop ") + clip;
  }
  void JoinDrops() {
    for (std::thread& drop : drops_) drop.join();
    drops_.clear();
  }

 private:
  unsigned Pick(unsigned count) { return count ? unsigned(random_() % count) : 0; }

  std::mt19937 random_;
  ScreenLink& screen_;
  std::vector<std::string> clips_;
  std::vector<std::thread> drops_;
};

// Files the run left under a final name that a reader cannot take whole.
std::vector<std::string> BrokenOutputs(const std::string& folder) {
  std::vector<std::string> broken;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file()) continue;
    const std::string path = it->path().string();
    if (!testsupport::Ffprobe(path).ok) broken.push_back(path);
  }
  return broken;
}

void WriteStub(const std::string& path, const std::string& record) {
  std::ofstream(path) << "#!/bin/sh\necho \"$0 $*\" >> '" << record << "'\nexit 0\n";
  fs::permissions(path, fs::perms::owner_all);
}

TEST(X11Monkey, RandomUseLeavesNoReportNoHangNoBrokenOutputAndReadableSettings) {
  const unsigned seed = unsigned(EnvironmentNumber("TARNWICK_MONKEY_SEED", int(kDefaultSeed)));
  const int actions = EnvironmentNumber("TARNWICK_MONKEY_ACTIONS", kDefaultActions);
  std::printf("monkey: seed %u, %d actions (TARNWICK_MONKEY_SEED=%u TARNWICK_MONKEY_ACTIONS=%d repeats them)\n", seed,
              actions, seed, actions);
  ::testing::Test::RecordProperty("seed", int(seed));
  ScreenLink screen;
  ASSERT_TRUE(screen) << "no display";

  testsupport::TempDir folder;
  for (const char* sub : {"data", "home", "home/.config", "tmp", "out", "stubs"}) fs::create_directories(folder / sub);
  // Stand-ins for whatever the program may start: the help viewer and the power-off.
  for (const char* name : {"xdg-open", "systemctl", "loginctl", "shutdown", "poweroff"})
    WriteStub(folder / "stubs/" + name, folder / "started.txt");
  testsupport::WriteFile(folder / "data/LastSettings.ini", "[LastSettings]\nOutputFolder=" + (folder / "out/") + "\n");
  const std::vector<std::string> clips = {testsupport::FixturePath(testsupport::MediaFixture::kFlv),
                                          testsupport::FixturePath(testsupport::MediaFixture::kOddSize)};
  Monkey monkey(seed, screen, clips);

  for (int done = 0, session = 0; done < actions; ++session) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", session " + std::to_string(session));
    Program program(folder.path(), folder / "stubs");
    ASSERT_GT(program.pid(), 0) << "tarnwick did not start";
    // The main window: the splash has the same title but is far less tall.
    Window main = 0;
    for (const auto end = Clock::now() + std::chrono::seconds(120); Clock::now() < end && program.Running();) {
      std::vector<Window> titled;
      for (const ScreenLink::Shown& shown : screen.WindowsOf(program.pid()))
        if (shown.title == "Tarnwick" && shown.height > 400) titled.push_back(shown.id);
      if (titled.size() == 1 && titled[0] == main) break;
      main = titled.size() == 1 ? titled[0] : 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_NE(main, 0u) << "no main window: " << program.Ending() << "\n" << program.Errors();
    std::vector<std::string> trail;
    int unseen = 0;
    // Minimized, with no window manager to bring it back, the program is closed and started again.
    for (int step = 0; step < kActionsPerSession && done < actions && program.Running() && unseen < 3; ++step, ++done) {
      trail.push_back(monkey.Act(program.pid(), main));
      unseen = trail.back() == "no window" ? unseen + 1 : 0;
      if (trail.size() > 12) trail.erase(trail.begin());
      if ((step + 1) % kPingEvery == 0) {
        screen.Drain();
        const bool answered = screen.Answers(main, kAnswerWithin);
        if (answered || !program.Running()) continue;
        std::string last, shown;
        for (const std::string& line : trail) last += "  " + line + "\n";
        for (const ScreenLink::Shown& window : screen.WindowsOf(program.pid())) shown += " \"" + window.title + "\"";
        // Slow or stuck for good: told apart for whoever reads the failure.
        const bool late = screen.Answers(main, std::chrono::seconds(50));
        FAIL() << "the main window did not answer within " << kAnswerWithin.count() << " s after action " << done
               << (late ? " (it did within another 50 s)" : " nor within another 50 s")
               << "; the last actions:\n" << last << "windows shown:" << shown << "\nstandard error:\n" << program.Errors();
      }
    }
    // Closed as a window manager closes it; whatever it asks on the way is answered.
    screen.Close(main);
    for (int round = 0; round < 60 && !program.Wait(std::chrono::seconds(1)); ++round) {
      std::vector<ScreenLink::Shown> windows = screen.WindowsOf(program.pid());
      if (!windows.empty() && windows.back().id != main) Xdotool({"key", "--clearmodifiers", round % 2 ? "Escape" : "Return"});
      if (round % 5 == 4) screen.Close(main);
    }
    monkey.JoinDrops();
    ASSERT_FALSE(program.Running()) << "the program did not end after its window was closed";
    const std::string errors = program.Errors();
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "ThreadSanitizer"})
      EXPECT_EQ(errors.find(report), std::string::npos) << errors;
    EXPECT_EQ(program.Ending(), "exit 0") << errors;
    platform::IniDocument settings;
    EXPECT_EQ(settings.LoadFile(folder / "data/LastSettings.ini"), platform::IniDocument::LoadStatus::Loaded);
    EXPECT_TRUE(settings.Value("LastSettings", "OutputFolder")) << testsupport::ReadFile(folder / "data/LastSettings.ini");
    EXPECT_EQ(BrokenOutputs(folder / "out"), std::vector<std::string>{});
    std::error_code error;
    const auto outputs = std::distance(fs::recursive_directory_iterator(folder / "out", error), {});
    std::printf("monkey: session %d ended (%s) after %d actions in all; %d files in the output folder\n", session,
                program.Ending().c_str(), done, int(outputs));
    if (HasFailure()) break;
  }
}

}  // namespace x11monkey
