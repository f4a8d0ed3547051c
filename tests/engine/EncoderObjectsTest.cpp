// The six codec-engine encoder objects against a recording session: the configuration calls in
// their order per format, sizes, rate options, extra options, open, encode and close.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "FakeCodecEngine.h"
#include "engine/CodecEngineEncoders.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/WmvRealProfiles.h"

namespace {

using enginetest::FakeCodecEngine;
using Calls = std::vector<std::string>;

// The request the tests start from: a 320x240 source at 25 frames per second with 44100 Hz stereo
// sound. The expected calls show which values pass through: the source size and format 5 appear in
// SetVideoParams, and 44100 and 2 are the last two numbers of SetAudioParams. The source's 25
// appears in none of them, since the frame rate expected there comes from the profile.
TEncoderRequest Source(int width = 320, int height = 240) {
  TEncoderRequest setup;
  setup.OutputFile = "/out/clip.out";
  setup.SourceWidth = width;
  setup.SourceHeight = height;
  setup.SourceFormat = 5;
  setup.SourceFrameRate = 25;
  setup.SourceSampleRate = 44100;
  setup.SourceChannels = 2;
  return setup;
}

std::unique_ptr<TEncoderObject> Create(TVideoProfile& profile, const TEncoderRequest& s) {
  return profile.CreateEncoderObject(s);
}

// Builds the recorded text of one SetVideoParams call, so a case spells out only what differs. The
// default source size must match the defaults of Source(). Bitrate and frame rate come as one
// ready string, so the rate stands exactly as recorded, such as 23.97 or 15. In the crop text, top
// and bottom are the third and fourth numbers.
std::string VideoParams(int width, int height, const std::string& bitrateAndRate, int sourceWidth = 320,
                        int sourceHeight = 240, const std::string& crop = "0,0,0,0") {
  return "SetVideoParams(" + std::to_string(width) + "," + std::to_string(height) + "," + bitrateAndRate + "," +
         std::to_string(sourceWidth) + "," + std::to_string(sourceHeight) + ",5," + crop + ",0,0,0,0)";
}

struct FormatCase {
  const char* name;
  // A factory instead of a profile, because the case list is copied into the test suite and a
  // unique_ptr cannot be copied.
  std::function<std::unique_ptr<TVideoProfile>()> profile;
  // Goes into the request's FixAspect. When true, the expected list has one more call,
  // SetOption(fix_aspect_ratio=1); when false, it has none.
  bool fixAspect;
  // The calls made by creating the encoder alone; what Open adds is appended in the test.
  Calls expected;
};

// Test parameters print as their case name.
void PrintTo(const FormatCase& each, std::ostream* out) { *out << each.name; }

// Each list is compared whole, so a missing, additional or moved call fails its case. The order
// differs by format: MPEG names the video codec before SetVideoParams and has no bitexact option,
// while the others name it afterwards. The AVI, MPEG and MP4 cases set the maximum, minimum and
// buffer size all to the video bitrate. 3GP sets a tolerance of half the bitrate instead, 60000
// for 120000.
std::vector<FormatCase> FormatCases() {
  return {
      {"avi_default", [] { return std::make_unique<TAVIProfile>("a", ""); }, false,
       {"SetFormat(avi)", "SetOption(bitexact=1)", VideoParams(320, 240, "768000,23.97"), "SetVideoCodec(mpeg4)",
        "SetOption(video_rc_max_rate=768000)", "SetOption(video_rc_min_rate=768000)",
        "SetOption(video_rc_buffer_size=768000)", "SetAudioCodec(mp3)", "SetAudioParams(44100,2,96000,44100,2)"}},
      {"avi_divx_fixed_aspect",
       [] {
         auto profile = std::make_unique<TAVIProfile>("a", "");
         // Codec 1 takes two calls: the xvid codec and then the DIVX tag.
         profile->AVIVideoCodec = 1;
         profile->AVIAudioCodec = 8;
         return profile;
       },
       true,
       {"SetFormat(avi)", "SetOption(bitexact=1)", "SetOption(fix_aspect_ratio=1)", VideoParams(320, 240, "768000,23.97"),
        "SetVideoCodec(xvid)", "SetOption(vcodecTag=DIVX)", "SetOption(video_rc_max_rate=768000)",
        "SetOption(video_rc_min_rate=768000)", "SetOption(video_rc_buffer_size=768000)", "SetAudioCodec(aac)",
        "SetAudioParams(44100,2,96000,44100,2)"}},
      {"mpeg_default_is_mpeg2",
       [] { return std::make_unique<TMPEGProfile>("m", ""); }, true,
       {"SetFormat(dvd)", "SetVideoCodec(mpeg2video)", "SetOption(fix_aspect_ratio=1)",
        VideoParams(320, 240, "1150000,23.97"), "SetOption(video_rc_max_rate=1150000)",
        "SetOption(video_rc_min_rate=1150000)", "SetOption(video_rc_buffer_size=1150000)", "SetAudioCodec(mp2)",
        "SetAudioParams(48000,2,224000,44100,2)"}},
      {"mpeg1_ac3",
       [] {
         auto profile = std::make_unique<TMPEGProfile>("m", "");
         // Version 0 changes the container as well as the codec: mpeg with mpeg1video, where the
         // default gives dvd with mpeg2video.
         profile->MPEGVersion = 0;
         profile->MPEGAudioType = 1;
         return profile;
       },
       false,
       {"SetFormat(mpeg)", "SetVideoCodec(mpeg1video)", VideoParams(320, 240, "1150000,23.97"),
        "SetOption(video_rc_max_rate=1150000)", "SetOption(video_rc_min_rate=1150000)",
        "SetOption(video_rc_buffer_size=1150000)", "SetAudioCodec(ac3)", "SetAudioParams(48000,2,224000,44100,2)"}},
      {"3gp_default",
       [] { return std::make_unique<T3GPProfile>("t", ""); }, true,
       {"SetFormat(3gp)", "SetOption(bitexact=1)", "SetOption(fix_aspect_ratio=1)", VideoParams(176, 144, "120000,15"),
        "SetVideoCodec(mpeg4)", "SetOption(video_bit_rate_tolerance=60000)", "SetAudioCodec(aac)",
        "SetAudioParams(16000,1,48000,44100,2)"}},
      {"3g2_h263_amr_nb",
       [] {
         auto profile = std::make_unique<T3GPProfile>("t", "");
         profile->Format3GP = 1;
         profile->VideoCodec = 0;
         profile->AudioCodec = 0;
         return profile;
       },
       false,
       {"SetFormat(3g2)", "SetOption(bitexact=1)", VideoParams(176, 144, "120000,15"), "SetVideoCodec(h263)",
        "SetOption(video_bit_rate_tolerance=60000)", "SetAudioCodec(amr_nb)", "SetAudioParams(16000,1,48000,44100,2)"}},
      {"mp4_default",
       [] { return std::make_unique<TMP4Profile>("p", ""); }, false,
       {"SetFormat(mp4)", "SetOption(bitexact=1)", VideoParams(320, 240, "768000,23.97"), "SetVideoCodec(mpeg4)",
        "SetOption(video_rc_max_rate=768000)", "SetOption(video_rc_min_rate=768000)",
        "SetOption(video_rc_buffer_size=768000)", "SetAudioCodec(aac)", "SetAudioParams(48000,2,96000,44100,2)"}},
      {"mov_default_with_vbr_set",
       [] {
         auto profile = std::make_unique<TMOVProfile>("v", "");
         profile->UseVBR = true;  // the MOV writer has no rate options either way
         return profile;
       },
       true,
       {"SetFormat(mov)", "SetOption(bitexact=1)", "SetOption(fix_aspect_ratio=1)", VideoParams(320, 240, "768000,23.97"),
        "SetVideoCodec(mpeg4)", "SetAudioCodec(aac)", "SetAudioParams(48000,2,96000,44100,2)"}},
      {"flv_default",
       [] { return std::make_unique<TFLVProfile>("f", ""); }, false,
       {"SetFormat(flv)", "SetOption(bitexact=1)", VideoParams(320, 240, "768000,24"), "SetVideoCodec(flv)",
        "SetAudioCodec(mp3)", "SetAudioParams(44100,2,96000,44100,2)"}},
  };
}

class EncoderConfiguration : public ::testing::TestWithParam<FormatCase> {
 protected:
  // As a fixture member the engine outlives the encoder, which is local to the test body, so calls
  // made while the encoder is destroyed are still recorded.
  FakeCodecEngine engine;
};

TEST_P(EncoderConfiguration, CallsTheSessionInTheFormatsOrder) {
  const FormatCase& format = GetParam();
  auto profile = format.profile();
  TEncoderRequest setup = Source();
  setup.FixAspect = format.fixAspect;
  auto encoder = Create(*profile, setup);
  ASSERT_NE(encoder, nullptr);
  // Checked before Open, which shows that creating the object already configures the session.
  EXPECT_EQ(engine.configurationCalls(), format.expected);
  // A new object opens with five empty tags.
  ASSERT_TRUE(encoder->Open());
  // Extends the same list instead of starting a new one: Open may only add calls, never repeat the
  // configuration. The tags go in this order and BeginEncode follows the last of them.
  Calls expected = format.expected;
  for (const char* tag : {"str_title", "str_author", "str_copyright", "str_comment", "rec_timestamp"})
    expected.push_back(std::string("SetOption(") + tag + "=)");
  expected.push_back("BeginEncode()");
  EXPECT_EQ(engine.configurationCalls(), expected);
}

// The case name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Formats, EncoderConfiguration, ::testing::ValuesIn(FormatCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class EncoderObjectTest : public ::testing::Test {
 protected:
  // The SetVideoParams call of the last configuration.
  std::string VideoParamsCall() {
    // The recording covers every encoder made in the test, so a later match replaces an earlier
    // one. The result stays empty if the call was never made.
    std::string last;
    for (const std::string& call : engine.configurationCalls())
      if (call.rfind("SetVideoParams", 0) == 0) last = call;
    return last;
  }

