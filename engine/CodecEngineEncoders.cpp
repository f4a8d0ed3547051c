// The codec-engine encoder objects: one configuration path driven by each format's plan, and
// the session's open, encode and close that all six share.
#include "engine/CodecEngineEncoders.h"

#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/CodecEngine.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/VideoProfile.h"
#include "win32/Log.h"

namespace {

// Turns a format profile into a configured engine session and then writes frames and sound through
// it. A profile's NewEncoderObject builds the matching encoder, whose Configure fills a
// SessionPlan from the profile and hands it to ConfigureSession, which makes the engine calls in a
// fixed order. After that the caller uses Open, the encode calls and Close. The shared state is
// Session: any refusal during configuration or opening releases it, and later calls take a null
// Session as their sign that there is nothing to write to.
constexpr platform::Logger kCodecEngineEncodersLog("engine");

// Stands for DivX in the codec tables: Xvid written with the DIVX four-character code.
constexpr const char* kDivX = "divx";

// The position in each of these tables is the code held in the profile, so inserting or reordering
// names changes what existing profiles mean. New names belong at the end. For AVI, code 1 is kDivX
// and code 7 is "h264".
constexpr const char* kAVIVideoCodecs[] = {"mpeg4",     kDivX,     "xvid",  "msmpeg4v1", "msmpeg4v2",
                                           "msmpeg4",   "mjpeg",   "h264",  "zlib",      "rawvideo"};
constexpr const char* kMP4VideoCodecs[] = {"mpeg4", kDivX, "xvid", "h264"};
constexpr const char* kMOVVideoCodecs[] = {"mpeg4", kDivX, "xvid", "h264", "mjpeg", "svq1"};
constexpr const char* k3GPVideoCodecs[] = {"h263", "mpeg4", "xvid"};
constexpr const char* kOtherVideoCodec = "mpeg4";

constexpr const char* kAVIAudioCodecs[] = {"mp3", "pcm_s16le", "adpcm_ms", "pcm_alaw", "pcm_mulaw",
                                           "ac3", "mp2",       "vorbis",   "aac"};
constexpr const char* kMPEGAudioCodecs[] = {"mp2", "ac3", "pcm_s16le"};
constexpr const char* k3GPAudioCodecs[] = {"amr_nb", "amr_wb", "aac"};

// The name of `code` in the table; `other` for a code beyond it.
const char* NameOf(std::span<const char* const> names, std::uint8_t code, const char* other) {
  // The code is unsigned, so one upper test covers the whole range. In the four-entry MP4 table,
  // code 3 gives "h264" and code 4 gives the fallback.
  return code < names.size() ? names[code] : other;
}

// H.264 pictures are sized in whole macroblocks; the other codecs take even sizes.
SizeRounding RoundingOf(const std::string& codec) { return codec == "h264" ? SizeRounding::Sixteen : SizeRounding::Even; }

// The codec and the size rounding it needs.
void SetVideoCodec(SessionPlan& plan, const char* name) {
  // The std::string makes this a comparison of text rather than of pointers. The flag has to be
  // taken before the name is replaced, since "divx" is only a marker of these tables: the session
  // is given "xvid", and the tag option follows separately.
  plan.DivXTag = std::string(name) == kDivX;
  plan.VideoCodec = plan.DivXTag ? "xvid" : name;
  plan.Rounding = RoundingOf(plan.VideoCodec);
}

// The parts that every plan takes from its profile's common fields.
template <class Profile>
SessionPlan PlanFor(const Profile& profile) {
  SessionPlan plan;
  plan.Width = profile.Width;
  plan.Height = profile.Height;
  plan.VideoBitrate = profile.VideoBitrate;
  plan.FrameRate = profile.FrameRate;
  plan.AudioFrequency = profile.AudioFrequency;
  plan.AudioChannels = profile.AudioChannels;
  plan.AudioBitrate = profile.AudioBitrate;
  // Profile types without a UseVBR member still compile here and keep the plan's defaults, which
  // are no VBR and zero bounds.
  if constexpr (requires { profile.UseVBR; }) {
    plan.UseVBR = profile.UseVBR;
    plan.VBRMaxBitrate = profile.VideoVBRMaxBitrate;
    plan.VBRMinBitrate = profile.VideoVBRMinBitrate;
  }
  return plan;
}

// The profile's extra options in their order, with the requested aspect in place of the first
// "frame_aspect_ratio" the profile names, or after them when it names none.
std::vector<std::pair<std::string, std::string>> ExtraOptions(const TVideoProfile& profile,
                                                              const std::optional<std::string>& frameAspect) {
  constexpr const char* kFrameAspect = "frame_aspect_ratio";
  std::vector<std::pair<std::string, std::string>> options;
  // With no aspect requested this starts as true, which switches off both the replacement in the
  // loop and the addition after it.
  bool aspectPlaced = !frameAspect;
  for (size_t i = 0; i < profile.ParamNames.size(); ++i) {
    const std::string& name = profile.ParamNames[i];
    // Names and values are parallel lists that may differ in length: a name without a value gets
    // an empty one, and surplus values are ignored.
    std::string value = i < profile.ParamValues.size() ? profile.ParamValues[i] : std::string();
    if (!aspectPlaced && name == kFrameAspect) {
      value = *frameAspect;
      aspectPlaced = true;
    }
    options.emplace_back(name, std::move(value));
  }
  if (!aspectPlaced) options.emplace_back(kFrameAspect, *frameAspect);
  return options;
}

// Creates the format's object and configures it; a failed configuration leaves it without a
// session, so its Open fails.
template <class Encoder, class Profile>
std::unique_ptr<TEncoderObject> CreateConfigured(const Profile& profile, const TEncoderRequest& request) {
  auto encoder = std::make_unique<Encoder>(request);
  encoder->Configure(profile);
  return encoder;
}

}  // namespace

