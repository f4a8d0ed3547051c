// The fake codec engine: scripted decoders and recording encoder sessions.
#include "FakeCodecEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "framelayout/FrameLayout.h"

namespace enginetest {
namespace {

// Stands in for the codec engine in tests by swapping its own entry points into the engine's table
// while a FakeCodecEngine lives. The static entry points reach that object through gEngine and
// hand out decoders and encoder sessions. A decoder's Run generates timed frames on the caller's
// thread, while Pause, Resume, Stop and Release steer it from other threads through one mutex and
// condition variable. Sessions encode nothing: each setter or encode call becomes a name and a
// text in the engine's shared log, which the query methods filter and count.
FakeCodecEngine* gEngine = nullptr;

// Twelve significant digits keep integers such as 1234567 out of exponent form, where the stream's
// default of six would give 1.23457e+06.
std::string Number(double value) {
  std::ostringstream out;
  out.precision(12);
  out << value;
  return out.str();
}

// Arguments pass through double, so integers and times share one format: Join(1, 0.04) gives
// "1,0.04". The comma goes in only when text already holds something.
template <class... Values>
std::string Join(Values... values) {
  std::string text;
  ((text += (text.empty() ? "" : ",") + Number(values)), ...);
  return text;
}

}  // namespace

// holdBefore_ reads the member source_, since the parameter has been moved from by then; this
// relies on source_ being declared before holdBefore_. The separate copy lets Release drop the
// hold without changing the source.
FakeDecoder::FakeDecoder(std::string path, FakeSource source)
    : path(std::move(path)), source_(std::move(source)), holdBefore_(source_.holdBefore) {}

// Takes mutex_ itself, and std::mutex is not recursive, so callers must record before they lock.
void FakeDecoder::Record(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

std::vector<std::string> FakeDecoder::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

// The outcome is kept in failed_ for GetLastError, and opened_ later decides whether Run and
// StartPreview are accepted.
BriskletResult FakeDecoder::Open(const BriskletDecodeParams* params) {
  Record("Open(" + std::to_string(params->requestedFormat) + ")");
  std::lock_guard lock(mutex_);
  params_ = *params;
  opened_ = source_.readable;
  failed_ = !opened_;
  return opened_ ? 0 : 1;
}

BriskletResult FakeDecoder::Prepare() {
  Record("Prepare");
  std::lock_guard lock(mutex_);
  // Overwrites what Open left, so GetLastError speaks for the later of the two calls.
  failed_ = source_.prepareFails;
  return source_.prepareFails ? 1 : 0;
}

// Returns the full length without the terminator even when the text is cut: "broken" with capacity
// 4 writes "bro" and returns 6. A null text or zero capacity just asks for the length.
int FakeDecoder::GetLastError(char* text, int capacity) {
  std::lock_guard lock(mutex_);
  const std::string reason = failed_ ? source_.failure : std::string();
  if (text && capacity > 0) {
    const std::size_t copied = std::min(reason.size(), std::size_t(capacity - 1));
    std::memcpy(text, reason.data(), copied);
    text[copied] = '\0';
  }
  return int(reason.size());
}

BriskletResult FakeDecoder::SetRange(double startSeconds, double endSeconds) {
  Record("SetRange(" + Join(startSeconds, endSeconds) + ")");
  std::lock_guard lock(mutex_);
  rangeStart_ = startSeconds;
  rangeEnd_ = endSeconds;
  return 0;
}

BriskletResult FakeDecoder::GetMediaInfo(BriskletMediaInfo* info) {
  Record("GetMediaInfo");
  return FillInfo(info);
}

// Does not record, so Run can use it without adding a GetMediaInfo entry to the calls.
BriskletResult FakeDecoder::FillInfo(BriskletMediaInfo* info) {
  *info = BriskletMediaInfo{};
  info->valid = source_.readable;
  if (!source_.readable) return 1;
  info->duration = source_.duration;
  info->hasVideo = !source_.video.empty();
  // The format comes from the parameters given to Open, so the answer depends on Open having been
  // called first.
  info->formatCode = std::uint8_t(params_.requestedFormat);
  info->videoStreamCount = int(source_.video.size());
  // At most 16 entries are copied, however many streams the source lists.
  std::copy_n(source_.video.begin(), std::min<size_t>(source_.video.size(), 16), info->videoStreams);
  info->hasAudio = !source_.audio.empty();
  info->audioStreamCount = int(source_.audio.size());
  std::copy_n(source_.audio.begin(), std::min<size_t>(source_.audio.size(), 16), info->audioStreams);
  return 0;
}

BriskletResult FakeDecoder::SelectVideoStream(int index) {
  Record("SelectVideoStream(" + std::to_string(index) + ")");
  // Run indexes the source with videoIndex_ unchecked, so a bad index is refused here and the
  // earlier choice stays.
  if (index < 0 || index >= int(source_.video.size())) return 1;
  videoIndex_ = index;
  return 0;
}

BriskletResult FakeDecoder::SelectAudioStream(int index) {
  Record("SelectAudioStream(" + std::to_string(index) + ")");
  if (index < 0 || index >= int(source_.audio.size())) return 1;
  audioIndex_ = index;
  return 0;
}

// Run passes through here before delivering each frame in range. The hold comes first, then any
// pause; stop_ ends both waits and makes the answer false.
bool FakeDecoder::Gate(int frame) {
  std::unique_lock lock(mutex_);
  if (holdBefore_ == frame) {
    held_ = true;
    // Wakes WaitHeld. Gate, Stop and WaitHeld share changed_, hence notify_all and a condition
    // checked on every wake.
    changed_.notify_all();
    changed_.wait(lock, [&] { return !held_ || stop_; });
  }
  while (pause_ && !stop_) {
    state_ = 3;
    changed_.wait(lock);
  }
  if (stop_) return false;
  state_ = 1;
  return true;
}

// Plays the source on the calling thread and returns when it ends or is stopped. Parameters and
// range are copied at the start, so a later SetRange affects the next run, not this one.
BriskletResult FakeDecoder::Run() {
  Record("Run");
  BriskletDecodeParams params;
  double start, end;
  {
    std::lock_guard lock(mutex_);
    // Refuses a second run while one is going, including one started from endCallback, because
    // looping_ is still set then.
    if (!opened_ || looping_) return 1;
    looping_ = true;
    runEntered_ = true;
    state_ = 1;
    params = params_;
    start = rangeStart_;
    end = rangeEnd_;
  }
  // Sent after mutex_ is released and before any callback, so a test in WaitForRun can get the
  // decoder early.
  if (FakeCodecEngine* engine = FakeCodecEngine::current()) engine->NotifyRunEntered(this);
  bool stopped = false;
  bool failed = false;
  if (params.formatCallback) {
    BriskletMediaInfo info;
    FillInfo(&info);
    // The callback sees at most two channels, matching the audio blocks below; GetMediaInfo still
    // reports the source's own number.
    for (int i = 0; i < info.audioStreamCount; ++i) info.audioStreams[i].channels = std::min(info.audioStreams[i].channels, 2);
    if (!params.formatCallback(&info)) failed = true;
  }
  const bool hasVideo = !source_.video.empty();
  const BriskletVideoStreamEntry video = hasVideo ? source_.video[size_t(videoIndex_)] : BriskletVideoStreamEntry{};
  const double fps = hasVideo ? video.framesPerSecond : 25.0;
  // At least one byte, because frame[0] is written even for a source without video.
  std::vector<std::uint8_t> frame(std::max<size_t>(1, framelayout::FrameBytes(params.requestedFormat, video.width, video.height)));
  const bool hasAudio = !source_.audio.empty();
  const int rate = hasAudio ? source_.audio[size_t(audioIndex_)].sampleRate : 0;
  const int channels = hasAudio ? std::min(source_.audio[size_t(audioIndex_)].channels, 2) : 0;
  // One frame's worth of 16-bit samples: 44100 Hz at 25 fps in stereo is 1764 * 2 * 2 = 7056
  // bytes. Truncating before the multiplication keeps whole samples for every channel.
  std::vector<std::uint8_t> block(size_t(std::max(1, int(rate / fps) * channels * 2)));
  for (int i = 0; i < source_.frames && !failed; ++i) {
    const double t = i / fps;
    // The range includes its start and excludes its end; a negative bound is open. At 25 fps, 0.5
    // to 1 plays frames 13 (0.52) to 24 (0.96). Frames skipped here never reach Gate, so a hold
    // set on one has no effect.
    if (start >= 0 && t < start) continue;
    if (end >= 0 && t >= end) break;
    if (!Gate(i)) {
      stopped = true;
      break;
    }
    // Runs without mutex_ held, as do the callbacks, so they may call Pause or other locking
    // methods, but not Stop, which would wait for this same thread.
    if (FakeCodecEngine* engine = FakeCodecEngine::current(); engine && engine->beforeFrame) engine->beforeFrame(i);
    position_ = t;
    // One byte only, so the number wraps: frame 256 carries 0.
    frame[0] = std::uint8_t(i);
    if (hasVideo && params.videoCallback) params.videoCallback(t, t + 1 / fps, frame.data());
    if (hasAudio && !source_.audioSilent && params.audioCallback) params.audioCallback(t, t + 1 / fps, block.data(), int(block.size()));
  }
  failed = failed || source_.failAtEnd;
  if (!stopped) {
    // Set before endCallback so that a GetState inside it already sees the outcome. A stopped run
    // makes no end callback.
    state_ = failed ? 5 : 2;
    if (params.endCallback) params.endCallback();
  } else {
    state_ = 2;
  }
  std::lock_guard lock(mutex_);
  // Clearing looping_ is what Stop waits for. stop_ and pause_ are reset here so that the next Run
  // does not inherit them.
  looping_ = false;
  stop_ = false;
  pause_ = false;
  changed_.notify_all();
  return failed ? 1 : 0;
}

BriskletResult FakeDecoder::Pause() {
  Record("Pause");
  std::lock_guard lock(mutex_);
  if (!looping_ || stop_) return 1;
  pause_ = true;
  // The state changes at once, but the thread blocks only at its next Gate, so a frame already
  // past it is still delivered.
  state_ = 3;
  return 0;
}

BriskletResult FakeDecoder::Resume() {
  Record("Resume");
  std::lock_guard lock(mutex_);
  if (!looping_ || !pause_) return 1;
  pause_ = false;
  state_ = 1;
  changed_.notify_all();
  return 0;
}

// Blocks until the run has left its loop, so it must come from a thread other than Run's. Without
// a run it only ends a preview (state 4 to 2) and succeeds.
BriskletResult FakeDecoder::Stop() {
  Record("Stop");
  std::unique_lock lock(mutex_);
  if (state_ == 4) state_ = 2;
  if (!looping_) return 0;
  stop_ = true;
  changed_.notify_all();
  changed_.wait(lock, [&] { return !looping_; });
  return 0;
}

// Starts no thread and draws nothing; only the state changes, until Stop or a run replaces it.
BriskletResult FakeDecoder::StartPreview(void*) {
  Record("StartPreview");
  std::lock_guard lock(mutex_);
  if (!opened_ || looping_) return 1;
  state_ = 4;
  return 0;
}

BriskletResult FakeDecoder::GetPosition(double* seconds) {
  *seconds = position_;
  return 0;
}

// Does not seek: a run in progress overwrites the value with its next frame's time.
BriskletResult FakeDecoder::SetPosition(double seconds) {
  Record("SetPosition(" + Number(seconds) + ")");
  position_ = seconds;
  return 0;
}

void FakeDecoder::Release() {
  std::lock_guard lock(mutex_);
  // Clearing the frame number as well lets a Release that comes before the held frame cancel the
  // hold in advance.
  holdBefore_ = -1;
  held_ = false;
  changed_.notify_all();
}

bool FakeDecoder::WaitHeld() {
  std::unique_lock lock(mutex_);
  // runEntered_ keeps a decoder that has not started yet from counting as ended. False means 20
  // seconds passed.
  return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return held_ || (runEntered_ && !looping_); });
}

