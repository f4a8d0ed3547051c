// State shared between font matching, the font cache and the enumeration.
#pragma once

#include <span>

namespace platform::text {

// Changes whenever the font override changes; cached fonts of an older generation are dropped.
unsigned FontGeneration();

// The fixed face table: the face names the system uses and the families that draw them.
struct FaceAlias {
  const char* name;
  const char* family;  // null: drawn symbols
  bool trueType;
};
std::span<const FaceAlias> FaceAliases();

}  // namespace platform::text
