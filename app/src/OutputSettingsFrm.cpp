// The output settings dialog, built in code: the format row over the banner from the format table,
// the profile list, the two choices, the borrowed settings panel, and OK and Cancel from rows.
#include "app/OutputSettingsFrm.h"

#include <array>
#include <cstddef>

#include "app/AppCommon.h"
#include "app/ControlTable.h"
#include "app/EditProfileFrm.h"
#include "app/FormatPanels.h"
#include "app/LastSettings.h"
#include "app/OutputFormats.h"
#include "app/ResourceFrm.h"
#include "app/Settings.h"
#include "engine/ConvertJob.h"
#include "engine/ProfileFormats.h"
#include "engine/ProfileManager.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Panel.h"
#include "skin/controls/StdLabel.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Bitmap.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace tarnwick {

namespace {

// Builds the output settings dialog and turns what the user picks into a profile held by a scratch
// job. The settings panels belong to a TEditProfileForm: picking a format moves that format's
// panel into VideoPanel, hides the others and refills the profile list. Build must run first, then
// CreateEditorPanel, then the remembered settings or a job's own values, because the format
// handler does nothing until the editor exists. OK copies the controls into the scratch job, and
// Execute clones the profile from there before the form goes.
constexpr const char* kNoProfileItem = "No Profile in this category";

// The format row over the banner's tiles, left to right: the click images' and the radios' left
// edges. The other controls stand in the rows of Build.
struct FormatRowLayout {
  // The arrays are indexed by a format's place in the row, not by its TProfileFormat value.
  TRect banner;
  std::array<int, 8> imageLeft, radioLeft;
  int imageWidth, imageHeight;
  int radioTop, radioHeight;
};

constexpr int kClientWidth = 700;
// The button row's bottom and a margin.
constexpr int kClientHeight = 512 + 29 + 20;
// The radios start at 83, the banner's bottom edge, so they sit directly beneath the pictures.
constexpr FormatRowLayout kFormatRow{
    .banner = TRect{13, 0, 13 + 637, 83},
    .imageLeft = {18, 95, 175, 254, 332, 411, 492, 570},
    .radioLeft = {25, 95, 176, 254, 332, 410, 491, 570},
    .imageWidth = 71,
    .imageHeight = 81,
    .radioTop = 83,
    .radioHeight = 21,
};

}  // namespace

// The editor comes before the settings: LoadLastSettings ends in rb3GPClick, which returns at once
// while profileEditor_ is null.
TOutputSettingsForm::TOutputSettingsForm(TComponent* owner) : TOutputSettingsForm(owner, Remembering::Yes) {
  CreateEditorPanel();
  LoadLastSettings();
}

// Remembering::No keeps a single job's choices from being written back as the last settings. A
// null job leaves the values that Build set.
TOutputSettingsForm::TOutputSettingsForm(TComponent* owner, TConvertJob* job)
    : TOutputSettingsForm(owner, Remembering::No) {
  CreateEditorPanel();
  if (job) ShowJob(*job);
}

// The three vectors are sized here because Build stores into radios_ and images_ by format value,
// so each format value must be below the number of OutputFormats rows.
TOutputSettingsForm::TOutputSettingsForm(TComponent* owner, Remembering remembering)
    : TAppDialog(owner, DialogSkin()),
      remembering_(remembering),
      scratchJob_(std::make_unique<TConvertJob>("")),
      lastProfileNames_(OutputFormats().size()),
      radios_(OutputFormats().size()),
      images_(OutputFormats().size()) {
  Build();
}

// The settings are saved first, while the radios and check boxes they are read from still exist.
TOutputSettingsForm::~TOutputSettingsForm() {
  if (remembering_ == Remembering::Yes) SaveLastSettings();
  if (profileEditor_) {
    // Its panels are children of VideoPanel: they go with the editor that owns them.
    TEditProfileForm* editor = profileEditor_;
    // Cleared before Free, so that a handler run during the teardown finds null and returns
    // instead of using a dying editor.
    profileEditor_ = nullptr;
    editor->Free();
  }
  // Goes after the editor, which ShowJob gave a pointer to this job's profile.
  scratchJob_.reset();
}

