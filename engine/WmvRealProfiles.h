// The two profile classes whose files are written outside the codec engine: Windows Media
// (through the Windows Media encoder library) and RealMedia (through Quaverlin). Both name their
// audio format by the text the encoder library lists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/FormatProfile.h"

class TWMVProfile : public TFormatProfile<TWMVProfile, pfWMV> {
 public:
  // Audio bits per second the size estimate adds: the default audio format's 64 kbps.
  static constexpr std::int32_t kAudioAllowance = 64000;

  TWMVProfile(std::string profileName, std::string fileName);
  static const ProfileFieldTable<TWMVProfile>& Fields();
  // Two profiles that both use a system profile are equal when its names match, whatever else
  // differs; otherwise every field but SystemProfileName counts.
  bool IsEqual(const TVideoProfile& other) const override;
  // The Windows Media encoder object, configured from this profile (WMVEncoderObject.cpp).
  std::unique_ptr<TEncoderObject> NewEncoderObject(const TEncoderRequest& request) const;

  bool UseSystemProfile = false;
  std::string SystemProfileName;
  std::uint8_t WMV_Version = 0;  // 0 version 7, 1 version 8, 2 version 9
  double FrameRate = 0;
  std::int32_t VideoBitrate = 0;
  bool UseVBR = false;
  std::int32_t VBRVideoQuality = 0;  // 1 to 100 with UseVBR
  std::string AudioFormatName;
};

class TRealProfile : public TFormatProfile<TRealProfile, pfReal> {
 public:
  // Audio bits per second the size estimate adds: the default audio format's 44 kbps.
  static constexpr std::int32_t kAudioAllowance = 44000;

  TRealProfile(std::string profileName, std::string fileName);
  static const ProfileFieldTable<TRealProfile>& Fields();
  // The RealMedia encoder object through the holder's binding, configured from this profile.
  std::unique_ptr<TEncoderObject> NewEncoderObject(const TEncoderRequest& request) const;

  std::uint8_t RealVersion = 0;  // 0 RealVideo 8, 1 RealVideo 9, 2 RealVideo 10
  double FrameRate = 0;
  std::int32_t VideoBitrate = 0;
  bool UseVBR = false;
  std::int32_t VideoVBRMaxBitrate = 0;
  bool VideoNoiseReduction = false;
  std::string AudioFormatName;  // without the marker "(music)"
};
