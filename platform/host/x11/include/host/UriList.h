// File paths out of a text/uri-list, the form in which X drag sources offer dropped files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// The local file paths of the list, percent-decoded, in order. Lines may end in CR LF or LF;
// comments (#) and URIs that name no local file (another scheme, another host) are skipped, as
// are entries whose decoding is malformed or holds a NUL.
std::vector<std::string> FilePathsFromUriList(std::string_view list);

}  // namespace platform::host
