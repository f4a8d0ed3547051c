// Input pins, plug-ins built from descriptions, output and media profiles.
#include "Plugins.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "win32/Log.h"

namespace realsdk::standin {
namespace {

// Checks and stores what the application sets on pins and profiles, and passes samples from the
// pins to the running job. Format setters share one pattern: take the pin's mutex, refuse with
// kUnexpected once the pin is locked, check the range, then store. Lists of plug-ins accept only
// this library's own classes, since the job reads them through the concrete types. BuildPlugin
// makes those objects from a property bag's type and name.
constexpr platform::Logger kPluginsLog("realsdk");

bool IsKnownPixelFormat(std::uint32_t format) {
  switch (format) {
    case kPixelRgb24:
    case kPixelRgb32:
    case kPixelI420:
    case kPixelYv12:
    case kPixelYuy2: return true;
    default: return false;
  }
}

}  // namespace

// Replaces the earlier target. Only a weak reference is kept, so a pin does not keep a job alive.
void PinSink::attach(std::weak_ptr<SampleTarget> target) {
  std::lock_guard lock(mutex_);
  target_ = std::move(target);
}

bool PinSink::enabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

void PinSink::lock() {
  std::lock_guard lock(mutex_);
  locked_ = true;
}

bool PinSink::locked() const {
  std::lock_guard lock(mutex_);
  return locked_;
}

// Any nonzero value switches the pin on. After lock() the choice is fixed, so the set of streams
// cannot change under a job that has started.
Result PinSink::setEnabled(std::uint32_t enabled) {
  std::lock_guard lock(mutex_);
  if (locked_) return kUnexpected;
  enabled_ = enabled != 0;
  return kOk;
}

// Refuses a null sample with kPointer and a disabled pin with kUnexpected; otherwise the result is
// the target's own.
Result PinSink::write(StreamKind kind, IMediaSample* sample) {
  if (!sample) return kPointer;
  std::shared_ptr<SampleTarget> target;
  {
    std::lock_guard lock(mutex_);
    if (!enabled_) return kUnexpected;
    // The strong reference keeps the target alive through deliver(), which runs after the mutex is
    // released so that a long delivery does not block the pin's other methods.
    target = target_.lock();
  }
  if (!target) return kUnexpected;  // no job, or the job is gone
  return target->deliver(kind, sample);
}

Result AudioPin::SetSampleRate(std::uint32_t rate) {
  std::lock_guard lock(mutex_);
  // mutex_ is not recursive, so calling locked() here would lock it a second time;
  // lockedWhileHeld() reads the flag directly.
  if (lockedWhileHeld()) return kUnexpected;
  if (rate < 1000 || rate > 192000) {
    kPluginsLog.printf("audio sample rate %u refused", rate);
    return kInvalidArgument;
  }
  format_.sampleRate = rate;
  return kOk;
}

Result AudioPin::SetSampleFormat(std::uint32_t format) {
  std::lock_guard lock(mutex_);
  if (lockedWhileHeld()) return kUnexpected;
  if (format != kSampleFormatPcm16) {
    kPluginsLog.printf("audio sample format %u refused: only 16-bit PCM (%u) is taken", format, kSampleFormatPcm16);
    return kInvalidArgument;
  }
  format_.sampleFormat = format;
  return kOk;
}

Result AudioPin::SetChannelLayout(std::uint32_t speakerMask) {
  std::lock_guard lock(mutex_);
  if (lockedWhileHeld()) return kUnexpected;
  // One set bit is one speaker: mask 0x3 gives 2 channels, 0xFF gives 8, and 0 gives none and is
  // refused. Which bits are set is not checked.
  const int channels = std::popcount(speakerMask);
  if (channels < 1 || channels > 8) {
    kPluginsLog.printf("channel layout %u refused", speakerMask);
    return kInvalidArgument;
  }
  format_.channelMask = speakerMask;
  return kOk;
}

AudioFormatState AudioPin::format() const {
  std::lock_guard lock(mutex_);
  return format_;
}

Result VideoPin::SetDimensions(std::uint32_t width, std::uint32_t height) {
  std::lock_guard lock(mutex_);
  if (lockedWhileHeld()) return kUnexpected;
  // Both sides are checked before either is stored, so a refused size leaves the previous pair
  // whole. Odd sizes pass.
  if (width < 4 || height < 4 || width > 4096 || height > 4096) {
    kPluginsLog.printf("video size %ux%u refused: 4 to 4096 pixels each way", width, height);
    return kInvalidArgument;
  }
  format_.width = width;
  format_.height = height;
  return kOk;
}

Result VideoPin::SetPixelFormat(std::uint32_t format) {
  std::lock_guard lock(mutex_);
  if (lockedWhileHeld()) return kUnexpected;
  if (!IsKnownPixelFormat(format)) {
    kPluginsLog.printf("pixel format %u refused", format);
    return kInvalidArgument;
  }
  format_.pixelFormat = format;
  return kOk;
}

Result VideoPin::SetFrameRate(double framesPerSecond) {
  std::lock_guard lock(mutex_);
  if (lockedWhileHeld()) return kUnexpected;
  // The isfinite test is what stops a NaN, for which both comparisons are false.
  if (!std::isfinite(framesPerSecond) || framesPerSecond <= 0 || framesPerSecond > 240) {
    kPluginsLog.printf("frame rate %g refused", framesPerSecond);
    return kInvalidArgument;
  }
  format_.frameRate = framesPerSecond;
  return kOk;
}

VideoFormatState VideoPin::format() const {
  std::lock_guard lock(mutex_);
  return format_;
}

// The properties are copied, so later changes to the description do not reach the plug-in. Both
// pins exist from the start, disabled until the application enables them.
InputPlugin::InputPlugin(const PropertyStore& description)
    : PropertyObject(description), audio_(MakeObject<AudioPin>()), video_(MakeObject<VideoPin>()) {}

// The two names are answered from the pins' present state and hide any integer stored under them.
// A null argument falls through to the store, which returns kPointer.
Result InputPlugin::GetInteger(const char* name, std::int64_t* value) {
  if (name && value && std::strcmp(name, "hasAudio") == 0) {
    *value = audio_->enabled() ? 1 : 0;
    return kOk;
  }
  if (name && value && std::strcmp(name, "hasVideo") == 0) {
    *value = video_->enabled() ? 1 : 0;
    return kOk;
  }
  return PropertyObject::GetInteger(name, value);
}

Result InputPlugin::GetPin(const char* name, IObject** pin) {
  if (!name || !pin) return kPointer;
  *pin = nullptr;
  // Copying the Ref adds the reference that detach() hands to the caller. The cast through
  // ISampleSink picks one base of a pin that has two interfaces, the same one QueryInterface uses
  // for kIidObject.
  if (std::strcmp(name, "audioInputPin") == 0) {
    *pin = static_cast<ISampleSink*>(Ref<AudioPin>(audio_).detach());
  } else if (std::strcmp(name, "videoInputPin") == 0) {
    *pin = static_cast<ISampleSink*>(Ref<VideoPin>(video_).detach());
  } else {
    kPluginsLog.printf("no input pin named \"%s\"", name);
    return kNotFound;
  }
  return kOk;
}

// A null pointer gives kPointer and an object of another class kInvalidArgument. The list keeps
// the order of the calls, and adding the same prefilter twice keeps it twice.
Result InputPlugin::AddPrefilter(IPrefilter* prefilter) {
  Prefilter* own = OwnObject<Prefilter>(prefilter);
  if (!own) return prefilter ? kInvalidArgument : kPointer;
  std::lock_guard lock(mutex_);
  prefilters_.push_back(Ref<Prefilter>::Retain(own));
  return kOk;
}

// Both pins get the same target; an empty pointer detaches them.
void InputPlugin::attach(const std::shared_ptr<SampleTarget>& target) {
  audio_->attach(target);
  video_->attach(target);
}

void InputPlugin::lockFormats() {
  audio_->lock();
  video_->lock();
}

// The caller gets its own list and can walk it without the lock, but the prefilters in it are
// shared.
std::vector<Ref<Prefilter>> InputPlugin::prefilters() const {
  std::lock_guard lock(mutex_);
  return prefilters_;
}

// Keeps a reference to the destination itself, so properties set on it afterwards are still seen
// through destinations().
Result OutputProfile::AddDestination(IDestination* destination) {
  Destination* own = OwnObject<Destination>(destination);
  if (!own) return destination ? kInvalidArgument : kPointer;
  std::lock_guard lock(mutex_);
  destinations_.push_back(Ref<Destination>::Retain(own));
  return kOk;
}

std::vector<Ref<Destination>> OutputProfile::destinations() const {
  std::lock_guard lock(mutex_);
  return destinations_;
}

// Retains the caller's bag without copying it, so later changes to the bag show through
// settings(). A second call replaces the first bag.
Result MediaProfile::SetSettings(IPropertyBag* settings) {
  PropertyBag* own = OwnObject<PropertyBag>(settings);
  if (!own) return settings ? kInvalidArgument : kPointer;
  std::lock_guard lock(mutex_);
  settings_ = Ref<PropertyBag>::Retain(own);
  return kOk;
}

Result MediaProfile::AddAudience(IAudience* audience) {
  Audience* own = OwnObject<Audience>(audience);
  if (!own) return audience ? kInvalidArgument : kPointer;
  // The profile stores the clone instead of the caller's audience. It is made before the lock,
  // which then covers only the push.
  Ref<Audience> copy = own->clone();
  std::lock_guard lock(mutex_);
  audiences_.push_back(std::move(copy));
  return kOk;
}

std::uint32_t MediaProfile::GetAudienceCount() {
  std::lock_guard lock(mutex_);
  return std::uint32_t(audiences_.size());
}

// Hands out the stored audience with a reference of its own, not another clone. With two
// audiences, index 1 is the last valid one and 2 gives kInvalidArgument with a null result.
Result MediaProfile::GetAudience(std::uint32_t index, IAudience** audience) {
  if (!audience) return kPointer;
  *audience = nullptr;
  std::lock_guard lock(mutex_);
  if (index >= audiences_.size()) return kInvalidArgument;
  *audience = Ref<Audience>(audiences_[index]).detach();
  return kOk;
}

Ref<PropertyBag> MediaProfile::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

std::vector<Ref<Audience>> MediaProfile::audiences() const {
  std::lock_guard lock(mutex_);
  return audiences_;
}

// Only checks for null; the folder is not kept.
Result ToolsFolder::SetFolder(const char* folder) { return folder ? kOk : kPointer; }
Result ToolsFolder::Close() { return kOk; }
Result EncodeContext::Open(std::uint32_t) { return kOk; }
Result EncodeContext::Close() { return kOk; }

// The interface asked for and the description must agree: "fileDestination" with
// "rn-file-realmedia" builds a Destination for kIidDestination, but is refused for kIidPrefilter.
// The input plug-in is matched by type alone. The new object takes a copy of the properties and
// its first reference goes to the caller.
Result BuildPlugin(const Guid& iid, IPropertyBag* description, void** object) {
  if (!object) return kPointer;
  *object = nullptr;
  PropertyBag* own = OwnObject<PropertyBag>(description);
  if (!own) return description ? kInvalidArgument : kPointer;
  const PropertyStore& properties = own->properties();
  // A property that is missing or not a string reads as empty, matches no case below and ends in
  // the logged refusal.
  const std::string type = properties.stringValue("pluginType").value_or("");
  const std::string name = properties.stringValue("pluginName").value_or("");
  if (iid == kIidInputPlugin && type == "mediaSinkInput") {
    *object = static_cast<IInputPlugin*>(MakeObject<InputPlugin>(properties).detach());
    return kOk;
  }
  // All three kinds become the same Prefilter class; the copied properties are what tells them
  // apart later.
  if (iid == kIidPrefilter &&
      ((type == "blackLevelPrefilter" && name == "rn-prefilter-blacklevel") ||
       (type == "videoNoiseReductionPrefilter" && name == "rn-prefilter-videonoisereduction") ||
       (type == "audioGainPrefilter" && name == "rn-prefilter-audiogain"))) {
    *object = static_cast<IPrefilter*>(MakeObject<Prefilter>(properties).detach());
    return kOk;
  }
  if (iid == kIidDestination && type == "fileDestination" && name == "rn-file-realmedia") {
    *object = static_cast<IDestination*>(MakeObject<Destination>(properties).detach());
    return kOk;
  }
  kPluginsLog.printf("cannot build a plug-in of type \"%s\" named \"%s\" for the interface asked", type.c_str(),
              name.c_str());
  return kInvalidArgument;
}

}  // namespace realsdk::standin
