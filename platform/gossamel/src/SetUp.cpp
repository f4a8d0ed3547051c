// Turns the stored set-up into one encode's plan: system profile first, then defaults and clamps.
#include "SetUp.h"

#include <algorithm>
#include <climits>
#include <cmath>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include "Catalogue.h"
#include "framelayout/FrameLayout.h"
#include "win32/Log.h"

namespace gossamel {
namespace {

// Turns a SetUp into the Plan for one file, or logs why it cannot be encoded. MakePlan works on a
// copy with any system profile applied, then PlanVideo and PlanAudio each fill their half of the
// plan if the input has that stream. The small functions at the end do the arithmetic for
// quantisers, buffer sizes, key frames and byte counts, and keep their results in range for any
// input.
constexpr platform::Logger kSetUpLog("gossamel");
constexpr double kMinFrameRate = 1.0;
constexpr double kMaxFrameRate = 120.0;
constexpr int kFallbackBitrate = 768000;
constexpr int kMaxInputChannels = 8;

// 641 becomes 640, and 1 or 0 becomes 2, so the result is never zero.
int EvenDown(int value) { return std::max(2, value / 2 * 2); }

bool PlanVideo(const SetUp& s, Plan& plan) {
  if (s.inputFormat != framelayout::kIYUV && s.inputFormat != framelayout::kYV12) {
    kSetUpLog.printf("frame format %d is not taken: frames must be planar 4:2:0 (5 IYUV or 4 YV12)", s.inputFormat);
    return false;
  }
  if (s.inputWidth < 1 || s.inputHeight < 1) {
    kSetUpLog.printf("input frame size %d x %d is not usable", s.inputWidth, s.inputHeight);
    return false;
  }
  plan.inputWidth = s.inputWidth;
  plan.inputHeight = s.inputHeight;
  // Both accepted layouts are planar 4:2:0 and differ in the order of the chroma planes. The plan
  // does not record which one it was; BeginEncoding passes the input format to the writer
  // separately.
  plan.inputPixelFormat = AV_PIX_FMT_YUV420P;

  int width = s.width;
  int height = s.height;
  double frameRate = s.frameRate;
  int bitrate = s.videoBitrate;
  const RateMode mode = s.useVbr ? s.vbrMode : RateMode::kConstant;
  if (s.videoUncompressed) {
    const UncompressedFormatEntry& format = UncompressedFormats()[std::size_t(s.uncompressedFormat)];
    plan.videoEncoder = "rawvideo";
    plan.videoTag = format.fourcc;
    plan.outputPixelFormat = format.pixelFormat;
  } else {
    const VideoCodecEntry& entry = VideoCodecs()[std::size_t(s.videoCodec)];
    if (!entry.substitution.empty()) kSetUpLog(entry.substitution);
    plan.videoEncoder = std::string(entry.encoder);
    plan.outputPixelFormat = AV_PIX_FMT_YUV420P;
  }

  // Each side falls back by itself, with no regard to aspect ratio: a width of 320 alone with a
  // 640 x 480 input gives 320 x 480.
  if (width <= 0) width = s.inputWidth;
  if (height <= 0) height = s.inputHeight;
  plan.width = EvenDown(width);
  plan.height = EvenDown(height);
  if (plan.width != width || plan.height != height)
    kSetUpLog.printf("frame size %d x %d rounded to %d x %d: the codecs take even sizes", width, height, plan.width,
                plan.height);

  if (frameRate <= 0) frameRate = s.inputFrameRate;
  // Written as !(rate > 0) so that NaN is caught too; the clamp below needs a real number.
  if (!(frameRate > 0) || !std::isfinite(frameRate)) {
    kSetUpLog("no usable frame rate given: writing 25 frames per second");
    frameRate = 25.0;
  }
  const double clamped = std::clamp(frameRate, kMinFrameRate, kMaxFrameRate);
  if (clamped != frameRate) kSetUpLog.printf("frame rate %.3f clamped to %.3f", frameRate, clamped);
  plan.frameRate = clamped;

  if (s.secondsPerKeyframe < 1) kSetUpLog.printf("key frame every %d s is not possible: at least every frame", s.secondsPerKeyframe);
  plan.keyframeInterval = KeyframeInterval(s.secondsPerKeyframe, plan.frameRate);

  // Quality mode is steered by the quantiser, so a missing bit rate is accepted there.
  if (mode != RateMode::kQuality && bitrate <= 0) {
    kSetUpLog.printf("video bit rate %d is not usable: writing %d", bitrate, kFallbackBitrate);
    bitrate = kFallbackBitrate;
  }
  plan.rateMode = mode;
  plan.bitrate = std::max(bitrate, 0);
  switch (mode) {
    case RateMode::kConstant:
      plan.minQuantiser = MinQuantiserForQuality(s.videoQuality);
      // With a window the peak equals the average rate: 768000 bit/s over 5000 ms gives a buffer
      // of 3840000 bits. A window of 0 leaves both limits at 0, meaning none.
      if (s.videoBufferWindow > 0) {
        plan.maxBitrate = plan.bitrate;
        plan.bufferBits = BufferBits(plan.bitrate, s.videoBufferWindow);
      }
      break;
    case RateMode::kQuality:
      if (s.vbrQuality < 1 || s.vbrQuality > 100) kSetUpLog.printf("VBR quality %d clamped to 1..100", s.vbrQuality);
      plan.quantiser = QuantiserForQuality(s.vbrQuality);
      break;
    case RateMode::kAverage:
      break;
    case RateMode::kPeakConstrained:
      // A peak below the average is raised to it, so an unset peak of 0 with a rate of 768000
      // gives 768000.
      plan.maxBitrate = std::max<int64_t>(s.vbrMaxBitrate, plan.bitrate);
      if (s.vbrMaxBitrate < plan.bitrate)
        kSetUpLog.printf("peak bit rate %d is below the average: using %lld", s.vbrMaxBitrate,
                    static_cast<long long>(plan.maxBitrate));
      plan.bufferBits = BufferBits(plan.maxBitrate, s.vbrMaxBuffer > 0 ? s.vbrMaxBuffer : s.videoBufferWindow);
      break;
  }
  return true;
}

bool PlanAudio(const SetUp& s, Plan& plan) {
  if (s.inputSampleRate < 1 || s.inputChannels < 1 || s.inputChannels > kMaxInputChannels) {
    kSetUpLog.printf("input audio of %d Hz with %d channels is not usable", s.inputSampleRate, s.inputChannels);
    return false;
  }
  plan.inputSampleRate = s.inputSampleRate;
  plan.inputChannels = s.inputChannels;
  if (s.audioUncompressed) {
    plan.audioEncoder = "pcm_s16le";
    plan.sampleRate = s.inputSampleRate;
    // PCM output is at most stereo, so 6 input channels are planned as 2.
    plan.channels = std::min(s.inputChannels, 2);
    // Widened before multiplying so that high rates cannot overflow an int; 44100 Hz in stereo
    // gives 1411200 bit/s.
    plan.audioBitrate = int64_t(plan.sampleRate) * plan.channels * 16;
    return true;
  }
  const AudioCodecEntry& codec = AudioCodecs()[std::size_t(s.audioCodec)];
  int format = s.audioFormat;
  if (format < 0) format = FindAudioFormat("64 kbps, 44 kHz, stereo CBR");
  const AudioFormatEntry& entry = codec.formats[std::size_t(format)];
  plan.audioEncoder = std::string(codec.encoder);
  plan.sampleRate = entry.sampleRate;
  plan.channels = entry.channels;
  plan.audioBitrate = entry.bitrate;
  return true;
}

}  // namespace

// Replaces only the fields below: the uncompressed switches, buffer windows and key frame spacing
// remain the caller's. The profile's audio format is an index into codec 0, so the two are set
// together.
SetUp WithSystemProfile(const SetUp& setUp) {
  SetUp s = setUp;
  if (!s.useSystemProfile) return s;
  const SystemProfileEntry& profile = SystemProfiles()[std::size_t(s.systemProfile)];
  s.videoCodec = profile.videoCodec;
  s.videoBitrate = profile.videoBitrate;
  s.width = profile.width;
  s.height = profile.height;
  s.frameRate = profile.frameRate;
  s.audioCodec = 0;
  s.audioFormat = profile.audioFormat;
  s.useVbr = false;
  return s;
}

bool MakePlan(const SetUp& caller, Plan& plan) {
  // Nothing from an earlier plan survives. After a failure the plan may be partly filled and must
  // not be used.
  plan = Plan{};
  const SetUp setUp = WithSystemProfile(caller);
  if (!setUp.hasVideo && !setUp.hasAudio) {
    kSetUpLog("nothing to encode: the input has neither video nor audio");
    return false;
  }
  if (setUp.destination.empty()) {
    kSetUpLog("no destination file was set up");
    return false;
  }
  plan.video = setUp.hasVideo;
  plan.audio = setUp.hasAudio;
  if (plan.video && !PlanVideo(setUp, plan)) return false;
  if (plan.audio && !PlanAudio(setUp, plan)) return false;
  plan.language = std::string(Languages()[std::size_t(setUp.language)].code);
  plan.destination = setUp.destination;
  plan.tags = setUp.tags;
  return true;
}

// Integer division drops the fraction before the subtraction: quality 90 gives 89 * 29 / 99 = 26,
// so quantiser 5.
int QuantiserForQuality(int quality) {
  const int q = std::clamp(quality, 1, 100);
  return 31 - (q - 1) * 29 / 99;
}

// Quality 75 gives 25 * 6 / 100 = 1, so the floor is 3.
int MinQuantiserForQuality(int quality) {
  const int q = std::clamp(quality, 0, 100);
  return 2 + (100 - q) * 6 / 100;
}

int64_t BufferBits(int64_t bitsPerSecond, int64_t milliseconds) {
  if (bitsPerSecond <= 0 || milliseconds <= 0) return 0;
  // A 64-bit integer product could overflow for extreme inputs, so the sum is done in floating
  // point and compared with the limit before the cast back.
  const long double bits = static_cast<long double>(bitsPerSecond) * milliseconds / 1000;
  return bits >= INT32_MAX ? INT32_MAX : static_cast<int64_t>(bits);
}

int KeyframeInterval(int seconds, double frameRate) {
  if (seconds < 1 || !(frameRate > 0)) return 1;
  // 8 s at 29.97 gives 239.76, so 240 frames; 8 s at 120 gives 960, cut to 600. The clamp comes
  // before the cast because a huge double does not fit an int.
  const double frames = std::round(double(seconds) * frameRate);
  return int(std::clamp(frames, 1.0, 600.0));
}

// A negative count reads as 0, and a file of 5 GiB reads as 4294967295 where a plain cast would
// wrap round to 1 GiB.
uint32_t SaturateToUint32(int64_t bytes) {
  if (bytes <= 0) return 0;
  return bytes >= int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(bytes);
}

}  // namespace gossamel
