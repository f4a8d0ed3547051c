// Typed skin-INI readers and writers over TCustomIniFile.

#include "skin/data/IniValues.h"

#include "skin/data/Geometry.h"
#include "vcl/IniFiles.h"
#include "win32/Log.h"

namespace SPUtils {

namespace {
// Paired by index with kStyles: both arrays must keep the same order and length, as the loops
// below walk them together up to a fixed 4.
constexpr const char* kStyleWords[] = {"fsbold", "fsitalic", "fsunderline", "fsstrikeout"};
constexpr TFontStyle kStyles[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
}  // namespace

TRect ReadRect(const TCustomIniFile& ini, const std::string& section, const std::string& key) {
  return GetRect(ini.ReadString(section, key, "0,0,0,0"));
}

TPoint ReadPoint(const TCustomIniFile& ini, const std::string& section, const std::string& key) {
  return GetPoint(ini.ReadString(section, key, "0,0"));
}

// Only the integer 1 is true; 0, 2 and a missing key all give false.
bool ReadBoolean(const TCustomIniFile& ini, const std::string& section, const std::string& key) {
  return ini.ReadInteger(section, key, 0) == 1;
}

// Looks for each word anywhere in the text, so order and separators do not matter: "fsitalic
// fsbold" gives both styles. The match is case-sensitive, unknown words are ignored, and an empty
// text gives an empty set.
TFontStyles FontStylesFromText(const std::string& text) {
  TFontStyles styles;
  for (std::size_t i = 0; i < 4; ++i)
    if (text.find(kStyleWords[i]) != std::string::npos) styles.Include(kStyles[i]);
  return styles;
}

// Emits the words in the order of kStyles whatever order the styles were added in, for example
// "fsbold,fsunderline". An empty set gives an empty text, which FontStylesFromText turns back into
// an empty set.
std::string FontStylesText(TFontStyles value) {
  std::string text;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!value.Contains(kStyles[i])) continue;
    if (!text.empty()) text += ",";
    text += kStyleWords[i];
  }
  return text;
}

TFontStyles ReadFontStyles(const TCustomIniFile& ini, const std::string& section, const std::string& key) {
  return FontStylesFromText(ini.ReadString(section, key, ""));
}

// A missing key means centred, but a word that is present and not recognised ends up as
// taRightJustify.
TAlignment ReadAlignment(const TCustomIniFile& ini, const std::string& section, const std::string& key) {
  const std::string word = ini.ReadString(section, key, "tacenter");
  if (word == "tacenter") return taCenter;
  if (word == "taleftjustify") return taLeftJustify;
  return taRightJustify;
}

const char* AlignmentWord(TAlignment value) {
  switch (value) {
    case taCenter: return "tacenter";
    case taLeftJustify: return "taleftjustify";
    // Leaves the switch for the shared return below, so a value outside the enumeration also gets
    // a word.
    case taRightJustify: break;
  }
  return "tarightjustify";
}

namespace {
// Appends to the list without clearing it, so lines already there stay in front. A missing item
// key adds an empty string, which keeps later items at their index; a zero or negative count adds
// nothing.
void ReadList(const TCustomIniFile& ini, const std::string& section, const std::string& countKey,
              const std::function<std::string(int)>& itemKey, TStrings& strings) {
  const int count = SkinData::ReadListCount(ini, section, countKey);
  for (int i = 0; i < count; ++i) strings.Add(ini.ReadString(section, itemKey(i), ""));
}
}  // namespace

void ReadStrings(const TCustomIniFile& ini, const std::string& section, const std::string& key, TStrings& strings) {
  // With the key "hint" this reads hintlinecount, then hintline0, hintline1 and so on.
  ReadList(
      ini, section, key + "linecount", [&](int i) { return key + "line" + std::to_string(i); }, strings);
}

void ReadStrings1(const TCustomIniFile& ini, const std::string& section, const std::string& key, TStrings& strings) {
  // The item keys are bare numbers without the key as prefix, so a section has room for one such
  // list; a second would share the keys 0, 1 and onwards.
  ReadList(
      ini, section, key + "count", [](int i) { return std::to_string(i); }, strings);
}

