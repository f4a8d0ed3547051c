// The job's plug-ins and profiles: input with its audio and video pins, prefilters, output
// profile with destinations, media profile, and the two helper objects.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Audiences.h"
#include "Objects.h"

namespace realsdk::standin {

// Declares the objects an application configures and the job then reads. A sample enters at a
// pin's WriteSample, passes PinSink::write, and reaches the job through SampleTarget::deliver with
// its stream kind. Interface methods return Result codes and check their input, while the
// lower-case accessors serve the library and return copies or direct references. Each pin has one
// mutex for its flags, target and format; the input plug-in and the profiles guard their lists
// with their own.
enum class StreamKind { kAudio, kVideo };

// Where a pin delivers its samples: the running job.
class SampleTarget {
 public:
  // Runs on the thread that called WriteSample, with no pin mutex held, so audio and video samples
  // can arrive at the same time from different threads.
  virtual Result deliver(StreamKind kind, IMediaSample* sample) = 0;

 protected:
  // Protected and not virtual: nobody can delete a target through this interface, and its owner
  // destroys it as the concrete type.
  ~SampleTarget() = default;
};

// The sink half shared by both pins.
class PinSink {
 public:
  void attach(std::weak_ptr<SampleTarget> target);
  bool enabled() const;
  void lock();  // formats are fixed once the job starts
  // Stays true once set, as nothing here clears the flag.
  bool locked() const;

 protected:
  Result setEnabled(std::uint32_t enabled);
  Result write(StreamKind kind, IMediaSample* sample);
  // For format setters that already hold mutex_.
  bool lockedWhileHeld() const { return locked_; }
  // Shared with the derived pins, which guard format_ with it. Once lock() has returned, no setter
  // can still be changing the format.
  mutable std::mutex mutex_;

 private:
  std::weak_ptr<SampleTarget> target_;
  // A pin starts off, and WriteSample returns kUnexpected until SetStreamEnabled gets a nonzero
  // value.
  bool enabled_ = false;
  bool locked_ = false;
};

// A rate or mask of 0 means not set, since the setters refuse both.
struct AudioFormatState {
  std::uint32_t sampleRate = 0;
  std::uint32_t sampleFormat = 0;
  std::uint32_t channelMask = 0;
};

// Implements supplies the reference count and interface lookup, PinSink the stream switch and
// delivery; the class itself adds only the format.
class AudioPin final : public Implements<ISampleSink, IAudioFormat>, public PinSink {
 public:
  Result SetStreamEnabled(std::uint32_t enabled) override { return setEnabled(enabled); }
  Result WriteSample(IMediaSample* sample) override { return write(StreamKind::kAudio, sample); }
  Result SetSampleRate(std::uint32_t rate) override;
  Result SetSampleFormat(std::uint32_t format) override;
  Result SetChannelLayout(std::uint32_t speakerMask) override;
  AudioFormatState format() const;

 private:
  AudioFormatState format_;
};

struct VideoFormatState {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Empty until a format is accepted, so no pixel format number has to stand for "not set". The
  // other fields use 0, which their setters refuse.
  std::optional<std::uint32_t> pixelFormat;
  double frameRate = 0;
};

class VideoPin final : public Implements<ISampleSink, IVideoFormat>, public PinSink {
 public:
  Result SetStreamEnabled(std::uint32_t enabled) override { return setEnabled(enabled); }
  Result WriteSample(IMediaSample* sample) override { return write(StreamKind::kVideo, sample); }
  Result SetDimensions(std::uint32_t width, std::uint32_t height) override;
  Result SetPixelFormat(std::uint32_t format) override;
  Result SetFrameRate(double framesPerSecond) override;
  VideoFormatState format() const;

 private:
  VideoFormatState format_;
};

// Carries a copy of its description and does no filtering itself.
class Prefilter final : public PropertyObject<IPrefilter> {
 public:
  explicit Prefilter(const PropertyStore& description) : PropertyObject(description) {}
};

// Pins "audioInputPin" and "videoInputPin"; "hasAudio" and "hasVideo" answer which are enabled.
class InputPlugin final : public PropertyObject<IInputPlugin> {
 public:
  explicit InputPlugin(const PropertyStore& description);
  Result GetInteger(const char* name, std::int64_t* value) override;
  Result GetPin(const char* name, IObject** pin) override;
  Result AddPrefilter(IPrefilter* prefilter) override;

  void attach(const std::shared_ptr<SampleTarget>& target);
  void lockFormats();
  // The reference is valid only while the plug-in lives; no count is added.
  AudioPin& audioPin() { return *audio_.get(); }
  VideoPin& videoPin() { return *video_.get(); }
  std::vector<Ref<Prefilter>> prefilters() const;

 private:
  Ref<AudioPin> audio_;
  Ref<VideoPin> video_;
  // Guards prefilters_ alone. The pins have their own mutexes, and the two Refs are not reassigned
  // after construction.
  mutable std::mutex mutex_;
  std::vector<Ref<Prefilter>> prefilters_;
};

class Destination final : public PropertyObject<IDestination> {
 public:
  explicit Destination(const PropertyStore& description) : PropertyObject(description) {}
};

// The list and the inherited properties are guarded by separate mutexes, so a reader of both does
// not get them as of one moment.
class OutputProfile final : public PropertyObject<IOutputProfile> {
 public:
  Result AddDestination(IDestination* destination) override;
  std::vector<Ref<Destination>> destinations() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Ref<Destination>> destinations_;
};

// Has no properties of its own: settings are held by reference to the caller's bag, audiences as
// clones.
class MediaProfile final : public Implements<IMediaProfile> {
 public:
  Result SetSettings(IPropertyBag* settings) override;
  Result AddAudience(IAudience* audience) override;
  std::uint32_t GetAudienceCount() override;
  Result GetAudience(std::uint32_t index, IAudience** audience) override;

  // Null until SetSettings has succeeded, so check it before use.
  Ref<PropertyBag> settings() const;
  std::vector<Ref<Audience>> audiences() const;

 private:
  mutable std::mutex mutex_;
  Ref<PropertyBag> settings_;
  std::vector<Ref<Audience>> audiences_;
};

// Accepts the calls of its interface and keeps no state, so Close needs no earlier SetFolder.
class ToolsFolder final : public Implements<IToolsFolder> {
 public:
  Result SetFolder(const char* folder) override;
  Result Close() override;
};

// Open ignores its options, and neither call depends on the other.
class EncodeContext final : public Implements<IEncodeContext> {
 public:
  Result Open(std::uint32_t options) override;
  Result Close() override;
};

// Builds a plug-in from its description; kInvalidArgument for a description it does not know.
Result BuildPlugin(const Guid& iid, IPropertyBag* description, void** object);

}  // namespace realsdk::standin
