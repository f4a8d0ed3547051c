// The session's receiver of the job's events: started, analysis done, finished, and the name of
// the file the job writes. The SDK calls it from its own threads; the session waits on it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "realsdk/EncodingSdk.h"

namespace quaverlin {

class JobEventSink final : public realsdk::IEventSink {
 public:
  enum class Flag { kStarted, kAnalysisDone, kFinished };

  // Starts with one reference, for its creator.
  JobEventSink() = default;

  realsdk::Result QueryInterface(const realsdk::Guid& iid, void** object) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  realsdk::Result OnEvent(std::uint32_t type, std::uint32_t value, const char* text, std::uint32_t value2) override;

  bool isSet(Flag flag) const;
  // True when the job's finished event said it gave up.
  bool jobFailed() const;
  // The last file name the job reported; empty before the first.
  std::string fileName() const;

  // Waits until the flag is set or the limit passes; true when it is set. A wait for the
  // start or the analysis also ends, false, when the job reports finished.
  bool waitFor(Flag flag, std::chrono::milliseconds limit);

 private:
  ~JobEventSink() = default;

  // The longest file name kept; longer names are cut.
  static constexpr std::size_t kFileNameLimit = 2047;

  std::atomic<std::uint32_t> references_{1};
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  bool analysisDone_ = false;
  bool finished_ = false;
  bool failed_ = false;
  std::string fileName_;
};

}  // namespace quaverlin
