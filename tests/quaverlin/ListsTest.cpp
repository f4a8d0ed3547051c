// The audience and codec lists: built once from the SDK, the codec display names, the bounded
// name copies and the Audiences.Lst file in the data folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "RecordingSdk.h"
#include "SessionTestSupport.h"
#include "testsupport/TempDir.h"

namespace {

using fake::TheRecorder;

class Lists : public ::testing::Test {
 protected:
  static std::string codecName(int index) {
    char buffer[kRealNameBufferSize];
    return Real_GetAudioCodecName(nullptr, index, buffer) ? std::string(buffer) : std::string("<none>");
  }
  static std::string audienceName(int index) {
    char buffer[kRealNameBufferSize];
    return Real_GetAvailableAudiencesName(nullptr, index, buffer) ? std::string(buffer) : std::string("<none>");
  }

  // Declared before sdk_, so it is built first and destroyed last. The data folder stays
  // redirected while the SDK scope is set up and torn down.
  testsupport::DataFolderScope data_;
  fake::FakeSdkScope sdk_;
};

TEST_F(Lists, FirstCodecQueryBuildsBothListsAndWritesAudiencesFile) {
  // A by-hand run of the program may have left one in the current folder (the program folder).
  const std::filesystem::path inCurrentFolder = std::filesystem::absolute("Audiences.Lst");
  std::error_code ignored;
  // The smallest file time stands for "no such file". The comparison further down uses it to tell
  // a new file from an old one that was written again.
  const auto before = std::filesystem::exists(inCurrentFolder)
                          ? std::filesystem::last_write_time(inCurrentFolder, ignored)
                          : std::filesystem::file_time_type::min();
  // An empty type makes the fake leave the type property out of this codec. The display name then
  // ends in empty brackets, and the count goes from 3 to 4.
  TheRecorder().switches.codecs.push_back({"No Type Codec", "", "nt", 0});
  EXPECT_EQ(Real_GetAudioCodecCount(nullptr), 4);
  EXPECT_EQ(codecName(0), "Voice Codec(voice)");
  EXPECT_EQ(codecName(1), "44 Kbps Music - RealAudio(music)");
  EXPECT_EQ(codecName(3), "No Type Codec()");
  EXPECT_EQ(codecName(4), "<none>");
  EXPECT_EQ(codecName(-1), "<none>");

  EXPECT_EQ(testsupport::ReadFile(data_ / "Audiences.Lst"), "Audience 0\r\nAudience 1\r\nAudience 2");
  // The file counts as written if it exists now and either did not exist before or has a different
  // write time, so an untouched leftover does not fail the test.
  const bool writtenHere = std::filesystem::exists(inCurrentFolder) &&
                          (before == std::filesystem::file_time_type::min() ||
                           std::filesystem::last_write_time(inCurrentFolder, ignored) != before);
  EXPECT_FALSE(writtenHere) << "written into the current folder";
  // The audience list was counted by the same build: no second SDK copy.
  EXPECT_EQ(Real_GetAvailableAudiencesCount(nullptr), 3);
  EXPECT_EQ(audienceName(2), "Audience 2");
  EXPECT_EQ(TheRecorder().linesStartingWith({"HXTCreateJobFactory"}).size(), 1u);
  EXPECT_EQ(TheRecorder().linesStartingWith({"job.start"}).size(), 0u) << "the list job is never started";
  EXPECT_EQ(TheRecorder().factoriesAlive, 0);
}

TEST_F(Lists, ListBuildGivesTheJobAnInputOutputAndProfileFirst) {
  Real_GetAudioCodecCount(nullptr);
  std::vector<std::string> lines = TheRecorder().linesStartingWith(
      {"build ", "audioPin.", "videoPin.", "settings.", "templates.load", "codecs.", "job.start"});
  // One input line, eight pin lines, one destination line and four for settings, templates and
  // codecs make 14. The assertion stops the test before the fixed indexes below could run past the
  // end.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "build input {isRealTime=0 pluginType=mediaSinkInput}");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 9),
            (std::vector<std::string>{"audioPin.enable 1", "audioPin.rate 44100", "audioPin.format 1032",
                                      "audioPin.layout 3", "videoPin.enable 1", "videoPin.size 320x240",
                                      "videoPin.pixel 0", "videoPin.frameRate 24"}));
  // Searching for part of the line leaves the destination's other properties open. The two names
  // stand side by side because the fake prints properties sorted by name.
  EXPECT_NE(lines[9].find("pluginName=rn-file-realmedia pluginType=fileDestination"), std::string::npos);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 10, lines.end()),
            (std::vector<std::string>{"settings.videoMode=normal", "settings.audioMode=music",
                                      "templates.load audiences", "codecs.list audioStream"}));
}