  FakeCodecEngine engine;
};

struct SizeCase {
  int sourceWidth, sourceHeight, aviCodec;
  int width, height;
};

TEST_F(EncoderObjectTest, OutputSizeFollowsTheSourceAndTheCodecsGrid) {
  // Codec 0 rounds each side down to an even number: 175x99 gives 174x98, and 650x490 stays. Codec
  // 7 has a coarser grid and takes the same 650x490 down to 640x480.
  const SizeCase cases[] = {{641, 481, 0, 640, 480}, {641, 481, 7, 640, 480}, {650, 490, 7, 640, 480},
                            {650, 490, 0, 650, 490}, {175, 99, 0, 174, 98}};
  for (const SizeCase& size : cases) {
    TAVIProfile profile("a", "");
    // Zero means that the size is taken from the source.
    profile.Width = 0;
    profile.Height = 0;
    profile.AVIVideoCodec = std::uint8_t(size.aviCodec);
    auto encoder = Create(profile, Source(size.sourceWidth, size.sourceHeight));
    const std::string asked = "SetVideoParams(" + std::to_string(size.width) + "," + std::to_string(size.height) + ",";
    EXPECT_EQ(VideoParamsCall().rfind(asked, 0), 0u)
        << size.sourceWidth << "x" << size.sourceHeight << " codec " << size.aviCodec << ": " << VideoParamsCall();
  }
}

