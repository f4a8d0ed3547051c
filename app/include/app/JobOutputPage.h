// The output page of the per-job settings dialog: the eight formats, the stored profiles of the
// chosen one, Fix Aspect Ratio and Disable Audio, and the format's settings panel.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/VideoProfile.h"
#include "skin/controls/Panel.h"

class TConvertJob;
class TspSkinCheckRadioBox;
class TspSkinComboBox;
class TspSkinData;
class TspSkinStdLabel;

namespace tarnwick {

class TFormatPanel;

class TJobOutputPage : public TspSkinPanel {
 public:
  // Shows `job`'s format, profile and flags; the job is only read.
  TJobOutputPage(TComponent* owner, TspSkinData* skin, TConvertJob* job);
  ~TJobOutputPage() override;

  // The checked format, in the order 3GP, AVI, MPEG, MP4, WMV, Real, MOV, FLV; -1 for none.
  int ChosenFormat() const;
  // A new profile of the chosen format from what the page shows; owned by the page until the next
  // call. Null when no format is chosen.
  TVideoProfile* CreateProfile();
  // The format switch that the radios run.
  void rb3GPClick(TObject* sender);
  void cbProfilesChange(TObject* sender);

  std::array<TspSkinCheckRadioBox*, 8> FormatRadios{};  // indexed by TProfileFormat
  TspSkinComboBox* cbProfiles = nullptr;
  TspSkinCheckRadioBox* chkFixAspectRatio = nullptr;
  TspSkinCheckRadioBox* chkDisableAudio = nullptr;
  TspSkinStdLabel* lblSettingsTitle = nullptr;
  TspSkinPanel* VideoPanel = nullptr;
  // The settings panel of each format that has one (null for the others), indexed by TProfileFormat.
  std::array<TFormatPanel*, 8> FormatPanels{};

 private:
  void FillProfileList();
  void SelectProfileByName(const std::string& name);
  TVideoProfile* SelectedProfile() const;
  // Shows a profile's settings in its format's panel; the name and the additional parameters that
  // the built profile carries are the shown profile's.
  void ShowProfile(const TVideoProfile* profile);

  std::unique_ptr<TVideoProfile> built_;
  std::unique_ptr<TVideoProfile> shown_;
  std::vector<TVideoProfile*> listProfiles_;
  bool filling_ = false;
};

}  // namespace tarnwick
