// Pictures through the engine: crop, scale and fix-aspect in encoded files, the frame
// converter's I420 output, the pixel converter's RGB32 output, and the layout's row order.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

#include "LogCapture.h"
#include "SessionScript.h"
#include "TestPictures.h"
#include "framelayout/FrameLayout.h"
#include "testsupport/TempDir.h"

namespace brisklet_test {
namespace {

// Sends frames of coloured bars through the encoder and the two converters and compares the pixels
// that come out with colours worked out from the bar pattern. For encoded files, a table row sets
// the profile and the source crop, the file is decoded again, and ExpectedAt maps each sampled
// output pixel back to the source bar it should show. The converter tests probe the middle of each
// bar in every source format, and smaller tests pin down row order, margins, refused settings and
// layout sizes. Expectations rest on a source of kWidth by kHeight, with bars four across and two
// down.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Crops are counted in source pixels, while the landing rectangle is in output pixels. That
// rectangle is written out by hand rather than computed, so a wrong margin in the engine cannot be
// repeated in the expectation.
struct PictureCase {
  const char* name;
  int format;
  int cropLeft, cropRight, cropTop, cropBottom;
  int outWidth, outHeight;
  bool fixAspect;
  // Where the cropped picture lands in the output (the rest is black).
  int left, top, width, height;
  // Last in the struct with defaults, so that rows which leave them out run as mpeg4 in avi.
  const char* video = "mpeg4";
  const char* container = "avi";
};

// GoogleTest finds this by overload and prints the case name in its messages, instead of the
// struct's raw bytes.
void PrintTo(const PictureCase& row, std::ostream* out) { *out << row.name; }

// With the aspect kept, the landing rectangle follows from the crop: taking 80 of 160 columns
// leaves 80x120, which stands in 160x120 with 40 columns on each side. In
// fix_aspect_uneven_margins, 160x86 leaves 34 spare rows, split 16 above and 18 below rather than
// 17 and 17, so the picture starts on an even row.
const PictureCase kPictureCases[] = {
    {"crop", 5, 40, 0, 0, 60, 120, 60, false, 0, 0, 120, 60},
    {"scale_down", 1, 0, 0, 0, 0, 80, 60, false, 0, 0, 80, 60},
    {"crop_and_stretch", 2, 80, 0, 0, 0, 160, 120, false, 0, 0, 160, 120},
    {"fix_aspect_pillarbox", 3, 80, 0, 0, 0, 160, 120, true, 40, 0, 80, 120},
    {"fix_aspect_letterbox", 4, 0, 0, 60, 0, 160, 120, true, 0, 30, 160, 60},
    {"fix_aspect_uneven_margins", 5, 0, 0, 0, 34, 160, 120, true, 0, 16, 160, 86},
    // Encoders fed other pixel formats: RGB rows must stay upright, full-range black stay black.
    {"rawvideo_rgb_upright", 3, 0, 0, 0, 0, 160, 120, false, 0, 0, 160, 120, "rawvideo"},
    {"zlib_rgb_crop", 2, 40, 0, 0, 0, 120, 120, false, 0, 0, 120, 120, "zlib"},
    {"mjpeg_full_range_margins", 1, 80, 0, 0, 0, 160, 120, true, 40, 0, 80, 120, "mjpeg"},
    {"svq1_quarter_chroma_margins", 4, 0, 0, 60, 0, 160, 120, true, 0, 30, 160, 60, "svq1", "mov"},
    {"h264_scale", 5, 0, 0, 0, 0, 96, 64, false, 0, 0, 96, 64, "h264", "mp4"},
};

// The source bar colour that an output pixel shows, or nothing near an edge where scaling and
// chroma subsampling blend colours.
struct Probe {
  // False by default, so returning an empty Probe means that the pixel is to be skipped.
  bool usable = false;
  Rgb colour;
};

// Works backwards from an output pixel: near the picture's edge gives no answer, in the margins
// gives black, and inside the picture the pixel is traced to its source position and bar.
Probe ExpectedAt(const PictureCase& row, int x, int y) {
  const bool inside = x >= row.left && x < row.left + row.width && y >= row.top && y < row.top + row.height;
  // Distances are taken to the edge lines from both sides, so margin pixels next to the picture
  // are skipped too. For a picture at columns 40 to 119, columns 37 to 43 and 116 to 122 are left
  // out.
  const int edgeX = std::min(std::abs(x - row.left), std::abs(x - (row.left + row.width - 1)));
  const int edgeY = std::min(std::abs(y - row.top), std::abs(y - (row.top + row.height - 1)));
  if (edgeX < 4 || edgeY < 4) return {};
  if (!inside) return {true, {0, 0, 0}};
  const double pictureWidth = kWidth - row.cropLeft - row.cropRight;
  const double pictureHeight = kHeight - row.cropTop - row.cropBottom;
  // The added half maps pixel centres, not corners. Scaling 160 columns down to 80, output column
  // 10 gives 10.5 * 2 = 21; with 40 columns cropped and no scaling it gives 40 + 10.5 = 50.5.
  const double sx = row.cropLeft + (x - row.left + 0.5) * pictureWidth / row.width;
  const double sy = row.cropTop + (y - row.top + 0.5) * pictureHeight / row.height;
  // Position within a bar of 40x60 source pixels. Source column 50.5 lies 10.5 into its bar and is
  // used; column 45 lies 5 in and is skipped, because the neighbouring colour may have bled into
  // it.
  const double barX = std::fmod(sx, kWidth / 4.0), barY = std::fmod(sy, kHeight / 2.0);
  if (barX < 6 || barX > kWidth / 4.0 - 6 || barY < 6 || barY > kHeight / 2.0 - 6) return {};
  return {true, BarColour(int(sx), int(sy), kWidth, kHeight)};
}

class EncodedPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(EncodedPicture, ShowsTheCroppedScaledPicture) {
  const PictureCase& row = GetParam();
  testsupport::TempDir folder;
  const std::string path = folder / (std::string("out.") + row.container);
  ProfileCalls profile;
  profile.container = row.container;
  profile.video = row.video;
  profile.rate = RateOptions::None;
  profile.width = row.outWidth;
  profile.height = row.outHeight;
  profile.videoBitrate = 3000000;
  profile.fixAspect = row.fixAspect;
  profile.audio.clear();
  SourceClip source;
  source.format = row.format;
  source.cropLeft = row.cropLeft;
  source.cropRight = row.cropRight;
  source.cropTop = row.cropTop;
  source.cropBottom = row.cropBottom;
  // Must exist before the encoding starts, so that a failure message can show what was logged on
  // the way.
  LogCapture log;
  ASSERT_TRUE(EncodeClip(path, profile, source, 0.4)) << log.All();

