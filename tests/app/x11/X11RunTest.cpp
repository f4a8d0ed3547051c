// The program's conversion run on the X11 host against the headless one: the same clip dropped,
// accepted and converted with F9 on both, in one data folder, so that the two final main windows
// agree pixel for pixel outside the hint line, whose "Time Used" is the run's own.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "X11ProgramSupport.h"
#include "host/HeadlessHost.h"
#include "host/HeadlessInput.h"
#include "host/Start.h"
#include "testsupport/NumberedFrames.h"
#include "win32/Input.h"
#include "win32/MessageLoop.h"
#include "win32/Surface.h"

namespace {

using namespace x11app;
using tarnwick::TMainForm;

// One window's pixels (0x00RRGGBB, rows top down) and the part of it that is left out.
struct WindowPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  RECT hint{};  // the hint line, in window coordinates
};

// The hint line's place in the window.
RECT HintArea(TMainForm& form) {
  auto* label = dynamic_cast<TControl*>(form.FindComponent("lblHintMessage"));
  RECT window;
  GetWindowRect(form.Handle(), &window);
  if (!label) return RECT{};
  const TPoint at = label->ClientToScreen(TPoint{0, 0});
  const int left = at.x - window.left, top = at.y - window.top;
  return RECT{left, top, left + label->Width(), top + label->Height()};
}

// Both runs: the clip and the output folder are the same, and each run's output goes before the
// next, so that every text but the run's time reads alike.
class X11RunAgainstHeadless : public X11Program {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display: these tests run under xvfb-run";
    std::ofstream(data_ / "LastSettings.ini") << "[LastSettings]\nOutputFolder=" << output.path()
                                              << "\nPreviewMovie=0\n";
    clip = clips / "three seconds.mp4";
    ASSERT_TRUE(testsupport::MakeNumberedClip(clip, 320, 240, 25, 75, 44100, 2, {}));
    RunHeadless();
    std::filesystem::remove(converted);
    X11Program::SetUp();
  }

  void RunHeadless() {
    platform::StartOptions options;
    options.host = platform::HostChoice::Headless;
    options.clock = platform::ClockChoice::Real;
    std::unique_ptr<platform::PlatformSession> session = platform::Start(options);
    ASSERT_TRUE(session && session->headless());
    platform::host::HeadlessHost& host = *session->headless();
    // As on the X server of the other run: no window manager gives a minimized window back.
    host.SetIconifiable(false);
    tarnwick::StartUpHooks hooks;
    hooks.loopStarting = [&](TMainForm& form) {
      form.Show();
      host.PumpUntilIdle();
      platform::host::HeadlessInput input(host);
      TTimer accept(nullptr);
      accept.SetInterval(100);
      TCustomForm* accepted = nullptr;
      accept.SetOnTimer([&](TObject*) {
        TCustomForm* shown = ::Screen->ActiveForm();
        if (!shown || shown == accepted || shown->Caption() != "Output Settings") return;
        accepted = shown;
        input.Key(VK_RETURN);
      });
      auto* list = dynamic_cast<TControl*>(form.FindComponent("lvFileList"));
      ASSERT_NE(list, nullptr);
      const TPoint at = list->ClientToScreen(TPoint{200, 100});
      input.Drop(POINT{at.x, at.y}, {clip});
      platform::PumpUntil([&] { return !form.Jobs().empty() && form.Enabled(); }, 60000);
      accept.SetEnabled(false);
      ASSERT_EQ(form.Jobs().size(), 1u) << "the headless drop added no job";
      TConvertJob& job = *form.Jobs()[0];
      input.Key(VK_F1 + 8);  // F9
      platform::PumpUntil([&] { return job.State.load() == jsCompleted || job.State.load() == jsFailed; }, 120000);
      ASSERT_EQ(job.State, jsCompleted) << "the headless run: " << job.GetFailureReason();
      converted = job.OutputPath;
      platform::PumpFor(300);
      host.PumpUntilIdle();
      const std::shared_ptr<platform::gdi::Surface> surface = host.CaptureWindow(form.Handle());
      ASSERT_NE(surface, nullptr);
      headless.width = surface->width();
      headless.height = surface->height();
      for (int y = 0; y < headless.height; ++y)
        for (int x = 0; x < headless.width; ++x) headless.pixels.push_back(surface->Pixel(x, y) & 0xFFFFFF);
      headless.hint = HintArea(form);
      SavePng(headless.pixels, headless.width, headless.height, ShotPath("run-final-headless.png"));
      form.Close();
    };
    ASSERT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
    ASSERT_EQ(launcher->opened.size(), 1u) << "the headless run opened no folder";
    launcher->opened.clear();
  }

  static RECT WindowRect(TMainForm& form) {
    RECT bounds;
    GetWindowRect(form.Handle(), &bounds);
    return bounds;
  }

  testsupport::TempDir output, clips;
  std::string clip, converted;
  WindowPixels headless;
  platform::ScopedService<platform::RecordingLauncher> launcher;
  platform::ScopedService<platform::RecordingPowerOff> power;
};

TEST_F(X11RunAgainstHeadless, TheFinalWindowIsTheHeadlessOneOutsideTheHintLine) {
  ASSERT_FALSE(headless.pixels.empty());
  // The pointer rests off the window, where the headless host has none.
  Tool({"xdotool", "mousemove", "1279", "1023"});
  std::string lastState = "no job";
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](TMainForm& form) {
    form.Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form.Handle()) != FALSE; }));
    windows_ = {form.Handle()};
    UpdateAll();
    DropOnList(form, clip);
    ASSERT_EQ(form.Jobs().size(), 1u);
    TConvertJob& job = *form.Jobs()[0];
    Tool({"xdotool", "key", "F9"});
    PumpUntil([&] { return job.State.load() == jsCompleted || job.State.load() == jsFailed; }, 120000);
    lastState = tarnwick::JobCellText(job, tarnwick::jcStatus);
    ASSERT_EQ(job.State, jsCompleted) << job.GetFailureReason();
    EXPECT_EQ(job.OutputPath, converted) << "the texts would differ";
    const testsupport::ProbedFile probe = testsupport::Ffprobe(job.OutputPath);
    EXPECT_TRUE(probe.ok) << job.OutputPath;
    EXPECT_EQ(probe.countOfType("video"), 1);
    EXPECT_EQ(probe.countOfType("audio"), 1);
    PumpFor(300);
    UpdateAll();
    const RECT bounds = WindowRect(form);
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    ASSERT_EQ(width, headless.width);
    ASSERT_EQ(height, headless.height);
    std::vector<std::uint32_t> shown = Screenshot(bounds);
    SavePng(shown, width, height, ShotPath("run-final-x11.png"));
    // The hint line's "Time Used" is each run's own; everything else reads and draws alike.
    const RECT hint = HintArea(form);
    EXPECT_EQ(hint.left, headless.hint.left);
    EXPECT_EQ(hint.top, headless.hint.top);
    std::vector<std::uint32_t> expected = headless.pixels;
    for (int y = std::max(0, int(hint.top)); y < std::min(height, int(hint.bottom)); ++y)
      for (int x = std::max(0, int(hint.left)); x < std::min(width, int(hint.right)); ++x)
        shown[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
            expected[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 0;
    EXPECT_EQ(Difference(shown, expected, RECT{0, 0, width, height}), "");
    form.Close();
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
  EXPECT_EQ(lastState, "Completed");
  ASSERT_EQ(launcher->opened.size(), 1u) << "the output folder opens once";
  EXPECT_EQ(launcher->opened[0], output.path());
  EXPECT_EQ(power->requests, 0);
}

}  // namespace
