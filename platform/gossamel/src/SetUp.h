// What callers set between encodes, and the rules that turn it into one encode's plan.
#pragma once

#include <cstdint>
#include <string>

namespace gossamel {

enum class RateMode : int { kConstant = 0, kQuality = 1, kAverage = 2, kPeakConstrained = 3 };

struct Tags {
  std::string title, author, copyright, comment, rating;  // the file's content description
  std::string album, year, genre;                         // further tags
};

// Everything the setters store; a fresh value holds the defaults.
struct SetUp {
  int language = 0;
  bool smpteStream = false;

  int audioCodec = 0;
  int audioFormat = -1;  // -1: the default format "64 kbps, 44 kHz, stereo CBR"
  bool audioUncompressed = false;
  int audioBufferWindow = 3000;  // ms; the audio codec writes fixed-size blocks, so any window holds

  int videoCodec = 1;  // Windows Media Video 8
  bool videoUncompressed = false;
  int uncompressedFormat = 0;
  bool useVbr = false;
  RateMode vbrMode = RateMode::kQuality;  // used when useVbr is set
  int videoBufferWindow = 5000;           // ms
  int videoBitrate = 768000;
  int videoQuality = 100;
  int vbrMaxBitrate = 0;
  int vbrMaxBuffer = 0;  // ms
  int vbrQuality = 90;
  int width = 0;  // 0: the input's
  int height = 0;
  double frameRate = 0;  // 0: the input's
  int secondsPerKeyframe = 8;

  bool useSystemProfile = false;
  int systemProfile = 0;

  bool hasVideo = false;
  bool hasAudio = false;
  int inputWidth = 0;
  int inputHeight = 0;
  double inputFrameRate = 0;
  int inputFormat = 5;
  int inputSampleRate = 0;
  int inputChannels = 0;

  std::string destination;
  Tags tags;
};

// One encode's plan: the set-up with the system profile applied, defaults filled in and values
// clamped to what the encoders take. Every substitution and clamp is logged once.
struct Plan {
  bool video = false;
  bool audio = false;

  // video
  std::string videoEncoder;  // "wmv1", "wmv2" or "rawvideo"
  unsigned int videoTag = 0; // fourcc for uncompressed video
  int outputPixelFormat = 0; // AVPixelFormat
  int inputPixelFormat = 0;
  int inputWidth = 0, inputHeight = 0;
  int width = 0, height = 0;
  double frameRate = 0;
  RateMode rateMode = RateMode::kConstant;
  int64_t bitrate = 0;
  int64_t maxBitrate = 0;   // 0: no peak
  int64_t bufferBits = 0;   // 0: no buffer constraint
  int quantiser = 0;        // fixed quantiser with RateMode::kQuality
  int minQuantiser = 2;
  int keyframeInterval = 1; // frames

  // audio
  std::string audioEncoder;  // "wmav2" or "pcm_s16le"
  int inputSampleRate = 0, inputChannels = 0;
  int sampleRate = 0, channels = 0;
  int64_t audioBitrate = 0;

  std::string language;
  std::string destination;
  Tags tags;
};

// The set-up with the chosen system profile's codec, bit rate, size, frame rate and audio format
// in place of the caller's (constant bit rate); unchanged without one.
SetUp WithSystemProfile(const SetUp& setUp);

// Builds the plan; false (with a log line saying why) when the set-up cannot be encoded.
bool MakePlan(const SetUp& setUp, Plan& plan);

// Quality 1 (worst) .. 100 (best) to the quantiser 31 .. 2 of the video codecs; out of range clamps.
int QuantiserForQuality(int quality);
// Quality 0 .. 100 to the finest quantiser constant-rate frames may use: 2 at 100, 8 at 0.
int MinQuantiserForQuality(int quality);
// Bits that a buffer of the given window holds at the given rate, saturated at INT32_MAX.
int64_t BufferBits(int64_t bitsPerSecond, int64_t milliseconds);
// Frames between key frames: seconds x rate rounded, at least 1, at most 600.
int KeyframeInterval(int seconds, double frameRate);
// A byte count as the 32-bit result callers read.
uint32_t SaturateToUint32(int64_t bytes);

}  // namespace gossamel
