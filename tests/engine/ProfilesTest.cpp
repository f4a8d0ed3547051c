// Profiles of the eight formats: file layout, round trips, defaults, comparison, cloning, default
// file names, safe saves and size estimates.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "engine/CodecEngineProfiles.h"
#include "engine/ProfileFormats.h"
#include "engine/WmvRealProfiles.h"
#include "testsupport/NotAFile.h"
#include "testsupport/TempDir.h"
#include "win32/AtomicFile.h"
#include "win32/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// The reference form of dynamic_cast throws std::bad_cast on a mismatch, so a table row paired
// with the wrong profile class fails its test at once and cannot write into an unrelated object.
template <class Profile>
Profile& As(TVideoProfile& profile) {
  return dynamic_cast<Profile&>(profile);
}

// One row per format: how to change every setting away from its default.
struct FormatCase {
  // The format picks the profile class through CreateProfile and the file's words through
  // FormatInfo; changeSettings must cast to that same class.
  TProfileFormat format;
  // At least one field that IsEqual compares must leave its default here, because
  // NewSaveLoadIsEqual ends by demanding that the changed profile differs from a new one.
  std::function<void(TVideoProfile&)> changeSettings;
};

// The values need not make sense as encoder settings. Rows such as MP4 use small distinct numbers
// (bitrate 5, maximum 6, minimum 4), so a compared field that was loaded from its neighbour's key
// shows up as a difference.
const FormatCase kFormatCases[] = {
    {pf3GP,
     [](TVideoProfile& p) {
       auto& g = As<T3GPProfile>(p);
       g.Format3GP = 1, g.FrameRate = 14.985, g.VideoCodec = 0, g.VideoBitrate = 80000, g.VideoBitrateTolerance = 10000;
       g.AudioCodec = 0, g.AudioFrequency = 8000, g.AudioChannels = 2, g.AudioBitrate = 12200;
     }},
    {pfAVI,
     [](TVideoProfile& p) {
       auto& a = As<TAVIProfile>(p);
       a.AVIVideoCodec = 7, a.FrameRate = 29.97, a.VideoBitrate = 2000000, a.UseVBR = true;
       a.VideoVBRMaxBitrate = 3000000, a.VideoVBRMinBitrate = 500000, a.AVIAudioCodec = 8, a.AudioFrequency = 22050;
       a.AudioChannels = 1, a.AudioBitrate = 64000;
     }},
    {pfMPEG,
     [](TVideoProfile& p) {
       auto& m = As<TMPEGProfile>(p);
       m.MPEGVersion = 0, m.FrameRate = 25.0, m.VideoBitrate = 1000000, m.UseVBR = true, m.VideoVBRMaxBitrate = 2;
       m.VideoVBRMinBitrate = 1, m.MPEGAudioType = 1, m.AudioFrequency = 32000, m.AudioChannels = 1;
       m.AudioBitrate = 192000;
     }},
    {pfMP4,
     [](TVideoProfile& p) {
       auto& m = As<TMP4Profile>(p);
       m.MP4VideoCodec = 3, m.FrameRate = 14.985, m.VideoBitrate = 5, m.UseVBR = true, m.VideoVBRMaxBitrate = 6;
       m.VideoVBRMinBitrate = 4, m.AudioFrequency = 44100, m.AudioChannels = 1, m.AudioBitrate = 32000;
     }},
    {pfWMV,
     [](TVideoProfile& p) {
       auto& w = As<TWMVProfile>(p);
       w.UseSystemProfile = true, w.SystemProfileName = "Video for broadband (1.5 Mbps)", w.WMV_Version = 2;
       w.FrameRate = 29.97, w.VideoBitrate = 1, w.UseVBR = true, w.VBRVideoQuality = 75;
       w.AudioFormatName = "128 kbps, 48 kHz, stereo CBR";
     }},
    {pfReal,
     [](TVideoProfile& p) {
       auto& r = As<TRealProfile>(p);
       r.RealVersion = 2, r.FrameRate = 11.0, r.VideoBitrate = 300000, r.UseVBR = true, r.VideoVBRMaxBitrate = 450000;
       r.VideoNoiseReduction = true, r.AudioFormatName = "64 Kbps Stereo Music - RealAudio";
     }},
    {pfMOV,
     [](TVideoProfile& p) {
       auto& m = As<TMOVProfile>(p);
       m.MOVVideoCodec = 5, m.FrameRate = 12.0, m.VideoBitrate = 7, m.UseVBR = true, m.VideoVBRMaxBitrate = 8;
       m.VideoVBRMinBitrate = 9, m.AudioFrequency = 8000, m.AudioChannels = 1, m.AudioBitrate = 24000;
     }},
    {pfFLV,
     [](TVideoProfile& p) {
       auto& f = As<TFLVProfile>(p);
       f.FrameRate = 12.5, f.VideoBitrate = 400000, f.AudioFrequency = 22050, f.AudioChannels = 1, f.AudioBitrate = 80000;
     }},
};

