// Test hook of the decoders' input layer: byte ranges of the source that fail to read, as a bad
// sector would, or that read back damaged. Inputs copy the setting when they open.
#pragma once

#include <cstdint>

namespace brisklet::decode {

struct ReadFault {
  // Reads that reach a byte in [unreadableFrom, unreadableTo) fail with an I/O error.
  std::int64_t unreadableFrom = -1;
  std::int64_t unreadableTo = -1;
  // Bytes in [damagedFrom, damagedTo) read back inverted.
  std::int64_t damagedFrom = -1;
  std::int64_t damagedTo = -1;
};

// Applies to every input opened from now on, until cleared. Safe from any thread.
void SetReadFault(const ReadFault& fault);
void ClearReadFault();

}  // namespace brisklet::decode
