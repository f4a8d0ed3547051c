// TThread: a worker thread with Terminate/Terminated, WaitFor, a suspended start, Synchronize
// (the GUI thread runs a call for the worker while the worker waits), OnTerminate on the GUI
// thread, and FreeOnTerminate (the ended thread posts to the GUI thread, which joins it, runs
// OnTerminate and deletes it). Threads are always joined: at exit ShutdownThreads ends every
// one that is still alive, and a worker waiting in Synchronize then gives up instead of waiting
// for a GUI thread that no longer pumps.
#pragma once

#include <atomic>
#include <exception>
#include <functional>

#include "vcl/Object.h"
#include "vcl/SysUtils.h"
#include "win32/Threads.h"

class EThread : public Exception {
 public:
  using Exception::Exception;
};

class TThread : public TObject {
 public:
  // A suspended thread starts at Start (or Resume).
  explicit TThread(bool createSuspended);
  // Terminates and joins the thread (from any thread but its own). OnTerminate does not run.
  ~TThread() override;

  // Starts a suspended thread; EThread "Thread already started" otherwise.
  void Start();
  void Resume() { Start(); }
  bool Suspended() const { return suspended_; }
  // Asks Execute to end; it checks Terminated.
  void Terminate() { terminated_.store(true); }
  bool Terminated() const { return terminated_.load(); }
  bool Finished() const { return finished_.load(); }
  // Waits for the end and returns ReturnValue. On the GUI thread it runs Synchronize calls
  // meanwhile and, once the thread ended, its OnTerminate.
  int WaitFor();
  DWORD ThreadID() const { return threadId_; }

  // Runs `method` on the GUI thread and waits for it; on the GUI thread it runs at once. While
  // the program shuts down it returns without running `method`. An exception of `method` is
  // raised again in the calling thread.
  void Synchronize(const std::function<void()>& method);

  bool FreeOnTerminate = false;
  TNotifyEvent OnTerminate;
  int ReturnValue = 0;
  // The exception that ended Execute, if any.
  std::exception_ptr FatalException;

  // The GUI thread: the one that loaded the library unless set otherwise (tests, programs that
  // start elsewhere).
  static DWORD MainThreadID();
  static void SetMainThreadID(DWORD threadId);
  // Runs the pending Synchronize calls and thread ends; the GUI thread's pump does it too.
  // True when it ran something. On the GUI thread only.
  static bool CheckSynchronize();
  // Ends every thread still alive: terminates them, makes pending and later Synchronize calls
  // give up, joins them, and deletes the ended FreeOnTerminate threads. Normal work resumes
  // after it. On the GUI thread only.
  static void ShutdownThreads();

 protected:
  virtual void Execute() = 0;
  // Fires OnTerminate; runs on the GUI thread.
  virtual void DoTerminate();

 private:
  struct Sync;
  void Run();
  // On the GUI thread, once the thread ended: join, OnTerminate, FreeOnTerminate.
  void Finish(bool runEvents);

  platform::UniqueHandle handle_;
  DWORD threadId_ = 0;
  std::atomic<bool> terminated_{false};
  std::atomic<bool> finished_{false};
  bool suspended_ = false;
  bool finishedOnGui_ = false;
};
