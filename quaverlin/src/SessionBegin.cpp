// Beginning an encode: every stored setting applied to the SDK job in a fixed order, then the
// job started and its start awaited.
#include <cstdlib>
#include <filesystem>

#include "RealEncodeSession.h"
#include "SdkLists.h"
#include "win32/Log.h"

namespace quaverlin {
namespace {

// Turns the session's stored settings into a configured SDK job and starts it. BeginEncoding first
// refuses settings that cannot work, then runs the setup steps in order, each only if the one
// before succeeded. The input and media profile made by early steps are passed on to later ones,
// while the sample sinks and the temporary folder stay in the session. The parameter mode picks
// the branch: mode 0 adds stored audience templates as they are, mode 1 adds one template and
// overwrites its rates and streams with the manual settings. It counts as encoding only once the
// SDK has reported its start.
constexpr platform::Logger kSessionBeginLog("quaverlin");

using realsdk::Failed;
using realsdk::Succeeded;

// Speaker masks by channel count; 0 for a count the SDK does not take.
std::uint32_t ChannelLayout(int channels) {
  // Each speaker is one bit, so the masks are sums: 263 is 1+2+4+256, 55 is 1+2+4+16+32, and 63
  // adds 8 to that. Three channels have no entry and fall to 0.
  switch (channels) {
    case 1: return 4;    // front centre
    case 2: return 3;    // front left and right
    case 4: return 263;  // front left, right and centre, back centre
    case 5: return 55;   // front left, right and centre, back left and right
    case 6: return 63;   // the same with low frequencies: 5.1
    default: return 0;
  }
}

// The SDK's pixel format for a frame format code; -1 when it has none.
int PixelFormat(int frameFormat) {
  // Code 2 maps to 0, which is a real pixel format, so the missing case has to be -1 and callers
  // must test for a negative value.
  switch (frameFormat) {
    case 1: return 28;
    case 2: return 0;
    case 3: return 2;
    case 4: return 25;
    case 5: return 24;
    default: return -1;
  }
}

// Codes other than 0 and 2 all give rv9, negative ones included.
const char* VideoCodecName(int code) { return code == 0 ? "rv10" : code == 2 ? "rv8" : "rv9"; }

// Codes other than 0 and 1 all give "high".
const char* ComplexityName(int code) { return code == 0 ? "low" : code == 1 ? "medium" : "high"; }

// Logs a failed step once, as it passes.
Result Step(Result result, const char* what) {
  if (Failed(result)) kSessionBeginLog.printf("%s failed (0x%08x)", what, unsigned(result));
  return result;
}

}  // namespace

// Needs factory_ to be set. Null means that the bag could not be made or that one of its texts was
// refused; setup steps turn it into kFail.
Ref<realsdk::IPropertyBag> RealEncodeSession::newBag(std::initializer_list<std::pair<const char*, const char*>> texts) {
  Ref<realsdk::IPropertyBag> bag;
  if (Failed(factory_->CreateInstance(realsdk::kIidPropertyBag, bag.putVoid()))) return nullptr;
  for (const auto& [name, value] : texts)
    if (Failed(bag->SetString(name, value))) return nullptr;
  return bag;
}

Result RealEncodeSession::BeginEncoding() {
  // All refusals come before the first call on the job, so a refused begin leaves the job
  // untouched and the caller can correct the setting and try again.
  if (!job_ || !factory_) {
    kSessionBeginLog("cannot begin: the session has no encoding job");
    return realsdk::kFail;
  }
  if (encoding_) {
    kSessionBeginLog("cannot begin: the session is already encoding");
    return realsdk::kFail;
  }
  // The mode is optional, so a caller that never set it is refused here instead of getting a
  // default. The later steps read *paramsMode_ without checking and rely on this.
  if (!paramsMode_ || *paramsMode_ > 1) {
    kSessionBeginLog("cannot begin: the parameter mode is not set to 0 (audiences) or 1 (manual settings)");
    return realsdk::kFail;
  }
  // The manual steps read *manual_ unchecked, so this test has to come first.
  if (*paramsMode_ == 1 && !manual_) {
    kSessionBeginLog("cannot begin: manual mode without manual settings");
    return realsdk::kFail;
  }
  // The rate is later cast to unsigned, where a negative value would turn into a huge one.
  if (hasAudio_ && sampleRate_ <= 0) {
    kSessionBeginLog.printf("cannot begin: audio sample rate %d", sampleRate_);
    return realsdk::kFail;
  }
  if (hasVideo_ && videoFrameBytes() == 0) {
    kSessionBeginLog.printf("cannot begin: video of %dx%d in frame format %d", width_, height_, frameFormat_);
    return realsdk::kFail;
  }
  const bool manual = *paramsMode_ == 1;

  Ref<realsdk::IInputPlugin> input;
  Ref<realsdk::IMediaProfile> media;
  // r keeps the first failure, because each later step is skipped once it is set. The prefilters
  // need the input plugin, and the audiences need the media profile, so neither can move ahead of
  // the step that makes it.
  Result r = Step(applyMetadata(), "metadata");
  if (Succeeded(r)) r = Step(setupInput(&input), "input");
  if (Succeeded(r) && manual) r = Step(addPrefilters(input.get()), "prefilters");
  if (Succeeded(r)) r = Step(setupDestination(), "destination");
  if (Succeeded(r)) r = Step(setupMediaProfile(&media), "media profile");
  if (Succeeded(r))
    r = Step(manual ? setupManualAudience(media.get()) : setupAudienceList(media.get()), "audiences");
  if (Succeeded(r)) job_->SetInteger("enableTwoPass", twoPasses_ ? 1 : 0);
  if (Succeeded(r)) r = Step(job_->StartEncoding(), "starting the job");

  videoFrames_ = audioSamples_ = 0;
  // A successful StartEncoding is not yet the start: that arrives as an event on one of the SDK's
  // own threads. If it does not come within the limit, begin fails although the call itself
  // succeeded.
  if (Succeeded(r) && !eventSink_->waitFor(JobEventSink::Flag::kStarted, CurrentWaitLimits().started)) {
    kSessionBeginLog("the SDK did not report the start in time");
    r = realsdk::kFail;
  }
  encoding_ = Succeeded(r);
  secondPassStarted_ = false;
  return r;
}

// Tags the caller never set are written as empty strings, not left out.
Result RealEncodeSession::applyMetadata() {
  Ref<realsdk::IPropertyBag> metadata;
  Result r = job_->GetMetadata(metadata.put());
  if (Succeeded(r)) r = metadata->SetString("Title", title_.c_str());
  if (Succeeded(r)) r = metadata->SetString("Author", author_.c_str());
  if (Succeeded(r)) r = metadata->SetString("Copyright", copyright_.c_str());
  if (Succeeded(r)) r = metadata->SetString("Description", description_.c_str());
  if (Succeeded(r)) r = metadata->SetString("Keywords", keywords_.c_str());
  return r;
}

Result RealEncodeSession::setupInput(Ref<realsdk::IInputPlugin>* input) {
  Ref<realsdk::IPropertyBag> bag = newBag({{"pluginType", "mediaSinkInput"}});
  if (!bag) return realsdk::kFail;
  Result r = bag->SetInteger("isRealTime", 0);
  // The bag tells the factory which plugin to build, so it must be complete before this call.
  if (Succeeded(r)) r = factory_->BuildInstance(realsdk::kIidInputPlugin, bag.get(), input->putVoid());
  if (Succeeded(r)) r = job_->SetInput(input->get());
  // Only the pins of the media in use are fetched and enabled. The sink of an unused medium is not
  // set here.
  if (Succeeded(r) && hasAudio_) r = setupAudioPin(input->get());
  if (Succeeded(r) && hasVideo_) r = setupVideoPin(input->get());
  return r;
}

Result RealEncodeSession::setupAudioPin(realsdk::IInputPlugin* input) {
  Ref<realsdk::IObject> pin;
  Result r = input->GetPin("audioInputPin", pin.put());
  if (Failed(r)) return r;
  // The sink is kept in the session beyond this method, while the pin and the format object are
  // let go at its end.
  audioSink_ = pin.query<realsdk::ISampleSink>(realsdk::kIidSampleSink, &r);
  if (!audioSink_) return r;
  if (Failed(r = audioSink_->SetStreamEnabled(1))) return r;
  auto format = pin.query<realsdk::IAudioFormat>(realsdk::kIidAudioFormat, &r);
  if (!format) return r;
  if (Failed(r = format->SetSampleRate(std::uint32_t(sampleRate_)))) return r;
  if (Failed(r = format->SetSampleFormat(1032))) return r;
  // With 3 channels the layout is 0 and the begin fails here, instead of handing the SDK an empty
  // speaker mask.
  const std::uint32_t layout = ChannelLayout(channels_);
  if (layout == 0) {
    kSessionBeginLog.printf("%d audio channels cannot be encoded: 1, 2, 4, 5 or 6 are taken", channels_);
    return realsdk::kFail;
  }
  return format->SetChannelLayout(layout);
}

Result RealEncodeSession::setupVideoPin(realsdk::IInputPlugin* input) {
  Ref<realsdk::IObject> pin;
  Result r = input->GetPin("videoInputPin", pin.put());
  if (Failed(r)) return r;
  // As with audio, only the sink outlives the method.
  videoSink_ = pin.query<realsdk::ISampleSink>(realsdk::kIidSampleSink, &r);
  if (!videoSink_) return r;
  if (Failed(r = videoSink_->SetStreamEnabled(1))) return r;
  auto format = pin.query<realsdk::IVideoFormat>(realsdk::kIidVideoFormat, &r);
  if (!format) return r;
  if (Failed(r = format->SetDimensions(std::uint32_t(width_), std::uint32_t(height_)))) return r;
  // A frame format without an SDK counterpart skips the call and leaves the pin's pixel format as
  // it was.
  if (const int pixelFormat = PixelFormat(frameFormat_); pixelFormat >= 0)
    if (Failed(r = format->SetPixelFormat(std::uint32_t(pixelFormat)))) return r;
  if (*paramsMode_ != 1 && frameRate_ == 0.0) kSessionBeginLog("input frame rate 0 declared as 24");
  return format->SetFrameRate(declaredFrameRate());
}

// Used in manual mode only, since it reads *manual_. It asks the plugin which media it has, so it
// must run after setupInput has enabled the pins.
Result RealEncodeSession::addPrefilters(realsdk::IInputPlugin* input) {
  std::int64_t hasVideo = 0;
  std::int64_t hasAudio = 0;
  Result r = input->GetInteger("hasVideo", &hasVideo);
  if (Succeeded(r)) r = input->GetInteger("hasAudio", &hasAudio);
  if (Failed(r)) return r;
  // Builds the prefilter and adds it to the input. A null bag becomes kFail, so the result of
  // newBag can be passed in directly. A non-null gain names a property that is set to 6.0 before
  // the prefilter is added.
  auto add = [&](Ref<realsdk::IPropertyBag> bag, const char* gain) -> Result {
    if (!bag) return realsdk::kFail;
    Ref<realsdk::IPrefilter> prefilter;
    Result result = factory_->BuildInstance(realsdk::kIidPrefilter, bag.get(), prefilter.putVoid());
    if (Succeeded(result) && gain) result = prefilter->SetDouble(gain, 6.0);
    if (Succeeded(result)) result = input->AddPrefilter(prefilter.get());
    return result;
  };
  if (hasVideo) {
    if (manual_->BlackLevelPrefilter) {
      r = add(newBag({{"pluginType", "blackLevelPrefilter"}, {"pluginName", "rn-prefilter-blacklevel"}}), nullptr);
      if (Failed(r)) return r;
    }
    // Manual mode adds this prefilter for any video, even at level 0, where it is told "off".
    // Level 2 gives "high"; a level outside 0 to 2 leaves the property unset.
    Ref<realsdk::IPropertyBag> noise = newBag(
        {{"pluginType", "videoNoiseReductionPrefilter"}, {"pluginName", "rn-prefilter-videonoisereduction"}});
    static constexpr const char* kLevels[] = {"off", "low", "high"};
    const int level = manual_->NoiseReductionLevel;
    // A null bag skips this test and is caught by add on the next line.
    if (noise && level >= 0 && level <= 2 && Failed(noise->SetString("level", kLevels[level]))) return realsdk::kFail;
    if (Failed(r = add(noise, nullptr))) return r;
  }
  if (hasAudio && manual_->AudioGainPrefilter) {
    r = add(newBag({{"pluginType", "audioGainPrefilter"}, {"pluginName", "rn-prefilter-audiogain"}}), "gain");
  }
  return r;
}

bool RealEncodeSession::prepareTempFolder() {
  // mkdtemp replaces the six X in place with a unique ending and creates the folder, readable by
  // its owner only. That is why the pattern is a writable string and holds the real name
  // afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-real-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    kSessionBeginLog.printf("cannot create a temporary folder like %s", pattern.c_str());
    return false;
  }
  // The folder is created before the lock is taken, so a thread asking for the output size waits
  // only for the assignment.
  std::lock_guard lock(outputMutex_);
  tempFolder_ = pattern + "/";
  return true;
}

