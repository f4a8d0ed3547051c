// The preview's feed across threads: a built-in decoder previewing a clip in real time on the
// engine's thread, its frames taken on this thread, the GUI thread, after each wake-up.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/FrameMailbox.h"
#include "app/PreviewFeed.h"
#include "engine/BuiltInDecoder.h"
#include "engine/DecoderModeMap.h"
#include "framelayout/FrameLayout.h"
#include "testsupport/MediaFixtures.h"
#include "win32/MessageLoop.h"
#include "win32/Messages.h"

namespace tarnwick {
namespace {

constexpr UINT kPreviewFrameArrived = WM_APP;

TEST(PreviewFeedThreads, FramesAreTakenOnTheGuiThreadWhileTheDecoderPlays) {
  TDecoderModeMap::CreateGlobal();
  const std::string clip = testsupport::Fixture(testsupport::MediaFixture::kAvi);
  ASSERT_FALSE(clip.empty());
  const std::thread::id gui = std::this_thread::get_id();
  int taken = 0;
  bool takenElsewhere = false, wrongSize = false;
  MailboxFrame frame;
  PreviewFeed* feedSeen = nullptr;
  HWND window = platform::CreateMessageWindow([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message != kPreviewFrameArrived) return DefWindowProc(hwnd, message, wParam, lParam);
    if (std::this_thread::get_id() != gui) takenElsewhere = true;
    while (feedSeen && feedSeen->Mailbox().Take(frame)) {
      ++taken;
      // The frame is read here, on this thread, while the decoder writes the next one.
      if (frame.bytes.size() != framelayout::FrameBytes(frame.format, frame.width, frame.height)) wrongSize = true;
      unsigned sum = 0;
      for (std::uint8_t byte : frame.bytes) sum += byte;
      (void)sum;
    }
    return 0;
  });
  PreviewFeed feed([&] { PostMessage(window, kPreviewFrameArrived, 0, 0); });
  feedSeen = &feed;
  {
    BuiltInDecoder decoder(clip);
    decoder.SetSink(&feed);
    ASSERT_TRUE(decoder.StartPreview(nullptr));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    MSG message;
    while (taken < 10 && std::chrono::steady_clock::now() < deadline) {
      while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    decoder.Stop();
  }
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
  DestroyWindow(window);
  EXPECT_GE(taken, 10);
  EXPECT_EQ(frame.format, int(framelayout::kYUY2));
  EXPECT_GT(frame.width, 0);
  EXPECT_FALSE(takenElsewhere);
  EXPECT_FALSE(wrongSize);
}

}  // namespace
}  // namespace tarnwick
