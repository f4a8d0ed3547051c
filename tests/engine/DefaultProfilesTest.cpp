// The shipped default profiles and decoder table: one profile per format at least, each holding
// the initial choices of its settings page, each written exactly as the program writes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "engine/CodecEngineProfiles.h"
#include "engine/DecoderModeMap.h"
#include "engine/ProfileFormats.h"
#include "engine/ProfileManager.h"
#include "engine/ShippedData.h"
#include "engine/WmvRealProfiles.h"
#include "testsupport/TempDir.h"
#include "win32/Paths.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

// What a settings page writes for a new profile with its initial choices: 320 x 240, 1500 kbps
// video with CBR, the initial frame rate, codec and audio items of each page.
std::unique_ptr<TVideoProfile> PageDefaults(TProfileFormat format, const std::string& name) {
  // Fields that a case below does not assign keep the defaults of their class. The casts are to
  // references, so a profile whose class does not match its format throws std::bad_cast instead of
  // being filled in wrongly.
  auto profile = CreateProfile(format, name, "");
  switch (format) {
    case pf3GP: {  // H263 with AMR-NB, as the codec handlers select them
      auto& p = dynamic_cast<T3GPProfile&>(*profile);
      // The common 320 x 240 and 1500 kbps do not apply: baseline H263 knows a few fixed picture
      // sizes, 176 x 144 among them, and AMR-NB is 8000 Hz mono with 12.2 kbps as its highest
      // rate. Rates are in bits per second, so 80000 is 80 kbps.
      p.Width = 176, p.Height = 144, p.Format3GP = 0, p.FrameRate = 15.0, p.VideoCodec = 0, p.VideoBitrate = 80000;
      p.VideoBitrateTolerance = 60000, p.AudioCodec = 0, p.AudioFrequency = 8000, p.AudioChannels = 1;
      p.AudioBitrate = 12200;
      break;
    }
    case pfAVI: {
      auto& p = dynamic_cast<TAVIProfile&>(*profile);
      p.Width = 320, p.Height = 240, p.AVIVideoCodec = 0, p.FrameRate = 23.97, p.VideoBitrate = 1500000;
      // The VBR bounds are filled in although UseVBR is off: the maximum equals the video bitrate
      // and the minimum is 0.
      p.UseVBR = false, p.VideoVBRMaxBitrate = 1500000, p.VideoVBRMinBitrate = 0, p.AVIAudioCodec = 0;
      p.AudioFrequency = 44100, p.AudioChannels = 2, p.AudioBitrate = 128000;
      break;
    }
    case pfMPEG: {
      auto& p = dynamic_cast<TMPEGProfile&>(*profile);
      p.MPEGVersion = 1, p.Width = 320, p.Height = 240, p.FrameRate = 23.97, p.VideoBitrate = 1500000;
      p.UseVBR = false, p.VideoVBRMaxBitrate = 1500000, p.VideoVBRMinBitrate = 0, p.MPEGAudioType = 0;
      p.AudioFrequency = 44100, p.AudioChannels = 2, p.AudioBitrate = 224000;
      break;
    }
    case pfMP4: {
      auto& p = dynamic_cast<TMP4Profile&>(*profile);
      p.Width = 320, p.Height = 240, p.MP4VideoCodec = 0, p.FrameRate = 23.97, p.VideoBitrate = 1500000;
      p.UseVBR = false, p.VideoVBRMaxBitrate = 1500000, p.VideoVBRMinBitrate = 0, p.AudioFrequency = 48000;
      p.AudioChannels = 2, p.AudioBitrate = 128000;
      break;
    }
    case pfWMV: {
      auto& p = dynamic_cast<TWMVProfile&>(*profile);
      p.Width = 320, p.Height = 240, p.WMV_Version = 1, p.FrameRate = 23.97, p.VideoBitrate = 768000;
      // The audio format is held by its name instead of by rate, channels and bitrate, so the text
      // has to match letter for letter.
      p.UseVBR = false, p.VBRVideoQuality = 0, p.AudioFormatName = "64 kbps, 44 kHz, stereo CBR";
      break;
    }
    case pfReal: {  // Real Video 8 forces CBR: the maximum is the video bitrate
      auto& p = dynamic_cast<TRealProfile&>(*profile);
      p.Width = 320, p.Height = 240, p.RealVersion = 0, p.FrameRate = 11.0, p.VideoBitrate = 768000;
      p.UseVBR = false, p.VideoVBRMaxBitrate = 768000, p.VideoNoiseReduction = false;
      p.AudioFormatName = "44 Kbps Music - RealAudio";
      break;
    }
    case pfMOV: {  // the MOV page leaves the rate bounds at the class defaults
      auto& p = dynamic_cast<TMOVProfile&>(*profile);
      p.Width = 320, p.Height = 240, p.MOVVideoCodec = 0, p.FrameRate = 23.97, p.VideoBitrate = 1500000;
      p.AudioFrequency = 48000, p.AudioChannels = 2, p.AudioBitrate = 128000;
      break;
    }
    case pfFLV: {
      auto& p = dynamic_cast<TFLVProfile&>(*profile);
      p.Width = 320, p.Height = 240, p.FrameRate = 10.0, p.VideoBitrate = 1500000, p.AudioFrequency = 48000;
      p.AudioChannels = 2, p.AudioBitrate = 128000;
      break;
    }
  }
  return profile;
}