void TOutputSettingsForm::Build() {
  BeginLoading();
  SetName("OutputSettingsForm");
  SetCaption("Output Settings");
  SetPosition(poMainFormCenter);
  SkinnedForm()->SetBorderIcons(kspBiSystemMenu);
  HandleNeeded();
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);

  BuildControl(this, Skin(), {ControlKind::Panel, "MainPanel", nullptr, {0, 0, kClientWidth, 489}, "", MainPanel});
  MainPanel->SetAlign(alTop);

  Image1 = new TImage(this);
  Image1->SetName("Image1");
  Image1->SetAutoSize(true);
  Image1->SetBoundsRect(kFormatRow.banner);
  Image1->Picture()->Bitmap()->LoadFromResourceName(nullptr, "OUTPUT_BANNER");
  Image1->SetParent(MainPanel);

  TFont radioFont;
  radioFont.SetName("Tahoma");
  radioFont.SetHeight(-12);
  radioFont.SetStyle(TFontStyles{fsBold});
  // Two indexes are in play: `at` is the place in the row and picks the coordinates, while
  // column.format picks the slot in images_ and radios_.
  const auto columns = OutputFormatsBy(&OutputFormatInfo::column);
  for (std::size_t at = 0; at < columns.size(); ++at) {
    const OutputFormatInfo& column = *columns[at];
    auto* image = new TImage(this);
    image->SetName(column.imageName);
    image->SetTransparent(true);
    image->SetBounds(kFormatRow.imageLeft[at], 0, kFormatRow.imageWidth, kFormatRow.imageHeight);
    image->SetParent(MainPanel);
    // The format is captured by value, since the loop's variables are gone when the click comes.
    image->OnClick = [this, format = column.format](TObject*) { ImageClick(format); };
    images_[column.format] = image;

    auto* radio = new TspSkinCheckRadioBox(this);
    radio->SetName(column.radioName);
    radio->SetSkinData(Skin());
    radio->SetRadio(true);
    radio->SetFlat(true);
    radio->GroupIndex = 1;
    radio->UseSkinFont = false;
    radio->SetDefaultFont(&radioFont);
    radio->SetCaption(column.radioCaption);
    // Each radio reaches to the next one (the last as far as the banner).
    const int left = kFormatRow.radioLeft[at];
    // The first radio runs from 25 to 95 - 2 = 93 and is 68 wide; the last runs from 570 to the
    // banner's right edge at 650 and is 80 wide.
    const int right = at + 1 < columns.size() ? kFormatRow.radioLeft[at + 1] - 2 : kFormatRow.banner.right;
    radio->SetBounds(left, kFormatRow.radioTop, right - left, kFormatRow.radioHeight);
    radio->SetParent(MainPanel);
    // MP4 is the choice until remembered settings or a job say otherwise. It is set before OnClick
    // is attached, so building the row runs no handler.
    radio->SetChecked(column.format == pfMP4);
    radio->OnClick = [this](TObject* sender) { rb3GPClick(sender); };
    radios_[column.format] = radio;
  }
  rbAVI = Radio(pfAVI);
  rbMPEG = Radio(pfMPEG);
  rbWMV = Radio(pfWMV);
  rbReal = Radio(pfReal);
  rbMOV = Radio(pfMOV);
  rbMP4 = Radio(pfMP4);
  rb3GP = Radio(pf3GP);
  rbFLV = Radio(pfFLV);

  // Under the format row: the profile list and the two choices between two lines, then the
  // borrowed settings panel under its title, and the buttons below the main panel.
  const int lineLeft = kFormatRow.banner.left, lineWidth = kFormatRow.banner.right - kFormatRow.banner.left;
  // VideoPanel ends at 231 + 258 = 489, the height given to MainPanel. The two buttons name no
  // parent panel and stand below it, at 512.
  const ControlRow rows[] = {
      {ControlKind::Bevel, "Bevel1", "MainPanel", {lineLeft, 118, lineWidth, 4}, ""},
      {ControlKind::Label, "lblProfiles", "MainPanel", {25, 136}, "Profiles:"},
      {ControlKind::ListCombo, "cbProfiles", "MainPanel", {77, 133, 561, 21}, "", cbProfiles},
      {ControlKind::Check, "chkFixAspectRatio", "MainPanel", {33, 179, 136, 21}, "Fix Aspect Ratio",
       chkFixAspectRatio},
      {ControlKind::Check, "chkDisableAudio", "MainPanel", {177, 179, 136, 21}, "Disable Audio", chkDisableAudio},
      {ControlKind::Bevel, "Bevel2", "MainPanel", {lineLeft, 206, lineWidth, 4}, ""},
      {ControlKind::Label, "lblSettingsTitle", "MainPanel", {25, 214, 577, 16}, "Video Settings", lblSettingsTitle},
      {ControlKind::Panel, "VideoPanel", "MainPanel", {25, 231, 609, 258}, "", VideoPanel},
      {ControlKind::Button, "btnOk", nullptr, {440, 512, 90, 29}, "OK", btnOk,
       Handler(this, &TOutputSettingsForm::btnOkClick)},
      {ControlKind::Button, "btnCancel", nullptr, {544, 512, 90, 29}, "Cancel", btnCancel},
  };
  BuildControls(this, Skin(), rows);
  cbProfiles->SetDropDownCount(12);
  chkFixAspectRatio->SetChecked(true);
  lblSettingsTitle->UseSkinFont = false;
  lblSettingsTitle->Font()->SetName("Arial");
  lblSettingsTitle->Font()->SetHeight(-13);
  lblSettingsTitle->Font()->SetStyle(TFontStyles{fsBold});
  lblSettingsTitle->SetAlignment(taCenter);
  btnOk->SetDefault(true);
  // Cancel closes through its modal result alone; OK sets its own in btnOkClick, after the scratch
  // job has been filled.
  btnCancel->ModalResult = mrCancel;
  EndLoading();
}