// Runs one test body against each row of kFormatCases. The scoped data folder is a member, so it
// is in place before the body builds its paths and lasts until the body has ended.
class EveryFormat : public ::testing::TestWithParam<FormatCase> {
 protected:
  testsupport::DataFolderScope data;
};

// Google Test accepts only letters, digits and underscores in these names and wants them unique,
// so the section words in the format table have to keep to that.
INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(FormatInfo(info.param.format).section); });

// Covers the whole path from object to file to a second object. Equality is asked in both
// directions because IsEqual is a member function and could treat its two sides differently.
TEST_P(EveryFormat, NewSaveLoadIsEqual) {
  auto profile = CreateProfile(GetParam().format, "Round trip", "");
  GetParam().changeSettings(*profile);
  // The size is set here because the rows of kFormatCases leave it alone. The zero height has to
  // survive the trip as a zero.
  profile->Width = 640, profile->Height = 0;
  profile->SetAdditionalParam("g", "250");
  profile->SetAdditionalParam("flags", "+cgop");
  const std::string path = data / "rt.pf";
  // Saving to an explicit path also records that path in FileName, which the next check relies on.
  ASSERT_TRUE(profile->Save(path));
  EXPECT_EQ(profile->FileName, path);

  // The second object starts with an empty name, so the name compared below can have come only
  // from the file.
  auto loaded = CreateProfile(GetParam().format, "", path);
  ASSERT_TRUE(loaded->Load());
  EXPECT_TRUE(loaded->IsEqual(*profile));
  EXPECT_TRUE(profile->IsEqual(*loaded));
  EXPECT_EQ(loaded->ProfileName, "Round trip");
  EXPECT_EQ(loaded->ParamNames, profile->ParamNames);
  EXPECT_EQ(loaded->ParamValues, profile->ParamValues);
  // For 3GP the extension depends on the Format3GP field, so this also checks that a loaded field
  // reaches what is derived from it.
  EXPECT_EQ(loaded->DefaultExt(), profile->DefaultExt());
  // And the new object differs from one with the defaults.
  EXPECT_FALSE(CreateProfile(GetParam().format, "Round trip", "")->IsEqual(*loaded));
}

// The file holds nothing but the common section, so the format's own section is absent as a whole.
// Load must then fill in the same values that the constructor does, not leave the object as it
// was.
TEST_P(EveryFormat, MissingKeysReadAsTheConstructorsDefaults) {
  const std::string path = data / "bare.pf";
  // The VideoFormat word must match the profile's own format, or Load would refuse the file before
  // the defaults came into play.
  WriteFile(path, std::string("[ProfileCommon]\r\nProfileName=Bare\r\nVideoFormat=") +
                      FormatInfo(GetParam().format).videoFormatWord + "\r\n");
  auto loaded = CreateProfile(GetParam().format, "", path);
  GetParam().changeSettings(*loaded);  // load must put every field back
  ASSERT_TRUE(loaded->Load());
  EXPECT_TRUE(loaded->IsEqual(*CreateProfile(GetParam().format, "Bare", "")));
  EXPECT_TRUE(loaded->ParamNames.empty());
}

TEST_P(EveryFormat, CloneIsEqualAndSharesNothing) {
  auto profile = CreateProfile(GetParam().format, "Original", data / "o.pf");
  GetParam().changeSettings(*profile);
  profile->SetAdditionalParam("g", "250");
  auto clone = profile->Clone();
  // typeid gives the dynamic class when applied to an object of a polymorphic type. Applied to the
  // smart pointers it would just compare the pointer types and tell nothing about the clone.
  const auto& cloned = *clone;
  const auto& original = *profile;
  EXPECT_EQ(typeid(cloned), typeid(original));
  EXPECT_TRUE(clone->IsEqual(*profile));
  EXPECT_EQ(clone->FileName, profile->FileName);
  EXPECT_EQ(clone->DefaultExt(), profile->DefaultExt());
  // Setting a name that is already present replaces its value in place. If the clone shared its
  // parameter lists with the original, the original's first value would now read 12.
  clone->SetAdditionalParam("g", "12");
  clone->ProfileName = "Copy";
  EXPECT_EQ(profile->ParamValues[0], "250");
  EXPECT_EQ(profile->ProfileName, "Original");
}

