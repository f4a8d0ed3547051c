// The resource holder.
#include "app/ResourceFrm.h"

#include <string>
#include <vector>

#include "app/AppCommon.h"
#include "engine/DecoderModeMap.h"
#include "engine/EncoderLibraries.h"
#include "engine/ProfileManager.h"
#include "engine/RealLists.h"
#include "engine/WmvLists.h"
#include "skin/data/SkinData.h"
#include "vcl/Strings.h"
#include "win32/Windows.h"

namespace tarnwick {

TResourceForm* ResourceForm = nullptr;

namespace {

std::string SkippedProfilesText(const std::vector<TProfileManager::SkippedFile>& skipped) {
  std::string text = skipped.size() == 1 ? "A profile file was skipped and is not listed:\n"
                                         : "Some profile files were skipped and are not listed:\n";
  for (const TProfileManager::SkippedFile& file : skipped) text += "\n" + file.path + ": " + file.reason;
  return text;
}

std::string RestoredTableText(const DecoderModeTableLoad& table) {
  const std::string path = DecoderModeFileName();
  std::string text = "The decoding modes file " + path + " is damaged (" + table.why + ").\nThe built-in table of decoding modes is used instead.";
  text += table.keptAs.empty() ? "\nThe damaged file could not be set aside and is left as it is."
                               : "\nThe damaged file is kept as " + table.keptAs + ".";
  if (!table.notSaved.empty()) text += "\n" + table.notSaved;
  return text;
}

}  // namespace

TspSkinData* DialogSkin() { return ResourceForm ? ResourceForm->FormSkinData : nullptr; }

TResourceForm::TResourceForm(TComponent* owner, std::string skinFolder)
    : TAppForm(owner),
      skinFolder_(std::move(skinFolder)),
      wmvAudioFormats_(std::make_unique<TStringList>()),
      systemProfiles_(std::make_unique<TStringList>()),
      realAudioFormats_(std::make_unique<TStringList>()) {
  BeginLoading();
  SetName("ResourceForm");
  MainSkinData = new TspSkinData(this);
  MainSkinData->SetName("MainSkinData");
  MainSkinData->SetSkinnableForm(true);
  MainSkinData->EnableSkinEffects = true;
  FormSkinData = new TspSkinData(this);
  FormSkinData->SetName("FormSkinData");
  FormSkinData->SetSkinnableForm(true);
  FormSkinData->EnableSkinEffects = true;
  EndLoading();
  profileManager_ = std::make_unique<TProfileManager>(ProfilesFolder());
}

TResourceForm::~TResourceForm() {
  profileManager_.reset();
  FreeEncoderLibraries();
  if (ResourceForm == this) ResourceForm = nullptr;
}

WM9EncoderDllWarper* TResourceForm::WM9Encoder() {
  if (ResourceForm) ResourceForm->LoadEncoderLists();
  return ::WM9Encoder();
}
RealEncoderDllWarper* TResourceForm::RealEncoder() {
  if (ResourceForm) ResourceForm->LoadEncoderLists();
  return ::RealEncoder();
}

void TResourceForm::LoadEncoderLists() {
  if (encoderListsLoaded_) return;
  encoderListsLoaded_ = true;
  // Each binding is dropped (null) when its library is missing, incomplete or refuses to start.
  CreateEncoderLibraries();
  FillWMVSystemProfiles();
  FillWMVAudioFormats();
  FillRealAudioFormats();
}

TStringList* TResourceForm::cbWMVAudioFormat() {
  LoadEncoderLists();
  return wmvAudioFormats_.get();
}
TStringList* TResourceForm::cbSystemProfile() {
  LoadEncoderLists();
  return systemProfiles_.get();
}
TStringList* TResourceForm::cbRealAudioFormat() {
  LoadEncoderLists();
  return realAudioFormats_.get();
}

bool TResourceForm::LoadSkin(TspSkinData* skin, const char* fileName) {
  return skin->LoadFromFile(skinFolder_ + fileName);
}

bool TResourceForm::LoadMainSkin() { return LoadSkin(MainSkinData, "MainSkin.ini"); }
bool TResourceForm::LoadFormSkin() { return LoadSkin(FormSkinData, "Skin.ini"); }

void TResourceForm::LoadProfilesAndLists() {
  const std::string unreadable = profileManager_->ScanProfiles();
  if (!unreadable.empty()) AppMessageBox("Failed to read the Profiles file:\n" + unreadable, kProductName, MB_ICONHAND | MB_OK);
  if (!profileManager_->Skipped().empty()) AppMessageBox(SkippedProfilesText(profileManager_->Skipped()), kProductName, MB_OK | MB_ICONEXCLAMATION);
  // Never left without a profile to convert with.
  if (profileManager_->GetCount() == 0 && !profileManager_->SeedShippedProfiles().empty()) {
    AppMessageBox("No profile was found in " + profileManager_->Folder() + ".\nThe default profiles have been put back there.",
                  kProductName, MB_OK | MB_ICONINFORMATION);
  }
  // A missing table leaves the default mode 0 for every extension.
  const DecoderModeTableLoad table = LoadDecoderModeTable(GlobalDecoderModeMap, DecoderModeFileName());
  if (table.state == DecoderModeTableLoad::Restored) AppMessageBox(RestoredTableText(table), kProductName, MB_OK | MB_ICONEXCLAMATION);
}

void TResourceForm::FillWMVSystemProfiles() {
  systemProfiles_->Clear();
  ::FillWMVSystemProfiles(::WM9Encoder(), *systemProfiles_);
}

void TResourceForm::FillWMVAudioFormats() {
  wmvAudioFormats_->Clear();
  ::FillWMVAudioFormats(::WM9Encoder(), *wmvAudioFormats_);
}

void TResourceForm::FillRealAudioFormats() { ::FillRealAudioFormats(::RealEncoder(), *realAudioFormats_); }

}  // namespace tarnwick
