// The resource holder.
#include "app/ResourceFrm.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/AppCommon.h"
#include "app/BuiltInSkins.h"
#include "app/ProfilesReport.h"
#include "app/Settings.h"
#include "engine/DecoderModeMap.h"
#include "engine/EncoderLibraries.h"
#include "engine/ProfileManager.h"
#include "engine/RealLists.h"
#include "engine/WmvLists.h"
#include "skin/data/CompressedStoredSkin.h"
#include "skin/data/IniValues.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinPictures.h"
#include "vcl/Bitmap.h"
#include "vcl/IniFiles.h"
#include "vcl/Stream.h"
#include "vcl/Strings.h"
#include "win32/IniDocument.h"
#include "win32/Log.h"
#include "win32/Pictures.h"
#include "win32/StoredFile.h"
#include "win32/Windows.h"

namespace tarnwick {

// Holds what the program's windows share: two skins, the profile manager and the encoders' lists.
// Skins are loaded from files, with a built-in copy standing in when a file is damaged, and the
// damage is recorded for later. Profiles are repaired, scanned and restored in a fixed order, and
// the findings are shown in one message. Encoder libraries and their lists wait until something
// first asks for them. This pointer is how other code reaches the holder, and it is null when
// there is none.
TResourceForm* ResourceForm = nullptr;

namespace {

constexpr platform::Logger kResourceLog("app");

// Tells what became of the damaged file: an empty keptAs means it could not be moved aside. A
// notSaved text is added as its own line.
std::string RestoredTableText(const DecoderModeTableLoad& table) {
  const std::string path = DecoderModeFileName();
  std::string text = "The decoding modes file " + path + " is damaged (" + table.why + ").\nThe built-in table of decoding modes is used instead.";
  text += table.keptAs.empty() ? "\nThe damaged file could not be set aside and is left as it is."
                               : "\nThe damaged file is kept as " + table.keptAs + ".";
  if (!table.notSaved.empty()) text += "\n" + table.notSaved;
  return text;
}

// The library's own Exception carries its text in Message, so that is preferred to what().
std::string ExceptionText(const std::exception& error) {
  if (const auto* known = dynamic_cast<const Exception*>(&error)) return known->Message;
  return error.what();
}

// Drops a path that the caller shows anyway: "a.ini: bad" without "a.ini: " is "bad". Text that
// does not start with the prefix comes back whole.
std::string WithoutPrefix(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0 ? text.substr(prefix.size()) : text;
}

// The first picture the skin file `iniPath` names that cannot be used, as that file and why; nothing
// when every one of them loads.
std::optional<TResourceForm::DamagedSkin> UnusablePicture(const std::string& iniPath) try {
  const TMemIniFile ini(iniPath);
  const std::string folder = ExtractFilePath(iniPath);
  std::vector<std::string> names;
  for (const TspSkinModel::PictureSlot& slot : TspSkinModel::PictureSlots()) {
    std::string name = ini.ReadString("PICTURES", slot.key, "");
    // An unused picture slot is normal and is passed over; an empty name in the active pictures
    // list below is kept and reported as damage.
    if (!name.empty()) names.push_back(std::move(name));
  }
  TStringList active;
  SPUtils::ReadStrings1(ini, "PICTURES", "activepictures", active);
  for (int i = 0; i < active.Count(); ++i) names.push_back(active[i]);
  for (const std::string& name : names) {
    if (name.empty()) return TResourceForm::DamagedSkin{iniPath, "one of its pictures has no name"};
    // Tested before the name is resolved, so a name leading out of the skin's folder is never
    // opened here.
    if (!SkinData::IsSafeSkinName(name)) {
      return TResourceForm::DamagedSkin{iniPath, "it names a picture outside its folder: " + name};
    }
    std::string path;
    try {
      path = SkinData::ResolveSkinFile(folder, name);
    } catch (const std::exception&) {
      return TResourceForm::DamagedSkin{folder + name, "the skin's picture is missing"};
    }
    std::vector<std::uint8_t> bytes;
    platform::FileRefusal why;
    // Read on its own before decoding, so that a file that cannot be read is told apart from one
    // whose contents are bad.
    if (!platform::pictures::ReadWholeFile(path, bytes, why))
      return TResourceForm::DamagedSkin{path, why.Said("the skin's picture")};
    try {
      // The bitmap is not kept; only whether loading throws matters.
      SkinData::LoadSkinBitmap(path);
    } catch (const std::exception& error) {
      return TResourceForm::DamagedSkin{
          path, "the skin's picture is damaged: " + WithoutPrefix(ExceptionText(error), path + ": ")};
    }
  }
  return std::nullopt;
} catch (const std::exception&) {
  // A failure of the search itself names no culprit, so the caller falls back to its general
  // reason.
  return std::nullopt;
}

}  // namespace

TspSkinData* DialogSkin() { return ResourceForm ? ResourceForm->FormSkinData : nullptr; }

// Only creates the skin objects and the profile manager. The files are read later by LoadMainSkin,
// LoadFormSkin and LoadProfilesAndLists.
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
  // Cleared only when it points to this form, so destroying another instance leaves the current
  // holder reachable.
  if (ResourceForm == this) ResourceForm = nullptr;
}