// The session is made here, before any configuration, because the Configure methods work on it.
// When the engine gives none the object still exists, and its other methods check for that.
TCodecEngineEncoderObject::TCodecEngineEncoderObject(const TEncoderRequest& request) : TEncoderObject(request) {
  Session.reset(CodecEngine().CreateEncodeSession(Request.OutputFile.c_str()));
  if (!Session)
    kCodecEngineEncodersLog.printf("the codec engine gave no encoder session for %s", Request.OutputFile.c_str());
}

// Does nothing after Close or after a failure, as both have already released the session.
// Otherwise it ends the session here, including one that was configured but never opened.
TCodecEngineEncoderObject::~TCodecEngineEncoderObject() {
  if (!Session) return;
  if (Session->EndEncode() != 0) kCodecEngineEncodersLog.printf("%s was not finished", Request.OutputFile.c_str());
  ReleaseSession();
}

// The deleter of EngineSessionPtr returns the session to the engine table, so this must run while
// the table that created it is still installed.
void TCodecEngineEncoderObject::ReleaseSession() {
  Session.reset();
}

// A profile size other than 0 wins and the crop is then ignored. With profile size 0, a source of
// 1920 and crops of 10 and 10, the size is 1900: Even keeps 1900, while Sixteen gives 118 * 16 =
// 1888.
std::int32_t TCodecEngineEncoderObject::OutputDimension(std::int32_t profileSize, std::int32_t sourceSize,
                                                        std::int32_t cropBefore, std::int32_t cropAfter,
                                                        SizeRounding rounding) {
  // The cast widens the whole subtraction to 64 bits, so extreme sizes and crops cannot overflow.
  // The next line brings the result back into the 32-bit range before it is narrowed.
  const std::int64_t size = profileSize != 0 ? profileSize : std::int64_t(sourceSize) - cropBefore - cropAfter;
  const std::int64_t clamped = size < INT32_MIN ? INT32_MIN : size > INT32_MAX ? INT32_MAX : size;
  switch (rounding) {
    // Integer division cuts toward zero, so a positive size is rounded down and never exceeds what
    // was asked for: 853 becomes 852.
    case SizeRounding::Even: return std::int32_t(clamped / 2 * 2);
    case SizeRounding::Sixteen: return std::int32_t(clamped / 16 * 16);
    case SizeRounding::None: break;
  }
  return std::int32_t(clamped);
}

