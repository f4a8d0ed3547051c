// Block transfers on coordinate-coded pictures: raster operations, scaling, clipping, keys, alpha, DIBs.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "GdiTestSupport.h"
#include "win32/Gdi.h"
#include "win32/Log.h"

namespace {

using gditest::Canvas;

// Destination pixels before a transfer: distinct from every coded source pixel, alpha 0x11.
std::uint32_t DestinationValue(int x, int y) { return 0x11000000u | (std::uint32_t(y * 16 + x) * 0x010203u & 0x00FFFFFFu); }

// One row of the operation table. The expected function works on whole 32-bit pixel values, so the
// top byte takes part: NOTSRCCOPY inverts it and BLACKNESS clears it.
struct RopCase {
  const char* name;
  DWORD rop;
  std::function<std::uint32_t(std::uint32_t p, std::uint32_t s, std::uint32_t d)> expected;
};

TEST(BitBlt, EveryRasterOperationCombinesPatternSourceAndDestinationPerPixel) {
  // The brush is RGB(0x12, 0x34, 0x56): pixel value 0x00123456 (brushes carry alpha 0).
  const std::uint32_t p = 0x00123456;
  // Each function names just the operands its operation reads and leaves the others unnamed.
  const std::vector<RopCase> cases = {
      {"SRCCOPY", SRCCOPY, [](auto, auto s, auto) { return s; }},
      {"SRCPAINT", SRCPAINT, [](auto, auto s, auto d) { return s | d; }},
      {"SRCAND", SRCAND, [](auto, auto s, auto d) { return s & d; }},
      {"SRCINVERT", SRCINVERT, [](auto, auto s, auto d) { return s ^ d; }},
      {"SRCERASE", SRCERASE, [](auto, auto s, auto d) { return s & ~d; }},
      {"NOTSRCCOPY", NOTSRCCOPY, [](auto, auto s, auto) { return ~s; }},
      {"NOTSRCERASE", NOTSRCERASE, [](auto, auto s, auto d) { return ~(s | d); }},
      {"MERGECOPY", MERGECOPY, [](auto p, auto s, auto) { return p & s; }},
      {"MERGEPAINT", MERGEPAINT, [](auto, auto s, auto d) { return ~s | d; }},
      {"PATCOPY", PATCOPY, [](auto p, auto, auto) { return p; }},
      {"PATPAINT", PATPAINT, [](auto p, auto s, auto d) { return p | ~s | d; }},
      {"PATINVERT", PATINVERT, [](auto p, auto, auto d) { return p ^ d; }},
      {"DSTINVERT", DSTINVERT, [](auto, auto, auto d) { return ~d; }},
      {"BLACKNESS", BLACKNESS, [](auto, auto, auto) { return 0u; }},
      {"WHITENESS", WHITENESS, [](auto, auto, auto) { return 0xFFFFFFFFu; }},
  };
  for (const RopCase& c : cases) {
    // Each operation runs once through BitBlt (5 x 4 to 5 x 4) and once through StretchBlt (5 x 4
    // to 10 x 8), since both must combine pixels the same way.
    for (int factor : {1, 2}) {
      SCOPED_TRACE(std::string(c.name) + (factor == 1 ? " exact (BitBlt)" : " doubled (StretchBlt)"));
      Canvas source(8, 8);
      source.CoordinateCode();
      // Large enough to keep an untouched border in both runs: the doubled copy covers columns 2
      // to 11 and rows 3 to 10.
      Canvas target(14, 12);
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 14; ++x) target.at(x, y) = DestinationValue(x, y);
      gditest::Selected brush(target.dc(), CreateSolidBrush(RGB(0x12, 0x34, 0x56)));
      if (factor == 1)
        ASSERT_TRUE(BitBlt(target.dc(), 2, 3, 5, 4, source.dc(), 1, 2, c.rop));
      else
        ASSERT_TRUE(StretchBlt(target.dc(), 2, 3, 10, 8, source.dc(), 1, 2, 5, 4, c.rop));
      for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 14; ++x) {
          const bool inside = x >= 2 && x < 2 + 5 * factor && y >= 3 && y < 3 + 4 * factor;
          // The source pixel is found by dividing the offset by the factor: doubled, target (5, 6)
          // has offset (3, 3) and reads source (1 + 1, 2 + 1) = (2, 3). The destination operand is
          // the target pixel's own old value and is never scaled.
          const std::uint32_t want =
              inside ? c.expected(p, Canvas::Coded(1 + (x - 2) / factor, 2 + (y - 3) / factor), DestinationValue(x, y))
                     : DestinationValue(x, y);
          ASSERT_EQ(target.at(x, y), want) << "at " << x << "," << y;
        }
      }
    }
  }
}

TEST(BitBlt, SourceReachingPastItsBitmapLeavesThoseTargetPixelsAlone) {
  Canvas source(4, 4);
  source.CoordinateCode();
  Canvas target(8, 8, 0xFF000000);
  // Starting at source column -2 shifts the readable part to the right: target columns 2 to 5 and
  // rows 0 to 2 receive pixels, and the rest keep their black.
  BitBlt(target.dc(), 0, 0, 8, 8, source.dc(), -2, 1, SRCCOPY);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const int sx = x - 2, sy = y + 1;
      // No lower bound is needed for sy, because it starts at 1.
      const bool read = sx >= 0 && sx < 4 && sy < 4;
      ASSERT_EQ(target.at(x, y), read ? Canvas::Coded(sx, sy) : 0xFF000000u) << x << "," << y;
    }
}

