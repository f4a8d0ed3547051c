// The conversion job against the fake engine: the run's steps, states and failures, what reaches
// the encoder, stopping, pausing, progress, stream choice and the callbacks' guards.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <filesystem>
#include <functional>
#include <future>
#include <ostream>
#include <string>
#include <vector>

#include "FakeCodecEngine.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/ConvertJob.h"
#include "engine/DecoderModeMap.h"
#include "engine/OutputFiles.h"
#include "engine/OutputJournal.h"
#include "engine/WmvRealProfiles.h"
#include "testsupport/TempDir.h"
#include "vcl/IniFiles.h"
#include "win32/Paths.h"
#include "win32/LogCapture.h"
#include "win32/MessageLoop.h"
#include "win32/Messages.h"

namespace {

using enginetest::FakeCodecEngine;
using enginetest::FakeDecoder;
namespace fs = std::filesystem;

bool Contains(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

bool StartsAny(const std::vector<std::string>& calls, const std::string& prefix) {
  return std::any_of(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
}

std::string CallStarting(const std::vector<std::string>& calls, const std::string& prefix) {
  for (const std::string& call : calls)
    if (call.rfind(prefix, 0) == 0) return call;
  return "";
}

class ConvertJobTest : public ::testing::Test {
 protected:
  ConvertJobTest() {
    TDecoderModeMap::CreateGlobal();
    testsupport::WriteFile(source, "read by the fake engine only");
  }
  ~ConvertJobTest() override { TDecoderModeMap::CreateGlobal(); }

  std::unique_ptr<TConvertJob> MakeJob(std::unique_ptr<TVideoProfile> profile = nullptr) {
    auto job = std::make_unique<TConvertJob>(source);
    job->SetProfile(profile ? std::move(profile) : std::make_unique<TAVIProfile>("avi", ""));
    job->OutputPath = data / "out.avi";
    EXPECT_TRUE(job->AnalyseSource());
    job->State = jsProcessing;
    return job;
  }

  // Runs Convert on a thread of its own, as the GUI thread would, so that the test can act on
  // the job meanwhile as the main window's messages would.
  static std::future<void> ConvertInBackground(TConvertJob& job) {
    return std::async(std::launch::async, [&job] { job.Convert(); });
  }

  // Starts Convert in the background with the fake holding its run before frame `frame`; the
  // fake, or null.
  FakeDecoder* ConvertUntilHeld(TConvertJob& job, std::future<void>& run, int frame) {
    engine.source.holdBefore = frame;
    run = ConvertInBackground(job);
    FakeDecoder* fake = engine.WaitForRun();
    return fake && fake->WaitHeld() ? fake : nullptr;
  }

  // What the journal file holds as pending now.
  static std::vector<OutputJournalEntry> Pending(const TOutputJournal& journal) {
    return PendingOutputs(ParseOutputJournal(testsupport::ReadFile(journal.Path())));
  }

  FakeCodecEngine engine;
  testsupport::DataFolderScope data;
  std::string source = data / "clip.avi";
};

TEST_F(ConvertJobTest, ARunDeliversEveryFrameAndBlockAndCompletes) {
  auto job = MakeJob();
  job->Convert();
  EXPECT_EQ(job->State, jsCompleted);
  EXPECT_EQ(job->GetFrameCount(), 50);
  EXPECT_EQ(engine.encodedVideo(), 50);
  EXPECT_EQ(engine.encodedAudio(), 50);
  EXPECT_EQ(engine.configurationCalls().back(), "EndEncode()");
  EXPECT_EQ(job->Decoder, nullptr);
  EXPECT_EQ(job->Encoder, nullptr);
  EXPECT_EQ(engine.liveDecoders(), 0);
  EXPECT_EQ(engine.liveSessions(), 0);
  EXPECT_TRUE(fs::exists(job->OutputPath));
}

TEST_F(ConvertJobTest, TheSourceGeometryReachesTheEncoder) {
  engine.source.video = {{{"mpeg4"}, 160, 120, 4, 3, 25.0}, {{"mpeg4"}, 96, 64, 4, 3, 12.5}};
  engine.source.audio = {{{"aac"}, 48000, 6}};
  auto profile = std::make_unique<TAVIProfile>("avi", "");
  profile->Width = 0;
  profile->Height = 0;
  auto job = MakeJob(std::move(profile));
  job->Settings.VideoStreamIndex = 1;
  job->Convert();
  const auto calls = engine.configurationCalls();
  EXPECT_EQ(CallStarting(calls, "SetVideoParams"), "SetVideoParams(96,64,768000,23.97,96,64,5,0,0,0,0,0,0,0,0)");
  EXPECT_EQ(CallStarting(calls, "SetAudioParams"), "SetAudioParams(44100,2,96000,48000,2)");  // 6 channels as 2
  EXPECT_TRUE(Contains(calls, "SetOption(frame_aspect_ratio=4:3)"));
}

TEST_F(ConvertJobTest, AspectComesFromTheJobOrTheSourceOrTheProfileWhichStaysAsChosen) {
  // The aspect of what the output frame shows: a crop scales the source's aspect by the kept
  // share of width and height; a letterboxed frame has square pixels (an empty value). Each case
  // runs with a profile that names no aspect and with one that names its own, which the run
  // replaces for the encoder only: the job's profile is never written.
  struct Case {
    std::string forced;
    int numerator, denominator;
    int cropLeft, cropRight, cropTop;
    bool fix;
    const char* expected;  // null: the profile's own aspect option, or none
  };
  const Case cases[] = {{"16:9", 4, 3, 0, 0, 0, false, "16:9"}, {"", 4, 3, 0, 0, 0, false, "4:3"},
                        {"", 16, 9, 0, 0, 0, false, "16:9"},    {"", 0, 1, 0, 0, 0, false, nullptr},
                        {"", 16, 9, 8, 8, 0, false, "4:3"},     {"", 4, 3, 0, 0, 12, false, "16:9"},
                        {"", 16, 9, 0, 0, 0, true, ""},         {"16:9", 4, 3, 8, 8, 0, true, "16:9"},
                        {"", 16, 9, 3, 0, 0, false, "61:36"}};
  const char* const profileAspects[] = {nullptr, "5:4"};
  for (const Case& c : cases) {
    for (const char* own : profileAspects) {
      engine.source.video = {{{"mpeg4"}, 64, 48, c.numerator, c.denominator, 25.0}};
      auto profile = std::make_unique<TAVIProfile>("avi", "");
      if (own) profile->SetAdditionalParam("frame_aspect_ratio", own);
      const std::vector<std::string> names = profile->ParamNames, values = profile->ParamValues;
      auto job = MakeJob(std::move(profile));
      job->Settings.AspectRatio = c.forced;
      job->Settings.CropLeft = c.cropLeft;
      job->Settings.CropRight = c.cropRight;
      job->Settings.CropTop = c.cropTop;
      job->Settings.FixAspectRatio = c.fix;
      const size_t before = engine.configurationCalls().size();  // the engine keeps every run's calls
      job->Convert();
      const std::string name = std::to_string(c.numerator) + ":" + std::to_string(c.denominator) + " crop " +
                               std::to_string(c.cropLeft) + "," + std::to_string(c.cropRight) + "," +
                               std::to_string(c.cropTop) + (c.fix ? " fixed" : "") + " profile " + (own ? own : "-");
      const std::vector<std::string> calls = engine.configurationCalls();
      std::vector<std::string> asked;
      for (size_t i = before; i < calls.size(); ++i)
        if (calls[i].rfind("SetOption(frame_aspect_ratio=", 0) == 0) asked.push_back(calls[i]);
      const char* expected = c.expected ? c.expected : own;
      if (!expected) {
        EXPECT_TRUE(asked.empty()) << name;
      } else {
        EXPECT_EQ(asked, std::vector<std::string>{std::string("SetOption(frame_aspect_ratio=") + expected + ")"})
            << name;
      }
      EXPECT_EQ(job->GetProfile()->ParamNames, names) << name;
      EXPECT_EQ(job->GetProfile()->ParamValues, values) << name;
    }
  }
}

TEST_F(ConvertJobTest, TrimMovesTheTimeLineToTheTrimStart) {
  engine.source.frames = 300;  // 12 s
  engine.source.duration = 12.0;
  auto job = MakeJob();
  job->Settings.TrimStart = 10.0;
  job->Settings.TrimEnd = 11.0;
  job->Convert();
  EXPECT_EQ(job->State, jsCompleted);
  const std::vector<double> times = engine.videoTimes();
  ASSERT_EQ(times.size(), 25u);
  EXPECT_NEAR(times.front(), 0.0, 1e-9);
  EXPECT_NEAR(times[12], 0.48, 1e-9);
}

TEST_F(ConvertJobTest, ASourceWithoutAudioGetsNoAudioStream) {
  engine.source.audio = {};
  auto job = MakeJob();
  job->Convert();
  EXPECT_EQ(job->State, jsCompleted);
  EXPECT_FALSE(StartsAny(engine.configurationCalls(), "SetAudioCodec"));
}

TEST_F(ConvertJobTest, NoAudioDropsTheAudioStream) {
  auto job = MakeJob();
  job->Settings.NoAudio = true;
  job->Convert();
  EXPECT_EQ(job->State, jsCompleted);
  EXPECT_FALSE(StartsAny(engine.configurationCalls(), "SetAudioCodec"));
  EXPECT_EQ(engine.encodedAudio(), 0);
}

TEST_F(ConvertJobTest, ASourceWithoutVideoGetsBlackFramesUpToEachBlock) {
  engine.source.video = {};
  engine.source.frames = 25;  // 25 audio blocks of 40 ms
  auto job = MakeJob();
  job->Convert();
  EXPECT_EQ(job->State, jsCompleted);
  const auto calls = engine.configurationCalls();
  EXPECT_EQ(CallStarting(calls, "SetVideoParams"), "SetVideoParams(320,240,768000,23.97,320,240,1,0,0,0,0,0,0,0,0)");
  const std::vector<double> times = engine.videoTimes();
  // The last block starts at 0.96 s: frames at 0, 1/24, ..., 23/24 (0.958).
  ASSERT_EQ(times.size(), 24u);
  for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], double(i) / 24, 1e-9);
  EXPECT_EQ(job->GetFrameCount(), 24);
  // Each frame comes before the block that it reaches.
  const auto all = engine.sessionCalls();
  EXPECT_EQ(std::find_if(all.begin(), all.end(), [](const auto& c) { return c.name == "EncodeVideo"; })->text,
            "16,0");  // a black frame starts with Y = 16
}

TEST_F(ConvertJobTest, TagsGoIntoTheOutput) {
  auto job = MakeJob();
  EXPECT_EQ(job->Settings.Tags.Title, "clip");
  job->Settings.Tags.Author = "An Author";
  job->Settings.Tags.Copyright = "(c) 2024";
  job->Settings.Tags.Comment = "a comment";
  job->Settings.Tags.Year = "2024";
  job->Convert();
  const auto calls = engine.configurationCalls();
  for (const char* tag : {"SetOption(str_title=clip)", "SetOption(str_author=An Author)",
                          "SetOption(str_copyright=(c) 2024)", "SetOption(str_comment=a comment)",
                          "SetOption(rec_timestamp=2024)"})
    EXPECT_TRUE(Contains(calls, tag)) << tag;
}

TEST_F(ConvertJobTest, AnExistingOutputGetsANumberBeforeItsExtension) {
  struct Case {
    std::string output;
    std::vector<std::string> existing;
    std::string written;
  };
  fs::create_directories(data / "a.b");
  const Case cases[] = {
      {data / "out.avi", {"out.avi"}, data / "out_1.avi"},
      {data / "out.avi", {"out.avi", "out_1.avi"}, data / "out_2.avi"},
      {data / "plain", {"plain"}, data / "plain_1"},
      {data / "a.b/clip", {"a.b/clip"}, data / "a.b/clip_1"},
      {data / "two.dots.mp4", {"two.dots.mp4"}, data / "two.dots_1.mp4"},
  };
  for (const Case& c : cases) {
    for (const std::string& name : c.existing) testsupport::WriteFile(data / name, "taken");
    auto job = MakeJob();
    job->OutputPath = c.output;
    job->Convert();
    EXPECT_EQ(job->OutputPath, c.written);
    EXPECT_EQ(testsupport::ReadFile(c.output), "taken");
    for (const std::string& name : c.existing) fs::remove(data / name);
    fs::remove(c.written);
  }
}

TEST_F(ConvertJobTest, AMissingSourceFailsBeforeAnythingIsMade) {
  auto job = MakeJob();
  fs::remove(source);
  job->Convert();
  EXPECT_EQ(job->State, jsFailed);
  EXPECT_EQ(engine.decodersCreated(), 1);  // the probe's only
  EXPECT_EQ(engine.liveSessions(), 0);
  EXPECT_EQ(job->Decoder, nullptr);
}

struct FailureCase {
  const char* name;
  std::function<void(FakeCodecEngine&)> arrange;
  bool outputLeft;
  bool decoderRan;
  const char* reason = "";  // the start of the failure's one line
};

// Test parameters print as their case name.
void PrintTo(const FailureCase& each, std::ostream* out) { *out << each.name; }

class ConvertJobFailure : public ConvertJobTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConvertJobFailure, EndsFailedAndClearsTheCurrentJob) {
  const FailureCase& failure = GetParam();
  auto job = MakeJob();
  failure.arrange(engine);
  job->Convert();
  EXPECT_EQ(job->State, jsFailed);
  EXPECT_EQ(job->Decoder, nullptr);
  EXPECT_EQ(job->Decoder, nullptr);
  EXPECT_EQ(job->Encoder, nullptr);
  EXPECT_EQ(engine.liveSessions(), 0);
  EXPECT_EQ(engine.liveDecoders(), 0);
  EXPECT_EQ(fs::exists(job->OutputPath), failure.outputLeft);
  EXPECT_FALSE(!job->WritingPath.empty() && fs::exists(job->WritingPath)) << "the temporary file goes too";
  EXPECT_EQ(engine.encodedVideo() > 0, failure.decoderRan);
  EXPECT_EQ(job->GetFailureReason().rfind(failure.reason, 0), 0u) << job->GetFailureReason();
  EXPECT_EQ(job->GetWarning(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertJobFailure,
    ::testing::Values(
        FailureCase{"open_refused", [](FakeCodecEngine& e) { e.failingCalls = {"BeginEncode"}; }, false, false},
        FailureCase{"option_refused", [](FakeCodecEngine& e) { e.failingCalls = {"SetOption(bitexact=1)"}; },
                    false, false},
        FailureCase{"no_session", [](FakeCodecEngine& e) { e.noSessions = true; }, false, false},
        FailureCase{"decoder_does_not_start", [](FakeCodecEngine& e) { e.source.prepareFails = true; }, false, false},
        FailureCase{"source_unreadable_now", [](FakeCodecEngine& e) { e.source.readable = false; }, false, false},
        // The engine's own reason is the job's, not a decoder that does not start.
        FailureCase{"source_damaged_now",
                    [](FakeCodecEngine& e) {
                      e.source.readable = false;
                      e.source.failure = "not a readable media file (Invalid data found when processing input)";
                    },
                    false, false, "cannot convert: not a readable media file (Invalid data found when processing input)"},
        FailureCase{"no_media_stream",
                    [](FakeCodecEngine& e) {
                      e.source.readable = false;
                      e.source.failure = "no media stream found";
                    },
                    false, false, "cannot convert: no media stream found"},
        FailureCase{"streams_cannot_be_decoded",
                    [](FakeCodecEngine& e) {
                      e.source.prepareFails = true;
                      e.source.failure = "the decoder for the source's streams cannot be opened";
                    },
                    false, false, "cannot convert: the decoder for the source's streams cannot be opened"},
        // A run that fails once the output exists removes the unfinished file.
        FailureCase{"file_not_finished", [](FakeCodecEngine& e) { e.failingCalls = {"EndEncode"}; }, false, true,
                    "the output was not finished"},
        FailureCase{"decoder_failed", [](FakeCodecEngine& e) { e.source.failAtEnd = true; }, false, true,
                    "decoding failed"},
        FailureCase{"frame_refused", [](FakeCodecEngine& e) { e.failingCalls = {"EncodeVideo(3,0.12)"}; }, false,
                    true, "a picture was not encoded"},
        FailureCase{"sound_refused", [](FakeCodecEngine& e) { e.failingCalls = {"EncodeAudio"}; }, false, true,
                    "sound was not encoded"},
        // The source promises video and sound, the decoder delivers neither.
        FailureCase{"no_picture_came", [](FakeCodecEngine& e) { e.source.frames = 0; }, false, false,
                    "no picture of the source's video"},
        FailureCase{"no_sound_came", [](FakeCodecEngine& e) { e.source.audioSilent = true; }, false, true,
                    "no sound of the source's audio"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConvertJobTest, ATrimAfterTheEndFailsBeforeAnythingIsMade) {
  auto job = MakeJob();  // 2 s
  job->Settings.TrimStart = 2.5;
  job->Settings.TrimEnd = 4;
  job->Convert();
  EXPECT_EQ(job->State, jsFailed);
  EXPECT_EQ(job->GetFailureReason(), "the trim starts at 2.50 s, after the end of the source (2.00 s)");
  EXPECT_FALSE(fs::exists(job->OutputPath));
  EXPECT_EQ(engine.liveDecoders(), 0);
  EXPECT_EQ(job->Decoder, nullptr);
}

// A source that ends before the length it announces converts what it holds, with a note.
TEST_F(ConvertJobTest, ASourceThatEndsEarlyCompletesWithAWarning) {
  engine.source.frames = 25;  // 1 s of the 2 s announced
  auto job = MakeJob();
  job->Convert();
  EXPECT_EQ(job->State, jsCompleted);
  EXPECT_EQ(job->GetWarning(), "the source ended at 1.00 s of the 2.00 s it announces");
  EXPECT_TRUE(fs::exists(job->OutputPath));
  job->Settings.TrimEnd = 0.96;  // within what it holds: no note
  job->Convert();
  EXPECT_EQ(job->State, jsCompleted);
  EXPECT_EQ(job->GetWarning(), "");
}

// A source the system cannot give is failed with the system's cause, not a decoder's.
TEST_F(ConvertJobTest, ASourceThatCannotBeReadFailsWithTheCauseTheSystemGives) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    std::string reason;
  };
  const Case cases[] = {
      {"empty.avi", [](const std::string& path) { testsupport::WriteFile(path, ""); }, "the file is empty"},
      {"locked.avi",
       [](const std::string& path) {
         testsupport::WriteFile(path, "RIFF");
         ::chmod(path.c_str(), 0);
       },
       "permission denied"},
      {"gone.avi", [](const std::string&) {}, "the file does not exist"},
      {"folder.avi", [](const std::string& path) { fs::create_directory(path); }, "it is a folder"},
  };
  for (const Case& c : cases) {
    const std::string path = data / c.name;
    c.make(path);
    // Whoever may read everything reads the locked file too.
    if (c.reason == "permission denied" && ::access(path.c_str(), R_OK) == 0) continue;
    TConvertJob job(path);
    job.SetProfile(std::make_unique<TAVIProfile>("avi", ""));
    job.OutputPath = data / "out.avi";
    job.State = jsProcessing;
    job.Convert();
    EXPECT_EQ(job.State, jsFailed) << c.name;
    EXPECT_EQ(job.GetFailureReason(), "cannot convert: " + c.reason) << c.name;
  }
  EXPECT_EQ(engine.decodersCreated(), 0);
}

TEST_F(ConvertJobTest, ANamedPipeIsRefusedBeforeAnythingOpensIt) {
  const std::string pipe = data / "pipe.avi";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  TConvertJob job(pipe);
  EXPECT_FALSE(job.AnalyseSource());  // would block in the open if it were opened
  job.SetProfile(std::make_unique<TAVIProfile>("avi", ""));
  job.OutputPath = data / "out.avi";
  job.State = jsProcessing;
  job.Convert();
  EXPECT_EQ(job.State, jsFailed);
  EXPECT_EQ(job.GetFailureReason(), "cannot convert: it is a named pipe, not a regular file");
  EXPECT_EQ(engine.decodersCreated(), 0);
}

TEST_F(ConvertJobTest, AProfileWithoutAnEncoderObjectFails) {
  auto job = MakeJob(std::make_unique<TWMVProfile>("wmv", ""));
  job->Convert();
  EXPECT_EQ(job->State, jsFailed);
  EXPECT_EQ(job->Decoder, nullptr);
  EXPECT_EQ(engine.liveDecoders(), 0);
  auto without = MakeJob();
  without->SetProfile(nullptr);
  without->Convert();
  EXPECT_EQ(without->State, jsFailed);
}

TEST_F(ConvertJobTest, StopAtHalfKeepsThePartialFileUnderAPartialNameAndLeavesTheState) {
  auto job = MakeJob();
  std::future<void> run;
  FakeDecoder* fake = ConvertUntilHeld(*job, run, 25);
  ASSERT_NE(fake, nullptr);
  // Killed now, the program would leave a hidden temporary file, never one under the target's name.
  EXPECT_FALSE(fs::exists(job->OutputPath));
  EXPECT_TRUE(fs::exists(job->WritingPath)) << job->WritingPath;
  EXPECT_EQ(fs::path(job->WritingPath).parent_path(), fs::path(job->OutputPath).parent_path());
  // The job's teardown stops the held decoder and frees it: the fake is not touched after Stop.
  job->Stop();
  run.get();
  EXPECT_EQ(job->State, jsProcessing);
  EXPECT_EQ(job->GetFrameCount(), 25);
  EXPECT_EQ(engine.configurationCalls().back(), "EndEncode()");
  EXPECT_FALSE(fs::exists(job->OutputPath)) << "a stopped run's file is not whole";
  EXPECT_FALSE(fs::exists(job->WritingPath));
  EXPECT_EQ(job->PartialPath, data / "out.partial.avi");
  EXPECT_TRUE(fs::exists(job->PartialPath));
  EXPECT_EQ(job->Decoder, nullptr);
  // Stopped again and again, the target keeps one partial file, the latest, under the same name.
  testsupport::WriteFile(job->PartialPath, "the first stop's");
  for (int stop = 0; stop < 2; ++stop) {
    FakeDecoder* again = ConvertUntilHeld(*job, run, 10);
    ASSERT_NE(again, nullptr);
    job->Stop();
    run.get();
    EXPECT_EQ(job->PartialPath, data / "out.partial.avi");
  }
  EXPECT_NE(testsupport::ReadFile(job->PartialPath), "the first stop's") << "the latest stop's file";
  std::vector<std::string> partials;
  for (const auto& entry : fs::directory_iterator(data.path()))
    if (entry.path().filename().string().find("partial") != std::string::npos) partials.push_back(entry.path());
  EXPECT_EQ(partials.size(), 1u);
  // A folder in the way of the partial name is left alone: the file takes a number once.
  fs::remove(job->PartialPath);
  fs::create_directory(data / "out.partial.avi");
  ASSERT_NE(ConvertUntilHeld(*job, run, 10), nullptr);
  job->Stop();
  run.get();
  EXPECT_EQ(job->PartialPath, data / "out.partial_1.avi");
  EXPECT_TRUE(fs::is_directory(data / "out.partial.avi"));
}

// The journal holds the hidden file exactly while it exists: noted before the encoder makes it,
// forgotten once it became the output, the partial file, or went with a failure.
TEST_F(ConvertJobTest, TheJournalNotesTheTemporaryOutputWhileItExists) {
  enum class End { kCompleted, kStopped, kFailed };
  for (End end : {End::kCompleted, End::kStopped, End::kFailed}) {
    TOutputJournal journal(data / "journal.lst");
    auto job = MakeJob();
    job->Journal = &journal;
    std::future<void> run;
    FakeDecoder* fake = ConvertUntilHeld(*job, run, 10);
    ASSERT_NE(fake, nullptr);
    if (end == End::kFailed) engine.failingCalls = {"EncodeVideo"};
    const std::vector<OutputJournalEntry> pending = Pending(journal);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].file, job->WritingPath);
    EXPECT_EQ(pending[0].writer, ::getpid());
    if (end == End::kStopped) job->Stop();
    fake->Release();
    run.get();
    EXPECT_EQ(job->State, end == End::kCompleted ? jsCompleted : end == End::kFailed ? jsFailed : jsProcessing)
        << job->GetFailureReason();
    EXPECT_FALSE(fs::exists(job->WritingPath));
    EXPECT_TRUE(Pending(journal).empty());
    engine.failingCalls.clear();
    fs::remove(journal.Path());
    fs::remove(job->OutputPath);
    if (!job->PartialPath.empty()) fs::remove(job->PartialPath);
  }
}

