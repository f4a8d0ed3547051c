// GStreamer hands a buffer from one streaming thread to the next (through a queue, back to its
// pool) under GLib's locks, which are futexes the thread sanitizer cannot see. Our decoders write
// pictures and sound into buffers on one thread and the pipeline's taps read them on another, so
// the sanitizer took the order GLib keeps for a race. A scope around each of those accesses tells it
// that order; in other builds it is nothing.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define DSHOW_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define DSHOW_THREAD_SANITIZER 1
#endif
#endif

#ifdef DSHOW_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace dshow {

class BufferHandOver {
 public:
  // Defined in every build, so that a scope is never an unused variable.
  BufferHandOver() {
#ifdef DSHOW_THREAD_SANITIZER
    __tsan_acquire(&Order());
#endif
  }
  ~BufferHandOver() {
#ifdef DSHOW_THREAD_SANITIZER
    __tsan_release(&Order());
#endif
  }
  BufferHandOver(const BufferHandOver&) = delete;
  BufferHandOver& operator=(const BufferHandOver&) = delete;

 private:
#ifdef DSHOW_THREAD_SANITIZER
  // One point for every buffer: a pool buffer comes back under another address than it left with
  // once an element between makes it writable.
  static char& Order() {
    static char order;
    return order;
  }
#endif
};

}  // namespace dshow
