// What the program's windows share and the conversion core never reaches: the product name on
// its message boxes, the message box itself, the hourglass guard and the help file.
#pragma once

#include <string>

#include "win32/CursorService.h"
#include "win32/Types.h"

namespace tarnwick {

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

}  // namespace tarnwick
