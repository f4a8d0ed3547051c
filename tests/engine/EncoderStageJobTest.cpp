// Whole conversions whose encoder stage falls behind, so that the decoder waits on full queues:
// pause and resume, stop, and a sample refused mid-run, through both encoder libraries and the
// codec engine, with every thread joined at the end; and a disk that fills mid-run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>

#include "JobTestSupport.h"
#include "SampleGate.h"
#include "engine/CodecEngine.h"
#include "engine/EncoderLibraries.h"
#include "engine/EncoderPipeline.h"
#include "engine/RealEncoderDllWarper.h"
#include "engine/WM9EncoderDllWarper.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/Process.h"
#include "testsupport/NumberedFrames.h"
#include "win32/DynamicLibrary.h"
#include "win32/Paths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kLongest = 120s;  // a run that takes longer has hung

// The decoder's callbacks into the job, counted as they begin and as they return: the decoder
// makes them one at a time on its thread, so one begun and not returned is where it waits.
struct CallbackCount {
  std::mutex mutex;
  std::condition_variable changed;
  int begun = 0;
  int returned = 0;
  BriskletVideoCallback video = nullptr;  // the job's own callbacks
  BriskletAudioCallback audio = nullptr;

  // The job's callbacks, read as the decoder begins one.
  std::pair<BriskletVideoCallback, BriskletAudioCallback> Begin() {
    std::lock_guard lock(mutex);
    ++begun;
    changed.notify_all();
    return {video, audio};
  }
  void Return() {
    std::lock_guard lock(mutex);
    ++returned;
    changed.notify_all();
  }
};

CallbackCount& Callbacks() {
  static CallbackCount count;
  return count;
}

bool CountedVideo(double start, double stop, std::uint8_t* frame) {
  CallbackCount& count = Callbacks();
  const bool result = count.Begin().first(start, stop, frame);
  count.Return();
  return result;
}

bool CountedAudio(double start, double stop, std::uint8_t* data, int bytes) {
  CallbackCount& count = Callbacks();
  const bool result = count.Begin().second(start, stop, data, bytes);
  count.Return();
  return result;
}

// The engine's decoder with its frame and block callbacks counted.
class CountingDecoder final : public BriskletDecoder {
 public:
  explicit CountingDecoder(BriskletDecoder* real) : real_(real) {}
  ~CountingDecoder() { Brisklet_FreeDecoder(real_); }

  BriskletResult Open(const BriskletDecodeParams* params) override {
    if (params == nullptr) return real_->Open(params);
    BriskletDecodeParams counted = *params;
    CallbackCount& count = Callbacks();
    {
      std::lock_guard lock(count.mutex);
      count.video = params->videoCallback;
      count.audio = params->audioCallback;
    }
    if (params->videoCallback) counted.videoCallback = CountedVideo;
    if (params->audioCallback) counted.audioCallback = CountedAudio;
    return real_->Open(&counted);
  }
  BriskletResult Prepare() override { return real_->Prepare(); }
  BriskletResult Reserved1() override { return real_->Reserved1(); }
  BriskletResult SetRange(double start, double end) override { return real_->SetRange(start, end); }
  BriskletResult Reserved2() override { return real_->Reserved2(); }
  BriskletResult GetMediaInfo(BriskletMediaInfo* info) override { return real_->GetMediaInfo(info); }
  BriskletResult SelectVideoStream(int index) override { return real_->SelectVideoStream(index); }
  BriskletResult SelectAudioStream(int index) override { return real_->SelectAudioStream(index); }
  BriskletResult Run() override { return real_->Run(); }
  BriskletResult Pause() override { return real_->Pause(); }
  BriskletResult Stop() override { return real_->Stop(); }
  BriskletResult StartPreview(void* window) override { return real_->StartPreview(window); }
  BriskletResult Resume() override { return real_->Resume(); }
  BriskletResult GetPosition(double* seconds) override { return real_->GetPosition(seconds); }
  BriskletResult SetPosition(double seconds) override { return real_->SetPosition(seconds); }
  int GetState() override { return real_->GetState(); }
  int GetLastError(char* text, int capacity) override { return real_->GetLastError(text, capacity); }

