// libFuzzer target for the compressed stored skin reader: an input is a whole .skn file, or, when
// it starts with 'P', an inflated payload (so that mutations reach the payload reader without
// having to keep a zlib checksum right). Every input must end in a load or a clean error.

#include <cstddef>
#include <cstdint>

#include "skin/data/CompressedStoredSkin.h"
#include "skin/data/SkinData.h"
#include "win32/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Rejected input leaves log lines; keep them off the fuzzer's output.
  static const bool quiet = [] {
    platform::SetLogSink([](std::string_view, std::string_view) {});
    return true;
  }();
  (void)quiet;
  TspSkinData skin(nullptr);
  try {
    TMemoryStream input;
    if (size > 0 && data[0] == 'P') {
      input.WriteBuffer(data + 1, std::int64_t(size - 1));
      skin.LoadStoredSkinPayload(input, "fuzz payload");
    } else {
      input.WriteBuffer(data, std::int64_t(size));
      TspCompressedStoredSkin stored(nullptr);
      stored.LoadFromCompressStream(input);
      skin.LoadCompressedStoredSkin(&stored);
    }
  } catch (const Exception&) {
    // A clean error is what malformed input must give.
  }
  return 0;
}
