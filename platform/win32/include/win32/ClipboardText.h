// The clipboard's text (UTF-8) over the host's clipboard; without a host it stays in the
// process, so copy and paste still meet.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The text on the clipboard, or nullopt when it holds none.
std::optional<std::string> ClipboardText();
void SetClipboardText(const std::string& text);
// Empties the clipboard.
void ClearClipboardText();

}  // namespace platform
