// The RealMedia binding, the audio format list and the RealMedia encoder object: against a
// recording Quaverlin loaded by name, and against the real one.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "EncoderStandIns.h"
#include "RecordingQuaverlin.h"
#include "engine/RealEncoderDllWarper.h"
#include "engine/RealEncoderObject.h"
#include "engine/RealLists.h"
#include "engine/WmvRealProfiles.h"
#include "testsupport/TempDir.h"
#include "vcl/Strings.h"
#include "win32/DynamicLibrary.h"

namespace {

using Calls = std::vector<std::string>;

using standins::RecordingModule;

// The recorder and the binding must be given the same module name, so that calls made through the
// binding land in the record that the test reads.
constexpr const char* kRecording = "RecordingQuaverlin.dll";

class RecordingBinding : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes Google Test skip the test body, so the bodies can use the
  // recorder without checking it again.
  void SetUp() override { ASSERT_TRUE(recorder.ok()); }

  // Being a member, it is made anew for each test. The expected call lists count on that: their
  // sessions start from h1 and their records start empty.
  RecordingModule recorder{kRecording};
};

// Loading the module and opening a session are two steps. The codec count needs the session, and
// the output size is zero as long as nothing has been encoded.
TEST(RealBinding, BindsTheRealModuleAndHoldsASession) {
  testsupport::DataFolderScope data;  // the module's lists write Audiences.Lst there
  RealEncoderDllWarper binding;
  ASSERT_TRUE(binding.Loaded());
  EXPECT_EQ(binding.Handle(), nullptr);  // construction creates no session
  binding.CreateEncoderHandle();
  EXPECT_NE(binding.Handle(), nullptr);
  EXPECT_GT(binding.GetAudioCodecCount(), 0);
  EXPECT_EQ(binding.GetOutputSize(), 0.0);
}

// Binding is all or nothing. With one export missing, the object reports that it is not loaded and
// its methods return null, zero or false by themselves, not calling even the functions that were
// found.
TEST(RealBinding, AModuleLackingOneNameIsNeverCalled) {
  RecordingModule partial("RecordingQuaverlinPartial.dll");
  ASSERT_TRUE(partial.ok());
  {
    // The inner scope destroys the binding before the record is checked, so a call made by its
    // destructor would be caught as well.
    RealEncoderDllWarper binding("RecordingQuaverlinPartial.dll");
    EXPECT_FALSE(binding.Loaded());
    binding.CreateEncoderHandle();
    EXPECT_EQ(binding.Handle(), nullptr);
    EXPECT_EQ(binding.GetAudioCodecCount(), 0);
    EXPECT_FALSE(binding.BeginEncoding());
  }
  EXPECT_EQ(partial->calls, Calls{});
}

// The constructor does not throw for a module that cannot be found; callers learn of it from
// Loaded, and asking for a session afterwards is harmless.
TEST(RealBinding, AMissingModuleLeavesTheBindingUnbound) {
  RealEncoderDllWarper binding("NoSuchRealModule.dll");
  EXPECT_FALSE(binding.Loaded());
  binding.CreateEncoderHandle();
  EXPECT_EQ(binding.Handle(), nullptr);
}

// The binding owns at most one session. A second request frees h1 before it creates h2, so two
// sessions are not open together, and the destructor frees the last one.
TEST_F(RecordingBinding, EachNewSessionFreesTheHeldOneFirstAndTheLastGoesWithTheBinding) {
  {
    RealEncoderDllWarper binding(kRecording);
    ASSERT_TRUE(binding.Loaded());
    binding.CreateEncoderHandle();
    binding.CreateEncoderHandle();
  }
  EXPECT_EQ(recorder->calls,
            (Calls{"CreateEncoderHandle()=h1", "FreeEncoderHandle(h1)", "CreateEncoderHandle()=h2",
                   "FreeEncoderHandle(h2)"}));
}

// The destructor must look for a held session first, or it would pass a null handle to the module.
TEST_F(RecordingBinding, ABindingThatNeverMadeASessionFreesNone) {
  { RealEncoderDllWarper binding(kRecording); }
  EXPECT_EQ(recorder->calls, Calls{});
}

