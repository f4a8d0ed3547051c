// The field tables of the Windows Media and RealMedia profiles, and the Windows Media comparison.
#include "engine/WmvRealProfiles.h"

using Compare = FieldComparison;

TWMVProfile::TWMVProfile(std::string profileName, std::string fileName)
    : TFormatProfile(std::move(profileName), std::move(fileName)) {
  // Replaces the in-class initial values with the table's defaults, so a new profile starts with
  // WMV_Version 1 and VideoBitrate 768000, not with zeros.
  ResetFields(*this, Fields());
}

const ProfileFieldTable<TWMVProfile>& TWMVProfile::Fields() {
  // One table serves both the reset in the constructor and the comparison in IsEqual, so a new
  // member needs a row here to take part in either. Text fields carry their default as the fourth
  // value.
  static const ProfileFieldTable<TWMVProfile> fields = {
      {"UseSystemProfile", &TWMVProfile::UseSystemProfile, 0},
      // Only compared when both profiles use a system profile (IsEqual).
      {"SystemProfileName", &TWMVProfile::SystemProfileName, 0, "", Compare::NotCompared},
      {"Width", &TWMVProfile::Width, 320},
      {"Height", &TWMVProfile::Height, 240},
      {"WMV_Version", &TWMVProfile::WMV_Version, 1},
      {"FrameRate", &TWMVProfile::FrameRate, 23.97},
      {"VideoBitrate", &TWMVProfile::VideoBitrate, 768000},
      {"UseVBR", &TWMVProfile::UseVBR, 0},
      {"VBRVideoQuality", &TWMVProfile::VBRVideoQuality, 90},
      {"AudioFormatName", &TWMVProfile::AudioFormatName, 0, "64 kbps, 44 kHz, stereo CBR"},
  };
  return fields;
}

bool TWMVProfile::IsEqual(const TVideoProfile& other) const {
  if (!SameKindAndName(other)) return false;
  auto wmv = dynamic_cast<const TWMVProfile*>(&other);
  if (!wmv) return false;
  // Both flags must be set for this shortcut: two profiles naming the same system profile are
  // equal even with widths 320 and 640. If only one flag is set, the field comparison below finds
  // UseSystemProfile different; if neither is, a leftover SystemProfileName is ignored.
  if (UseSystemProfile && wmv->UseSystemProfile) return SystemProfileName == wmv->SystemProfileName;
  return EqualFields(*this, *wmv, Fields());
}

TRealProfile::TRealProfile(std::string profileName, std::string fileName)
    : TFormatProfile(std::move(profileName), std::move(fileName)) {
  ResetFields(*this, Fields());
}

const ProfileFieldTable<TRealProfile>& TRealProfile::Fields() {
  // No row is marked NotCompared, and the VBR maximum starts equal to VideoBitrate, 120000.
  static const ProfileFieldTable<TRealProfile> fields = {
      {"Width", &TRealProfile::Width, 176},
      {"Height", &TRealProfile::Height, 144},
      {"RealVersion", &TRealProfile::RealVersion, 0},
      {"FrameRate", &TRealProfile::FrameRate, 15.0},
      {"VideoBitrate", &TRealProfile::VideoBitrate, 120000},
      {"UseVBR", &TRealProfile::UseVBR, 0},
      {"VideoVBRMaxBitrate", &TRealProfile::VideoVBRMaxBitrate, 120000},
      {"VideoNoiseReduction", &TRealProfile::VideoNoiseReduction, 0},
      {"AudioFormatName", &TRealProfile::AudioFormatName, 0, "44 Kbps Music - RealAudio"},
  };
  return fields;
}