// The output takes its name when it is whole: a file that appeared under that name meanwhile
// is kept, and the output takes the next free one.
TEST_F(ConvertJobTest, ACompletedOutputTakesItsNameWithoutReplacingAFileThatCameMeanwhile) {
  auto job = MakeJob();
  std::future<void> run;
  FakeDecoder* fake = ConvertUntilHeld(*job, run, 10);
  ASSERT_NE(fake, nullptr);
  testsupport::WriteFile(data / "out.avi", "someone else's");
  fake->Release();
  run.get();
  EXPECT_EQ(job->State, jsCompleted) << job->GetFailureReason();
  EXPECT_EQ(job->OutputPath, data / "out_1.avi");
  EXPECT_EQ(testsupport::ReadFile(data / "out.avi"), "someone else's");
  EXPECT_TRUE(fs::exists(data / "out_1.avi"));
  EXPECT_FALSE(fs::exists(job->WritingPath));
}

// Anyone who can write into the output folder can guess the writer's temporary name and put
// something there first. The run writes through none of it and leaves it as it was.
TEST_F(ConvertJobTest, WhatWasPlantedUnderTheTemporaryNameIsLeftAndTheRunWritesAFileOfItsOwn) {
  testsupport::WriteFile(data / "note.txt", "a user's note");
  struct Planted {
    const char* name;
    std::function<void(const std::string&)> plant;
  };
  const Planted cases[] = {
      {"a link to a user's file", [&](const std::string& at) { fs::create_symlink(data / "note.txt", at); }},
      {"a link to nothing", [&](const std::string& at) { fs::create_symlink(data / "not yet.avi", at); }},
      {"another writer's file", [&](const std::string& at) { testsupport::WriteFile(at, "another writer's"); }},
      {"a folder", [&](const std::string& at) { fs::create_directory(at); }},
  };
  for (const Planted& c : cases) {
    auto job = MakeJob();
    const std::string planted = TemporaryOutputPath(job->OutputPath, ::getpid());
    c.plant(planted);
    const fs::file_type kind = fs::symlink_status(planted).type();
    job->Convert();
    EXPECT_EQ(job->State, jsCompleted) << c.name << ": " << job->GetFailureReason();
    EXPECT_EQ(fs::symlink_status(job->OutputPath).type(), fs::file_type::regular) << c.name;
    EXPECT_EQ(fs::symlink_status(planted).type(), kind) << c.name;
    EXPECT_NE(job->WritingPath, planted) << c.name;
    EXPECT_FALSE(fs::exists(job->WritingPath)) << c.name;
    EXPECT_EQ(testsupport::ReadFile(data / "note.txt"), "a user's note") << c.name;
    EXPECT_FALSE(fs::exists(data / "not yet.avi")) << c.name;
    fs::remove_all(planted);
    fs::remove(job->OutputPath);
  }
}

