// Helpers of the conversion core that the program shares: text replacement and splitting, the
// documents folder and the check that a source is a regular file.
#pragma once

#include <string>

#include "vcl/Strings.h"

// `text` with the first occurrence of `find` (case counts) replaced; unchanged when `find` does
// not occur or is empty.
std::string ReplaceFirst(const std::string& text, const std::string& find, const std::string& replacement);

// Appends the items of `text` separated by `separator` to `list`: each item trimmed of spaces at
// both ends (inner runs of spaces kept), empty items left out.
void SplitString(const std::string& text, char separator, TStrings& list);

// The user's documents folder (XDG), created when missing, without a trailing "/"; empty when it
// cannot be told or created.
std::string GetPersonalFolder();

// Whether `path` names a regular file (after links) that this process may read and that holds
// something, so that opening it cannot block: a named pipe or a device is no source. False with
// the reason in `why` otherwise (missing, permission denied, empty, ...).
bool IsRegularSourceFile(const std::string& path, std::string* why = nullptr);

