// Every format with each of its video codes (default audio) and audio codes (default video),
// written through a session and checked with ffprobe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "LogCapture.h"
#include "SessionScript.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/TempDir.h"

namespace brisklet_test {
namespace {

enum class TagCheck { Probe, Udta, None };  // 3GPP text boxes are not read back by ffprobe

// The members up to tags are filled by position in the constants below. Those after it have
// defaults that switch their check off, an empty string or 0, so a row names only what it wants
// checked in addition.
struct Expected {
  std::string format;  // part of ffprobe's format_name
  std::string brand;   // major_brand, empty: not checked
  std::string video;
  int width;
  int height;
  std::string audio;
  int sampleRate;
  int channels;
  TagCheck tags;
  std::string fourcc = {};    // video codec_tag_string; "!X": anything but X
  std::string logLine = {};   // a substitution or clamp that must be logged
  int audioBitrate = 0;       // when checked
  std::string frameRate = {}; // r_frame_rate, when checked
};

// The name serves as the test's suffix and as the key by which the test finds its row again, so it
// must be unique.
struct FormatCase {
  std::string name;
  ProfileCalls profile;
  Expected expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const FormatCase& row, std::ostream* out) { *out << row.name; }

// Builds a profile from the three codes and then adjusts it to the container. What no branch
// touches keeps the defaults of ProfileCalls. The With... helpers are applied to the result, so
// their values win over the ones set here.
ProfileCalls Profile(std::string container, std::string video, std::string audio) {
  ProfileCalls profile;
  profile.container = std::move(container);
  profile.video = std::move(video);
  profile.audio = std::move(audio);
  // From here on the code must read profile.container, because the parameter has been moved from.
  if (profile.container == "avi") profile.audioBitrate = 96000;
  if (profile.container == "mpeg" || profile.container == "dvd") {
    profile.bitexact = false;
    // 23.97 is deliberately not a rate MPEG knows: it has to be snapped to 24000/1001, about
    // 23.976, which the mpeg_mpeg1video row checks in the file and in the log.
    profile.framesPerSecond = 23.97;
    profile.videoBitrate = 1150000;
    profile.audioRate = 48000;
    profile.audioBitrate = 224000;
  }
  // 176 x 144 is a size H.263 allows, so rows that keep it need no rounding. The rows that test
  // rounding set another size through WithSize.
  if (profile.container == "3gp" || profile.container == "3g2") {
    profile.width = 176;
    profile.height = 144;
    profile.videoBitrate = 120000;
    profile.rate = RateOptions::Tolerance;
    profile.audioRate = 16000;
    profile.audioChannels = 1;
    profile.audioBitrate = 48000;
  }
  if (profile.container == "mp4" || profile.container == "mov") profile.audioRate = 48000;
  if (profile.container == "mov" || profile.container == "flv") profile.rate = RateOptions::None;
  return profile;
}

// Like the other With... helpers this takes its profile by value and returns the changed copy, so
// calls can be nested around Profile.
ProfileCalls WithDivx(ProfileCalls profile) {
  profile.divx = true;
  return profile;
}

ProfileCalls WithSize(ProfileCalls profile, int width, int height) {
  profile.width = width;
  profile.height = height;
  return profile;
}

ProfileCalls WithBitrate(ProfileCalls profile, int bitrate) {
  profile.videoBitrate = bitrate;
  return profile;
}

// Replaces all three audio settings together, so a row that wants to change one has to repeat the
// others. The PCM rows pass 0 as the bitrate.
ProfileCalls WithAudio(ProfileCalls profile, int rate, int channels, int bitrate) {
  profile.audioRate = rate;
  profile.audioChannels = channels;
  profile.audioBitrate = bitrate;
  return profile;
}

// One baseline per container, matching what Profile sets up for it. A row that differs starts from
// a copy and changes only the members concerned.
const Expected kAvi{"avi", "", "mpeg4", 160, 120, "mp3", 44100, 2, TagCheck::Probe};
const Expected kMpeg{"mpeg", "", "mpeg1video", 160, 120, "mp2", 48000, 2, TagCheck::None};
const Expected kDvd{"mpeg", "", "mpeg2video", 160, 120, "mp2", 48000, 2, TagCheck::None};
// ffprobe reports the same format_name, "mov,mp4,m4a,3gp,3g2,mj2", for the whole MP4 family. "mp4"
// would therefore match a MOV file as well, and it is the brand that tells these containers apart.
const Expected k3gp{"mp4", "3gp", "mpeg4", 176, 144, "aac", 16000, 1, TagCheck::Udta};
const Expected kMp4{"mp4", "isom", "mpeg4", 160, 120, "aac", 48000, 2, TagCheck::Probe};
const Expected kMov{"mov", "qt", "mpeg4", 160, 120, "aac", 48000, 2, TagCheck::Probe};
const Expected kFlv{"flv", "", "flv1", 160, 120, "mp3", 44100, 2, TagCheck::Probe};

// Takes the baseline by value, lets the lambda edit that copy and returns it; the shared constant
// stays as it is.
template <typename Change>
Expected Expect(Expected expected, Change change) {
  change(expected);
  return expected;
}

// Where the profile asks for something the format can't hold, the row expects the replacement and
// the log line that announces it: MP2 at 448000 becomes 384000, and H.263 at 160x120 becomes
// 176x144. The position of a row also selects its input frame format, so inserting one shifts
// every later row to another format.
std::vector<FormatCase> Cases() {
  return {
      // AVI: the ten video codes with MP3, then the audio codes with MPEG-4.
      {"avi_mpeg4", Profile("avi", "mpeg4", "mp3"), kAvi},
      {"avi_divx", WithDivx(Profile("avi", "mpeg4", "mp3")), Expect(kAvi, [](Expected& e) { e.fourcc = "DIVX"; })},
      {"avi_xvid", Profile("avi", "xvid", "mp3"), Expect(kAvi, [](Expected& e) { e.fourcc = "!DIVX"; })},
      {"avi_msmpeg4v1", Profile("avi", "msmpeg4v1", "mp3"),
       Expect(kAvi, [](Expected& e) { e.video = "msmpeg4v2", e.logLine = "MS-MPEG4 version 2"; })},
      {"avi_msmpeg4v2", Profile("avi", "msmpeg4v2", "mp3"), Expect(kAvi, [](Expected& e) { e.video = "msmpeg4v2"; })},
      {"avi_msmpeg4", Profile("avi", "msmpeg4", "mp3"), Expect(kAvi, [](Expected& e) { e.video = "msmpeg4v3"; })},
      {"avi_mjpeg", Profile("avi", "mjpeg", "mp3"), Expect(kAvi, [](Expected& e) { e.video = "mjpeg"; })},
      {"avi_h264", WithSize(Profile("avi", "h264", "mp3"), 160, 112),
       Expect(kAvi, [](Expected& e) { e.video = "h264", e.height = 112; })},
      {"avi_zlib", Profile("avi", "zlib", "mp3"), Expect(kAvi, [](Expected& e) { e.video = "zlib"; })},
      {"avi_rawvideo", Profile("avi", "rawvideo", "mp3"), Expect(kAvi, [](Expected& e) { e.video = "rawvideo"; })},
      {"avi_pcm", Profile("avi", "mpeg4", "pcm_s16le"), Expect(kAvi, [](Expected& e) { e.audio = "pcm_s16le"; })},
      {"avi_adpcm", Profile("avi", "mpeg4", "adpcm_ms"), Expect(kAvi, [](Expected& e) { e.audio = "adpcm_ms"; })},
      {"avi_alaw", Profile("avi", "mpeg4", "pcm_alaw"), Expect(kAvi, [](Expected& e) { e.audio = "pcm_alaw"; })},
      {"avi_mulaw", Profile("avi", "mpeg4", "pcm_mulaw"), Expect(kAvi, [](Expected& e) { e.audio = "pcm_mulaw"; })},
      {"avi_ac3", Profile("avi", "mpeg4", "ac3"), Expect(kAvi, [](Expected& e) { e.audio = "ac3"; })},
      {"avi_mp2_clamped", WithAudio(Profile("avi", "mpeg4", "mp2"), 44100, 2, 448000),
       Expect(kAvi, [](Expected& e) { e.audio = "mp2", e.audioBitrate = 384000, e.logLine = "clamped to 384000"; })},
      {"avi_vorbis", Profile("avi", "mpeg4", "vorbis"), Expect(kAvi, [](Expected& e) { e.audio = "vorbis"; })},
      {"avi_aac", Profile("avi", "mpeg4", "aac"), Expect(kAvi, [](Expected& e) { e.audio = "aac"; })},
      // MPEG-1 program stream and DVD: the frame rate snaps to the MPEG table; PCM is stored as LPCM.
      {"mpeg_mpeg1video", Profile("mpeg", "mpeg1video", "mp2"),
       Expect(kMpeg, [](Expected& e) { e.frameRate = "24000/1001", e.logLine = "snapped to 23.976"; })},
      {"mpeg_pcm", WithAudio(Profile("mpeg", "mpeg1video", "pcm_s16le"), 22050, 2, 0),
       Expect(kMpeg, [](Expected& e) { e.audio = "pcm_dvd", e.sampleRate = 32000, e.logLine = "big-endian"; })},
      {"dvd_mpeg2video", Profile("dvd", "mpeg2video", "mp2"), kDvd},
      {"dvd_ac3", Profile("dvd", "mpeg2video", "ac3"), Expect(kDvd, [](Expected& e) { e.audio = "ac3"; })},
      {"dvd_pcm", WithAudio(Profile("dvd", "mpeg2video", "pcm_s16le"), 44100, 2, 0),
       Expect(kDvd, [](Expected& e) { e.audio = "pcm_dvd", e.logLine = "DVD PCM"; })},
      // 3GP and 3G2: H.263 at its nearest legal size, AMR at its only rate, mono, legal modes.
      {"3gp_h263", WithSize(Profile("3gp", "h263", "aac"), 160, 120),
       Expect(k3gp, [](Expected& e) { e.video = "h263", e.logLine = "rounded to 176x144"; })},
      {"3gp_mpeg4", Profile("3gp", "mpeg4", "aac"), k3gp},
      {"3gp_xvid", Profile("3gp", "xvid", "aac"), k3gp},
      {"3gp_amr_nb", WithAudio(Profile("3gp", "mpeg4", "amr_nb"), 16000, 2, 48000),
       Expect(k3gp, [](Expected& e) { e.audio = "amr_nb", e.sampleRate = 8000, e.logLine = "clamped to 12200"; })},
      {"3gp_amr_wb", WithAudio(Profile("3gp", "mpeg4", "amr_wb"), 44100, 1, 12000),
       Expect(k3gp, [](Expected& e) { e.audio = "amr_wb", e.logLine = "clamped to 12650"; })},
      {"3g2_mpeg4", Profile("3g2", "mpeg4", "aac"), Expect(k3gp, [](Expected& e) { e.brand = "3g2"; })},
      // MP4 and MOV: the DIVX tag where the container takes it.
      {"mp4_mpeg4", Profile("mp4", "mpeg4", "aac"), kMp4},
      {"mp4_divx", WithDivx(Profile("mp4", "mpeg4", "aac")),
       Expect(kMp4, [](Expected& e) { e.fourcc = "!DIVX", e.logLine = "does not take the video tag DIVX"; })},
      {"mp4_xvid", Profile("mp4", "xvid", "aac"), kMp4},
      {"mp4_h264", WithSize(Profile("mp4", "h264", "aac"), 160, 112),
       Expect(kMp4, [](Expected& e) { e.video = "h264", e.height = 112; })},
      {"mov_mpeg4", Profile("mov", "mpeg4", "aac"), kMov},
      {"mov_divx", WithDivx(Profile("mov", "mpeg4", "aac")), Expect(kMov, [](Expected& e) { e.fourcc = "DIVX"; })},
      {"mov_xvid", Profile("mov", "xvid", "aac"), kMov},
      {"mov_h264", WithSize(Profile("mov", "h264", "aac"), 160, 112),
       Expect(kMov, [](Expected& e) { e.video = "h264", e.height = 112; })},
      {"mov_mjpeg", Profile("mov", "mjpeg", "aac"), Expect(kMov, [](Expected& e) { e.video = "mjpeg"; })},
      {"mov_svq1", Profile("mov", "svq1", "aac"), Expect(kMov, [](Expected& e) { e.video = "svq1"; })},
      // Limits a profile can reach, absorbed.
      {"avi_vorbis_bitrate_it_refuses", WithAudio(Profile("avi", "mpeg4", "vorbis"), 8000, 1, 96000),
       Expect(kAvi, [](Expected& e) { e.audio = "vorbis", e.sampleRate = 8000, e.channels = 1, e.logLine = "default quality"; })},
      {"avi_constant_rate_too_high_to_pad", WithBitrate(Profile("avi", "mpeg4", "mp3"), 5000000),
       Expect(kAvi, [](Expected& e) { e.logLine = "minimum video rate 5000000 lowered"; })},
      {"3gp_mpeg4_odd_size", WithSize(Profile("3gp", "mpeg4", "aac"), 177, 145),
       Expect(k3gp, [](Expected& e) { e.logLine = "177x145 rounded to 176x144"; })},
      {"mp2_low_rate_bitrate_table", WithAudio(Profile("avi", "mpeg4", "mp2"), 11025, 2, 224000),
       Expect(kAvi, [](Expected& e) {
         // 11025 Hz lies below the lowest MP2 rate, 16000 Hz. At that rate the bitrate table ends
         // at 160000, so the 224000 asked for must come down as well.
         e.audio = "mp2", e.sampleRate = 16000, e.audioBitrate = 160000, e.logLine = "snapped to 16000 Hz";
       })},
      // FLV: MP3 only at 44100, 22050 or 11025 Hz.
      {"flv_flv", WithAudio(Profile("flv", "flv", "mp3"), 48000, 2, 96000),
       Expect(kFlv, [](Expected& e) { e.logLine = "snapped to 44100 Hz"; })},
  };
}

class EncodeFormats : public testing::TestWithParam<FormatCase> {};

// A missing tag gives an empty string, so the comparison fails with a readable message instead of
// an exception from the map.
std::string Tag(const testsupport::ProbedFile& probe, const std::string& key) {
  const auto found = probe.tags.find(key);
  return found == probe.tags.end() ? std::string() : found->second;
}

// Falls back to the length of the whole file when the stream has no positive duration of its own.
// In that case the check can't tell a short stream from a full one.
double StreamDuration(const testsupport::ProbedFile& probe, const testsupport::ProbedStream& stream) {
  const double duration = stream.getDouble("duration");
  return duration > 0 ? duration : std::atof(probe.format.at("duration").c_str());
}

TEST_P(EncodeFormats, WritesWhatTheProfileAsksFor) {
  const FormatCase& row = GetParam();
  const Expected& expected = row.expected;
  testsupport::TempDir folder;
  // The container code doubles as the file extension, as in "out.avi".
  const std::string path = folder / ("out." + row.profile.container);
  // The rows cycle through the five input frame formats.
  const std::vector<FormatCase> all = Cases();
  // The parameter doesn't know its position, so the table is built again and searched by name.
  const auto index = std::find_if(all.begin(), all.end(), [&](const FormatCase& c) { return c.name == row.name; });
  SourceClip source;
  // Formats run from 1 to 5: row 0 gets 1, row 4 gets 5 and row 5 starts over at 1. The avi_h264
  // row, at index 7, gets 3.
  source.format = int((index - all.begin()) % 5) + 1;
  const Tags tags{"Title T", "Author A", "Copyright C", "Comment M", "2005"};

  // The capture has to exist before the clip is encoded, since substitutions and clamps are logged
  // during that call.
  LogCapture log;
  ASSERT_TRUE(EncodeClip(path, row.profile, source, 3.0, tags)) << log.All();
  if (!expected.logLine.empty()) {
    EXPECT_TRUE(log.Contains(expected.logLine)) << log.All();
  }

  const testsupport::ProbedFile probe = testsupport::Ffprobe(path);
  ASSERT_TRUE(probe.ok);
  EXPECT_NE(probe.format.at("format_name").find(expected.format), std::string::npos) << probe.format.at("format_name");
  if (!expected.brand.empty()) {
    EXPECT_EQ(Tag(probe, "major_brand").substr(0, expected.brand.size()), expected.brand);
  }

  const testsupport::ProbedStream* video = probe.firstOfType("video");
  // This must be an ASSERT, because the pointer is dereferenced right below; the same goes for the
  // audio stream.
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->get("codec_name"), expected.video);
  EXPECT_EQ(video->getInt("width"), expected.width);
  EXPECT_EQ(video->getInt("height"), expected.height);
  const double frameRate = video->getDouble("r_frame_rate");
  // The rate is a divisor in the next check, so zero has to stop the test here.
  ASSERT_GT(frameRate, 0);
  // The video may be one frame too long or too short, plus a millisecond for rounding. At
  // 24000/1001 frames per second that allows about 0.043 seconds.
  EXPECT_NEAR(StreamDuration(probe, *video), 3.0, 1.0 / frameRate + 1e-3);
  if (!expected.frameRate.empty()) {
    EXPECT_EQ(video->get("r_frame_rate"), expected.frameRate);
  }
  if (!expected.fourcc.empty()) {
    // "!DIVX" means any tag but DIVX: the mark is cut off and the rest must not match.
    if (expected.fourcc[0] == '!') {
      EXPECT_NE(video->get("codec_tag_string"), expected.fourcc.substr(1));
    } else {
      EXPECT_EQ(video->get("codec_tag_string"), expected.fourcc);
    }
  }

