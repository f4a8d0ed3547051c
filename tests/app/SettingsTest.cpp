// The remembered settings: the keys' defaults, round trips per type, and refused writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "AppTestSupport.h"
#include "app/LastSettings.h"
#include "app/MainFrm.h"
#include "app/Settings.h"
#include "vcl/ClassicMessageBox.h"
#include "vcl/Forms.h"
#include "vcl/IniFiles.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"
#include "win32/AtomicFile.h"

namespace {

using namespace tarnwick;
using apptest::ScopedEnvironment;

// Refuses every atomic save while it lives.
class RefusedSaves {
 public:
  // Returning true from the hook is what makes a save fail. The hook that was set before is kept,
  // so that the destructor can put it back.
  RefusedSaves() : previous_(platform::SetAtomicSaveHook([](platform::AtomicSaveStage, const std::string&) { return true; })) {}
  ~RefusedSaves() { platform::SetAtomicSaveHook(previous_); }

 private:
  platform::AtomicSaveHook previous_;
};

class LastSettingsFile : public apptest::ProgramTest {
 protected:
  // The texts of the recorded message boxes in the order they were raised, so a repeated or an
  // extra message fails the comparison too.
  std::vector<std::string> Told() const {
    std::vector<std::string> texts;
    for (const auto& call : boxes->calls) texts.push_back(call.text);
    return texts;
  }
};

TEST_F(LastSettingsFile, WithoutAFileEveryKeyReadsItsDefault) {
  testsupport::TempDir config;
  // The videos folder is looked up through this file, so the default of OutputFolder becomes a
  // known path. It is written without a final slash and expected with one, "/srv/films/".
  std::ofstream(config / "user-dirs.dirs") << "XDG_VIDEOS_DIR=\"/srv/films\"\n";
  ScopedEnvironment variable("XDG_CONFIG_HOME", config.path());
  struct Expected {
    const char* key;
    std::string value;
  };
  // The rows stand in the order of LastSettings(), because the loop pairs the two by index. Values
  // of every kind are written as text, with "1" and "0" for yes and no.
  const Expected expected[] = {
      {"OutputFolder", "/srv/films/"},   {"PreviewMovie", "1"},      {"IncludedSubdir", "0"},
      {"AutoCloseAnalysisForm", "1"},    {"MultiStreamsMethod", "0"}, {"AdvanceSettingsFormWidth", "705"},
      {"AdvanceSettingsFormHeight", "740"}, {"FixAspectRatio", "0"}, {"DisableAudio", "0"},
      {"Last3GPProfile", ""},            {"LastAVIProfile", ""},     {"LastMPEGProfile", ""},
      {"LastMP4Profile", ""},            {"LastWMVProfile", ""},     {"LastRealProfile", ""},
      {"LastMOVProfile", ""},            {"LastFLVProfile", ""},     {"LastVideoFormat", "1"},
      {"AddFilesFolder", ""},
  };
  // Fatal on purpose: the loop below indexes both tables with one counter and would run past the
  // shorter one.
  ASSERT_EQ(LastSettings().size(), std::size(expected));
  TIniFile ini(LastSettingsFileName());
  // With no file present, whatever is read below can only be a default.
  ASSERT_FALSE(std::filesystem::exists(LastSettingsFileName()));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const LastSetting& row = LastSettings()[i];
    SCOPED_TRACE(row.key);
    EXPECT_STREQ(row.key, expected[i].key);
    switch (row.kind) {
      case SettingKind::Text: EXPECT_EQ(ReadLastText(ini, row.key), expected[i].value); break;
      case SettingKind::YesNo: EXPECT_EQ(ReadLastYesNo(ini, row.key) ? "1" : "0", expected[i].value); break;
      case SettingKind::Integer: EXPECT_EQ(std::to_string(ReadLastInteger(ini, row.key)), expected[i].value); break;
    }
    // The default is checked twice, once through the typed reader and once as the table's own
    // text, so the two cannot drift apart.
    EXPECT_EQ(LastSettingDefault(row), expected[i].value);
  }
  EXPECT_FALSE(std::filesystem::exists(LastSettingsFileName())) << "reading wrote the file";
}

