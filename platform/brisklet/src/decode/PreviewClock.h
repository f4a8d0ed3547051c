// The clock that paces a preview: the platform's one clock (a test's virtual clock included),
// with a wait on the preview's thread that other threads can cut short.
#pragma once

#include <cstdint>

#include "win32/Threads.h"

namespace brisklet::decode {

class PreviewClock {
 public:
  PreviewClock();  // throws when the wake-up event cannot be made

  // Milliseconds of platform::CurrentClock().
  std::int64_t NowMs() const;

  // Returns when the clock has reached the deadline or Wake was called (a wake that comes
  // before the wait is not lost). True when the deadline was reached. One thread at a time;
  // under a virtual clock that thread must not be the clock's driver, whose waits would move
  // the clock themselves.
  bool WaitUntil(std::int64_t deadlineMs);

  // Safe from any thread.
  void Wake();

 private:
  platform::UniqueHandle wake_;  // auto-reset event
};

}  // namespace brisklet::decode