// The file made for the run is the only one it renames or removes: one put in its place while it
// runs fails the run with the cause and is left where it is, whatever the run's end.
TEST_F(ConvertJobTest, ARunWhoseFileWasReplacedFailsAndLeavesWhatReplacedIt) {
  testsupport::WriteFile(data / "note.txt", "a user's note");
  enum class End { kCompleted, kStopped };
  for (End end : {End::kCompleted, End::kStopped}) {
    TOutputJournal journal(data / "journal.lst");
    auto job = MakeJob();
    job->Journal = &journal;
    std::future<void> run;
    FakeDecoder* fake = ConvertUntilHeld(*job, run, 10);
    ASSERT_NE(fake, nullptr);
    const std::string writing = job->WritingPath;
    fs::remove(writing);
    fs::create_symlink(data / "note.txt", writing);
    if (end == End::kStopped) job->Stop();
    fake->Release();
    run.get();
    EXPECT_EQ(job->State, jsFailed);
    EXPECT_NE(job->GetFailureReason().find("was replaced by another file or a link"), std::string::npos)
        << job->GetFailureReason();
    EXPECT_TRUE(fs::is_symlink(writing));
    EXPECT_EQ(testsupport::ReadFile(data / "note.txt"), "a user's note");
    EXPECT_FALSE(fs::exists(fs::symlink_status(job->OutputPath))) << "nothing takes the output's name";
    EXPECT_FALSE(fs::exists(fs::symlink_status(PartialOutputPath(job->OutputPath))));
    EXPECT_TRUE(Pending(journal).empty())
        << "a later start must not remove what is at that name";
    fs::remove(writing);
    fs::remove(journal.Path());
  }
}

