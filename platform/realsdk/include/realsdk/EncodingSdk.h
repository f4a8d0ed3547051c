// The RealMedia encoding SDK's interfaces: reference-counted objects asked for by identifier,
// configured through named properties, reached from two plain entry points.
//
// Rules for every interface here:
//  - An object handed out through an out pointer carries one reference for the caller, who
//    releases it. Objects passed in are borrowed; an object that keeps one takes a reference.
//  - Results follow one convention: negative is a failure code, zero and positive are success.
//  - Texts are zero-terminated UTF-8; a text returned by a getter stays valid while the object
//    lives and the property is not set again.
#pragma once

#include <cstddef>
#include <cstdint>

namespace realsdk {

using Result = std::int32_t;

inline constexpr Result kOk = 0;
inline constexpr Result kFalse = 1;
inline constexpr Result kNotImplemented = Result(0x80004001u);
inline constexpr Result kNoInterface = Result(0x80004002u);
inline constexpr Result kPointer = Result(0x80004003u);
inline constexpr Result kFail = Result(0x80004005u);
inline constexpr Result kUnexpected = Result(0x8000FFFFu);
inline constexpr Result kInvalidArgument = Result(0x80070057u);
inline constexpr Result kNotFound = Result(0x80070490u);

inline constexpr bool Succeeded(Result result) { return result >= 0; }
inline constexpr bool Failed(Result result) { return result < 0; }

struct Guid {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::uint8_t data4[8];
  friend constexpr bool operator==(const Guid& a, const Guid& b) {
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.data4[i] != b.data4[i]) return false;
    return true;
  }
};

