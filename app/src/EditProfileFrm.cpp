// The profile editor, built in code: its pages, list, buttons and the commit that stores edits.
#include "app/EditProfileFrm.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/AppCommon.h"
#include "app/ControlTable.h"
#include "app/FormatPanels.h"
#include "app/OutputFormats.h"
#include "app/ProfilesReport.h"
#include "app/ResourceFrm.h"
#include "app/ThreeGPPanel.h"
#include "app/WmvRealPanels.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/ProfileFormats.h"
#include "engine/ProfileManager.h"
#include "engine/WmvRealProfiles.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Bevel.h"
#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/controls/StdLabel.h"
#include "skin/forms/SkinMenus.h"
#include "skin/shell/SkinTabs.h"
#include "vcl/Menus.h"
#include "vcl/Strings.h"
#include "win32/Input.h"
#include "win32/Windows.h"

namespace tarnwick {

namespace {

constexpr int kEditProfileClientWidth = 694, kEditProfileClientHeight = 477;
constexpr int kPagesHeight = 377, kInfoHeight = 89;
constexpr int kButtonTop = 386, kButtonWidth = 90, kButtonHeight = 33;
constexpr const char* kEmptyName = "(empty)";
constexpr const char* kNoProfile = "No Profile in this category";
std::string Formatted(const char* pattern, const std::string& name) {
  std::string text = pattern;
  const auto at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

// A name of nothing but blanks and dots gives no file name of its own (".pf", a hidden file).
bool IsBlankProfileName(const std::string& name) {
  return name.find_first_not_of(" \t.") == std::string::npos;
}

constexpr const char* kBlankNameRefused =
    "The profile cannot be saved without a name.\nPlease type a name for it in \"Profile Name:\".";

// Both paths name one existing file, or are one path.
bool SameProfileFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  if (a.empty() || b.empty()) return false;
  std::error_code error;
  if (fs::equivalent(a, b, error)) return true;
  return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

}  // namespace

TEditProfileForm::TEditProfileForm(TComponent* owner)
    : TAppDialog(owner, DialogSkin()),
      lastNames_(OutputFormats().size()),
      paramKeys_(std::make_unique<TStringList>()),
      paramValues_(std::make_unique<TStringList>()) {
  BeginLoading();
  SetName("EditProfileForm");
  SetCaption(std::string(kProductName) + " - " + "Profile Editor");
  HandleNeeded();
  SetClientWidth(kEditProfileClientWidth);
  SetClientHeight(kEditProfileClientHeight);

  BuildControl(this, Skin(), {ControlKind::Panel, "VideoPanel", nullptr, {}, "", VideoPanel});
  VideoPanel->SetAlign(alClient);

  pcFormats = new TspSkinPageControl(this);
  pcFormats->SetName("pcFormats");
  pcFormats->SetSkinData(Skin());
  pcFormats->SetBounds(0, 0, kEditProfileClientWidth, kPagesHeight);
  pcFormats->SetAlign(alTop);
  pcFormats->SetParent(VideoPanel);
  for (const OutputFormatInfo* format : OutputFormatsBy(&OutputFormatInfo::sheet)) {
    auto* sheet = new TspSkinTabSheet(this);
    sheet->SetName(format->sheetName);
    sheet->SetPageControl(pcFormats);
    sheet->SetCaption(format->sheetCaption);
    Sheets.push_back(sheet);
  }
  pcFormats->SetActivePageIndex(0);

  // The profile's list and name, over the first sheet's settings panel; a change of sheet takes
  // them along.
  const ControlRow profileRows[] = {
      {ControlKind::Panel, "ProfileInfoPanel", Sheets[0], {0, 0, kEditProfileClientWidth - 4, kInfoHeight}, "",
       ProfileInfoPanel},
      {ControlKind::Label, "lblProfiles", "ProfileInfoPanel", {10, 10}, "Profiles:"},
      {ControlKind::ListCombo, "cbProfiles", "ProfileInfoPanel", {85, 7, 553, 21}, "", cbProfiles},
      {ControlKind::Bevel, "Bevel1", "ProfileInfoPanel", {8, 40, 674, 4}, "", Bevel},
      {ControlKind::Label, "lblProfileName", "ProfileInfoPanel", {10, 58}, "Profile Name:"},
      {ControlKind::Edit, "edtName", "ProfileInfoPanel", {87, 55, 551, 21}, "", edtName},
  };
  BuildControls(this, Skin(), profileRows);
  ProfileInfoPanel->SetAlign(alTop);
  cbProfiles->SetDropDownCount(16);

  panels_.assign(OutputFormats().size(), nullptr);
  for (const OutputFormatInfo& format : OutputFormats()) {
    TSettingsPanel* panel = format.createPanel(this, Skin());
    panel->SetParent(Sheets[std::size_t(FormatSheet(format.format))]);
    panel->SetAlign(alClient);
    panels_[format.format] = panel;
  }
  AVIPanel = static_cast<TFormatPanel*>(Panel(pfAVI));
  MPEGPanel = static_cast<TFormatPanel*>(Panel(pfMPEG));
  MP4Panel = static_cast<TFormatPanel*>(Panel(pfMP4));
  MOVPanel = static_cast<TFormatPanel*>(Panel(pfMOV));
  FLVPanel = static_cast<TFormatPanel*>(Panel(pfFLV));
  My3GPPanel = static_cast<T3GPPanel*>(Panel(pf3GP));
  WMVPanel = static_cast<TWMVPanel*>(Panel(pfWMV));
  RealPanel = static_cast<TRealPanel*>(Panel(pfReal));

  auto at = [](int left) { return ControlPlace{left, kButtonTop, kButtonWidth, kButtonHeight}; };
  const ControlRow buttonRows[] = {
      {ControlKind::Button, "btnNew", "VideoPanel", at(28), "&New", btnNew,
       Handler(this, &TEditProfileForm::btnNewClick)},
      {ControlKind::Button, "btnSave", "VideoPanel", at(124), "&Save", btnSave,
       Handler(this, &TEditProfileForm::btnSaveClick)},
      {ControlKind::Button, "btnSaveAs", "VideoPanel", at(220), "&Copy", btnSaveAs,
       Handler(this, &TEditProfileForm::btnSaveAsClick)},
      {ControlKind::Button, "btnDeleteProfile", "VideoPanel", at(316), "&Delete", btnDeleteProfile,
       Handler(this, &TEditProfileForm::btnDeleteProfileClick)},
      {ControlKind::Button, "btnClose", "VideoPanel", at(527), "Close", btnClose,
       Handler(this, &TEditProfileForm::btnCloseClick)},
  };
  BuildControls(this, Skin(), buttonRows);

  NewPopupMenu = new TspSkinPopupMenu(this);
  NewPopupMenu->SetName("NewPopupMenu");
  NewPopupMenu->SkinData = Skin();
  for (const OutputFormatInfo* format : OutputFormatsBy(&OutputFormatInfo::newItem)) {
    auto* item = new TMenuItem(this);
    item->SetName(format->newItemName);
    item->SetCaption(format->newItemCaption);
    item->OnClick = [this, format = format->format](TObject*) { NewProfile(format); };
    NewPopupMenu->Items()->Add(item);
  }
  EndLoading();

  pcFormats->OnChange = [this](TObject* sender) { pcFormatsChange(sender); };
  {
    MyCursor hourglass;
    fillingList_ = false;
    selectedIndex_ = -1;
    editingEnabled_ = false;
    newProfileMode_ = false;
    currentFormat_ = pfMP4;
    // The active sheet is AVI, not the starting format: its list is filled and its first profile shown.
    pcFormatsChange(pcFormats);
    InitControls();
  }
}

TEditProfileForm::~TEditProfileForm() = default;

void TEditProfileForm::Execute(TComponent* owner) {
  TOwnedComponent<TEditProfileForm> form(TForm::Create<TEditProfileForm>(owner));
  form->ShowModal();
}

TProfileFormat TEditProfileForm::SheetFormat(int sheet) {
  const auto sheets = OutputFormatsBy(&OutputFormatInfo::sheet);
  return sheet >= 0 && std::size_t(sheet) < sheets.size() ? sheets[std::size_t(sheet)]->format : pfAVI;
}

int TEditProfileForm::FormatSheet(TProfileFormat format) {
  const OutputFormatInfo* row = OutputFormatOf(format);
  return row ? row->sheet : 0;
}

TSettingsPanel* TEditProfileForm::Panel(TProfileFormat format) const {
  return format < panels_.size() ? panels_[format] : nullptr;
}

TProfileManager& TEditProfileForm::Manager() const { return *ResourceForm->ProfileManager(); }

TVideoProfile* TEditProfileForm::ListProfile(int index) const {
  return index >= 0 && std::size_t(index) < listProfiles_.size() ? listProfiles_[std::size_t(index)] : nullptr;
}

bool TEditProfileForm::Ask(const std::string& text) const { return AppMessageBox(text, kProductName, 68) == IDYES; }

void TEditProfileForm::InitControls() {
  for (TSettingsPanel* panel : panels_) panel->InitControls();
  FillProfileList();
  LoadSystemProfiles();
  LoadWMVAudioFormats();
  LoadRealAudioFormats();
  editingEnabled_ = true;
}

void TEditProfileForm::LoadSystemProfiles() {
  LoadLibraryList(WMVPanel->cbSystemProfile, ResourceForm ? ResourceForm->cbSystemProfile() : nullptr);
}

void TEditProfileForm::LoadWMVAudioFormats() {
  LoadLibraryList(WMVPanel->cbWMVAudioFormat, ResourceForm ? ResourceForm->cbWMVAudioFormat() : nullptr);
}

void TEditProfileForm::LoadRealAudioFormats() {
  LoadLibraryList(RealPanel->cbRealAudioFormat, ResourceForm ? ResourceForm->cbRealAudioFormat() : nullptr);
}

void TEditProfileForm::ShowOnlyPanel(TSettingsPanel* panel) {
  for (TSettingsPanel* other : panels_) {
    if (other != panel) other->SetVisible(false);
  }
  if (panel) panel->SetVisible(true);
}

void TEditProfileForm::ShowProfile(TVideoProfile* profile) {
  paramKeys_->Clear();
  paramValues_->Clear();
  if (!profile) {
    edtName->SetText(kEmptyName);
    ShowOnlyPanel(nullptr);
    return;
  }
  ProfileToControls(profile);
  for (std::size_t i = 0; i < profile->ParamNames.size(); ++i) {
    paramKeys_->Add(profile->ParamNames[i]);
    paramValues_->Add(i < profile->ParamValues.size() ? profile->ParamValues[i] : std::string());
  }
}

void TEditProfileForm::EnterFormat(TProfileFormat format, const std::string& name) {
  editingEnabled_ = false;
  pcFormats->SetActivePageIndex(FormatSheet(format));
  pcFormatsChange(pcFormats);
  editingEnabled_ = true;
  edtName->SetText(name);
}

void TEditProfileForm::ProfileToControls(TVideoProfile* profile) {
  const OutputFormatInfo* format = profile ? OutputFormatOf(profile->Format) : nullptr;
  if (format) {
    EnterFormat(format->format, profile->ProfileName);
    TSettingsPanel* panel = Panel(format->format);
    if (format->profileToPanel(*panel, *profile)) return ShowOnlyPanel(panel);
  }
  // No profile, or a format number outside the table: nothing to show it in.
  edtName->SetText(kEmptyName);
  ShowOnlyPanel(nullptr);
}

void TEditProfileForm::ControlsToProfile(TVideoProfile* profile) {
  const OutputFormatInfo* format = profile ? OutputFormatOf(profile->Format) : nullptr;
  if (!format || !format->panelToProfile(*Panel(format->format), *profile)) return;
  profile->ProfileName = edtName->Text();
  CopyParamsToProfile(*profile);
}

// Each format's pair of operations by its own name.
#define TARNWICK_FORMAT_OPERATIONS(FORMAT, CLASS)                                                      \
  void TEditProfileForm::ProfileToControls##FORMAT(CLASS* profile) { ProfileToControls(profile); } \
  void TEditProfileForm::ControlsToProfile##FORMAT(CLASS* profile) { ControlsToProfile(profile); }
TARNWICK_FORMAT_OPERATIONS(3GP, T3GPProfile)
TARNWICK_FORMAT_OPERATIONS(AVI, TAVIProfile)
TARNWICK_FORMAT_OPERATIONS(MPEG, TMPEGProfile)
TARNWICK_FORMAT_OPERATIONS(MP4, TMP4Profile)
TARNWICK_FORMAT_OPERATIONS(MOV, TMOVProfile)
TARNWICK_FORMAT_OPERATIONS(FLV, TFLVProfile)
TARNWICK_FORMAT_OPERATIONS(WMV, TWMVProfile)
TARNWICK_FORMAT_OPERATIONS(Real, TRealProfile)
#undef TARNWICK_FORMAT_OPERATIONS

void TEditProfileForm::CopyParamsToProfile(TVideoProfile& profile) const {
  profile.ParamNames.clear();
  profile.ParamValues.clear();
  for (int i = 0; i < paramKeys_->Count(); ++i) {
    profile.ParamNames.push_back(paramKeys_->Strings(i));
    profile.ParamValues.push_back(i < paramValues_->Count() ? paramValues_->Strings(i) : std::string());
  }
}

std::unique_ptr<TVideoProfile> TEditProfileForm::ProfileFromControls() {
  if (!Panel(currentFormat_)) return nullptr;
  auto profile = CreateProfile(currentFormat_, "", "");
  ControlsToProfile(profile.get());
  return profile;
}

void TEditProfileForm::SelectProfileByName(const std::string& name) {
  int index = 0;
  if (!name.empty()) {
    for (int i = 0; i < cbProfiles->Items()->Count(); ++i) {
      if (cbProfiles->Items()->Strings(i) == name) {
        index = i;
        break;
      }
    }
  }
  cbProfiles->SetItemIndex(index);
}

void TEditProfileForm::FillProfileList() {
  if (fillingList_) return;
  fillingList_ = true;
  auto onChange = cbProfiles->OnChange;
  cbProfiles->OnChange = nullptr;
  cbProfiles->Items()->Clear();
  listProfiles_.clear();
  listStale_ = false;
  const TProfileFormat format = SheetFormat(pcFormats->ActivePageIndex());
  for (int i = 0; i < Manager().GetCount(); ++i) {
    TVideoProfile* profile = Manager().GetProfile(i);
    if (!profile || profile->Format != format) continue;
    cbProfiles->Items()->Add(profile->ProfileName);
    listProfiles_.push_back(profile);
  }
  if (!listProfiles_.empty()) {
    SelectProfileByName(lastNames_[format]);
    const int index = cbProfiles->ItemIndex();
    ShowProfile(ListProfile(index));
    selectedIndex_ = index;
  } else {
    cbProfiles->Items()->Add(kNoProfile);
    listProfiles_.push_back(nullptr);
    cbProfiles->SetItemIndex(0);
    selectedIndex_ = -1;
    ShowProfile(nullptr);
  }
  cbProfiles->OnChange = onChange ? onChange : [this](TObject* sender) { cbProfilesChange(sender); };
  fillingList_ = false;
}

void TEditProfileForm::pcFormatsChange(TObject*) {
  // The edited settings go with the new page before the question about them, which would
  // otherwise stand over an empty page.
  if (TTabSheet* sheet = pcFormats->ActivePage()) ProfileInfoPanel->SetParent(sheet);
  if (editingEnabled_) {
    CommitEdits();
    if (editsKept_) {
      // The edits were not stored: their page comes back with them, for a rename.
      const int sheet = FormatSheet(currentFormat_);
      pcFormats->SetActivePageIndex(sheet);
      ProfileInfoPanel->SetParent(Sheets[std::size_t(sheet)]);
      FocusName();
      return;
    }
  }
  const TProfileFormat format = SheetFormat(pcFormats->ActivePageIndex());
  if (format != currentFormat_ || listStale_) {
    currentFormat_ = format;
    FillProfileList();
  }
}

void TEditProfileForm::cbProfilesChange(TObject*) {
  const int index = cbProfiles->ItemIndex();
  const std::string text = index >= 0 ? cbProfiles->Items()->Strings(index) : std::string();
  CommitEdits();
  if (editsKept_) {
    // The edits were not stored: they stay in view instead of the chosen profile.
    auto onChange = cbProfiles->OnChange;
    cbProfiles->OnChange = nullptr;
    cbProfiles->SetItemIndex(std::max(selectedIndex_, 0));
    cbProfiles->OnChange = onChange;
    FocusName();
    return;
  }
  const TProfileFormat format = SheetFormat(pcFormats->ActivePageIndex());
  lastNames_[format] = text;
  if (listStale_) {
    // The commit replaced profiles the items pointed at: list them again, choosing by name.
    FillProfileList();
    return;
  }
  ShowProfile(ListProfile(index));
  selectedIndex_ = index;
}

bool TEditProfileForm::CommitEdits() {
  const bool wasNew = newProfileMode_;
  const bool stored = OfferToStore();
  // Kept edits of a new profile are still a new profile: the next commit stores them as one
  // instead of offering them as changes to the profile selected in the list.
  if (editsKept_) newProfileMode_ = wasNew;
  return stored;
}

bool TEditProfileForm::OfferToStore() {
  editsKept_ = false;
  if (!editingEnabled_) return true;
  std::unique_ptr<TVideoProfile> edited = ProfileFromControls();
  if (!edited) {
    newProfileMode_ = false;
    return true;
  }
  // Only a profile of the same format is ever replaced: one of another format with the same name
  // keeps its file, the new one taking a file name of its own beside it.
  auto storedNamed = [this, format = edited->Format](const std::string& name, const TVideoProfile* except) -> TVideoProfile* {
    for (int i = 0; i < Manager().GetCount(); ++i) {
      TVideoProfile* profile = Manager().GetProfile(i);
      if (profile && profile != except && profile->Format == format && profile->ProfileName == name) return profile;
    }
    return nullptr;
  };
  const std::string overwrite =
      Formatted("There is already a Profile having the same name of %s,\nDo you want to overwrite it?",
                edited->ProfileName);
  if (newProfileMode_) {
    newProfileMode_ = false;
    if (IsBlankProfileName(edited->ProfileName)) return RefuseBlankName();
    if (!Ask(Formatted("Do You Want To Save Profile:\n%s?", edited->ProfileName))) return false;
    std::vector<TVideoProfile*> replaced;
    if (TVideoProfile* same = storedNamed(edited->ProfileName, nullptr)) {
      if (!Ask(overwrite)) return KeepEdits();
      replaced.push_back(same);
    }
    return StoreProfile(std::move(edited), replaced);
  }
  if (selectedIndex_ == -1) return true;
  TVideoProfile* stored = ListProfile(selectedIndex_);
  if (!stored || edited->IsEqual(*stored)) return true;
  if (IsBlankProfileName(edited->ProfileName)) return RefuseBlankName();
  std::string question = Formatted("Profile:%s\n has been modified ,Do you want to save it?", edited->ProfileName);
  const bool renamed = edited->ProfileName != stored->ProfileName;
  // A shipped profile renamed is put back as shipped: a rename never costs the stock profile.
  const std::string stockFile = renamed && Manager().IsShippedProfileFile(stored->FileName) ? stored->FileName : "";
  if (!stockFile.empty()) {
    question += "\nIt is renamed from \"" + stored->ProfileName + "\" and stored under its new name. \"" +
                stored->ProfileName + "\" is a shipped profile: it is put back as shipped in " + stockFile + ".";
  } else if (renamed) {
    question += "\nIt is renamed from \"" + stored->ProfileName + "\": the file " + stored->FileName +
                " goes, and the profile is stored under its new name.";
  }
  if (!Ask(question)) return false;
  bool listed = false;
  for (int i = 0; i < Manager().GetCount(); ++i) listed = listed || Manager().GetProfile(i) == stored;
  if (!listed) return true;
  std::vector<TVideoProfile*> replaced{stored};
  // Renamed onto another stored profile: one entry and one file of that name are to remain.
  if (edited->ProfileName != stored->ProfileName) {
    if (TVideoProfile* other = storedNamed(edited->ProfileName, stored)) {
      if (!Ask(overwrite)) return KeepEdits();
      replaced.push_back(other);
    }
  }
  if (!StoreProfile(std::move(edited), replaced)) return false;
  if (!stockFile.empty()) PutBackStockProfile(stockFile);
  return true;
}

void TEditProfileForm::PutBackStockProfile(const std::string& file) {
  for (int i = 0; i < Manager().GetCount(); ++i) {
    // The renamed profile took the file after all: it stays theirs.
    const TVideoProfile* profile = Manager().GetProfile(i);
    if (profile && SameProfileFile(profile->FileName, file)) return;
  }
  const std::string why = Manager().PutBackShippedProfile(file);
  listStale_ = true;
  if (!why.empty()) {
    AppMessageBox("The shipped profile could not be put back in " + file + ":\n" + why, kProductName,
                  MB_OK | MB_ICONEXCLAMATION);
  }
}

bool TEditProfileForm::RefuseBlankName() {
  AppMessageBox(kBlankNameRefused, kProductName, MB_OK | MB_ICONEXCLAMATION);
  return KeepEdits();
}

bool TEditProfileForm::KeepEdits() {
  editsKept_ = true;
  return false;
}

void TEditProfileForm::FocusName() {
  if (edtName->CanFocus()) edtName->SetFocus();
}

bool TEditProfileForm::StoreProfile(std::unique_ptr<TVideoProfile> profile,
                                    const std::vector<TVideoProfile*>& replaced) {
  // A replaced profile of the same name (so of the same default file) lends its file, which is
  // then replaced in place instead of the new one taking a "_1" name beside it.
  const std::string defaultFile = profile->DefaultFileName();
  for (TVideoProfile* old : replaced) {
    if (old->ProfileName == profile->ProfileName || SameProfileFile(old->FileName, defaultFile)) {
      profile->FileName = old->FileName;
      break;
    }
  }
  if (!profile->Save("")) {
    AppMessageBox("Profile:" + profile->ProfileName + "\n could not be saved:\n" + profile->SaveError(), kProductName,
                  MB_OK | MB_ICONINFORMATION);
    return KeepEdits();
  }
  for (TVideoProfile* old : replaced) {
    for (TVideoProfile*& item : listProfiles_) {
      if (item == old) item = nullptr;
    }
    listStale_ = true;
    // Its file now holds the new profile: only the entry goes.
    if (SameProfileFile(old->FileName, profile->FileName)) old->FileName.clear();
    for (int i = 0; i < Manager().GetCount(); ++i) {
      if (Manager().GetProfile(i) == old) {
        Manager().DeleteProfile(i);
        break;
      }
    }
  }
  Manager().AddProfile(std::move(profile));
  return true;
}

void TEditProfileForm::btnNewClick(TObject*) {
  POINT cursor{};
  GetCursorPos(&cursor);
  NewPopupMenu->Popup(cursor.x, cursor.y);
}

void TEditProfileForm::NewProfile(TProfileFormat format) {
  CommitEdits();
  if (editsKept_) {
    FocusName();
    return;
  }
  newProfileMode_ = true;
  const OutputFormatInfo* row = OutputFormatOf(format);
  const char* name = row ? row->newProfileName : "";
  // Shown without ShowProfile: the additional parameters of the profile shown before stay.
  auto temporary = CreateProfile(format, name, "");
  ProfileToControls(temporary.get());
  if (edtName->CanFocus()) edtName->SetFocus();
}

void TEditProfileForm::btnSaveClick(TObject*) {
  CommitEdits();
  // Not stored (a refused name, a declined overwrite, a failed write): the edits stay for the
  // user to rename them and save again.
  if (editsKept_) {
    FocusName();
    return;
  }
  lastNames_[SheetFormat(pcFormats->ActivePageIndex())] = edtName->Text();
  FillProfileList();
}

void TEditProfileForm::btnSaveAsClick(TObject*) {
  CommitEdits();
  if (editsKept_) {
    FocusName();
    return;
  }
  if (selectedIndex_ == -1) return;
  newProfileMode_ = true;
  edtName->SetText(edtName->Text() + " - Copy");
}

void TEditProfileForm::btnDeleteProfileClick(TObject*) {
  if (!CommitEdits()) {
    if (editsKept_) FocusName();
    return;
  }
  const std::string name = edtName->Text();
  const TProfileFormat format = SheetFormat(pcFormats->ActivePageIndex());
  int confirmed = -1;
  for (int i = 0; i < Manager().GetCount() && confirmed < 0; ++i) {
    TVideoProfile* profile = Manager().GetProfile(i);
    // A profile of another format with the same name is not the one on this page.
    if (profile && profile->Format == format && profile->ProfileName == name &&
        Ask(Formatted("Do you want delete profile:\n%s?", name))) {
      confirmed = i;
    }
  }
  if (confirmed < 0) {
    if (listStale_) {
      lastNames_[SheetFormat(pcFormats->ActivePageIndex())] = name;
      FillProfileList();
    }
    return;
  }
  TVideoProfile* doomed = Manager().GetProfile(confirmed);
  for (TVideoProfile*& item : listProfiles_) {
    if (item == doomed) item = nullptr;
  }
  listStale_ = true;
  const TProfileFormat doomedFormat = doomed->Format;
  Manager().DeleteProfile(confirmed);
  const int count = Manager().GetCount();
  TVideoProfile* next = confirmed < count ? Manager().GetProfile(confirmed)
                        : count > 0       ? Manager().GetProfile(count - 1)
                                          : nullptr;
  // A format never stays without a profile: a job of it would convert with the hidden panel's
  // settings, which no list shows. Its stock profile comes back, and is shown.
  if (const std::optional<TProfileManager::StockProfile> stock = Manager().PutBackStockProfile(doomedFormat)) {
    for (int i = 0; i < Manager().GetCount(); ++i) {
      TVideoProfile* profile = Manager().GetProfile(i);
      if (profile->Format == stock->format && profile->ProfileName == stock->name) next = profile;
    }
    AppMessageBox(StockProfileBackText(*stock, Manager().Folder()), kProductName, MB_OK | MB_ICONINFORMATION);
  }
  // The list filled below chooses the neighbour shown, not its first item.
  if (next) lastNames_[next->Format] = next->ProfileName;
  ShowProfile(next);
  FillProfileList();
}

void TEditProfileForm::btnCloseClick(TObject*) { Close(); }

bool TEditProfileForm::CloseQuery() {
  CommitEdits();
  // Edits that were to be stored but could not be stay open for a rename; No to the save
  // question still closes.
  if (editsKept_) {
    FocusName();
    return false;
  }
  // Whatever was declined, the controls show the stored profiles again should the form show again.
  FillProfileList();
  return TAppDialog::CloseQuery();
}

}  // namespace tarnwick
