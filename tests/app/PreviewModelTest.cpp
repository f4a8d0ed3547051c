// The preview model without a window, over the fake codec engine and the virtual clock: what a
// preview does to its job, the order of its announcements, and a frame's way from the decoder's
// thread to the GUI thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "FakeCodecEngine.h"
#include "app/PreviewModel.h"
#include "bitmap32/Bitmap32.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "testsupport/TempDir.h"
#include "vcl/Timer.h"

namespace {

using tarnwick::TPreviewModel;

class PreviewModelTest : public apptest::ProgramTest {
 protected:
  void SetUp() override {
    apptest::ProgramTest::SetUp();
    engine.source.duration = 100;
    testsupport::WriteFile(sources / "clip.avi", "read by the fake engine only");
    job = std::make_unique<TConvertJob>(sources / "clip.avi");
    ASSERT_TRUE(job->AnalyseSourceWithDecoder(dkBuiltIn));
    model = std::make_unique<TPreviewModel>();
    model->OnEnded = [this] { heard.push_back("ended"); };
    model->OnFailed = [this] { heard.push_back("failed"); };
    model->OnPosition = [this] { heard.push_back("position"); };
    model->OnFrameReady = [this] { heard.push_back("frame"); };
  }
  void TearDown() override {
    model.reset();
    job.reset();
    apptest::ProgramTest::TearDown();
  }

  enginetest::FakeCodecEngine engine;
  testsupport::TempDir sources;
  std::unique_ptr<TConvertJob> job;
  std::unique_ptr<TPreviewModel> model;
  std::vector<std::string> heard;
};

TEST_F(PreviewModelTest, PlayingShowsTheJobAsPreviewingAndStoppingGivesItsStateBackOnce) {
  for (TJobState before : {jsQueue, jsCompleted, jsFailed}) {
    SCOPED_TRACE(int(before));
    heard.clear();
    job->State = before;
    model->Open(*job);
    EXPECT_EQ(job->State.load(), before) << "opened, not yet playing";
    ASSERT_TRUE(model->Play(nullptr));
    EXPECT_EQ(model->Job(), job.get());
    EXPECT_EQ(job->State.load(), jsPreviewing);
    EXPECT_TRUE(model->PreviewTimer()->Enabled());
    model->Stop();
    model->Stop();
    EXPECT_EQ(job->State.load(), before);
    EXPECT_FALSE(model->IsOpen());
    EXPECT_EQ(model->Job(), nullptr);
    EXPECT_FALSE(model->PreviewTimer()->Enabled());
    EXPECT_EQ(heard, std::vector<std::string>{"ended"});
  }
}

TEST_F(PreviewModelTest, AStartThatFailsEndsThePreviewBeforeItSaysSo) {
  engine.source.readable = false;  // the file went bad after it was read
  job->State = jsCompleted;
  model->Open(*job);
  EXPECT_FALSE(model->Play(nullptr));
  EXPECT_EQ(heard, (std::vector<std::string>{"ended", "failed"}));
  EXPECT_FALSE(model->IsOpen());
  EXPECT_EQ(model->Job(), nullptr);
  EXPECT_EQ(job->State.load(), jsCompleted);
}

// Why a preview could not start is kept for the message: the source's own fault first, else the
// decoder's words.
TEST_F(PreviewModelTest, AFailedStartKeepsWhyItFailed) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
    std::string reason;
  };
  const Case cases[] = {
      {"the source went", [this] { std::filesystem::remove(job->Source.GetFileName()); }, "the file does not exist"},
      {"the decoder cannot read it",
       [this] {
         engine.source.readable = false;
         engine.source.failure = "no media stream found";
       },
       "no media stream found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFile(sources / "clip.avi", "read by the fake engine only");
    engine.source.readable = true;
    c.spoil();
    model->Open(*job);
    EXPECT_FALSE(model->Play(nullptr));
    EXPECT_EQ(model->FailureReason(), c.reason);
  }
}

// Moved while nothing plays, a preview that played to its end starts again paused there, so that
// the picture shown is the one at the new place; a paused or playing one only moves.
TEST_F(PreviewModelTest, AnEndedPreviewMovedStartsAgainPausedThere) {
  model->Open(*job);
  ASSERT_TRUE(model->Play(nullptr));
  struct Case {
    int state;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {3, {"SetPosition(5)"}},
      {4, {"SetPosition(5)"}},
      {2, {"SetPosition(5)", "StartPreview", "Pause"}},
  };
  for (const Case& c : cases) {
    enginetest::FakeDecoder& fake = *engine.lastDecoder();
    fake.ForceState(c.state);
    const std::size_t before = fake.calls().size();
    model->Seek(5);
    const std::vector<std::string> calls = fake.calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + std::ptrdiff_t(before), calls.end()), c.calls) << c.state;
  }
}

// The decoder's thread only posts: the picture is taken, turned upright and announced on the GUI
// thread, one display tick after the wake-up.
TEST_F(PreviewModelTest, AFrameFromTheDecodersThreadIsAnnouncedUprightOnTheGuiThread) {
  model->Open(*job);
  ASSERT_TRUE(model->Play(nullptr));
  const BriskletDecodeParams params = engine.lastDecoder()->params();
  ASSERT_NE(params.formatCallback, nullptr);
  ASSERT_NE(params.videoCallback, nullptr);
  const int width = 4, height = 2;
  BriskletMediaInfo info = enginetest::PictureOnlyInfo(vfRGB32, width, height);
  // Rows bottom up: the first row in memory is the picture's bottom, blue; the top red.
  std::vector<std::uint8_t> frame = enginetest::RedOverBlueRgb32(width, height);
  std::thread decoderThread([&] {
    params.formatCallback(&info);
    params.videoCallback(0.0, 0.04, frame.data());
  });
  decoderThread.join();
  EXPECT_TRUE(heard.empty()) << "nothing is announced on the decoder's thread";
  EXPECT_EQ(model->Frame(), nullptr);
  host().PumpUntilIdle();
  host().AdvanceTime(20);
  ASSERT_EQ(heard, std::vector<std::string>{"frame"});
  Bmp32::TBitmap32* picture = model->Frame();
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->Width(), width);
  EXPECT_EQ(picture->PixelPtr(1, 0)[0], 0xFFFF0000u);
  EXPECT_EQ(picture->PixelPtr(1, 1)[0], 0xFF0000FFu);
  model->Stop();
  EXPECT_EQ(model->Frame(), nullptr) << "a stopped preview keeps no picture";
}

TEST_F(PreviewModelTest, PositionTicksComeOnlyWhileAPreviewIsOpen) {
  model->Open(*job);
  ASSERT_TRUE(model->Play(nullptr));
  host().AdvanceTime(450);
  EXPECT_EQ(heard, (std::vector<std::string>{"position", "position"}));
  model->Stop();
  heard.clear();
  host().AdvanceTime(450);
  EXPECT_TRUE(heard.empty());
}

// The model goes with its window: it stops its decoder and calls none of the window's handlers.
TEST_F(PreviewModelTest, GoingAwayStopsThePreviewWithoutAnnouncingIt) {
  model->Open(*job);
  ASSERT_TRUE(model->Play(nullptr));
  model.reset();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(job->State.load(), jsQueue);
}

}  // namespace
