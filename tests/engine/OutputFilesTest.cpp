// The names a conversion writes under, the making of its file and the rename that finishes it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "engine/OutputFiles.h"
#include "testsupport/FilePermissions.h"
#include "testsupport/TempDir.h"
#include "win32/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// Follows a conversion's output file through its life on disk: the name it is written under, its
// creation, its removal and the rename that gives it its final name. TemporaryOutputPath builds a
// hidden name beside the target that carries the writer's id, and TemporaryOutputWriter reads the
// id back, so both must keep to one format. TMadeOutputFile remembers the file its Create made,
// and IsAt and RemoveAt test a path against that file, not merely against the name. Tests that
// touch the disk work in a temporary folder of their own.
TEST(OutputFiles, TheTemporaryNameIsHiddenBesideTheTargetAndNamesItsWriter) {
  struct Case {
    std::string target;
    std::string temporary;
    std::string partial;
  };
  // Only the last dot of the file name starts the extension, so two.dots.mp4 keeps "two.dots" as
  // its stem. A dot in a folder's name does not count: /a.b/clip has no extension, and its
  // temporary name ends at the id.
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
    // The reader takes a bare file name, so the folder is cut off before the name is read back.
    EXPECT_EQ(TemporaryOutputWriter(fs::path(c.temporary).filename()), 42) << c.temporary;
  }
  // The writer's later names, when the first is taken, name it as well.
  EXPECT_EQ(TemporaryOutputPath("/v/clip.avi", 42, 3), "/v/.clip.converting-42-3.avi");
  // The number after the second dash tells one writer's names apart and is not part of the id:
  // converting-42-12 still reads as writer 42.
  EXPECT_EQ(TemporaryOutputPath("/v/plain", 42, 12), "/v/.plain.converting-42-12");
  EXPECT_EQ(TemporaryOutputWriter(".clip.converting-42-3.avi"), 42);
  EXPECT_EQ(TemporaryOutputWriter(".plain.converting-42-12"), 42);
}

TEST(OutputFiles, OnlyATemporaryNameNamesAWriter) {
  // Zero is the answer for "no writer", so a name that carries the id 0 is refused as well. The
  // twenty-digit number does not fit in 64 bits and must be refused, not wrapped round to some
  // process's id.
  const char* const others[] = {"clip.avi",
                                "clip.converting-42.avi",  // not hidden: a user's own file
                                ".converting-42.avi",
                                ".clip.converting-.avi",
                                ".clip.converting-0.avi",
                                ".clip.converting-42x.avi",
                                ".clip.converting-42-.avi",
                                ".clip.converting-42-3x.avi",
                                ".clip.converting-42-3-4.avi",
                                ".clip.converting-42.tar.gz",
                                ".clip.converting-99999999999999999999.avi",
                                "."};
  for (const char* name : others) EXPECT_EQ(TemporaryOutputWriter(name), 0) << name;
}

// The file an encoder writes is made first and new, so that a folder that refuses it is said with
// the system's own reason, and nothing already at the name is written through. The refusals hold
// for root too: the test's thread lays down its override of permission bits.
TEST(OutputFiles, AnOutputFileIsMadeNewOrTheSystemsReasonGiven) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "note.txt", "a user's note");
  testsupport::WriteFile(dir / ".kept.converting-1.avi", "another writer's");
  fs::create_symlink(dir / "note.txt", dir / ".linked.converting-1.avi");
  fs::create_symlink(dir / "nothing here", dir / ".dangling.converting-1.avi");
  fs::create_directory(dir / ".folder.converting-1.avi");
  testsupport::WriteFile(dir / "a file", "in the way");
  // Mode 0555 lets the folder be listed and entered but not written, so making a file in it fails
  // with EACCES and not with ENOENT.
  testsupport::FolderWithMode locked(dir / "locked", 0555);
  struct Case {
    const char* name;
    std::string path;
    int error;
  };
  const Case cases[] = {
      {"new", dir / ".new.converting-1.avi", 0},
      {"another writer's file", dir / ".kept.converting-1.avi", EEXIST},
      {"a link to a file", dir / ".linked.converting-1.avi", EEXIST},
      {"a link to nothing", dir / ".dangling.converting-1.avi", EEXIST},
      {"a folder", dir / ".folder.converting-1.avi", EEXIST},
      {"missing folder", dir / "missing/.a.converting-1.avi", ENOENT},
      {"under a file", dir / "a file/.a.converting-1.avi", ENOTDIR},
      {"a folder that refuses new files", locked.path() + "/.a.converting-1.avi", EACCES},
  };
  testsupport::ObeyFilePermissions ordinary;
  ASSERT_TRUE(ordinary.Active()) << "this thread writes into any folder";
  for (const Case& c : cases) {
    TMadeOutputFile made;
    EXPECT_EQ(made.Create(c.path), c.error) << c.name;
    // In the EEXIST cases something does lie at the path, yet IsAt must deny it, because this
    // object did not make it.
    EXPECT_EQ(made.IsAt(c.path), c.error == 0) << c.name;
  }
  // The one success leaves an empty file. The note keeps its text, which shows that the link to it
  // was refused and not written through.
  EXPECT_EQ(testsupport::ReadFile(dir / ".new.converting-1.avi"), "");
  EXPECT_EQ(testsupport::ReadFile(dir / "note.txt"), "a user's note");
  EXPECT_EQ(testsupport::ReadFile(dir / ".kept.converting-1.avi"), "another writer's");
  EXPECT_TRUE(fs::is_symlink(dir / ".linked.converting-1.avi"));
  EXPECT_FALSE(fs::exists(dir / "nothing here")) << "a link to nothing is not followed to make its target";
  EXPECT_TRUE(fs::is_directory(dir / ".folder.converting-1.avi"));
}

