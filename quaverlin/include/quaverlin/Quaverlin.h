// Quaverlin's exported surface: the handle-based Real_* functions that write one RealMedia file
// per session, the manual-settings record, and the generic encoder-module descriptor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32/Types.h"

#define QUAVERLIN_EXPORT __attribute__((visibility("default")))

// Encoding settings of manual mode, copied whole by Real_SetManualSettingsParams. The caller
// zeroes it before filling it. Bit rates in kilobits per second.
struct RealManualSettings {
  std::int32_t UseVBR;               // nonzero: variable bit rate
  std::int32_t VideoCodec;           // 0 "rv10", 2 "rv8" (always constant bit rate), other "rv9"
  std::int32_t NoiseReductionLevel;  // 0 "off", 1 "low", 2 "high", other: no level
  std::int32_t Reserved;
  double MaxFrameRate;               // frames per second
  std::int32_t VBRByQuality;         // with UseVBR: by Quality instead of AverageBitrate
  std::int32_t Bitrate;              // constant bit rate
  std::int32_t VBRMaxBitrate;        // variable bit rate's maximum (not with "rv8")
  std::int32_t AverageBitrate;       // variable bit rate's average; with "rv8" also the maximum
  std::int32_t Quality;
  std::int32_t AudioCodecIndex;      // position in the audio codec list
  double MaxStartupLatency;          // seconds
  double MaxKeyFrameInterval;        // seconds
  std::int32_t EncodingComplexity;   // 0 "low", 1 "medium", other "high"
  std::uint8_t BlackLevelPrefilter;
  std::uint8_t AudioGainPrefilter;   // gain 6.0
  std::uint8_t Padding[2];
};
static_assert(sizeof(RealManualSettings) == 72);
static_assert(offsetof(RealManualSettings, NoiseReductionLevel) == 8);
static_assert(offsetof(RealManualSettings, MaxFrameRate) == 16);
static_assert(offsetof(RealManualSettings, VBRByQuality) == 24);
static_assert(offsetof(RealManualSettings, Bitrate) == 28);
static_assert(offsetof(RealManualSettings, VBRMaxBitrate) == 32);
static_assert(offsetof(RealManualSettings, AverageBitrate) == 36);
static_assert(offsetof(RealManualSettings, Quality) == 40);
static_assert(offsetof(RealManualSettings, AudioCodecIndex) == 44);
static_assert(offsetof(RealManualSettings, MaxStartupLatency) == 48);
static_assert(offsetof(RealManualSettings, MaxKeyFrameInterval) == 56);
static_assert(offsetof(RealManualSettings, EncodingComplexity) == 64);
static_assert(offsetof(RealManualSettings, BlackLevelPrefilter) == 68);
static_assert(offsetof(RealManualSettings, AudioGainPrefilter) == 69);

// Name buffers handed to the name functions hold this many bytes; longer names are cut.
inline constexpr std::size_t kRealNameBufferSize = 1024;

// At most this many audience indexes per session.
inline constexpr int kRealMaxAudiences = 100;

// The generic host's audio record: the module reads the input description and the block, and
// writes the output description.
struct EncoderAudioRecord {
  std::int32_t hostReserved0;
  std::int32_t hostReserved1;
  std::int32_t inputSampleRate;     // read
  std::int32_t inputChannels;       // read
  std::int32_t bitsPerSample;       // written: 16
  std::int32_t outputFormatTag;     // written: 1
  std::int32_t outputSampleRate;    // written: the input rate
  std::int32_t outputChannels;      // written: the input channels; read by the encode call
  std::int32_t hostReserved2;
  const void* data;                 // the block's interleaved 16-bit samples
  std::int32_t outputBlockHint;     // written: 512
  std::int32_t samplesPerChannel;   // samples per channel in the block
};
static_assert(offsetof(EncoderAudioRecord, inputSampleRate) == 8);
static_assert(offsetof(EncoderAudioRecord, outputChannels) == 28);
static_assert(offsetof(EncoderAudioRecord, data) == 40);
static_assert(offsetof(EncoderAudioRecord, outputBlockHint) == 48);
static_assert(offsetof(EncoderAudioRecord, samplesPerChannel) == 52);

// One option pair of the module's begin call.
struct EncoderModuleOption {
  std::int32_t key;    // key 0: the audience template index
  std::int32_t value;
};
static_assert(sizeof(EncoderModuleOption) == 8);

// The host's tag source: its first operation gives the title, its third the author.
struct EncoderTagSource;
struct EncoderTagSourceTable {
  const char* (*title)(const EncoderTagSource* source);
  const char* (*second)(const EncoderTagSource* source);
  const char* (*author)(const EncoderTagSource* source);
};
struct EncoderTagSource {
  const EncoderTagSourceTable* table;
};

