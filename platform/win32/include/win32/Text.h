// Text output on device contexts: TextOut, ExtTextOut, DrawText with its layout flags, DrawTextEx,
// TabbedTextOut. Text is UTF-8 (there are no separate wide variants); lengths count bytes, -1 means
// up to the terminating zero. Glyphs are drawn in the text colour, grey-scale anti-aliased unless the
// font asks for NONANTIALIASED_QUALITY; an opaque background mode fills the text's cell first.
#pragma once

#include "win32/Fonts.h"

inline constexpr UINT DT_TOP = 0x00000000;
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
inline constexpr UINT DT_VCENTER = 0x00000004;  // with DT_SINGLELINE
inline constexpr UINT DT_BOTTOM = 0x00000008;   // with DT_SINGLELINE
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_TABSTOP = 0x00000080;  // bits 8..15 hold the tab length instead of flags
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_EXTERNALLEADING = 0x00000200;
inline constexpr UINT DT_CALCRECT = 0x00000400;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_INTERNAL = 0x00001000;
inline constexpr UINT DT_EDITCONTROL = 0x00002000;  // breaks words longer than a line; hides a cut last line
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
inline constexpr UINT DT_MODIFYSTRING = 0x00010000;  // accepted; the text is never written back
inline constexpr UINT DT_RTLREADING = 0x00020000;    // accepted; runs are laid out in logical order
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
inline constexpr UINT DT_NOFULLWIDTHCHARBREAK = 0x00080000;
inline constexpr UINT DT_HIDEPREFIX = 0x00100000;
inline constexpr UINT DT_PREFIXONLY = 0x00200000;

struct DRAWTEXTPARAMS {
  UINT cbSize = sizeof(DRAWTEXTPARAMS);
  int iTabLength = 0;  // in average character widths; 0 means 8
  int iLeftMargin = 0;
  int iRightMargin = 0;
  UINT uiLengthDrawn = 0;  // out: bytes of the text processed
};

inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

BOOL TextOut(HDC hdc, int x, int y, const char* text, int length);
// `rect` (with ETO_OPAQUE filled in the background colour, with ETO_CLIPPED clipping the text) may be
// null; `dx` gives the advance after each byte of the text (the bytes of one code point add up).
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, UINT length, const int* dx);
// The height of the text, or with DT_VCENTER or DT_BOTTOM the offset from the rectangle's top to the
// text's bottom; 0 on failure. With DT_CALCRECT the rectangle receives the text's bounds and nothing
// is drawn.
int DrawText(HDC hdc, const char* text, int length, RECT* rect, UINT format);
int DrawTextEx(HDC hdc, const char* text, int length, RECT* rect, UINT format, DRAWTEXTPARAMS* params);
// Tabs expand to the stops (relative to `tabOrigin`): none given, every 8 average character widths;
// one, every that many pixels; more, at those positions, then every 8 average widths. Returns the
// width in the low word and the height in the high word.
LONG TabbedTextOut(HDC hdc, int x, int y, const char* text, int length, int tabCount, const int* tabStops,
                   int tabOrigin);
inline LONG TabbedTextOutA(HDC hdc, int x, int y, const char* text, int length, int tabCount, const int* tabStops,
                           int tabOrigin) {
  return TabbedTextOut(hdc, x, y, text, length, tabCount, tabStops, tabOrigin);
}
DWORD GetTabbedTextExtent(HDC hdc, const char* text, int length, int tabCount, const int* tabStops);