// Both public constructors come through here. The handler is called by hand to put the panel of
// the radio already checked in place.
void TOutputSettingsForm::CreateEditorPanel() {
  MyCursor hourglass;
  profileEditor_ = TForm::Create<TEditProfileForm>(this);
  rb3GPClick(nullptr);
}

// The null test matters while Build is still filling radios_. With no radio checked the result is
// empty, and callers choose their own fallback.
std::optional<TProfileFormat> TOutputSettingsForm::ChosenFormat() const {
  for (const OutputFormatInfo& format : OutputFormats()) {
    if (radios_[format.format] && radios_[format.format]->Checked()) return format.format;
  }
  return std::nullopt;
}

// All the format radios share this handler. It ignores its sender and asks ChosenFormat instead,
// so passing null is fine.
void TOutputSettingsForm::rb3GPClick(TObject*) {
  // Radios set while the form is built come before the editor.
  if (!profileEditor_) return;
  if (const std::optional<TProfileFormat> format = ChosenFormat()) {
    for (const OutputFormatInfo& other : OutputFormats()) {
      // The other panels are hidden first, as earlier choices may have left them in VideoPanel,
      // filling the same area.
      if (other.format != *format) profileEditor_->Panel(other.format)->SetVisible(false);
    }
    TSettingsPanel* panel = profileEditor_->Panel(*format);
    panel->SetParent(VideoPanel);
    panel->SetAlign(alClient);
    panel->SetVisible(true);
    lblSettingsTitle->SetCaption(OutputFormatOf(*format)->settingsTitle);
  }
  FillProfileList();
}

