// Face names to font files: the fixed table of the names the system uses, fontconfig for the rest,
// and the test override that pins every face to one file.
#include <strings.h>

#include <map>
#include <set>

#include "FontEngine.h"
#include "FontState.h"
#include "win32/AsciiCase.h"

namespace platform::text {
namespace {

const FaceAlias* TableRow(const std::string& face) {
  for (const FaceAlias& row : FaceAliases())
    if (strcasecmp(row.name, face.c_str()) == 0) return &row;
  return nullptr;
}

struct MatchState {
  std::mutex mutex;
  std::map<std::string, FontMatch> cache;  // by lower-case face, weight class and slant
  std::set<std::string> logged;
  std::string overridePath;
  std::string overrideFamily;
  bool overrideBold = false;
  bool overrideItalic = false;
  unsigned generation = 0;
};

MatchState& State() {
  static auto* state = new MatchState();
  return *state;
}

std::string FaceName(const LOGFONT& font) {
  std::string face(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
  while (!face.empty() && face.back() == ' ') face.pop_back();
  while (!face.empty() && face.front() == ' ') face.erase(face.begin());
  return face.empty() ? std::string("Arial") : face;
}

void LogOnce(MatchState& state, const std::string& key, const std::string& message) {
  if (state.logged.insert(key).second) engine::kLog(message);
}

}  // namespace

std::span<const FaceAlias> FaceAliases() {
  // Raster faces of Windows report no TrueType bit; they are drawn with metric-compatible outlines.
  static const FaceAlias kTable[] = {
      {"Arial", "Liberation Sans", true},
      {"MS Sans Serif", "Liberation Sans", false},
      {"Tahoma", "Liberation Sans", true},
      {"Verdana", "DejaVu Sans", true},
      {"Fixedsys", "DejaVu Sans Mono", false},
      {"Marlett", nullptr, true},
      {"System", "Liberation Sans", false},
      {"MS Shell Dlg", "Liberation Sans", false},
      {"MS Shell Dlg 2", "Liberation Sans", true},
  };
  return kTable;
}

unsigned FontGeneration() {
  std::lock_guard lock(State().mutex);
  return State().generation;
}

FontMatch MatchFont(const LOGFONT& font) {
  MatchState& state = State();
  const std::string face = FaceName(font);
  const bool bold = font.lfWeight >= FW_SEMIBOLD;
  const bool italic = font.lfItalic != 0;
  const std::string key = FoldCase(face) + (bold ? "|b" : "|") + (italic ? "i" : "");
  std::lock_guard lock(state.mutex);
  if (auto it = state.cache.find(key); it != state.cache.end()) return it->second;

  FontMatch match;
  match.requestedFace = face;
  const FaceAlias* row = TableRow(face);
  if (row) {
    match.trueType = row->trueType;
    match.symbols = row->family == nullptr;
  }
  if (match.symbols) {
    match.family = "Marlett";
  } else if (!state.overridePath.empty()) {
    match.file = state.overridePath;
    match.family = state.overrideFamily;
    match.fileBold = state.overrideBold;
    match.fileItalic = state.overrideItalic;
    match.pinned = true;
  } else {
    const std::string wanted = row ? row->family : face;
    auto found = engine::MatchFamily(wanted, font.lfWeight, italic);
    if (!found) {
      LogOnce(state, "none", "fontconfig lists no fonts; text measures but draws nothing");
    } else {
      match.file = found->file;
      match.faceIndex = found->index;
      match.family = found->family;
      match.fileBold = found->bold;
      match.fileItalic = found->italic;
      if (strcasecmp(found->family.c_str(), wanted.c_str()) != 0)
        LogOnce(state, FoldCase(face), "font \"" + face + "\" is not installed; drawing it with \"" + found->family + "\"");
      else if (row)
        LogOnce(state, FoldCase(face), "font \"" + face + "\" is drawn with \"" + found->family + "\"");
    }
  }
  state.cache.emplace(key, match);
  return match;
}

}  // namespace platform::text

namespace platform {

bool SetFontOverride(const std::string& path) {
  auto& state = text::State();
  std::string family;
  bool bold = false, italic = false;
  if (!path.empty()) {
    text::engine::OpenedFace opened = text::engine::OpenFace(path, 0);
    if (!opened.face) {
      text::engine::kLog.printf("font override %s refused: no usable font in it", path.c_str());
      return false;
    }
    family = opened.face->family_name ? opened.face->family_name : "";
    bold = (opened.face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    italic = (opened.face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    text::engine::CloseFace(opened);
  }
  std::lock_guard lock(state.mutex);
  state.overridePath = path;
  state.overrideFamily = family;
  state.overrideBold = bold;
  state.overrideItalic = italic;
  state.cache.clear();
  ++state.generation;
  return true;
}

std::string FontOverride() {
  std::lock_guard lock(text::State().mutex);
  return text::State().overridePath;
}

}  // namespace platform