TEST_F(EncoderObjectTest, OddSizesStayFor3gpAndCropIsTakenOff) {
  T3GPProfile profile("t", "");
  // Only the width is given up to the source. The height keeps the profile's own 144, so the crop
  // of 13 lines does not change it, and the odd width 177 is kept.
  profile.Width = 0;
  TEncoderRequest setup = Source(177, 144);
  setup.CropTop = 10;
  setup.CropBottom = 3;
  auto encoder = Create(profile, setup);
  EXPECT_EQ(VideoParamsCall(), VideoParams(177, 144, "120000,15", 177, 144, "0,0,10,3"));
  TMP4Profile mp4("p", "");
  mp4.Width = 0;
  mp4.Height = 0;
  auto cropped = Create(mp4, setup);
  // Both sides follow the source here: 144 - 10 - 3 = 131 is rounded down to 130, and 177 to 176.
  // The source size in the call is still the uncropped 177x144.
  EXPECT_EQ(VideoParamsCall(), VideoParams(176, 130, "768000,23.97", 177, 144, "0,0,10,3"));
}

TEST_F(EncoderObjectTest, VbrSetsTheBoundsFromTheVbrRates) {
  TAVIProfile profile("a", "");
  profile.UseVBR = true;
  profile.VideoVBRMaxBitrate = 2000000;
  profile.VideoVBRMinBitrate = 500000;
  auto encoder = Create(profile, Source());
  const Calls calls = engine.configurationCalls();
  // Skips the container, bitexact, SetVideoParams and codec calls, which are entries 0 to 3, and
  // takes entries 4 to 6. A call added before them in the AVI order shifts this window.
  const Calls bounds(calls.begin() + 4, calls.begin() + 7);
  EXPECT_EQ(bounds, (Calls{"SetOption(video_rc_max_rate=2000000)", "SetOption(video_rc_min_rate=500000)",
                           "SetOption(video_rc_buffer_size=2000000)"}));
}