// Makes sure the libraries have been tried before the binding is handed out. The leading ::
// reaches the free function; without it the method would call itself.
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
  // Set before the work, so the libraries are tried once only: a failed load is not repeated, and
  // a call back into this method returns at once.
  encoderListsLoaded_ = true;
  // Each binding is dropped (null) when its library is missing, incomplete or refuses to start.
  CreateEncoderLibraries();
  FillWMVSystemProfiles();
  FillWMVAudioFormats();
  FillRealAudioFormats();
}

// This and the two getters below load the lists on first use. The form keeps ownership of the list
// returned.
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

// Returns nothing when the skin loaded and has all the needed objects, otherwise the file at fault
// and the reason. It does not undo a partial load; LoadSkin replaces or clears the skin.
std::optional<TResourceForm::DamagedSkin> TResourceForm::LoadSkinFile(TspSkinData& skin, const std::string& fileName,
                                                                      std::span<const char* const> needed) {
  const std::string path = skinFolder_ + fileName;
  try {
    if (!skin.LoadFromFile(path)) {
      // LoadFromFile says only that it failed, so the file is read again as a plain ini document
      // to find out why.
      platform::IniDocument probe;
      platform::FileRefusal why;
      switch (probe.LoadFile(path, &why)) {
        case platform::IniDocument::LoadStatus::NotFound:
          return DamagedSkin{path, "it is missing", true};
        case platform::IniDocument::LoadStatus::Unreadable:
          return DamagedSkin{path, why.Said()};
        case platform::IniDocument::LoadStatus::Loaded:
          return DamagedSkin{path, "it lacks a section that every skin has"};
      }
      return DamagedSkin{path, "it cannot be read"};
    }
  } catch (const std::exception& error) {
    // A picture may be what made the load throw, so the pictures are tried one by one first:
    // naming the bad one helps more than blaming the ini file.
    if (std::optional<DamagedSkin> picture = UnusablePicture(path)) return picture;
    return DamagedSkin{path, "it cannot be read: " + WithoutPrefix(ExceptionText(error), path + ": ")};
  } catch (...) {
    return DamagedSkin{path, "it cannot be read"};
  }
  std::vector<std::string> lacking;
  // The skin can load and still be unusable. If "Caption" and "Go" are absent, the reason reads:
  // it holds no "Caption" or "Go" object.
  for (const char* object : needed)
    if (skin.GetIndex(object) < 0) lacking.push_back(std::string("\"") + object + "\"");
  if (lacking.empty()) return std::nullopt;
  return DamagedSkin{path, "it holds no " + JoinedWords(lacking, "or") + " object"};
}

