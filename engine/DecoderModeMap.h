// The decoder-mode table: per file extension, which decoding back-ends are tried and in which
// order. Kept in DecoderMode.cfg in the data folder; one global table for the whole run.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class TMemIniFile;

enum TDecoderMode : std::uint8_t {
  dmBuiltInFirst = 0,
  dmDirectShowFirst = 1,
  dmBuiltInOnly = 2,
  dmDirectShowOnly = 3,
};

// The options dialog's text for a mode ("Built-in Decoder -> DirectShow Decoder"); empty for
// values outside 0 to 3.
const char* DecoderModeText(TDecoderMode mode);

struct TDecoderModeMapItem {
  std::string Extension;  // with the dot, such as ".avi"
  std::string Note;
  TDecoderMode DecoderMode = dmBuiltInFirst;
};

// Extensions are stored normalised (ASCII lower case, leading "."), and every lookup normalises
// too, so ".AVI", "avi" and ".avi" are one entry before and after a reload. Entries iterate in
// ascending byte order. GUI thread only.
class TDecoderModeMap {
 public:
  TDecoderModeMap() = default;

  // Replaces the entries by the file's (the default mode stays when the file is missing); false
  // when the file does not exist or cannot be read.
  bool LoadFromFile(const std::string& path);
  // Replaces the entries and default mode by the table the program is shipped with.
  void LoadBuiltIn();
  // Writes the whole table through a temporary file and a rename; false (old file intact) when
  // that fails, with the file and the reason in `why`.
  bool SaveToFile(const std::string& path, std::string* why = nullptr) const;

  // Replaces the entry of the item's extension; false (and no change) for an extension that is
  // empty or cannot be stored in the file, or a note the file cannot hold, with the reason in `why`.
  bool SetItem(const TDecoderModeMapItem& item, std::string* why = nullptr);
  bool RemoveItem(const std::string& extension);
  TDecoderMode GetDecoderMode(const std::string& extension) const;
  std::int32_t GetCount() const { return std::int32_t(entries_.size()); }
  // The entry at `index` in iteration order; false when index < 0 or index >= GetCount().
  bool GetItem(std::int32_t index, TDecoderModeMapItem& item) const;
  void SetDefaultMode(TDecoderMode mode) { defaultMode_ = mode; }
  TDecoderMode GetDefaultMode() const { return defaultMode_; }

  // Empties the global table (no entries, default mode 0), as at program start.
  static void CreateGlobal();
  // ".avi" for "AVI", ".Avi" or " .avi "; empty for an empty extension.
  static std::string NormalizeExtension(const std::string& extension);

 private:
  // `origin` names the source in log lines.
  void Read(const TMemIniFile& ini, const std::string& origin);

  std::map<std::string, TDecoderModeMapItem> entries_;
  TDecoderMode defaultMode_ = dmBuiltInFirst;
};

// Lives from program start to program end; loaded at start-up from DecoderModeFileName().
extern TDecoderModeMap GlobalDecoderModeMap;

// DecoderMode.cfg in the data folder.
std::string DecoderModeFileName();

// What loading the table file at start-up found.
struct DecoderModeTableLoad {
  enum State { Loaded, Missing, Restored } state = Loaded;
  std::string why;       // Restored: what is wrong with the file
  std::string keptAs;    // Restored: where the damaged file was set aside; empty when it could not be
  std::string notSaved;  // Restored: why the built-in table could not be written in its place
};

// Loads `path` into `map`. A missing file leaves the default mode 0 for every extension. A damaged
// one (unreadable, or without a default mode from 0 to 3) gives the built-in table instead: the
// file is renamed to `path` + ".bad" (".bad2"... when that is taken) and the built-in table
// written in its place. Never shows anything: the caller tells the user.
DecoderModeTableLoad LoadDecoderModeTable(TDecoderModeMap& map, const std::string& path);
