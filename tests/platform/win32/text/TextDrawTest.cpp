// Text drawn on memory device contexts: where the ink lands (alignment, rotation, clipping), the
// background modes, the colours, aliased glyphs and accelerator underlines.
#include <set>
#include <thread>
#include <vector>

#include "TextTestSupport.h"

namespace {

using texttest::Canvas;
using texttest::Logical;

// The colour canvases start with here; a pixel that differs from it counts as ink.
constexpr COLORREF kWhite = RGB(255, 255, 255);

class TextDraw : public texttest::PinnedFont {};

int Width(HDC dc, const char* text) {
  SIZE size;
  // The count of -1 stands for the whole null-terminated text.
  GetTextExtentPoint32(dc, text, -1, &size);
  return size.cx;
}

TEST_F(TextDraw, TextOutPlacesTheCellByTheTextAlignment) {
  struct Row {
    UINT align;
    int dx, dy;  // the cell's top-left relative to the reference point, for "HH" 24 wide, 17 high
  } rows[] = {
      {TA_LEFT | TA_TOP, 0, 0},       {TA_RIGHT | TA_TOP, -24, 0},  {TA_CENTER | TA_TOP, -12, 0},
      {TA_LEFT | TA_BASELINE, 0, -14}, {TA_LEFT | TA_BOTTOM, 0, -17},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.align);
    // A fresh canvas per row, because Ink() would otherwise also enclose the cells drawn earlier.
    Canvas canvas(100, 60);
    canvas.UseFont(Logical("Arial", -16));
    ASSERT_EQ(Width(canvas.dc(), "HH"), 24);  // H is 1479 units: 11.55, rounded to 12
    // Opaque mode paints the whole cell blue, so the bounding box of the ink is the cell itself
    // rather than the letters. With TA_BASELINE the cell spans rows 16 to 32: 14 above the
    // reference row 30 and 3 from it down.
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    SetTextAlign(canvas.dc(), row.align);
    TextOut(canvas.dc(), 50, 30, "HH", 2);
    const RECT cell = canvas.Ink();
    EXPECT_EQ(cell.left, 50 + row.dx);
    EXPECT_EQ(cell.top, 30 + row.dy);
    EXPECT_EQ(cell.right - cell.left, 24);
    EXPECT_EQ(cell.bottom - cell.top, 17);
  }
}

TEST_F(TextDraw, OpaqueModeFillsTheCellAndTransparentModeOnlyInks) {
  Canvas canvas(80, 40);
  canvas.UseFont(Logical("Arial", -16));
  SetTextColor(canvas.dc(), RGB(0, 0, 0));
  // Yellow is set while the mode is still transparent, so the loop below can prove that the
  // background colour is ignored there.
  SetBkColor(canvas.dc(), RGB(255, 255, 0));
  SetBkMode(canvas.dc(), TRANSPARENT);
  TextOut(canvas.dc(), 5, 5, "Hi", 2);
  const RECT ink = canvas.Ink();
  EXPECT_GT(ink.top, 5) << "glyph ink starts below the cell's internal leading";
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_NE(canvas.At(x, y), RGB(255, 255, 0));
  // The first drawing must be cleared, or its pixels would still be there for the opaque checks.
  canvas.Fill(kWhite);
  SetBkMode(canvas.dc(), OPAQUE);
  TextOut(canvas.dc(), 5, 5, "Hi", 2);
  // The cell is half-open: it covers rows 5 to 21 and columns from 5 up to 5 plus the width. These
  // two points are its opposite corners, and the next two lie one pixel outside, to the left and
  // below.
  EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 0));
  EXPECT_EQ(canvas.At(5 + Width(canvas.dc(), "Hi") - 1, 5 + 16), RGB(255, 255, 0));
  EXPECT_EQ(canvas.At(4, 5), kWhite);
  EXPECT_EQ(canvas.At(5, 5 + 17), kWhite);
}

