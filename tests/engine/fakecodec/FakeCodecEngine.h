// A codec engine made for the tests: decoders that play a scripted source from memory and
// encoder sessions that record every call, both able to fail on purpose. Installed into the
// engine's table for the life of a FakeCodecEngine.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "brisklet/Brisklet.h"
#include "engine/CodecEngine.h"

namespace enginetest {

// What a fake decoder plays: frames carry their number in the first byte.
struct FakeSource {
  bool readable = true;          // Open succeeds and the media information is valid
  bool prepareFails = false;
  std::string failure;           // what GetLastError says after a failed Open or Prepare
  double duration = 2.0;
  int formatCode = 5;            // as reported by the media information
  std::vector<BriskletVideoStreamEntry> video{{{"mpeg4"}, 64, 48, 4, 3, 25.0}};
  std::vector<BriskletAudioStreamEntry> audio{{{"mp3"}, 44100, 2}};
  int frames = 50;               // at video[0]'s rate
  bool failAtEnd = false;        // the run ends in state 5
  bool audioSilent = false;      // the audio stream is announced but never delivered
  int holdBefore = -1;           // the run waits before this frame until FakeDecoder::Release
};

class FakeDecoder final : public BriskletDecoder {
 public:
  FakeDecoder(std::string path, FakeSource source);

  BriskletResult Open(const BriskletDecodeParams* params) override;
  BriskletResult Prepare() override;
  BriskletResult Reserved1() override { return 1; }
  BriskletResult SetRange(double startSeconds, double endSeconds) override;
  BriskletResult Reserved2() override { return 1; }
  BriskletResult GetMediaInfo(BriskletMediaInfo* info) override;
  BriskletResult SelectVideoStream(int index) override;
  BriskletResult SelectAudioStream(int index) override;
  BriskletResult Run() override;
  BriskletResult Pause() override;
  BriskletResult Stop() override;
  BriskletResult StartPreview(void* window) override;
  BriskletResult Resume() override;
  BriskletResult GetPosition(double* seconds) override;
  BriskletResult SetPosition(double seconds) override;
  int GetState() override { return state_.load(); }
  int GetLastError(char* text, int capacity) override;

  // Lets a run held by FakeSource::holdBefore go on.
  void Release();
  // Waits (bounded) until the run is held or has ended.
  bool WaitHeld();
  // The record Open was given: its callbacks are what the engine would call from its thread.
  BriskletDecodeParams params() const {
    std::lock_guard lock(mutex_);
    return params_;
  }
  // Makes GetState answer `state` (until the decoder changes it).
  void ForceState(int state) { state_ = state; }

  // Every call, in order: "Open(5)", "SelectVideoStream(1)", "SetRange(1,3)", "Run", ...
  std::vector<std::string> calls() const;
  bool runEntered() const { return runEntered_.load(); }

  const std::string path;

 private:
  void Record(std::string call);
  BriskletResult FillInfo(BriskletMediaInfo* info);
  bool Gate(int frame);  // false: stop

  FakeSource source_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> calls_;
  BriskletDecodeParams params_{};
  bool opened_ = false;
  bool failed_ = false;  // the last Open or Prepare failed
  int videoIndex_ = 0;
  int audioIndex_ = 0;
  double rangeStart_ = -1;
  double rangeEnd_ = -1;
  bool looping_ = false;
  bool stop_ = false;
  bool pause_ = false;
  int holdBefore_ = -1;
  bool held_ = false;
  std::atomic<int> state_{2};
  std::atomic<double> position_{0};
  std::atomic<bool> runEntered_{false};
};

// One recorded call of an encoder session.
struct SessionCall {
  std::string name;  // "SetFormat", "SetOption", ...
  std::string text;  // the arguments as text: "avi", "bitexact=1", "320,240,768000,..."
  std::string str() const { return name + "(" + text + ")"; }
};

class FakeEncodeSession final : public BriskletEncodeSession {
 public:
  explicit FakeEncodeSession(std::string path) : path(std::move(path)) {}

