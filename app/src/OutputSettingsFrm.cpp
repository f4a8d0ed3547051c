// The output settings dialog, built in code from one layout table: the format row over the
// banner, the profile list, the two choices, the borrowed settings panel, and OK and Cancel.
#include "app/OutputSettingsFrm.h"

#include <array>
#include <cstddef>

#include "app/AppCommon.h"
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
#include "skin/controls/Bevel.h"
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

constexpr const char* kNoProfileItem = "No Profile in this category";

struct OutputLayout {
  int clientWidth, clientHeight;
  int mainPanelHeight;
  TRect banner;
  // The format row's columns over the banner's tiles, left to right: the click images' and the
  // radios' left edges.
  std::array<int, 8> imageLeft, radioLeft;
  int imageWidth, imageHeight;
  int radioTop, radioHeight;
  TRect profiles;
  int profilesLabelLeft;
  int profileRows;
  TPoint fixAspect, disableAudio;
  int checkWidth, checkHeight;
  TRect title;
  TRect videoPanel;
  TRect ok, cancel;
  int upperBevelTop, lowerBevelTop;
};

constexpr OutputLayout kOutputLayout{
    .clientWidth = 700,
    // The button row's bottom and a margin.
    .clientHeight = 512 + 29 + 20,
    .mainPanelHeight = 489,
    .banner = TRect{13, 0, 13 + 637, 83},
    .imageLeft = {18, 95, 175, 254, 332, 411, 492, 570},
    .radioLeft = {25, 95, 176, 254, 332, 410, 491, 570},
    .imageWidth = 71,
    .imageHeight = 81,
    .radioTop = 83,
    .radioHeight = 21,
    .profiles = TRect{77, 133, 77 + 561, 133 + 21},
    .profilesLabelLeft = 25,
    .profileRows = 12,
    .fixAspect = TPoint{33, 179},
    .disableAudio = TPoint{177, 179},
    .checkWidth = 136,
    .checkHeight = 21,
    .title = TRect{25, 214, 25 + 577, 214 + 16},
    .videoPanel = TRect{25, 231, 25 + 609, 231 + 258},
    .ok = TRect{440, 512, 440 + 90, 512 + 29},
    .cancel = TRect{544, 512, 544 + 90, 512 + 29},
    .upperBevelTop = 118,
    .lowerBevelTop = 206,
};

}  // namespace

TOutputSettingsForm::TOutputSettingsForm(TComponent* owner) : TOutputSettingsForm(owner, Remembering::Yes) {
  CreateEditorPanel();
  LoadLastSettings();
}

TOutputSettingsForm::TOutputSettingsForm(TComponent* owner, TConvertJob* job)
    : TOutputSettingsForm(owner, Remembering::No) {
  CreateEditorPanel();
  if (job) ShowJob(*job);
}

TOutputSettingsForm::TOutputSettingsForm(TComponent* owner, Remembering remembering)
    : TAppDialog(owner, DialogSkin()),
      remembering_(remembering),
      scratchJob_(std::make_unique<TConvertJob>("")),
      lastProfileNames_(OutputFormats().size()),
      radios_(OutputFormats().size()),
      images_(OutputFormats().size()) {
  Build();
}

TOutputSettingsForm::~TOutputSettingsForm() {
  if (remembering_ == Remembering::Yes) SaveLastSettings();
  if (profileEditor_) {
    // Its panels are children of VideoPanel: they go with the editor that owns them.
    TEditProfileForm* editor = profileEditor_;
    profileEditor_ = nullptr;
    editor->Free();
  }
  scratchJob_.reset();
}

