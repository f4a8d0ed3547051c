// The colour-name table: standard, extended, then system colours, in the library's order.
#include "vcl/Colors.h"

#include <cstdint>
#include <iterator>

#include "vcl/SysUtils.h"

namespace {

// Translates colours to and from text through one constant table, which is searched from the top
// in both directions. ColorToString prefers a name and falls back to eight hexadecimal digits
// after a dollar sign; StringToColor tries names first and then reads a number, so it accepts both
// forms. GetColorValues hands out the names in table order. Nothing here changes after start-up,
// so the functions share no mutable state.
struct ColorName {
  TColor color;
  const char* name;
};

constexpr ColorName kColors[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};
// Breaks the build when an entry is added or dropped without updating this count.
static_assert(std::size(kColors) == 52);

}  // namespace

bool IdentToColor(const std::string& name, TColor& color) {
  for (const ColorName& entry : kColors) {
    // Case is ignored, so "CLRED" finds clRed. On a miss, color keeps the value it had.
    if (SameText(name, entry.name)) {
      color = entry.color;
      return true;
    }
  }
  return false;
}

bool ColorToIdent(TColor color, std::string& name) {
  for (const ColorName& entry : kColors) {
    // The first match wins: if two names share a value, the earlier entry is the one written.
    if (entry.color == color) {
      name = entry.name;
      return true;
    }
  }
  return false;
}

std::string ColorToString(TColor color) {
  std::string name;
  if (ColorToIdent(color, name)) return name;
  // Padding to eight digits keeps the width fixed, so 0x123456 becomes "$00123456".
  return "$" + IntToHex(std::uint32_t(color), 8);
}

TColor StringToColor(const std::string& text) {
  TColor color = 0;
  if (IdentToColor(text, color)) return color;
  // Hexadecimal colours may use all 32 bits ("$FF000000").
  std::int64_t value = 0;
  // The range covers signed and unsigned 32-bit numbers, hence the 64-bit parse: $FF000000 is
  // 4278190080, too big for a signed 32-bit integer but accepted here. 4294967296 is refused.
  if (!TryStrToInt64(text, value) || value < INT32_MIN || value > std::int64_t(UINT32_MAX)) {
    throw EConvertError("'" + text + "' is not a valid integer value");
  }
  // Going through uint32_t keeps the bit pattern, so "-1" and "4294967295" give the same colour.
  return TColor(std::uint32_t(value));
}

void GetColorValues(const std::function<void(const std::string&)>& proc) {
  for (const ColorName& entry : kColors) proc(entry.name);
}
