// The filter graph: a model of filters and connections that RenderFile builds the way the
// framework would play a file, with media control, media events posted to a notify window and
// media seeking. Leaving the stopped state turns the model into a GStreamer pipeline (decoders
// chosen by the framework); stopping tears the pipeline down, joining its streaming threads.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dshow/Filter.h"
#include "dshow/Types.h"
#include "win32/Types.h"

namespace dshow {

class Pipeline;

class FilterGraph {
 public:
  FilterGraph();
  // Stops the pipeline (joining its threads) and drops pending events: nothing of this graph
  // runs after it.
  ~FilterGraph();
  FilterGraph(const FilterGraph&) = delete;
  FilterGraph& operator=(const FilterGraph&) = delete;

  // --- IGraphBuilder / IFilterGraph; graph-building calls are allowed only while stopped.
  // Builds source, decoders and the default renderers for the file; VFW_E_CANNOT_RENDER when
  // the framework finds no stream it can decode.
  HRESULT RenderFile(const std::string& path);
  HRESULT AddFilter(std::shared_ptr<BaseFilter> filter, const std::string& name);
  // Disconnects the filter's pins first.
  HRESULT RemoveFilter(BaseFilter& filter);
  // Intelligent connect: directly when the input pin takes the output's type, else through the
  // framework's converters (any raw video format; 16-bit PCM with at most two channels).
  HRESULT Connect(Pin& output, Pin& input);
  // Breaks one side of a connection, as DirectShow does; both sides are disconnected in turn.
  HRESULT Disconnect(Pin& pin);
  // The filters in the graph's order (IEnumFilters).
  std::vector<BaseFilter*> EnumFilters() const;

  // --- IMediaFilter: a graph without clock runs as fast as its branches push.
  void SetSyncSource(bool useClock) { useClock_ = useClock; }
  bool HasClock() const { return useClock_; }

  // --- IMediaControl. State changes wait for the pipeline with a time limit.
  HRESULT Run();
  HRESULT Pause();
  HRESULT Stop();
  HRESULT GetState(std::uint32_t timeoutMs, FILTER_STATE* state) const;

  // --- IMediaEventEx. Events come from any thread; each posts message to the window.
  HRESULT SetNotifyWindow(HWND window, UINT message, LPARAM parameter);
  // S_OK with the oldest event; E_FAIL when none is queued (it never waits).
  HRESULT GetEvent(long* code, LPARAM* param1, LPARAM* param2, std::uint32_t timeoutMs);
  HRESULT FreeEventParams(long, LPARAM, LPARAM) { return S_OK; }
  // Queues an event (any thread). The pipeline reports the end of stream as EC_COMPLETE, an
  // error as EC_ERRORABORT and a failing output device as EC_DEVICE_LOST.
  void NotifyEvent(long code, LPARAM param1 = 0, LPARAM param2 = 0);

  // --- IMediaSeeking, in 100-ns media time.
  HRESULT SetPositions(REFERENCE_TIME* current, std::uint32_t currentFlags, REFERENCE_TIME* stop,
                       std::uint32_t stopFlags);
  HRESULT GetCurrentPosition(REFERENCE_TIME* position) const;
  HRESULT GetDuration(REFERENCE_TIME* duration) const;

  const std::string& SourcePath() const { return sourcePath_; }

 private:
  friend class Pipeline;

  // Builds the pipeline and brings it to paused at the wanted position.
  HRESULT Cue();
  void TearDownPipeline();
  bool SeekNeeded() const;
  // The stop position to seek to; -1 when it is the end of the file.
  REFERENCE_TIME EffectiveStop() const;
  std::shared_ptr<BaseFilter> Find(BaseFilter& filter) const;

  std::vector<std::shared_ptr<BaseFilter>> filters_;
  std::string sourcePath_;
  REFERENCE_TIME duration_ = -1;  // -1: unknown
  // The file's first time stamp: the graph's times count from it, as the file's position.
  REFERENCE_TIME origin_ = 0;
  bool seeksAccurately_ = true;  // false: ranges are cut from a run from the start
  bool videoTurned_ = false;     // the pictures need turning upright on their way
  bool useClock_ = true;
  FILTER_STATE state_ = State_Stopped;
  REFERENCE_TIME startPosition_ = 0;
  REFERENCE_TIME stopPosition_ = -1;  // -1: the end of the file
  std::unique_ptr<Pipeline> pipeline_;

  mutable std::mutex eventsMutex_;  // guards the event queue and the notify target
  struct Event {
    long code;
    LPARAM param1;
    LPARAM param2;
  };
  std::deque<Event> events_;
  HWND notifyWindow_ = nullptr;
  UINT notifyMessage_ = 0;
  LPARAM notifyParameter_ = 0;
};

}  // namespace dshow