Result RealEncodeSession::setupDestination() {
  Ref<realsdk::IOutputProfile> output;
  Result r = factory_->CreateInstance(realsdk::kIidOutputProfile, output.putVoid());
  if (Succeeded(r)) r = job_->SetOutputProfile(output.get());
  if (Failed(r)) return r;
  if (!prepareTempFolder()) return realsdk::kFail;
  // A copy is taken so that outputMutex_ is not held during the SDK calls below.
  std::string folder;
  {
    std::lock_guard lock(outputMutex_);
    folder = tempFolder_;
  }
  // The final file name and the private folder both go in before BuildInstance, which makes the
  // destination from this bag.
  Ref<realsdk::IPropertyBag> bag = newBag({{"pluginType", "fileDestination"},
                                           {"pluginName", "rn-file-realmedia"},
                                           {"filename", outputPath_.c_str()},
                                           {"tempDir", folder.c_str()}});
  if (!bag) return realsdk::kFail;
  Ref<realsdk::IDestination> destination;
  if (Failed(r = factory_->BuildInstance(realsdk::kIidDestination, bag.get(), destination.putVoid()))) return r;
  return output->AddDestination(destination.get());
}

Result RealEncodeSession::setupMediaProfile(Ref<realsdk::IMediaProfile>* media) {
  Result r = job_->GetMediaProfile(media->put());
  if (Failed(r)) return r;
  Ref<realsdk::IPropertyBag> settings;
  if (Failed(r = factory_->CreateInstance(realsdk::kIidMediaProfileSettings, settings.putVoid()))) return r;
  if (Failed(r = (*media)->SetSettings(settings.get()))) return r;
  // Modes above the range fall back to the first entry, in the stored setting too: video mode 5
  // becomes 0, "normal". Video modes 2 and 3 both mean "sharp".
  if (videoMode_ > 3) videoMode_ = 0;
  if (audioMode_ > 1) audioMode_ = 0;
  // A negative mode would index in front of the name tables below.
  if (videoMode_ < 0 || audioMode_ < 0) {
    kSessionBeginLog.printf("negative media profile modes %d and %d refused", videoMode_, audioMode_);
    return realsdk::kFail;
  }
  static constexpr const char* kVideoModes[] = {"normal", "smooth", "sharp", "sharp"};
  static constexpr const char* kAudioModes[] = {"music", "voice"};
  if (Failed(r = settings->SetString("videoMode", kVideoModes[videoMode_]))) return r;
  return settings->SetString("audioMode", kAudioModes[audioMode_]);
}

