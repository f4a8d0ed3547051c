// FindFirst, FindNext and FindClose over opendir and lstat, with the class library's attribute bits.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "vcl/ClassicFileDialog.h"
#include "vcl/FindFiles.h"

// Holds one running search: FindFirst fills it, and Advance draws entries from the open folder
// until one fits. It is held through a shared pointer, so copies of a search record share one
// position in the folder, which is closed when the last of them lets go.
struct TSearchRecState {
  DIR* folder = nullptr;
  std::string path;     // the folder, with a trailing "/"
  std::string pattern;  // the name part
  int attr = 0;
  ~TSearchRecState() {
    if (folder) ::closedir(folder);
  }
};

namespace {

constexpr int kNoMoreFiles = 18;  // ERROR_NO_MORE_FILES
constexpr int kFileNotFound = 2;  // ERROR_FILE_NOT_FOUND

// Packs local time as the DOS date in the upper 16 bits and the time in the lower, with seconds
// halved. 2024-03-05 10:20:30 gives the date 44 << 9 | 3 << 5 | 5 = 22629 and the time 10 << 11 |
// 20 << 5 | 15 = 21135. Times before 1980 give 0.
int DosDateTime(std::time_t when) {
  std::tm local{};
  if (!::localtime_r(&when, &local) || local.tm_year < 80) return 0;
  const unsigned date = unsigned((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  const unsigned time = unsigned(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  return int(date << 16 | time);
}

// The next entry that matches; 0 or kNoMoreFiles.
int Advance(TSearchRec& found) {
  TSearchRecState* state = found.FindHandle.get();
  if (!state || !state->folder) return kNoMoreFiles;
  while (const dirent* entry = ::readdir(state->folder)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || !platform::MatchesFileMasks(name, state->pattern)) continue;
    const std::string full = state->path + name;
    struct stat info {};
    // The entry may have vanished since the folder was read; it is passed over.
    if (::lstat(full.c_str(), &info) != 0) continue;
    if (S_ISLNK(info.st_mode)) {
      struct stat target {};
      if (::stat(full.c_str(), &target) == 0) info = target;  // a link to a folder is a folder
    }
    int attributes = S_ISDIR(info.st_mode) ? faDirectory : faArchive;
    if (name.front() == '.') attributes |= faHidden;
    if (::access(full.c_str(), W_OK) != 0) attributes |= faReadOnly;
    // One excluded bit is enough to drop an entry, so a hidden folder needs both faHidden and
    // faDirectory in the search.
    if (attributes & found.ExcludeAttr) continue;
    found.Name = name;
    found.Attr = attributes;
    found.Size = S_ISDIR(info.st_mode) ? 0 : std::int64_t(info.st_size);
    found.Time = DosDateTime(info.st_mtime);
    return 0;
  }
  return kNoMoreFiles;
}

}  // namespace

int FindFirst(const std::string& path, int attr, TSearchRec& found) {
  // Ends any search the record still holds, so a record can be reused.
  FindClose(found);
  auto state = std::make_shared<TSearchRecState>();
  const std::size_t slash = path.rfind('/');
  state->path = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
  state->pattern = slash == std::string::npos ? path : path.substr(slash + 1);
  state->attr = attr;
  state->folder = ::opendir(state->path.c_str());
  if (!state->folder) return errno ? errno : kFileNotFound;
  // Only these four kinds have to be asked for. Plain files always qualify, and read-only ones are
  // never left out for being so: attr 0 finds visible files, and faDirectory adds folders to them.
  found.ExcludeAttr = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
  found.FindHandle = std::move(state);
  const int result = Advance(found);
  if (result != 0) {
    FindClose(found);
    return kFileNotFound;
  }
  return 0;
}

// Returns kNoMoreFiles at the end of the folder and also on a record that has been closed.
int FindNext(TSearchRec& found) { return Advance(found); }

void FindClose(TSearchRec& found) { found.FindHandle.reset(); }