TEST_F(TextDraw, GlyphStemsTakeTheTextColourAndAntialiasingBlendsEdges) {
  Canvas canvas(120, 60);
  canvas.UseFont(Logical("Arial", -40));
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextColor(canvas.dc(), RGB(200, 30, 60));
  TextOut(canvas.dc(), 5, 5, "lI", 2);
  std::set<COLORREF> colours;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) colours.insert(canvas.At(x, y));
  EXPECT_TRUE(colours.count(RGB(200, 30, 60))) << "full coverage is the text colour exactly";
  // More than three means at least two blends besides white and the text colour.
  EXPECT_GT(colours.size(), 3u) << "grey-scale anti-aliasing mixes edge pixels";

  LOGFONT aliased = Logical("Arial", -40);
  aliased.lfQuality = NONANTIALIASED_QUALITY;
  canvas.Fill(kWhite);
  canvas.UseFont(aliased);
  TextOut(canvas.dc(), 5, 5, "lI", 2);
  // The set still holds the blended colours of the first drawing, which would fail the exact
  // comparison below.
  colours.clear();
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) colours.insert(canvas.At(x, y));
  EXPECT_EQ(colours, (std::set<COLORREF>{kWhite, RGB(200, 30, 60)})) << "aliased glyphs have two colours";
}

// Each channel of an edge pixel moves from the background toward the text colour by the glyph's
// coverage, rounded to the nearest value: the coverage read from black text on white predicts every
// other pair of colours, channel by channel, extremes included.
TEST_F(TextDraw, EdgePixelsMixEveryChannelByTheCoverage) {
  const LOGFONT font = Logical("Arial", -19);
  Canvas reference(80, 30);
  reference.UseFont(font);
  SetBkMode(reference.dc(), TRANSPARENT);
  SetTextColor(reference.dc(), RGB(0, 0, 0));
  TextOut(reference.dc(), 3, 3, "aWg", 3);
  // The first two pairs move red and blue one way and green the other, so a channel mix-up shows.
  // The last has blue only one step apart, 127 to 128, which flips at coverage 128 and so tests
  // the rounding.
  const struct {
    COLORREF text, background;
  } cases[] = {
      {RGB(255, 0, 255), RGB(0, 255, 0)},
      {RGB(0, 255, 0), RGB(255, 0, 255)},
      {RGB(200, 30, 60), RGB(17, 240, 128)},
      {RGB(1, 254, 128), RGB(254, 1, 127)},
  };
  // Adding 127 before dividing by 255 rounds to the nearest value. From 17 to 200 at coverage 128:
  // 25600 + 2159 + 127 = 27886, and dividing gives 109. Coverage 0 returns `from` and 255 returns
  // `to` exactly.
  auto mixed = [](int to, int from, int coverage) { return (to * coverage + from * (255 - coverage) + 127) / 255; };
  for (const auto& c : cases) {
    Canvas canvas(80, 30, c.background);
    canvas.UseFont(font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), c.text);
    // Text, font and position must match the reference drawing, since coverage is looked up pixel
    // by pixel at the same coordinates.
    TextOut(canvas.dc(), 3, 3, "aWg", 3);
    int partial = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 80; ++x) {
        // Black on white leaves 255 minus the coverage in each channel, so red alone is enough to
        // read it back.
        const int coverage = 255 - GetRValue(reference.At(x, y));
        if (coverage > 0 && coverage < 255) ++partial;
        const COLORREF expected = RGB(mixed(GetRValue(c.text), GetRValue(c.background), coverage),
                                      mixed(GetGValue(c.text), GetGValue(c.background), coverage),
                                      mixed(GetBValue(c.text), GetBValue(c.background), coverage));
        ASSERT_EQ(canvas.At(x, y), expected) << x << "," << y << " coverage " << coverage;
      }
    // Guards against a reference without partial coverage, for which only the two plain colours
    // would have been compared.
    EXPECT_GT(partial, 10) << "the edges are anti-aliased";
  }
}

