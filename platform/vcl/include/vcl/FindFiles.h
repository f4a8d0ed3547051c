// Searching a folder as the class library does: FindFirst, FindNext and FindClose with TSearchRec
// and the attribute bits, over the file system's own listing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

inline constexpr int faReadOnly = 0x01;  // no write access
inline constexpr int faHidden = 0x02;    // a name starting with "."
inline constexpr int faSysFile = 0x04;
inline constexpr int faVolumeID = 0x08;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;  // every entry that is not a folder
inline constexpr int faAnyFile = 0x3F;

struct TSearchRecState;
struct TSearchRec {
  int Time = 0;  // modified, as a DOS date and time
  std::int64_t Size = 0;
  int Attr = 0;
  std::string Name;
  int ExcludeAttr = 0;  // the hidden, system and folder bits not asked for
  std::shared_ptr<TSearchRecState> FindHandle;
};

// The first entry of the folder of `path` whose name matches its last part ("*" and "?", letters
// without regard to case, as platform::MatchesFileMasks) and whose hidden and folder bits are
// among `attr`: 0, or an error code (2 when nothing matched, the system's code when the folder
// cannot be read). Raises nothing; "." and ".." are never found.
int FindFirst(const std::string& path, int attr, TSearchRec& found);
// 0, or 18 when no entry is left.
int FindNext(TSearchRec& found);
void FindClose(TSearchRec& found);