// Logs the call before asking whether it should fail, so refused calls appear in the log too.
// Without a live engine nothing is logged and the call fails.
BriskletResult FakeEncodeSession::Recorded(const char* name, std::string text) {
  const SessionCall call{name, std::move(text)};
  FakeCodecEngine* engine = FakeCodecEngine::current();
  if (!engine) return 1;
  engine->RecordSession(call);
  return engine->Fails(call) ? 1 : 0;
}

BriskletResult FakeEncodeSession::BeginEncode() {
  const BriskletResult result = Recorded("BeginEncode", "");
  // Opening the stream creates the file or empties an existing one; an empty path makes none.
  if (result == 0 && !path.empty()) std::ofstream(path, std::ios::binary).flush();
  return result;
}

BriskletResult FakeEncodeSession::SetVideoCodec(const char* name) { return Recorded("SetVideoCodec", name); }
BriskletResult FakeEncodeSession::SetAudioCodec(const char* name) { return Recorded("SetAudioCodec", name); }
BriskletResult FakeEncodeSession::SetFormat(const char* container) { return Recorded("SetFormat", container); }

BriskletResult FakeEncodeSession::SetAudioParams(int outRate, int outChannels, int bitrate, int sourceRate,
                                                 int sourceChannels) {
  return Recorded("SetAudioParams", Join(outRate, outChannels, bitrate, sourceRate, sourceChannels));
}

