// The one wait of the platform layer.
#include "Wait.h"

#include <chrono>
#include <vector>

#include "KernelObjects.h"
#include "ThreadState.h"
#include "../windows/WindowManager.h"
#include "win32/Clock.h"
#include "win32/LastError.h"
#include "win32/Log.h"
#include "win32/Messages.h"
#include "win32/Threads.h"

namespace platform::detail {
namespace {

const Logger kWaitLog("win32");

// How long a driver thread of the virtual clock waits in real time for another thread's message
// before it calls its loop stuck.
constexpr std::chrono::seconds kStuckGrace{5};

using Objects = std::vector<std::shared_ptr<KernelObject>>;

// Under the kernel lock: takes the object(s) the wait asks for, if it can.
bool TryTake(const Objects& objects, bool waitAll, DWORD threadId, DWORD& result) {
  if (waitAll) {
    for (const auto& object : objects) {
      if (!object->IsSignalledFor(threadId)) return false;
    }
    bool abandoned = false;
    for (const auto& object : objects) abandoned = object->Acquire(threadId) || abandoned;
    result = abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
    return true;
  }
  for (DWORD i = 0; i < objects.size(); ++i) {
    if (!objects[i]->IsSignalledFor(threadId)) continue;
    result = (objects[i]->Acquire(threadId) ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
    return true;
  }
  return false;
}

}  // namespace

DWORD Wait(const WaitRequest& request) {
  if (request.count > MAXIMUM_WAIT_OBJECTS || (request.count > 0 && request.objects == nullptr)) {
    kWaitLog.printf("wait: %u objects asked for, at most %u", unsigned(request.count), unsigned(MAXIMUM_WAIT_OBJECTS));
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  ThreadState& self = CurrentThread();
  Objects objects;
  objects.reserve(request.count);
  for (DWORD i = 0; i < request.count; ++i) {
    auto object = FindHandle(request.objects[i]);
    if (!object) {
      kWaitLog.printf("wait: %p is not a waitable handle", request.objects[i]);
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objects.push_back(std::move(object));
  }

  Waiter& waiter = *self.waiter;
  if (!objects.empty()) {
    std::lock_guard lock(KernelLock());
    for (const auto& object : objects) object->waiters.push_back(&waiter);
  }
  std::optional<std::uint64_t> deadline;
  if (request.timeoutMs != INFINITE) deadline = CurrentClock().NowMs() + request.timeoutMs;
  const DWORD inputResult = WAIT_OBJECT_0 + request.count;

  DWORD result = WAIT_TIMEOUT;
  for (;;) {
    waiter.Arm();
    MessageQueue* queue = self.queue.get();
    // Events handed over end the wait even when they post nothing: they may have changed what
    // the caller waits for.
    const bool handedOver = queue && request.inputMask && DispatchHostEvents();
    if (queue && RunSentMessages() && (request.inputMask & QS_SENDMESSAGE)) {
      result = inputResult;
      break;
    }
    if (request.until && request.until->load(std::memory_order_acquire)) {
      result = inputResult;
      break;
    }
    if (!objects.empty()) {
      std::lock_guard lock(KernelLock());
      if (TryTake(objects, request.waitAll, self.id, result)) break;
    }
    if (handedOver) {
      result = inputResult;
      break;
    }
    Clock& clock = CurrentClock();
    const std::uint64_t now = clock.NowMs();
    if (queue && request.inputMask && queue->HasInput(request.filter, request.inputMask, now)) {
      result = inputResult;
      break;
    }
    if (queue && (request.inputMask & QS_PAINT) && NextPaintWindow(request.filter, nullptr)) {
      result = inputResult;
      break;
    }
    // The queue is idle: what was drawn reaches the screen before the thread sleeps.
    if (queue && request.inputMask) PresentThreadWindows();
    if (deadline && now >= *deadline) {
      result = WAIT_TIMEOUT;
      break;
    }
    // Sent messages and presenting may have read host events off the descriptor.
    if (queue && request.inputMask && HostEventsQueued()) continue;
    std::optional<std::uint64_t> wakeAt = deadline;
    if (queue && (request.inputMask & QS_TIMER)) {
      auto timer = queue->NextTimerDue(request.filter);
      if (timer && (!wakeAt || *timer < *wakeAt)) wakeAt = timer;
    }
    if (clock.IsVirtual()) {
      auto& virtualClock = static_cast<VirtualClock&>(clock);
      if (virtualClock.DriverThreadId() == self.id) {
        // A step of a test's script ends the wait like events handed over: it may have ended what
        // the caller waits for (a modal result set outside any message).
        if (request.inputMask && virtualClock.RunWouldBlockHandler()) {
          result = inputResult;
          break;
        }
        if (wakeAt) {
          virtualClock.AdvanceTo(*wakeAt);
          continue;
        }
        // Another thread may still post (a folder search, a decoder): a loop waits for good only
        // when nothing comes for a while of real time either.
        if (request.inputMask && virtualClock.HasStuckHandler() &&
            waiter.Block(std::chrono::steady_clock::now() + kStuckGrace))
          continue;
        if (request.inputMask && virtualClock.RunStuckHandler()) continue;
      }
      waiter.Block(std::nullopt);
    } else if (wakeAt) {
      waiter.Block(std::chrono::steady_clock::now() + std::chrono::milliseconds(*wakeAt - now));
    } else {
      waiter.Block(std::nullopt);
    }
  }

  if (!objects.empty()) {
    std::lock_guard lock(KernelLock());
    for (const auto& object : objects) std::erase(object->waiters, &waiter);
  }
  return result;
}

}  // namespace platform::detail
