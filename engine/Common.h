// Helpers that the whole program shares: message boxes, the hourglass guard, the help file,
// text replacement and splitting, the documents folder and the current output folder.
#pragma once

#include <string>

#include "vcl/Strings.h"
#include "win32/CursorService.h"
#include "win32/Types.h"

// The product name, the caption of the program's message boxes.
inline constexpr const char* kProductName = "Tarnwick";

// Shows a message box through the message-box service; returns the pressed button (IDOK...).
int AppMessageBox(const std::string& text, const std::string& caption, UINT flags);

// Shows `cursor` (as a rule the hourglass) for its lifetime, then the default cursor: not the one
// shown before, so an inner guard ending restores the default while an outer one still lives.
class MyCursor {
 public:
  explicit MyCursor(TCursor cursor = crHourGlass);
  ~MyCursor();
  MyCursor(const MyCursor&) = delete;
  MyCursor& operator=(const MyCursor&) = delete;
};

// The help file beside the program: the program folder + "Tarnwick.html", opened in the browser.
std::string GetHelpFileName();

// `text` with the first occurrence of `find` (case counts) replaced; unchanged when `find` does
// not occur or is empty.
std::string ReplaceFirst(const std::string& text, const std::string& find, const std::string& replacement);

// Appends the items of `text` separated by `separator` to `list`: each item trimmed of spaces at
// both ends (inner runs of spaces kept), empty items left out.
void SplitString(const std::string& text, char separator, TStrings& list);

// The user's documents folder (XDG), created when missing, without a trailing "/"; empty when it
// cannot be told or created.
std::string GetPersonalFolder();

// Whether `path` names a regular file (after links), so that opening it cannot block: a named
// pipe or a device is no source. False with the reason in `why` otherwise.
bool IsRegularSourceFile(const std::string& path, std::string* why = nullptr);

// The folder the main window converts into; empty at start. GUI thread only.
extern std::string CurrentOutputFolder;
