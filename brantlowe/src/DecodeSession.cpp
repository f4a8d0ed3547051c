// The decoding session: building and rebuilding the graph for one file, control, seeking,
// position and the end of the stream.
#include "DecodeSession.h"

#include <algorithm>

#include "dshow/MediaDet.h"
#include "win32/Log.h"

namespace brantlowe {

using namespace dshow;

namespace {

constexpr platform::Logger kDecodeSessionLog("brantlowe");
constexpr std::uint32_t kSeekFlags = AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame;  // 5

// The result is null when the filter has no pin of that direction. Callers that use it unchecked
// rely on FindRenderer having found exactly one input pin, or on a filter they created themselves.
Pin* FirstPin(const BaseFilter& filter, PIN_DIRECTION direction) {
  for (Pin* pin : filter.EnumPins()) {
    if (pin->QueryDirection() == direction) return pin;
  }
  return nullptr;
}

// The fraction of a unit is cut off. A unit is 100 ns, so 1.5 seconds become 15000000.
REFERENCE_TIME ToUnits(double seconds) { return REFERENCE_TIME(seconds * double(kUnitsPerSecond)); }

}  // namespace

DecodeSession::DecodeSession() : eventWindow_(std::make_unique<GraphEventDialog>(*this)) {}

DecodeSession::~DecodeSession() {
  if (graph_) {
    // Notification is turned off before the stop so that the graph posts nothing more to a window
    // about to go. The graph is stopped directly and not through StopRun, which would run the stop
    // callback and seek. The grabbers hold a plain pointer to this session, so the streaming
    // threads must have ended before its members go.
    SetNotifyWindow(nullptr);
    graph_->Stop();  // joins the streaming threads: no sample callback after this
  }
  eventWindow_.reset();  // drops the notifications still queued
  ReleaseGraph();
}

bool DecodeSession::InitGraph() {
  // A session builds its graph once. A second SetParameters fails here, also after an OpenFile
  // that failed, since the graph stays in place until the session ends.
  if (graph_) return false;
  graph_ = std::make_unique<FilterGraph>();
  videoGrabber_ = std::make_shared<SampleGrabber>(true);
  audioGrabber_ = std::make_shared<SampleGrabber>(true);
  return true;
}

void DecodeSession::ReleaseGraph() {
  videoGrabber_.reset();
  audioGrabber_.reset();
  graph_.reset();
}

bool DecodeSession::SetParameters(const DecodeParams* params) {
  if (!params) return false;
  // The settings are stored before the file is opened because OpenFile and its helpers read them
  // to decide which renderers stay and which callbacks are set.
  lockFlag_ = params->lock != 0;
  deliverAudio_ = params->deliverAudio != 0;
  deliverVideo_ = params->deliverVideo != 0;
  freeRunning_ = params->freeRunning != 0;
  keepVideoRenderer_ = params->keepVideoRenderer != 0;
  keepAudioRenderer_ = params->keepAudioRenderer != 0;
  startCallback_ = params->startCallback;
  videoCallback_ = params->videoCallback;
  audioCallback_ = params->audioCallback;
  stopCallback_ = params->stopCallback;
  formatCount_ = params->formatCount;
  std::copy(std::begin(params->preferredFormats), std::end(params->preferredFormats), preferredFormats_);
  if (params->sourceKind != 1) {
    kDecodeSessionLog.printf("source kind %u refused: only files are decoded", unsigned(params->sourceKind));
    return false;
  }
  const std::string path = params->path ? params->path : "";
  if (!InitGraph()) return false;
  return OpenFile(path) && mediaInfo_.valid;
}

bool DecodeSession::OpenFile(const std::string& path) {
  if (!graph_) return false;
  sourcePath_ = path;
  // The order of the following steps matters. The audio grabber goes in first so that the media
  // information describes the PCM that is delivered. FillMediaInfo sets the flags that the two
  // replacements test. The video grabber comes last, in front of whichever renderer remains, and
  // its format code would be lost if the record were reset after it.
  if (FAILED(graph_->RenderFile(path))) return false;
  if (!InsertAudioGrabber()) {
    kDecodeSessionLog.printf("%s: the audio cannot be delivered as 16-bit PCM", path.c_str());
    return false;
  }
  mediaInfo_ = DecodeMediaInfo{};
  if (!FillMediaInfo() || !mediaInfo_.valid) return false;
  if (!keepVideoRenderer_ && !ReplaceVideoRenderer()) return false;
  if (!keepAudioRenderer_ && !ReplaceAudioRenderer()) return false;
  if (!InsertVideoGrabber()) {
    kDecodeSessionLog.printf("%s: none of the preferred frame formats connects", path.c_str());
    return false;
  }
  if (freeRunning_) graph_->SetSyncSource(false);
  SetNotifyWindow(eventWindow_->Handle());
  if (displayWindow_ && !SetDisplayWindow(displayWindow_)) return false;
  // A range chosen before the file was open is applied now. The result is not checked, so a source
  // that refuses the seek still opens.
  SetDecodeRange(rangeStart_, rangeEnd_);
  return true;
}

BaseFilter* DecodeSession::FindRenderer(MajorType major) const {
  for (BaseFilter* filter : graph_->EnumFilters()) {
    // A renderer is recognised by its shape, one input and no output, and by the media type of its
    // connection. A null renderer in its place is therefore found just as well, which
    // InsertVideoGrabber relies on, while a grabber is passed over for its output pin.
    int inputs = 0;
    int outputs = 0;
    for (Pin* pin : filter->EnumPins()) (pin->QueryDirection() == PINDIR_INPUT ? inputs : outputs)++;
    if (inputs != 1 || outputs != 0) continue;
    AM_MEDIA_TYPE type;
    if (FirstPin(*filter, PINDIR_INPUT)->ConnectionMediaType(type) == S_OK && type.majortype == major) return filter;
  }
  return nullptr;
}

bool DecodeSession::InsertFilter(BaseFilter& downstream, BaseFilter& filter) {
  // Turns the link output to input into output to filter to input. The filter must already be in
  // the graph, and the upstream pin has to be fetched before the disconnection, after which it
  // could no longer be found from the input.
  Pin* input = FirstPin(downstream, PINDIR_INPUT);
  Pin* output = input ? input->ConnectedTo() : nullptr;
  Pin* filterInput = FirstPin(filter, PINDIR_INPUT);
  Pin* filterOutput = FirstPin(filter, PINDIR_OUTPUT);
  if (!output || !filterInput || !filterOutput) return false;
  graph_->Disconnect(*input);
  graph_->Disconnect(*output);
  if (SUCCEEDED(graph_->Connect(*output, *filterInput)) && SUCCEEDED(graph_->Connect(*filterOutput, *input))) {
    return true;
  }
  // Put the branch back as it was.
  for (Pin* pin : {output, filterInput, filterOutput, input}) graph_->Disconnect(*pin);
  graph_->Connect(*output, *input);
  return false;
}

bool DecodeSession::InsertAudioGrabber() {
  BaseFilter* renderer = FindRenderer(MajorType::Audio);
  // A file without sound is no failure; there is simply nothing to insert.
  if (!renderer) return true;
  audioGrabber_ = std::make_shared<SampleGrabber>(true);
  // The grabber is inserted even when audio is not wanted, only without a callback, so the branch
  // is negotiated to PCM either way.
  audioGrabber_->SetCallback(deliverAudio_ ? &DecodeSession::OnAudioSample : nullptr, this);
  AM_MEDIA_TYPE accepted;
  accepted.majortype = MajorType::Audio;
  accepted.subtype = SubType::PCM;
  accepted.formattype = FormatType::WaveFormatEx;
  // The accepted type has to be set before the grabber is connected, because the connection is
  // negotiated against it.
  if (FAILED(audioGrabber_->SetAcceptedMediaType(&accepted))) return false;
  if (FAILED(graph_->AddFilter(audioGrabber_, "AudioGrabber"))) return false;
  return InsertFilter(*renderer, *audioGrabber_);
}

bool DecodeSession::FillMediaInfo() {
  double duration = 0;
  if (GetDuration(duration)) {
    mediaInfo_.duration = duration;
    mediaInfo_.durationKnown = 1;
  }
  AM_MEDIA_TYPE type;
  if (BaseFilter* video = FindRenderer(MajorType::Video)) {
    mediaInfo_.hasVideo = 1;
    FirstPin(*video, PINDIR_INPUT)->ConnectionMediaType(type);
    mediaInfo_.width = std::uint32_t(std::max(type.video.width, 0));
    mediaInfo_.height = std::uint32_t(std::max(type.video.height, 0));
    // The frame time is in 100 ns units: 400000 gives 10000000 / 400000 = 25 frames per second. A
    // missing frame time gives 0, which sends the question to the media detector below.
    mediaInfo_.framesPerSecond = type.video.avgTimePerFrame > 0 ? double(kUnitsPerSecond) / double(type.video.avgTimePerFrame) : 0;
    // An aspect whose terms do not fit the record stays unknown.
    if (type.video.pictAspectX > 0 && type.video.pictAspectY > 0 && type.video.pictAspectX <= 0xFFFF &&
        type.video.pictAspectY <= 0xFFFF) {
      mediaInfo_.aspectNumerator = std::uint16_t(type.video.pictAspectX);
      mediaInfo_.aspectDenominator = std::uint16_t(type.video.pictAspectY);
    }
    if (!mediaInfo_.width || !mediaInfo_.height || mediaInfo_.framesPerSecond == 0) AskMediaDetector();
  }
  if (BaseFilter* audio = FindRenderer(MajorType::Audio)) {
    mediaInfo_.hasAudio = 1;
    // Audio whose format cannot be read fails the whole opening, whereas missing video figures are
    // only looked up elsewhere.
    if (FirstPin(*audio, PINDIR_INPUT)->ConnectionMediaType(type) != S_OK || type.formattype != FormatType::WaveFormatEx) {
      return false;
    }
    mediaInfo_.channels = type.audio.channels;
    mediaInfo_.sampleRate = type.audio.samplesPerSec;
    mediaInfo_.bitsPerSample = type.audio.bitsPerSample;
  }
  mediaInfo_.valid = mediaInfo_.hasVideo || mediaInfo_.hasAudio;
  return true;
}

void DecodeSession::AskMediaDetector() {
  MediaDet detector;
  long count = 0;
  // The detector is a second source for figures the connection did not give, so a failure just
  // returns and keeps what has been gathered up to then. With several matching streams the last
  // one wins. The audio figures set here are replaced when FillMediaInfo goes on to read an audio
  // renderer's connection.
  if (FAILED(detector.put_Filename(sourcePath_)) || FAILED(detector.get_OutputStreams(&count))) return;
  for (long i = 0; i < count; ++i) {
    AM_MEDIA_TYPE type;
    if (FAILED(detector.put_CurrentStream(i)) || FAILED(detector.get_StreamMediaType(&type))) return;
    if (type.majortype == MajorType::Video &&
        (type.formattype == FormatType::VideoInfo || type.formattype == FormatType::VideoInfo2)) {
      double rate = 0;
      if (FAILED(detector.get_FrameRate(&rate))) return;
      mediaInfo_.hasVideo = 1;
      mediaInfo_.width = std::uint32_t(std::max(type.video.width, 0));
      mediaInfo_.height = std::uint32_t(std::max(type.video.height, 0));
      mediaInfo_.framesPerSecond = rate;
    } else if (type.formattype == FormatType::WaveFormatEx) {
      mediaInfo_.channels = type.audio.channels;
      mediaInfo_.sampleRate = type.audio.samplesPerSec;
      mediaInfo_.bitsPerSample = type.audio.bitsPerSample;
    }
  }
}

bool DecodeSession::ReplaceVideoRenderer() {
  if (!mediaInfo_.hasVideo) return true;
  BaseFilter* renderer = FindRenderer(MajorType::Video);
  if (!renderer) return false;
  Pin* input = FirstPin(*renderer, PINDIR_INPUT);
  // The upstream pin is remembered first, since after the disconnection the renderer no longer
  // leads to it. It is what the null renderer is connected to.
  Pin* output = input->ConnectedTo();
  if (!output) return false;
  if (FAILED(graph_->Disconnect(*input)) || FAILED(graph_->Disconnect(*output)) ||
      FAILED(graph_->RemoveFilter(*renderer))) {
    return false;
  }
  auto nullRenderer = std::make_shared<NullRenderer>();
  if (FAILED(graph_->AddFilter(nullRenderer, "VideoNullRenderer"))) return false;
  return SUCCEEDED(graph_->Connect(*output, *FirstPin(*nullRenderer, PINDIR_INPUT)));
}

bool DecodeSession::ReplaceAudioRenderer() {
  if (!mediaInfo_.hasAudio) return true;
  // The old renderer is looked up before the null renderer is added, so the search cannot pick the
  // new one. The pin upstream of it belongs to the audio grabber, which stays in the branch.
  BaseFilter* renderer = FindRenderer(MajorType::Audio);
  if (!renderer) return false;
  Pin* input = FirstPin(*renderer, PINDIR_INPUT);
  auto nullRenderer = std::make_shared<NullRenderer>();
  if (FAILED(graph_->AddFilter(nullRenderer, "AudioNullRenderer"))) return false;
  Pin* output = input->ConnectedTo();
  if (!output || FAILED(graph_->Disconnect(*output)) || FAILED(graph_->Disconnect(*input)) ||
      FAILED(graph_->RemoveFilter(*renderer))) {
    return false;
  }
  return SUCCEEDED(graph_->Connect(*output, *FirstPin(*nullRenderer, PINDIR_INPUT)));
}

bool DecodeSession::InsertVideoGrabber() {
  BaseFilter* renderer = FindRenderer(MajorType::Video);
  if (!renderer) return true;
  videoGrabber_ = std::make_shared<SampleGrabber>(true);
  videoGrabber_->SetCallback(deliverVideo_ ? &DecodeSession::OnVideoSample : nullptr, this);
  if (FAILED(graph_->AddFilter(videoGrabber_, "VideoGrabber"))) return false;
  // The count comes from the caller, and the clamp keeps the loop inside the four-element array.
  const std::int32_t count = std::clamp(formatCount_, 0, 4);
  for (std::int32_t i = 0; i < count; ++i) {
    AM_MEDIA_TYPE accepted;
    accepted.majortype = MajorType::Video;
    accepted.subtype = SubTypeOfFrameFormat(preferredFormats_[i]);
    if (FAILED(videoGrabber_->SetAcceptedMediaType(&accepted))) continue;
    // The formats are tried in the caller's order and the first that connects is kept. FrameSize
    // later works from this format, so it must be recorded together with the connection.
    if (InsertFilter(*renderer, *videoGrabber_)) {
      mediaInfo_.formatCode = std::uint8_t(preferredFormats_[i]);
      frameFormat_ = preferredFormats_[i];
      return true;
    }
  }
  // An empty list is no failure: the branch stays as it was and the format code remains 0. With
  // formats given, reaching this point means that none connected.
  return count == 0;
}

bool DecodeSession::GetMediaInfo(DecodeMediaInfo* info) const {
  if (!info) return false;
  *info = mediaInfo_;
  // The record is copied out even when it is not valid; the result tells the two cases apart.
  return mediaInfo_.valid != 0;
}

bool DecodeSession::SetDecodeRange(double startSeconds, double endSeconds) {
  // The range is kept even without a graph, so that OpenFile can apply it later. A value of -1
  // leaves that end open: the start becomes 0 and the end becomes the duration.
  rangeStart_ = startSeconds;
  rangeEnd_ = endSeconds;
  if (!graph_) return false;
  REFERENCE_TIME start = startSeconds == -1.0 ? 0 : ToUnits(startSeconds);
  double duration = 0;
  // The duration is only asked for when the end is open. If it is unknown, stop is 0 but goes with
  // the no-positioning flag, so the graph does not take that 0 as its end. A range of 2 to -1 in a
  // ten-second file gives 20000000 and 100000000.
  const bool knownEnd = endSeconds != -1.0 || GetDuration(duration);
  REFERENCE_TIME stop = endSeconds == -1.0 ? ToUnits(duration) : ToUnits(endSeconds);
  return SUCCEEDED(graph_->SetPositions(&start, kSeekFlags, &stop, knownEnd ? kSeekFlags : AM_SEEKING_NoPositioning));
}

bool DecodeSession::SetCurrentPosition(double seconds) {
  if (!graph_) return false;
  auto seek = [this](double at) {
    REFERENCE_TIME position = ToUnits(at);
    return SUCCEEDED(graph_->SetPositions(&position, kSeekFlags, nullptr, AM_SEEKING_NoPositioning));
  };
  const double frame = mediaInfo_.framesPerSecond > 0 ? 1.0 / mediaInfo_.framesPerSecond : 0;
  const bool paused = mediaInfo_.hasVideo && frame > 0 && IsPaused();
  // The counter is read before the seek, so that any picture arriving because of it is seen as a
  // change.
  const std::uint64_t shown = videoSamples_.load();
  // A paused seek returns once the graph holds its picture, or none. A picture that was on its
  // way when the pause came may still arrive; it ends before the place, so it is not the one.
  const auto showed = [&](double at) { return videoSamples_.load() != shown && lastVideoStop_.load() >= at; };
  if (!seek(seconds)) return false;
  if (!paused || showed(seconds)) return true;
  // No picture at or after the place: the end, where the sound may outlast the pictures. Back
  // from there a picture at a time, the first that comes is the last, which is what stands there.
  constexpr double kSearchSeconds = 5;
  double duration = 0;
  const double from = GetDuration(duration) && duration > 0 ? std::min(seconds, duration) : seconds;
  // The search starts half a frame before the end and goes back at most five seconds. At 25 frames
  // per second, from 10 seconds, it tries 9.98, then 9.94, and so on. The half frame aims at the
  // middle of a picture and not at the border between two.
  for (double at = from - frame / 2; at > 0 && at > from - kSearchSeconds; at -= frame) {
    if (!seek(at)) return false;
    if (showed(at)) return true;
  }
  // No picture was found, so the graph is put back to the place that was asked for.
  return seek(seconds);
}

bool DecodeSession::GetCurrentPosition(double& seconds) const {
  // A free-running graph has no clock, so its progress is read from the times of the samples that
  // have passed.
  if (freeRunning_) {
    seconds = PositionFromSamples();
    return true;
  }
  if (!graph_) {
    seconds = 0;
    return false;
  }
  REFERENCE_TIME position = 0;
  if (FAILED(graph_->GetCurrentPosition(&position))) return false;
  seconds = double(position) * 1e-7;
  return true;
}

bool DecodeSession::GetDuration(double& seconds) const {
  seconds = 0;
  REFERENCE_TIME duration = 0;
  if (!graph_ || FAILED(graph_->GetDuration(&duration))) return false;
  seconds = double(duration) * 1e-7;
  return true;
}

double DecodeSession::PositionFromSamples() const {
  const double video = lastVideoStop_;
  const double audio = lastAudioStop_;
  // A stream that is not delivered or not present must not take part in the minimum, as its time
  // could stay at 0 and hold the position there. With both in play the one that lags counts: video
  // at 3.2 and audio at 3.0 give 3.0.
  if (deliverAudio_ && !deliverVideo_) return audio;
  if (mediaInfo_.hasAudio && !mediaInfo_.hasVideo) return audio;
  if (deliverVideo_ && !deliverAudio_) return video;
  if (mediaInfo_.hasVideo && !mediaInfo_.hasAudio) return video;
  return std::min(video, audio);
}

bool DecodeSession::Start() {
  if (!graph_) return false;
  if (IsRunning()) return true;
  // Only a start from stopped is a new run. Resuming from a pause keeps the sample times and does
  // not call the start callback again.
  if (IsStopped()) {
    lastVideoStop_ = 0;
    lastAudioStop_ = 0;
    failedRun_ = false;
    if (startCallback_) startCallback_(&mediaInfo_);
  }
  // StopRun takes the callbacks off the grabbers, so they have to be set again before each run.
  if (videoGrabber_) videoGrabber_->SetCallback(deliverVideo_ ? &DecodeSession::OnVideoSample : nullptr, this);
  if (audioGrabber_) audioGrabber_->SetCallback(deliverAudio_ ? &DecodeSession::OnAudioSample : nullptr, this);
  if (FAILED(graph_->Run())) {
    kDecodeSessionLog.printf("%s cannot be decoded", sourcePath_.c_str());
    // State reports a failure from this flag once the graph is stopped.
    failedRun_ = true;
    return false;
  }
  return true;
}

bool DecodeSession::Pause() {
  if (!graph_) return false;
  if (IsPaused()) return true;
  return SUCCEEDED(graph_->Pause());
}

bool DecodeSession::Stop() { return StopRun(false); }

bool DecodeSession::StopRun(bool failed) {
  if (!graph_) return false;
  if (IsStopped()) return true;
  // The callbacks are removed before the graph is stopped, so that samples still under way during
  // the stop are no longer passed on through the grabbers.
  if (deliverVideo_ && videoGrabber_) videoGrabber_->SetCallback(nullptr, nullptr);
  if (deliverAudio_ && audioGrabber_) audioGrabber_->SetCallback(nullptr, nullptr);
  if (FAILED(graph_->Stop())) return false;
  // The outcome is recorded before the stop callback, so that a client asking for the state from
  // there already gets the right answer. The rewind to the start of the range comes last, and its
  // result does not affect the stop.
  failedRun_ = failed;
  if (stopCallback_) stopCallback_();
  SetCurrentPosition(rangeStart_ == -1.0 ? 0 : rangeStart_);
  return true;
}

bool DecodeSession::IsRunning() const {
  FILTER_STATE state = State_Stopped;
  return graph_ && SUCCEEDED(graph_->GetState(10, &state)) && state == State_Running;
}

bool DecodeSession::IsPaused() const {
  FILTER_STATE state = State_Stopped;
  return graph_ && SUCCEEDED(graph_->GetState(10, &state)) && state == State_Paused;
}

bool DecodeSession::IsStopped() const {
  // The initial value differs from the state tested for, so a query that leaves it unset does not
  // count as stopped.
  FILTER_STATE state = State_Running;
  return graph_ && SUCCEEDED(graph_->GetState(10, &state)) && state == State_Stopped;
}

std::int32_t DecodeSession::State() const {
  if (IsRunning()) return DS_STATE_RUNNING;
  if (IsPaused()) return DS_STATE_PAUSED;
  // A failure only shows while the graph is stopped; a session without a graph falls through to
  // the stopped state.
  if (IsStopped() && failedRun_) return DS_STATE_FAILED;
  return DS_STATE_STOPPED;
}

bool DecodeSession::SetDisplayWindow(HWND parent) {
  // The window is remembered even without a graph, and OpenFile passes it in again once there is
  // one.
  displayWindow_ = parent;
  // A kept video renderer paces the graph but never opens a window of its own.
  return graph_ != nullptr;
}

bool DecodeSession::SetNotifyWindow(HWND window) {
  if (!graph_) return false;
  return SUCCEEDED(graph_->SetNotifyWindow(window, kGraphNotifyMessage, 0));
}

void DecodeSession::HandleGraphEvents() {
  if (!graph_) return;
  long code = 0;
  LPARAM param1 = 0;
  LPARAM param2 = 0;
  // One notification may stand for several events, so the queue is emptied without waiting. If a
  // second ending event follows, StopRun finds the graph already stopped and returns, so the stop
  // callback does not run twice and the first outcome stands.
  while (graph_ && SUCCEEDED(graph_->GetEvent(&code, &param1, &param2, 0))) {
    graph_->FreeEventParams(code, param1, param2);
    if (code == EC_COMPLETE) {
      StopRun(false);
    } else if (code == EC_USERABORT || code == EC_ERRORABORT || code == EC_DEVICE_LOST) {
      // Only a real end of stream completes a run.
      kDecodeSessionLog.printf("%s: the graph stopped on an error (event %ld)", sourcePath_.c_str(), code);
      StopRun(true);
    }
  }
}

std::int64_t DecodeSession::FrameSize() const {
  return std::int64_t(framelayout::FrameBytes(frameFormat_, std::int32_t(mediaInfo_.width), std::int32_t(mediaInfo_.height)));
}

bool DecodeSession::OnVideoSample(double start, double stop, std::uint8_t* data, std::int32_t length, void* context) {
  auto* self = static_cast<DecodeSession*>(context);
  // The time is stored before the counter goes up. SetCurrentPosition tests the counter first, so
  // once it sees a new picture the time it reads is at least as recent. A short sample counts here
  // too, although it is not delivered.
  self->lastVideoStop_ = stop;
  ++self->videoSamples_;
  if (length < self->FrameSize()) return true;  // a short sample is skipped
  // The lock is taken only when the client asked for it, and is then held for the whole callback,
  // so the audio callback waits until the video one returns. Without the flag both may run at once
  // on different threads.
  std::unique_lock lock(self->lock_, std::defer_lock);
  if (self->lockFlag_) lock.lock();
  // With no callback set the sample counts as accepted; false would end the run.
  return self->videoCallback_ ? self->videoCallback_(start, stop, data, length) : true;
}

bool DecodeSession::OnAudioSample(double start, double stop, std::uint8_t* data, std::int32_t length, void* context) {
  auto* self = static_cast<DecodeSession*>(context);
  std::unique_lock lock(self->lock_, std::defer_lock);
  if (self->lockFlag_) lock.lock();
  const bool result = self->audioCallback_ ? self->audioCallback_(start, stop, data, length) : true;
  // The audio time moves on only after the callback has returned, so a free-running position taken
  // from the audio covers blocks the client has finished with.
  self->lastAudioStop_ = stop;
  return result;
}

}  // namespace brantlowe
