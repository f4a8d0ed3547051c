// The data the program is shipped with (data/: the default profiles and the decoder-mode table),
// compiled in, so that a damaged or emptied copy can be made whole again even where the program
// folder itself is the data folder.
#pragma once

#include <span>
#include <string>

struct ShippedFile {
  const char* name;  // relative to the data folder: "DecoderMode.cfg", "Profiles/<name>.pf"
  const char* text;
};

// In name order.
std::span<const ShippedFile> ShippedFiles();
// The text of one shipped file; null for a name that is not shipped.
const char* ShippedFileText(const std::string& name);
