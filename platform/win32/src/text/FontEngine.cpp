// FreeType library and face lifetime, font files in memory, fontconfig queries and outline rendering.
#include "FontEngine.h"

#include <fontconfig/fontconfig.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "win32/Pictures.h"

namespace platform::text::engine {
namespace {

// Guards the FreeType library, the file cache, fontconfig and the table of known fallbacks. It is
// not recursive: functions ending in Locked expect it held, while OpenFace, CloseFace and
// RasterizeOutline take it themselves.
std::mutex& EngineMutex() {
  static std::mutex mutex;
  return mutex;
}

// Never destroyed: fonts may be released while the process exits.
FT_Library LibraryLocked() {
  // Started on first use. A failure is remembered as null, so it is logged once and not tried
  // again.
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) {
      kLog("FreeType could not start; text draws nothing");
      return static_cast<FT_Library>(nullptr);
    }
    return made;
  }();
  return library;
}

// Font files by path, shared by the faces opened from them. Once read, a file stays in memory even
// after its last face is closed.
std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>>& FileCache() {
  static auto* cache = new std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>>();
  return *cache;
}

bool FontconfigReadyLocked() {
  static const bool ready = [] {
#if defined(__SANITIZE_ADDRESS__)
    // fontconfig 2.14 loses a few bytes while it parses its configuration files; the leak checker
    // ignores what this one call allocates, so that it still watches everything else.
    __lsan_disable();
#endif
    const bool loaded = FcInit() == FcTrue;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    return loaded;
  }();
  return ready;
}

// Needs a file name; the rest falls back to index 0, an empty family, regular weight and upright.
// The strings belong to the pattern and are copied, so the result outlives it.
std::optional<FontconfigFace> FromPattern(FcPattern* pattern) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  FontconfigFace face;
  face.file = reinterpret_cast<const char*>(file);
  int index = 0;
  if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
  FcChar8* family = nullptr;
  if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch && family)
    face.family = reinterpret_cast<const char*>(family);
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
  face.bold = weight >= FC_WEIGHT_DEMIBOLD;
  // Oblique counts as italic, so no second slant is laid over it.
  face.italic = slant != FC_SLANT_ROMAN;
  return face;
}

// Adds the style to the caller's pattern and asks for the nearest font; the caller still owns the
// pattern and holds the engine mutex.
std::optional<FontconfigFace> MatchLocked(FcPattern* pattern, int weight, bool italic) {
  // Win32 weights use the OpenType scale, fontconfig its own: 700 becomes 200. Zero or less means
  // no wish and counts as normal.
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : FW_NORMAL));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions must come before FcFontMatch, which expects a pattern already filled in by
  // the configuration and the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* matched = FcFontMatch(nullptr, pattern, &result);
  std::optional<FontconfigFace> face;
  if (matched) {
    face = FromPattern(matched);
    FcPatternDestroy(matched);
  }
  return face;
}

}  // namespace

// Returns an OpenedFace with a null face on any failure. Reading under the lock means that two
// threads cannot load the same file twice.
OpenedFace OpenFace(const std::string& path, int index) {
  std::lock_guard lock(EngineMutex());
  OpenedFace opened;
  FT_Library library = LibraryLocked();
  if (!library) return opened;
  // The lookup inserts an empty entry. If the read fails it is erased, which leaves the reference
  // dangling, so the function returns at once; a later call tries the file again.
  auto& cached = FileCache()[path];
  if (!cached) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    FileRefusal why;
    if (!pictures::ReadWholeFile(path, *bytes, why)) {
      FileCache().erase(path);
      return opened;
    }
    cached = std::move(bytes);
  }
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, cached->data(), FT_Long(cached->size()), index, &face) != 0) {
    kLog.printf("%s holds no font that FreeType reads", path.c_str());
    return opened;
  }
  // Text is drawn from outlines, so a face with bitmaps alone is closed again and refused.
  if (!FT_IS_SCALABLE(face)) {
    kLog.printf("%s holds no scalable font", path.c_str());
    FT_Done_Face(face);
    return opened;
  }
  opened.face = face;
  // FreeType reads from this memory for as long as the face lives and makes no copy, so the face
  // must share ownership of the bytes.
  opened.bytes = cached;
  return opened;
}

