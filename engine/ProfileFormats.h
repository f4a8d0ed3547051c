// The eight output formats as one table: format word, section, extension and the class that
// holds their profiles. Adding a format is adding a row here, and one in the program's table of
// how it shows and edits the format.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/VideoProfile.h"

struct ProfileFormatInfo {
  TProfileFormat format;
  const char* videoFormatWord;  // the VideoFormat value in [ProfileCommon], upper case
  const char* section;          // the format section of the .pf file
  const char* defaultExt;
  std::unique_ptr<TVideoProfile> (*create)(const std::string& profileName, const std::string& fileName);
};

// All formats in TProfileFormat order, which is also the order words are matched in.
std::span<const ProfileFormatInfo> ProfileFormats();
const ProfileFormatInfo& FormatInfo(TProfileFormat format);
// The format whose word equals `word` without regard to ASCII case; null for none.
const ProfileFormatInfo* FindFormatByWord(const std::string& word);
// A new profile of the format's class with its defaults.
std::unique_ptr<TVideoProfile> CreateProfile(TProfileFormat format, const std::string& profileName,
                                             const std::string& fileName);