TEST_F(EncoderObjectTest, ExtraOptionsComeLastAndOnlyAnExactFReplacesTheContainer) {
  TMP4Profile profile("p", "");
  // The exact key "f" turns into a second SetFormat call, while "F" below is passed on as an
  // ordinary option. The profile's own SetFormat(mp4) is still made first.
  profile.SetAdditionalParam("f", "matroska");
  profile.SetAdditionalParam("F", "x");
  profile.SetAdditionalParam("frame_aspect_ratio", "16:9");
  auto encoder = Create(profile, Source());
  const Calls calls = engine.configurationCalls();
  // Guards the step back by three from the end, which would be invalid on a shorter list.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(Calls(calls.end() - 3, calls.end()),
            (Calls{"SetFormat(matroska)", "SetOption(F=x)", "SetOption(frame_aspect_ratio=16:9)"}));
  EXPECT_EQ(calls.front(), "SetFormat(mp4)");
}

TEST_F(EncoderObjectTest, NoAudioSkipsTheAudioCallsAndTheAudioBlocks) {
  TFLVProfile profile("f", "");
  TEncoderRequest setup = Source();
  setup.NoAudio = true;
  auto encoder = Create(profile, setup);
  EXPECT_EQ(engine.configurationCalls(),
            (Calls{"SetFormat(flv)", "SetOption(bitexact=1)", VideoParams(320, 240, "768000,24"), "SetVideoCodec(flv)"}));
  ASSERT_TRUE(encoder->Open());
  std::uint8_t block[16] = {};
  // The block is dropped but the answer is true, so a caller that keeps sending sound does not
  // take it for a failure. The count below shows that nothing reached the session.
  EXPECT_TRUE(encoder->EncodeAudio(block, sizeof block, 0, 0.1));
  EXPECT_EQ(engine.encodedAudio(), 0);
}

TEST_F(EncoderObjectTest, ACropLargerThanTheSourceFailsCleanly) {
  TAVIProfile profile("a", "");
  profile.Width = 0;
  TEncoderRequest setup = Source(100, 80);
  // 60 + 60 is more than the width of 100, so no picture is left. The object is still created, but
  // it holds no session and Open reports the failure.
  setup.CropLeft = 60;
  setup.CropRight = 60;
  auto encoder = Create(profile, setup);
  // HasSession belongs to the derived class, so the general encoder pointer has to be cast first.
  auto* codecEngineEncoder = dynamic_cast<TCodecEngineEncoderObject*>(encoder.get());
  ASSERT_NE(codecEngineEncoder, nullptr);
  EXPECT_FALSE(codecEngineEncoder->HasSession());
  EXPECT_EQ(engine.liveSessions(), 0);
  EXPECT_FALSE(encoder->Open());
  EXPECT_EQ(VideoParamsCall(), "");  // never asked for
}

struct RefusalCase {
  const char* name;
  // Compared as the beginning of a recorded call, so "SetVideoParams" does without its arguments.
  const char* refused;
  bool reachesOpen;      // the configuration passes, Open meets the refusal
  bool endsAfterRefusal; // Open ends the session before releasing it
};

// Test parameters print as their case name.
void PrintTo(const RefusalCase& each, std::ostream* out) { *out << each.name; }

// The base fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class EncoderRefusal : public EncoderObjectTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(EncoderRefusal, ReleasesTheSessionAndOpenFails) {
  const RefusalCase& refusal = GetParam();
  // Must be set before Create, since most of the refused calls are made while the object is being
  // created.
  engine.failingCalls = {refusal.refused};
  TAVIProfile profile("a", "");
  // Gives the extra_option case a call to refuse; in the other cases it is just one more option.
  profile.SetAdditionalParam("unknown_option", "1");
  auto encoder = Create(profile, Source());
  EXPECT_EQ(engine.liveSessions(), refusal.reachesOpen ? 1 : 0);
  EXPECT_FALSE(encoder->Open());
  EXPECT_EQ(engine.liveSessions(), 0);
  const Calls calls = engine.configurationCalls();
  // A refused call is recorded too, so it is normally the last entry. Only a refused BeginEncode
  // is followed by another call, EndEncode.
  EXPECT_EQ(calls.back().rfind(refusal.endsAfterRefusal ? "EndEncode()" : refusal.refused, 0), 0u) << calls.back();
  // Nothing after the refusal reached the session.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "BeginEncode()"), refusal.endsAfterRefusal ? 1 : 0);
}

