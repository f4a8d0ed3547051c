// The filter graph: building the model, intelligent connect, control, events and seeking.
#include "dshow/FilterGraph.h"

#include <algorithm>

#include "Discovery.h"
#include "Pipeline.h"
#include "SourceFilter.h"
#include "win32/Log.h"
#include "win32/Messages.h"

namespace dshow {

namespace {

// Holds the filters, connects their pins and plays the result through a Pipeline, which lives from
// a cue until the next stop or failure. RenderFile fills the model from what discovery finds in a
// file. Connecting, disconnecting and removing need the stopped state, since a pipeline is built
// from the model once, in Cue. Run and Pause cue from the stopped state and otherwise switch the
// existing pipeline. Events cross threads: the pipeline reports them through NotifyEvent while the
// application takes them with GetEvent, so a mutex guards the queue and the notification target.
constexpr platform::Logger kFilterGraphLog("dshow");

// What the framework's converters can make of a decoded type, in the order it tries them.
std::vector<AM_MEDIA_TYPE> ConvertedTypes(const AM_MEDIA_TYPE& from) {
  std::vector<AM_MEDIA_TYPE> types;
  if (from.majortype == MajorType::Video) {
    // Connect takes the first type that the input accepts, so this order is the preference: an
    // input that takes both YUY2 and RGB32 gets YUY2.
    for (SubType subtype : {SubType::IYUV, SubType::YV12, SubType::YUY2, SubType::RGB32, SubType::RGB24}) {
      AM_MEDIA_TYPE type = from;
      type.subtype = subtype;
      type.formattype = FormatType::VideoInfo;
      types.push_back(type);
    }
  } else if (from.majortype == MajorType::Audio) {
    // Our blocks are 16-bit with at most two channels: more are mixed down.
    AM_MEDIA_TYPE type = from;
    type.subtype = SubType::PCM;
    type.formattype = FormatType::WaveFormatEx;
    type.audio.bitsPerSample = 16;
    // An unknown count (0) becomes 2, 6 becomes 2, and 1 stays 1.
    type.audio.channels = std::uint16_t(std::min<unsigned>(from.audio.channels ? from.audio.channels : 2, 2));
    types.push_back(type);
  }
  return types;
}

}  // namespace

FilterGraph::FilterGraph() { EnsureGstreamer(); }

FilterGraph::~FilterGraph() {
  // Done before taking the lock: the pipeline's destructor waits for its streaming threads, and
  // one of them may itself be waiting for eventsMutex_ in NotifyEvent.
  TearDownPipeline();
  std::lock_guard lock(eventsMutex_);
  events_.clear();
  notifyWindow_ = nullptr;
}

// Turns a reference into the shared owner, so that a pipeline tap can keep the filter alive while
// it streams; null for a filter outside this graph.
std::shared_ptr<BaseFilter> FilterGraph::Find(BaseFilter& filter) const {
  for (const auto& each : filters_) {
    if (each.get() == &filter) return each;
  }
  return nullptr;
}

HRESULT FilterGraph::RenderFile(const std::string& path) {
  if (state_ != State_Stopped) return VFW_E_WRONG_STATE;
  const Discovery found = Discover(path);
  // Checked before any member changes, so an unreadable file leaves the graph as it was.
  if (!found.readable) {
    kFilterGraphLog.printf("cannot render %s: %s", path.c_str(), found.error.c_str());
    return VFW_E_CANNOT_RENDER;
  }
  sourcePath_ = path;
  duration_ = found.duration;
  origin_ = found.start;
  seeksAccurately_ = found.seeksAccurately;
  videoTurned_ = false;
  auto source = std::make_shared<SourceFilter>(path);
  // The first stream of each kind is rendered. These point into found.streams, which has to
  // outlive them.
  const DiscoveredStream* video = nullptr;
  const DiscoveredStream* audio = nullptr;
  for (const DiscoveredStream& stream : found.streams) {
    if (stream.major == MajorType::Video && !video) {
      video = &stream;
      videoTurned_ = stream.turned;
    }
    if (stream.major == MajorType::Audio && !audio) audio = &stream;
  }
  if (video) {
    AM_MEDIA_TYPE type;
    type.majortype = MajorType::Video;
    type.subtype = SubType::Native;
    type.formattype = FormatType::VideoInfo;
    type.video.width = video->width;
    type.video.height = video->height;
    // In units of 100 ns: 25 frames per second give 400000. An unknown rate gives 0 instead of a
    // division by zero.
    type.video.avgTimePerFrame = video->framesPerSecond > 0 ? REFERENCE_TIME(kUnitsPerSecond / video->framesPerSecond) : 0;
    type.video.pictAspectX = video->aspectX;
    type.video.pictAspectY = video->aspectY;
    source->AddOutput("Video", type);
  }
  if (audio) {
    AM_MEDIA_TYPE type;
    type.majortype = MajorType::Audio;
    type.subtype = SubType::Native;
    type.formattype = FormatType::WaveFormatEx;
    type.audio.channels = std::uint16_t(audio->channels);
    type.audio.samplesPerSec = audio->sampleRate;
    type.audio.bitsPerSample = 16;
    source->AddOutput("Audio", type);
  }
  // The source joins the graph before its pins are connected, because Connect refuses pins whose
  // filter is not in this graph.
  HRESULT result = AddFilter(source, path);
  for (Pin* pin : source->EnumPins()) {
    // Stops at the first failure; what was added and connected before it stays in the graph.
    if (FAILED(result)) break;
    AM_MEDIA_TYPE type;
    pin->GetMediaType(0, type);
    std::shared_ptr<BaseFilter> renderer;
    if (type.majortype == MajorType::Video) {
      renderer = std::make_shared<VideoRenderer>();
    } else {
      renderer = std::make_shared<AudioRenderer>();
    }
    result = AddFilter(renderer, renderer->ObjectName());
    if (SUCCEEDED(result)) result = Connect(*pin, *renderer->EnumPins().front());
  }
  return result;
}

HRESULT FilterGraph::AddFilter(std::shared_ptr<BaseFilter> filter, const std::string& name) {
  if (!filter) return E_POINTER;
  // A filter belongs to one graph at a time; RemoveFilter frees it for another.
  if (filter->graph_) return VFW_E_WRONG_STATE;
  filter->graph_ = this;
  // Names are unique in a graph: a taken one gets a number, as DirectShow does.
  std::string unique = name;
  // With "Video Renderer" taken, the next becomes "Video Renderer 1", then "Video Renderer 2". The
  // new filter is not in the list yet, so it cannot clash with itself.
  for (int n = 1; std::any_of(filters_.begin(), filters_.end(), [&](const auto& f) { return f->name_ == unique; }); ++n) {
    unique = name + " " + std::to_string(n);
  }
  filter->name_ = unique;
  filters_.push_back(std::move(filter));
  return S_OK;
}

HRESULT FilterGraph::RemoveFilter(BaseFilter& filter) {
  if (state_ != State_Stopped) return VFW_E_WRONG_STATE;
  const auto it = std::find_if(filters_.begin(), filters_.end(), [&](const auto& f) { return f.get() == &filter; });
  if (it == filters_.end()) return VFW_E_NOT_FOUND;
  for (Pin* pin : filter.EnumPins()) {
    if (Pin* other = pin->ConnectedTo()) {
      // Disconnect clears one end only, so the peer may have been connected elsewhere since; its
      // link is cleared only if it still leads here.
      if (other->connected_ == pin) other->connected_ = nullptr;
      pin->connected_ = nullptr;
    }
  }
  filter.graph_ = nullptr;
  filter.name_.clear();
  // Comes last: this may release the final reference, after which the filter must not be touched.
  filters_.erase(it);
  return S_OK;
}

HRESULT FilterGraph::Connect(Pin& output, Pin& input) {
  if (state_ != State_Stopped) return VFW_E_WRONG_STATE;
  if (output.QueryDirection() != PINDIR_OUTPUT || input.QueryDirection() != PINDIR_INPUT) return E_INVALIDARG;
  if (output.connected_ || input.connected_) return VFW_E_ALREADY_CONNECTED;
  if (output.Filter().graph_ != this || input.Filter().graph_ != this) return VFW_E_NOT_FOUND;
  // Directly with what the output offers; else through a converter.
  std::vector<AM_MEDIA_TYPE> candidates;
  AM_MEDIA_TYPE offered;
  // Compared with S_OK, because VFW_S_NO_MORE_ITEMS is a success code as well and SUCCEEDED would
  // never end the loop.
  for (int position = 0; output.GetMediaType(position, offered) == S_OK; ++position) candidates.push_back(offered);
  const size_t direct = candidates.size();
  if (direct > 0) {
    // Only the first offered type is converted. A source offering Native gives six candidates,
    // Native at 0 and RGB24 at 5, so an input that takes only RGB24 connects at the last one.
    const std::vector<AM_MEDIA_TYPE> converted = ConvertedTypes(candidates.front());
    candidates.insert(candidates.end(), converted.begin(), converted.end());
  }
  for (size_t i = 0; i < candidates.size(); ++i) {
    // A converter is only inserted where the decoder's own type does not fit.
    if (i >= direct && candidates[i].subtype == candidates.front().subtype) continue;
    if (input.CheckMediaType(candidates[i]) != S_OK) continue;
    output.connected_ = &input;
    input.connected_ = &output;
    // Both ends record the same type. The pipeline reads the output's copy to decide which
    // converter to insert, if any.
    output.connectionType_ = candidates[i];
    input.connectionType_ = candidates[i];
    return S_OK;
  }
  return VFW_E_CANNOT_CONNECT;
}

// Clears this end only; the peer needs a call of its own, as in DirectShow.
HRESULT FilterGraph::Disconnect(Pin& pin) {
  if (state_ != State_Stopped) return VFW_E_WRONG_STATE;
  if (!pin.connected_) return S_FALSE;
  pin.connected_ = nullptr;
  pin.connectionType_ = AM_MEDIA_TYPE{};
  return S_OK;
}

std::vector<BaseFilter*> FilterGraph::EnumFilters() const {
  std::vector<BaseFilter*> filters;
  for (const auto& filter : filters_) filters.push_back(filter.get());
  return filters;
}

REFERENCE_TIME FilterGraph::EffectiveStop() const {
  // -1 means play to the end. With a duration of 100, a stop of 40 stays 40, while 100 or 150
  // gives -1; with an unknown duration any stop from 0 up is kept.
  return stopPosition_ >= 0 && (duration_ < 0 || stopPosition_ < duration_) ? stopPosition_ : -1;
}

bool FilterGraph::SeekNeeded() const { return startPosition_ > 0 || EffectiveStop() >= 0; }

void FilterGraph::TearDownPipeline() { pipeline_.reset(); }

// Builds a new pipeline and brings it to paused at the start position. It leaves state_ alone: Run
// and Pause set that once they know the outcome.
HRESULT FilterGraph::Cue() {
  if (sourcePath_.empty()) return VFW_E_NOT_FOUND;
  pipeline_ = std::make_unique<Pipeline>(*this);
  HRESULT result = pipeline_->Build();
  // A demuxer that cannot seek accurately runs from the start, and the range is cut on delivery.
  const bool seek = SeekNeeded() && seeksAccurately_;
  // Set before streaming starts, since the taps compare samples with this range on the streaming
  // threads.
  if (SUCCEEDED(result)) pipeline_->Keep(startPosition_, EffectiveStop());
  // Without a seek the first samples are the ones wanted; with one, the preroll before it is not.
  if (SUCCEEDED(result) && !seek) pipeline_->Arm();
  // Waits for the preroll, so with a seek to come the samples from the file's start pass the taps
  // before they are armed.
  if (SUCCEEDED(result)) result = pipeline_->SetState(State_Paused);
  if (SUCCEEDED(result) && seek) {
    pipeline_->Arm();
    result = pipeline_->Seek(startPosition_, EffectiveStop());
  }
  if (FAILED(result)) TearDownPipeline();
  return result;
}

HRESULT FilterGraph::Run() {
  if (state_ == State_Running) return S_OK;
  if (state_ == State_Stopped) {
    const HRESULT cued = Cue();
    if (FAILED(cued)) return cued;
  }
  // Any state but stopped implies a pipeline, so there is no null check; failures therefore reset
  // both together.
  const HRESULT result = pipeline_->SetState(State_Running);
  if (FAILED(result)) {
    TearDownPipeline();
    state_ = State_Stopped;
    return result;
  }
  state_ = State_Running;
  return S_OK;
}

HRESULT FilterGraph::Pause() {
  if (state_ == State_Paused) return S_OK;
  const HRESULT result = state_ == State_Stopped ? Cue() : pipeline_->SetState(State_Paused);
  if (FAILED(result)) {
    TearDownPipeline();
    state_ = State_Stopped;
    return result;
  }
  state_ = State_Paused;
  return S_OK;
}

HRESULT FilterGraph::Stop() {
  // Ends the streaming threads first, so that none can add an event after the queue is cleared.
  TearDownPipeline();
  state_ = State_Stopped;
  // What the torn-down pipeline reported belongs to a run that is over.
  std::lock_guard lock(eventsMutex_);
  events_.clear();
  return S_OK;
}

// The timeout is not used: the answer is the last state that Run, Pause or Stop set.
HRESULT FilterGraph::GetState(std::uint32_t, FILTER_STATE* state) const {
  if (!state) return E_POINTER;
  *state = state_;
  return S_OK;
}

HRESULT FilterGraph::SetNotifyWindow(HWND window, UINT message, LPARAM parameter) {
  std::lock_guard lock(eventsMutex_);
  notifyWindow_ = window;
  notifyMessage_ = message;
  notifyParameter_ = parameter;
  return S_OK;
}

HRESULT FilterGraph::GetEvent(long* code, LPARAM* param1, LPARAM* param2, std::uint32_t) {
  if (!code || !param1 || !param2) return E_POINTER;
  std::lock_guard lock(eventsMutex_);
  // Returns at once whatever the timeout, so a caller can drain the queue by looping until this
  // fails.
  if (events_.empty()) return E_FAIL;
  *code = events_.front().code;
  *param1 = events_.front().param1;
  *param2 = events_.front().param2;
  events_.pop_front();
  return S_OK;
}

void FilterGraph::NotifyEvent(long code, LPARAM param1, LPARAM param2) {
  std::lock_guard lock(eventsMutex_);
  // Queued before the message is posted, so a window that reacts to it finds the event.
  events_.push_back({code, param1, param2});
  if (notifyWindow_) PostMessage(notifyWindow_, notifyMessage_, 0, notifyParameter_);
}

HRESULT FilterGraph::SetPositions(REFERENCE_TIME* current, std::uint32_t currentFlags, REFERENCE_TIME* stop,
                                  std::uint32_t stopFlags) {
  const bool setStart = (currentFlags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_AbsolutePositioning;
  const bool setStop = (stopFlags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_AbsolutePositioning;
  // Both pointers are checked before either position changes.
  if ((setStart && !current) || (setStop && !stop)) return E_POINTER;
  if (setStart) startPosition_ = std::max<REFERENCE_TIME>(*current, 0);
  // Stored as given: a negative stop means none, and EffectiveStop compares it with the duration
  // at each use.
  if (setStop) stopPosition_ = *stop;
  // While stopped the positions are only remembered; the next Cue applies them.
  if (!pipeline_ || state_ == State_Stopped || (!setStart && !setStop)) return S_OK;
  return pipeline_->Seek(startPosition_, EffectiveStop());
}

HRESULT FilterGraph::GetCurrentPosition(REFERENCE_TIME* position) const {
  if (!position) return E_POINTER;
  // Without a running or paused pipeline that knows its position, the start position is the
  // answer.
  if (pipeline_ && state_ != State_Stopped && pipeline_->Position(*position)) return S_OK;
  *position = startPosition_;
  return S_OK;
}

HRESULT FilterGraph::GetDuration(REFERENCE_TIME* duration) const {
  if (!duration) return E_POINTER;
  // A negative duration marks one that is not known.
  if (duration_ < 0) return E_NOTIMPL;
  *duration = duration_;
  return S_OK;
}

}  // namespace dshow
