// The profile manager: scanning a folder, the sort order, additions and deletions.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/CodecEngineProfiles.h"
#include "engine/ProfileManager.h"
#include "testsupport/TempDir.h"
#include "win32/LogCapture.h"
#include "win32/Services.h"

namespace {

namespace fs = std::filesystem;
using testsupport::WriteFile;

class ProfileFolder : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  void Write(const std::string& file, const std::string& name, const std::string& word) {
    WriteFile(dir / file, "[ProfileCommon]\r\nProfileName=" + name + "\r\nVideoFormat=" + word + "\r\n");
  }
  static std::vector<std::string> Listed(const TProfileManager& manager) {
    std::vector<std::string> listed;
    for (int i = 0; i < manager.GetCount(); ++i) {
      const TVideoProfile* p = manager.GetProfile(i);
      listed.push_back(std::to_string(int(p->Format)) + ":" + p->ProfileName);
    }
    return listed;
  }
};

TEST_F(ProfileFolder, ScanSortsByFormatThenByNameBytes) {
  Write("a.pf", "archive", "FLV");
  Write("b.pf", "Zoom", "FLV");
  Write("c.pf", "mpeg", "mpeg");
  Write("d.pf", "phone", "3GPP");
  Write("e.PF", "upper-case extension", "WMV");
  Write(".hidden.pf", "hidden", "REAL");
  Write("f.pf", "clip", "avi");
  Write("g.pf", "mov", "MOV");
  Write("h.pf", "mp4", "Mp4");
  platform::LogCapture log;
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

TEST_F(ProfileFolder, SameNameTwiceAndMissingNameAreListed) {
  Write("a.pf", "Twin", "AVI");
  Write("b.pf", "Twin", "AVI");
  WriteFile(dir / "c.pf", "[ProfileCommon]\r\nVideoFormat=AVI\r\n");
  TProfileManager manager(dir.path());
  manager.ScanProfiles();
  EXPECT_EQ(Listed(manager), (std::vector<std::string>{"1:Twin", "1:Twin", "1:Unknow"}));
}

TEST_F(ProfileFolder, UnreadableFileEndsTheScanReportedToTheCallerAndKeepsWhatWasRead) {
  Write("a.pf", "first", "AVI");
  fs::create_directory(dir / "b.pf");  // matches the search but cannot be read as a file
  Write("c.pf", "never read", "AVI");
  // The scan shows nothing itself: a message box here would stop a program without windows.
  platform::ScopedService<platform::RecordingMessageBox> boxes;
  platform::LogCapture log;
  TProfileManager manager(dir.path());
  EXPECT_EQ(manager.ScanProfiles(), dir / "b.pf");
  EXPECT_EQ(Listed(manager), (std::vector<std::string>{"1:first"}));
  EXPECT_TRUE(boxes->calls.empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(dir / "b.pf"), std::string::npos) << log.lines[0];
  Write("b2.pf", "second", "AVI");
  fs::remove(dir / "b.pf");
  manager.Clear();
  EXPECT_EQ(manager.ScanProfiles(), "") << "a scan that went through reports nothing";
  EXPECT_EQ(manager.GetCount(), 3);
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
  manager.AddProfile(std::make_unique<TAVIProfile>("c", ""));
  manager.AddProfile(std::make_unique<TFLVProfile>("a", ""));
  manager.AddProfile(std::make_unique<TMPEGProfile>("a", ""));
  EXPECT_EQ(Listed(manager), (std::vector<std::string>{"1:b", "1:c", "1:d", "2:a", "7:a"}));
  manager.DeleteProfile(0);
  EXPECT_FALSE(fs::exists(dir / "a.pf"));
  EXPECT_EQ(manager.GetProfile(0)->ProfileName, "c");
  EXPECT_EQ(manager.GetCount(), 4);
  platform::LogCapture log;
  manager.DeleteProfile(4);
  EXPECT_EQ(manager.GetProfile(-1), nullptr);
  EXPECT_EQ(manager.GetCount(), 4);
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(ProfileFolder, ScanAddsToWhatIsListed) {
  Write("a.pf", "x", "AVI");
  TProfileManager manager(dir.path());
  manager.ScanProfiles();
  manager.ScanProfiles();
  EXPECT_EQ(manager.GetCount(), 2);
  manager.Clear();
  EXPECT_EQ(manager.GetCount(), 0);
}

TEST(CompareProfiles, FormatFirstThenCaseSensitiveName) {
  TAVIProfile zoom("Zoom", ""), archive("archive", "");
  T3GPProfile phone("zzz", "");
  EXPECT_LT(TProfileManager::CompareProfiles(zoom, archive), 0);
  EXPECT_GT(TProfileManager::CompareProfiles(archive, zoom), 0);
  EXPECT_LT(TProfileManager::CompareProfiles(phone, zoom), 0);
  EXPECT_EQ(TProfileManager::CompareProfiles(zoom, zoom), 0);
}

}  // namespace
