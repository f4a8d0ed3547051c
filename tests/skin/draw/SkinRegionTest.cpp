// Regions from masks: run rectangles of the region data, the border masks of a resized frame and
// the region of a whole face, checked by their rectangles and by point tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinRegion.h"
#include "skintest/DrawSupport.h"

namespace {

using skintest::MaskFromPattern;
using skintest::RegionRects;

// The lengths are compared first, which keeps got[i] and want[i] in range. Order counts too: the
// same rectangles in another sequence are unequal, so the callers also check the order of the
// runs.
bool SameRects(const std::vector<RECT>& got, const std::vector<RECT>& want) {
  if (got.size() != want.size()) return false;
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i].left != want[i].left || got[i].top != want[i].top || got[i].right != want[i].right ||
        got[i].bottom != want[i].bottom)
      return false;
  return true;
}

// Text for failure messages; an empty list gives an empty string.
std::string Describe(const std::vector<RECT>& rects) {
  std::string text;
  for (const RECT& r : rects)
    text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
            std::to_string(r.bottom) + ") ";
  return text;
}

// Row 0 has two runs and row 1 has one, so three rectangles follow the header: 32 + 3 * 16 = 80
// bytes.
TEST(CreateRgnFromBmp, EachRunOfBlackPixelsIsOneRectangle) {
  auto mask = MaskFromPattern({"#.#", "###"});
  RGNDATA* data = nullptr;
  const int size = SPUtils::CreateRgnFromBmp(mask.get(), 10, 20, data);
  ASSERT_EQ(size, 80);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->rdh.dwSize, 32u);
  EXPECT_EQ(data->rdh.iType, 1u);
  EXPECT_EQ(data->rdh.nCount, 3u);
  EXPECT_EQ(data->rdh.nRgnSize, 0u);
  // The bound is the 3 x 2 mask moved by the offset (10, 20), giving 10 to 13 and 20 to 22.
  const RECT bound = data->rdh.rcBound;
  EXPECT_TRUE(SameRects({bound}, {RECT{10, 20, 13, 22}})) << Describe({bound});
  // The rectangles lie directly behind the 32-byte header.
  const auto* rects = reinterpret_cast<const RECT*>(reinterpret_cast<const char*>(data) + 32);
  const std::vector<RECT> got(rects, rects + 3);
  // Runs come left to right within a row and rows from top to bottom. The offset is already added
  // to each rectangle.
  EXPECT_TRUE(SameRects(got, {{10, 20, 11, 21}, {12, 20, 13, 21}, {10, 21, 13, 22}})) << Describe(got);
  // The routine allocates the data and the caller hands it back through the matching call, once
  // for each successful result.
  SPUtils::FreeRgnData(data);
}

TEST(CreateRgnFromBmp, OnlyPureBlackIsInside) {
  auto mask = MaskFromPattern({"##"});
  // One step away from black is enough to leave a pixel outside, so a single rectangle remains and
  // the size is 32 + 16 = 48.
  mask->Canvas()->SetPixels(1, 0, TColor(0x000001));  // red 1
  RGNDATA* data = nullptr;
  ASSERT_EQ(SPUtils::CreateRgnFromBmp(mask.get(), 0, 0, data), 48);
  const auto* rect = reinterpret_cast<const RECT*>(reinterpret_cast<const char*>(data) + 32);
  EXPECT_TRUE(SameRects({*rect}, {{0, 0, 1, 1}})) << Describe({*rect});
  SPUtils::FreeRgnData(data);
}

TEST(CreateRgnFromBmp, AnEmptyMaskGivesNothingAndLeavesThePointer) {
  TBitmap empty;
  // A recognisable value that is never dereferenced. Starting from null could not tell an
  // untouched pointer from one that was cleared.
  auto* marker = reinterpret_cast<RGNDATA*>(0x1);
  RGNDATA* data = marker;
  EXPECT_EQ(SPUtils::CreateRgnFromBmp(&empty, 0, 0, data), 0);
  EXPECT_EQ(data, marker);
  HRGN region = reinterpret_cast<HRGN>(0x1);
  // Unlike the data pointer above, the region handle is written even for an empty mask: the old
  // value is replaced by null.
  SPUtils::CreateSkinSimplyRegion(region, &empty);
  EXPECT_EQ(region, nullptr);
}

TEST(CreateRgnFromBmp, AMaskWithFarMoreRunsThanAFixedBufferGivesItsWholeRegion) {
  // A 400 x 400 checkerboard: 200 runs a row, 80,000 in all.
  std::vector<std::string> rows;
  for (int y = 0; y < 400; ++y) {
    std::string row;
    // Black pixels never touch sideways, so each is a run of its own and the count is the largest
    // that a mask of this width can give.
    for (int x = 0; x < 400; ++x) row += (x + y) % 2 == 0 ? '#' : '.';
    rows.push_back(row);
  }
  auto mask = MaskFromPattern(rows);
  RGNDATA* data = nullptr;
  const int size = SPUtils::CreateRgnFromBmp(mask.get(), 0, 0, data);
  ASSERT_EQ(size, 32 + 16 * 80000);
  EXPECT_EQ(data->rdh.nCount, 80000u);
  SPUtils::FreeRgnData(data);
  HRGN region = nullptr;
  SPUtils::CreateSkinSimplyRegion(region, mask.get());
  ASSERT_NE(region, nullptr);
  // Neighbouring rows have different runs, so the region cannot merge them into taller rectangles
  // and the count survives.
  EXPECT_EQ(RegionRects(region).size(), 80000u);
  // Even coordinate sums are black, odd ones white. Points near the last rows are included because
  // a region cut short would lose those first.
  for (const POINT& p : {POINT{0, 0}, POINT{399, 399}, POINT{398, 0}, POINT{201, 397}})
    EXPECT_TRUE(PtInRegion(region, p.x, p.y)) << p.x << "," << p.y;
  for (const POINT& p : {POINT{1, 0}, POINT{399, 398}, POINT{200, 397}})
    EXPECT_FALSE(PtInRegion(region, p.x, p.y)) << p.x << "," << p.y;
  // The region belongs to the caller, who deletes it.
  DeleteObject(region);
}

