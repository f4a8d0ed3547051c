// The remembered-settings file's place and its per-format keys.
#include "app/LastSettings.h"

#include "engine/ProfileFormats.h"
#include "win32/Paths.h"

std::string LastSettingsFileName() { return platform::DataFolder() + "LastSettings.ini"; }

std::string LastProfileKey(TProfileFormat format) { return FormatInfo(format).lastProfileKey; }
