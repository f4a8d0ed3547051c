// Blended, anti-aliased and stippled drawing on TBitmap32: sub-pixel dots, the stipple pattern and
// its phase across clipped parts, lines, translucent fills, bevels, and random input to the
// clipped forms, which must never write outside the bitmap.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Bitmap32TestSupport.h"
#include "bitmap32/Blend.h"
#include "bitmap32/Library.h"

namespace bmp32test {
namespace {

using namespace Bmp32;

constexpr TColor32 kBack = 0xFF204060u;

TBitmap32& Filled(TBitmap32& bitmap, int width, int height, TColor32 color = kBack) {
  bitmap.SetSize(width, height);
  bitmap.Clear(color);
  return bitmap;
}

TColor32 Combined(TColor32 f, TColor32 b, TColor32 w) {
  CombineMem(f, b, w);
  return b;
}

TColor32 Blended(TColor32 f, TColor32 b) {
  BlendMem(f, b);
  return b;
}

TEST(BlendedDrawingTest, SubPixelDotsWeighTheirPixelsThroughTheGammaTable) {
  ASSERT_EQ(GAMMA_TABLE[255], 255);
  ASSERT_EQ(GAMMA_TABLE[0], 0);
  TBitmap32 bitmap;
  Filled(bitmap, 4, 4);
  const TColor32 ink = 0xFFFF0000u;
  bitmap.SET_T256(1 << 8, 1 << 8, ink);
  EXPECT_EQ((255u * 255u * 255u) >> 16, 253u);
  EXPECT_EQ(bitmap.GetPixel(1, 1), Combined(ink, kBack, 253));
  for (auto [x, y] : {std::pair{2, 1}, {1, 2}, {2, 2}, {0, 0}}) EXPECT_EQ(bitmap.GetPixel(x, y), kBack) << x << "," << y;

  // Half a pixel right: both columns share the dot.
  Filled(bitmap, 4, 4);
  bitmap.SetPixelF(1.5f, 1.0f, ink);
  EXPECT_NE(bitmap.GetPixel(1, 1), kBack);
  EXPECT_NE(bitmap.GetPixel(2, 1), kBack);
  EXPECT_EQ(bitmap.GetPixel(1, 2), kBack);

  struct Case {
    int x;
    const char* map;
  } cases[] = {
      {-128, "#...\n#...\n....\n....\n"},  // only column 0 is inside
      {-257, "....\n....\n....\n....\n"},
      {3 << 8, "...#\n...#\n....\n....\n"},  // the right neighbour lies outside
      {4 << 8, "....\n....\n....\n....\n"},
  };
  for (const Case& c : cases) {
    Filled(bitmap, 4, 4);
    bitmap.SET_TS256(c.x, 0x80, ink);
    std::string map;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) map += bitmap.GetPixel(x, y) != kBack ? '#' : '.';
      map += '\n';
    }
    EXPECT_EQ(map, c.map) << "x = " << c.x;
  }
}

TEST(BlendedDrawingTest, StippleColoursRunThroughThePattern) {
  constexpr TColor32 a = 0xFF0000FFu;
  constexpr TColor32 b = 0xFFFF0000u;
  TBitmap32 bitmap;
  EXPECT_EQ(bitmap.GetStippleColor(), 0xFF000000u);
  EXPECT_EQ(bitmap.StippleCounter(), 0);

  struct Case {
    const char* what;
    float step;
    std::vector<TColor32> expected;
  } cases[] = {
      {"whole steps", 1.0f, {a, b, a, b}},
      {"half steps", 0.5f, {a, CombineReg(a, b, 127), b, CombineReg(b, a, 127), a}},
  };
  for (const Case& c : cases) {
    bitmap.SetStipple(TArrayOfColor32{a, b});
    bitmap.SetStippleStep(c.step);
    std::vector<TColor32> seen;
    for (std::size_t i = 0; i < c.expected.size(); ++i) seen.push_back(bitmap.GetStippleColor());
    EXPECT_EQ(seen, c.expected) << c.what;
  }

  // A counter far beyond what a float can step through starts over instead of hanging.
  bitmap.SetStippleStep(1.0f);
  bitmap.SetStippleCounter(3e30f);
  EXPECT_EQ(bitmap.GetStippleColor(), a);
}

