// The mount table: parsing with escapes, the kernel's own mounts left out, remounts, lookups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/MountTable.h"
#include "testsupport/TempDir.h"

namespace {

using platform::shell::MountEntry;

// Three of the five lines survive, in the order of the text: "broken-line" lacks the other fields,
// and "relative" is no absolute folder.
TEST(MountTable, ParsesFieldsDecodesEscapesAndSkipsMalformedLines) {
  const auto entries = platform::shell::ParseMountTable(
      "/dev/sda1 / ext4 rw 0 0\n"
      "/dev/sdb1 /media/My\\040Disk/ vfat rw 0 0\n"
      "broken-line\n"
      "server:/export /mnt/net nfs4 rw 0 0\n"
      "none relative tmpfs rw 0 0\n");
  // Stops the test on a wrong count, since the checks below index up to entries[2].
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].directory, "/");
  // "\040" is the octal escape for a space. The slash at the end goes too, though the root above
  // keeps its only one.
  EXPECT_EQ(entries[1].directory, "/media/My Disk");
  EXPECT_EQ(entries[1].source, "/dev/sdb1");
  EXPECT_EQ(entries[2].type, "nfs4");
}

TEST(MountTable, PseudoAndSystemMountsAreNotBrowsable) {
  struct Case {
    MountEntry entry;
    bool pseudo;
  };
  // Type and folder decide together: tmpfs counts as pseudo under /run and /dev but not at /tmp,
  // while cgroup2 does even at /somewhere.
  const Case cases[] = {
      {{"proc", "/proc", "proc"}, true},
      {{"sysfs", "/sys", "sysfs"}, true},
      {{"tmpfs", "/run/user/1000", "tmpfs"}, true},
      {{"tmpfs", "/dev/shm", "tmpfs"}, true},
      {{"cgroup2", "/somewhere", "cgroup2"}, true},
      {{"tmpfs", "/tmp", "tmpfs"}, false},
      {{"/dev/sdb1", "/media/usb", "vfat"}, false},
      {{"/dev/sdc1", "/runner", "ext4"}, false},  // a prefix of the name is no folder above it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::shell::IsPseudoMount(c.entry), c.pseudo) << c.entry.directory;
  }
  EXPECT_TRUE(platform::shell::IsNetworkFileSystem("nfs"));
  EXPECT_TRUE(platform::shell::IsNetworkFileSystem("cifs"));
  EXPECT_FALSE(platform::shell::IsNetworkFileSystem("ext4"));
}

class MountTableFile : public ::testing::Test {
 protected:
  void Use(const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is handed over.
    std::ofstream(folder / "mounts") << text;
    platform::shell::SetMountTableFile(folder / "mounts");
  }
  // The path is set through a free function and outlives the fixture, so it is replaced here,
  // before the folder is destroyed.
  void TearDown() override { platform::shell::SetMountTableFile(""); }
  testsupport::TempDir folder;
};

TEST_F(MountTableFile, CurrentMountsKeepTheLastMountOfAFolder) {
  Use("/dev/sda1 / ext4 rw 0 0\nproc /proc proc rw 0 0\n/dev/sdb1 /media/a vfat rw 0 0\n"
      "/dev/sdc1 /media/a ext4 rw 0 0\n");
  const auto mounts = platform::shell::CurrentMounts();
  ASSERT_EQ(mounts.size(), 2u);
  EXPECT_EQ(mounts[0].directory, "/");
  // Four lines give two mounts: proc is dropped, and sdc1, mounted later on /media/a, hides sdb1.
  EXPECT_EQ(mounts[1].source, "/dev/sdc1");
}

TEST_F(MountTableFile, MountOfTakesTheLongestMountFolderAtASlash) {
  Use("/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/a vfat rw 0 0\n");
  EXPECT_EQ(platform::shell::MountOf("/media/a/x/y")->source, "/dev/sdb1");
  EXPECT_EQ(platform::shell::MountOf("/media/a")->source, "/dev/sdb1");
  // "/media/ab" begins with "/media/a", but the next character is "b" and not a slash, so the
  // root's entry answers.
  EXPECT_EQ(platform::shell::MountOf("/media/ab")->source, "/dev/sda1");
}

TEST_F(MountTableFile, AnUnreadableTableGivesNoMounts) {
  platform::shell::SetMountTableFile(folder / "missing");
  EXPECT_TRUE(platform::shell::CurrentMounts().empty());
  // Without even a root entry nothing matches, so a caller has to test the optional before using
  // it.
  EXPECT_FALSE(platform::shell::MountOf("/home").has_value());
}

TEST_F(MountTableFile, MountLabelIsTheNameOfTheLinkToTheDevice) {
  namespace fs = std::filesystem;
  std::ofstream(folder / "sdb1") << "";
  fs::create_directories(folder / "by-label");
  // The link's name holds a literal backslash and "x20", which the label must give back as a
  // space.
  fs::create_symlink(folder / "sdb1", folder / "by-label/My\\x20Stick");
  const MountEntry stick{folder / "sdb1", "/media/stick", "vfat"};
  EXPECT_EQ(platform::shell::MountLabel(stick, folder / "by-label"), "My Stick");
  // No link leads to sdc1. That and a missing label folder both give an empty label, not an error.
  const MountEntry other{folder / "sdc1", "/media/other", "vfat"};
  EXPECT_EQ(platform::shell::MountLabel(other, folder / "by-label"), "");
  EXPECT_EQ(platform::shell::MountLabel(stick, folder / "no-such-folder"), "");
}

}  // namespace