TEST_F(Lists, TemplatesThatDoNotLoadLeaveTheCountUnsetAndTheFileEmpty) {
  // The fake records the load and then answers kNotFound. The audience count stays -1, but the
  // file is still created and the codec list is built as usual.
  TheRecorder().switches.templatesLoad = false;
  EXPECT_EQ(Real_GetAvailableAudiencesCount(nullptr), -1);
  EXPECT_TRUE(std::filesystem::exists(data_ / "Audiences.Lst"));
  EXPECT_EQ(testsupport::ReadFile(data_ / "Audiences.Lst"), "");
  EXPECT_EQ(audienceName(0), "<none>");
  EXPECT_EQ(Real_GetAudioCodecCount(nullptr), 3);
  // Every audience query builds again; the lists are rebuilt, not appended to.
  Real_GetAvailableAudiencesCount(nullptr);
  EXPECT_EQ(TheRecorder().linesStartingWith({"HXTCreateJobFactory"}).size(), 3u);
  EXPECT_EQ(codecName(2), "5.1 Multichannel Codec(music)");
  // A rebuild that appended would leave more than three codecs in the list, and index 3 would then
  // give a name.
  EXPECT_EQ(codecName(3), "<none>");
}

TEST_F(Lists, NameCopiesAreBoundedAndIndexesOutsideLeaveTheBufferAlone) {
  TheRecorder().switches.codecs = {{std::string(3000, 'n'), "music", "mc", 0}};
  ASSERT_EQ(Real_GetAudioCodecCount(nullptr), 1);
  // The 16 extra bytes lie past the size the function may fill. The 3000-character name has to be
  // cut to the buffer size less one plus its terminator, leaving the first extra byte as '#'.
  std::vector<char> buffer(kRealNameBufferSize + 16, '#');
  ASSERT_TRUE(Real_GetAudioCodecName(nullptr, 0, buffer.data()));
  EXPECT_EQ(std::strlen(buffer.data()), kRealNameBufferSize - 1);
  EXPECT_EQ(buffer[kRealNameBufferSize], '#');
  // Filled again, so that the next check sees whether the refused index 1 touched the buffer
  // rather than finding text from the first copy.
  std::fill(buffer.begin(), buffer.end(), '#');
  EXPECT_FALSE(Real_GetAudioCodecName(nullptr, 1, buffer.data()));
  EXPECT_EQ(buffer[0], '#');
}

TEST_F(Lists, AudienceFileLinesAreSeparatedNotTerminated) {
  TheRecorder().switches.templateCount = 1;
  Real_GetAvailableAudiencesCount(nullptr);
  EXPECT_EQ(testsupport::ReadFile(data_ / "Audiences.Lst"), "Audience 0");
}

TEST_F(Lists, SessionCodecLookupRefreshesTheCount) {
  ASSERT_EQ(Real_GetAudioCodecCount(nullptr), 3);
  // The list counted above still holds three codecs. Beginning a manual-mode session looks its
  // codec up in the SDK again, and the count read afterwards is the new one, 2.
  TheRecorder().switches.codecs.resize(2);
  quaverlintest::Handle h;
  RealManualSettings settings = quaverlintest::TypicalManualSettings();
  Real_SetInputParms(h, 0, 1, 0, 0, 0.0, 2, 44100, 2);
  Real_SetParamsMode(h, 1);
  Real_SetManualSettingsParams(h, &settings);
  ASSERT_TRUE(Real_BeginEncoding(h));
  EXPECT_EQ(Real_GetAudioCodecCount(nullptr), 2);
}

}  // namespace
