// The profile manager: scanning a folder, the sort order, additions and deletions.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/CodecEngineProfiles.h"
#include "engine/ProfileManager.h"
#include "engine/ShippedData.h"
#include "testsupport/FilePermissions.h"
#include "testsupport/TempDir.h"
#include "win32/LogCapture.h"
#include "win32/Services.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Checks how TProfileManager turns a folder of .pf files into a sorted list of profiles, and how
// deleting a profile or putting a shipped one back changes both folder and list. The fixture gives
// a test its own folder; the test usually writes small files there, runs ScanProfiles and compares
// the list as "format number:name" strings, so one comparison covers content and order. Entries
// that cannot be read are kept in Skipped with a reason. A scan has to come before
// RestoreDamagedShippedProfiles, which takes the entries it repairs out of Skipped again.
class ProfileFolder : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  // Writes just the two keys these tests need, with CR LF line ends. The format word goes in
  // unchecked, so a test can pass another letter case, an unknown word or none.
  void Write(const std::string& file, const std::string& name, const std::string& word) {
    WriteFile(dir / file, "[ProfileCommon]\r\nProfileName=" + name + "\r\nVideoFormat=" + word + "\r\n");
  }
  // Keeps the manager's own order and does not sort, so a wrong order in the manager shows up as a
  // failed comparison.
  static std::vector<std::string> Listed(const TProfileManager& manager) {
    std::vector<std::string> listed;
    for (int i = 0; i < manager.GetCount(); ++i) {
      const TVideoProfile* p = manager.GetProfile(i);
      listed.push_back(std::to_string(int(p->Format)) + ":" + p->ProfileName);
    }
    return listed;
  }
};

// Names within one format compare by byte: 'Z' is 0x5A and 'a' is 0x61, so Zoom comes before
// archive although archive is in the earlier file.
TEST_F(ProfileFolder, ScanSortsByFormatThenByNameBytes) {
  Write("a.pf", "archive", "FLV");
  Write("b.pf", "Zoom", "FLV");
  Write("c.pf", "mpeg", "mpeg");
  Write("d.pf", "phone", "3GPP");
  // The extension matches in either letter case, and the leading dot of the next file does not
  // hide it from the scan.
  Write("e.PF", "upper-case extension", "WMV");
  Write(".hidden.pf", "hidden", "REAL");
  Write("f.pf", "clip", "avi");
  Write("g.pf", "mov", "MOV");
  Write("h.pf", "mp4", "Mp4");
  platform::LogCapture log;
  // "3GP" is not the known word "3GPP", and an empty word is no format either. Both files stay out
  // of the list and cost one log line each.
  Write("i.pf", "one P", "3GP");
  Write("j.pf", "no word", "");
  Write("k.txt", "not a profile", "AVI");
  TProfileManager manager(dir.path());
  manager.ScanProfiles();
  EXPECT_EQ(Listed(manager), (std::vector<std::string>{"0:phone", "1:clip", "2:mpeg", "3:mp4", "4:upper-case extension",
                                                        "5:hidden", "6:mov", "7:Zoom", "7:archive"}));
  EXPECT_EQ(manager.GetProfile(1)->FileName, dir / "f.pf");
  EXPECT_EQ(log.lines.size(), 2u);  // the two files of unknown formats
}

// Names are not keys, so twins are both kept. A file without the ProfileName key gets the name
// "Unknow", unlike one whose name is present but blank, which is named after its file.
TEST_F(ProfileFolder, SameNameTwiceAndMissingNameAreListed) {
  Write("a.pf", "Twin", "AVI");
  Write("b.pf", "Twin", "AVI");
  WriteFile(dir / "c.pf", "[ProfileCommon]\r\nVideoFormat=AVI\r\n");
  TProfileManager manager(dir.path());
  manager.ScanProfiles();
  EXPECT_EQ(Listed(manager), (std::vector<std::string>{"1:Twin", "1:Twin", "1:Unknow"}));
}