 private:
  BriskletDecoder* const real_;
};

// The gate in front of the codec engine's sessions, when a test sets one.
SampleGate* SessionGate = nullptr;

// The engine's encode session with a gate in front of its frames and blocks.
class GatedSession final : public BriskletEncodeSession {
 public:
  GatedSession(BriskletEncodeSession* real, SampleGate& gate) : real_(real), gate_(gate) {}
  ~GatedSession() { Brisklet_FreeEncodeSession(real_); }

  BriskletResult SetVideoCodec(const char* name) override { return real_->SetVideoCodec(name); }
  BriskletResult SetAudioCodec(const char* name) override { return real_->SetAudioCodec(name); }
  BriskletResult SetFormat(const char* container) override { return real_->SetFormat(container); }
  BriskletResult SetAudioParams(int outRate, int outChannels, int bitrate, int sourceRate,
                                int sourceChannels) override {
    return real_->SetAudioParams(outRate, outChannels, bitrate, sourceRate, sourceChannels);
  }
  BriskletResult SetVideoParams(int outWidth, int outHeight, int bitrate, double framesPerSecond, int sourceWidth,
                                int sourceHeight, int sourceFormat, int cropLeft, int cropRight, int cropTop,
                                int cropBottom, int reserved1, int reserved2, int reserved3, int reserved4) override {
    return real_->SetVideoParams(outWidth, outHeight, bitrate, framesPerSecond, sourceWidth, sourceHeight,
                                 sourceFormat, cropLeft, cropRight, cropTop, cropBottom, reserved1, reserved2,
                                 reserved3, reserved4);
  }
  BriskletResult Reserved1() override { return real_->Reserved1(); }
  BriskletResult Reserved2() override { return real_->Reserved2(); }
  BriskletResult Reserved3() override { return real_->Reserved3(); }
  BriskletResult Reserved4() override { return real_->Reserved4(); }
  BriskletResult Reserved5() override { return real_->Reserved5(); }
  BriskletResult Reserved6() override { return real_->Reserved6(); }
  BriskletResult BeginEncode() override { return real_->BeginEncode(); }
  BriskletResult EndEncode() override { return real_->EndEncode(); }
  BriskletResult EncodeVideo(const std::uint8_t* frame, double start) override {
    return gate_.Pass(true) ? real_->EncodeVideo(frame, start) : 1;
  }
  BriskletResult EncodeAudio(const std::uint8_t* data, int bytes, double start) override {
    return gate_.Pass(false) ? real_->EncodeAudio(data, bytes, start) : 1;
  }
  BriskletResult SetOption(const char* name, const char* value) override { return real_->SetOption(name, value); }
  std::int64_t GetOutputSize() override { return real_->GetOutputSize(); }

 private:
  BriskletEncodeSession* const real_;
  SampleGate& gate_;
};

BriskletDecoder* CreateCountingDecoder(const char* path) {
  BriskletDecoder* real = Brisklet_CreateDecoder(path);
  return real ? new CountingDecoder(real) : nullptr;
}
void FreeCountingDecoder(BriskletDecoder* decoder) { delete static_cast<CountingDecoder*>(decoder); }

BriskletEncodeSession* CreateSession(const char* path) {
  BriskletEncodeSession* real = Brisklet_CreateEncodeSession(path);
  if (real == nullptr || SessionGate == nullptr) return real;
  return new GatedSession(real, *SessionGate);
}
void FreeSession(BriskletEncodeSession* session) {
  if (auto* gated = dynamic_cast<GatedSession*>(session)) {
    delete gated;
  } else {
    Brisklet_FreeEncodeSession(session);
  }
}

