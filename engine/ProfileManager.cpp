// Scanning, sorting, adding and deleting the listed profiles.
#include "engine/ProfileManager.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "engine/DamagedFiles.h"
#include "engine/ProfileFormats.h"
#include "engine/ShippedData.h"
#include "vcl/IniFiles.h"
#include "vcl/Strings.h"
#include "win32/AtomicFile.h"
#include "win32/IniDocument.h"
#include "win32/Log.h"
#include "win32/Paths.h"
#include "win32/StoredFile.h"

namespace fs = std::filesystem;

namespace {

// Keeps a sorted list of profiles in step with the .pf files of one folder. A scan passes each
// file through LoadProfileFile, which picks the class by the file's format word; a loaded profile
// goes on to AddProfile, which sorts the list, and a refused one into skipped_.
// RestoreDamagedShippedProfiles works on skipped_, so it has to follow a scan. The calls that put
// back or seed profiles take their text from the shipped files built into the program.
constexpr platform::Logger kProfileManagerLog("engine");

constexpr const char* kShippedProfiles = "Profiles/";

bool HasProfileExtension(const fs::path& path) { return platform::EqualsIgnoreCase(path.extension().string(), ".pf"); }

// A shipped profile read from its text, named after `fileName` in errors; null when it does not load.
std::unique_ptr<TVideoProfile> ShippedProfile(const char* text, const std::string& fileName) {
  // The text is parsed twice: here only to find the format word that chooses the class, then by
  // that class in LoadFromText.
  TMemIniFile ini("", TMemIniStart::Empty);
  TStringList lines;
  lines.SetText(text);
  ini.SetStrings(lines);
  const ProfileFormatInfo* format = FindFormatByWord(ini.ReadString("ProfileCommon", "VideoFormat", ""));
  if (!format) return nullptr;
  // The profile starts without a file name; PutBackStockProfile sets one once the text is saved,
  // or clears it when the save fails.
  std::unique_ptr<TVideoProfile> profile = format->create("", "");
  if (!profile->LoadFromText(text)) {
    kProfileManagerLog.printf("the shipped profile %s does not load", fileName.c_str());
    return nullptr;
  }
  return profile;
}

// `fileName` in `folder` when nothing stands there, else the first free "_1", "_2"... beside it.
std::string FreeFileName(const std::string& folder, const std::string& fileName) {
  // symlink_status looks at the entry itself, so a link whose target is gone also counts as taken.
  const auto taken = [](const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
  };
  if (!taken(folder + fileName)) return folder + fileName;
  // The number goes between stem and extension: when "a.pf" and "a_1.pf" are taken, the result is
  // "a_2.pf".
  const std::string stem = fs::path(fileName).stem().string(), extension = fs::path(fileName).extension().string();
  for (unsigned n = 1;; ++n) {
    const std::string path = folder + stem + "_" + std::to_string(n) + extension;
    if (!taken(path)) return path;
  }
}

std::string FolderError(const std::error_code& error) {
  return error == std::errc::not_a_directory ? std::string("it is not a folder") : error.message();
}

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

// Null is ignored. Sorting may shift the other profiles, so a position taken before this call may
// name another profile afterwards; pointers from GetProfile stay valid, because only the owning
// pointers move.
void TProfileManager::AddProfile(std::unique_ptr<TVideoProfile> profile) {
  if (!profile) return;
  ProfileList.push_back(std::move(profile));
  Sort();
}

void TProfileManager::DeleteProfile(std::int32_t index) {
  TVideoProfile* profile = GetProfile(index);
  if (!profile) return;
  // The file goes first, because the erase below destroys the profile that knows its file.
  // Pointers to this profile are dead after that.
  profile->DeleteProfileFile();
  ProfileList.erase(ProfileList.begin() + index);
}

void TProfileManager::Clear() { ProfileList.clear(); }

int TProfileManager::CompareProfiles(const TVideoProfile& a, const TVideoProfile& b) {
  // The format decides before the name is looked at. Within one format, "B" (byte 66) comes before
  // "a" (byte 97).
  if (a.Format != b.Format) return a.Format < b.Format ? -1 : 1;
  return a.ProfileName.compare(b.ProfileName);
}

void TProfileManager::Sort() {
  // Stable, so profiles of equal format and name keep the order they were added in.
  std::stable_sort(ProfileList.begin(), ProfileList.end(),
                   [](const auto& a, const auto& b) { return CompareProfiles(*a, *b) < 0; });
}

std::string TProfileManager::ScanProfiles() {
  // Only the two reports start afresh. ProfileList is kept, so a second scan without Clear lists
  // the same files again.
  skipped_.clear();
  renamed_.clear();
  std::error_code error;
  fs::directory_iterator it(Folder_, error);
  if (error) {
    // A missing folder is the caller's to make and fill; one that is there but unreadable is said.
    if (error == std::errc::no_such_file_or_directory) return {};
    const std::string why = FolderError(error);
    kProfileManagerLog.printf("profiles folder %s cannot be read: %s", Folder_.c_str(), why.c_str());
    return why;
  }
  // Names are gathered first and sorted, since a directory gives its entries in no set order. With
  // the stable sort in Sort, profiles of equal format and name then come out in the same order on
  // each start.
  std::vector<std::string> files;
  for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
    // Everything that matches, as a file search would give it: what cannot be read is reported below.
    if (HasProfileExtension(it->path())) files.push_back(it->path().filename().string());
  }
  std::string folderError;
  // An error partway ends the loop, but the names found so far are still loaded below; the caller
  // gets the error text along with a partly filled list.
  if (error) {
    folderError = FolderError(error);
    kProfileManagerLog.printf("profiles folder %s read only in part: %s", Folder_.c_str(), folderError.c_str());
  }
  std::sort(files.begin(), files.end());
  for (const std::string& name : files) {
    const std::string path = Folder_ + name;
    ProfileFile file = LoadProfileFile(path);
    if (file.status == ProfileFileStatus::Loaded) {
      // The name is copied into the report before the next line moves the profile away.
      if (file.namedAfterFile) renamed_.push_back({path, file.profile->ProfileName});
      AddProfile(std::move(file.profile));
      continue;
    }
    // One file that cannot be read hides none of those after it.
    kProfileManagerLog.printf("profile file %s skipped: %s", path.c_str(), file.reason.c_str());
    skipped_.push_back({path, file.reason});
  }
  return folderError;
}