Result RealEncodeSession::loadAudienceTemplates(Ref<realsdk::IAudienceEnumerator>* templates) {
  Result r = factory_->CreateInstance(realsdk::kIidAudienceEnumerator, templates->putVoid());
  if (Failed(r)) return r;
  // The same folder that SdkLists::build reads, so the caller's indexes refer to the templates
  // behind the audience name list.
  const std::string folder = SdkRoot() + "audiences";
  return (*templates)->LoadTemplates(folder.c_str());
}

// Only the first stored index counts in manual mode. Its template supplies the streams, and the
// manual settings are then written over the audience.
Result RealEncodeSession::setupManualAudience(realsdk::IMediaProfile* media) {
  Ref<realsdk::IAudienceEnumerator> templates;
  Result r = loadAudienceTemplates(&templates);
  if (Failed(r)) return r;
  Ref<realsdk::IAudience> chosen;
  // A negative index is caught before the cast to unsigned. r still holds success in that case,
  // which is why the return below falls back to kFail.
  if (audienceIndexes_[0] < 0 || Failed(r = templates->GetAudience(std::uint32_t(audienceIndexes_[0]), chosen.put()))) {
    kSessionBeginLog.printf("no audience template %d", audienceIndexes_[0]);
    return Failed(r) ? r : realsdk::kFail;
  }
  if (Failed(r = media->AddAudience(chosen.get()))) return r;
  Ref<realsdk::IAudience> audience;
  // The changes are made on the audience as the profile hands it back, not on the template object
  // that was added.
  if (Failed(r = media->GetAudience(0, audience.put()))) return r;

  const RealManualSettings& m = *manual_;
  if (!m.UseVBR) {
    // Settings are in thousands: a Bitrate of 350 becomes 350000 as both average and maximum. The
    // cast comes before the multiplication, so the product is computed in 64 bits.
    if (Failed(r = audience->SetInteger("avgBitrate", std::int64_t(m.Bitrate) * 1000))) return r;
    if (Failed(r = audience->SetInteger("maxBitrate", std::int64_t(m.Bitrate) * 1000))) return r;
  } else {
    // Codec 2 takes its maximum from the average: with an average of 300 and a VBR maximum of 600
    // it gets 300000, while other codecs get 600000.
    const std::int64_t maximum = std::int64_t(m.VideoCodec == 2 ? m.AverageBitrate : m.VBRMaxBitrate) * 1000;
    if (Failed(r = audience->SetInteger("maxBitrate", maximum))) return r;
    // Either the quality or the average rate steers a variable encode, so only the chosen one is
    // written to the audience.
    r = m.VBRByQuality ? audience->SetInteger("quality", m.Quality)
                       : audience->SetInteger("avgBitrate", std::int64_t(m.AverageBitrate) * 1000);
    if (Failed(r)) return r;
  }
  const std::uint32_t streams = audience->GetStreamCount();
  for (std::uint32_t i = 0; i < streams; ++i) {
    Ref<realsdk::IPropertyBag> stream;
    if (Failed(r = audience->GetStream(i, stream.put()))) return r;
    if (Failed(r = setupManualStream(stream.get()))) return r;
  }
  return r;
}