// The names are the same on both sides, so the difference in format has to decide the result.
// IsEqual must answer false for a foreign class and not throw or compare fields that are not
// there.
TEST_P(EveryFormat, OtherFormatsAreNeverEqual) {
  auto profile = CreateProfile(GetParam().format, "Same", "");
  for (const ProfileFormatInfo& other : ProfileFormats()) {
    if (other.format == GetParam().format) continue;
    EXPECT_FALSE(profile->IsEqual(*other.create("Same", ""))) << other.section;
  }
}

// Load takes the name from the common section before it turns the file down. A caller that gets
// false back therefore holds an object whose name has changed while its format has not.
TEST_P(EveryFormat, LoadRefusesAnotherFormatButKeepsTheName) {
  const std::string path = data / "other.pf";
  // AVI files are the foreign ones for the other formats, and AVI itself gets an MPEG file, so the
  // word differs from the profile's own in each case.
  const char* otherWord = GetParam().format == pfAVI ? "MPEG" : "AVI";
  WriteFile(path, std::string("[ProfileCommon]\r\nProfileName=From file\r\nVideoFormat=") + otherWord + "\r\n");
  auto profile = CreateProfile(GetParam().format, "Before", path);
  EXPECT_FALSE(profile->Load());
  EXPECT_EQ(profile->ProfileName, "From file");
  EXPECT_EQ(profile->Format, GetParam().format);
}

// Pins the exact bytes: CRLF line ends, the order of sections and keys, flags written as 0 or 1, a
// point in the frame rate, and the extra options last. Default values are written out too, so a
// saved file does not depend on the defaults of the program that reads it.
TEST(ProfileFile, AviExampleIsWrittenLineByLine) {
  testsupport::TempDir dir;
  TAVIProfile profile("Phone", "");
  profile.SetAdditionalParam("g", "250");
  ASSERT_TRUE(profile.Save(dir / "Phone.pf"));
  EXPECT_EQ(ReadFile(dir / "Phone.pf"),
            "[ProfileCommon]\r\nProfileName=Phone\r\nVideoFormat=AVI\r\n[AVIProfile]\r\nWidth=320\r\nHeight=240\r\n"
            "AVIVideoCodec=0\r\nFrameRate=23.97\r\nVideoBitrate=768000\r\nUseVBR=0\r\nVideoVBRMaxBitrate=768000\r\n"
            "VideoVBRMinBitrate=0\r\nAVIAudioCodec=0\r\nAudioFrequency=44100\r\nAudioChannels=2\r\nAudioBitrate=96000\r\n"
            "[AdditionalParam]\r\ng=250\r\n");
}

// Shows where two formats depart from the AVI layout. MPEG puts its version before the size; WMV
// puts the system profile keys before the size and its version after it. An empty system name
// still gets its line.
TEST(ProfileFile, KeyOrderOfMpegAndWmvSections) {
  testsupport::TempDir dir;
  TMPEGProfile mpeg("M", "");
  ASSERT_TRUE(mpeg.Save(dir / "m.pf"));
  EXPECT_NE(ReadFile(dir / "m.pf").find("[MPEGProfile]\r\nMPEGVersion=1\r\nWidth=320\r\n"), std::string::npos);
  TWMVProfile wmv("W", "");
  ASSERT_TRUE(wmv.Save(dir / "w.pf"));
  EXPECT_NE(ReadFile(dir / "w.pf").find("[WMVProfile]\r\nUseSystemProfile=0\r\nSystemProfileName=\r\nWidth=320\r\n"
                                        "Height=240\r\nWMV_Version=1\r\n"),
            std::string::npos);
  // A profile without extra options gets no section for them, not an empty one.
  EXPECT_EQ(ReadFile(dir / "w.pf").find("AdditionalParam"), std::string::npos);
}

// Lower case section, key and format words must be found, and an upper case WIDTH too. The lines
// end in a bare LF here, so reading does not need the CRLF that saving writes. Width 640 differs
// from the default of 320, which shows that the key was matched.
TEST(ProfileFile, CaseOfWordsSectionsAndKeysDoesNotMatter) {
  testsupport::TempDir dir;
  WriteFile(dir / "a.pf", "[profilecommon]\nprofilename=Lower\nvideoformat=avi\n[aviprofile]\nWIDTH=640\n");
  TAVIProfile avi("", dir / "a.pf");
  ASSERT_TRUE(avi.Load());
  EXPECT_EQ(avi.ProfileName, "Lower");
  EXPECT_EQ(avi.Width, 640);
}

