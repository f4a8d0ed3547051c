// What Real_BeginEncoding asks of the SDK, in which order, with which names and values: checked
// against the recording fake SDK.
#include <gtest/gtest.h>

#include "RecordingSdk.h"
#include "SessionTestSupport.h"
#include "quaverlin/QuaverlinTesting.h"

namespace {

using fake::TheRecorder;
using quaverlintest::Handle;
using quaverlintest::TypicalManualSettings;
using Lines = std::vector<std::string>;

// Tests configure a session, begin it and compare the record, either whole or filtered by line
// prefix. The filter keeps the recorded order, so the filtered comparisons check order as well as
// values.
class SessionSequence : public ::testing::Test {
 protected:
  // A session set up as the program sets one up: video and audio, manual settings.
  void configure(RealEncoderHandle h, const RealManualSettings& settings, int channels = 2) {
    // The channel count is the one input that varies, for the speaker mask test; the other values
    // feed the full sequence expected below.
    Real_SetInputParms(h, 1, 1, 176, 144, 25.0, 5, 44100, channels);
    Real_SetupDestinationFile(h, "/out/clip.rm");
    Real_SetupMediaProfile(h, 0, 0);
    Real_SetParamsMode(h, 1);
    Real_SetManualSettingsParams(h, &settings);
    Real_SetUse2Pass(h, 0);
    Real_SetupTag(h, "T", "A", "C", "D", "K");
  }
  Lines manualLines(const RealManualSettings& settings, const Lines& prefixes) {
    Handle h;
    configure(h, settings);
    EXPECT_TRUE(Real_BeginEncoding(h));
    // The result is built before the handle is destroyed, so lines caused by freeing the session
    // are not in it.
    return TheRecorder().linesStartingWith(prefixes);
  }

