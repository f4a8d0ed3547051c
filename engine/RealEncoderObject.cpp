// The RealMedia encoder object: configuration from the profile in manual mode, and open, encode
// and close through the binding's session.
#include "engine/RealEncoderObject.h"

#include <cstring>
#include <exception>
#include <iterator>
#include <string>

#include "engine/EncoderLibraries.h"
#include "engine/LateLibraries.h"
#include "engine/RealEncoderDllWarper.h"
#include "engine/RealLists.h"
#include "engine/WmvRealProfiles.h"
#include "framelayout/FrameLayout.h"
#include "win32/Log.h"

namespace {

// Drives one module session from configuration to the finished file. Configure opens the session
// and hands over sizes, destination and settings; Open needs its success, writes the tags, begins
// the encode and gives the pipeline two sinks that forward converted pictures and audio blocks to
// the binding. EncodeVideo and EncodeAudio only push into that pipeline, and Close drains it
// before the session is ended. Two flags keep the order: configured_ lets Open begin, and Closed
// turns samples away outside a running encode.
constexpr platform::Logger kRealEncoderObjectLog("engine");

constexpr std::int32_t kIYUV = framelayout::kIYUV;  // what the frame converter delivers
constexpr std::int32_t kManualSettingsMode = 1;
// OutputDimension yields multiples of 4, so this limit turns away exactly the sizes that came out
// as zero or negative.
constexpr std::int32_t kSmallestSide = 4;

// Video codec numbers of the module for RealVersion 0, 1 and 2 (RealVideo 8, 9, 10); any other
// version gets RealVideo 10.
constexpr std::int32_t kVideoCodecForVersion[] = {2, 1, 0};
constexpr std::int32_t kNoiseReductionOff = 0;
constexpr std::int32_t kNoiseReductionHigh = 2;

}  // namespace

TRealEncoderObject::TRealEncoderObject(const TEncoderRequest& request, RealEncoderDllWarper* binding)
    : TEncoderObject(request), binding_(binding) {
  Converter.reset(late::Brisklet_CreateFrameConverter());
  if (!Converter)
    kRealEncoderObjectLog.printf("the codec engine gave no frame converter: %s gets no video",
                                 Request.OutputFile.c_str());
}

TRealEncoderObject::~TRealEncoderObject() {
  // The qualified name calls this class's Close without virtual dispatch. An object that was never
  // opened still has Closed set, so Close returns true and nothing is logged.
  if (!TRealEncoderObject::Close()) kRealEncoderObjectLog.printf("%s was not finished", Request.OutputFile.c_str());
}

// The crop shrinks the result only when the profile leaves the size at 0. A source of 1920 with
// crops of 8 and 6 gives 1906, and 1906 / 4 * 4 is 1904; a profile size of 1282 gives 1280
// whatever the crop.
std::int32_t TRealEncoderObject::OutputDimension(std::int32_t profileSize, std::int32_t sourceSize,
                                                 std::int32_t cropBefore, std::int32_t cropAfter) {
  // Subtracting in 64 bits keeps extreme crop values from overflowing. The result may be negative,
  // which Configure refuses later.
  const std::int64_t size = profileSize != 0 ? profileSize : std::int64_t(sourceSize) - cropBefore - cropAfter;
  const std::int64_t clamped = size < INT32_MIN ? INT32_MIN : size > INT32_MAX ? INT32_MAX : size;
  return std::int32_t(clamped / 4 * 4);
}

