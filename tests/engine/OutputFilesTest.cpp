// The names a conversion writes under and the rename that finishes an output.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/OutputFiles.h"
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
