// Integer conversions, with the same rules as INI integers.
#include "vcl/SysUtils.h"

#include "win32/IniDocument.h"

bool TryStrToInt(const std::string& text, int& value) {
  auto parsed = platform::ParseIniInteger(text);
  if (!parsed) return false;
  value = *parsed;
  return true;
}

int StrToIntDef(const std::string& text, int defaultValue) {
  return platform::ParseIniInteger(text).value_or(defaultValue);
}

int StrToInt(const std::string& text) {
  auto parsed = platform::ParseIniInteger(text);
  if (!parsed) throw EConvertError("'" + text + "' is not a valid integer value");
  return *parsed;
}
