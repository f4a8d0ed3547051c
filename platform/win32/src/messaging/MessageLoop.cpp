// The message pump: filters, idle handlers, nested loops, waking and deferred releases.
#include "win32/MessageLoop.h"

#include <algorithm>

#include "../threading/ThreadState.h"
#include "../threading/Wait.h"
#include "Messaging.h"
#include "WindowTable.h"
#include "win32/Clock.h"

namespace platform {
namespace {

using detail::EnsureQueue;
using detail::MessageQueue;

// Runs a thread's message pump: messages are taken with RetrieveMessage or PeekMessage, offered to
// the filters, then translated and dispatched, and an idle thread blocks until new input. Filters,
// idle handlers and deferred releases sit in the calling thread's queue hooks, which have no lock,
// so they are added, removed and run on that thread. A nested loop that meets WM_QUIT puts it back
// so that the loop around it ends too, while RunMessageLoop consumes it and returns its exit code.
template <class Entries>
void RemoveHook(Entries& entries, HookId id) {
  std::erase_if(entries, [id](const auto& entry) { return entry.first == id; });
}

// Copies of the pointers, so that a hook may add or remove hooks while it runs.
template <class Entries>
auto Snapshot(const Entries& entries) {
  std::vector<typename Entries::value_type::second_type> copy;
  copy.reserve(entries.size());
  for (const auto& entry : entries) copy.push_back(entry.second);
  return copy;
}

// True when every idle handler is done (or there is none).
bool RunIdleHandlers() {
  auto& handlers = EnsureQueue().hooks().idleHandlers;
  if (handlers.empty()) return true;
  bool done = true;
  // The handler is called before done is tested, so one that still has work does not keep the
  // later ones from running.
  for (const auto& handler : Snapshot(handlers)) done = (*handler)() && done;
  return done;
}

}  // namespace

HookId AddMessageFilter(MessageFilter filter) {
  auto& hooks = EnsureQueue().hooks();
  const HookId id = hooks.nextId++;
  hooks.filters.emplace_back(id, std::make_shared<MessageFilter>(std::move(filter)));
  return id;
}

void RemoveMessageFilter(HookId id) { RemoveHook(EnsureQueue().hooks().filters, id); }

HookId AddIdleHandler(IdleHandler handler) {
  auto& hooks = EnsureQueue().hooks();
  const HookId id = hooks.nextId++;
  hooks.idleHandlers.emplace_back(id, std::make_shared<IdleHandler>(std::move(handler)));
  return id;
}

void RemoveIdleHandler(HookId id) { RemoveHook(EnsureQueue().hooks().idleHandlers, id); }

void DispatchFiltered(MSG& message) {
  const auto& filters = EnsureQueue().hooks().filters;
  if (!filters.empty()) {
    // A filter removed during this round is still called, because the snapshot holds it; the first
    // one to return true stops the message here.
    for (const auto& filter : Snapshot(filters)) {
      if ((*filter)(message)) return;
    }
  }
  TranslateMessage(&message);
  DispatchMessage(&message);
}

bool ProcessMessages() {
  MessageQueue& queue = EnsureQueue();
  detail::RetrieveFilter filter;
  // Only messages already posted are handled: if the last number is 5, one that a handler posts
  // gets 6 and waits for the next call, so a handler that reposts to itself cannot keep this loop
  // going.
  filter.lastSequence = queue.LastSequence();
  MSG message;
  while (detail::RetrieveMessage(message, filter, true)) {
    if (message.message == WM_QUIT) {
      queue.PostQuit(int(message.wParam));
      return false;
    }
    DispatchFiltered(message);
  }
  return true;
}

bool HandleMessage() {
  MSG message;
  if (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(int(message.wParam));
      return false;
    }
    DispatchFiltered(message);
    return true;
  }
  if (RunIdleHandlers()) WaitMessage();
  return true;
}

int RunMessageLoop() {
  for (;;) {
    MSG message;
    if (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return int(message.wParam);
      DispatchFiltered(message);
    } else if (RunIdleHandlers()) {
      WaitMessage();
    }
  }
}

// Even with a timeout of 0 the queue is worked through once and done is asked again before
// TimedOut is returned. Idle handlers do not run here.
PumpResult PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  EnsureQueue();
  std::optional<std::uint64_t> deadline;
  if (timeoutMs != INFINITE) deadline = CurrentClock().NowMs() + timeoutMs;
  for (;;) {
    if (done()) return PumpResult::Done;
    if (!ProcessMessages()) return PumpResult::Quit;
    if (done()) return PumpResult::Done;
    DWORD wait = INFINITE;
    if (deadline) {
      const std::uint64_t now = CurrentClock().NowMs();
      if (now >= *deadline) return PumpResult::TimedOut;
      wait = DWORD(*deadline - now);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
  }
}

bool WakeThread(DWORD threadId) {
  // The lock must cover the Wake call, since UnregisterQueue needs it exclusively to drop the
  // queue this raw pointer refers to.
  std::shared_lock lock(detail::UserLock());
  MessageQueue* queue = detail::FindQueueLocked(threadId);
  return queue && queue->Wake();
}

void EnsureMessageQueue() { EnsureQueue(); }

std::optional<std::uint64_t> NextTimerDue() { return EnsureQueue().NextTimerDue(detail::RetrieveFilter{}); }

void PostDeferredRelease(std::unique_ptr<DeferredRelease> item) {
  auto& hooks = EnsureQueue().hooks();
  const HookId token = hooks.nextId++;
  // Stored before it is posted, so the token in LPARAM can be found on dispatch. If the message is
  // never dispatched, the map owns the item until the queue is destroyed.
  hooks.releases.emplace(token, std::move(item));
  PostThreadMessage(GetCurrentThreadId(), detail::DeferredReleaseMessage(), 0, LPARAM(token));
}

HWND CreateMessageWindow(WNDPROC procedure, const char* name) {
  static const char* const kClassName = [] {
    WNDCLASS windowClass;
    windowClass.lpszClassName = "TarnwickMessageWindow";
    // The window's own procedure takes over from its first message on.
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // This points at the parameter of CreateMessageWindow, which is still alive because
        // CreateWindowEx sends WM_NCCREATE before it returns.
        const WNDPROC& own = *static_cast<const WNDPROC*>(create->lpCreateParams);
        SetWindowProc(window, own);
        return CallWindowProc(own, window, message, wParam, lParam);
      }
      return DefWindowProc(window, message, wParam, lParam);
    };
    RegisterClass(&windowClass);
    return "TarnwickMessageWindow";
  }();
  return CreateWindowEx(0, kClassName, name, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, &procedure);
}

namespace detail {

UINT DeferredReleaseMessage() {
  static const UINT message = RegisterWindowMessage("TarnwickDeferredRelease");
  return message;
}

// The item leaves the map before it is destroyed, so a destructor that adds releases does not
// disturb the entry in use, and a token dispatched twice finds nothing the second time.
void RunDeferredRelease(std::uint64_t token) {
  auto& releases = EnsureQueue().hooks().releases;
  auto it = releases.find(token);
  if (it == releases.end()) return;
  std::unique_ptr<DeferredRelease> item = std::move(it->second);
  releases.erase(it);
  item.reset();  // its destructor may post or release more
}

}  // namespace detail
}  // namespace platform