void TOutputSettingsForm::Build() {
  BeginLoading();
  SetName("OutputSettingsForm");
  SetCaption("Output Settings");
  SetPosition(poMainFormCenter);
  SkinnedForm()->SetBorderIcons(kspBiSystemMenu);
  HandleNeeded();
  SetClientWidth(kOutputLayout.clientWidth);
  SetClientHeight(kOutputLayout.clientHeight);

  MainPanel = new TspSkinPanel(this);
  MainPanel->SetName("MainPanel");
  MainPanel->SetBorderStyle(TspSkinBorderStyle::bvNone);
  MainPanel->SetCaption("");
  MainPanel->SetSkinData(Skin());
  MainPanel->SetBounds(0, 0, kOutputLayout.clientWidth, kOutputLayout.mainPanelHeight);
  MainPanel->SetAlign(alTop);
  MainPanel->SetParent(this);

  Image1 = new TImage(this);
  Image1->SetName("Image1");
  Image1->SetAutoSize(true);
  Image1->SetBoundsRect(kOutputLayout.banner);
  Image1->Picture()->Bitmap()->LoadFromResourceName(nullptr, "OUTPUT_BANNER");
  Image1->SetParent(MainPanel);

  TFont radioFont;
  radioFont.SetName("Tahoma");
  radioFont.SetHeight(-12);
  radioFont.SetStyle(TFontStyles{fsBold});
  const auto columns = OutputFormatsBy(&OutputFormatInfo::column);
  for (std::size_t at = 0; at < columns.size(); ++at) {
    const OutputFormatInfo& column = *columns[at];
    auto* image = new TImage(this);
    image->SetName(column.imageName);
    image->SetTransparent(true);
    image->SetBounds(kOutputLayout.imageLeft[at], 0, kOutputLayout.imageWidth, kOutputLayout.imageHeight);
    image->SetParent(MainPanel);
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
    const int left = kOutputLayout.radioLeft[at];
    const int right = at + 1 < columns.size() ? kOutputLayout.radioLeft[at + 1] - 2 : kOutputLayout.banner.right;
    radio->SetBounds(left, kOutputLayout.radioTop, right - left, kOutputLayout.radioHeight);
    radio->SetParent(MainPanel);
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

  auto bevel = [&](const char* name, int top) {
    auto* line = new TspSkinBevel(this);
    line->SetName(name);
    line->SetSkinData(Skin());
    line->SetShape(bsTopLine);
    line->SetBounds(kOutputLayout.banner.left, top, kOutputLayout.banner.right - kOutputLayout.banner.left, 4);
    line->SetParent(MainPanel);
  };
  bevel("Bevel1", kOutputLayout.upperBevelTop);

  AddLabel("lblProfiles", "Profiles:", kOutputLayout.profilesLabelLeft, kOutputLayout.profiles.top + 3, MainPanel);
  cbProfiles = new TspSkinComboBox(this);
  cbProfiles->SetName("cbProfiles");
  cbProfiles->SetStyle(spcbFixedStyle);
  cbProfiles->SetSkinData(Skin());
  cbProfiles->SetBoundsRect(kOutputLayout.profiles);
  cbProfiles->SetDropDownCount(kOutputLayout.profileRows);
  cbProfiles->SetParent(MainPanel);

  auto check = [&](const char* name, const char* caption, TPoint at, bool checked) {
    auto* box = new TspSkinCheckRadioBox(this);
    box->SetName(name);
    box->SetSkinData(Skin());
    box->SetFlat(true);
    box->SetCaption(caption);
    box->SetBounds(at.x, at.y, kOutputLayout.checkWidth, kOutputLayout.checkHeight);
    box->SetParent(MainPanel);
    box->SetChecked(checked);
    return box;
  };
  chkFixAspectRatio = check("chkFixAspectRatio", "Fix Aspect Ratio", kOutputLayout.fixAspect, true);
  chkDisableAudio = check("chkDisableAudio", "Disable Audio", kOutputLayout.disableAudio, false);
  bevel("Bevel2", kOutputLayout.lowerBevelTop);

  lblSettingsTitle = new TspSkinStdLabel(this);
  lblSettingsTitle->SetName("lblSettingsTitle");
  lblSettingsTitle->SetSkinData(Skin());
  lblSettingsTitle->UseSkinFont = false;
  lblSettingsTitle->Font()->SetName("Arial");
  lblSettingsTitle->Font()->SetHeight(-13);
  lblSettingsTitle->Font()->SetStyle(TFontStyles{fsBold});
  lblSettingsTitle->SetAutoSize(false);
  lblSettingsTitle->SetAlignment(taCenter);
  lblSettingsTitle->SetBoundsRect(kOutputLayout.title);
  lblSettingsTitle->SetCaption("Video Settings");
  lblSettingsTitle->SetParent(MainPanel);

  VideoPanel = new TspSkinPanel(this);
  VideoPanel->SetName("VideoPanel");
  VideoPanel->SetBorderStyle(TspSkinBorderStyle::bvNone);
  VideoPanel->SetCaption("");
  VideoPanel->SetSkinData(Skin());
  VideoPanel->SetBoundsRect(kOutputLayout.videoPanel);
  VideoPanel->SetParent(MainPanel);

  btnOk = AddButton("btnOk", "OK", mrNone, kOutputLayout.ok);
  btnOk->SetDefault(true);
  btnOk->OnClick = [this](TObject* sender) { btnOkClick(sender); };
  btnCancel = AddButton("btnCancel", "Cancel", mrCancel, kOutputLayout.cancel);
  EndLoading();
}

void TOutputSettingsForm::CreateEditorPanel() {
  MyCursor hourglass;
  profileEditor_ = TForm::Create<TEditProfileForm>(this);
  rb3GPClick(nullptr);
}

std::optional<TProfileFormat> TOutputSettingsForm::ChosenFormat() const {
  for (const OutputFormatInfo& format : OutputFormats()) {
    if (radios_[format.format] && radios_[format.format]->Checked()) return format.format;
  }
  return std::nullopt;
}

void TOutputSettingsForm::rb3GPClick(TObject*) {
  // Radios set while the form is built come before the editor.
  if (!profileEditor_) return;
  if (const std::optional<TProfileFormat> format = ChosenFormat()) {
    for (const OutputFormatInfo& other : OutputFormats()) {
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

TVideoProfile* TOutputSettingsForm::ListProfile(int index) const {
  return index >= 0 && std::size_t(index) < listProfiles_.size() ? listProfiles_[std::size_t(index)] : nullptr;
}

void TOutputSettingsForm::FillProfileList() {
  if (fillingProfiles_ || !profileEditor_) return;
  fillingProfiles_ = true;
  auto onChange = cbProfiles->OnChange;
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
    listProfiles_.push_back(nullptr);
    cbProfiles->SetItemIndex(0);
    profileEditor_->ShowProfile(nullptr);
  }
  cbProfiles->OnChange = onChange ? onChange : [this](TObject* sender) { cbProfilesChange(sender); };
  fillingProfiles_ = false;
}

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
  rb3GPClick(radio);
}

void TOutputSettingsForm::btnOkClick(TObject*) {
  scratchJob_->Settings.NoAudio = chkDisableAudio->Checked();
  scratchJob_->Settings.FixAspectRatio = chkFixAspectRatio->Checked();
  CreateProfile();
  ModalResult = mrOk;
}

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
  for (const OutputFormatInfo& format : OutputFormats())
    lastProfileNames_[format.format] = ReadLastText(ini, format.lastProfileKey);
  const int remembered = ReadLastInteger(ini, "LastVideoFormat");
  const bool known = remembered >= 0 && std::size_t(remembered) < OutputFormats().size();
  if (known) radios_[std::size_t(remembered)]->SetChecked(true);
  rb3GPClick(nullptr);
  SelectProfileByName(known ? lastProfileNames_[std::size_t(remembered)] : std::string());
}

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
  scratchJob_->SetProfile(own->Clone());
  SelectProfileByName(scratchJob_->GetProfile()->ProfileName);
  profileEditor_->ShowProfile(scratchJob_->GetProfile());
}

bool TOutputSettingsForm::Execute(TComponent* owner, MainFormDialogs::OutputChoice& choice) {
  TOwnedComponent<TOutputSettingsForm> form(TForm::Create<TOutputSettingsForm>(owner));
  if (form->ShowModal() != mrOk || !form->ScratchJob()->GetProfile()) return false;
  choice.profile = form->ScratchJob()->GetProfile()->Clone();
  choice.disableAudio = form->ScratchJob()->Settings.NoAudio;
  choice.fixAspectRatio = form->ScratchJob()->Settings.FixAspectRatio;
  return true;
}

}  // namespace tarnwick
