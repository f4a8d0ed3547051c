// The "Detail" page of the per-job dialog: the whole report as golden texts, one per format and
// profile variant, and the sources, sizes and profiles that bend it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FakeCodecEngine.h"
#include "app/AdvanceSettingsFrm.h"
#include "app/OutputSettingsFrm.h"
#include "app/ResourceFrm.h"
#include "engine/CodecEngineProfiles.h"
#include "engine/ConvertJob.h"
#include "engine/ProfileManager.h"
#include "engine/WmvRealProfiles.h"
#include "ex/ExEdit.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/shell/SkinTabs.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/TempDir.h"
#include "vcl/SysUtils.h"

namespace {

using namespace tarnwick;
using Lines = std::vector<std::string>;

// Checks, as exact text lines, the report that TAdvanceForm writes into its DetailMemo. A test
// sets up the fake engine's source first, then MakeJob builds and analyses a job on it, Open puts
// a dialog on that job, and the memo is read back. The report is filled either straight through
// Report, which can take a profile other than the job's, or by switching to the Detail page as a
// user would. The dialog works on a raw pointer to the job, so it has to be closed before the job
// is replaced or destroyed.
class DetailReport : public apptest::ProgramDialog {
 protected:
  // The base class sets up first, then a source of 1000 bytes is written. 1000 / 1048576 is 0 in
  // whole megabytes, which is the size the golden texts expect.
  void SetUp() override {
    ProgramDialog::SetUp();
    testsupport::WriteFile(sourcePath, std::string(1000, 'x'));
  }
  // Goes from user to used: the dialog points at the job, and the job was read through the engine.
  // The base class tears down last, since these resets run before the base removes what it set up.
  void TearDown() override {
    dialog_.reset();
    job.reset();
    engine.reset();
    ProgramDialog::TearDown();
  }

  // A job on `sourcePath` as the engine reads it, with tags and `profile`.
  void MakeJob(std::unique_ptr<TVideoProfile> profile = nullptr) {
    // A dialog left from an earlier call still points at the old job, which is destroyed when
    // `job` is reassigned below.
    dialog_.reset();
    if (!profile) {
      // An AVI profile that keeps the source's size.
      profile = std::make_unique<TAVIProfile>("Any AVI", "");
      // A width and height of 0 ask for the source's own size, so the report shows 64 x 48 with
      // its "Original" marks when the fake source is used.
      profile->Width = profile->Height = 0;
    }
    // The job gets its profile, output path and tags before the analysis. Stream indexes and flags
    // that a test wants different are set on `job` after this function returns.
    job = std::make_unique<TConvertJob>(sourcePath);
    job->SetProfile(std::move(profile));
    job->OutputPath = data / "out/clip.avi";
    job->Settings.Tags.Title = "Holiday";
    job->Settings.Tags.Author = "Ann";
    job->Settings.Tags.Copyright = "(c) 2009";
    job->Settings.Tags.Comment = "first cut";
    job->Settings.Tags.Year = "2009";
    // ASSERT_TRUE returns from MakeJob alone. The calling test is marked failed but keeps running,
    // with a job whose source was not read.
    ASSERT_TRUE(job->AnalyseSource());
  }
  // Makes the default job if the test has not made one, so a test that needs a special source or
  // flags must call MakeJob first. The dialog gets a borrowed pointer; the fixture keeps ownership
  // of the job.
  TAdvanceForm& Open() {
    if (!job) MakeJob();
    dialog_ = std::make_unique<TOwnedComponent<TAdvanceForm>>(
        TForm::Create<TAdvanceForm>(Application, nullptr, job.get()));
    return dialog();
  }
  // Dereferences twice, once for the unique_ptr and once for the TOwnedComponent inside it, so
  // Open must have run before this, Memo or Report is used.
  TAdvanceForm& dialog() { return **dialog_; }
  // Copies the memo line by line, so the result stays valid after the next report overwrites the
  // memo.
  Lines Memo() {
    Lines lines;
    for (int i = 0; i < dialog().DetailMemo->Lines()->Count(); ++i) lines.push_back(dialog().DetailMemo->Lines()->Strings(i));
    return lines;
  }
  // The report on `profile`.
  Lines Report(const TVideoProfile* profile) {
    // Fills the memo directly, without going through the page control. The profile describes the
    // encoder block, while source, output file and tags still come from the dialog and its job.
    dialog().FillDetails(profile);
    return Memo();
  }
  // The lines from the one holding `from` up to, not including, the one holding `to`.
  static Lines Block(const Lines& lines, const std::string& from, const std::string& to) {
    // Matching is by substring, and the end is tested before the line is stored, so the closing
    // line is left out. An empty `to` runs to the end of the report, and a `from` that is not
    // found gives an empty result.
    Lines out;
    bool in = false;
    for (const std::string& line : lines) {
      if (line.find(from) != std::string::npos) in = true;
      if (in && !to.empty() && line.find(to) != std::string::npos) break;
      if (in) out.push_back(line);
    }
    return out;
  }
  // Compares whole lines, so leading and trailing spaces count. A line with an extra mark, such as
  // "Mine(Changed)", does not match the plain one.
  static bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // Built with the fixture, so the fake is in place before SetUp and before a job is made. A test
  // changes `engine->source` to shape what the next job reads.
  std::unique_ptr<enginetest::FakeCodecEngine> engine = std::make_unique<enginetest::FakeCodecEngine>();
  // The base class part, and with it `data`, is constructed before this member. A test may point
  // the path at another file as long as it does so before MakeJob.
  std::string sourcePath = data / "clip.avi";
  std::unique_ptr<TConvertJob> job;

