// The names a conversion writes under, the making of its file and the rename that finishes it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/OutputFiles.h"
#include "testsupport/FilePermissions.h"
#include "testsupport/TempDir.h"
#include "win32/LogCapture.h"

namespace {

namespace fs = std::filesystem;

TEST(OutputFiles, TheTemporaryNameIsHiddenBesideTheTargetAndNamesItsWriter) {
  struct Case {
    std::string target;
    std::string temporary;
    std::string partial;
  };
  const Case cases[] = {
      {"/v/clip.avi", "/v/.clip.converting-42.avi", "/v/clip.partial.avi"},
      {"/v/two.dots.mp4", "/v/.two.dots.converting-42.mp4", "/v/two.dots.partial.mp4"},
      {"/v/plain", "/v/.plain.converting-42", "/v/plain.partial"},
      {"/a.b/clip", "/a.b/.clip.converting-42", "/a.b/clip.partial"},
      {"/v/with space.3gp", "/v/.with space.converting-42.3gp", "/v/with space.partial.3gp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TemporaryOutputPath(c.target, 42), c.temporary) << c.target;
    EXPECT_EQ(PartialOutputPath(c.target), c.partial) << c.target;
    EXPECT_EQ(TemporaryOutputWriter(fs::path(c.temporary).filename()), 42) << c.temporary;
  }
}

TEST(OutputFiles, OnlyATemporaryNameNamesAWriter) {
  const char* const others[] = {"clip.avi",
                                "clip.converting-42.avi",  // not hidden: a user's own file
                                ".converting-42.avi",
                                ".clip.converting-.avi",
                                ".clip.converting-0.avi",
                                ".clip.converting-42x.avi",
                                ".clip.converting-42.tar.gz",
                                ".clip.converting-99999999999999999999.avi",
                                "."};
  for (const char* name : others) EXPECT_EQ(TemporaryOutputWriter(name), 0) << name;
}

// The file an encoder writes is made first, so that a folder that refuses it is said with the
// system's own reason. The refusals hold for root too: the test's thread lays down its override
// of permission bits.
TEST(OutputFiles, AnOutputFileIsMadeOrTheSystemsReasonGiven) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "kept.avi", "earlier");
  testsupport::WriteFile(dir / "a file", "in the way");
  testsupport::FolderWithMode locked(dir / "locked", 0555);
  struct Case {
    const char* name;
    std::string path;
    std::optional<std::string> reason;
    std::string contents;
  };
  const Case cases[] = {
      {"new", dir / ".new.converting-1.avi", std::nullopt, ""},
      {"there already", dir / "kept.avi", std::nullopt, "earlier"},
      {"missing folder", dir / "missing/.a.converting-1.avi", "No such file or directory", ""},
      {"under a file", dir / "a file/.a.converting-1.avi", "Not a directory", ""},
      {"a folder that refuses new files", locked.path() + "/.a.converting-1.avi", "Permission denied", ""},
  };
  testsupport::ObeyFilePermissions ordinary;
  ASSERT_TRUE(ordinary.Active()) << "this thread writes into any folder";
  for (const Case& c : cases) {
    EXPECT_EQ(CreateOutputFile(c.path), c.reason) << c.name;
    EXPECT_EQ(fs::is_regular_file(c.path), !c.reason) << c.name;
    if (!c.reason) {
      EXPECT_EQ(testsupport::ReadFile(c.path), c.contents) << c.name;
    }
  }
}

TEST(OutputFiles, MovingIntoPlaceNeverReplacesAFile) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "out.avi", "taken");
  testsupport::WriteFile(dir / "out_1.avi", "taken too");
  testsupport::WriteFile(dir / ".out.converting-1.avi", "whole");
  std::string target = dir / "out.avi";
  ASSERT_TRUE(MoveOutputIntoPlace(dir / ".out.converting-1.avi", target));
  EXPECT_EQ(target, dir / "out_2.avi");
  EXPECT_EQ(testsupport::ReadFile(dir / "out.avi"), "taken");
  EXPECT_EQ(testsupport::ReadFile(dir / "out_1.avi"), "taken too");
  EXPECT_EQ(testsupport::ReadFile(dir / "out_2.avi"), "whole");
  EXPECT_FALSE(fs::exists(dir / ".out.converting-1.avi"));
  platform::LogCapture log;
  std::string nowhere = dir / "missing/out.avi";
  EXPECT_FALSE(MoveOutputIntoPlace(dir / "gone.avi", nowhere));
  EXPECT_EQ(nowhere, dir / "missing/out.avi") << "a failed move names nothing";
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