// A missing file replaces the name that the object had with the literal word Unknow. The spelling
// is part of the behaviour checked here, so correcting it in the loader would break this test.
TEST(ProfileFile, MissingFileLoadsNothingAndLeavesUnknow) {
  testsupport::TempDir dir;
  TFLVProfile flv("Before", dir / "none.pf");
  EXPECT_FALSE(flv.Load());
  EXPECT_EQ(flv.ProfileName, "Unknow");
}

// A folder under the file's name exists but cannot be read as a file. That has to end in a failed
// load with one line in the log, not in an exception.
TEST(ProfileFile, UnreadableFileFailsToLoad) {
  testsupport::TempDir dir;
  fs::create_directory(dir / "folder.pf");
  platform::LogCapture log;
  TFLVProfile flv("Before", dir / "folder.pf");
  EXPECT_FALSE(flv.Load());
  EXPECT_EQ(log.lines.size(), 1u);
}

// Codes are stored in eight bits without a range check: 260 is 0x104, so 4 remains. A flag is true
// for a number other than zero, here 5. Codes with no known meaning are kept as read.
TEST(ProfileFile, CodesKeepTheLowEightBitsAndOddValuesStay) {
  testsupport::TempDir dir;
  WriteFile(dir / "a.pf", "[ProfileCommon]\nVideoFormat=AVI\n[AVIProfile]\nAVIVideoCodec=260\nUseVBR=5\n");
  TAVIProfile avi("", dir / "a.pf");
  ASSERT_TRUE(avi.Load());
  EXPECT_EQ(avi.AVIVideoCodec, 4);
  EXPECT_TRUE(avi.UseVBR);
  WriteFile(dir / "m.pf", "[ProfileCommon]\nVideoFormat=MPEG\n[MPEGProfile]\nMPEGVersion=2\n");
  TMPEGProfile mpeg("", dir / "m.pf");
  ASSERT_TRUE(mpeg.Load());
  EXPECT_EQ(mpeg.MPEGVersion, 2);
  WriteFile(dir / "r.pf", "[ProfileCommon]\nVideoFormat=REAL\n[RealProfile]\nRealVersion=3\n");
  TRealProfile real("", dir / "r.pf");
  ASSERT_TRUE(real.Load());
  EXPECT_EQ(real.RealVersion, 3);
  // Saving over the file it came from must write the odd version 3 back, so that loading and
  // saving a profile does not quietly change it.
  ASSERT_TRUE(real.Save(dir / "r.pf"));
  EXPECT_NE(ReadFile(dir / "r.pf").find("RealVersion=3\r\n"), std::string::npos);
}

// A dollar sign marks a hexadecimal integer: $BB800 is 768000. Text that is no number gives the
// field's default and leaves a line in the log, and the load as a whole still succeeds.
TEST(ProfileFile, HexadecimalIntegersAndUnreadableValuesFallBack) {
  testsupport::TempDir dir;
  WriteFile(dir / "a.pf", "[ProfileCommon]\nVideoFormat=AVI\n[AVIProfile]\nVideoBitrate=$BB800\nWidth=wide\n"
                          "FrameRate=fast\n");
  platform::LogCapture log;
  TAVIProfile avi("", dir / "a.pf");
  ASSERT_TRUE(avi.Load());
  EXPECT_EQ(avi.VideoBitrate, 768000);
  EXPECT_EQ(avi.Width, 320);
  EXPECT_EQ(avi.FrameRate, 23.97);
  // The two lines belong to Width and FrameRate. Since 768000 is also the default video bitrate,
  // this count is what shows that the hexadecimal value was parsed and not replaced.
  EXPECT_EQ(log.lines.size(), 2u);
}

