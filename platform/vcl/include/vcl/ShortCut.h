// Short cuts of menus and actions: a virtual-key code with the Shift, Ctrl and Alt bits, and its
// text ("Ctrl+Del", "Alt+A", "F9", "Ctrl+Up", "Ctrl+Alt+A").
#pragma once

#include <cstdint>
#include <string>

#include "vcl/Set.h"

using TShortCut = std::uint16_t;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

TShortCut ShortCut(std::uint16_t key, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, std::uint16_t& key, TShiftState& shift);
// "Shift+", "Ctrl+", "Alt+" in that order, then the key's name; "" for a key without a name.
std::string ShortCutToText(TShortCut shortCut);
// The inverse, without regard to case and blanks around the parts; 0 for a text that names no
// short cut.
TShortCut TextToShortCut(const std::string& text);
