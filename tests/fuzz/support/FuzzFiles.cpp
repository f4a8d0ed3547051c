// The fuzz targets' private temporary folder.
#include "FuzzFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fuzzsupport {
namespace {

struct TempFolder {
  std::string path;
  TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tarnwick-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so the pattern must be a writable string, and it then
    // holds the real name.
    if (!mkdtemp(pattern.data())) {
      std::perror("fuzz: cannot make a temporary folder");
      std::abort();
    }
    path = pattern + "/";
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

const std::string& Folder() {
  // Built on the first call and removed at normal exit; std::abort runs no destructors, so the
  // folder outlives an aborted run.
  static TempFolder folder;
  return folder.path;
}

std::string WriteFile(std::string_view name, const std::uint8_t* data, std::size_t size) {
  const std::string path = Folder() + std::string(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  if (!out) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
  // The stream closes as the function returns, so the caller finds the bytes in the file.
  return path;
}

std::string WriteFile(std::string_view name, std::string_view text) {
  return WriteFile(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void ClearFolder() {
  std::error_code ignored;
  // Only the contents go: the folder itself must stay, as Folder() does not make it twice.
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

// The parts are views into the input, which must outlive them. There is at least one part, even
// for empty input, so callers may use parts[0].
std::vector<std::string_view> SplitParts(std::string_view input, std::string_view separator) {
  std::vector<std::string_view> parts;
  const std::string marker = "\n" + std::string(separator) + "\n";
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = input.find(marker, start);
    if (at == std::string_view::npos) break;
    parts.push_back(input.substr(start, at - start));
    // With the separator "--file--", "a\n--file--\nb" gives "a" and "b".
    start = at + marker.size();
  }
  parts.push_back(input.substr(start));
  return parts;
}

}  // namespace fuzzsupport
