// The program's own files found broken at start-up or refused at its end: what the user is told
// (once) and what is on disk afterwards, each case with the broken file as its fixture.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/LastSettings.h"
#include "app/MainFrm.h"
#include "app/ProfilesReport.h"
#include "app/ResourceFrm.h"
#include "app/Settings.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/DecoderModeMap.h"
#include "engine/ProfileManager.h"
#include "engine/ShippedData.h"
#include "testsupport/FilePermissions.h"
#include "testsupport/NotAFile.h"
#include "testsupport/TempDir.h"
#include "testsupport/Watchdog.h"
#include "vcl/IniFiles.h"
#include "win32/MessageBoxService.h"
#include "win32/Paths.h"

namespace storedfilestest {

namespace fs = std::filesystem;
using namespace tarnwick;

// Bytes that no file of the program holds, the same in every run.
std::string Noise(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = char(random() & 0xFF);
  return bytes;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ShippedProfileNames() {
  std::vector<std::string> names;
  for (const ShippedFile& file : ShippedFiles()) {
    const std::string name = file.name;
    if (name.rfind("Profiles/", 0) == 0) names.push_back(name.substr(9));
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct Seen {
  int profiles = -1;
  int decoderModes = -1;
};

class StoredFiles : public apptest::ProgramTest {
 protected:
  void SetUp() override {
    apptest::ProgramTest::SetUp();
    folder = platform::DataFolder();  // seeded with the shipped profiles and table
  }
  // Starts and closes the program; what it held while it ran.
  Seen Run() {
    Seen seen;
    GlobalDecoderModeMap = TDecoderModeMap();
    apptest::RunAndClose(ProgramSkinFolder(), [&](TMainForm&) {
      seen.profiles = ResourceForm->ProfileManager()->GetCount();
      seen.decoderModes = GlobalDecoderModeMap.GetCount();
    });
    return seen;
  }
  // The profiles the program lists while it runs, as "format:name".
  std::vector<std::string> Offered() {
    std::vector<std::string> offered;
    GlobalDecoderModeMap = TDecoderModeMap();
    apptest::RunAndClose(ProgramSkinFolder(), [&](TMainForm&) {
      const TProfileManager& manager = *ResourceForm->ProfileManager();
      for (int i = 0; i < manager.GetCount(); ++i)
        offered.push_back(std::to_string(int(manager.GetProfile(i)->Format)) + ":" + manager.GetProfile(i)->ProfileName);
    });
    return offered;
  }
  static std::vector<std::string> ShippedOffered() {
    std::vector<std::string> offered;
    for (const ShippedFile& file : ShippedFiles()) {
      if (std::string(file.name).rfind("Profiles/", 0) != 0) continue;
      const std::string path = platform::ProgramFolder() + file.name;
      ProfileFile loaded = LoadProfileFile(path);
      if (loaded.profile) offered.push_back(std::to_string(int(loaded.profile->Format)) + ":" + loaded.profile->ProfileName);
    }
    return offered;
  }
  std::vector<std::string> Told() {
    std::vector<std::string> texts;
    for (const auto& call : boxes->calls) texts.push_back(call.text);
    boxes->calls.clear();
    return texts;
  }

  std::string folder;
  const int shippedModes = [] {
    TDecoderModeMap table;
    table.LoadBuiltIn();
    return table.GetCount();
  }();
};

TEST_F(StoredFiles, ADamagedDecoderModeTableIsSetAsideAndTheBuiltInOneTakesItsPlace) {
  const std::string table = folder + "DecoderMode.cfg";
  ASSERT_GT(shippedModes, 10);
  struct Case {
    const char* name;
    std::string contents;
    const char* why;
  };
  const Case cases[] = {
      {"noise", Noise(3072, 1), "it holds no default decoding mode"},
      {"a mode past 3", "[Default]\nDefaultDecoderMode=7\n", "it holds no default decoding mode"},
      {"cut before its default", "[Ext]\n.avi=\n", "it holds no default decoding mode"},
  };
  // Each damaged table is kept beside those set aside before it.
  const char* keptAs[] = {".bad", ".bad2", ".bad3"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    testsupport::WriteFile(table, c.contents);
    EXPECT_EQ(Run().decoderModes, shippedModes);
    EXPECT_EQ(Told(), std::vector<std::string>{"The decoding modes file " + table + " is damaged (" + c.why +
                                               ").\nThe built-in table of decoding modes is used instead."
                                               "\nThe damaged file is kept as " + table + keptAs[i] + "."});
    EXPECT_EQ(testsupport::ReadFile(table + keptAs[i]), c.contents);
    TDecoderModeMap reread;
    ASSERT_TRUE(reread.LoadFromFile(table));
    EXPECT_EQ(reread.GetCount(), shippedModes) << "the built-in table is on disk";
    // Told once: the next start finds a good table.
    EXPECT_EQ(Run().decoderModes, shippedModes);
    EXPECT_TRUE(Told().empty());
  }

  // A table emptied in the options dialog is the user's, not damage.
  testsupport::WriteFile(table, "[Default]\nDefaultDecoderMode=1\n");
  EXPECT_EQ(Run().decoderModes, 0);
  EXPECT_TRUE(Told().empty());
  EXPECT_EQ(GlobalDecoderModeMap.GetDefaultMode(), dmDirectShowFirst);
}

TEST_F(StoredFiles, BrokenProfilesAreNamedOnceWithWhyAndLeftOnDisk) {
  const std::string profiles = folder + "Profiles/";
  const size_t shipped = ShippedProfileNames().size();
  testsupport::WriteFile(profiles + "noise.pf", Noise(2048, 2));
  testsupport::WriteFile(profiles + "future.pf", "[ProfileCommon]\nProfileName=Future\nVideoFormat=HEVC\n");
  EXPECT_EQ(Run().profiles, int(shipped));
  EXPECT_EQ(Told(), std::vector<std::string>{"Some profile files were skipped and are not listed:\n"
                                             "\n" + profiles + "future.pf: unknown video format \"HEVC\""
                                             "\n" + profiles + "noise.pf: it names no video format"});
  EXPECT_EQ(FilesIn(profiles).size(), shipped + 2) << "the broken files stay for the user to look at";

  fs::remove(profiles + "future.pf");
  Run();
  EXPECT_EQ(Told(), std::vector<std::string>{"A profile file was skipped and is not listed:\n"
                                             "\n" + profiles + "noise.pf: it names no video format"});
}

TEST_F(StoredFiles, AProfilesFolderLeftWithoutProfilesGetsTheDefaultsBack) {
  const std::string profiles = folder + "Profiles/";
  for (const auto& entry : fs::directory_iterator(profiles)) fs::remove(entry.path());
  const std::string told = "No profile was found in " + profiles + ".\nThe default profiles have been put back there.";
  EXPECT_EQ(Run().profiles, int(ShippedProfileNames().size()));
  EXPECT_EQ(Told(), std::vector<std::string>{told});
  EXPECT_EQ(FilesIn(profiles), ShippedProfileNames());
  EXPECT_EQ(testsupport::ReadFile(profiles + ShippedProfileNames()[0]),
            ShippedFileText("Profiles/" + ShippedProfileNames()[0]));

  // Only a broken one left: it stays, the defaults come beside it, and both are said.
  for (const auto& entry : fs::directory_iterator(profiles)) fs::remove(entry.path());
  testsupport::WriteFile(profiles + "noise.pf", Noise(2048, 3));
  EXPECT_EQ(Run().profiles, int(ShippedProfileNames().size()));
  const std::vector<std::string> texts = Told();
  ASSERT_EQ(texts.size(), 1u) << "one message for the profiles folder";
  EXPECT_EQ(texts[0], "A profile file was skipped and is not listed:\n\n" + profiles + "noise.pf: it names no video format\n\n" + told);
  EXPECT_EQ(testsupport::ReadFile(profiles + "noise.pf"), Noise(2048, 3));

  // A folder with profiles is left as it is: the user's own 3GP profile stands for its format in
  // place of the stock one.
  fs::remove(profiles + "noise.pf");
  ASSERT_EQ(ShippedProfileNames()[0], "3GP Phone H.263 176x144.pf");
  ASSERT_TRUE(T3GPProfile("Mine", "").Save(profiles + "Mine.pf"));
  fs::remove(profiles + ShippedProfileNames()[0]);
  EXPECT_EQ(Run().profiles, int(ShippedProfileNames().size()));
  EXPECT_TRUE(Told().empty());
  EXPECT_FALSE(fs::exists(profiles + ShippedProfileNames()[0]));
}

// A format never stays without a profile: an added job of it would convert with settings that no
// list shows. Its stock profile comes back, and the user is told.
TEST_F(StoredFiles, AFormatLeftWithoutProfilesGetsItsStockProfileBack) {
  const std::string profiles = folder + "Profiles/";
  const std::string mpeg = profiles + "MPEG-2 320x240.pf", flv = profiles + "FLV Web Video 320x240.pf";
  fs::remove(mpeg);
  EXPECT_EQ(Run().profiles, int(ShippedProfileNames().size()));
  EXPECT_EQ(Told(), std::vector<std::string>{"There was no MPEG1/2 profile: its default profile \"MPEG-2 320x240\" is put back in " +
                                             profiles + "."});
  EXPECT_EQ(testsupport::ReadFile(mpeg), ShippedFileText("Profiles/MPEG-2 320x240.pf"));

  // Its file name taken by a profile of another format: the stock profile goes beside it.
  fs::remove(mpeg);
  fs::remove(flv);
  ASSERT_TRUE(TAVIProfile("Taken", "").Save(mpeg));
  EXPECT_EQ(Run().profiles, int(ShippedProfileNames().size()) + 1);
  EXPECT_EQ(Told(), std::vector<std::string>{"There was no MPEG1/2 or FLV profile: their default profiles are put back in " +
                                             profiles + "."});
  EXPECT_EQ(testsupport::ReadFile(profiles + "MPEG-2 320x240_1.pf"), ShippedFileText("Profiles/MPEG-2 320x240.pf"));
  EXPECT_EQ(testsupport::ReadFile(flv), ShippedFileText("Profiles/FLV Web Video 320x240.pf"));
  EXPECT_EQ(Run().profiles, int(ShippedProfileNames().size()) + 1);
  EXPECT_TRUE(Told().empty()) << "said once";
}

// A profiles folder that cannot be read gives no profile at all, and takes none back: every
// format's stock profile is listed from the program itself, and that is said.
TEST_F(StoredFiles, AnUnreadableProfilesFolderLeavesEveryFormatItsStockProfile) {
  const std::string profiles = folder + "Profiles/";
  fs::permissions(profiles, fs::perms::none);
  std::vector<std::string> offered;
  {
    testsupport::ObeyFilePermissions ordinary;
    ASSERT_TRUE(ordinary.Active()) << "this thread reads a mode 000 folder";
    offered = Offered();
  }
  fs::permissions(profiles, fs::perms::owner_all);
  std::vector<std::string> shipped = ShippedOffered();
  std::vector<std::string> sorted = offered;
  std::sort(sorted.begin(), sorted.end());
  std::sort(shipped.begin(), shipped.end());
  EXPECT_EQ(sorted, shipped);
  const std::vector<std::string> told = Told();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("The profiles folder " + profiles + " cannot be read: Permission denied.\n\n"
                          "There was no 3GP, AVI, MPEG1/2, MP4, WMV, RM/RMVB, MOV or FLV profile, and their default "
                          "profiles could not be written to " + profiles + " (",
                          0),
            0u)
      << told[0];
  EXPECT_NE(told[0].find("): they are listed for this run only."), std::string::npos) << told[0];
}

// Many broken files are said in a message that fits on the screen: each reason once over its
// files, as many files as there is room for, and how many more there are.
TEST_F(StoredFiles, ALongListOfSkippedFilesNamesEachReasonOnceAndCountsTheRest) {
  const std::string profiles = folder + "Profiles/";
  for (int i = 0; i < 88; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "noise%02d.pf", i);
    testsupport::WriteFile(profiles + name, Noise(64, unsigned(100 + i)));
  }
  testsupport::WriteFile(profiles + "a future.pf", "[ProfileCommon]\nProfileName=Future\nVideoFormat=HEVC\n");
  ASSERT_EQ(::mkfifo((profiles + "pipe.pf").c_str(), 0600), 0);
  {
    testsupport::Watchdog watchdog("starting with 90 broken profiles", {profiles + "pipe.pf"});
    EXPECT_EQ(Run().profiles, int(ShippedProfileNames().size()));
  }
  const std::vector<std::string> told = Told();
  ASSERT_EQ(told.size(), 1u);
  const std::string& text = told[0];
  std::vector<std::string> lines;
  for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
    end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
  }
  ASSERT_EQ(lines.size(), 2 + kReportListLines) << "the heading, a blank line and the list: " << text;
  EXPECT_EQ(lines[0], "Some profile files were skipped and are not listed:");
  EXPECT_EQ(lines[2], profiles + "a future.pf: unknown video format \"HEVC\"");
  EXPECT_EQ(lines[3], "it names no video format (88 files):");
  EXPECT_EQ(lines[4], "    " + profiles + "noise00.pf");
  EXPECT_EQ(lines[lines.size() - 2], profiles + "pipe.pf: it is a named pipe, not a regular file") << "every reason is said";
  const auto named = size_t(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& line) { return line.find(profiles) != std::string::npos; }));
  EXPECT_EQ(lines.back(), "...and " + std::to_string(90 - named) + " more files, not named here.");
  size_t reasons = 0;
  for (size_t at = 0; (at = text.find("it names no video format", at)) != std::string::npos; ++at) ++reasons;
  EXPECT_EQ(reasons, 1u) << "one reason said once";
}