TEST_F(ConvertJobTest, CommandsPostedToTheGuiThreadRunInsideTheWait) {
  auto job = MakeJob();
  int pauses = 0;
  // The main window's commands arrive as messages while Convert waits on this thread.
  HWND window = platform::CreateMessageWindow([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_APP) {
      job->Pause();
      ++pauses;
      job->Resume();
      return 0;
    }
    if (message == WM_APP + 1) {
      job->Stop();
      return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
  });
  engine.beforeFrame = [window](int number) {
    if (number == 10) PostMessage(window, WM_APP, 0, 0);
    if (number == 30) PostMessage(window, WM_APP + 1, 0, 0);
  };
  engine.source.frames = 100000;  // far longer than the test: only the stop ends it
  job->Convert();
  engine.beforeFrame = nullptr;
  DestroyWindow(window);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(job->State, jsProcessing);
  EXPECT_GE(job->GetFrameCount(), 30);
  EXPECT_LT(job->GetFrameCount(), 100000);
}

TEST_F(ConvertJobTest, PauseAndResumeCarryOnToTheEnd) {
  auto job = MakeJob();
  std::future<void> run;
  FakeDecoder* fake = ConvertUntilHeld(*job, run, 10);
  ASSERT_NE(fake, nullptr);
  job->Pause();
  EXPECT_EQ(job->State, jsPaused);
  fake->Release();
  EXPECT_EQ(job->Decoder->GetState(), dsPaused);
  EXPECT_TRUE(job->Resume());
  EXPECT_EQ(job->State, jsProcessing);
  run.get();
  EXPECT_EQ(job->State, jsCompleted);
  EXPECT_EQ(job->GetFrameCount(), 50);
  EXPECT_EQ(engine.decodersCreated(), 2);  // the probe's and the run's: no second run
}

