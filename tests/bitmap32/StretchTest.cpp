// The resampling paths of StretchTransfer and its mapping tables, with values worked out by hand
// and a comparison against the ffmpeg command line's bicubic scaling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Bitmap32TestSupport.h"
#include "bitmap32/Transfers.h"
#include "testsupport/NumberedFrames.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace bmp32test {
namespace {

using namespace Bmp32;

using Rows = std::vector<std::vector<TColor32>>;

// The loops over this array check rules that each of the five filters must keep: weight sums, flat
// colours, clipping and the source rectangle check. A failing case prints the filter as a number,
// which is its enum value.
constexpr TStretchFilter kAllFilters[] = {sfNearest, sfLinear, sfSpline, sfLanczos, sfMitchell};

// Opaque grey of the given level.
TColor32 Grey(int level) { return 0xFF000000u | TColor32(level) * 0x010101u; }

// The clip is the whole destination, so a test that needs a smaller clip has to call
// StretchTransfer itself, as the clip test below does.
void Stretch(TBitmap32& dst, const TRect& dstRect, TBitmap32& src, const TRect& srcRect, TStretchFilter filter,
             TDrawMode mode = dmOpaque) {
  StretchTransfer(&dst, dstRect, dst.BoundsRect(), &src, srcRect, filter, mode, nullptr);
}

TEST(MappingTableTest, HandWorkedTables) {
  struct Case {
    const char* what;
    TStretchFilter filter;
    int srcW, dstW;
    // One cluster per destination column, each a list of {source column, weight} where 256 stands
    // for 1. The comparison is exact, so the order of entries matters, and two entries clamped
    // onto the same column must stay separate rather than be merged.
    TMappingTable expected;
  };
  // For linear 2 to 4, destination column 1 has its centre at 0.25: source column 0 is 0.25 away
  // and gets 0.75 * 256 = 192, column 1 gets the other 64. A single source column yields one full
  // weight entry, and an empty source yields an empty table instead of empty clusters.
  const Case cases[] = {
      // Centres -0.25, 0.25, 0.75, 1.25; the edge entries clamp onto the first and last column.
      {"linear 2 to 4", sfLinear, 2, 4, {{{0, 64}, {0, 192}}, {{0, 192}, {1, 64}}, {{0, 64}, {1, 192}}, {{1, 192}, {1, 64}}}},
      // Centre 2t + 0.5, reach 2, weights K(0.5 d) * 128.
      {"linear 4 to 2", sfLinear, 4, 2, {{{0, 32}, {0, 96}, {1, 96}, {2, 32}}, {{1, 32}, {2, 96}, {3, 96}, {3, 32}}}},
      // At scale 1 the Mitchell kernel gives 16/3/6 * 256 = 227.6 and 1/18 * 256 = 14.2.
      {"mitchell 3 to 3", sfMitchell, 3, 3, {{{0, 14}, {0, 228}, {1, 14}}, {{0, 14}, {1, 228}, {2, 14}}, {{1, 14}, {2, 228}, {2, 14}}}},
      {"one source column", sfLanczos, 1, 3, {{{0, 256}}, {{0, 256}}, {{0, 256}}}},
      {"no source", sfSpline, 0, 3, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildMappingTable(0, c.dstW, 0, c.dstW, 0, c.srcW, c.filter), c.expected) << c.what;
  }
  // Only the clip's clusters are built, and they are those of the whole span.
  const TMappingTable whole = BuildMappingTable(10, 14, 10, 14, 0, 2, sfLinear);
  // In the span 10 to 14, columns 11 and 12 are at offsets 1 and 2. Were the scale taken from the
  // clip instead of the span, these two clusters would differ.
  EXPECT_EQ(BuildMappingTable(10, 14, 11, 13, 0, 2, sfLinear), TMappingTable(whole.begin() + 1, whole.begin() + 3));
}

// Weights rounded one by one need not add up to 256, and a cluster that misses it would brighten
// or darken a flat area.
TEST(MappingTableTest, EveryClusterSumsTo256AndStaysInsideTheSource) {
  const int sizes[] = {1, 2, 3, 5, 7, 16, 33, 100, 244, 640};
  for (TStretchFilter filter : kAllFilters) {
    for (int srcW : sizes) {
      for (int dstW : sizes) {
        // The destination starts at 3 and the source at 20, so a table that mixed up relative and
        // absolute positions would fail the range checks below.
        const TMappingTable table = BuildMappingTable(3, 3 + dstW, 3, 3 + dstW, 20, 20 + srcW, filter);
        ASSERT_EQ(table.size(), std::size_t(dstW));
        for (const TCluster& cluster : table) {
          int sum = 0;
          for (const TPointRec& entry : cluster) {
            sum += entry.Weight;
            ASSERT_GE(entry.Pos, 20);
            ASSERT_LT(entry.Pos, 20 + srcW);
          }
          ASSERT_EQ(sum, 256) << filter << " " << srcW << " to " << dstW;
        }
      }
    }
  }
}

TEST(MappingTableTest, KernelsAtTheirKnownPoints) {
  struct Case {
    TFilterFunction kernel;
    double x;
    double value;
  };
  // The box is half open: 0.5 counts and -0.5 does not, so a point midway between two columns
  // belongs to one of them only. At whole distances the spline adds up to 1/6 + 2/3 + 1/6 = 1 and
  // Mitchell to 1/18 + 8/9 + 1/18 = 1. The other zeros mark where each kernel's reach ends.
  const Case cases[] = {
      {BoxFilter, 0.5, 1},          {BoxFilter, -0.5, 0},        {LinearFilter, -0.25, 0.75},
      {LinearFilter, 1, 0},         {SplineFilter, 0, 2.0 / 3},  {SplineFilter, 1, 1.0 / 6},
      {SplineFilter, -2, 0},        {LanczosFilter, 0, 1},       {LanczosFilter, 1, 0},
      {LanczosFilter, 3, 0},        {MitchellFilter, 0, 8.0 / 9}, {MitchellFilter, 1, 1.0 / 18},
      {MitchellFilter, -2, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.kernel(c.x), c.value, 1e-6) << c.x;
  EXPECT_LT(LanczosFilter(1.5), 0);  // the negative lobes that make clamping necessary
  EXPECT_LT(MitchellFilter(1.5), 0);
}

TEST(StretchTest, LinearEnlargementAgainstHandWorkedValues) {
  // Columns and rows map to 0 (weight 256), 0 (192), 0 (64) and the last pixel alone; e.g. the
  // pixel (1, 1): left = (0 * 192 + 200 * 64) >> 8 = 50, right = (100 * 192 + 40 * 64) >> 8 = 85,
  // (50 * 192 + 85 * 64) >> 8 = 58.
  TBitmap32 src;
  SetPixels(src, {{Grey(0), Grey(100)}, {Grey(200), Grey(40)}});
  TBitmap32 dst;
  dst.SetSize(4, 4);
  Stretch(dst, dst.BoundsRect(), src, src.BoundsRect(), sfLinear);
  // Indexed as [y][x]. The results are cut, not rounded: pixel (2, 2) blends left 150 and right 55
  // as (150 * 64 + 55 * 192) >> 8 = 20160 >> 8, which is 78 although the exact value is 78.75.
  const int expected[4][4] = {{0, 25, 75, 100}, {50, 58, 76, 85}, {150, 126, 78, 55}, {200, 160, 80, 40}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.GetPixel(x, y), Grey(expected[y][x])) << x << "," << y;
  }
}

TEST(StretchTest, LinearEnlargingOnlyOneWayTakesTheKernelPath) {
  // Only the bilinear path reads the column just left of the source rectangle (its clamp is to
  // the bitmap); the kernel path clamps to the rectangle.
  TBitmap32 src;
  SetPixels(src, {{Grey(255), Grey(0), Grey(0), Grey(0)}, {Grey(255), Grey(0), Grey(0), Grey(0)}});
  // Columns 1 and 2 only, both black. The white column 0 lies just outside, so any light in the
  // result was read from beyond the rectangle.
  const TRect srcRect{1, 0, 3, 2};
  TBitmap32 both;
  both.SetSize(4, 4);
  Stretch(both, both.BoundsRect(), src, srcRect, sfLinear);
  // Destination column 0 has its centre a quarter pixel left of the rectangle, so the white
  // neighbour gets weight 64 and the level is 63.
  EXPECT_EQ(both.GetPixel(0, 0), Grey((255 * 64) >> 8));
  TBitmap32 wider;
  // The height stays at 2, so only the width grows. On the bilinear path pixel (0, 0) would come
  // out as 63 here too.
  wider.SetSize(4, 2);
  Stretch(wider, wider.BoundsRect(), src, srcRect, sfLinear);
  EXPECT_EQ(Pixels(wider), Rows(2, std::vector<TColor32>(4, Grey(0))));
}

TEST(StretchTest, UniformSourcesStayUniform) {
  const std::pair<int, int> sizes[] = {{3, 7}, {7, 3}, {640, 244}, {5, 5}, {1, 9}, {9, 1}, {16, 33}};
  TBitmap32 src;
  src.SetSize(40, 30);
  // The four channel bytes all differ and alpha is not opaque, so a swapped channel or a lost
  // alpha shows up as well.
  src.Clear(0x80C86432);
  for (TStretchFilter filter : kAllFilters) {
    for (auto [w, h] : sizes) {
      TBitmap32 dst;
      dst.SetSize(w, h);
      // For the small sizes the source is larger than the destination, so they shrink: 3 by 7
      // reads 6 by 8. For 640 by 244 the caps 38 and 27 apply and both directions enlarge. The
      // caps also keep the rectangle within the 40 by 30 bitmap, since one that reaches past it
      // makes the transfer throw.
      Stretch(dst, dst.BoundsRect(), src, TRect{2, 3, 2 + std::min(w + 3, 38), 3 + std::min(h + 1, 27)}, filter);
      EXPECT_EQ(Pixels(dst), Rows(std::size_t(h), std::vector<TColor32>(std::size_t(w), 0x80C86432))) << filter;
    }
  }
}

TEST(StretchTest, OneSourceColumnFillsEveryDestinationColumn) {
  TBitmap32 src;
  src.SetSize(10, 1);
  for (int x = 0; x < 10; ++x) src.SetPixel(x, 0, Grey(x * 20));
  for (TStretchFilter filter : {sfNearest, sfSpline, sfLanczos, sfMitchell}) {
    TBitmap32 dst;
    dst.SetSize(7, 1);
    // Column 5 has level 100 and its neighbours 80 and 120, so reading either of them would change
    // the result.
    Stretch(dst, dst.BoundsRect(), src, TRect{5, 0, 6, 1}, filter);
    EXPECT_EQ(Pixels(dst), Rows(1, std::vector<TColor32>(7, Grey(100)))) << filter;
  }
}

TEST(StretchTest, ShrinkingWithNegativeLobesStaysInRange) {
  // A hard edge overshoots on both sides; a wrapped channel would turn dark pixels bright and
  // bright ones dark.
  TBitmap32 src;
  src.SetSize(30, 2);
  for (int x = 0; x < 30; ++x) {
    src.SetPixel(x, 0, x < 15 ? 0xFF000000 : 0xFFFFFFFF);
    src.SetPixel(x, 1, x < 15 ? 0xFF000000 : 0xFFFFFFFF);
  }
  for (TStretchFilter filter : {sfLanczos, sfMitchell}) {
    // None of these widths divides 30, so the destination columns fall at varying offsets from the
    // hard edge between source columns 14 and 15.
    for (int w : {7, 11, 13, 29}) {
      TBitmap32 dst;
      dst.SetSize(w, 1);
      Stretch(dst, dst.BoundsRect(), src, src.BoundsRect(), filter);
      for (int x = 0; x < w; ++x) {
        const TColor32 blue = dst.GetPixel(x, 0) & 0xFF;
        // The columns around the edge are a real mix and are left out: at width 7 only columns 0,
        // 1, 5 and 6 are checked. The margin of 16 leaves room for ringing, while a wrapped
        // channel would land near the opposite end.
        if (x < w / 2 - 1) {
          EXPECT_LE(blue, 16u) << filter << " width " << w << " at " << x;
        }
        if (x > w / 2 + 1) {
          EXPECT_GE(blue, 239u) << filter << " width " << w << " at " << x;
        }
      }
      // The outermost pixels never see the edge. At width 7 the scale is 30/7, so column 0 is
      // centred at 1.64 and Lanczos reaches 3 * 30/7 = 12.86 further, to 14.5, short of the first
      // white column at 15.
      EXPECT_EQ(dst.GetPixel(0, 0), 0xFF000000u);
      EXPECT_EQ(dst.GetPixel(w - 1, 0), 0xFFFFFFFFu);
    }
  }
}

TEST(StretchTest, NearestWithoutFullEdgeRoundsHalvesToEven) {
  TBitmap32 src;
  SetPixels(src, {{1, 2, 3}});
  TBitmap32 dst;
  dst.SetSize(5, 1);
  Stretch(dst, dst.BoundsRect(), src, src.BoundsRect(), sfNearest);
  EXPECT_EQ(Pixels(dst), (Rows{{1, 1, 2, 2, 3}}));  // 3 * t / 5 cut toward zero
  // FullEdge is a global switch. When it is off, the first and last columns map onto each other,
  // so the step is (3 - 1) / (5 - 1) = 1/2.
  FullEdge = false;
  Stretch(dst, dst.BoundsRect(), src, src.BoundsRect(), sfNearest);
  // Set back before the check, because the other tests in this program count on the default.
  FullEdge = true;
  EXPECT_EQ(Pixels(dst), (Rows{{1, 1, 2, 3, 3}}));  // t / 2: 0.5 goes to 0, 1.5 to 2
}

TEST(StretchTest, OnlyTheClipIsWrittenAndMasterAlphaZeroWritesNothing) {
  TBitmap32 src;
  src.SetSize(8, 8);
  src.Clear(Grey(200));
  for (TStretchFilter filter : kAllFilters) {
    TBitmap32 dst;
    dst.SetSize(5, 5);
    dst.Clear(Grey(0));
    // Right and bottom are exclusive, so this clip covers two pixels, columns 1 and 2 of row 1.
    StretchTransfer(&dst, dst.BoundsRect(), TRect{1, 1, 3, 2}, &src, src.BoundsRect(), filter, dmOpaque, nullptr);
    EXPECT_EQ(Map(dst, Grey(200)), ".....\n.##..\n.....\n.....\n.....\n") << filter;
    src.SetMasterAlpha(0);
    dst.Clear(Grey(0));
    Stretch(dst, dst.BoundsRect(), src, src.BoundsRect(), filter, dmBlend);
    EXPECT_EQ(Map(dst, Grey(0)), std::string(5, '#') + "\n" + std::string(5, '#') + "\n" + std::string(5, '#') +
                                     "\n" + std::string(5, '#') + "\n" + std::string(5, '#') + "\n");
    // The source is shared by all rounds of the loop, so the next filter must find it at full
    // master alpha again.
    src.SetMasterAlpha(255);
  }
}

TEST(StretchTest, SourceRectangleChecksDifferBetweenTheTransfers) {
  TBitmap32 src;
  SetPixels(src, {{1, 2, 3}, {4, 5, 6}});
  TBitmap32 dst;
  dst.SetSize(6, 4);
  const TRect pastRight{0, 0, 4, 2};
  for (TStretchFilter filter : kAllFilters) {
    EXPECT_THROW(Stretch(dst, dst.BoundsRect(), src, pastRight, filter), ETransformError) << filter;
  }
  // BlockTransfer cuts the rectangle down to the source where StretchTransfer throws: column 2
  // still arrives and column 3 stays untouched.
  BlockTransfer(&dst, 0, 0, dst.BoundsRect(), &src, pastRight, dmOpaque, nullptr);
  EXPECT_EQ(dst.GetPixel(2, 1), 6u);
  EXPECT_EQ(dst.GetPixel(3, 1), 0u);

  dst.Clear(0);
  // A 3 by 2 block placed at (-3, -2) ends exactly at the origin, so nothing of it is visible.
  BlockTransfer(&dst, -3, -2, dst.BoundsRect(), &src, TRect{0, 0, 3, 2}, dmOpaque, nullptr);
  EXPECT_EQ(Map(dst, 0), "######\n######\n######\n######\n");
  SetPixels(src, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}});
  // With a 5 by 3 source the same offset brings source pixel (3, 2), value 14, to the origin. Only
  // it and its right neighbour 15 remain.
  BlockTransfer(&dst, -3, -2, dst.BoundsRect(), &src, src.BoundsRect(), dmOpaque, nullptr);
  EXPECT_EQ(Pixels(dst), (Rows{{14, 15, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}));
}