// Reading accepts either decimal sign, but writing must use the point whatever the global locale
// says. Otherwise a file's text would depend on the regional settings in force when it was saved.
TEST(ProfileFile, CommaFrameRatesReadAndPointFrameRatesWritten) {
  testsupport::TempDir dir;
  WriteFile(dir / "a.pf", "[ProfileCommon]\nVideoFormat=MP4\n[MP4Profile]\nFrameRate=29,97\n");
  TMP4Profile mp4("", dir / "a.pf");
  ASSERT_TRUE(mp4.Load());
  EXPECT_EQ(mp4.FrameRate, 29.97);

  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The locale object takes ownership of the new facet and deletes it with its last user, so there
  // is no delete here. Starting from the classic locale changes the decimal sign alone.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  mp4.FrameRate = 14.985;
  const bool saved = mp4.Save(dir / "b.pf");
  // The old locale comes back before the result is asserted. ASSERT_TRUE leaves the test on
  // failure, and the comma locale would then stay in force for the tests that run later in this
  // process.
  std::locale::global(previous);
  ASSERT_TRUE(saved);
  EXPECT_NE(ReadFile(dir / "b.pf").find("FrameRate=14.985\r\n"), std::string::npos);
  TMP4Profile back("", dir / "b.pf");
  ASSERT_TRUE(back.Load());
  EXPECT_TRUE(back.IsEqual(mp4));
}

// Names and values are parallel lists, paired by position. Although keys elsewhere in the file
// ignore case, g and G stay two entries here, and G must get its own 300. Looking the value up by
// name without regard to case would hand it the 250 of g.
TEST(ProfileFile, ExtraOptionsKeepFileOrderRepeatsAndTheirOwnValues) {
  testsupport::TempDir dir;
  WriteFile(dir / "a.pf", "[ProfileCommon]\nVideoFormat=AVI\n[AdditionalParam]\ng=250\nb=1\nG=300\n");
  TAVIProfile avi("", dir / "a.pf");
  ASSERT_TRUE(avi.Load());
  EXPECT_EQ(avi.ParamNames, (std::vector<std::string>{"g", "b", "G"}));
  EXPECT_EQ(avi.ParamValues, (std::vector<std::string>{"250", "1", "300"}));
  // A section header with no lines below it loads as two empty lists, the same as having no
  // section.
  WriteFile(dir / "e.pf", "[ProfileCommon]\nVideoFormat=AVI\n[AdditionalParam]\n");
  TAVIProfile empty("", dir / "e.pf");
  ASSERT_TRUE(empty.Load());
  EXPECT_TRUE(empty.ParamNames.empty());
  EXPECT_TRUE(empty.ParamValues.empty());
}

// Setting g a second time changes its value where it stands and keeps the order, while G counts as
// a new name. The result is g=12 followed by G=300.
TEST(ProfileFile, SetAdditionalParamMatchesNamesExactly) {
  TAVIProfile avi("", "");
  avi.SetAdditionalParam("g", "250");
  avi.SetAdditionalParam("G", "300");
  avi.SetAdditionalParam("g", "12");
  EXPECT_EQ(avi.ParamNames, (std::vector<std::string>{"g", "G"}));
  EXPECT_EQ(avi.ParamValues, (std::vector<std::string>{"12", "300"}));
}

// The extension is worked out from Format3GP when it is asked for, so a plain assignment to the
// field is enough and no copy can go stale. In the file the key is called 3GPFormat, unlike the
// field.
TEST(ThreeGp, ExtensionFollowsTheFormatFieldAtOnce) {
  testsupport::TempDir dir;
  T3GPProfile profile("Phone", "");
  EXPECT_EQ(profile.DefaultExt(), ".3gp");
  profile.Format3GP = 1;
  EXPECT_EQ(profile.DefaultExt(), ".3g2");
  EXPECT_EQ(profile.Clone()->DefaultExt(), ".3g2");
  WriteFile(dir / "g.pf", "[ProfileCommon]\nVideoFormat=3gpp\n[3GPProfile]\n3GPFormat=1\n");
  T3GPProfile loaded("", dir / "g.pf");
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.DefaultExt(), ".3g2");
  // The file does not mention the bitrate, so this is the 3GP default filled in by Load.
  EXPECT_EQ(loaded.VideoBitrate, 120000);
}

// The MOV comparison leaves out UseVBR and both rate bounds. The round trip test therefore cannot
// notice their loss, which is why the written text is checked here directly.
TEST(Mov, RateBoundsAreWrittenClonedButNotCompared) {
  testsupport::TempDir dir;
  TMOVProfile mov("M", "");
  ASSERT_TRUE(mov.Save(dir / "m.pf"));
  EXPECT_NE(ReadFile(dir / "m.pf").find("UseVBR=0\r\nVideoVBRMaxBitrate=768000\r\nVideoVBRMinBitrate=0\r\n"),
            std::string::npos);
  auto clone = mov.Clone();
  auto& copy = As<TMOVProfile>(*clone);
  EXPECT_EQ(copy.VideoVBRMaxBitrate, 768000);
  copy.UseVBR = true, copy.VideoVBRMaxBitrate = 1, copy.VideoVBRMinBitrate = 2;
  EXPECT_TRUE(copy.IsEqual(mov));
  // The counterpart to the check above: the plain bitrate does count, so the earlier equality was
  // not the result of comparing nothing.
  copy.VideoBitrate = 1;
  EXPECT_FALSE(copy.IsEqual(mov));
}