// A failure that lands between the main window's pause and resume is kept: the resume cannot
// turn the failed run back into one that completes.
TEST_F(ConvertJobTest, AFailureSurvivesPauseAndResume) {
  constexpr int kFailingFrame = 120;
  engine.source.frames = 400;
  engine.failingCalls = {"EncodeVideo(120,4.8)"};
  auto job = MakeJob();
  std::mutex mutex;
  std::condition_variable changed;
  bool paused = false;
  int commands = 0;
  HWND window = platform::CreateMessageWindow([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_APP) {  // one command of the loop
      job->Pause();
      job->Resume();
      ++commands;
      return 0;
    }
    if (message == WM_APP + 1) {  // the pause that the failure lands in
      job->Pause();
      std::unique_lock lock(mutex);
      paused = true;
      changed.notify_all();
      lock.unlock();
      // The decoder's thread fails the picture it is handing over; nothing signals it but the state.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (job->State != jsFailed && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      job->Resume();
      return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
  });
  engine.beforeFrame = [&](int number) {
    if (number < kFailingFrame) {
      PostMessage(window, WM_APP, 0, 0);
    } else if (number == kFailingFrame) {
      PostMessage(window, WM_APP + 1, 0, 0);
      std::unique_lock lock(mutex);
      changed.wait_for(lock, std::chrono::seconds(10), [&] { return paused; });
    }
  };
  job->Convert();
  engine.beforeFrame = nullptr;
  DestroyWindow(window);
  EXPECT_EQ(job->State, jsFailed);
  EXPECT_GT(commands, 0);
  EXPECT_EQ(job->Decoder, nullptr);
}

