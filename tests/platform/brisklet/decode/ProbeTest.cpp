// The probe: what Open and GetMediaInfo report for each fixture, against the recipe and ffprobe.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "DecodeRecorder.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace {

using decodetest::DecoderPtr;
using testsupport::MediaFixture;
using testsupport::MediaFixtureInfo;

// Both results start as failures, so a call that was never made can't pass for a success.
struct Probe {
  int openResult = -1;
  int infoResult = -1;
  BriskletMediaInfo info{};
};

// GetMediaInfo is called even when Open has failed, because the tests also check what a failed
// open reports. The decoder is destroyed on return, and only the results and the filled structure
// are handed back.
Probe ProbeFile(const std::string& path, int format = 5) {
  DecoderPtr decoder(Brisklet_CreateDecoder(path.c_str()));
  BriskletDecodeParams params{};
  params.flag1 = params.flag2 = 1;
  params.requestedFormat = format;
  Probe probe;
  probe.openResult = decoder->Open(&params);
  std::memset(&probe.info, 0xAB, sizeof probe.info);  // stale bytes the probe must clear
  probe.infoResult = decoder->GetMediaInfo(&probe.info);
  return probe;
}

// ffprobe's display aspect ratio ("16:9"; "N/A" or missing = not known) as numbers.
std::pair<int, int> OracleAspect(const testsupport::ProbedStream& stream) {
  // "16:9" has its colon at index 2 and gives 16 and 9. Text without a colon gives 0 and 1, the
  // same pair the probe has to report for an unknown aspect, so the caller can compare without a
  // special case.
  const std::string text = stream.get("display_aspect_ratio");
  const auto colon = text.find(':');
  if (colon == std::string::npos) return {0, 1};
  return {std::atoi(text.substr(0, colon).c_str()), std::atoi(text.substr(colon + 1).c_str())};
}

// Everything past the reported streams, and the bytes no field uses, must read zero.
void ExpectCleared(const BriskletMediaInfo& info) {
  // The structure is read as raw bytes so that padding counts too, which a comparison field by
  // field would miss. An ASSERT in this helper ends only the helper; the calling test is marked
  // failed but runs on.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&info);
  for (size_t i = 1; i < 40; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
  // Checking starts at the first unused slot: with two video streams entries 2 to 15 must be zero,
  // with none all 16.
  for (int i = info.videoStreamCount; i < 16; ++i) {
    const auto* entry = reinterpret_cast<const unsigned char*>(&info.videoStreams[i]);
    for (size_t b = 0; b < sizeof(BriskletVideoStreamEntry); ++b) ASSERT_EQ(entry[b], 0) << "video entry " << i;
  }
  for (int i = info.audioStreamCount; i < 16; ++i) {
    const auto* entry = reinterpret_cast<const unsigned char*>(&info.audioStreams[i]);
    for (size_t b = 0; b < sizeof(BriskletAudioStreamEntry); ++b) ASSERT_EQ(entry[b], 0) << "audio entry " << i;
  }
}

class ProbeFixture : public testing::TestWithParam<MediaFixtureInfo> {};

TEST_P(ProbeFixture, ReportsWhatTheFileHolds) {
  const MediaFixtureInfo& fixture = GetParam();
  std::string error;
  // An empty path means there is no fixture to test, and the error text then explains the failure.
  const std::string path = testsupport::FixturePath(fixture.id, &error);
  ASSERT_FALSE(path.empty()) << error;
  const Probe probe = ProbeFile(path);
  const BriskletMediaInfo& info = probe.info;
  // These two checks stand before the split on readability because they hold for a failed open as
  // well: the format code is still reported and unused bytes are still zero.
  EXPECT_EQ(info.formatCode, 5);
  ExpectCleared(info);

  // For an unreadable fixture both calls must fail, yet the structure must still be written: the
  // 0xAB filling has to be replaced by zeros.
  if (!fixture.readable) {
    EXPECT_NE(probe.openResult, 0);
    EXPECT_NE(probe.infoResult, 0);
    EXPECT_EQ(info.valid, 0);
    EXPECT_EQ(info.videoStreamCount, 0);
    EXPECT_EQ(info.audioStreamCount, 0);
    EXPECT_EQ(info.duration, 0.0);
    return;
  }
  ASSERT_EQ(probe.openResult, 0);
  ASSERT_EQ(probe.infoResult, 0);
  EXPECT_EQ(info.valid, 1);
  const testsupport::ProbedFile oracle = testsupport::Ffprobe(path);
  ASSERT_TRUE(oracle.ok);
  EXPECT_NEAR(info.duration, std::atof(oracle.format.at("duration").c_str()), 0.01);
  // The cut-off AVI is not held to the length in its recipe; for that file only the comparison
  // with ffprobe above applies.
  if (fixture.id != MediaFixture::kTruncatedAvi) {
    EXPECT_NEAR(info.duration, fixture.seconds, 0.1);
  }

  // This has to be an ASSERT, since the loop below uses the recipe's count to index the reported
  // entries.
  ASSERT_EQ(info.videoStreamCount, int(fixture.video.size()));
  EXPECT_EQ(info.hasVideo, fixture.video.empty() ? 0 : 1);
  // ffprobe lists streams of all types together. Keeping the video ones in order makes index i
  // mean the same stream in the recipe, the probe and ffprobe. The pointers lead into oracle,
  // which must stay alive and unchanged.
  std::vector<const testsupport::ProbedStream*> oracleVideo;
  for (const auto& stream : oracle.streams)
    if (stream.get("codec_type") == "video") oracleVideo.push_back(&stream);
  ASSERT_EQ(oracleVideo.size(), fixture.video.size());
  for (size_t i = 0; i < fixture.video.size(); ++i) {
    SCOPED_TRACE("video stream " + std::to_string(i));
    const BriskletVideoStreamEntry& entry = info.videoStreams[i];
    EXPECT_STREQ(entry.name, fixture.video[i].codec.c_str());
    EXPECT_EQ(entry.width, fixture.video[i].width);
    EXPECT_EQ(entry.height, fixture.video[i].height);
    // A recipe has one frame rate for the whole file, so each of its video streams is held to the
    // same value.
    EXPECT_NEAR(entry.framesPerSecond, fixture.framesPerSecond, 0.01);
    const auto [numerator, denominator] = OracleAspect(*oracleVideo[i]);
    EXPECT_EQ(entry.aspectNumerator, numerator);
    EXPECT_EQ(entry.aspectDenominator, denominator);
  }

  ASSERT_EQ(info.audioStreamCount, int(fixture.audio.size()));
  EXPECT_EQ(info.hasAudio, fixture.audio.empty() ? 0 : 1);
  // Audio entries are compared with the recipe alone; ffprobe's audio streams are not consulted.
  for (size_t i = 0; i < fixture.audio.size(); ++i) {
    SCOPED_TRACE("audio stream " + std::to_string(i));
    EXPECT_STREQ(info.audioStreams[i].name, fixture.audio[i].codec.c_str());
    EXPECT_EQ(info.audioStreams[i].sampleRate, fixture.audio[i].sampleRate);
    EXPECT_EQ(info.audioStreams[i].channels, fixture.audio[i].channels);
  }
}

// The fixture's name becomes the end of the test's name, so GoogleTest needs it to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, ProbeFixture, testing::ValuesIn(testsupport::MediaFixtures()),
                         [](const testing::TestParamInfo<MediaFixtureInfo>& param) { return param.param.name; });

