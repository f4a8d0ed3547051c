// Both blend sets against their formulas worked out per channel, the values where the two sets
// differ, the selection at start-up, and the colour arithmetic.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bitmap32/Blend.h"

namespace bmp32test {
namespace {

using namespace Bmp32;

// The scalar and the vector blend set are checked against two reference formulas that work out one
// channel at a time in plain integers. The formula tests run over pairs of edge-value colours and
// a range of weights, while the line tests use random pixels and compare with the pixel routines
// or the formula. The sets do not agree bit for bit, so each has its own formula and one test pins
// the values where they part. The last tests cover which set is active at start-up and the
// saturating colour arithmetic.
int Channel(TColor32 c, int shift) { return int((c >> shift) & 0xFF); }

// The formulas, one channel at a time.
TColor32 ScalarFormula(TColor32 f, TColor32 b, int w, bool alphaZero) {
  TColor32 result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Each product is rounded by itself and the weights add up to 255. The two numerators together
    // reach at most 65281, so the sum stays within 255 and cannot carry into the next channel.
    const int value = ((Channel(f, shift) * w + 128) >> 8) + ((Channel(b, shift) * (255 - w) + 128) >> 8);
    result |= TColor32(value) << shift;
  }
  // The scalar routines that write to memory with a partial weight leave alpha 0; those that
  // return a colour keep the blended alpha.
  return alphaZero ? result & 0x00FFFFFF : result;
}
TColor32 VectorFormula(TColor32 f, TColor32 b, int w) {
  TColor32 result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // One rounding for the sum, with weights adding up to 256. Weight 0 gives the background
    // exactly, but weight 255 still leaves it a share of 1/256: 255 over 0 gives 65153 >> 8 = 254.
    const int value = (Channel(f, shift) * w + Channel(b, shift) * (256 - w) + 128) >> 8;
    result |= TColor32(value) << shift;
  }
  return result;
}

// Colours whose channels sit at the edges and in the middle of their range.
std::vector<TColor32> SampleColors() {
  const int levels[] = {0, 1, 127, 128, 254, 255};
  std::vector<TColor32> colors;
  for (int a : levels) {
    // Green runs against red and blue at half of it, so the channels differ and a mix-up between
    // them shows. Six alphas by six levels give 36 colours.
    for (int r : levels) colors.push_back(TColor32(a) << 24 | TColor32(r) << 16 | TColor32(255 - r) << 8 | TColor32(r / 2));
  }
  return colors;
}

struct SetCase {
  const char* name;
  const TBlendSet* set;
};
const SetCase kSets[] = {{"scalar", &ScalarBlendSet}, {"vector", &VectorBlendSet}};

TEST(BlendTest, BlendMemLeavesTransparentAndStoresOpaqueExactly) {
  for (const SetCase& s : kSets) {
    SCOPED_TRACE(s.name);
    TColor32 b = 0x12345678;
    s.set->BlendMem(0x00FFFFFF, b);
    EXPECT_EQ(b, 0x12345678u);
    // Stored exactly by both sets: the vector set does have a short cut in BlendMem, unlike in its
    // BlendReg.
    s.set->BlendMem(0xFF336699, b);
    EXPECT_EQ(b, 0xFF336699u);
    b = 0x12345678;
    // A transparent foreground leaves the background alone even at full master alpha.
    s.set->BlendMemEx(0x00FFFFFF, b, 255);
    EXPECT_EQ(b, 0x12345678u);
    s.set->CombineMem(0xAABBCCDD, b, 0);
    EXPECT_EQ(b, 0x12345678u);
    s.set->CombineMem(0xAABBCCDD, b, 255);
    EXPECT_EQ(b, 0xAABBCCDDu);
  }
}

