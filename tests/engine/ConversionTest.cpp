// Whole conversions through the real codec engine, checked with ffprobe: the six formats, trim,
// crop, aspect, audio switch, tags, names, failures, and stop, pause and progress mid-run.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>

#include "engine/CodecEngineProfiles.h"
#include "engine/ConvertJob.h"
#include "engine/DecoderModeMap.h"
#include "engine/ProfileManager.h"
#include "JobTestSupport.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/NumberedFrames.h"
#include "testsupport/TempDir.h"
#include "win32/MessageLoop.h"
#include "win32/Messages.h"
#include "win32/Paths.h"

namespace {

namespace fs = std::filesystem;
using testsupport::MediaFixture;

using testsupport::Fixture;

// Seconds of the first video stream: the pictures ffprobe decodes, at the rate asked for.
double VideoSeconds(const testsupport::ProbedFile& probed, double framesPerSecond) {
  // ffprobe reports nb_read_frames when it has counted the frames, so this needs a result of
  // ProbeAll. A file without video gives 0, which fails the comparisons.
  const testsupport::ProbedStream* video = probed.firstOfType("video");
  return video ? video->getDouble("nb_read_frames") / framesPerSecond : 0;
}

// The output probed once for streams, decoded pictures and packet times.
testsupport::ProbedFile ProbeAll(const std::string& path) {
  return testsupport::Ffprobe(path, testsupport::ProbeDepth::kFramesAndPackets);
}

class Conversion : public ::testing::Test {
 protected:
  // The mode map is a global that the conversions rely on, so it is made anew for each test.
  Conversion() { TDecoderModeMap::CreateGlobal(); }

  std::unique_ptr<TConvertJob> Job(MediaFixture fixture, std::unique_ptr<TVideoProfile> profile,
                                   const std::string& output = "out.avi") {
    // The output goes into the test's own data folder. Callers set trim, crop and tags on the
    // returned job before they call Convert.
    return jobtest::ReadyJob(Fixture(fixture), std::move(profile), data / output);
  }

  // An AVI profile at the source's size and frame rate, so that frames map one to one.
  static std::unique_ptr<TAVIProfile> SourceSizedAvi() {
    auto profile = std::make_unique<TAVIProfile>("same size", "");
    // A width and height of 0 mean the size of the source, after any crop.
    profile->Width = 0;
    profile->Height = 0;
    profile->FrameRate = 25;
    return profile;
  }