// Runs the steps as one chain that stops at the first refusal: container, codec and size in the
// plan's order, rate control, audio, then the profile's extra options. On failure the session is
// released, so a half-configured one can never be opened.
bool TCodecEngineEncoderObject::ConfigureSession(const SessionPlan& plan, const TVideoProfile& profile) {
  if (!Session) return false;
  // Every path that makes the configuration fail also sets this, so the log message below always
  // has a name to print. It holds only a pointer, so the text it points to must live until then.
  const char* step = nullptr;
  // Each step names itself; the first refusal ends the configuration.
  auto call = [&](const char* name, BriskletResult result) {
    if (result != 0 && !step) step = name;
    return result == 0;
  };
  // Reports the option's own name as the step, so the log tells which option was refused.
  auto option = [&](const char* name, const std::string& value) {
    return call(name, Session->SetOption(name, value.c_str()));
  };
  // Called at one of two places, before or after the video parameters, as VideoCodecFirst decides.
  // The two tests are opposites, so the codec is never set twice. The DIVX tag is sent only once
  // the codec has been accepted.
  auto videoCodec = [&] {
    return call("SetVideoCodec", Session->SetVideoCodec(plan.VideoCodec.c_str())) &&
           (!plan.DivXTag || option("vcodecTag", "DIVX"));
  };

  const std::int32_t width =
      OutputDimension(plan.Width, Request.SourceWidth, Request.CropLeft, Request.CropRight, plan.Rounding);
  const std::int32_t height =
      OutputDimension(plan.Height, Request.SourceHeight, Request.CropTop, Request.CropBottom, plan.Rounding);
  bool configured = call("SetFormat", Session->SetFormat(plan.Container.c_str())) &&
                    (!plan.VideoCodecFirst || videoCodec()) && (!plan.BitExact || option("bitexact", "1")) &&
                    (!Request.FixAspect || option("fix_aspect_ratio", "1"));
  // Catches sizes that rounding or cropping has brought to zero or below. A 320 wide source with
  // 200 cropped on each side gives -80, and a height of 10 rounded to sixteens gives 0.
  if (configured && (width < 2 || height < 2)) {
    kCodecEngineEncodersLog.printf("%s: output size %dx%d is too small (a crop larger than the %dx%d source?)",
                                   Request.OutputFile.c_str(), width, height, Request.SourceWidth,
                                   Request.SourceHeight);
    configured = false;
    step = "the output size";
  }
  configured = configured &&
               call("SetVideoParams",
                    // The four values after the crop are reserved by the codec engine.
                    Session->SetVideoParams(width, height, plan.VideoBitrate, plan.FrameRate, Request.SourceWidth,
                                            Request.SourceHeight, Request.SourceFormat, Request.CropLeft,
                                            Request.CropRight, Request.CropTop, Request.CropBottom, 0, 0, 0, 0)) &&
               (plan.VideoCodecFirst || videoCodec());
  // Without VBR both bounds equal the target, so a bitrate of 768000 is sent as maximum, minimum
  // and buffer size alike. With VBR the profile's own bounds are used, and the buffer size follows
  // the maximum.
  if (configured && plan.RateControl == RateControlOptions::Bounds) {
    const std::string high = std::to_string(plan.UseVBR ? plan.VBRMaxBitrate : plan.VideoBitrate);
    const std::string low = std::to_string(plan.UseVBR ? plan.VBRMinBitrate : plan.VideoBitrate);
    configured = option("video_rc_max_rate", high) && option("video_rc_min_rate", low) &&
                 option("video_rc_buffer_size", high);
  } else if (configured && plan.RateControl == RateControlOptions::Tolerance) {
    configured = option("video_bit_rate_tolerance", std::to_string(plan.BitrateTolerance));
  }
  // Without audio the session gets no audio codec, so the file gets no audio stream.
  if (configured && !Request.NoAudio) {
    configured =
        call("SetAudioCodec", Session->SetAudioCodec(plan.AudioCodec.c_str())) &&
        call("SetAudioParams", Session->SetAudioParams(plan.AudioFrequency, plan.AudioChannels, plan.AudioBitrate,
                                                       Request.SourceSampleRate, Request.SourceChannels));
  }
  // Kept to the end: a refused option's name is logged below.
  const std::vector<std::pair<std::string, std::string>> extras = ExtraOptions(profile, Request.FrameAspect);
  // These come last, after every setting derived from the plan, and keep the profile's order.
  for (const auto& [name, value] : extras) {
    if (!configured) break;
    // The name "f" stands for the container and goes through SetFormat, so a profile can name
    // another container than the plan's.
    configured = name == "f" ? call("SetFormat", Session->SetFormat(value.c_str())) : option(name.c_str(), value);
  }
  if (!configured) {
    kCodecEngineEncodersLog.printf("%s: the encoder session refused %s; nothing will be written",
                                   Request.OutputFile.c_str(), step);
    ReleaseSession();
  }
  return configured;
}

