// The Windows Media binding and encoder object: binding the real library, a missing one and a
// stand-in lacking an entry point; the set-up sequence, open, encode and close against a recording
// stand-in library; the lists the settings pages offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "framelayout/FrameLayout.h"
#include "EncoderStandIns.h"
#include "JobTestSupport.h"
#include "engine/EncoderLibraries.h"
#include "engine/WM9EncoderDllWarper.h"
#include "engine/WMVEncoderObject.h"
#include "engine/WmvLists.h"
#include "engine/WmvRealProfiles.h"
#include "vcl/Strings.h"
#include "win32/DynamicLibrary.h"
#include "win32/LogCapture.h"
#include "win32/Paths.h"

namespace {

using Calls = std::vector<std::string>;

using standins::StubLibrary;
using standins::StubPath;

// Matches a part of a line, so callers can look for one phrase in a log message or for the name of
// a call whatever its arguments are.
bool AnyLineHas(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// --- the binding ---

TEST(WmvBinding, TheRealLibraryInitialisesAndListsTheProfileDefaults) {
  // Without an argument the real library is bound. A null result covers a failed load, a missing
  // entry point and a refused Init alike, so the message names all three.
  auto binding = CreateWM9Encoder();
  ASSERT_NE(binding, nullptr) << "libGossamel.so did not load, bind or initialise";
  EXPECT_TRUE(binding->IsLoaded());

  TStringList profiles, formats;
  // Both fill functions answer 0 when they listed something and -1 when the list stays empty.
  EXPECT_EQ(FillWMVSystemProfiles(binding.get(), profiles), 0);
  EXPECT_GT(profiles.Count(), 0);
  EXPECT_EQ(FillWMVAudioFormats(binding.get(), formats), 0);
  // IndexOf gives -1 for an absent text. The format looked for has to be offered by the real
  // library under exactly this name, and on failure the whole list is printed.
  EXPECT_GE(formats.IndexOf("64 kbps, 44 kHz, stereo CBR"), 0) << formats.Text();
  // One codec per generation, each found by the version that names it.
  for (int version = 0; version <= 2; ++version) EXPECT_EQ(FindWMVVideoCodec(*binding, version), version);
  binding->Uninit();
}

TEST(WmvBinding, TheHolderKeepsTheRealLibraryUntilFreed) {
  // Empties the holder first, so that what an earlier test left in it can't make the check after
  // CreateEncoderLibraries pass.
  FreeEncoderLibraries();
  CreateEncoderLibraries();
  ASSERT_NE(WM9Encoder(), nullptr);
  EXPECT_TRUE(WM9Encoder()->IsLoaded());
  FreeEncoderLibraries();
  EXPECT_EQ(WM9Encoder(), nullptr);
}

TEST(WmvBinding, AMissingLibraryGivesNoBindingAndNoLists) {
  platform::LogCapture log;
  // The factory answers null for a library that can't be loaded and leaves the reason in the log,
  // which is all a user would have to go by.
  EXPECT_EQ(CreateWM9Encoder("NoSuchGossamel.dll"), nullptr);
  EXPECT_TRUE(AnyLineHas(log.lines, "not available: WMV output cannot be written"));

  // Without the library every counting call answers 0, so the lists stay empty.
  WM9EncoderDllWarper unbound("NoSuchGossamel.dll");
  EXPECT_FALSE(unbound.IsLoaded());
  EXPECT_EQ(unbound.Init(), 0);
  EXPECT_EQ(unbound.BeginEncoding(), 0);
  EXPECT_EQ(unbound.GetOutputSize(), 0u);
  TStringList profiles, formats;
  // An unloaded binding and a null pointer have to give the same answer, -1 with nothing added, so
  // callers need no check of their own before filling a list.
  EXPECT_EQ(FillWMVSystemProfiles(&unbound, profiles), -1);
  EXPECT_EQ(FillWMVAudioFormats(&unbound, formats), -1);
  EXPECT_EQ(FillWMVSystemProfiles(nullptr, profiles), -1);
  EXPECT_EQ(FillWMVAudioFormats(nullptr, formats), -1);
  EXPECT_EQ(profiles.Count(), 0);
  EXPECT_EQ(formats.Count(), 0);
}

TEST(WmvBinding, ALibraryLackingOneEntryPointIsNeverInitialised) {
  StubLibrary stub("WmvStubNoTag");
  ASSERT_TRUE(stub.ok());
  platform::LogCapture log;
  EXPECT_EQ(CreateWM9Encoder(StubPath("WmvStubNoTag").c_str()), nullptr);
  EXPECT_TRUE(AnyLineHas(log.lines, "lacks WMV_SetVideoTag")) << ::testing::PrintToString(log.lines);
  EXPECT_EQ(stub.Recorded(), Calls{});

  // Builds the binding directly, past the factory that would have returned null, to look at its
  // state. One missing function switches off the whole binding: even GetAudioCodecCount, which is
  // not reported missing, answers 0 without reaching the library.
  WM9EncoderDllWarper partial(StubPath("WmvStubNoTag").c_str());
  EXPECT_FALSE(partial.IsLoaded());
  EXPECT_EQ(partial.MissingEntryPoints(), Calls{"WMV_SetVideoTag"});
  EXPECT_EQ(partial.GetAudioCodecCount(), 0);
  EXPECT_EQ(stub.Recorded(), Calls{});
}

TEST(WmvBinding, AnInitWhoseLowByteIsZeroIsUndone) {
  StubLibrary stub("WmvStub");
  ASSERT_TRUE(stub.ok());
  // 0x100 is non-zero as an int, but its low byte is 0x00, and the binding judges by that byte. A
  // test of the whole value would take this for success.
  stub.SetResult("Init", 0x100);
  EXPECT_EQ(CreateWM9Encoder(StubPath("WmvStub").c_str()), nullptr);
  // After a refused Init the factory still calls Uninit before it drops the binding, and the order
  // of the two matters here.
  EXPECT_EQ(stub.Recorded(), (Calls{"Init()", "Uninit()"}));
}

// --- the encoder object over the recording stand-in ---

class WmvEncoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stub.ok()) << "the recording stand-in did not load";
    auto binding = CreateWM9Encoder(StubPath("WmvStub").c_str());
    ASSERT_NE(binding, nullptr);
    previous = ReplaceWM9Encoder(std::move(binding));
    stub.Forget();
  }
  void TearDown() override { ReplaceWM9Encoder(std::move(previous)); }

  // A plain source whose values can be traced in the calls: with the default profile they arrive
  // as SetInputParms(1, 1, 320, 240, 25, 5, 44100, 2), where 25 is the frame rate, 5 the IYUV
  // format, and 44100 and 2 describe the sound.
  static TEncoderRequest Source(int width = 320, int height = 240) {
    TEncoderRequest setup;
    setup.OutputFile = "/out/clip.wmv";
    setup.SourceWidth = width;
    setup.SourceHeight = height;
    setup.SourceFormat = framelayout::kIYUV;
    setup.SourceFrameRate = 25;
    setup.SourceSampleRate = 44100;
    setup.SourceChannels = 2;
    return setup;
  }

  // Goes through the base class, the way a caller that doesn't know the kind of profile would.
  // Creating the object already makes the set-up calls; Open comes later.
  static std::unique_ptr<TEncoderObject> Create(TVideoProfile& profile, const TEncoderRequest& s) {
    return profile.CreateEncoderObject(s);
  }

  // The set-up calls of one profile and source; the object is gone again afterwards.
  Calls SetUpOf(TWMVProfile& profile, const TEncoderRequest& source = Source()) {
    auto encoder = Create(profile, source);
    EXPECT_NE(encoder, nullptr);
    // Copied while the object still exists, because its destruction can call the library too and
    // those calls don't belong to the set-up.
    Calls calls = stub.Recorded();
    encoder.reset();
    return calls;
  }

  // The codec index that the set-up hands to SetVideoCodec.
  std::string ChosenVideoCodec(int version) {
    // All but the version stays at the defaults. The result is the whole recorded call, such as
    // "SetVideoCodec(1)", or "none" if the set-up did not choose a codec, which matches no
    // expected text.
    TWMVProfile profile("w", "");
    profile.WMV_Version = std::uint8_t(version);
    for (const std::string& call : SetUpOf(profile))
      if (call.rfind("SetVideoCodec(", 0) == 0) return call;
    return "none";
  }

  StubLibrary stub{"WmvStub"};
  std::unique_ptr<WM9EncoderDllWarper> previous;
};