// An index of -1, which a list without a selection gives, yields null, as does the placeholder
// item.
TVideoProfile* TOutputSettingsForm::ListProfile(int index) const {
  return index >= 0 && std::size_t(index) < listProfiles_.size() ? listProfiles_[std::size_t(index)] : nullptr;
}

// Rebuilds the list for the chosen format. cbProfiles' items and listProfiles_ must stay in step,
// one entry each, because ListProfile turns an item index straight into a profile.
void TOutputSettingsForm::FillProfileList() {
  if (fillingProfiles_ || !profileEditor_) return;
  fillingProfiles_ = true;
  auto onChange = cbProfiles->OnChange;
  // Detached while the list changes: otherwise clearing or selecting could run cbProfilesChange,
  // which would overwrite the remembered name before it is looked up.
  cbProfiles->OnChange = nullptr;
  cbProfiles->Items()->Clear();
  listProfiles_.clear();
  const TProfileFormat format = ChosenFormat().value_or(pf3GP);
  if (ResourceForm && ResourceForm->ProfileManager()) {
    TProfileManager& manager = *ResourceForm->ProfileManager();
    for (int i = 0; i < manager.GetCount(); ++i) {
      TVideoProfile* profile = manager.GetProfile(i);
      if (!profile || profile->Format != format) continue;
      cbProfiles->Items()->Add(profile->ProfileName);
      listProfiles_.push_back(profile);
    }
  }
  if (!listProfiles_.empty()) {
    const int index = SelectProfileByName(lastProfileNames_[format]);
    profileEditor_->ShowProfile(ListProfile(index));
  } else {
    cbProfiles->Items()->Add(kNoProfileItem);
    // The null entry keeps both lists the same length, so selecting the placeholder shows no
    // profile.
    listProfiles_.push_back(nullptr);
    cbProfiles->SetItemIndex(0);
    profileEditor_->ShowProfile(nullptr);
  }
  // On the first fill nothing was attached yet, so this is also where the handler is first
  // installed.
  cbProfiles->OnChange = onChange ? onChange : [this](TObject* sender) { cbProfilesChange(sender); };
  fillingProfiles_ = false;
}

// Falls back to the first item when the name is empty or not in the list. With items A, B, C the
// name "B" gives 1 and "X" gives 0.
int TOutputSettingsForm::SelectProfileByName(const std::string& name) {
  int index = 0;
  if (!name.empty()) {
    for (int i = 0; i < cbProfiles->Items()->Count(); ++i) {
      if (Trim(cbProfiles->Items()->Strings(i)) == name) {
        index = i;
        break;
      }
    }
  }
  cbProfiles->SetItemIndex(index);
  return index;
}

// Shows the picked profile and remembers its name for the current format only, so each format
// keeps its own last profile.
void TOutputSettingsForm::cbProfilesChange(TObject*) {
  const int index = cbProfiles->ItemIndex();
  profileEditor_->ShowProfile(ListProfile(index));
  if (const std::optional<TProfileFormat> format = ChosenFormat()) {
    lastProfileNames_[*format] = index >= 0 ? cbProfiles->Items()->Strings(index) : std::string();
  }
}

void TOutputSettingsForm::ImageClick(TProfileFormat format) {
  TspSkinCheckRadioBox* radio = radios_[format];
  radio->SetChecked(true);
  if (radio->CanFocus()) radio->SetFocus();
  // Called directly, so the panel and list follow whether or not setting the check raises a click.
  rb3GPClick(radio);
}

void TOutputSettingsForm::btnOkClick(TObject*) {
  scratchJob_->Settings.NoAudio = chkDisableAudio->Checked();
  scratchJob_->Settings.FixAspectRatio = chkFixAspectRatio->Checked();
  CreateProfile();
  ModalResult = mrOk;
}

