/* Gossamel: the Windows Media encoder library's C entry points (one encode at a time, no handles). */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every name the library hands out is copied into a caller's buffer of this many bytes, cut to fit
   and always zero-terminated. */
#define WMV_NAME_BUFFER_SIZE 1024

typedef int WMV_BOOL;              /* nonzero: success; callers read the low byte */
typedef unsigned char WMV_FLAG;    /* a one-byte switch: 0 off, anything else on */

#if defined(__GNUC__)
#define WMV_EXPORT __attribute__((visibility("default")))
#else
#define WMV_EXPORT
#endif

/* Start-up and shutdown. Init is nonzero when the encoders this library needs are present;
   Uninit ends a running encode and restores the default set-up. */
WMV_EXPORT WMV_BOOL WMV_Init(void);
WMV_EXPORT void WMV_Uninit(void);

/* The language written into the file's stream descriptions. */
WMV_EXPORT int WMV_GetLanguageCount(void);
WMV_EXPORT WMV_BOOL WMV_GetLanguageName(int index, char* buffer);
WMV_EXPORT void WMV_SetLanguage(int index);
/* A time-code stream cannot be written; asking for one is logged and ignored. */
WMV_EXPORT void WMV_SetUseSMPTEStream(WMV_FLAG use);

/* Audio: codecs, the format texts of one codec ("64 kbps, 44 kHz, stereo CBR"), the choice. */
WMV_EXPORT int WMV_GetAudioCodecCount(void);
WMV_EXPORT WMV_BOOL WMV_GetAudioCodecName(int codec, char* buffer);
WMV_EXPORT int WMV_GetAudioFormatCount(int codec);
WMV_EXPORT WMV_BOOL WMV_GetAudioFormat(int codec, int format, char* buffer);
WMV_EXPORT void WMV_SetAudioCodecAndFormat(int codec, int format);
/* Uncompressed audio: 16-bit PCM at the input's rate and channels. */
WMV_EXPORT void WMV_SetAudioUseUncompressed(WMV_FLAG use);
WMV_EXPORT void WMV_SetAudioBufferWindow(int milliseconds);

/* Video codecs, in the order "Windows Media Video 7", "8", "9". */
WMV_EXPORT int WMV_GetVideoCodecCount(void);
WMV_EXPORT WMV_BOOL WMV_GetVideoCodecName(int codec, char* buffer);
WMV_EXPORT void WMV_SetVideoCodec(int codec);
/* Nonzero when the codec can encode at a variable bit rate. */
WMV_EXPORT WMV_BOOL WMV_GetVideoIsVBR(int codec);
/* Uncompressed video in one of the listed layouts instead of a codec. */
WMV_EXPORT void WMV_SetVideoUseUncompressed(WMV_FLAG use);
WMV_EXPORT int WMV_GetVideoUncompressedFormatCount(void);
WMV_EXPORT WMV_BOOL WMV_GetVideoUncompressedFormatName(int index, char* buffer);
WMV_EXPORT void WMV_SetVideoUncompressedFormat(int index);

/* Rate control. Mode 0: constant bit rate within the video buffer window; 1: variable, by
   quality (1..100, mapped to the quantiser); 2: variable, by average bit rate; 3: variable, by
   average bit rate under a peak bit rate and peak buffer. */
WMV_EXPORT void WMV_SetVideoUseVBR(WMV_FLAG use);
WMV_EXPORT void WMV_SetVideoVBRMode(int mode);
WMV_EXPORT void WMV_SetVideoBufferWindow(int milliseconds);
WMV_EXPORT void WMV_SetVideoBitrate(int bitsPerSecond);
/* 0..100: how fine constant-rate frames may get; lower keeps the rate steadier. */
WMV_EXPORT void WMV_SetVideoQuality(int quality);
WMV_EXPORT void WMV_SetVideoVBRMaxBitrate(int bitsPerSecond);
WMV_EXPORT void WMV_SetVideoVBRMaxBuffer(int milliseconds);
WMV_EXPORT void WMV_SetVideoVBRQuality(int quality);

/* Output picture; 0 takes the input's size or frame rate. */
WMV_EXPORT void WMV_SetVideoWidth(int pixels);
WMV_EXPORT void WMV_SetVideoHeight(int pixels);
WMV_EXPORT void WMV_SetVideoFPS(double framesPerSecond);
WMV_EXPORT void WMV_SetVideoSecsKeyframe(int seconds);

/* Writes the effective set-up as a text profile; nonzero on success. */
WMV_EXPORT WMV_BOOL WMV_SaveProfile(const char* path);

/* What the caller will hand in: frames of width x height in frame format 5 (IYUV) or 4 (YV12),
   and interleaved signed 16-bit audio blocks at sampleRate with channels. */
WMV_EXPORT void WMV_SetInputParms(WMV_FLAG hasVideo, WMV_FLAG hasAudio, int width, int height,
                                  double framesPerSecond, int frameFormat, int sampleRate, int channels);

/* One encode. Begin opens the file and writes its header; End writes the trailer and closes it,
   nonzero when the whole file was written; End with no encode running repeats the last result. */
WMV_EXPORT WMV_BOOL WMV_BeginEncoding(void);
WMV_EXPORT WMV_BOOL WMV_EndEncoding(void);
/* One frame and one audio block (either may be null), timed from the audio written so far. */
WMV_EXPORT WMV_BOOL WMV_EncodeSample(const uint8_t* frame, const uint8_t* audio, int audioBytes);
/* A whole input frame; start in seconds. */
WMV_EXPORT WMV_BOOL WMV_EncodeVideoSample(const uint8_t* frame, double start);
/* Audio that was not declared is accepted and discarded. */
WMV_EXPORT WMV_BOOL WMV_EncodeAudioSample(const uint8_t* data, int bytes, double start);
/* Bytes written so far (the final size after End), saturated at 0xFFFFFFFF. Any thread. */
WMV_EXPORT uint32_t WMV_GetOutputSize(void);
WMV_EXPORT WMV_BOOL WMV_SetupDestinationFile(const char* path);

/* System profiles: named set-ups that override codec, bit rate, size, frame rate and audio. */
WMV_EXPORT int WMV_GetUseSystemProfileCount(void);
WMV_EXPORT WMV_BOOL WMV_GetUseSystemProfileName(int index, char* buffer);
WMV_EXPORT void WMV_SetUseSystemProfile(WMV_FLAG use, int index);

/* Tags of the next file; null texts count as empty. */
WMV_EXPORT void WMV_SetId3Tag(const char* title, const char* artist, const char* album, const char* year,
                              const char* comment, const char* genre);
WMV_EXPORT void WMV_SetVideoTag(const char* title, const char* author, const char* copyright,
                                const char* comment, const char* rating);

#ifdef __cplusplus
}
#endif