TEST(Probe, DisplayAspectIsInLowestTerms) {
  const Probe square = ProbeFile(testsupport::FixturePath(MediaFixture::kAvi));  // 128 x 96, square pixels
  // 128 and 96 share the factor 32, which leaves 4 and 3.
  EXPECT_EQ(square.info.videoStreams[0].aspectNumerator, 4);
  EXPECT_EQ(square.info.videoStreams[0].aspectDenominator, 3);
  const Probe wide = ProbeFile(testsupport::FixturePath(MediaFixture::kAnamorphic));  // 720 x 576 shown 16:9
  // 720 x 576 alone would reduce to 5:4. Only with the pixel shape of 64:45 counted in does it
  // become 16:9, so this catches a probe that looks at the frame size only.
  EXPECT_EQ(wide.info.videoStreams[0].aspectNumerator, 16);
  EXPECT_EQ(wide.info.videoStreams[0].aspectDenominator, 9);
  const Probe unknown = ProbeFile(testsupport::FixturePath(MediaFixture::kOddSize));  // says nothing
  EXPECT_EQ(unknown.info.videoStreams[0].aspectNumerator, 0);
  EXPECT_EQ(unknown.info.videoStreams[0].aspectDenominator, 1);
}

TEST(Probe, FormatCodeIsTheOneTheOpenAskedFor) {
  const std::string path = testsupport::FixturePath(MediaFixture::kAvi);
  EXPECT_EQ(ProbeFile(path, 1).info.formatCode, 1);
  EXPECT_EQ(ProbeFile(path, 5).info.formatCode, 5);
  // The text file cannot be opened, and the code asked for must be reported all the same.
  EXPECT_EQ(ProbeFile(testsupport::FixturePath(MediaFixture::kTextFile), 1).info.formatCode, 1);
}

