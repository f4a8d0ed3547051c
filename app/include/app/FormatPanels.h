// The settings panels' common base (control builders, frame-size presets) and the panels of the
// AVI, MPEG, MP4, MOV and FLV sheets: their controls, lists and handlers, and the moves of
// settings between a panel and a profile of its format.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/Forward.h"
#include "engine/VideoProfile.h"
#include "skin/boxctrls/Forward.h"
#include "skin/controls/Forward.h"
#include "skin/controls/Panel.h"
#include "skin/data/Forward.h"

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

// The frame-size presets of a format, without the closing "Custom" item (which stands for 0 x 0);
// for 3GP the table its lists pick from.
std::span<const FrameSizePreset> FrameSizePresets(TProfileFormat format);

// The panel's layout: three groups, and rows of label and field inside the lower two.
struct PanelLayout {
  TRect sizeGroup, videoGroup, audioGroup;
  int sizeRowTop;  // inside the size group
  int rowTop, rowPitch, rowHeight;
  int labelLeft;
  int videoFieldLeft, videoFieldWidth, unitGap;
  int audioFieldLeft, audioFieldWidth;
};
inline constexpr PanelLayout kPanelLayout{
    .sizeGroup = TRect{6, 2, 603, 60},
    .videoGroup = TRect{6, 64, 336, 256},
    .audioGroup = TRect{342, 64, 603, 256},
    .sizeRowTop = 28,
    .rowTop = 30,
    .rowPitch = 31,
    .rowHeight = 21,
    .labelLeft = 10,
    .videoFieldLeft = 112,
    .videoFieldWidth = 160,
    .unitGap = 6,
    .audioFieldLeft = 96,
    .audioFieldWidth = 152,
};

// The value of a list's selected item; `fallback` (the shown profile's value) without a selection.
double ListValue(const TspSkinComboBox* list, std::span<const PanelListItem> items, double fallback);
// The index of the first item of that value; -1 for none.
int FindValue(std::span<const PanelListItem> items, double value);
// A kbps spin edit in bits per second, truncated.
std::int32_t Kbps(const TspSkinSpinEdit* edit);

// Sets a control's value with its change event detached, as the form's own setting must not
// count as the user's.
template <class Control, class Set>
void Quietly(Control* control, Set set) {
  auto saved = control->OnChange;
  control->OnChange = nullptr;
  set();
  control->OnChange = saved;
}

// What every format's settings panel shares: the builders of its skinned controls (owned by the
// panel's owner, the editor, and named after the format) and the frame-size presets with their
// two size edits.
class TSettingsPanel : public TspSkinPanel {
 public:
  TProfileFormat Format() const { return format_; }
  // Derives the dependent controls from the current choices.
  virtual void InitControls() = 0;

  // Handlers (the format's own names are cbAVIFrameSizeChange, edtAVIWidthChange, ...).
  // A preset chosen sets the size edits; "Custom" sets 0 x 0.
  void FrameSizeChange(TObject* sender);
  // A size typed selects the first equal preset, else "Custom".
  void SizeChange(TObject* sender);
  // Leaving a size edit rounds its value down to a multiple of its step.
  void SizeEditExit(TObject* sender);

  TspSkinComboBox* cbFrameSize = nullptr;
  TspSkinSpinEdit* edtWidth = nullptr;  // null on the 3GP panel, whose sizes are its list's
  TspSkinSpinEdit* edtHeight = nullptr;

 protected:
  // `prefix` is the format in the component names ("AVI", "3GP", ...); the panel is named `name`,
  // or by default the prefix and "Panel".
  TSettingsPanel(TComponent* owner, TspSkinData* skin, TProfileFormat format, std::string prefix,
                 const std::string& name = "");

  TspSkinGroupBox* AddGroup(const std::string& name, const char* caption, TRect bounds);
  TspSkinStdLabel* AddLabel(TWinControl* parent, const std::string& name, const char* caption, int left, int top);
  TspSkinComboBox* AddCombo(TWinControl* parent, const std::string& name, int left, int top, int width);
  TspSkinComboBox* AddCombo(TWinControl* parent, const std::string& name, std::span<const PanelListItem> items,
                            int left, int top, int width);
  TspSkinComboBox* AddCombo(TWinControl* parent, const std::string& name, std::span<const char* const> items,
                            int left, int top, int width);
  TspSkinSpinEdit* AddSpin(TWinControl* parent, const std::string& name, int left, int top, int width, double max,
                           double step, double initial, int maxLength, double min = 0);
  TspSkinCheckRadioBox* AddRadio(TWinControl* parent, const std::string& name, const char* caption, int left,
                                 int top, int width, int groupIndex, bool checked);
  TspSkinCheckRadioBox* AddCheck(TWinControl* parent, const std::string& name, const char* caption, int left,
                                 int top, int width);
  // The "Frame Size" group with the format's presets, "Custom", and the width and height edits,
  // starting on "320 x 240(QVGA)" with the handlers attached.
  void BuildFrameSize();
  // Shows a size: the edits' change handler selects the matching preset or "Custom".
  void ShowSize(std::int32_t width, std::int32_t height);
  // The variable bit-rate range edits (`min` may be null) follow the bit-rate mode: at a constant
  // rate they are disabled and show the range that is used, the video bit rate at most and 0 at
  // least, and what was typed into them comes back when "Use VBR" is chosen again.
  struct TypedRange {
    double max = 0, min = 0;
    bool held = false;
  };
  void FollowBitrateMode(bool variable, const TspSkinSpinEdit* bitrate, TspSkinSpinEdit* max, TspSkinSpinEdit* min,
                         TypedRange& typed);
  void WriteSize(TVideoProfile& profile) const;

  const std::string& Prefix() const { return prefix_; }
  TspSkinData* SkinData() const { return skin_; }

 private:
  TProfileFormat format_;
  TspSkinData* skin_;
  std::string prefix_;
};

// A format's panel for AVI, MPEG, MP4, MOV and FLV. The controls that a format lacks are null; the
// component names are those of the format ("cbAVIFrameSize", "edtMP4Width", ...).
class TFormatPanel : public TSettingsPanel {
 public:
  // Builds the panel of `format` (AVI, MPEG, MP4, MOV or FLV) with its controls owned by `owner`,
  // every list at its first choice and the dependent controls derived (InitControls).
  TFormatPanel(TComponent* owner, TspSkinData* skin, TProfileFormat format);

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

  // The H.264 item makes the size step 16, the others 2.
  void VideoCodecChange(TObject* sender);
  // The max and min bit-rate edits are enabled with "Use VBR" checked.
  void UseCBRClick(TObject* sender);
  // AVI: no bit-rate choice for the uncompressed and ADPCM-family codecs.
  void AudioCodecChange(TObject* sender);
  void InitControls() override;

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
  void ShowVideoBitrate(const std::int32_t videoBitrate, bool useVBR, std::int32_t maxBitrate, std::int32_t minBitrate);
  void ShowAudio(std::int32_t frequency, std::int32_t channels, std::int32_t audioBitrate);
  void Build();

  Shown shown_;
  TypedRange typedRange_;
};

}  // namespace tarnwick
