// A realised font: the face matched for a logical font, its Win32 metrics at 96 dpi, glyph advances
// and glyph coverage. The text calls of the device context and the DrawText layout use it; other
// layers reach it through FontFromHandle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "win32/Fonts.h"

namespace platform::text {

// The face chosen for a logical font.
struct FontMatch {
  std::string requestedFace;  // the logical font's face name ("Arial" when it was empty)
  std::string family;         // the family drawn ("Liberation Sans")
  std::string file;           // the font file; empty for drawn symbols or when nothing was found
  int faceIndex = 0;
  bool trueType = true;   // what the metrics report (TMPF_TRUETYPE); raster faces report false
  bool symbols = false;   // "Marlett": symbols drawn by the platform
  bool fileBold = false;  // the file is already bold or italic; otherwise they are synthesised
  bool fileItalic = false;
  bool pinned = false;  // the file is the font override: no other face fills in missing characters
};

// Resolves the logical font's face: the fixed table ("Arial", "MS Sans Serif", "Tahoma" -> Liberation
// Sans; "Verdana" -> DejaVu Sans; "Fixedsys" -> DejaVu Sans Mono; "Marlett" -> drawn symbols), else
// fontconfig; the font override, when set, supplies every file. Substitutions log once per name.
FontMatch MatchFont(const LOGFONT& font);

// Receives coverage (0..255) row by row; x and y are in the caller's pixel coordinates.
class CoverageSink {
 public:
  virtual ~CoverageSink() = default;
  virtual void Row(int x, int y, const std::uint8_t* coverage, int count) = 0;
  // `height` rows of `width` values from (x, y), each row `stride` values after the one above (0
  // repeats one row). Row by row unless the sink takes a whole glyph at once.
  virtual void Block(int x, int y, const std::uint8_t* coverage, int width, int height, std::ptrdiff_t stride) {
    for (int row = 0; row < height; ++row) Row(x, y + row, coverage + row * stride, width);
  }
};

class Font {
 public:
  // The font for a logical font; equal logical fonts share one. Never null: without any usable face
  // the font measures with its nominal metrics and draws nothing.
  static std::shared_ptr<const Font> Get(const LOGFONT& font);
  ~Font();

  const LOGFONT& logFont() const { return logFont_; }
  const FontMatch& match() const { return match_; }
  const TEXTMETRIC& metrics() const { return metrics_; }
  // Tenths of a degree, 0..3599.
  int escapement() const { return escapement_; }
  bool antialiased() const { return antialiased_; }

  // Whole-pixel advance of one code point; control characters advance 0.
  int Advance(char32_t codePoint) const;
  // Sum of the advances of the UTF-8 text, each plus `characterExtra`.
  int Width(std::string_view text, int characterExtra = 0) const;

  // Draws the text with its baseline starting at (x, y), running along the escapement, with the
  // underline and strike-out that the logical font asks for.
  void Draw(std::string_view text, double x, double y, CoverageSink& sink, int characterExtra = 0) const;
  // A line `length` pixels long at the underline position of a baseline starting at (x, y).
  void DrawUnderline(double x, double y, double length, CoverageSink& sink) const;

  // Baseline offsets (down is positive) and thicknesses in pixels.
  int underlinePosition() const { return underlinePosition_; }
  int underlineThickness() const { return underlineThickness_; }

  // One glyph's coverage, placed relative to the pen on the baseline (y down).
  struct Glyph {
    int left = 0;
    int top = 0;  // offset of the first row from the baseline; negative above it
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
    int advance = 0;
  };

 private:
  struct Face;
  explicit Font(const LOGFONT& font);
  void Realise();
  const Glyph& CachedGlyph(char32_t codePoint) const;
  Glyph RenderGlyph(char32_t codePoint, double originX, double originY, bool rotated) const;
  void DrawBar(double x, double y, double length, int offset, int thickness, CoverageSink& sink) const;
  int FaceFor(char32_t codePoint, unsigned& glyphIndex) const;
  int AdvanceLocked(char32_t codePoint) const;

  LOGFONT logFont_;
  FontMatch match_;
  TEXTMETRIC metrics_;
  int escapement_ = 0;
  bool antialiased_ = true;
  bool syntheticBold_ = false;
  bool syntheticItalic_ = false;
  double pixelsPerEmY_ = 16;
  double pixelsPerEmX_ = 16;
  int underlinePosition_ = 1;
  int underlineThickness_ = 1;
  int strikeoutPosition_ = -4;
  int strikeoutThickness_ = 1;

  // Advances of the printable ASCII characters, filled before the font is shared; read without the lock.
  int asciiAdvances_[128] = {};

  mutable std::mutex mutex_;
  mutable std::vector<std::unique_ptr<Face>> faces_;  // [0] the matched face, then fallbacks
  mutable std::unordered_map<char32_t, int> advances_;
  mutable std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace platform::text

namespace platform {
// The font behind a font handle; null for a handle that is not a font.
std::shared_ptr<const text::Font> FontFromHandle(HFONT font);
}  // namespace platform
