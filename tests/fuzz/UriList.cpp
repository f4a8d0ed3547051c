// Fuzz target of the text/uri-list reader behind file drops.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/UriList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view list(reinterpret_cast<const char*>(data), size);
  // Every path is a local absolute one without NUL.
  for (const auto& path : platform::host::FilePathsFromUriList(list))
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) std::abort();
  return 0;
}