BriskletResult FakeEncodeSession::SetVideoParams(int outWidth, int outHeight, int bitrate, double framesPerSecond,
                                                 int sourceWidth, int sourceHeight, int sourceFormat, int cropLeft,
                                                 int cropRight, int cropTop, int cropBottom, int reserved1,
                                                 int reserved2, int reserved3, int reserved4) {
  return Recorded("SetVideoParams", Join(outWidth, outHeight, bitrate, framesPerSecond, sourceWidth, sourceHeight,
                                         sourceFormat, cropLeft, cropRight, cropTop, cropBottom, reserved1, reserved2,
                                         reserved3, reserved4));
}

BriskletResult FakeEncodeSession::EncodeVideo(const std::uint8_t* frame, double startSeconds) {
  // Frame number, then time: frame 7 at 25 fps is logged as "7,0.28". videoTimes parses this text,
  // so the order must stay.
  return Recorded("EncodeVideo", Join(int(frame[0]), startSeconds));
}

BriskletResult FakeEncodeSession::EncodeAudio(const std::uint8_t*, int byteLength, double startSeconds) {
  return Recorded("EncodeAudio", Join(byteLength, startSeconds));
}

BriskletResult FakeEncodeSession::SetOption(const char* name, const char* value) {
  return Recorded("SetOption", std::string(name) + "=" + value);
}

