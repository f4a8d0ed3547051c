// Failures a user can meet: outputs that cannot be created, full disks, refused parameters,
// calls in the wrong order; and a session fed from two threads at once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "LogCapture.h"
#include "SessionScript.h"
#include "TestPictures.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/TempDir.h"

namespace brisklet_test {
namespace {

// These tests push encode sessions into failures and unusual call orders, then compare three
// things: the returned result (0 is success), the text caught by LogCapture, and what is left on
// disk. Most follow one path: create the session, Configure it, Open it (tags, then BeginEncode),
// and feed and end it if the case gets that far. Where the log matters, the capture is constructed
// before the session so that it covers the session's calls. Tests that look at the disk after a
// failure usually free the session first, since freeing can itself finish or remove a file.
struct UncreatableCase {
  const char* name;
  const char* relativePath;
};

class UncreatableOutput : public testing::TestWithParam<UncreatableCase> {};

TEST_P(UncreatableOutput, BeginEncodeFailsAndLeavesNoFile) {
  testsupport::TempDir folder;
  // This file makes the second case fail differently from the first: "plain/out.avi" needs a
  // folder where a regular file stands, while "missing/out.avi" has no parent at all.
  testsupport::WriteFile(folder / "plain", "a regular file");
  const std::string path = folder / GetParam().relativePath;
  LogCapture log;
  SessionPtr session(Brisklet_CreateEncodeSession(path.c_str()));
  // An unusable path must not disturb configuration; the refusal is expected from Open alone.
  ASSERT_EQ(Configure(*session, ProfileCalls(), SourceClip()), 0);
  EXPECT_NE(Open(*session), 0);
  EXPECT_TRUE(log.Contains("cannot create")) << log.All();
  EXPECT_NE(session->EndEncode(), 0);  // nothing was begun
  session.reset();
  // A path below a regular file counts as not found here, so exists() answers false for both cases
  // instead of throwing.
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(testsupport::ReadFile(folder / "plain"), "a regular file");
}

INSTANTIATE_TEST_SUITE_P(Paths, UncreatableOutput,
                         testing::Values(UncreatableCase{"missing_folder", "missing/out.avi"},
                                         UncreatableCase{"under_a_regular_file", "plain/out.avi"}),
                         [](const testing::TestParamInfo<UncreatableCase>& info) { return std::string(info.param.name); });

// A name that leads elsewhere is not written through: a link would send the whole file into
// its target, and a named pipe without a reader would hold the session up for good.
TEST(SessionFailure, ALinkOrANamedPipeAtTheOutputsNameIsRefusedAndLeftAsItWas) {
  testsupport::TempDir folder;
  testsupport::WriteFile(folder / "note.txt", "a user's note");
  std::filesystem::create_symlink(folder / "note.txt", folder / "linked.avi");
  // The target does not exist, so opening this link for writing in the ordinary way would create
  // nothing.avi. The last check of the test looks for exactly that.
  std::filesystem::create_symlink(folder / "nothing.avi", folder / "dangling.avi");
  ASSERT_EQ(::mkfifo((folder / "pipe.avi").c_str(), 0600), 0);
  for (const char* name : {"linked.avi", "dangling.avi", "pipe.avi"}) {
    const std::string path = folder / name;
    // symlink_status reads the entry itself, not what it points to: a symlink for the first two
    // names, a fifo for the third. Using status() would follow the links and miss a link replaced
    // by a regular file.
    const std::filesystem::file_type kind = std::filesystem::symlink_status(path).type();
    LogCapture log;
    SessionPtr session(Brisklet_CreateEncodeSession(path.c_str()));
    ASSERT_EQ(Configure(*session, ProfileCalls(), SourceClip()), 0);
    EXPECT_NE(Open(*session), 0) << name;
    EXPECT_TRUE(log.Contains("cannot create")) << log.All();
    session.reset();
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind) << name;
  }
  EXPECT_EQ(testsupport::ReadFile(folder / "note.txt"), "a user's note");
  EXPECT_FALSE(std::filesystem::exists(folder / "nothing.avi"));
}

TEST(SessionFailure, FailedHeaderRemovesTheFileItCreated) {
  // A muxer option with a value the muxer refuses fails the header, after the file was created.
  testsupport::TempDir folder;
  const std::string path = folder / "out.mp4";
  LogCapture log;
  SessionPtr session(Brisklet_CreateEncodeSession(path.c_str()));
  ProfileCalls profile;
  profile.container = "mp4";
  profile.extra = {{"movflags", "+no_such_flag"}};
  // Configuration has to succeed despite the bad value; otherwise Open would never reach the
  // header and there would be no created file to remove.
  ASSERT_EQ(Configure(*session, profile, SourceClip()), 0);
  EXPECT_NE(Open(*session), 0);
  EXPECT_TRUE(log.Contains("cannot start the mp4 file")) << log.All();
  EXPECT_FALSE(std::filesystem::exists(path));
}

// On Linux, writes to /dev/full fail with ENOSPC. Which call notices depends on when buffered
// bytes are flushed, so a failure from Open, from feeding or from EndEncode is accepted, as long
// as one of them reports it.
TEST(SessionFailure, FullDeviceFailsAnEncodeCallOrEndEncode) {
  struct stat before {};
  ASSERT_EQ(::stat("/dev/full", &before), 0);
  LogCapture log;
  SessionPtr session(Brisklet_CreateEncodeSession("/dev/full"));
  ASSERT_EQ(Configure(*session, ProfileCalls(), SourceClip()), 0);
  bool failed = Open(*session) != 0;
  if (!failed) {
    failed = !FeedClip(*session, SourceClip(), 3.0);
    // EndEncode stands on the left of || so that it runs even when feeding has already failed.
    // With the operands swapped, a true value would skip the call.
    failed = session->EndEncode() != 0 || failed;
  }
  EXPECT_TRUE(failed);
  EXPECT_TRUE(log.Contains("No space left")) << log.All();
  session.reset();
  struct stat after {};
  ASSERT_EQ(::stat("/dev/full", &after), 0);  // never removed or replaced
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  // Comparing the device number as well as the file type shows that the name still leads to the
  // same device, not to another node created in its place.
  EXPECT_EQ(after.st_rdev, before.st_rdev);
}

using testsupport::FileSizeLimit;

TEST(SessionFailure, EndEncodeReportsAnUnwritableEndAndKeepsThePartialFile) {
  testsupport::TempDir folder;
  const std::string path = folder / "out.avi";
  LogCapture log;
  SessionPtr session(Brisklet_CreateEncodeSession(path.c_str()));
  ASSERT_EQ(Configure(*session, ProfileCalls(), SourceClip()), 0);
  std::uintmax_t sizeAfterEnd = 0;
  {
    // The limit lives only inside this block. Two seconds of audio at 128000 bit/s come to about
    // 32000 bytes nominally, twice the 16384 allowed, so the file cannot be completed whatever the
    // pictures need.
    FileSizeLimit limit(16384);
    ASSERT_EQ(Open(*session), 0);
    FeedClip(*session, SourceClip(), 2.0);  // may fail once the limit is reached
    EXPECT_NE(session->EndEncode(), 0);
    EXPECT_NE(session->EndEncode(), 0);  // asked again, the same answer
    // The size is taken while the session still exists. The comparison after the reset then shows
    // that freeing neither removes, truncates nor extends the partial file.
    sizeAfterEnd = std::filesystem::file_size(path);
  }
  EXPECT_TRUE(log.Contains("File too large")) << log.All();
  session.reset();
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), sizeAfterEnd);
  EXPECT_GT(sizeAfterEnd, 0u);
  EXPECT_LE(sizeAfterEnd, 16384u);
}

