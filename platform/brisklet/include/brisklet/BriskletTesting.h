// Injection points for tests: source bytes that fail to read or read back damaged.
#pragma once

#include <cstdint>

#include "brisklet/Brisklet.h"

namespace brisklet::testing {

// Byte ranges of the source that fail to read, as a bad sector would, or that read back damaged.
struct ReadFault {
  // Reads that reach a byte in [unreadableFrom, unreadableTo) fail with an I/O error.
  std::int64_t unreadableFrom = -1;
  std::int64_t unreadableTo = -1;
  // Bytes in [damagedFrom, damagedTo) read back inverted.
  std::int64_t damagedFrom = -1;
  std::int64_t damagedTo = -1;
};

// Applies to every input opened from now on, until cleared; inputs copy the setting when they
// open. Safe from any thread.
BRISKLET_EXPORT void SetReadFault(const ReadFault& fault);
BRISKLET_EXPORT void ClearReadFault();

}  // namespace brisklet::testing