// When both sides use a system profile, its name stands for the settings, and differences in size,
// bitrate or audio format no longer matter. A different system name is enough to make them
// unequal.
TEST(Wmv, SystemProfilesCompareByNameAlone) {
  TWMVProfile a("Same", ""), b("Same", "");
  a.UseSystemProfile = b.UseSystemProfile = true;
  a.SystemProfileName = b.SystemProfileName = "Broadband";
  b.Width = 1, b.VideoBitrate = 2, b.AudioFormatName = "other";
  EXPECT_TRUE(a.IsEqual(b));
  b.SystemProfileName = "Dial-up";
  EXPECT_FALSE(a.IsEqual(b));
}

// With the flag off on both sides, a leftover system name must not make two profiles differ, but
// their own settings such as the quality do.
TEST(Wmv, WithoutSystemProfileTheSystemNameIsIgnored) {
  TWMVProfile a("Same", ""), b("Same", "");
  b.SystemProfileName = "Anything";
  EXPECT_TRUE(a.IsEqual(b));
  b.UseSystemProfile = true;  // only one of the two uses it: every field counts
  EXPECT_FALSE(a.IsEqual(b));
  b.UseSystemProfile = false;
  b.VBRVideoQuality = 50;
  EXPECT_FALSE(a.IsEqual(b));
}

// Both files lack the format section, so the audio format has to come from the defaults. The exact
// text matters because a RealMedia encoder finds its codec by this name.
TEST(WmvReal, AudioFormatNamesDefaultWhenMissing) {
  testsupport::TempDir dir;
  WriteFile(dir / "w.pf", "[ProfileCommon]\nVideoFormat=WMV\n");
  WriteFile(dir / "r.pf", "[ProfileCommon]\nVideoFormat=REAL\n");
  TWMVProfile wmv("", dir / "w.pf");
  TRealProfile real("", dir / "r.pf");
  ASSERT_TRUE(wmv.Load());
  ASSERT_TRUE(real.Load());
  EXPECT_EQ(wmv.AudioFormatName, "64 kbps, 44 kHz, stereo CBR");
  EXPECT_EQ(real.AudioFormatName, "44 Kbps Music - RealAudio");
}

