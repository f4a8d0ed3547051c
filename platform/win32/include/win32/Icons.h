// Icons and cursors: one object behind HICON and HCURSOR (a colour image, an AND mask and a hot
// spot), loaded from the program's own images, from .ico and .cur files, or built from bitmaps; drawn
// on device contexts through their mask; and the current cursor, which hosts show.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "win32/GdiTypes.h"
#include "win32/Pictures.h"
#include "win32/Surface.h"

inline const char* MAKEINTRESOURCE(unsigned id) { return reinterpret_cast<const char*>(std::uintptr_t(id & 0xFFFF)); }
inline bool IS_INTRESOURCE(const char* name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

inline const char* const IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline const char* const IDI_HAND = MAKEINTRESOURCE(32513);
inline const char* const IDI_QUESTION = MAKEINTRESOURCE(32514);
inline const char* const IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline const char* const IDI_ASTERISK = MAKEINTRESOURCE(32516);
inline const char* const IDI_WINLOGO = MAKEINTRESOURCE(32517);
inline const char* const IDI_WARNING = IDI_EXCLAMATION;
inline const char* const IDI_ERROR = IDI_HAND;
inline const char* const IDI_INFORMATION = IDI_ASTERISK;

inline const char* const IDC_ARROW = MAKEINTRESOURCE(32512);
inline const char* const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const char* const IDC_WAIT = MAKEINTRESOURCE(32514);
inline const char* const IDC_CROSS = MAKEINTRESOURCE(32515);
inline const char* const IDC_UPARROW = MAKEINTRESOURCE(32516);
inline const char* const IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline const char* const IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline const char* const IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline const char* const IDC_SIZENS = MAKEINTRESOURCE(32645);
inline const char* const IDC_SIZEALL = MAKEINTRESOURCE(32646);
inline const char* const IDC_NO = MAKEINTRESOURCE(32648);
inline const char* const IDC_HAND = MAKEINTRESOURCE(32649);
inline const char* const IDC_APPSTARTING = MAKEINTRESOURCE(32650);
inline const char* const IDC_HELP = MAKEINTRESOURCE(32651);

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;

inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_COPYDELETEORG = 0x0008;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_CREATEDIBSECTION = 0x2000;
inline constexpr UINT LR_COPYFROMRESOURCE = 0x4000;
inline constexpr UINT LR_SHARED = 0x8000;

inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_COMPAT = 0x0004;
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;

// The system sizes of icons and cursors (GetSystemMetrics(SM_CXICON) and friends).
inline constexpr int kIconSize = 32;
inline constexpr int kSmallIconSize = 16;
inline constexpr int kCursorSize = 32;

struct ICONINFO {
  BOOL fIcon = TRUE;
  DWORD xHotspot = 0;
  DWORD yHotspot = 0;
  HBITMAP hbmMask = nullptr;   // monochrome; 1 where the screen shows through
  HBITMAP hbmColor = nullptr;  // null for a monochrome icon, whose mask then holds both halves
};

// Standard icons and cursors (module null) or the program's own by name (any module). Shared: the
// same handle each time, and destroying it does nothing.
HICON LoadIcon(HINSTANCE instance, const char* name);
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
// A .cur (or .ico) file; null (logged) when it cannot be read.
HCURSOR LoadCursorFromFile(const char* path);
// IMAGE_BITMAP, IMAGE_ICON or IMAGE_CURSOR from the program's images or, with LR_LOADFROMFILE, a file.
// Sizes of 0 take the image's own size, or the system size with LR_DEFAULTSIZE.
HANDLE LoadImage(HINSTANCE instance, const char* name, UINT type, int width, int height, UINT flags);
// A new icon, cursor or bitmap of the given size (0: the same size). Icons and cursors loaded from a
// file or resource take the image of that size when there is one; otherwise the image is resampled.
HANDLE CopyImage(HANDLE image, UINT type, int width, int height, UINT flags);
HICON CopyIcon(HICON icon);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
HICON CreateIconIndirect(const ICONINFO* info);
// The caller deletes the two bitmaps it receives.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// `step` is ignored (no animated cursors); a flicker-free brush fills the rectangle before the icon.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFreeBrush,
                UINT flags);

// The process's current cursor (the arrow until one is set). Returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

namespace platform {

// The image behind an icon or cursor handle; null for anything else.
std::shared_ptr<const pictures::IconImage> IconImageFromHandle(HICON icon);
// An icon or cursor made from an image (the caller's own; not shared).
HICON CreateIconFromImage(const pictures::IconImage& image, bool cursor);

// An icon's or cursor's pixels as BGRA with straight alpha, the mask's transparent pixels at alpha 0
// (what hosts want for window icons, tray icons and cursors); null for anything else.
std::shared_ptr<gdi::Surface> SurfaceFromIcon(HICON icon);

// Hosts show the current cursor: the observer runs on every SetCursor, on the caller's thread.
using CursorObserver = std::function<void(HCURSOR cursor)>;
void SetCursorObserver(CursorObserver observer);

// A picture as a 32-bit device bitmap, alpha kept; null (logged) when it has no valid size.
HBITMAP CreateBitmapFromPicture(const pictures::Picture& picture);
// A bottom-up DIB section of 24 or 32 bits a pixel holding the picture (alpha kept in 32 bits), each
// byte written once; `bits` receives its pixels. Null (logged) for a picture without a valid size.
HBITMAP CreateDibSectionFromPicture(const pictures::Picture& picture, int bitsPerPixel, void** bits);
// A bottom-up DIB section of 24 or 32 bits a pixel, all white with alpha 0, each byte written once.
HBITMAP CreateWhiteDibSection(int width, int height, int bitsPerPixel, void** bits);
// The pixels of any bitmap as a picture (alpha as stored).
std::optional<pictures::Picture> PictureFromBitmap(HBITMAP bitmap);

}  // namespace platform
