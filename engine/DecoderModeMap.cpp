// Loading, saving and querying the decoder-mode table.
#include "engine/DecoderModeMap.h"

#include <filesystem>
#include <iterator>
#include <optional>
#include <system_error>

#include "engine/DamagedFiles.h"
#include "engine/ShippedData.h"
#include "vcl/IniFiles.h"
#include "vcl/Strings.h"
#include "win32/IniDocument.h"
#include "win32/Log.h"
#include "win32/AtomicFile.h"
#include "win32/Paths.h"
#include "win32/StoredFile.h"

namespace {

// Keeps a decoder mode per file extension, with a default for extensions not listed, and moves the
// table between memory and INI text. A stored file and the built-in table both go through Read, so
// the same rules apply to them, and SaveToFile writes the layout Read expects. Keys are normalised
// on the way in and on lookup. LoadDecoderModeTable checks a file before trusting it to Read; on
// damage it loads the built-in table, sets the file aside and only then writes a new one.
constexpr platform::Logger kDecoderModeMapLog("engine");
constexpr const char* kDefaultSection = "Default";
constexpr const char* kDefaultKey = "DefaultDecoderMode";
constexpr const char* kExtSection = "Ext";
constexpr const char* kNoteKey = "Note";
constexpr const char* kModeKey = "DecoderMode";

}  // namespace

TDecoderModeMap GlobalDecoderModeMap;

// The texts stand in the order of the enum's values. The mode is unsigned, so one comparison is
// enough: 3 gives the last text, 4 an empty one.
const char* DecoderModeText(TDecoderMode mode) {
  static constexpr const char* kTexts[] = {
      "Built-in Decoder -> DirectShow Decoder",
      "DirectShow Decoder -> Built-in Decoder",
      "Built-in Decoder Only",
      "DirectShow Decoder Only",
  };
  return mode < std::size(kTexts) ? kTexts[mode] : "";
}

// Applying it twice changes nothing, so a key taken from the table can be passed back in. Only the
// first character is tested for a dot: "tar.gz" becomes ".tar.gz".
std::string TDecoderModeMap::NormalizeExtension(const std::string& extension) {
  std::string normalized = platform::FoldCase(platform::TrimBlanks(extension));
  if (normalized.empty()) return normalized;
  if (normalized.front() != '.') normalized.insert(normalized.begin(), '.');
  return normalized;
}

bool TDecoderModeMap::LoadFromFile(const std::string& path) {
  // Cleared before anything can fail, so a false return leaves no entry of the earlier table
  // behind.
  entries_.clear();
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return false;
  try {
    TMemIniFile ini(path);
    Read(ini, path);
  } catch (const EIniFileException& exception) {
    return false;
  }
  return true;
}

void TDecoderModeMap::LoadBuiltIn() {
  entries_.clear();
  TMemIniFile ini("", TMemIniStart::Empty);
  TStringList lines;
  if (const char* text = ShippedFileText("DecoderMode.cfg")) lines.SetText(text);
  ini.SetStrings(lines);
  Read(ini, "the built-in decoder-mode table");
}

void TDecoderModeMap::Read(const TMemIniFile& ini, const std::string& origin) {
  defaultMode_ = TDecoderMode(std::uint8_t(ini.ReadInteger(kDefaultSection, kDefaultKey, 0)));
  TStringList extensions;
  ini.ReadSection(kExtSection, extensions);
  for (int i = 0; i < extensions.Count(); ++i) {
    // The spelling in the file is kept beside the normalised one, because the entry's own section
    // is looked up by it: "AVI" is stored under ".avi" but read from section "AVI".
    const std::string written = extensions.Get(i);
    TDecoderModeMapItem item;
    item.Extension = NormalizeExtension(written);
    // The first of two spellings wins: after "AVI", a later ".avi" is skipped with its note and
    // mode.
    if (item.Extension.empty() || entries_.count(item.Extension)) continue;
    item.Note = ini.ReadString(written, kNoteKey, "");
    item.DecoderMode = TDecoderMode(std::uint8_t(ini.ReadInteger(written, kModeKey, 0)));
    if (item.DecoderMode > dmDirectShowOnly) {
      kDecoderModeMapLog.printf("%s: decoder mode %d of %s is not 0 to 3; no back-end will be tried for it", origin.c_str(),
                                int(item.DecoderMode), item.Extension.c_str());
    }
    entries_.emplace(item.Extension, std::move(item));
  }
}

