// Sources as they come from the field (transport streams, files starting late, crops, phone
// rotation, DNxHR, camera MJPEG, the older codecs) converted by jobrun on both back-ends and checked with ffprobe
// and by decoding: where the output starts, how long it is, picture and sound together, its
// aspect, the upright picture against ffmpeg's own, and the two back-ends against each other.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <utility>

#include "testsupport/Ffprobe.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/NumberedFrames.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "win32/Paths.h"

namespace {

using testsupport::MediaFixture;

constexpr double kFrame = 1.0 / 25;

struct FieldCase {
  const char* name;
  MediaFixture source;
  std::vector<std::string> options;  // jobrun's job settings
  int outWidth, outHeight;           // the profile's size; 0 = the kept picture's
  int firstFrame;                    // number of the first picture; -1 when it cannot be read (turned)
  double seconds;                    // the output's length
  int width, height;                 // the output's frame size
  double aspect;                     // the output's display aspect
  std::string reference;             // ffmpeg filters that make the expected picture (after its autorotate)
  bool directShowReads = true;       // false: the DirectShow probe refuses it and the other back-end converts
};

void PrintTo(const FieldCase& each, std::ostream* out) { *out << each.name; }

const std::vector<std::string> kTrim = {"--trim", "1.3", "3.3"};

const FieldCase kCases[] = {
    {"ts_trim", MediaFixture::kTsKeyEverySecond, kTrim, 0, 0, 33, 2.0, 128, 96, 4.0 / 3, ""},
    {"ts_one_key_frame_trim", MediaFixture::kTsOneKey, kTrim, 0, 0, 33, 2.0, 128, 96, 4.0 / 3, ""},
    {"ps_at_10_trim", MediaFixture::kPsAt10, kTrim, 0, 0, 33, 2.0, 128, 96, 4.0 / 3, ""},
    {"mp4_at_10", MediaFixture::kMp4At10, {}, 0, 0, 0, 4.0, 128, 96, 4.0 / 3, ""},
    {"mp4_at_10_trim", MediaFixture::kMp4At10, kTrim, 0, 0, 33, 2.0, 128, 96, 4.0 / 3, ""},
    {"mkv_at_10_trim", MediaFixture::kMkvAt10, kTrim, 0, 0, 33, 2.0, 128, 96, 4.0 / 3, ""},
    {"mp4_empty_edit", MediaFixture::kMp4EmptyEdit30, {}, 0, 0, 0, 2.0, 128, 96, 4.0 / 3, "", false},
    {"wide_cropped_to_4_3", MediaFixture::kWide, {"--crop", "24", "24", "0", "0"}, 0, 0, 0, 2.0, 144, 108, 4.0 / 3,
     "crop=144:108:24:0"},
    {"wide_letterboxed", MediaFixture::kWide, {"--fix-aspect"}, 160, 120, -1, 2.0, 160, 120, 4.0 / 3,
     "scale=160:90,pad=160:120:0:15"},
    {"rotated_90", MediaFixture::kRotated90, {}, 0, 0, -1, 2.0, 96, 128, 3.0 / 4, ""},
    {"rotated_270", MediaFixture::kRotated270, {}, 0, 0, -1, 2.0, 96, 128, 3.0 / 4, ""},
    {"dnxhr", MediaFixture::kDnxhr, {}, 0, 0, -1, 1.0, 256, 144, 16.0 / 9, "", false},
    {"mjpeg_full_range", MediaFixture::kMjpegFullRange, {}, 0, 0, 0, 2.0, 128, 96, 4.0 / 3, ""},
    // The older codecs, which the DirectShow back-end decodes with decoders of its own.
    {"avi_mpeg4", MediaFixture::kAvi, {}, 0, 0, -1, 4.0, 128, 96, 4.0 / 3, ""},
    {"mpeg1_program_stream", MediaFixture::kMpeg, {}, 0, 0, -1, 2.0, 128, 96, 4.0 / 3, ""},
    {"flash_video", MediaFixture::kFlv, {}, 0, 0, -1, 2.0, 128, 96, 4.0 / 3, ""},
    // Its pixels are 12:11, which the output keeps: still 4:3 on screen.
    {"h263_cif", MediaFixture::kH263Cif, {}, 0, 0, 0, 2.0, 352, 288, 4.0 / 3, ""},
};

double Psnr(const std::string& a, const std::string& b) {
  if (a.size() != b.size() || a.empty()) return 0;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = double(std::uint8_t(a[i])) - double(std::uint8_t(b[i]));
    sum += d * d;
  }
  const double mse = sum / double(a.size());
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The lowest PSNR over the frames, each against the best of the reference's pictures within one
// frame of its place `offset` frames in (an encoder may repeat a first picture to fill its start).
double LowestPsnr(const std::vector<std::string>& frames, const std::vector<std::string>& reference, size_t offset) {
  double lowest = 99;
  size_t compared = 0;
  for (size_t i = 0; i < frames.size() && i + offset < reference.size(); ++i, ++compared) {
    double best = 0;
    for (size_t at = i + offset > 0 ? i + offset - 1 : 0; at <= i + offset + 1 && at < reference.size(); ++at)
      best = std::max(best, Psnr(frames[i], reference[at]));
    lowest = std::min(lowest, best);
  }
  return compared == 0 ? 0 : lowest;
}

// The beep nearest to a time: the first loud sample after 0.3 s without one (beeps last 0.1 s
// and come each second; a lossy codec's quiet noise stays far below).
std::optional<double> BeepNear(const std::vector<std::int16_t>& samples, double seconds) {
  std::optional<double> nearest;
  std::ptrdiff_t lastLoud = -100000;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) <= 8000) continue;
    if (std::ptrdiff_t(i) - lastLoud > 2400) {
      const double at = double(i) / 8000;
      if (!nearest || std::fabs(at - seconds) < std::fabs(*nearest - seconds)) nearest = at;
    }
    lastLoud = std::ptrdiff_t(i);
  }
  return nearest;
}