// Each row makes a single bad call on a fresh session and names a piece of text the log must
// contain, so a refusal without a useful message fails as well.
TEST(SessionFailure, RefusedParametersAndNamesSayWhy) {
  struct Refusal {
    const char* what;
    BriskletResult (*call)(BriskletEncodeSession&);
    const char* logged;
  };
  // Lambdas without captures convert to the plain function pointer in the struct. In
  // SetVideoParams, output size, bitrate and frame rate come first, then source size, format and
  // the left, right, top and bottom crops. The crop row takes 100 + 60 = 160 columns from a 160
  // wide source, leaving none.
  const Refusal refusals[] = {
      {"unknown video codec", [](BriskletEncodeSession& s) { return s.SetVideoCodec("wmv3"); }, "\"wmv3\""},
      {"unknown audio codec", [](BriskletEncodeSession& s) { return s.SetAudioCodec("opus"); }, "\"opus\""},
      {"unknown container", [](BriskletEncodeSession& s) { return s.SetFormat("avi2"); }, "\"avi2\""},
      {"crop wider than the frame",
       [](BriskletEncodeSession& s) { return s.SetVideoParams(160, 120, 1, 25, 160, 120, 5, 100, 60, 0, 0, 0, 0, 0, 0); },
       "video parameters refused"},
      {"no frame rate",
       [](BriskletEncodeSession& s) { return s.SetVideoParams(160, 120, 1, 0, 160, 120, 5, 0, 0, 0, 0, 0, 0, 0, 0); },
       "video parameters refused"},
      {"unknown frame format",
       [](BriskletEncodeSession& s) { return s.SetVideoParams(160, 120, 1, 25, 160, 120, 9, 0, 0, 0, 0, 0, 0, 0, 0); },
       "format 9"},
      {"no output size",
       [](BriskletEncodeSession& s) { return s.SetVideoParams(0, 120, 1, 25, 160, 120, 5, 0, 0, 0, 0, 0, 0, 0, 0); },
       "video parameters refused"},
      {"no channels", [](BriskletEncodeSession& s) { return s.SetAudioParams(44100, 0, 1, 44100, 2); },
       "audio parameters refused"},
      {"no source rate", [](BriskletEncodeSession& s) { return s.SetAudioParams(44100, 2, 1, 0, 2); },
       "audio parameters refused"},
  };
  for (const Refusal& refusal : refusals) {
    LogCapture log;
    SessionPtr session(Brisklet_CreateEncodeSession("unused.avi"));
    EXPECT_NE(refusal.call(*session), 0) << refusal.what;
    EXPECT_TRUE(log.Contains(refusal.logged)) << refusal.what << ": " << log.All();
  }
}