// Pins the complete order of calls, reads included. Audio codec and format are searched by name
// before they are set by index, and so is the video codec. The output rate of 23.97 comes from the
// profile, while the 25 in SetInputParms is the source's. The destination file comes last, after
// all parameters.
TEST_F(WmvEncoderTest, TheDefaultProfileSetsUpConstantBitRateInOrder) {
  TWMVProfile profile("w", "");
  EXPECT_EQ(SetUpOf(profile),
            (Calls{"SetUseSMPTEStream(0)",
                   "SetLanguage(0)",
                   "SetAudioUseUncompressed(0)",
                   "GetAudioCodecCount()",
                   "GetAudioCodecName(0)",
                   "GetAudioFormatCount(0)",
                   "GetAudioFormat(0, 0)",
                   "GetAudioFormat(0, 1)",
                   "SetAudioCodecAndFormat(0, 1)",
                   "SetAudioBufferWindow(1000)",
                   "SetVideoUseUncompressed(0)",
                   "GetVideoCodecCount()",
                   "GetVideoCodecName(0)",
                   "GetVideoCodecName(1)",
                   "SetVideoCodec(1)",
                   "SetVideoUseVBR(0)",
                   "SetVideoVBRMode(0)",
                   "SetVideoQuality(100)",
                   "SetVideoBitrate(768000)",
                   "SetVideoBufferWindow(10000)",
                   "SetVideoFPS(23.97)",
                   "SetVideoSecsKeyframe(8)",
                   "SetUseSystemProfile(0, 0)",
                   "SetVideoWidth(320)",
                   "SetVideoHeight(240)",
                   "SetInputParms(1, 1, 320, 240, 25, 5, 44100, 2)",
                   "SetupDestinationFile(\"/out/clip.wmv\")"}));
}