  BriskletResult SetVideoCodec(const char* name) override;
  BriskletResult SetAudioCodec(const char* name) override;
  BriskletResult SetFormat(const char* container) override;
  BriskletResult SetAudioParams(int outRate, int outChannels, int bitrate, int sourceRate,
                                int sourceChannels) override;
  BriskletResult SetVideoParams(int outWidth, int outHeight, int bitrate, double framesPerSecond, int sourceWidth,
                                int sourceHeight, int sourceFormat, int cropLeft, int cropRight, int cropTop,
                                int cropBottom, int reserved1, int reserved2, int reserved3, int reserved4) override;
  BriskletResult Reserved1() override { return Recorded("Reserved1", ""); }
  BriskletResult Reserved2() override { return Recorded("Reserved2", ""); }
  BriskletResult Reserved3() override { return Recorded("Reserved3", ""); }
  BriskletResult Reserved4() override { return Recorded("Reserved4", ""); }
  BriskletResult Reserved5() override { return Recorded("Reserved5", ""); }
  BriskletResult Reserved6() override { return Recorded("Reserved6", ""); }
  // Creates the (empty) output file, as a real session does, unless refused.
  BriskletResult BeginEncode() override;
  BriskletResult EndEncode() override { return Recorded("EndEncode", ""); }
  BriskletResult EncodeVideo(const std::uint8_t* frame, double startSeconds) override;
  BriskletResult EncodeAudio(const std::uint8_t* data, int byteLength, double startSeconds) override;
  BriskletResult SetOption(const char* name, const char* value) override;
  std::int64_t GetOutputSize() override { return 1234; }

  const std::string path;

 private:
  BriskletResult Recorded(const char* name, std::string text);
};

class FakeCodecEngine {
 public:
  FakeCodecEngine();
  ~FakeCodecEngine();
  FakeCodecEngine(const FakeCodecEngine&) = delete;
  FakeCodecEngine& operator=(const FakeCodecEngine&) = delete;

  // What the next decoders play.
  FakeSource source;
  // Session calls whose name (or "name(text)") is listed answer 1 instead of 0.
  std::vector<std::string> failingCalls;
  // The engine gives no encoder session.
  bool noSessions = false;

  // Every session call of every session, in order, across sessions.
  std::vector<SessionCall> sessionCalls() const;
  // The calls' str() from the first SetFormat on, without the encode calls.
  std::vector<std::string> configurationCalls() const;
  int encodedVideo() const;
  int encodedAudio() const;
  std::vector<double> videoTimes() const;

  int liveDecoders() const { return liveDecoders_.load(); }
  int liveSessions() const { return liveSessions_.load(); }
  int decodersCreated() const { return decodersCreated_.load(); }
  // The decoder made last; null before the first and once it is freed.
  FakeDecoder* lastDecoder() const;
  // Waits (bounded) until a decoder has entered its run; that decoder, or null.
  FakeDecoder* WaitForRun();
  void NotifyRunEntered(FakeDecoder* decoder);

  // Called on the decoder's thread before the fake delivers frame `number` (after any hold).
  std::function<void(int number)> beforeFrame;

  // The engine that the static entry points reach.
  static FakeCodecEngine* current();
  bool Fails(const SessionCall& call) const;
  void RecordSession(const SessionCall& call);

 private:
  static BriskletEncodeSession* CreateEncodeSession(const char* path);
  static void FreeEncodeSession(BriskletEncodeSession* session);
  static BriskletDecoder* CreateDecoder(const char* path);
  static void FreeDecoder(BriskletDecoder* decoder);

  CodecEngineEntries previous_;
  mutable std::mutex mutex_;
  std::vector<SessionCall> calls_;
  FakeDecoder* last_ = nullptr;
  FakeDecoder* running_ = nullptr;
  std::condition_variable runEntered_;
  std::atomic<int> liveDecoders_{0};
  std::atomic<int> liveSessions_{0};
  std::atomic<int> decodersCreated_{0};
};

// What the engine's format callback hands a preview: a picture-only source of `format`.
BriskletMediaInfo PictureOnlyInfo(int format, int width, int height);
// An RGB32 picture as the engine delivers it, rows bottom up: red in its top half, blue below.
std::vector<std::uint8_t> RedOverBlueRgb32(int width, int height);

}  // namespace enginetest