RealManualSettings TRealEncoderObject::ManualSettingsFor(const TRealProfile& profile, std::int32_t audioCodecIndex) {
  RealManualSettings settings;
  // Clears padding and any field not assigned below, so the module never reads indeterminate
  // bytes.
  std::memset(&settings, 0, sizeof settings);
  settings.UseVBR = profile.UseVBR ? 1 : 0;
  // The cast turns a negative version into a huge index, so one comparison catches both ends: -1
  // and 3 both fall back to the last entry.
  settings.VideoCodec = std::size_t(profile.RealVersion) < std::size(kVideoCodecForVersion)
                            ? kVideoCodecForVersion[profile.RealVersion]
                            : kVideoCodecForVersion[2];
  // A ticked box asks for the strongest reduction, a clear one for none.
  settings.NoiseReductionLevel = profile.VideoNoiseReduction ? kNoiseReductionHigh : kNoiseReductionOff;
  settings.Reserved = 0;
  settings.MaxFrameRate = profile.FrameRate;
  settings.VBRByQuality = 0;
  settings.Bitrate = profile.VideoBitrate / 1000;
  // Without VBR the ceiling equals the plain bitrate: 500000 gives 500 in all three rate fields.
  // With VBR and a maximum of 800000 this one becomes 800 while the other two stay at 500.
  settings.VBRMaxBitrate = (profile.UseVBR ? profile.VideoVBRMaxBitrate : profile.VideoBitrate) / 1000;
  settings.AverageBitrate = profile.VideoBitrate / 1000;
  settings.Quality = 90;
  settings.AudioCodecIndex = audioCodecIndex;
  settings.MaxStartupLatency = 4.0;
  settings.MaxKeyFrameInterval = 10.0;
  settings.EncodingComplexity = profile.UseVBR ? 2 : 0;
  settings.BlackLevelPrefilter = 1;
  settings.AudioGainPrefilter = 1;
  return settings;
}

bool TRealEncoderObject::Configure(const TRealProfile& profile) {
  // Cleared first, so that each early return below leaves Open refusing, even if an earlier
  // Configure had succeeded.
  configured_ = false;
  if (!binding_) {
    kRealEncoderObjectLog.printf("cannot write %s: the RealMedia encoding module is not available",
                                 Request.OutputFile.c_str());
    return false;
  }
  const std::int32_t width = OutputDimension(profile.Width, Request.SourceWidth, Request.CropLeft, Request.CropRight);
  const std::int32_t height =
      OutputDimension(profile.Height, Request.SourceHeight, Request.CropTop, Request.CropBottom);
  const bool sizeFits = width >= kSmallestSide && height >= kSmallestSide;
  pictureWidth_ = width;
  pictureHeight_ = height;
  if (Converter && sizeFits) {
    EncoderPipeline::SetUpConverter(*Converter, *this, width, height);
  }
  // A fresh session per file, even when this one is refused below: the last file's session must
  // never be begun again.
  binding_->CreateEncoderHandle();
  if (!sizeFits) {
    kRealEncoderObjectLog.printf("%s: output size %dx%d is too small (a crop larger than the %dx%d source?)",
                                 Request.OutputFile.c_str(), width, height, Request.SourceWidth, Request.SourceHeight);
    return false;
  }
  // Describes what the sinks will deliver: pictures already converted to the output size and IYUV,
  // but frame rate and audio still as in the source.
  binding_->SetInputParms(1, Request.NoAudio ? 0 : 1, width, height, Request.SourceFrameRate, kIYUV,
                          Request.SourceSampleRate, Request.SourceChannels);
  // Also the point where a missing session shows: if CreateEncoderHandle got none, the forwarder
  // returns false and Configure ends here.
  if (!binding_->SetupDestinationFile(Request.OutputFile.c_str())) {
    kRealEncoderObjectLog.printf("the RealMedia encoding module refused the destination %s",
                                 Request.OutputFile.c_str());
    return false;
  }
  if (!binding_->SetupMediaProfile(0, 0)) {
    kRealEncoderObjectLog.printf("the RealMedia encoding module refused the media profile for %s",
                                 Request.OutputFile.c_str());
    return false;
  }
  binding_->SetParamsMode(kManualSettingsMode);
  // The codec search asks the session for its list, so it has to follow CreateEncoderHandle;
  // without a session the count is 0. A name that is not found selects index 0.
  const RealManualSettings settings = ManualSettingsFor(profile, FindRealAudioCodec(binding_, profile.AudioFormatName));
  binding_->SetManualSettingsParams(&settings);
  binding_->SetUse2Pass(0);
  configured_ = true;
  return true;
}