// The tags must be set before BeginEncode, which starts the output. Empty tags are sent as well.
// Every failure releases the session, so Open cannot be tried again on the same object.
bool TCodecEngineEncoderObject::Open() {
  if (!Session) return false;
  const std::pair<const char*, const std::string*> tags[] = {{"str_title", &Request.Tags.Title},
                                                             {"str_author", &Request.Tags.Author},
                                                             {"str_copyright", &Request.Tags.Copyright},
                                                             {"str_comment", &Request.Tags.Comment},
                                                             {"rec_timestamp", &Request.Tags.Year}};
  for (const auto& [name, value] : tags) {
    if (Session->SetOption(name, value->c_str()) != 0) {
      kCodecEngineEncodersLog.printf("%s: the encoder session refused the tag %s", Request.OutputFile.c_str(), name);
      ReleaseSession();
      return false;
    }
  }
  if (Session->BeginEncode() == 0) return true;
  kCodecEngineEncodersLog.printf("cannot begin writing %s", Request.OutputFile.c_str());
  // The session is ended even though it did not begin, and the result is ignored because the
  // failure is already logged. Releasing it next keeps the destructor from ending it a second
  // time.
  Session->EndEncode();
  ReleaseSession();
  return false;
}

// With no session there is nothing to finish and the answer is true, also on a second call or
// after a failed Open. A caller must therefore learn of a failed start from Open, not from here.
bool TCodecEngineEncoderObject::Close() {
  if (!Session) return true;
  const bool finished = Session->EndEncode() == 0;
  if (!finished) kCodecEngineEncodersLog.printf("%s was not finished", Request.OutputFile.c_str());
  ReleaseSession();
  return finished;
}

// Only the start time reaches the engine; the end time is unused here and in EncodeAudio.
bool TCodecEngineEncoderObject::EncodeVideo(const void* frame, double startTime, double) {
  return Session && Session->EncodeVideo(static_cast<const std::uint8_t*>(frame), startTime) == 0;
}

bool TCodecEngineEncoderObject::EncodeAudio(const void* data, std::int32_t length, double startTime, double) {
  // Tested before the session, so sound offered to a silent conversion is dropped and counts as
  // success. The session was given no audio codec in that case.
  if (Request.NoAudio) return true;
  return Session && Session->EncodeAudio(static_cast<const std::uint8_t*>(data), length, startTime) == 0;
}

// Gives 0 once the session is released, so the final size has to be read before Close.
std::int64_t TCodecEngineEncoderObject::OutputSize() { return Session ? Session->GetOutputSize() : 0; }

// Version 0 selects MPEG-1 in the "mpeg" container, and any other value selects MPEG-2 in "dvd".
// The codec names are set directly, without SetVideoCodec, so the plan's default of even sizes
// stays.
bool TMPEGEncoderObject::Configure(const TMPEGProfile& profile) {
  SessionPlan plan = PlanFor(profile);
  plan.Container = profile.MPEGVersion == 0 ? "mpeg" : "dvd";
  plan.VideoCodecFirst = true;
  plan.BitExact = false;
  plan.VideoCodec = profile.MPEGVersion == 0 ? "mpeg1video" : "mpeg2video";
  plan.RateControl = RateControlOptions::Bounds;
  plan.AudioCodec = NameOf(kMPEGAudioCodecs, profile.MPEGAudioType, "mp2");
  return ConfigureSession(plan, profile);
}