// Makes a fresh profile of the chosen format from the panel's controls, so edits reach the scratch
// job and not the profile in the list. The scratch job owns the result. The leading :: picks the
// free function over this method.
TVideoProfile* TOutputSettingsForm::CreateProfile() {
  const TProfileFormat format = ChosenFormat().value_or(pf3GP);
  std::unique_ptr<TVideoProfile> profile = ::CreateProfile(format, "", "");
  profileEditor_->ControlsToProfile(profile.get());
  scratchJob_->SetProfile(std::move(profile));
  return scratchJob_->GetProfile();
}

void TOutputSettingsForm::LoadLastSettings() {
  TIniFile ini(LastSettingsFileName());
  chkFixAspectRatio->SetChecked(ReadLastYesNo(ini, "FixAspectRatio"));
  chkDisableAudio->SetChecked(ReadLastYesNo(ini, "DisableAudio"));
  // The names must be in place before rb3GPClick below, which looks them up while filling the
  // list.
  for (const OutputFormatInfo& format : OutputFormats())
    lastProfileNames_[format.format] = ReadLastText(ini, format.lastProfileKey);
  const int remembered = ReadLastInteger(ini, "LastVideoFormat");
  // The number comes from a file, so it is checked before it indexes radios_; a negative or too
  // large one leaves the default radio checked.
  const bool known = remembered >= 0 && std::size_t(remembered) < OutputFormats().size();
  if (known) radios_[std::size_t(remembered)]->SetChecked(true);
  rb3GPClick(nullptr);
  SelectProfileByName(known ? lastProfileNames_[std::size_t(remembered)] : std::string());
}

// Runs from the destructor whatever the modal result, so the choices are remembered after Cancel
// too.
void TOutputSettingsForm::SaveLastSettings() {
  WriteLastSettingsGuarded([&](TIniFile& ini) {
    WriteLastYesNo(ini, "FixAspectRatio", chkFixAspectRatio->Checked());
    WriteLastYesNo(ini, "DisableAudio", chkDisableAudio->Checked());
    for (const OutputFormatInfo& format : OutputFormats())
      WriteLastText(ini, format.lastProfileKey, lastProfileNames_[format.format]);
    const std::optional<TProfileFormat> format = ChosenFormat();
    WriteLastInteger(ini, "LastVideoFormat", format ? int(*format) : int(pfAVI));
  });
}

void TOutputSettingsForm::ShowJob(TConvertJob& job) {
  chkFixAspectRatio->SetChecked(job.Settings.FixAspectRatio);
  chkDisableAudio->SetChecked(job.Settings.NoAudio);
  TVideoProfile* own = job.GetProfile();
  if (!own) return;
  if (own->Format < radios_.size()) radios_[own->Format]->SetChecked(true);
  // A clone, so nothing done in the dialog touches the job's own profile.
  scratchJob_->SetProfile(own->Clone());
  SelectProfileByName(scratchJob_->GetProfile()->ProfileName);
  // Comes last, so the controls hold the job's own settings rather than those of the list profile
  // with the same name.
  profileEditor_->ShowProfile(scratchJob_->GetProfile());
}

// Returns false with `choice` untouched unless OK was pressed and a profile was made. The profile
// is cloned because the scratch job dies with the form.
bool TOutputSettingsForm::Execute(TComponent* owner, MainFormDialogs::OutputChoice& choice) {
  TOwnedComponent<TOutputSettingsForm> form(TForm::Create<TOutputSettingsForm>(owner));
  if (form->ShowModal() != mrOk || !form->ScratchJob()->GetProfile()) return false;
  choice.profile = form->ScratchJob()->GetProfile()->Clone();
  choice.disableAudio = form->ScratchJob()->Settings.NoAudio;
  choice.fixAspectRatio = form->ScratchJob()->Settings.FixAspectRatio;
  return true;
}

}  // namespace tarnwick