 private:
  // Borrows `job`, which is why TearDown and MakeJob both reset this member first.
  std::unique_ptr<TOwnedComponent<TAdvanceForm>> dialog_;
};

// The encoder block's first lines: the profile's name, the output size and the format.
Lines Opening(const std::string& name, const std::string& width, const std::string& height, const std::string& format) {
  // Width and height come in as finished text, because the caller decides whether a mark such as
  // "(Original Width)" follows the number.
  return {" Profile Name          : " + name, " Output Width          : " + width, " Output Height         : " + height,
          " Output Format         : " + format};
}
// The last lines of a format whose audio is set by codec, frequency, channels and bit rate.
Lines Audio(const std::string& codec, const std::string& frequency, const std::string& channels,
            const std::string& bitrate) {
  // The codec line ends in a space even when the codec is empty, so an unknown codec gives two
  // spaces after the colon.
  return {" Output AudioCodec     : " + codec + " ", " Output Audio Frequency: " + frequency,
          " Output Audio Channels : " + channels, " Output Audio Bitrate  : " + bitrate};
}
// Takes the left side by value, so the chains of Opening, extra lines and Audio below build on the
// temporary and leave the right side untouched.
Lines operator+(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// Wraps a setter so that each call creates a new profile of the given type. Profile has to be
// named at the call, because it cannot be deduced from a lambda. The name is kept as a bare
// pointer, which suits the string literals passed here.
template <class Profile>
std::function<std::unique_ptr<TVideoProfile>()> Make(const char* name, std::function<void(Profile&)> set) {
  return [name, set] {
    auto profile = std::make_unique<Profile>(name, "");
    set(*profile);
    return profile;
  };
}

// The whole report for every format and its variants: what comes before and after the encoder
// settings is the same in each.
TEST_F(DetailReport, EachFormatVariantReportsItsExactText) {
  // Holds a factory rather than a profile, so each profile is created in the loop and destroyed at
  // the end of its round. The expected text covers only the encoder part, as `head` and `tail` are
  // shared.
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TVideoProfile>()> make;
    Lines encoder;  // from the profile's name to its last format line
  };
  // Bit rates are given in bits per second and expected in whole kbps, so 192000 reads 192.
  // Several cases also fill in fields that their variant must not print, so that a stray line
  // would show up as a difference.
  const Case cases[] = {
      {"3GP: 3GPP, H.263, AAC",
       Make<T3GPProfile>("Phone 3GP",
                         [](T3GPProfile& p) {
                           p.Width = 176, p.Height = 144, p.Format3GP = 0, p.FrameRate = 15, p.VideoCodec = 0;
                           p.VideoBitrate = 192000, p.VideoBitrateTolerance = 48000, p.AudioCodec = 2;
                           p.AudioFrequency = 22050, p.AudioChannels = 1, p.AudioBitrate = 32000;
                         }),
       Opening("Phone 3GP", "176 pixels", "144 pixels", "3GP(.3gp)") +
           Lines{" 3GP Format            : 3GPP - 3rd Generation Partnership Project",
                 " Output FrameRate      : 15.00 fps",
                 " Output VideoCodec     : H.263",
                 " Output VideoBitrate   : 192 kbps",
                 " Output VideoBitrate Tolerance : 48 kbps"} +
           Audio("AAC", "22050 Hz", "1", "32 kbps")},
      {"3GP: 3GPP2, XVID, AMR wide-band, the source's size",
       Make<T3GPProfile>("Phone 3G2",
                         [](T3GPProfile& p) {
                           // The source is 64 x 48, so a width of 0 reads 64, and a height of 48,
                           // though set explicitly, is marked as the original too.
                           p.Width = 0, p.Height = 48, p.Format3GP = 1, p.FrameRate = 12.5, p.VideoCodec = 2;
                           // 64999 reads 64 kbps and the audio's 23850 reads 23 kbps: the
                           // remainder is dropped, where rounding would give 65 and 24.
                           p.VideoBitrate = 64999, p.VideoBitrateTolerance = 0, p.AudioCodec = 1;
                           p.AudioFrequency = 16000, p.AudioChannels = 1, p.AudioBitrate = 23850;
                         }),
       Opening("Phone 3G2", "64 pixels(Original Width)", "48 pixels(Original Height)", "3GP(.3g2)") +
           Lines{" 3GP Format            : 3GPP - 3rd Generation Partnership Project 2",
                 " Output FrameRate      : 12.50 fps",
                 " Output VideoCodec     : XVID",
                 " Output VideoBitrate   : 64 kbps",
                 " Output VideoBitrate Tolerance : 0 kbps"} +
           Audio("AMR Wide-Band", "16000 Hz", "1", "23 kbps")},
      {"AVI: CBR",
       Make<TAVIProfile>("Office AVI",
                         [](TAVIProfile& p) {
                           p.Width = 640, p.Height = 480, p.FrameRate = 29.97, p.AVIVideoCodec = 9;
                           // A maximum bit rate is set although VBR is off, and the expected text
                           // has no "Output MaxBitrate" line.
                           p.VideoBitrate = 2000000, p.UseVBR = false, p.VideoVBRMaxBitrate = 4000000;
                           p.AVIAudioCodec = 8, p.AudioFrequency = 48000, p.AudioChannels = 2, p.AudioBitrate = 192000;
                         }),
       Opening("Office AVI", "640 pixels", "480 pixels", "AVI(.avi)") +
           Lines{" Output FrameRate      : 29.97 fps",
                 " Output VideoCodec     : RAW Video",
                 " Output VideoBitrate   : 2000 kbps(CBR)"} +
           Audio("AAC", "48000 Hz", "2", "192 kbps")},
      {"AVI: VBR, codes outside the tables",
       Make<TAVIProfile>("Odd AVI",
                         [](TAVIProfile& p) {
                           // The mirror of the 3GP case: here the width equals the source's and
                           // the height is 0. Video codec 10 is one past "RAW Video" at 9 and
                           // audio codec 9 one past "AAC" at 8; both must read as empty names
                           // instead of indexing past the tables.
                           p.Width = 64, p.Height = 0, p.FrameRate = 25, p.AVIVideoCodec = 10;
                           // The maximum of 1600999 is cut to 1600 kbps, not rounded up to 1601.
                           p.VideoBitrate = 800000, p.UseVBR = true, p.VideoVBRMaxBitrate = 1600999;
                           p.AVIAudioCodec = 9, p.AudioFrequency = 44100, p.AudioChannels = 2, p.AudioBitrate = 128000;
                         }),
       Opening("Odd AVI", "64 pixels(Original Width)", "48 pixels(Original Height)", "AVI(.avi)") +
           Lines{" Output FrameRate      : 25.00 fps",
                 " Output VideoCodec     : ",
                 " Output VideoBitrate   : 800 kbps(VBR)",
                 " Output MaxBitrate     : 1600 kbps"} +
           Audio("", "44100 Hz", "2", "128 kbps")},
      {"MPEG: MPEG-1, CBR, layer 2",
       Make<TMPEGProfile>("VCD",
                          [](TMPEGProfile& p) {
                            p.Width = 352, p.Height = 288, p.MPEGVersion = 0, p.FrameRate = 25;
                            // UseVBR is not set here, so the expected "(CBR)" also relies on the
                            // profile's default.
                            p.VideoBitrate = 1150000, p.MPEGAudioType = 0, p.AudioFrequency = 44100;
                            p.AudioChannels = 2, p.AudioBitrate = 224000;
                          }),
       Opening("VCD", "352 pixels", "288 pixels", "MPEG(.mpg)") +
           Lines{" Output FrameRate      : 25.00 fps",
                 " Output MPEG Version   : MPEG 1",
                 " Output VideoBitrate   : 1150 kbps(CBR)"} +
           Audio("MPEG-1 Audio Layer2", "44100 Hz", "2", "224 kbps")},
      {"MPEG: MPEG-2, VBR, AC3",
       Make<TMPEGProfile>("DVD",
                          [](TMPEGProfile& p) {
                            // 23.976 is shown with two decimals and rounds to 23.98, unlike the
                            // bit rates, which are cut.
                            p.Width = 720, p.Height = 576, p.MPEGVersion = 1, p.FrameRate = 23.976;
                            p.VideoBitrate = 6000000, p.UseVBR = true, p.VideoVBRMaxBitrate = 9800000;
                            p.MPEGAudioType = 1, p.AudioFrequency = 48000, p.AudioChannels = 6, p.AudioBitrate = 448000;
                          }),
       Opening("DVD", "720 pixels", "576 pixels", "MPEG(.mpg)") +
           Lines{" Output FrameRate      : 23.98 fps",
                 " Output MPEG Version   : MPEG 2",
                 " Output VideoBitrate   : 6000 kbps(VBR)",
                 " Output MaxBitrate     : 9800 kbps"} +
           Audio("AC3", "48000 Hz", "6", "448 kbps")},
      {"MP4: MPEG4, CBR",
       Make<TMP4Profile>("Player MP4",
                         [](TMP4Profile& p) {
                           p.Width = 320, p.Height = 240, p.MP4VideoCodec = 0, p.FrameRate = 30;
                           p.VideoBitrate = 768000, p.AudioFrequency = 44100, p.AudioChannels = 2;
                           p.AudioBitrate = 128000;
                         }),
       Opening("Player MP4", "320 pixels", "240 pixels", "MP4(.mp4)") +
           Lines{" Output FrameRate      : 30.00 fps",
                 " Output VideoCodec     : MPEG4",
                 " Output VideoBitrate   : 768 kbps(CBR)"} +
           Audio("AAC", "44100 Hz", "2", "128 kbps")},
      {"MP4: H.264, VBR, a frame rate of an exact half",
       Make<TMP4Profile>("Slow MP4",
                         [](TMP4Profile& p) {
                           // 0.125 is exact in binary, so it lies precisely between 0.12 and 0.13.
                           // The report must round the half up to 0.13, where rounding halves to
                           // even would give 0.12.
                           p.Width = 1280, p.Height = 720, p.MP4VideoCodec = 3, p.FrameRate = 0.125;
                           p.VideoBitrate = 2500000, p.UseVBR = true, p.VideoVBRMaxBitrate = 5000000;
                           p.AudioFrequency = 48000, p.AudioChannels = 2, p.AudioBitrate = 160000;
                         }),
       Opening("Slow MP4", "1280 pixels", "720 pixels", "MP4(.mp4)") +
           Lines{" Output FrameRate      : 0.13 fps",
                 " Output VideoCodec     : H.264(AVC)",
                 " Output VideoBitrate   : 2500 kbps(VBR)",
                 " Output MaxBitrate     : 5000 kbps"} +
           Audio("AAC", "48000 Hz", "2", "160 kbps")},
      {"WMV: a system profile",
       Make<TWMVProfile>("Network WMV",
                         [](TWMVProfile& p) {
                           // With a system profile, the report names it and stops there. Version,
                           // frame rate, bit rate, VBR quality and audio format are all filled in
                           // to show that none of them is printed.
                           p.Width = 320, p.Height = 240, p.UseSystemProfile = true;
                           p.SystemProfileName = "Windows Media Video 8 for Local Area Network (384 Kbps)";
                           p.WMV_Version = 2, p.FrameRate = 30, p.VideoBitrate = 384000, p.UseVBR = true;
                           p.VBRVideoQuality = 75, p.AudioFormatName = "32 kbps, 44 kHz, stereo";
                         }),
       Opening("Network WMV", "320 pixels", "240 pixels", "WMV(.wmv)") +
           Lines{" Use System Profile    : Windows Media Video 8 for Local Area Network (384 Kbps)"}},
      {"WMV: version 7, CBR",
       Make<TWMVProfile>("Old WMV",
                         [](TWMVProfile& p) {
                           p.Width = 320, p.Height = 240, p.WMV_Version = 0, p.FrameRate = 15;
                           // The quality of 75 is set but belongs to VBR, so the CBR text must
                           // leave it out.
                           p.VideoBitrate = 300000, p.UseVBR = false, p.VBRVideoQuality = 75;
                           p.AudioFormatName = "32 kbps, 22 kHz, stereo";
                         }),
       Opening("Old WMV", "320 pixels", "240 pixels", "WMV(.wmv)") +
           Lines{" Output FrameRate      : 15.00 fps",
                 " Output WMV Version    : Window Media Video 7",
                 " Output VideoBitrate   : 300 kbps(CBR)",
                 " Output Audio Format   : 32 kbps, 22 kHz, stereo"}},
      {"WMV: version 9, VBR",
       Make<TWMVProfile>("New WMV",
                         [](TWMVProfile& p) {
                           p.Width = 640, p.Height = 360, p.WMV_Version = 2, p.FrameRate = 29.97;
                           // For WMV, VBR adds a quality line where the other formats with a VBR
                           // case add a maximum bit rate.
                           p.VideoBitrate = 1000000, p.UseVBR = true, p.VBRVideoQuality = 90;
                           p.AudioFormatName = "128 kbps, 44 kHz, stereo";
                         }),
       Opening("New WMV", "640 pixels", "360 pixels", "WMV(.wmv)") +
           Lines{" Output FrameRate      : 29.97 fps",
                 " Output WMV Version    : Window Media Video 9",
                 " Output VideoBitrate   : 1000 kbps(VBR)",
                 " Output Video Quality  : 90",
                 " Output Audio Format   : 128 kbps, 44 kHz, stereo"}},
      {"RealMedia: VBR",
       Make<TRealProfile>("Real VBR",
                          [](TRealProfile& p) {
                            p.Width = 320, p.Height = 240, p.RealVersion = 1, p.FrameRate = 25;
                            // VBR changes the container as well as the bit rate lines: the format
                            // reads .rmvb here and .rm in the CBR case below.
                            p.VideoBitrate = 450000, p.UseVBR = true, p.VideoVBRMaxBitrate = 900000;
                            p.VideoNoiseReduction = true, p.AudioFormatName = "64 Kbps Stereo Music";
                          }),
       Opening("Real VBR", "320 pixels", "240 pixels", "Real Video(.rmvb)") +
           Lines{" Output FrameRate      : 25.00 fps",
                 " Output VideoCodec     : Real Video 9",
                 " Output VideoBitrate   : 450 kbps(VBR)",
                 " Output MaxBitrate     : 900 kbps",
                 " Video Noise Reduction : Yes",
                 " Output Audio Format   : 64 Kbps Stereo Music"}},
      {"RealMedia: CBR",
       Make<TRealProfile>("Real CBR",
                          [](TRealProfile& p) {
                            p.Width = 176, p.Height = 132, p.RealVersion = 0, p.FrameRate = 15;
                            // The maximum bit rate is kept from the VBR case to show that it stays
                            // out of a CBR report.
                            p.VideoBitrate = 200000, p.UseVBR = false, p.VideoVBRMaxBitrate = 900000;
                            p.VideoNoiseReduction = false, p.AudioFormatName = "32 Kbps Voice";
                          }),
       Opening("Real CBR", "176 pixels", "132 pixels", "Real Video(.rm)") +
           Lines{" Output FrameRate      : 15.00 fps",
                 " Output VideoCodec     : Real Video 8",
                 " Output VideoBitrate   : 200 kbps(CBR)",
                 " Video Noise Reduction : No",
                 " Output Audio Format   : 32 Kbps Voice"}},
      {"MOV: CBR",
       Make<TMOVProfile>("Camera MOV",
                         [](TMOVProfile& p) {
                           p.Width = 640, p.Height = 480, p.MOVVideoCodec = 4, p.FrameRate = 30;
                           p.VideoBitrate = 8000000, p.AudioFrequency = 48000, p.AudioChannels = 2;
                           p.AudioBitrate = 128000;
                         }),
       Opening("Camera MOV", "640 pixels", "480 pixels", "MOV(.mov)") +
           Lines{" Output FrameRate      : 30.00 fps",
                 " Output VideoCodec     : Motion JPEG",
                 " Output VideoBitrate   : 8000 kbps(CBR)"} +
           Audio("AAC", "48000 Hz", "2", "128 kbps")},
      {"MOV: VBR",
       Make<TMOVProfile>("Web MOV",
                         [](TMOVProfile& p) {
                           p.Width = 480, p.Height = 270, p.MOVVideoCodec = 5, p.FrameRate = 12;
                           // Together with the CBR case above, this shows that the MaxBitrate line
                           // follows UseVBR, and that neighbouring codec codes 4 and 5 give
                           // different names.
                           p.VideoBitrate = 300000, p.UseVBR = true, p.VideoVBRMaxBitrate = 600000;
                           p.AudioFrequency = 22050, p.AudioChannels = 1, p.AudioBitrate = 32000;
                         }),
       Opening("Web MOV", "480 pixels", "270 pixels", "MOV(.mov)") +
           Lines{" Output FrameRate      : 12.00 fps",
                 " Output VideoCodec     : Sorenson 1",
                 " Output VideoBitrate   : 300 kbps(VBR)",
                 " Output MaxBitrate     : 600 kbps"} +
           Audio("AAC", "22050 Hz", "1", "32 kbps")},
      {"FLV",
       Make<TFLVProfile>("Web FLV",
                         [](TFLVProfile& p) {
                           // The video bit rate of 500000 has no line in the FLV text. The codecs
                           // are not set either, because the report gives fixed names for this
                           // format.
                           p.Width = 400, p.Height = 300, p.FrameRate = 25, p.VideoBitrate = 500000;
                           p.AudioFrequency = 22050, p.AudioChannels = 2, p.AudioBitrate = 64000;
                         }),
       Opening("Web FLV", "400 pixels", "300 pixels", "FLV(.flv)") +
           Lines{" Output FrameRate      : 25.00 fps",
                 " Output VideoCodec     : Sorenson Spark"} +
           Audio("MP3", "22050 Hz", "2", "64 kbps")},
  };
  // The duration of 3725.9 seconds is 3600 + 2 * 60 + 5 with the fraction dropped, hence 01:02:05.
  // The source's frame rate has three decimals here, while the encoder's has two.
  const Lines head = {
      " =======================   File Information     ============================== ",
      " Source File           : " + sourcePath,
      " File Size             : 0 MB",
      " Duration              : 01:02:05 ",
      " Video Stream          : Yes",
      " Audio Stream          : Yes",
      " =======================   Video Information    ============================== ",
      " Video Size            : 64 x 48 pixels",
      " Aspect Ratio          : 4 : 3",
      " Video FrameRate       : 0.063 fps",
      " =======================   Audio Information    ============================== ",
      " Audio Sample Rate     : 44100 Hz",
      " Audio Sample Channels : 2",
      " =======================   Output Information   ============================== ",
      " Output File           : " + data / "out/clip.avi",
      " Fix Aspect Ratio      : Yes",
      " Disable Audio         : No",
      " =======================    Encoder Settings    ============================== ",
  };
  // The four crops differ from each other, so two swapped sides would be noticed. They are printed
  // left, right, top, bottom, and come from the dialog's edits, while the tags come from MakeJob.
  const Lines tail = {
      " ======================= Additional Information ============================== ",
      " Crop Left             : 8 pixels",
      " Crop Right            : 4 pixels",
      " Crop Top              : 6 pixels",
      " Crop Bottom           : 2 pixels",
      " Title                 : Holiday",
      " Author                : Ann",
      " Copyright             : (c) 2009",
      " Comment               : first cut",
      " Year                  : 2009",
  };
  // The source has to be changed before MakeJob, because that is where the job reads it.
  engine->source.duration = 3725.9;
  // 0.0625 must read 0.063. Rounding halves to even would give 0.062.
  engine->source.video[0].framesPerSecond = 0.0625;  // an exact half at the third decimal
  MakeJob();
  // Set on the job before the dialog opens, since the report takes this flag from the job.
  job->Settings.FixAspectRatio = true;
  TAdvanceForm& form = Open();
  form.edtCropLeft->SetValue(8);
  form.edtCropTop->SetValue(6);
  form.edtCropRight->SetValue(4);
  form.edtCropBottom->SetValue(2);
  // The process's own decimal comma changes nothing.
  TFormatSettings comma = FormatSettings();
  // If the report used the process's settings, 29.97 would come out as "29,97" and differ from the
  // golden text. The scope object is a local, so these settings hold for all the cases below.
  comma.DecimalSeparator = ',';
  comma.ThousandSeparator = '.';
  TFormatSettingsScope scope(comma);
  // All cases share one dialog and one job, and only the profile changes. Filling must therefore
  // replace the earlier report, or the second case would still see the first one's lines.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<TVideoProfile> profile = c.make();
    Lines expected = head;
    expected.insert(expected.end(), c.encoder.begin(), c.encoder.end());
    expected.insert(expected.end(), tail.begin(), tail.end());
    const Lines report = Report(profile.get());
    // Line by line, so that a difference names its line.
    for (std::size_t i = 0; i < std::max(report.size(), expected.size()); ++i)
      EXPECT_EQ(i < report.size() ? report[i] : "<none>", i < expected.size() ? expected[i] : "<none>") << "line " << i;
  }
}

