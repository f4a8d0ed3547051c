// Regions: combination tables, region data, masks, holes and the algebra of banded rectangle lists.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "GdiTestSupport.h"
#include "win32/Gdi.h"
#include "win32/Log.h"

namespace {

// Checks region handles against exact rectangle lists and against answers worked out point by
// point. A region is read back through GetRegionData into plain values that compare and print, so
// a failed expectation shows both lists whole; other tests go the opposite way and feed hand-built
// data blocks to ExtCreateRegion. Results known beforehand are compared literally, random ones
// against the banded form and against PtInRegion. Rectangles are half-open throughout: their right
// and bottom edges lie outside. The tests delete the regions they create by hand, as no wrapper
// owns the handles.
struct R {
  LONG l, t, r, b;
  bool operator==(const R&) const = default;
};

std::ostream& operator<<(std::ostream& os, const R& r) {
  return os << "(" << r.l << "," << r.t << "," << r.r << "," << r.b << ")";
}

// GetRegionData is called twice: without a buffer it returns the byte count, then it fills a block
// of that size. Header and rectangles are copied out with memcpy because a byte vector holds no
// RECT objects to point at. Rectangle i starts at byte 32 + 16 * i, so the second one is at 48.
// EXPECT stands here because a fatal assertion does not compile in a function that returns a
// value.
std::vector<R> RectsOf(HRGN region) {
  const DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<std::uint8_t> block(size);
  EXPECT_EQ(GetRegionData(region, size, reinterpret_cast<RGNDATA*>(block.data())), size);
  RGNDATAHEADER header;
  std::memcpy(static_cast<void*>(&header), block.data(), sizeof(header));
  std::vector<R> rects(header.nCount);
  for (DWORD i = 0; i < header.nCount; ++i) {
    RECT rc;
    std::memcpy(static_cast<void*>(&rc), block.data() + sizeof(header) + i * sizeof(RECT), sizeof(RECT));
    rects[i] = R{rc.left, rc.top, rc.right, rc.bottom};
  }
  return rects;
}

// The banded form: rectangles of a band share top and bottom and run left to right without
// touching; bands run downward without overlap; two touching bands never hold the same spans.
void ExpectBanded(const std::vector<R>& rects) {
  // Index of the first rectangle of the band being read. A fatal assertion below leaves only this
  // helper, so the calling test goes on to its own comparison.
  std::size_t bandStart = 0;
  std::vector<std::pair<LONG, LONG>> previousSpans;
  LONG previousBottom = INT32_MIN;
  // Runs one step past the last rectangle, so that the final band is closed and compared too. An
  // empty list passes, as neither block is entered.
  for (std::size_t i = 0; i <= rects.size(); ++i) {
    if (i < rects.size() && rects[i].t == rects[bandStart].t) {
      ASSERT_LT(rects[i].l, rects[i].r);
      ASSERT_LT(rects[i].t, rects[i].b);
      ASSERT_EQ(rects[i].b, rects[bandStart].b);
      if (i > bandStart) {
        // Strictly less: spans 0..2 and 2..4 in one band would have to be the single span 0..4.
        ASSERT_LT(rects[i - 1].r, rects[i].l) << "touching or overlapping in a band";
      }
      continue;
    }
    if (bandStart < rects.size()) {
      std::vector<std::pair<LONG, LONG>> spans;
      for (std::size_t k = bandStart; k < i; ++k) spans.emplace_back(rects[k].l, rects[k].r);
      ASSERT_GE(rects[bandStart].t, previousBottom);
      // Equal spans are wrong only when the bands touch: {0,0,4,2} above {0,3,4,5} is fine, but
      // above {0,2,4,5} the two must be {0,0,4,5}.
      if (rects[bandStart].t == previousBottom) {
        ASSERT_NE(spans, previousSpans) << "bands not merged";
      }
      previousSpans = spans;
      previousBottom = rects[bandStart].b;
    }
    bandStart = i;
  }
}

// The square (0, 0, 10, 10) with the hole (3, 3, 7, 7).
HRGN RingWithHole() {
  HRGN ring = CreateRectRgn(0, 0, 10, 10);
  HRGN hole = CreateRectRgn(3, 3, 7, 7);
  // The ring is both destination and first operand; once combined it no longer depends on the
  // hole, which can be deleted.
  CombineRgn(ring, ring, hole, RGN_DIFF);
  DeleteObject(hole);
  return ring;
}

// A region-data block holding `rects` as they are, in their order.
std::vector<std::uint8_t> RegionBlock(const std::vector<RECT>& rects, const RECT& bound) {
  // 32 header bytes and 16 for each rectangle. Neither the order nor the bound is checked here,
  // which lets a test pass unsorted rectangles or an empty bound.
  std::vector<std::uint8_t> block(32 + 16 * rects.size());
  RGNDATAHEADER header;
  header.dwSize = 32;
  header.iType = RDH_RECTANGLES;
  header.nCount = DWORD(rects.size());
  header.rcBound = bound;
  std::memcpy(block.data(), static_cast<const void*>(&header), 32);
  // An empty vector may return a null data(), and memcpy must not be given null even for zero
  // bytes.
  if (!rects.empty()) std::memcpy(block.data() + 32, static_cast<const void*>(rects.data()), 16 * rects.size());
  return block;
}

struct CombineCase {
  const char* name;
  int mode;
  // The value CombineRgn has to return, which tells one rectangle from several.
  int complexity;
  std::vector<R> rects;
};

TEST(Regions, CombinationsOfTwoOverlappingSquaresGiveBandedRectangleLists) {
  // Rows 2 to 4 show the differences: the squares cover 0..4 and 2..6 there, so AND leaves 2..4,
  // OR 0..6, XOR 0..2 and 4..6, DIFF 0..2. COPY takes the first square and ignores the second.
  const std::vector<CombineCase> cases = {
      {"AND", RGN_AND, SIMPLEREGION, {{2, 2, 4, 4}}},
      {"OR", RGN_OR, COMPLEXREGION, {{0, 0, 4, 2}, {0, 2, 6, 4}, {2, 4, 6, 6}}},
      {"XOR", RGN_XOR, COMPLEXREGION, {{0, 0, 4, 2}, {0, 2, 2, 4}, {4, 2, 6, 4}, {2, 4, 6, 6}}},
      {"DIFF", RGN_DIFF, COMPLEXREGION, {{0, 0, 4, 2}, {0, 2, 2, 4}}},
      {"COPY", RGN_COPY, SIMPLEREGION, {{0, 0, 4, 4}}},
  };
  for (const CombineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The destination has to exist beforehand: CombineRgn replaces a region's contents and creates
    // no handle.
    HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.complexity);
    EXPECT_EQ(RectsOf(out), c.rects);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(out);
  }
  // Disjoint operands: AND is empty.
  HRGN a = CreateRectRgn(0, 0, 2, 2), b = CreateRectRgn(5, 5, 6, 6);
  EXPECT_EQ(CombineRgn(a, a, b, RGN_AND), NULLREGION);
  RECT box;
  EXPECT_EQ(GetRgnBox(a, &box), NULLREGION);
  DeleteObject(a);
  DeleteObject(b);
}

