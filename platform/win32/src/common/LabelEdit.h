// In-place label editing shared by the list and tree view classes: an "EDIT" child over the label
// that Return accepts, Escape cancels and losing the focus accepts.
#pragma once

#include <functional>
#include <string>

#include "win32/Windows.h"

namespace platform {

// What an owner answers WM_GETDLGCODE while it edits a label (all keys).
inline constexpr LRESULT kLabelEditKeys = 0x0004;

// Makes the edit over `rect` of `owner` with `text` all selected and gives it the focus. `end`
// hears (the edit, accepted) on Return, Escape or the focus going; it decides what happens to the
// edit (normally destroys it). Null when the edit could not be made.
HWND BeginLabelEdit(HWND owner, const RECT& rect, const std::string& text, HFONT font,
                    std::function<void(HWND edit, bool accept)> end);

// The edit's text, for the end of an edit.
std::string LabelEditText(HWND edit);

}  // namespace platform
