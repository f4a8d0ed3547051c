// Threads, events, mutexes, handles and the waits on them.
#include <sched.h>

#include <algorithm>
#include <thread>

#include "KernelObjects.h"
#include "ThreadState.h"
#include "Wait.h"
#include "win32/LastError.h"
#include "win32/Log.h"
#include "win32/Threads.h"

namespace {

using namespace platform::detail;

// Provides the Win32 calls for threads, events, mutexes and waits on top of the handle table.
// Calls on a handle look up the object as a shared pointer, then read or change its state under
// the kernel lock; failures set the last error. Both wait functions and Sleep fill a WaitRequest
// and hand it to the one Wait.
const platform::Logger kThreadsLog("win32");

template <class T>
std::shared_ptr<T> FindObject(HANDLE handle, const char* caller) {
  // An unknown handle gives null, which the cast passes on, so it and a handle of another kind
  // fail alike.
  auto object = std::dynamic_pointer_cast<T>(FindHandle(handle));
  if (!object) {
    kThreadsLog.printf("%s: %p is not a handle of the right kind", caller, handle);
    SetLastError(ERROR_INVALID_HANDLE);
  }
  return object;
}

void WarnAboutName(const char* caller, const char* name) {
  // Two creations with the same name therefore give two unrelated objects. A null or empty name
  // logs nothing.
  if (name && *name) kThreadsLog.printf("%s: named objects are not supported; \"%s\" is made unnamed", caller, name);
}

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, std::size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, DWORD* threadId) {
  if (!start) {
    kThreadsLog("CreateThread: no start routine");
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return platform::CreateThread([start, parameter] { return start(parameter); }, creationFlags, threadId);
}

HANDLE platform::CreateThread(std::function<DWORD()> body, DWORD creationFlags, DWORD* threadId) {
  // The id is chosen here rather than by the new thread, so it can be handed out even for a
  // suspended one; Run adopts it later.
  const DWORD id = NewThreadId();
  auto thread = std::make_shared<ThreadObject>(id, std::move(body), (creationFlags & CREATE_SUSPENDED) != 0);
  thread->Launch(thread);
  if (threadId) *threadId = id;
  return InsertHandle(std::move(thread));
}

DWORD ResumeThread(HANDLE handle) {
  auto thread = FindObject<ThreadObject>(handle, "ResumeThread");
  // DWORD(-1) marks failure, since 0 is a valid former suspend count.
  return thread ? thread->Resume() : DWORD(-1);
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
  auto thread = FindObject<ThreadObject>(handle, "GetExitCodeThread");
  if (!thread) return FALSE;
  // Run sets the exit code and the finished flag together under this lock, so the two are read
  // consistently. A thread that itself returns STILL_ACTIVE cannot be told from a running one.
  std::lock_guard lock(KernelLock());
  *exitCode = thread->finished() ? thread->exitCode() : STILL_ACTIVE;
  return TRUE;
}

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, const char* name) {
  WarnAboutName("CreateEvent", name);
  return InsertHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE handle) {
  auto event = FindObject<EventObject>(handle, "SetEvent");
  if (!event) return FALSE;
  std::lock_guard lock(KernelLock());
  event->Set();
  return TRUE;
}

BOOL ResetEvent(HANDLE handle) {
  auto event = FindObject<EventObject>(handle, "ResetEvent");
  if (!event) return FALSE;
  std::lock_guard lock(KernelLock());
  event->Reset();
  return TRUE;
}

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL initialOwner, const char* name) {
  WarnAboutName("CreateMutex", name);
  // Owner 0 means free, which works because thread ids start at 1.
  return InsertHandle(std::make_shared<MutexObject>(initialOwner ? GetCurrentThreadId() : 0));
}

BOOL ReleaseMutex(HANDLE handle) {
  auto mutex = FindObject<MutexObject>(handle, "ReleaseMutex");
  if (!mutex) return FALSE;
  // Declared after `mutex`, so the lock is released first. If another thread closes the handle
  // meanwhile, `mutex` may be the last reference, and its destructor takes this same lock.
  std::lock_guard lock(KernelLock());
  if (!mutex->Release(GetCurrentThreadId())) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  // Drops only the table's reference. A wait in progress or a running thread holds its own, so the
  // object lives until they are done.
  if (!RemoveHandle(handle)) {
    kThreadsLog.printf("CloseHandle: %p is not an open handle", handle);
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds) {
  // Wait itself accepts a request without objects, as Sleep uses it, so an empty list has to be
  // refused here.
  if (count == 0) {
    kThreadsLog("WaitForMultipleObjects: no objects to wait for");
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  WaitRequest request;
  request.objects = objects;
  request.count = count;
  request.waitAll = waitAll != FALSE;
  request.timeoutMs = milliseconds;
  return Wait(request);
}

void Sleep(DWORD milliseconds) {
  WaitRequest request;
  request.timeoutMs = milliseconds;
  // Goes through Wait so that the installed clock measures the time, and a thread with a message
  // queue still answers sent messages while it sleeps.
  Wait(request);
  // A zero timeout is already due and Wait returns without blocking, so the processor is given up
  // explicitly.
  if (milliseconds == 0) std::this_thread::yield();
}

void platform::UniqueHandle::reset(HANDLE handle) {
  // The held handle is closed before it is overwritten; an empty one is skipped, as CloseHandle
  // would log it as an error.
  if (*this) CloseHandle(handle_);
  handle_ = handle;
}

unsigned platform::UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask counts the processors this thread may run on: a process pinned to 2 of 16
  // gets 2. The fallback may report 0 when the number is unknown, hence the floor of 1.
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return unsigned(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}
