// Realised fonts: Win32 metrics from the face's tables, whole-pixel advances, cached glyph coverage,
// synthetic bold and italic, rotation by the escapement, fallback faces for missing characters.
#include "win32/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "FontEngine.h"
#include "FontState.h"
#include "win32/Utf8.h"

namespace platform::text {

// A FreeType face together with the design units in its em, which turn unscaled advances into
// pixels. It has no destructor of its own, so an opened face must go through engine::CloseFace
// before the struct is dropped, as ~Font does.
struct Font::Face {
  engine::OpenedFace opened;
  int unitsPerEm = 2048;
};

namespace {

constexpr LONG kDefaultCellHeight = 16;
constexpr LONG kLargestHeight = 2048;
// FaceFor opens no more faces once it holds more than this many: the main face and eight fallbacks
// make nine, and 9 > 8.
constexpr std::size_t kMostFallbackFaces = 8;
constexpr std::size_t kRecentFonts = 16;

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

LONG Round(double v) { return LONG(std::lround(v)); }

// The metrics of the drawn symbol face: a square em that is the whole cell.
engine::FaceMetrics SymbolMetrics() {
  // Ascent and descent add up to the em, so a cell height and an em height mean the same here: 20
  // and -20 both give a scale of 0.02, with 18 rows above the baseline and 2 below. Realise also
  // keeps these numbers when no face opens.
  engine::FaceMetrics m;
  m.unitsPerEm = 1000;
  m.winAscent = 900;
  m.winDescent = 100;
  m.hheaAscender = 900;
  m.hheaDescender = -100;
  m.lineGap = 0;
  m.averageWidth = 1000;
  m.maxWidth = 1000;
  m.underlinePosition = -50;
  m.underlineThickness = 50;
  m.strikeoutPosition = 300;
  m.strikeoutThickness = 50;
  return m;
}

// The key is the raw bytes of the LOGFONT. What follows the name's terminator is zeroed first, or
// two equal requests with different leftovers there would be realised as two fonts.
std::string CacheKey(const LOGFONT& font) {
  LOGFONT copy = font;
  const std::size_t length = strnlen(copy.lfFaceName, LF_FACESIZE);
  std::memset(copy.lfFaceName + length, 0, LF_FACESIZE - length);
  return std::string(reinterpret_cast<const char*>(&copy), sizeof copy);
}

}  // namespace

// Looks the request up among weak references, so the map alone keeps no font alive; callers and
// the ring of recent fonts do. A miss, or an entry whose font has died, makes a new font and
// overwrites the entry.
std::shared_ptr<const Font> Font::Get(const LOGFONT& font) {
  static std::mutex mutex;
  static auto* cache = new std::map<std::string, std::weak_ptr<const Font>>();
  // The fonts asked for last stay realised after their handles are gone: a control that makes its
  // font anew for each paint would otherwise match faces and render every glyph again each time.
  static auto* recent = new std::array<std::shared_ptr<const Font>, kRecentFonts>();
  static std::size_t nextRecent = 0;
  static unsigned generation = 0;
  const unsigned current = FontGeneration();
  const std::string key = CacheKey(font);
  // What the ring lets go is freed after the lock: closing a font's faces takes the engine's lock.
  std::shared_ptr<const Font> evicted;
  // Takes the whole ring when the generation changes. Like evicted, it is declared before the
  // locks and so is destroyed after they are released.
  std::array<std::shared_ptr<const Font>, kRecentFonts> stale;
  // The ring is filled in turn and a hit does not move a font forward: with 16 slots, the
  // seventeenth different font replaces the first. Call it with the mutex held and at most once
  // per Get, since evicted has room for one font.
  auto keep = [&](const std::shared_ptr<const Font>& used) {
    if (std::find(recent->begin(), recent->end(), used) != recent->end()) return;
    evicted = std::exchange((*recent)[nextRecent], used);
    nextRecent = (nextRecent + 1) % recent->size();
  };
  {
    std::lock_guard lock(mutex);
    // A new generation means that earlier matches may no longer hold. Fonts that callers still own
    // keep working with their old faces; they are just not handed out again.
    if (current != generation) {
      cache->clear();
      stale.swap(*recent);
      generation = current;
    }
    if (auto it = cache->find(key); it != cache->end())
      if (auto alive = it->second.lock()) {
        keep(alive);
        return alive;
      }
  }
  // Matching and reading files happens outside the lock so that other threads are not held up. Two
  // threads may therefore realise the same request at once; both fonts work, and the later one
  // stays in the map.
  std::shared_ptr<Font> made(new Font(font));
  made->Realise();
  std::lock_guard lock(mutex);
  // Sweeps out dead entries alone, so the map can grow past 512 while that many fonts are alive.
  if (cache->size() > 512)
    std::erase_if(*cache, [](const auto& entry) { return entry.second.expired(); });
  (*cache)[key] = made;
  keep(made);
  return made;
}

// Cuts the name to at most LF_FACESIZE - 1 bytes, which leaves room for a terminator even when the
// caller filled the whole array.
Font::Font(const LOGFONT& font) : logFont_(font) {
  const std::size_t length = strnlen(logFont_.lfFaceName, LF_FACESIZE - 1);
  std::memset(logFont_.lfFaceName + length, 0, LF_FACESIZE - length);
}

Font::~Font() {
  for (auto& face : faces_) engine::CloseFace(face->opened);
}

// Runs once, from Get, before another thread can see the font. That is why it may call
// AdvanceLocked without holding mutex_.
void Font::Realise() {
  match_ = MatchFont(logFont_);
  // Brings tenths of a degree into 0 to 3599, as % keeps the sign: -900 becomes 2700. Draw and
  // DrawBar rely on this when they compare with 0 to choose the upright path.
  escapement_ = int(((logFont_.lfEscapement % 3600) + 3600) % 3600);
  antialiased_ = logFont_.lfQuality != NONANTIALIASED_QUALITY;

  engine::FaceMetrics m = SymbolMetrics();
  if (!match_.symbols && !match_.file.empty()) {
    auto face = std::make_unique<Face>();
    face->opened = engine::OpenFace(match_.file, match_.faceIndex);
    if (face->opened.face) {
      m = engine::ReadFaceMetrics(face->opened.face);
      face->unitsPerEm = m.unitsPerEm;
      faces_.push_back(std::move(face));
    }
  }
  const bool haveFace = !faces_.empty();
  // Synthetic styles need an outline to alter and are skipped when the matched file already has
  // the style, which would otherwise be applied twice.
  syntheticBold_ = haveFace && logFont_.lfWeight >= FW_SEMIBOLD && !match_.fileBold;
  syntheticItalic_ = haveFace && logFont_.lfItalic && !match_.fileItalic;

  LONG height = logFont_.lfHeight == 0 ? kDefaultCellHeight : logFont_.lfHeight;
  if (height > kLargestHeight || height < -kLargestHeight) {
    engine::kLog.printf("font height %d of \"%s\" clamped to %d", int(height), match_.requestedFace.c_str(),
                        int(height > 0 ? kLargestHeight : -kLargestHeight));
    height = height > 0 ? kLargestHeight : -kLargestHeight;
  }
  const double cellUnits = std::max(1, m.winAscent + m.winDescent);
  double scale;
  LONG ascent, descent;
  // A positive height is the whole cell, a negative one the em. With an em of 2048, ascent 1854
  // and descent 434, a height of 16 gives 13 + 3 rows, while -16 gives 14 + 3 = 17 rows around a
  // 16 pixel em. In the first case descent is the remainder, so that rounding cannot change the
  // cell asked for.
  if (height > 0) {
    scale = double(height) / cellUnits;
    ascent = std::min(height, Round(m.winAscent * scale));
    descent = height - ascent;
  } else {
    scale = double(-height) / m.unitsPerEm;
    ascent = Round(m.winAscent * scale);
    descent = Round(m.winDescent * scale);
  }
  ascent = std::max<LONG>(ascent, 1);
  pixelsPerEmY_ = m.unitsPerEm * scale;
  LONG width = logFont_.lfWidth;
  if (width > kLargestHeight) width = kLargestHeight;
  // A positive lfWidth asks for an average character width and stretches x apart from y: 10 pixels
  // with an average of 904 units in a 2048 em gives about 22.7 pixels per em across. Zero or
  // negative widths keep the proportions of the face.
  const double scaleX = width > 0 ? double(width) / std::max(1, m.averageWidth) : scale;
  pixelsPerEmX_ = m.unitsPerEm * scaleX;

  TEXTMETRIC& tm = metrics_;
  tm.tmAscent = ascent;
  tm.tmDescent = descent;
  tm.tmHeight = ascent + descent;
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - Round(pixelsPerEmY_));
  // The line gap counts only as far as the Windows cell has not already used it up by being taller
  // than the hhea extent; a negative rest becomes 0.
  tm.tmExternalLeading =
      std::max<LONG>(0, Round((m.lineGap - ((m.winAscent + m.winDescent) - (m.hheaAscender - m.hheaDescender))) * scale));
  tm.tmAveCharWidth = width > 0 ? width : std::max<LONG>(1, Round(m.averageWidth * scaleX));
  // The extra pixel matches the one AdvanceLocked adds for synthetic bold. Since it is part of the
  // advance, tmOverhang stays 0.
  tm.tmMaxCharWidth = std::max<LONG>(1, Round(m.maxWidth * scaleX)) + (syntheticBold_ ? 1 : 0);
  tm.tmWeight = logFont_.lfWeight ? logFont_.lfWeight : FW_NORMAL;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 30;
  tm.tmLastChar = 255;
  tm.tmDefaultChar = 31;
  tm.tmBreakChar = 32;
  tm.tmItalic = logFont_.lfItalic ? 255 : 0;
  tm.tmUnderlined = logFont_.lfUnderline ? 255 : 0;
  tm.tmStruckOut = logFont_.lfStrikeOut ? 255 : 0;
  BYTE family = logFont_.lfPitchAndFamily & 0xF0;
  // The family asked for wins; the face decides when the request leaves it open. The pitch bits of
  // the request are masked off and taken from the face below.
  if (!family) family = match_.symbols ? FF_DECORATIVE : m.fixedPitch ? FF_MODERN : m.serif ? FF_ROMAN : FF_SWISS;
  // TMPF_FIXED_PITCH is set for variable pitch fonts, the reverse of what its name says, as Win32
  // defines it.
  tm.tmPitchAndFamily = BYTE(family | (m.fixedPitch ? 0 : TMPF_FIXED_PITCH) |
                             (match_.trueType ? (TMPF_VECTOR | TMPF_TRUETYPE) : 0));
  tm.tmCharSet = match_.symbols ? SYMBOL_CHARSET
                                : (logFont_.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : logFont_.lfCharSet);