  // The record and switches are fresh for each test but not for each turn of a loop, so looping
  // tests clear the record themselves.
  fake::FakeSdkScope sdk_;
};

TEST_F(SessionSequence, ManualModeAppliesEverySettingInOrder) {
  Handle h;
  ASSERT_NE(h.get(), nullptr);
  configure(h, TypicalManualSettings());
  ASSERT_TRUE(Real_BeginEncoding(h));
  // A copy, so the folder names can be rewritten without touching the record.
  Lines lines = TheRecorder().lines();
  // The temporary folder is the session's own: check its shape, then hide it.
  for (std::string& line : lines) {
    // The folder appears twice, in the lines that build and add the destination; lines without it
    // are left as they are.
    const auto at = line.find("tempDir=");
    if (at == std::string::npos) continue;
    const auto end = line.find('}', at);
    const std::string folder = line.substr(at + 8, end - at - 8);
    EXPECT_NE(folder.find("/tarnwick-real-"), std::string::npos) << folder;
    EXPECT_EQ(folder.back(), '/');
    // Replaces only the text between "tempDir=" and the brace, so the rest of the line is still
    // compared exactly.
    line.replace(at + 8, end - at - 8, "<private>");
  }
  // The order is part of the check, so moving a step in Real_BeginEncoding means moving its line
  // here. Adjacent strings without a comma form one recorded line. Properties are listed
  // alphabetically, and the gain shows up only when the prefilter is added because it is set after
  // the build. The input is given as 25 frames per second, yet the pin gets 15, like
  // videoStream.maxFrameRate. Audio codec "mc" with flavor 1 is the first of the fake's codecs
  // whose type is music.
  const Lines expected{
      "SetDLLAccessPath DT_Plugins=plugins|DT_Codecs=codecs|DT_EncSDK=tools|DT_Common=common",
      "HXTCreateJobFactory",
      "create job",
      "events.subscribe",
      "metadata.Title=T",
      "metadata.Author=A",
      "metadata.Copyright=C",
      "metadata.Description=D",
      "metadata.Keywords=K",
      "build input {isRealTime=0 pluginType=mediaSinkInput}",
      "job.setInput",
      "input.pin audioInputPin",
      "audioPin.enable 1",
      "audioPin.rate 44100",
      "audioPin.format 1032",
      "audioPin.layout 3",
      "input.pin videoInputPin",
      "videoPin.enable 1",
      "videoPin.size 176x144",
      "videoPin.pixel 24",
      "videoPin.frameRate 15",
      "input.get hasVideo",
      "input.get hasAudio",
      "build prefilter {pluginName=rn-prefilter-blacklevel pluginType=blackLevelPrefilter}",
      "input.addPrefilter {pluginName=rn-prefilter-blacklevel pluginType=blackLevelPrefilter}",
      "build prefilter {level=high pluginName=rn-prefilter-videonoisereduction pluginType=videoNoiseReductionPrefilter}",
      "input.addPrefilter {level=high pluginName=rn-prefilter-videonoisereduction "
      "pluginType=videoNoiseReductionPrefilter}",
      "build prefilter {pluginName=rn-prefilter-audiogain pluginType=audioGainPrefilter}",
      "prefilter.gain=6",
      "input.addPrefilter {gain=6 pluginName=rn-prefilter-audiogain pluginType=audioGainPrefilter}",
      "create output",
      "job.setOutput",
      "build destination {filename=/out/clip.rm pluginName=rn-file-realmedia pluginType=fileDestination "
      "tempDir=<private>}",
      "output.addDestination {filename=/out/clip.rm pluginName=rn-file-realmedia pluginType=fileDestination "
      "tempDir=<private>}",
      "create settings",
      "media.settings",
      "settings.videoMode=normal",
      "settings.audioMode=music",
      "create templates",
      "templates.load audiences",
      "templates.get 0",
      "media.addAudience Audience 0",
      "audience.avgBitrate=300000",
      "audience.maxBitrate=300000",
      "videoStream.encodingType=cbr",
      "videoStream.codecName=rv9",
      "videoStream.avgBitrate=0",
      "videoStream.maxBitrate=0",
      "videoStream.maxStartupLatency=4",
      "videoStream.enableLossProtection=0",
      "videoStream.maxFrameRate=15",
      "videoStream.maxKeyFrameInterval=10",
      "videoStream.encodingComplexity=low",
      "create codecs",
      "codecs.list audioStream",
      "audioStream.codecName=mc",
      "audioStream.codecFlavor=1",
      "audioStream.encodingComplexity=low",
      "job.enableTwoPass=0",
      "job.start",
      "event 229",
      "event 0",
  };
  EXPECT_EQ(lines, expected);
}

// Which rates the audience and the video stream get, by rate mode and codec.
struct RateCase {
  // Becomes the suffix of the test name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  int useVbr;
  // The cases show the mapping: 0 gives rv10, 1 gives rv9 and 2 gives rv8.
  int videoCodec;
  // Set to 1 only together with useVbr: the audience then gets a quality in place of an average
  // rate.
  int byQuality;
  Lines expected;
};

// The base fixture already derives from testing::Test, so only the parameter interface is added.
class ManualRates : public SessionSequence, public ::testing::WithParamInterface<RateCase> {};

TEST_P(ManualRates, AudienceAndVideoStreamRates) {
  // Starts from the typical settings and changes three fields, so the rates and the quality of 90
  // in the expectations come from there.
  RealManualSettings settings = TypicalManualSettings();
  settings.UseVBR = GetParam().useVbr;
  settings.VideoCodec = GetParam().videoCodec;
  settings.VBRByQuality = GetParam().byQuality;
  // The audio encoding type is requested in every case although only rv8 writes it, so the other
  // cases also check that it stays away.
  EXPECT_EQ(manualLines(settings, {"audience.", "videoStream.encodingType", "videoStream.codecName",
                                   "videoStream.avgBitrate", "videoStream.maxBitrate", "videoStream.quality",
                                   "audioStream.encodingType"}),
            GetParam().expected);
}

// With constant rate, average and maximum are both 300000 and the average is written first. With
// variable rate the maximum comes first: 400000, then the average of 250000 or the quality. The
// video stream's own rates are 0 throughout, and by quality its average is not written.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManualRates,
    ::testing::Values(
        RateCase{"ConstantRv10", 0, 0, 0,
                 {"audience.avgBitrate=300000", "audience.maxBitrate=300000", "videoStream.encodingType=cbr",
                  "videoStream.codecName=rv10", "videoStream.avgBitrate=0", "videoStream.maxBitrate=0"}},
        RateCase{"VariableByBitrateRv9", 1, 1, 0,
                 {"audience.maxBitrate=400000", "audience.avgBitrate=250000", "videoStream.encodingType=vbrBitrate",
                  "videoStream.codecName=rv9", "videoStream.maxBitrate=0", "videoStream.avgBitrate=0",
                  "videoStream.quality=90"}},
        RateCase{"VariableByQualityRv10", 1, 0, 1,
                 {"audience.maxBitrate=400000", "audience.quality=90", "videoStream.encodingType=vbrQuality",
                  "videoStream.codecName=rv10", "videoStream.maxBitrate=0", "videoStream.quality=90"}},
        // "rv8" is always constant bit rate: its maximum is the average, and both streams say "cbr".
        RateCase{"Rv8ForcesConstant", 1, 2, 0,
                 {"audience.maxBitrate=250000", "audience.avgBitrate=250000", "videoStream.encodingType=cbr",
                  "videoStream.codecName=rv8", "videoStream.maxBitrate=0", "videoStream.avgBitrate=0",
                  "videoStream.quality=90", "audioStream.encodingType=cbr"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionSequence, NoiseReductionLevelsAndPrefilterSwitches) {
  // Level 0 still adds the noise reduction prefilter, with level=off. A value outside the known
  // ones, such as 7, adds it with no level property. The black level and gain prefilters are left
  // out entirely when their flags are 0, and the order is black level, noise reduction, gain.
  const struct {
    int level;
    std::uint8_t blackLevel;
    std::uint8_t gain;
    Lines expected;
  } cases[] = {
      {0, 0, 0,
       {"input.addPrefilter {level=off pluginName=rn-prefilter-videonoisereduction "
        "pluginType=videoNoiseReductionPrefilter}"}},
      {1, 0, 0,
       {"input.addPrefilter {level=low pluginName=rn-prefilter-videonoisereduction "
        "pluginType=videoNoiseReductionPrefilter}"}},
      {2, 1, 0,
       {"input.addPrefilter {pluginName=rn-prefilter-blacklevel pluginType=blackLevelPrefilter}",
        "input.addPrefilter {level=high pluginName=rn-prefilter-videonoisereduction "
        "pluginType=videoNoiseReductionPrefilter}"}},
      {7, 0, 1,
       {"input.addPrefilter {pluginName=rn-prefilter-videonoisereduction pluginType=videoNoiseReductionPrefilter}",
        "input.addPrefilter {gain=6 pluginName=rn-prefilter-audiogain pluginType=audioGainPrefilter}"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // Without this the lines of the earlier cases would be counted again.
    TheRecorder().clear();
    RealManualSettings settings = TypicalManualSettings();
    settings.NoiseReductionLevel = c.level;
    settings.BlackLevelPrefilter = c.blackLevel;
    settings.AudioGainPrefilter = c.gain;
    EXPECT_EQ(manualLines(settings, {"input.addPrefilter"}), c.expected);
  }
}

TEST_F(SessionSequence, AudienceModeAddsEachTemplateWithoutManualSettings) {
  Handle h;
  // Mono at 22050 Hz gives layout 4, and input format 2 gives pixel 0, where the manual test's 5
  // gives 24.
  Real_SetInputParms(h, 1, 1, 320, 240, 0.0, 2, 22050, 1);
  Real_SetupDestinationFile(h, "/out/a.rm");
  Real_SetupMediaProfile(h, 1, 1);
  Real_SetParamsMode(h, 0);
  // Deliberately not ascending: the templates must be fetched and added in the caller's order, 2
  // before 0.
  const int indexes[] = {2, 0};
  ASSERT_TRUE(Real_SetupAudiences(h, indexes, 2));
  Real_SetUse2Pass(h, 1);
  ASSERT_TRUE(Real_BeginEncoding(h));
  // Several prefixes, such as "build prefilter", "audience." and "videoStream.", match nothing in
  // the expected list. They are there to prove that this mode applies no manual settings.
  EXPECT_EQ(TheRecorder().linesStartingWith({"audioPin.", "videoPin.", "input.get", "build prefilter", "settings.",
                                             "templates.", "media.addAudience", "audience.", "videoStream.",
                                             "audioStream.", "job."}),
            (Lines{"job.setInput", "audioPin.enable 1", "audioPin.rate 22050", "audioPin.format 1032",
                   "audioPin.layout 4", "videoPin.enable 1", "videoPin.size 320x240", "videoPin.pixel 0",
                   "videoPin.frameRate 24",  // an input frame rate of 0 is declared as 24
                   "job.setOutput", "settings.videoMode=smooth", "settings.audioMode=voice",
                   "templates.load audiences", "templates.get 2", "media.addAudience Audience 2", "templates.get 0",
                   "media.addAudience Audience 0", "job.enableTwoPass=1", "job.start"}));
}

TEST_F(SessionSequence, AudienceModeWithoutIndexesUsesTemplateZero) {
  Handle h;
  Real_SetInputParms(h, 0, 1, 0, 0, 0.0, 2, 44100, 2);
  // Real_SetupAudiences is not called, which leaves the choice of template to the default.
  Real_SetParamsMode(h, 0);
  ASSERT_TRUE(Real_BeginEncoding(h));
  EXPECT_EQ(TheRecorder().linesStartingWith({"templates.get", "media.addAudience"}),
            (Lines{"templates.get 0", "media.addAudience Audience 0"}));
  // With video off, the zero size and frame rate passed above must not reach a video pin.
  EXPECT_TRUE(TheRecorder().linesStartingWith({"videoPin."}).empty());
}

TEST_F(SessionSequence, AFailingAudienceIndexDoesNotStopTheOthersAndTheLastDecides) {
  // The fake has three templates, so index 5 fails and 1 works. {5, 1} begins because the last
  // index works; {1, 5} fails even though Audience 1 was added.
  for (const auto& [indexes, result] : std::vector<std::pair<std::vector<int>, bool>>{{{5, 1}, true}, {{1, 5}, false}}) {
    TheRecorder().clear();
    Handle h;
    Real_SetInputParms(h, 0, 1, 0, 0, 0.0, 2, 44100, 2);
    Real_SetParamsMode(h, 0);
    Real_SetupAudiences(h, indexes.data(), int(indexes.size()));
    EXPECT_EQ(Real_BeginEncoding(h) != 0, result);
    EXPECT_EQ(TheRecorder().linesStartingWith({"media.addAudience"}), (Lines{"media.addAudience Audience 1"}));
  }
}

TEST_F(SessionSequence, ChannelCountsMapToSpeakerMasks) {
  // A null layout marks a count that must be refused: 0, 3 and 7 have no mask here.
  const std::pair<int, const char*> cases[] = {{1, "audioPin.layout 4"},   {2, "audioPin.layout 3"},
                                               {4, "audioPin.layout 263"}, {5, "audioPin.layout 55"},
                                               {6, "audioPin.layout 63"},  {3, nullptr},
                                               {0, nullptr},               {7, nullptr}};
  for (const auto& [channels, layout] : cases) {
    SCOPED_TRACE(channels);
    TheRecorder().clear();
    Handle h;
    configure(h, TypicalManualSettings(), channels);
    // Created after the setup and just before the begin, so the message found below comes from
    // Real_BeginEncoding.
    quaverlintest::LogCapture log;
    EXPECT_EQ(Real_BeginEncoding(h) != 0, layout != nullptr);
    EXPECT_EQ(TheRecorder().linesStartingWith({"audioPin.layout"}), layout ? Lines{layout} : Lines{});
    if (!layout) {
      // The refusal must come before the job is started, not as a failure of a running one.
      EXPECT_TRUE(TheRecorder().linesStartingWith({"job.start"}).empty());
      EXPECT_TRUE(log.Contains("audio channels cannot be encoded"));
    }
  }
}

TEST_F(SessionSequence, MediaProfileModes) {
  // Video 2 and 3 both give sharp, while 7 falls back to normal; audio 5 falls back to music.
  // Negative values refuse the begin.
  const struct {
    int video, audio;
    bool begins;
    Lines expected;
  } cases[] = {
      {7, 5, true, {"settings.videoMode=normal", "settings.audioMode=music"}},
      {2, 1, true, {"settings.videoMode=sharp", "settings.audioMode=voice"}},
      {3, 0, true, {"settings.videoMode=sharp", "settings.audioMode=music"}},
      {-1, 0, false, {}},
      {0, -2, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.video) + "/" + std::to_string(c.audio));
    TheRecorder().clear();
    Handle h;
    configure(h, TypicalManualSettings());
    // Replaces the profile set by configure(). Negative modes are accepted here too; the refusal
    // comes only at the begin.
    ASSERT_TRUE(Real_SetupMediaProfile(h, c.video, c.audio));
    EXPECT_EQ(Real_BeginEncoding(h) != 0, c.begins);
    // For 0/-2 not even the valid video mode is written, so both modes are checked before either
    // is applied.
    EXPECT_EQ(TheRecorder().linesStartingWith({"settings."}), c.expected);
  }
}

TEST_F(SessionSequence, BeginStopsAtTheFirstFailedStep) {
  Handle h;
  configure(h, TypicalManualSettings());
  // Matches by prefix, so the destination fails whatever its properties are. The steps checked
  // below come later in the sequence and must not be reached.
  TheRecorder().switches.failOn = "build destination";
  EXPECT_FALSE(Real_BeginEncoding(h));
  EXPECT_TRUE(TheRecorder().linesStartingWith({"create settings", "templates.", "job.start"}).empty());
  // A failed begin must leave the session refusing samples. The buffer is a full frame of 176 *
  // 144 * 3 / 2 = 38016 bytes and lives until the call returns.
  EXPECT_FALSE(Real_EncodeVideoSample(h, std::vector<std::uint8_t>(176 * 144 * 3 / 2).data(), 0, 0.04));
}

TEST_F(SessionSequence, BeginRefusesAMissingModeOrMissingManualSettings) {
  {
    Handle h;
    Real_SetInputParms(h, 0, 1, 0, 0, 0.0, 2, 44100, 2);
    EXPECT_FALSE(Real_BeginEncoding(h));  // no mode
    // The same handle goes on after the first refusal, so this one is due to the missing settings
    // alone.
    Real_SetParamsMode(h, 1);
    EXPECT_FALSE(Real_BeginEncoding(h));  // manual without settings
  }
  // Both refusals come before the metadata, the first thing written after subscribing to the
  // events.
  EXPECT_TRUE(TheRecorder().linesStartingWith({"metadata.", "job.start"}).empty());
}

TEST_F(SessionSequence, BeginFailsWhenTheStartIsNeverReported) {
  // Keeps the wait for a report that will not come down to milliseconds.
  quaverlin::testing::SetWaitLimits({std::chrono::milliseconds(50), std::chrono::milliseconds(50),
                                     std::chrono::milliseconds(50)});
  // Has to be set before the begin, since the fake reads it when the job starts.
  TheRecorder().switches.fireStarted = false;
  Handle h;
  configure(h, TypicalManualSettings());
  quaverlintest::LogCapture log;
  EXPECT_FALSE(Real_BeginEncoding(h));
  // The message tells this timeout apart from a begin that failed at an earlier step.
  EXPECT_TRUE(log.Contains("did not report the start in time"));
}

}  // namespace