// The table of damaged stored files: each row damages a fresh data folder, runs the program twice
// and checks what the user is told, what is on disk after and which profiles are offered.
TEST_F(StoredFiles, DamagedProfileFilesHideNoProfileAndAreSaidOnceEachRun) {
  struct Paths {
    std::string folder, profiles, stock;  // stock: the shipped AVI profile
  };
  struct Row {
    const char* damage;
    std::function<void(const Paths&)> make;
    // What the first run tells, then the second one.
    std::function<std::vector<std::string>(const Paths&)> told, toldAgain;
    std::function<void(const Paths&)> onDisk;
    std::vector<std::string> offeredBeyondShipped;
    // Whether the runs give up root's power to read any file.
    bool obeyingPermissions = false;
  };
  const auto none = [](const Paths&) { return std::vector<std::string>{}; };
  const auto restored = [](const char* why) {
    return [why](const Paths& p) {
      return std::vector<std::string>{"The default profile file " + p.stock + " is damaged (" + why +
                                      ").\nThe shipped profile is put back in its place; the damaged file is kept as " +
                                      p.stock + ".bad."};
    };
  };
  const auto stockIsShippedAgain = [](const char* keptAsBad) {
    return [keptAsBad](const Paths& p) {
      EXPECT_EQ(testsupport::ReadFile(p.stock), ShippedFileText("Profiles/AVI MPEG-4 320x240.pf"));
      if (keptAsBad) {
        EXPECT_EQ(testsupport::ReadFile(p.stock + ".bad"), keptAsBad);
      }
    };
  };
  const std::string folderSkip = "it is a folder, not a profile file";
  const Row rows[] = {
      {"a folder named 000.pf, sorted first",
       [](const Paths& p) { fs::create_directory(p.profiles + "000.pf"); },
       [&](const Paths& p) {
         return std::vector<std::string>{"A profile file was skipped and is not listed:\n\n" + p.profiles + "000.pf: " +
                                         folderSkip};
       },
       [&](const Paths& p) {
         return std::vector<std::string>{"A profile file was skipped and is not listed:\n\n" + p.profiles + "000.pf: " +
                                         folderSkip};
       },
       [](const Paths& p) { EXPECT_TRUE(fs::is_directory(p.profiles + "000.pf")); },
       {}},
      {"the stock AVI profile filled with noise",
       [](const Paths& p) { testsupport::WriteFile(p.stock, Noise(900, 7)); }, restored("it names no video format"), none,
       [&](const Paths& p) {
         stockIsShippedAgain(nullptr)(p);
         EXPECT_EQ(testsupport::ReadFile(p.stock + ".bad"), Noise(900, 7));
       },
       {}},
      {"the stock AVI profile cut before its format",
       [](const Paths& p) { testsupport::WriteFile(p.stock, "[ProfileCommon]\r\nProfileName=AVI MPEG-4 320x240\r\n"); },
       restored("it names no video format"), none,
       stockIsShippedAgain("[ProfileCommon]\r\nProfileName=AVI MPEG-4 320x240\r\n"), {}},
      {"the stock AVI profile replaced by a folder",
       [](const Paths& p) { fs::remove(p.stock), fs::create_directory(p.stock); }, restored("it is a folder, not a profile file"),
       none,
       [&](const Paths& p) {
         stockIsShippedAgain(nullptr)(p);
         EXPECT_TRUE(fs::is_directory(p.stock + ".bad"));
       },
       {}},
      {"the stock AVI profile of mode 000",
       [](const Paths& p) { fs::permissions(p.stock, fs::perms::none); }, restored("it cannot be read: Permission denied"),
       none, stockIsShippedAgain(nullptr), {}, true},
      {"a profile with a blank name",
       [](const Paths& p) {
         testsupport::WriteFile(p.profiles + "Nameless.pf", "[ProfileCommon]\r\nProfileName=\r\nVideoFormat=MPEG\r\n");
       },
       [](const Paths& p) {
         return std::vector<std::string>{"The profile file " + p.profiles +
                                         "Nameless.pf gives its profile no name: it is listed as \"Nameless\"."};
       },
       [](const Paths& p) {
         return std::vector<std::string>{"The profile file " + p.profiles +
                                         "Nameless.pf gives its profile no name: it is listed as \"Nameless\"."};
       },
       [](const Paths& p) { EXPECT_TRUE(fs::exists(p.profiles + "Nameless.pf")); }, {"2:Nameless"}},
      {"a file where the profiles folder belongs",
       [](const Paths& p) {
         fs::remove_all(p.profiles);
         testsupport::WriteFile(p.folder + "Profiles", "not a folder");
       },
       [](const Paths& p) {
         return std::vector<std::string>{"The profiles folder " + p.profiles + " was not a folder.\nWhat was there is kept as " +
                                         p.folder + "Profiles.bad.\n\nNo profile was found in " + p.profiles +
                                         ".\nThe default profiles have been put back there."};
       },
       none,
       [](const Paths& p) {
         EXPECT_EQ(testsupport::ReadFile(p.folder + "Profiles.bad"), "not a folder");
         EXPECT_EQ(FilesIn(p.profiles), ShippedProfileNames());
       },
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.damage);
    testsupport::DataFolderScope data;
    std::optional<testsupport::ObeyFilePermissions> ordinary;
    if (row.obeyingPermissions) {
      ordinary.emplace();
      ASSERT_TRUE(ordinary->Active()) << "this thread reads files of mode 000";
    }
    Paths p;
    p.folder = platform::DataFolder();
    p.profiles = p.folder + "Profiles/";
    p.stock = p.profiles + "AVI MPEG-4 320x240.pf";
    ASSERT_TRUE(fs::exists(p.stock));
    row.make(p);
    std::vector<std::string> offered = Offered();
    EXPECT_EQ(Told(), row.told(p));
    row.onDisk(p);
    std::vector<std::string> expected = ShippedOffered();
    expected.insert(expected.end(), row.offeredBeyondShipped.begin(), row.offeredBeyondShipped.end());
    std::sort(expected.begin(), expected.end());
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, expected) << "every format keeps its profiles";
    offered = Offered();
    EXPECT_EQ(Told(), row.toldAgain(p)) << "the next run";
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, expected);
  }
}