TProfileManager::FolderRepair TProfileManager::SetAsideWhatIsNotAFolder() {
  FolderRepair repair;
  // The trailing slash has to go: with it, the system would follow a link instead of looking at
  // the link itself. The size test keeps a plain "/" whole.
  std::string folder = Folder_;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::error_code error;
  // The two checks differ on links: symlink_status finds even a dangling one, while status follows
  // it, so a link to a real folder counts as a folder and is left alone.
  if (!fs::exists(fs::symlink_status(folder, error)) || fs::is_directory(fs::status(folder, error))) return repair;
  const KeptAside kept = KeepDamagedFile(folder);
  if (!kept) {
    repair.error = kept.error;
    return repair;
  }
  repair.keptAs = kept.keptAs;
  // The path is free now. If making the folder fails, keptAs is already filled, so both fields of
  // the result can be set at once.
  fs::create_directories(folder, error);
  if (error) repair.error = error.message();
  return repair;
}

// Each skipped file ends up either in `restored` or in `still`, and `still` becomes the new
// skipped_. A file is set aside before the shipped text is written, so the user's content is kept
// in either case.
std::vector<TProfileManager::RestoredFile> TProfileManager::RestoreDamagedShippedProfiles() {
  std::vector<RestoredFile> restored;
  std::vector<SkippedFile> still;
  for (SkippedFile& skipped : skipped_) {
    const std::string name = fs::path(skipped.path).filename().string();
    const char* shipped = ShippedFileText(kShippedProfiles + name);
    // The second test holds the work to files lying directly in this folder, whose path is exactly
    // the folder plus the name.
    if (!shipped || skipped.path != Folder_ + name) {
      still.push_back(std::move(skipped));
      continue;
    }
    const KeptAside kept = KeepDamagedFile(skipped.path);
    if (!kept) {
      skipped.reason += "; it could not be set aside for the default profile: " + kept.error;
      still.push_back(std::move(skipped));
      continue;
    }
    const platform::SaveResult saved = platform::SaveFileAtomically(skipped.path, shipped);
    // A default-made ProfileFile has the status Unreadable, so a failed save takes the same way
    // back as a file that was saved but does not load.
    ProfileFile file = saved ? LoadProfileFile(skipped.path) : ProfileFile{};
    if (file.status != ProfileFileStatus::Loaded) {
      // Back where the user left it rather than a broken default beside a moved file.
      std::error_code error;
      // What was written is cleared away before the kept file moves back to its old name. Errors
      // of both steps are not reported.
      fs::remove(skipped.path, error);
      fs::rename(kept.keptAs, skipped.path, error);
      skipped.reason += "; the default profile could not be written in its place: " +
                        (saved ? file.reason : saved.error);
      still.push_back(std::move(skipped));
      continue;
    }
    kProfileManagerLog.printf("default profile %s restored; the damaged file is kept as %s", skipped.path.c_str(),
                              kept.keptAs.c_str());
    AddProfile(std::move(file.profile));
    restored.push_back({skipped.path, skipped.reason, kept.keptAs});
  }
  skipped_ = std::move(still);
  return restored;
}

bool TProfileManager::IsShippedProfileFile(const std::string& path) const {
  const fs::path file(path);
  // The comparison works on the text of the paths, without asking the disk: "P/./a.pf" equals
  // "P/a.pf", while "P/sub/a.pf" does not. Links are not resolved.
  if (fs::path(Folder_ + file.filename().string()).lexically_normal() != file.lexically_normal()) return false;
  return ShippedFileText(kShippedProfiles + file.filename().string()) != nullptr;
}