// Harmless on a face that is empty or already closed. The face goes before its bytes, since
// FreeType may still read them while closing. The caller must not hold the engine mutex.
void CloseFace(OpenedFace& face) {
  if (!face.face) return;
  std::lock_guard lock(EngineMutex());
  FT_Done_Face(face.face);
  face.face = nullptr;
  face.bytes.reset();
}

// Gives the nearest font, which may be of another family; compare the family in the result when
// the exact one matters.
std::optional<FontconfigFace> MatchFamily(const std::string& family, int weight, bool italic) {
  std::lock_guard lock(EngineMutex());
  if (!FontconfigReadyLocked()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  auto face = MatchLocked(pattern, weight, italic);
  FcPatternDestroy(pattern);
  return face;
}

// Finds a face that really holds the character and remembers the answer, misses included, so that
// a character no font has is searched for once. The lock is let go in the middle because OpenFace
// and CloseFace take it themselves.
std::optional<FontconfigFace> FaceWithCharacter(char32_t codePoint, int weight, bool italic) {
  static auto* known = new std::map<char32_t, std::optional<FontconfigFace>>();
  std::optional<FontconfigFace> face;
  {
    std::lock_guard lock(EngineMutex());
    if (auto it = known->find(codePoint); it != known->end()) return it->second;
    if (!FontconfigReadyLocked()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* set = FcCharSetCreate();
    FcCharSetAddChar(set, FcChar32(codePoint));
    FcPatternAddCharSet(pattern, FC_CHARSET, set);
    // The pattern keeps its own reference to the set, so this one can go at once.
    FcCharSetDestroy(set);
    face = MatchLocked(pattern, weight, italic);
    FcPatternDestroy(pattern);
  }
  if (face) {
    // fontconfig answers with its best face even when none has the character; check.
    OpenedFace opened = OpenFace(face->file, face->index);
    const bool has = opened.face && FT_Get_Char_Index(opened.face, FT_ULong(codePoint)) != 0;
    CloseFace(opened);
    if (!has) face.reset();
  }
  std::lock_guard lock(EngineMutex());
  (*known)[codePoint] = face;
  return face;
}

// An empty pattern matches all fonts, and the object set names the properties to bring back.
// Entries without a family are left out; a missing style or file stays empty.
std::vector<ListedFace> ListFaces() {
  std::lock_guard lock(EngineMutex());
  std::vector<ListedFace> faces;
  if (!FontconfigReadyLocked()) return faces;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_SPACING, FC_SCALABLE, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* font = set->fonts[i];
      ListedFace face;
      FcChar8* text = nullptr;
      if (FcPatternGetString(font, FC_FAMILY, 0, &text) != FcResultMatch || !text) continue;
      face.family = reinterpret_cast<const char*>(text);
      if (FcPatternGetString(font, FC_STYLE, 0, &text) == FcResultMatch && text)
        face.style = reinterpret_cast<const char*>(text);
      if (FcPatternGetString(font, FC_FILE, 0, &text) == FcResultMatch && text)
        face.file = reinterpret_cast<const char*>(text);
      FcPatternGetInteger(font, FC_INDEX, 0, &face.index);
      int spacing = FC_PROPORTIONAL;
      FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
      // Takes in character cell fonts, whose value is above FC_MONO, but not dual width ones,
      // which lie below it.
      face.fixedPitch = spacing >= FC_MONO;
      FcBool scalable = FcTrue;
      FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
      face.scalable = scalable == FcTrue;
      faces.push_back(std::move(face));
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return faces;
}

// Starts from FreeType's general fields, which any scalable face has, then lets the OS/2 and hhea
// tables replace them where present. Distances are in design units. It also leaves the Unicode
// character map selected when there is one.
FaceMetrics ReadFaceMetrics(FT_Face face) {
  FaceMetrics m;
  m.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  m.hheaAscender = face->ascender;
  m.hheaDescender = face->descender;
  // FreeType's height includes the gap: 2355 with ascender 1854 and descender -434 leaves 67.
  m.lineGap = std::max(0, face->height - (face->ascender - face->descender));
  m.winAscent = face->ascender;
  // The descender is negative below the baseline, while winDescent counts downward as a positive
  // number.
  m.winDescent = -face->descender;
  m.underlinePosition = face->underline_position;
  m.underlineThickness = std::max<int>(face->underline_thickness, 1);
  m.strikeoutPosition = m.winAscent * 2 / 7;
  m.strikeoutThickness = m.underlineThickness;
  m.maxWidth = int(face->bbox.xMax - face->bbox.xMin);
  m.fixedPitch = FT_IS_FIXED_WIDTH(face);
  const std::string style = face->family_name ? face->family_name : "";
  // A guess from the family name, whatever the variable is called. A name with both words, as in
  // "Sans Serif", counts as sans.
  m.serif = style.find("Serif") != std::string::npos && style.find("Sans") == std::string::npos;
  // FreeType marks a missing OS/2 table with version 0xFFFF.
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
    // Tables with both values at zero would give a cell of no height, so the general fields stay
    // in that case.
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      m.winAscent = os2->usWinAscent;
      m.winDescent = os2->usWinDescent;
    }
    if (os2->yStrikeoutSize > 0) {
      m.strikeoutPosition = os2->yStrikeoutPosition;
      m.strikeoutThickness = os2->yStrikeoutSize;
    }
  }
  if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
    m.hheaAscender = hhea->Ascender;
    m.hheaDescender = hhea->Descender;
    m.lineGap = hhea->Line_Gap;
  }
  // The weighted lowercase average (weights per thousand of a..z, then the space).
  static const int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20,
                                   56, 56, 17, 4,  49, 56, 71,  31, 10, 18, 3, 18, 2, 166};
  long long sum = 0;
  bool complete = true;
  for (int i = 0; i < 27 && complete; ++i) {
    const FT_ULong c = i < 26 ? FT_ULong('a' + i) : FT_ULong(' ');
    const FT_UInt glyph = FT_Get_Char_Index(face, c);
    FT_Fixed advance = 0;
    // One missing glyph would skew the average, so the loop ends and the partial sum is not used.
    if (glyph == 0 || FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) complete = false;
    sum += (long long)advance * kWeights[i];
  }
  if (complete) {
    // The weights add up to 1000, and the 500 rounds to the nearest unit: 27 advances of 600 give
    // 600500 / 1000 = 600.
    m.averageWidth = int((sum + 500) / 1000);
  } else if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->xAvgCharWidth > 0) {
    m.averageWidth = os2->xAvgCharWidth;
  } else {
    m.averageWidth = face->max_advance_width / 2;
  }
  // A face writes letters when a letter of a common script maps through Unicode (Latin, Cyrillic,
  // Hebrew, Arabic, Devanagari, Thai, kana, Han, Hangul) and, where the glyphs are named, "A" is
  // the glyph "A": a symbol face may map the Latin letters to its pictures or its Greek. Its
  // character ranges may also say so.
  static const FT_ULong kLetters[] = {'A', 'a', 0x410, 0x5D0, 0x627, 0x905, 0xE01, 0x3042, 0x4E00, 0xAC00};
  const bool unicode = FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
  const bool letters = unicode && std::any_of(std::begin(kLetters), std::end(kLetters),
                                              [&](FT_ULong c) { return FT_Get_Char_Index(face, c) != 0; });
  bool latinPictures = false;
  if (const FT_UInt a = unicode ? FT_Get_Char_Index(face, 'A') : 0; a != 0 && FT_HAS_GLYPH_NAMES(face)) {
    char name[64] = "";
    if (FT_Get_Glyph_Name(face, a, name, sizeof name) == 0 && name[0]) {
      const std::string glyph = name;
      // "A", "uni0041" and variants such as "A.alt" are the real letter; "Alpha" or the name of a
      // picture is not.
      latinPictures = glyph != "A" && glyph != "uni0041" && glyph.rfind("A.", 0) != 0;
    }
  }
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // Bit 31 of the first code page field is the OS/2 table's mark for a symbol character set.
  const bool symbolRange = os2 && os2->version != 0xFFFF && (os2->ulCodePageRange1 & (1ul << 31)) != 0;
  m.symbols = !letters || latinPictures || symbolRange;
  return m;
}