bool TAVIEncoderObject::Configure(const TAVIProfile& profile) {
  SessionPlan plan = PlanFor(profile);
  plan.Container = "avi";
  // Also fixes the rounding: code 7, "h264", turns a height of 1080 into 1072, while the other AVI
  // codecs keep 1080.
  SetVideoCodec(plan, NameOf(kAVIVideoCodecs, profile.AVIVideoCodec, kOtherVideoCodec));
  plan.RateControl = RateControlOptions::Bounds;
  plan.AudioCodec = NameOf(kAVIAudioCodecs, profile.AVIAudioCodec, "mp3");
  return ConfigureSession(plan, profile);
}

bool T3GPEncoderObject::Configure(const T3GPProfile& profile) {
  SessionPlan plan = PlanFor(profile);
  plan.Container = profile.Format3GP == 0 ? "3gp" : "3g2";
  SetVideoCodec(plan, NameOf(k3GPVideoCodecs, profile.VideoCodec, kOtherVideoCodec));
  // Must come after SetVideoCodec, which sets the rounding itself and would undo this.
  plan.Rounding = SizeRounding::None;  // the 3GP codecs take any size
  plan.RateControl = RateControlOptions::Tolerance;
  plan.BitrateTolerance = profile.VideoBitrateTolerance;
  plan.AudioCodec = NameOf(k3GPAudioCodecs, profile.AudioCodec, "aac");
  return ConfigureSession(plan, profile);
}

bool TMP4EncoderObject::Configure(const TMP4Profile& profile) {
  SessionPlan plan = PlanFor(profile);
  plan.Container = "mp4";
  SetVideoCodec(plan, NameOf(kMP4VideoCodecs, profile.MP4VideoCodec, kOtherVideoCodec));
  plan.RateControl = RateControlOptions::Bounds;
  plan.AudioCodec = "aac";
  return ConfigureSession(plan, profile);
}

bool TMOVEncoderObject::Configure(const TMOVProfile& profile) {
  SessionPlan plan = PlanFor(profile);
  plan.Container = "mov";
  SetVideoCodec(plan, NameOf(kMOVVideoCodecs, profile.MOVVideoCodec, kOtherVideoCodec));
  // PlanFor still copies the profile's VBR values into the plan, but with None ConfigureSession
  // does not read them.
  plan.RateControl = RateControlOptions::None;  // the MOV writer applies no rate bounds
  plan.AudioCodec = "aac";
  return ConfigureSession(plan, profile);
}

// Both codecs are fixed, so there is no code to look up. Rate control and rounding stay at the
// plan's defaults: no bounds and even sizes.
bool TFLVEncoderObject::Configure(const TFLVProfile& profile) {
  SessionPlan plan = PlanFor(profile);
  plan.Container = "flv";
  plan.VideoCodec = "flv";
  plan.AudioCodec = "mp3";
  return ConfigureSession(plan, profile);
}

// This and the five methods below tie each profile class to its encoder class. The result is never
// null: a failed configuration shows only in Open returning false.
std::unique_ptr<TEncoderObject> TMPEGProfile::NewEncoderObject(const TEncoderRequest& request) const {
  return CreateConfigured<TMPEGEncoderObject>(*this, request);
}

std::unique_ptr<TEncoderObject> TAVIProfile::NewEncoderObject(const TEncoderRequest& request) const {
  return CreateConfigured<TAVIEncoderObject>(*this, request);
}

std::unique_ptr<TEncoderObject> T3GPProfile::NewEncoderObject(const TEncoderRequest& request) const {
  return CreateConfigured<T3GPEncoderObject>(*this, request);
}

std::unique_ptr<TEncoderObject> TMP4Profile::NewEncoderObject(const TEncoderRequest& request) const {
  return CreateConfigured<TMP4EncoderObject>(*this, request);
}

std::unique_ptr<TEncoderObject> TMOVProfile::NewEncoderObject(const TEncoderRequest& request) const {
  return CreateConfigured<TMOVEncoderObject>(*this, request);
}

std::unique_ptr<TEncoderObject> TFLVProfile::NewEncoderObject(const TEncoderRequest& request) const {
  return CreateConfigured<TFLVEncoderObject>(*this, request);
}