TEST_F(ProfileFolder, AnEntryThatCannotBeReadHidesNoneAfterIt) {
  Write("a.pf", "first", "AVI");
  fs::create_directory(dir / "b.pf");  // matches the search but cannot be read as a file
  Write("c.pf", "after it", "AVI");
  fs::create_directory(dir / "000.pf");  // sorts before every other file
  // The scan shows nothing itself: a message box here would stop a program without windows.
  platform::ScopedService<platform::RecordingMessageBox> boxes;
  platform::LogCapture log;
  TProfileManager manager(dir.path());
  EXPECT_EQ(manager.ScanProfiles(), "") << "the folder itself was read";
  EXPECT_EQ(Listed(manager), (std::vector<std::string>{"1:after it", "1:first"}));
  EXPECT_TRUE(boxes->calls.empty());
  // The skipped entries come in name order, 000.pf before b.pf, although the folders were made the
  // other way round.
  ASSERT_EQ(manager.Skipped().size(), 2u);
  EXPECT_EQ(manager.Skipped()[0].path, dir / "000.pf");
  EXPECT_EQ(manager.Skipped()[1].path, dir / "b.pf");
  EXPECT_EQ(manager.Skipped()[1].reason, "it is a folder, not a profile file");
  EXPECT_EQ(log.lines.size(), 2u) << "one line for each";
}

// A link whose target is gone is said as what it is, not read as an empty profile.
TEST_F(ProfileFolder, ALinkToNothingIsSkippedAsOne) {
  Write("a.pf", "first", "AVI");
  fs::create_symlink(dir / "moved away.pf", dir / "b.pf");
  TProfileManager manager(dir.path());
  manager.ScanProfiles();
  EXPECT_EQ(Listed(manager), (std::vector<std::string>{"1:first"}));
  ASSERT_EQ(manager.Skipped().size(), 1u);
  EXPECT_EQ(manager.Skipped()[0].path, dir / "b.pf");
  EXPECT_EQ(manager.Skipped()[0].reason, "it is a link to nothing");
  EXPECT_TRUE(fs::is_symlink(dir / "b.pf")) << "left for the user";
}

TEST_F(ProfileFolder, AFileWithoutReadPermissionIsSkippedWithWhy) {
  Write("a.pf", "locked", "AVI");
  Write("b.pf", "after it", "MPEG");
  fs::permissions(dir / "a.pf", fs::perms::none);
  // Root may read a file whatever its mode, so the permission bits are made to hold for this
  // thread first. Without that, a.pf would be read and listed, and nothing would be skipped.
  testsupport::ObeyFilePermissions ordinary;
  ASSERT_TRUE(ordinary.Active()) << "this thread reads files of mode 000";
  TProfileManager manager(dir.path());
  manager.ScanProfiles();
  EXPECT_EQ(Listed(manager), (std::vector<std::string>{"2:after it"}));
  ASSERT_EQ(manager.Skipped().size(), 1u);
  EXPECT_EQ(manager.Skipped()[0].reason, "it cannot be read: Permission denied");
}

TEST_F(ProfileFolder, AFolderThatIsNotOneIsSaidAndSetAside) {
  WriteFile(dir / "Profiles", "a file in the folder's place");
  // The folder is given with a trailing slash, yet the file is kept as Profiles.bad, so the slash
  // has to come off before the suffix goes on.
  TProfileManager manager(dir / "Profiles/");
  EXPECT_EQ(manager.ScanProfiles(), "it is not a folder");
  // The repair does two things: it renames the file out of the way and makes a real folder under
  // the old name, so that the next scan succeeds. An empty keptAs means nothing was moved.
  const TProfileManager::FolderRepair repair = manager.SetAsideWhatIsNotAFolder();
  EXPECT_EQ(repair.keptAs, dir / "Profiles.bad");
  EXPECT_EQ(repair.error, "");
  EXPECT_EQ(ReadFile(dir / "Profiles.bad"), "a file in the folder's place");
  EXPECT_TRUE(fs::is_directory(dir / "Profiles"));
  EXPECT_EQ(manager.ScanProfiles(), "");
  EXPECT_EQ(manager.SetAsideWhatIsNotAFolder().keptAs, "") << "a folder stays";
}

