// An encoder session: configured by names (container, codecs, options), then begun, fed with
// frames and audio blocks, and ended, which finishes the file.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "brisklet/Brisklet.h"
#include "encode/AudioTrack.h"
#include "encode/CodecTable.h"
#include "encode/EncodeStage.h"
#include "encode/MuxedOutput.h"
#include "encode/SessionOptions.h"
#include "encode/VideoTrack.h"

namespace brisklet::encode {

// Each operation is one call of the engine's surface: none throws, 0 is success.
// Thread use: configuration, BeginEncode and EndEncode on one thread; EncodeVideo and EncodeAudio
// may come from two decoder threads at once; GetOutputSize from any thread. The encoding itself
// runs on the session's own thread: a failure there is answered by the next EncodeVideo or
// EncodeAudio and by EndEncode.
class EncodeSession final : public BriskletEncodeSession {
 public:
  explicit EncodeSession(std::string outputPath);
  ~EncodeSession();

  BriskletResult SetVideoCodec(const char* name) override;
  BriskletResult SetAudioCodec(const char* name) override;
  BriskletResult SetFormat(const char* container) override;
  BriskletResult SetAudioParams(int outRate, int outChannels, int bitrate, int sourceRate,
                                int sourceChannels) override;
  BriskletResult SetVideoParams(int outWidth, int outHeight, int bitrate, double framesPerSecond, int sourceWidth,
                                int sourceHeight, int sourceFormat, int cropLeft, int cropRight, int cropTop,
                                int cropBottom, int reserved1, int reserved2, int reserved3, int reserved4) override;
  BriskletResult Reserved1() override;
  BriskletResult Reserved2() override;
  BriskletResult Reserved3() override;
  BriskletResult Reserved4() override;
  BriskletResult Reserved5() override;
  BriskletResult Reserved6() override;
  BriskletResult BeginEncode() override;
  BriskletResult EndEncode() override;
  BriskletResult EncodeVideo(const std::uint8_t* frame, double startSeconds) override;
  BriskletResult EncodeAudio(const std::uint8_t* data, int byteLength, double startSeconds) override;
  BriskletResult SetOption(const char* name, const char* value) override;
  std::int64_t GetOutputSize() override;

 private:
  enum class State { Configuring, Encoding, Ended };

  bool Configurable(const char* operation) const;
  bool Begin();
  bool End();
  bool RouteOption(const std::string& name, const std::string& value);
  // The result for a frame or block that cannot be encoded: refused outside the encoding,
  // discarded when the session has no such stream; nothing when it can be.
  std::optional<BriskletResult> Undeliverable(const char* what, bool hasStream, bool& discardLogged);

  // Held by every operation but GetOutputSize: the decoder's video and audio threads may call in
  // at the same time. Nothing else is locked while it is held, apart from the log's own lock.
  std::mutex mutex_;
  const std::string path_;
  State state_ = State::Configuring;
  bool endResult_ = false;
  std::string muxer_;
  const VideoCodecDescriptor* videoCodec_ = nullptr;
  const AudioCodecDescriptor* audioCodec_ = nullptr;
  bool videoParamsSet_ = false;
  bool audioParamsSet_ = false;
  VideoRequest video_;
  AudioRequest audio_;
  SessionOptions options_;
  std::unique_ptr<MuxedOutput> output_;
  std::unique_ptr<VideoTrack> videoTrack_;
  std::unique_ptr<AudioTrack> audioTrack_;
  bool videoDiscardLogged_ = false;
  bool audioDiscardLogged_ = false;
  std::atomic<std::int64_t> outputSize_{0};
  // Convert, scale, encode and mux what EncodeVideo and EncodeAudio hand over, each stream in
  // its order and on its own thread, while the callers go on; until End only they use the
  // tracks, each its own, and the output.
  EncodeStage videoStage_;
  EncodeStage audioStage_;
};

}  // namespace brisklet::encode