// Turns an outline in 26.6 units, y up, into one coverage byte per pixel with the top row first.
// left and top place the block relative to the pen, and advance is left to the caller. Failure
// gives an empty glyph, which EmitGlyph skips.
Font::Glyph RasterizeOutline(FT_Outline& outline, bool antialiased) {
  Font::Glyph glyph;
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  // The box grows outward to whole pixels: yMin -130 and yMax 600 give -3 and 10, so 13 rows with
  // top at -10. The shift rounds down for negative values too.
  const FT_Pos left = box.xMin >> 6, bottom = box.yMin >> 6;
  const FT_Pos right = (box.xMax + 63) >> 6, top = (box.yMax + 63) >> 6;
  // An empty outline, such as that of a blank character, ends here, as does one over 4096 pixels
  // on a side, before a buffer is allocated for it.
  if (right <= left || top <= bottom || right - left > 4096 || top - bottom > 4096) return glyph;
  glyph.left = int(left);
  glyph.top = -int(top);
  glyph.width = int(right - left);
  glyph.height = int(top - bottom);
  // Without antialiasing a pixel is one bit and rows fill whole bytes: 13 pixels take 2.
  const int pitch = antialiased ? glyph.width : (glyph.width + 7) / 8;
  std::vector<std::uint8_t> buffer(std::size_t(pitch) * std::size_t(glyph.height), 0);
  FT_Bitmap bitmap;
  std::memset(&bitmap, 0, sizeof bitmap);
  bitmap.rows = unsigned(glyph.height);
  bitmap.width = unsigned(glyph.width);
  // A positive pitch tells FreeType that the buffer starts with the top row.
  bitmap.pitch = pitch;
  bitmap.buffer = buffer.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = antialiased ? FT_PIXEL_MODE_GRAY : FT_PIXEL_MODE_MONO;
  // Moves the box's corner to the origin, where the bitmap begins. The shift is whole pixels, so
  // the coverage does not change, and it is undone below to give the caller back the outline in
  // place.
  FT_Outline_Translate(&outline, -left * 64, -bottom * 64);
  // Starts as a failure, so that a library that did not start also ends in the empty glyph.
  FT_Error error = 1;
  {
    // The rasteriser's working memory belongs to the library that all fonts share; a font's own
    // mutex would not protect it.
    std::lock_guard lock(EngineMutex());
    if (FT_Library library = LibraryLocked()) error = FT_Outline_Get_Bitmap(library, &outline, &bitmap);
  }
  FT_Outline_Translate(&outline, left * 64, bottom * 64);
  if (error != 0) return Font::Glyph{};
  if (antialiased) {
    glyph.coverage = std::move(buffer);
  } else {
    // Spreads the bits to 0 or 255 so that sinks meet one format. The leftmost pixel is the
    // highest bit: x = 10 is byte 1, mask 0x20.
    glyph.coverage.assign(std::size_t(glyph.width) * std::size_t(glyph.height), 0);
    for (int y = 0; y < glyph.height; ++y)
      for (int x = 0; x < glyph.width; ++x)
        if (buffer[std::size_t(y) * std::size_t(pitch) + std::size_t(x / 8)] & (0x80 >> (x % 8)))
          glyph.coverage[std::size_t(y) * std::size_t(glyph.width) + std::size_t(x)] = 255;
  }
  return glyph;
}