TEST_F(LastSettingsFile, EachKindOfKeyComesBackAsWritten) {
  {
    // This object is gone before the second one opens the file, so the values read below have been
    // through the disk. They include accents, a double space, a space after a slash and a negative
    // number, none of which may be altered.
    TIniFile ini(LastSettingsFileName());
    WriteLastText(ini, "LastMP4Profile", "Ünïcode  name");
    WriteLastText(ini, "OutputFolder", "/películas/ out/");
    WriteLastYesNo(ini, "PreviewMovie", false);
    WriteLastYesNo(ini, "IncludedSubdir", true);
    WriteLastInteger(ini, "LastVideoFormat", 7);
    WriteLastInteger(ini, "AdvanceSettingsFormWidth", -3);
  }
  TIniFile ini(LastSettingsFileName());
  EXPECT_EQ(ReadLastText(ini, "LastMP4Profile"), "Ünïcode  name");
  EXPECT_EQ(ReadLastText(ini, "OutputFolder"), "/películas/ out/");
  EXPECT_FALSE(ReadLastYesNo(ini, "PreviewMovie"));
  EXPECT_TRUE(ReadLastYesNo(ini, "IncludedSubdir"));
  EXPECT_EQ(ReadLastInteger(ini, "LastVideoFormat"), 7);
  EXPECT_EQ(ReadLastInteger(ini, "AdvanceSettingsFormWidth"), -3);
  const std::string text = testsupport::ReadFile(LastSettingsFileName());
  EXPECT_NE(text.find("[LastSettings]"), std::string::npos);
  EXPECT_NE(text.find("IncludedSubdir=1"), std::string::npos) << text;
}

// An empty output folder would send the next start's files wherever the program was started
// from: it is never written, and one an earlier version wrote reads as the videos folder. Other
// text keys keep an empty value.
TEST_F(LastSettingsFile, AnEmptyOutputFolderIsNeverRemembered) {
  // Worked out at run time because the videos folder depends on the environment. It must not be
  // empty, or the cases that expect it would prove nothing.
  const std::string videos = LastSettingDefault(FindLastSetting("OutputFolder"));
  ASSERT_FALSE(videos.empty());
  struct Case {
    const char* name;
    const char* file;
    const char* written;  // null: nothing written
    std::string read;
  };
  const Case cases[] = {
      {"empty over a folder", "[LastSettings]\nOutputFolder=/old/\n", "", "/old/"},
      {"empty without a file", "", "", videos},
      {"empty, as an earlier version left it", "[LastSettings]\nOutputFolder=\n", nullptr, videos},
      {"a folder over an empty one", "[LastSettings]\nOutputFolder=\n", "/new/", "/new/"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(LastSettingsFileName());
    // An empty `file` means that no file exists at all, which is a different case from a file
    // holding an empty value.
    if (*c.file) testsupport::WriteFile(LastSettingsFileName(), c.file);
    // Null skips the write, while "" does attempt one. In the first case that attempt must leave
    // "/old/" standing rather than clear it.
    if (c.written) {
      TIniFile ini(LastSettingsFileName());
      WriteLastText(ini, "OutputFolder", c.written);
    }
    TIniFile ini(LastSettingsFileName());
    EXPECT_EQ(ReadLastText(ini, "OutputFolder"), c.read) << c.name;
  }
  {
    TIniFile ini(LastSettingsFileName());
    WriteLastText(ini, "LastMP4Profile", "");
  }
  // Asks for the key itself, because the default of LastMP4Profile is also empty and reading the
  // text could not tell a stored empty value from a missing one.
  EXPECT_TRUE(TIniFile(LastSettingsFileName()).ValueExists(kLastSettingsSection, "LastMP4Profile"))
      << "a profile name is remembered empty";
}

// PreviewMovie defaults to yes, so reading no shows that the 0 was taken from the file.
// IncludedSubdir defaults to no, so its 2 must have counted as yes. "yes" and "abc" are not
// numbers and give the defaults, no and 1.
TEST_F(LastSettingsFile, AnyNumberButZeroIsYesAndTextIsTheDefault) {
  testsupport::WriteFile(LastSettingsFileName(),
                         "[LastSettings]\nPreviewMovie=0\nIncludedSubdir=2\nFixAspectRatio=yes\nLastVideoFormat=abc\n");
  TIniFile ini(LastSettingsFileName());
  EXPECT_FALSE(ReadLastYesNo(ini, "PreviewMovie"));
  EXPECT_TRUE(ReadLastYesNo(ini, "IncludedSubdir"));
  EXPECT_FALSE(ReadLastYesNo(ini, "FixAspectRatio")) << "not a number: the default";
  EXPECT_EQ(ReadLastInteger(ini, "LastVideoFormat"), 1);
}

// Three ways to misuse a key: reading it as another kind, a name that is not in the table, and
// writing it as another kind. The last throws even though 1 would be a fitting value for a yes/no
// key.
TEST_F(LastSettingsFile, AKeyOfAnotherKindOrUnknownIsACodingError) {
  TIniFile ini(LastSettingsFileName());
  EXPECT_THROW(ReadLastYesNo(ini, "OutputFolder"), std::invalid_argument);
  EXPECT_THROW(ReadLastText(ini, "OutputFolders"), std::invalid_argument);
  EXPECT_THROW(WriteLastInteger(ini, "PreviewMovie", 1), std::invalid_argument);
}

TEST_F(LastSettingsFile, ARefusedWriteIsShownOnceAndLeavesTheOldFile) {
  const std::string old = "[LastSettings]\nPreviewMovie=0\n";
  testsupport::WriteFile(LastSettingsFileName(), old);
  {
    RefusedSaves refused;
    // The guarded writer reports the failure through a message box and a false result instead of
    // an exception. Two values are written inside the call, yet just one box may appear.
    EXPECT_FALSE(WriteLastSettingsGuarded([](TIniFile& ini) {
      WriteLastYesNo(ini, "PreviewMovie", true);
      WriteLastText(ini, "OutputFolder", "/elsewhere");
    }));
  }
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].text, "Unable to write to " + LastSettingsFileName() + ": interrupted before the rename.");
  EXPECT_EQ(testsupport::ReadFile(LastSettingsFileName()), old);
}