  testsupport::DataFolderScope data;
};

// One shipped profile and what ffprobe should report for the file it writes.
struct FormatCase {
  const char* name;
  const char* profile;
  const char* brand;  // the MP4-family major brand; empty for other containers
  const char* container;
  const char* videoCodec;
  const char* audioCodec;
  int width, height;
  double framesPerSecond;
};

// Test parameters print as their case name.
void PrintTo(const FormatCase& each, std::ostream* out) { *out << each.name; }

class ConversionFormat : public Conversion, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ConversionFormat, TheDefaultProfileWritesWhatItSays) {
  const FormatCase& format = GetParam();
  // The name carries no extension, as in "outmp4", so the container has to come from the profile.
  auto job = Job(MediaFixture::kAvi, jobtest::ShippedProfile(format.profile), std::string("out") + format.name);
  job->Convert();
  ASSERT_EQ(job->State, jsCompleted);
  const testsupport::ProbedFile probed = ProbeAll(job->OutputPath);
  ASSERT_TRUE(probed.ok);
  // ffprobe gives a comma-separated list here, and mov, mp4 and 3gp share the same one. The brand
  // checked next tells those three apart.
  EXPECT_NE(probed.format.at("format_name").find(format.container), std::string::npos)
      << probed.format.at("format_name");
  if (*format.brand) {
    const std::string brand = probed.tags.count("major_brand") ? probed.tags.at("major_brand") : "";
    // Compares the start only, so "3gp" accepts brands such as "3gp4". A missing brand is read as
    // empty and fails.
    EXPECT_EQ(brand.rfind(format.brand, 0), 0u) << brand;
  }
  const testsupport::ProbedStream* video = probed.firstOfType("video");
  const testsupport::ProbedStream* audio = probed.firstOfType("audio");
  ASSERT_NE(video, nullptr);
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(video->get("codec_name"), format.videoCodec);
  EXPECT_EQ(audio->get("codec_name"), format.audioCodec);
  EXPECT_EQ(video->getInt("width"), format.width);
  EXPECT_EQ(video->getInt("height"), format.height);
  // The source lasts 4 s. Changing the frame rate may add or drop a picture at the end, so the
  // tolerance is one frame: 0.1 s at 10 fps, about 0.04 s at 23.976.
  EXPECT_NEAR(VideoSeconds(probed, format.framesPerSecond), 4.0, 1.0 / format.framesPerSecond + 1e-6);
  // Sound is written in blocks of fixed length that seldom end exactly at 4 s, hence the wider
  // tolerance.
  EXPECT_NEAR(probed.packetSeconds("audio"), 4.0, 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ConversionFormat,
    ::testing::Values(
        FormatCase{"3gp", "3GP Phone H.263 176x144", "3gp", "3gp", "h263", "amr_nb", 176, 144, 15},
        FormatCase{"avi", "AVI MPEG-4 320x240", "", "avi", "mpeg4", "mp3", 320, 240, 23.976},
        FormatCase{"flv", "FLV Web Video 320x240", "", "flv", "flv1", "mp3", 320, 240, 10},
        FormatCase{"mov", "MOV MPEG-4 320x240", "qt", "mov", "mpeg4", "aac", 320, 240, 23.976},
        FormatCase{"mp4", "MP4 MPEG-4 320x240", "isom", "mp4", "mpeg4", "aac", 320, 240, 23.976},
        FormatCase{"mpg", "MPEG-2 320x240", "", "mpeg", "mpeg2video", "mp2", 320, 240, 23.976}),
    [](const auto& info) { return std::string(info.param.name); });

// The length alone would not show a span cut from the wrong place, so the number drawn into the
// first picture is read back too.
TEST_F(Conversion, TrimGivesTheSpanStartingWithItsFirstFrame) {
  auto job = Job(MediaFixture::kAvi, SourceSizedAvi());
  job->Settings.TrimStart = 1.0;
  job->Settings.TrimEnd = 3.0;
  job->Convert();
  ASSERT_EQ(job->State, jsCompleted);
  const testsupport::ProbedFile probed = ProbeAll(job->OutputPath);
  // 3.0 - 1.0 = 2.0 s, which is 50 pictures at 25 fps.
  EXPECT_NEAR(VideoSeconds(probed, 25), 2.0, 1.0 / 25 + 1e-6);
  EXPECT_NEAR(probed.packetSeconds("audio"), 2.0, 0.1);
  // 128 x 96 is the source's size, which the profile keeps. One picture is enough to check the
  // start.
  const std::vector<std::string> frames = testsupport::DecodeLumaFrames(job->OutputPath, 128, 96, 1);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(testsupport::ReadFrameNumber(frames[0], 128, 96), 25);  // 1.0 s x 25 fps
}

TEST_F(Conversion, CropWithAProfileSizeOfZeroGivesTheCroppedSize) {
  auto job = Job(MediaFixture::kAvi, SourceSizedAvi());
  // The four margins are not all equal, and the top and bottom differ. The result is 128 - 8 - 8 =
  // 112 wide and 96 - 4 - 6 = 86 high.
  job->Settings.CropLeft = 8;
  job->Settings.CropRight = 8;
  job->Settings.CropTop = 4;
  job->Settings.CropBottom = 6;
  // Shortens the run; the crop does not depend on it.
  job->Settings.TrimEnd = 1.0;
  job->Convert();
  ASSERT_EQ(job->State, jsCompleted);
  const testsupport::ProbedFile probed = testsupport::Ffprobe(job->OutputPath);
  const testsupport::ProbedStream* video = probed.firstOfType("video");
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->getInt("width"), 112);
  EXPECT_EQ(video->getInt("height"), 86);
}