TEST(Regions, RegionDataHasA32ByteHeaderAndReportsTheSizeNeeded) {
  HRGN ring = RingWithHole();
  const DWORD size = GetRegionData(ring, 0, nullptr);
  EXPECT_EQ(size, 32u + 4 * 16);
  // One byte short, 95 instead of 96, must give 0 and not a partial list.
  std::vector<std::uint8_t> small(size - 1);
  EXPECT_EQ(GetRegionData(ring, size - 1, reinterpret_cast<RGNDATA*>(small.data())), 0u);
  std::vector<std::uint8_t> block(size);
  ASSERT_EQ(GetRegionData(ring, size, reinterpret_cast<RGNDATA*>(block.data())), size);
  RGNDATAHEADER header;
  std::memcpy(static_cast<void*>(&header), block.data(), sizeof(header));
  EXPECT_EQ(header.dwSize, 32u);
  EXPECT_EQ(header.iType, RDH_RECTANGLES);
  EXPECT_EQ(header.nCount, 4u);
  // Counts the rectangles alone, 4 * 16, without the header.
  EXPECT_EQ(header.nRgnSize, 64u);
  EXPECT_EQ((R{header.rcBound.left, header.rcBound.top, header.rcBound.right, header.rcBound.bottom}), (R{0, 0, 10, 10}));
  EXPECT_EQ(RectsOf(ring), (std::vector<R>{{0, 0, 10, 3}, {0, 3, 3, 7}, {7, 3, 10, 7}, {0, 7, 10, 10}}));

  // Round trip through ExtCreateRegion.
  HRGN copy = ExtCreateRegion(nullptr, size, reinterpret_cast<const RGNDATA*>(block.data()));
  EXPECT_TRUE(EqualRgn(copy, ring));
  DeleteObject(copy);
  DeleteObject(ring);
}

