// The GStreamer pipeline that a graph model becomes while it is not stopped: uridecodebin with
// one branch per connected source pin, the model's filters as elements along it, converters on
// connections that fix a format, pad probes for in-place transforms. Only this folder sees it.
#pragma once

#include <gst/gst.h>
#include <gst/video/video.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "Discovery.h"
#include "dshow/FilterGraph.h"
#include "dshow/TransInPlaceFilter.h"

namespace dshow {

class Pipeline {
 public:
  explicit Pipeline(FilterGraph& graph);
  // Brings the pipeline to NULL, which joins its streaming threads, then frees it.
  ~Pipeline();
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  HRESULT Build();
  // Paused waits for the preroll within the time limit; running does not wait.
  HRESULT SetState(FILTER_STATE state);
  // stop -1: to the end. Waits for the new preroll when paused.
  HRESULT Seek(REFERENCE_TIME start, REFERENCE_TIME stop);
  bool Position(REFERENCE_TIME& position) const;
  // From now on samples reach the transforms; those before (a preroll that a seek throws away)
  // pass untouched.
  void Arm() { armed_ = true; }
  // Only samples that overlap [start, stop) in the graph's times are delivered (stop -1: to the
  // end); sound is cut at the stop. Seeks set it too.
  void Keep(REFERENCE_TIME start, REFERENCE_TIME stop) {
    keepStart_ = start;
    keepStop_ = stop;
  }

 private:
  // One in-place transform on a branch, seen from its streaming thread.
  // The streaming threads are started by GStreamer, whose own synchronisation the thread
  // sanitizer cannot see; ready and calls carry the ordering between them and the graph's thread
  // explicitly: ready publishes the tap to the probe, calls hands what the probe did back to the
  // thread that tears the pipeline down.
  struct Tap {
    std::atomic<bool> ready{false};
    std::atomic<unsigned> calls{0};
    Pipeline* owner = nullptr;
    std::shared_ptr<BaseFilter> keep;  // the filter lives as long as the tap
    TransInPlaceFilter* filter = nullptr;
    GstElement* element = nullptr;
    bool video = false;
    // Streaming thread only:
    GstSegment segment;
    GstVideoInfo info;
    bool haveInfo = false;
    int bytesPerFrame = 0;  // sound: bytes of one sample on every channel
    bool failed = false;
    std::vector<std::uint8_t> scratch;
  };
  struct Branch {
    MajorType major = MajorType::None;
    GstPad* head = nullptr;  // sink pad of the first element
    bool linked = false;     // guarded by branchMutex_
  };

  static GstBusSyncReply OnBusMessage(GstBus* bus, GstMessage* message, gpointer self);
  static void OnPadAdded(GstElement* source, GstPad* pad, gpointer self);
  static void OnNoMorePads(GstElement* source, gpointer self);
  static GstPadProbeReturn OnProbe(GstPad* pad, GstPadProbeInfo* info, gpointer tap);
  static GstPadProbeReturn OnAllocationQuery(GstPad* pad, GstPadProbeInfo* info, gpointer unused);
  static void OnElementAdded(GstBin* bin, GstBin* child, GstElement* element, gpointer self);
  // Whether the decoding bin's queues hold at most kStreamLead of each stream (a running
  // conversion) or what the bin chose itself.
  void BoundStreamLead(bool bounded);

  HRESULT BuildBranch(Pin& sourcePin, MajorType major);
  bool AddConverter(const AM_MEDIA_TYPE& type, std::vector<GstElement*>& chain);
  bool AddFilterElements(const std::shared_ptr<BaseFilter>& filter, MajorType major,
                         std::vector<GstElement*>& chain);
  GstElement* MakeSink(bool paced);
  GstElement* MakeAudioSink();
  static GstPadProbeReturn Deliver(Tap& tap, GstBuffer* buffer);

  FilterGraph& graph_;
  GstElement* pipeline_ = nullptr;
  GstElement* source_ = nullptr;
  std::vector<std::unique_ptr<Tap>> taps_;
  std::vector<Branch> branches_;
  // The decoding bin's multiqueues with the time limit it gave each, guarded by branchMutex_.
  struct StreamQueue {
    GstElement* element = nullptr;
    guint64 ownLimit = 0;
  };
  std::vector<StreamQueue> streamQueues_;
  bool leadBounded_ = false;  // guarded by branchMutex_
  std::mutex branchMutex_;
  DecoderThreads decoderThreads_;  // read by the decoding bin's threads once built
  std::atomic<bool> armed_{false};
  std::atomic<REFERENCE_TIME> keepStart_{0};
  std::atomic<REFERENCE_TIME> keepStop_{-1};
  // Publish the pipeline to the handlers that run on GStreamer's threads, and hand what they did
  // back to the thread that frees it (see Tap).
  std::atomic<bool> built_{false};
  std::atomic<unsigned> handlerCalls_{0};
  std::atomic<bool> errorReported_{false};
};

}  // namespace dshow
