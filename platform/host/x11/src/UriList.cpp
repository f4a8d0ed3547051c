// Decoding text/uri-list into file paths.
#include "host/UriList.h"

#include <unistd.h>

#include <optional>

namespace platform::host {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each escape takes three characters: "%41" gives 4 * 16 + 1 = 65, 'A'. A cut-off or non-hex
// escape voids the whole path.
std::optional<std::string> PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\0') return std::nullopt;  // a path holds no NUL, raw or escaped
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    const char decoded = char(high * 16 + low);
    if (decoded == '\0') return std::nullopt;
    out.push_back(decoded);
    i += 2;
  }
  return out;
}

bool IsThisHost(std::string_view host) {
  if (host.empty() || host == "localhost") return true;
  // The spare last byte keeps the name terminated even if gethostname fills the rest.
  char name[256] = {};
  return gethostname(name, sizeof name - 1) == 0 && host == name;
}

}  // namespace

std::vector<std::string> FilePathsFromUriList(std::string_view list) {
  std::vector<std::string> paths;
  while (!list.empty()) {
    const std::size_t end = list.find('\n');
    std::string_view line = list.substr(0, end);
    // Advancing before the checks lets each `continue` below move on to the next line.
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    constexpr std::string_view kScheme = "file://";
    if (line.size() < kScheme.size() || line.substr(0, kScheme.size()) != kScheme) continue;
    line.remove_prefix(kScheme.size());
    const std::size_t slash = line.find('/');
    if (slash == std::string_view::npos || !IsThisHost(line.substr(0, slash))) continue;
    if (auto path = PercentDecode(line.substr(slash))) paths.push_back(std::move(*path));
  }
  return paths;
}

}  // namespace platform::host