// A clip region of several rectangles crossing the glyphs: inside it each pixel is what the
// unclipped text gives, outside it nothing changes.
TEST_F(TextDraw, AClipRegionOfSeveralPiecesCutsGlyphsExactly) {
  const LOGFONT font = Logical("Arial", -24);
  Canvas whole(100, 40), clipped(100, 40);
  for (Canvas* canvas : {&whole, &clipped}) {
    canvas->UseFont(font);
    SetBkMode(canvas->dc(), TRANSPARENT);
  }
  HRGN region = CreateRectRgn(0, 0, 100, 40);
  HRGN hole = CreateRectRgn(20, 10, 60, 22);
  // Cutting columns 20 to 59 of rows 10 to 21 out of the full rectangle leaves a region that no
  // single rectangle can describe, which forces clipping piece by piece.
  CombineRgn(region, region, hole, RGN_DIFF);
  // The device context works on a copy of the region, so the test still owns `region`, uses it in
  // PtInRegion below and deletes it itself.
  SelectClipRgn(clipped.dc(), region);
  DeleteObject(hole);
  for (Canvas* canvas : {&whole, &clipped}) TextOut(canvas->dc(), 4, 4, "WMWMW", 5);
  int inside = 0, kept = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) {
      if (PtInRegion(region, x, y)) {
        ASSERT_EQ(clipped.At(x, y), whole.At(x, y)) << x << "," << y;
        inside += whole.At(x, y) != kWhite;
      } else {
        ASSERT_EQ(clipped.At(x, y), kWhite) << x << "," << y;
        // Counts ink of the unclipped drawing that falls in the hole. If there were none, the
        // clipped canvas would match even with clipping ignored.
        kept += whole.At(x, y) != kWhite;
      }
    }
  DeleteObject(region);
  EXPECT_GT(inside, 50);
  EXPECT_GT(kept, 50) << "the hole crosses the ink";
}

// GDI text on a 32-bit DIB section leaves alpha 0 in every pixel it touches, edges included;
// untouched pixels keep theirs. The 32-bit picture library restores alpha after text and relies
// on telling the two apart.
TEST_F(TextDraw, DrawTextLeavesAlphaZeroInEveryPixelItTouches) {
  for (const BYTE quality : {BYTE(ANTIALIASED_QUALITY), BYTE(NONANTIALIASED_QUALITY)}) {
    Canvas canvas(120, 40);
    // The base class Fill is named explicitly because it takes a raw 32-bit pixel: the alpha byte
    // has to start at 255, and a COLORREF cannot carry it.
    canvas.gditest::Canvas::Fill(0xFFFFFFFF);
    LOGFONT font = Logical("Arial", -24);
    font.lfQuality = quality;
    canvas.UseFont(font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), RGB(0, 0, 0));
    RECT area{2, 2, 118, 38};
    ASSERT_GT(DrawText(canvas.dc(), "Wave", -1, &area, DT_LEFT | DT_TOP | DT_SINGLELINE), 0);
    int touched = 0, edges = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x) {
        const std::uint32_t p = canvas.at(x, y);
        // With black text on white, any coverage darkens the pixel: coverage 1 already gives 254.
        // A colour that is still pure white therefore marks a pixel the text did not touch.
        if ((p & 0x00FFFFFF) == 0x00FFFFFF) {
          EXPECT_EQ(p >> 24, 0xFFu) << "untouched pixel " << x << "," << y;
          continue;
        }
        ++touched;
        // Neither white nor black, so the glyph covers this pixel only partly.
        if ((p & 0x00FFFFFF) != 0) ++edges;
        EXPECT_EQ(p >> 24, 0u) << "inked pixel " << x << "," << y;
      }
    EXPECT_GT(touched, 20);
    // Aliased glyphs have no partly covered pixels, so edges are demanded only of the anti-aliased
    // pass.
    if (quality == ANTIALIASED_QUALITY) {
      EXPECT_GT(edges, 0) << "the partly covered pixels are checked too";
    }
  }
}

