// The codec tables: adding a codec is adding a row.
#include "encode/CodecTable.h"

#include <cstdlib>

extern "C" {
#include <libavutil/avutil.h>
}

namespace brisklet::encode {
namespace {

// Serves the codec, container and size tables below as constant data: the finders scan them row by
// row and return a pointer into the table or null, and the three accessors expose whole tables as
// spans. Nothing is built or changed at run time, so the results stay valid for the whole program,
// need no lock and are not freed. An audio row also carries a function that turns a sample rate
// into the bitrates allowed there. NearestOf reduces a list of legal values to the one closest to
// a wish.
constexpr int kMp2Mpeg1Bitrates[] = {32000,  48000,  56000,  64000,  80000,  96000,  112000,
                                     128000, 160000, 192000, 224000, 256000, 320000, 384000};
constexpr int kMp2Mpeg2Bitrates[] = {8000,  16000, 24000,  32000,  40000,  48000,  56000,
                                     64000, 80000, 96000, 112000, 128000, 144000, 160000};
constexpr int kAc3Bitrates[] = {32000,  40000,  48000,  56000,  64000,  80000,  96000,  112000, 128000, 160000,
                                192000, 224000, 256000, 320000, 384000, 448000, 512000, 576000, 640000};
constexpr int kAmrNbBitrates[] = {4750, 5150, 5900, 6700, 7400, 7950, 10200, 12200};
constexpr int kAmrWbBitrates[] = {6600, 8850, 12650, 14250, 15850, 18250, 19850, 23050, 23850};

// The empty span stands for no restriction, unlike the null function pointer of the PCM rows. A
// caller has to test for it before NearestOf, which reads the first element.
std::span<const int> AnyBitrate(int) { return {}; }
// MPEG-2's low sample rates have their own bitrate table.
std::span<const int> Mp2Bitrates(int sampleRate) {
  // 32000 Hz itself belongs to the higher table: 24000 Hz tops out at 160000 bits per second,
  // 32000 and 44100 Hz at 384000.
  if (sampleRate < 32000) return kMp2Mpeg2Bitrates;
  return kMp2Mpeg1Bitrates;
}
std::span<const int> Ac3Bitrates(int) { return kAc3Bitrates; }
std::span<const int> AmrNbBitrates(int) { return kAmrNbBitrates; }
std::span<const int> AmrWbBitrates(int) { return kAmrWbBitrates; }

// Rows are filled by position and the first match wins, so names must stay unique and a new field
// belongs at the end of the struct. A row without the last value gets false for
// stuffsToMinimumRate.
constexpr VideoCodecDescriptor kVideoCodecs[] = {
    {"mpeg4", "mpeg4", AV_PIX_FMT_YUV420P, SizeRule::ChromaGrid, nullptr, true},
    {"xvid", "libxvid", AV_PIX_FMT_YUV420P, SizeRule::ChromaGrid, nullptr},
    {"msmpeg4v1", "msmpeg4v2", AV_PIX_FMT_YUV420P, SizeRule::ChromaGrid,
     "MS-MPEG4 version 1 has no encoder: writing MS-MPEG4 version 2", true},
    {"msmpeg4v2", "msmpeg4v2", AV_PIX_FMT_YUV420P, SizeRule::ChromaGrid, nullptr, true},
    {"msmpeg4", "msmpeg4", AV_PIX_FMT_YUV420P, SizeRule::ChromaGrid, nullptr, true},
    {"mjpeg", "mjpeg", AV_PIX_FMT_YUVJ420P, SizeRule::ChromaGrid, nullptr, true},
    {"h264", "libx264", AV_PIX_FMT_YUV420P, SizeRule::ChromaGrid, nullptr},
    {"zlib", "zlib", AV_PIX_FMT_BGR24, SizeRule::ChromaGrid, nullptr},
    {"rawvideo", "rawvideo", AV_PIX_FMT_BGR24, SizeRule::ChromaGrid, nullptr},
    {"mpeg1video", "mpeg1video", AV_PIX_FMT_YUV420P, SizeRule::ChromaGrid, nullptr, true},
    {"mpeg2video", "mpeg2video", AV_PIX_FMT_YUV420P, SizeRule::ChromaGrid, nullptr, true},
    {"h263", "h263", AV_PIX_FMT_YUV420P, SizeRule::H263Sizes, nullptr, true},
    {"svq1", "svq1", AV_PIX_FMT_YUV410P, SizeRule::ChromaGrid, nullptr},
    {"flv", "flv", AV_PIX_FMT_YUV420P, SizeRule::ChromaGrid, nullptr, true},
};

constexpr int kAmrNbRates[] = {8000};
constexpr int kAmrWbRates[] = {16000};

constexpr AudioCodecDescriptor kAudioCodecs[] = {
    {"mp3", "libmp3lame", AnyBitrate},
    {"pcm_s16le", "pcm_s16le", nullptr},
    {"adpcm_ms", "adpcm_ms", nullptr},
    {"pcm_alaw", "pcm_alaw", nullptr},
    {"pcm_mulaw", "pcm_mulaw", nullptr},
    {"ac3", "ac3", Ac3Bitrates},
    {"mp2", "mp2", Mp2Bitrates},
    {"vorbis", "libvorbis", AnyBitrate, {}, 0, 3 * 10 * FF_QP2LAMBDA},  // quality 3 of 10
    {"aac", "aac", AnyBitrate},
    {"amr_nb", "libopencore_amrnb", AmrNbBitrates, kAmrNbRates, 1},
    {"amr_wb", "libvo_amrwbenc", AmrWbBitrates, kAmrWbRates, 1},
};

constexpr int kLpcmRates[] = {48000, 96000, 44100, 32000};
constexpr int kFlvMp3Rates[] = {44100, 22050, 11025};

// Rows match on the profile's codec name, not on the encoder. The flv row has a null encoder, so
// it only narrows the rates; the dvd row has an empty rate list, so it only swaps the encoder.
constexpr ContainerAudioRule kContainerAudioRules[] = {
    {"mpeg", "pcm_s16le", "pcm_s16be", kLpcmRates, "16-bit PCM in an MPEG program stream is written big-endian"},
    {"dvd", "pcm_s16le", "pcm_dvd", {}, "16-bit PCM on a DVD stream is written as DVD PCM"},
    {"flv", "mp3", nullptr, kFlvMp3Rates, nullptr},
};

// AVI keeps no presentation times: B-frames there shift the audio and trip players.
constexpr std::string_view kMuxersWithoutReordering[] = {"avi"};

constexpr PictureSize kH263Sizes[] = {{128, 96}, {176, 144}, {352, 288}, {704, 576}, {1408, 1152}};

}  // namespace

const VideoCodecDescriptor* FindVideoCodec(std::string_view name) {
  for (const VideoCodecDescriptor& codec : kVideoCodecs)
    if (codec.name == name) return &codec;
  return nullptr;
}

const AudioCodecDescriptor* FindAudioCodec(std::string_view name) {
  for (const AudioCodecDescriptor& codec : kAudioCodecs)
    if (codec.name == name) return &codec;
  return nullptr;
}

// Both names must match exactly; null means that the container takes the codec as its own row
// describes it.
const ContainerAudioRule* FindContainerAudioRule(std::string_view muxer, std::string_view codec) {
  for (const ContainerAudioRule& rule : kContainerAudioRules)
    if (rule.muxer == muxer && rule.codec == codec) return &rule;
  return nullptr;
}

bool ContainerStoresReorderedFrames(std::string_view muxer) {
  for (std::string_view each : kMuxersWithoutReordering)
    if (each == muxer) return false;
  // A muxer that is not listed counts as able to reorder, so a container that cannot must be added
  // to the list.
  return true;
}

std::span<const VideoCodecDescriptor> VideoCodecs() { return kVideoCodecs; }
std::span<const AudioCodecDescriptor> AudioCodecs() { return kAudioCodecs; }
std::span<const PictureSize> H263Sizes() { return kH263Sizes; }

int NearestOf(std::span<const int> values, int wanted) {
  int best = values.front();
  for (int value : values) {
    // The order of the list does not matter. For AC-3 and a wish of 100000, 96000 is 4000 away and
    // 112000 is 12000 away, so 96000 wins; a wish of 88000 is 8000 from both 80000 and 96000 and
    // gets 96000.
    const long distance = std::labs(long(value) - wanted);
    const long bestDistance = std::labs(long(best) - wanted);
    if (distance < bestDistance || (distance == bestDistance && value > best)) best = value;
  }
  return best;
}

}  // namespace brisklet::encode
