// Length-prefixed texts in streams: a 32-bit length, then the bytes, no terminator.
#pragma once

#include <string>

#include "vcl/Stream.h"

namespace SPUtils {

void WriteStringToStream(const std::string& text, TStream& stream);
// Raises EReadError, leaving `text` unchanged, when the length is negative or more than the bytes
// that remain.
void ReadStringFromStream(std::string& text, TStream& stream);

}  // namespace SPUtils