// Here the module is bound but refuses to create a session. Each forwarder has to test the handle
// as well as the binding and answer with zero or false, so the record shows nothing but the failed
// creation.
TEST_F(RecordingBinding, WithoutASessionNoForwarderReachesTheModule) {
  recorder->createHandles = false;
  RealEncoderDllWarper binding(kRecording);
  binding.CreateEncoderHandle();
  EXPECT_EQ(binding.Handle(), nullptr);
  char name[kRealNameBufferSize] = {};
  const RealManualSettings settings{};
  const unsigned char frame[16] = {};
  EXPECT_EQ(binding.SetInputParms(1, 1, 16, 16, 25, 5, 44100, 2), 0);
  EXPECT_FALSE(binding.SetupDestinationFile("/out/x.rm"));
  EXPECT_FALSE(binding.SetupMediaProfile(0, 0));
  EXPECT_EQ(binding.SetParamsMode(1), 0);
  EXPECT_EQ(binding.GetAudioCodecCount(), 0);
  EXPECT_FALSE(binding.GetAudioCodecName(0, name));
  binding.SetManualSettingsParams(&settings);
  EXPECT_FALSE(binding.SetUse2Pass(0));
  EXPECT_FALSE(binding.SetupTag("", "", "", "", ""));
  EXPECT_FALSE(binding.BeginEncoding());
  EXPECT_FALSE(binding.EncodeVideoSample(frame, 0, 0.04));
  EXPECT_FALSE(binding.EncodeAudioSample(frame, 16, 0, 0.1));
  EXPECT_FALSE(binding.EndEncoding());
  EXPECT_EQ(binding.GetOutputSize(), 0.0);
  EXPECT_EQ(recorder->calls, Calls{"CreateEncoderHandle()=null"});
}

// The count is divided by 1048576 as a floating point number: 524288 bytes give 0.5. It must be
// taken as unsigned, since 0x80000000 read as a signed number would give -2048 and not 2048.
TEST_F(RecordingBinding, OutputSizeIsTheUnsignedByteCountInMegabytes) {
  RealEncoderDllWarper binding(kRecording);
  binding.CreateEncoderHandle();
  const std::pair<DWORD, double> sizes[] = {{3145728, 3.0}, {0x80000000u, 2048.0}, {0, 0.0}, {524288, 0.5}};
  for (const auto& [bytes, megabytes] : sizes) {
    recorder->outputSize = bytes;
    EXPECT_DOUBLE_EQ(binding.GetOutputSize(), megabytes) << bytes;
  }
}

// ---- the audio format list ----

TEST(RealAudioFormatName, VoiceAndMultichannelAreDroppedTheMusicMarkerRemovedOnce) {
  // No value means that the codec is not offered. Trimming has to come after the marker is
  // removed, or the blank before "(music)" would stay at the end. Only the first marker goes, and
  // the blanks on both sides of it remain inside the name, as the third row shows.
  const std::pair<const char*, std::optional<std::string>> names[] = {
      {"44 Kbps Music - RealAudio(music)", "44 Kbps Music - RealAudio"},
      {"  32 Kbps Music - RealAudio (music) ", "32 Kbps Music - RealAudio"},
      {"Stereo (music) wide (music)", "Stereo  wide (music)"},
      {"8 Kbps Voice - RealAudio(voice)", std::nullopt},
      {"256 Kbps 5.1 Multichannel Music - RealAudio(music)", std::nullopt},
      {"Plain (Music)", "Plain (Music)"},  // case counts
      {"multichannel, lower case(music)", "multichannel, lower case"},
  };
  for (const auto& [module, offered] : names) EXPECT_EQ(RealAudioFormatName(module), offered) << module;
}

