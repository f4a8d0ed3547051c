// The one message pump of the program, on top of Messages.h: draining, nested loops, waiting
// for a condition without spinning, the pre-dispatch filter chain and idle handlers that the
// class library installs, thread wake-ups and deferred releases.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "win32/Messages.h"
#include "win32/Threads.h"

namespace platform {

// A filter sees each message the pump retrieves before it is dispatched; true means handled
// (not dispatched, later filters skipped). Filters and idle handlers belong to the calling
// thread's pump and run in the order they were added.
using MessageFilter = std::function<bool(MSG&)>;
using IdleHandler = std::function<bool()>;  // true: idle work done, the loop may wait
using HookId = std::uint64_t;

HookId AddMessageFilter(MessageFilter filter);
void RemoveMessageFilter(HookId id);
HookId AddIdleHandler(IdleHandler handler);
void RemoveIdleHandler(HookId id);

// Runs the filters, then TranslateMessage and DispatchMessage unless a filter handled it.
void DispatchFiltered(MSG& message);

// Runs the sent messages and every message that was queued when it was called (messages that
// handlers post meanwhile wait for the next call), with due timers; never waits. Returns false
// when it met WM_QUIT, which stays queued so that every enclosing loop ends too.
bool ProcessMessages();

// One step of a loop: one message, or, when there is none, the idle handlers and then a wait
// (unless a handler asked to be called again). False on WM_QUIT, which stays queued.
bool HandleMessage();

// The outermost loop: HandleMessage until WM_QUIT, which it consumes; returns its exit code.
int RunMessageLoop();

enum class PumpResult { Done, Quit, TimedOut };

// Processes messages until done() holds, WM_QUIT arrives (left queued) or the time-out passes,
// waiting on the queue in between: no busy loop. done() is checked after every batch and
// after each wake-up, so a thread that changes what done() reads must WakeThread the pumper.
// Under the virtual clock on its driver thread, time advances to each timer and to the end.
PumpResult PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = INFINITE);
// Pumps for a span of the clock's time.
inline PumpResult PumpFor(DWORD ms) { return PumpUntil([] { return false; }, ms); }

// When the calling thread's next timer falls due (clock milliseconds); none without timers.
std::optional<std::uint64_t> NextTimerDue();

// Ends the thread's current or next message wait (MsgWaitForMultipleObjects and everything on
// it) without queueing a message. False when the thread has no queue.
bool WakeThread(DWORD threadId);

// Makes the calling thread's queue now (it is made on first use otherwise), so that other
// threads can PostThreadMessage or WakeThread it.
void EnsureMessageQueue();

// An object released through the queue: destroyed when the pump of the thread that posted it
// dispatches the release, or when that thread ends.
class DeferredRelease {
 public:
  virtual ~DeferredRelease() = default;
};
void PostDeferredRelease(std::unique_ptr<DeferredRelease> item);

// Frees object once the calling thread's queue reaches this point, so that an object may end
// itself from inside its own handler.
template <class T>
void ReleaseLater(std::unique_ptr<T> object) {
  struct Holder final : DeferredRelease {
    explicit Holder(std::unique_ptr<T> owned) : object(std::move(owned)) {}
    std::unique_ptr<T> object;
  };
  PostDeferredRelease(std::make_unique<Holder>(std::move(object)));
}

// A message-only window of the calling thread with procedure as its procedure, from its
// WM_NCCREATE on. Like every procedure, it passes what it does not handle to DefWindowProc.
HWND CreateMessageWindow(WNDPROC procedure, const char* name = nullptr);

}  // namespace platform
