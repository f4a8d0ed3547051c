// The table of the eight output formats.
#include "engine/ProfileFormats.h"

#include <array>

#include "engine/CodecEngineProfiles.h"
#include "engine/WmvRealProfiles.h"
#include "win32/IniDocument.h"

namespace {

// Keeps one row per output format and answers look-ups by format value or by the word a profile
// file carries. Each row points to an instance of this template, so CreateProfile goes from the
// row straight to the right class without a switch.
template <class Profile>
std::unique_ptr<TVideoProfile> Make(const std::string& profileName, const std::string& fileName) {
  return std::make_unique<Profile>(profileName, fileName);
}

// FormatInfo uses the enum value as an index here, so each row must stand at the position of its
// own format.
constexpr std::array<ProfileFormatInfo, 8> kFormats = {{
    {pf3GP, "3GPP", "3GPProfile", ".3gp", &Make<T3GPProfile>},
    {pfAVI, "AVI", "AVIProfile", ".avi", &Make<TAVIProfile>},
    {pfMPEG, "MPEG", "MPEGProfile", ".mpg", &Make<TMPEGProfile>},
    {pfMP4, "MP4", "MP4Profile", ".mp4", &Make<TMP4Profile>},
    {pfWMV, "WMV", "WMVProfile", ".wmv", &Make<TWMVProfile>},
    {pfReal, "REAL", "RealProfile", ".rm", &Make<TRealProfile>},
    {pfMOV, "MOV", "MOVProfile", ".mov", &Make<TMOVProfile>},
    {pfFLV, "FLV", "FLVProfile", ".flv", &Make<TFLVProfile>},
}};

}  // namespace

std::span<const ProfileFormatInfo> ProfileFormats() { return kFormats; }

const ProfileFormatInfo& FormatInfo(TProfileFormat format) {
  // A value of 8 or more lies past the table and gets the AVI row, so the reference returned still
  // names a real row.
  return format < kFormats.size() ? kFormats[format] : kFormats[pfAVI];
}

const ProfileFormatInfo* FindFormatByWord(const std::string& word) {
  for (const ProfileFormatInfo& info : kFormats) {
    if (platform::EqualsIgnoreCase(word, info.videoFormatWord)) return &info;
  }
  return nullptr;
}

std::unique_ptr<TVideoProfile> CreateProfile(TProfileFormat format, const std::string& profileName,
                                             const std::string& fileName) {
  return FormatInfo(format).create(profileName, fileName);
}