  const auto pictures = DecodeRgbFrames(path, row.outWidth, row.outHeight, 1);
  ASSERT_EQ(pictures.size(), 1u);
  int checked = 0;
  for (int y = 0; y < row.outHeight; y += 3) {
    for (int x = 0; x < row.outWidth; x += 3) {
      const Probe expected = ExpectedAt(row, x, y);
      if (!expected.usable) continue;
      const Rgb actual = PixelOfDecoded(pictures[0], row.outWidth, x, y);
      // The tolerance is far wider than the converter tests' because several of these codecs are
      // lossy and the picture has been through encoding and decoding.
      ASSERT_TRUE(Near(actual, expected.colour, 40))
          << "at " << x << "," << y << ": " << Describe(actual) << " instead of " << Describe(expected.colour);
      ++checked;
    }
  }
  // Keeps the test from passing emptily if ExpectedAt were to call nearly every pixel unusable.
  EXPECT_GT(checked, 100);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EncodedPicture, testing::ValuesIn(kPictureCases),
                         [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// The library creates the converters, so they go back through its matching free function and not
// through delete. A unique_ptr holding null does not call its deleter.
struct FrameConverterFree {
  void operator()(BriskletFrameConverter* converter) const { Brisklet_FreeFrameConverter(converter); }
};
struct PixelConverterFree {
  void operator()(BriskletPixelConverter* converter) const { Brisklet_FreePixelConverter(converter); }
};

// The parameter is the source format's number in the frame layout.
class EachFormat : public testing::TestWithParam<int> {};

TEST_P(EachFormat, FrameConverterGivesI420Bars) {
  const int format = GetParam();
  std::unique_ptr<BriskletFrameConverter, FrameConverterFree> converter(Brisklet_CreateFrameConverter());
  ASSERT_TRUE(converter);
  EXPECT_EQ(converter->GetOutput(), nullptr);  // nothing converted yet
  constexpr int kOutWidth = 80, kOutHeight = 60;
  // Setup answers 0 for success, whereas Convert answers 0 for failure.
  EXPECT_EQ(converter->Setup(kOutWidth, kOutHeight, kWidth, kHeight, format, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
  const std::vector<std::uint8_t> frame = BarFrame(format, kWidth, kHeight);
  ASSERT_NE(converter->Convert(frame.data()), 0);
  const std::uint8_t* output = converter->GetOutput();
  ASSERT_NE(output, nullptr);
  // The output is read as tightly packed I420: luma rows are exactly kOutWidth bytes apart, with
  // no padding.
  const framelayout::PlanarOffsets planes = framelayout::PlaneOffsets(framelayout::kIYUV, kOutWidth, kOutHeight);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) {
      // The middle of each bar, away from blended edges. Row 0, column 1 gives x = 20 + 10 = 30
      // and y = 15, which is source pixel 60,30 at twice the size.
      const int x = column * kOutWidth / 4 + kOutWidth / 8, y = row * kOutHeight / 2 + kOutHeight / 4;
      const Yuv expected = ToYuv(BarColour(x * 2, y * 2, kWidth, kHeight));
      const int luma = output[planes.y + std::size_t(y) * kOutWidth + x];
      // One chroma sample covers 2x2 pixels: for x = 30, y = 15 the index is 7 * 40 + 15 = 295 in
      // each chroma plane.
      const std::size_t chroma = std::size_t(y / 2) * framelayout::ChromaWidth(kOutWidth) + x / 2;
      EXPECT_NEAR(luma, expected.y, 4) << "bar " << row << "," << column;
      EXPECT_NEAR(output[planes.u + chroma], expected.u, 4) << "bar " << row << "," << column;
      EXPECT_NEAR(output[planes.v + chroma], expected.v, 4) << "bar " << row << "," << column;
    }
  }
}

TEST_P(EachFormat, PixelConverterGivesBottomUpRgb32Bars) {
  const int format = GetParam();
  std::unique_ptr<BriskletPixelConverter, PixelConverterFree> converter(Brisklet_CreatePixelConverter());
  ASSERT_TRUE(converter);
  ASSERT_NE(converter->Init(kWidth, kHeight, format, framelayout::kRGB32), 0);
  ASSERT_EQ(converter->GetOutputSize(), kWidth * kHeight * 4);
  const std::vector<std::uint8_t> frame = BarFrame(format, kWidth, kHeight);
  std::vector<std::uint8_t> target(std::size_t(converter->GetOutputSize()));
  ASSERT_NE(converter->Convert(frame.data(), target.data()), 0);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) {
      const int x = column * kWidth / 4 + kWidth / 8, y = row * kHeight / 2 + kHeight / 4;
      const Rgb actual = PixelOfRgbFrame(target, 4, kWidth, kHeight, x, y);
      const Rgb expected = BarColour(x, y, kWidth, kHeight);
      EXPECT_TRUE(Near(actual, expected, 6)) << "bar " << row << "," << column << ": " << Describe(actual);
      // Bottom-up rows: picture row 30 is memory row 119 - 30 = 89. The fourth byte of each pixel
      // must come out as 255 even for sources that carry no alpha.
      EXPECT_EQ(target[(std::size_t(kHeight - 1 - y) * kWidth + x) * 4 + 3], 255) << "opaque";
    }
  }
}

// A frame of two rows, white on top of black, written straight from the layout's rules.
std::vector<std::uint8_t> TwoRowFrame(int format, int width) {
  // Filling with 128 makes all chroma neutral beforehand, so the YUY2 and planar cases write only
  // luma. The RGB cases overwrite every byte.
  std::vector<std::uint8_t> frame(framelayout::FrameBytes(format, width, 2), 128);
  switch (format) {
    case framelayout::kYUY2:
      for (int x = 0; x < width; ++x) {
        // Luma sits in the even bytes of a YUY2 row; the odd bytes between stay at 128.
        frame[std::size_t(x) * 2] = 235;                                   // top row first
        frame[framelayout::RowBytes(format, width) + std::size_t(x) * 2] = 16;
      }
      break;
    case framelayout::kRGB24:
    case framelayout::kRGB32: {
      const std::size_t row = framelayout::RowBytes(format, width);
      std::fill(frame.begin(), frame.begin() + std::ptrdiff_t(row), std::uint8_t(16));   // bottom row first
      std::fill(frame.begin() + std::ptrdiff_t(row), frame.end(), std::uint8_t(235));
      break;
    }
    default:  // planar: Y rows top first, neutral chroma
      std::fill(frame.begin(), frame.begin() + width, std::uint8_t(235));
      std::fill(frame.begin() + width, frame.begin() + 2 * width, std::uint8_t(16));
      break;
  }
  return frame;
}

TEST_P(EachFormat, TwoRowFrameKeepsItsRowOrder) {
  const int format = GetParam();
  constexpr int kTwoRowWidth = 6;
  std::unique_ptr<BriskletPixelConverter, PixelConverterFree> converter(Brisklet_CreatePixelConverter());
  ASSERT_NE(converter->Init(kTwoRowWidth, 2, format, framelayout::kRGB32), 0);
  const std::vector<std::uint8_t> frame = TwoRowFrame(format, kTwoRowWidth);
  std::vector<std::uint8_t> target(std::size_t(converter->GetOutputSize()));
  ASSERT_NE(converter->Convert(frame.data(), target.data()), 0);
  // RGB32 stores the last picture row first: memory row 0 is the black bottom row.
  for (int x = 0; x < kTwoRowWidth; ++x) {
    EXPECT_LT(target[std::size_t(x) * 4 + 1], 40) << x;
    // Byte 1 of a pixel is green. YUV sources stretch 16 and 235 to about 0 and 255, while RGB
    // sources keep them as they are, so the limits of 40 and 215 suit both.
    EXPECT_GT(target[std::size_t(kTwoRowWidth + x) * 4 + 1], 215) << x;
  }
}

// Indexed by the format number, with an empty entry for the unused 0. A format added to the suite
// below needs its name here, or the lookup runs past the array.
std::string FormatName(const testing::TestParamInfo<int>& info) {
  static const char* const kNames[] = {"", "YUY2", "RGB24", "RGB32", "YV12", "IYUV"};
  return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Formats, EachFormat, testing::Values(1, 2, 3, 4, 5), FormatName);

TEST(FrameConverter, KeepsTheAspectInsideBlackMargins) {
  std::unique_ptr<BriskletFrameConverter, FrameConverterFree> converter(Brisklet_CreateFrameConverter());
  // Half the width cropped away: an 80x120 picture in a 160x120 output, 40 black columns each side.
  ASSERT_EQ(converter->Setup(kWidth, kHeight, kWidth, kHeight, framelayout::kIYUV, 1, 80, 0, 0, 0, 0, 0, 0, 0), 0);
  const std::vector<std::uint8_t> frame = BarFrame(framelayout::kIYUV, kWidth, kHeight);
  ASSERT_NE(converter->Convert(frame.data()), 0);
  const std::uint8_t* luma = converter->GetOutput();
  const int y = kHeight / 4;
  // Columns 20 and 140 lie in the left and right margins. They must be exactly 16, which is black
  // in limited-range luma.
  EXPECT_EQ(luma[std::size_t(y) * kWidth + 20], 16);
  EXPECT_EQ(luma[std::size_t(y) * kWidth + 140], 16);
  // The picture starts at output column 40 and source column 80, so output column 60 shows source
  // column 60 - 40 + 80 = 100, and column 100 shows 140. Both are bar centres.
  EXPECT_NEAR(luma[std::size_t(y) * kWidth + 60], ToYuv(BarColour(100, y, kWidth, kHeight)).y, 4);
  EXPECT_NEAR(luma[std::size_t(y) * kWidth + 100], ToYuv(BarColour(140, y, kWidth, kHeight)).y, 4);
}

TEST(FrameConverter, RefusesACropThatLeavesNothing) {
  LogCapture log;
  std::unique_ptr<BriskletFrameConverter, FrameConverterFree> converter(Brisklet_CreateFrameConverter());
  // 100 columns from the left and 60 from the right use up all 160. After the refusal the
  // converter must stay unusable: Convert fails and there is no output.
  EXPECT_NE(converter->Setup(80, 60, kWidth, kHeight, framelayout::kIYUV, 0, 100, 60, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_TRUE(log.Contains("leaves nothing")) << log.All();
  const std::vector<std::uint8_t> frame = BarFrame(framelayout::kIYUV, kWidth, kHeight);
  EXPECT_EQ(converter->Convert(frame.data()), 0);
  EXPECT_EQ(converter->GetOutput(), nullptr);
}

TEST(FrameConverter, Yuy2CropStartsOnAPixelPair) {
  LogCapture log;
  std::unique_ptr<BriskletFrameConverter, FrameConverterFree> converter(Brisklet_CreateFrameConverter());
  // Cropping 41 columns would split a YUY2 pixel pair: 40 go, and the picture is one column wider.
  ASSERT_EQ(converter->Setup(119, kHeight, kWidth, kHeight, framelayout::kYUY2, 0, 41, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_TRUE(log.Contains("left crop 41 moved to 40")) << log.All();
  const std::vector<std::uint8_t> frame = BarFrame(framelayout::kYUY2, kWidth, kHeight);
  ASSERT_NE(converter->Convert(frame.data()), 0);
  // Output column 0 shows source column 40, the first column of the second bar.
  EXPECT_NEAR(converter->GetOutput()[std::size_t(kHeight / 4) * 119 + 0], ToYuv(BarColour(40, 0, kWidth, kHeight)).y, 6);
}

TEST(PixelConverter, RefusesUnknownFormatsAndSizes) {
  std::unique_ptr<BriskletPixelConverter, PixelConverterFree> converter(Brisklet_CreatePixelConverter());
  LogCapture log;
  // Init answers 0 for a refusal. The three calls try an unknown source format, a zero width and
  // an unknown target format in turn.
  EXPECT_EQ(converter->Init(kWidth, kHeight, 9, framelayout::kRGB32), 0);
  EXPECT_EQ(converter->Init(0, kHeight, framelayout::kYUY2, framelayout::kRGB32), 0);
  EXPECT_EQ(converter->Init(kWidth, kHeight, framelayout::kYUY2, 0), 0);
  EXPECT_EQ(converter->GetOutputSize(), 0);
  // Far too small for a 160x120 frame, so Convert has to refuse before it reads or writes any
  // pixels.
  std::vector<std::uint8_t> buffer(16);
  EXPECT_EQ(converter->Convert(buffer.data(), buffer.data()), 0);
}

TEST(FrameLayout, SizesAndPlanesOfOddFrames) {
  // 5x3: chroma planes of 3x2; YUY2 rows rounded up to whole pixel pairs.
  EXPECT_EQ(framelayout::FrameBytes(framelayout::kIYUV, 5, 3), 15u + 2 * 6);
  // Five pixels round up to six, at two bytes each: 12 bytes a row. RGB24 rows below stay at 5 * 3
  // = 15 bytes, with no padding to a multiple of four.
  EXPECT_EQ(framelayout::FrameBytes(framelayout::kYUY2, 5, 3), 12u * 3);
  EXPECT_EQ(framelayout::FrameBytes(framelayout::kRGB24, 5, 3), 45u);
  EXPECT_EQ(framelayout::FrameBytes(framelayout::kRGB32, 5, 0), 0u);
  const framelayout::PlanarOffsets iyuv = framelayout::PlaneOffsets(framelayout::kIYUV, 5, 3);
  const framelayout::PlanarOffsets yv12 = framelayout::PlaneOffsets(framelayout::kYV12, 5, 3);
  EXPECT_EQ(iyuv.u, 15u);
  // The second chroma plane follows 15 luma bytes and one plane of 3 * 2 = 6.
  EXPECT_EQ(iyuv.v, 21u);
  EXPECT_EQ(yv12.v, 15u);  // V before U
  EXPECT_EQ(yv12.u, 21u);
}

}  // namespace
}  // namespace brisklet_test