TEST_F(ProfileFolder, ABlankNameIsReplacedByTheFilesName) {
  // A name of two blanks counts as no name and is replaced by the file's name without its
  // extension. The change is reported in Renamed, so a caller can tell it from a name the file
  // held.
  WriteFile(dir / "Clip 1.pf", "[ProfileCommon]\r\nProfileName=  \r\nVideoFormat=AVI\r\n");
  Write("b.pf", "named", "AVI");
  TProfileManager manager(dir.path());
  manager.ScanProfiles();
  EXPECT_EQ(Listed(manager), (std::vector<std::string>{"1:Clip 1", "1:named"}));
  ASSERT_EQ(manager.Renamed().size(), 1u);
  EXPECT_EQ(manager.Renamed()[0].path, dir / "Clip 1.pf");
  EXPECT_EQ(manager.Renamed()[0].name, "Clip 1");
}

TEST_F(ProfileFolder, ADamagedShippedProfileIsSetAsideAndPutBack) {
  const ShippedFile* stock = nullptr;
  // rfind with position 0 matches only at the start, which makes it a prefix test. The loop does
  // not stop at a match, so the last shipped profile is used; any of them would do.
  for (const ShippedFile& file : ShippedFiles())
    if (std::string(file.name).rfind("Profiles/", 0) == 0) stock = &file;
  ASSERT_NE(stock, nullptr);
  // Nine is the length of "Profiles/", which leaves the bare file name, since the temporary folder
  // itself plays the part of Profiles.
  const std::string name = std::string(stock->name).substr(9);
  WriteFile(dir / name, "noise");
  // The first set-aside name is taken beforehand, so the damaged file has to move on to .bad2 and
  // must not overwrite the older copy.
  WriteFile(dir / (name + ".bad"), "set aside before");
  fs::create_directory(dir / "mine.pf");  // not a shipped name: stays skipped
  TProfileManager manager(dir.path());
  manager.ScanProfiles();
  ASSERT_EQ(manager.Skipped().size(), 2u);
  const auto restored = manager.RestoreDamagedShippedProfiles();
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_EQ(restored[0].path, dir / name);
  EXPECT_EQ(restored[0].reason, "it names no video format");
  EXPECT_EQ(restored[0].keptAs, dir / (name + ".bad2")) << "the earlier one is kept too";
  EXPECT_EQ(ReadFile(dir / (name + ".bad")), "set aside before");
  EXPECT_EQ(ReadFile(dir / (name + ".bad2")), "noise");
  EXPECT_EQ(ReadFile(dir / name), stock->text);
  // The restored profile is listed without another scan, and its entry has left Skipped. Only the
  // folder mine.pf remains there, as no shipped text exists for it.
  ASSERT_EQ(manager.GetCount(), 1);
  EXPECT_EQ(manager.GetProfile(0)->FileName, dir / name);
  ASSERT_EQ(manager.Skipped().size(), 1u);
  EXPECT_EQ(manager.Skipped()[0].path, dir / "mine.pf");
}