TEST_F(ConvertJobTest, ProgressIsTheShareOfTheTrimmedSpan) {
  engine.source.frames = 750;  // 30 s
  engine.source.duration = 30.0;
  auto job = MakeJob();
  EXPECT_DOUBLE_EQ(job->GetProgress(), 0);  // no decoder
  job->Settings.TrimStart = 10;
  job->Settings.TrimEnd = 20;
  std::future<void> run;
  FakeDecoder* fake = ConvertUntilHeld(*job, run, 376);
  ASSERT_NE(fake, nullptr);
  EXPECT_DOUBLE_EQ(job->GetPosition(), 15.0);
  EXPECT_DOUBLE_EQ(job->GetProgress(), 0.5);
  job->Settings.TrimStart = -1;
  job->Settings.TrimEnd = -1;
  EXPECT_DOUBLE_EQ(job->GetProgress(), 0.5);  // of the whole 30 s
  job->Settings.TrimStart = 15;
  job->Settings.TrimEnd = 15;
  EXPECT_DOUBLE_EQ(job->GetProgress(), 0);
  job->Stop();  // ends the held run; the fake goes with the decoder
  run.get();
}

struct HookCall {
  int count = 0;
  std::int32_t width = 0, height = 0;
  TVideoFormatCode format = vfYUY2;
};

