// Fuzz target of the skin reader: the skin INI file with its records, and the pictures and cursors
// it names. The input is the INI text, then each further file after a line "--file--": the first
// is written as "p1", the next as "p2" and so on, so that a skin names them as its pictures.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "skin/data/SkinData.h"
#include "vcl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto parts = fuzzsupport::SplitParts(input, "--file--");
  fuzzsupport::ClearFolder();
  const std::string path = fuzzsupport::WriteFile("skin.ini", parts[0]);
  for (std::size_t i = 1; i < parts.size() && i <= 8; ++i) fuzzsupport::WriteFile("p" + std::to_string(i), parts[i]);
  try {
    TspSkinData skin(nullptr);
    skin.LoadFromFile(path);
  } catch (const Exception&) {
    // A skin that does not read is refused with an error naming what is wrong.
  }
  return 0;
}