// A stock profile that a rename took away can be put back from the shipped set, as shipped.
TEST_F(ProfileFolder, AShippedProfileIsPutBackInItsOwnFileOnly) {
  const ShippedFile* stock = nullptr;
  for (const ShippedFile& file : ShippedFiles())
    if (std::string(file.name).rfind("Profiles/", 0) == 0) stock = &file;
  ASSERT_NE(stock, nullptr);
  const std::string name = std::string(stock->name).substr(9);
  TProfileManager manager(dir.path());
  // Both the folder and the name must match: the same shipped name in a subfolder or at the root
  // is not the manager's file.
  const struct {
    std::string path;
    bool shipped;
  } files[] = {{dir / name, true}, {dir / "mine.pf", false}, {dir / ("sub/" + name), false}, {"/" + name, false}};
  for (const auto& file : files) EXPECT_EQ(manager.IsShippedProfileFile(file.path), file.shipped) << file.path;

  EXPECT_EQ(manager.PutBackShippedProfile(dir / "mine.pf"), "it is not the file of a shipped profile");
  EXPECT_FALSE(fs::exists(dir / "mine.pf"));
  // No scan runs in this test, so the single entry counted below was listed by the call itself.
  EXPECT_EQ(manager.PutBackShippedProfile(dir / name), "");
  EXPECT_EQ(ReadFile(dir / name), stock->text) << "byte for byte, CR LF kept";
  ASSERT_EQ(manager.GetCount(), 1);
  EXPECT_EQ(manager.GetProfile(0)->FileName, dir / name);
}

TEST_F(ProfileFolder, MissingFolderScansNothing) {
  TProfileManager manager(dir / "none/");
  manager.ScanProfiles();
  EXPECT_EQ(manager.GetCount(), 0);
}

TEST_F(ProfileFolder, AddKeepsTheOrderAndDeleteRemovesFileAndEntry) {
  Write("a.pf", "b", "AVI");
  Write("c.pf", "d", "AVI");
  TProfileManager manager(dir.path());
  manager.ScanProfiles();
  // Each addition goes to its sorted place and not to the end: "c" lands between "b" and "d", and
  // the formats 2 and 7 follow the AVI entries whatever their names.
  manager.AddProfile(std::make_unique<TAVIProfile>("c", ""));
  manager.AddProfile(std::make_unique<TFLVProfile>("a", ""));
  manager.AddProfile(std::make_unique<TMPEGProfile>("a", ""));
  EXPECT_EQ(Listed(manager), (std::vector<std::string>{"1:b", "1:c", "1:d", "2:a", "7:a"}));
  // Deletion goes by place in the sorted list. Place 0 is the profile named "b", whose file is
  // a.pf, so that file goes.
  manager.DeleteProfile(0);
  EXPECT_FALSE(fs::exists(dir / "a.pf"));
  EXPECT_EQ(manager.GetProfile(0)->ProfileName, "c");
  EXPECT_EQ(manager.GetCount(), 4);
  platform::LogCapture log;
  // Four entries are left at places 0 to 3, so 4 is just past the end. This call and the lookup of
  // -1 change nothing and log one line each.
  manager.DeleteProfile(4);
  EXPECT_EQ(manager.GetProfile(-1), nullptr);
  EXPECT_EQ(manager.GetCount(), 4);
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(ProfileFolder, ScanAddsToWhatIsListed) {
  Write("a.pf", "x", "AVI");
  TProfileManager manager(dir.path());
  manager.ScanProfiles();
  // A scan appends and does not look for what is already listed, so one file now appears twice. A
  // caller that wants a fresh list calls Clear first.
  manager.ScanProfiles();
  EXPECT_EQ(manager.GetCount(), 2);
  manager.Clear();
  EXPECT_EQ(manager.GetCount(), 0);
}

TEST(CompareProfiles, FormatFirstThenCaseSensitiveName) {
  TAVIProfile zoom("Zoom", ""), archive("archive", "");
  T3GPProfile phone("zzz", "");
  // Only the sign of the result matters. The 3GP profile named "zzz" still sorts before "Zoom",
  // because the format decides before the name is looked at.
  EXPECT_LT(TProfileManager::CompareProfiles(zoom, archive), 0);
  EXPECT_GT(TProfileManager::CompareProfiles(archive, zoom), 0);
  EXPECT_LT(TProfileManager::CompareProfiles(phone, zoom), 0);
  EXPECT_EQ(TProfileManager::CompareProfiles(zoom, zoom), 0);
}

}  // namespace
