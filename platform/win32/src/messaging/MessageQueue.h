// One thread's message queue: posted messages, messages sent from other threads, timers, the
// quit request and the wake-up flag; plus the owner's pump hooks and deferred releases.
//
// Lock order of platform/win32 (take in this order, never backwards):
//   1. the user lock (WindowTable.cpp: windows, classes, the thread-to-queue map)
//   2. a queue's mutex (this class)
//   3. the kernel-object lock (KernelObjects.cpp: events, mutexes, threads, handles)
//   4. the waiter registry (Waiter.cpp), then one waiter's mutex
// No window procedure, timer procedure, filter, idle handler or release runs under any of them.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "../threading/Waiter.h"
#include "win32/MessageLoop.h"
#include "win32/Messages.h"

namespace platform::detail {

// A message sent from another thread, waiting for its answer.
struct SentMessage {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::shared_ptr<Waiter> sender;
  // result is written before done is set; the sender reads it after it sees done.
  LRESULT result = 0;
  std::atomic<bool> done{false};

  // Receiving thread only; the first answer counts.
  void Complete(LRESULT answer);
};

// Which messages a Get, Peek or message wait takes.
struct RetrieveFilter {
  HWND window = nullptr;  // null: any; (HWND)-1: thread messages only; else that window
  UINT min = 0;
  UINT max = 0;  // min = max = 0: every message
  std::uint64_t lastSequence = UINT64_MAX;  // posted messages up to this sequence number only
  bool quitAlways = false;                  // WM_QUIT whatever the range
  bool posted = true;                       // posted messages and WM_QUIT
  bool timers = true;                       // due timers

  bool TakesWindow(HWND hwnd) const;
  bool TakesMessage(UINT message) const;
  bool TakesQuit() const { return quitAlways || TakesMessage(WM_QUIT); }
};

class MessageQueue {
 public:
  MessageQueue(DWORD threadId, std::shared_ptr<Waiter> owner);
  ~MessageQueue();
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  DWORD threadId() const { return threadId_; }

  // Any thread. False once the owner thread has ended.
  bool Post(const MSG& message);
  // Posts ahead of the mouse and key messages still queued, in order: the characters a key
  // message translates into come before the next input, as posted messages do on Windows.
  bool PostBeforeInput(const std::vector<MSG>& messages);
  bool Send(const std::shared_ptr<SentMessage>& message);
  bool Wake();

  // Owner thread.
  std::shared_ptr<SentMessage> TakeSent();
  bool Retrieve(MSG& out, const RetrieveFilter& filter, bool remove, std::uint64_t now);
  // Input the mask asks for (posted messages, WM_QUIT, due timers) or a wake-up, which it consumes.
  bool HasInput(const RetrieveFilter& filter, UINT mask, std::uint64_t now);
  // Earliest due time of the timers the filter takes.
  std::optional<std::uint64_t> NextTimerDue(const RetrieveFilter& filter);
  std::uint64_t LastSequence();
  void PostQuit(int exitCode);
  UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc, std::uint64_t now);
  bool KillTimer(HWND window, UINT_PTR id);
  bool HasTimer(HWND window, UINT_PTR id, TIMERPROC proc);
  bool HasTimersFor(HWND window);
  // Drops the window's posted messages and timers; returns its waiting sent messages.
  std::vector<std::shared_ptr<SentMessage>> ForgetWindow(HWND window);
  // The owner has ended: later posts fail; returns the sent messages still waiting.
  std::vector<std::shared_ptr<SentMessage>> Close();

  // Owner thread only, without a lock.
  struct Hooks {
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<MessageFilter>>> filters;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<IdleHandler>>> idleHandlers;
    std::map<std::uint64_t, std::unique_ptr<DeferredRelease>> releases;
  };
  Hooks& hooks() { return hooks_; }

  // Windows of this thread that need WM_PAINT, in the order they asked; guarded by the user
  // lock (not this queue's mutex), since invalidation works on the window table.
  std::vector<HWND> paintList;

 private:
  struct Posted {
    MSG message;
    std::uint64_t sequence;
  };
  struct Timer {
    HWND window;
    UINT_PTR id;
    UINT interval;
    std::uint64_t due;
    TIMERPROC proc;
    std::uint64_t order;
  };
  Timer* DueTimer(const RetrieveFilter& filter, std::uint64_t now);

  const DWORD threadId_;
  const std::shared_ptr<Waiter> owner_;

  std::mutex mutex_;
  std::deque<Posted> posted_;
  std::deque<std::shared_ptr<SentMessage>> sent_;
  std::vector<Timer> timers_;
  std::uint64_t nextSequence_ = 1;
  std::uint64_t nextTimerOrder_ = 1;
  UINT_PTR nextThreadTimerId_ = 0x7F00;
  bool quit_ = false;
  int quitCode_ = 0;
  bool wake_ = false;
  bool closed_ = false;

  Hooks hooks_;
};

}  // namespace platform::detail
