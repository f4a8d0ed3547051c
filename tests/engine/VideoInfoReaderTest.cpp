// The media information reader against the fake engine: probe order by decoder mode, what a
// probe copies, and that a probe leaves nothing stale behind.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "FakeCodecEngine.h"
#include "engine/DecoderModeMap.h"
#include "engine/VideoInfoReader.h"

namespace {

using enginetest::FakeCodecEngine;

// Rebuilds the global decoder mode map on both sides of each test. The tests change entries and
// the default mode of that shared map, and without the rebuild a change would decide the probes of
// the next test.
class VideoInfoReaderTest : public ::testing::Test {
 protected:
  VideoInfoReaderTest() { TDecoderModeMap::CreateGlobal(); }
  ~VideoInfoReaderTest() override { TDecoderModeMap::CreateGlobal(); }

  // Adds an entry for the extension, written with its dot. The second field of the item is left
  // empty, as these tests depend on the extension and the mode alone.
  void SetMode(const std::string& extension, TDecoderMode mode) {
    GlobalDecoderModeMap.SetItem(TDecoderModeMapItem{extension, "", mode});
  }

  // No reader is handed this object, yet its counts follow what the readers do. Being a fixture
  // member, it starts afresh with each test and outlives the readers, which are locals of the test
  // bodies.
  FakeCodecEngine engine;
};

// One decoder mode, whether the fake engine can read the source, and the outcome. The mode is a
// plain byte so that a case can hold a value outside the named modes, such as 7. The probe count
// includes failed attempts.
struct ModeCase {
  const char* name;
  std::uint8_t mode;
  bool builtInReads;
  bool valid;
  int probes;  // engine decoders made
};

// Test parameters print as their case name.
void PrintTo(const ModeCase& each, std::ostream* out) { *out << each.name; }

class VideoInfoReaderModes : public VideoInfoReaderTest, public ::testing::WithParamInterface<ModeCase> {};

// The entry is made for ".avi" and the file ends in ".AVI". With readable sources, built_in_only
// expects one probe and direct_show_only none, so both can pass only if the lookup ignores case
// and finds the entry.
TEST_P(VideoInfoReaderModes, ProbeInTheOrderOfTheMode) {
  const ModeCase& mode = GetParam();
  SetMode(".avi", TDecoderMode(mode.mode));
  engine.source.readable = mode.builtInReads;
  TVideoInfoReader reader("/videos/CLIP.AVI");
  EXPECT_EQ(reader.Read(), mode.valid);
  EXPECT_EQ(reader.IsValid(), mode.valid);
  EXPECT_EQ(engine.decodersCreated(), mode.probes);
  // DirectShow reads nothing yet, so a source only ever gets the built-in kind, also when no
  // probe succeeded (the kind stays as it was).
  EXPECT_EQ(reader.GetDecoderKind(), dkBuiltIn);
  // The reader is still in scope here, so the count of 0 shows that Read releases its decoder
  // itself and does not leave that to the reader's destructor.
  EXPECT_EQ(engine.liveDecoders(), 0);
}

// A DirectShow attempt makes no engine decoder. That is why built_in_first_unreadable stays at one
// probe after both kinds failed, why direct_show_first_falls_back also counts one, and why
// direct_show_only counts none. An unknown mode probes nothing and is invalid.
INSTANTIATE_TEST_SUITE_P(Cases, VideoInfoReaderModes,
                         ::testing::Values(ModeCase{"built_in_first", dmBuiltInFirst, true, true, 1},
                                           ModeCase{"built_in_first_unreadable", dmBuiltInFirst, false, false, 1},
                                           ModeCase{"direct_show_first_falls_back", dmDirectShowFirst, true, true, 1},
                                           ModeCase{"built_in_only", dmBuiltInOnly, true, true, 1},
                                           ModeCase{"direct_show_only", dmDirectShowOnly, true, false, 0},
                                           ModeCase{"unknown_mode", 7, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoInfoReaderTest, UnlistedExtensionsTakeTheDefaultMode) {
  // No entry exists for ".xyz", so the default decides and the engine is not asked. The entry
  // added further down beats the default for the same reader, which means the mode is looked up
  // again on each Read.
  GlobalDecoderModeMap.SetDefaultMode(dmDirectShowOnly);
  TVideoInfoReader reader("/videos/clip.xyz");
  EXPECT_FALSE(reader.Read());
  EXPECT_EQ(engine.decodersCreated(), 0);
  SetMode(".xyz", dmBuiltInOnly);
  EXPECT_TRUE(reader.Read());
}

TEST_F(VideoInfoReaderTest, BuiltInProbeCopiesEveryStream) {
  // The streams differ in every field and the last one of each kind is checked, so a copy that
  // repeats the first stream, stops early or swaps two fields is noticed.
  engine.source.duration = 4.5;
  engine.source.video = {{{"mpeg4"}, 160, 120, 4, 3, 25.0}, {{"h264"}, 96, 64, 16, 9, 29.97}};
  engine.source.audio = {{{"aac"}, 44100, 2}, {{"mp3"}, 22050, 1}, {{"ac3"}, 48000, 6}};
  TVideoInfoReader reader("/videos/multi.mkv");
  ASSERT_TRUE(reader.Read());
  EXPECT_DOUBLE_EQ(reader.GetDuration(), 4.5);
  EXPECT_EQ(reader.GetVideoFormat(), 5);  // the probe asks for IYUV
  ASSERT_EQ(reader.GetVideoStreamCount(), 2);
  ASSERT_EQ(reader.GetAudioStreamCount(), 3);
  const VideoStreamInfo* second = reader.GetVideoStream(1);
  EXPECT_STREQ(second->Name, "h264");
  EXPECT_EQ(second->Width, 96);
  EXPECT_EQ(second->Height, 64);
  EXPECT_EQ(second->AspectNumerator, 16);
  EXPECT_EQ(second->AspectDenominator, 9);
  EXPECT_DOUBLE_EQ(second->FramesPerSecond, 29.97);
  const AudioStreamInfo* third = reader.GetAudioStream(2);
  EXPECT_STREQ(third->Name, "ac3");
  EXPECT_EQ(third->SampleRate, 48000);
  EXPECT_EQ(third->Channels, 6);
  EXPECT_EQ(engine.lastDecoder(), nullptr);  // released after the probe
}

TEST_F(VideoInfoReaderTest, AReprobeLeavesNoStaleStreams) {
  engine.source.video = {{{"mpeg4"}, 160, 120, 4, 3, 25.0}, {{"h264"}, 96, 64, 16, 9, 25.0}};
  TVideoInfoReader reader("/videos/clip.mp4");
  ASSERT_TRUE(reader.Read());
  ASSERT_EQ(reader.GetVideoStreamCount(), 2);
  // Both stream counts shrink between the probes, from two pictures to one and to no sound at all,
  // so leftovers of the first probe would show.
  engine.source.video = {{{"flv1"}, 64, 48, 0, 1, 10.0}};
  engine.source.audio = {};
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader.GetVideoStreamCount(), 1);
  EXPECT_FALSE(reader.HasAudio());
  // Index 1 is now past the stream count of 1. The reader still hands out an entry, which has to
  // be blank and not the h264 stream of the first probe.
  EXPECT_EQ(reader.GetVideoStream(1)->Width, 0);
  EXPECT_EQ(reader.GetAudioStream(0)->SampleRate, 0);
  // A failed probe also empties the reader: streams, duration and names go back to blank instead
  // of keeping the last good result.
  engine.source.readable = false;
  EXPECT_FALSE(reader.Read());
  EXPECT_FALSE(reader.HasVideo());
  EXPECT_DOUBLE_EQ(reader.GetDuration(), 0);
  EXPECT_EQ(reader.GetVideoStream(0)->Name[0], '\0');
}

TEST_F(VideoInfoReaderTest, MoreThanSixteenStreamsAreCutToSixteen) {
  // Twenty entries exceed the table by four; the surplus is dropped and the probe still succeeds.
  engine.source.audio.assign(20, BriskletAudioStreamEntry{{"aac"}, 44100, 2});
  TVideoInfoReader reader("/videos/many.mkv");
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader.GetAudioStreamCount(), 16);
  // The pointers themselves are compared. An index out of range is clamped to 0 to 15, so 99 gives
  // entry 15 and -1 gives entry 0, and callers get an entry and not null.
  EXPECT_EQ(reader.GetAudioStream(99), reader.GetAudioStream(15));
  EXPECT_EQ(reader.GetAudioStream(-1), reader.GetAudioStream(0));
}

TEST_F(VideoInfoReaderTest, ReadWithDecoderProbesOnceAndFallsBackToRead) {
  // The decoder count tells the paths apart. The first call probes (1), the repeat is answered
  // from what is held (still 1), and the DirectShow request ends in Read, which probes anew (2)
  // and does not reuse the earlier result.
  TVideoInfoReader reader("/videos/clip.avi");
  EXPECT_TRUE(reader.ReadWithDecoder(dkBuiltIn));
  EXPECT_EQ(engine.decodersCreated(), 1);
  EXPECT_TRUE(reader.ReadWithDecoder(dkBuiltIn));  // already read by it
  EXPECT_EQ(engine.decodersCreated(), 1);
  // DirectShow cannot read it: Read decides, through the built-in decoder.
  EXPECT_TRUE(reader.ReadWithDecoder(dkDirectShow));
  EXPECT_EQ(reader.GetDecoderKind(), dkBuiltIn);
  EXPECT_EQ(engine.decodersCreated(), 2);
}

// Constructing a reader only notes the file name. The video format starts at 3 and becomes 5
// through a built-in probe, so it can't be relied on before Read.
TEST_F(VideoInfoReaderTest, AFreshReaderHoldsNothing) {
  TVideoInfoReader reader("/videos/clip.avi");
  EXPECT_EQ(reader.GetFileName(), "/videos/clip.avi");
  EXPECT_FALSE(reader.IsValid());
  EXPECT_EQ(reader.GetVideoFormat(), 3);
  EXPECT_EQ(reader.GetDecoderKind(), dkBuiltIn);
  EXPECT_FALSE(reader.HasVideo());
  EXPECT_FALSE(reader.HasAudio());
  EXPECT_DOUBLE_EQ(reader.GetDuration(), 0);
}

}  // namespace
