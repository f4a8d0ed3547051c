// FreeType and fontconfig behind one lock: the library, font files held in memory, faces, fontconfig
// queries, and the rasteriser for outlines. FreeType requires that faces are created and destroyed
// under one lock per library; a face is then used by one font at a time.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "win32/Font.h"
#include "win32/Log.h"

namespace platform::text::engine {

inline constexpr Logger kLog("text");

// An open face and the file bytes it reads from.
struct OpenedFace {
  FT_Face face = nullptr;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

// Null face (logged) when the file cannot be read or holds no scalable face.
OpenedFace OpenFace(const std::string& path, int index);
void CloseFace(OpenedFace& face);

struct FontconfigFace {
  std::string file;
  int index = 0;
  std::string family;
  bool bold = false;
  bool italic = false;
};

// The best scalable face of `family` at the weight and slant; nullopt when fontconfig has no fonts.
std::optional<FontconfigFace> MatchFamily(const std::string& family, int weight, bool italic);
// A face that holds `codePoint`; nullopt when none does.
std::optional<FontconfigFace> FaceWithCharacter(char32_t codePoint, int weight, bool italic);

struct ListedFace {
  std::string family;
  std::string style;
  std::string file;
  int index = 0;
  bool fixedPitch = false;
  bool scalable = true;
};
// Every face fontconfig knows, in its order.
std::vector<ListedFace> ListFaces();

// The face's Windows-style vertical metrics in font units, and its average character width by the
// classic weighted lowercase formula (what metric-compatible faces agree on).
struct FaceMetrics {
  int unitsPerEm = 2048;
  int winAscent = 1854;
  int winDescent = 434;
  int lineGap = 67;
  int hheaAscender = 1854;
  int hheaDescender = -434;
  int averageWidth = 904;
  int maxWidth = 2000;
  int underlinePosition = -217;
  int underlineThickness = 150;
  int strikeoutPosition = 530;
  int strikeoutThickness = 102;
  bool fixedPitch = false;
  bool serif = false;
  // The face writes no script's letters (a symbol or picture face): text in it is unreadable.
  bool symbols = false;
};
FaceMetrics ReadFaceMetrics(FT_Face face);

// Rasterises an outline given in 26.6 pixels, y up, into a glyph whose rows run downward from `top`
// (relative to the outline's origin, y down).
Font::Glyph RasterizeOutline(FT_Outline& outline, bool antialiased);

// A polygon outline (y up, 26.6) built from point lists; every contour is made counter-clockwise so
// that overlapping shapes unite.
class PolygonOutline {
 public:
  void Add(const std::vector<FT_Vector>& contour);
  FT_Outline& outline();

 private:
  std::vector<FT_Vector> points_;
  std::vector<char> tags_;
  std::vector<short> contours_;
  FT_Outline outline_{};
};

// Marlett's symbols as polygons in a square cell `size` pixels wide whose baseline lies `ascent`
// pixels below its top; false for a character without a symbol.
bool SymbolOutline(char32_t codePoint, double size, double ascent, PolygonOutline& outline);

}  // namespace platform::text::engine
