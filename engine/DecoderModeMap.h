// The decoder-mode table: per file extension, which decoding back-ends are tried and in which
// order. Kept in DecoderMode.cfg in the data folder; one global table for the whole run.
#pragma once

#include <cstdint>
#include <map>
#include <string>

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
  std::map<std::string, TDecoderModeMapItem> entries_;
  TDecoderMode defaultMode_ = dmBuiltInFirst;
};

// Lives from program start to program end; loaded at start-up from DecoderModeFileName().
extern TDecoderModeMap GlobalDecoderModeMap;

// DecoderMode.cfg in the data folder.
std::string DecoderModeFileName();
