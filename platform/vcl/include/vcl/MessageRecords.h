// The key message record TWMKey of menu short cuts and the shift state that a key message carries.
#pragma once

#include <cstdint>

#include "vcl/ShortCut.h"
#include "win32/Types.h"

// WM_KEYDOWN and its kin: the virtual-key code and the key data of lParam.
struct TWMKey {
  UINT Msg = 0;
  WORD CharCode = 0;
  WORD Unused = 0;
  LONG KeyData = 0;
  LRESULT Result = 0;
};

// Bit 29 of the key data: Alt was held.
inline constexpr LONG kKeyDataAltDown = 0x20000000;

// The shift state of a key message: Alt from the key data, Shift and Ctrl from the keyboard
// state as of the messages seen (the key-state query).
TShiftState KeyMessageShiftState(LONG keyData);

// Answers GetKeyState-style (high bit set: down) for a virtual-key code. The default answers
// "up" for every key until the input layer's keyboard state is installed; tests install their
// own. Returns the previous query; null restores the default.
using TKeyStateQuery = std::int16_t (*)(int virtualKey);
TKeyStateQuery SetKeyStateQuery(TKeyStateQuery query);
