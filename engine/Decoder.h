// The decoder interface: one source file turned into frames and PCM blocks that reach the sink its
// owner gives it, on the decoder's own thread. The built-in and DirectShow back-ends implement it.
#pragma once

#include <cstdint>
#include <string>

#include "framelayout/FrameLayout.h"

// The frame format codes shared by the decoders, the job and the encoder objects: the codes of
// the one frame layout, whose descriptor rows say how each lies in memory.
enum TVideoFormatCode : std::uint8_t {
  vfYUY2 = framelayout::kYUY2,
  vfRGB24 = framelayout::kRGB24,
  vfRGB32 = framelayout::kRGB32,
  vfYV12 = framelayout::kYV12,
  vfIYUV = framelayout::kIYUV,
};

// What GetState reports.
enum TDecoderState : std::int32_t {
  dsIdle = 0,        // the engine reports none of the states below
  dsDecoding = 1,    // a conversion run is decoding
  dsStopped = 2,     // stopped, or no engine object exists
  dsPaused = 3,
  dsPreviewing = 4,
  dsFailed = 5,      // the last run ended on a read or decode error that could not be skipped
};

// The record handed to the sink's OnDecodeOpen once, before the first frame.
struct SourceFormatInfo {
  double Duration = 0;  // seconds
  std::uint8_t HasVideo = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  double FramesPerSecond = 0;
  std::uint8_t FormatCode = 0;  // TVideoFormatCode of the frames that OnVideoFrame receives
  std::uint8_t HasAudio = 0;
  std::int32_t BitsPerSample = 0;
  std::int32_t SampleRate = 0;
  std::int32_t Channels = 0;
};

// What a decoder's owner takes of a run: the format once, then frames and audio blocks, then the
// end. The calls come one at a time on the thread that the decoder names. The decoder reuses a
// buffer as soon as the call returns. Every call copies what it needs and returns: none waits for
// the GUI thread, so the GUI thread may always stop and join a decoder.
class DecoderSink {
 public:
  // Which of the four calls the sink takes: the decoder asks its library for no other, and the
  // library may then leave a stream undecoded (a preview without sound decodes no audio).
  struct Calls {
    bool open = true;
    bool video = true;
    bool audio = true;
    bool end = true;
  };
  virtual Calls TakenCalls() const { return {}; }

  virtual bool OnDecodeOpen(SourceFormatInfo* info) = 0;
  virtual bool OnVideoFrame(double startSeconds, double stopSeconds, std::uint8_t* frame) = 0;
  virtual bool OnAudioSamples(double startSeconds, double stopSeconds, std::uint8_t* data,
                              std::int32_t byteLength) = 0;
  virtual bool OnDecodeEnd() = 0;

 protected:
  DecoderSink() = default;
  ~DecoderSink() = default;
  DecoderSink(const DecoderSink&) = default;
  DecoderSink& operator=(const DecoderSink&) = default;
};

// Operations are called on the GUI thread; the sink's calls come one at a time from the thread
// that the implementation names.
class DecoderBase {
 public:
  explicit DecoderBase(std::string sourcePath);
  virtual ~DecoderBase();
  DecoderBase(const DecoderBase&) = delete;
  DecoderBase& operator=(const DecoderBase&) = delete;

  virtual bool SetVideoStream(std::int32_t index) = 0;
  virtual bool SetAudioStream(std::int32_t index) = 0;
  // Starts a conversion run, or resumes a paused one.
  virtual bool StartDecode() = 0;
  virtual bool Pause() = 0;
  // Ends the run; when it returns, no call of this decoder reaches its sink any more.
  virtual bool Stop() = 0;
  // Real-time playback for previewing; the frames reach the sink's OnVideoFrame.
  virtual bool StartPreview(void* window) = 0;
  virtual bool GetPosition(double& seconds) = 0;
  virtual bool SetPosition(double seconds) = 0;
  virtual TDecoderState GetState() = 0;
  // Why the last start failed or the last run ended failed, in the back-end's words ("no media
  // stream found", the demuxer's own reason); empty when it did not say.
  virtual std::string GetFailureReason() { return {}; }

  // Borrowed: the owner keeps it alive until the decoder is stopped or gone. Null: the run
  // delivers nothing. Takes effect at the next start.
  void SetSink(DecoderSink* sink) { Sink = sink; }
  // -1.0 = start or end of the file. Takes effect at the next start.
  void SetRange(double startSeconds, double endSeconds);

  const std::string& GetSourcePath() const { return SourcePath; }

 protected:
  std::string SourcePath;
  double RangeStart = -1.0;
  double RangeEnd = -1.0;
  DecoderSink* Sink = nullptr;
};
