// Resolving a job's objects into what it encodes.
#include "EncodePlan.h"

#include <bit>

#include "Plugins.h"
#include "framelayout/FrameLayout.h"
#include "win32/Log.h"

namespace realsdk::standin {
namespace {

// Checks the objects of a job and copies what they say into an EncodePlan. BuildEncodePlan settles
// the destination and the modes, lets PlanVideo and PlanAudio fill in the enabled streams from the
// first audience, and then adds prefilters and metadata. The first problem found goes through
// Refuse and ends the work, leaving the plan partly filled, so it is usable only after kOk.
constexpr platform::Logger kEncodePlanLog("realsdk");

// Maps the SDK's pixel format to the frame layout library's; 0 stands for an unknown format, and
// VideoFrameBytes tests for it.
int BriskletFormat(std::uint32_t pixelFormat) {
  switch (pixelFormat) {
    case kPixelYuy2: return framelayout::kYUY2;
    case kPixelRgb24: return framelayout::kRGB24;
    case kPixelRgb32: return framelayout::kRGB32;
    case kPixelYv12: return framelayout::kYV12;
    case kPixelI420: return framelayout::kIYUV;
    default: return 0;
  }
}

// A stream's own value when it has a positive one, else the audience's.
std::int64_t StreamOrAudience(const PropertyStore& stream, const PropertyStore& audience, const char* name) {
  // Missing, zero and negative values all count as not set: a stream with 0 under an audience with
  // 350000 gives 350000. If neither has a value the result is 0.
  const std::int64_t own = stream.integerValue(name).value_or(0);
  return own > 0 ? own : audience.integerValue(name).value_or(0);
}

// Returns the failure code itself, so that a check can store its reason and leave in one
// statement; a null error is accepted.
Result Refuse(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return kInvalidArgument;
}

Result PlanVideo(InputPlugin& input, const Audience& audience, VideoPlan* video, std::string* error) {
  const VideoFormatState format = input.videoPin().format();
  // The later steps divide up the size and copy the rate without looking again, so incomplete
  // formats have to stop here.
  if (format.width == 0 || !format.pixelFormat || format.frameRate <= 0)
    return Refuse(error, "the video pin's format is incomplete (size, pixel format and frame rate are needed)");
  // This reference keeps the bag alive while settings below points into it.
  Ref<PropertyBag> stream = audience.streamOfType("videoStream");
  if (!stream) return Refuse(error, "the audience has no video stream");
  const PropertyStore& settings = stream->properties();
  const PropertyStore& rates = audience.properties();

  video->inputWidth = int(format.width);
  video->inputHeight = int(format.height);
  video->pixelFormat = *format.pixelFormat;
  video->inputFrameRate = format.frameRate;
  // Integer division drops the remainder, so 322x242 is written as 320x240. The input size is kept
  // as well, because incoming frames still have it.
  video->width = video->inputWidth / 4 * 4;
  video->height = video->inputHeight / 4 * 4;
  if (video->width != video->inputWidth || video->height != video->inputHeight)
    kEncodePlanLog.printf("video of %dx%d is written at %dx%d: RealVideo needs sizes in multiples of 4", video->inputWidth,
                video->inputHeight, video->width, video->height);

  video->codecName = settings.stringValue("codecName").value_or("");
  // The three names lead to the same written codec; the name only has to be a known one and is
  // kept in the plan as asked.
  if (video->codecName != "rv8" && video->codecName != "rv9" && video->codecName != "rv10")
    return Refuse(error, "unknown video codec \"" + video->codecName + "\"");
  kEncodePlanLog.printf("video codec %s is written as RealVideo G2 (rv20)", video->codecName.c_str());

  // A stream without an encoding type is treated as constant bit rate, but a type that is present
  // must match one of the three names exactly.
  const std::string type = settings.stringValue("encodingType").value_or("cbr");
  if (type == "cbr") {
    video->rateMode = RateMode::kConstant;
  } else if (type == "vbrBitrate") {
    video->rateMode = RateMode::kVariableBitrate;
  } else if (type == "vbrQuality") {
    video->rateMode = RateMode::kVariableQuality;
  } else {
    return Refuse(error, "unknown encoding type \"" + type + "\"");
  }
  video->bitrate = StreamOrAudience(settings, rates, "avgBitrate");
  video->maxBitrate = StreamOrAudience(settings, rates, "maxBitrate");
  video->quality = int(StreamOrAudience(settings, rates, "quality"));
  // Both bit rate modes need a positive average rate. Quality mode may go without one, and only
  // there is the quality range enforced.
  if (video->rateMode != RateMode::kVariableQuality && video->bitrate <= 0)
    return Refuse(error, "no video bit rate: neither the stream nor the audience has \"avgBitrate\"");
  if (video->rateMode == RateMode::kVariableQuality && (video->quality < 0 || video->quality > 100))
    return Refuse(error, "video quality " + std::to_string(video->quality) + " is outside 0 to 100");

  video->frameRate = format.frameRate;
  const double maxFrameRate = settings.doubleValue("maxFrameRate").value_or(0);
  // The maximum can only lower the rate: 30 input frames per second with a maximum of 15 give 15,
  // with a maximum of 60 they stay 30.
  if (maxFrameRate > 0 && maxFrameRate < video->frameRate) {
    kEncodePlanLog.printf("frame rate %g capped at the stream's maximum %g", video->frameRate, maxFrameRate);
    video->frameRate = maxFrameRate;
  }
  const double keyFrames = settings.doubleValue("maxKeyFrameInterval").value_or(0);
  // Without a positive interval, the plan's default of 10 seconds stands.
  if (keyFrames > 0) video->keyFrameSeconds = keyFrames;
  const std::string complexity = settings.stringValue("encodingComplexity").value_or("high");
  // Anything other than "low" or "medium", including an unknown word, ends up as 2.
  video->complexity = complexity == "low" ? 0 : complexity == "medium" ? 1 : 2;
  return kOk;
}

Result PlanAudio(InputPlugin& input, const Audience& audience, AudioPlan* audio, std::string* error) {
  const AudioFormatState format = input.audioPin().format();
  if (format.sampleRate == 0 || format.sampleFormat == 0 || format.channelMask == 0)
    return Refuse(error, "the audio pin's format is incomplete (rate, sample format and channel layout are needed)");
  Ref<PropertyBag> stream = audience.streamOfType("audioStream");
  if (!stream) return Refuse(error, "the audience has no audio stream");
  const std::string codecName = stream->properties().stringValue("codecName").value_or("");
  const auto flavor = stream->properties().integerValue("codecFlavor").value_or(-1);
  // A missing flavor reads as -1 and is caught before the cast, which would otherwise turn it into
  // a huge unsigned number and look that up.
  audio->codec = flavor < 0 ? nullptr : FindAudioCodec(codecName, std::uint32_t(flavor));
  if (!audio->codec)
    return Refuse(error, "unknown audio codec \"" + codecName + "\" flavor " + std::to_string(flavor));
  audio->inputRate = int(format.sampleRate);
  audio->channelMask = format.channelMask;
  // Each speaker position is one bit of the mask, so the set bits give the channel count: 0x3 is 2
  // channels, 0x3F is 6.
  audio->inputChannels = std::popcount(format.channelMask);
  return kOk;
}

}  // namespace

std::size_t VideoFrameBytes(std::uint32_t pixelFormat, int width, int height) {
  const int format = BriskletFormat(pixelFormat);
  return format ? framelayout::FrameBytes(format, width, height) : 0;
}

Result BuildEncodePlan(InputPlugin& input, OutputProfile* output, MediaProfile& media, const PropertyStore& metadata,
                       const PropertyStore& jobProperties, EncodePlan* plan, std::string* error) {
  const bool hasAudio = input.audioPin().enabled();
  const bool hasVideo = input.videoPin().enabled();
  if (!hasAudio && !hasVideo) return Refuse(error, "the input has neither an audio nor a video pin enabled");
  if (!output) return Refuse(error, "the job has no output profile");
  // The first destination with a non-empty filename wins, and the temporary folder is taken from
  // that same destination; later ones are not looked at.
  for (const Ref<Destination>& destination : output->destinations()) {
    const std::string filename = destination->properties().stringValue("filename").value_or("");
    if (filename.empty()) continue;
    plan->filename = filename;
    plan->tempDir = destination->properties().stringValue("tempDir").value_or("");
    break;
  }
  if (plan->filename.empty()) return Refuse(error, "no file destination with a \"filename\"");

  // The modes are only checked against the known names; neither is stored in the plan. A profile
  // without settings skips the check.
  if (Ref<PropertyBag> settings = media.settings()) {
    const std::string videoMode = settings->properties().stringValue("videoMode").value_or("normal");
    const std::string audioMode = settings->properties().stringValue("audioMode").value_or("music");
    if (videoMode != "normal" && videoMode != "smooth" && videoMode != "sharp")
      return Refuse(error, "unknown video mode \"" + videoMode + "\"");
    if (audioMode != "music" && audioMode != "voice")
      return Refuse(error, "unknown audio mode \"" + audioMode + "\"");
  }
  // The local vector holds references to the audiences, which keeps the one picked below alive
  // until the plan is complete.
  const std::vector<Ref<Audience>> audiences = media.audiences();
  if (audiences.empty()) return Refuse(error, "the media profile has no audience");
  const Audience& audience = *audiences.front().get();
  plan->audienceName = audience.properties().stringValue("name").value_or("");
  if (audiences.size() > 1)
    kEncodePlanLog.printf("%zu audiences asked: the file is written for the first, \"%s\"", audiences.size(),
                plan->audienceName.c_str());

  if (hasVideo) {
    // Whether this optional is filled is what later tells the engine that the job has a video
    // stream; the same goes for audio below.
    plan->video.emplace();
    if (Result r = PlanVideo(input, audience, &*plan->video, error); Failed(r)) return r;
  }
  if (hasAudio) {
    plan->audio.emplace();
    if (Result r = PlanAudio(input, audience, &*plan->audio, error); Failed(r)) return r;
  }
  // This has to follow PlanAudio, because the gain is written into the audio plan and is ignored
  // when there is none. With several gain prefilters the last one replaces the others; they do not
  // add up.
  for (const Ref<Prefilter>& prefilter : input.prefilters()) {
    const PropertyStore& properties = prefilter->properties();
    const std::string type = properties.stringValue("pluginType").value_or("");
    if (type == "audioGainPrefilter") {
      if (plan->audio) plan->audio->gainDb = properties.doubleValue("gain").value_or(0);
    } else {
      kEncodePlanLog.printf("%s (level \"%s\") accepted and not applied", type.c_str(),
                  properties.stringValue("level").value_or("").c_str());
    }
  }

  // Any non-zero value turns the second pass on.
  plan->twoPass = jobProperties.integerValue("enableTwoPass").value_or(0) != 0;
  plan->metadata.title = metadata.stringValue("Title").value_or("");
  plan->metadata.author = metadata.stringValue("Author").value_or("");
  plan->metadata.copyright = metadata.stringValue("Copyright").value_or("");
  plan->metadata.description = metadata.stringValue("Description").value_or("");
  plan->metadata.keywords = metadata.stringValue("Keywords").value_or("");
  return kOk;
}

}  // namespace realsdk::standin