// Whatever took the made file's place, a link to it included, is not the made file: it is neither
// removed nor taken for it.
TEST(OutputFiles, OnlyTheMadeFileItselfIsRemovedUnderItsName) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "note.txt", "a user's note");
  const std::string path = dir / ".clip.converting-7.avi";
  const std::string aside = dir / "aside.avi";
  // Each swap first moves the made file to aside.avi, so it lives on under another name while
  // something else, or nothing, takes its place. The swap that leaves nothing must stay last,
  // since the check of somethingThere below counts on it.
  const std::function<void()> swaps[] = {
      [&] {
        fs::rename(path, aside);
        // This link leads to the made file itself, so a check that followed links would wrongly
        // take it for that file.
        fs::create_symlink(aside, path);
      },
      [&] {
        fs::rename(path, aside);
        fs::create_symlink(dir / "note.txt", path);
      },
      [&] {
        fs::rename(path, aside);
        testsupport::WriteFile(path, "planted");
      },
      [&] {
        fs::rename(path, aside);
        fs::create_directory(path);
      },
      [&] { fs::rename(path, aside); },
  };
  for (size_t i = 0; i < std::size(swaps); ++i) {
    TMadeOutputFile made;
    ASSERT_EQ(made.Create(path), 0);
    swaps[i]();
    EXPECT_FALSE(made.IsAt(path)) << i;
    EXPECT_FALSE(made.RemoveAt(path)) << i;
    // The file is still recognised after its rename, which also proves that the refused RemoveAt
    // did not delete it through the link.
    EXPECT_TRUE(made.IsAt(aside)) << i;
    // symlink_status looks at the entry itself, so a link counts as present whatever it points to.
    const bool somethingThere = fs::symlink_status(path).type() != fs::file_type::not_found;
    EXPECT_EQ(somethingThere, i + 1 < std::size(swaps)) << i;
    // The path must be free again, or the next round's Create would fail with EEXIST. Removing a
    // link leaves its target alone, and removing a name that is not there is no error, as after
    // the last swap.
    fs::remove(path);
    fs::remove(aside);
  }
  EXPECT_EQ(testsupport::ReadFile(dir / "note.txt"), "a user's note");
  TMadeOutputFile made;
  ASSERT_EQ(made.Create(path), 0);
  EXPECT_TRUE(made.RemoveAt(path));
  EXPECT_FALSE(fs::exists(path));
}

TEST(OutputFiles, MovingIntoPlaceNeverReplacesAFile) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "out.avi", "taken");
  testsupport::WriteFile(dir / "out_1.avi", "taken too");
  testsupport::WriteFile(dir / ".out.converting-1.avi", "whole");
  // The target is passed as a variable because the move writes the name it really used back into
  // it: out.avi and out_1.avi are taken, so it becomes out_2.avi.
  std::string target = dir / "out.avi";
  ASSERT_TRUE(MoveOutputIntoPlace(dir / ".out.converting-1.avi", target));
  EXPECT_EQ(target, dir / "out_2.avi");
  EXPECT_EQ(testsupport::ReadFile(dir / "out.avi"), "taken");
  EXPECT_EQ(testsupport::ReadFile(dir / "out_1.avi"), "taken too");
  EXPECT_EQ(testsupport::ReadFile(dir / "out_2.avi"), "whole");
  EXPECT_FALSE(fs::exists(dir / ".out.converting-1.avi"));
  platform::LogCapture log;
  // Neither the source nor the target's folder exists, so the move must fail, leave the variable
  // alone and log one line.
  std::string nowhere = dir / "missing/out.avi";
  EXPECT_FALSE(MoveOutputIntoPlace(dir / "gone.avi", nowhere));
  EXPECT_EQ(nowhere, dir / "missing/out.avi") << "a failed move names nothing";
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