// What the user reads on the page itself: the file name and crops as typed, but the flags as
// the job holds them until OK.
TEST_F(DetailReport, ThePageReportsTheTypedFileAndCropsButTheJobsStoredFlags) {
  MakeJob();
  // The stored flags are the opposite of what the page's boxes are set to below, so a report that
  // read the boxes would get both lines wrong.
  job->Settings.FixAspectRatio = false;
  job->Settings.NoAudio = true;
  TAdvanceForm& form = Open();
  form.edtName->SetText(data / "elsewhere.avi");
  form.edtCropBottom->SetValue(12);
  form.chkFixAspectRatio->SetChecked(true);
  form.OutputPage->chkDisableAudio->SetChecked(false);
  // No call to Report here: the text must come from switching the page, the way a user gets it.
  form.PageControl->SetActivePage(form.tbDetail);
  form.PageControlChange();
  // The block is compared whole, so it also shows that a job that has not failed gets no "Failed
  // Because" line.
  const Lines output = Block(Memo(), "Output Information", "Encoder Settings");
  EXPECT_EQ(output, (Lines{" =======================   Output Information   ============================== ",
                           " Output File           : " + data / "elsewhere.avi", " Fix Aspect Ratio      : No",
                           " Disable Audio         : Yes"}));
  EXPECT_TRUE(Has(Memo(), " Crop Bottom           : 12 pixels"));
  // After OK the job holds them, and the report follows.
  form.PageControl->SetActivePage(form.tbVisualAdjust);
  // Goes back to an editing page, presses OK and returns to Detail, because the memo is filled
  // again on the page change. The two flags now read the reverse of the block above.
  form.PageControlChange();
  form.btnOkClick();
  form.PageControl->SetActivePage(form.tbDetail);
  form.PageControlChange();
  EXPECT_TRUE(Has(Memo(), " Fix Aspect Ratio      : Yes"));
  EXPECT_TRUE(Has(Memo(), " Disable Audio         : No"));
}