bool TRealEncoderObject::Open() {
  // configured_ is set only after the binding was found present, so the calls below need no null
  // check.
  if (!configured_) return false;
  if (!binding_->SetupTag(Request.Tags.Title.c_str(), Request.Tags.Author.c_str(), Request.Tags.Copyright.c_str(),
                          Request.Tags.Comment.c_str(), ""))
    return false;
  if (!binding_->BeginEncoding()) {
    kRealEncoderObjectLog.printf("the RealMedia encoding module did not begin %s", Request.OutputFile.c_str());
    return false;
  }
  // From here the module is encoding and Close owes it an EndEncoding, whether or not the pipeline
  // starts.
  Closed = false;
  // The sinks run on the pipeline's thread, so they capture copies of the pointer and the file
  // name instead of reaching into this object.
  RealEncoderDllWarper* binding = binding_;
  const std::string file = Request.OutputFile;
  EncoderPipeline::VideoSink video = [binding, file](const std::uint8_t* picture, double start, double end) {
    try {
      // Only the low byte of the result counts: 1 is success, while 0x100 is masked to 0 and
      // reported as a refused frame.
      return (binding->EncodeVideoSample(picture, start, end) & 0xFF) != 0;
    } catch (const std::exception& error) {
      kRealEncoderObjectLog.printf("%s: a video frame failed: %s", file.c_str(), error.what());
    } catch (...) {
      kRealEncoderObjectLog.printf("%s: a video frame failed", file.c_str());
    }
    return false;
  };
  EncoderPipeline::AudioSink audio = [binding, file](const std::uint8_t* data, std::int32_t bytes, double start,
                                                     double end) {
    // Like the video sink, this lets no exception out into the pipeline's thread; a throw becomes
    // a logged failure and a false result.
    try {
      return (binding->EncodeAudioSample(data, bytes, start, end) & 0xFF) != 0;
    } catch (const std::exception& error) {
      kRealEncoderObjectLog.printf("%s: an audio block failed: %s", file.c_str(), error.what());
    } catch (...) {
      kRealEncoderObjectLog.printf("%s: an audio block failed", file.c_str());
    }
    return false;
  };
  const bool started =
      pipeline_.StartFor(*this, pictureWidth_, pictureHeight_, std::move(video), std::move(audio));
  if (!started)
    kRealEncoderObjectLog.printf("no frame converters: no frame of %s can be encoded", Request.OutputFile.c_str());
  // True even when the pipeline did not start, because the session has begun and must be ended
  // through Close.
  return true;
}

// A repeated call returns true without touching the module, so only the first call after Open
// tells how the encode went.
bool TRealEncoderObject::Close() {
  if (Closed) return true;
  Closed = true;
  const bool encoded = pipeline_.Finish();
  // Finish comes first so that queued samples reach the session before it ends. EndEncoding stands
  // left of the && so that it runs even when Finish reported a failure.
  return binding_->EndEncoding() != 0 && encoded;
}

bool TRealEncoderObject::EncodeVideo(const void* frame, double startTime, double endTime) {
  if (!Converter || Closed) return false;
  // The byte count follows the source's format and size, since the frame is still unconverted
  // here.
  return pipeline_.PushVideo(frame,
                             framelayout::FrameBytes(Request.SourceFormat, Request.SourceWidth, Request.SourceHeight),
                             startTime, endTime);
}

// Needs no converter, unlike EncodeVideo.
bool TRealEncoderObject::EncodeAudio(const void* data, std::int32_t length, double startTime, double endTime) {
  if (Closed) return false;
  return pipeline_.PushAudio(data, length, startTime, endTime);
}

std::int64_t TRealEncoderObject::OutputSize() {
  if (!binding_) return 0;
  // Turns the binding's megabytes back into bytes. Dividing by a power of two loses nothing in a
  // double: 3,145,728 bytes arrive as 3.0 and leave as 3,145,728.
  return std::int64_t(binding_->GetOutputSize() * 1024 * 1024);
}

std::unique_ptr<TEncoderObject> TRealProfile::NewEncoderObject(const TEncoderRequest& request) const {
  auto encoder = std::make_unique<TRealEncoderObject>(request, RealEncoder());
  // The result is dropped on purpose of the flow: a refused configuration still yields an object,
  // and its Open then returns false.
  encoder->Configure(*this);
  return encoder;
}