TEST_F(StoredFiles, ASettingsFileOfNoiseIsWrittenAgainFromWhatWasRead) {
  const std::string settings = LastSettingsFileName();
  const std::string out = folder + "out/";
  struct Case {
    const char* name;
    std::string contents;
  };
  const Case cases[] = {
      {"noise alone", Noise(1500, 4)},
      {"noise before the settings", Noise(1500, 5) + "\n[LastSettings]\nOutputFolder=" + out + "\nPreviewMovie=0\n"},
      {"noise inside the section", "[LastSettings]\nOutputFolder=" + out + "\n" + Noise(200, 6) + "\nPreviewMovie=0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFile(settings, c.contents);
    Run();
    EXPECT_TRUE(Told().empty());
    const std::string written = testsupport::ReadFile(settings);
    EXPECT_EQ(written.rfind("[LastSettings]", 0), 0u) << "nothing before the section";
    EXPECT_EQ(written.find('\0'), std::string::npos);
    // Every line is a section or a key.
    size_t start = 0;
    for (size_t end; (end = written.find("\r\n", start)) != std::string::npos; start = end + 2) {
      const std::string line = written.substr(start, end - start);
      EXPECT_TRUE(line.empty() || line.front() == '[' || line.find('=') != std::string::npos) << line;
    }
    if (c.contents.find("OutputFolder=") != std::string::npos) {
      EXPECT_NE(written.find("OutputFolder=" + out + "\r\n"), std::string::npos) << "what was read stays";
      EXPECT_NE(written.find("PreviewMovie=0\r\n"), std::string::npos);
    }
  }
}

// A remembered settings file that cannot be read is said at start, in the message of the other
// stored files, and only there: each write of the run after it (a dialog's, the main window's at
// the close) is refused alike and logged, never shown, and the entry stays as it was.
TEST_F(StoredFiles, ASettingsFileThatCannotBeReadIsSaidAtStartAndNotAtEachWrite) {
  const std::string settings = LastSettingsFileName();
  std::vector<testsupport::NotAFile> entries(testsupport::NotAFiles().begin(), testsupport::NotAFiles().end());
  entries.push_back(testsupport::OtherNotAFiles()[1]);  // a local socket
  for (const testsupport::NotAFile& entry : entries) {
    SCOPED_TRACE(entry.name);
    fs::remove(settings);
    ASSERT_TRUE(entry.make(settings));
    const fs::file_type made = fs::symlink_status(settings).type();
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(run);
      std::vector<std::string> atStart;
      testsupport::Watchdog watchdog(std::string("running with the settings as ") + entry.name, {settings});
      GlobalDecoderModeMap = TDecoderModeMap();
      EXPECT_EQ(apptest::RunAndClose(ProgramSkinFolder(), [&](TMainForm&) {
                  atStart = Told();
                  for (int write = 0; write < 3; ++write)
                    EXPECT_FALSE(WriteLastSettingsGuarded([](TIniFile& ini) { WriteLastYesNo(ini, "IncludedSubdir", true); }));
                }),
                0);
      ASSERT_EQ(atStart.size(), 1u) << ::testing::PrintToString(atStart);
      const std::string said = "The remembered settings file " + settings + " is not used: it " + entry.why;
      EXPECT_EQ(atStart[0].rfind(said, 0), 0u) << atStart[0];
      EXPECT_NE(atStart[0].find(".\nThe program starts with its default settings, and what is set in this run is not "
                                "remembered."),
                std::string::npos)
          << atStart[0];
      EXPECT_TRUE(Told().empty()) << "nothing after the start, the close included";
      EXPECT_EQ(fs::symlink_status(settings).type(), made);
    }
    fs::remove(settings);
  }
}

