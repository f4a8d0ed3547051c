// The printer object: one printer whose device context answers the font enumeration. No print
// system is driven here; the context measures and enumerates as the screen does.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "vcl/Strings.h"
#include "win32/Fonts.h"

class TPrinter {
 public:
  TPrinter();
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // The printer's device context, made on first use and kept until the printer goes.
  HDC Handle();
  // The family names the printer enumerates, in enumeration order, each once.
  TStrings* Fonts();
  // Replaces the printer's families (tests); nullopt gives it the screen's again.
  void SetFontFamilyListOverride(std::optional<std::vector<platform::FontFamilyInfo>> families);

 private:
  HDC dc_ = nullptr;
  std::unique_ptr<TStringList> fonts_;
};

// The one printer of the process, made on first use.
TPrinter* Printer();
