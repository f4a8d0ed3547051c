// For fuzz targets whose parser reads files: a private folder below the temporary folder, made on
// first use and removed at exit, into which an input is written under a fixed name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

// The folder, with its trailing "/".
const std::string& Folder();
// Writes `data` to Folder() + name, replacing what was there, and returns the path.
std::string WriteFile(std::string_view name, const std::uint8_t* data, std::size_t size);
std::string WriteFile(std::string_view name, std::string_view text);
// Removes every file of the folder (between inputs that write several files).
void ClearFolder();

// The input split at each line that holds exactly `separator` (the line end belongs to the
// separator): how the targets that read several files receive them in one input.
std::vector<std::string_view> SplitParts(std::string_view input, std::string_view separator);

}  // namespace fuzzsupport