// The real codec engine with counted decoder callbacks (and gated sessions, with a gate set),
// installed while it lives.
class CountingEngine {
 public:
  CountingEngine() : previous_(SetCodecEngine({CreateSession, FreeSession, CreateCountingDecoder, FreeCountingDecoder})) {}
  ~CountingEngine() { SetCodecEngine(previous_); }
  CountingEngine(const CountingEngine&) = delete;
  CountingEngine& operator=(const CountingEngine&) = delete;

 private:
  CodecEngineEntries previous_;
};

// Threads of the process now. A RealMedia session of the module keeps a thread until its encode
// has ended, so a run may end with fewer threads than it began with, never with more.
int ThreadCount() {
  int threads = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task")) ++threads;
  return threads;
}


// A file of the clip's first two seconds shows pictures and sound up to its end.
void ExpectPicturesAndSoundToTheEnd(const std::string& path) {
  double lastVideo = -1, lastAudio = -1;
  for (const testsupport::ProbedPacket& packet : testsupport::FfprobePackets(path)) {
    double& last = packet.codecType == "video" ? lastVideo : lastAudio;
    last = std::max(last, packet.ptsTime);
  }
  EXPECT_NEAR(lastVideo, 2.0, 0.25) << path;
  EXPECT_NEAR(lastAudio, 2.0, 0.25) << path;
}

enum class Encoder { WindowsMedia, RealMedia, CodecEngine };

struct StageCase {
  const char* name;
  const char* profile;
  const char* extension;
  Encoder encoder;
};

void PrintTo(const StageCase& each, std::ostream* out) { *out << each.name; }

class EncoderStageJob : public jobtest::EncoderLibraryJobTest, public ::testing::WithParamInterface<StageCase> {
 protected:
  EncoderStageJob() {
    switch (GetParam().encoder) {
      case Encoder::WindowsMedia: {
        const std::string path = platform::ProgramFolder() + "libHeldGossamel.so";
        library_ = LoadLibrary(path.c_str());
        if (auto original = ReplaceWM9Encoder(CreateWM9Encoder(path.c_str()))) original->Uninit();
        gateFunction_ = "HeldGossamel_Gate";
        break;
      }
      case Encoder::RealMedia: {
        const std::string path = platform::ProgramFolder() + "libHeldQuaverlin.so";
        library_ = LoadLibrary(path.c_str());
        // The original binding and its session go first: only the gated one holds a session.
        ReplaceRealEncoder(nullptr);
        auto held = std::make_unique<RealEncoderDllWarper>(path.c_str());
        held->CreateEncoderHandle();
        ReplaceRealEncoder(std::move(held));
        gateFunction_ = "HeldQuaverlin_Gate";
        break;
      }
      case Encoder::CodecEngine:
        gate_ = &sessionGate_;
        SessionGate = gate_;
        break;
    }
    if (library_ != nullptr) {
      if (auto gate = reinterpret_cast<SampleGateFunction>(GetProcAddress(library_, gateFunction_))) gate_ = gate();
    }
  }

  ~EncoderStageJob() override {
    SessionGate = nullptr;
    FreeEncoderLibraries();  // the held bindings go before the test's own reference
    if (library_ != nullptr) FreeLibrary(library_);
  }

  void SetUp() override {
    ASSERT_NE(gate_, nullptr) << "the gated library does not load";
    if (GetParam().encoder == Encoder::WindowsMedia) {
      ASSERT_NE(WM9Encoder(), nullptr);
    }
    if (GetParam().encoder == Encoder::RealMedia) {
      ASSERT_NE(RealEncoder(), nullptr);
    }
  }

  // A job over the first two seconds of the numbered clip (50 frames) with the case's profile.
  std::unique_ptr<TConvertJob> StageJob(const std::string& name) {
    auto job = Job(testsupport::MediaFixture::kAvi, jobtest::ShippedProfile(GetParam().profile),
                   name + GetParam().extension);
    job->Settings.TrimEnd = 2.0;
    EXPECT_NE(job->Source.GetDecoderKind(), dkDirectShow);  // the counted decoder is the engine's
    // What the job's pipeline holds of this source, read before the run changes the job.
    const VideoStreamInfo* video = job->Source.GetVideoStream(job->Settings.VideoStreamIndex);
    queued_ = int(EncoderPipeline::kCapacity) + EncoderPipeline::ConverterThreadsFor(video->Width, video->Height);
    return job;
  }