bool RecordHook(void* user, std::uint8_t*, std::int32_t width, std::int32_t height, TVideoFormatCode format) {
  auto* call = static_cast<HookCall*>(user);
  ++call->count;
  call->width = width;
  call->height = height;
  call->format = format;
  return true;
}

TEST_F(ConvertJobTest, ThePreviewHookSeesEachFrameWithItsGeometry) {
  HookCall seen;
  auto job = MakeJob();
  job->SetPreviewHook(RecordHook, &seen);
  job->Convert();
  EXPECT_EQ(seen.count, 50);
  EXPECT_EQ(seen.width, 64);
  EXPECT_EQ(seen.height, 48);
  EXPECT_EQ(seen.format, vfIYUV);
  job->SetPreviewHook(nullptr, &seen);
  job->State = jsProcessing;
  job->OutputPath = data / "second.avi";
  job->Convert();
  EXPECT_EQ(seen.count, 50);
}

TEST_F(ConvertJobTest, AReadingOfSeveralStreamsStartsFromTheFirstWithoutAskingAnyone) {
  engine.source.video = {{{"mpeg4"}, 160, 120, 4, 3, 25.0}, {{"mpeg4"}, 96, 64, 4, 3, 25.0}};
  // A setting that would ask the user in the program is no concern of the job.
  TIniFile(platform::DataFolder() + "LastSettings.ini").WriteInteger("LastSettings", "MultiStreamsMethod", 1);
  TConvertJob job(source);
  job.Settings.VideoStreamIndex = 1;
  job.Settings.AudioStreamIndex = 2;
  ASSERT_TRUE(job.AnalyseSource());
  EXPECT_TRUE(job.HasSeveralStreams());
  EXPECT_EQ(job.Settings.VideoStreamIndex, 0);
  EXPECT_EQ(job.Settings.AudioStreamIndex, 0);
  // One stream of each kind: the indexes are left as they are.
  engine.source.video.resize(1);
  job.Settings.VideoStreamIndex = 3;
  ASSERT_TRUE(job.AnalyseSource());
  EXPECT_FALSE(job.HasSeveralStreams());
  EXPECT_EQ(job.Settings.VideoStreamIndex, 3);
}