// The refused tag is the third of five, so that case also shows that the remaining tags are not
// sent.
INSTANTIATE_TEST_SUITE_P(Calls, EncoderRefusal,
                         ::testing::Values(RefusalCase{"container", "SetFormat(avi)", false, false},
                                           RefusalCase{"video_params", "SetVideoParams", false, false},
                                           RefusalCase{"audio_codec", "SetAudioCodec(mp3)", false, false},
                                           RefusalCase{"extra_option", "SetOption(unknown_option=1)", false, false},
                                           RefusalCase{"tag", "SetOption(str_copyright=)", true, false},
                                           RefusalCase{"begin", "BeginEncode()", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EncoderObjectTest, CloseReturnsTheFinishingResultOnceAndTrueAfter) {
  TMOVProfile profile("v", "");
  auto encoder = Create(profile, Source());
  ASSERT_TRUE(encoder->Open());
  // Set after Open, so only the finishing call fails. The first Close returns that failure and
  // releases the session; the second has nothing left to finish and returns true without another
  // EndEncode.
  engine.failingCalls = {"EndEncode()"};
  EXPECT_FALSE(encoder->Close());
  EXPECT_TRUE(encoder->Close());
  const Calls calls = engine.configurationCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "EndEncode()"), 1);
  EXPECT_EQ(engine.liveSessions(), 0);
  EXPECT_EQ(encoder->OutputSize(), 0);
}

TEST_F(EncoderObjectTest, DestroyingAnOpenObjectFinishesTheFile) {
  TFLVProfile profile("f", "");
  auto encoder = Create(profile, Source());
  ASSERT_TRUE(encoder->Open());
  EXPECT_EQ(encoder->OutputSize(), 1234);
  // No Close before this: the destructor itself has to end the encoding and release the session.
  encoder.reset();
  EXPECT_EQ(engine.configurationCalls().back(), "EndEncode()");
  EXPECT_EQ(engine.liveSessions(), 0);
}

TEST_F(EncoderObjectTest, EncodeCallsPassTheStartTimeAndTheSessionsResult) {
  TAVIProfile profile("a", "");
  auto encoder = Create(profile, Source());
  ASSERT_TRUE(encoder->Open());
  // The first byte identifies the frame in the recording, which shows 7 for the video call. The
  // audio call shows its size, 4, and both show the start time but not the end time.
  std::uint8_t frame[4] = {7};
  EXPECT_TRUE(encoder->EncodeVideo(frame, 1.5, 1.54));
  EXPECT_TRUE(encoder->EncodeAudio(frame, 4, 1.25, 1.3));
  engine.failingCalls = {"EncodeVideo", "EncodeAudio"};
  EXPECT_FALSE(encoder->EncodeVideo(frame, 1.6, 1.64));
  EXPECT_FALSE(encoder->EncodeAudio(frame, 4, 1.3, 1.35));
  const auto calls = engine.sessionCalls();
  // The two refused calls are recorded as well, so the accepted ones are fourth and third from the
  // end.
  EXPECT_EQ(calls[calls.size() - 4].str(), "EncodeVideo(7,1.5)");
  EXPECT_EQ(calls[calls.size() - 3].str(), "EncodeAudio(4,1.25)");
}

TEST_F(EncoderObjectTest, WithoutASessionNothingOpens) {
  engine.noSessions = true;
  TAVIProfile profile("a", "");
  auto encoder = Create(profile, Source());
  // Creation still returns an object when no session can be had; the failure shows at Open. Close
  // then returns true because there is nothing to finish, while encoding returns false.
  ASSERT_NE(encoder, nullptr);
  EXPECT_FALSE(encoder->Open());
  EXPECT_TRUE(encoder->Close());
  EXPECT_FALSE(encoder->EncodeVideo("x", 0, 0));
}

}  // namespace