// Four codecs go in and two come out. The line left over from before must vanish, so the list is
// emptied before it is filled.
TEST_F(RecordingBinding, AudioFormatListHoldsTheOfferedNamesWithTheirCodecIndexes) {
  recorder->audioCodecNames = {"8 Kbps Voice - RealAudio(voice)", "32 Kbps Music - RealAudio(music)",
                               "256 Kbps 5.1 Multichannel Music - RealAudio(music)", " 44 Kbps Music - RealAudio (music)"};
  RealEncoderDllWarper binding(kRecording);
  binding.CreateEncoderHandle();
  TStringList list;
  list.Add("left over");
  EXPECT_EQ(FillRealAudioFormats(&binding, list), 0);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "32 Kbps Music - RealAudio");
  // The object slot holds the codec's index in the module's own numbering, here 1 and 3, not the
  // position in the list. It is a number cast to a pointer and must not be dereferenced or
  // deleted.
  EXPECT_EQ(list.Objects(0), reinterpret_cast<TObject*>(std::intptr_t(1)));
  EXPECT_EQ(list[1], "44 Kbps Music - RealAudio");
  EXPECT_EQ(list.Objects(1), reinterpret_cast<TObject*>(std::intptr_t(3)));
}

// Both cases return -1 and leave the list empty. The module does have a music codec in the second
// case, so the empty list comes from the missing session and not from a lack of codecs.
TEST_F(RecordingBinding, NoBindingOrNoSessionGivesAnEmptyList) {
  TStringList list;
  EXPECT_EQ(FillRealAudioFormats(nullptr, list), -1);
  EXPECT_EQ(list.Count(), 0);
  recorder->createHandles = false;
  recorder->audioCodecNames = {"32 Kbps Music - RealAudio(music)"};
  RealEncoderDllWarper binding(kRecording);
  binding.CreateEncoderHandle();
  EXPECT_EQ(FillRealAudioFormats(&binding, list), -1);
  EXPECT_EQ(list.Count(), 0);
}

TEST(RealAudioFormats, TheRealModuleOffersTheProfileDefaultAndNoVoiceOrMultichannel) {
  testsupport::DataFolderScope data;
  RealEncoderDllWarper binding;
  binding.CreateEncoderHandle();
  TStringList list;
  ASSERT_EQ(FillRealAudioFormats(&binding, list), 0);
  // If the default name of a new profile were not on offer, the encoder would not find it and
  // would fall back to codec 0, so this ties the profile's default to the real module.
  EXPECT_GE(list.IndexOf(TRealProfile("p", "").AudioFormatName), 0);
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list[i].find("(voice)"), std::string::npos) << list[i];
    EXPECT_EQ(list[i].find("(music)"), std::string::npos) << list[i];
    EXPECT_EQ(list[i].find("Multichannel"), std::string::npos) << list[i];
  }
}

// ---- the encoder object ----

TEncoderRequest Source(int width = 646, int height = 483) {
  // The default size of 646 by 483 is not a multiple of four in either direction, so tests that
  // use it also see the rounding down to 644 by 480.
  TEncoderRequest setup;
  setup.OutputFile = "/out/clip.rm";
  setup.SourceWidth = width;
  setup.SourceHeight = height;
  setup.SourceFormat = 5;
  setup.SourceFrameRate = 25;
  setup.SourceSampleRate = 44100;
  setup.SourceChannels = 2;
  return setup;
}

// A width and height of zero make the encoder take the size of the source after cropping, which
// lets a test steer the output size through the request alone.
TRealProfile SourceSized() {
  TRealProfile profile("real", "");
  profile.Width = 0;
  profile.Height = 0;
  return profile;
}

class RealEncoding : public RecordingBinding {
 protected:
  void SetUp() override {
    RecordingBinding::SetUp();
    // Must be set before an encoder is configured, because that is when the names are read. The
    // default audio format of the profile matches the third entry, so the tests expect index 2.
    recorder->audioCodecNames = {"8 Kbps Voice - RealAudio(voice)", "32 Kbps Music - RealAudio(music)",
                                 "44 Kbps Music - RealAudio(music)"};
  }

  // The result of Configure is dropped on purpose, so that tests of a refused setup still get an
  // object on which to try Open. The encoder keeps using the fixture's binding and has to be
  // destroyed before it.
  std::unique_ptr<TRealEncoderObject> Configured(const TRealProfile& profile, const TEncoderRequest& setup = Source()) {
    auto encoder = std::make_unique<TRealEncoderObject>(setup, &binding);
    encoder->Configure(profile);
    return encoder;
  }

  // The calls after the configuration.
  Calls CallsSince(size_t start) const { return Calls(recorder->calls.begin() + long(start), recorder->calls.end()); }

