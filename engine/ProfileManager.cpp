// Scanning, sorting, adding and deleting the listed profiles.
#include "engine/ProfileManager.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/ProfileFormats.h"
#include "engine/ShippedData.h"
#include "vcl/IniFiles.h"
#include "win32/AtomicFile.h"
#include "win32/IniDocument.h"
#include "win32/Log.h"
#include "win32/Paths.h"

namespace fs = std::filesystem;

namespace {

constexpr platform::Logger kProfileManagerLog("engine");

constexpr const char* kShippedProfiles = "Profiles/";

bool HasProfileExtension(const fs::path& path) { return platform::EqualsIgnoreCase(path.extension().string(), ".pf"); }

}  // namespace

std::string ProfilesFolder() { return platform::DataFolder() + "Profiles/"; }

TProfileManager::TProfileManager(std::string folder) : Folder_(std::move(folder)) {}

TProfileManager::~TProfileManager() { Clear(); }

TVideoProfile* TProfileManager::GetProfile(std::int32_t index) const {
  if (index < 0 || index >= GetCount()) {
    kProfileManagerLog.printf("no profile at position %d of %d", index, GetCount());
    return nullptr;
  }
  return ProfileList[size_t(index)].get();
}

void TProfileManager::AddProfile(std::unique_ptr<TVideoProfile> profile) {
  if (!profile) return;
  ProfileList.push_back(std::move(profile));
  Sort();
}

void TProfileManager::DeleteProfile(std::int32_t index) {
  TVideoProfile* profile = GetProfile(index);
  if (!profile) return;
  profile->DeleteProfileFile();
  ProfileList.erase(ProfileList.begin() + index);
}

void TProfileManager::Clear() { ProfileList.clear(); }

int TProfileManager::CompareProfiles(const TVideoProfile& a, const TVideoProfile& b) {
  if (a.Format != b.Format) return a.Format < b.Format ? -1 : 1;
  return a.ProfileName.compare(b.ProfileName);
}

void TProfileManager::Sort() {
  // Stable, so profiles of equal format and name keep the order they were added in.
  std::stable_sort(ProfileList.begin(), ProfileList.end(),
                   [](const auto& a, const auto& b) { return CompareProfiles(*a, *b) < 0; });
}

std::string TProfileManager::ScanProfiles() {
  skipped_.clear();
  std::error_code error;
  std::vector<std::string> files;
  for (fs::directory_iterator it(Folder_, error), end; !error && it != end; it.increment(error)) {
    // Everything that matches, as a file search would give it: what cannot be read is reported below.
    if (HasProfileExtension(it->path())) files.push_back(it->path().filename().string());
  }
  std::sort(files.begin(), files.end());
  for (const std::string& name : files) {
    const std::string path = Folder_ + name;
    ProfileFile file = LoadProfileFile(path);
    switch (file.status) {
      case ProfileFileStatus::Loaded: AddProfile(std::move(file.profile)); break;
      case ProfileFileStatus::Unreadable:
        kProfileManagerLog.printf("profile file %s cannot be read: the scan ends there", path.c_str());
        return path;
      case ProfileFileStatus::UnknownFormat:
      case ProfileFileStatus::NotLoaded:
        kProfileManagerLog.printf("profile file %s skipped: %s", path.c_str(), file.reason.c_str());
        skipped_.push_back({path, file.reason});
        break;
    }
  }
  return {};
}

std::vector<std::string> TProfileManager::SeedShippedProfiles() {
  std::vector<std::string> written;
  std::error_code error;
  fs::create_directories(Folder_, error);
  for (const ShippedFile& shipped : ShippedFiles()) {
    const std::string name = shipped.name;
    if (name.rfind(kShippedProfiles, 0) != 0) continue;
    const std::string path = Folder_ + name.substr(std::char_traits<char>::length(kShippedProfiles));
    // A file of that name, even a broken one, stays as the user left it.
    if (fs::exists(path, error)) continue;
    const platform::SaveResult saved = platform::SaveFileAtomically(path, shipped.text);
    if (!saved) {
      kProfileManagerLog.printf("default profile %s not written: %s", path.c_str(), saved.error.c_str());
      continue;
    }
    ProfileFile file = LoadProfileFile(path);
    if (file.status != ProfileFileStatus::Loaded) continue;
    AddProfile(std::move(file.profile));
    written.push_back(path);
  }
  return written;
}

ProfileFile LoadProfileFile(const std::string& path) {
  ProfileFile file;
  std::string profileName, word;
  try {
    TMemIniFile ini(path);
    profileName = ini.ReadString("ProfileCommon", "ProfileName", "Unknow");
    word = ini.ReadString("ProfileCommon", "VideoFormat", "");
  } catch (const EIniFileException& exception) {
    file.reason = "cannot read it: " + exception.Message;
    return file;
  }
  const ProfileFormatInfo* format = FindFormatByWord(word);
  if (!format) {
    file.status = ProfileFileStatus::UnknownFormat;
    file.reason = word.empty() ? "it names no video format" : "unknown video format \"" + word + "\"";
    return file;
  }
  std::unique_ptr<TVideoProfile> profile = format->create(profileName, path);
  if (!profile->Load()) {
    file.status = ProfileFileStatus::NotLoaded;
    file.reason = "it does not load";
    return file;
  }
  file.status = ProfileFileStatus::Loaded;
  file.profile = std::move(profile);
  return file;
}
