// Short-cut texts: modifier prefixes and the key names of menus.
#include "vcl/ShortCut.h"

#include "vcl/SysUtils.h"

namespace {

// One named key. Both directions use the table through KeyText, so a new row works for display and
// for parsing alike.
struct KeyName {
  std::uint16_t key;
  const char* name;
};

// The named keys; letters, digits and F1..F24 are computed.
constexpr KeyName kKeyNames[] = {
    {0x08, "BkSp"}, {0x09, "Tab"},  {0x0D, "Enter"}, {0x1B, "Esc"},  {0x20, "Space"}, {0x21, "PgUp"},
    {0x22, "PgDn"}, {0x23, "End"},  {0x24, "Home"},  {0x25, "Left"}, {0x26, "Up"},    {0x27, "Right"},
    {0x28, "Down"}, {0x2D, "Ins"},  {0x2E, "Del"},
};

// Empty for a key without a name, which callers take as "no text".
std::string KeyText(std::uint16_t key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key));
  // 0x70 gives F1 and 0x87 gives 0x87 - 0x70 + 1 = 24, F24.
  if (key >= 0x70 && key <= 0x87) return "F" + std::to_string(key - 0x70 + 1);  // VK_F1..VK_F24
  if (key >= 0x60 && key <= 0x69) return "Num " + std::to_string(key - 0x60);   // VK_NUMPAD0..9
  for (const KeyName& entry : kKeyNames) {
    if (entry.key == key) return entry.name;
  }
  return std::string();
}

}  // namespace

TShortCut ShortCut(std::uint16_t key, TShiftState shift) {
  // The key must fit the low byte, since ShortCutToKey reads only that byte back as the key.
  if (key & 0xFF00) return scNone;
  TShortCut result = key;
  if (shift.Contains(ssShift)) result |= scShift;
  if (shift.Contains(ssCtrl)) result |= scCtrl;
  if (shift.Contains(ssAlt)) result |= scAlt;
  return result;
}

void ShortCutToKey(TShortCut shortCut, std::uint16_t& key, TShiftState& shift) {
  key = shortCut & 0xFF;
  shift = TShiftState();
  if (shortCut & scShift) shift.Include(ssShift);
  if (shortCut & scCtrl) shift.Include(ssCtrl);
  if (shortCut & scAlt) shift.Include(ssAlt);
}

std::string ShortCutToText(TShortCut shortCut) {
  const std::string name = KeyText(shortCut & 0xFF);
  // A key without a name gives no text at all, even when modifiers are set.
  if (name.empty()) return std::string();
  std::string text;
  if (shortCut & scShift) text += "Shift+";
  if (shortCut & scCtrl) text += "Ctrl+";
  if (shortCut & scAlt) text += "Alt+";
  return text + name;
}

// Reads what ShortCutToText writes, ignoring case and blanks around the parts. "ctrl + shift+s"
// peels scCtrl, then scShift, and leaves "s". An unknown modifier or key gives scNone.
TShortCut TextToShortCut(const std::string& text) {
  std::string rest = Trim(text);
  TShortCut modifiers = 0;
  // Peel "Shift+", "Ctrl+" and "Alt+" in any order; the last part names the key.
  while (true) {
    const size_t plus = rest.find('+', 1);  // "+" alone could be a key text
    if (plus == std::string::npos) break;
    const std::string part = Trim(rest.substr(0, plus));
    if (SameText(part, "Shift")) {
      modifiers |= scShift;
    } else if (SameText(part, "Ctrl")) {
      modifiers |= scCtrl;
    } else if (SameText(part, "Alt")) {
      modifiers |= scAlt;
    } else {
      return scNone;
    }
    rest = Trim(rest.substr(plus + 1));
  }
  if (rest.empty()) return scNone;
  // Names are found by producing the text of every key and comparing, so parsing cannot drift from
  // KeyText. Where two keys shared a name, the lower code would win.
  for (std::uint16_t key = 1; key < 256; ++key) {
    const std::string name = KeyText(key);
    if (!name.empty() && SameText(name, rest)) return TShortCut(key | modifiers);
  }
  return scNone;
}