TEST(BitBlt, TargetRectangleFarOutsideTheBitmapIsClippedWithoutTouchingMemory) {
  Canvas source(4, 4);
  source.CoordinateCode();
  Canvas target(4, 4, 0xFF000000);
  // 2147483000 + 2000 is more than a 32-bit int can hold, so the right edge must not be computed
  // in one. Nothing is visible here, yet the call counts as a success.
  EXPECT_TRUE(BitBlt(target.dc(), 2147483000, -2147483000, 2000, 2000, source.dc(), 0, 0, SRCCOPY));
  // The copy starts left of and above the bitmap, so target (0, 0) reads source (2, 3) and (1, 0)
  // reads (3, 3). Target (2, 0) would read column 4, which the source does not have, and stays
  // black.
  EXPECT_TRUE(BitBlt(target.dc(), -2, -3, 2147483647, 2147483647, source.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(target.at(0, 0), Canvas::Coded(2, 3));
  EXPECT_EQ(target.at(1, 0), Canvas::Coded(3, 3));
  EXPECT_EQ(target.at(2, 0), 0xFF000000u);
}

TEST(BitBlt, OverlappingCopyWithinOneBitmapReadsTheOriginalPixels) {
  Canvas canvas(6, 6);
  canvas.CoordinateCode();
  // Source and target overlap, shifted down and right. A plain loop from the top left would
  // overwrite (1, 1) before reading it for (2, 2), and would smear the first pixel along the
  // diagonal.
  BitBlt(canvas.dc(), 1, 1, 5, 5, canvas.dc(), 0, 0, SRCCOPY);
  for (int y = 1; y < 6; ++y)
    for (int x = 1; x < 6; ++x) ASSERT_EQ(canvas.at(x, y), Canvas::Coded(x - 1, y - 1));
  // The opposite shift, which a loop from the bottom right would spoil. It moves the pixels back,
  // so the upper left 5 x 5 holds its own codes again.
  BitBlt(canvas.dc(), 0, 0, 5, 5, canvas.dc(), 1, 1, SRCCOPY);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(canvas.at(x, y), Canvas::Coded(x, y));
}

// A row gives target and source extents, where a negative target extent mirrors. The function maps
// an offset from the upper left corner of the covered area, whatever the direction of the copy.
struct StretchCase {
  const char* name;
  int dstW, dstH, srcW, srcH;
  int mode;
  // Source coordinates read by target offset (i, j), or -1 when the pixel is a combination.
  std::function<std::pair<int, int>(int i, int j)> from;
};

TEST(StretchBlt, IntegerFactorsAndMirrorsMapEveryPixelToItsSource) {
  // All rows read from source (1, 2). Halving reads columns 1 and 3; mirroring at equal size maps
  // offsets 0 to 3 to columns 4 down to 1; mirroring at double size maps offsets 0 and 1 to column
  // 4 and offsets 6 and 7 to column 1.
  const std::vector<StretchCase> cases = {
      {"same size", 4, 3, 4, 3, COLORONCOLOR, [](int i, int j) { return std::pair{1 + i, 2 + j}; }},
      {"twice wide, three times high", 8, 9, 4, 3, COLORONCOLOR, [](int i, int j) { return std::pair{1 + i / 2, 2 + j / 3}; }},
      {"half size keeps the first of each pair", 2, 2, 4, 4, COLORONCOLOR,
       [](int i, int j) { return std::pair{1 + 2 * i, 2 + 2 * j}; }},
      {"mirrored horizontally", -4, 3, 4, 3, COLORONCOLOR, [](int i, int j) { return std::pair{1 + 3 - i, 2 + j}; }},
      {"mirrored both ways at double size", -8, -6, 4, 3, COLORONCOLOR,
       [](int i, int j) { return std::pair{1 + (7 - i) / 2, 2 + (5 - j) / 2}; }},
      {"enlarging ignores BLACKONWHITE", 8, 6, 4, 3, BLACKONWHITE, [](int i, int j) { return std::pair{1 + i / 2, 2 + j / 2}; }},
  };
  for (const StretchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas source(8, 8);
    source.CoordinateCode();
    Canvas target(12, 12, 0xFF000000);
    // The stretch mode belongs to the target context, not to the source.
    SetStretchBltMode(target.dc(), c.mode);
    // A negative extent covers the pixels left of (above) the start point plus the start itself.
    const int x = c.dstW < 0 ? 2 - c.dstW - 1 : 2, y = c.dstH < 0 ? 1 - c.dstH - 1 : 1;
    // With width -4 the start is column 5 and the copy covers 5 down to 2; with height -6 it is
    // row 6, covering 6 down to 1. The covered area thus begins at (2, 1) in every row of the
    // table.
    ASSERT_TRUE(StretchBlt(target.dc(), x, y, c.dstW, c.dstH, source.dc(), 1, 2, c.srcW, c.srcH, SRCCOPY));
    const int w = std::abs(c.dstW), h = std::abs(c.dstH);
    for (int ty = 0; ty < 12; ++ty) {
      for (int tx = 0; tx < 12; ++tx) {
        const int i = tx - 2, j = ty - 1;
        // Pixels around the covered area are checked as well, which catches a mirrored copy that
        // is off by one.
        if (i < 0 || j < 0 || i >= w || j >= h) {
          ASSERT_EQ(target.at(tx, ty), 0xFF000000u) << tx << "," << ty;
          continue;
        }
        const auto [sx, sy] = c.from(i, j);
        ASSERT_EQ(target.at(tx, ty), Canvas::Coded(sx, sy)) << tx << "," << ty;
      }
    }
  }
}

TEST(StretchBlt, ShrinkingWithBlackOnWhiteAndsAndWhiteOnBlackOrsTheDroppedPixels) {
  Canvas source(4, 2);
  source.CoordinateCode();
  for (int mode : {BLACKONWHITE, WHITEONBLACK}) {
    Canvas target(2, 1, 0);
    SetStretchBltMode(target.dc(), mode);
    // Each target pixel stands for a 2 x 2 source block; pixel 1 combines source columns 2 and 3
    // of both rows.
    StretchBlt(target.dc(), 0, 0, 2, 1, source.dc(), 0, 0, 4, 2, SRCCOPY);
    for (int i = 0; i < 2; ++i) {
      // Starts from the block's first pixel, which the loop then combines a second time. That
      // changes nothing, as a value ANDed or ORed with itself stays the same.
      std::uint32_t want = Canvas::Coded(2 * i, 0);
      for (int y = 0; y < 2; ++y)
        for (int x = 2 * i; x < 2 * i + 2; ++x)
          want = mode == BLACKONWHITE ? (want & Canvas::Coded(x, y)) : (want | Canvas::Coded(x, y));
      EXPECT_EQ(target.at(i, 0), want) << "mode " << mode << " pixel " << i;
    }
  }
}

// HALFTONE gives each destination pixel the average of the source block it covers: a black and
// white checkerboard shrunk by two on each axis turns into even grey, where nearest neighbour
// keeps one of the two colours and BLACKONWHITE turns it black.
struct HalftoneCase {
  // Also becomes the suffix of the generated test's name, where GoogleTest accepts only letters,
  // digits and underscores.
  const char* name;
  int mode;
  int srcW, srcH, dstW, dstH;
  std::uint32_t expected;  // every target pixel's colour (RGB)
};
// GoogleTest finds this overload through the argument's namespace and shows the row's name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const HalftoneCase& row, std::ostream* out) { *out << row.name; }

class HalftoneCheckerboard : public ::testing::TestWithParam<HalftoneCase> {};

TEST_P(HalftoneCheckerboard, ShrinksToTheBlockAverage) {
  const HalftoneCase& row = GetParam();
  Canvas source(row.srcW, row.srcH);
  // Pixels with an even x + y are black and the others white, so a block of even size holds as
  // many of one as of the other.
  for (int y = 0; y < row.srcH; ++y)
    for (int x = 0; x < row.srcW; ++x) source.at(x, y) = (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000;
  // The starting colour is none of the expected ones, so a pixel the stretch fails to write is
  // noticed.
  Canvas target(row.dstW, row.dstH, 0xFF102030);
  SetStretchBltMode(target.dc(), row.mode);
  ASSERT_TRUE(StretchBlt(target.dc(), 0, 0, row.dstW, row.dstH, source.dc(), 0, 0, row.srcW, row.srcH, SRCCOPY));
  for (int y = 0; y < row.dstH; ++y)
    for (int x = 0; x < row.dstW; ++x) EXPECT_EQ(target.rgb(x, y), row.expected) << x << "," << y;
}

// Half black and half white averages 127.5, which rounds up to 0x80, for blocks of 1 x 2, 2 x 2
// and 4 x 4 alike. COLORONCOLOR keeps the first pixel of each block, whose coordinates are both
// even and which is therefore black; BLACKONWHITE gets black from ANDing the block.
INSTANTIATE_TEST_SUITE_P(
    Rows, HalftoneCheckerboard,
    ::testing::Values(HalftoneCase{"halftone_2x2_blocks", HALFTONE, 8, 8, 4, 4, 0x808080},
                      HalftoneCase{"halftone_rows_only", HALFTONE, 4, 8, 4, 4, 0x808080},
                      HalftoneCase{"halftone_4x4_blocks", HALFTONE, 8, 8, 2, 2, 0x808080},
                      HalftoneCase{"colouroncolour_keeps_one", COLORONCOLOR, 8, 8, 4, 4, 0x000000},
                      HalftoneCase{"blackonwhite_darkens", BLACKONWHITE, 8, 8, 4, 4, 0x000000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StretchBlt, HalftoneAveragesEachChannelAndEnlargesByNearestNeighbour) {
  Canvas source(2, 1);
  source.at(0, 0) = 0xFF0000FF;  // blue
  source.at(1, 0) = 0xFFFF0000;  // red
  Canvas shrunk(1, 1, 0);
  SetStretchBltMode(shrunk.dc(), HALFTONE);
  StretchBlt(shrunk.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 2, 1, SRCCOPY);
  // Red and blue each average 255 and 0 to 128. The target starts with alpha 0, so the 0xFF in the
  // result is the average of the two source alphas.
  EXPECT_EQ(shrunk.at(0, 0), 0xFF800080u);
  Canvas grown(4, 1, 0);
  SetStretchBltMode(grown.dc(), HALFTONE);
  StretchBlt(grown.dc(), 0, 0, 4, 1, source.dc(), 0, 0, 2, 1, SRCCOPY);
  // Enlarging has nothing to average: each source pixel is repeated twice, with no purple between
  // them.
  EXPECT_EQ(grown.Picture({{0x0000FF, 'b'}, {0xFF0000, 'r'}}), "bbrr\n");
}

TEST(BitBlt, ClipRectanglesAndOriginsOfBothContextsDecideWhatIsCopiedWhere) {
  Canvas source(16, 16);
  source.CoordinateCode();
  Canvas target(16, 16, 0xFF000000);
  // Source logical (0, 0) is its pixel (3, 4); target logical (0, 0) is its pixel (2, 1).
  SetWindowOrgEx(source.dc(), -3, -4, nullptr);
  // A logical point becomes a pixel by subtracting the window origin and adding the viewport
  // origin: x - 3 + 5 = x + 2 and y - 4 + 5 = y + 1. Both must be set before the clip calls, which
  // convert their logical rectangles with the origins then in force.
  SetViewportOrgEx(target.dc(), 5, 5, nullptr);
  SetWindowOrgEx(target.dc(), 3, 4, nullptr);
  IntersectClipRect(target.dc(), 0, 0, 6, 6);  // logical: target pixels (2, 1) .. (7, 6)
  ExcludeClipRect(target.dc(), 2, 2, 4, 4);    // a hole at target pixels (4, 3) .. (5, 4)
  // The copy begins at target pixel (1, 0), one row and one column outside the clip. The first
  // visible pixel (2, 1) must therefore read source pixel (4, 5), not the copy's first pixel (3,
  // 4).
  BitBlt(target.dc(), -1, -1, 10, 10, source.dc(), 0, 0, SRCCOPY);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool inClip = x >= 2 && x < 8 && y >= 1 && y < 7 && !(x >= 4 && x < 6 && y >= 3 && y < 5);
      // Target pixel (x, y) is logical (x - 2, y - 1); the copy starts at logical (-1, -1) = source logical (0, 0).
      const std::uint32_t want = inClip ? Canvas::Coded(x - 2 + 1 + 3, y - 1 + 1 + 4) : 0xFF000000u;
      ASSERT_EQ(target.at(x, y), want) << x << "," << y;
    }
  }
}

TEST(TransparentBlt, PixelsOfTheKeyColourLeaveTheTargetVisible) {
  // Exact and doubled, through a clip of several pieces (a hole in the middle), with the source
  // reaching one column past its picture, which leaves that column untouched.
  for (int factor : {1, 2}) {
    SCOPED_TRACE(factor == 1 ? "exact" : "doubled");
    Canvas source(4, 4);
    source.CoordinateCode();
    const COLORREF key = RGB(1, 2, 0x80);  // the colour of source pixel (1, 2)
    // Puts the key colour at a second place, beside the pixel it was taken from.
    source.at(3, 0) = Canvas::Coded(1, 2);
    Canvas target(10, 10, 0xFF00FF00);
    // The hole is given in target pixels and does not grow with the factor.
    ExcludeClipRect(target.dc(), 1, 1, 3, 3);
    // Asks for five source columns where the picture has four. The missing one falls on target
    // column 4 when exact and on columns 8 and 9 when doubled.
    ASSERT_TRUE(TransparentBlt(target.dc(), 0, 0, 5 * factor, 4 * factor, source.dc(), 0, 0, 5, 4, key));
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const int sx = x / factor, sy = y / factor;
        const bool drawn = sx < 4 && sy < 4 && !(x >= 1 && x < 3 && y >= 1 && y < 3);
        // The source is read only for drawn pixels, which keeps sx and sy inside the picture.
        const std::uint32_t s = drawn ? source.at(sx, sy) : 0;
        // The key is compared by its colour bytes without alpha. A COLORREF keeps red in its
        // lowest byte, whereas a pixel value keeps it above green and blue, hence 0x010280 for
        // RGB(1, 2, 0x80).
        ASSERT_EQ(target.at(x, y), !drawn || (s & 0xFFFFFF) == 0x010280 ? 0xFF00FF00u : s) << x << "," << y;
      }
  }
}

TEST(AlphaBlend, PremultipliedSourceOverTargetWithPerPixelAndConstantAlpha) {
  Canvas source(4, 1);
  source.at(0, 0) = 0xFF102030;  // opaque
  source.at(1, 0) = 0x00000000;  // fully transparent
  source.at(2, 0) = 0x80404040;  // half: 64 premultiplied
  source.at(3, 0) = 0x40000000;  // quarter black
  Canvas target(4, 2);
  // Both rows start alike: the first takes the per-pixel blend, the second the constant one.
  for (int x = 0; x < 4; ++x) target.at(x, 0) = target.at(x, 1) = 0xFFC86400;  // (200, 100, 0)
  // With AC_SRC_ALPHA the source colours are already multiplied by their alpha, so each is added
  // as it stands to the target scaled by (255 - alpha) / 255. The constant 255 leaves the source
  // at full strength.
  BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(AlphaBlend(target.dc(), 0, 0, 4, 1, source.dc(), 0, 0, 4, 1, perPixel));
  EXPECT_EQ(target.at(0, 0), 0xFF102030u);
  EXPECT_EQ(target.at(1, 0), 0xFFC86400u);
  // 64 + 200 * 127 / 255 = 163.6 -> 164; 64 + 100 * 127 / 255 = 113.8 -> 114; alpha 128 + 127 = 255.
  EXPECT_EQ(target.at(2, 0), 0xFFA47240u);
  // 200 * 191 / 255 = 149.8 -> 150; 100 * 191 / 255 = 74.9 -> 75.
  EXPECT_EQ(target.at(3, 0), 0xFF964B00u);

  // Without AC_SRC_ALPHA the source's own alpha is not used: the constant weights the source by
  // 128 and the target by 127 out of 255.
  BLENDFUNCTION constant{AC_SRC_OVER, 0, 128, 0};
  ASSERT_TRUE(AlphaBlend(target.dc(), 0, 1, 1, 1, source.dc(), 0, 0, 1, 1, constant));
  // (0x10 * 128 + 200 * 127 + 127) / 255 = 108; (0x20 * 128 + 100 * 127 + 127) / 255 = 66;
  // (0x30 * 128 + 0 + 127) / 255 = 24.
  EXPECT_EQ(target.at(0, 1), 0xFF6C4218u);

  // Keeps the lines logged by the two refused calls out of the test output until the sink is
  // reset.
  platform::SetLogSink([](auto, auto) {});
  // Source columns 1 to 4 of a picture four wide: a blend that reaches past its source is refused
  // as a whole, where BitBlt would copy the part that exists.
  EXPECT_FALSE(AlphaBlend(target.dc(), 0, 0, 4, 1, source.dc(), 1, 0, 4, 1, perPixel));  // past the source
  // A negative width is refused here and does not mirror as it does in StretchBlt.
  EXPECT_FALSE(AlphaBlend(target.dc(), 4, 0, -4, 1, source.dc(), 0, 0, 4, 1, perPixel));
  platform::SetLogSink({});
}

TEST(BitBlt, MonochromeSourcesTakeTheTargetColoursAndColourSourcesTurnMonoByBackgroundColour) {
  // Rows of 2 bytes: 0b10100000 -> pixels 1, 0, 1, 0.
  const std::uint8_t bits[2] = {0xA0, 0x00};
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
  ASSERT_NE(mono, nullptr);
  HDC monoDc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(monoDc, mono);
  Canvas target(4, 1, 0xFF000000);
  // The colours for expanding a monochrome source come from the target context.
  SetTextColor(target.dc(), RGB(255, 0, 0));
  SetBkColor(target.dc(), RGB(0, 0, 255));
  BitBlt(target.dc(), 0, 0, 4, 1, monoDc, 0, 0, SRCCOPY);
  // 1 bits take the background colour, 0 bits the text colour.
  EXPECT_EQ(target.rgb(0, 0), 0x0000FFu);
  EXPECT_EQ(target.rgb(1, 0), 0xFF0000u);
  EXPECT_EQ(target.rgb(2, 0), 0x0000FFu);
  EXPECT_EQ(target.rgb(3, 0), 0xFF0000u);

  Canvas colour(4, 1);
  colour.at(0, 0) = 0xFF00FF00;
  colour.at(1, 0) = 0xFFFF00FF;
  colour.at(2, 0) = 0xFF00FF00;
  colour.at(3, 0) = 0xFFFFFFFF;
  // In the other direction the source context decides: pixels equal to its background colour
  // become 1 (white) and all others 0 (black). The match is exact and has nothing to do with
  // brightness, so the white pixel at column 3 turns black.
  SetBkColor(colour.dc(), RGB(0, 255, 0));
  BitBlt(monoDc, 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(monoDc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(monoDc, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(monoDc, 2, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(monoDc, 3, 0), RGB(0, 0, 0));
  // The bitmap has to leave the context before it is deleted, since GDI does not delete a bitmap
  // that is still selected.
  SelectObject(monoDc, old);
  DeleteObject(mono);
  DeleteDC(monoDc);
}

// Describes an uncompressed picture. A positive height means rows stored bottom-up, a negative one
// top-down. The other fields, biSizeImage among them, stay zero.
BITMAPINFO Header(int width, int height, int bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = WORD(bits);
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

TEST(DibSection, TwentyFourBitRowsArePaddedToFourBytesInBlueGreenRedOrderBothWays) {
  for (int height : {-3, 3}) {
    SCOPED_TRACE(height < 0 ? "top-down" : "bottom-up");
    BITMAPINFO info = Header(5, height, 24);
    void* raw = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    DIBSECTION ds;
    ASSERT_EQ(GetObject(dib, sizeof(ds), &ds), int(sizeof(ds)));
    // Five pixels of three bytes make 15, rounded up to a multiple of 4.
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 16);  // 15 bytes of pixels, padded to 16
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 24);
    // The object reports the same memory that CreateDIBSection handed out, so what is drawn
    // through a context can be read back through raw.
    EXPECT_EQ(ds.dsBm.bmBits, raw);
    EXPECT_EQ(ds.dsBmih.biHeight, height);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    SetPixel(dc, 4, 0, RGB(0x11, 0x22, 0x33));
    SetPixel(dc, 1, 2, RGB(0x44, 0x55, 0x66));
    const auto* bytes = static_cast<const std::uint8_t*>(raw);
    // Only rows 0 and 2 trade places between the two orders, so each is looked up here: in a
    // bottom-up section, picture row 0 lies in memory row 2.
    const int top = height < 0 ? 0 : 2, bottom = height < 0 ? 2 : 0;  // memory row of picture row 0 and 2
    // Pixel (4, 0) starts at byte 4 * 3 = 12 of its row, with blue first and red last.
    EXPECT_EQ(bytes[top * 16 + 12], 0x33);
    EXPECT_EQ(bytes[top * 16 + 13], 0x22);
    EXPECT_EQ(bytes[top * 16 + 14], 0x11);
    // Pixel (1, 2) starts at byte 3, so its blue is byte 3 and its red byte 5.
    EXPECT_EQ(bytes[bottom * 16 + 3], 0x66);
    EXPECT_EQ(bytes[bottom * 16 + 5], 0x44);
    EXPECT_EQ(GetPixel(dc, 1, 2), RGB(0x44, 0x55, 0x66));
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
  }
}

struct PartCopyCase {
  const char* name;
  int stretchMode;
  RECT to;    // left, top, width, height
  RECT from;  // left, top, width (negative mirrors), height
};

// Parts of a wide 24-bit picture, copied through a clip of several pieces per row, come out as the
// same part of the same picture held in 32 bits: only the columns a piece reads are converted, and
// each piece must find its own columns however the pieces share source rows.
TEST(DibTransfers, PartsOfATwentyFourBitPictureCopyThroughAPiecedClipAsFromThirtyTwoBits) {
  // The exact rows shift the picture, the others make pieces share or skip source columns and
  // rows. The mirrored row starts at column 44 and reads to the left.
  const std::vector<PartCopyCase> cases = {
      {"exact part far right", COLORONCOLOR, {1, 1, 20, 13}, {29, 2, 20, 13}},
      {"exact part at the left edge", COLORONCOLOR, {0, 0, 24, 16}, {0, 0, 24, 16}},
      {"enlarged", COLORONCOLOR, {0, 0, 24, 16}, {33, 5, 7, 4}},
      {"shrunk with halftone", HALFTONE, {2, 1, 19, 14}, {3, 0, 45, 17}},
      {"shrunk with black on white", BLACKONWHITE, {2, 1, 19, 14}, {6, 1, 40, 15}},
      {"shrunk with white on black", WHITEONBLACK, {0, 0, 11, 7}, {20, 3, 27, 14}},
      {"mirrored", COLORONCOLOR, {3, 2, 18, 12}, {44, 4, -18, 12}},
  };
  // At this size each product in the function below fits a byte: 49 * 5 = 245, 17 * 13 = 221, and
  // the remainder is at most 250. The top byte stays 0, which is also what a 24-bit pixel has to
  // yield when copied.
  const int sourceWidth = 50, sourceHeight = 18;
  auto value = [](int x, int y) { return std::uint32_t(x * 5) << 16 | std::uint32_t(y * 13) << 8 | std::uint32_t(x * y % 251); };
  for (const PartCopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    BITMAPINFO info = Header(sourceWidth, sourceHeight, 24);  // bottom-up, as skin pictures load
    void* raw = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HDC wide = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(wide, dib);
    Canvas same(sourceWidth, sourceHeight);
    for (int y = 0; y < sourceHeight; ++y)
      for (int x = 0; x < sourceWidth; ++x) {
        // SetPixel takes red first, so the value is split into its bytes; the 32-bit twin stores
        // the same value directly.
        SetPixel(wide, x, y, RGB(value(x, y) >> 16, (value(x, y) >> 8) & 0xFF, value(x, y) & 0xFF));
        same.at(x, y) = value(x, y);
      }
    Canvas from24(24, 16), from32(24, 16);
    // Both targets get the same old pixels, clip and mode, which leaves the depth of the source as
    // the only difference.
    for (Canvas* target : {&from24, &from32}) {
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) target->at(x, y) = DestinationValue(x, y);
      // Two bands of pieces: holes split the rows into three and two pieces.
      IntersectClipRect(target->dc(), 0, 0, 23, 15);
      // In rows 0 to 8 this leaves the pieces 0 to 4, 8 to 13 and 16 to 22; in rows 9 to 14 it
      // leaves 0 to 8 and 12 to 22.
      ExcludeClipRect(target->dc(), 5, 0, 8, 9);
      ExcludeClipRect(target->dc(), 14, 0, 16, 9);
      ExcludeClipRect(target->dc(), 9, 9, 12, 15);
      SetStretchBltMode(target->dc(), c.stretchMode);
    }
    ASSERT_TRUE(StretchBlt(from24.dc(), c.to.left, c.to.top, c.to.right, c.to.bottom, wide, c.from.left, c.from.top,
                           c.from.right, c.from.bottom, SRCCOPY));
    ASSERT_TRUE(StretchBlt(from32.dc(), c.to.left, c.to.top, c.to.right, c.to.bottom, same.dc(), c.from.left,
                           c.from.top, c.from.right, c.from.bottom, SRCCOPY));
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x) ASSERT_EQ(from24.at(x, y), from32.at(x, y)) << "at " << x << "," << y;
    // Agreement alone would not show an error common to both depths. For the two unscaled rows the
    // expected pixel is therefore also computed directly; the mirrored row fails this condition
    // because its source width is -18.
    if (c.stretchMode == COLORONCOLOR && c.from.right == c.to.right && c.from.bottom == c.to.bottom) {
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
          const bool clipped = x >= 23 || y >= 15 || (y < 9 && ((x >= 5 && x < 8) || (x >= 14 && x < 16))) ||
                               (y >= 9 && x >= 9 && x < 12);
          const bool copied = !clipped && x >= c.to.left && x < c.to.left + c.to.right && y >= c.to.top &&
                              y < c.to.top + c.to.bottom;
          // In the first row, target (1, 1) must hold source (29, 2). Clipped pixels and those
          // outside the rectangle keep their old value.
          const std::uint32_t want =
              copied ? value(x - c.to.left + c.from.left, y - c.to.top + c.from.top) : DestinationValue(x, y);
          ASSERT_EQ(from24.at(x, y), want) << "at " << x << "," << y;
        }
    }
    SelectObject(wide, old);
    DeleteObject(dib);
    DeleteDC(wide);
  }
}

TEST(DibTransfers, MonochromeBitmapReadsAsOneBitRowsInTheDibsRowOrder) {
  // 10 x 3, rows of two bytes each padded to 4: row 0 all white, row 1 black at x = 0 and 9, row 2 black.
  const std::uint8_t stored[6] = {0xFF, 0xC0, 0x7F, 0x80, 0x00, 0x00};
  HBITMAP mono = CreateBitmap(10, 3, 1, 1, stored);
  HDC dc = CreateCompatibleDC(nullptr);
  for (int height : {3, -3}) {
    BITMAPINFO info = Header(10, height, 1);
    // Three rows of 4 bytes. The 0xAA filler makes bytes that were never written stand out.
    std::vector<std::uint8_t> bits(12, 0xAA);
    ASSERT_EQ(GetDIBits(dc, mono, 0, 3, bits.data(), &info, DIB_RGB_COLORS), 3) << height;
    // Header() left this field zero, so the call itself must have filled in the size.
    EXPECT_EQ(info.bmiHeader.biSizeImage, 12u);
    const int first = height < 0 ? 0 : 2, last = height < 0 ? 2 : 0;  // memory row of picture rows 0 and 2
    EXPECT_EQ(bits[size_t(first * 4)], 0xFF) << height;
    // Ten pixels take one byte and the top two bits of the next; the mask ignores the padding
    // after them.
    EXPECT_EQ(bits[size_t(first * 4 + 1)] & 0xC0, 0xC0) << height;
    // The middle row is memory row 1 in either order, so its offset is fixed at 4. Its second byte
    // has x = 8 white and x = 9 black, which gives 0x80.
    EXPECT_EQ(bits[4], 0x7F) << height;
    EXPECT_EQ(bits[5] & 0xC0, 0x80) << height;
    EXPECT_EQ(bits[size_t(last * 4)], 0x00) << height;
  }
  // A colour bitmap is not read as one bit.
  Canvas colour(2, 2);
  BITMAPINFO info = Header(2, 2, 1);
  std::vector<std::uint8_t> bits(8);
  // Returning 0 means no rows were read; the colour bitmap is not reduced to black and white.
  EXPECT_EQ(GetDIBits(colour.dc(), colour.bitmap(), 0, 2, bits.data(), &info, DIB_RGB_COLORS), 0);
  DeleteDC(dc);
  DeleteObject(mono);
}

TEST(DibTransfers, GetDIBitsSetDIBitsToDeviceAndStretchDIBitsKeepRowOrder) {
  Canvas source(3, 4);
  source.CoordinateCode();
  // Bottom-up 32-bit copy: the buffer's first row is the picture's bottom row.
  BITMAPINFO info = Header(3, 4, 32);
  std::vector<std::uint32_t> bits(12);
  ASSERT_EQ(GetDIBits(source.dc(), source.bitmap(), 0, 4, bits.data(), &info, DIB_RGB_COLORS), 4);
  EXPECT_EQ(bits[0], Canvas::Coded(0, 3));
  // Element 11 is column 2 of the buffer's last row, which is the top row of the picture.
  EXPECT_EQ(bits[11], Canvas::Coded(2, 0));

  // Back through SetDIBitsToDevice: the source origin of a bottom-up image is its lower-left corner,
  // so (1, 1) with a 2 x 2 area is picture columns 1..2, rows 1..2.
  Canvas target(4, 4, 0xFF000000);
  // The result counts the 4 rows handed over, not the 2 that were drawn.
  EXPECT_EQ(SetDIBitsToDevice(target.dc(), 0, 0, 2, 2, 1, 1, 0, 4, bits.data(), &info, DIB_RGB_COLORS), 4);
  EXPECT_EQ(target.at(0, 0), Canvas::Coded(1, 1));
  EXPECT_EQ(target.at(1, 1), Canvas::Coded(2, 2));
  EXPECT_EQ(target.at(2, 0), 0xFF000000u);

  // Top-down 24-bit bits stretched to double size.
  BITMAPINFO top = Header(2, -2, 24);
  // Two pixels take 6 bytes, padded to 8 per row. The first three bytes 01 02 03 are blue, green
  // and red, so they read as 0x030201.
  const std::uint8_t pixels[16] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0, 0, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0, 0};
  Canvas big(4, 4, 0xFF000000);
  // Returns the 2 source rows, not the 4 target rows. Target (1, 3) reads source (0, 1), the bytes
  // 07 08 09.
  EXPECT_EQ(StretchDIBits(big.dc(), 0, 0, 4, 4, 0, 0, 2, 2, pixels, &top, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(big.rgb(0, 0), 0x030201u);
  EXPECT_EQ(big.rgb(3, 1), 0x060504u);
  EXPECT_EQ(big.rgb(1, 3), 0x090807u);
  EXPECT_EQ(big.rgb(2, 2), 0x0C0B0Au);

  // The same bits read bottom-up: row 0 of the buffer is the bottom of the picture.
  BITMAPINFO bottomUp = Header(2, 2, 24);
  Canvas flipped(2, 2, 0xFF000000);
  StretchDIBits(flipped.dc(), 0, 0, 2, 2, 0, 0, 2, 2, pixels, &bottomUp, DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(flipped.rgb(0, 1), 0x030201u);
  EXPECT_EQ(flipped.rgb(0, 0), 0x090807u);
}

TEST(Bitmaps, SizesAreCheckedBeforeAnythingIsAllocated) {
  std::vector<std::string> lines;
  // The sink holds a reference to lines, so it must be reset before the test returns.
  platform::SetLogSink([&](auto, std::string_view m) { lines.emplace_back(m); });
  // 2^20 by 2^20 pixels of 4 bytes come to 2^42 bytes, beyond what a 32-bit size can express.
  BITMAPINFO huge = Header(1 << 20, -(1 << 20), 32);
  // Starts out non-null so that the check below shows the failed call cleared it.
  void* bits = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateDIBSection(nullptr, &huge, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  // The row size alone, nearly 2^31 pixels of 3 bytes, already overflows 32 bits.
  BITMAPINFO overflow = Header(2147483647, 2147483647, 24);
  EXPECT_EQ(CreateDIBSection(nullptr, &overflow, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  // The fresh context gives a one-bit bitmap: 12500 bytes per row and 1.25 billion in all. That
  // would fit in 32 bits, so the refusal has to come from a limit on size and not from an
  // overflow.
  EXPECT_EQ(CreateCompatibleBitmap(dc, 100000, 100000), nullptr);
  EXPECT_EQ(CreateBitmap(-1, 5, 1, 32, nullptr), nullptr);
  BITMAPINFO eightBit = Header(4, 4, 8);
  EXPECT_EQ(CreateDIBSection(nullptr, &eightBit, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  DeleteDC(dc);
  platform::SetLogSink({});
  // One line for each of the five refusals: two oversized sections, the oversized compatible
  // bitmap, the negative width and the 8-bit depth.
  EXPECT_EQ(lines.size(), 5u);
}

TEST(Bitmaps, CompatibleBitmapOfAFreshMemoryDcIsMonochrome) {
  HDC dc = CreateCompatibleDC(nullptr);
  // A new memory context holds a one-pixel monochrome bitmap, and compatible means compatible with
  // that. A colour bitmap needs a context that already has one selected, as below.
  HBITMAP mono = CreateCompatibleBitmap(dc, 10, 2);
  BITMAP bm;
  ASSERT_EQ(GetObject(mono, sizeof(bm), &bm), int(sizeof(bm)));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // Ten one-bit pixels need two bytes, and rows of such a bitmap are padded to two bytes, not to
  // four as in a DIB.
  EXPECT_EQ(bm.bmWidthBytes, 2);
  Canvas colour(2, 2);
  HBITMAP deep = CreateCompatibleBitmap(colour.dc(), 10, 2);
  ASSERT_EQ(GetObject(deep, sizeof(bm), &bm), int(sizeof(bm)));
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // Unlike a DIB section, a compatible bitmap does not expose its pixel memory.
  EXPECT_EQ(bm.bmBits, nullptr);
  DeleteObject(mono);
  DeleteObject(deep);
  DeleteDC(dc);
}

}  // namespace