  const testsupport::ProbedStream* audio = probe.firstOfType("audio");
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->get("codec_name"), expected.audio);
  EXPECT_EQ(audio->getInt("sample_rate"), expected.sampleRate);
  EXPECT_EQ(audio->getInt("channels"), expected.channels);
  // Audio gets a fixed margin because codecs write whole frames: one AAC frame of 1024 samples at
  // 16000 Hz already lasts 0.064 seconds.
  EXPECT_NEAR(StreamDuration(probe, *audio), 3.0, 0.1);
  // 0 means the row doesn't fix a bitrate; only rows that expect a clamped or substituted one set
  // it.
  if (expected.audioBitrate != 0) {
    EXPECT_EQ(audio->getInt("bit_rate"), expected.audioBitrate);
  }

  if (expected.tags == TagCheck::Probe) {
    EXPECT_EQ(Tag(probe, "title"), "Title T");
    EXPECT_EQ(Tag(probe, "artist"), "Author A");
    EXPECT_EQ(Tag(probe, "copyright"), "Copyright C");
    EXPECT_EQ(Tag(probe, "comment"), "Comment M");
    EXPECT_EQ(Tag(probe, "date"), "2005");
  } else if (expected.tags == TagCheck::Udta) {
    // The file is searched as raw bytes for the box names and their texts. This shows that each is
    // present somewhere, not that a text sits in its own box. For the year only the box name yrrc
    // is looked for, as that box stores a number and not the text "2005".
    const std::string bytes = testsupport::ReadFile(path);
    for (const char* text : {"titl", "Title T", "perf", "Author A", "cprt", "Copyright C", "dscp", "Comment M", "yrrc"})
      EXPECT_NE(bytes.find(text), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, EncodeFormats, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// Each stream is encoded on a thread of its own and the muxer interleaves what comes: the same
// clip gives the same bytes however the two threads meet.
TEST(EncodeFormatsTwice, TheSameClipGivesTheSameBytes) {
  // One profile for each of five containers. The DVD profile comes from Profile with bitexact off
  // and has to repeat byte for byte all the same.
  const ProfileCalls profiles[] = {Profile("avi", "mpeg4", "mp3"), Profile("mp4", "mpeg4", "aac"),
                                   Profile("dvd", "mpeg2video", "mp2"), Profile("flv", "flv", "mp3"),
                                   Profile("3gp", "h263", "aac")};
  testsupport::TempDir folder;
  for (const ProfileCalls& profile : profiles) {
    SCOPED_TRACE(profile.container);
    SourceClip source;
    // The source takes the profile's own frame size, so the 3GP clip is fed at 176 x 144 and the
    // others at their profile's size.
    source.width = profile.width;
    source.height = profile.height;
    std::string bytes[3];
    // Three runs give the two encoding threads several chances to meet in a different order.
    // Everything but the file name is the same each time.
    for (int run = 0; run < 3; ++run) {
      const std::string path = folder / ("run" + std::to_string(run) + "." + profile.container);
      ASSERT_TRUE(EncodeClip(path, profile, source, 3.0));
      bytes[run] = testsupport::ReadFile(path);
    }
    // Without this, three empty files would count as equal and the test would prove nothing.
    ASSERT_GT(bytes[0].size(), 1000u);
    // Comparing inside EXPECT_TRUE keeps a failure from printing whole media files, as EXPECT_EQ
    // on the strings would.
    EXPECT_TRUE(bytes[0] == bytes[1] && bytes[0] == bytes[2]);
  }
}

}  // namespace
}  // namespace brisklet_test
