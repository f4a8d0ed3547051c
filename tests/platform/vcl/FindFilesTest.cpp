// FindFirst and FindNext over a temporary folder: patterns without regard to case, the folder and
// hidden bits asked for, and a missing folder answered with an error code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "testsupport/TempDir.h"
#include "vcl/FindFiles.h"

namespace findfilestest {

// Name -> attributes of every entry found.
std::map<std::string, int> Found(const std::string& pattern, int attr) {
  // Keying by name makes the comparison independent of the order in which the folder lists its
  // entries.
  std::map<std::string, int> found;
  TSearchRec entry;
  // A zero result means `entry` holds a match, so the body runs only for filled records and the
  // loop ends at the first error code, including one from FindFirst itself.
  for (int result = FindFirst(pattern, attr, entry); result == 0; result = FindNext(entry)) found[entry.Name] = entry.Attr;
  FindClose(entry);
  return found;
}

// Plain files are found even with attr 0, while folders and hidden files appear only when their
// bits are set. The bits add to the result and do not filter it: faDirectory still returns
// Clip.AVI. A leading dot is what makes `.hidden.avi` hidden.
TEST(FindFiles, PatternAndAttributesChooseTheEntries) {
  testsupport::TempDir dir;
  // Each stream is a temporary closed at the end of its statement, so the bytes are on disk before
  // the first search.
  std::ofstream(dir / "Clip.AVI") << "12345";
  std::ofstream(dir / "notes.txt") << "n";
  std::ofstream(dir / ".hidden.avi") << "h";
  std::filesystem::create_directory(dir / "sub.avi");
  struct Case {
    const char* pattern;
    int attr;
    std::map<std::string, int> found;
  } cases[] = {
      {"*.avi", 0, {{"Clip.AVI", faArchive}}},
      {"*.avi", faDirectory, {{"Clip.AVI", faArchive}, {"sub.avi", faDirectory}}},
      {"*.avi", faDirectory | faHidden,
       {{"Clip.AVI", faArchive}, {"sub.avi", faDirectory}, {".hidden.avi", faArchive | faHidden}}},
      {"*.*", 0, {{"Clip.AVI", faArchive}, {"notes.txt", faArchive}}},
      {"NOTES.???", faAnyFile, {{"notes.txt", faArchive}}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.pattern + std::string(" ") + std::to_string(row.attr));
    EXPECT_EQ(Found(dir / row.pattern, row.attr), row.found);
  }
  TSearchRec entry;
  // A name without wildcards also matches regardless of case. The size of 5 is the five bytes
  // written to Clip.AVI, and the single match makes the following FindNext fail.
  ASSERT_EQ(FindFirst(dir / "clip.avi", 0, entry), 0);
  EXPECT_EQ(entry.Size, 5);
  EXPECT_NE(entry.Time, 0);
  EXPECT_NE(FindNext(entry), 0);
  FindClose(entry);
}

TEST(FindFiles, AMissingFolderOrNoMatchAnswersAnErrorCode) {
  testsupport::TempDir dir;
  TSearchRec entry;
  EXPECT_NE(FindFirst(dir / "missing/*.*", faAnyFile, entry), 0);
  EXPECT_EQ(entry.FindHandle, nullptr);
  // An existing folder without a match gives 2, the Win32 code for a file not found; for the
  // missing folder only a nonzero code is required.
  EXPECT_EQ(FindFirst(dir / "*.none", faAnyFile, entry), 2);
  EXPECT_NE(FindNext(entry), 0);
  FindClose(entry);
}

}  // namespace findfilestest