TEST_F(ConvertJobTest, StreamIndexesBeyondTheProbedStreamsAreClamped) {
  platform::LogCapture log;
  auto job = MakeJob();
  job->Settings.VideoStreamIndex = 4;
  job->Settings.AudioStreamIndex = -1;
  job->Convert();
  EXPECT_EQ(job->State, jsCompleted);
  EXPECT_EQ(job->Settings.VideoStreamIndex, 0);
  EXPECT_EQ(job->Settings.AudioStreamIndex, 0);
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& line) { return line.find("clamped") != std::string::npos; }),
            2);
}

TEST_F(ConvertJobTest, SinkCallsOutsideARunTakeNothing) {
  std::uint8_t frame[8] = {};
  TConvertJob job(source);
  EXPECT_TRUE(job.OnDecodeOpen(nullptr));
  EXPECT_TRUE(job.OnVideoFrame(0, 0.04, frame));
  EXPECT_TRUE(job.OnAudioSamples(0, 0.04, frame, 8));
  EXPECT_TRUE(job.OnDecodeEnd());
  EXPECT_EQ(job.GetFrameCount(), 0);
}

TEST_F(ConvertJobTest, ADeletedJobLeavesNothingRunning) {
  engine.source.holdBefore = 5;
  auto job = MakeJob();
  job->Decoder = job->CreateDecoder();
  job->Decoder->SetSink(nullptr);
  ASSERT_TRUE(job->Decoder->StartDecode());
  FakeDecoder* fake = engine.lastDecoder();
  ASSERT_TRUE(fake->WaitHeld());
  job.reset();
  EXPECT_EQ(engine.liveDecoders(), 0);
}

TEST_F(ConvertJobTest, StateTextsAreTheListsWords) {
  EXPECT_STREQ(JobStateText(jsQueue), "Queue");
  EXPECT_STREQ(JobStateText(jsProcessing), "Processing");
  EXPECT_STREQ(JobStateText(jsCompleted), "Completed");
  EXPECT_STREQ(JobStateText(jsFailed), "Failed");
  EXPECT_STREQ(JobStateText(jsPreviewing), "Previewing");
}

}  // namespace