TEST(Regions, PointsInHolesAndOnExclusiveEdgesAreOutside) {
  HRGN ring = RingWithHole();
  // The hole's own right and bottom edges are exclusive too, so (7, 7) belongs to the ring again
  // while (6, 6) does not; (10, 5) and (5, 10) are just past the ring.
  const struct {
    int x, y;
    bool in;
  } points[] = {{0, 0, true}, {2, 2, true}, {3, 3, false}, {5, 5, false}, {6, 6, false}, {7, 7, true},
                {9, 9, true}, {10, 5, false}, {5, 10, false}, {-1, 0, false}, {2, 5, true}, {7, 5, true}};
  for (const auto& p : points) EXPECT_EQ(PtInRegion(ring, p.x, p.y), p.in ? TRUE : FALSE) << p.x << "," << p.y;
  // The second rectangle starts in the hole but reaches points from 7 on, and one shared point is
  // enough. The third begins at x = 10, where the ring has already ended.
  const RECT inHole{4, 4, 6, 6}, acrossEdge{6, 6, 8, 8}, outside{10, 0, 12, 4};
  EXPECT_FALSE(RectInRegion(ring, &inHole));
  EXPECT_TRUE(RectInRegion(ring, &acrossEdge));
  EXPECT_FALSE(RectInRegion(ring, &outside));
  DeleteObject(ring);
}

// The runs of pure black pixels of a mask, row by row, as the skin's region builder collects them.
std::vector<std::uint8_t> MaskRegionData(const gditest::Canvas& mask, int offsetX, int offsetY) {
  std::vector<RECT> runs;
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width();) {
      if (mask.rgb(x, y) != 0) {
        ++x;
        continue;
      }
      // On leaving the inner loop x is the first pixel after the run, which is exactly the
      // exclusive right edge. Each run is one row high; joining equal rows is left to
      // ExtCreateRegion.
      const int start = x;
      while (x < mask.width() && mask.rgb(x, y) == 0) ++x;
      runs.push_back(RECT{offsetX + start, offsetY + y, offsetX + x, offsetY + y + 1});
    }
  }
  return RegionBlock(runs, RECT{offsetX, offsetY, offsetX + mask.width(), offsetY + mask.height()});
}

TEST(Regions, RegionBuiltFromTheBlackPixelsOfAMask) {
  gditest::Canvas mask(3, 2, 0xFF000000);
  mask.at(1, 0) = 0xFFFFFFFF;
  mask.at(2, 1) = 0xFF000000;
  const auto block = MaskRegionData(mask, 10, 20);
  // Three runs, two beside the white pixel and one full row: 32 + 3 * 16 bytes.
  EXPECT_EQ(block.size(), 80u);
  HRGN region = ExtCreateRegion(nullptr, DWORD(block.size()), reinterpret_cast<const RGNDATA*>(block.data()));
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(RectsOf(region), (std::vector<R>{{10, 20, 11, 21}, {12, 20, 13, 21}, {10, 21, 13, 22}}));
  RECT box;
  EXPECT_EQ(GetRgnBox(region, &box), COMPLEXREGION);
  EXPECT_EQ((R{box.left, box.top, box.right, box.bottom}), (R{10, 20, 13, 22}));
  DeleteObject(region);

  // A checkerboard mask yields far more than ten thousand runs; every one is kept.
  gditest::Canvas board(256, 96, 0xFFFFFFFF);
  // Odd rows start one pixel later, so no two black pixels touch sideways and neighbouring rows
  // have different spans. Nothing can merge, and 96 rows of 128 pixels stay 12288 rectangles.
  for (int y = 0; y < 96; ++y)
    for (int x = (y % 2); x < 256; x += 2) board.at(x, y) = 0xFF000000;
  const auto big = MaskRegionData(board, 0, 0);
  HRGN many = ExtCreateRegion(nullptr, DWORD(big.size()), reinterpret_cast<const RGNDATA*>(big.data()));
  ASSERT_NE(many, nullptr);
  EXPECT_EQ(RectsOf(many).size(), 128u * 96u);
  EXPECT_TRUE(PtInRegion(many, 0, 0));
  EXPECT_FALSE(PtInRegion(many, 1, 0));
  EXPECT_TRUE(PtInRegion(many, 1, 1));
  DeleteObject(many);
}