class FieldSources : public ::testing::TestWithParam<FieldCase> {
 protected:
  // Converts with the given back-end ("builtin", "directshow" or "auto"); the output, or empty.
  std::string Convert(const std::string& decoder) {
    const FieldCase& c = GetParam();
    const std::string profile = data / "field.pf";
    testsupport::WriteFile(profile, "[ProfileCommon]\nProfileName=field\nVideoFormat=MP4\n[MP4Profile]\nWidth=" +
                                        std::to_string(c.outWidth) + "\nHeight=" + std::to_string(c.outHeight) +
                                        "\nFrameRate=25\nVideoBitrate=3000000\n");
    const std::string output = data / (decoder + ".mp4");
    std::vector<std::string> arguments = {platform::ProgramFolder() + "jobrun", "--decoder", decoder};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.insert(arguments.end(), {profile, testsupport::FixturePath(c.source), output});
    const auto result = testsupport::RunProcess(arguments);
    EXPECT_EQ(result.exitCode, 0) << decoder << ": " << result.errors;
    EXPECT_EQ(result.output, "state: Completed\noutput: " + output + "\n") << decoder;
    return result.exitCode == 0 ? output : "";
  }

  // What every output must show; its luma frames. `first` gets the number of its first picture
  // (0 when it cannot be read).
  std::vector<std::string> Check(const std::string& output, const std::vector<std::string>& reference,
                                 int* first = nullptr) {
    const FieldCase& c = GetParam();
    const testsupport::ProbedFile probed = testsupport::Ffprobe(output);
    const testsupport::ProbedStream* video = probed.firstOfType("video");
    EXPECT_NE(probed.firstOfType("audio"), nullptr);
    if (!video) {
      ADD_FAILURE() << "no video stream";
      return {};
    }
    EXPECT_EQ(video->getInt("width"), c.width);
    EXPECT_EQ(video->getInt("height"), c.height);
    double pixelAspect = video->getDouble("sample_aspect_ratio");
    if (pixelAspect <= 0) pixelAspect = 1;
    EXPECT_NEAR(pixelAspect * c.width / c.height, c.aspect, 0.01) << video->get("sample_aspect_ratio");

    // Mono at 8 kHz: enough to find the beeps.
    testsupport::DecodedLumaAndSound decoded = testsupport::DecodeLumaAndSound(output, c.width, c.height, 8000);
    const std::vector<std::string> frames = std::move(decoded.frames);
    EXPECT_NEAR(double(frames.size()) * kFrame, c.seconds, kFrame + 1e-9) << frames.size() << " frames";
    const std::vector<std::int16_t> sound = std::move(decoded.samples);
    EXPECT_NEAR(double(sound.size()) / 8000, c.seconds, 0.1);
    if (frames.empty()) return frames;

    size_t offset = 0;
    if (c.firstFrame >= 0) {
      // Within one frame of the trim start (the file's first time stamp may be its sound's).
      const int number = testsupport::ReadFrameNumber(frames.front(), c.width, c.height);
      EXPECT_NEAR(number, c.firstFrame, 1);
      offset = size_t(std::max(number, 0));
      if (first) *first = int(offset);
      // The first picture of a whole second (a flash) and the first beep come together.
      for (size_t i = 0; i < frames.size(); ++i) {
        const int shown = testsupport::ReadFrameNumber(frames[i], c.width, c.height);
        if (shown <= 0 || shown % 25 != 0) continue;
        const std::optional<double> beep = BeepNear(sound, double(i) * kFrame);
        EXPECT_TRUE(beep.has_value()) << "no beep";
        if (beep) {
          EXPECT_NEAR(*beep, double(i) * kFrame, kFrame + 0.005) << "flash at picture " << i;
        }
        break;
      }
    }
    EXPECT_GE(LowestPsnr(frames, reference, offset), 30.0) << "against ffmpeg's own picture";
    return frames;
  }