  underlineThickness_ = std::max(1, int(Round(m.underlineThickness * scale)));
  // The face gives the middle of the line, y up; the bar needs its top edge, y down. At a scale of
  // 0.02, position -50 and thickness 50 give 1 - 0.5, rounded to row 1. The next line keeps the
  // bar inside the descent, but at least one row below the baseline even if that leaves the cell.
  const int underlineTop = int(Round(-m.underlinePosition * scale - underlineThickness_ / 2.0));
  underlinePosition_ = std::max(1, std::min(underlineTop, int(descent) - underlineThickness_));
  strikeoutThickness_ = std::max(1, int(Round(m.strikeoutThickness * scale)));
  strikeoutPosition_ = -int(Round(m.strikeoutPosition * scale));

  // At 72 dpi a point is a pixel, so the sizes are pixels in 26.6 fixed point. 64 is the floor of
  // one pixel.
  if (haveFace)
    FT_Set_Char_Size(faces_[0]->opened.face, FT_F26Dot6(std::max(64L, std::lround(pixelsPerEmX_ * 64))),
                     FT_F26Dot6(std::max(64L, std::lround(pixelsPerEmY_ * 64))), 72, 72);
  // Comes last because AdvanceLocked needs the scale, the average width and the synthetic bold
  // flag. A character the main face lacks may already open a fallback face here.
  for (char32_t c = 0x20; c < 0x7F; ++c) asciiAdvances_[c] = AdvanceLocked(c);
}