TEST(DefaultProfiles, EveryFormatHasAProfileWithItsPagesInitialChoices) {
  // Reads the program's own folder and not the data folder, so profiles a user has changed play no
  // part.
  TProfileManager manager(platform::ProgramFolder() + "Profiles/");
  manager.ScanProfiles();
  std::map<TProfileFormat, int> perFormat;
  for (int i = 0; i < manager.GetCount(); ++i) {
    const TVideoProfile& shipped = *manager.GetProfile(i);
    SCOPED_TRACE(shipped.FileName);
    ++perFormat[shipped.Format];
    // The expected profile takes the shipped one's name, so a difference can only come from the
    // settings.
    EXPECT_TRUE(shipped.IsEqual(*PageDefaults(shipped.Format, shipped.ProfileName)));
    // Only the last part of each path is compared; the folders may differ.
    EXPECT_EQ(fs::path(shipped.FileName).filename(), fs::path(shipped.DefaultFileName()).filename());
  }
  // The index operator adds a zero for a format that no profile had, so a missing format fails the
  // comparison with its section name shown.
  for (const ProfileFormatInfo& format : ProfileFormats()) EXPECT_GE(perFormat[format.format], 1) << format.section;
}

TEST(DefaultProfiles, FilesAreExactlyWhatTheProgramWrites) {
  testsupport::TempDir dir;
  TProfileManager manager(platform::ProgramFolder() + "Profiles/");
  manager.ScanProfiles();
  // An empty folder would otherwise pass, with no file compared.
  ASSERT_GT(manager.GetCount(), 0);
  for (int i = 0; i < manager.GetCount(); ++i) {
    // Work on a clone: the manager's profile has to keep its FileName, which is read below to find
    // the original bytes.
    auto copy = manager.GetProfile(i)->Clone();
    copy->FileName.clear();
    // The same file is overwritten on each pass, so it has to be compared before the next profile
    // is saved.
    ASSERT_TRUE(copy->Save(dir / "again.pf"));
    EXPECT_EQ(ReadFile(dir / "again.pf"), ReadFile(manager.GetProfile(i)->FileName)) << manager.GetProfile(i)->FileName;
  }
}

TEST(DefaultProfiles, TheCompiledInCopiesAreTheShippedBytes) {
  // Put back into a damaged or emptied folder, they must read as the files the program came with:
  // CR LF line ends included.
  ASSERT_FALSE(ShippedFiles().empty());
  for (const ShippedFile& file : ShippedFiles()) {
    SCOPED_TRACE(file.name);
    EXPECT_EQ(file.text, ReadFile(platform::ProgramFolder() + file.name));
  }
}

TEST(DefaultProfiles, ANewDataFolderReceivesThemAndTheDecoderTable) {
  // The test copies nothing itself: once the scope is set up and the profiles are scanned, the
  // profiles and the decoder table have to be in the new folder.
  testsupport::DataFolderScope data;
  TProfileManager manager(ProfilesFolder());
  manager.ScanProfiles();
  // Eight is one profile for each format that PageDefaults knows.
  EXPECT_GE(manager.GetCount(), 8);
  EXPECT_EQ(ProfilesFolder(), data / "Profiles/");
  TDecoderModeMap map;
  ASSERT_TRUE(map.LoadFromFile(DecoderModeFileName()));
  EXPECT_EQ(map.GetDefaultMode(), dmBuiltInFirst);
  for (const char* extension : {".avi", ".mpg", ".mp4", ".mov", ".flv", ".wmv", ".rm", ".3gp"}) {
    TDecoderModeMapItem item;
    bool found = false;
    // Searches the entries because a lookup could not tell: an extension that is missing gets the
    // default mode, the same answer as one listed with that mode. The search stops at the first
    // match.
    for (int i = 0; i < map.GetCount() && !found; ++i) found = map.GetItem(i, item) && item.Extension == extension;
    EXPECT_TRUE(found) << extension;
  }
}

TEST(DefaultProfiles, DecoderTableIsExactlyWhatTheProgramWrites) {
  testsupport::TempDir dir;
  TDecoderModeMap map;
  ASSERT_TRUE(map.LoadFromFile(platform::ProgramFolder() + "DecoderMode.cfg"));
  // Loading and saving must give back the same bytes, so a shipped table edited by hand has to
  // keep the CR LF line ends, the sorted order and the lower-case extensions that SaveToFile
  // writes.
  ASSERT_TRUE(map.SaveToFile(dir / "DecoderMode.cfg"));
  EXPECT_EQ(ReadFile(dir / "DecoderMode.cfg"), ReadFile(platform::ProgramFolder() + "DecoderMode.cfg"));
}

}  // namespace
