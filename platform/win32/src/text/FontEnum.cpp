// Font enumeration: fontconfig's scalable families plus the fixed face names, or a fixed list that
// tests install; the Win32 enumeration calls over it.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "FontEngine.h"
#include "FontObject.h"
#include "FontState.h"

namespace platform {
namespace {

constexpr double kNominalEm = 16;

struct EnumState {
  std::mutex mutex;
  std::optional<std::vector<FontFamilyInfo>> override;
  std::optional<std::vector<FontFamilyInfo>> system;  // computed once
  std::map<HDC, std::vector<FontFamilyInfo>> devices;
};

EnumState& State() {
  static auto* state = new EnumState();
  return *state;
}

bool SameFace(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// Cell height and internal leading of a face at the nominal em.
void NominalMetrics(const std::string& file, int index, FontFamilyInfo& info) {
  text::engine::OpenedFace face = text::engine::OpenFace(file, index);
  if (!face.face) return;
  const auto m = text::engine::ReadFaceMetrics(face.face);
  text::engine::CloseFace(face);
  const double scale = kNominalEm / m.unitsPerEm;
  info.height = LONG(std::lround(m.winAscent * scale) + std::lround(m.winDescent * scale));
  info.internalLeading = std::max<LONG>(0, info.height - LONG(kNominalEm));
  if (m.symbols) {
    info.charSet = SYMBOL_CHARSET;
    info.pitchAndFamily = VARIABLE_PITCH | FF_DECORATIVE;
  }
}

std::vector<FontFamilyInfo> SystemFamilies() {
  std::vector<FontFamilyInfo> families;
  std::map<std::string, std::size_t> byFamily;
  for (const auto& face : text::engine::ListFaces()) {
    if (!face.scalable) continue;
    auto [it, added] = byFamily.emplace(face.family, families.size());
    const bool regular = face.style == "Regular" || face.style == "Book" || face.style == "Normal";
    if (!added && !regular) continue;
    FontFamilyInfo info;
    info.face = face.family;
    info.style = face.style;
    const bool serif = face.family.find("Serif") != std::string::npos && face.family.find("Sans") == std::string::npos;
    info.pitchAndFamily = face.fixedPitch ? BYTE(FIXED_PITCH | FF_MODERN) : BYTE(VARIABLE_PITCH | (serif ? FF_ROMAN : FF_SWISS));
    NominalMetrics(face.file, face.index, info);
    if (added)
      families.push_back(info);
    else
      families[it->second] = info;
  }
  for (const auto& alias : text::FaceAliases()) {
    FontFamilyInfo info;
    info.face = alias.name;
    info.fontType = alias.trueType ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
    if (!alias.family) {
      info.charSet = SYMBOL_CHARSET;
      info.pitchAndFamily = VARIABLE_PITCH | FF_DECORATIVE;
      info.height = LONG(kNominalEm);
    } else if (auto it = byFamily.find(alias.family); it != byFamily.end()) {
      const FontFamilyInfo& drawn = families[it->second];
      info.pitchAndFamily = drawn.pitchAndFamily;
      info.height = drawn.height;
      info.internalLeading = drawn.internalLeading;
    }
    if (std::none_of(families.begin(), families.end(), [&](const auto& f) { return SameFace(f.face, info.face); }))
      families.push_back(info);
  }
  std::sort(families.begin(), families.end(),
            [](const auto& a, const auto& b) { return strcasecmp(a.face.c_str(), b.face.c_str()) < 0; });
  return families;
}

// The styles of one family: from the fixed list, or fontconfig's faces of the family that draws it.
std::vector<FontFamilyInfo> StylesOf(const std::string& face) {
  std::vector<FontFamilyInfo> styles;
  std::optional<FontFamilyInfo> base;
  bool fixed = false;
  {
    std::lock_guard lock(State().mutex);
    fixed = State().override.has_value();
  }
  for (const auto& family : FontFamilies())
    if (SameFace(family.face, face)) {
      if (fixed) styles.push_back(family);
      if (!base) base = family;
    }
  if (fixed || !base) return styles;
  std::string drawn = base->face;
  for (const auto& alias : text::FaceAliases())
    if (SameFace(alias.name, face)) drawn = alias.family ? alias.family : "";
  for (const auto& listed : text::engine::ListFaces()) {
    if (!listed.scalable || listed.family != drawn) continue;
    FontFamilyInfo info = *base;
    info.style = listed.style;
    if (std::none_of(styles.begin(), styles.end(), [&](const auto& s) { return s.style == info.style; }))
      styles.push_back(info);
  }
  if (styles.empty()) styles.push_back(*base);
  return styles;
}

bool StyleIsBold(const std::string& style) { return style.find("Bold") != std::string::npos || style.find("Black") != std::string::npos; }
bool StyleIsItalic(const std::string& style) {
  return style.find("Italic") != std::string::npos || style.find("Oblique") != std::string::npos;
}

int Deliver(const FontFamilyInfo& info, FONTENUMPROC proc, LPARAM data) {
  ENUMLOGFONTEX elf;
  NEWTEXTMETRICEX ntm;
  const bool bold = StyleIsBold(info.style), italic = StyleIsItalic(info.style);
  const bool trueType = info.fontType & TRUETYPE_FONTTYPE;
  LOGFONT& lf = elf.elfLogFont;
  lf.lfHeight = info.height;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfCharSet = info.charSet;
  lf.lfOutPrecision = trueType ? OUT_TT_PRECIS : OUT_DEFAULT_PRECIS;
  lf.lfPitchAndFamily = info.pitchAndFamily;
  std::strncpy(lf.lfFaceName, info.face.c_str(), LF_FACESIZE - 1);
  const std::string full = info.style.empty() || info.style == "Regular" ? info.face : info.face + " " + info.style;
  std::strncpy(elf.elfFullName, full.c_str(), LF_FULLFACESIZE - 1);
  std::strncpy(elf.elfStyle, info.style.c_str(), LF_FACESIZE - 1);
  std::strncpy(elf.elfScript, info.charSet == SYMBOL_CHARSET ? "Symbol" : "Western", LF_FACESIZE - 1);
  NEWTEXTMETRIC& tm = ntm.ntmTm;
  tm.tmHeight = info.height;
  tm.tmInternalLeading = info.internalLeading;
  tm.tmAscent = LONG(std::lround(info.height * 0.8));
  tm.tmDescent = info.height - tm.tmAscent;
  tm.tmWeight = lf.lfWeight;
  tm.tmItalic = italic ? 255 : 0;
  tm.tmCharSet = info.charSet;
  tm.tmPitchAndFamily = BYTE((info.pitchAndFamily & 0xF0) | ((info.pitchAndFamily & FIXED_PITCH) ? 0 : TMPF_FIXED_PITCH) |
                             (trueType ? (TMPF_VECTOR | TMPF_TRUETYPE) : 0));
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.ntmFlags = (bold ? NTM_BOLD : 0) | (italic ? NTM_ITALIC : 0) | (!bold && !italic ? NTM_REGULAR : 0);
  tm.ntmSizeEM = UINT(std::max<LONG>(1, info.height - info.internalLeading));
  tm.ntmCellHeight = UINT(info.height);
  return proc(&elf.elfLogFont, &ntm.ntmTm, info.fontType, data);
}

bool CheckDc(HDC hdc, const char* caller) {
  // A null context stands for the screen.
  return !hdc || gdi::DcFrom(hdc, caller) != nullptr;
}

// The families `hdc` enumerates: its own list when it has one, else the screen's.
std::vector<FontFamilyInfo> FamiliesOf(HDC hdc) {
  if (hdc) {
    std::lock_guard lock(State().mutex);
    auto it = State().devices.find(hdc);
    if (it != State().devices.end()) return it->second;
  }
  return FontFamilies();
}

}  // namespace

std::vector<FontFamilyInfo> FontFamilies() {
  EnumState& state = State();
  std::unique_lock lock(state.mutex);
  if (state.override) return *state.override;
  if (!state.system) {
    lock.unlock();
    auto families = SystemFamilies();
    lock.lock();
    if (!state.system) state.system = std::move(families);
  }
  return *state.system;
}

void SetFontFamilyListOverride(std::optional<std::vector<FontFamilyInfo>> families) {
  std::lock_guard lock(State().mutex);
  State().override = std::move(families);
}

void SetDeviceFontFamilyList(HDC dc, std::optional<std::vector<FontFamilyInfo>> families) {
  std::lock_guard lock(State().mutex);
  if (families)
    State().devices[dc] = std::move(*families);
  else
    State().devices.erase(dc);
}

}  // namespace platform

using namespace platform;

int EnumFontFamilies(HDC hdc, const char* family, FONTENUMPROC proc, LPARAM data) {
  if (!proc || !CheckDc(hdc, "EnumFontFamilies")) return 0;
  int result = 1;
  if (!family || !*family) {
    for (const auto& info : FamiliesOf(hdc))
      if ((result = Deliver(info, proc, data)) == 0) return 0;
    return result;
  }
  for (const auto& info : StylesOf(family))
    if ((result = Deliver(info, proc, data)) == 0) return 0;
  return result;
}

int EnumFontFamiliesEx(HDC hdc, const LOGFONT* font, FONTENUMPROC proc, LPARAM data, DWORD flags) {
  if (!proc || !font || !CheckDc(hdc, "EnumFontFamiliesEx")) return 0;
  const std::string face(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE));
  const auto list = face.empty() ? FamiliesOf(hdc) : StylesOf(face);
  int result = 1;
  for (const auto& info : list) {
    if (font->lfCharSet != DEFAULT_CHARSET && info.charSet != font->lfCharSet) continue;
    if ((result = Deliver(info, proc, data)) == 0) return 0;
  }
  return result;
}