  // Starts the conversion on a thread of its own, as the GUI thread would run it, with the
  // decoder's callbacks counted from now on.
  std::future<void> ConvertInBackground(TConvertJob& job) {
    engine_ = std::make_unique<CountingEngine>();
    {
      std::lock_guard lock(Callbacks().mutex);
      Callbacks().begun = 0;
      Callbacks().returned = 0;
    }
    return std::async(std::launch::async, [&job] { job.Convert(); });
  }

  // Waits for the run to end; false (and the test failed) when it hangs.
  bool Ended(std::future<void>& run) {
    if (run.wait_for(kLongest) != std::future_status::ready) {
      ADD_FAILURE() << "the conversion did not end";
      return false;
    }
    run.get();
    engine_.reset();
    return true;
  }

  // Waits until the held sample sits in the gate and the decoder waits to hand over one more,
  // because every queue between them is full. An encoder library has the job's pipeline in front
  // of it, which holds kCapacity items and one per converter thread; the codec engine's session
  // is gated where the job calls it, so there the decoder waits in the gate itself.
  bool WaitUntilTheQueuesAreFull() {
    if (GetParam().encoder == Encoder::CodecEngine)
      return gate_->WaitFor([](const SampleGate& gate) { return gate.holding; }, kLongest);
    CallbackCount& count = Callbacks();
    const auto deadline = std::chrono::steady_clock::now() + kLongest;
    std::unique_lock lock(count.mutex);
    for (;;) {
      // The gate's state changes on the encoding thread without telling this lock: look again now
      // and then, but what is waited for is the state alone.
      const bool full = count.begun == count.returned + 1 && [&] {
        std::lock_guard gateLock(gate_->mutex);
        return gate_->holding && count.returned - gate_->Samples() == queued_;
      }();
      if (full) return true;
      if (count.changed.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + 5ms)) ==
              std::cv_status::timeout &&
          std::chrono::steady_clock::now() >= deadline)
        return false;
    }
  }

  // Waits until every callback that returned has reached the encoder and none is under way.
  bool WaitUntilDrained() {
    CallbackCount& count = Callbacks();
    const auto deadline = std::chrono::steady_clock::now() + kLongest;
    std::unique_lock lock(count.mutex);
    for (;;) {
      const bool drained = count.begun == count.returned && [&] {
        std::lock_guard gateLock(gate_->mutex);
        return gate_->Samples() == count.returned;
      }();
      if (drained) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      count.changed.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + 5ms));
    }
  }

  // Waits until the decoder's run stands paused. Its state changes without telling anyone: it
  // is looked at again until it does.
  static bool WaitUntilPaused(TConvertJob& job) {
    const auto deadline = std::chrono::steady_clock::now() + kLongest;
    while (job.Decoder->GetState() != dsPaused) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }

  SampleGate* gate_ = nullptr;

 private:
  HMODULE library_ = nullptr;
  const char* gateFunction_ = "";
  int queued_ = 0;  // items the job's pipeline holds besides the one in the library
  SampleGate sessionGate_;
  std::unique_ptr<CountingEngine> engine_;
};

// Lets a held sample go when a test ends early, so that the run it waits on can end too.
class LetGoAtTheEnd {
 public:
  explicit LetGoAtTheEnd(SampleGate& gate) : gate_(gate) {}
  ~LetGoAtTheEnd() { gate_.Let(SampleGate::Outcome::Encode); }
  LetGoAtTheEnd(const LetGoAtTheEnd&) = delete;
  LetGoAtTheEnd& operator=(const LetGoAtTheEnd&) = delete;

 private:
  SampleGate& gate_;
};