bool TDecoderModeMap::SaveToFile(const std::string& path, std::string* why) const {
  // Built as a document and saved in one piece, so that the reason of a failure reaches the user.
  platform::IniDocument document;
  document.SetValue(kDefaultSection, kDefaultKey, std::to_string(int(defaultMode_)));
  // Read finds entries through the keys of this section alone, so an extension with a section of
  // its own but no key here would not be loaded.
  for (const auto& [extension, item] : entries_) document.SetValue(kExtSection, extension, "");
  for (const auto& [extension, item] : entries_) {
    document.SetValue(extension, kNoteKey, item.Note);
    document.SetValue(extension, kModeKey, std::to_string(int(item.DecoderMode)));
  }
  const platform::SaveResult saved = platform::SaveFileAtomically(path, document.Serialize());
  if (!saved) {
    kDecoderModeMapLog.printf("the decoder-mode table was not saved to %s: %s", path.c_str(), saved.error.c_str());
    if (why) *why = "Unable to write to " + path + ": " + saved.error;
    return false;
  }
  return true;
}

bool TDecoderModeMap::SetItem(const TDecoderModeMapItem& item, std::string* why) {
  TDecoderModeMapItem stored = item;
  stored.Extension = NormalizeExtension(item.Extension);
  std::string refusal;
  // The extension becomes both a key and a section name, so it must be valid as each. Outer blanks
  // are already trimmed: " avi " passes as ".avi", while "a vi" is refused.
  if (stored.Extension.empty() || stored.Extension == ".") {
    refusal = "The extension name is empty.";
  } else if (!platform::IniDocument::IsValidKeyName(stored.Extension) ||
             !platform::IniDocument::IsValidSectionName(stored.Extension) ||
             stored.Extension.find_first_of(" \t") != std::string::npos) {
    refusal = "The extension name \"" + item.Extension + "\" cannot be stored: it may not hold blanks, \"=\", \"]\" or line breaks.";
  } else if (!platform::IniDocument::IsValidValue(stored.Note)) {
    refusal = "The note cannot be stored: it may not hold line breaks.";
  }
  if (!refusal.empty()) {
    kDecoderModeMapLog.printf("decoder mode refused for extension \"%s\": %s", item.Extension.c_str(), refusal.c_str());
    if (why) *why = refusal;
    return false;
  }
  entries_.insert_or_assign(stored.Extension, std::move(stored));
  return true;
}

bool TDecoderModeMap::RemoveItem(const std::string& extension) {
  return entries_.erase(NormalizeExtension(extension)) > 0;
}

// An empty extension gets the default mode, as neither Read nor SetItem stores an empty key.
TDecoderMode TDecoderModeMap::GetDecoderMode(const std::string& extension) const {
  auto found = entries_.find(NormalizeExtension(extension));
  return found == entries_.end() ? defaultMode_ : found->second.DecoderMode;
}

bool TDecoderModeMap::GetItem(std::int32_t index, TDecoderModeMapItem& item) const {
  if (index < 0 || index >= GetCount()) return false;
  item = std::next(entries_.begin(), index)->second;
  return true;
}

void TDecoderModeMap::CreateGlobal() { GlobalDecoderModeMap = TDecoderModeMap(); }

std::string DecoderModeFileName() { return platform::DataFolder() + "DecoderMode.cfg"; }

namespace {

// Every table this program writes names its default mode; a file without a readable one is not a
// table, whatever it holds.
std::string DamageOf(const std::string& path) {
  platform::IniDocument document;
  platform::FileRefusal error;
  if (document.LoadFile(path, &error) == platform::IniDocument::LoadStatus::Unreadable) return error.Said();
  const std::optional<std::string> mode = document.Value(kDefaultSection, kDefaultKey);
  // The number is tested at full width, before Read narrows it to a byte: 256 counts as damage
  // here, though narrowed it would pass as 0. A missing key and a non-integer text both end as no
  // number.
  const std::optional<std::int32_t> number = mode ? platform::ParseIniInteger(*mode) : std::nullopt;
  if (!number || *number < dmBuiltInFirst || *number > dmDirectShowOnly)
    return "it holds no default decoding mode";
  return {};
}

}  // namespace

DecoderModeTableLoad LoadDecoderModeTable(TDecoderModeMap& map, const std::string& path) {
  DecoderModeTableLoad load;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    map.LoadFromFile(path);
    load.state = DecoderModeTableLoad::Missing;
    return load;
  }
  load.why = DamageOf(path);
  if (load.why.empty() && map.LoadFromFile(path)) return load;
  if (load.why.empty()) load.why = "it cannot be read";
  load.state = DecoderModeTableLoad::Restored;
  kDecoderModeMapLog.printf("%s is damaged (%s): the built-in table takes its place", path.c_str(), load.why.c_str());
  // The map is filled before any file is moved, so it is usable even when the rename or the save
  // fails.
  map.LoadBuiltIn();
  // Each damaged table is kept: an earlier one set aside is not replaced.
  const KeptAside kept = KeepDamagedFile(path);
  // The damaged file is still at its path here and saving would replace it, so nothing is written;
  // the empty keptAs tells the caller.
  if (!kept) return load;
  load.keptAs = kept.keptAs;
  std::string whyNotSaved;
  if (!map.SaveToFile(path, &whyNotSaved)) load.notSaved = whyNotSaved;
  return load;
}
