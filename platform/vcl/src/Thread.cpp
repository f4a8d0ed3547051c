// TThread, its Synchronize queue and the shutdown that joins every thread.
#include "vcl/Thread.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "vcl/ControlMessages.h"
#include "win32/Log.h"
#include "win32/MessageLoop.h"
#include "win32/Messages.h"

namespace {

constexpr platform::Logger kThreadLog("thread");

// A Synchronize call waiting for the GUI thread, or the note that a thread ended.
struct Request {
  enum class Kind { Call, Ended } kind;
  TThread* thread = nullptr;
  const std::function<void()>* method = nullptr;
  std::exception_ptr error;
  platform::UniqueHandle done;  // set when the call ran or gave up (Call only)
  bool ran = false;
};

// The state shared by every thread and the GUI thread. Lock order: only `mutex`, never held
// while a request runs or while anyone waits.
struct SyncState {
  std::mutex mutex;
  std::deque<std::shared_ptr<Request>> pending;
  std::vector<TThread*> alive;
  bool shuttingDown = false;
  platform::UniqueHandle wake{CreateEvent(nullptr, FALSE, FALSE, nullptr)};      // a request was queued
  platform::UniqueHandle shutdown{CreateEvent(nullptr, TRUE, FALSE, nullptr)};   // Synchronize gives up
  DWORD filterThread = 0;  // the thread whose pump runs requests (the GUI thread once it asked)
  std::atomic<DWORD> mainThread{GetCurrentThreadId()};
};

SyncState& State() {
  static SyncState* state = new SyncState;  // never destroyed: threads may outlive static destruction
  return *state;
}

// The GUI thread's pump runs the requests when it meets the thread message CM_DEFERREDCALL:
// a filter of that thread's queue, installed there on first use.
void EnsureFilter() {
  SyncState& s = State();
  const DWORD self = GetCurrentThreadId();
  if (self != s.mainThread.load() || s.filterThread == self) return;
  s.filterThread = self;
  platform::AddMessageFilter([](MSG& message) {
    if (message.hwnd != nullptr || message.message != CM_DEFERREDCALL) return false;
    TThread::CheckSynchronize();
    return true;
  });
}

// Queues a request and wakes the GUI thread both ways: its pump (through its queue) and a
// WaitFor running on it (through the event).
void Queue(std::shared_ptr<Request> request) {
  SyncState& s = State();
  {
    std::lock_guard lock(s.mutex);
    s.pending.push_back(std::move(request));
  }
  SetEvent(s.wake.get());
  PostThreadMessage(s.mainThread.load(), CM_DEFERREDCALL, 0, 0);
}

// The library is loaded by the GUI thread: that thread is the main thread from the start.
const bool kStateMade = (State(), true);

}  // namespace

DWORD TThread::MainThreadID() { return State().mainThread.load(); }

void TThread::SetMainThreadID(DWORD threadId) { State().mainThread.store(threadId); }

TThread::TThread(bool createSuspended) : suspended_(createSuspended) {
  EnsureFilter();
  DWORD id = 0;
  handle_ = platform::UniqueHandle(platform::CreateThread(
      [this]() -> DWORD {
        Run();
        return 0;
      },
      CREATE_SUSPENDED, &id));
  if (!handle_) throw EThread("Thread creation error");
  threadId_ = id;
  {
    SyncState& s = State();
    std::lock_guard lock(s.mutex);
    s.alive.push_back(this);
  }
  if (!createSuspended) ResumeThread(handle_.get());
}

TThread::~TThread() {
  if (threadId_ != 0 && GetCurrentThreadId() == threadId_) {
    kThreadLog("a thread cannot free itself from its own Execute; it is left running");
    return;
  }
  Terminate();
  if (suspended_) {
    suspended_ = false;
    ResumeThread(handle_.get());  // it sees Terminated and ends without Execute
  }
  WaitForSingleObject(handle_.get(), INFINITE);
  SyncState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase(s.alive, this);
  std::erase_if(s.pending, [this](const std::shared_ptr<Request>& r) {
    return r->kind == Request::Kind::Ended && r->thread == this;
  });
}

void TThread::Start() {
  if (!suspended_) throw EThread("Thread already started");
  suspended_ = false;
  ResumeThread(handle_.get());
}

void TThread::Run() {
  try {
    if (!Terminated()) Execute();
  } catch (...) {
    FatalException = std::current_exception();
  }
  finished_.store(true);
  auto ended = std::make_shared<Request>();
  ended->kind = Request::Kind::Ended;
  ended->thread = this;
  // From here on the GUI thread may delete this object.
  Queue(std::move(ended));
}