TEST(Regions, MalformedRegionDataIsRefused) {
  std::vector<std::string> lines;
  // The sink refers to the local `lines`, so it has to be taken out again before the test returns.
  platform::SetLogSink([&](auto, std::string_view m) { lines.emplace_back(m); });
  std::vector<std::uint8_t> block(32 + 16);
  RGNDATAHEADER header;
  header.dwSize = 32;
  header.iType = RDH_RECTANGLES;
  header.nCount = 2;  // one more than the block holds
  std::memcpy(block.data(), static_cast<const void*>(&header), 32);
  // The block has 48 bytes, while a count of 2 needs 64.
  EXPECT_EQ(ExtCreateRegion(nullptr, DWORD(block.size()), reinterpret_cast<const RGNDATA*>(block.data())), nullptr);
  header.nCount = 1;
  header.dwSize = 40;
  std::memcpy(block.data(), static_cast<const void*>(&header), 32);
  EXPECT_EQ(ExtCreateRegion(nullptr, DWORD(block.size()), reinterpret_cast<const RGNDATA*>(block.data())), nullptr);
  header.dwSize = 32;
  header.nCount = 0x10000001;  // 16 * count wraps around in 32 bits
  std::memcpy(block.data(), static_cast<const void*>(&header), 32);
  // 16 * 0x10000001 is 0x100000010, which cut to 32 bits is 16. A check in 32 bits would find 32 +
  // 16 = 48 bytes, just what the block has, so only a wider computation refuses it.
  EXPECT_EQ(ExtCreateRegion(nullptr, DWORD(block.size()), reinterpret_cast<const RGNDATA*>(block.data())), nullptr);
  // Eight bytes are too few even for the header.
  EXPECT_EQ(ExtCreateRegion(nullptr, 8, reinterpret_cast<const RGNDATA*>(block.data())), nullptr);
  // The height would be 4000000000, more than a signed 32-bit number can hold.
  EXPECT_EQ(CreateEllipticRgn(0, -2000000000, 10, 2000000000), nullptr);
  platform::SetLogSink({});
  // One logged line for each of the five refusals.
  EXPECT_EQ(lines.size(), 5u);
}

TEST(Regions, UnsortedOverlappingRectanglesBecomeOneBandedRegion) {
  // The fourth rectangle has no width and adds nothing. Rows 0 to 2 join 0..4 and 4..6, rows 2 to
  // 4 join 0..4 and 2..6; both give 0..6 and become one band. Row 5 unites 2..6 and 5..8 to 2..8.
  // The empty bound must not clip the result.
  const auto block = RegionBlock({{5, 5, 8, 8}, {0, 0, 4, 4}, {2, 2, 6, 6}, {0, 0, 0, 9}, {4, 0, 6, 2}}, RECT{});
  HRGN region = ExtCreateRegion(nullptr, DWORD(block.size()), reinterpret_cast<const RGNDATA*>(block.data()));
  ASSERT_NE(region, nullptr);
  const auto rects = RectsOf(region);
  ExpectBanded(rects);
  EXPECT_EQ(rects, (std::vector<R>{{0, 0, 6, 4}, {2, 4, 6, 5}, {2, 5, 8, 6}, {5, 6, 8, 8}}));
  DeleteObject(region);
}

