// Whole-file saves: the old file survives every failure, including one just before the rename.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "testsupport/TempDir.h"
#include "win32/AtomicFile.h"
#include "win32/Ini.h"
#include "win32/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Runs whole-file saves against real files in a temporary folder and checks what is left on disk.
// Counting the folder's entries shows whether a temporary sibling stayed behind. A scoped hook
// stops a save between writing the new contents and renaming them into place, the point where the
// old file must still be intact. Failures are judged by the returned result, the unchanged
// contents and the number of captured log lines.
size_t FilesIn(const std::string& folder) {
  return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Abandons every save at the given stage while it lives.
class InterruptSaves {
 public:
  // tempContents is declared before previous_, so the string already exists when the hook, which
  // writes to it through this, is installed.
  InterruptSaves()
      : previous_(platform::SetAtomicSaveHook([this](platform::AtomicSaveStage stage, const std::string& target) {
          if (stage != platform::AtomicSaveStage::TempFileWritten) return false;
          // The temporary file is complete at this point: a sibling with the new contents exists.
          for (const auto& entry : fs::directory_iterator(fs::path(target).parent_path())) {
            // The temporary file is recognised by ".tmp-" in its name; if the save code named it
            // otherwise, tempContents would stay empty and the comparison with the new contents
            // would fail.
            if (entry.path().filename().string().find(".tmp-") != std::string::npos) {
              tempContents = ReadFile(entry.path().string());
            }
          }
          return true;
        })) {}
  ~InterruptSaves() { platform::SetAtomicSaveHook(previous_); }
  std::string tempContents;

 private:
  platform::AtomicSaveHook previous_;
};

TEST(AtomicFile, ReplacesContentsAndLeavesNoTemporaryFile) {
  testsupport::TempDir dir;
  const std::string file = dir / "a.txt";
  WriteFile(file, "old");
  ASSERT_TRUE(platform::SaveFileAtomically(file, "new contents"));
  EXPECT_EQ(ReadFile(file), "new contents");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(AtomicFile, InterruptedAfterTheTemporaryFileKeepsTheOldFile) {
  testsupport::TempDir dir;
  const std::string file = dir / "a.ini";
  WriteFile(file, "[S]\r\nk=old\r\n");
  platform::LogCapture log;
  InterruptSaves interrupt;
  platform::SaveResult result = platform::SaveFileAtomically(file, "[S]\r\nk=new\r\n");
  EXPECT_FALSE(result);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(interrupt.tempContents, "[S]\r\nk=new\r\n");
  EXPECT_EQ(ReadFile(file), "[S]\r\nk=old\r\n");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
  // The private-profile write reports the failure and changes nothing either.
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "new", file.c_str()));
  EXPECT_EQ(ReadFile(file), "[S]\r\nk=old\r\n");
  // One line for the direct save and one for the profile write, which passes through the same
  // hook.
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST(AtomicFile, FailureInAMissingFolderIsReported) {
  testsupport::TempDir dir;
  platform::LogCapture log;
  EXPECT_FALSE(platform::SaveFileAtomically(dir / "missing/a.txt", "x"));
  EXPECT_FALSE(platform::SaveFileAtomically("", "x"));
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST(AtomicFile, KeepsPermissionsAndSymbolicLinks) {
  testsupport::TempDir dir;
  const std::string real = dir / "real.ini";
  const std::string link = dir / "link.ini";
  WriteFile(real, "old");
  ::chmod(real.c_str(), 0600);
  fs::create_symlink("real.ini", link);
  // The link's target is relative, so it resolves against the link's own folder. Renaming over the
  // link itself would turn it into a plain file and leave real.ini with "old".
  ASSERT_TRUE(platform::SaveFileAtomically(link, "new"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "new");
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