void TThread::Synchronize(const std::function<void()>& method) {
  if (GetCurrentThreadId() == MainThreadID()) {
    method();
    return;
  }
  SyncState& s = State();
  auto request = std::make_shared<Request>();
  request->kind = Request::Kind::Call;
  request->thread = this;
  request->method = &method;
  request->done = platform::UniqueHandle(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  {
    std::lock_guard lock(s.mutex);
    if (s.shuttingDown) return;
  }
  Queue(request);
  const HANDLE handles[] = {request->done.get(), s.shutdown.get()};
  if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0) {
    // Shutting down: take the call back unless the GUI thread has already begun it.
    std::unique_lock lock(s.mutex);
    auto it = std::find(s.pending.begin(), s.pending.end(), request);
    if (it != s.pending.end()) {
      s.pending.erase(it);
      return;
    }
    lock.unlock();
    WaitForSingleObject(request->done.get(), INFINITE);
  }
  if (request->error) std::rethrow_exception(request->error);
}

bool TThread::CheckSynchronize() {
  SyncState& s = State();
  if (GetCurrentThreadId() != s.mainThread.load()) return false;
  EnsureFilter();
  bool ranAny = false;
  for (;;) {
    std::shared_ptr<Request> request;
    {
      std::lock_guard lock(s.mutex);
      if (s.pending.empty()) break;
      request = s.pending.front();
      s.pending.pop_front();
    }
    ranAny = true;
    if (request->kind == Request::Kind::Call) {
      try {
        (*request->method)();
      } catch (...) {
        request->error = std::current_exception();
      }
      SetEvent(request->done.get());
    } else {
      request->thread->Finish(true);
    }
  }
  return ranAny;
}

void TThread::Finish(bool runEvents) {
  if (finishedOnGui_) return;
  finishedOnGui_ = true;
  WaitForSingleObject(handle_.get(), INFINITE);
  if (runEvents) DoTerminate();
  if (FreeOnTerminate) delete this;
}

void TThread::DoTerminate() {
  if (OnTerminate) OnTerminate(this);
}

int TThread::WaitFor() {
  if (GetCurrentThreadId() == threadId_) throw EThread("Cannot call WaitFor on the current thread");
  if (suspended_) throw EThread("Cannot wait for a suspended thread");
  SyncState& s = State();
  if (GetCurrentThreadId() != MainThreadID()) {
    WaitForSingleObject(handle_.get(), INFINITE);
    return ReturnValue;
  }
  // The GUI thread keeps running Synchronize calls, or a worker waiting in one would never end.
  const HANDLE handles[] = {handle_.get(), s.wake.get()};
  while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0) {
    std::vector<std::shared_ptr<Request>> calls;
    {
      std::lock_guard lock(s.mutex);
      for (auto it = s.pending.begin(); it != s.pending.end();) {
        if ((*it)->kind == Request::Kind::Call) {
          calls.push_back(*it);
          it = s.pending.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (auto& request : calls) {
      try {
        (*request->method)();
      } catch (...) {
        request->error = std::current_exception();
      }
      SetEvent(request->done.get());
    }
  }
  // Ended: its OnTerminate runs now, unless FreeOnTerminate leaves that to the pump.
  const int result = ReturnValue;
  if (!FreeOnTerminate) {
    bool pending = false;
    {
      std::lock_guard lock(s.mutex);
      pending = std::erase_if(s.pending, [this](const std::shared_ptr<Request>& r) {
                  return r->kind == Request::Kind::Ended && r->thread == this;
                }) > 0;
    }
    if (pending) Finish(true);
  }
  return result;
}

void TThread::ShutdownThreads() {
  SyncState& s = State();
  std::vector<TThread*> alive;
  {
    std::lock_guard lock(s.mutex);
    s.shuttingDown = true;
    alive = s.alive;
  }
  SetEvent(s.shutdown.get());
  for (TThread* thread : alive) {
    thread->Terminate();
    if (thread->suspended_) {
      thread->suspended_ = false;
      ResumeThread(thread->handle_.get());
    }
  }
  for (TThread* thread : alive) WaitForSingleObject(thread->handle_.get(), INFINITE);
  // Every thread has ended: their end notes are the only requests left.
  std::deque<std::shared_ptr<Request>> pending;
  {
    std::lock_guard lock(s.mutex);
    pending.swap(s.pending);
  }
  for (auto& request : pending) {
    if (request->kind == Request::Kind::Ended) request->thread->Finish(false);
  }
  {
    std::lock_guard lock(s.mutex);
    s.shuttingDown = false;
  }
  ResetEvent(s.shutdown.get());
  if (!alive.empty()) kThreadLog.printf("joined %zu thread(s) at shutdown", alive.size());
}
