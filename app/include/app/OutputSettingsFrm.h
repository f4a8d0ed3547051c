// The output settings dialog: the format and the profile for new jobs (or several re-configured
// at once), with the chosen format's settings panel borrowed from a hidden profile editor; and
// the same page embedded for one job in the per-job settings.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppForm.h"
#include "app/Forward.h"
#include "app/MainFrm.h"
#include "engine/Forward.h"
#include "engine/VideoProfile.h"
#include "skin/boxctrls/Forward.h"
#include "skin/controls/Forward.h"
#include "vcl/Forward.h"

namespace tarnwick {

class TOutputSettingsForm : public TAppDialog {
 public:
  // The modal dialog: reads the remembered choices of LastSettings.ini, and writes them back when
  // it goes.
  explicit TOutputSettingsForm(TComponent* owner);
  // The page for one job (the per-job settings take MainPanel): shows the job's flags, format and
  // own settings; never reads nor writes LastSettings.ini.
  TOutputSettingsForm(TComponent* owner, TConvertJob* job);
  // FormDestroy's work: the remembered choices (modal dialog only), then the hidden editor, then
  // ScratchJob with its profile.
  ~TOutputSettingsForm() override;

  // Shows the modal dialog over `owner`; on OK, a copy of the built profile and the two choices
  // go into `choice`. What the main window's AddJobs and actSetting call.
  static bool Execute(TComponent* owner, MainFormDialogs::OutputChoice& choice);

  // Builds a profile of the chosen format from what the borrowed panel shows and gives it to
  // ScratchJob, so it stays valid until the dialog builds another or closes.
  TVideoProfile* CreateProfile();
  // The first checked radio in the order 3GP, AVI, MPEG, MP4, WMV, Real, MOV, FLV; none when no
  // radio is checked.
  std::optional<TProfileFormat> ChosenFormat() const;
  // Lists the chosen format's profiles (3GP with no radio checked) and shows the one remembered
  // for it, or "No Profile in this category" with an empty settings area.
  void FillProfileList();
  // The first item whose trimmed text equals `name` exactly, else 0 (also for an empty name);
  // selected and returned.
  int SelectProfileByName(const std::string& name);
  void LoadLastSettings();
  void SaveLastSettings();

  // The radios' one click handler: the chosen format's panel moved into VideoPanel, the settings
  // title, the profile list.
  void rb3GPClick(TObject* sender);
  // A format icon: its radio checked and focused, then rb3GPClick once more.
  void ImageClick(TProfileFormat format);
  void cbProfilesChange(TObject* sender);
  void btnOkClick(TObject* sender);

  // The radio and the click image of a format.
  TspSkinCheckRadioBox* Radio(TProfileFormat format) const { return radios_[format]; }
  TImage* FormatImage(TProfileFormat format) const { return images_[format]; }

  TspSkinPanel* MainPanel = nullptr;
  TImage* Image1 = nullptr;
  TspSkinCheckRadioBox* rbAVI = nullptr;
  TspSkinCheckRadioBox* rbMPEG = nullptr;
  TspSkinCheckRadioBox* rbWMV = nullptr;
  TspSkinCheckRadioBox* rbReal = nullptr;
  TspSkinCheckRadioBox* rbMOV = nullptr;
  TspSkinCheckRadioBox* rbMP4 = nullptr;
  TspSkinCheckRadioBox* rb3GP = nullptr;
  TspSkinCheckRadioBox* rbFLV = nullptr;
  TspSkinComboBox* cbProfiles = nullptr;
  TspSkinCheckRadioBox* chkFixAspectRatio = nullptr;
  TspSkinCheckRadioBox* chkDisableAudio = nullptr;
  TspSkinStdLabel* lblSettingsTitle = nullptr;
  TspSkinPanel* VideoPanel = nullptr;
  TspSkinButton* btnOk = nullptr;
  TspSkinButton* btnCancel = nullptr;

  TConvertJob* ScratchJob() const { return scratchJob_.get(); }
  TEditProfileForm* ProfileEditor() const { return profileEditor_; }
  const std::string& LastProfileName(TProfileFormat format) const { return lastProfileNames_[format]; }
  // The stored profile of each cbProfiles item (null for "No Profile in this category").
  TVideoProfile* ListProfile(int index) const;

 private:
  enum class Remembering { Yes, No };
  TOutputSettingsForm(TComponent* owner, Remembering remembering);
  void Build();
  void CreateEditorPanel();
  void ShowJob(TConvertJob& job);

  Remembering remembering_;
  std::unique_ptr<TConvertJob> scratchJob_;
  TEditProfileForm* profileEditor_ = nullptr;  // owned as a component; freed first at the end
  bool fillingProfiles_ = false;
  // By format.
  std::vector<std::string> lastProfileNames_;
  std::vector<TspSkinCheckRadioBox*> radios_;
  std::vector<TImage*> images_;
  std::vector<TVideoProfile*> listProfiles_;
};

}  // namespace tarnwick