// The sample the gate holds or refuses: well inside the 50 frames.
constexpr int kHeldFrame = 10;

TEST_P(EncoderStageJob, APauseWithFullQueuesThenAResumeGivesTheFileOfAnUndisturbedRun) {
  gate_->Arm(0);
  auto undisturbed = StageJob("undisturbed");
  std::future<void> run = ConvertInBackground(*undisturbed);
  const LetGoAtTheEnd letGo(*gate_);
  ASSERT_TRUE(Ended(run));
  ASSERT_EQ(undisturbed->State, jsCompleted) << undisturbed->GetFailureReason();
  const int frames = undisturbed->GetFrameCount();
  EXPECT_EQ(frames, 50);

  gate_->Arm(kHeldFrame);
  auto job = StageJob("paused");
  run = ConvertInBackground(*job);
  ASSERT_TRUE(WaitUntilTheQueuesAreFull());
  job->Pause();
  EXPECT_EQ(job->State, jsPaused);
  gate_->Let(SampleGate::Outcome::Encode);
  // Paused, the decoder hands over what it holds and goes no further; the encoder catches up.
  EXPECT_TRUE(WaitUntilPaused(*job));
  EXPECT_TRUE(WaitUntilDrained());
  EXPECT_LT(job->GetFrameCount(), frames);
  EXPECT_EQ(job->State, jsPaused);
  EXPECT_TRUE(job->Resume());
  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(job->State, jsCompleted) << job->GetFailureReason();
  EXPECT_EQ(job->GetFrameCount(), frames);
  const std::string expected = testsupport::ReadFile(undisturbed->OutputPath);
  const std::string written = testsupport::ReadFile(job->OutputPath);
  EXPECT_FALSE(expected.empty());
  EXPECT_TRUE(written == expected) << "sizes " << written.size() << " and " << expected.size();
  ExpectPicturesAndSoundToTheEnd(job->OutputPath);
}

TEST_P(EncoderStageJob, AStopWithFullQueuesKeepsThePartialFileAndJoinsEveryThread) {
  const int threads = ThreadCount();
  gate_->Arm(kHeldFrame);
  auto job = StageJob("stopped");
  std::future<void> run = ConvertInBackground(*job);
  const LetGoAtTheEnd letGo(*gate_);
  ASSERT_TRUE(WaitUntilTheQueuesAreFull());
  job->Stop();
  // The encoder gets going again only after the stop, as a slow one would.
  gate_->Let(SampleGate::Outcome::Encode);
  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(job->State, jsProcessing);  // the main window decides what a stopped job becomes
  EXPECT_GE(job->GetFrameCount(), kHeldFrame);
  EXPECT_LT(job->GetFrameCount(), 50);
  EXPECT_EQ(job->Decoder, nullptr);
  EXPECT_EQ(job->Encoder, nullptr);
  EXPECT_LE(ThreadCount(), threads);
  EXPECT_FALSE(fs::exists(job->OutputPath)) << "a stopped run's file is not whole";
  const testsupport::ProbedFile probed = testsupport::Ffprobe(job->PartialPath);
  ASSERT_TRUE(probed.ok) << job->PartialPath;
  EXPECT_NE(probed.firstOfType("video"), nullptr);
}

// A sample that the encoder refuses, after holding it while the queues filled or at once: the
// run ends "Failed" with nothing left running and no file.
TEST_P(EncoderStageJob, ARefusedSampleMidRunFailsTheJobAndLeavesNoFile) {
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "held, then refused" : "refused");
    const int threads = ThreadCount();
    gate_->Arm(held ? kHeldFrame : 0, held ? 0 : kHeldFrame);
    auto job = StageJob(held ? "held" : "refused");
    std::future<void> run = ConvertInBackground(*job);
    const LetGoAtTheEnd letGo(*gate_);
    if (held) {
      ASSERT_TRUE(WaitUntilTheQueuesAreFull());
      gate_->Let(SampleGate::Outcome::Refuse);
    }
    ASSERT_TRUE(Ended(run));
    EXPECT_EQ(job->State, jsFailed);
    const std::string reason = job->GetFailureReason();
    EXPECT_TRUE(reason == "a picture was not encoded" || reason == "sound was not encoded") << reason;
    EXPECT_FALSE(fs::exists(job->OutputPath));
    EXPECT_EQ(job->Decoder, nullptr);
    EXPECT_EQ(job->Encoder, nullptr);
    EXPECT_LE(ThreadCount(), threads);
  }
}