TEST(Regions, ShapesRasteriseSymmetricallyAndAPolygonRectangleEqualsTheRectangle) {
  HRGN ellipse = CreateEllipticRgn(0, 0, 6, 4);
  EXPECT_EQ(RectsOf(ellipse), (std::vector<R>{{1, 0, 5, 1}, {0, 1, 6, 3}, {1, 3, 5, 4}}));
  const POINT square[4] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  HRGN polygon = CreatePolygonRgn(square, 4, ALTERNATE);
  HRGN rect = CreateRectRgn(1, 1, 5, 4);
  EXPECT_TRUE(EqualRgn(polygon, rect));
  // The rectangle moves to (4, 0, 8, 3), so (4, 0) is its new top left point.
  EXPECT_EQ(OffsetRgn(rect, 3, -1), SIMPLEREGION);
  EXPECT_TRUE(PtInRegion(rect, 4, 0));
  // Drops whatever the refused move logs.
  platform::SetLogSink([](auto, auto) {});
  EXPECT_EQ(OffsetRgn(rect, 2000000000, 0), ERROR);
  platform::SetLogSink({});
  EXPECT_TRUE(PtInRegion(rect, 4, 0));  // unchanged after the refused move
  DeleteObject(ellipse);
  DeleteObject(polygon);
  DeleteObject(rect);
}

// A random region: the union of a few random rectangles within a 24 x 24 square.
HRGN RandomRegion(std::mt19937& random) {
  // A count of 0 is possible and gives an empty region, so the algebra is also tried with empty
  // operands.
  std::uniform_int_distribution<int> coordinate(0, 24), count(0, 6);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const int n = count(random);
  for (int i = 0; i < n; ++i) {
    int l = coordinate(random), r = coordinate(random), t = coordinate(random), b = coordinate(random);
    HRGN piece = CreateRectRgn(l, t, r, b);
    // The third and sixth pieces are XORed in, which can cut holes and split bands that a plain
    // union would not have.
    CombineRgn(region, region, piece, (i % 3 == 2) ? RGN_XOR : RGN_OR);
    DeleteObject(piece);
  }
  return region;
}

TEST(Regions, AlgebraHoldsPointByPointOnRandomRegions) {
  // A fixed seed repeats the same regions on every run with the same standard library, so a
  // reported round can be found again. The generator is passed by reference, otherwise both
  // operands would be equal.
  std::mt19937 random(20240521);
  for (int round = 0; round < 200; ++round) {
    HRGN a = RandomRegion(random), b = RandomRegion(random);
    for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
      HRGN out = CreateRectRgn(0, 0, 0, 0);
      CombineRgn(out, a, b, mode);
      const auto rects = RectsOf(out);
      ExpectBanded(rects);
      // Goes one point beyond the 0..24 square on every side, to catch results that spill over the
      // edges.
      for (int y = -1; y <= 25; ++y) {
        for (int x = -1; x <= 25; ++x) {
          // Stored as bool so that XOR can be written as inA != inB.
          const bool inA = PtInRegion(a, x, y), inB = PtInRegion(b, x, y), in = PtInRegion(out, x, y);
          // An intersection lies inside both operands, every point of a union is in one of them...
          const bool want = mode == RGN_AND   ? (inA && inB)
                            : mode == RGN_OR  ? (inA || inB)
                            : mode == RGN_XOR ? (inA != inB)
                                              : (inA && !inB);
          ASSERT_EQ(in, want) << "round " << round << " mode " << mode << " at " << x << "," << y;
        }
      }
      DeleteObject(out);
    }
    // ... and (A or B) minus B equals A minus B, a region identity over whole rectangle lists.
    HRGN unionMinus = CreateRectRgn(0, 0, 0, 0), minus = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(unionMinus, a, b, RGN_OR);
    CombineRgn(unionMinus, unionMinus, b, RGN_DIFF);
    CombineRgn(minus, a, b, RGN_DIFF);
    ASSERT_TRUE(EqualRgn(unionMinus, minus));
    DeleteObject(unionMinus);
    DeleteObject(minus);
    DeleteObject(a);
    DeleteObject(b);
  }
}

}  // namespace
