// The settings panels of the AVI, MPEG, MP4, MOV and FLV sheets: their controls, lists and
// handlers, and the moves of settings between a panel and a profile of its format.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/VideoProfile.h"
#include "skin/controls/Panel.h"

class TAVIProfile;
class TMPEGProfile;
class TMP4Profile;
class TMOVProfile;
class TFLVProfile;
class TspSkinComboBox;
class TspSkinSpinEdit;
class TspSkinCheckRadioBox;
class TspSkinData;

namespace tarnwick {

// Each panel is laid out for 609 x 258, the smaller of the editor's sheet and the output settings
// dialog's video panel.
inline constexpr int kFormatPanelWidth = 609;
inline constexpr int kFormatPanelHeight = 258;

// One list item and the value it stands for in a profile.
struct PanelListItem {
  const char* text;
  double value;
};

struct FrameSizePreset {
  const char* text;
  int width;
  int height;
};

// The frame-size presets of a format, without the closing "Custom" item (which stands for 0 x 0).
std::span<const FrameSizePreset> FrameSizePresets(TProfileFormat format);

// A format's panel. The controls that a format lacks are null; the component names are those of
// the format ("cbAVIFrameSize", "edtMP4Width", ...).
class TFormatPanel : public TspSkinPanel {
 public:
  // Builds the panel of `format` (AVI, MPEG, MP4, MOV or FLV) with its controls owned by `owner`,
  // every list at its first choice and the dependent controls derived (InitControls).
  TFormatPanel(TComponent* owner, TspSkinData* skin, TProfileFormat format);

  TProfileFormat Format() const { return format_; }

  // Shows a profile; the profile's values that a list does not hold leave that list without a
  // selection and are written back unchanged by ControlsToProfile.
  void ProfileToControls(const TAVIProfile& profile);
  void ProfileToControls(const TMPEGProfile& profile);
  void ProfileToControls(const TMP4Profile& profile);
  void ProfileToControls(const TMOVProfile& profile);
  void ProfileToControls(const TFLVProfile& profile);
  // Writes the panel into a profile (all but the name and the additional parameters).
  void ControlsToProfile(TAVIProfile& profile) const;
  void ControlsToProfile(TMPEGProfile& profile) const;
  void ControlsToProfile(TMP4Profile& profile) const;
  void ControlsToProfile(TMOVProfile& profile) const;
  void ControlsToProfile(TFLVProfile& profile) const;

  // Handlers (the format's own names are cbAVIFrameSizeChange, edtAVIWidthChange, ...).
  // A preset chosen sets the size edits; "Custom" sets 0 x 0.
  void FrameSizeChange(TObject* sender);
  // A size typed selects the first equal preset, else "Custom".
  void SizeChange(TObject* sender);
  // Leaving a size edit rounds its value down to a multiple of its step.
  void SizeEditExit(TObject* sender);
  // The H.264 item makes the size step 16, the others 2.
  void VideoCodecChange(TObject* sender);
  // The max and min bit-rate edits are enabled with "Use VBR" checked.
  void UseCBRClick(TObject* sender);
  // AVI: no bit-rate choice for the uncompressed and ADPCM-family codecs.
  void AudioCodecChange(TObject* sender);
  // Derives the dependent controls from the current choices.
  void InitControls();

  TspSkinComboBox* cbFrameSize = nullptr;
  TspSkinSpinEdit* edtWidth = nullptr;
  TspSkinSpinEdit* edtHeight = nullptr;
  TspSkinComboBox* cbVideoCodec = nullptr;  // AVI, MP4, MOV, FLV
  TspSkinCheckRadioBox* rbMPEG1 = nullptr;  // MPEG
  TspSkinCheckRadioBox* rbMPEG2 = nullptr;
  TspSkinComboBox* cbFrameRate = nullptr;
  TspSkinSpinEdit* edtVideoBitrate = nullptr;
  TspSkinCheckRadioBox* rbUseCBR = nullptr;  // AVI, MPEG, MP4
  TspSkinCheckRadioBox* rbUseVBR = nullptr;
  TspSkinSpinEdit* edtVideoVBRMaxBitrate = nullptr;
  TspSkinSpinEdit* edtVideoVBRMinBitrate = nullptr;
  TspSkinComboBox* cbAudioCodec = nullptr;  // AVI: the audio codec; MPEG: the audio type
  TspSkinComboBox* cbChannels = nullptr;
  TspSkinComboBox* cbFrequency = nullptr;
  TspSkinComboBox* cbAudioBitrate = nullptr;

 private:
  struct Shown {
    double frameRate = 0;
    std::int32_t frequency = 0;
    std::int32_t channels = 0;
    std::int32_t audioBitrate = 0;
    int codec = 0;
    int audioCodec = 0;
  };
  template <class Profile>
  void ShowCommon(const Profile& profile, int codec);
  template <class Profile>
  void WriteCommon(Profile& profile) const;
  void ShowSize(std::int32_t width, std::int32_t height);
  void ShowVideoBitrate(const std::int32_t videoBitrate, bool useVBR, std::int32_t maxBitrate, std::int32_t minBitrate);
  void ShowAudio(std::int32_t frequency, std::int32_t channels, std::int32_t audioBitrate);
  void Build();

  TProfileFormat format_;
  TspSkinData* skin_;
  Shown shown_;
};

}  // namespace tarnwick