TEST_F(Conversion, DisplayAspectIsForcedOrKeptFromTheSource) {
  {
    auto job = Job(MediaFixture::kAvi, jobtest::ShippedProfile("MP4 MPEG-4 320x240"), "forced.mp4");
    // The profile's 320 x 240 picture would be 4:3 with square pixels, so 16:9 has to come from
    // this setting.
    job->Settings.AspectRatio = "16:9";
    job->Settings.TrimEnd = 1.0;
    job->Convert();
    ASSERT_EQ(job->State, jsCompleted);
    EXPECT_EQ(testsupport::Ffprobe(job->OutputPath).firstOfType("video")->get("display_aspect_ratio"), "16:9");
  }
  {
    auto job = Job(MediaFixture::kAnamorphic, jobtest::ShippedProfile("MP4 MPEG-4 320x240"), "anamorphic.mp4");
    // Makes sure that the source was read as 16:9. Otherwise the check of the output would not
    // show that the aspect was kept.
    ASSERT_EQ(job->Source.GetVideoStream(0)->AspectNumerator, 16);
    job->Convert();
    ASSERT_EQ(job->State, jsCompleted);
    EXPECT_EQ(testsupport::Ffprobe(job->OutputPath).firstOfType("video")->get("display_aspect_ratio"), "16:9");
  }
}

TEST_F(Conversion, NoAudioWritesNoAudioStream) {
  auto job = Job(MediaFixture::kAvi, SourceSizedAvi());
  job->Settings.NoAudio = true;
  job->Settings.TrimEnd = 1.0;
  job->Convert();
  ASSERT_EQ(job->State, jsCompleted);
  const testsupport::ProbedFile probed = testsupport::Ffprobe(job->OutputPath);
  EXPECT_EQ(probed.countOfType("audio"), 0);
  // Checks that leaving out the sound did not take the picture along.
  EXPECT_EQ(probed.countOfType("video"), 1);
}

// With sound alone in the source, the job makes the pictures itself, at the profile's size and for
// as long as the sound lasts.
TEST_F(Conversion, ASourceWithoutVideoGetsAValidVideoTrack) {
  auto job = Job(MediaFixture::kAudioOnly, jobtest::ShippedProfile("MP4 MPEG-4 320x240"), "tone.mp4");
  job->Settings.TrimEnd = 1.0;
  job->Convert();
  ASSERT_EQ(job->State, jsCompleted);
  const testsupport::ProbedFile probed = ProbeAll(job->OutputPath);
  ASSERT_NE(probed.firstOfType("video"), nullptr);
  EXPECT_EQ(probed.firstOfType("video")->getInt("width"), 320);
  // About two frames of tolerance, since the made pictures follow the sound blocks.
  EXPECT_NEAR(VideoSeconds(probed, 23.976), 1.0, 0.1);
}

TEST_F(Conversion, TagsAreInTheFile) {
  auto job = Job(MediaFixture::kAvi, jobtest::ShippedProfile("MP4 MPEG-4 320x240"), "tagged.mp4");
  job->Settings.Tags.Title = "A Title";
  job->Settings.Tags.Author = "An Author";
  job->Settings.Tags.Copyright = "2024 Someone";
  job->Settings.Tags.Comment = "A comment";
  job->Settings.Tags.Year = "2024";
  job->Settings.TrimEnd = 0.5;
  job->Convert();
  ASSERT_EQ(job->State, jsCompleted);
  const testsupport::ProbedFile probed = testsupport::Ffprobe(job->OutputPath);
  // ffprobe's names differ from the job's for two of the tags: Author is read back as artist and
  // Year as date.
  const std::pair<const char*, const char*> tags[] = {
      {"title", "A Title"}, {"artist", "An Author"}, {"copyright", "2024 Someone"}, {"comment", "A comment"},
      {"date", "2024"}};
  for (const auto& [key, value] : tags) {
    // Stops here when a tag is missing, because at() would throw.
    ASSERT_TRUE(probed.tags.count(key)) << key;
    EXPECT_EQ(probed.tags.at(key), value);
  }
}

