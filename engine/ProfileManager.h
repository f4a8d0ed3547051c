// TProfileManager: every profile of the Profiles folder, sorted by format and then by name byte by
// byte, so that every list shows them alike. It owns every listed profile. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/VideoProfile.h"

class TProfileManager {
 public:
  // `folder` is the profiles folder with its trailing "/" (the program uses
  // ProfilesFolder()).
  explicit TProfileManager(std::string folder);
  ~TProfileManager();
  TProfileManager(const TProfileManager&) = delete;
  TProfileManager& operator=(const TProfileManager&) = delete;

  std::int32_t GetCount() const { return std::int32_t(ProfileList.size()); }
  // The profile at a position from 0 to GetCount() - 1, still owned by the manager; null (with a
  // log line) for another position.
  TVideoProfile* GetProfile(std::int32_t index) const;
  // Takes the profile and sorts the list again.
  void AddProfile(std::unique_ptr<TVideoProfile> profile);
  // Deletes the profile's file, removes it from the list and destroys it; the next profile moves
  // to its position. A position outside the list is ignored with a log line.
  void DeleteProfile(std::int32_t index);
  void Clear();
  // Reads every "*.pf" entry of the folder (hidden ones and any case of the extension included)
  // into the list. Entries that cannot be read (no permission, a folder of that name), of an
  // unknown format or whose load fails are skipped, the scan going on past them, and listed in
  // Skipped() with the reason, for the caller to tell the user. A profile with a blank name is
  // listed under its file's name and in Renamed(). Returns why the folder itself cannot be read;
  // empty when it was read or does not exist. The list is not emptied first.
  std::string ScanProfiles();
  struct SkippedFile {
    std::string path;
    std::string reason;
  };
  // The files the last scan skipped, in name order.
  const std::vector<SkippedFile>& Skipped() const { return skipped_; }
  struct RenamedFile {
    std::string path;
    std::string name;  // the name it is listed under
  };
  // The files of the last scan listed under their file's name.
  const std::vector<RenamedFile>& Renamed() const { return renamed_; }
  // When the folder's path names something that is not a folder (a file, a dangling link), sets
  // it aside (DamagedFiles.h) so that a folder can be made there. Empty result when nothing
  // was in the way.
  struct FolderRepair {
    std::string keptAs;  // where the entry in the way now is
    std::string error;   // why it could not be moved or the folder made
  };
  FolderRepair SetAsideWhatIsNotAFolder();
  // Writes each shipped default profile whose file is missing into the folder and lists it; the
  // names of the files written. A write that fails is left out with a log line.
  std::vector<std::string> SeedShippedProfiles();
  struct RestoredFile {
    std::string path;    // the shipped profile's file, loaded again from the shipped text
    std::string reason;  // what was wrong with the file found there
    std::string keptAs;  // where the damaged file is kept
  };
  // Each file the last scan skipped that bears the name of a shipped default profile is set aside
  // and the shipped profile written in its place and listed, so that no format loses its stock
  // profile to damage. Such files leave Skipped(); those that cannot be set aside or written stay
  // there, with the reason added.
  std::vector<RestoredFile> RestoreDamagedShippedProfiles();
  // Whether `path` is the file of a shipped default profile in this folder.
  bool IsShippedProfileFile(const std::string& path) const;
  // Writes the shipped default profile of `path` (IsShippedProfileFile) there and lists it; for a
  // stock profile that a rename took away. Empty when done, else why not (nothing is listed then).
  std::string PutBackShippedProfile(const std::string& path);
  // A format's stock profile (its shipped default profile) put back because the format had none.
  struct StockProfile {
    TProfileFormat format = pfAVI;
    std::string name;
    std::string path;        // where it was written; empty when it could not be
    std::string notWritten;  // why it could not be written: it is then listed from the shipped text
  };
  // When no listed profile is of `format`, lists its stock profile so that no format is ever left
  // without one: written to its shipped file name in the folder (or, when something else holds
  // that name, to the first free "_n" name beside it), or, when the folder takes no file, listed
  // without a file. Nothing when the format has a profile.
  std::optional<StockProfile> PutBackStockProfile(TProfileFormat format);
  // The same for every format, in format order.
  std::vector<StockProfile> PutBackMissingStockProfiles();
  // Negative, 0 or positive: format ascending, then ProfileName in byte order (case counts).
  static int CompareProfiles(const TVideoProfile& a, const TVideoProfile& b);

  const std::string& Folder() const { return Folder_; }

  std::vector<std::unique_ptr<TVideoProfile>> ProfileList;

 private:
  void Sort();
  std::string Folder_;
  std::vector<SkippedFile> skipped_;
  std::vector<RenamedFile> renamed_;
};

// What reading one profile file gave.
enum class ProfileFileStatus {
  Loaded,
  Unreadable,     // the file cannot be read at all
  UnknownFormat,  // its VideoFormat names no format
  NotLoaded,      // the format's class refused it
};

struct ProfileFile {
  ProfileFileStatus status = ProfileFileStatus::Unreadable;
  std::unique_ptr<TVideoProfile> profile;  // set when Loaded
  std::string reason;                      // one line for the other states
  bool namedAfterFile = false;             // Loaded with a blank ProfileName: named after the file
};

// Reads one .pf file into a profile of the class its VideoFormat names: the loader of
// ScanProfiles, also for tools that take a single file.
ProfileFile LoadProfileFile(const std::string& path);

// The data folder's profiles folder, with its trailing "/".
std::string ProfilesFolder();
