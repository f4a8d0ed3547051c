// The Windows Media encoder object: the library's set-up sequence for one file, then frames
// through the frame converter and audio blocks as they come.
#include "engine/WMVEncoderObject.h"

#include "engine/EncoderLibraries.h"
#include "engine/LateLibraries.h"
#include "engine/WM9EncoderDllWarper.h"
#include "engine/WmvLists.h"
#include "engine/WmvRealProfiles.h"
#include "framelayout/FrameLayout.h"
#include "win32/Log.h"

namespace {

// Writes one Windows Media file through a library binding that it borrows and does not own.
// Configure sends the settings, Open begins the file and starts the pipeline, the Encode methods
// push frames and audio into it, and Close finishes the pipeline before ending the file. Two sinks
// given to the pipeline pass its pictures and audio blocks to the library. The calls must come in
// that order, because the library keeps the state of the current encode itself. Without a binding
// the object can still be built, but Open and Close answer false.
constexpr platform::Logger kWMVEncoderObjectLog("engine");

// The frame layout the object declares to the library: planar YUV 4:2:0, Y then U then V.
constexpr int kWmvIYUV = framelayout::kIYUV;

// Buffer windows, quality and key-frame spacing the program always asks for.
constexpr int kAudioBufferWindowMs = 1000;
constexpr int kVideoBufferWindowMs = 10000;
constexpr int kVideoQuality = 100;
constexpr int kSecondsPerKeyframe = 8;

// Reads the library's answers as CreateWM9Encoder does: bits above the low byte are ignored, so a
// plain comparison with 0 could disagree with it.
bool Accepted(WMV_BOOL result) { return (result & 0xFF) != 0; }

}  // namespace

TWMVEncoderObject::TWMVEncoderObject(const TEncoderRequest& request, WM9EncoderDllWarper* binding)
    : TEncoderObject(request), Binding(binding) {
  // A constructor has no result to return, so a missing converter or binding is only logged here
  // and the later methods test for it.
  Converter.reset(late::Brisklet_CreateFrameConverter());
  if (!Converter) {
    kWMVEncoderObjectLog.printf("the codec engine gave no frame converter: no frame of %s can be encoded",
                                Request.OutputFile.c_str());
  }
  if (!Binding)
    kWMVEncoderObjectLog.printf("the Windows Media encoder library is not available: %s cannot be written",
                                Request.OutputFile.c_str());
}

TWMVEncoderObject::~TWMVEncoderObject() {
  // The pipeline's sinks call into the same library, so it has to be finished before the encode is
  // ended. After a Close both steps run a second time.
  Pipeline.Finish();
  // Ending is how the file gets finished; the library answers a second end harmlessly.
  if (Binding) Binding->EndEncoding();
}

std::int32_t TWMVEncoderObject::OutputDimension(std::int32_t profileSize, std::int32_t sourceSize,
                                                std::int32_t cropBefore, std::int32_t cropAfter) {
  // A profile size of 0 means the source size less the crop; a set size is used without
  // subtracting the crop. The 64-bit arithmetic keeps the subtraction from overflowing.
  const std::int64_t size = profileSize != 0 ? profileSize : std::int64_t(sourceSize) - cropBefore - cropAfter;
  const std::int64_t clamped = size < INT32_MIN ? INT32_MIN : size > INT32_MAX ? INT32_MAX : size;
  // Rounds toward zero to an even number, since 4:2:0 chroma has half the width and height. A
  // source width of 1921 with 8 cropped on each side gives 1905, then 1904.
  return std::int32_t(clamped / 2 * 2);
}

