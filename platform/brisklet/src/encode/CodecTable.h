// The codec and container names that profiles use, mapped to FFmpeg's encoders: one descriptor
// per name, with the substitution, legal values and container rules that go with it.
#pragma once

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <span>
#include <string_view>

namespace brisklet::encode {

enum class SizeRule {
  ChromaGrid,  // width and height rounded down to the pixel format's chroma grid
  H263Sizes,   // the nearest of the five picture sizes that H.263 allows
};

struct VideoCodecDescriptor {
  std::string_view name;     // as the profile passes it
  const char* encoder;       // FFmpeg's encoder
  AVPixelFormat pixelFormat; // what the encoder is fed
  SizeRule sizeRule;
  const char* substitution;  // why the encoder is not the named codec; null when it is
  // Pads frames with stuffing to hold a minimum rate, within the packet it allots to a frame:
  // the minimum rate must stay low enough for that.
  bool stuffsToMinimumRate = false;
};

struct AudioCodecDescriptor {
  std::string_view name;
  const char* encoder;
  // The bitrates the encoder takes at a sample rate; empty: any. Null for codecs without a bitrate.
  std::span<const int> (*legalBitrates)(int sampleRate);
  // Limits the encoder takes but does not declare to FFmpeg: sample rates (empty: any) and
  // channels (0: any).
  std::span<const int> sampleRates = {};
  int channels = 0;
  // For encoders whose bitrate ranges are their own secret: the quality (FFmpeg's global quality
  // scale) they fall back to when they refuse the bitrate; 0: no fallback.
  int defaultQuality = 0;
};

// How a container takes an audio codec: another encoder, or only some sample rates.
struct ContainerAudioRule {
  std::string_view muxer;
  std::string_view codec;          // the profile's codec name
  const char* encoder;             // replacement encoder; null keeps the codec's own
  std::span<const int> sampleRates;  // empty: what the encoder takes
  const char* note;                // logged when the rule changes the encoder
};

struct PictureSize {
  int width;
  int height;
};

const VideoCodecDescriptor* FindVideoCodec(std::string_view name);
const AudioCodecDescriptor* FindAudioCodec(std::string_view name);
const ContainerAudioRule* FindContainerAudioRule(std::string_view muxer, std::string_view codec);

// False for containers that cannot store frames out of presentation order (no B-frames there).
bool ContainerStoresReorderedFrames(std::string_view muxer);

std::span<const VideoCodecDescriptor> VideoCodecs();
std::span<const AudioCodecDescriptor> AudioCodecs();
std::span<const PictureSize> H263Sizes();

// Nearest value of a non-empty list; a tie goes to the larger value.
int NearestOf(std::span<const int> values, int wanted);

}  // namespace brisklet::encode
