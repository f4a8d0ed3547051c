// Fonts as Win32 names them: logical fonts, text metrics, font creation and enumeration, measuring
// text on a device context. Faces come from fontconfig through one fixed table of the face names the
// system uses; the screen is 96 dots per inch. Text is UTF-8 throughout.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32/GdiTypes.h"

inline constexpr int LF_FACESIZE = 32;
inline constexpr int LF_FULLFACESIZE = 64;

inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_THIN = 100;
inline constexpr LONG FW_EXTRALIGHT = 200;
inline constexpr LONG FW_LIGHT = 300;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_MEDIUM = 500;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr LONG FW_EXTRABOLD = 800;
inline constexpr LONG FW_HEAVY = 900;

inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE SHIFTJIS_CHARSET = 128;
inline constexpr BYTE GB2312_CHARSET = 134;
inline constexpr BYTE CHINESEBIG5_CHARSET = 136;
inline constexpr BYTE GREEK_CHARSET = 161;
inline constexpr BYTE TURKISH_CHARSET = 162;
inline constexpr BYTE HEBREW_CHARSET = 177;
inline constexpr BYTE ARABIC_CHARSET = 178;
inline constexpr BYTE BALTIC_CHARSET = 186;
inline constexpr BYTE RUSSIAN_CHARSET = 204;
inline constexpr BYTE EASTEUROPE_CHARSET = 238;
inline constexpr BYTE OEM_CHARSET = 255;

inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE OUT_TT_PRECIS = 4;
inline constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;

inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DRAFT_QUALITY = 1;
inline constexpr BYTE PROOF_QUALITY = 2;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;  // the one quality drawn aliased
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE CLEARTYPE_QUALITY = 5;

inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;
inline constexpr BYTE FF_SCRIPT = 0x40;
inline constexpr BYTE FF_DECORATIVE = 0x50;

// TEXTMETRIC::tmPitchAndFamily bits. TMPF_FIXED_PITCH set means a variable-pitch font, as on Windows.
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01;
inline constexpr BYTE TMPF_VECTOR = 0x02;
inline constexpr BYTE TMPF_TRUETYPE = 0x04;
inline constexpr BYTE TMPF_DEVICE = 0x08;

// Font types of the enumeration.
inline constexpr DWORD RASTER_FONTTYPE = 0x0001;
inline constexpr DWORD DEVICE_FONTTYPE = 0x0002;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

inline constexpr DWORD NTM_REGULAR = 0x00000040;
inline constexpr DWORD NTM_BOLD = 0x00000020;
inline constexpr DWORD NTM_ITALIC = 0x00000001;

struct LOGFONT {
  LONG lfHeight = 0;  // > 0: cell height; < 0: character (em) height; 0: the default
  LONG lfWidth = 0;   // average character width; 0: the face's own proportions
  LONG lfEscapement = 0;   // tenths of a degree, counter-clockwise: the text's direction
  LONG lfOrientation = 0;  // stored; glyphs turn with the escapement
  LONG lfWeight = FW_DONTCARE;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = DEFAULT_CHARSET;  // stored and reported; text is always UTF-8
  BYTE lfOutPrecision = OUT_DEFAULT_PRECIS;
  BYTE lfClipPrecision = CLIP_DEFAULT_PRECIS;
  BYTE lfQuality = DEFAULT_QUALITY;
  BYTE lfPitchAndFamily = DEFAULT_PITCH;
  char lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRIC {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  LONG tmOverhang = 0;
  LONG tmDigitizedAspectX = 0;
  LONG tmDigitizedAspectY = 0;
  BYTE tmFirstChar = 0;
  BYTE tmLastChar = 0;
  BYTE tmDefaultChar = 0;
  BYTE tmBreakChar = 0;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
};

struct NEWTEXTMETRIC : TEXTMETRIC {
  DWORD ntmFlags = 0;
  UINT ntmSizeEM = 0;
  UINT ntmCellHeight = 0;
  UINT ntmAvgWidth = 0;
};

struct FONTSIGNATURE {
  DWORD fsUsb[4] = {};
  DWORD fsCsb[2] = {};
};

struct NEWTEXTMETRICEX {
  NEWTEXTMETRIC ntmTm;
  FONTSIGNATURE ntmFontSig;
};

struct ENUMLOGFONT {
  LOGFONT elfLogFont;
  char elfFullName[LF_FULLFACESIZE] = {};
  char elfStyle[LF_FACESIZE] = {};
};

struct ENUMLOGFONTEX {
  LOGFONT elfLogFont;
  char elfFullName[LF_FULLFACESIZE] = {};
  char elfStyle[LF_FACESIZE] = {};
  char elfScript[LF_FACESIZE] = {};
};

// The callback receives ENUMLOGFONTEX and NEWTEXTMETRICEX records through these first members, as
// on Windows; returning 0 stops the enumeration.
using FONTENUMPROC = int (*)(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD fontType, LPARAM data);

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, const char* faceName);
HFONT CreateFontIndirect(const LOGFONT* font);

// Families of the screen, one call per family (or, with a family name, per style of it); no printer
// fonts. The device context is only checked.
int EnumFontFamilies(HDC hdc, const char* family, FONTENUMPROC proc, LPARAM data);
inline int EnumFontFamiliesA(HDC hdc, const char* family, FONTENUMPROC proc, LPARAM data) {
  return EnumFontFamilies(hdc, family, proc, data);
}
// With an empty face name every family once per character set (DEFAULT_CHARSET: any); with a face
// name each style of it.
int EnumFontFamiliesEx(HDC hdc, const LOGFONT* font, FONTENUMPROC proc, LPARAM data, DWORD flags);

// Measuring with the device context's font. Extents are those of unrotated text; character extra
// spacing (SetTextCharacterExtra) counts.
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
int GetTextFace(HDC hdc, int count, char* name);
BOOL GetTextExtentPoint32(HDC hdc, const char* text, int length, SIZE* size);
BOOL GetTextExtentPoint(HDC hdc, const char* text, int length, SIZE* size);
// How many bytes of `text` fit in `maxExtent` (whole code points), and the extent after each byte
// (the bytes of one code point share its end).
BOOL GetTextExtentExPoint(HDC hdc, const char* text, int length, int maxExtent, int* fit, int* extents, SIZE* size);
BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, int* widths);
BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths);
int SetTextCharacterExtra(HDC hdc, int extra);
int GetTextCharacterExtra(HDC hdc);

namespace platform {

// Tests pin every face to one font file so that measurements do not depend on the fonts installed.
// An empty path goes back to fontconfig. False (and no change) when the file holds no usable font.
bool SetFontOverride(const std::string& path);
std::string FontOverride();

// One family as the enumeration reports it.
struct FontFamilyInfo {
  std::string face;
  std::string style = "Regular";
  BYTE charSet = ANSI_CHARSET;
  BYTE pitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  DWORD fontType = TRUETYPE_FONTTYPE;
  LONG height = 16;           // cell height at the nominal size
  LONG internalLeading = 0;   // of that cell
};

// The families the enumeration reports: fontconfig's scalable fonts and the fixed face names, or the
// list installed by SetFontFamilyListOverride.
std::vector<FontFamilyInfo> FontFamilies();
// Replaces fontconfig's list with a fixed one (tests); nullopt restores fontconfig.
void SetFontFamilyListOverride(std::optional<std::vector<FontFamilyInfo>> families);
// The families one device context enumerates instead of the screen's (a printer's); nullopt gives
// it the screen's list again. The owner of the context clears it before deleting the context.
void SetDeviceFontFamilyList(HDC dc, std::optional<std::vector<FontFamilyInfo>> families);

}  // namespace platform
