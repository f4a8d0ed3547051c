// The live frame of a running conversion: the one-frame hook on the decoder's thread, the
// mailbox, and the GUI thread that takes each frame and puts the hook back on each tick.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "FakeCodecEngine.h"
#include "app/FrameMailbox.h"
#include "app/OneFrameHook.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/ConvertJob.h"
#include "engine/DecoderModeMap.h"
#include "framelayout/FrameLayout.h"
#include "testsupport/TempDir.h"
#include "win32/MessageLoop.h"
#include "win32/Messages.h"

namespace tarnwick {
namespace {

constexpr UINT kFrameArrived = WM_APP;
constexpr UINT kTick = WM_APP + 1;

class LiveFrameThreads : public ::testing::Test {
 protected:
  LiveFrameThreads() {
    TDecoderModeMap::CreateGlobal();
    testsupport::WriteFile(source, "read by the fake engine only");
  }
  ~LiveFrameThreads() override { TDecoderModeMap::CreateGlobal(); }

  std::unique_ptr<TConvertJob> MakeJob() {
    auto job = std::make_unique<TConvertJob>(source);
    job->SetProfile(std::make_unique<TAVIProfile>("avi", ""));
    job->OutputPath = data / "out.avi";
    EXPECT_TRUE(job->AnalyseSource());
    job->State = jsProcessing;
    return job;
  }

  enginetest::FakeCodecEngine engine;
  testsupport::DataFolderScope data;
  std::string source = data / "clip.avi";
};

// Convert runs on this thread, which takes the frames from its message wait as the main window
// does; the decoder waits at three frames for a tick, which puts the hook back. Each tick lets
// exactly the next frame through, and every frame is taken on this thread.
TEST_F(LiveFrameThreads, OneFramePerTickReachesTheGuiThread) {
  auto job = MakeJob();
  const std::thread::id gui = std::this_thread::get_id();
  std::vector<int> taken;
  bool takenElsewhere = false;
  MailboxFrame frame;
  HWND window = nullptr;
  FrameMailbox mailbox([&] { PostMessage(window, kFrameArrived, 0, 0); });
  std::promise<void>* ticked = nullptr;
  window = platform::CreateMessageWindow([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == kFrameArrived) {
      if (std::this_thread::get_id() != gui) takenElsewhere = true;
      while (mailbox.Take(frame)) {
        EXPECT_EQ(frame.bytes.size(), framelayout::FrameBytes(frame.format, frame.width, frame.height));
        taken.push_back(frame.bytes[0]);  // the fake writes each frame's number there
      }
      return 0;
    }
    if (message == kTick) {
      job->SetPreviewHook(PostOneFrame, &mailbox);
      ticked->set_value();
      return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
  });
  std::vector<std::promise<void>> ticks(3);
  engine.beforeFrame = [&](int number) {
    if (number % 10 != 0 || number == 0 || number > 30) return;
    // A tick on the GUI thread while the decoder waits, so that the frames it lets through are known.
    ticked = &ticks[size_t(number / 10 - 1)];
    PostMessage(window, kTick, 0, 0);
    ticked->get_future().wait();
  };
  job->SetPreviewHook(PostOneFrame, &mailbox);
  job->Convert();
  engine.beforeFrame = nullptr;
  // The last frame's wake-up may still wait in the queue.
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
  DestroyWindow(window);
  EXPECT_EQ(job->State, jsCompleted);
  EXPECT_EQ(job->GetFrameCount(), 50) << "the hook takes copies: the conversion loses nothing";
  EXPECT_EQ(taken, (std::vector<int>{0, 10, 20, 30}));
  EXPECT_FALSE(takenElsewhere);
}

}  // namespace
}  // namespace tarnwick