  // Members of the derived fixture are destroyed before those of its base, so the binding can
  // still free its session while the recorder exists.
  RealEncoderDllWarper binding{kRecording};
};

// Configure does not reuse the session that is already held: h1 is freed and the setup runs on h2,
// so no earlier settings carry over. The three name calls are the search for the profile's audio
// format, which ends at index 2.
TEST_F(RealEncoding, ConfigurationOpensAFreshSessionAndSetsItUpInOrder) {
  binding.CreateEncoderHandle();  // the holder's first session
  auto encoder = Configured(SourceSized());
  EXPECT_EQ(recorder->calls,
            (Calls{"CreateEncoderHandle()=h1", "FreeEncoderHandle(h1)", "CreateEncoderHandle()=h2",
                   "SetInputParms(h2,1,1,644,480,25,5,44100,2)", "SetupDestinationFile(h2,\"/out/clip.rm\")",
                   "SetupMediaProfile(h2,0,0)", "SetParamsMode(h2,1)", "GetAudioCodecCount(h2)",
                   "GetAudioCodecName(h2,0)", "GetAudioCodecName(h2,1)", "GetAudioCodecName(h2,2)",
                   "SetManualSettingsParams(h2)", "SetUse2Pass(h2,0)"}));
  EXPECT_EQ(recorder->settings.AudioCodecIndex, 2);
}

// The rounding works on the final size. 175 by 146 becomes 172 by 144. With cropping, 320 - 3 - 2
// = 315 becomes 312 and 240 - 1 = 239 becomes 236.
TEST_F(RealEncoding, ProfileSizeAndCropAreRoundedDownToMultiplesOfFourAndNoAudioIsDeclared) {
  TRealProfile sized("real", "");
  sized.Width = 175;
  sized.Height = 146;
  TEncoderRequest cropped = Source(320, 240);
  cropped.CropLeft = 3;
  cropped.CropRight = 2;
  cropped.CropTop = 1;
  cropped.NoAudio = true;
  Configured(sized);
  // Index 1 follows the creation of h1. In the second half it is index 2, because freeing h1 and
  // creating h2 come first.
  EXPECT_EQ(recorder->calls[1], "SetInputParms(h1,1,1,172,144,25,5,44100,2)");
  recorder->calls.clear();
  Configured(SourceSized(), cropped);
  // NoAudio turns the second flag to 0, while the sample rate and channel count are still passed
  // on.
  EXPECT_EQ(recorder->calls[2], "SetInputParms(h2,1,0,312,236,25,5,44100,2)");
}

// One row of inputs followed by the expected contents of the record. The rows are filled by
// position, so a new field has to be added at the same place in all of them.
struct SettingsCase {
  const char* name;
  bool useVBR;
  std::int32_t videoBitrate, vbrMax;
  std::uint8_t version;
  bool noiseReduction;
  // expected
  std::int32_t bitrate, maxBitrate, average, complexity, codec, noiseLevel;
};

// Google Test finds this function through the namespace of its argument, so it must stay beside
// the struct. Without it a failure would print the row as raw bytes.
void PrintTo(const SettingsCase& each, std::ostream* out) { *out << each.name; }

// RealEncoding already derives from the Test class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class RealEncoderSettings : public RealEncoding, public ::testing::WithParamInterface<SettingsCase> {};

