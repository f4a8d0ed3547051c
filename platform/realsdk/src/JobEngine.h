// A started job's work: the passes, the encoders and the file, fed by the input pins.
//
// States: idle -> (analysis ->) final -> finished, or failed from any running state. The
// analysis pass of a two-pass encode only gathers the video encoder's statistics (written to a
// "Temp*.tmp" file in the destination's temporary folder as they come); when every enabled pin
// has sent its end of stream, the final pass opens the file and posts kEventAnalysisDone. The
// end of stream of every pin in the final pass finishes the file and posts kEventFinished.
#pragma once

#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "AudioEncoder.h"
#include "EncodePlan.h"
#include "EventManager.h"
#include "Plugins.h"
#include "RealMediaWriter.h"
#include "VideoEncoder.h"
#include "common/PictureWorker.h"

namespace realsdk::standin {

class JobEngine final : public SampleTarget {
 public:
  explicit JobEngine(Ref<EventManager> events);
  ~JobEngine();

  // Opens the first pass and posts kEventStarted (with kEventOutputFile before it when the file
  // opens now).
  Result start(EncodePlan plan);
  Result deliver(StreamKind kind, IMediaSample* sample) override;
  // The job is going: a file still open is finished as far as it got.
  void close();

 private:
  enum class State { kIdle, kAnalysis, kFinal, kFinished, kFailed };

  Result openFinalPass(EncodePass pass, const std::string& statistics, std::string* error);
  Result endOfStream(StreamKind kind);
  bool finishFile();
  // Encodes the pictures still queued and joins the picture thread; whether all were encoded.
  bool stopPictures();
  Result fail(const std::string& why);
  void removeStatisticsFile();
  bool allStreamsEnded() const;

  Ref<EventManager> events_;
  std::mutex mutex_;
  State state_ = State::kIdle;
  EncodePlan plan_;
  std::size_t frameBytes_ = 0;
  std::unique_ptr<VideoEncoder> video_;
  std::unique_ptr<AudioEncoder> audio_;
  std::unique_ptr<RealMediaWriter> writer_;
  // The written pass encodes its pictures on a thread of its own while the caller's thread
  // scales the next frame and encodes the sound; the analysis pass encodes on the caller's.
  std::unique_ptr<brisklet::PictureWorker> pictures_;
  int videoStream_ = -1;
  int audioStream_ = -1;
  bool videoEnded_ = false;
  bool audioEnded_ = false;
  std::string statisticsPath_;
  std::ofstream statisticsFile_;
  std::size_t statisticsWritten_ = 0;
};

}  // namespace realsdk::standin