  testsupport::DataFolderScope data;
};

TEST_P(FieldSources, ConvertOnBothBackEndsAsFfmpegShowsThem) {
  const FieldCase& c = GetParam();
  const std::string source = testsupport::FixturePath(c.source);
  ASSERT_FALSE(source.empty());
  // ffmpeg's own decoding, turned upright as it shows it, at the output's size.
  std::string filters = c.reference.empty() ? "" : c.reference + ",";
  filters += "scale=" + std::to_string(c.width) + ":" + std::to_string(c.height);
  const auto decoded = testsupport::RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-i", source, "-map", "0:v:0",
                                                "-vsync", "passthrough", "-vf", filters, "-f", "rawvideo", "-pix_fmt",
                                                "gray", "-"});
  std::vector<std::string> reference;
  const size_t frameBytes = size_t(c.width) * size_t(c.height);
  for (size_t at = 0; at + frameBytes <= decoded.output.size(); at += frameBytes)
    reference.push_back(decoded.output.substr(at, frameBytes));
  ASSERT_FALSE(reference.empty()) << decoded.errors;

  const std::string builtIn = Convert("builtin");
  ASSERT_FALSE(builtIn.empty());
  SCOPED_TRACE("built-in");
  int builtInFirst = 0;
  const std::vector<std::string> builtInFrames = Check(builtIn, reference, &builtInFirst);
  if (!c.directShowReads) {
    // The DirectShow probe refuses what it would decode to black (DNxHR) or cannot read (the
    // framework's MP4 demuxer drops tracks much shorter than an empty edit in front of them);
    // with DirectShow first in the decoder-mode table the built-in back-end converts it.
    testsupport::WriteFile(data / "DecoderMode.cfg", "[Default]\nDefaultDecoderMode=1\n[Ext]\n");
    const auto refused = testsupport::RunProcess(
        {platform::ProgramFolder() + "jobrun", "--decoder", "directshow", data / "field.pf", source, data / "x.mp4"});
    EXPECT_EQ(refused.exitCode, 1);
    const std::string moved = Convert("auto");
    if (!moved.empty()) {
      EXPECT_GE(LowestPsnr(Check(moved, reference), builtInFrames, 0), 35.0);
    }
    return;
  }
  const std::string shown = Convert("directshow");
  ASSERT_FALSE(shown.empty());
  SCOPED_TRACE("DirectShow");
  int shownFirst = 0;
  const std::vector<std::string> shownFrames = Check(shown, reference, &shownFirst);
  const double match = shownFirst >= builtInFirst
                           ? LowestPsnr(shownFrames, builtInFrames, size_t(shownFirst - builtInFirst))
                           : LowestPsnr(builtInFrames, shownFrames, size_t(builtInFirst - shownFirst));
  EXPECT_GE(match, 35.0) << "the two back-ends against each other";
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldSources, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