// Once the end-of-run message is closed, the report of a failed job still says why it failed.
TEST_F(DetailReport, AFailedJobsReportSaysWhy) {
  // `run` brings the analysed job into its state before the dialog opens. An empty `failed` means
  // that no line may follow the flags.
  struct Case {
    const char* name;
    std::function<void(TConvertJob&)> run;
    Lines failed;  // the output block's lines after the flags
  };
  // The first case fails through a real Convert and expects its message. The second sets only the
  // state, so there is no message and the general text must stand in. The third is the
  // counterpart: a queued job gets no reason line.
  const Case cases[] = {
      {"its source went",
       [this](TConvertJob& j) {
         // Removed only after MakeJob has analysed the file, so it is the conversion that finds it
         // gone.
         std::filesystem::remove(sourcePath);
         j.State = jsProcessing;
         j.Convert();
       },
       {" Failed Because        : cannot convert: the file does not exist"}},
      {"no reason given", [](TConvertJob& j) { j.State = jsFailed; }, {" Failed Because        : the conversion failed"}},
      {"queued", [](TConvertJob& j) { j.State = jsQueue; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case deletes the source, so every round writes it again before a new job is made
    // on it.
    testsupport::WriteFile(sourcePath, std::string(1000, 'x'));
    MakeJob();
    c.run(*job);
    TAdvanceForm& form = Open();
    form.PageControl->SetActivePage(form.tbDetail);
    form.PageControlChange();
    const Lines output = Block(Memo(), "Output Information", "Encoder Settings");
    // The heading, the output file and the two flags make four lines. This check must stop the
    // test when there are fewer, because `begin() + 4` below would then point past the end.
    ASSERT_GE(output.size(), 4u);
    EXPECT_EQ(Lines(output.begin() + 4, output.end()), c.failed);
  }
}

// Sources without a stream of a kind, or with a chosen stream that is not there.
TEST_F(DetailReport, AStreamThatIsNotThereReadsNoAndHasNoBlock) {
  // `source` changes what the engine offers and runs before the analysis; `choose` changes the
  // job's stream indexes and runs after it. Either may be null and is then skipped.
  struct Case {
    const char* name;
    std::function<void()> source;  // before the job is read
    std::function<void(TConvertJob&)> choose;
    Lines streams;  // from "Video Stream" to the output block
    std::string width, height;
  };
  // A missing stream must lose its whole information block as well as read "No". Without a usable
  // video stream there is no original size either, so the output size reads 0, still with its
  // "Original" marks.
  const Case cases[] = {
      {"no audio", [this] { engine->source.audio.clear(); }, nullptr,
       {" Video Stream          : Yes", " Audio Stream          : No",
        " =======================   Video Information    ============================== ",
        " Video Size            : 64 x 48 pixels", " Aspect Ratio          : 4 : 3",
        " Video FrameRate       : 25.000 fps"},
       " Output Width          : 64 pixels(Original Width)", " Output Height         : 48 pixels(Original Height)"},
      {"no video", [this] { engine->source.video.clear(); }, nullptr,
       {" Video Stream          : No", " Audio Stream          : Yes",
        " =======================   Audio Information    ============================== ",
        " Audio Sample Rate     : 44100 Hz", " Audio Sample Channels : 2"},
       " Output Width          : 0 pixels(Original Width)", " Output Height         : 0 pixels(Original Height)"},
      {"chosen streams past the source's", nullptr,
       [](TConvertJob& j) {
         // One index lies past the end and the other below zero. Both must count as no stream,
         // though the source does have one of each kind.
         j.Settings.VideoStreamIndex = 3;
         j.Settings.AudioStreamIndex = -1;
       },
       {" Video Stream          : No", " Audio Stream          : No"},
       " Output Width          : 0 pixels(Original Width)", " Output Height         : 0 pixels(Original Height)"},
      {"the second of two streams",
       [this] {
         // Indexes start at 0, so index 1 picks these added streams. Their values differ from the
         // first streams', which shows that the blocks and the output size follow the chosen
         // stream.
         engine->source.video.push_back({{"h264"}, 1920, 1080, 16, 9, 29.97});
         engine->source.audio.push_back({{"aac"}, 48000, 6});
       },
       [](TConvertJob& j) {
         j.Settings.VideoStreamIndex = 1;
         j.Settings.AudioStreamIndex = 1;
       },
       {" Video Stream          : Yes", " Audio Stream          : Yes",
        " =======================   Video Information    ============================== ",
        " Video Size            : 1920 x 1080 pixels", " Aspect Ratio          : 16 : 9",
        " Video FrameRate       : 29.970 fps",
        " =======================   Audio Information    ============================== ",
        " Audio Sample Rate     : 48000 Hz", " Audio Sample Channels : 6"},
       " Output Width          : 1920 pixels(Original Width)", " Output Height         : 1080 pixels(Original Height)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();  // the old one leaves the engine's table before the new one enters it
    // A new fake for each case, so streams cleared or added by one do not carry over. The lambdas
    // reach it through `this` and therefore see the new one.
    engine = std::make_unique<enginetest::FakeCodecEngine>();
    if (c.source) c.source();
    MakeJob();
    if (c.choose) c.choose(*job);
    TAdvanceForm& form = Open();
    (void)form;
    // With no size of its own, the profile makes the output size lines depend on the chosen video
    // stream.
    const Lines report = Report(job->GetProfile());  // an AVI profile of no size
    EXPECT_EQ(Block(report, "Video Stream  ", "Output Information"), c.streams);
    EXPECT_TRUE(Has(report, c.width)) << c.width;
    EXPECT_TRUE(Has(report, c.height)) << c.height;
  }
}

TEST_F(DetailReport, TheFileSizeIsInWholeMegabytesOfA64BitSizeOrUnknown) {
  // Sizes are divided by 1048576 and the rest is dropped. The large ones are there to catch a size
  // held in 32 bits, signed or unsigned.
  struct Case {
    const char* name;
    std::uintmax_t bytes;
    std::string line;
  };
  // 3 GiB is more than a signed 32-bit number holds and reads 3 * 1024 = 3072. 4 GiB plus 5 MiB
  // reads 4096 + 5 = 4101, where a size cut to 32 bits would read 5. The constants are widened
  // before the shift, because 3 << 30 does not fit an int.
  const Case cases[] = {
      {"just under a megabyte", 1048575, " File Size             : 0 MB"},
      {"a megabyte", 1048576, " File Size             : 1 MB"},
      {"3 GiB", std::uintmax_t(3) << 30, " File Size             : 3072 MB"},
      {"past 4 GiB", (std::uintmax_t(4) << 30) + (std::uintmax_t(5) << 20), " File Size             : 4101 MB"},
  };
  TAdvanceForm& form = Open();
  (void)form;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The job was analysed before the resize and is not read again, so the report has to ask for
    // the size each time it is filled.
    std::filesystem::resize_file(sourcePath, c.bytes);  // sparse: nothing is written
    EXPECT_TRUE(Has(Report(job->GetProfile()), c.line));
  }
  // With the file gone only the size becomes unknown. The path and the video size are already held
  // by the job and must still be printed.
  std::filesystem::remove(sourcePath);
  const Lines report = Report(job->GetProfile());
  EXPECT_TRUE(Has(report, " File Size             : unknown"));
  EXPECT_TRUE(Has(report, " Source File           : " + sourcePath)) << "the rest of the report stands";
  EXPECT_TRUE(Has(report, " Video Size            : 64 x 48 pixels"));
}

// The mark after the name: the last stored profile of the same name decides.
TEST_F(DetailReport, TheProfileNameIsMarkedChangedByTheLastStoredProfileOfItsName) {
  // Sets nothing but the name and the width, so two profiles made here under the same name differ
  // only if their widths do.
  auto avi = [](const char* name, std::int32_t width) {
    auto profile = std::make_unique<TAVIProfile>(name, "");
    profile->Width = width;
    return profile;
  };
  struct Case {
    const char* name;
    std::vector<std::int32_t> storedWidths;  // profiles named "Mine", in the manager's order
    const char* shownName;
    std::string line;
  };
  // The shown profile is 320 wide in every case. Stored widths {320, 640} end in a different one
  // and give the mark; {640, 320} end in an equal one and do not. Names compare with regard to
  // case, so "mine" finds no stored profile and stays unmarked, like an unsaved name.
  const Case cases[] = {
      {"the same as the stored one", {320}, "Mine", " Profile Name          : Mine"},
      {"differing from the stored one", {640}, "Mine", " Profile Name          : Mine(Changed)"},
      {"the last of two decides: differing", {320, 640}, "Mine", " Profile Name          : Mine(Changed)"},
      {"the last of two decides: the same", {640, 320}, "Mine", " Profile Name          : Mine"},
      {"a name stored in another case", {640}, "mine", " Profile Name          : mine"},
      {"an unsaved name", {640}, "Not Saved", " Profile Name          : Not Saved"},
  };
  TAdvanceForm& form = Open();
  (void)form;
  TProfileManager& manager = *ResourceForm->ProfileManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The manager belongs to ResourceForm and outlives a round, so it is emptied before each case.
    manager.Clear();
    manager.AddProfile(std::make_unique<TMP4Profile>("Mine", ""));  // another format, same name
    // Added straight to the list, behind the MP4 profile and in the order given, so the last width
    // in `storedWidths` is also the last profile named "Mine".
    for (std::int32_t width : c.storedWidths) manager.ProfileList.push_back(avi("Mine", width));
    const auto shown = avi(c.shownName, 320);
    EXPECT_TRUE(Has(Report(shown.get()), c.line));
  }
  // Empties the manager so that the last case's profiles do not stay in it.
  manager.Clear();
}

// The rotated clip as the real back-end reads it: the size that is shown, not the one stored.
TEST_F(DetailReport, ARotatedClipReportsItsShownSize) {
  engine.reset();  // the real back-end reads it
  // Replaces the path from SetUp, and must come before MakeJob, which opens the job on it.
  sourcePath = testsupport::FixturePath(testsupport::MediaFixture::kRotated90);
  MakeJob();
  TAdvanceForm& form = Open();
  (void)form;
  const Lines report = Report(job->GetProfile());
  // A quarter turn swaps the sides, so a frame stored as 128 x 96 is shown as 96 x 128. The
  // original output size must follow the same turned figures.
  EXPECT_TRUE(Has(report, " Video Size            : 96 x 128 pixels"));
  EXPECT_TRUE(Has(report, " Output Width          : 96 pixels(Original Width)"));
  EXPECT_TRUE(Has(report, " Output Height         : 128 pixels(Original Height)"));
  EXPECT_TRUE(Has(report, " Duration              : 00:00:02 "));
}

}  // namespace
