// TCustomIniFile's typed reads and writes, TIniFile over the private-profile functions and
// TMemIniFile over an in-memory document.
#include "vcl/IniFiles.h"

#include "win32/AtomicFile.h"
#include "win32/Ini.h"
#include "win32/Log.h"
#include "win32/StoredFile.h"

namespace {

// Gives typed access to INI files in two ways: TIniFile goes to the file through the profile
// functions at each call, while TMemIniFile works on a document in memory that UpdateFile writes
// out. The typed reads and writes in TCustomIniFile go through ReadString and WriteString, which
// each kind supplies, so parsing and defaults are the same for both. A number that is absent or
// cannot be parsed gives the caller's default, while a refused write throws EIniFileException.
constexpr platform::Logger kIniFilesLog("ini");

// Called before the document is touched, so a refused write leaves it as it was. The exception
// names just the file; section and key go to the log.
void RequireStorable(const std::string& fileName, const std::string& section, const std::string& ident,
                     const std::string& value) {
  if (platform::IniDocument::IsValidSectionName(section) && platform::IniDocument::IsValidKeyName(ident) &&
      platform::IniDocument::IsValidValue(value)) {
    return;
  }
  kIniFilesLog.printf("write refused in %s: [%s] %s cannot be stored in an INI file", fileName.c_str(), section.c_str(),
              ident.c_str());
  throw EIniFileException("Unable to write to " + fileName);
}

}  // namespace

// ---- TCustomIniFile ----

std::string TCustomIniFile::CutValue(const std::string& section, const std::string& ident, std::string value) const {
  // The limit counts bytes, not characters. The stored value is left alone: only the copy handed
  // to the caller is cut.
  if (value.size() <= MaxValueLength) return value;
  // This is the first byte to be dropped. If it is the second byte of a two-byte character, the
  // cut moves back by one and the whole character goes, leaving MaxValueLength - 1 bytes.
  size_t cut = MaxValueLength;
  // Do not split a UTF-8 character: back up over continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
  kIniFilesLog.printf("%s: value of [%s] %s cut from %zu to %zu bytes", fileName_.c_str(), section.c_str(), ident.c_str(),
              value.size(), cut);
  value.resize(cut);
  return value;
}

int TCustomIniFile::ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const {
  const std::string text = ReadString(section, ident, "");
  // An absent key and one with an empty value both end here and give the default without a log
  // line; text that fails to parse is logged.
  if (text.empty()) return defaultValue;
  auto value = platform::ParseIniInteger(text);
  if (!value) {
    kIniFilesLog.printf("%s: [%s] %s=%s is not an integer; using %d", fileName_.c_str(), section.c_str(), ident.c_str(),
                text.c_str(), defaultValue);
    return defaultValue;
  }
  return *value;
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

bool TCustomIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const {
  // Goes through the integer, so 2 reads as true as well as 1, and text that is not an integer
  // gives the default.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const std::string& section, const std::string& ident, double defaultValue) const {
  const std::string text = ReadString(section, ident, "");
  if (text.empty()) return defaultValue;
  auto value = platform::ParseIniFloat(text);
  if (!value) {
    kIniFilesLog.printf("%s: [%s] %s=%s is not a number; using %s", fileName_.c_str(), section.c_str(), ident.c_str(),
                text.c_str(), platform::FormatIniFloat(defaultValue).c_str());
    return defaultValue;
  }
  return *value;
}

void TCustomIniFile::WriteFloat(const std::string& section, const std::string& ident, double value) {
  // Uses the platform's formatter, the counterpart of the parser in ReadFloat, rather than
  // std::to_string, which would keep just six decimals.
  WriteString(section, ident, platform::FormatIniFloat(value));
}

// A section counts as existing when it has at least one key; a bare header without keys does not.
bool TCustomIniFile::SectionExists(const std::string& section) const {
  TStringList keys;
  ReadSection(section, keys);
  return keys.Count() > 0;
}

// Looks for the name alone, so a key with an empty value exists here even though ReadInteger gives
// its default for it.
bool TCustomIniFile::ValueExists(const std::string& section, const std::string& ident) const {
  TStringList keys;
  ReadSection(section, keys);
  return keys.IndexOf(ident) >= 0;
}

// ---- TIniFile ----

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) const {
  auto value = platform::ReadProfileValue(fileName_, section, ident);
  // Only a stored value is cut to the length limit; the caller's default comes back whole.
  return value ? CutValue(section, ident, *value) : defaultValue;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  if (!platform::WriteProfileValue(fileName_, section, ident, value)) {
    throw EIniFileException("Unable to write to " + fileName_);
  }
}