// Returns the slot of the first face that has the character, -1 when the font has no face, or slot
// 0 with glyph 0, the main face's missing glyph, when nothing has it. It may append to faces_, so
// callers hold mutex_. Fallbacks opened earlier are tried before a new one is looked for.
int Font::FaceFor(char32_t codePoint, unsigned& glyphIndex) const {
  glyphIndex = 0;
  if (faces_.empty()) return -1;
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    glyphIndex = FT_Get_Char_Index(faces_[i]->opened.face, FT_ULong(codePoint));
    if (glyphIndex) return int(i);
  }
  // Pinned fonts draw what they hold and nothing else, so that tests see one font.
  if (match_.pinned || faces_.size() > kMostFallbackFaces) return 0;
  auto fallback = engine::FaceWithCharacter(codePoint, logFont_.lfWeight, logFont_.lfItalic != 0);
  if (!fallback) return 0;
  auto face = std::make_unique<Face>();
  face->opened = engine::OpenFace(fallback->file, fallback->index);
  if (!face->opened.face) return 0;
  face->unitsPerEm = face->opened.face->units_per_EM > 0 ? face->opened.face->units_per_EM : 2048;
  // The fallback gets the same pixels per em as the main face, so that mixed text has one size.
  const double scaleY = pixelsPerEmY_, scaleX = pixelsPerEmX_;
  FT_Set_Char_Size(face->opened.face, FT_F26Dot6(std::max(64L, std::lround(scaleX * 64))),
                   FT_F26Dot6(std::max(64L, std::lround(scaleY * 64))), 72, 72);
  glyphIndex = FT_Get_Char_Index(face->opened.face, FT_ULong(codePoint));
  faces_.push_back(std::move(face));
  return glyphIndex ? int(faces_.size() - 1) : 0;
}

