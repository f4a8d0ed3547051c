// The legacy property readers and writers over the binary filer.
#include "ex/ExLegacyProperties.h"

#include <array>

#include "vcl/Filer.h"
#include "vcl/Stream.h"

namespace {

constexpr std::array<const char*, 4> kSideNames{"sdLeft", "sdTop", "sdRight", "sdBottom"};

[[noreturn]] void Invalid() { throw EReadError("Invalid property value"); }

}  // namespace

TSides ReadLegacyFrameSides(TReader& reader) {
  TSides sides;
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    const std::string name = reader.ReadString();
    bool known = false;
    for (size_t i = 0; i < kSideNames.size(); ++i) {
      if (name == kSideNames[i]) {
        sides.Include(TSide(i));
        known = true;
      }
    }
    if (!known) Invalid();
  }
  reader.ReadListEnd();
  return sides;
}

void WriteLegacyFrameSides(TWriter& writer, TSides sides) {
  writer.WriteListBegin();
  for (size_t i = 0; i < kSideNames.size(); ++i) {
    if (sides.Contains(TSide(i))) writer.WriteString(kSideNames[i]);
  }
  writer.WriteListEnd();
}

bool ReadLegacyHotSpotClosed(TReader& reader) { return reader.ReadBoolean(); }

int ReadLegacyHotSpotPosition(TReader& reader) {
  const int position = reader.ReadInteger();
  if (position < 0) Invalid();
  return position;
}
