// The resource holder.
#include "app/ResourceFrm.h"

#include <string>
#include <vector>

#include "app/AppCommon.h"
#include "app/ProfilesReport.h"
#include "engine/DecoderModeMap.h"
#include "engine/EncoderLibraries.h"
#include "engine/ProfileManager.h"
#include "engine/RealLists.h"
#include "engine/WmvLists.h"
#include "skin/data/SkinData.h"
#include "vcl/Strings.h"
#include "win32/IniDocument.h"
#include "win32/StoredFile.h"
#include "win32/Windows.h"

namespace tarnwick {

TResourceForm* ResourceForm = nullptr;

namespace {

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
  const std::string path = skinFolder_ + fileName;
  if (skin->LoadFromFile(path)) return true;
  // A missing file is said by start-up as such; one that is there but did not load is damaged.
  platform::IniDocument probe;
  std::string why;
  const platform::IniDocument::LoadStatus status = probe.LoadFile(path, &why);
  if (status == platform::IniDocument::LoadStatus::Unreadable) {
    damagedSkins_.push_back({path, platform::StoredFileReason(why)});
  } else if (status == platform::IniDocument::LoadStatus::Loaded) {
    damagedSkins_.push_back({path, "it lacks a section that every skin has"});
  }
  return false;
}

bool TResourceForm::LoadMainSkin() {
  if (!LoadSkin(MainSkinData, "MainSkin.ini")) return false;
  // Without these the main window would have no caption, tool bar or Convert button: the
  // built-in look, which has them all, is better than a skin that lost them.
  for (const char* object : {"Caption", "Add Files", "Go"}) {
    if (MainSkinData->GetIndex(object) >= 0) continue;
    damagedSkins_.push_back({skinFolder_ + "MainSkin.ini", std::string("it holds no \"") + object + "\" object"});
    MainSkinData->ClearSkin();
    return false;
  }
  return true;
}
bool TResourceForm::LoadFormSkin() { return LoadSkin(FormSkinData, "Skin.ini"); }

void TResourceForm::LoadProfilesAndLists() {
  TProfileManager& manager = *profileManager_;
  const std::string& folder = manager.Folder();
  ProfilesReport report(folder);
  const TProfileManager::FolderRepair repair = manager.SetAsideWhatIsNotAFolder();
  if (!repair.keptAs.empty()) {
    report.Add("The profiles folder " + folder + " was not a folder.\nWhat was there is kept as " + repair.keptAs +
               (repair.error.empty() ? "." : "; the folder could not be made: " + repair.error + "."));
  } else if (!repair.error.empty()) {
    report.Add("The profiles folder " + folder + " is not a folder and could not be set aside: " + repair.error + ".");
  }
  const std::string unreadable = manager.ScanProfiles();
  if (!unreadable.empty()) report.Add("The profiles folder " + folder + " cannot be read: " + unreadable + ".");
  const std::vector<TProfileManager::RestoredFile> restored = manager.RestoreDamagedShippedProfiles();
  for (const TProfileManager::RestoredFile& file : restored) {
    report.Add("The default profile file " + file.path + " is damaged (" + file.reason +
               ").\nThe shipped profile is put back in its place; the damaged file is kept as " + file.keptAs + ".");
  }
  report.AddSkipped(manager.Skipped());
  report.AddRenamed(manager.Renamed());
  // Never left without a profile to convert with.
  if (manager.GetCount() == 0 && !manager.SeedShippedProfiles().empty()) {
    report.Add("No profile was found in " + folder + ".\nThe default profiles have been put back there.", false);
  }
  // Nor a format without one: a job of that format would convert with settings nobody can see.
  report.AddStockProfiles(manager.PutBackMissingStockProfiles());
  if (!report.Empty()) {
    AppMessageBox(report.Text(), kProductName, MB_OK | (report.Trouble() ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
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
