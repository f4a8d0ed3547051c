// The session behind one Brantlowe handle: a filter graph for one file, rebuilt at the end of
// each branch with sample grabbers (and null renderers), its control, seeking and events.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "GraphEventDialog.h"
#include "SampleGrabber.h"
#include "brantlowe/Brantlowe.h"
#include "dshow/FilterGraph.h"
#include "framelayout/FrameLayout.h"

namespace brantlowe {

// Created, used and destroyed on one thread, which processes window messages. The sample
// callbacks run on the graph's streaming threads; lock_ serialises them when the caller asks.
class DecodeSession {
 public:
  DecodeSession();
  // Stops the graph (joining its streaming threads), drops pending events, frees everything.
  // Calls no callback.
  virtual ~DecodeSession();
  DecodeSession(const DecodeSession&) = delete;
  DecodeSession& operator=(const DecodeSession&) = delete;

  virtual bool InitGraph();
  virtual void ReleaseGraph();

  bool SetParameters(const DecodeParams* params);
  bool OpenFile(const std::string& path);
  bool GetMediaInfo(DecodeMediaInfo* info) const;
  bool SetDecodeRange(double startSeconds, double endSeconds);
  bool SetCurrentPosition(double seconds);
  bool GetCurrentPosition(double& seconds) const;
  bool GetDuration(double& seconds) const;
  bool Start();
  bool Pause();
  bool Stop();
  bool IsRunning() const;
  bool IsPaused() const;
  bool IsStopped() const;
  // The DS_GetState value.
  std::int32_t State() const;
  bool SetDisplayWindow(HWND parent);
  bool SetNotifyWindow(HWND window);
  // On the creating thread, for each notification message.
  void HandleGraphEvents();
  std::int64_t FrameSize() const;

  static bool OnVideoSample(double start, double stop, std::uint8_t* data, std::int32_t length, void* context);
  static bool OnAudioSample(double start, double stop, std::uint8_t* data, std::int32_t length, void* context);

 private:
  bool InsertAudioGrabber();
  bool FillMediaInfo();
  void AskMediaDetector();
  bool ReplaceVideoRenderer();
  bool ReplaceAudioRenderer();
  bool InsertVideoGrabber();
  bool InsertFilter(dshow::BaseFilter& downstream, dshow::BaseFilter& filter);
  dshow::BaseFilter* FindRenderer(dshow::MajorType major) const;
  double PositionFromSamples() const;
  // Ends a pass; failed marks a run that ended on an error.
  bool StopRun(bool failed);

  std::unique_ptr<dshow::FilterGraph> graph_;
  DecodeMediaInfo mediaInfo_{};
  HWND displayWindow_ = nullptr;
  std::shared_ptr<SampleGrabber> videoGrabber_;
  std::shared_ptr<SampleGrabber> audioGrabber_;
  bool lockFlag_ = true;
  bool deliverAudio_ = true;
  bool deliverVideo_ = true;
  bool freeRunning_ = true;
  bool keepVideoRenderer_ = true;
  bool keepAudioRenderer_ = true;
  std::int32_t preferredFormats_[4] = {};
  std::int32_t formatCount_ = 0;
  std::string sourcePath_;
  std::int32_t frameFormat_ = framelayout::kYUY2;  // of the frames the video grabber connected with
  std::unique_ptr<GraphEventDialog> eventWindow_;
  std::mutex lock_;
  double rangeStart_ = -1.0;
  double rangeEnd_ = -1.0;
  // Written on the streaming threads, read by the position query on the caller's thread.
  std::atomic<double> lastVideoStop_{0};
  std::atomic<double> lastAudioStop_{0};
  std::atomic<std::uint64_t> videoSamples_{0};  // pictures that reached the grabber
  bool failedRun_ = false;
  DS_StartCallback startCallback_ = nullptr;
  DS_SampleCallback audioCallback_ = nullptr;
  DS_SampleCallback videoCallback_ = nullptr;
  DS_StopCallback stopCallback_ = nullptr;
};

}  // namespace brantlowe