// One change to the default profile or source and the calls that must follow. The change is a
// plain function pointer, so the lambdas below can't capture anything and get both objects as
// arguments.
struct SetUpCase {
  const char* name;
  void (*change)(TWMVProfile& profile, TEncoderRequest& source);
  Calls expected;  // the setters from the video codec on
};

void PrintTo(const SetUpCase& each, std::ostream* out) { *out << each.name; }

class WmvSetUp : public WmvEncoderTest, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(WmvSetUp, SettersFollowTheProfile) {
  const SetUpCase& each = GetParam();
  TWMVProfile profile("w", "");
  TEncoderRequest source = Source();
  each.change(profile, source);
  Calls setters;
  auto encoder = Create(profile, source);
  // Collecting starts at SetVideoUseVBR and keeps all that follows. The audio and codec choice
  // before it has tests of its own, and leaving it out keeps the expected lists short. Setters()
  // leaves out the reads.
  for (const std::string& call : stub.Setters())
    if (!setters.empty() || call.rfind("SetVideoUseVBR(", 0) == 0) setters.push_back(call);
  EXPECT_EQ(setters, each.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, WmvSetUp,
    ::testing::Values(
        SetUpCase{"variable_bit_rate",
                  [](TWMVProfile& p, TEncoderRequest&) {
                    // Variable bit rate adds three calls between the bit rate and the buffer
                    // window: the quality of 75 and two maxima of 0. SetVideoQuality stays at 100,
                    // since the VBR quality travels in its own setter. The constant rate cases
                    // don't have these three.
                    p.UseVBR = true;
                    p.VBRVideoQuality = 75;
                    p.VideoBitrate = 500000;
                    p.FrameRate = 15;
                  },
                  {"SetVideoUseVBR(1)", "SetVideoVBRMode(1)", "SetVideoQuality(100)", "SetVideoBitrate(500000)",
                   "SetVideoVBRQuality(75)", "SetVideoVBRMaxBitrate(0)", "SetVideoVBRMaxBuffer(0)",
                   "SetVideoBufferWindow(10000)", "SetVideoFPS(15)", "SetVideoSecsKeyframe(8)",
                   "SetUseSystemProfile(0, 0)", "SetVideoWidth(320)", "SetVideoHeight(240)",
                   "SetInputParms(1, 1, 320, 240, 25, 5, 44100, 2)", "SetupDestinationFile(\"/out/clip.wmv\")"}},
        SetUpCase{"system_profile_named_with_blanks",
                  [](TWMVProfile& p, TEncoderRequest&) {
                    // The blanks around the name are trimmed before the search, so it finds
                    // "Broadband" at index 1 and gives SetUseSystemProfile(1, 1). The first
                    // argument switches the system profile on and the second is its index.
                    p.UseSystemProfile = true;
                    p.SystemProfileName = " Broadband ";
                  },
                  {"SetVideoUseVBR(0)", "SetVideoVBRMode(0)", "SetVideoQuality(100)", "SetVideoBitrate(768000)",
                   "SetVideoBufferWindow(10000)", "SetVideoFPS(23.97)", "SetVideoSecsKeyframe(8)",
                   "SetUseSystemProfile(1, 1)", "SetVideoWidth(320)", "SetVideoHeight(240)",
                   "SetInputParms(1, 1, 320, 240, 25, 5, 44100, 2)", "SetupDestinationFile(\"/out/clip.wmv\")"}},
        SetUpCase{"system_profile_not_offered",
                  [](TWMVProfile& p, TEncoderRequest&) {
                    // A name the library does not offer falls back to index 0 with the switch
                    // still on, so the set-up goes ahead with the first system profile and is not
                    // refused.
                    p.UseSystemProfile = true;
                    p.SystemProfileName = "Satellite";
                  },
                  {"SetVideoUseVBR(0)", "SetVideoVBRMode(0)", "SetVideoQuality(100)", "SetVideoBitrate(768000)",
                   "SetVideoBufferWindow(10000)", "SetVideoFPS(23.97)", "SetVideoSecsKeyframe(8)",
                   "SetUseSystemProfile(1, 0)", "SetVideoWidth(320)", "SetVideoHeight(240)",
                   "SetInputParms(1, 1, 320, 240, 25, 5, 44100, 2)", "SetupDestinationFile(\"/out/clip.wmv\")"}},
        SetUpCase{"odd_source_at_its_own_size_without_audio",
                  [](TWMVProfile& p, TEncoderRequest& s) {
                    // Size 0 takes the source's 641 x 481, cut to an even 640 x 480 for both the
                    // output and the input parameters. NoAudio turns the second argument of
                    // SetInputParms to 0, though the sample rate and channels are still passed.
                    // The source's 29.97 shows there and leaves SetVideoFPS alone.
                    p.Width = 0;
                    p.Height = 0;
                    s.SourceWidth = 641;
                    s.SourceHeight = 481;
                    s.SourceFrameRate = 29.97;
                    s.NoAudio = true;
                  },
                  {"SetVideoUseVBR(0)", "SetVideoVBRMode(0)", "SetVideoQuality(100)", "SetVideoBitrate(768000)",
                   "SetVideoBufferWindow(10000)", "SetVideoFPS(23.97)", "SetVideoSecsKeyframe(8)",
                   "SetUseSystemProfile(0, 0)", "SetVideoWidth(640)", "SetVideoHeight(480)",
                   "SetInputParms(1, 0, 640, 480, 29.97, 5, 44100, 2)", "SetupDestinationFile(\"/out/clip.wmv\")"}},
        SetUpCase{"cropped_source",
                  [](TWMVProfile& p, TEncoderRequest& s) {
                    // The crop is taken off first and the rest made even: 320 - 11 = 309 gives
                    // 308, and 240 - 5 - 4 = 231 gives 230. Rounding the source before cropping
                    // would leave the odd 309 x 231.
                    p.Width = 0;
                    p.Height = 0;
                    s.CropLeft = 11;
                    s.CropTop = 5;
                    s.CropBottom = 4;
                  },
                  {"SetVideoUseVBR(0)", "SetVideoVBRMode(0)", "SetVideoQuality(100)", "SetVideoBitrate(768000)",
                   "SetVideoBufferWindow(10000)", "SetVideoFPS(23.97)", "SetVideoSecsKeyframe(8)",
                   "SetUseSystemProfile(0, 0)", "SetVideoWidth(308)", "SetVideoHeight(230)",
                   "SetInputParms(1, 1, 308, 230, 25, 5, 44100, 2)", "SetupDestinationFile(\"/out/clip.wmv\")"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WmvEncoderTest, TheSystemProfilesAreReadOnlyWhenOneIsUsed) {
  TWMVProfile plain("w", "");
  EXPECT_FALSE(AnyLineHas(SetUpOf(plain), "GetUseSystemProfile"));
  // Clears the calls of the first set-up; the recording goes on across encoder objects and would
  // otherwise contain both.
  stub.Forget();
  TWMVProfile system("w", "");
  system.UseSystemProfile = true;
  system.SystemProfileName = "Broadband";
  const Calls calls = SetUpOf(system);
  const auto first = std::find(calls.begin(), calls.end(), "GetUseSystemProfileCount()");
  ASSERT_NE(first, calls.end());
  // Count, names and choice have to follow each other directly. The names are read up to the match
  // at index 1 and the index found goes straight into SetUseSystemProfile.
  EXPECT_EQ(Calls(first, first + 4), (Calls{"GetUseSystemProfileCount()", "GetUseSystemProfileName(0)",
                                            "GetUseSystemProfileName(1)", "SetUseSystemProfile(1, 1)"}));
}

struct CodecChoice {
  const char* name;
  Calls videoCodecs;
  int version;
  const char* expected;
};

void PrintTo(const CodecChoice& each, std::ostream* out) { *out << each.name; }

class WmvVideoCodecChoice : public WmvEncoderTest, public ::testing::WithParamInterface<CodecChoice> {};

TEST_P(WmvVideoCodecChoice, AVersionTakesItsGenerationOrALaterOne) {
  // The list is replaced after the binding was made, so this relies on the set-up reading the
  // codec names anew for each encoder.
  stub.SetList("video", GetParam().videoCodecs);
  EXPECT_EQ(ChosenVideoCodec(GetParam().version), GetParam().expected);
}

// Position and version value agree in this list, so versions 0, 1 and 2 choose index 0, 1 and 2.
// The other cases use lists where they don't.
const Calls kThreeGenerations = {"Windows Media Video 7", "Windows Media Video 8", "Windows Media Video 9"};

// The search goes from the wanted generation upwards. Version 7 accepts Video 9 at index 1, but
// version 9 passes over Video 8 and falls back to index 0, even though that is "Screen Video". "
// Windows Media Video V8.3 " counts as version 8 despite its blanks, V and minor number. An empty
// list still gives a call with index 0.
INSTANTIATE_TEST_SUITE_P(
    Versions, WmvVideoCodecChoice,
    ::testing::Values(
        CodecChoice{"version7", kThreeGenerations, 0, "SetVideoCodec(0)"},
        CodecChoice{"version8", kThreeGenerations, 1, "SetVideoCodec(1)"},
        CodecChoice{"version9", kThreeGenerations, 2, "SetVideoCodec(2)"},
        CodecChoice{"unknown_version_takes_the_first", kThreeGenerations, 3, "SetVideoCodec(0)"},
        CodecChoice{"version7_gets_a_later_generation", {"Screen Video", "Windows Media Video 9"}, 0,
                    "SetVideoCodec(1)"},
        CodecChoice{"version9_never_gets_an_earlier_one", {"Screen Video", "Windows Media Video 8"}, 2,
                    "SetVideoCodec(0)"},
        CodecChoice{"minor_versions_and_blanks", {"Windows Media Video 7.1", "  Windows Media Video V8.3 "}, 1,
                    "SetVideoCodec(1)"},
        CodecChoice{"no_codec_listed", {}, 1, "SetVideoCodec(0)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Index 2 is chosen although the first entry differs from a Windows Media Audio name just by its
// leading blank. Format texts are compared without their outer blanks, so "64 kbps, 44 kHz, stereo
// CBR  " at index 1 matches the default profile's format.
TEST_F(WmvEncoderTest, AudioCodecByExactVersionNameAndFormatByTrimmedText) {
  stub.SetList("audio", {" Windows Media Audio 9", "Windows Media Voice", "Windows Media Audio 10.2"});
  stub.SetList("formats", {"48 kbps, 44 kHz, stereo CBR", "64 kbps, 44 kHz, stereo CBR  "});
  TWMVProfile profile("w", "");
  EXPECT_TRUE(AnyLineHas(SetUpOf(profile), "SetAudioCodecAndFormat(2, 1)"));

  // Neither the codec nor the format is found now, and both fall back to index 0 with no failure.
  stub.Forget();
  stub.SetList("audio", {"Other Audio"});
  profile.AudioFormatName = "no such format";
  EXPECT_TRUE(AnyLineHas(SetUpOf(profile), "SetAudioCodecAndFormat(0, 0)"));
}

TEST_F(WmvEncoderTest, OpenTagsThenBeginsAndEndingHappensOnCloseAndAgainOnDestruction) {
  TWMVProfile profile("w", "");
  TEncoderRequest tagged = Source(64, 48);
  // The year is given to show that it is dropped: the last argument of SetVideoTag is expected
  // empty.
  tagged.Tags = {"Title", "Author", "Copyright", "Comment", "2026"};  // a Windows Media file carries no year
  auto encoder = Create(profile, tagged);
  // Discards the set-up calls, so the list below begins with what Open does.
  stub.Forget();
  ASSERT_TRUE(encoder->Open());
  const std::vector<std::uint8_t> frame(framelayout::FrameBytes(framelayout::kIYUV, 64, 48), 128);
  const std::vector<std::uint8_t> audio(4096, 0);
  // The second time, the end of the sample, does not reach the library. The recorded calls carry
  // the start times 0.04 and 0.5 alone.
  EXPECT_TRUE(encoder->EncodeVideo(frame.data(), 0.04, 0.08));
  EXPECT_TRUE(encoder->EncodeAudio(audio.data(), 4096, 0.5, 0.55));
  EXPECT_TRUE(encoder->Close());
  // Destruction after a Close calls EndEncoding again, which gives the second entry at the end of
  // the list. The library has to put up with the repeated call.
  encoder.reset();
  EXPECT_EQ(stub.Recorded(),
            (Calls{"SetVideoTag(\"Title\", \"Author\", \"Copyright\", \"Comment\", \"\")", "BeginEncoding()",
                   "EncodeVideoSample(frame, 0.04)", "EncodeAudioSample(data, 4096, 0.5)", "EndEncoding()",
                   "EndEncoding()"}));
}

TEST_F(WmvEncoderTest, ResultsCountByTheirLowByte) {
  TWMVProfile profile("w", "");
  auto encoder = Create(profile, Source(64, 48));
  // 0x100 has a low byte of 0 and counts as a refusal, 0x101 has a low byte of 1 and counts as
  // success. The same object can be opened again after the refusal.
  stub.SetResult("BeginEncoding", 0x100);
  EXPECT_FALSE(encoder->Open());
  stub.SetResult("BeginEncoding", 0x101);
  EXPECT_TRUE(encoder->Open());
  const std::vector<std::uint8_t> frame(framelayout::FrameBytes(framelayout::kIYUV, 64, 48), 128);
  stub.SetResult("EndEncoding", 0);
  EXPECT_FALSE(encoder->Close());
  // Samples are encoded on the object's own thread: a refused one fails a later call and Close,
  // and nothing after it reaches the library.
  for (const char* refused : {"EncodeVideoSample", "EncodeAudioSample"}) {
    SCOPED_TRACE(refused);
    // This also takes back the EndEncoding result of 0 set above, without which the Close of this
    // round would fail for the wrong reason. The second Forget drops the calls that Open makes, so
    // that exactly two are left to compare.
    stub.Forget();  // the default results again
    ASSERT_TRUE(encoder->Open());
    stub.Forget();
    stub.SetResult(refused, 0x200);
    // The first call still answers true, as the sample is merely handed over and the refusal has
    // not come back yet. The audio case borrows 16 bytes of the picture as its data.
    EXPECT_TRUE(std::string(refused) == "EncodeVideoSample" ? encoder->EncodeVideo(frame.data(), 0, 0.04)
                                                            : encoder->EncodeAudio(frame.data(), 16, 0, 0.04));
    bool refusedLater = false;
    // How soon the refusal shows depends on the other thread, so pictures are offered until one is
    // turned down. The limit of 99 keeps the test from running forever if that does not happen.
    for (int i = 1; i < 100 && !refusedLater; ++i) refusedLater = !encoder->EncodeVideo(frame.data(), i * 0.04, 0);
    EXPECT_TRUE(refusedLater);
    EXPECT_FALSE(encoder->Close());
    const Calls calls = stub.Recorded();
    // One refused sample and the ending are all the library saw, however many pictures the loop
    // had handed over in the meantime.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rfind(refused, 0), 0u) << calls[0];
    EXPECT_EQ(calls[1], "EndEncoding()");
  }
}

TEST_F(WmvEncoderTest, WithoutAudioBlocksAreDroppedBeforeTheLibrary) {
  TWMVProfile profile("w", "");
  TEncoderRequest source = Source(64, 48);
  source.NoAudio = true;
  auto encoder = Create(profile, source);
  ASSERT_TRUE(encoder->Open());
  stub.Forget();
  const std::vector<std::uint8_t> audio(4096, 0);
  // The dropped block is answered with true, so a caller that keeps sending sound does not take
  // the missing audio for an encoding error.
  EXPECT_TRUE(encoder->EncodeAudio(audio.data(), 4096, 0, 0.02));
  EXPECT_EQ(stub.Recorded(), Calls{});
}

TEST_F(WmvEncoderTest, OutputSizeIsTheLibrarysUnsignedCountWidened) {
  TWMVProfile profile("w", "");
  auto encoder = Create(profile, Source(64, 48));
  stub.SetResult("GetOutputSize", -1);
  EXPECT_EQ(encoder->OutputSize(), std::int64_t(0xFFFFFFFFu));
}

TEST_F(WmvEncoderTest, WithoutTheLibraryNothingOpensAndNothingIsCalled) {
  auto binding = ReplaceWM9Encoder(nullptr);
  TWMVProfile profile("w", "");
  platform::LogCapture log;
  auto encoder = Create(profile, Source(64, 48));
  // An encoder object is made even without the library. The failure appears at Open, and every
  // later call has to cope with the null binding as well.
  ASSERT_NE(encoder, nullptr);
  EXPECT_FALSE(encoder->Open());
  const std::vector<std::uint8_t> frame(framelayout::FrameBytes(framelayout::kIYUV, 64, 48), 128);
  EXPECT_FALSE(encoder->EncodeVideo(frame.data(), 0, 0.04));
  EXPECT_FALSE(encoder->EncodeAudio(frame.data(), 16, 0, 0.04));
  EXPECT_EQ(encoder->OutputSize(), 0);
  EXPECT_FALSE(encoder->Close());
  // Destroyed before the recording is read, so that the destructor is covered by the check for no
  // calls.
  encoder.reset();
  EXPECT_TRUE(AnyLineHas(log.lines, "Windows Media encoder library is not available"));
  EXPECT_EQ(stub.Recorded(), Calls{});
  ReplaceWM9Encoder(std::move(binding));
}

// The library refusing a picture in the middle of a conversion: the job ends "Failed" after
// joining the decoder and the object's threads, and leaves no file.
TEST_F(WmvEncoderTest, APictureRefusedInTheEncodingStageFailsTheJob) {
  // The job reads its source through the decoder mode map, which this fixture, unlike the one for
  // the conversion tests, does not set up.
  TDecoderModeMap::CreateGlobal();
  testsupport::DataFolderScope data;
  std::string error;
  const std::string source = testsupport::FixturePath(testsupport::MediaFixture::kAvi, &error);
  ASSERT_TRUE(error.empty()) << error;
  auto profile = std::make_unique<TWMVProfile>("w", "");
  auto job = jobtest::ReadyJob(source, std::move(profile), data / "refused.wmv");
  // Set after the job is ready and before it runs, so the set-up and Open succeed and the first
  // picture is the one refused.
  stub.SetResult("EncodeVideoSample", 0);
  job->Convert();
  EXPECT_EQ(job->State, jsFailed);
  EXPECT_FALSE(job->GetFailureReason().empty());
  EXPECT_FALSE(std::filesystem::exists(job->OutputPath));
  const Calls calls = stub.Recorded();
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& call) { return call.rfind("EncodeVideoSample", 0) == 0; }),
            1);  // nothing after the refusal reaches the library
  // The encoder is ended even though the conversion failed, and no sample comes after that.
  EXPECT_EQ(calls.back(), "EndEncoding()");
}

// --- the lists of the settings pages ---

TEST_F(WmvEncoderTest, ListsHoldTheNamesAsListedAndTheWindowsMediaAudioFormats) {
  // The names keep their blanks in the list, as " Broadband " below shows; trimming happens when a
  // chosen name is looked up. Of the two audio codecs only index 1 is a Windows Media one, so the
  // formats have to be read from codec 1.
  stub.SetList("profiles", {"Modem", " Broadband "});
  stub.SetList("audio", {"Voice", "Windows Media Audio 9.1"});
  TStringList profiles, formats;
  EXPECT_EQ(FillWMVSystemProfiles(WM9Encoder(), profiles), 0);
  EXPECT_EQ(FillWMVAudioFormats(WM9Encoder(), formats), 0);
  ASSERT_EQ(profiles.Count(), 2);
  EXPECT_EQ(profiles[0], "Modem");
  EXPECT_EQ(profiles[1], " Broadband ");
  EXPECT_EQ(formats.Count(), 3);
  EXPECT_TRUE(AnyLineHas(stub.Recorded(), "GetAudioFormatCount(1)"));

  // A loaded library with no profiles gives the same -1 as a missing one.
  stub.SetList("profiles", {});
  TStringList none;
  EXPECT_EQ(FillWMVSystemProfiles(WM9Encoder(), none), -1);
  EXPECT_EQ(none.Count(), 0);
}

// The codec searches depend on these names. For video, entry 0 is the bare name, entry 9 ends in
// ".9" and entry 18, the last, is the "V" form ending in ".9". A generation outside 7 to 9, here
// 10, gives an empty list and no error.
TEST(WmvNames, TheFixedNameListsHoldEveryVersion) {
  EXPECT_EQ(WMVAudioCodecNames().size(), 33u);
  for (const char* name : {"Windows Media Audio 10", "Windows Media Audio 9", "Windows Media Audio 8.0",
                           "Windows Media Audio 10.9", "Windows Media Audio 9.5"})
    EXPECT_NE(std::find(WMVAudioCodecNames().begin(), WMVAudioCodecNames().end(), name), WMVAudioCodecNames().end())
        << name;
  for (int generation : {7, 8, 9}) {
    const auto& names = WMVVideoCodecNames(generation);
    ASSERT_EQ(names.size(), 19u);
    const std::string number = std::to_string(generation);
    EXPECT_EQ(names.front(), "Windows Media Video " + number);
    EXPECT_EQ(names[9], "Windows Media Video " + number + ".9");
    EXPECT_EQ(names.back(), "Windows Media Video V" + number + ".9");
  }
  EXPECT_TRUE(WMVVideoCodecNames(10).empty());
}

}  // namespace
