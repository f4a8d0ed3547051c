// Length-prefixed texts in streams, validated against the bytes that remain.

#include "skin/data/StreamStrings.h"

#include <cstdint>

namespace SPUtils {

// Stores a text as a 32-bit byte count followed by its bytes, without a terminator, and reads it
// back.
void WriteStringToStream(const std::string& text, TStream& stream) {
  stream.WriteInteger(std::int32_t(text.size()));
  if (!text.empty()) stream.WriteBuffer(text.data(), std::int64_t(text.size()));
}

void ReadStringFromStream(std::string& text, TStream& stream) {
  const std::int32_t length = stream.ReadInteger();
  // Checked before the allocation, so a corrupt count cannot demand gigabytes.
  if (length < 0 || std::int64_t(length) > stream.Size() - stream.Position())
    throw EReadError("Stream read error: a text of " + std::to_string(length) + " bytes passes the end");
  std::string bytes(std::size_t(length), '\0');
  if (length > 0) stream.ReadBuffer(bytes.data(), length);
  // Assigned last: a failed read leaves the caller's text unchanged.
  text = std::move(bytes);
}

}  // namespace SPUtils