// A rotated string's ink is the unrotated ink turned: 90 degrees runs upward from the reference
// point, 180 runs leftward upside down.
TEST_F(TextDraw, RotatedTextBoundingBoxes) {
  // Escapement is in tenths of a degree, counter-clockwise: 900 is a quarter turn and 1800 a half
  // turn. The lambda returns the ink box and the measured width.
  auto inkAt = [](int escapement) {
    Canvas canvas(200, 200);
    canvas.UseFont(Logical("Arial", -16, FW_NORMAL, escapement));
    SetBkMode(canvas.dc(), TRANSPARENT);
    TextOut(canvas.dc(), 100, 100, "Wiaqy", 5);
    SIZE extent;
    GetTextExtentPoint32(canvas.dc(), "Wiaqy", 5, &extent);
    return std::pair{canvas.Ink(), int(extent.cx)};
  };
  const auto [f, width] = inkAt(0);
  const auto [u, upExtent] = inkAt(900);
  // A quarter turn swaps the box's width and height. The tolerance of one pixel allows for the
  // edges being rasterised differently once turned.
  EXPECT_NEAR(u.right - u.left, f.bottom - f.top, 1);
  EXPECT_NEAR(u.bottom - u.top, f.right - f.left, 1);
  EXPECT_GE(u.left, 100) << "the cell's top edge becomes its left edge";
  EXPECT_LE(u.right, 100 + 17 + 1) << "anti-aliased edges may spill one pixel";
  EXPECT_LE(u.bottom, 101);
  // The run now goes upward from row 100, so its length limits how far up the ink may reach.
  EXPECT_GE(u.top, 100 - width - 1);
  EXPECT_EQ(upExtent, width) << "extents are those of unrotated text";

  const auto [d, downExtent] = inkAt(1800);
  EXPECT_NEAR(d.right - d.left, f.right - f.left, 1);
  EXPECT_NEAR(d.bottom - d.top, f.bottom - f.top, 1);
  // After a half turn the cell lies to the left of and above the reference point, with one pixel
  // allowed for blended edges.
  EXPECT_LE(d.right, 101);
  EXPECT_LE(d.bottom, 101);
}

