// The drive combo boxes over a test mount table: the mount points with their kinds, the directory
// list moved to a chosen one, and only the kinds asked for.
#include <gtest/gtest.h>

#include <filesystem>

#include "ShellTestSupport.h"
#include "skin/data/SkinData.h"
#include "skin/shell/DriveComboBox.h"
#include "skin/shell/FileCtrls.h"
#include "skin/shell/ShellFolders.h"
#include "skintest/ControlTest.h"
#include "skintest/SkinnedControlsCheck.h"
#include "win32/AsciiCase.h"

namespace drivecombotest {

// Checks two drive combo boxes against a mount table written by the fixture, so that the results
// do not depend on the machine's real mounts. SetUp() writes the table and its folders before a
// test creates a combo. The tests then choose drives or restrict the kinds, and read back the
// list, the selection and, for the first combo, the folder of the directory list linked to it.
const std::filesystem::path kDialogSkin =
    std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";

class DriveCombos : public skintest::ControlTest {
 protected:
  void SetUp() override {
    skintest::ControlTest::SetUp();
    tree.MakeFolder("ram/inner");
    tree.MakeFolder("net");
    // Each line gives device, mount point, file system type, options and two numbers. The types
    // decide the kind: ext4 and vfat count as fixed, tmpfs as RAM and nfs4 as network. The combos
    // keep the order of these lines.
    tree.Write("mounts", "/dev/root / ext4 rw 0 0\n/dev/sdz1 " + tree.Path("disk") + " vfat rw 0 0\ntmpfs " +
                             tree.Path("ram") + " tmpfs rw 0 0\nserver:/export " + tree.Path("net") +
                             " nfs4 rw 0 0\n");
  }
  void TearDown() override {
    skintest::ControlTest::TearDown();
    // Checked after the controls are gone: the current directory belongs to the whole process, and
    // a test that left it changed would affect the next one.
    EXPECT_EQ(std::filesystem::current_path(), tree.StartDirectory());
  }
  // Declared before `unit`, so it is destroyed after it and the folders outlast the shell
  // controls' unit.
  shelltest::ShellTree tree;
  ShellControlsUnit unit;
};

TEST_F(DriveCombos, TheDriveComboListsTheMountsAndMovesItsDirectoryList) {
  auto* dirs = Add<TspSkinDirectoryListBox>(TRect{10, 40, 200, 300});
  auto* drives = Add<TspSkinDriveComboBox>(TRect{10, 10, 200, 31});
  drives->SetDirListBox(dirs);
  dirs->HandleNeeded();
  drives->HandleNeeded();
  Pump();
  EXPECT_EQ(drives->DriveList(),
            (std::vector<std::string>{"/", tree.Path("disk"), tree.Path("ram"), tree.Path("net")}));
  ASSERT_EQ(drives->Items()->Count(), 4);
  // A local mount is labelled with the last part of its path in brackets, a network mount with the
  // server and export it comes from.
  EXPECT_EQ(drives->Items()->Strings(1), tree.Path("disk") + " [disk]");
  EXPECT_EQ(drives->Items()->Strings(3), tree.Path("net") + " server:/export");
  drives->SetItemIndex(2);
  EXPECT_EQ(drives->Drive(), tree.Path("ram"));
  EXPECT_EQ(dirs->Directory(), tree.Path("ram"));
  // Item 0 is the mount point itself, so its first subfolder is item 1.
  EXPECT_EQ(dirs->Items()->Strings(1), "inner");

  // Capitals show the paths so, keep the labels and the chosen drive, and still reach the folder.
  drives->SetTextCase(tcUpperCase);
  ASSERT_EQ(drives->Items()->Count(), 4);
  EXPECT_EQ(drives->Items()->Strings(1), platform::AsciiUpperCase(tree.Path("disk")) + " [disk]");
  EXPECT_EQ(drives->Items()->Strings(3), platform::AsciiUpperCase(tree.Path("net")) + " server:/export");
  EXPECT_EQ(drives->ItemIndex(), 2);
  EXPECT_EQ(drives->Drive(), tree.Path("ram"));
  // File names here are case-sensitive, so the folder is reached only if the stored path is used
  // and not the capitals on show.
  drives->SetItemIndex(3);
  EXPECT_EQ(dirs->Directory(), tree.Path("net"));
  drives->SetTextCase(tcLowerCase);
  EXPECT_EQ(drives->Items()->Strings(1), tree.Path("disk") + " [disk]");
}

TEST_F(DriveCombos, TheShellDriveComboListsOnlyTheKindsAskedFor) {
  auto* drives = Add<TspSkinShellDriveComboBox>(TRect{10, 10, 200, 31});
  drives->HandleNeeded();
  Pump();
  EXPECT_EQ(drives->DriveLetters().size(), 4u);
  EXPECT_EQ(drives->ItemIndex(), 0);
  // Leaves out tmpfs and nfs4. Indexes now count within the shorter list, so the disk is number 1
  // of two.
  drives->SetDriveTypes({TspDriveType::spdtFixed});
  EXPECT_EQ(drives->DriveLetters(), (std::vector<std::string>{"/", tree.Path("disk")}));
  drives->SetDrive(tree.Path("disk"));
  EXPECT_EQ(drives->ItemIndex(), 1);
  EXPECT_EQ(drives->SelectedDriveIndex(), 1);
  EXPECT_EQ(drives->Items()->Strings(1), "disk");
  drives->SetDriveTypes({TspDriveType::spdtRAM, TspDriveType::spdtNetwork});
  EXPECT_EQ(drives->DriveLetters(), (std::vector<std::string>{tree.Path("ram"), tree.Path("net")}));
}

TEST_F(DriveCombos, TheDialogSkinResolves) {
  TspSkinData dialog(nullptr);
  ASSERT_TRUE(dialog.LoadFromFile(kDialogSkin.string()));
  auto* drives = Add<TspSkinDriveComboBox>(TRect{10, 10, 200, 31});
  auto* shellDrives = Add<TspSkinShellDriveComboBox>(TRect{10, 40, 200, 61});
  drives->SetSkinData(&dialog);
  shellDrives->SetSkinData(&dialog);
  skintest::ExpectSkinnedControlsResolve(Form());
  // `dialog` is a local and ends before the fixture's controls do, so both combos let go of it
  // first.
  drives->SetSkinData(nullptr);
  shellDrives->SetSkinData(nullptr);
}

}  // namespace drivecombotest
