// Fuzz target of the decoder-mode table's file (DecoderMode.cfg).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzFiles.h"
#include "engine/DecoderModeMap.h"

// Round-trips the input: it is loaded as a table file, saved under a second name and loaded again,
// and the run aborts when the count, the default mode or an item differs by index. A refused first
// load or save ends the input without complaint.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzsupport::WriteFile("DecoderMode.cfg", data, size);
  TDecoderModeMap map;
  if (!map.LoadFromFile(path)) return 0;
  // What loaded saves and loads again to the same table.
  const std::string again = fuzzsupport::Folder() + "again.cfg";
  if (!map.SaveToFile(again)) return 0;
  TDecoderModeMap reloaded;
  if (!reloaded.LoadFromFile(again) || reloaded.GetCount() != map.GetCount() ||
      reloaded.GetDefaultMode() != map.GetDefaultMode())
    std::abort();
  for (std::int32_t i = 0; i < map.GetCount(); ++i) {
    TDecoderModeMapItem item, back;
    if (!map.GetItem(i, item) || !reloaded.GetItem(i, back) || item.Extension != back.Extension ||
        item.DecoderMode != back.DecoderMode)
      std::abort();
    // The result is dropped: the lookup runs only so that a crash in it shows.
    map.GetDecoderMode(item.Extension);
  }
  return 0;
}