TEST(Probe, ReopeningAfterAFailedOpenLeavesNothingStale) {
  const std::string path = testsupport::FixturePath(MediaFixture::kMultiStream);
  // One decoder is used for both opens, so whatever the first, successful one stored is still
  // there for the second to clear.
  DecoderPtr decoder(Brisklet_CreateDecoder(path.c_str()));
  BriskletDecodeParams params{};
  params.flag1 = params.flag2 = 1;
  params.requestedFormat = 5;
  ASSERT_EQ(decoder->Open(&params), 0);
  params.requestedFormat = 9;  // no such format: the open fails
  EXPECT_NE(decoder->Open(&params), 0);
  BriskletMediaInfo info;
  std::memset(&info, 0xAB, sizeof info);
  EXPECT_NE(decoder->GetMediaInfo(&info), 0);
  EXPECT_EQ(info.valid, 0);
  EXPECT_EQ(info.videoStreamCount, 0);
  EXPECT_EQ(info.audioStreamCount, 0);
  ExpectCleared(info);
  // After the failed reopen Run must refuse too, and not play the source of the earlier open.
  EXPECT_NE(decoder->Run(), 0);
}

TEST(Probe, RefusesWhatIsNoFile) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "empty.avi", "");
  // The four paths are an empty name, a file that does not exist, a directory and a file of zero
  // bytes.
  for (const std::string& path : {std::string(), dir / "missing.avi", dir.path(), dir / "empty.avi"}) {
    SCOPED_TRACE(path);
    const Probe probe = ProbeFile(path);
    EXPECT_NE(probe.openResult, 0);
    EXPECT_EQ(probe.info.valid, 0);
  }
  // A null path must still produce a decoder; the failure only shows at Open. Null arguments to
  // Open and GetMediaInfo must come back as errors, and the state must then read 2.
  DecoderPtr decoder(Brisklet_CreateDecoder(nullptr));
  ASSERT_NE(decoder, nullptr);
  EXPECT_NE(decoder->Open(nullptr), 0);
  EXPECT_NE(decoder->GetMediaInfo(nullptr), 0);
  EXPECT_EQ(decoder->GetState(), 2);
}

// A source that cannot be opened says why in the engine's words, so that the program can show
// the cause instead of a decoder that "does not start"; a good open says nothing.
TEST(Probe, AFailedOpenSaysWhy) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "empty.avi", "");
  testsupport::WriteFile(dir / "garbage.mp4", std::string(4096, '\x5a'));
  const std::string subtitlesOnly = dir / "subtitles.mkv";
  // The container made from this file is valid but holds only subtitles. It therefore gets past
  // the format check that stops the garbage file and fails later, for want of a video or audio
  // stream.
  testsupport::WriteFile(dir / "s.srt", "1\n00:00:00,000 --> 00:00:02,000\nhello\n");
  std::string errors;
  ASSERT_TRUE(testsupport::RunFfmpeg({"-i", dir / "s.srt", "-c:s", "ass", subtitlesOnly}, &errors)) << errors;
  struct Case {
    std::string path;
    std::string reason;  // the start of what GetLastError says; empty: nothing failed
  };
  // Reasons that end in "(" leave open which detail follows in the brackets; only the engine's own
  // words before it are fixed.
  const Case cases[] = {
      {testsupport::FixturePath(MediaFixture::kAvi), ""},
      {dir / "missing.avi", "cannot open the file: No such file or directory"},
      {dir / "empty.avi", "not a readable media file ("},
      {dir / "garbage.mp4", "not a readable media file (Invalid data found when processing input)"},
      {testsupport::FixturePath(MediaFixture::kTruncatedMp4), "not a readable media file ("},
      {testsupport::FixturePath(MediaFixture::kTextFile), "not a readable media file ("},
      {subtitlesOnly, "no media stream found"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.path);
    DecoderPtr decoder(Brisklet_CreateDecoder(each.path.c_str()));
    ASSERT_NE(decoder, nullptr);
    // A null buffer of size 0 is a permitted way to ask for the length alone.
    EXPECT_EQ(decoder->GetLastError(nullptr, 0), 0) << "nothing failed before the open";
    BriskletDecodeParams params{};
    params.flag1 = params.flag2 = 1;
    params.requestedFormat = 5;
    // Both sides are booleans: the open must succeed exactly when the row gives no reason.
    EXPECT_EQ(decoder->Open(&params) == 0, each.reason.empty());
    char text[256];
    std::memset(text, 'x', sizeof text);
    const int length = decoder->GetLastError(text, int(sizeof text));
    EXPECT_EQ(length, int(std::strlen(text)));
    EXPECT_EQ(std::string(text).rfind(each.reason, 0), 0u) << text;
    // An empty reason is a prefix of any text, so the check above cannot fail for the good file.
    // This one demands that its text is really empty.
    EXPECT_EQ(std::string(text).empty(), each.reason.empty()) << text;
    if (length > 4) {
      // A short buffer gets the start, terminated; the length stays the whole reason's.
      std::memset(text, 'x', sizeof text);
      // Four bytes hold three characters and the terminator: "cannot open the file..." is cut to
      // "can", while the returned length still counts the whole message.
      EXPECT_EQ(decoder->GetLastError(text, 4), length);
      EXPECT_EQ(std::string(text), each.reason.substr(0, 3));
    }
  }
}

}  // namespace