TEST(BlendTest, WhereTheSetsDiffer) {
  // An opaque foreground: the scalar set short-cuts, the vector formula has no short cut.
  EXPECT_EQ(ScalarBlendSet.BlendReg(0xFFFFFFFF, 0xFF000000), 0xFFFFFFFFu);
  // Colour channels: (255 * 255 + 0 + 128) >> 8 = 254. Alpha is 255 on both sides and stays 255.
  EXPECT_EQ(VectorBlendSet.BlendReg(0xFFFFFFFF, 0xFF000000), 0xFFFEFEFEu);
  EXPECT_EQ(ScalarBlendSet.BlendReg(0x00FFFFFF, 0x80102030), 0x80102030u);
  EXPECT_EQ(VectorBlendSet.BlendReg(0x00FFFFFF, 0x80102030), 0x80102030u);
  EXPECT_EQ(ScalarBlendSet.CombineReg(0x11223344, 0x55667788, 0), 0x55667788u);
  EXPECT_EQ(VectorBlendSet.CombineReg(0xFFFFFFFF, 0x00000000, 255), 0xFFFFFFFFu - 0x01010101u);

  // Weight 128: the scalar CombineMem leaves alpha 0, the vector one blends alpha.
  TColor32 scalar = 0x800000FF, vector = 0x800000FF;
  ScalarBlendSet.CombineMem(0xFFFF0000, scalar, 128);
  VectorBlendSet.CombineMem(0xFFFF0000, vector, 128);
  // Red is (255 * 128 + 128) >> 8 = 0x80 and blue, with weight 127, is 0x7F.
  EXPECT_EQ(scalar, 0x0080007Fu);
  // Alpha is (255 * 128 + 128 * 128 + 128) >> 8 = 0xC0, and red and blue both come to 0x80.
  EXPECT_EQ(vector, 0xC0800080u);

  // The line with a master alpha forms its weight differently: ((M+1)*Fa)>>8 against ((Fa+1)*M)>>8.
  const TColor32 f = 0xC8FFFFFF;  // alpha 200
  TColor32 lineScalar = 0xFF000000, lineVector = 0xFF000000, memVector = 0xFF000000;
  // Scalar: (4 * 200) >> 8 = 3. Vector line: (201 * 3) >> 8 = 2. The vector BlendMemEx forms its
  // weight as the scalar set does, so it gets 3 and differs from its own line routine.
  ScalarBlendSet.BlendLineEx(&f, &lineScalar, 1, 3);  // weight 3
  VectorBlendSet.BlendLineEx(&f, &lineVector, 1, 3);  // weight 2
  VectorBlendSet.BlendMemEx(f, memVector, 3);         // weight 3
  EXPECT_EQ(lineScalar, ScalarFormula(f, 0xFF000000, 3, true));
  EXPECT_EQ(lineVector, VectorFormula(f, 0xFF000000, 2));
  EXPECT_EQ(memVector, VectorFormula(f, 0xFF000000, 3));
  EXPECT_EQ(lineVector, 0xFF020202u);
  EXPECT_EQ(memVector, 0xFE030303u);
}

TEST(BlendTest, ScalarSetFollowsItsFormulas) {
  const std::vector<TColor32> colors = SampleColors();
  for (TColor32 f : colors) {
    for (TColor32 b : colors) {
      const int fa = int(f >> 24);
      EXPECT_EQ(ScalarBlendSet.BlendReg(f, b), fa == 255 ? f : fa == 0 ? b : ScalarFormula(f, b, fa, false));
      // Weights 0 and 255 are left out, as the scalar set answers them without the formula.
      for (int w : {1, 2, 63, 127, 128, 200, 254}) {
        EXPECT_EQ(ScalarBlendSet.CombineReg(f, b, TColor32(w)), ScalarFormula(f, b, w, false));
        TColor32 mem = b;
        ScalarBlendSet.CombineMem(f, mem, TColor32(w));
        EXPECT_EQ(mem, ScalarFormula(f, b, w, true));
        const int m = w;
        const int weight = ((m + 1) * fa) >> 8;
        // A small product can round down to no weight at all: alpha 1 with master 200 gives 201 >>
        // 8 = 0, and the background keeps its alpha too.
        const TColor32 ex = fa == 0 || weight == 0 ? b : ScalarFormula(f, b, weight, true);
        EXPECT_EQ(ScalarBlendSet.BlendRegEx(f, b, TColor32(m)), ex);
        TColor32 memEx = b;
        ScalarBlendSet.BlendMemEx(f, memEx, TColor32(m));
        EXPECT_EQ(memEx, ex);
      }
    }
  }
}

TEST(BlendTest, VectorSetFollowsItsFormulas) {
  const std::vector<TColor32> colors = SampleColors();
  for (TColor32 f : colors) {
    for (TColor32 b : colors) {
      const int fa = int(f >> 24);
      // No exception for alpha 0 or 255 here, whereas BlendMem below stores an opaque colour as it
      // is.
      EXPECT_EQ(VectorBlendSet.BlendReg(f, b), VectorFormula(f, b, fa));
      TColor32 mem = b;
      VectorBlendSet.BlendMem(f, mem);
      EXPECT_EQ(mem, fa == 0 ? b : fa == 255 ? f : VectorFormula(f, b, fa));
      // 0 and 255 are included because the vector CombineReg applies its formula to them as well,
      // while CombineMem treats them apart.
      for (int w : {0, 1, 2, 63, 127, 128, 200, 254, 255}) {
        EXPECT_EQ(VectorBlendSet.CombineReg(f, b, TColor32(w)), VectorFormula(f, b, w));
        TColor32 combined = b;
        VectorBlendSet.CombineMem(f, combined, TColor32(w));
        EXPECT_EQ(combined, w == 0 ? b : w == 255 ? f : VectorFormula(f, b, w));
        const int weight = ((w + 1) * fa) >> 8;
        EXPECT_EQ(VectorBlendSet.BlendRegEx(f, b, TColor32(w)), weight == 0 ? b : VectorFormula(f, b, weight));
      }
    }
  }
}

