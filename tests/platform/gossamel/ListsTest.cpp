// The library as the resource holder and the settings pages see it: bound by name, initialised,
// its lists filled and holding the names that profiles store by default.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <functional>
#include <set>

#include "GossamelFixture.h"

namespace gossameltest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// "<n> kbps, <n> kHz, mono|stereo CBR" and nothing else.
bool LooksLikeAudioFormat(const std::string& text) {
  // The %n adds nothing to sscanf's count, so three conversions are returned with or without the
  // closing " CBR". Only when that literal has matched too does consumed get a value. "64 kbps, 44
  // kHz, stereo CBR" leaves it at 27, the length of the text. With "CBR" missing it stays 0, and
  // with words after it it falls short of the size.
  int kbps = 0, khz = 0, consumed = 0;
  // Seven letters and the terminator: the width in %7[a-z] must stay one below this size.
  char layout[8] = {};
  if (std::sscanf(text.c_str(), "%d kbps, %d kHz, %7[a-z] CBR%n", &kbps, &khz, layout, &consumed) != 3) return false;
  const std::string channels(layout);
  return std::size_t(consumed) == text.size() && kbps > 0 && khz > 0 && (channels == "mono" || channels == "stereo");
}

TEST(GossamelBinding, LoadsByWindowsNameWithAll47EntryPoints) {
  // Uses a library object of its own, so the test pairs Init with Uninit itself.
  Gossamel library;
  ASSERT_NE(library.module, nullptr);
  // The message after << is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(library.missing.empty()) << library.missing.front();
  // Only the low byte of the result counts: 0x100 would be taken as a failure.
  EXPECT_NE(library.Init() & 0xFF, 0);
  library.Uninit();
}

using GossamelLists = GossamelTest;

TEST_F(GossamelLists, VideoCodecsOnePerGenerationInOrder) {
  EXPECT_THAT(g.VideoCodecNames(),
              ElementsAre("Windows Media Video 7", "Windows Media Video 8", "Windows Media Video 9"));
  for (int codec = 0; codec < 3; ++codec) EXPECT_NE(g.GetVideoIsVBR(codec), 0);
}

TEST_F(GossamelLists, AudioCodecIsAFixedWindowsMediaAudioNameWithTheProfileDefault) {
  const auto codecs = g.AudioCodecNames();
  ASSERT_THAT(codecs, Contains("Windows Media Audio 9"));
  // The assertion above guarantees a match, so the distance is a valid codec index and not the end
  // of the list.
  const int codec = int(std::find(codecs.begin(), codecs.end(), "Windows Media Audio 9") - codecs.begin());
  const auto formats = g.AudioFormats(codec);
  EXPECT_THAT(formats, Contains("64 kbps, 44 kHz, stereo CBR"));
  for (const std::string& format : formats) EXPECT_TRUE(LooksLikeAudioFormat(format)) << format;
  // Formats are chosen by name, so two equal names could not be told apart.
  EXPECT_EQ(std::set<std::string>(formats.begin(), formats.end()).size(), formats.size());
}

TEST_F(GossamelLists, SystemProfilesLanguagesAndUncompressedFormatsAreListed) {
  const auto profiles = g.SystemProfileNames();
  ASSERT_FALSE(profiles.empty());
  EXPECT_EQ(std::set<std::string>(profiles.begin(), profiles.end()).size(), profiles.size());
  for (const std::string& name : profiles) EXPECT_FALSE(name.empty());
  EXPECT_GT(g.GetLanguageCount(), 0);
  EXPECT_GT(g.GetVideoUncompressedFormatCount(), 0);
  char buffer[WMV_NAME_BUFFER_SIZE];
  EXPECT_NE(g.GetLanguageName(0, buffer), 0);
  EXPECT_STREQ(buffer, "English");
  EXPECT_NE(g.GetVideoUncompressedFormatName(0, buffer), 0);
  // No particular name is required of the first uncompressed format, only that there is one.
  EXPECT_GT(std::strlen(buffer), 0u);
}

TEST_F(GossamelLists, IndexesOutsideAListGiveAnEmptyNameAndZero) {
  char buffer[WMV_NAME_BUFFER_SIZE];
  struct Case {
    const char* what;
    std::function<int(char*)> get;
  };
  // The past-the-end cases ask for the count when they run, so they hit the first index outside
  // the list however long it is.
  const Case cases[] = {
      {"video codec -1", [&](char* b) { return g.GetVideoCodecName(-1, b); }},
      {"video codec 3", [&](char* b) { return g.GetVideoCodecName(3, b); }},
      {"audio codec 1", [&](char* b) { return g.GetAudioCodecName(g.GetAudioCodecCount(), b); }},
      {"audio format of no codec", [&](char* b) { return g.GetAudioFormat(99, 0, b); }},
      {"audio format past the end", [&](char* b) { return g.GetAudioFormat(0, g.GetAudioFormatCount(0), b); }},
      {"system profile past the end", [&](char* b) { return g.GetUseSystemProfileName(g.GetUseSystemProfileCount(), b); }},
      {"language -5", [&](char* b) { return g.GetLanguageName(-5, b); }},
      {"uncompressed format 100", [&](char* b) { return g.GetVideoUncompressedFormatName(100, b); }},
  };
  for (const Case& c : cases) {
    // Refilled for each case, so the empty name must come from this call and not from the one
    // before.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(c.get(buffer), 0) << c.what;
    EXPECT_EQ(buffer[0], '\0') << c.what;
    // The same bad index without a buffer must also give 0, with nothing written.
    EXPECT_EQ(c.get(nullptr), 0) << c.what;
  }
  EXPECT_EQ(g.GetAudioFormatCount(-1), 0);
  EXPECT_EQ(g.GetVideoIsVBR(7), 0);
}

TEST_F(GossamelLists, RejectedIndexesKeepTheSetUpAndSayWhy) {
  // A refused index leaves the earlier choice in force. The log names it: Windows Media Video 8,
  // index 1 in the list.
  g.SetVideoCodec(17);
  EXPECT_TRUE(Logged("video codec index 17 is not listed: keeping Windows Media Video 8"));
  // Codec and format are judged as a pair, and the message gives both indexes.
  g.SetAudioCodecAndFormat(0, 999);
  EXPECT_TRUE(Logged("audio codec 0 with format 999 is not listed"));
  g.SetUseSystemProfile(1, 999);
  EXPECT_TRUE(Logged("system profile index 999 is not listed"));
  g.SetVideoVBRMode(9);
  EXPECT_TRUE(Logged("VBR mode 9 is not known"));
}

}  // namespace
}  // namespace gossameltest