// Needs mutex_ held, since it fills advances_ and may open a face. The result is in unrotated
// whole pixels.
int Font::AdvanceLocked(char32_t codePoint) const {
  if (IsControl(codePoint)) return 0;
  if (auto it = advances_.find(codePoint); it != advances_.end()) return it->second;
  int advance = 0;
  if (match_.symbols) {
    advance = int(Round(pixelsPerEmX_));
  } else {
    unsigned glyph = 0;
    const int slot = FaceFor(codePoint, glyph);
    FT_Fixed units = 0;
    // Scales the unhinted design width, so hinting cannot change the layout: 1139 units of 2048 at
    // 16 pixels are 8.9, hence 9. The face's own em is used because fallbacks may differ from the
    // main face.
    if (slot >= 0 && FT_Get_Advance(faces_[std::size_t(slot)]->opened.face, glyph, FT_LOAD_NO_SCALE, &units) == 0)
      advance = int(Round(double(units) * pixelsPerEmX_ / faces_[std::size_t(slot)]->unitsPerEm));
    else if (slot < 0)
      advance = int(metrics_.tmAveCharWidth);
  }
  // Makes room for the pixel that emboldening adds. Characters of zero width stay at zero, so
  // combining marks do not push the text apart.
  if (syntheticBold_ && advance > 0) ++advance;
  advances_.emplace(codePoint, advance);
  return advance;
}

int Font::Advance(char32_t codePoint) const {
  // Read without the lock: Realise fills this table before the font is shared, and nothing here
  // writes to it later.
  if (codePoint < 0x80) return asciiAdvances_[codePoint];
  std::lock_guard lock(mutex_);
  return AdvanceLocked(codePoint);
}

int Font::Width(std::string_view text, int characterExtra) const {
  std::lock_guard lock(mutex_);
  long long width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto decoded = utf8::DecodeAt(text, i);
    width += (decoded.codePoint < 0x80 ? asciiAdvances_[decoded.codePoint] : AdvanceLocked(decoded.codePoint)) +
             characterExtra;
    i += decoded.length;
  }
  // The sum is kept in 64 bits and limited to 2^30 either way, so very long text cannot overflow
  // the int.
  return int(std::clamp<long long>(width, -(1LL << 30), 1LL << 30));
}