// Adds a closed polygon with straight edges; fewer than three points enclose nothing and are
// ignored. Contours are brought to one direction, so overlapping ones join under the nonzero fill
// instead of cancelling out, and a contour cannot cut a hole in another.
void PolygonOutline::Add(const std::vector<FT_Vector>& contour) {
  if (contour.size() < 3) return;
  // Twice the signed area, positive for counter-clockwise with y up: (0,0), (64,0), (0,64) gives
  // 4096 and keeps its order.
  long long area = 0;
  for (std::size_t i = 0; i < contour.size(); ++i) {
    const FT_Vector& a = contour[i];
    const FT_Vector& b = contour[(i + 1) % contour.size()];
    area += (long long)a.x * b.y - (long long)b.x * a.y;
  }
  if (area > 0) {
    points_.insert(points_.end(), contour.begin(), contour.end());
  } else {
    points_.insert(points_.end(), contour.rbegin(), contour.rend());
  }
  tags_.resize(points_.size(), FT_CURVE_TAG_ON);
  // FreeType wants the index of a contour's last point, not its length: two quadrilaterals give 3
  // and 7.
  contours_.push_back(short(points_.size() - 1));
}

// The result points into this object's vectors. Call it after the last Add, which may move them,
// and keep the object alive while the outline is in use. Transforms applied to it change the
// stored points.
FT_Outline& PolygonOutline::outline() {
  outline_.n_points = short(points_.size());
  outline_.n_contours = short(contours_.size());
  outline_.points = points_.data();
  outline_.tags = tags_.data();
  outline_.contours = contours_.data();
  outline_.flags = FT_OUTLINE_NONE;
  return outline_;
}

}  // namespace platform::text::engine
