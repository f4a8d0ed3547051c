// What a decoder hands to its four callbacks, recorded for the tests. The callbacks are plain
// functions, so one recorder at a time is reached through a global.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "brisklet/Brisklet.h"

namespace decodetest {

struct DecoderFree {
  void operator()(BriskletDecoder* decoder) const { Brisklet_FreeDecoder(decoder); }
};
using DecoderPtr = std::unique_ptr<BriskletDecoder, DecoderFree>;

struct Frame {
  int number = -1;  // read back from the picture; -1 when unreadable
  double start = 0;
  double stop = 0;
};

struct AudioBlock {
  double start = 0;
  double stop = 0;
  int bytes = 0;
  int peak = 0;  // largest sample magnitude
};

class DecodeRecorder {
 public:
  DecodeRecorder();
  ~DecodeRecorder();

  // Parameters that reach this recorder; with the given callbacks left out.
  BriskletDecodeParams Params(int format, bool video = true, bool audio = true, bool formatCallback = true,
                              bool end = true) const;

  // The size of the pictures to read numbers from; by default the selected stream of the format
  // callback's record.
  void SetVideoEntry(int entry) { videoEntry_ = entry; }

  // Runs inside each video callback on the decoder's thread (after recording).
  void OnEachFrame(std::function<void(int count)> action) { onFrame_ = std::move(action); }
  // Runs inside the end callback.
  void OnEndCall(std::function<void()> action) { onEnd_ = std::move(action); }
  // The format callback answers false.
  void RefuseFormat() { refuseFormat_ = true; }
  // Keeps a copy of every frame.
  void KeepFrames() { keepFrames_ = true; }
  std::vector<std::string> keptFrames() const;

  // Waits (bounded) until the predicate holds for the recorder; true when it did.
  bool WaitFor(const std::function<bool()>& predicate, std::chrono::milliseconds limit = std::chrono::seconds(20));

  // Guarded snapshots.
  std::vector<Frame> frames() const;
  std::vector<AudioBlock> audio() const;
  int formatCalls() const;
  int endCalls() const;
  BriskletMediaInfo format() const;
  std::string order() const;  // one letter per callback: F format, V video, A audio, E end
  bool overlapped() const { return overlapped_.load(); }
  int frameCount() const;
  long long audioBytes() const;

 private:
  static bool OnFormat(BriskletMediaInfo* info);
  static bool OnVideo(double start, double stop, std::uint8_t* frame);
  static bool OnAudio(double start, double stop, std::uint8_t* data, int byteLength);
  static bool OnEnd();
  void Enter(char kind);
  void Leave();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int videoEntry_ = -1;
  BriskletMediaInfo format_{};
  int formatCode_ = 0;
  int formatCalls_ = 0;
  int endCalls_ = 0;
  std::vector<Frame> frames_;
  std::vector<AudioBlock> audio_;
  std::string order_;
  std::atomic<bool> inCallback_{false};
  std::atomic<bool> overlapped_{false};
  std::function<void(int)> onFrame_;
  std::function<void()> onEnd_;
  bool keepFrames_ = false;
  bool refuseFormat_ = false;
  std::vector<std::string> kept_;
};

// Reads the frame number from a frame in the one layout.
int ReadNumber(const std::uint8_t* frame, int format, int width, int height);

}  // namespace decodetest
