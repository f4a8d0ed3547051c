// Brisklet, the codec engine: encoder sessions, frame converters, pixel converters and decoders.
// Callers reach each object through its table of virtual slots, so the slots' order is binary
// contract: never reorder them, and keep the reserved ones. Results are one byte, 0 = success,
// unless stated. No exception leaves the library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framelayout/FrameLayout.h"

// The library exports its C entry points (and the testing header's hooks) and nothing else.
#define BRISKLET_EXPORT __attribute__((visibility("default")))

extern "C" {

using BriskletResult = std::uint8_t;  // 0 = success

class BriskletEncodeSession {
 public:
  virtual BriskletResult SetVideoCodec(const char* name) = 0;
  virtual BriskletResult SetAudioCodec(const char* name) = 0;
  virtual BriskletResult SetFormat(const char* container) = 0;
  virtual BriskletResult SetAudioParams(int outRate, int outChannels, int bitrate, int sourceRate,
                                        int sourceChannels) = 0;
  // The four further values are reserved and passed as 0.
  virtual BriskletResult SetVideoParams(int outWidth, int outHeight, int bitrate, double framesPerSecond,
                                        int sourceWidth, int sourceHeight, int sourceFormat, int cropLeft,
                                        int cropRight, int cropTop, int cropBottom, int reserved1, int reserved2,
                                        int reserved3, int reserved4) = 0;
  // Six operations that the program never calls; they keep the table's order.
  virtual BriskletResult Reserved1() = 0;
  virtual BriskletResult Reserved2() = 0;
  virtual BriskletResult Reserved3() = 0;
  virtual BriskletResult Reserved4() = 0;
  virtual BriskletResult Reserved5() = 0;
  virtual BriskletResult Reserved6() = 0;
  virtual BriskletResult BeginEncode() = 0;
  virtual BriskletResult EndEncode() = 0;
  virtual BriskletResult EncodeVideo(const std::uint8_t* frame, double startSeconds) = 0;
  virtual BriskletResult EncodeAudio(const std::uint8_t* data, int byteLength, double startSeconds) = 0;
  virtual BriskletResult SetOption(const char* name, const char* value) = 0;
  virtual std::int64_t GetOutputSize() = 0;

 protected:
  ~BriskletEncodeSession() = default;  // freed only through Brisklet_FreeEncodeSession
};

class BriskletFrameConverter {
 public:
  // Result not read by the program; the four further values are reserved (0).
  virtual BriskletResult Setup(int outWidth, int outHeight, int sourceWidth, int sourceHeight, int sourceFormat,
                               std::uint8_t fixAspect, int cropLeft, int cropRight, int cropTop, int cropBottom,
                               int reserved1, int reserved2, int reserved3, int reserved4) = 0;
  // Non-zero when a converted frame is ready.
  virtual int Convert(const std::uint8_t* frame) = 0;
  // The converted frame, IYUV (code 5) at the output size; the next Convert reuses its buffer.
  virtual const std::uint8_t* GetOutput() = 0;

 protected:
  ~BriskletFrameConverter() = default;
};

class BriskletPixelConverter {
 public:
  // Non-zero on success; the target code is 3 (RGB32).
  virtual int Init(int width, int height, int sourceFormat, int targetFormat) = 0;
  virtual int GetOutputSize() = 0;
  // Non-zero on success.
  virtual int Convert(const std::uint8_t* source, std::uint8_t* target) = 0;

 protected:
  ~BriskletPixelConverter() = default;
};

// Decoder callback types shared with the conversion core (plain functions, no context).
struct BriskletMediaInfo;
using BriskletFormatCallback = bool (*)(BriskletMediaInfo* info);
using BriskletVideoCallback = bool (*)(double startSeconds, double stopSeconds, std::uint8_t* frame);
using BriskletAudioCallback = bool (*)(double startSeconds, double stopSeconds, std::uint8_t* data, int byteLength);
using BriskletEndCallback = bool (*)();

// Zero-filled before use. Pointers are 8 bytes on this platform, so the record is 40 bytes with
// the callbacks from offset 8; the leading bytes and the format code keep their places.
struct BriskletDecodeParams {
  std::uint8_t flag1;              // 1
  std::uint8_t flag2;              // 1
  std::uint8_t pad[2];
  std::int32_t requestedFormat;    // TVideoFormatCode: 5 decoding and probing, 1 preview
  BriskletFormatCallback formatCallback;
  BriskletVideoCallback videoCallback;
  BriskletAudioCallback audioCallback;
  BriskletEndCallback endCallback;
};
static_assert(offsetof(BriskletDecodeParams, requestedFormat) == 4);
static_assert(offsetof(BriskletDecodeParams, formatCallback) == 8);
static_assert(offsetof(BriskletDecodeParams, endCallback) == 32);
static_assert(sizeof(BriskletDecodeParams) == 40);

struct BriskletVideoStreamEntry {
  char name[32];
  std::int32_t width;
  std::int32_t height;
  std::int32_t aspectNumerator;
  std::int32_t aspectDenominator;
  double framesPerSecond;
};
static_assert(sizeof(BriskletVideoStreamEntry) == 56);

struct BriskletAudioStreamEntry {
  char name[32];
  std::int32_t sampleRate;
  std::int32_t channels;
};
static_assert(sizeof(BriskletAudioStreamEntry) == 40);

// Pointer-free, so it keeps its byte offsets (1608 bytes).
struct BriskletMediaInfo {
  std::uint8_t valid;                          // 0
  std::uint8_t reserved0[39];
  double duration;                             // 40
  std::uint8_t reserved1[4];
  std::uint8_t unused52;                       // 52
  std::uint8_t hasVideo;                       // 53
  std::uint8_t formatCode;                     // 54
  std::uint8_t reserved2;
  std::int32_t videoStreamCount;               // 56, at most 16
  std::uint8_t reserved3[4];
  BriskletVideoStreamEntry videoStreams[16];   // 64
  std::uint8_t hasAudio;                       // 960
  std::uint8_t reserved4[3];
  std::int32_t audioStreamCount;               // 964, at most 16
  BriskletAudioStreamEntry audioStreams[16];   // 968
};
static_assert(offsetof(BriskletMediaInfo, duration) == 40);
static_assert(offsetof(BriskletMediaInfo, hasVideo) == 53);
static_assert(offsetof(BriskletMediaInfo, videoStreamCount) == 56);
static_assert(offsetof(BriskletMediaInfo, videoStreams) == 64);
static_assert(offsetof(BriskletMediaInfo, hasAudio) == 960);
static_assert(offsetof(BriskletMediaInfo, audioStreamCount) == 964);
static_assert(offsetof(BriskletMediaInfo, audioStreams) == 968);
static_assert(sizeof(BriskletMediaInfo) == 1608);

// Pictures arrive in the asked-for format, sized as the chosen stream is, in the one frame layout;
// audio as interleaved 16-bit samples at the source rate with at most 2 channels (more are
// downmixed), so the format callback's record gives the delivered channel counts while GetMediaInfo
// gives the source's. Callback times are media positions in seconds. Callbacks come one at a time
// from the thread inside Run or from the preview thread; Stop and Brisklet_FreeDecoder wait for the
// decode loop to end. A stopped run gets no end callback; a run that ends gets it after its state
// is set (2, or 5 when a read or decode error could not be skipped).
class BriskletDecoder {
 public:
  virtual BriskletResult Open(const BriskletDecodeParams* params) = 0;
  virtual BriskletResult Prepare() = 0;
  virtual BriskletResult Reserved1() = 0;
  virtual BriskletResult SetRange(double startSeconds, double endSeconds) = 0;  // -1.0 = not set
  virtual BriskletResult Reserved2() = 0;
  virtual BriskletResult GetMediaInfo(BriskletMediaInfo* info) = 0;
  virtual BriskletResult SelectVideoStream(int index) = 0;
  virtual BriskletResult SelectAudioStream(int index) = 0;
  // The decode loop, on the caller's thread: a conversion's callbacks come from inside it, never
  // two at once, and it returns when the run is over.
  virtual BriskletResult Run() = 0;
  virtual BriskletResult Pause() = 0;
  virtual BriskletResult Stop() = 0;
  virtual BriskletResult StartPreview(void* window) = 0;
  virtual BriskletResult Resume() = 0;
  virtual BriskletResult GetPosition(double* seconds) = 0;
  virtual BriskletResult SetPosition(double seconds) = 0;
  // 1 decoding, 2 stopped, 3 paused, 4 previewing, 5 failed (a run that ended on an error).
  virtual int GetState() = 0;
  // Why the last Open, Prepare or Run failed, in words for the user ("no media stream found", the
  // demuxer's own reason), copied NUL-terminated into `text` and cut to `capacity` bytes. Returns
  // the reason's whole length, 0 when the last of those calls succeeded; `text` may be null to
  // ask for the length.
  virtual int GetLastError(char* text, int capacity) = 0;

 protected:
  ~BriskletDecoder() = default;
};

BRISKLET_EXPORT BriskletEncodeSession* Brisklet_CreateEncodeSession(const char* outputPath);
BRISKLET_EXPORT void Brisklet_FreeEncodeSession(BriskletEncodeSession* session);
BRISKLET_EXPORT BriskletFrameConverter* Brisklet_CreateFrameConverter();
BRISKLET_EXPORT void Brisklet_FreeFrameConverter(BriskletFrameConverter* converter);
BRISKLET_EXPORT BriskletPixelConverter* Brisklet_CreatePixelConverter();
BRISKLET_EXPORT void Brisklet_FreePixelConverter(BriskletPixelConverter* converter);
// Null when the decoder object cannot be made; a decoder for a missing or unreadable file is
// still made and fails when opened.
BRISKLET_EXPORT BriskletDecoder* Brisklet_CreateDecoder(const char* sourcePath);
BRISKLET_EXPORT void Brisklet_FreeDecoder(BriskletDecoder* decoder);

}  // extern "C"