// The list is not searched for a profile already loaded from this path, so call it only when that
// profile is no longer listed; otherwise it appears twice.
std::string TProfileManager::PutBackShippedProfile(const std::string& path) {
  if (!IsShippedProfileFile(path)) return "it is not the file of a shipped profile";
  const platform::SaveResult saved =
      platform::SaveFileAtomically(path, ShippedFileText(kShippedProfiles + fs::path(path).filename().string()));
  if (!saved) return saved.error;
  // The saved file is read back, so the listed profile is what the disk holds, and a file that
  // does not load is reported instead of listed.
  ProfileFile file = LoadProfileFile(path);
  if (file.status != ProfileFileStatus::Loaded) return file.reason;
  kProfileManagerLog.printf("shipped profile %s put back", path.c_str());
  AddProfile(std::move(file.profile));
  return {};
}

std::optional<TProfileManager::StockProfile> TProfileManager::PutBackStockProfile(TProfileFormat format) {
  // One listed profile of the format is enough to do nothing, whether or not it came from a
  // shipped file.
  for (const auto& profile : ProfileList) {
    if (profile->Format == format) return std::nullopt;
  }
  for (const ShippedFile& shipped : ShippedFiles()) {
    const std::string name = shipped.name;
    // rfind with position 0 tests only the start of the name, so this passes over shipped files
    // outside "Profiles/". The prefix is then cut off: "Profiles/a.pf" becomes "a.pf".
    if (name.rfind(kShippedProfiles, 0) != 0) continue;
    const std::string fileName = name.substr(std::char_traits<char>::length(kShippedProfiles));
    std::unique_ptr<TVideoProfile> profile = ShippedProfile(shipped.text, fileName);
    // The first shipped profile of the format, in the order of ShippedFiles, is the stock profile;
    // later ones are not looked at.
    if (!profile || profile->Format != format) continue;
    StockProfile stock;
    stock.format = format;
    stock.name = profile->ProfileName;
    const std::string path = FreeFileName(Folder_, fileName);
    std::error_code error;
    fs::create_directories(Folder_, error);
    const platform::SaveResult saved = platform::SaveFileAtomically(path, shipped.text);
    if (saved) {
      stock.path = path;
      profile->FileName = path;
      kProfileManagerLog.printf("%s had no %s profile: its default profile is put back as %s", Folder_.c_str(),
                                FormatInfo(format).videoFormatWord, path.c_str());
    } else {
      // Listed all the same: a format without a profile would leave the user nothing to convert with.
      stock.notWritten = saved.error;
      profile->FileName.clear();
      kProfileManagerLog.printf("%s had no %s profile: its default profile is listed without a file (%s)",
                                Folder_.c_str(), FormatInfo(format).videoFormatWord, saved.error.c_str());
    }
    AddProfile(std::move(profile));
    return stock;
  }
  return std::nullopt;
}

std::vector<TProfileManager::StockProfile> TProfileManager::PutBackMissingStockProfiles() {
  std::vector<StockProfile> put;
  // Each call adds at most one profile, of its own format, so one format's result does not affect
  // the next.
  for (const ProfileFormatInfo& format : ProfileFormats()) {
    if (std::optional<StockProfile> stock = PutBackStockProfile(format.format)) put.push_back(std::move(*stock));
  }
  return put;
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
    // Only a file that also loads back is listed and returned; the returned names are full paths.
    ProfileFile file = LoadProfileFile(path);
    if (file.status != ProfileFileStatus::Loaded) continue;
    AddProfile(std::move(file.profile));
    written.push_back(path);
  }
  return written;
}

// The status starts as Unreadable, so the early returns need to set only the reason. The file is
// read once for its name and format word and again by the chosen class in Load.
ProfileFile LoadProfileFile(const std::string& path) {
  ProfileFile file;
  // A link whose target is gone would read as an empty file that names no format.
  std::error_code error;
  if (fs::is_symlink(path, error) && !fs::exists(path, error)) {
    file.reason = "it is a link to nothing";
    return file;
  }
  std::string profileName, word;
  try {
    TMemIniFile ini(path);
    profileName = ini.ReadString("ProfileCommon", "ProfileName", "Unknow");
    word = ini.ReadString("ProfileCommon", "VideoFormat", "");
  } catch (const EIniFileException&) {
    // The exception only tells that reading failed. A second attempt through IniDocument yields
    // the kind of entry and the wording for the reason.
    platform::IniDocument probe;
    platform::FileRefusal why;
    probe.LoadFile(path, &why);
    file.reason = why.Kind() == platform::FileKind::Folder ? "it is a folder, not a profile file" : why.Said();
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
  // A blank name could not be told from another nor chosen: the file's own name stands in.
  if (platform::TrimBlanks(profile->ProfileName).empty()) {
    profile->ProfileName = fs::path(path).stem().string();
    file.namedAfterFile = true;
  }
  file.status = ProfileFileStatus::Loaded;
  file.profile = std::move(profile);
  return file;
}
