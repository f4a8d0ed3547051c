// Frames that only need copying into the encoder's picture: the copy gives exactly what
// libswscale gives for the same crop, and frames that need more still go through it.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <memory>
#include <vector>

#include "common/FrameImage.h"
#include "encode/PictureScaler.h"
#include "framelayout/FrameLayout.h"

namespace brisklet_test {
namespace {

using brisklet::encode::CropMargins;
using brisklet::encode::PictureScaler;
using brisklet::encode::ScalerSetup;

// A frame whose every byte differs from its neighbours, so that a plane or row put in the
// wrong place shows.
std::vector<std::uint8_t> NumberedFrame(int format, int width, int height) {
  std::vector<std::uint8_t> frame(framelayout::FrameBytes(format, width, height));
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = std::uint8_t(i * 7 + i / 251);
  return frame;
}

// A picture of the encoder's shape with rows padded past their width, as the encoder's are.
struct Picture {
  Picture(AVPixelFormat format, int width, int height)
      : bytes(std::size_t(av_image_get_buffer_size(format, width + 13, height, 64)), 0xAB) {
    av_image_fill_arrays(planes, strides, bytes.data(), format, width + 13, height, 64);
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t* planes[4] = {};
  int strides[4] = {};
};

// What libswscale makes of the same cropped frame, with the flags the scaler uses otherwise.
Picture ThroughLibswscale(const ScalerSetup& setup, const std::vector<std::uint8_t>& frame) {
  brisklet::FrameImage source =
      brisklet::DescribeSourceFrame(setup.sourceFormat, setup.sourceWidth, setup.sourceHeight, frame.data());
  const int width = setup.sourceWidth - setup.crop.left - setup.crop.right;
  const int height = setup.sourceHeight - setup.crop.top - setup.crop.bottom;
  brisklet::CropImage(source, setup.crop.left, setup.crop.top, width, height);
  Picture picture(setup.outFormat, setup.outWidth, setup.outHeight);
  std::unique_ptr<SwsContext, decltype(&sws_freeContext)> context(
      sws_getContext(width, height, source.format, setup.outWidth, setup.outHeight, setup.outFormat,
                     SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr),
      &sws_freeContext);
  EXPECT_NE(context, nullptr);
  if (context) sws_scale(context.get(), source.planes, source.strides, 0, height, picture.planes, picture.strides);
  return picture;
}

struct CopyCase {
  const char* name;
  int format;
  int width, height;
  CropMargins crop;
};

class CopiedPicture : public testing::TestWithParam<CopyCase> {};

TEST_P(CopiedPicture, IsWhatLibswscaleGives) {
  const CopyCase& row = GetParam();
  ScalerSetup setup;
  setup.sourceFormat = row.format;
  setup.sourceWidth = row.width;
  setup.sourceHeight = row.height;
  setup.crop = row.crop;
  setup.outWidth = row.width - row.crop.left - row.crop.right;
  setup.outHeight = row.height - row.crop.top - row.crop.bottom;
  setup.outFormat = AV_PIX_FMT_YUV420P;
  PictureScaler scaler;
  ASSERT_TRUE(scaler.Setup(setup));
  EXPECT_TRUE(scaler.copiesOnly());
  const std::vector<std::uint8_t> frame = NumberedFrame(row.format, row.width, row.height);
  Picture copied(setup.outFormat, setup.outWidth, setup.outHeight);
  ASSERT_TRUE(scaler.Scale(frame.data(), copied.planes, copied.strides));
  const Picture expected = ThroughLibswscale(setup, frame);
  // Every byte, the rows' padding included: the copy writes nothing past a row's width.
  EXPECT_EQ(copied.bytes, expected.bytes);
}

const CopyCase kCopyCases[] = {
    {"I420", framelayout::kIYUV, 64, 48, {}},
    {"YV12", framelayout::kYV12, 64, 48, {}},
    {"OddSize", framelayout::kIYUV, 33, 17, {}},
    {"Cropped", framelayout::kIYUV, 64, 48, {4, 8, 2, 6}},
    {"YV12Cropped", framelayout::kYV12, 66, 50, {2, 4, 6, 2}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CopiedPicture, testing::ValuesIn(kCopyCases),
                         [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// Anything but the same planes at the same size is converted as before.
TEST(PictureScaler, ConvertsWhatIsMoreThanACopy) {
  struct Row {
    const char* what;
    int format;
    int outWidth, outHeight;
    AVPixelFormat outFormat;
    bool keepAspect;
  };
  const Row rows[] = {
      {"scaled", framelayout::kIYUV, 32, 24, AV_PIX_FMT_YUV420P, false},
      {"full-range target", framelayout::kIYUV, 64, 48, AV_PIX_FMT_YUVJ420P, false},
      {"packed source", framelayout::kYUY2, 64, 48, AV_PIX_FMT_YUV420P, false},
      {"RGB source", framelayout::kRGB24, 64, 48, AV_PIX_FMT_YUV420P, false},
      {"kept aspect with margins", framelayout::kIYUV, 64, 36, AV_PIX_FMT_YUV420P, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScalerSetup setup;
    setup.sourceFormat = row.format;
    setup.sourceWidth = 64;
    setup.sourceHeight = 48;
    setup.outWidth = row.outWidth;
    setup.outHeight = row.outHeight;
    setup.outFormat = row.outFormat;
    setup.keepAspect = row.keepAspect;
    PictureScaler scaler;
    ASSERT_TRUE(scaler.Setup(setup));
    EXPECT_FALSE(scaler.copiesOnly());
  }
}

}  // namespace
}  // namespace brisklet_test
