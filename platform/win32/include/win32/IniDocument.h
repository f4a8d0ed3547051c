// The one INI document model behind the private-profile functions and the class library's INI
// files: sections of ordered lines, names matched without regard to ASCII case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "win32/AsciiCase.h"

namespace platform {

class FileRefusal;

// Rules, the same for every reader and writer of INI files:
// - "[name]" opens a section; the name is the text between the brackets with blanks trimmed.
// - "key=value": the key is the text before the first "=", the value the text after it, both
//   with blanks (spaces, tabs) trimmed. Quotes are kept as they stand.
// - Lines starting with ";" are comments; they, and lines without "=", are kept on save but are
//   not keys. Blank lines are dropped. Lines before the first section are kept, never read.
// - Names match without regard to ASCII case. A repeated section is merged into the first one.
//   A repeated key keeps both lines: reads and writes use the first, listings show both.
// - Writes keep the existing order and append new keys at the end of their section and new
//   sections at the end of the file. The file is written with CR LF line ends.
class IniDocument {
 public:
  enum class LoadStatus { Loaded, NotFound, Unreadable };

  IniDocument() = default;

  // Reads a file as a stored file (StoredFile.h: a regular file of at most kStoredTextLimit
  // bytes, opened without waiting); a missing file gives an empty document and NotFound, one that
  // is refused or unreadable an empty document and Unreadable (with `error` set to the reason,
  // as StoredFile::Why gives it, when asked).
  LoadStatus LoadFile(const std::string& path, FileRefusal* error = nullptr);
  void Parse(std::string_view text);
  std::string Serialize() const;
  void Clear();

  // The first value of a key, or nothing when the section or key is absent.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // Names of all sections in file order, empty ones included.
  std::vector<std::string> SectionNames() const;
  // Key names of a section in file order, repeats included; empty for an absent section.
  std::vector<std::string> KeyNames(std::string_view section) const;
  // Key and value of every key line of a section in file order.
  std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;
  bool HasSection(std::string_view section) const;
  // True when the section exists and holds at least one key: a section without keys counts as absent.
  bool SectionHasKeys(std::string_view section) const;

  // Sets the first occurrence of the key, or appends it (and the section) when absent.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Removes every line of that key; false when there was none.
  bool DeleteKey(std::string_view section, std::string_view key);
  // Removes the section with all its lines; false when there was none.
  bool DeleteSection(std::string_view section);

  // Whether a name or value can be written without breaking the file's structure.
  static bool IsValidSectionName(std::string_view name);
  static bool IsValidKeyName(std::string_view name);
  static bool IsValidValue(std::string_view value);

 private:
  struct Line {
    std::string key;    // empty for lines that are not keys
    std::string value;  // the key's value, or the whole line for other lines
    bool isKey = false;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };

  const Section* FindSection(std::string_view name) const;
  Section* FindSection(std::string_view name);
  void Reindex();

  std::vector<Line> preamble_;
  std::vector<Section> sections_;
  std::unordered_map<std::string, size_t> index_;  // folded section name -> position in sections_
};

// Trims spaces and tabs at both ends.
std::string_view TrimBlanks(std::string_view text);

// An integer as INI files hold it: optional sign, then decimal digits or hexadecimal digits after
// "$", "0x" or "0X". Hexadecimal up to 32 bits wraps to a signed value ("$FFFFFFFF" is -1);
// anything else, or a decimal outside 32 bits, is not an integer.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

// A decimal number with "." or "," as the separator; nothing for anything else, including
// infinities and not-a-number.
std::optional<double> ParseIniFloat(std::string_view text);
// The shortest text that reads back to exactly the same value, always with ".".
std::string FormatIniFloat(double value);

}  // namespace platform
