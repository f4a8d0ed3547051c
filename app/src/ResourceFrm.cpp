// The resource holder.
#include "app/ResourceFrm.h"

#include "engine/DecoderModeMap.h"
#include "engine/EncoderLibraries.h"
#include "engine/ProfileManager.h"
#include "engine/RealLists.h"
#include "engine/WmvLists.h"
#include "skin/data/SkinData.h"
#include "vcl/Strings.h"

namespace tarnwick {

TResourceForm* ResourceForm = nullptr;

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
  // Each binding is dropped (null) when its library is missing, incomplete or refuses to start.
  CreateEncoderLibraries();
}

TResourceForm::~TResourceForm() {
  profileManager_.reset();
  FreeEncoderLibraries();
  if (ResourceForm == this) ResourceForm = nullptr;
}

WM9EncoderDllWarper* TResourceForm::WM9Encoder() { return ::WM9Encoder(); }
RealEncoderDllWarper* TResourceForm::RealEncoder() { return ::RealEncoder(); }

bool TResourceForm::LoadSkin(TspSkinData* skin, const char* fileName) {
  return skin->LoadFromFile(skinFolder_ + fileName);
}

bool TResourceForm::LoadMainSkin() { return LoadSkin(MainSkinData, "MainSkin.ini"); }
bool TResourceForm::LoadFormSkin() { return LoadSkin(FormSkinData, "Skin.ini"); }

void TResourceForm::LoadProfilesAndLists() {
  profileManager_->ScanProfiles();
  // A missing table leaves the default mode 0 for every extension.
  GlobalDecoderModeMap.LoadFromFile(DecoderModeFileName());
  FillWMVSystemProfiles();
  FillWMVAudioFormats();
  FillRealAudioFormats();
}

void TResourceForm::FillWMVSystemProfiles() {
  systemProfiles_->Clear();
  ::FillWMVSystemProfiles(WM9Encoder(), *systemProfiles_);
}

void TResourceForm::FillWMVAudioFormats() {
  wmvAudioFormats_->Clear();
  ::FillWMVAudioFormats(WM9Encoder(), *wmvAudioFormats_);
}

void TResourceForm::FillRealAudioFormats() { ::FillRealAudioFormats(RealEncoder(), *realAudioFormats_); }

}  // namespace tarnwick