// A file that cannot be written refuses every write of the session alike: said once each run,
// however many windows and added files write to it.
TEST_F(LastSettingsFile, AnUnwritableFileIsSaidOnceEachRun) {
  const std::string old = "[LastSettings]\nPreviewMovie=0\n";
  testsupport::WriteFile(LastSettingsFileName(), old);
  // Stays in force over both runs, so each of them meets the same refusal.
  RefusedSaves refused;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    // Each run is counted by itself. Three writes are refused in the loop and one more as the run
    // ends, and they must give one message together; the second run must then give its own.
    boxes->calls.clear();
    EXPECT_EQ(apptest::RunAndClose(ProgramSkinFolder(), [&](TMainForm&) {
                for (int write = 0; write < 3; ++write)
                  EXPECT_FALSE(WriteLastSettingsGuarded([](TIniFile& ini) { WriteLastYesNo(ini, "DisableAudio", true); }));
              }),
              0);
    EXPECT_EQ(Told(), std::vector<std::string>{"Unable to write to " + LastSettingsFileName() +
                                               ": interrupted before the rename."});
  }
  EXPECT_EQ(testsupport::ReadFile(LastSettingsFileName()), old);
}

TEST_F(LastSettingsFile, TheMainWindowsRefusedWriteAtItsEndIsShownNotThrown) {
  const std::string old = "[LastSettings]\nPreviewMovie=0\n";
  testsupport::WriteFile(LastSettingsFileName(), old);
  // Installed from within the run, so start-up can still save, and kept beyond the callback
  // because the write under test happens as the program closes.
  std::optional<RefusedSaves> refused;
  const int status = apptest::RunAndClose(ProgramSkinFolder(), [&](TMainForm&) { refused.emplace(); });
  refused.reset();
  EXPECT_EQ(status, 0);
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_NE(boxes->calls[0].text.find("Unable to write to"), std::string::npos);
  EXPECT_EQ(testsupport::ReadFile(LastSettingsFileName()), old);
}

// A box that shows: raised while the program's forms are freed, it waits for its answer.
TEST_F(LastSettingsFile, ARefusedWriteAtTheCloseIsShownAndWaitsForItsAnswer) {
  const std::string old = "[LastSettings]\nPreviewMovie=0\n";
  testsupport::WriteFile(LastSettingsFileName(), old);
  // Puts a real message box in place of the recording one for this test, so the text is collected
  // in `seen` and not in `boxes->calls`.
  platform::ScopedService<platform::ClassicMessageBox> classic;
  std::vector<std::string> seen;
  // The run does not go on until the box is answered, so the answer has to come from a timer that
  // fires while the box is up. It has no owner, which keeps it alive while the program's forms are
  // freed.
  TTimer answer(nullptr);
  answer.SetInterval(200);
  answer.SetOnTimer([&](TObject*) {
    TForm* box = Screen->ActiveForm();
    // Ticks that come before the box is up, or while another form is active, do nothing and leave
    // the timer running.
    if (!box || box->Name() != "MessageBox") return;
    auto* text = dynamic_cast<TLabel*>(box->FindComponent("Text"));
    // A box without its label is recorded as an empty string, so it fails the comparison at the
    // end instead of going unnoticed.
    seen.push_back(text ? text->Caption() : std::string());
    // Setting the result ends the box's modal loop, and the close then carries on.
    box->ModalResult = mrOk;
  });
  std::optional<RefusedSaves> refused;
  const int status = apptest::RunAndClose(ProgramSkinFolder(), [&](TMainForm&) {
    refused.emplace();
    answer.SetEnabled(true);
  });
  refused.reset();
  answer.SetEnabled(false);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(seen, std::vector<std::string>{"Unable to write to " + LastSettingsFileName() + ": interrupted before the rename."});
  EXPECT_EQ(testsupport::ReadFile(LastSettingsFileName()), old);
}

}  // namespace
