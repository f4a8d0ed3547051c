// libBrantlowe: decoding sessions over a DirectShow-shaped filter graph, reached through the
// thirteen DS_* exports and the two records that cross the library boundary.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32/Types.h"

extern "C" {

// The media information of an open source. Pointer-free: the offsets are the library's
// contract and stay as they are.
struct DecodeMediaInfo {
  std::uint8_t valid;  // the source has video or audio
  std::uint8_t padding1[7];
  double duration;  // seconds
  std::uint8_t durationKnown;
  std::uint8_t hasVideo;
  std::uint8_t padding2[2];
  std::uint32_t width;
  std::uint32_t height;
  // The picture's display aspect (width x pixel aspect : height), reduced; 0:0 when unknown.
  std::uint16_t aspectNumerator;
  std::uint16_t aspectDenominator;
  double framesPerSecond;
  std::uint8_t formatCode;  // the TVideoFormatCode the video grabber connected with; 0 when none
  std::uint8_t hasAudio;
  std::uint8_t padding4[2];
  std::uint32_t bitsPerSample;
  std::uint32_t sampleRate;
  std::uint32_t channels;
};

// Called when decoding starts from stopped; the record belongs to the session.
typedef void (*DS_StartCallback)(DecodeMediaInfo* info);
// Per sample, on a streaming thread: times in seconds (the position in the file), one
// uncompressed frame or one block of 16-bit PCM. False fails the sample and ends the run.
typedef bool (*DS_SampleCallback)(double startSeconds, double stopSeconds, std::uint8_t* data, std::int32_t length);
// After the graph has stopped by itself, on the thread that created the session.
typedef void (*DS_StopCallback)();

// What to open and how to decode it; read once by DS_SetBrantloweParameters. The field order and
// types are the contract; with 64-bit pointers the record is 80 bytes.
struct DecodeParams {
  std::uint8_t lock;  // 1: serialise the two sample callbacks with the session's lock
  std::uint8_t reserved1;
  std::uint16_t sourceKind;  // only 1 (a file path) is accepted
  const char* path;          // UTF-8, copied during the call
  std::uint8_t deliverVideo;
  std::uint8_t deliverAudio;
  std::uint8_t freeRunning;        // 1: no clock, decode as fast as possible
  std::uint8_t keepVideoRenderer;  // 0: a null renderer ends the video branch
  std::uint8_t keepAudioRenderer;  // 0: a null renderer ends the audio branch
  std::uint8_t reserved2[3];
  std::int32_t preferredFormats[4];  // TVideoFormatCode values, most wanted first
  std::int32_t formatCount;          // 0 to 4
  DS_StartCallback startCallback;
  DS_SampleCallback videoCallback;
  DS_SampleCallback audioCallback;
  DS_StopCallback stopCallback;
};

typedef void* BrantloweHandle;

// Results: true or false unless said otherwise. A handle belongs to the thread that made it: the
// session's events are posted there, so that thread must keep pumping messages, or the end of the
// stream is never seen.
bool DS_GetMediaInfo(const char* path, DecodeMediaInfo* info);
BrantloweHandle DS_CreateBrantloweHandle();
// Stops the session's graph (joining its streaming threads), drops its pending events and frees
// it: no callback runs afterwards, the stop callback included.
bool DS_FreeBrantloweHandle(BrantloweHandle handle);
bool DS_SetBrantloweParameters(BrantloweHandle handle, DecodeParams* params);
bool DS_GetMediaInfoFromHandle(BrantloweHandle handle, DecodeMediaInfo* info);
bool DS_SetDecodeRange(BrantloweHandle handle, double startSeconds, double endSeconds);
bool DS_SetDisplayWindow(BrantloweHandle handle, HWND parent);
bool DS_StartDecode(BrantloweHandle handle);
bool DS_Pause(BrantloweHandle handle);
bool DS_Stop(BrantloweHandle handle);
bool DS_GetCurrentPosition(BrantloweHandle handle, double* seconds);
bool DS_SetCurrentPosition(BrantloweHandle handle, double seconds);
// What DS_GetState answers.
enum : std::int32_t {
  DS_STATE_RUNNING = 1,
  DS_STATE_STOPPED = 2,  // and every other case
  DS_STATE_PAUSED = 3,
  DS_STATE_FAILED = 4,   // stopped after a run that ended on an error (a graph error, a refused
                         // sample, an abort, a lost device)
};
std::int32_t DS_GetState(BrantloweHandle handle);

}  // extern "C"

static_assert(sizeof(DecodeMediaInfo) == 56);
static_assert(offsetof(DecodeMediaInfo, duration) == 8 && offsetof(DecodeMediaInfo, durationKnown) == 16 &&
              offsetof(DecodeMediaInfo, width) == 20 && offsetof(DecodeMediaInfo, framesPerSecond) == 32 &&
              offsetof(DecodeMediaInfo, formatCode) == 40 && offsetof(DecodeMediaInfo, bitsPerSample) == 44 &&
              offsetof(DecodeMediaInfo, channels) == 52);
static_assert(sizeof(DecodeParams) == 80);
static_assert(offsetof(DecodeParams, path) == 8 && offsetof(DecodeParams, deliverVideo) == 16 &&
              offsetof(DecodeParams, preferredFormats) == 24 && offsetof(DecodeParams, formatCount) == 40 &&
              offsetof(DecodeParams, startCallback) == 48 && offsetof(DecodeParams, stopCallback) == 72);
