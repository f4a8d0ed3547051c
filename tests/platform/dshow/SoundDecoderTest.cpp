// The pipeline's own sound decoders: the framework's decoding bin picks the one of the stream and
// never an element of its FFmpeg plugin, and what it hands on, interleaved or planar where
// downstream takes only that, is the ffmpeg command line's sound of the file bit for bit,
// stamped sample by sample.
#include <gtest/gtest.h>

#include <gst/audio/audio.h>
#include <gst/gst.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "DecodingRun.h"
#include "dshow/FilterGraph.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace {

using testsupport::MediaFixture;

struct SoundCase {
  const char* name;
  MediaFixture source;
  const char* recode;   // the fixture's sound encoded again with this codec, into Matroska; null: as it is
  const char* decoder;  // the factory the bin should pick
  // A pipeline of ours, linked before it starts, whose sink takes planar sound only; null: the
  // decoding bin into a sink that takes either, which gets interleaved sound.
  const char* planarChain;
};

void PrintTo(const SoundCase& each, std::ostream* out) { *out << each.name; }

const SoundCase kSoundCases[] = {
    {"mp3_in_avi", MediaFixture::kAvi, nullptr, "dshowdec_mp3", nullptr},
    {"mp3_mono_in_flash_video", MediaFixture::kFlv, nullptr, "dshowdec_mp3", nullptr},
    {"aac_in_mp4", MediaFixture::kMp4, nullptr, "dshowdec_aac", nullptr},
    {"aac_adts_in_transport_stream", MediaFixture::kTsKeyEverySecond, nullptr, "dshowdec_aac", nullptr},
    {"aac_six_channels_planar", MediaFixture::kSixChannels, nullptr, "dshowdec_aac",
     "filesrc location=%s ! qtdemux ! aacparse ! dshowdec_aac ! audio/x-raw, layout=non-interleaved ! fakesink name=sink"},
    {"mp2_in_program_stream", MediaFixture::kMpeg, nullptr, "dshowdec_mp2", nullptr},
    {"ac3", MediaFixture::kMp4, "ac3", "dshowdec_ac3", nullptr},
    {"eac3_planar", MediaFixture::kMp4, "eac3", "dshowdec_eac3",
     "filesrc location=%s ! matroskademux ! ac3parse ! dshowdec_eac3 ! audio/x-raw, layout=non-interleaved ! "
     "fakesink name=sink"},
};

// The buffers' samples, interleaved, as raw bytes, each buffer read by its own caps; the
// buffers' time stamps and sample counts, and the layout of the last.
struct DecodedSound {
  std::string bytes;
  std::vector<GstClockTime> times;
  std::vector<gsize> samples;
  GstAudioLayout layout = GST_AUDIO_LAYOUT_INTERLEAVED;
};

DecodedSound Interleaved(const dshowtest::DecodingRun& run) {
  DecodedSound sound;
  for (size_t i = 0; i < run.buffers.size(); ++i) {
    GstAudioInfo info;
    GstAudioBuffer buffer;
    if (!run.bufferCaps[i] || !gst_audio_info_from_caps(&info, run.bufferCaps[i]) ||
        !gst_audio_buffer_map(&buffer, &info, run.buffers[i], GST_MAP_READ)) {
      return {};
    }
    const gsize width = gsize(GST_AUDIO_INFO_BPS(&info));
    const gsize channels = gsize(GST_AUDIO_INFO_CHANNELS(&info));
    const bool planar = GST_AUDIO_INFO_LAYOUT(&info) == GST_AUDIO_LAYOUT_NON_INTERLEAVED;
    const gsize samples = buffer.n_samples;
    const gsize start = sound.bytes.size();
    sound.bytes.resize(start + samples * channels * width);
    for (gsize sample = 0; sample < samples; ++sample) {
      for (gsize channel = 0; channel < channels; ++channel) {
        const auto* from = planar ? static_cast<const char*>(buffer.planes[channel]) + sample * width
                                  : static_cast<const char*>(buffer.planes[0]) + (sample * channels + channel) * width;
        std::memcpy(&sound.bytes[start + (sample * channels + channel) * width], from, width);
      }
    }
    gst_audio_buffer_unmap(&buffer);
    sound.times.push_back(GST_BUFFER_PTS(run.buffers[i]));
    sound.samples.push_back(samples);
    sound.layout = GST_AUDIO_INFO_LAYOUT(&info);
  }
  return sound;
}

// The demuxers of the two may cut up to a codec frame's worth of sound at either end (the
// encoder's priming and padding that an edit list names, sound before the first picture of a
// transport stream), but what both hand on is the same, sample for sample.
constexpr size_t kFrameSamples = 2048;

struct Agreement {
  bool found = false;
  size_t oursAlone = 0;    // samples only ours has, at both ends
  size_t theirsAlone = 0;  // samples only the command line's has
};