// A 10 x 10 frame mask with borders of 2 whose top-left and bottom-right pixels are cut away.
std::unique_ptr<TBitmap> CornerMask() {
  return MaskFromPattern({".#########", "##########", "##########", "##########", "##########", "##########",
                          "##########", "##########", "##########", "#########."});
}

TEST(CreateSkinRegion, AResizedMaskKeepsItsCornersAndStretchesItsEdges) {
  auto mask = CornerMask();
  const TPoint LT{2, 2}, RT{8, 2}, LB{2, 8}, RB{8, 8};
  const TRect Cl = Rect(2, 2, 8, 8);
  HRGN region = nullptr;
  // The right points move by 10 and the bottom points by 5, while the borders stay 2 wide. The cut
  // pixels must therefore stay one pixel large, the second moving from (9, 9) to (19, 14); scaling
  // the whole mask would enlarge them.
  SPUtils::CreateSkinRegion(region, {LT, RT, LB, RB, Cl}, {LT, {18, 2}, {2, 13}, {18, 13}, Rect(2, 2, 18, 13)},
                            mask.get(), 20, 15);
  ASSERT_NE(region, nullptr);
  // The expected shape is the full 20 x 15 rectangle minus the two corner pixels.
  HRGN expected = CreateRectRgn(0, 0, 20, 15);
  HRGN cut = CreateRectRgn(0, 0, 1, 1);
  CombineRgn(expected, expected, cut, RGN_DIFF);
  // The same region object is reused for the second pixel, so one delete is enough.
  SetRectRgn(cut, 19, 14, 20, 15);
  CombineRgn(expected, expected, cut, RGN_DIFF);
  // EqualRgn compares the areas, so it does not matter how the routine built the region from
  // bands.
  EXPECT_TRUE(EqualRgn(region, expected)) << Describe(RegionRects(region));
  DeleteObject(cut);
  DeleteObject(expected);
  DeleteObject(region);
}

TEST(CreateSkinRegion, AnEmptyTopBandStillHoldsTheBottomBand) {
  // No top border: the bottom band (rows 8, 9) has a notch at its left.
  auto mask = MaskFromPattern({"##########", "##########", "##########", "##########", "##########",
                               "##########", "##########", "##########", "..########", "..########"});
  // LT.y and Cl.top are 0, so the top band has no rows. The other bands must still be joined in,
  // even though there is nothing to start from.
  const TPoint LT{2, 0}, RT{8, 0}, LB{2, 8}, RB{8, 8};
  const TRect Cl = Rect(2, 0, 8, 8);
  HRGN region = nullptr;
  SPUtils::CreateSkinRegion(region, {LT, RT, LB, RB, Cl}, {LT, {18, 0}, {2, 12}, {18, 12}, Rect(2, 0, 18, 12)},
                            mask.get(), 20, 14);
  ASSERT_NE(region, nullptr);
  // The bottom band moves from rows 8 and 9 to rows 12 and 13.
  EXPECT_TRUE(PtInRegion(region, 10, 13));  // bottom band
  EXPECT_TRUE(PtInRegion(region, 19, 12));
  // The two-column notch belongs to the bottom-left corner and moves with it without being
  // stretched.
  EXPECT_FALSE(PtInRegion(region, 0, 12));  // its notch
  EXPECT_TRUE(PtInRegion(region, 0, 0));    // left band
  DeleteObject(region);
}

TEST(CreateSkinRegion, CrossedPointsOrAnEmptyClientGiveNoRegion) {
  auto mask = CornerMask();
  const TPoint LT{2, 2}, RT{8, 2}, LB{2, 8}, RB{8, 8};
  const TRect Cl = Rect(2, 2, 8, 8);
  // Each row spoils one condition and keeps the rest of the target frame valid, so a missing
  // rejection can be traced to its rule.
  const struct {
    TPoint newRT, newLB;
    TRect newCl;
  } table[] = {
      {{1, 2}, {2, 8}, Rect(2, 2, 8, 8)},  // RT'.x < LT'.x
      {{8, 2}, {2, 1}, Rect(2, 2, 8, 8)},  // LB'.y < LT'.y
      {{8, 2}, {2, 8}, Rect(2, 2, 2, 8)},  // empty client
  };
  for (const auto& row : table) {
    // A non-null start value shows that a rejected frame sets the handle to null instead of
    // leaving it.
    HRGN region = reinterpret_cast<HRGN>(0x1);
    SPUtils::CreateSkinRegion(region, {LT, RT, LB, RB, Cl}, {LT, row.newRT, row.newLB, {8, 8}, row.newCl}, mask.get(),
                              10, 10);
    EXPECT_EQ(region, nullptr);
  }
}

}  // namespace