// Only one engine may live at a time: gEngine is overwritten here and set to null, not restored,
// on destruction.
FakeCodecEngine::FakeCodecEngine() {
  gEngine = this;
  previous_ = SetCodecEngine({CreateEncodeSession, FreeEncodeSession, CreateDecoder, FreeDecoder});
}

FakeCodecEngine::~FakeCodecEngine() {
  SetCodecEngine(previous_);
  gEngine = nullptr;
}

FakeCodecEngine* FakeCodecEngine::current() { return gEngine; }

// A bare "SetFormat" fails every such call, while "SetFormat(avi)" fails just the one with that
// argument.
bool FakeCodecEngine::Fails(const SessionCall& call) const {
  return std::any_of(failingCalls.begin(), failingCalls.end(),
                     [&](const std::string& each) { return each == call.name || each == call.str(); });
}

void FakeCodecEngine::RecordSession(const SessionCall& call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(call);
}

std::vector<SessionCall> FakeCodecEngine::sessionCalls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<std::string> FakeCodecEngine::configurationCalls() const {
  std::vector<std::string> result;
  // Works on the copy sessionCalls returns, so the lock is not held while filtering. BeginEncode
  // and EndEncode stay in the result.
  for (const SessionCall& call : sessionCalls()) {
    if (call.name == "EncodeVideo" || call.name == "EncodeAudio") continue;
    result.push_back(call.str());
  }
  return result;
}