// The shift within a frame's length at which ours and theirs agree over all they share, and
// what each has that the other does not.
Agreement Agree(const std::string& ours, const std::string& theirs, size_t sampleBytes) {
  const long oursCount = long(ours.size() / sampleBytes);
  const long theirsCount = long(theirs.size() / sampleBytes);
  for (long shift = -long(kFrameSamples); shift <= long(kFrameSamples); ++shift) {
    // Our sample i is their sample i + shift.
    const long first = std::max(0L, -shift);
    const long end = std::min(oursCount, theirsCount - shift);
    if (end - first < oursCount / 2) continue;
    if (std::memcmp(ours.data() + first * long(sampleBytes), theirs.data() + (first + shift) * long(sampleBytes),
                    size_t(end - first) * sampleBytes) != 0) {
      continue;
    }
    return {true, size_t(oursCount - (end - first)), size_t(theirsCount - (end - first))};
  }
  return {};
}

class SoundDecoder : public ::testing::TestWithParam<SoundCase> {
 protected:
  static void SetUpTestSuite() { dshow::FilterGraph graph; }  // starts GStreamer and our decoders
};

TEST_P(SoundDecoder, PicksItAndHandsOnTheCommandLinesSoundWithoutTheFrameworksFfmpeg) {
  const SoundCase& c = GetParam();
  const testsupport::TempDir folder;
  ASSERT_FALSE(folder.path().empty());
  std::string path = testsupport::Fixture(c.source);
  ASSERT_FALSE(path.empty());
  if (c.recode) {
    const std::string recoded = folder.path() + "recoded.mkv";
    std::string errors;
    ASSERT_TRUE(testsupport::RunFfmpeg({"-i", path, "-map", "0:a:0", "-c:a", c.recode, recoded}, &errors)) << errors;
    path = recoded;
  }
  dshowtest::DecodingOptions options;
  options.kind = "audio/";
  options.chain = c.planarChain;
  dshowtest::DecodingRun run;
  dshowtest::Decode(path, options, run);
  ASSERT_TRUE(run.reachedEnd) << run.error;

  EXPECT_NE(std::find(run.factories.begin(), run.factories.end(), c.decoder), run.factories.end())
      << ::testing::PrintToString(run.factories);
  // The framework's FFmpeg plugin is not needed, and so never loads.
  EXPECT_TRUE(std::none_of(run.factories.begin(), run.factories.end(),
                           [](const std::string& name) { return name.rfind("avdec_", 0) == 0; }))
      << ::testing::PrintToString(run.factories);
  GstAudioInfo info;
  ASSERT_TRUE(run.caps && gst_audio_info_from_caps(&info, run.caps));
  const DecodedSound sound = Interleaved(run);
  EXPECT_EQ(sound.layout, c.planarChain ? GST_AUDIO_LAYOUT_NON_INTERLEAVED : GST_AUDIO_LAYOUT_INTERLEAVED);
  // The codec's own sample format, which the command line writes as it is.
  const GstAudioFormat format = GST_AUDIO_INFO_FORMAT(&info);
  ASSERT_TRUE(format == GST_AUDIO_FORMAT_F32LE || format == GST_AUDIO_FORMAT_S16LE) << gst_audio_format_to_string(format);
  const auto decoded = testsupport::RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:a:0", "-f",
                                                format == GST_AUDIO_FORMAT_F32LE ? "f32le" : "s16le", "-"});
  ASSERT_EQ(decoded.exitCode, 0) << decoded.errors;
  const size_t sampleBytes = size_t(GST_AUDIO_INFO_BPF(&info));
  const Agreement agreement = Agree(sound.bytes, decoded.output, sampleBytes);
  ASSERT_TRUE(agreement.found) << "no run of samples in common";
  EXPECT_LT(agreement.oursAlone, kFrameSamples);
  EXPECT_LT(agreement.theirsAlone, kFrameSamples);
  // Each buffer starts where the samples before it end, whatever the container's stamps rounded.
  // The first may have been cut at the segment's start, which the framework rounds to a sample.
  const auto timeOf = [&](gsize samples) { return gst_util_uint64_scale(samples, GST_SECOND, guint64(info.rate)); };
  ASSERT_GT(sound.times.size(), 1u);
  const auto near = [](GstClockTime a, GstClockTime b, GstClockTime most) { return std::max(a, b) - std::min(a, b) <= most; };
  EXPECT_TRUE(near(sound.times[0] + timeOf(sound.samples[0]), sound.times[1], timeOf(1)));
  gsize before = 0;
  for (size_t i = 1; i < sound.times.size(); ++i) {
    EXPECT_TRUE(near(sound.times[i], sound.times[1] + timeOf(before), 1)) << "buffer " << i;
    before += sound.samples[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundDecoder, ::testing::ValuesIn(kSoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
