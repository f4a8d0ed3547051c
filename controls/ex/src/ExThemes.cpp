// The always-inactive visual-styles service and the counted start-up of the Ex units.
#include "ex/ExThemes.h"

#include <memory>


namespace {

std::unique_ptr<TExThemeServices>& Installed() {
  static std::unique_ptr<TExThemeServices> services;
  return services;
}

int& StartCount() {
  static int count = 0;
  return count;
}

}  // namespace

bool TExThemeServices::DrawElement(HDC, TThemedElement, TThemedState, const RECT&) const { return false; }

TExThemeServices& ExThemeServices() {
  static TExThemeServices fallback;
  return Installed() ? *Installed() : fallback;
}

void StartExUnits() {
  // There is no COM on Linux: the main thread needs no apartment, so only the service is made.
  if (StartCount()++ == 0) Installed() = std::make_unique<TExThemeServices>();
}

void FinishExUnits() {
  if (StartCount() == 0) return;
  if (--StartCount() == 0) Installed().reset();
}

int ExUnitsStartCount() { return StartCount(); }
