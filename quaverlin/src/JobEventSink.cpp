// Event flags set from the SDK's thread and waited for by the session.
#include "JobEventSink.h"

#include <cstring>

#include "win32/Log.h"

namespace quaverlin {
namespace {

// Turns job events into flags and a file name under one mutex, and wakes waiting threads after
// each change. Flags are only ever set, so an event that arrives before its wait is not lost; a
// new job needs a new sink.
constexpr platform::Logger kJobEventSinkLog("quaverlin");

}  // namespace

realsdk::Result JobEventSink::QueryInterface(const realsdk::Guid& iid, void** object) {
  if (!object) return realsdk::kPointer;
  if (!(iid == realsdk::kIidEventSink)) {
    *object = nullptr;
    return realsdk::kFail;
  }
  // The reference handed out belongs to the caller, who must release it.
  AddRef();
  *object = static_cast<realsdk::IEventSink*>(this);
  return realsdk::kOk;
}

std::uint32_t JobEventSink::AddRef() { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }

std::uint32_t JobEventSink::Release() {
  // The acquire-release order makes other threads' earlier writes visible to the one that deletes.
  const std::uint32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

realsdk::Result JobEventSink::OnEvent(std::uint32_t type, std::uint32_t value, const char* text, std::uint32_t) {
  {
    std::lock_guard lock(mutex_);
    switch (type) {
      case realsdk::kEventStarted: started_ = true; break;
      case realsdk::kEventFinished:
        finished_ = true;
        // Set under the same lock as finished_, so a waiter that sees the finish also sees its
        // outcome.
        failed_ = value != 0;
        break;
      case realsdk::kEventAnalysisDone: analysisDone_ = true; break;
      case realsdk::kEventOutputFile: {
        // Reads one character past the limit to tell 2047, which fits, from 2048, which is cut.
        const std::size_t length = text ? strnlen(text, kFileNameLimit + 1) : 0;
        if (length > kFileNameLimit) kJobEventSinkLog.printf("the job's file name is cut at %zu characters", kFileNameLimit);
        fileName_.assign(text ? text : "", std::min(length, kFileNameLimit));
        break;
      }
      default: return realsdk::kOk;
    }
  }
  changed_.notify_all();
  return realsdk::kOk;
}

bool JobEventSink::isSet(Flag flag) const {
  std::lock_guard lock(mutex_);
  switch (flag) {
    case Flag::kStarted: return started_;
    case Flag::kAnalysisDone: return analysisDone_;
    case Flag::kFinished: return finished_;
  }
  return false;
}

bool JobEventSink::jobFailed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

std::string JobEventSink::fileName() const {
  std::lock_guard lock(mutex_);
  return fileName_;
}

bool JobEventSink::waitFor(Flag flag, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  bool* wanted = flag == Flag::kStarted ? &started_ : flag == Flag::kAnalysisDone ? &analysisDone_ : &finished_;
  // Finished ends each wait, since no later event is expected; returning the wanted flag then
  // gives false if the start never came.
  changed_.wait_for(lock, limit, [&] { return *wanted || finished_; });
  return *wanted;
}

}  // namespace quaverlin
