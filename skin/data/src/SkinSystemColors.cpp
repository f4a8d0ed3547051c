// The classic system colour table of a dark skin.
#include "skin/data/SkinSystemColors.h"

#include <initializer_list>

#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace SkinData {

namespace {

// Derives the classic system colours from a few skin colours and swaps them into the system. Only
// a dark button face yields a table; otherwise it is empty, and SetSystemColors then changes
// nothing. Shades the skin does not supply come from Toward, which moves from the face to the text
// colour in hundredths until the contrast suffices. SetSystemColors returns the values it
// replaced, which SystemColorsScope keeps and puts back when it ends.
COLORREF Blend(COLORREF from, COLORREF to, double t) {
  const auto part = [&](int shift) {
    const double a = double((from >> shift) & 0xFF), b = double((to >> shift) & 0xFF);
    // Adding 0.5 before the cut to an integer rounds to nearest: from 10 to 20 at 0.37 gives 13.7,
    // then 14.2, stored as 14. The blend lies between two bytes, so it is never negative.
    return COLORREF(a + (b - a) * t + 0.5) << shift;
  };
  return part(0) | part(8) | part(16);
}

// The first blend of `from` towards `to` that reads at `ratio` on every one of `grounds`.
COLORREF Toward(COLORREF from, COLORREF to, double ratio, std::initializer_list<COLORREF> grounds) {
  // Step 0 is `from` itself, returned when it already reads. Step 100 is `to`, so the loop runs
  // out only when even `to` misses the ratio on some ground; the caller then gets `to` regardless.
  for (int step = 0; step <= 100; ++step) {
    const COLORREF c = Blend(from, to, step / 100.0);
    bool reads = true;
    for (COLORREF g : grounds) reads = reads && ContrastRatio(TColor(c), TColor(g)) >= ratio;
    if (reads) return c;
  }
  return to;
}

}  // namespace

SystemColorTable SkinSystemColors(const TspSkinColors& colors) {
  // Resolves symbolic system colours to RGB before the bytes are blended. They resolve against the
  // colours in force now, so the table has to be built before it is applied.
  const COLORREF face = ColorToRGB(colors.cbtnface), field = ColorToRGB(colors.cwindow);
  const COLORREF text = ColorToRGB(colors.cbtntext);
  if (!IsDarkColor(TColor(face))) return {};
  // The grounds are the surfaces a colour is laid on: this grey has to show on both face and
  // field, while the inactive caption's text needs only field, its own background.
  const COLORREF grey = Toward(face, text, 3.2, {face, field});
  // A window's caption is text to read even while another window is active.
  const COLORREF captionGrey = Toward(face, text, 4.5, {field});
  const COLORREF outline = Toward(face, text, 3.1, {face, field});
  const COLORREF light = Toward(face, text, 4.5, {face});
  // Same walk and ground as light but a lower ratio, so it stops no later and stays at least as
  // close to the face.
  const COLORREF shadow = Toward(face, text, 1.4, {face});
  return {
      {COLOR_SCROLLBAR, field},  // a plain groove: a dither of two dark colours only looks dirty
      {COLOR_BACKGROUND, field},
      {COLOR_ACTIVECAPTION, face},
      {COLOR_INACTIVECAPTION, field},
      {COLOR_MENU, face},
      {COLOR_WINDOW, field},
      {COLOR_WINDOWFRAME, outline},
      {COLOR_MENUTEXT, text},
      {COLOR_WINDOWTEXT, ColorToRGB(colors.cwindowtext)},
      {COLOR_CAPTIONTEXT, text},
      {COLOR_ACTIVEBORDER, face},
      {COLOR_INACTIVEBORDER, face},
      {COLOR_APPWORKSPACE, field},
      {COLOR_HIGHLIGHT, ColorToRGB(colors.chighlight)},
      {COLOR_HIGHLIGHTTEXT, ColorToRGB(colors.chighlighttext)},
      {COLOR_BTNFACE, face},
      {COLOR_BTNSHADOW, shadow},
      {COLOR_GRAYTEXT, grey},
      {COLOR_BTNTEXT, text},
      {COLOR_INACTIVECAPTIONTEXT, captionGrey},
      {COLOR_BTNHIGHLIGHT, light},
      {COLOR_3DDKSHADOW, outline},
      {COLOR_3DLIGHT, outline},
      {COLOR_INFOTEXT, text},
      {COLOR_INFOBK, face},
      {COLOR_HOTLIGHT, text},
      {COLOR_GRADIENTACTIVECAPTION, face},
      {COLOR_GRADIENTINACTIVECAPTION, field},
      {COLOR_MENUHILIGHT, ColorToRGB(colors.chighlight)},
      {COLOR_MENUBAR, face},
  };
}

SystemColorTable SkinSystemColors(const TspSkinData& skin) {
  if (skin.Empty || !skin.SkinColors) return {};
  return SkinSystemColors(*skin.SkinColors);
}

SystemColorTable SkinFileSystemColors(const std::string& iniFile) {
  if (!FileExists(iniFile)) return {};
  const TMemIniFile ini(iniFile);
  // TspSkinColors lists 0, black, as the default of its colours, and a black face would count as
  // dark; a file without the section must stop here.
  if (!ini.SectionExists(TspSkinColors::kSection)) return {};
  TspSkinColors colors;
  colors.LoadFromFile(ini);
  return SkinSystemColors(colors);
}

SystemColorTable SetSystemColors(const SystemColorTable& colors) {
  SystemColorTable previous;
  std::vector<int> elements;
  std::vector<COLORREF> values;
  for (const auto& [element, value] : colors) {
    previous.emplace_back(element, GetSysColor(element));
    elements.push_back(element);
    values.push_back(value);
  }
  // One call for the whole table, since each SetSysColors call announces a colour change to the
  // windows. The old values were all read before it, so even a repeated element is restored
  // correctly.
  if (!elements.empty()) SetSysColors(int(elements.size()), elements.data(), values.data());
  return previous;
}

SystemColorsScope::SystemColorsScope(const SystemColorTable& colors) : previous_(SetSystemColors(colors)) {}

// Nested scopes have to end in reverse order, or an outer scope's colours come back last.
SystemColorsScope::~SystemColorsScope() { SetSystemColors(previous_); }

}  // namespace SkinData