// Returns true only when the skin's own file was used. False means the built-in copy or the plain
// look is in place, and damagedSkins_ holds the reason.
bool TResourceForm::LoadSkin(TspSkinData& skin, const std::string& fileName, std::span<const char* const> needed,
                             std::span<const std::uint8_t> builtIn) {
  std::optional<DamagedSkin> damage = LoadSkinFile(skin, fileName, needed);
  if (!damage) return true;
  damagedSkins_.push_back(*damage);
  kResourceLog.printf("%s: %s; the built-in copy of %s stands in", damage->path.c_str(), damage->reason.c_str(),
                      fileName.c_str());
  // The copy the program carries was painted with the one in its folder: the windows look as ever.
  try {
    TMemoryStream bytes;
    bytes.WriteBuffer(builtIn.data(), std::int64_t(builtIn.size()));
    // Has no owner, as it lives only for this block.
    TspCompressedStoredSkin stored(nullptr);
    stored.LoadFromCompressStream(bytes);
    if (skin.LoadCompressedStoredSkin(&stored)) return false;
  } catch (const std::exception& error) {
    kResourceLog.printf("the built-in copy of %s does not load: %s", fileName.c_str(), ExceptionText(error).c_str());
  }
  // Only a faulty build gets here: the windows' own plain look, with nothing of the damaged file.
  skin.ClearSkin();
  return false;
}

bool TResourceForm::LoadMainSkin() {
  // Without these the main window would have no caption, tool bar or Convert button.
  static constexpr const char* kNeeded[] = {"Caption", "Add Files", "Go"};
  return LoadSkin(*MainSkinData, "MainSkin.ini", kNeeded, BuiltInMainSkin());
}
// No object is required by name here, so any skin file that loads is accepted.
bool TResourceForm::LoadFormSkin() { return LoadSkin(*FormSkinData, "Skin.ini", {}, BuiltInDialogSkin()); }

// The order matters: the folder is made usable, then scanned, then damaged shipped files are
// restored, and only then are gaps filled. Each step adds to one report, so the user sees a single
// message about profiles and settings.
void TResourceForm::LoadProfilesAndLists() {
  TProfileManager& manager = *profileManager_;
  const std::string& folder = manager.Folder();
  ProfilesReport report(folder);
  const TProfileManager::FolderRepair repair = manager.SetAsideWhatIsNotAFolder();
  // Both texts can be set: the old item was moved aside, but the new folder could not be made.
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
  // The remembered settings are a stored file too, said in the same message.
  if (const std::string settings = LastSettingsStartUpTrouble(); !settings.empty()) report.Add(settings);
  if (!report.Empty()) {
    AppMessageBox(report.Text(), kProductName, MB_OK | (report.Trouble() ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
  }
  // A missing table leaves the default mode 0 for every extension.
  const DecoderModeTableLoad table = LoadDecoderModeTable(GlobalDecoderModeMap, DecoderModeFileName());
  if (table.state == DecoderModeTableLoad::Restored) AppMessageBox(RestoredTableText(table), kProductName, MB_OK | MB_ICONEXCLAMATION);
}

void TResourceForm::FillWMVSystemProfiles() {
  // The fill below uses the free ::WM9Encoder(), as LoadEncoderLists is already running and has
  // created the bindings.
  systemProfiles_->Clear();
  ::FillWMVSystemProfiles(::WM9Encoder(), *systemProfiles_);
}

void TResourceForm::FillWMVAudioFormats() {
  wmvAudioFormats_->Clear();
  ::FillWMVAudioFormats(::WM9Encoder(), *wmvAudioFormats_);
}

void TResourceForm::FillRealAudioFormats() { ::FillRealAudioFormats(::RealEncoder(), *realAudioFormats_); }

}  // namespace tarnwick
