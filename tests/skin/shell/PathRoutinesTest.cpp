// The file-system path routines: folder chains, shortened names, typed paths split against a given
// folder (the current directory never moves), volume texts from a given mount table, depth.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell/MountTable.h"
#include "skin/shell/PathRoutines.h"
#include "testsupport/TempDir.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/SysUtils.h"

namespace pathroutines {
namespace fs = std::filesystem;

std::string CurrentDirectory() { return fs::current_path().string(); }

TEST(ForceDirectories, RootAnswersTrueAndNestedPathsAreMade) {
  testsupport::TempDir folder;
  EXPECT_TRUE(ForceDirectories("/"));
  EXPECT_TRUE(ForceDirectories(""));
  EXPECT_TRUE(ForceDirectories(folder / "a/b/c/"));
  EXPECT_TRUE(DirectoryExists(folder / "a/b/c"));
  EXPECT_TRUE(ForceDirectories(folder / "a/b"));  // exists already
  std::ofstream(folder / "file") << "x";
  EXPECT_FALSE(ForceDirectories(folder / "file/sub"));  // a file stands where a folder is needed
  EXPECT_FALSE(DirectoryExists(folder / "file/sub"));
}

TEST(MinimizeName, ShrinksFolderByFolderDownToTheBareName) {
  TBitmap bitmap;
  TCanvas* canvas = bitmap.Canvas();
  const std::string path = "/alpha/beta/file.txt";
  struct Case {
    std::string fitting;  // the widest text allowed
    std::string expected;
  };
  const Case cases[] = {
      {"/alpha/beta/file.txt", "/alpha/beta/file.txt"}, {"/.../beta/file.txt", "/.../beta/file.txt"},
      {"/.../file.txt", "/.../file.txt"},       {".../file.txt", ".../file.txt"},
      {"file.txt", "file.txt"},                 {"f", "file.txt"},  // not even the name fits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MinimizeName(path, canvas, canvas->TextWidth(c.fitting)), c.expected) << c.fitting;
  }
  // A hidden folder's leading dot is part of its name, not the mark of a shortened part.
  EXPECT_EQ(MinimizeName("/.ab/x/f", canvas, canvas->TextWidth("/.../x/f")), "/.../x/f");
  EXPECT_EQ(MinimizeName("f", canvas, 0), "f");
}

class ProcessPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder / "data/sub");
    std::ofstream(folder / "data/clip.txt") << "x";
    startDirectory = CurrentDirectory();
  }
  void TearDown() override { EXPECT_EQ(CurrentDirectory(), startDirectory); }

  testsupport::TempDir folder;
  std::string startDirectory;
  std::string base() const { return ExcludeTrailingPathDelimiter(folder.path()); }
};

TEST_F(ProcessPathTest, SplitsTypedTextAgainstTheGivenFolder) {
  struct Case {
    std::string text;
    std::string dirPart;  // below the temporary folder unless absolute
    std::string filePart;
  };
  const Case cases[] = {
      {"data/*.txt", "/data", "*.txt"},
      {"data/sub", "/data/sub", ""},          // a folder named last joins the folder part
      {"data/clip.txt", "/data", "clip.txt"}, // an existing file stays the file part
      {"data/new?.txt", "/data", "new?.txt"},
      {"[data]", "/data", ""},                // a volume label without its brackets
      {"data/sub/../sub/./", "/data/sub", ""},
      {"*.avi", "", "*.avi"},
  };
  for (const Case& c : cases) {
    std::string dirPart, filePart;
    ProcessPath(c.text, base(), dirPart, filePart);
    EXPECT_EQ(dirPart, base() + c.dirPart) << c.text;
    EXPECT_EQ(filePart, c.filePart) << c.text;
  }
  std::string dirPart, filePart;
  ProcessPath(base() + "/data/*.txt", "/", dirPart, filePart);  // absolute text ignores the folder
  EXPECT_EQ(dirPart, base() + "/data");
  EXPECT_EQ(filePart, "*.txt");
  ProcessPath("/", base(), dirPart, filePart);
  EXPECT_EQ(dirPart, "/");
  EXPECT_EQ(filePart, "");
}

TEST_F(ProcessPathTest, AFolderThatCannotBeEnteredRaisesAndChangesNothing) {
  std::string dirPart = "kept", filePart = "kept";
  for (const std::string text : {"missing/*.txt", "missing", "data/clip.txt/x"}) {
    EXPECT_THROW(ProcessPath(text, base(), dirPart, filePart), EInOutError) << text;
  }
  EXPECT_EQ(dirPart, "kept");
  EXPECT_EQ(filePart, "kept");
  try {
    ProcessPath("missing", base(), dirPart, filePart);
  } catch (const EInOutError& error) {
    EXPECT_NE(std::string(error.what()).find(base() + "/missing"), std::string::npos) << error.what();
  }
}

TEST(PathTexts, JoinDepthAndVolumeTexts) {
  EXPECT_EQ(JoinPathPart("/a", "b"), "/a/b");
  EXPECT_EQ(JoinPathPart("/", "b"), "/b");
  EXPECT_EQ(PathDepth("/a/b"), 2);
  EXPECT_EQ(PathDepth("name"), 0);

  testsupport::TempDir folder;
  std::ofstream(folder / "mounts") << "/dev/sda1 / ext4 rw 0 0\n"
                                      "/dev/no-such-disk /media/Backup vfat rw 0 0\n"
                                      "server:/export /mnt/share nfs rw 0 0\n";
  platform::shell::SetMountTableFile(folder / "mounts");
  EXPECT_EQ(VolumeLabelText("/media/Backup/films"), "[Backup]");  // no label: the mount folder's name
  EXPECT_EQ(VolumeLabelText("/home/someone"), "[/]");
  EXPECT_EQ(NetworkVolumeText("/mnt/share/x"), "server:/export");
  EXPECT_EQ(NetworkVolumeText("/media/Backup"), "[Backup]");
  platform::shell::SetMountTableFile(folder / "missing");
  EXPECT_EQ(VolumeLabelText("/anything"), "[]");  // nothing readable never raises
  platform::shell::SetMountTableFile("");
}

}  // namespace pathroutines
