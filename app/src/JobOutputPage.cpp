// The per-job dialog's output page: format radios, the stored profiles of the format, the two
// flags and the format's settings panel.
#include "app/JobOutputPage.h"

#include "app/FormatPanels.h"
#include "app/ResourceFrm.h"
#include "engine/ConvertJob.h"
#include "engine/ProfileFormats.h"
#include "engine/ProfileManager.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/StdLabel.h"
#include "vcl/Graphics.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/Common.h"
#include "vcl/SysUtils.h"

namespace tarnwick {

namespace {

// Builds the output page of a job dialog and turns its state back into a video profile. A format
// radio leads to rb3GPClick, which swaps the settings panel and refills the profile list; the list
// entry picked then goes through ShowProfile, which keeps a private copy in shown_ and loads the
// panel. CreateProfile runs the other way, merging the panel's controls into a copy of shown_. The
// radio and panel arrays are indexed by format value, and listProfiles_ must stay parallel to the
// combo box entries.
constexpr const char* kNoProfile = "No Profile in this category";

struct FormatRow {
  TProfileFormat format;
  const char* name;
  const char* caption;
  // Radios are created 70 wide, so neighbours must start at least 70 apart: AVI at 25 ends at 95,
  // exactly where MPEG begins.
  int left;
  const char* title;
};
// Left to right as the row shows them.
constexpr FormatRow kFormatRow[] = {
    {pfAVI, "rbAVI", "AVI", 25, "AVI Video Settings"},         {pfMPEG, "rbMPEG", "MPEG", 95, "MPEG Video Settings"},
    {pfWMV, "rbWMV", "WMV", 176, "WMV Video Settings"},        {pfReal, "rbReal", "RMVB", 254, "Real Video Settings"},
    {pfMOV, "rbMOV", "MOV", 332, "MOV Video Settings"},        {pfMP4, "rbMP4", "MP4", 410, "MP4 Video Settings"},
    {pf3GP, "rb3GP", "3GP,3G2", 491, "3GP Video Settings"},    {pfFLV, "rbFLV", "FLV", 570, "FLV Video Settings"},
};
// The order in which the chosen format is looked for.
constexpr TProfileFormat kLookupOrder[] = {pf3GP, pfAVI, pfMPEG, pfMP4, pfWMV, pfReal, pfMOV, pfFLV};

// A format without a row falls back to the first one, AVI, so the returned reference is valid for
// any argument.
const FormatRow& RowOf(TProfileFormat format) {
  for (const FormatRow& row : kFormatRow)
    if (row.format == format) return row;
  return kFormatRow[0];
}

// The rectangle holds edges while SetBounds wants a size, hence the subtractions: Bounds(177, 80,
// 130, 20) has its right edge at 307, and 307 - 177 gives back the width 130.
TspSkinCheckRadioBox* NewBox(TComponent* owner, TspSkinData* skin, const char* name, const std::string& caption,
                             TRect bounds, TWinControl* parent) {
  auto* box = new TspSkinCheckRadioBox(owner);
  box->SetName(name);
  box->SetSkinData(skin);
  box->SetCaption(caption);
  box->SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
  box->SetParent(parent);
  return box;
}

TspSkinStdLabel* NewLabel(TComponent* owner, TspSkinData* skin, const char* name, const std::string& caption, int left,
                          int top, TWinControl* parent) {
  auto* label = new TspSkinStdLabel(owner);
  label->SetName(name);
  label->SetSkinData(skin);
  label->SetAutoSize(true);
  label->SetCaption(caption);
  label->SetLeft(left);
  label->SetTop(top);
  label->SetParent(parent);
  return label;
}

}  // namespace

// Controls come first, then the panels, then a first fill of the list, and the job's values last,
// because filling the list shows a stored profile and would overwrite them.
TJobOutputPage::TJobOutputPage(TComponent* owner, TspSkinData* skin, TConvertJob* job) : TspSkinPanel(owner) {
  SetName("MainPanel");
  SetCaption("");
  SetBorderStyle(TspSkinBorderStyle::bvNone);
  SetSkinData(skin);
  SetBounds(0, 0, 700, 420);

  for (const FormatRow& row : kFormatRow) {
    auto* radio = NewBox(this, skin, row.name, row.caption, Bounds(row.left, 10, 70, 20), this);
    radio->SetRadio(true);
    // One shared group makes the radios exclude each other, which ChosenFormat relies on to find a
    // single answer.
    radio->GroupIndex = 1;
    radio->UseSkinFont = false;
    radio->DefaultFont()->SetName("Tahoma");
    radio->DefaultFont()->SetHeight(-12);
    radio->DefaultFont()->SetStyle(TFontStyles{fsBold});
    radio->OnClick = [this](TObject* sender) { rb3GPClick(sender); };
    FormatRadios[std::size_t(row.format)] = radio;
  }
  NewLabel(this, skin, "lblProfiles", "Profiles:", 25, 49, this);
  cbProfiles = new TspSkinComboBox(this);
  cbProfiles->SetName("cbProfiles");
  cbProfiles->SetStyle(spcbFixedStyle);
  cbProfiles->SetSkinData(skin);
  cbProfiles->SetDropDownCount(12);
  cbProfiles->SetBounds(77, 45, 561, 21);
  cbProfiles->SetParent(this);
  chkFixAspectRatio = NewBox(this, skin, "chkFixAspectRatio", "Fix Aspect Ratio", Bounds(33, 80, 130, 20), this);
  chkDisableAudio = NewBox(this, skin, "chkDisableAudio", "Disable Audio", Bounds(177, 80, 130, 20), this);
  lblSettingsTitle = NewLabel(this, skin, "lblSettingsTitle", "Video Settings", 25, 112, this);
  lblSettingsTitle->UseSkinFont = false;
  lblSettingsTitle->DefaultFont()->SetName("Arial");
  lblSettingsTitle->DefaultFont()->SetStyle(TFontStyles{fsBold});
  VideoPanel = new TspSkinPanel(this);
  VideoPanel->SetName("VideoPanel");
  VideoPanel->SetCaption("");
  VideoPanel->SetBorderStyle(TspSkinBorderStyle::bvNone);
  VideoPanel->SetSkinData(skin);
  VideoPanel->SetBounds(25, 132, kFormatPanelWidth, kFormatPanelHeight);
  VideoPanel->SetParent(this);

  {
    MyCursor hourglass;
    // WMV, Real and 3GP get no panel here, so code reading FormatPanels has to test the entry for
    // null.
    for (TProfileFormat format : {pfAVI, pfMPEG, pfMP4, pfMOV, pfFLV}) {
      auto* panel = new TFormatPanel(this, skin, format);
      panel->SetVisible(false);
      panel->SetAlign(alClient);
      panel->SetParent(VideoPanel);
      FormatPanels[std::size_t(format)] = panel;
    }
    // Nothing above checks a radio, so with none chosen this leaves the panels hidden and fills
    // the list with the 3GP profiles.
    rb3GPClick(nullptr);
  }
  // Without a job, or with a job that has no profile, the page keeps the result of that first
  // fill.
  if (!job) return;
  chkFixAspectRatio->SetChecked(job->FixAspectRatio);
  chkDisableAudio->SetChecked(job->NoAudio);
  const TVideoProfile* profile = job->GetProfile();
  if (!profile) return;
  // The cast to unsigned turns a negative format into a huge number, so one comparison rejects
  // values beyond both ends of the array.
  if (unsigned(profile->Format) < FormatRadios.size()) FormatRadios[std::size_t(profile->Format)]->SetChecked(true);
  FillProfileList();
  SelectProfileByName(profile->ProfileName);
  // The job's own settings, also where they differ from the stored profile of its name.
  ShowProfile(profile);
}

TJobOutputPage::~TJobOutputPage() = default;

// Returns the format as an int so that -1 can mean no radio is checked; callers test for that
// before casting back.
int TJobOutputPage::ChosenFormat() const {
  for (TProfileFormat format : kLookupOrder)
    if (FormatRadios[std::size_t(format)]->Checked()) return format;
  return -1;
}

// Serves all the format radios and the constructor's direct call. It ignores the sender and reads
// the radios instead, which is why a null sender works.
void TJobOutputPage::rb3GPClick(TObject*) {
  const int chosen = ChosenFormat();
  if (chosen >= 0) {
    const auto format = TProfileFormat(chosen);
    for (TProfileFormat other : kLookupOrder)
      if (TFormatPanel* panel = FormatPanels[std::size_t(other)]) panel->SetVisible(other == format);
    lblSettingsTitle->SetCaption(RowOf(format).title);
  }
  FillProfileList();
}

void TJobOutputPage::FillProfileList() {
  // Stops a nested call from clearing the list while an outer call is still filling it.
  if (filling_) return;
  filling_ = true;
  const TNotifyEvent change = cbProfiles->OnChange;
  // Detached so that clearing and selecting entries cannot run cbProfilesChange on a half-built
  // list; ShowProfile is called explicitly below instead.
  cbProfiles->OnChange = nullptr;
  cbProfiles->Items()->Clear();
  listProfiles_.clear();
  const int chosen = ChosenFormat();
  const TProfileFormat format = chosen >= 0 ? TProfileFormat(chosen) : pf3GP;
  TProfileManager& manager = *ResourceForm->ProfileManager();
  for (int i = 0; i < manager.GetCount(); ++i) {
    TVideoProfile* profile = manager.GetProfile(i);
    if (!profile || profile->Format != format) continue;
    cbProfiles->Items()->Add(profile->ProfileName);
    // Added in step with the combo box entry, so an item index also finds its profile. The
    // pointers are the manager's own, not copies.
    listProfiles_.push_back(profile);
  }
  if (!listProfiles_.empty()) {
    SelectProfileByName("");
    ShowProfile(SelectedProfile());
  } else {
    cbProfiles->Items()->Add(kNoProfile);
    // The null partner of the placeholder text keeps both lists the same length and makes
    // SelectedProfile return null for it.
    listProfiles_.push_back(nullptr);
    cbProfiles->SetItemIndex(0);
    ShowProfile(nullptr);
  }
  // The first fill finds no handler to restore and installs the default one; later fills put back
  // whatever was set.
  cbProfiles->OnChange = change ? change : [this](TObject* sender) { cbProfilesChange(sender); };
  filling_ = false;
}

// Takes the first entry whose trimmed text equals the name. An empty or unknown name selects entry
// 0, so the box may then display a different profile from the one the page shows.
void TJobOutputPage::SelectProfileByName(const std::string& name) {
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
}

TVideoProfile* TJobOutputPage::SelectedProfile() const {
  const int index = cbProfiles->ItemIndex();
  return index >= 0 && std::size_t(index) < listProfiles_.size() ? listProfiles_[std::size_t(index)] : nullptr;
}

void TJobOutputPage::cbProfilesChange(TObject*) { ShowProfile(SelectedProfile()); }

// The copy is made before the panel lookup, so a format without a panel still has its settings
// kept for CreateProfile. Null empties shown_ and leaves the panel's controls as they were.
void TJobOutputPage::ShowProfile(const TVideoProfile* profile) {
  shown_ = profile ? profile->Clone() : nullptr;
  if (!profile) return;
  TFormatPanel* panel = unsigned(profile->Format) < FormatPanels.size() ? FormatPanels[std::size_t(profile->Format)] : nullptr;
  if (!panel) return;
  // The reference casts throw std::bad_cast if a profile's Format does not match its class, so a
  // new format needs matching cases here and in CreateProfile.
  switch (profile->Format) {
    case pfAVI: panel->ProfileToControls(dynamic_cast<const TAVIProfile&>(*profile)); break;
    case pfMPEG: panel->ProfileToControls(dynamic_cast<const TMPEGProfile&>(*profile)); break;
    case pfMP4: panel->ProfileToControls(dynamic_cast<const TMP4Profile&>(*profile)); break;
    case pfMOV: panel->ProfileToControls(dynamic_cast<const TMOVProfile&>(*profile)); break;
    case pfFLV: panel->ProfileToControls(dynamic_cast<const TFLVProfile&>(*profile)); break;
    default: break;
  }
}

// The page owns the result through built_: the pointer holds until the next call or the page's
// destruction, so a caller that needs it longer must clone it. Null means no format is chosen.
TVideoProfile* TJobOutputPage::CreateProfile() {
  const int chosen = ChosenFormat();
  if (chosen < 0) return nullptr;
  const auto format = TProfileFormat(chosen);
  std::unique_ptr<TVideoProfile> profile;
  TFormatPanel* panel = FormatPanels[std::size_t(format)];
  // This fails when the format has no stored profile, since shown_ is then null; a new profile is
  // created instead.
  if (shown_ && shown_->Format == format) {
    // The shown profile with what its panel holds now.
    profile = shown_->Clone();
    // pf3GP has no case below, so a missing panel falls to the default and the clone passes
    // through unchanged.
    switch (panel ? format : pf3GP) {
      case pfAVI: panel->ControlsToProfile(dynamic_cast<TAVIProfile&>(*profile)); break;
      case pfMPEG: panel->ControlsToProfile(dynamic_cast<TMPEGProfile&>(*profile)); break;
      case pfMP4: panel->ControlsToProfile(dynamic_cast<TMP4Profile&>(*profile)); break;
      case pfMOV: panel->ControlsToProfile(dynamic_cast<TMOVProfile&>(*profile)); break;
      case pfFLV: panel->ControlsToProfile(dynamic_cast<TFLVProfile&>(*profile)); break;
      default: break;
    }
  } else {
    profile = ::CreateProfile(format, "", "");
  }
  built_ = std::move(profile);
  return built_.get();
}

}  // namespace tarnwick
