// The field tables of the six codec-engine profile classes: keys in file order, with defaults.
#include "engine/CodecEngineProfiles.h"

using Compare = FieldComparison;

// Describes the stored fields of each profile class in one table per class and fills new profiles
// from it. An entry joins the key, the member it belongs to and the default value. Each
// constructor passes its base the two names and then gives the object and its table to
// ResetFields. The codec and version codes set here are what the encoder objects later look up or
// test when they configure a session.
TMPEGProfile::TMPEGProfile(std::string profileName, std::string fileName)
    : TFormatProfile(std::move(profileName), std::move(fileName)) {
  // Runs in the body, when base and members already exist and can be written. A member that is
  // missing from the table gets no default through this call, so a new setting needs an entry
  // there too.
  ResetFields(*this, Fields());
}

const ProfileFieldTable<TMPEGProfile>& TMPEGProfile::Fields() {
  // Built once, on the first call, and shared by all profiles of the class; C++ makes that first
  // call thread-safe. The default MPEGVersion of 1 leads to MPEG-2 in the "dvd" container, and
  // audio type 0 to "mp2".
  static const ProfileFieldTable<TMPEGProfile> fields = {
      {"MPEGVersion", &TMPEGProfile::MPEGVersion, 1},
      {"Width", &TMPEGProfile::Width, 320},
      {"Height", &TMPEGProfile::Height, 240},
      {"FrameRate", &TMPEGProfile::FrameRate, 23.97},
      {"VideoBitrate", &TMPEGProfile::VideoBitrate, 1150000},
      {"UseVBR", &TMPEGProfile::UseVBR, 0},
      {"VideoVBRMaxBitrate", &TMPEGProfile::VideoVBRMaxBitrate, 1150000},
      {"VideoVBRMinBitrate", &TMPEGProfile::VideoVBRMinBitrate, 0},
      {"MPEGAudioType", &TMPEGProfile::MPEGAudioType, 0},
      {"AudioFrequency", &TMPEGProfile::AudioFrequency, 48000},
      {"AudioChannels", &TMPEGProfile::AudioChannels, 2},
      {"AudioBitrate", &TMPEGProfile::AudioBitrate, 224000},
  };
  return fields;
}

TAVIProfile::TAVIProfile(std::string profileName, std::string fileName)
    : TFormatProfile(std::move(profileName), std::move(fileName)) {
  ResetFields(*this, Fields());
}

const ProfileFieldTable<TAVIProfile>& TAVIProfile::Fields() {
  // The codec defaults of 0 select "mpeg4" and "mp3" in the encoder's tables. As UseVBR is 0, the
  // two VBR bounds are not used until it is switched on; with the other defaults the rate may then
  // range from 0 to 768000.
  static const ProfileFieldTable<TAVIProfile> fields = {
      {"Width", &TAVIProfile::Width, 320},
      {"Height", &TAVIProfile::Height, 240},
      {"AVIVideoCodec", &TAVIProfile::AVIVideoCodec, 0},
      {"FrameRate", &TAVIProfile::FrameRate, 23.97},
      {"VideoBitrate", &TAVIProfile::VideoBitrate, 768000},
      {"UseVBR", &TAVIProfile::UseVBR, 0},
      {"VideoVBRMaxBitrate", &TAVIProfile::VideoVBRMaxBitrate, 768000},
      {"VideoVBRMinBitrate", &TAVIProfile::VideoVBRMinBitrate, 0},
      {"AVIAudioCodec", &TAVIProfile::AVIAudioCodec, 0},
      {"AudioFrequency", &TAVIProfile::AudioFrequency, 44100},
      {"AudioChannels", &TAVIProfile::AudioChannels, 2},
      {"AudioBitrate", &TAVIProfile::AudioBitrate, 96000},
  };
  return fields;
}

T3GPProfile::T3GPProfile(std::string profileName, std::string fileName)
    : TFormatProfile(std::move(profileName), std::move(fileName)) {
  ResetFields(*this, Fields());
}

const ProfileFieldTable<T3GPProfile>& T3GPProfile::Fields() {
  // The key "3GPFormat" differs from its member Format3GP, since a C++ name cannot begin with a
  // digit. Codec codes 1 and 2 select "mpeg4" and "aac". There are no VBR entries: the encoder
  // sends the tolerance instead, by default 60000 around a bitrate of 120000.
  static const ProfileFieldTable<T3GPProfile> fields = {
      {"Width", &T3GPProfile::Width, 176},
      {"Height", &T3GPProfile::Height, 144},
      {"3GPFormat", &T3GPProfile::Format3GP, 0},
      {"FrameRate", &T3GPProfile::FrameRate, 15.0},
      {"VideoCodec", &T3GPProfile::VideoCodec, 1},
      {"VideoBitrate", &T3GPProfile::VideoBitrate, 120000},
      {"VideoBitrateTolerance", &T3GPProfile::VideoBitrateTolerance, 60000},
      {"AudioCodec", &T3GPProfile::AudioCodec, 2},
      {"AudioFrequency", &T3GPProfile::AudioFrequency, 16000},
      {"AudioChannels", &T3GPProfile::AudioChannels, 1},
      {"AudioBitrate", &T3GPProfile::AudioBitrate, 48000},
  };
  return fields;
}