// The vector line works four pixels at a time; it must give what the per-pixel routine gives,
// at every length and with transparent and opaque pixels among the others.
TEST(BlendTest, VectorLinesMatchTheirPixelRoutines) {
  // A fixed seed, so a failure comes back with the same pixels.
  std::mt19937 random(40);
  // Lengths below four, whole groups of four, and groups with one pixel left over.
  for (int count : {1, 3, 4, 5, 8, 37}) {
    std::vector<TColor32> src(static_cast<std::size_t>(count)), dst(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      src[std::size_t(i)] = random();
      dst[std::size_t(i)] = random();
      if (i % 5 == 1) src[std::size_t(i)] &= 0x00FFFFFF;
      // Comes after the transparent case and wins where both apply, as at index 16.
      if (i % 7 == 2) src[std::size_t(i)] |= 0xFF000000;
    }
    for (const SetCase& s : kSets) {
      SCOPED_TRACE(testing::Message() << s.name << " " << count);
      std::vector<TColor32> line = dst, pixels = dst;
      s.set->BlendLine(src.data(), line.data(), count);
      for (int i = 0; i < count; ++i) s.set->BlendMem(src[std::size_t(i)], pixels[std::size_t(i)]);
      EXPECT_EQ(line, pixels);
    }
    std::vector<TColor32> line = dst, expected = dst;
    // Checked against the formula and not against BlendMemEx, whose weight is formed differently.
    VectorBlendSet.BlendLineEx(src.data(), line.data(), count, 150);
    for (int i = 0; i < count; ++i) {
      const int fa = int(src[std::size_t(i)] >> 24);
      const int w = ((fa + 1) * 150) >> 8;
      if (fa != 0 && w != 0) expected[std::size_t(i)] = VectorFormula(src[std::size_t(i)], dst[std::size_t(i)], w);
    }
    EXPECT_EQ(line, expected);
  }
}

TEST(BlendTest, LinesWithoutPixelsTouchNothing) {
  const TColor32 src[2] = {0x80FFFFFF, 0xFF000000};
  for (const SetCase& s : kSets) {
    for (int count : {0, -1}) {
      TColor32 dst[2] = {0x11111111, 0x22222222};
      // The source pixels are not transparent, so any pixel processed would alter the destination.
      s.set->BlendLine(src, dst, count);
      s.set->BlendLineEx(src, dst, count, 128);
      EXPECT_EQ(dst[0], 0x11111111u) << s.name << " " << count;
      EXPECT_EQ(dst[1], 0x22222222u);
    }
  }
}

TEST(BlendTest, StartUpChoosesTheVectorSetWhereTheProcessorHasIt) {
#if defined(__x86_64__)
  EXPECT_TRUE(HasMMX());
#endif
#ifdef TARNWICK_BITMAP32_SCALAR_BLEND
  // This build switch selects the scalar set even on a processor that has the vector instructions.
  EXPECT_FALSE(MMX_ACTIVE);
  // Comparing the function pointers shows which set the global routines were taken from.
  EXPECT_EQ(BlendMem, ScalarBlendSet.BlendMem);
#else
  EXPECT_TRUE(MMX_ACTIVE);
  EXPECT_EQ(BlendMem, VectorBlendSet.BlendMem);
  EXPECT_EQ(BlendLineEx, VectorBlendSet.BlendLineEx);
#endif
}

TEST(BlendTest, ColourArithmetic) {
  // Each channel saturates by itself: 0x80 + 0x80 would be 256 and stops at 255, with no carry
  // into its neighbour.
  EXPECT_EQ(ColorAdd(0xFF808080, 0x80808080), 0xFFFFFFFFu);
  EXPECT_EQ(ColorAdd(0x01020304, 0x10203040), 0x11223344u);
  EXPECT_EQ(ColorSub(0x10203040, 0x20202020), 0x00001020u);
  for (TColor32 c : {0x00000000u, 0x80402010u, 0xFFFFFFFFu}) {
    TColor32 expected = 0;
    // The shift divides by 256, so modulating by white takes one off any channel above 0: 0x80
    // becomes 0x7F and 0xFF becomes 0xFE.
    for (int shift = 0; shift < 32; shift += 8) expected |= TColor32((255 * Channel(c, shift)) >> 8) << shift;
    EXPECT_EQ(ColorModulate(0xFFFFFFFF, c), expected);
  }
  EXPECT_EQ(ColorModulate(0x80808080, 0x80808080), 0x40404040u);
  EXPECT_EQ(ColorMax(0x10F020E0, 0xE020F010), 0xE0F0F0E0u);
  EXPECT_EQ(ColorMin(0x10F020E0, 0xE020F010), 0x10202010u);
  // The amount goes to the three colour channels, clamped at 0 and 255: 0x10 and 0x20 less 32 give
  // 0, 0x30 gives 0x10. Alpha is kept.
  EXPECT_EQ(Lighten(0x80102030, -32), 0x80000010u);
  EXPECT_EQ(Lighten(0x01F0F0F0, 32), 0x01FFFFFFu);
}

}  // namespace
}  // namespace bmp32test