// The estimate is video plus audio bits per second, times seconds, divided by eight. For the AVI
// defaults that is 768000 + 96000 = 864000, and 864000 * 60 / 8 = 6480000. Zero, negative and NaN
// durations give 0.
TEST(EstimateSize, BitratesTimesSecondsInBytesNeverNegative) {
  TAVIProfile avi("", "");
  EXPECT_EQ(avi.EstimateSize(60), 6480000);
  EXPECT_EQ(avi.EstimateSize(0), 0);
  EXPECT_EQ(avi.EstimateSize(-5), 0);
  EXPECT_EQ(avi.EstimateSize(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(avi.EstimateSize(0.001), 108);  // 864000 * 0.001 / 8 = 108
  avi.VideoBitrate = avi.AudioBitrate = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(avi.EstimateSize(1), 536870911);  // no 32-bit overflow: (2^32 - 2) / 8, truncated
  // About 5.4e20 bytes do not fit in 64 bits. Converting such a double to an integer is undefined
  // in C++, so the estimate has to stop at the largest value before it converts.
  EXPECT_EQ(avi.EstimateSize(1e12), std::numeric_limits<std::int64_t>::max());
  avi.VideoBitrate = -1000000;
  avi.AudioBitrate = 8000;
  // Worked out with the video taken as zero: 8000 * 10 / 8 = 10000. Adding the negative bitrate in
  // would give a negative sum and so an estimate of 0.
  EXPECT_EQ(avi.EstimateSize(10), 10000);  // a negative bitrate counts as none
  T3GPProfile phone("", "");
  // Eight seconds cancel the division by eight, so the expected byte count can be read as the
  // plain sum of the bitrates.
  EXPECT_EQ(phone.EstimateSize(8), (120000 + 48000));
  TWMVProfile wmv("", "");
  // WMV and RealMedia profiles name their audio format as text and carry no audio bitrate, so a
  // fixed allowance per second stands in for it.
  EXPECT_EQ(wmv.EstimateSize(8), 768000 + TWMVProfile::kAudioAllowance);
  TRealProfile real("", "");
  EXPECT_EQ(real.EstimateSize(8), 120000 + TRealProfile::kAudioAllowance);
}

// The first two names cover nine characters between them, and each turns into one underscore. The
// space after the colon stays, so "Clip: 1/2" becomes "Clip_ 1_2". Parentheses and spaces are left
// as they are.
TEST(DefaultFileName, ReservedCharactersBecomeUnderscores) {
  testsupport::DataFolderScope data;
  struct Case {
    const char* name;
    const char* file;
  };
  const Case cases[] = {
      {"Clip: 1/2", "Clip_ 1_2.pf"},
      {"a\\b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h.pf"},
      {"Plain name (x)", "Plain name (x).pf"},
  };
  for (const Case& c : cases) {
    TFLVProfile flv(c.name, "");
    EXPECT_EQ(flv.DefaultFileName(), data / "Profiles/" + c.file);
  }
}

// Tests of Save with an empty path, where the profile picks its own file in the profiles folder
// and afterwards has to keep track of it through FileName.
class SaveToDefaultName : public ::testing::Test {
 protected:
  testsupport::DataFolderScope data;
  // Must stay below data, since members are initialized in the order of declaration and this one
  // is built from it. The trailing slash is needed because the tests append file names directly.
  std::string profiles = data / "Profiles/";
  void SetUp() override {
    // Start from an empty profiles folder, whatever the program folder ships.
    fs::remove_all(profiles);
    fs::create_directories(profiles);
  }
  // Counts every entry of the folder and not just profiles, so a temporary file left behind by a
  // save would show up too.
  size_t FileCount() const {
    return size_t(std::distance(fs::directory_iterator(profiles), fs::directory_iterator()));
  }
};

// The first save fills in FileName, and that is how the second one knows which file to remove
// after writing the new one. Without the removal, a renamed profile would be listed under both
// names.
TEST_F(SaveToDefaultName, RenamedProfileMovesItsFile) {
  TAVIProfile avi("Old", "");
  ASSERT_TRUE(avi.Save(""));
  EXPECT_EQ(avi.FileName, profiles + "Old.pf");
  avi.ProfileName = "New";
  ASSERT_TRUE(avi.Save(""));
  EXPECT_EQ(avi.FileName, profiles + "New.pf");
  EXPECT_FALSE(fs::exists(profiles + "Old.pf"));
  EXPECT_EQ(FileCount(), 1u);
}

// What took the old file's place (a named pipe, a device link, a folder, a socket) is not the
// profile's file: a save under a new name leaves it, as the delete of the profile does.
TEST_F(SaveToDefaultName, WhatTookTheOldFilesPlaceSurvivesASaveUnderANewName) {
  // Both lists are joined so that each kind of entry goes through the same save and delete.
  std::vector<testsupport::NotAFile> entries(testsupport::NotAFiles().begin(), testsupport::NotAFiles().end());
  entries.insert(entries.end(), testsupport::OtherNotAFiles().begin(), testsupport::OtherNotAFiles().end());
  for (const testsupport::NotAFile& entry : entries) {
    SCOPED_TRACE(entry.name);
    TAVIProfile avi("Old", "");
    ASSERT_TRUE(avi.Save(""));
    const std::string old = avi.FileName;
    fs::remove(old);
    ASSERT_TRUE(entry.make(old));
    // The type is read without following links, so a link is remembered as a link and not as its
    // target. Asking again later in the same way shows whether the entry itself was touched.
    const fs::file_type made = fs::symlink_status(old).type();
    avi.ProfileName = "New";
    ASSERT_TRUE(avi.Save(""));
    EXPECT_EQ(avi.FileName, profiles + "New.pf");
    // A giant regular file in its place is the profile's file still, and goes with it.
    EXPECT_EQ(fs::symlink_status(old).type(), made == fs::file_type::regular ? fs::file_type::not_found : made);
    // FileName now points at the save under the new name, so it is set back to let the delete meet
    // the same entry.
    avi.FileName = old;
    avi.DeleteProfileFile();
    EXPECT_EQ(fs::symlink_status(old).type(), made == fs::file_type::regular ? fs::file_type::not_found : made);
    // Clears the folder so that nothing at Old.pf or New.pf can influence the saves of the next
    // entry.
    for (const auto& left : fs::directory_iterator(profiles)) fs::remove_all(left.path());
  }
}

// All three names turn into a_b. A save must notice that the file there belongs to a profile of
// another name and move on to _1, then _2.
TEST_F(SaveToDefaultName, NamesMappingToOneFileDoNotOverwriteEachOther) {
  platform::LogCapture log;
  TAVIProfile first("a/b", ""), second("a:b", ""), third("a|b", "");
  ASSERT_TRUE(first.Save(""));
  ASSERT_TRUE(second.Save(""));
  ASSERT_TRUE(third.Save(""));
  EXPECT_EQ(first.FileName, profiles + "a_b.pf");
  EXPECT_EQ(second.FileName, profiles + "a_b_1.pf");
  EXPECT_EQ(third.FileName, profiles + "a_b_2.pf");
  // Saving again keeps each profile in its own file.
  first.VideoBitrate = 1;
  ASSERT_TRUE(first.Save(""));
  ASSERT_TRUE(second.Save(""));
  EXPECT_EQ(first.FileName, profiles + "a_b.pf");
  EXPECT_EQ(second.FileName, profiles + "a_b_1.pf");
  // Reading the plain file back shows that it holds the first profile with its changed bitrate, so
  // the later save of the second one did not write over it.
  TAVIProfile reread("", profiles + "a_b.pf");
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.ProfileName, "a/b");
  EXPECT_EQ(reread.VideoBitrate, 1);
  EXPECT_EQ(FileCount(), 3u);
  // Traced: the first save of second, the save of third and the repeated save of second each log
  // one line; the two saves of first log none.
  EXPECT_EQ(log.lines.size(), 3u);  // a line for each save that could not use the plain name
}

// A save that stops halfway must look as if it had not been tried: the old file keeps its bytes,
// FileName still names it, and no new or temporary file remains.
TEST_F(SaveToDefaultName, InterruptedSaveKeepsTheOldFileAndTheObject) {
  TAVIProfile avi("Keep", "");
  ASSERT_TRUE(avi.Save(""));
  const std::string before = ReadFile(avi.FileName);
  avi.ProfileName = "Renamed";
  avi.VideoBitrate = 1;
  platform::LogCapture log;
  // A hook that returns true stops the save at the stage it is called for. It applies to the whole
  // process, so the previous one is put back right after the failed save, before the retry further
  // down.
  auto previous = platform::SetAtomicSaveHook([](platform::AtomicSaveStage, const std::string&) { return true; });
  EXPECT_FALSE(avi.Save(""));
  platform::SetAtomicSaveHook(previous);
  EXPECT_EQ(avi.FileName, profiles + "Keep.pf");
  EXPECT_EQ(ReadFile(profiles + "Keep.pf"), before);
  EXPECT_EQ(FileCount(), 1u);
  // The reason is handed out for the user, and forgotten by the next save that succeeds.
  EXPECT_EQ(avi.SaveError(), "Unable to write to " + profiles + "Renamed.pf: interrupted before the rename");
  ASSERT_TRUE(avi.Save(""));
  EXPECT_EQ(avi.SaveError(), "");
}

// The file stores one key per line, so a name with a line break could not be read back whole. The
// save has to refuse it before writing and leave a reason in SaveError.
TEST_F(SaveToDefaultName, NameThatCannotBeStoredFailsWithoutTouchingFiles) {
  TAVIProfile avi("Good", "");
  ASSERT_TRUE(avi.Save(""));
  avi.ProfileName = "two\nlines";
  platform::LogCapture log;
  EXPECT_FALSE(avi.Save(""));
  EXPECT_FALSE(avi.SaveError().empty());
  EXPECT_EQ(avi.FileName, profiles + "Good.pf");
  EXPECT_EQ(FileCount(), 1u);
}

// The fixture has already made the folder, so it is removed again to make Save create it.
TEST_F(SaveToDefaultName, MissingProfilesFolderIsCreated) {
  fs::remove_all(profiles);
  TFLVProfile flv("Fresh", "");
  ASSERT_TRUE(flv.Save(""));
  EXPECT_TRUE(fs::exists(profiles + "Fresh.pf"));
}

// FileName keeps its value after the delete, so the second call aims at a file that is gone. It
// has no result to check; the test is that it returns without throwing.
TEST_F(SaveToDefaultName, DeleteProfileFileRemovesItAndIgnoresFailure) {
  TFLVProfile flv("Gone", "");
  ASSERT_TRUE(flv.Save(""));
  flv.DeleteProfileFile();
  EXPECT_FALSE(fs::exists(flv.FileName));
  flv.DeleteProfileFile();
}

}  // namespace