// What stands in a stored file's place without being a file (a named pipe, a link to /dev/zero, a
// sparse 8 GB file), in the place of each kind of stored file: the program starts at once, says
// where and why wherever it tells the user of that file, and leaves the entry as it was (the
// decoding modes file is set aside as damaged instead).
TEST_F(StoredFiles, APipeADeviceOrAGiantFileInAStoredFilesPlaceIsNamedWithWhyAndSkipped) {
  struct Places {
    std::string data, skin;
  };
  struct Kind {
    const char* name;
    std::function<std::string(const Places&)> path;
    bool told;  // whether the user is told about this file
    // Whether the program is sure to run on: a picture the skin cannot use is the skin loader's
    // to answer, every other file leaves the program running on what it has.
    bool runs = true;
  };
  const Kind kinds[] = {
      {"a profile", [](const Places& p) { return p.data + "Profiles/odd.pf"; }, true},
      {"the decoding modes file", [](const Places& p) { return p.data + "DecoderMode.cfg"; }, true},
      {"the remembered settings", [](const Places& p) { return p.data + "LastSettings.ini"; }, true},
      {"the main skin", [](const Places& p) { return p.skin + "MainSkin.ini"; }, true},
      {"the main skin's picture", [](const Places& p) { return p.skin + "mainskin.bmp"; }, true, false},
      {"the journal of unfinished outputs", [](const Places& p) { return p.data + "UnfinishedOutputs.lst"; }, false},
  };
  for (const Kind& kind : kinds) {
    for (const testsupport::NotAFile& entry : testsupport::NotAFiles()) {
      SCOPED_TRACE(std::string(kind.name) + " as " + entry.name);
      testsupport::DataFolderScope data;
      testsupport::TempDir skin;
      fs::copy(ProgramSkinFolder(), skin.path(), fs::copy_options::recursive);
      const Places places{platform::DataFolder(), skin.path()};
      const std::string path = kind.path(places);
      fs::remove(path);
      ASSERT_TRUE(entry.make(path));
      struct stat made {};
      ASSERT_EQ(::lstat(path.c_str(), &made), 0);

      bool started = false;
      Seen seen;
      std::vector<std::string> offered;
      {
        testsupport::Watchdog watchdog("starting with " + std::string(kind.name) + " as " + entry.name, {path});
        GlobalDecoderModeMap = TDecoderModeMap();
        apptest::RunAndClose(places.skin, [&](TMainForm&) {
          started = true;
          seen.decoderModes = GlobalDecoderModeMap.GetCount();
          const TProfileManager& manager = *ResourceForm->ProfileManager();
          for (int i = 0; i < manager.GetCount(); ++i)
            offered.push_back(std::to_string(int(manager.GetProfile(i)->Format)) + ":" + manager.GetProfile(i)->ProfileName);
        });
      }
      const std::vector<std::string> told = Told();
      const auto named = [&](const std::string& what) {
        return std::any_of(told.begin(), told.end(), [&](const std::string& text) {
          return text.find(what) != std::string::npos && text.find(entry.why) != std::string::npos;
        });
      };
      if (kind.told) {
        EXPECT_TRUE(named(path)) << ::testing::PrintToString(told);
      } else {
        EXPECT_TRUE(told.empty()) << ::testing::PrintToString(told);
      }
      if (kind.runs) {
        EXPECT_TRUE(started);
        std::sort(offered.begin(), offered.end());
        std::vector<std::string> shipped = ShippedOffered();
        std::sort(shipped.begin(), shipped.end());
        EXPECT_EQ(offered, shipped) << "every format keeps its profiles";
        EXPECT_EQ(seen.decoderModes, shippedModes);
      }
      struct stat after {};
      if (path == places.data + "DecoderMode.cfg") {
        // Set aside as damaged, the built-in table written in its place.
        ASSERT_EQ(::lstat((path + ".bad").c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, made.st_mode & S_IFMT);
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        EXPECT_TRUE(S_ISREG(after.st_mode));
      } else if (!S_ISREG(made.st_mode)) {
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, made.st_mode & S_IFMT) << "the entry is as it was";
      }
    }
  }
}

}  // namespace storedfilestest