using EncoderModuleInitFunction = int (*)(const char* outputPath, const EncoderTagSource* tags,
                                          EncoderAudioRecord* record, const EncoderModuleOption* options,
                                          int optionCount);
using EncoderModuleEncodeFunction = int (*)(EncoderAudioRecord* record);
using EncoderModuleEndFunction = int (*)(void* unused);

// The static descriptor returned by GetEncoderModule.
struct EncoderModuleInfo {
  std::int32_t reserved0;                 // 0
  std::int32_t reserved1;                 // 0
  std::int32_t kind;                      // 1
  const char* name;                       // "Real Media Encoder"
  const char* fileFilter;                 // "Real Audio Files [*.ra]|*.ra"
  EncoderModuleInitFunction init;         // 0 on success, -1 on failure
  EncoderModuleEncodeFunction encode;     // 0 on success, -1 on failure
  EncoderModuleEndFunction end;           // 0
};
static_assert(offsetof(EncoderModuleInfo, name) == 16);
static_assert(offsetof(EncoderModuleInfo, fileFilter) == 24);
static_assert(offsetof(EncoderModuleInfo, init) == 32);
static_assert(offsetof(EncoderModuleInfo, encode) == 40);
static_assert(offsetof(EncoderModuleInfo, end) == 48);
static_assert(sizeof(EncoderModuleInfo) == 56);

// An encoding session; opaque to the caller.
using RealEncoderHandle = void*;

// Every function refuses a null handle (false, 0 or -1, and a log line); the list functions
// ignore the handle. Booleans are TRUE exactly when the session step did not fail.
extern "C" {
QUAVERLIN_EXPORT EncoderModuleInfo* GetEncoderModule();
QUAVERLIN_EXPORT RealEncoderHandle Real_CreateEncoderHandle();
QUAVERLIN_EXPORT void Real_FreeEncoderHandle(RealEncoderHandle handle);
QUAVERLIN_EXPORT int Real_SetInputParms(RealEncoderHandle handle, BYTE hasVideo, BYTE hasAudio, int width, int height,
                                        double frameRate, int frameFormat, int sampleRate, int channels);
QUAVERLIN_EXPORT BOOL Real_SetupDestinationFile(RealEncoderHandle handle, const char* path);
QUAVERLIN_EXPORT BOOL Real_SetupMediaProfile(RealEncoderHandle handle, int videoMode, int audioMode);
QUAVERLIN_EXPORT BOOL Real_SetUse2Pass(RealEncoderHandle handle, BYTE twoPasses);
QUAVERLIN_EXPORT int Real_GetAvailableAudiencesCount(RealEncoderHandle handle);
QUAVERLIN_EXPORT BOOL Real_GetAvailableAudiencesName(RealEncoderHandle handle, int index, char* buffer);
QUAVERLIN_EXPORT BOOL Real_SetupAudiences(RealEncoderHandle handle, const int* indexes, int count);
QUAVERLIN_EXPORT BOOL Real_SetupTag(RealEncoderHandle handle, const char* title, const char* author,
                                    const char* copyright, const char* description, const char* keywords);
QUAVERLIN_EXPORT BOOL Real_BeginEncoding(RealEncoderHandle handle);
QUAVERLIN_EXPORT BOOL Real_EndEncoding(RealEncoderHandle handle);
QUAVERLIN_EXPORT BOOL Real_EncodeSample(RealEncoderHandle handle, const void* videoFrame, const void* audioData,
                                        int audioBytes);
QUAVERLIN_EXPORT BOOL Real_EncodeVideoSample(RealEncoderHandle handle, const void* frame, double start, double end);
QUAVERLIN_EXPORT BOOL Real_EncodeAudioSample(RealEncoderHandle handle, const void* data, int bytes, double start,
                                             double end);
QUAVERLIN_EXPORT int Real_StartDo2Pass(RealEncoderHandle handle);
QUAVERLIN_EXPORT DWORD Real_GetOutputSize(RealEncoderHandle handle);
QUAVERLIN_EXPORT void Real_SetManualSettingsParams(RealEncoderHandle handle, const RealManualSettings* settings);
QUAVERLIN_EXPORT int Real_GetAudioCodecCount(RealEncoderHandle handle);
QUAVERLIN_EXPORT BOOL Real_GetAudioCodecName(RealEncoderHandle handle, int index, char* buffer);
QUAVERLIN_EXPORT BYTE Real_SetParamsMode(RealEncoderHandle handle, BYTE mode);
}