void TWMVEncoderObject::Configure(const TWMVProfile& profile) {
  const std::int32_t width = OutputDimension(profile.Width, Request.SourceWidth, Request.CropLeft, Request.CropRight);
  const std::int32_t height =
      OutputDimension(profile.Height, Request.SourceHeight, Request.CropTop, Request.CropBottom);
  // Kept for Open, so that the pipeline gets the same size as the converter and the library.
  PictureWidth = width;
  PictureHeight = height;
  if (Converter) {
    EncoderPipeline::SetUpConverter(*Converter, *this, width, height);
  }
  if (!Binding) return;
  WM9EncoderDllWarper& wmv = *Binding;

  wmv.SetUseSMPTEStream(0);
  wmv.SetLanguage(0);
  wmv.SetAudioUseUncompressed(0);

  const int audioCodec = FindWMVAudioCodec(wmv);
  // The format is looked up among those of the codec just found, so the codec search must come
  // first.
  const int audioFormat = FindWMVAudioFormat(wmv, audioCodec, profile.AudioFormatName);
  wmv.SetAudioCodecAndFormat(audioCodec, audioFormat);
  wmv.SetAudioBufferWindow(kAudioBufferWindowMs);

  wmv.SetVideoUseUncompressed(0);
  wmv.SetVideoCodec(FindWMVVideoCodec(wmv, profile.WMV_Version));

  // Flag and mode are sent in both cases, so neither depends on what an earlier file set through
  // the same binding. The profile's VBRVideoQuality counts only with VBR; the other quality
  // setting is the fixed 100 either way.
  wmv.SetVideoUseVBR(profile.UseVBR ? 1 : 0);
  if (profile.UseVBR) {
    wmv.SetVideoVBRMode(1);
    wmv.SetVideoQuality(kVideoQuality);
    wmv.SetVideoBitrate(profile.VideoBitrate);
    wmv.SetVideoVBRQuality(profile.VBRVideoQuality);
    wmv.SetVideoVBRMaxBitrate(0);
    wmv.SetVideoVBRMaxBuffer(0);
  } else {
    wmv.SetVideoVBRMode(0);
    wmv.SetVideoQuality(kVideoQuality);
    wmv.SetVideoBitrate(profile.VideoBitrate);
  }

  wmv.SetVideoBufferWindow(kVideoBufferWindowMs);
  wmv.SetVideoFPS(profile.FrameRate);
  wmv.SetVideoSecsKeyframe(kSecondsPerKeyframe);

  // The system profiles are only read when the profile hands the set-up to one of them.
  const int systemProfile = profile.UseSystemProfile ? FindWMVSystemProfile(wmv, profile.SystemProfileName) : 0;
  // Also called without a system profile, to switch the use of one off; the index 0 is then only a
  // filler.
  wmv.SetUseSystemProfile(profile.UseSystemProfile ? 1 : 0, systemProfile);

  wmv.SetVideoWidth(width);
  wmv.SetVideoHeight(height);
  // Describes what the library will be fed: pictures at the output size the converter was set up
  // for, but at the source's frame rate, while SetVideoFPS got the profile's. The audio flag must
  // agree with EncodeAudio, which drops blocks under the same NoAudio condition.
  wmv.SetInputParms(1, Request.NoAudio ? 0 : 1, width, height, Request.SourceFrameRate, kWmvIYUV,
                    Request.SourceSampleRate, Request.SourceChannels);
  wmv.SetupDestinationFile(Request.OutputFile.c_str());
}

bool TWMVEncoderObject::Open() {
  if (!Binding) return false;
  Binding->SetVideoTag(Request.Tags.Title.c_str(), Request.Tags.Author.c_str(), Request.Tags.Copyright.c_str(),
                       Request.Tags.Comment.c_str(), "");
  if (!Accepted(Binding->BeginEncoding())) {
    kWMVEncoderObjectLog.printf("the Windows Media encoder library cannot begin writing %s",
                                Request.OutputFile.c_str());
    return false;
  }
  // The sinks capture the binding pointer instead of `this`, so the binding must stay alive until
  // the pipeline is finished. Their unnamed last argument is dropped because the library takes
  // only a start time.
  WM9EncoderDllWarper* binding = Binding;
  EncoderPipeline::VideoSink video = [binding](const std::uint8_t* picture, double start, double) {
    return Accepted(binding->EncodeVideoSample(picture, start));
  };
  EncoderPipeline::AudioSink audio = [binding](const std::uint8_t* data, std::int32_t bytes, double start, double) {
    return Accepted(binding->EncodeAudioSample(data, bytes, start));
  };
  const bool started =
      Pipeline.StartFor(*this, PictureWidth, PictureHeight, std::move(video), std::move(audio));
  if (!started)
    kWMVEncoderObjectLog.printf("no frame converters: no frame of %s can be encoded", Request.OutputFile.c_str());
  return true;
}

bool TWMVEncoderObject::Close() {
  const bool encoded = Pipeline.Finish();
  // `encoded` stands last so that a failed sample cannot short-circuit past EndEncoding; the file
  // is ended either way, and the failure still shows in the result.
  return Binding && Accepted(Binding->EndEncoding()) && encoded;
}

bool TWMVEncoderObject::EncodeVideo(const void* frame, double startTime, double endTime) {
  if (!Binding || !Converter) return false;
  // The byte count follows the source's format and size, because the frame arrives here
  // unconverted.
  return Pipeline.PushVideo(frame,
                            framelayout::FrameBytes(Request.SourceFormat, Request.SourceWidth, Request.SourceHeight),
                            startTime, endTime);
}

bool TWMVEncoderObject::EncodeAudio(const void* data, std::int32_t length, double startTime, double endTime) {
  // Without audio the file was declared without it: blocks are dropped here.
  if (Request.NoAudio) return true;
  return Binding && Pipeline.PushAudio(data, length, startTime, endTime);
}

std::int64_t TWMVEncoderObject::OutputSize() { return Binding ? std::int64_t(Binding->GetOutputSize()) : 0; }

std::unique_ptr<TEncoderObject> TWMVProfile::NewEncoderObject(const TEncoderRequest& request) const {
  // A null binding is accepted here, since the constructor and Configure both handle it. Configure
  // runs before the object is handed out, so the caller can go straight to Open.
  auto encoder = std::make_unique<TWMVEncoderObject>(request, WM9Encoder());
  encoder->Configure(*this);
  return encoder;
}