// A file that cannot be opened gives an empty vector, which the size checks in the caller then
// report.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StretchTest, MitchellReductionMatchesTheFfmpegBicubicScaler) {
  testsupport::TempDir dir;
  const auto frame = testsupport::NumberedFrameI420(640, 480, 1234);
  {
    // The inner scope closes the stream, so the whole frame is on disk before ffmpeg opens it.
    std::ofstream out(dir / "frame.yuv", std::ios::binary);
    out.write(reinterpret_cast<const char*>(frame.data()), std::streamsize(frame.size()));
  }
  std::string errors;
  // The conversion to bgra is a run of its own, so both scalers start from the same pixels and its
  // rounding stays out of the comparison.
  ASSERT_TRUE(testsupport::RunFfmpeg({"-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "640x480", "-i",
                                      dir / "frame.yuv", "-pix_fmt", "bgra", "-f", "rawvideo", dir / "full.bgra"},
                                     &errors))
      << errors;
  // The scaler's bicubic with B = C = 1/3 is the Mitchell-Netravali kernel.
  ASSERT_TRUE(testsupport::RunFfmpeg({"-f", "rawvideo", "-pix_fmt", "bgra", "-s", "640x480", "-i", dir / "full.bgra",
                                      "-vf", "scale=244:184:flags=bicubic+accurate_rnd:param0=1/3:param1=1/3",
                                      "-pix_fmt", "bgra", "-f", "rawvideo", dir / "small.bgra"},
                                     &errors))
      << errors;
  const auto full = ReadAll(dir / "full.bgra");
  const auto small = ReadAll(dir / "small.bgra");
  // Fatal on purpose: the copy below writes as many bytes as were read, and must not run past the
  // bitmap.
  ASSERT_EQ(full.size(), std::size_t(640 * 480 * 4));
  ASSERT_EQ(small.size(), std::size_t(244 * 184 * 4));
  TBitmap32 src;
  src.SetSize(640, 480);
  // On a little-endian machine the bytes B, G, R, A are exactly a TColor32 in memory, and the rows
  // follow each other without padding, so one copy fills the bitmap.
  std::copy(full.begin(), full.end(), reinterpret_cast<std::uint8_t*>(src.Bits()));
  TBitmap32 dst;
  dst.SetSize(244, 184);
  Stretch(dst, dst.BoundsRect(), src, src.BoundsRect(), sfMitchell);
  const auto* ours = reinterpret_cast<const std::uint8_t*>(dst.Bits());
  int worst = 0;
  double total = 0;
  for (std::size_t i = 0; i < small.size(); ++i) {
    if (i % 4 == 3) continue;  // ffmpeg's alpha is constant
    const int diff = std::abs(int(ours[i]) - int(small[i]));
    worst = std::max(worst, diff);
    total += diff;
  }
  // Three of every four bytes were compared, so the mean divides by 244 * 184 * 3 = 134688. The
  // bound on the worst byte catches a local error that the mean would hide.
  EXPECT_LT(total / (small.size() * 3 / 4), 1.0);
  EXPECT_LE(worst, 12);
}

}  // namespace
}  // namespace bmp32test
