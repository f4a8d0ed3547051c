// Fuzz target of the RealMedia encoding library's audience template reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Audiences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto audience = realsdk::standin::ParseAudienceTemplate(text, &error);
  if (audience) {
    auto copy = (*audience)->clone();
    copy->streamOfType("video");
  }
  return 0;
}
