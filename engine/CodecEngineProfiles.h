// The six profile classes of the formats that the codec engine writes: MPEG, AVI, 3GP, MP4,
// MOV and FLV. The profile editor reads and writes their fields directly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/FormatProfile.h"

class TMPEGProfile : public TFormatProfile<TMPEGProfile, pfMPEG> {
 public:
  TMPEGProfile(std::string profileName, std::string fileName);
  static const ProfileFieldTable<TMPEGProfile>& Fields();
  // The format's encoder object, configured from this profile (CodecEngineEncoders.cpp).
  std::unique_ptr<TEncoderObject> NewEncoderObject(const TEncoderRequest& request) const;

  std::uint8_t MPEGVersion = 0;  // 0 MPEG-1, any other value MPEG-2
  double FrameRate = 0;
  std::int32_t VideoBitrate = 0;
  bool UseVBR = false;
  std::int32_t VideoVBRMaxBitrate = 0;
  std::int32_t VideoVBRMinBitrate = 0;
  std::uint8_t MPEGAudioType = 0;  // 0 MPEG-1 layer 2, 1 AC-3, 2 16-bit PCM
  std::int32_t AudioFrequency = 0;
  std::int32_t AudioChannels = 0;
  std::int32_t AudioBitrate = 0;
};

class TAVIProfile : public TFormatProfile<TAVIProfile, pfAVI> {
 public:
  TAVIProfile(std::string profileName, std::string fileName);
  static const ProfileFieldTable<TAVIProfile>& Fields();
  // The format's encoder object, configured from this profile (CodecEngineEncoders.cpp).
  std::unique_ptr<TEncoderObject> NewEncoderObject(const TEncoderRequest& request) const;

  std::uint8_t AVIVideoCodec = 0;  // 0 MPEG-4, 1 DivX, 2 Xvid, 3-5 MS-MPEG4 v1-v3, 6 MJPEG, 7 H.264, 8 ZLIB, 9 raw
  double FrameRate = 0;
  std::int32_t VideoBitrate = 0;
  bool UseVBR = false;
  std::int32_t VideoVBRMaxBitrate = 0;
  std::int32_t VideoVBRMinBitrate = 0;
  std::uint8_t AVIAudioCodec = 0;  // 0 MP3, 1 PCM, 2 ADPCM, 3 A-law, 4 mu-law, 5 AC-3, 6 MP2, 7 Vorbis, 8 AAC
  std::int32_t AudioFrequency = 0;
  std::int32_t AudioChannels = 0;
  std::int32_t AudioBitrate = 0;
};

class T3GPProfile : public TFormatProfile<T3GPProfile, pf3GP> {
 public:
  T3GPProfile(std::string profileName, std::string fileName);
  static const ProfileFieldTable<T3GPProfile>& Fields();
  // The format's encoder object, configured from this profile (CodecEngineEncoders.cpp).
  std::unique_ptr<TEncoderObject> NewEncoderObject(const TEncoderRequest& request) const;
  // ".3g2" whenever Format3GP is not 0, ".3gp" otherwise: the extension follows the field at once.
  std::string DefaultExt() const override;

  std::uint8_t Format3GP = 0;  // key "3GPFormat": 0 3GPP, any other value 3GPP2
  double FrameRate = 0;
  std::uint8_t VideoCodec = 0;  // 0 H.263, 1 MPEG-4, 2 Xvid
  std::int32_t VideoBitrate = 0;
  std::int32_t VideoBitrateTolerance = 0;
  std::uint8_t AudioCodec = 0;  // 0 AMR-NB, 1 AMR-WB, 2 AAC
  std::int32_t AudioFrequency = 0;
  std::int32_t AudioChannels = 0;
  std::int32_t AudioBitrate = 0;
};

class TMP4Profile : public TFormatProfile<TMP4Profile, pfMP4> {
 public:
  TMP4Profile(std::string profileName, std::string fileName);
  static const ProfileFieldTable<TMP4Profile>& Fields();
  // The format's encoder object, configured from this profile (CodecEngineEncoders.cpp).
  std::unique_ptr<TEncoderObject> NewEncoderObject(const TEncoderRequest& request) const;

  std::uint8_t MP4VideoCodec = 0;  // 0 MPEG-4, 1 DivX, 2 Xvid, 3 H.264
  double FrameRate = 0;
  std::int32_t VideoBitrate = 0;
  bool UseVBR = false;
  std::int32_t VideoVBRMaxBitrate = 0;
  std::int32_t VideoVBRMinBitrate = 0;
  std::int32_t AudioFrequency = 0;
  std::int32_t AudioChannels = 0;
  std::int32_t AudioBitrate = 0;  // always AAC
};

class TMOVProfile : public TFormatProfile<TMOVProfile, pfMOV> {
 public:
  TMOVProfile(std::string profileName, std::string fileName);
  static const ProfileFieldTable<TMOVProfile>& Fields();
  // The format's encoder object, configured from this profile (CodecEngineEncoders.cpp).
  std::unique_ptr<TEncoderObject> NewEncoderObject(const TEncoderRequest& request) const;

  std::uint8_t MOVVideoCodec = 0;  // 0 MPEG-4, 1 DivX, 2 Xvid, 3 H.264, 4 Motion JPEG, 5 Sorenson 1
  double FrameRate = 0;
  std::int32_t VideoBitrate = 0;
  bool UseVBR = false;                  // stored and written only; not compared
  std::int32_t VideoVBRMaxBitrate = 0;  // stored and written only; not compared
  std::int32_t VideoVBRMinBitrate = 0;  // stored and written only; not compared
  std::int32_t AudioFrequency = 0;
  std::int32_t AudioChannels = 0;
  std::int32_t AudioBitrate = 0;  // always AAC
};

class TFLVProfile : public TFormatProfile<TFLVProfile, pfFLV> {
 public:
  TFLVProfile(std::string profileName, std::string fileName);
  static const ProfileFieldTable<TFLVProfile>& Fields();
  // The format's encoder object, configured from this profile (CodecEngineEncoders.cpp).
  std::unique_ptr<TEncoderObject> NewEncoderObject(const TEncoderRequest& request) const;

  double FrameRate = 0;
  std::int32_t VideoBitrate = 0;    // always the FLV codec
  std::int32_t AudioFrequency = 0;
  std::int32_t AudioChannels = 0;
  std::int32_t AudioBitrate = 0;    // always MP3
};