TEST(SessionFailure, CallsOutOfOrderAreRefused) {
  testsupport::TempDir folder;
  const std::string path = folder / "out.avi";
  SessionPtr session(Brisklet_CreateEncodeSession(path.c_str()));
  const std::vector<std::uint8_t> frame = BarFrame(5, 160, 120);
  EXPECT_NE(session->EncodeVideo(frame.data(), 0), 0);  // before BeginEncode
  EXPECT_NE(session->BeginEncode(), 0);                  // nothing configured
  // The BeginEncode refused just above must not end the configuration phase: the same session
  // still accepts its settings and opens.
  ASSERT_EQ(Configure(*session, ProfileCalls(), SourceClip()), 0);
  ASSERT_EQ(Open(*session), 0);
  EXPECT_NE(session->SetVideoCodec("mpeg4"), 0);  // configuration is over
  EXPECT_NE(session->SetOption("bitexact", "1"), 0);
  EXPECT_NE(session->BeginEncode(), 0);
  // Null data is refused when there is something to read, as here and with 16 bytes of audio. With
  // a length of 0 the pointer does not matter and the call succeeds.
  EXPECT_NE(session->EncodeVideo(nullptr, 0), 0);
  EXPECT_NE(session->EncodeAudio(nullptr, 16, 0), 0);
  EXPECT_EQ(session->EncodeAudio(nullptr, 0, 0), 0);  // an empty block is nothing to do
  EXPECT_NE(session->Reserved1(), 0);
  ASSERT_EQ(session->EndEncode(), 0);
  EXPECT_EQ(session->EndEncode(), 0);                   // already finished: the same answer
  EXPECT_NE(session->EncodeVideo(frame.data(), 1), 0);  // after EndEncode
  EXPECT_GT(session->GetOutputSize(), 0);
}

TEST(SessionFailure, SessionWithoutAudioCodecWritesVideoOnly) {
  testsupport::TempDir folder;
  const std::string path = folder / "out.avi";
  ProfileCalls profile;
  // With the name empty, Configure skips SetAudioCodec but still calls SetAudioParams, and
  // FeedClip still sends tone blocks. EncodeClip returns true only if those EncodeAudio calls
  // answer 0.
  profile.audio.clear();
  ASSERT_TRUE(EncodeClip(path, profile, SourceClip(), 1.0));  // its audio blocks are discarded
  const testsupport::ProbedFile probe = testsupport::Ffprobe(path);
  ASSERT_TRUE(probe.ok);
  EXPECT_EQ(probe.countOfType("video"), 1);
  EXPECT_EQ(probe.countOfType("audio"), 0);
}