// Must make the same choice as T3GPEncoderObject::Configure, where 0 also means "3gp" and any
// other value "3g2"; otherwise the extension and the container would disagree.
std::string T3GPProfile::DefaultExt() const { return Format3GP != 0 ? ".3g2" : ".3gp"; }

TMP4Profile::TMP4Profile(std::string profileName, std::string fileName)
    : TFormatProfile(std::move(profileName), std::move(fileName)) {
  ResetFields(*this, Fields());
}

const ProfileFieldTable<TMP4Profile>& TMP4Profile::Fields() {
  // There is no audio codec entry because the encoder always asks for "aac". Video code 0 is
  // "mpeg4", and code 3 is "h264", which also rounds the picture size down to multiples of 16.
  static const ProfileFieldTable<TMP4Profile> fields = {
      {"Width", &TMP4Profile::Width, 320},
      {"Height", &TMP4Profile::Height, 240},
      {"MP4VideoCodec", &TMP4Profile::MP4VideoCodec, 0},
      {"FrameRate", &TMP4Profile::FrameRate, 23.97},
      {"VideoBitrate", &TMP4Profile::VideoBitrate, 768000},
      {"UseVBR", &TMP4Profile::UseVBR, 0},
      {"VideoVBRMaxBitrate", &TMP4Profile::VideoVBRMaxBitrate, 768000},
      {"VideoVBRMinBitrate", &TMP4Profile::VideoVBRMinBitrate, 0},
      {"AudioFrequency", &TMP4Profile::AudioFrequency, 48000},
      {"AudioChannels", &TMP4Profile::AudioChannels, 2},
      {"AudioBitrate", &TMP4Profile::AudioBitrate, 96000},
  };
  return fields;
}

TMOVProfile::TMOVProfile(std::string profileName, std::string fileName)
    : TFormatProfile(std::move(profileName), std::move(fileName)) {
  ResetFields(*this, Fields());
}

const ProfileFieldTable<TMOVProfile>& TMOVProfile::Fields() {
  // Video codes run from 0, "mpeg4", to 5, "svq1"; a higher one falls back to "mpeg4". As with
  // MP4, the audio codec is fixed to "aac" and has no entry.
  static const ProfileFieldTable<TMOVProfile> fields = {
      {"Width", &TMOVProfile::Width, 320},
      {"Height", &TMOVProfile::Height, 240},
      {"MOVVideoCodec", &TMOVProfile::MOVVideoCodec, 0},
      {"FrameRate", &TMOVProfile::FrameRate, 23.97},
      {"VideoBitrate", &TMOVProfile::VideoBitrate, 768000},
      // The MOV encoder applies no rate bounds: these three are kept but make no difference.
      {"UseVBR", &TMOVProfile::UseVBR, 0, "", Compare::NotCompared},
      {"VideoVBRMaxBitrate", &TMOVProfile::VideoVBRMaxBitrate, 768000, "", Compare::NotCompared},
      {"VideoVBRMinBitrate", &TMOVProfile::VideoVBRMinBitrate, 0, "", Compare::NotCompared},
      {"AudioFrequency", &TMOVProfile::AudioFrequency, 48000},
      {"AudioChannels", &TMOVProfile::AudioChannels, 2},
      {"AudioBitrate", &TMOVProfile::AudioBitrate, 96000},
  };
  return fields;
}

TFLVProfile::TFLVProfile(std::string profileName, std::string fileName)
    : TFormatProfile(std::move(profileName), std::move(fileName)) {
  ResetFields(*this, Fields());
}

const ProfileFieldTable<TFLVProfile>& TFLVProfile::Fields() {
  // Neither codecs nor VBR have entries: the encoder fixes "flv" and "mp3" and sends no rate
  // bounds. The bitrate of 768000 goes to the session only as the video parameter.
  static const ProfileFieldTable<TFLVProfile> fields = {
      {"Width", &TFLVProfile::Width, 320},
      {"Height", &TFLVProfile::Height, 240},
      {"FrameRate", &TFLVProfile::FrameRate, 24.0},
      {"VideoBitrate", &TFLVProfile::VideoBitrate, 768000},
      {"AudioFrequency", &TFLVProfile::AudioFrequency, 44100},
      {"AudioChannels", &TFLVProfile::AudioChannels, 2},
      {"AudioBitrate", &TFLVProfile::AudioBitrate, 96000},
  };
  return fields;
}
