// Typed readers and writers of skin INI values over any TCustomIniFile, so that every record
// spells rectangles, points, flags, font styles, alignment, enumeration words and the two forms of
// string lists the same way.
#pragma once

#include <string>

#include "skin/data/SkinTypes.h"
#include "vcl/Alignment.h"
#include "vcl/Forward.h"
#include "vcl/GraphicsObjects.h"
#include "vcl/Strings.h"
#include "vcl/Types.h"

namespace SPUtils {

// A missing key reads as "0,0,0,0" / "0,0"; a malformed value raises EConvertError.
TRect ReadRect(const TCustomIniFile& ini, const std::string& section, const std::string& key);
TPoint ReadPoint(const TCustomIniFile& ini, const std::string& section, const std::string& key);
// True only for the integer 1.
bool ReadBoolean(const TCustomIniFile& ini, const std::string& section, const std::string& key);
// Each style whose word ("fsbold", "fsitalic", "fsunderline", "fsstrikeout") occurs in the value.
TFontStyles ReadFontStyles(const TCustomIniFile& ini, const std::string& section, const std::string& key);
// "tacenter" centre, "taleftjustify" left, any other text right; a missing key centre.
TAlignment ReadAlignment(const TCustomIniFile& ini, const std::string& section, const std::string& key);
// Line form: key+"linecount", then key+"line"+N. Appends; the list is not cleared first.
void ReadStrings(const TCustomIniFile& ini, const std::string& section, const std::string& key, TStrings& strings);
// Count form: key+"count", then the bare keys "0".."count-1". Appends.
void ReadStrings1(const TCustomIniFile& ini, const std::string& section, const std::string& key, TStrings& strings);

void WriteRect(TCustomIniFile& ini, const std::string& section, const std::string& key, const TRect& value);
void WritePoint(TCustomIniFile& ini, const std::string& section, const std::string& key, const TPoint& value);
void WriteBoolean(TCustomIniFile& ini, const std::string& section, const std::string& key, bool value);
void WriteFontStyles(TCustomIniFile& ini, const std::string& section, const std::string& key, TFontStyles value);
void WriteAlignment(TCustomIniFile& ini, const std::string& section, const std::string& key, TAlignment value);
void WriteStrings(TCustomIniFile& ini, const std::string& section, const std::string& key, const TStrings& strings);
void WriteStrings1(TCustomIniFile& ini, const std::string& section, const std::string& key, const TStrings& strings);

// The font-style text as written: the set styles' words in fixed order, joined by ",".
std::string FontStylesText(TFontStyles value);
TFontStyles FontStylesFromText(const std::string& text);
const char* AlignmentWord(TAlignment value);

}  // namespace SPUtils

namespace SkinData {

// Counts of lists and record lines above this are clamped (with a log line): no skin holds more,
// and a huge count must not make a load run for hours or fill the memory with empty entries.
inline constexpr int kMaxListCount = 4096;
int ReadListCount(const TCustomIniFile& ini, const std::string& section, const std::string& key);

// An enumeration word: the missing and "other" values as the word table gives them.
int ReadWord(const TCustomIniFile& ini, const std::string& section, const std::string& key, const EnumWords& words);
void WriteWord(TCustomIniFile& ini, const std::string& section, const std::string& key, const EnumWords& words,
               int value);

TspStretchType ReadStretchType(const TCustomIniFile& ini, const std::string& section, const std::string& key);
TMorphKind ReadMorphKind(const TCustomIniFile& ini, const std::string& section, const std::string& key);
TspInActiveEffect ReadInActiveEffect(const TCustomIniFile& ini, const std::string& section, const std::string& key);
void WriteStretchType(TCustomIniFile& ini, const std::string& section, const std::string& key, TspStretchType value);
void WriteMorphKind(TCustomIniFile& ini, const std::string& section, const std::string& key, TMorphKind value);
void WriteInActiveEffect(TCustomIniFile& ini, const std::string& section, const std::string& key,
                         TspInActiveEffect value);

}  // namespace SkinData
