// The Ex controls' visual-styles service and the start-up and exit of the Ex units. Linux desktops
// offer no visual styles for our windows, so the service always answers "inactive" and every Ex
// control draws its own frames.
#pragma once

#include "win32/Types.h"

enum class TThemedElement { ComboDropDown, PushButton };
enum class TThemedState { Normal, Hot, Pressed, Disabled, Default };

struct TThemedElementDetails {
  TThemedElement element = TThemedElement::PushButton;
  TThemedState state = TThemedState::Normal;
};

class TExThemeServices {
 public:
  // Whether themed drawing is active for the program's controls: never here.
  bool ThemesActive() const { return false; }
  TThemedElementDetails GetElementDetails(TThemedElement element, TThemedState state) const {
    return TThemedElementDetails{element, state};
  }
  // Draws the element with its parent background; false (nothing drawn) without visual styles.
  bool DrawElement(HDC dc, TThemedElement element, TThemedState state, const RECT& rect) const;
};

// The process's service; made by the first start-up and kept until the last exit (between those
// a fallback instance answers, so a caller never meets a missing service).
TExThemeServices& ExThemeServices();

// The Ex units' start-up and exit, counted: the work runs on the first start-up and on the exit
// that brings the count back to zero. The program calls them around its forms, after the graphics
// library's start-up and before the shell unit's; exits run in the reverse order.
void StartExUnits();
void FinishExUnits();
int ExUnitsStartCount();

// Holds the Ex units started for its lifetime.
class ExUnitsScope {
 public:
  ExUnitsScope() { StartExUnits(); }
  ~ExUnitsScope() { FinishExUnits(); }
  ExUnitsScope(const ExUnitsScope&) = delete;
  ExUnitsScope& operator=(const ExUnitsScope&) = delete;
};