TEST_F(Conversion, AnExistingOutputGetsANumberedName) {
  testsupport::WriteFile(data / "clip.avi", "taken");
  // The first round finds clip.avi taken, the second finds clip_1.avi taken as well, so the
  // numbers go up to 2.
  for (const char* expected : {"clip_1.avi", "clip_2.avi"}) {
    auto job = Job(MediaFixture::kAvi, SourceSizedAvi(), "clip.avi");
    job->Settings.TrimEnd = 0.4;
    job->Convert();
    ASSERT_EQ(job->State, jsCompleted);
    // Convert writes the name it chose back into OutputPath, so callers must read it after the
    // run.
    EXPECT_EQ(job->OutputPath, data / expected);
    EXPECT_TRUE(testsupport::Ffprobe(job->OutputPath).ok);
  }
  // The file that was there first keeps its content.
  EXPECT_EQ(testsupport::ReadFile(data / "clip.avi"), "taken");
}

TEST_F(Conversion, UnreadableSourcesAndRefusedOptionsFailWithNoOutput) {
  const std::string missing = data / "missing.avi";
  for (const std::string& source :
       {missing, Fixture(MediaFixture::kTextFile), Fixture(MediaFixture::kTruncatedMp4)}) {
    TConvertJob job(source);
    job.SetProfile(SourceSizedAvi());
    job.OutputPath = data / "never.avi";
    EXPECT_FALSE(job.AnalyseSource()) << source;
    // Set by hand, since the failed analysis leaves no job that is ready to run.
    job.State = jsProcessing;
    job.Convert();  // converted anyway, as a list entry whose file changed after the probe
    EXPECT_EQ(job.State, jsFailed) << source;
    EXPECT_FALSE(fs::exists(job.OutputPath)) << source;
  }
  // Here the source is good and the encoder refuses an option it does not know. The job has to
  // fail in the same way and leave no file.
  auto profile = SourceSizedAvi();
  profile->SetAdditionalParam("no_such_option", "1");
  auto job = Job(MediaFixture::kAvi, std::move(profile), "refused.avi");
  job->Convert();
  EXPECT_EQ(job->State, jsFailed);
  EXPECT_FALSE(fs::exists(job->OutputPath));
}

