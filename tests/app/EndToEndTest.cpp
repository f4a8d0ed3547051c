// The whole program on the headless host with the real clock: started in a data folder of its
// own, a clip with sound dropped on the job list, taken with the output settings, converted with
// F9, the output checked by ffprobe and the output folder opened at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AppTestSupport.h"
#include "app/MainFrm.h"
#include "app/MainFrmRows.h"
#include "app/StartUp.h"
#include "engine/ConvertJob.h"
#include "host/HeadlessHost.h"
#include "host/HeadlessInput.h"
#include "host/Start.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/NumberedFrames.h"
#include "testsupport/TempDir.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/PngImage.h"
#include "win32/Input.h"
#include "win32/LauncherService.h"
#include "win32/MessageBoxService.h"
#include "win32/MessageLoop.h"
#include "win32/PowerOffService.h"
#include "win32/Service.h"
#include "win32/Surface.h"

namespace {

using namespace tarnwick;

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(data / "LastSettings.ini") << "[LastSettings]\nOutputFolder=" << output.path()
                                             << "\nPreviewMovie=0\n";
    platform::StartOptions options;
    options.host = platform::HostChoice::Headless;
    options.clock = platform::ClockChoice::Real;
    session = platform::Start(options);
    ASSERT_TRUE(session && session->headless());
  }
  void TearDown() override { session.reset(); }

  platform::host::HeadlessHost& host() { return *session->headless(); }

  testsupport::DataFolderScope data;
  testsupport::TempDir output, clips;
  platform::ScopedService<platform::RecordingLauncher> launcher;
  platform::ScopedService<platform::RecordingPowerOff> power;
  platform::ScopedService<platform::RecordingMessageBox> boxes;
  std::unique_ptr<platform::PlatformSession> session;
};

// The composed window as a PNG in a kept temporary folder, named in the log.
void SaveWindow(platform::host::HeadlessHost& host, HWND window, const std::string& name) {
  const std::shared_ptr<platform::gdi::Surface> surface = host.CaptureWindow(window);
  ASSERT_NE(surface, nullptr);
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(surface->width(), surface->height());
  for (int y = 0; y < surface->height(); ++y) {
    auto* row = static_cast<std::uint32_t*>(bitmap.ScanLine(y));
    for (int x = 0; x < surface->width(); ++x) row[x] = 0xFF000000 | surface->Pixel(x, y);
  }
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tarnwick-app-shots";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / name).string();
  TPngImage png;
  png.Assign(&bitmap);
  png.SaveToFile(path);
  std::printf("window: %s\n", path.c_str());
}

TEST_F(EndToEnd, ADroppedClipConvertsWithF9AndTheFolderOpens) {
  // A second is enough to show a whole conversion, sound included.
  const std::string clip = clips / "one second.mp4";
  ASSERT_TRUE(testsupport::MakeNumberedClip(clip, 320, 240, 25, 25, 44100, 2, {}));
  std::string lastState = "no job";
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](TMainForm& form) {
    form.Show();
    host().PumpUntilIdle();
    platform::host::HeadlessInput input(host());
    apptest::DropOnList(host(), form, clip);
    ASSERT_EQ(form.Jobs().size(), 1u) << "the drop added no job";
    TConvertJob& job = *form.Jobs()[0];
    EXPECT_EQ(JobCellText(job, jcStatus), "Queue");
    EXPECT_EQ(JobCellText(job, jcTargetFormat), "AVI");
    input.Key(VK_F1 + 8);  // F9
    // Bounded: a run that hangs fails the test with the state it was left in.
    platform::PumpUntil([&] { return job.State.load() == jsCompleted || job.State.load() == jsFailed; }, 120000);
    lastState = JobCellText(job, jcStatus);
    EXPECT_EQ(job.State, jsCompleted) << "the run ended " << lastState << ": " << job.GetFailureReason();
    const testsupport::ProbedFile probe = testsupport::Ffprobe(job.OutputPath);
    EXPECT_TRUE(probe.ok) << job.OutputPath;
    EXPECT_EQ(std::filesystem::path(job.OutputPath).parent_path().string() + "/", output.path());
    EXPECT_EQ(std::filesystem::path(job.OutputPath).extension(), ".avi");
    EXPECT_EQ(probe.countOfType("video"), 1);
    EXPECT_EQ(probe.countOfType("audio"), 1);
    EXPECT_NEAR(std::stod(probe.format.count("duration") ? probe.format.at("duration") : "0"), 1.0, 0.2);
    host().PumpUntilIdle();
    SaveWindow(host(), form.Handle(), "end-to-end-final.png");
    form.Close();
  };
  EXPECT_EQ(RunProgram(ProgramSkinFolder(), hooks), 0);
  EXPECT_EQ(lastState, "Completed");
  ASSERT_EQ(launcher->opened.size(), 1u) << "the output folder opens once";
  EXPECT_EQ(launcher->opened[0], output.path());
  EXPECT_EQ(power->requests, 0);
  EXPECT_TRUE(boxes->calls.empty());
}

}  // namespace