// Bitrates go from bits to whole kilobits by truncation: 120999 becomes 120 and 500 becomes 0.
// Without VBR the maximum is the bitrate itself, so the profile's 768000 is ignored in the first
// row and 44 is expected.
TEST_P(RealEncoderSettings, TheManualRecordFollowsTheProfile) {
  const SettingsCase& c = GetParam();
  TRealProfile profile = SourceSized();
  profile.UseVBR = c.useVBR;
  profile.VideoBitrate = c.videoBitrate;
  profile.VideoVBRMaxBitrate = c.vbrMax;
  profile.RealVersion = c.version;
  profile.VideoNoiseReduction = c.noiseReduction;
  profile.FrameRate = 12.5;
  Configured(profile);
  const RealManualSettings& s = recorder->settings;
  EXPECT_EQ(s.UseVBR, c.useVBR ? 1 : 0);
  // The codec numbers run against the profile's versions: version 0 gives 2, version 1 gives 1 and
  // version 2 gives 0. Version 3, which a file can contain, is treated like version 2.
  EXPECT_EQ(s.VideoCodec, c.codec);
  EXPECT_EQ(s.NoiseReductionLevel, c.noiseLevel);
  EXPECT_EQ(s.Reserved, 0);
  EXPECT_EQ(s.MaxFrameRate, 12.5);
  // Stays 0 in the VBR rows too: the variable rate is steered by the bitrates, although a quality
  // of 90 is filled in.
  EXPECT_EQ(s.VBRByQuality, 0);
  EXPECT_EQ(s.Bitrate, c.bitrate);
  EXPECT_EQ(s.VBRMaxBitrate, c.maxBitrate);
  EXPECT_EQ(s.AverageBitrate, c.average);
  EXPECT_EQ(s.Quality, 90);
  EXPECT_EQ(s.MaxStartupLatency, 4.0);
  EXPECT_EQ(s.MaxKeyFrameInterval, 10.0);
  EXPECT_EQ(s.EncodingComplexity, c.complexity);
  EXPECT_EQ(s.BlackLevelPrefilter, 1);
  EXPECT_EQ(s.AudioGainPrefilter, 1);
  // The OR is zero only when both padding entries are. The record is handed to another module, so
  // its unused parts must be cleared and not hold whatever was in memory.
  EXPECT_EQ(s.Padding[0] | s.Padding[1], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, RealEncoderSettings,
    ::testing::Values(
        SettingsCase{"cbr_rv8", false, 44100, 768000, 0, false, 44, 44, 44, 0, 2, 0},
        SettingsCase{"vbr_rv9_noise_reduced", true, 120999, 768000, 1, true, 120, 768, 120, 2, 1, 2},
        SettingsCase{"cbr_rv10", false, 500, 768000, 2, false, 0, 0, 0, 0, 0, 0},
        SettingsCase{"unknown_version_is_rv10", true, 300000, 450000, 3, false, 300, 450, 300, 2, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Names are compared in their offered form, so voice codecs drop out and blanks around the
// profile's name do not matter. The first case must give 2 although codec 0 has the same text. A
// name that is not found gives index 0.
TEST_F(RealEncoding, TheAudioCodecIsFoundByItsOfferedName) {
  recorder->audioCodecNames = {"44 Kbps Music - RealAudio(voice)", "32 Kbps Music - RealAudio(music)",
                               "44 Kbps Music - RealAudio (music)"};
  const std::pair<const char*, std::int32_t> cases[] = {
      {"44 Kbps Music - RealAudio", 2},  // the voice codec of the same text never matches
      {"  32 Kbps Music - RealAudio ", 1},
      {"No Such Codec", 0},
  };
  for (const auto& [name, index] : cases) {
    TRealProfile profile = SourceSized();
    profile.AudioFormatName = name;
    Configured(profile);
    EXPECT_EQ(recorder->settings.AudioCodecIndex, index) << name;
  }
}

// A refusal has to be remembered by the object: Configure stops there, and Open then fails without
// reaching the module.
TEST_F(RealEncoding, ARefusedDestinationOrMediaProfileStopsTheConfigurationAndNothingBegins) {
  for (const bool destination : {true, false}) {
    SCOPED_TRACE(destination ? "destination" : "media profile");
    recorder->destinationResult = destination ? FALSE : TRUE;
    recorder->mediaProfileResult = destination ? TRUE : FALSE;
    // The record goes on across both rounds, so each one notes where its own calls begin.
    const size_t start = recorder->calls.size();
    {
      auto encoder = Configured(SourceSized());
      const std::string last = destination ? "SetupDestinationFile" : "SetupMediaProfile";
      ASSERT_FALSE(recorder->calls.empty());
      // Searching from position 0 only makes this a test for a prefix. The refused call must be
      // the last one recorded, so no further setup followed it.
      EXPECT_EQ(recorder->calls.back().rfind(last, 0), 0u) << recorder->calls.back();
      EXPECT_FALSE(encoder->Open());
    }
    for (const std::string& call : CallsSince(start)) {
      EXPECT_NE(call.rfind("SetupTag", 0), 0u);
      EXPECT_NE(call.rfind("BeginEncoding", 0), 0u);
      EXPECT_NE(call.rfind("EndEncoding", 0), 0u);
    }
  }
}

// The second Close still reports success but does not call the module again, and neither does the
// destructor. The fifth tag, 2001, reaches the module as an empty string.
TEST_F(RealEncoding, OpenSendsTheTagsThenBeginsAndTheEndRunsOncePerOpen) {
  TEncoderRequest tagged = Source();
  tagged.Tags = {"T", "A", "C", "Cm", "2001"};
  auto encoder = Configured(SourceSized(), tagged);
  const size_t start = recorder->calls.size();
  ASSERT_TRUE(encoder->Open());
  EXPECT_FALSE(encoder->Closed);
  EXPECT_TRUE(encoder->Close());
  EXPECT_TRUE(encoder->Close());
  encoder.reset();
  EXPECT_EQ(CallsSince(start), (Calls{"SetupTag(h1,\"T\",\"A\",\"C\",\"Cm\",\"\")", "BeginEncoding(h1)",
                                      "EndEncoding(h1)"}));
}

// A Close that fails still counts as done. When the second encoder replaces the first, the first
// one's destructor adds no further end call.
TEST_F(RealEncoding, DestroyingAnOpenedObjectEndsItsEncodeOnceAndAFailedEndIsReported) {
  recorder->endResult = FALSE;
  auto encoder = Configured(SourceSized());
  ASSERT_TRUE(encoder->Open());
  EXPECT_FALSE(encoder->Close());
  // The right side is built before the old object is destroyed, so h2 is already open when the
  // first encoder goes.
  encoder = Configured(SourceSized());
  ASSERT_TRUE(encoder->Open());
  const size_t start = recorder->calls.size();
  // A destructor has no way to return the failed result, so the one call in the record is all that
  // can be checked.
  encoder.reset();
  EXPECT_EQ(CallsSince(start), Calls{"EndEncoding(h2)"});
}

// The two refusals differ in how far Open gets. After a refused tag no begin follows; after a
// refused begin both calls are on record. In neither case may an end call follow, since no encode
// was started.
TEST_F(RealEncoding, ARefusedTagOrBeginLeavesTheObjectClosed) {
  for (const bool tag : {true, false}) {
    SCOPED_TRACE(tag ? "tag" : "begin");
    recorder->tagResult = tag ? FALSE : TRUE;
    recorder->beginResult = tag ? TRUE : FALSE;
    auto encoder = Configured(SourceSized());
    const size_t start = recorder->calls.size();
    EXPECT_FALSE(encoder->Open());
    EXPECT_TRUE(encoder->Closed);
    encoder.reset();
    // Each round opens a new session, so the handle's name is taken from the running count.
    const std::string session = "h" + std::to_string(recorder->sessionsCreated);
    Calls expected = {"SetupTag(" + session + ",\"\",\"\",\"\",\"\",\"\")"};
    if (!tag) expected.push_back("BeginEncoding(" + session + ")");
    EXPECT_EQ(CallsSince(start), expected);
  }
}

// A source frame takes one and a half bytes per pixel, here 64 * 48 * 3 / 2 = 4608. Start and end
// times must both arrive at the module unchanged.
TEST_F(RealEncoding, FramesAreConvertedAndSamplesCarryBothTimes) {
  auto encoder = Configured(SourceSized(), Source(64, 48));
  ASSERT_TRUE(encoder->Open());
  const std::vector<std::uint8_t> frame(64 * 48 * 3 / 2, 128);
  const std::vector<std::uint8_t> audio(400, 0);
  const size_t start = recorder->calls.size();
  EXPECT_TRUE(encoder->EncodeVideo(frame.data(), 0.04, 0.08));
  EXPECT_TRUE(encoder->EncodeAudio(audio.data(), 400, 0.5, 0.625));
  // Closing waits for the samples still in hand, so the record is complete and no other thread is
  // writing to it when it is read on the next line.
  EXPECT_TRUE(encoder->Close());
  EXPECT_EQ(CallsSince(start), (Calls{"EncodeVideoSample(h1,frame,0.04,0.08)",
                                      "EncodeAudioSample(h1,data,400,0.5,0.625)", "EndEncoding(h1)"}));
  recorder->outputSize = 3145728;
  EXPECT_EQ(encoder->OutputSize(), 3145728);
  // The object reports bytes where the binding reports megabytes. The largest 32-bit count has to
  // come back as a positive number, not as -1.
  recorder->outputSize = 0xFFFFFFFFu;
  EXPECT_EQ(encoder->OutputSize(), 0xFFFFFFFFll);
}

// Samples are encoded on the object's own thread: a refused one fails a later call and Close,
// nothing after it reaches the module, and the file is still ended.
TEST_F(RealEncoding, ARefusedSampleFailsTheCallsAfterItAndTheClose) {
  // Taken as a whole BOOL, 0x100 would count as true. Its low byte is zero, so it must be treated
  // as a refusal just like 0.
  for (const unsigned refusal : {0u, 0x100u}) {  // only the low byte counts
    SCOPED_TRACE(refusal);
    auto encoder = Configured(SourceSized(), Source(64, 48));
    ASSERT_TRUE(encoder->Open());
    const std::vector<std::uint8_t> frame(64 * 48 * 3 / 2, 128);
    const std::vector<std::uint8_t> audio(400, 0);
    recorder->sampleResult = BOOL(refusal);
    const size_t start = recorder->calls.size();
    // Returns true although the module will refuse the sample, because its answer is not yet known
    // when the call returns.
    EXPECT_TRUE(encoder->EncodeVideo(frame.data(), 0.04, 0.08));
    bool refusedLater = false;
    // How soon the refusal shows depends on the other thread, so audio is offered until a call
    // fails, up to 100 times with the times moving on by 0.125 seconds.
    for (int i = 0; i < 100 && !refusedLater; ++i)
      refusedLater = !encoder->EncodeAudio(audio.data(), 400, 0.5 + i * 0.125, 0.625 + i * 0.125);
    EXPECT_TRUE(refusedLater);
    EXPECT_FALSE(encoder->Close());
    const Calls calls = CallsSince(start);
    // Just two calls are left: the refused video sample and the end of the file. The audio samples
    // that were accepted before the refusal became known must have been dropped.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "EncodeVideoSample(h" + std::to_string(recorder->sessionsCreated) + ",frame,0.04,0.08)");
    EXPECT_EQ(calls[1], "EndEncoding(h" + std::to_string(recorder->sessionsCreated) + ")");
    recorder->sampleResult = TRUE;
  }
}

// With no binding, the methods answer false or zero, and Close returns true because there is
// nothing to end. With a binding but no session, Configure stops right after the failed creation.
TEST_F(RealEncoding, WithoutTheModuleOrASessionTheObjectNeverOpens) {
  {
    TRealEncoderObject unbound(Source(), nullptr);
    EXPECT_FALSE(unbound.Configure(SourceSized()));
    EXPECT_FALSE(unbound.Open());
    const std::vector<std::uint8_t> frame(646 * 483 * 3 / 2);
    EXPECT_FALSE(unbound.EncodeVideo(frame.data(), 0, 0.04));
    EXPECT_FALSE(unbound.EncodeAudio(frame.data(), 400, 0, 0.1));
    EXPECT_EQ(unbound.OutputSize(), 0);
    EXPECT_TRUE(unbound.Close());
  }
  recorder->createHandles = false;
  auto encoder = Configured(SourceSized());
  EXPECT_FALSE(encoder->Open());
  encoder.reset();
  EXPECT_EQ(recorder->calls, Calls{"CreateEncoderHandle()=null"});
}

// Cropping leaves 10 - 7 = 3 pixels, which round down to a width of 0. The check comes after the
// session is created but before the input is declared, so the creation is the one call on record.
TEST_F(RealEncoding, AnOutputSmallerThanFourPixelsIsRefusedWithAFreshSession) {
  TEncoderRequest tiny = Source(10, 10);
  tiny.CropLeft = 7;
  auto encoder = Configured(SourceSized(), tiny);
  EXPECT_FALSE(encoder->Open());
  EXPECT_EQ(recorder->calls, Calls{"CreateEncoderHandle()=h1"});
}

}  // namespace