// Posts a command to the converting thread from the preview hook, as the main window's timer
// and buttons would reach the job while it waits. The hook holds its frame until the command has
// been handled, so that the test knows where the run stood; that is safe here because no command
// waits for the decoder's thread.
class Commander {
 public:
  explicit Commander(TConvertJob& job) : job_(job) {
    // Made on the thread that goes on to call Convert, so the commands run on that thread, inside
    // the job's wait for its decoder.
    window_ = platform::CreateMessageWindow([this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      // Sixteen message numbers stand for commands 0 to 15. Anything else goes to the default
      // handler.
      if (message >= WM_APP && message < WM_APP + 16) {
        if (onCommand) onCommand(int(message - WM_APP));
        // Counted after the command has run, so the waiting hook goes on when the work is done and
        // not when it begins. The command itself runs without the lock.
        std::lock_guard lock(mutex_);
        ++handled_;
        changed_.notify_all();
        return 0;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    });
    job.SetPreviewHook(OnFrame, this);
  }
  ~Commander() {
    // The hook goes first, so that no later frame posts to a destroyed window. It also uses the
    // job, so a Commander must be declared after its job.
    job_.SetPreviewHook(nullptr, nullptr);
    DestroyWindow(window_);
  }

  // Frame number (counted from 1 per run) -> command posted.
  std::map<int, int> schedule;
  // Runs on the converting thread while the hook keeps the decoder's thread waiting at the
  // scheduled frame.
  std::function<void(int command)> onCommand;
  void Post(int command) { PostMessage(window_, WM_APP + UINT(command), 0, 0); }

 private:
  static bool OnFrame(void* user, std::uint8_t*, std::int32_t, std::int32_t, TVideoFormatCode) {
    auto* self = static_cast<Commander*>(user);
    // Raised before the lookup, so the first frame is 1. The count is never reset, so each run
    // needs a Commander of its own.
    const int frame = ++self->frames_;
    const auto it = self->schedule.find(frame);
    if (it == self->schedule.end()) return true;
    std::unique_lock lock(self->mutex_);
    // Read before the post, so that a command handled at once still counts as newer than this
    // value.
    const int before = self->handled_;
    self->Post(it->second);
    // The wait gives up after 20 s, so a command that is never handled makes the test's checks
    // fail instead of blocking the run for good.
    self->changed_.wait_for(lock, std::chrono::seconds(20), [&] { return self->handled_ > before; });
    return true;
  }

  TConvertJob& job_;
  HWND window_ = nullptr;
  std::atomic<int> frames_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  int handled_ = 0;
};

// The stop arrives while the 50th frame is held in the hook. That frame is still encoded, so the
// count is 50 and the file lasts 50 / 25 = 2.0 s.
TEST_F(Conversion, StopAtHalfClosesThePartialFile) {
  auto job = Job(MediaFixture::kAvi, SourceSizedAvi());
  Commander commander(*job);
  commander.schedule = {{50, 0}};
  commander.onCommand = [&](int) { job->Stop(); };
  job->Convert();
  EXPECT_EQ(job->State, jsProcessing);  // the main window decides what a stopped job becomes
  EXPECT_EQ(job->GetFrameCount(), 50);
  // Kept under a name that says it is not whole; nothing takes the target's name.
  EXPECT_FALSE(fs::exists(job->OutputPath));
  const testsupport::ProbedFile probed = ProbeAll(job->PartialPath);
  // The partial file must be readable, which shows that the stopped run still finished writing it
  // properly.
  ASSERT_TRUE(probed.ok) << job->PartialPath;
  EXPECT_NEAR(VideoSeconds(probed, 25), 2.0, 0.04 + 1e-6);
}

TEST_F(Conversion, PauseAndResumeLoseNothing) {
  auto job = Job(MediaFixture::kAvi, SourceSizedAvi());
  Commander commander(*job);
  commander.schedule = {{30, 0}};
  // Both start with values other than the expected ones, so a command that never ran fails the
  // checks.
  TJobState paused = jsQueue;
  TDecoderState decoderPaused = dsIdle;
  commander.onCommand = [&](int command) {
    if (command == 0) {
      job->Pause();
      paused = job->State;
      // The job's own state and the state of its decoder are read separately, as the pause has to
      // reach both.
      decoderPaused = job->Decoder->GetState();
      commander.Post(1);  // resumes from the next round of messages
    } else {
      EXPECT_TRUE(job->Resume());
    }
  };
  job->Convert();
  EXPECT_EQ(paused, jsPaused);
  EXPECT_EQ(decoderPaused, dsPaused);
  EXPECT_EQ(job->State, jsCompleted);
  // 4 s at 25 fps are 100 frames. Fewer would mean a loss at the pause, more a repeat after it.
  EXPECT_EQ(job->GetFrameCount(), 100);
  EXPECT_NEAR(VideoSeconds(ProbeAll(job->OutputPath), 25), 4.0, 0.04 + 1e-6);
}

TEST_F(Conversion, ProgressFollowsThePositionWithAndWithoutTrim) {
  // A start or end of -1 means no trim on that side.
  for (const auto& [start, end] : {std::pair{-1.0, -1.0}, std::pair{1.0, 3.0}}) {
    auto job = Job(MediaFixture::kAvi, SourceSizedAvi());
    job->Settings.TrimStart = start;
    job->Settings.TrimEnd = end;
    Commander commander(*job);
    commander.schedule = {{25, 0}};
    double position = -1, progress = -1;
    commander.onCommand = [&](int) {
      // Pausing keeps the position from moving between the two reads, so that both belong to the
      // same frame.
      job->Pause();
      position = job->GetPosition();
      progress = job->GetProgress();
      job->Resume();
    };
    job->Convert();
    ASSERT_EQ(job->State, jsCompleted);
    const double from = start < 0 ? 0.0 : start;
    // Without a trim the span is the length of the whole source, otherwise the part between start
    // and end.
    const double span = end < 0 ? job->Source.GetDuration() : end - from;
    // The position is in the source's time and not the output's. The 25th frame starts 24 frames
    // in, so the values are 0.96 s untrimmed and 1.0 + 0.96 = 1.96 s trimmed.
    EXPECT_NEAR(position, from + 24 / 25.0, 1e-6);  // the frame that posted the command
    // For the trimmed run this is 0.96 / 2.0 = 0.48.
    EXPECT_NEAR(progress, (position - from) / span, 1e-9);
  }
}

}  // namespace
