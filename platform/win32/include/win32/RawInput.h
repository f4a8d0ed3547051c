// The entry points through which a host delivers raw input to the window layer: pointer moves,
// presses with their times, wheel steps, keys with the text they made, focus of the host's
// windows and file drops. The window layer's host::HostEvents receiver forwards here, and a host
// may call these directly on the GUI thread. Routing (hit tests, capture, double clicks,
// activation, focus, translation into messages) happens only here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win32/Types.h"

namespace platform::input {

// The host's window under the pointer, or 0 when the host does not know (then the window layer
// searches its own top-level windows by z-order).
using HostWindow = std::uint64_t;

enum class Button { Left, Right, Middle };

void PointerMoved(HostWindow window, POINT screen, DWORD time);
void PointerButton(HostWindow window, Button button, bool down, POINT screen, DWORD time);
// One `message` (WM_MOUSEWHEEL or WM_MOUSEHWHEEL) per step; positive steps are away from the
// user, or to the right.
void PointerWheel(HostWindow window, UINT message, int steps, POINT screen, DWORD time);
// virtualKey and scanCode of the key; text is what the key produced in UTF-8 (empty for none),
// handed to TranslateMessage as one WM_CHAR per code point.
void Key(HostWindow window, UINT virtualKey, UINT scanCode, bool down, const std::string& text, DWORD time);
// The host gave or took keyboard focus from one of its windows.
void HostFocusChanged(HostWindow window, bool focused);
void FilesDropped(HostWindow window, POINT screen, const std::vector<std::string>& paths);

// The fixed US layout that the headless host types with, and that TranslateMessage falls back
// on for key messages that came without text: what a key produces (empty for none) ...
std::string UsLayoutText(UINT virtualKey, bool shift, bool control);
// ... and the key (with or without shift) that types one character; false when none does.
bool UsLayoutKey(char32_t character, UINT& virtualKey, bool& shift);

}  // namespace platform::input
