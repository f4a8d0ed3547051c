// The decoder over the codec engine: one engine decoder object per source, its decode loop on a
// worker thread of ours for conversions, the engine's own thread for previews.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "brisklet/Brisklet.h"
#include "engine/CodecEngine.h"
#include "engine/Decoder.h"

// Runs the engine's decode loop (BriskletDecoder::Run) once on a thread of its own. The owner
// always ends it with StopAndJoin before the engine object goes, so that no callback can run on
// a freed decoder or encoder.
class BuiltInDecoderThread {
 public:
  explicit BuiltInDecoderThread(BriskletDecoder* engine);
  ~BuiltInDecoderThread();
  BuiltInDecoderThread(const BuiltInDecoderThread&) = delete;
  BuiltInDecoderThread& operator=(const BuiltInDecoderThread&) = delete;

  // Starts the thread (it is made idle, as a suspended thread would be).
  void Resume();
  // Stops the engine's run, also one that the thread has not begun yet, and waits for the thread
  // to end. Never call it from a decoder callback: the thread would wait for itself.
  void StopAndJoin();

 private:
  void Execute();

  BriskletDecoder* const engine_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool cancelled_ = false;  // guarded by mutex_
  bool done_ = false;       // guarded by mutex_
  std::thread thread_;
};

class BuiltInDecoder : public DecoderBase {
 public:
  explicit BuiltInDecoder(std::string sourcePath);
  ~BuiltInDecoder() override;

  // Ends a run (joining the worker) and releases the engine decoder.
  void CloseDecoder();

  bool SetVideoStream(std::int32_t index) override;
  bool SetAudioStream(std::int32_t index) override;
  bool StartDecode() override;
  bool Pause() override;
  // Stops the engine and joins the worker; the engine decoder stays open until CloseDecoder.
  bool Stop() override;
  bool StartPreview(void* window) override;
  bool GetPosition(double& seconds) override;
  bool SetPosition(double seconds) override;
  TDecoderState GetState() override;
  // The engine's reason: kept from a failed start, else asked of the open engine decoder.
  std::string GetFailureReason() override;

  // What the engine reported at the last open (zeroes before).
  const BriskletMediaInfo& GetMediaInfo() const { return MediaInfo; }

 private:
  // Creates and opens an engine decoder for `formatCode`, chooses streams and range and
  // prepares it; on any failure releases it and returns false.
  bool OpenDecoder(std::int32_t formatCode);
  // A stream index clamped to the streams that the engine found.
  static std::int32_t ClampStream(std::int32_t index, std::int32_t count, const char* kind);

  // The engine's plain callbacks of this decoder's slot (BuiltInDecoder.cpp).
  friend struct BuiltInDecoderEdge;

  EngineDecoderPtr Decoder;
  std::string StartFailure;  // why the last start failed, kept past the engine decoder
  BriskletMediaInfo MediaInfo{};
  // The slot that the engine's callbacks of Decoder find this decoder by, and the sink they
  // deliver to; both fixed while Decoder is open.
  int Slot = -1;
  DecoderSink* RunSink = nullptr;
  // Read by the format callback on the engine's thread.
  std::atomic<std::int32_t> VideoStreamIndex{0};
  std::atomic<std::int32_t> AudioStreamIndex{0};
  std::unique_ptr<BuiltInDecoderThread> Thread;
};
