// Critical sections over a recursive mutex.
#include <mutex>

#include "win32/Log.h"
#include "win32/Threads.h"

namespace {

// Builds critical sections on a heap-allocated std::recursive_mutex kept in the section's
// implementation pointer, so a thread may enter again and must leave as many times. Initialising
// has to come before any other use, and deleting after the last.
const platform::Logger kCriticalSectionLog("win32");

std::recursive_mutex* MutexOf(LPCRITICAL_SECTION section) {
  return static_cast<std::recursive_mutex*>(section->implementation);
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
  section->implementation = new std::recursive_mutex;  // owned by the section until Delete
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD) {
  // The spin count is ignored, since std::recursive_mutex has no such setting.
  InitializeCriticalSection(section);
  return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) { MutexOf(section)->lock(); }

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) { return MutexOf(section)->try_lock() ? TRUE : FALSE; }

void LeaveCriticalSection(LPCRITICAL_SECTION section) { MutexOf(section)->unlock(); }

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
  if (!section->implementation) {
    kCriticalSectionLog("DeleteCriticalSection: the critical section was not initialised or is deleted already");
    return;
  }
  delete MutexOf(section);
  // Cleared so that a second Delete takes the logged return above instead of freeing the mutex
  // twice.
  section->implementation = nullptr;
}
