// Threads and synchronisation, Win32-shaped: threads, events and mutexes are waitable handles,
// critical sections are recursive locks. Every wait of a thread that has a message queue runs
// the messages other threads send to it meanwhile, so a SendMessage never deadlocks against a
// thread that waits for the sender. Time-outs are measured on the current clock (Clock.h).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "win32/Types.h"

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED_0 = 0x80;
inline constexpr DWORD WAIT_ABANDONED = WAIT_ABANDONED_0;
inline constexpr DWORD WAIT_TIMEOUT = 0x102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;
inline constexpr DWORD CREATE_SUSPENDED = 0x4;
inline constexpr DWORD STILL_ACTIVE = 0x103;

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// Threads. The thread runs start(parameter); its handle is signalled when it has ended and
// its windows and queue are gone. CloseHandle on a running thread only drops the handle.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, std::size_t stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, DWORD* threadId);
// Starts a suspended thread; returns the previous suspend count (1), 0 when it ran already,
// or (DWORD)-1 for a handle that is not a thread.
DWORD ResumeThread(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
// Ids are small numbers given out in order and never reused in a process.
DWORD GetCurrentThreadId();

// Events and mutexes. Names are not supported: a name gives an unnamed object and one log line.
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
HANDLE CreateMutex(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, const char* name);
// Fails with ERROR_NOT_OWNER when the calling thread does not own the mutex. A mutex whose
// owner thread ends is abandoned: the next wait gets it with WAIT_ABANDONED_0 + index.
BOOL ReleaseMutex(HANDLE mutex);
BOOL CloseHandle(HANDLE object);

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds);
// Waits for the time-out; the thread still runs messages sent to it meanwhile.
void Sleep(DWORD milliseconds);

// Critical sections: recursive, owned by a thread, never abandoned. Waiting to enter one does
// not run sent messages, so hold them only around short work.
struct CRITICAL_SECTION {
  void* implementation = nullptr;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
void InitializeCriticalSection(LPCRITICAL_SECTION section);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);

namespace platform {

// The processors this process may run on (its affinity), at least one: worker threads are counted
// from it, so that a process confined to two of eight cores runs as on a two-core machine.
unsigned UsableProcessors();

// Starts a thread that runs body; otherwise as CreateThread.
HANDLE CreateThread(std::function<DWORD()> body, DWORD creationFlags = 0, DWORD* threadId = nullptr);

// Owns a handle and closes it at the end of its scope.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE release() {
    HANDLE handle = handle_;
    handle_ = nullptr;
    return handle;
  }
  void reset(HANDLE handle = nullptr);

 private:
  HANDLE handle_ = nullptr;
};

// A critical section that initialises and deletes itself.
class CriticalSection {
 public:
  CriticalSection() { InitializeCriticalSection(&section_); }
  ~CriticalSection() { DeleteCriticalSection(&section_); }
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Enter() { EnterCriticalSection(&section_); }
  bool TryEnter() { return TryEnterCriticalSection(&section_) != FALSE; }
  void Leave() { LeaveCriticalSection(&section_); }
  LPCRITICAL_SECTION native() { return &section_; }

 private:
  CRITICAL_SECTION section_;
};

// Holds a critical section for a scope, so that an early return never leaves it entered.
class CriticalSectionLock {
 public:
  explicit CriticalSectionLock(LPCRITICAL_SECTION section) : section_(section) { EnterCriticalSection(section_); }
  explicit CriticalSectionLock(CriticalSection& section) : CriticalSectionLock(section.native()) {}
  ~CriticalSectionLock() { LeaveCriticalSection(section_); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

 private:
  LPCRITICAL_SECTION section_;
};

}  // namespace platform