// Interface identifiers.
inline constexpr Guid kIidEncodingJob{0x06ADF590, 0x64C6, 0x48FC, {0xA5, 0xFB, 0xDA, 0x1A, 0xB6, 0xFB, 0x45, 0xF4}};
inline constexpr Guid kIidPropertyBag{0x4C959CF0, 0x35F9, 0x40F2, {0x84, 0xDD, 0x09, 0x15, 0x37, 0x70, 0x2C, 0x34}};
inline constexpr Guid kIidInputPlugin{0x8EF8B674, 0x85AA, 0x428A, {0xBD, 0xAD, 0x12, 0x55, 0x29, 0xE7, 0x47, 0x02}};
inline constexpr Guid kIidSampleSink{0x4AEAA9E4, 0x0F44, 0x4F5C, {0xBD, 0x45, 0x82, 0x46, 0x61, 0x4D, 0x0C, 0x70}};
inline constexpr Guid kIidAudioFormat{0xC470BF41, 0xB24B, 0x4006, {0x97, 0xAA, 0xE7, 0xDD, 0xCA, 0x63, 0x2A, 0xEE}};
inline constexpr Guid kIidVideoFormat{0xDD001A92, 0x18CF, 0x410C, {0x91, 0xB6, 0x24, 0x1E, 0x74, 0xA4, 0xF5, 0x09}};
inline constexpr Guid kIidPrefilter{0x2717FED5, 0xB783, 0x41F9, {0xBC, 0x57, 0x79, 0xD6, 0x3E, 0xEA, 0xA1, 0xF1}};
inline constexpr Guid kIidOutputProfile{0x27F7E0E3, 0x6FD2, 0x11D5, {0x96, 0xE7, 0x00, 0xD0, 0xB7, 0x06, 0x8A, 0x6E}};
inline constexpr Guid kIidDestination{0xB09208E7, 0xA692, 0x4ACF, {0x9E, 0x59, 0x74, 0x64, 0xD7, 0xD5, 0x34, 0x89}};
inline constexpr Guid kIidMediaProfileSettings{0xACAB0452, 0x6FED, 0x11D5, {0x96, 0xE7, 0x00, 0xD0, 0xB7, 0x06, 0x8A, 0x6E}};
inline constexpr Guid kIidAudienceEnumerator{0x45D2135C, 0x6B46, 0x4D02, {0xB7, 0xEC, 0xE2, 0x78, 0x91, 0xBC, 0x75, 0x1A}};
inline constexpr Guid kIidSampleAllocator{0x9F381347, 0x2A99, 0x4893, {0xB0, 0xD6, 0x85, 0xB1, 0xDE, 0xA2, 0x9B, 0x5E}};
inline constexpr Guid kIidEventSink{0x7D8D5E8D, 0x9A0D, 0x459A, {0xB9, 0xC8, 0x73, 0x9B, 0x9F, 0xEE, 0xA8, 0x2F}};
inline constexpr Guid kIidCodecManager{0x5FB23733, 0xB6CD, 0x4A9F, {0xA1, 0xC4, 0xFE, 0x62, 0x4C, 0xCE, 0x6A, 0x56}};
inline constexpr Guid kIidCodecEnumerator{0x71FBEBC2, 0xD36B, 0x4765, {0x8B, 0xBB, 0xB3, 0x87, 0x54, 0x08, 0xFB, 0x31}};
inline constexpr Guid kIidToolsFolder{0xE50F7E51, 0x4640, 0x11D5, {0x93, 0x5B, 0x00, 0xD0, 0xB7, 0x49, 0xDE, 0x42}};
inline constexpr Guid kIidEncodeContext{0x478D6411, 0xA712, 0x11D5, {0x93, 0x74, 0x00, 0xD0, 0xB7, 0x49, 0xDE, 0x42}};
// Identifiers of our own for interfaces reached only through other objects.
inline constexpr Guid kIidObject{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr Guid kIidAudience{0x5E0B6A31, 0x2C4D, 0x4E8F, {0x9A, 0x10, 0x3B, 0x52, 0x7C, 0x64, 0x81, 0x0D}};
inline constexpr Guid kIidMediaProfile{0x5E0B6A32, 0x2C4D, 0x4E8F, {0x9A, 0x10, 0x3B, 0x52, 0x7C, 0x64, 0x81, 0x0D}};
inline constexpr Guid kIidCodecList{0x5E0B6A33, 0x2C4D, 0x4E8F, {0x9A, 0x10, 0x3B, 0x52, 0x7C, 0x64, 0x81, 0x0D}};
inline constexpr Guid kIidEventManager{0x5E0B6A34, 0x2C4D, 0x4E8F, {0x9A, 0x10, 0x3B, 0x52, 0x7C, 0x64, 0x81, 0x0D}};
inline constexpr Guid kIidMediaSample{0x5E0B6A35, 0x2C4D, 0x4E8F, {0x9A, 0x10, 0x3B, 0x52, 0x7C, 0x64, 0x81, 0x0D}};
inline constexpr Guid kIidInputPin{0x5E0B6A36, 0x2C4D, 0x4E8F, {0x9A, 0x10, 0x3B, 0x52, 0x7C, 0x64, 0x81, 0x0D}};

// Job events delivered to every subscribed sink, from the SDK's own thread.
enum EventType : std::uint32_t {
  kEventStarted = 0,       // the job runs and accepts samples
  kEventFinished = 1,      // the output file is complete (or the job gave up)
  kEventAnalysisDone = 4,  // the analysis pass of a two-pass encode is over
  kEventOutputFile = 229,  // text: the file the job is writing
};

// Audio sample formats and pixel formats of the input pins.
inline constexpr std::uint32_t kSampleFormatPcm16 = 1032;  // signed 16-bit, interleaved
enum PixelFormat : std::uint32_t {
  kPixelRgb24 = 0,   // B G R, rows bottom to top
  kPixelRgb32 = 2,   // B G R X, rows bottom to top
  kPixelI420 = 24,   // Y U V planes
  kPixelYv12 = 25,   // Y V U planes
  kPixelYuy2 = 28,   // Y0 U Y1 V
};

// Sample flags.
inline constexpr std::uint32_t kSampleEndOfStream = 4;

class IObject {
 public:
  virtual Result QueryInterface(const Guid& iid, void** object) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  ~IObject() = default;
};

// Named settings. Integers carry booleans and unsigned values too; GetDouble also reads an
// integer property. A missing property gives kNotFound, a property of another kind
// kInvalidArgument.
class IPropertyBag : public IObject {
 public:
  virtual Result SetString(const char* name, const char* value) = 0;
  virtual Result GetString(const char* name, const char** value) = 0;
  virtual Result SetInteger(const char* name, std::int64_t value) = 0;
  virtual Result GetInteger(const char* name, std::int64_t* value) = 0;
  virtual Result SetDouble(const char* name, double value) = 0;
  virtual Result GetDouble(const char* name, double* value) = 0;
  virtual Result SetObject(const char* name, IObject* value) = 0;
  virtual Result GetObject(const char* name, IObject** value) = 0;

 protected:
  ~IPropertyBag() = default;
};

class IEventSink : public IObject {
 public:
  virtual Result OnEvent(std::uint32_t type, std::uint32_t value, const char* text, std::uint32_t value2) = 0;

 protected:
  ~IEventSink() = default;
};

class IEventManager : public IObject {
 public:
  virtual Result Subscribe(IEventSink* sink) = 0;
  virtual Result Unsubscribe(IEventSink* sink) = 0;

 protected:
  ~IEventManager() = default;
};

// A block of media with its times in milliseconds.
class IMediaSample : public IObject {
 public:
  virtual std::uint8_t* Data() = 0;
  virtual std::size_t Capacity() = 0;
  virtual std::size_t Length() = 0;
  virtual Result SetLength(std::size_t length) = 0;
  virtual Result SetTimes(std::int64_t startMs, std::int64_t endMs) = 0;
  virtual Result SetFlags(std::uint32_t flags) = 0;

 protected:
  ~IMediaSample() = default;
};

class ISampleAllocator : public IObject {
 public:
  virtual Result CreateSample(std::size_t capacity, IMediaSample** sample) = 0;

 protected:
  ~ISampleAllocator() = default;
};

// A pin's way in: enabled before the job starts, then fed with samples.
class ISampleSink : public IObject {
 public:
  virtual Result SetStreamEnabled(std::uint32_t enabled) = 0;
  virtual Result WriteSample(IMediaSample* sample) = 0;

 protected:
  ~ISampleSink() = default;
};

class IAudioFormat : public IObject {
 public:
  virtual Result SetSampleRate(std::uint32_t rate) = 0;
  virtual Result SetSampleFormat(std::uint32_t format) = 0;
  virtual Result SetChannelLayout(std::uint32_t speakerMask) = 0;

 protected:
  ~IAudioFormat() = default;
};

class IVideoFormat : public IObject {
 public:
  virtual Result SetDimensions(std::uint32_t width, std::uint32_t height) = 0;
  virtual Result SetPixelFormat(std::uint32_t format) = 0;
  virtual Result SetFrameRate(double framesPerSecond) = 0;

 protected:
  ~IVideoFormat() = default;
};

class IPrefilter : public IPropertyBag {
 protected:
  ~IPrefilter() = default;
};

// The job's input. Pins are "audioInputPin" and "videoInputPin"; a pin answers for
// ISampleSink and for its format interface. Properties "hasAudio" and "hasVideo" tell which
// pins are enabled.
class IInputPlugin : public IPropertyBag {
 public:
  virtual Result GetPin(const char* name, IObject** pin) = 0;
  virtual Result AddPrefilter(IPrefilter* prefilter) = 0;

 protected:
  ~IInputPlugin() = default;
};

class IDestination : public IPropertyBag {
 protected:
  ~IDestination() = default;
};

class IOutputProfile : public IPropertyBag {
 public:
  virtual Result AddDestination(IDestination* destination) = 0;

 protected:
  ~IOutputProfile() = default;
};

// A target bit-rate profile: bit rates on the audience itself, one property bag per stream
// ("pluginType" "videoStream" or "audioStream").
class IAudience : public IPropertyBag {
 public:
  virtual std::uint32_t GetStreamCount() = 0;
  virtual Result GetStream(std::uint32_t index, IPropertyBag** stream) = 0;

 protected:
  ~IAudience() = default;
};

class IAudienceEnumerator : public IObject {
 public:
  virtual Result LoadTemplates(const char* folder) = 0;
  virtual std::uint32_t GetCount() = 0;
  virtual Result GetAudience(std::uint32_t index, IAudience** audience) = 0;

 protected:
  ~IAudienceEnumerator() = default;
};

// Settings ("videoMode", "audioMode") and the audiences to encode for. An added audience is
// copied, so templates stay as loaded.
class IMediaProfile : public IObject {
 public:
  virtual Result SetSettings(IPropertyBag* settings) = 0;
  virtual Result AddAudience(IAudience* audience) = 0;
  virtual std::uint32_t GetAudienceCount() = 0;
  virtual Result GetAudience(std::uint32_t index, IAudience** audience) = 0;

 protected:
  ~IMediaProfile() = default;
};

// A codec is a property bag with the objects "CodecSpecificInfo" ("CodecLongName",
// "AudioCodecPreferedType") and "instantiationProps" ("codecName", "codecFlavor").
class ICodecList : public IObject {
 public:
  virtual std::uint32_t GetCount() = 0;
  virtual Result GetCodec(std::uint32_t index, IPropertyBag** codec) = 0;

 protected:
  ~ICodecList() = default;
};

class ICodecEnumerator : public IObject {
 public:
  // The codecs whose properties match every string property of the filter.
  virtual Result ListCodecs(IPropertyBag* filter, ICodecList** list) = 0;

 protected:
  ~ICodecEnumerator() = default;
};

class IToolsFolder : public IObject {
 public:
  virtual Result SetFolder(const char* folder) = 0;
  virtual Result Close() = 0;

 protected:
  ~IToolsFolder() = default;
};

class IEncodeContext : public IObject {
 public:
  virtual Result Open(std::uint32_t options) = 0;
  virtual Result Close() = 0;

 protected:
  ~IEncodeContext() = default;
};

// The encoding job; its own properties include "enableTwoPass".
class IEncodingJob : public IPropertyBag {
 public:
  virtual Result GetMetadata(IPropertyBag** metadata) = 0;
  virtual Result SetInput(IInputPlugin* input) = 0;
  virtual Result GetInput(IInputPlugin** input) = 0;
  virtual Result SetOutputProfile(IOutputProfile* profile) = 0;
  virtual Result GetMediaProfile(IMediaProfile** profile) = 0;
  virtual Result GetEventManager(IEventManager** manager) = 0;
  // Checks the set-up, opens the output and starts; kEventStarted follows.
  virtual Result StartEncoding() = 0;

 protected:
  ~IEncodingJob() = default;
};

// Makes every other object: CreateInstance for plain objects (job, property bag, output
// profile, media-profile settings, audience enumerator, sample allocator, codec manager, the
// tools folder and encode context), BuildInstance for plug-ins described by a property bag
// (input, prefilter, destination).
class IJobFactory : public IObject {
 public:
  virtual Result CreateInstance(const Guid& iid, void** object) = 0;
  virtual Result BuildInstance(const Guid& iid, IPropertyBag* description, void** object) = 0;

 protected:
  ~IJobFactory() = default;
};

// The two plain entry points of the session library.
using SetDllAccessPathFunction = Result (*)(const char* folderList);
using CreateJobFactoryFunction = Result (*)(IJobFactory** factory);

}  // namespace realsdk

#define REALSDK_ENTRY __attribute__((visibility("default")))

extern "C" {
// folderList: "key=folder" entries, each ending in a zero byte, the list ending in a second one.
REALSDK_ENTRY realsdk::Result SetDLLAccessPath(const char* folderList);
REALSDK_ENTRY realsdk::Result HXTCreateJobFactory(realsdk::IJobFactory** factory);
}
