// Where the remembered settings live: LastSettings.ini in the data folder, one section. Each
// window reads and writes its own keys with a TIniFile on this file.
#pragma once

#include <string>

#include "engine/VideoProfile.h"

inline constexpr const char* kLastSettingsSection = "LastSettings";

std::string LastSettingsFileName();
// The key of the profile last chosen for a format ("LastAVIProfile"...).
std::string LastProfileKey(TProfileFormat format);