// Draws one glyph whose pen stands at the given fraction of a pixel; the advance stays unrotated,
// and the caller turns it. Needs mutex_ held, because the outline lives in the face's glyph slot
// until the next load.
Font::Glyph Font::RenderGlyph(char32_t codePoint, double fractionX, double fractionY, bool rotated) const {
  Glyph glyph;
  glyph.advance = AdvanceLocked(codePoint);
  if (IsControl(codePoint) || codePoint == U' ') return glyph;
  const double angle = escapement_ * M_PI / 1800;
  // A counter-clockwise turn in 16.16 fixed point with y up: an escapement of 900 gives cosine 0
  // and sine 65536.
  FT_Matrix rotation{FT_Fixed(std::lround(std::cos(angle) * 65536)), FT_Fixed(std::lround(-std::sin(angle) * 65536)),
                     FT_Fixed(std::lround(std::sin(angle) * 65536)), FT_Fixed(std::lround(std::cos(angle) * 65536))};
  // Rotation comes before the shift, or the fraction would be turned too. The vertical fraction is
  // negated because screen y runs down. RasterizeOutline returns a whole new Glyph, so the advance
  // is carried over by hand.
  auto finish = [&](FT_Outline& outline) {
    if (rotated) FT_Outline_Transform(&outline, &rotation);
    FT_Outline_Translate(&outline, FT_Pos(std::lround(fractionX * 64)), FT_Pos(std::lround(-fractionY * 64)));
    const int advance = glyph.advance;
    glyph = engine::RasterizeOutline(outline, antialiased_);
    glyph.advance = advance;
  };
  if (match_.symbols) {
    engine::PolygonOutline polygons;
    if (engine::SymbolOutline(codePoint, pixelsPerEmX_, metrics_.tmAscent, polygons)) finish(polygons.outline());
    return glyph;
  }
  unsigned index = 0;
  const int slot = FaceFor(codePoint, index);
  if (slot < 0) return glyph;
  FT_Face face = faces_[std::size_t(slot)]->opened.face;
  FT_Int32 flags = FT_LOAD_NO_BITMAP;
  // Hinting fits stems to the upright pixel grid, which means nothing once the outline is turned.
  flags |= rotated ? FT_LOAD_NO_HINTING : (antialiased_ ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_MONO);
  if (FT_Load_Glyph(face, index, flags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return glyph;
  FT_Outline& outline = face->glyph->outline;
  // 64 is one pixel across, the same pixel AdvanceLocked adds; heights stay as they are.
  if (syntheticBold_) FT_Outline_EmboldenXY(&outline, 64, 0);
  if (syntheticItalic_) {
    // Moves x by about 0.21 of y, a slant of some 12 degrees: a point 10 pixels up shifts about 2
    // to the right, and the baseline stays put.
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
    FT_Outline_Transform(&outline, &shear);
  }
  finish(outline);
  return glyph;
}

// Holds upright glyphs at whole pixels. Rotated ones depend on the pen's fraction as well, so Draw
// renders them anew.
const Font::Glyph& Font::CachedGlyph(char32_t codePoint) const {
  if (auto it = glyphs_.find(codePoint); it != glyphs_.end()) return it->second;
  return glyphs_.emplace(codePoint, RenderGlyph(codePoint, 0, 0, false)).first->second;
}

namespace {

// Adds the bearings to the pen. glyph.top is negative above the baseline: baseline 13 and top -9
// start at row 4.
void EmitGlyph(const Font::Glyph& glyph, int originX, int originY, CoverageSink& sink) {
  if (glyph.width <= 0 || glyph.height <= 0) return;
  sink.Block(originX + glyph.left, originY + glyph.top, glyph.coverage.data(), glyph.width, glyph.height, glyph.width);
}

}  // namespace

// Draws a line along the baseline whose top edge lies offset pixels below it, or above for a
// negative offset, as strikeout uses.
void Font::DrawBar(double x, double y, double length, int offset, int thickness, CoverageSink& sink) const {
  if (length <= 0) return;
  if (escapement_ == 0) {
    const int left = int(std::lround(x)), count = int(std::lround(length));
    const std::vector<std::uint8_t> full(std::size_t(std::max(count, 0)), 255);
    const int top = int(std::lround(y)) + offset;
    // The last argument is the step between rows; 0 reads the same full row for the whole
    // thickness.
    if (count > 0 && thickness > 0) sink.Block(left, top, full.data(), count, thickness, 0);
    return;
  }
  const double angle = escapement_ * M_PI / 1800;
  engine::PolygonOutline polygons;
  const auto at = [&](double u, double v) {
    // u along the baseline, v downward from it; rotated counter-clockwise, y up.
    const double c = std::cos(angle), s = std::sin(angle);
    return FT_Vector{FT_Pos(std::lround((u * c + v * s) * 64)), FT_Pos(std::lround((u * s - v * c) * 64))};
  };
  polygons.Add({at(0, offset), at(length, offset), at(length, offset + thickness), at(0, offset + thickness)});
  // floor rather than truncation keeps the fraction between 0 and 1 left of the origin too: -2.25
  // splits into -3 and 0.75.
  const double floorX = std::floor(x), floorY = std::floor(y);
  FT_Outline& outline = polygons.outline();
  FT_Outline_Translate(&outline, FT_Pos(std::lround((x - floorX) * 64)), FT_Pos(std::lround(-(y - floorY) * 64)));
  EmitGlyph(engine::RasterizeOutline(outline, antialiased_), int(floorX), int(floorY), sink);
}

void Font::Draw(std::string_view text, double x, double y, CoverageSink& sink, int characterExtra) const {
  std::lock_guard lock(mutex_);
  double length = 0;
  if (escapement_ == 0) {
    // The start is rounded once, after which the pen moves in whole pixels, so the cached glyphs
    // fit wherever the text begins.
    const int startX = int(std::lround(x)), baseline = int(std::lround(y));
    int pen = startX;
    for (std::size_t i = 0; i < text.size();) {
      const auto decoded = utf8::DecodeAt(text, i);
      i += decoded.length;
      if (IsControl(decoded.codePoint)) continue;
      const Glyph& glyph = CachedGlyph(decoded.codePoint);
      EmitGlyph(glyph, pen, baseline, sink);
      pen += glyph.advance + characterExtra;
    }
    length = pen - startX;
  } else {
    const double angle = escapement_ * M_PI / 1800, c = std::cos(angle), s = std::sin(angle);
    double penX = x, penY = y;
    for (std::size_t i = 0; i < text.size();) {
      const auto decoded = utf8::DecodeAt(text, i);
      i += decoded.length;
      if (IsControl(decoded.codePoint)) continue;
      const double floorX = std::floor(penX), floorY = std::floor(penY);
      const Glyph glyph = RenderGlyph(decoded.codePoint, penX - floorX, penY - floorY, true);
      EmitGlyph(glyph, int(floorX), int(floorY), sink);
      const double step = glyph.advance + characterExtra;
      // Screen y runs down, so a counter-clockwise turn subtracts the sine: at 900 an advance of 9
      // moves the pen 9 pixels up.
      penX += step * c;
      penY -= step * s;
      length += step;
    }
  }
  // Both bars start at the original point, not at the pen, and span the length gathered above.
  // DrawBar is used because DrawUnderline would take mutex_ again.
  if (logFont_.lfUnderline) DrawBar(x, y, length, underlinePosition_, underlineThickness_, sink);
  if (logFont_.lfStrikeOut) DrawBar(x, y, length, strikeoutPosition_, strikeoutThickness_, sink);
}

// Draws the underline whether or not the font asks for one, over a length the caller chooses.
void Font::DrawUnderline(double x, double y, double length, CoverageSink& sink) const {
  std::lock_guard lock(mutex_);
  DrawBar(x, y, length, underlinePosition_, underlineThickness_, sink);
}

}  // namespace platform::text
