// The encoder session: names checked as they are set, everything opened at BeginEncode.
#include "encode/EncodeSession.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>

#include "framelayout/FrameLayout.h"
#include "win32/ExportGuard.h"
#include "win32/Log.h"
#include "win32/Threads.h"

namespace brisklet::encode {
namespace {

// Collects settings, opens everything in Begin, feeds frames and audio blocks to two stages, and
// finishes the file in End. state_ moves from Configuring to Encoding to Ended and not back:
// setters work only in the first state, the encode calls only in the second. A video frame is
// placed on the clock in call order, then converted and encoded through videoStage_; audio goes
// through audioStage_ to its track. Both tracks write to output_, so it is opened after them and
// released after them. Public calls hold mutex_, except GetOutputSize and the reserved entries.
constexpr platform::Logger kEncodeSessionLog("Brisklet");
constexpr BriskletResult kSuccess = 0;
constexpr BriskletResult kFailure = 1;

BriskletResult ResultOf(bool succeeded) { return succeeded ? kSuccess : kFailure; }

// Folds null into the empty string, so the setters have a single case for a missing text.
std::string TextOf(const char* text) { return text != nullptr ? text : ""; }

// Whether an encoder (its own options or the generic ones of its media type) knows an option.
bool EncoderKnows(const char* encoderName, int mediaFlag, const std::string& option) {
  const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
  if (encoder == nullptr) return false;
  if (encoder->priv_class != nullptr) {
    const AVClass* own = encoder->priv_class;
    // AV_OPT_SEARCH_FAKE_OBJ lets the search run on a pointer to the class alone, so no encoder
    // context has to be allocated just to ask.
    if (av_opt_find(&own, option.c_str(), nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ) != nullptr) return true;
  }
  const AVClass* generic = avcodec_get_class();
  // The generic table mixes video and audio options, and an entry must carry both flags to match.
  // Without mediaFlag a video encoder would claim an audio option such as "ar".
  return av_opt_find(&generic, option.c_str(), nullptr, mediaFlag | AV_OPT_FLAG_ENCODING_PARAM,
                     AV_OPT_SEARCH_FAKE_OBJ) != nullptr;
}

bool MuxerKnows(const std::string& muxer, const std::string& option) {
  const AVOutputFormat* format = av_guess_format(muxer.c_str(), nullptr, nullptr);
  // An unknown or unset muxer is no error here: only libavformat's generic options can match then.
  if (format != nullptr && format->priv_class != nullptr) {
    const AVClass* own = format->priv_class;
    if (av_opt_find(&own, option.c_str(), nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ) != nullptr) return true;
  }
  const AVClass* generic = avformat_get_class();
  return av_opt_find(&generic, option.c_str(), nullptr, AV_OPT_FLAG_ENCODING_PARAM, AV_OPT_SEARCH_FAKE_OBJ) !=
         nullptr;
}

// Converter threads for frames of this size on this machine: one keeps up with frames up to
// 1080p, larger ones get more (each thread holds a frame and its picture more); never more than
// the machine has besides the encoding thread. Under the thread sanitizer one: FFmpeg's scaler is
// not instrumented.
int ConverterThreadsFor(int width, int height) {
#if defined(__SANITIZE_THREAD__)
  (void)width;
  (void)height;
  return 1;
#else
  constexpr std::int64_t kPixelsPerThread = 1920 * 1080;
  constexpr int kMostThreads = 4;
  // Widened before the multiplication, so that a large frame does not overflow an int.
  const std::int64_t pixels = std::int64_t(std::max(width, 1)) * std::max(height, 1);
  // The division rounds down: 3840x2160 is four times 1920x1080 and wants 4 threads, while
  // 2560x1440 is less than twice as large and stays at 1.
  const int wanted = int(std::min<std::int64_t>(kMostThreads, pixels / kPixelsPerThread));
  const int cores = int(platform::UsableProcessors());
  // With 4 usable processors a wish of 4 becomes 3. The inner max keeps the upper bound at 1 on a
  // single processor, since std::clamp needs a lower bound that does not exceed the upper one.
  return std::clamp(wanted, 1, std::max(1, cores - 1));
#endif
}

}  // namespace

EncodeSession::EncodeSession(std::string outputPath) : path_(std::move(outputPath)) {}

EncodeSession::~EncodeSession() {
  // A session freed while encoding still leaves a finished file.
  platform::GuardExport(kEncodeSessionLog, "finishing a freed session", false, [&] {
    std::lock_guard lock(mutex_);
    // End expects mutex_ to be held, as it is here. A session that never began or has already
    // ended has nothing to finish.
    return state_ == State::Encoding ? End() : true;
  });
}

// The caller holds mutex_, so the state cannot change between this test and the write that follows
// it. An ended session is refused too: a session encodes one file.
bool EncodeSession::Configurable(const char* operation) const {
  if (state_ == State::Configuring) return true;
  kEncodeSessionLog.printf("%s after the encoding began is refused", operation);
  return false;
}

// Looks a profile's codec name up in its table; an empty name means no such stream.
template <typename Descriptor>
BriskletResult ChooseCodec(const char* kind, const char* name, const Descriptor* (*find)(std::string_view),
                           const Descriptor*& chosen) {
  // The earlier choice is replaced only by a usable codec or cleared by an empty name; a refused
  // name leaves it as it was.
  const std::string text = TextOf(name);
  if (text.empty()) {
    chosen = nullptr;
    return kSuccess;
  }
  const Descriptor* codec = find(text);
  if (codec == nullptr) {
    kEncodeSessionLog.printf("unknown %s codec \"%s\"", kind, text.c_str());
    return kFailure;
  }
  // Checked while the name is being set, so that a missing encoder is reported here and not at
  // BeginEncode. This covers the codec's own encoder, not one that a container rule puts in its
  // place.
  if (avcodec_find_encoder_by_name(codec->encoder) == nullptr) {
    kEncodeSessionLog.printf("%s codec \"%s\" needs FFmpeg's %s encoder, which is not installed", kind, text.c_str(),
                codec->encoder);
    return kFailure;
  }
  chosen = codec;
  return kSuccess;
}

BriskletResult EncodeSession::SetVideoCodec(const char* name) {
  return platform::GuardExport(kEncodeSessionLog, "SetVideoCodec", kFailure, [&] {
    std::lock_guard lock(mutex_);
    if (!Configurable("SetVideoCodec")) return kFailure;
    return ChooseCodec("video", name, FindVideoCodec, videoCodec_);  // none: the session writes audio only
  });
}

BriskletResult EncodeSession::SetAudioCodec(const char* name) {
  return platform::GuardExport(kEncodeSessionLog, "SetAudioCodec", kFailure, [&] {
    std::lock_guard lock(mutex_);
    if (!Configurable("SetAudioCodec")) return kFailure;
    return ChooseCodec("audio", name, FindAudioCodec, audioCodec_);  // none: the session writes video only
  });
}

BriskletResult EncodeSession::SetFormat(const char* container) {
  return platform::GuardExport(kEncodeSessionLog, "SetFormat", kFailure, [&] {
    std::lock_guard lock(mutex_);
    if (!Configurable("SetFormat")) return kFailure;
    const std::string text = TextOf(container);
    // Only the short name is passed, so "avi" is found but a file name such as "out.avi" is not. A
    // refused name keeps the former container.
    if (text.empty() || av_guess_format(text.c_str(), nullptr, nullptr) == nullptr) {
      kEncodeSessionLog.printf("unknown container \"%s\"", text.c_str());
      return kFailure;
    }
    muxer_ = text;
    return kSuccess;
  });
}

BriskletResult EncodeSession::SetAudioParams(int outRate, int outChannels, int bitrate, int sourceRate,
                                             int sourceChannels) {
  return platform::GuardExport(kEncodeSessionLog, "SetAudioParams", kFailure, [&] {
    std::lock_guard lock(mutex_);
    if (!Configurable("SetAudioParams")) return kFailure;
    // A bitrate of 0 is let through, while rates and channel counts must be at least 1. A refused
    // call leaves the earlier parameters in force.
    if (outRate < 1 || outChannels < 1 || outChannels > 8 || bitrate < 0 || sourceRate < 1 || sourceChannels < 1 ||
        sourceChannels > 8) {
      kEncodeSessionLog.printf("audio parameters refused: %d Hz, %d channels, %d bits per second from %d Hz, %d channels", outRate,
                  outChannels, bitrate, sourceRate, sourceChannels);
      return kFailure;
    }
    audio_ = AudioRequest{outRate, outChannels, bitrate, sourceRate, sourceChannels};
    audioParamsSet_ = true;
    return kSuccess;
  });
}

// The four unnamed integers at the end are accepted and ignored.
BriskletResult EncodeSession::SetVideoParams(int outWidth, int outHeight, int bitrate, double framesPerSecond,
                                             int sourceWidth, int sourceHeight, int sourceFormat, int cropLeft,
                                             int cropRight, int cropTop, int cropBottom, int, int, int, int) {
  return platform::GuardExport(kEncodeSessionLog, "SetVideoParams", kFailure, [&] {
    std::lock_guard lock(mutex_);
    if (!Configurable("SetVideoParams")) return kFailure;
    // The margins are added in 64 bits, where two large ints cannot overflow. The strict
    // comparison leaves at least one pixel: a width of 640 accepts 320 and 319, but not 320 and
    // 320.
    const bool cropFits = cropLeft >= 0 && cropRight >= 0 && cropTop >= 0 && cropBottom >= 0 &&
                          std::int64_t(cropLeft) + cropRight < sourceWidth &&
                          std::int64_t(cropTop) + cropBottom < sourceHeight;
    // The finiteness test is needed for NaN, which would pass both range comparisons because each
    // of them is false for it.
    if (outWidth < 1 || outHeight < 1 || bitrate < 0 || !std::isfinite(framesPerSecond) || framesPerSecond <= 0 ||
        framesPerSecond > 1000 || sourceWidth < 1 || sourceHeight < 1 || !framelayout::IsKnownFrameFormat(sourceFormat) ||
        !cropFits) {
      kEncodeSessionLog.printf("video parameters refused: %dx%d, %d bits per second, %g frames per second from a %dx%d frame of "
                  "format %d cropped by %d,%d,%d,%d (left, right, top, bottom)",
                  outWidth, outHeight, bitrate, framesPerSecond, sourceWidth, sourceHeight, sourceFormat, cropLeft,
                  cropRight, cropTop, cropBottom);
      return kFailure;
    }
    video_ = VideoRequest{outWidth,    outHeight,    bitrate,
                          framesPerSecond, sourceWidth, sourceHeight,
                          sourceFormat, CropMargins{cropLeft, cropRight, cropTop, cropBottom}};
    videoParamsSet_ = true;
    return kSuccess;
  });
}

BriskletResult EncodeSession::Reserved1() { return kFailure; }
BriskletResult EncodeSession::Reserved2() { return kFailure; }
BriskletResult EncodeSession::Reserved3() { return kFailure; }
BriskletResult EncodeSession::Reserved4() { return kFailure; }
BriskletResult EncodeSession::Reserved5() { return kFailure; }
BriskletResult EncodeSession::Reserved6() { return kFailure; }

BriskletResult EncodeSession::SetOption(const char* name, const char* value) {
  return platform::GuardExport(kEncodeSessionLog, "SetOption", kFailure, [&] {
    const std::string optionName = TextOf(name);
    const std::string optionValue = TextOf(value);
    if (optionName == "f") return SetFormat(value);  // takes the lock itself
    std::lock_guard lock(mutex_);
    if (!Configurable("SetOption")) return kFailure;
    if (optionName.empty()) {
      kEncodeSessionLog("an option without a name is refused");
      return kFailure;
    }
    // A name that ApplyNamedOption claims ends here even when its value is rejected; only NotNamed
    // goes on to the encoders and the muxer.
    switch (ApplyNamedOption(options_, optionName, optionValue)) {
      case NamedOption::Applied: return kSuccess;
      case NamedOption::Rejected: return kFailure;
      case NamedOption::NotNamed: break;
    }
    return ResultOf(RouteOption(optionName, optionValue));
  });
}

// Any other option goes to the first that knows it: the video encoder, the audio encoder, the muxer.
bool EncodeSession::RouteOption(const std::string& name, const std::string& value) {
  // Routing looks at the codecs and the container as they are set now, so those have to be set
  // before the options meant for them. An option that both encoders know goes to the video encoder
  // alone.
  if (videoCodec_ != nullptr && EncoderKnows(videoCodec_->encoder, AV_OPT_FLAG_VIDEO_PARAM, name)) {
    SetListValue(options_.videoEncoder, name, value);
    return true;
  }
  if (audioCodec_ != nullptr && EncoderKnows(audioCodec_->encoder, AV_OPT_FLAG_AUDIO_PARAM, name)) {
    SetListValue(options_.audioEncoder, name, value);
    return true;
  }
  if (MuxerKnows(muxer_, name)) {
    SetListValue(options_.muxer, name, value);
    return true;
  }
  kEncodeSessionLog.printf("unknown option \"%s\": neither the video encoder, the audio encoder nor the %s muxer knows it",
              name.c_str(), muxer_.empty() ? "(unset)" : muxer_.c_str());
  return false;
}

BriskletResult EncodeSession::BeginEncode() {
  return platform::GuardExport(kEncodeSessionLog, "BeginEncode", kFailure, [&] {
    std::lock_guard lock(mutex_);
    if (!Configurable("BeginEncode")) return kFailure;
    // Begin enters the Encoding state only at its very end, so after a failure the session can
    // still be configured and begun again. The tracks go before output_, which their streams
    // belong to.
    if (Begin()) return kSuccess;
    audioTrack_.reset();
    videoTrack_.reset();
    output_.reset();
    return kFailure;
  });
}

bool EncodeSession::Begin() {
  if (muxer_.empty()) {
    // The guess comes from the file name and is made only now. An option private to the muxer
    // therefore needs SetFormat first, since RouteOption would have had no muxer to ask.
    const AVOutputFormat* guessed = av_guess_format(nullptr, path_.c_str(), nullptr);
    if (guessed == nullptr) {
      kEncodeSessionLog.printf("no container set and none fits \"%s\"", path_.c_str());
      return false;
    }
    muxer_ = guessed->name;
    kEncodeSessionLog.printf("no container set: %s from the file name", muxer_.c_str());
  }
  if (videoCodec_ == nullptr && audioCodec_ == nullptr) {
    kEncodeSessionLog("neither a video nor an audio codec is set");
    return false;
  }
  if ((videoCodec_ != nullptr && !videoParamsSet_) || (audioCodec_ != nullptr && !audioParamsSet_)) {
    kEncodeSessionLog.printf("the %s parameters are missing", videoCodec_ != nullptr && !videoParamsSet_ ? "video" : "audio");
    return false;
  }
  // outputSize_ lives in the session and not in the output, so GetOutputSize can still read it
  // after output_ is gone.
  output_ = MuxedOutput::Create(muxer_, path_, outputSize_);
  if (!output_) return false;
  if (videoCodec_ != nullptr) {
    videoTrack_ = VideoTrack::Create(*videoCodec_, video_, options_, *output_);
    if (!videoTrack_) return false;
  }
  if (audioCodec_ != nullptr) {
    audioTrack_ = AudioTrack::Create(*audioCodec_, audio_, options_, *output_);
    if (!audioTrack_) return false;
  }
  // Has to follow both Create calls: the tracks add their streams there, and libavformat needs all
  // streams before it writes a header.
  if (!output_->Open(options_)) return false;
  // Frames that only need copying are copied into their pictures by EncodeVideo itself.
  const int converters = videoTrack_ && !videoTrack_->CopiesFrames()
                             ? ConverterThreadsFor(video_.sourceWidth, video_.sourceHeight)
                             : 0;
  // The same count goes to the stage's Start below, which passes a worker index on to Convert, so
  // the two must agree.
  if (videoTrack_ && !videoTrack_->SetupConverters(converters)) return false;
  if (videoTrack_) {
    // The callbacks use the track and output_ through this, so the stage must be finished before
    // either is released. They must not take mutex_, because End holds it while it calls Finish.
    videoStage_.Start(
        [this](EncodeStage::Item& item) {
          return platform::GuardExport(kEncodeSessionLog, "encoding a video frame", false, [&] {
            return videoTrack_->EncodePicture(std::move(item.picture), item.placement, *output_);
          });
        },
        [this](int worker, EncodeStage::Item& item) {
          return platform::GuardExport(kEncodeSessionLog, "converting a video frame", false, [&] {
            return videoTrack_->Convert(worker, item.data.data(), item.picture);
          });
        },
        converters);
  }
  if (audioTrack_) {
    audioStage_.Start([this](EncodeStage::Item& item) {
      return platform::GuardExport(kEncodeSessionLog, "encoding an audio block", false, [&] {
        // The cast loses nothing: the block's length entered EncodeAudio as an int. Resampling
        // happens inside this call, so the audio stage gets no converter callback.
        return audioTrack_->Encode(item.data.data(), int(item.data.size()), item.startSeconds, *output_);
      });
    });
  }
  state_ = State::Encoding;
  return true;
}

// An empty optional tells the caller to go on; otherwise the value is what it must return. Data
// for a stream the session lacks counts as success, so a caller may send both kinds to a
// video-only session. The flag keeps that message to one per kind.
std::optional<BriskletResult> EncodeSession::Undeliverable(const char* what, bool hasStream, bool& discardLogged) {
  if (state_ != State::Encoding) {
    kEncodeSessionLog.printf("%s outside BeginEncode and EndEncode is refused", what);
    return kFailure;
  }
  if (!hasStream) {
    if (!discardLogged) kEncodeSessionLog.printf("the session has no stream for %s: discarded", what);
    discardLogged = true;
    return kSuccess;
  }
  return std::nullopt;
}

BriskletResult EncodeSession::EncodeVideo(const std::uint8_t* frame, double startSeconds) {
  return platform::GuardExport(kEncodeSessionLog, "EncodeVideo", kFailure, [&] {
    std::lock_guard lock(mutex_);
    if (auto result = Undeliverable("a video frame", videoTrack_ != nullptr, videoDiscardLogged_)) return *result;
    // The size follows from the parameters given to SetVideoParams, as the call carries no length:
    // the caller's buffer must hold at least this many bytes.
    const std::size_t bytes = framelayout::FrameBytes(video_.sourceFormat, video_.sourceWidth, video_.sourceHeight);
    if (frame == nullptr || bytes == 0) return kFailure;
    // Placed here, in the callers' order, so that a dropped frame is never converted.
    const FrameClock::Placement placement = videoTrack_->Place(startSeconds);
    // A frame that the clock drops is a success to the caller, not an error.
    if (!placement.keep) return kSuccess;
    if (videoTrack_->CopiesFrames()) {
      // The lambda reads the caller's buffer through references to this call's variables, so it
      // must run before the call returns.
      return ResultOf(videoStage_.PushPicture(startSeconds, placement, [&](AvFramePtr& picture) {
        return videoTrack_->Convert(0, frame, picture);
      }));
    }
    return ResultOf(videoStage_.Push(true, frame, bytes, startSeconds, placement));
  });
}

BriskletResult EncodeSession::EncodeAudio(const std::uint8_t* data, int byteLength, double startSeconds) {
  return platform::GuardExport(kEncodeSessionLog, "EncodeAudio", kFailure, [&] {
    std::lock_guard lock(mutex_);
    if (auto result = Undeliverable("an audio block", audioTrack_ != nullptr, audioDiscardLogged_)) return *result;
    // A null pointer is refused only together with a positive length; an empty block succeeds
    // without being queued, whatever its pointer.
    if (byteLength < 0 || (data == nullptr && byteLength > 0)) return kFailure;
    if (byteLength == 0) return kSuccess;
    return ResultOf(audioStage_.Push(false, data, std::size_t(byteLength), startSeconds));
  });
}

BriskletResult EncodeSession::EndEncode() {
  return platform::GuardExport(kEncodeSessionLog, "EndEncode", kFailure, [&] {
    std::lock_guard lock(mutex_);
    switch (state_) {
      case State::Configuring: return kFailure;  // nothing was begun, so nothing was finished
      // Further calls repeat the first result instead of finishing the file again.
      case State::Ended: return ResultOf(endResult_);
      case State::Encoding: break;
    }
    return ResultOf(End());
  });
}

bool EncodeSession::End() {
  // The stages are finished before the tracks are flushed, so that queued items reach the encoders
  // before these are drained. Finish is also called on a stage that Begin did not start, as in an
  // audio-only session.
  bool finished = videoStage_.Finish();
  // The call stands left of the && on purpose: were finished tested first, one failure would skip
  // every later step, and the file would lose its remaining packets and its ending.
  finished = audioStage_.Finish() && finished;
  if (videoTrack_) finished = videoTrack_->Flush(*output_) && finished;
  if (audioTrack_) finished = audioTrack_->Flush(*output_) && finished;
  // Comes after both flushes, which still write their last packets to the output.
  finished = output_->Finish() && finished;
  if (!finished) kEncodeSessionLog.printf("\"%s\" was not finished completely", path_.c_str());
  // The tracks hold pointers to streams that the output owns, so they are released first.
  audioTrack_.reset();
  videoTrack_.reset();
  output_.reset();
  state_ = State::Ended;
  // Kept for later EndEncode calls, because the objects that produced it are gone by then.
  endResult_ = finished;
  return finished;
}

// Read without mutex_, so progress can be polled from another thread while an encode call or
// EndEncode holds the lock.
std::int64_t EncodeSession::GetOutputSize() { return outputSize_.load(); }

}  // namespace brisklet::encode