Result RealEncodeSession::setupManualStream(realsdk::IPropertyBag* stream) {
  const RealManualSettings& m = *manual_;
  const char* type = nullptr;
  Result r = stream->GetString("pluginType", &type);
  if (Failed(r)) return r;
  // A null type becomes an empty string and matches neither branch; such a stream gets only the
  // complexity at the end.
  const std::string pluginType = type ? type : "";
  if (pluginType == "videoStream") {
    // Variable rate applies only when it is asked for and the codec is not 2. With codec 2 the
    // stream is "cbr" even if UseVBR is set.
    const char* encoding = m.UseVBR && m.VideoCodec != 2 ? (m.VBRByQuality ? "vbrQuality" : "vbrBitrate") : "cbr";
    if (Failed(r = stream->SetString("encodingType", encoding))) return r;
    if (Failed(r = stream->SetString("codecName", VideoCodecName(m.VideoCodec)))) return r;
    // The rates were set on the audience, so the stream's own values are written as 0 over
    // whatever the template held.
    if (!m.UseVBR) {
      if (Failed(r = stream->SetInteger("avgBitrate", 0))) return r;
      if (Failed(r = stream->SetInteger("maxBitrate", 0))) return r;
    } else {
      if (Failed(r = stream->SetInteger("maxBitrate", 0))) return r;
      // The average is reset only when a bitrate steers the encode, while the quality below is
      // written in both variable modes.
      if (!m.VBRByQuality && Failed(r = stream->SetInteger("avgBitrate", 0))) return r;
      if (Failed(r = stream->SetInteger("quality", m.Quality))) return r;
    }
    if (Failed(r = stream->SetDouble("maxStartupLatency", m.MaxStartupLatency))) return r;
    if (Failed(r = stream->SetInteger("enableLossProtection", 0))) return r;
    if (Failed(r = stream->SetDouble("maxFrameRate", m.MaxFrameRate))) return r;
    if (Failed(r = stream->SetDouble("maxKeyFrameInterval", m.MaxKeyFrameInterval))) return r;
  } else if (pluginType == "audioStream" && hasAudio_) {
    // Codec 2 forces the audio to constant rate as well; with other codecs the template's encoding
    // type stays.
    if (m.VideoCodec == 2 && Failed(r = stream->SetString("encodingType", "cbr"))) return r;
    // The index counts within the SDK's list of audio codecs only, the same filter that SdkLists
    // uses for its names.
    Ref<realsdk::IPropertyBag> codec = FindAudioCodec(m.AudioCodecIndex);
    if (!codec) {
      kSessionBeginLog.printf("no audio codec %d", m.AudioCodecIndex);
      return realsdk::kFail;
    }
    Ref<realsdk::IObject> infoObject;
    Ref<realsdk::IObject> propsObject;
    if (Failed(r = codec->GetObject("CodecSpecificInfo", infoObject.put()))) return r;
    if (Failed(r = codec->GetObject("instantiationProps", propsObject.put()))) return r;
    auto props = propsObject.query<realsdk::IPropertyBag>(realsdk::kIidPropertyBag, &r);
    if (!props) return r;
    const char* name = nullptr;
    std::int64_t flavor = 0;
    // The stream is tied to its codec by name and flavor together, so both are copied from the
    // codec's properties.
    if (Failed(r = props->GetString("codecName", &name))) return r;
    if (Failed(r = props->GetInteger("codecFlavor", &flavor))) return r;
    if (Failed(r = stream->SetString("codecName", name))) return r;
    if (Failed(r = stream->SetInteger("codecFlavor", flavor))) return r;
  }
  return stream->SetString("encodingComplexity", ComplexityName(m.EncodingComplexity));
}

