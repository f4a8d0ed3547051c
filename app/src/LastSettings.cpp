// The remembered-settings file's place and its per-format keys.
#include "app/LastSettings.h"

#include "app/OutputFormats.h"
#include "win32/Paths.h"

std::string LastSettingsFileName() { return platform::DataFolder() + "LastSettings.ini"; }

std::string LastProfileKey(TProfileFormat format) {
  const tarnwick::OutputFormatInfo* row = tarnwick::OutputFormatOf(format);
  return (row ? row : tarnwick::OutputFormatOf(pfAVI))->lastProfileKey;
}
