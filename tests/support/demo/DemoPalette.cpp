// The dark system colour table of the demos. Every text is at least 4.5:1 on what it sits on,
// disabled text and the edges of controls (thumbs, arrows, boxes) at least 3:1. On a dark face the
// bevel colours are all lighter than the face, so a raised part reads by its outline all round.
#include "testsupport/DemoPalette.h"

#include <array>
#include <utility>

namespace testsupport::demo {
namespace {

constexpr COLORREF Rgb(TColor color) { return COLORREF(color); }

constexpr COLORREF kOutline = RGB(0x6A, 0x74, 0x84);  // 3.1:1 on the panel, 3.5:1 on the client
constexpr COLORREF kSoftShadow = RGB(0x3A, 0x41, 0x4E);

constexpr std::array<std::pair<int, COLORREF>, 30> kDarkTable = {{
    {COLOR_SCROLLBAR, Rgb(kClient)},  // a plain dark groove: a dither of two dark colours only looks dirty
    {COLOR_BACKGROUND, Rgb(kClient)},
    {COLOR_ACTIVECAPTION, Rgb(kBand)},
    {COLOR_INACTIVECAPTION, Rgb(kClient)},
    {COLOR_MENU, Rgb(kPanel)},
    {COLOR_WINDOW, Rgb(kClient)},
    {COLOR_WINDOWFRAME, kOutline},
    {COLOR_MENUTEXT, Rgb(kInk)},
    {COLOR_WINDOWTEXT, Rgb(kInk)},
    {COLOR_CAPTIONTEXT, Rgb(kInk)},
    {COLOR_ACTIVEBORDER, Rgb(kPanel)},
    {COLOR_INACTIVEBORDER, Rgb(kPanel)},
    {COLOR_APPWORKSPACE, Rgb(kClient)},
    {COLOR_HIGHLIGHT, Rgb(kSelection)},
    {COLOR_HIGHLIGHTTEXT, RGB(0xFF, 0xFF, 0xFF)},
    {COLOR_BTNFACE, Rgb(kPanel)},
    {COLOR_BTNSHADOW, kSoftShadow},
    {COLOR_GRAYTEXT, Rgb(kCheckEdge)},
    {COLOR_BTNTEXT, Rgb(kInk)},
    {COLOR_INACTIVECAPTIONTEXT, Rgb(kCheckEdge)},
    {COLOR_BTNHIGHLIGHT, Rgb(kCheckEdge)},
    {COLOR_3DDKSHADOW, kOutline},
    {COLOR_3DLIGHT, kOutline},
    {COLOR_INFOTEXT, Rgb(kInk)},
    {COLOR_INFOBK, Rgb(kBand)},
    {COLOR_HOTLIGHT, COLORREF(kAccentInk)},
    {COLOR_GRADIENTACTIVECAPTION, Rgb(kBand)},
    {COLOR_GRADIENTINACTIVECAPTION, Rgb(kClient)},
    {COLOR_MENUHILIGHT, Rgb(kSelection)},
    {COLOR_MENUBAR, Rgb(kPanel)},
}};

}  // namespace

void ApplyDarkSystemColors() {
  std::array<int, kDarkTable.size()> elements{};
  std::array<COLORREF, kDarkTable.size()> values{};
  for (std::size_t i = 0; i < kDarkTable.size(); ++i) {
    elements[i] = kDarkTable[i].first;
    values[i] = kDarkTable[i].second;
  }
  SetSysColors(int(kDarkTable.size()), elements.data(), values.data());
}

}  // namespace testsupport::demo