TEST_F(TextDraw, ClippingKeepsInkInside) {
  Canvas canvas(120, 40);
  canvas.UseFont(Logical("Arial", -16));
  SetBkMode(canvas.dc(), TRANSPARENT);
  const RECT clip{10, 8, 30, 20};
  ExtTextOut(canvas.dc(), 5, 5, ETO_CLIPPED, &clip, "WWWWW", 5, nullptr);
  // Shows that something was drawn; an empty canvas would pass the next check as well.
  EXPECT_FALSE(canvas.Ink().right == 0);
  EXPECT_FALSE(canvas.InkOutside(clip));

  canvas.Fill(kWhite);
  ExtTextOut(canvas.dc(), 5, 5, ETO_OPAQUE, &clip, "", 0, nullptr);
  SetBkColor(canvas.dc(), RGB(0, 255, 0));
  // With no characters, ETO_OPAQUE still fills the rectangle with the background colour, which has
  // to be set before the call.
  ExtTextOut(canvas.dc(), 5, 5, ETO_OPAQUE, &clip, "", 0, nullptr);
  EXPECT_EQ(canvas.At(10, 8), RGB(0, 255, 0));
  // The rectangle excludes its right and bottom edges, so (29, 19) is the last filled pixel of
  // {10, 8, 30, 20}.
  EXPECT_EQ(canvas.At(29, 19), RGB(0, 255, 0));
  EXPECT_FALSE(canvas.InkOutside(clip));

  canvas.Fill(kWhite);
  HRGN region = CreateRectRgn(0, 0, 20, 40);
  SelectClipRgn(canvas.dc(), region);
  // Deleting at once is allowed because SelectClipRgn copied the region; the text below must still
  // be clipped by it.
  DeleteObject(region);
  TextOut(canvas.dc(), 5, 5, "WWWWW", 5);
  EXPECT_FALSE(canvas.InkOutside(RECT{0, 0, 20, 40}));
  // Passing null removes the clip. Otherwise the DT_NOCLIP check at the end could not find ink
  // outside its box.
  SelectClipRgn(canvas.dc(), nullptr);

  canvas.Fill(kWhite);
  RECT box{5, 5, 25, 25};
  DrawText(canvas.dc(), "WWWWW", -1, &box, DT_SINGLELINE);
  EXPECT_FALSE(canvas.InkOutside(box));
  // Drawn over the first text without clearing: that one left no ink outside the box, so any found
  // there now comes from DT_NOCLIP.
  DrawText(canvas.dc(), "WWWWW", -1, &box, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_TRUE(canvas.InkOutside(box));
}

TEST_F(TextDraw, AcceleratorUnderlineIsDrawnUnderItsCharacterOnly) {
  auto underlineInk = [](UINT format) {
    Canvas canvas(120, 30);
    canvas.UseFont(Logical("Arial", -16));
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT box{0, 0, 120, 30};
    DrawText(canvas.dc(), "Mi&nimize", -1, &box, DT_SINGLELINE | format);
    // Below the baseline (row 14) no letter of "Minimize" has ink: only the underline does.
    std::pair<int, int> span{-1, -1};
    // Rows 14 to 16 are the part of the 17-row cell below the baseline.
    for (int y = 14; y < 17; ++y)
      for (int x = 0; x < 120; ++x)
        if (canvas.At(x, y) != kWhite) {
          // The span is half-open, so second minus first is the width in pixels; a first of -1
          // means no underline was found.
          if (span.first < 0 || x < span.first) span.first = x;
          span.second = std::max(span.second, x + 1);
        }
    return span;
  };
  const auto [left, right] = underlineInk(0);
  // "M" advances 13 pixels and "i" 4, so the underline of "n" starts at column 17 and ends before
  // 26.
  EXPECT_EQ(left, 13 + 4) << "after \"Mi\"";
  EXPECT_EQ(right - left, 9) << "the width of \"n\"";
  // DT_NOPREFIX treats the ampersand as an ordinary character, while DT_HIDEPREFIX still consumes
  // it as a marker but leaves the underline out.
  EXPECT_EQ(underlineInk(DT_NOPREFIX).first, -1);
  EXPECT_EQ(underlineInk(DT_HIDEPREFIX).first, -1);
}

TEST_F(TextDraw, UnderlinedFontsUnderlineTheWholeRunAndTheCurrentPositionMoves) {
  Canvas canvas(200, 40);
  LOGFONT font = Logical("Arial", -16);
  font.lfUnderline = 1;
  canvas.UseFont(font);
  SetBkMode(canvas.dc(), TRANSPARENT);
  // With TA_UPDATECP the text starts at the current position and moves it on, so the 0, 0 given to
  // TextOut below is ignored and the text begins at (10, 5).
  SetTextAlign(canvas.dc(), TA_UPDATECP);
  MoveToEx(canvas.dc(), 10, 5, nullptr);
  TextOut(canvas.dc(), 0, 0, "Wi", 2);
  POINT position;
  GetCurrentPositionEx(canvas.dc(), &position);
  // The position advances by the width of the run, 15 for "W" and 4 for "i"; its vertical part
  // stays put.
  EXPECT_EQ(position.x, 10 + 19);
  EXPECT_EQ(position.y, 5);
  // "Wi" has no ink below its baseline (row 5 + 14): the widest row there is the underline.
  int longest = 0, leftmost = 200;
  for (int y = 5 + 14; y < 5 + 17; ++y) {
    int row = 0;
    for (int x = 0; x < 200; ++x)
      if (canvas.At(x, y) != kWhite) {
        ++row;
        leftmost = std::min(leftmost, x);
      }
    // Takes the widest single row rather than a sum, so the result does not depend on how thick
    // the underline is.
    longest = std::max(longest, row);
  }
  EXPECT_EQ(longest, 19) << "as long as the run";
  EXPECT_EQ(leftmost, 10);
}

TEST_F(TextDraw, ExtTextOutSpacesCodePointsByTheGivenAdvances) {
  Canvas canvas(200, 30);
  canvas.UseFont(Logical("Arial", -16));
  SetBkMode(canvas.dc(), TRANSPARENT);
  const char text[] = "i\xC3\xA4i";  // i, a-umlaut (two bytes), i
  // One advance per byte, matching the count of 4, not per character: the two bytes of the umlaut
  // contribute 20 each, so it moves the position by 40.
  const int dx[] = {30, 20, 20, 10};
  ExtTextOut(canvas.dc(), 0, 0, 0, nullptr, text, 4, dx);
  // The last "i" starts at 30 + 20 + 20 = 70.
  bool inkNear70 = false;
  for (int y = 0; y < 30; ++y)
    for (int x = 70; x < 75; ++x) inkNear70 = inkNear70 || canvas.At(x, y) != kWhite;
  EXPECT_TRUE(inkNear70);
  // The last "i" is the rightmost glyph; ink beyond column 74 would mean that it had been placed
  // too far right.
  EXPECT_LE(canvas.Ink().right, 75);
}

TEST_F(TextDraw, ThinSurfacesAndInvalidHandlesAreHandled) {
  // A DC still holding its 1 x 1 default bitmap draws into that one pixel, and nothing crashes.
  HDC dc = CreateCompatibleDC(nullptr);
  // The text begins off the surface and runs past it, yet the call must still report success.
  EXPECT_TRUE(TextOut(dc, -5, -5, "WWW", 3));
  RECT box{0, 0, 10, 10};
  EXPECT_GT(DrawText(dc, "W", -1, &box, 0), 0);
  DeleteDC(dc);
  // A value that was not obtained from any creation call. The functions below must report failure
  // through their results: false, or a height of 0.
  HDC stale = reinterpret_cast<HDC>(std::uintptr_t(0x7123456));
  EXPECT_FALSE(TextOut(stale, 0, 0, "x", 1));
  EXPECT_EQ(DrawText(stale, "x", 1, &box, 0), 0);
  TEXTMETRIC tm;
  EXPECT_FALSE(GetTextMetrics(stale, &tm));
}

// Fonts, their glyph caches and the face matching are shared between threads that draw.
TEST_F(TextDraw, ThreadsDrawWithSharedFontsAtOnce) {
  // Sized before the threads start, so each one writes only its own element and neither a lock nor
  // a reallocation is involved.
  std::vector<RECT> ink(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &ink] {
      for (int round = 0; round < 20; ++round) {
        Canvas canvas(120, 30);
        // The two remainders step through all six pairs of face and weight every six rounds, so
        // the threads keep switching between shared fonts.
        canvas.UseFont(Logical(round % 2 ? "Arial" : "Tahoma", -16, round % 3 ? FW_NORMAL : FW_BOLD));
        SetBkMode(canvas.dc(), TRANSPARENT);
        RECT box{0, 0, 120, 30};
        // The literal is split before "e" because a hexadecimal escape takes in every hex digit
        // that follows it, and "e" is one.
        DrawText(canvas.dc(), "Gr\xC3\xBC\xC3\x9F" "e & Wia", -1, &box, DT_SINGLELINE | DT_END_ELLIPSIS);
        // Round 19 uses Arial in normal weight in every thread, which makes the four boxes
        // comparable.
        if (round == 19) ink[std::size_t(t)] = canvas.Ink();
      }
    });
  // The results may be read only after the joins, which also make each thread's write visible
  // here.
  for (auto& thread : threads) thread.join();
  for (const RECT& box : ink) {
    EXPECT_EQ(box.left, ink[0].left);
    EXPECT_EQ(box.right, ink[0].right);
  }
}

}  // namespace