int FakeCodecEngine::encodedVideo() const {
  const auto calls = sessionCalls();
  return int(std::count_if(calls.begin(), calls.end(), [](const SessionCall& c) { return c.name == "EncodeVideo"; }));
}

int FakeCodecEngine::encodedAudio() const {
  const auto calls = sessionCalls();
  return int(std::count_if(calls.begin(), calls.end(), [](const SessionCall& c) { return c.name == "EncodeAudio"; }));
}

std::vector<double> FakeCodecEngine::videoTimes() const {
  std::vector<double> times;
  for (const SessionCall& call : sessionCalls()) {
    if (call.name != "EncodeVideo") continue;
    times.push_back(std::stod(call.text.substr(call.text.find(',') + 1)));
  }
  return times;
}

// running_ is kept after a run ends, until the decoder is freed, so a run that is already over
// also satisfies the wait.
FakeDecoder* FakeCodecEngine::WaitForRun() {
  std::unique_lock lock(mutex_);
  runEntered_.wait_for(lock, std::chrono::seconds(20), [&] { return running_ != nullptr; });
  return running_;
}

void FakeCodecEngine::NotifyRunEntered(FakeDecoder* decoder) {
  std::lock_guard lock(mutex_);
  running_ = decoder;
  runEntered_.notify_all();
}

FakeDecoder* FakeCodecEngine::lastDecoder() const {
  std::lock_guard lock(mutex_);
  return last_;
}

BriskletEncodeSession* FakeCodecEngine::CreateEncodeSession(const char* path) {
  if (!gEngine || gEngine->noSessions) return nullptr;
  ++gEngine->liveSessions_;
  return new FakeEncodeSession(path);
}

void FakeCodecEngine::FreeEncodeSession(BriskletEncodeSession* session) {
  if (!session) return;
  // The engine may be gone by now; the session is deleted all the same.
  if (gEngine) --gEngine->liveSessions_;
  delete static_cast<FakeEncodeSession*>(session);
}

BriskletDecoder* FakeCodecEngine::CreateDecoder(const char* path) {
  // The decoder gets its own copy of the source, so later edits to the engine's source reach only
  // decoders made afterwards.
  auto* decoder = new FakeDecoder(path, gEngine->source);
  ++gEngine->liveDecoders_;
  ++gEngine->decodersCreated_;
  std::lock_guard lock(gEngine->mutex_);
  gEngine->last_ = decoder;
  return decoder;
}

// Needs a live engine, so decoders must be freed before the FakeCodecEngine goes.
void FakeCodecEngine::FreeDecoder(BriskletDecoder* decoder) {
  if (!decoder) return;
  auto* fake = static_cast<FakeDecoder*>(decoder);
  // Waits for a run in progress to end before the object is deleted.
  fake->Stop();
  --gEngine->liveDecoders_;
  {
    std::lock_guard lock(gEngine->mutex_);
    // Cleared before the delete so that lastDecoder and WaitForRun do not hand out a freed
    // decoder.
    if (gEngine->last_ == fake) gEngine->last_ = nullptr;
    if (gEngine->running_ == fake) gEngine->running_ = nullptr;
  }
  delete fake;
}

// Value initialization leaves the rest zero, so no audio and no duration are announced.
BriskletMediaInfo PictureOnlyInfo(int format, int width, int height) {
  BriskletMediaInfo info{};
  info.valid = 1;
  info.hasVideo = 1;
  info.formatCode = std::uint8_t(format);
  info.videoStreamCount = 1;
  info.videoStreams[0].width = width;
  info.videoStreams[0].height = height;
  return info;
}

std::vector<std::uint8_t> RedOverBlueRgb32(int width, int height) {
  std::vector<std::uint8_t> frame;
  frame.reserve(std::size_t(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Rows run bottom up and bytes are blue, green, red, unused. For height 2, row 0 is blue (FF
      // 00 00 00) and row 1 red (00 00 FF 00); an odd height gives red the extra row.
      const bool bottom = y < height / 2;
      frame.insert(frame.end(), {std::uint8_t(bottom ? 0xFF : 0), 0, std::uint8_t(bottom ? 0 : 0xFF), 0});
    }
  return frame;
}

}  // namespace enginetest