void WriteRect(TCustomIniFile& ini, const std::string& section, const std::string& key, const TRect& value) {
  ini.WriteString(section, key, SetRect(value));
}

void WritePoint(TCustomIniFile& ini, const std::string& section, const std::string& key, const TPoint& value) {
  ini.WriteString(section, key, SetPoint(value));
}

void WriteBoolean(TCustomIniFile& ini, const std::string& section, const std::string& key, bool value) {
  ini.WriteInteger(section, key, value ? 1 : 0);
}

void WriteFontStyles(TCustomIniFile& ini, const std::string& section, const std::string& key, TFontStyles value) {
  ini.WriteString(section, key, FontStylesText(value));
}

void WriteAlignment(TCustomIniFile& ini, const std::string& section, const std::string& key, TAlignment value) {
  ini.WriteString(section, key, AlignmentWord(value));
}

void WriteStrings(TCustomIniFile& ini, const std::string& section, const std::string& key, const TStrings& strings) {
  // The count is what bounds the reading, so line keys left over from a longer list are ignored on
  // the next load.
  ini.WriteInteger(section, key + "linecount", strings.Count());
  for (int i = 0; i < strings.Count(); ++i) ini.WriteString(section, key + "line" + std::to_string(i), strings[i]);
}

void WriteStrings1(TCustomIniFile& ini, const std::string& section, const std::string& key, const TStrings& strings) {
  ini.WriteInteger(section, key + "count", strings.Count());
  for (int i = 0; i < strings.Count(); ++i) ini.WriteString(section, std::to_string(i), strings[i]);
}

}  // namespace SPUtils

namespace SkinData {

// Caps the count so that a huge number in a skin file cannot drive ReadList through as many
// additions. Only the upper end is limited: a negative count is returned as it is.
int ReadListCount(const TCustomIniFile& ini, const std::string& section, const std::string& key) {
  const int count = ini.ReadInteger(section, key, 0);
  if (count > kMaxListCount) {
    platform::Logger("skin").printf("%s: [%s] %s=%d clamped to %d", ini.FileName().c_str(), section.c_str(),
                                    key.c_str(), count, kMaxListCount);
    return kMaxListCount;
  }
  return count;
}

int ReadWord(const TCustomIniFile& ini, const std::string& section, const std::string& key, const EnumWords& words) {
  // The default is the word for words.missing, so an absent key goes through the same lookup as a
  // word from the file.
  return words.ValueOf(ini.ReadString(section, key, words.WordOf(words.missing)));
}

void WriteWord(TCustomIniFile& ini, const std::string& section, const std::string& key, const EnumWords& words,
               int value) {
  ini.WriteString(section, key, words.WordOf(value));
}

TspStretchType ReadStretchType(const TCustomIniFile& ini, const std::string& section, const std::string& key) {
  // The cast checks nothing, so the reader and the writer of a type must name the same word table.
  return TspStretchType(ReadWord(ini, section, key, kStretchTypeWords));
}
TMorphKind ReadMorphKind(const TCustomIniFile& ini, const std::string& section, const std::string& key) {
  return TMorphKind(ReadWord(ini, section, key, kMorphKindWords));
}
TspInActiveEffect ReadInActiveEffect(const TCustomIniFile& ini, const std::string& section, const std::string& key) {
  return TspInActiveEffect(ReadWord(ini, section, key, kInActiveEffectWords));
}
void WriteStretchType(TCustomIniFile& ini, const std::string& section, const std::string& key, TspStretchType value) {
  WriteWord(ini, section, key, kStretchTypeWords, value);
}
void WriteMorphKind(TCustomIniFile& ini, const std::string& section, const std::string& key, TMorphKind value) {
  WriteWord(ini, section, key, kMorphKindWords, value);
}
void WriteInActiveEffect(TCustomIniFile& ini, const std::string& section, const std::string& key,
                         TspInActiveEffect value) {
  WriteWord(ini, section, key, kInActiveEffectWords, value);
}

}  // namespace SkinData
