// The clipboard functions over the host's clipboard (one kept in the process without a host):
// text and pictures. The host holds one of them at a time, so setting one replaces the other.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win32/GlobalMemory.h"
#include "win32/Windows.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_UNICODETEXT = 13;
// CF_UNICODETEXT is the same text as CF_TEXT: the clipboard's text is UTF-8 and serves both.
// CF_BITMAP is only answered by IsClipboardFormatAvailable; the picture's data is CF_DIB's.

inline constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

// One thread at a time has the clipboard open; the same thread may open it again. FALSE
// (ERROR_ACCESS_DENIED) while another thread has it open.
BOOL OpenClipboard(HWND owner);
// Frees what GetClipboardData handed out. FALSE (ERROR_CLIPBOARD_NOT_OPEN) when this thread has
// not opened the clipboard.
BOOL CloseClipboard();
// Empties the clipboard; it must be open.
BOOL EmptyClipboard();
// Puts `data` on the clipboard, which takes the block and frees it; the clipboard must be open.
// CF_TEXT and CF_UNICODETEXT take UTF-8 text ending at the first zero byte (or the block's end),
// CF_DIB a packed DIB (the info header, its colours or masks, the pixels). Returns `data`, or null
// when the clipboard is not open, the format is another, or the DIB does not hold together.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard's data in `format` (a zero-ended text or a packed DIB) in a block that stays the
// clipboard's until CloseClipboard; null when the clipboard is not open or holds no such data.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

namespace platform {

// A BMP file's bytes as a packed DIB and back (the file header dropped or made, the pixels moved
// up to the colours); nullopt for bytes that do not hold together.
std::optional<std::string> PackedDibFromBmpFile(std::string_view bmp);
std::optional<std::string> BmpFileFromPackedDib(std::string_view dib);

}  // namespace platform
