// Posting, sending, retrieving and dispatching messages; timers; registered messages.
#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <unordered_map>

#include "../threading/ThreadState.h"
#include "../threading/Wait.h"
#include "Messaging.h"
#include "WindowTable.h"
#include "../windows/InputState.h"
#include "../windows/WindowManager.h"
#include "win32/AsciiCase.h"
#include "win32/Clock.h"
#include "win32/LastError.h"
#include "win32/Log.h"
#include "win32/Messages.h"
#include "win32/Threads.h"

namespace platform::detail {
namespace {

// Carries messages from their sender to a window procedure. Posted ones go into the target
// thread's queue under the user lock and come out through RetrieveMessage, which GetMessage and
// PeekMessage share; DispatchMessage then calls the procedure. SendMessage calls the procedure
// directly on the window's own thread; from another thread it queues a SentMessage and blocks
// until that thread answers in RunSentMessages or ReplyMessage. Procedures run without the user
// lock, so the window is looked up by handle shortly before the call.
const Logger kMessagesLog("win32");

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

// Checks the window of a Get or Peek filter.
bool MakeFilter(HWND window, UINT min, UINT max, RetrieveFilter& filter) {
  if (window != nullptr && window != kThreadMessagesOnly && !FindWindowRecord(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  filter.window = window;
  filter.min = min;
  filter.max = max;
  return true;
}

// Pops the sent message being answered and answers 0 if the procedure threw.
class IncomingScope {
 public:
  // incoming works as a stack: if a procedure gets to run further sent messages while it is busy,
  // the innermost one is last, and ReplyMessage answers that one.
  IncomingScope(ThreadState& self, SentMessage& sent) : self_(self), sent_(sent) { self_.incoming.push_back(&sent_); }
  ~IncomingScope() {
    self_.incoming.pop_back();
    // This is ignored after an earlier answer, and it also releases the sender when the window was
    // gone before its message had its turn.
    sent_.Complete(0);
  }

 private:
  ThreadState& self_;
  SentMessage& sent_;
};

MSG Posted(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG posted;
  posted.hwnd = window;
  posted.message = message;
  posted.wParam = wParam;
  posted.lParam = lParam;
  posted.time = GetTickCount();
  return posted;
}

}  // namespace

bool RunSentMessages() {
  MessageQueue* queue = CurrentQueue();
  if (!queue) return false;
  ThreadState& self = CurrentThread();
  bool ran = false;
  // One message is taken at a time, so the queue's mutex is free while its procedure runs, and
  // messages that arrive meanwhile are still handled in this loop.
  while (auto sent = queue->TakeSent()) {
    ran = true;
    IncomingScope scope(self, *sent);
    auto record = FindWindowRecord(sent->window);
    if (record && record->threadId == self.id) {
      sent->Complete(CallProcedure(*record, sent->message, sent->wParam, sent->lParam));
    }
  }
  return ran;
}

bool RetrieveMessage(MSG& message, const RetrieveFilter& filter, bool remove) {
  MessageQueue& queue = EnsureQueue();
  // Sent messages run even on a peek that removes nothing, and the time is read after them so that
  // timers that came due meanwhile count.
  RunSentMessages();
  const std::uint64_t now = CurrentClock().NowMs();
  // Posted messages and WM_QUIT, then WM_PAINT, then timers; WM_PAINT stays until validated.
  RetrieveFilter postedOnly = filter;
  // One Retrieve call would return a due timer ahead of WM_PAINT, so the queue is asked twice,
  // first without timers and then without posted messages.
  postedOnly.timers = false;
  if (!queue.Retrieve(message, postedOnly, remove, now)) {
    HWND paint = nullptr;
    if (filter.TakesMessage(WM_PAINT) && NextPaintWindow(filter, &paint)) {
      message = MSG{};
      message.hwnd = paint;
      message.message = WM_PAINT;
      message.time = DWORD(now);
    } else {
      RetrieveFilter timersOnly = filter;
      timersOnly.posted = false;
      if (!queue.Retrieve(message, timersOnly, remove, now)) return false;
    }
  }
  // A message that was only looked at must not change the thread's message time, since it is still
  // to be retrieved.
  if (remove) {
    CurrentThread().messageTime = message.time;
    NoteInputRetrieved(message);
  }
  return true;
}

}  // namespace platform::detail

using namespace platform::detail;

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == nullptr) {
    // PostThreadMessage refuses a thread without a queue, so the calling thread gets one first.
    EnsureQueue();
    return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
  }
  const MSG posted = Posted(window, message, wParam, lParam);
  // Held while queueing, so that DestroyWindow, which removes the window under the exclusive
  // lock before it purges the queue, can never leave a message for a dead window behind.
  std::shared_lock lock(UserLock());
  WindowRecord* record = FindWindowRecordLocked(window);
  if (!record || !record->queue->Post(posted)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  const MSG posted = Posted(nullptr, message, wParam, lParam);
  std::shared_lock lock(UserLock());
  MessageQueue* queue = FindQueueLocked(threadId);
  if (!queue || !queue->Post(posted)) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto record = FindWindowRecord(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // On the window's own thread the procedure runs at once, ahead of anything queued.
  if (record->threadId == GetCurrentThreadId()) return CallProcedure(*record, message, wParam, lParam);
  auto sent = std::make_shared<SentMessage>();
  sent->window = window;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  sent->sender = CurrentThread().waiter;
  // A closed queue would never answer, so there must be no wait after a failed Send.
  if (!record->queue->Send(sent)) return 0;
  WaitRequest request;
  request.until = &sent->done;
  Wait(request);
  return sent->result;
}

BOOL InSendMessage() { return CurrentThread().incoming.empty() ? FALSE : TRUE; }

BOOL ReplyMessage(LRESULT result) {
  ThreadState& self = CurrentThread();
  if (self.incoming.empty()) return FALSE;
  // The sender can go on from here; what the procedure returns later is ignored, and InSendMessage
  // stays true until the procedure is done.
  self.incoming.back()->Complete(result);
  return TRUE;
}

BOOL GetMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
  RetrieveFilter filter;
  // -1 is not FALSE, so a loop that tests only for nonzero does not stop at an invalid window.
  if (!MakeFilter(window, filterMin, filterMax, filter)) return -1;
  filter.quitAlways = true;  // WM_QUIT ends every GetMessage loop, whatever its filter
  // A wait can end without a message for this filter, for example after WakeThread, so the queue
  // is asked again each time.
  while (!RetrieveMessage(*message, filter, true)) {
    WaitRequest request;
    request.inputMask = QS_ALLINPUT;
    request.filter = filter;
    Wait(request);
  }
  return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  RetrieveFilter filter;
  // Unlike in GetMessage, WM_QUIT is taken here only when the range includes it, as 0 to 0 does.
  if (!MakeFilter(window, filterMin, filterMax, filter)) return FALSE;
  return RetrieveMessage(*message, filter, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* message) {
  if (message->message == WM_TIMER && message->lParam != 0) {
    // Only a live timer's own procedure is called, never a pointer some poster made up.
    auto proc = reinterpret_cast<TIMERPROC>(message->lParam);
    MessageQueue* queue = CurrentQueue();
    if (queue && queue->HasTimer(message->hwnd, message->wParam, proc)) {
      proc(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
    }
    return 0;
  }
  // Thread messages have no procedure to go to: apart from the deferred release they are dropped
  // here, so a filter or the loop itself has to handle them earlier.
  if (message->hwnd == nullptr) {
    if (message->message == DeferredReleaseMessage()) RunDeferredRelease(std::uint64_t(message->lParam));
    return 0;
  }
  auto record = FindWindowRecord(message->hwnd);
  if (!record) return 0;  // destroyed after it was retrieved
  if (record->threadId != GetCurrentThreadId()) {
    kMessagesLog.printf("DispatchMessage: window %p belongs to thread %u, not to the dispatching thread %u",
                message->hwnd, unsigned(record->threadId), unsigned(GetCurrentThreadId()));
    return 0;
  }
  return CallProcedure(*record, message->message, message->wParam, message->lParam);
}

void PostQuitMessage(int exitCode) { EnsureQueue().PostQuit(exitCode); }

BOOL WaitMessage() {
  EnsureQueue();
  WaitRequest request;
  request.inputMask = QS_ALLINPUT;
  Wait(request);
  return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds,
                                UINT wakeMask) {
  if (wakeMask) EnsureQueue();
  WaitRequest request;
  request.objects = objects;
  request.count = count;
  request.waitAll = waitAll != FALSE;
  request.timeoutMs = milliseconds;
  request.inputMask = wakeMask;
  return Wait(request);
}

DWORD GetMessageTime() { return CurrentThread().messageTime; }

UINT RegisterWindowMessage(const char* name) {
  if (!name || !*name) {
    kMessagesLog("RegisterWindowMessage: a registered message needs a name");
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  struct Registered {
    std::mutex lock;  // a leaf: nothing else is taken under it
    std::unordered_map<std::string, UINT> numbers;
    UINT next = 0xC000;
  };
  static Registered* registered = new Registered;
  const std::string key = platform::FoldCase(name);
  std::lock_guard lock(registered->lock);
  auto [it, added] = registered->numbers.emplace(key, registered->next);
  if (added) {
    // 0xFFFF marks the range as used up and is not handed out, so 0xFFFE is the last number. The
    // entry just added is taken back, and names registered earlier are still found.
    if (registered->next == 0xFFFF) {
      registered->numbers.erase(it);
      kMessagesLog.printf("RegisterWindowMessage: no message numbers left for \"%s\"", name);
      return 0;
    }
    ++registered->next;
  }
  return it->second;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
  MessageQueue& queue = EnsureQueue();
  if (window) {
    auto record = FindWindowRecord(window);
    if (!record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (record->threadId != GetCurrentThreadId()) {
      kMessagesLog.printf("SetTimer: window %p belongs to thread %u, not to the calling thread %u", window,
                  unsigned(record->threadId), unsigned(GetCurrentThreadId()));
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  // The lower limit also keeps the interval from being 0, by which Retrieve divides.
  if (elapse < USER_TIMER_MINIMUM) {
    kMessagesLog.printf("SetTimer: interval %u ms raised to %u ms", elapse, USER_TIMER_MINIMUM);
    elapse = USER_TIMER_MINIMUM;
  } else if (elapse > USER_TIMER_MAXIMUM) {
    kMessagesLog.printf("SetTimer: interval %u ms lowered to %u ms", elapse, USER_TIMER_MAXIMUM);
    elapse = USER_TIMER_MAXIMUM;
  }
  const UINT_PTR result = queue.SetTimer(window, id, elapse, timerProc, platform::CurrentClock().NowMs());
  // A window timer may have id 0, which would read as failure, so 1 is returned; the queue still
  // knows the timer as 0.
  return window && result == 0 ? 1 : result;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  // Only the calling thread's own timers can be stopped; a thread without a queue has none.
  MessageQueue* queue = CurrentQueue();
  return queue && queue->KillTimer(window, id) ? TRUE : FALSE;
}