Result RealEncodeSession::setupAudienceList(realsdk::IMediaProfile* media) {
  Ref<realsdk::IAudienceEnumerator> templates;
  Result r = loadAudienceTemplates(&templates);
  if (Failed(r)) return r;
  // Without a call to SetAudiences the initial values give one audience, template 0.
  for (int i = 0; i < audienceCount_; ++i) {
    Ref<realsdk::IAudience> audience;
    // A negative index is turned into an error before the cast to unsigned could make a large
    // index of it.
    r = audienceIndexes_[std::size_t(i)] < 0
            ? realsdk::kInvalidArgument
            : templates->GetAudience(std::uint32_t(audienceIndexes_[std::size_t(i)]), audience.put());
    if (Succeeded(r)) r = media->AddAudience(audience.get());
    if (Failed(r)) kSessionBeginLog.printf("audience template %d not added", audienceIndexes_[std::size_t(i)]);
  }
  return r;
}

Ref<realsdk::IPropertyBag> RealEncodeSession::FindAudioCodec(int index) {
  if (!factory_ || index < 0) return nullptr;
  Ref<realsdk::IObject> manager;
  if (Failed(factory_->CreateInstance(realsdk::kIidCodecManager, manager.putVoid()))) return nullptr;
  auto codecs = manager.query<realsdk::ICodecEnumerator>(realsdk::kIidCodecEnumerator);
  Ref<realsdk::IPropertyBag> filter = newBag({{"pluginType", "audioStream"}});
  Ref<realsdk::ICodecList> list;
  if (!codecs || !filter || Failed(codecs->ListCodecs(filter.get(), list.put()))) return nullptr;
  // This takes the mutex of SdkLists, so the method must not be called by code that already holds
  // it.
  SdkLists::Instance().setCodecCount(int(list->GetCount()));
  Ref<realsdk::IPropertyBag> codec;
  // An index past the end is left to the SDK to refuse, and the caller then gets null.
  if (Failed(list->GetCodec(std::uint32_t(index), codec.put()))) return nullptr;
  return codec;
}

}  // namespace quaverlin