TEST(SessionFailure, FreeingAnUnfinishedSessionFinishesTheFile) {
  testsupport::TempDir folder;
  const std::string path = folder / "out.mp4";
  ProfileCalls profile;
  profile.container = "mp4";
  {
    SessionPtr session(Brisklet_CreateEncodeSession(path.c_str()));
    ASSERT_EQ(Configure(*session, profile, SourceClip()), 0);
    ASSERT_EQ(Open(*session), 0);
    // The block ends without EndEncode, so SessionFree is what has to complete the file. 15 frames
    // at 15 per second make the 1.0 second checked below.
    ASSERT_TRUE(FeedClip(*session, SourceClip(), 1.0));
  }
  const testsupport::ProbedFile probe = testsupport::Ffprobe(path);  // MP4 is unreadable without its trailer
  ASSERT_TRUE(probe.ok);
  EXPECT_NEAR(std::atof(probe.format.at("duration").c_str()), 1.0, 0.1);
}

// Decoders deliver video and audio on different threads; the GUI thread reads the size meanwhile.
TEST(SessionThreads, VideoAndAudioFromTwoThreadsWhileTheSizeIsRead) {
  testsupport::TempDir folder;
  const std::string path = folder / "out.avi";
  SessionPtr session(Brisklet_CreateEncodeSession(path.c_str()));
  const SourceClip source;
  ASSERT_EQ(Configure(*session, ProfileCalls(), source), 0);
  ASSERT_EQ(Open(*session), 0);
  std::atomic<bool> videoOk{true}, audioOk{true}, done{false};
  // 30 frames at 15 per second cover two seconds. Nothing paces this thread against the audio
  // thread, so either stream may run well ahead of the other.
  std::thread video([&] {
    const std::vector<std::uint8_t> frame = BarFrame(source.format, source.width, source.height);
    for (int i = 0; i < 30; ++i)
      if (session->EncodeVideo(frame.data(), i / source.framesPerSecond) != 0) videoOk = false;
  });
  std::thread audio([&] {
    constexpr int kBlock = 1024;
    // Stepping by 1024 up to 88200 samples gives 87 blocks, the last one running slightly past two
    // seconds. Each stereo block is 1024 * 2 * 2 = 4096 bytes.
    for (std::int64_t sample = 0; sample < 2 * source.sampleRate; sample += kBlock) {
      const std::vector<std::uint8_t> block = ToneBlock(source.sampleRate, source.channels, sample, kBlock);
      if (session->EncodeAudio(block.data(), int(block.size()), double(sample) / source.sampleRate) != 0)
        audioOk = false;
    }
  });
  // These two are plain variables because only the reader thread touches them while it runs;
  // joining it makes its last writes visible to the check below.
  std::int64_t lastSize = 0;
  bool sizeShrank = false;
  std::thread reader([&] {
    while (!done) {
      const std::int64_t size = session->GetOutputSize();
      sizeShrank = sizeShrank || size < lastSize;
      lastSize = size;
      std::this_thread::yield();
    }
  });
  video.join();
  audio.join();
  // Set only after both feeders are joined, so the size is polled during the whole encode, and
  // before the reader's join, which would otherwise never return.
  done = true;
  reader.join();
  EXPECT_TRUE(videoOk);
  EXPECT_TRUE(audioOk);
  EXPECT_FALSE(sizeShrank);
  ASSERT_EQ(session->EndEncode(), 0);
  // Before the end, the reported size only has to avoid shrinking; once the file is finished it
  // must match the disk exactly.
  EXPECT_EQ(session->GetOutputSize(), std::int64_t(std::filesystem::file_size(path)));
  const testsupport::ProbedFile probe = testsupport::Ffprobe(path);
  ASSERT_TRUE(probe.ok);
  EXPECT_EQ(probe.countOfType("video"), 1);
  EXPECT_EQ(probe.countOfType("audio"), 1);
}

}  // namespace
}  // namespace brisklet_test