// The disk filling while the encoder stage writes: the run ends "Failed", not "Completed" with a
// cut file, and leaves nothing.
TEST_P(EncoderStageJob, AWriteThatFailsMidRunFailsTheJobAndLeavesNoFile) {
  gate_->Arm(0);
  const int threads = ThreadCount();
  auto job = StageJob("full");
  std::future<void> run;
  {
    const testsupport::FileSizeLimit limit(16 * 1024);
    run = ConvertInBackground(*job);
    ASSERT_TRUE(Ended(run));
  }
  EXPECT_EQ(job->State, jsFailed);
  EXPECT_NE(job->GetFailureReason(), "");
  EXPECT_FALSE(fs::exists(job->OutputPath));
  EXPECT_EQ(job->Decoder, nullptr);
  EXPECT_LE(ThreadCount(), threads);
}

// A refused write is noticed when it happens, not after the rest of a long source was encoded: the
// writer neither keeps a buffer of packets nor lets a quiet stream hold the other back for more than
// a second. Over a source of noise every profile writes near its bit rate and reaches the 16 kB
// limit within a second; over numbered pictures it writes little (RealMedia mostly its sound), so the
// limit comes after two or three seconds. Either way the encoder takes what was on its way (the
// pipeline's queue) and about a second more; before, it took 13 s (Windows Media) or all 20 s.
TEST_P(EncoderStageJob, AWriteThatFailsEndsALongRunWithinASecondOfTheSource) {
  constexpr int kFps = 25;
  const std::string noise = data / "noise.avi";
  ASSERT_TRUE(testsupport::RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=20,noise=alls=60:allf=t",
                                      "-f", "lavfi", "-i", "sine=frequency=440:duration=20", "-c:v", "mpeg4",
                                      "-q:v", "4", "-c:a", "mp3", noise}));
  const std::string numbered = data / "numbered.avi";
  ASSERT_TRUE(testsupport::MakeNumberedClip(numbered, 320, 240, kFps, 20 * kFps, 44100, 2,
                                            {"-c:v", "mpeg4", "-q:v", "5", "-c:a", "mp3"}));
  const int onTheWay = int(EncoderPipeline::kCapacity) + EncoderPipeline::ConverterThreadsFor(320, 240);
  const struct {
    const std::string& source;
    int seconds;  // to reach the limit, and one more
  } cases[] = {{noise, 2}, {numbered, 5}};
  for (const auto& [source, seconds] : cases) {
    SCOPED_TRACE(source);
    gate_->Arm(0);
    auto job = jobtest::ReadyJob(source, jobtest::ShippedProfile(GetParam().profile),
                                 data / (std::string("written") + GetParam().extension));
    std::future<void> run;
    {
      const testsupport::FileSizeLimit limit(16 * 1024);
      run = ConvertInBackground(*job);
      ASSERT_TRUE(Ended(run));
    }
    EXPECT_EQ(job->State, jsFailed);
    EXPECT_LT(job->GetFrameCount(), seconds * kFps + onTheWay) << "of " << 20 * kFps;
    EXPECT_FALSE(fs::exists(job->OutputPath));
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedProfiles, EncoderStageJob,
                         ::testing::Values(StageCase{"wmv", "WMV 8 320x240", ".wmv", Encoder::WindowsMedia},
                                           StageCase{"rm", "RealMedia 8 320x240", ".rm", Encoder::RealMedia},
                                           StageCase{"mp4", "MP4 MPEG-4 320x240", ".mp4", Encoder::CodecEngine}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