void TIniFile::ReadSection(const std::string& section, TStrings& strings) const {
  // The update bracket lets listeners of the list see one change instead of one for each line.
  // What the list held before is dropped.
  strings.BeginUpdate();
  strings.Clear();
  for (const std::string& key : platform::ReadProfileKeyNames(fileName_, section)) strings.Add(key);
  strings.EndUpdate();
}

void TIniFile::ReadSections(TStrings& strings) const {
  strings.BeginUpdate();
  strings.Clear();
  for (const std::string& name : platform::ReadProfileSectionNames(fileName_)) strings.Add(name);
  strings.EndUpdate();
}

void TIniFile::ReadSectionValues(const std::string& section, TStrings& strings) const {
  strings.BeginUpdate();
  strings.Clear();
  for (const auto& [key, value] : platform::ReadProfileSection(fileName_, section)) {
    // Values are cut as in ReadString, so both ways of reading give the same text.
    strings.Add(key + "=" + CutValue(section, key, value));
  }
  strings.EndUpdate();
}

void TIniFile::EraseSection(const std::string& section) {
  if (!platform::DeleteProfileSection(fileName_, section)) throw EIniFileException("Unable to write to " + fileName_);
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  if (!platform::DeleteProfileKey(fileName_, section, ident)) throw EIniFileException("Unable to write to " + fileName_);
}

// ---- TMemIniFile ----

TMemIniFile::TMemIniFile(std::string fileName, TMemIniStart start) : TCustomIniFile(std::move(fileName)) {
  // With another start the document begins empty and the disk is not read; an UpdateFile then
  // replaces whatever the file held.
  if (start == TMemIniStart::LoadFile) Load();
}

void TMemIniFile::Load() {
  platform::FileRefusal error;
  // Unreadable is the one status treated as an error; after the others the object is usable with
  // what the document holds.
  if (document_.LoadFile(fileName_, &error) == platform::IniDocument::LoadStatus::Unreadable) {
    throw EIniFileException("Cannot open file \"" + fileName_ + "\": " + error.Said());
  }
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& defaultValue) const {
  auto value = document_.Value(section, ident);
  return value ? CutValue(section, ident, *value) : defaultValue;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  // Checked here because the document is written out later as a whole, far from the call that
  // supplied the text.
  RequireStorable(fileName_, section, ident, value);
  document_.SetValue(section, ident, value);
}

void TMemIniFile::ReadSection(const std::string& section, TStrings& strings) const {
  strings.BeginUpdate();
  strings.Clear();
  for (const std::string& key : document_.KeyNames(section)) strings.Add(key);
  strings.EndUpdate();
}

void TMemIniFile::ReadSections(TStrings& strings) const {
  strings.BeginUpdate();
  strings.Clear();
  for (const std::string& name : document_.SectionNames()) strings.Add(name);
  strings.EndUpdate();
}

void TMemIniFile::ReadSectionValues(const std::string& section, TStrings& strings) const {
  strings.BeginUpdate();
  strings.Clear();
  for (const auto& [key, value] : document_.Entries(section)) strings.Add(key + "=" + CutValue(section, key, value));
  strings.EndUpdate();
}

// Changes the document in memory; the file keeps the section until UpdateFile.
void TMemIniFile::EraseSection(const std::string& section) { document_.DeleteSection(section); }

void TMemIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  document_.DeleteKey(section, ident);
}

void TMemIniFile::UpdateFile() {
  // The whole document is written, not just the changes, so edits made to the file by others since
  // it was loaded are overwritten. A failure throws but keeps the document, so the call can be
  // repeated.
  if (const platform::SaveResult saved = platform::SaveFileAtomically(fileName_, document_.Serialize()); !saved) {
    throw EIniFileException("Unable to write to " + fileName_ + ": " + saved.error);
  }
}

void TMemIniFile::GetStrings(TStrings& strings) const {
  TStringList lines;
  // Splits the same text that UpdateFile would write, so the caller sees unsaved changes too.
  lines.SetText(document_.Serialize());
  strings.BeginUpdate();
  strings.Clear();
  strings.AddStrings(lines);
  strings.EndUpdate();
}

void TMemIniFile::SetStrings(const TStrings& strings) {
  std::string text;
  // Each line gets its own line end, the last one included: "[A]" and "x=1" become "[A]\nx=1\n".
  // The text goes straight to the parser, without the RequireStorable check.
  for (int i = 0; i < strings.Count(); ++i) text.append(strings.Get(i)).append("\n");
  document_.Parse(text);
}

// Points the object at another file; nothing on disk is renamed. Changes not yet saved with
// UpdateFile are dropped, and if Load throws, the new name stays with the old contents already
// gone.
void TMemIniFile::Rename(const std::string& fileName, TMemIniStart start) {
  fileName_ = fileName;
  document_.Clear();
  if (start == TMemIniStart::LoadFile) Load();
}