TEST(BlendedDrawingTest, StippledLinesKeepThePhaseAcrossClippedParts) {
  const TArrayOfColor32 pattern{0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
  TBitmap32 bitmap;
  Filled(bitmap, 10, 3, 0xFF000000u);
  bitmap.SetStipple(pattern);
  bitmap.HorzLineTSP(-5, 0, 2);
  EXPECT_EQ(Pixels(bitmap)[0], (std::vector<TColor32>{pattern[1], pattern[2], pattern[3], 0xFF000000u, 0xFF000000u,
                                                       0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u,
                                                       0xFF000000u}));
  EXPECT_FLOAT_EQ(bitmap.StippleCounter(), 4.0f) << "5 advanced, wrapped to 1, then three steps";

  bitmap.SetStipple(pattern);
  Filled(bitmap, 10, 3, 0xFF000000u);
  bitmap.HorzLineTSP(-5, 1, -1);
  EXPECT_FLOAT_EQ(bitmap.StippleCounter(), 1.0f) << "five entries of a four-entry pattern";
  EXPECT_EQ(Map(bitmap, 0xFF000000u), "##########\n##########\n##########\n");

  // Right to left, the tail past the left edge advances the pattern after drawing.
  bitmap.SetStipple(pattern);
  bitmap.HorzLineTSP(1, 2, -2);
  EXPECT_EQ(bitmap.GetPixel(1, 2), pattern[0]);
  EXPECT_EQ(bitmap.GetPixel(0, 2), pattern[1]);
  EXPECT_FLOAT_EQ(bitmap.StippleCounter(), 0.0f);

  // The frame runs clockwise from its top-left corner.
  TBitmap32 frame;
  Filled(frame, 3, 3, 0xFF000000u);
  TArrayOfColor32 eight;
  for (TColor32 i = 1; i <= 8; ++i) eight.push_back(0xFF000000u | i);
  frame.SetStipple(eight);
  EventCounter events(frame);
  frame.FrameRectTSP(0, 0, 3, 3);
  EXPECT_EQ(Pixels(frame), (std::vector<std::vector<TColor32>>{{eight[0], eight[1], eight[2]},
                                                               {eight[7], 0xFF000000u, eight[3]},
                                                               {eight[6], eight[5], eight[4]}}));
  EXPECT_EQ(events.changes, 1);
  frame.FrameRectTSP(3, 0, 5, 2);  // wholly right of the bitmap
  EXPECT_EQ(events.changes, 1);
}

TEST(BlendedDrawingTest, LinesBlendAntiAliasAndSignalAsTheySay) {
  const TColor32 ink = 0xFFFFFFFFu;
  TBitmap32 bitmap;
  Filled(bitmap, 5, 5);
  EventCounter events(bitmap);
  bitmap.LineA(0, 0, 3, 3, ink, false);
  // The first pixel is blended plainly, the steps with the full coverage weight G[255] = 255, and
  // their neighbours across the line with G[0] = 0.
  TColor32 stepped = kBack;
  BlendMemEx(ink, stepped, 255);
  EXPECT_EQ(Pixels(bitmap), (std::vector<std::vector<TColor32>>{{ink, kBack, kBack, kBack, kBack},
                                                                {kBack, stepped, kBack, kBack, kBack},
                                                                {kBack, kBack, stepped, kBack, kBack},
                                                                {kBack, kBack, kBack, kBack, kBack},
                                                                {kBack, kBack, kBack, kBack, kBack}}))
      << "without the last pixel";
  EXPECT_EQ(events.changes, 1);

  // A translucent integer line blends each pixel once, the clipped end point included.
  Filled(bitmap, 5, 5);
  const TColor32 glass = 0x80FF0000u;
  bitmap.LineTS(-2, 2, 9, 2, glass);
  EXPECT_EQ(Pixels(bitmap)[2], std::vector<TColor32>(5, Blended(glass, kBack)));
  EXPECT_EQ(bitmap.GetPixel(0, 1), kBack);

  struct Signal {
    const char* what;
    std::function<void(TBitmap32&)> draw;
    int changes;
    bool pixelsKept;
  } signals[] = {
      {"LineX shorter than 1/256", [&](TBitmap32& b) { b.LineX(0x10000, 0x10000, 0x10080, 0x10000, ink); }, 1, true},
      {"LineXS wholly outside", [&](TBitmap32& b) { b.LineXS(-0x80000, -0x80000, -0x40000, -0x20000, ink); }, 0, true},
      {"LineXSP wholly outside", [&](TBitmap32& b) { b.LineXSP(0x100000, 0, 0x200000, 0); }, 0, true},
      {"LineFS across", [&](TBitmap32& b) { b.LineFS(-3.5f, 1.25f, 8.0f, 3.75f, ink); }, 1, false},
      {"FillRectT alpha 0", [&](TBitmap32& b) { b.FillRectT(0, 0, 5, 5, 0x00FFFFFFu); }, 1, true},
      {"RaiseRectTS contrast 0", [&](TBitmap32& b) { b.RaiseRectTS(0, 0, 5, 5, 0); }, 1, true},
      {"RaiseRectTS outside", [&](TBitmap32& b) { b.RaiseRectTS(5, 0, 9, 5, 50); }, 0, true},
  };
  for (const Signal& s : signals) {
    Filled(bitmap, 5, 5);
    events.changes = 0;
    s.draw(bitmap);
    EXPECT_EQ(events.changes, s.changes) << s.what;
    EXPECT_EQ(Map(bitmap, kBack) == "#####\n#####\n#####\n#####\n#####\n", s.pixelsKept) << s.what;
  }
}

TEST(BlendedDrawingTest, TranslucentFillsAndBevels) {
  TBitmap32 filled, plain;
  Filled(filled, 4, 3);
  Filled(plain, 4, 3);
  filled.FillRectT(1, 0, 3, 2, 0xFF112233u);
  plain.FillRect(1, 0, 3, 2, 0xFF112233u);
  EXPECT_EQ(Pixels(filled), Pixels(plain)) << "alpha 255 fills as FillRect does";
  Filled(filled, 4, 3);
  filled.FillRectTS(-5, 1, 9, 9, 0x80FFFFFFu);
  EXPECT_EQ(filled.GetPixel(0, 0), kBack);
  EXPECT_EQ(filled.GetPixel(3, 2), Combined(0x80FFFFFFu, kBack, 0x80));

  TBitmap32 bevel;
  Filled(bevel, 4, 4);
  bevel.RaiseRectTS(0, 0, 4, 4, 50);
  const TColor32 light = 0xFFFFFFFFu;  // 50 * 512 / 100 = 256, clamped to 255
  const TColor32 dark = Blended(0x7F000000u, kBack);
  EXPECT_EQ(Pixels(bevel), (std::vector<std::vector<TColor32>>{{light, light, light, light},
                                                               {light, kBack, kBack, dark},
                                                               {light, kBack, kBack, dark},
                                                               {dark, dark, dark, dark}}));
  Filled(bevel, 4, 4);
  bevel.RaiseRectTS(0, 0, 4, 4, -50);
  EXPECT_EQ(bevel.GetPixel(0, 0), Blended(0x7F000000u, kBack)) << "sunken: dark on top";
  EXPECT_EQ(bevel.GetPixel(3, 3), 0xFFFFFFFFu);
}

TEST(BlendedDrawingTest, PensDrawFromWhereTheyStand) {
  TBitmap32 bitmap;
  Filled(bitmap, 6, 3);
  bitmap.SetPenColor(0xFFFFFFFFu);
  bitmap.MoveTo(0, 1);
  bitmap.LineToTS(3, 1);
  bitmap.LineToAS(5, 1);
  EXPECT_EQ(bitmap.PenPos().x, 5);
  EXPECT_EQ(bitmap.PenPos().y, 1);
  EXPECT_EQ(Map(bitmap, 0xFFFFFFFFu), "......\n#####.\n......\n");
  bitmap.MoveToF(0.5f, 2.0f);
  bitmap.LineToFS(4.5f, 2.0f);
  EXPECT_EQ(bitmap.FixedPenPos(), (TFixedPoint{Fixed(4.5f), Fixed(2)}));
  bitmap.SetStipple(TArrayOfColor32{0xFF00FF00u});
  bitmap.MoveToX(0, 0);
  bitmap.LineToXSP(Fixed(5), 0);
  EXPECT_NE(bitmap.GetPixel(2, 0), kBack);
}

// The clipped forms take any coordinates. Under the address sanitizer a write outside the
// buffer would stop the run; a write that wraps into another row stays inside it, so every shape
// lying wholly off one side of the pixels must also leave them as they were.
TEST(BlendedDrawingTest, ClippedFormsNeverWriteOutsideForRandomInput) {
  std::mt19937 random(20261212);
  std::uniform_int_distribution<int> small(-40, 80);
  std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX);
  std::uniform_int_distribution<std::uint32_t> colour;
  std::uniform_real_distribution<float> reals(-1e6f, 1e6f);
  TBitmap32 bitmap;
  // Every clipped form once, its integer coordinates from x() and y() (wx() and wy() where any
  // integer goes), its fixed-point ones from fx() and fy() and its float ones from rx() and ry().
  struct Coordinates {
    std::function<int()> x, y, wx, wy;
    std::function<std::int32_t()> fx, fy;
    std::function<float()> rx, ry;
  };
  const auto drawAll = [&](const Coordinates& at, TColor32 c, int round) {
    bitmap.SetStipple(TArrayOfColor32{c, ~c, c >> 1});
    bitmap.SET_TS256(at.fx() / 256, at.fy() / 256, c);  // 24.8 fixed point
    bitmap.SetPixelXS(at.fx(), at.fy(), c);
    bitmap.SetPixelFS(at.rx(), at.ry(), c);
    bitmap.SetPixelTS(at.wx(), at.wy(), c);
    bitmap.LineXS(at.fx(), at.fy(), at.fx(), at.fy(), c, round % 2 == 0);
    bitmap.LineXSP(at.fx(), at.fy(), at.fx(), at.fy(), round % 3 == 0);
    bitmap.LineFS(at.rx(), at.ry(), at.rx(), at.ry(), c, true);
    bitmap.LineFSP(at.rx(), at.ry(), at.rx(), at.ry(), false);
    bitmap.LineTS(at.wx(), at.wy(), at.wx(), at.wy(), c, round % 2 == 1);
    bitmap.LineAS(at.x(), at.y(), at.x(), at.y(), c, round % 2 == 0);
    bitmap.HorzLineTSP(at.wx(), at.y(), at.wx());
    bitmap.VertLineTSP(at.x(), at.wy(), at.wy());
    bitmap.FrameRectTSP(at.x(), at.y(), at.x(), at.y());
    bitmap.FillRectTS(at.x(), at.y(), at.x(), at.y(), c);
    bitmap.FrameRectTS(at.x(), at.y(), at.x(), at.y(), c);
    bitmap.RaiseRectTS(at.x(), at.y(), at.x(), at.y(), small(random) * 3);
  };
  for (int round = 0; round < 400; ++round) {
    const int width = 1 + round % 37, height = 1 + round % 23;
    Filled(bitmap, width, height);
    const TColor32 c = colour(random);

    // Wholly off one side, by a margin that anti-aliasing and a line's last pixel cannot bridge.
    const int side = round % 4;
    std::uniform_int_distribution<int> off(3, 60), along(-40, 80);
    const auto offX = [&] { return side == 0 ? -off(random) : side == 1 ? width + off(random) : along(random); };
    const auto offY = [&] { return side == 2 ? -off(random) : side == 3 ? height + off(random) : along(random); };
    const Coordinates outside{offX, offY, offX, offY, [&] { return offX() * 65536; }, [&] { return offY() * 65536; },
                              [&] { return float(offX()); }, [&] { return float(offY()); }};
    const auto before = Pixels(bitmap);
    drawAll(outside, c, round);
    ASSERT_EQ(Pixels(bitmap), before) << "a shape off side " << side << " of a " << width << "x" << height
                                      << " bitmap changed its pixels (round " << round << ")";

    // Anywhere at all, the sanitizer watching.
    const auto coordinate = [&]() -> std::int32_t {
      switch (random() % 3) {
        case 0: return small(random);
        case 1: return small(random) * 65536 + small(random);
        default: return any(random);
      }
    };
    const Coordinates anywhere{[&] { return small(random); }, [&] { return small(random); }, coordinate, coordinate,
                               coordinate, coordinate,
                               [&] { return reals(random); }, [&] { return float(small(random)); }};
    drawAll(anywhere, c, round);
    EXPECT_EQ(bitmap.Width(), width);
    EXPECT_EQ(bitmap.Height(), height);
  }
}

}  // namespace
}  // namespace bmp32test
