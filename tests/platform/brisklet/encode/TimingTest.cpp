// Output timing: video on a constant frame-rate grid (drops, repeats, negative times) and audio
// by its sample count (silence for gaps, cut before time 0), checked in the written files.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "LogCapture.h"
#include "SessionScript.h"
#include "TestPictures.h"
#include "encode/MediaClock.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/NumberedFrames.h"
#include "testsupport/TempDir.h"

namespace brisklet_test {
namespace {

// One EncodeVideo call: the number drawn into the picture and its start time in seconds. The
// number is read back from the decoded picture, so the output shows which source frame ended up in
// which slot.
struct TimedFrame {
  int number;
  double start;
};

struct VideoTimingCase {
  const char* name;
  std::vector<TimedFrame> frames;
  std::vector<int> expected;  // frame numbers in the output, one per slot of 10 frames per second
};

// googletest finds this by its argument's namespace and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const VideoTimingCase& row, std::ostream* out) { *out << row.name; }

// A slot is 0.1 s wide. In the second row 0.13 falls on slot 1, which frame 1 holds, so frame 2 is
// dropped and 0.2 takes slot 2. In the gap row 0.4 is slot 4, so frame 1 is shown again in slots 2
// and 3. The late start at 0.2 is slot 2, and slots 0 and 1 get frame 5 as well. In the last row a
// time halfway between slots, such as 0.05, counts for the earlier one.
const VideoTimingCase kVideoCases[] = {
    {"steady", {{0, 0.0}, {1, 0.1}, {2, 0.2}, {3, 0.3}}, {0, 1, 2, 3}},
    {"slot_taken_drops_the_later_frame", {{0, 0.0}, {1, 0.1}, {2, 0.13}, {3, 0.2}}, {0, 1, 3}},
    {"gap_repeats_the_last_frame", {{0, 0.0}, {1, 0.1}, {2, 0.4}, {3, 0.5}}, {0, 1, 1, 1, 2, 3}},
    {"negative_times_are_dropped", {{0, -0.2}, {1, -0.1}, {2, 0.0}, {3, 0.1}}, {2, 3}},
    {"late_start_fills_with_the_first_frame", {{5, 0.2}, {6, 0.3}}, {5, 5, 5, 6}},
    {"faster_source_is_thinned", {{0, 0.0}, {1, 0.05}, {2, 0.1}, {3, 0.15}, {4, 0.2}, {5, 0.25}}, {0, 2, 4}},
};

class VideoTiming : public testing::TestWithParam<VideoTimingCase> {};

TEST_P(VideoTiming, FramesLandOnTheirSlots) {
  const VideoTimingCase& row = GetParam();
  constexpr int kWidth = 128, kHeight = 96;
  testsupport::TempDir folder;
  const std::string path = folder / "out.avi";
  SessionPtr session(Brisklet_CreateEncodeSession(path.c_str()));
  ProfileCalls profile;
  profile.width = kWidth;
  profile.height = kHeight;
  profile.framesPerSecond = 10;
  profile.videoBitrate = 1000000;
  // With no audio codec named, the file holds video alone.
  profile.audio.clear();
  SourceClip source;
  source.width = kWidth;
  source.height = kHeight;
  ASSERT_EQ(Configure(*session, profile, source), 0);
  ASSERT_EQ(Open(*session), 0);
  for (const TimedFrame& frame : row.frames) {
    const std::vector<std::uint8_t> picture = testsupport::NumberedFrameI420(kWidth, kHeight, frame.number);
    ASSERT_EQ(session->EncodeVideo(picture.data(), frame.start), 0);
  }
  // The file is read back after EndEncode, once the session has finished writing it.
  ASSERT_EQ(session->EndEncode(), 0);

  std::vector<int> numbers;
  for (const std::string& luma : testsupport::DecodeLumaFrames(path, kWidth, kHeight))
    numbers.push_back(testsupport::ReadFrameNumber(luma, kWidth, kHeight));
  // Comparing whole lists checks the order and the number of slots together, so a missing or an
  // extra repeat at the end fails too.
  EXPECT_EQ(numbers, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoTiming, testing::ValuesIn(kVideoCases),
                         [](const testing::TestParamInfo<VideoTimingCase>& info) { return std::string(info.param.name); });

struct TimedBlock {
  double start;
  int samples;
};

// A stretch of the output: tone or silence, in samples.
struct Stretch {
  bool tone;
  int samples;
};

// The blocks go in with their claimed start times; the expected stretches describe the whole
// output from sample 0, in order and without holes.
struct AudioTimingCase {
  const char* name;
  std::vector<TimedBlock> blocks;
  std::vector<Stretch> expected;
};

void PrintTo(const AudioTimingCase& row, std::ostream* out) { *out << row.name; }

constexpr int kRate = 8000;  // 800 samples = 0.1 s

// At 8000 Hz, two blocks end at sample 1600 and a start of 0.45 s is sample 3600: the gap of 2000
// exceeds the block's 800 and becomes silence. A start of 0.15 s after one block leaves a gap of
// 400, less than a block, so the samples just follow on. In the last row the first block ends
// before 0 and vanishes, the second loses its first 400 samples, and 400 + 800 = 1200 remain.
const AudioTimingCase kAudioCases[] = {
    {"steady", {{0.0, 800}, {0.1, 800}, {0.2, 800}}, {{true, 2400}}},
    {"gap_longer_than_a_block_gets_silence", {{0.0, 800}, {0.1, 800}, {0.45, 800}}, {{true, 1600}, {false, 2000}, {true, 800}}},
    {"gap_within_a_block_closes_up", {{0.0, 800}, {0.15, 800}, {0.25, 800}}, {{true, 2400}}},
    {"first_block_starts_at_its_time", {{0.25, 800}, {0.35, 800}}, {{false, 2000}, {true, 1600}}},
    {"audio_before_zero_is_cut", {{-0.2, 800}, {-0.05, 800}, {0.05, 800}}, {{true, 1200}}},
};

class AudioTiming : public testing::TestWithParam<AudioTimingCase> {};

TEST_P(AudioTiming, SamplesAreTimedByTheirCount) {
  const AudioTimingCase& row = GetParam();
  testsupport::TempDir folder;
  const std::string path = folder / "out.avi";
  SessionPtr session(Brisklet_CreateEncodeSession(path.c_str()));
  ProfileCalls profile;  // audio only: lossless PCM, so silence is exact
  profile.video.clear();
  profile.audio = "pcm_s16le";
  profile.audioRate = kRate;
  profile.audioChannels = 1;
  SourceClip source;
  source.sampleRate = kRate;
  source.channels = 1;
  ASSERT_EQ(Configure(*session, profile, source), 0);
  ASSERT_EQ(Open(*session), 0);
  std::int64_t sample = 0;
  for (const TimedBlock& block : row.blocks) {
    // The tone continues from the running sample index, not from the block's start time, so its
    // phase carries on over block borders whatever times the case claims.
    const std::vector<std::uint8_t> data = ToneBlock(kRate, 1, sample, block.samples);
    sample += block.samples;
    ASSERT_EQ(session->EncodeAudio(data.data(), int(data.size()), block.start), 0);
  }
  ASSERT_EQ(session->EndEncode(), 0);

  const std::vector<std::int16_t> samples = DecodeMonoSamples(path);
  int expectedLength = 0;
  for (const Stretch& stretch : row.expected) expectedLength += stretch.samples;
  // This has to stop the test on a mismatch: the loop below indexes samples up to exactly this
  // length.
  ASSERT_EQ(int(samples.size()), expectedLength);
  int at = 0;
  for (const Stretch& stretch : row.expected) {
    int peak = 0;
    // The loudest sample decides: a tone stretch needs one above the threshold, while a silent
    // stretch must be zero throughout.
    for (int i = at; i < at + stretch.samples; ++i) peak = std::max(peak, std::abs(int(samples[std::size_t(i)])));
    if (stretch.tone) {
      EXPECT_GT(peak, 7000) << "tone at sample " << at;
    } else {
      EXPECT_EQ(peak, 0) << "silence at sample " << at;
    }
    at += stretch.samples;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioTiming, testing::ValuesIn(kAudioCases),
                         [](const testing::TestParamInfo<AudioTimingCase>& info) { return std::string(info.param.name); });

// Gaps beyond the bound are a jump of the source's clock: not filled, and the timeline closes up.
TEST(MediaClock, JumpsBeyondTheBoundAreNotFilled) {
  LogCapture log;
  brisklet::encode::FrameClock frames(AVRational{25, 1});
  EXPECT_EQ(frames.Place(0.0).slot, 0);
  // An hour at 25 frames per second would be 90000 slots to fill. Instead the frame is kept in the
  // slot right after the first.
  const auto jumped = frames.Place(3600.0);
  EXPECT_TRUE(jumped.keep);
  EXPECT_EQ(jumped.fill, 0);
  EXPECT_EQ(jumped.slot, 1);
  // The clock now counts from the jump: 0.04 s later is one slot further, not another jump.
  EXPECT_EQ(frames.Place(3600.04).slot, 2);
  EXPECT_FALSE(frames.Place(1e300).fill > 0);  // absurd times neither overflow nor fill
  EXPECT_TRUE(log.Contains("jumps")) << log.All();

  brisklet::encode::AudioClock audio(8000);
  EXPECT_EQ(audio.Place(0.0, 800).silence, 0);
  EXPECT_EQ(audio.Place(3600.0, 800).silence, 0);
  // The block placed at 3600.0 ends at 3600.1, so 0.2 s are missing, which is 1600 samples at 8000
  // Hz and more than the block's 800.
  EXPECT_EQ(audio.Place(3600.3, 800).silence, 1600);  // a later ordinary gap still is
  // A time that is not a number asks for no silence.
  EXPECT_EQ(audio.Place(std::nan(""), 800).silence, 0);
}

}  // namespace
}  // namespace brisklet_test
