// The preview's colour converter: YUY2 frames into RGB32, the picture's last row first.
#include <gtest/gtest.h>

#include <memory>

#include "TestPictures.h"
#include "pallidor/Pallidor.h"

namespace {

using brisklet_test::BarColour;
using brisklet_test::BarFrame;
using brisklet_test::Describe;
using brisklet_test::Near;
using brisklet_test::PixelOfRgbFrame;
using brisklet_test::Rgb;

// unique_ptr calls this only for a non-null pointer, so a refused creation frees nothing.
struct ConverterFree {
  void operator()(PallidorConverter* converter) const { Pallidor_FreeConverter(converter); }
};
using ConverterPtr = std::unique_ptr<PallidorConverter, ConverterFree>;

constexpr int kYUY2 = 1;

// Green of a grey limited-range luma level in full-range RGB.
int ExpectedGreen(int luma) { return (luma - 16) * 255 / 219; }

TEST(Pallidor, ConvertsYuy2BarsToBottomUpRgb32) {
  constexpr int kWidth = 160, kHeight = 120;
  ConverterPtr converter(Pallidor_CreateConverter(kWidth, kHeight));
  ASSERT_TRUE(converter);
  const std::vector<std::uint8_t> frame = BarFrame(kYUY2, kWidth, kHeight);
  // The preview's buffer is larger than one RGB32 frame; nothing past width x height x 4 is touched.
  std::vector<std::uint8_t> target(std::size_t(kWidth) * kHeight * 5, 0x5A);
  ASSERT_NE(Pallidor_Convert(converter.get(), frame.data(), target.data(), 0), 0);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) {
      // The centre of each cell in a grid of four columns and two rows, well away from the cell
      // edges: column 1, row 1 gives x = 40 + 20 = 60 and y = 60 + 30 = 90.
      const int x = column * kWidth / 4 + kWidth / 8, y = row * kHeight / 2 + kHeight / 4;
      const Rgb actual = PixelOfRgbFrame(target, 4, kWidth, kHeight, x, y);
      EXPECT_TRUE(Near(actual, BarColour(x, y, kWidth, kHeight), 6)) << row << "," << column << ": " << Describe(actual);
      // Picture row y lies at memory row height - 1 - y, so y = 30 is row 89. The fourth byte of
      // each sampled pixel must be 255.
      EXPECT_EQ(target[(std::size_t(kHeight - 1 - y) * kWidth + x) * 4 + 3], 255);
    }
  }
  // The first byte after the frame, at 160 x 120 x 4 = 76800, must still hold the fill value.
  EXPECT_EQ(target[std::size_t(kWidth) * kHeight * 4], 0x5A);
}

TEST(Pallidor, TwoRowFrameKeepsItsRowOrder) {
  constexpr int kWidth = 4;
  ConverterPtr converter(Pallidor_CreateConverter(kWidth, 2));
  ASSERT_TRUE(converter);
  // YUY2 rows run top to bottom: white on top of black.
  const std::vector<std::uint8_t> frame = {235, 128, 235, 128, 235, 128, 235, 128,
                                           16,  128, 16,  128, 16,  128, 16,  128};
  std::vector<std::uint8_t> target(std::size_t(kWidth) * 2 * 4);
  ASSERT_NE(Pallidor_Convert(converter.get(), frame.data(), target.data(), 0), 0);
  for (int x = 0; x < kWidth; ++x) {
    // Offset 1 in each four-byte pixel is green. Black luma 16 maps to 0 and white luma 235 to
    // 255, so the limits leave 40 levels of slack each way.
    EXPECT_LT(target[std::size_t(x) * 4 + 1], 40) << "memory row 0 is the bottom row";
    EXPECT_GT(target[std::size_t(kWidth + x) * 4 + 1], 215);
  }
}

TEST(Pallidor, OddWidthUsesWholePixelPairs) {
  // A 5-pixel YUY2 row holds three pixel pairs (12 bytes).
  constexpr int kWidth = 5, kHeight = 3;
  ConverterPtr converter(Pallidor_CreateConverter(kWidth, kHeight));
  ASSERT_TRUE(converter);
  std::vector<std::uint8_t> frame(12 * kHeight);
  // Even bytes are luma and odd bytes chroma; 128 is neutral, which makes every pixel grey. The
  // expected green is (200 - 16) * 255 / 219 = 214.
  for (std::size_t i = 0; i < frame.size(); i += 2) {
    frame[i] = 200;
    frame[i + 1] = 128;
  }
  std::vector<std::uint8_t> target(std::size_t(kWidth) * kHeight * 4);
  ASSERT_NE(Pallidor_Convert(converter.get(), frame.data(), target.data(), 0), 0);
  // The output holds five pixels a row with no gap, 60 bytes in all, so a converter that also
  // wrote the sixth pixel of the last pair would shift or overrun the rows.
  for (std::size_t pixel = 0; pixel < std::size_t(kWidth) * kHeight; ++pixel)
    EXPECT_NEAR(target[pixel * 4 + 1], ExpectedGreen(200), 3) << pixel;
}

TEST(Pallidor, RefusesWhatItCannotConvert) {
  EXPECT_EQ(Pallidor_CreateConverter(0, 120), nullptr);
  EXPECT_EQ(Pallidor_CreateConverter(160, -1), nullptr);
  ConverterPtr converter(Pallidor_CreateConverter(8, 2));
  ASSERT_TRUE(converter);
  // Both buffers have the exact size for 8x2 (32 bytes of YUY2, 64 of RGB32), so each refusal
  // below comes from the one argument that is changed.
  std::vector<std::uint8_t> frame(32), target(64);
  EXPECT_EQ(Pallidor_Convert(nullptr, frame.data(), target.data(), 0), 0);
  EXPECT_EQ(Pallidor_Convert(converter.get(), nullptr, target.data(), 0), 0);
  EXPECT_EQ(Pallidor_Convert(converter.get(), frame.data(), nullptr, 0), 0);
  EXPECT_EQ(Pallidor_Convert(converter.get(), frame.data(), target.data(), 1), 0);
  // Freeing null has to be harmless; there is no result to check, only that the call returns.
  Pallidor_FreeConverter(nullptr);
}

}  // namespace
