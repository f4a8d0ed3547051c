// Lines, shapes, focus rectangles, pen modes, hatches and pattern brushes at their exact pixels.
#include <gtest/gtest.h>

#include <vector>

#include "GdiTestSupport.h"
#include "win32/Gdi.h"

namespace {

using gditest::Canvas;
using gditest::Rows;
using gditest::Selected;

// Draws on small white or coordinate-coded canvases and compares the result with exact pixels,
// mostly as text pictures with one character per pixel. A test sets pen, brush, mode and origin on
// the canvas's DC, makes the GDI call, then reads the DIB section memory back through Ink,
// Picture, rgb or at. The three colours here form Ink's legend, so a case that uses Ink must draw
// in them. Objects held by Selected are put back and deleted before the canvas declared above them
// goes away.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kGrey = 0x808080;

// A colour outside the legend becomes '?', so a stray shade fails the comparison instead of
// passing as white.
std::string Ink(const Canvas& c) { return c.Picture({{kWhite, '.'}, {kBlack, '#'}, {kGrey, 'o'}}); }

// Two points are drawn with MoveToEx and LineTo, any other number with Polyline. The name appears
// in the failure trace.
struct LineCase {
  const char* name;
  std::vector<POINT> points;
  std::string picture;
};

TEST(Lines, EndPointsAreLeftOutAndEachStepIsOnePixel) {
  // A line takes one step per pixel along its longer axis, and a tie on the other axis stays on
  // the side of the start. For (0, 0) to (4, 2), x = 1 gives y = 0.5, drawn at 0, and x = 3 gives
  // 1.5, drawn at 1. Going from (7, 0) to (5, 4), y = 1 gives x = 6.5, drawn at 7.
  const std::vector<LineCase> cases = {
      {"horizontal", {{1, 1}, {6, 1}}, Rows({"........", ".#####..", "........", "........", "........", "........"})},
      {"leftward", {{6, 1}, {1, 1}}, Rows({"........", "..#####.", "........", "........", "........", "........"})},
      {"upward", {{2, 5}, {2, 1}}, Rows({"........", "........", "..#.....", "..#.....", "..#.....", "..#....."})},
      {"diagonal", {{0, 0}, {4, 4}}, Rows({"#.......", ".#......", "..#.....", "...#....", "........", "........"})},
      {"shallow", {{0, 0}, {4, 2}}, Rows({"##......", "..##....", "........", "........", "........", "........"})},
      {"steep", {{7, 0}, {5, 4}}, Rows({".......#", ".......#", "......#.", "......#.", "........", "........"})},
      {"zero length draws nothing", {{3, 3}, {3, 3}},
       Rows({"........", "........", "........", "........", "........", "........"})},
      // The check-mark glyph: (0, 5) to (2, 7) to (7, 2), drawn one row higher.
      {"check mark polyline", {{0, 3}, {2, 5}, {7, 0}},
       Rows({"........", "......#.", ".....#..", "#...#...", ".#.#....", "..#....."})},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(8, 6, 0xFFFFFFFF);
    if (c.points.size() == 2) {
      MoveToEx(canvas.dc(), c.points[0].x, c.points[0].y, nullptr);
      LineTo(canvas.dc(), c.points[1].x, c.points[1].y);
      POINT at;
      GetCurrentPositionEx(canvas.dc(), &at);
      // The current position moves to the end point although that pixel is left blank, so a
      // following LineTo would begin by painting it and leave no gap.
      EXPECT_EQ(at.x, c.points[1].x);
      EXPECT_EQ(at.y, c.points[1].y);
    } else {
      Polyline(canvas.dc(), c.points.data(), int(c.points.size()));
    }
    EXPECT_EQ(Ink(canvas), c.picture);
  }
}

TEST(Lines, EndsFarOutsideTheBitmapDrawOnlyTheVisiblePart) {
  Canvas canvas(6, 4, 0xFFFFFFFF);
  MoveToEx(canvas.dc(), -2000000000, 1, nullptr);
  // The two ends are 4,000,000,000 apart, more than a signed 32-bit int can hold, so the line's
  // length has to be computed in a wider type.
  LineTo(canvas.dc(), 2000000000, 1);
  MoveToEx(canvas.dc(), -100000000, -100000000, nullptr);
  LineTo(canvas.dc(), 100000000, 100000000);
  EXPECT_EQ(Ink(canvas), Rows({"#.....", "######", "..#...", "...#.."}));
  // With a far origin the ends are billions of pixels away; the diagonal still lands exactly.
  Canvas far(4, 4, 0xFFFFFFFF);
  // Adding this origin to the end at 2147483647 gives 2277483647, beyond the range of int, so the
  // sum itself needs a wider type too. Both axes shift alike, so the line still passes through (0,
  // 0).
  SetViewportOrgEx(far.dc(), 130000000, 130000000, nullptr);
  MoveToEx(far.dc(), -2147483647, -2147483647, nullptr);
  LineTo(far.dc(), 2147483647, 2147483647);
  EXPECT_EQ(Ink(far), Rows({"#...", ".#..", "..#.", "...#"}));
}

TEST(Lines, DottedPenAlternatesThreeOnThreeOffAndFillsGapsOnlyWhenOpaque) {
  Canvas canvas(14, 2, 0xFFFFFFFF);
  Selected pen(canvas.dc(), CreatePen(PS_DOT, 1, RGB(0, 0, 0)));
  // Grey stands for the gaps: the first row must not contain it, while in the second it fills
  // pixels 3 to 5 and 9 to 11.
  SetBkColor(canvas.dc(), RGB(128, 128, 128));
  SetBkMode(canvas.dc(), TRANSPARENT);
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 14, 0);
  SetBkMode(canvas.dc(), OPAQUE);
  MoveToEx(canvas.dc(), 0, 1, nullptr);
  LineTo(canvas.dc(), 14, 1);
  EXPECT_EQ(Ink(canvas), Rows({"###...###...##", "###ooo###ooo##"}));
}

TEST(Lines, NotAndXorPensInvertOrToggleAndUndoThemselves) {
  Canvas canvas(6, 3);
  canvas.CoordinateCode();
  SetROP2(canvas.dc(), R2_NOT);
  MoveToEx(canvas.dc(), 1, 1, nullptr);
  LineTo(canvas.dc(), 5, 1);
  // Pixels 1 to 4 are inverted in all 32 bits, alpha included, as the ~ on the coded value shows.
  // Pixel 5 is the end point and keeps its value.
  for (int x = 0; x < 6; ++x)
    EXPECT_EQ(canvas.at(x, 1), x >= 1 && x < 5 ? ~Canvas::Coded(x, 1) : Canvas::Coded(x, 1)) << x;
  MoveToEx(canvas.dc(), 1, 1, nullptr);
  LineTo(canvas.dc(), 5, 1);
  EXPECT_EQ(canvas.at(2, 1), Canvas::Coded(2, 1));

  // An XOR pen over a closed polyline touches the shared corner once.
  Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, RGB(0x0F, 0xF0, 0x55)));
  SetROP2(canvas.dc(), R2_XORPEN);
  const POINT corner[3] = {{0, 0}, {3, 0}, {3, 2}};
  // The first segment leaves out its end (3, 0) and the second starts there, so the pixel is
  // toggled once. If both painted it, the two XORs would cancel out. The last point (3, 2) stays
  // untouched. In memory the pen colour has red in the high byte, hence 0x0FF055.
  Polyline(canvas.dc(), corner, 3);
  EXPECT_EQ(canvas.at(3, 0), Canvas::Coded(3, 0) ^ 0x000FF055u);
  EXPECT_EQ(canvas.at(3, 1), Canvas::Coded(3, 1) ^ 0x000FF055u);
  EXPECT_EQ(canvas.at(3, 2), Canvas::Coded(3, 2));
  EXPECT_EQ(GetROP2(canvas.dc()), R2_XORPEN);
}

TEST(Shapes, RectangleOutlinesWithThePenAndFillsWithTheBrushExcludingRightAndBottom) {
  Canvas canvas(7, 6, 0xFFFFFFFF);
  Selected brush(canvas.dc(), CreateSolidBrush(RGB(128, 128, 128)));
  // The right and bottom edges are exclusive, so the outline runs over x = 1 to 5 and y = 1 to 4.
  Rectangle(canvas.dc(), 1, 1, 6, 5);
  EXPECT_EQ(Ink(canvas), Rows({".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."}));

  // Without a pen the shape loses its last column and row; with a null brush only the frame shows.
  Canvas bare(7, 6, 0xFFFFFFFF);
  SelectObject(bare.dc(), GetStockObject(NULL_PEN));
  Selected brush2(bare.dc(), CreateSolidBrush(RGB(128, 128, 128)));
  // With no pen the fill covers x = 1 to 4 and y = 1 to 3, one column and one row less than the
  // outlined shape above.
  Rectangle(bare.dc(), 1, 1, 6, 5);
  SelectObject(bare.dc(), GetStockObject(BLACK_PEN));
  SelectObject(bare.dc(), GetStockObject(NULL_BRUSH));
  // This frame is 2 wide and 3 high, so it consists of outline alone and has no interior in which
  // the null brush could show.
  Rectangle(bare.dc(), 5, 3, 7, 6);
  EXPECT_EQ(Ink(bare), Rows({".......", ".oooo..", ".oooo..", ".oooo##", ".....##", ".....##"}));
}

TEST(Shapes, EllipseIsSymmetricTouchesItsBoxAndKeepsTheFillInsideTheOutline) {
  Canvas canvas(9, 7, 0xFFFFFFFF);
  Selected brush(canvas.dc(), CreateSolidBrush(RGB(128, 128, 128)));
  Ellipse(canvas.dc(), 0, 0, 9, 7);
  // The picture mirrors left to right and top to bottom, and the outline reaches row 0, row 6,
  // column 0 and column 8, the last ones inside the exclusive box.
  EXPECT_EQ(Ink(canvas), Rows({"..#####..", ".#ooooo#.", "#ooooooo#", "#ooooooo#", "#ooooooo#", ".#ooooo#.",
                               "..#####.."}));
  Canvas small(5, 5, 0xFFFFFFFF);
  Selected brush2(small.dc(), CreateSolidBrush(RGB(128, 128, 128)));
  Ellipse(small.dc(), 0, 0, 5, 5);
  EXPECT_EQ(Ink(small), Rows({".###.", "#ooo#", "#ooo#", "#ooo#", ".###."}));
}

TEST(Shapes, RoundRectCutsItsCornersByTheEllipse) {
  Canvas canvas(8, 6, 0xFFFFFFFF);
  Selected brush(canvas.dc(), CreateSolidBrush(RGB(128, 128, 128)));
  // A 4 x 4 corner ellipse has a radius of 2, which at this size takes one pixel off each corner.
  RoundRect(canvas.dc(), 0, 0, 8, 6, 4, 4);
  EXPECT_EQ(Ink(canvas), Rows({".######.", "#oooooo#", "#oooooo#", "#oooooo#", "#oooooo#", ".######."}));
}

TEST(Shapes, PolygonFillsPixelCentresInsideAndOutlinesEveryEdgeIncludingTheClosingOne) {
  Canvas canvas(9, 6, 0xFFFFFFFF);
  Selected brush(canvas.dc(), CreateSolidBrush(RGB(128, 128, 128)));
  const POINT triangle[3] = {{1, 1}, {7, 1}, {4, 4}};
  // The points do not repeat the first one; Polygon adds the edge from (4, 4) back to (1, 1). Each
  // corner is painted as the start of the edge leaving it, so (7, 1) is black although lines omit
  // their end.
  Polygon(canvas.dc(), triangle, 3);
  EXPECT_EQ(Ink(canvas), Rows({".........", ".#######.", "..#ooo#..", "...#o#...", "....#....", "........."}));

  // WINDING fills the inner square of a doubly wound star, ALTERNATE leaves it empty.
  const POINT twice[8] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {6, 0}, {6, 6}, {0, 6}};
  // The path goes round the square twice in the same direction. A ray from the middle crosses two
  // edges, an even number, so ALTERNATE leaves it white; the winding number is 2, not zero, so
  // WINDING fills it.
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas fill(6, 6, 0xFFFFFFFF);
    SetPolyFillMode(fill.dc(), mode);
    SelectObject(fill.dc(), GetStockObject(NULL_PEN));
    SelectObject(fill.dc(), GetStockObject(BLACK_BRUSH));
    Polygon(fill.dc(), twice, 8);
    EXPECT_EQ(fill.rgb(3, 3), mode == WINDING ? kBlack : kWhite) << mode;
  }
}

TEST(Shapes, FocusRectangleInvertsEveryOtherFramePixelAndSecondCallRemovesIt) {
  Canvas canvas(8, 6, 0xFFFFFFFF);
  const RECT r{1, 1, 7, 5};
  DrawFocusRect(canvas.dc(), &r);
  // Of the frame's pixels, those with an even x + y are inverted, for example (1, 1) and (6, 2)
  // but not (6, 1). Inverting the same ones again brings the white back.
  EXPECT_EQ(Ink(canvas), Rows({"........", ".#.#.#..", "......#.", ".#......", "..#.#.#.", "........"}));
  DrawFocusRect(canvas.dc(), &r);
  EXPECT_EQ(Ink(canvas), Rows({"........", "........", "........", "........", "........", "........"}));
}

TEST(Brushes, FillRectFramesAndInvertsWithWindowsRectangleConventions) {
  Canvas canvas(6, 5, 0xFFFFFFFF);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT fill{0, 0, 2, 2};
  EXPECT_EQ(FillRect(canvas.dc(), &fill, black), 1);
  const RECT frame{2, 1, 6, 5};
  FrameRect(canvas.dc(), &frame, black);
  const RECT invert{1, 1, 3, 3};
  // Covers one pixel of the filled square, two of the frame and one white pixel: (1, 1), (2, 1)
  // and (2, 2) turn white, and (1, 2) turns black.
  InvertRect(canvas.dc(), &invert);
  EXPECT_EQ(Ink(canvas), Rows({"##....", "#..###", ".#...#", "..#..#", "..####"}));
  // A system colour brush given as COLOR_xxx + 1.
  const RECT face{5, 0, 6, 1};
  // The offset of 1 keeps colour index 0 from looking like a null brush handle.
  FillRect(canvas.dc(), &face, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  EXPECT_EQ(GetPixel(canvas.dc(), 5, 0), GetSysColor(COLOR_BTNFACE));
}

TEST(Brushes, HatchesPaintTheirLinesAndTheBackgroundOnlyWhenOpaque) {
  Canvas canvas(8, 8, 0xFFFFFFFF);
  HBRUSH cross = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
  SetBkColor(canvas.dc(), RGB(128, 128, 128));
  SetBkMode(canvas.dc(), TRANSPARENT);
  const RECT all{0, 0, 8, 8};
  FillRect(canvas.dc(), &all, cross);
  EXPECT_EQ(Ink(canvas), Rows({"....#...", "....#...", "....#...", "....#...", "########", "....#...", "....#...",
                               "....#..."}));
  // Pixel (0, 0) is not on a hatch line. The transparent fill left it white, and the opaque one
  // gives it the background colour.
  SetBkMode(canvas.dc(), OPAQUE);
  FillRect(canvas.dc(), &all, cross);
  EXPECT_EQ(canvas.rgb(0, 0), kGrey);
  DeleteObject(cross);
}

TEST(Brushes, PatternBrushTilesFromTheBrushOriginAndMonochromePatternsTakeTheDcColours) {
  Canvas tile(2, 3);
  tile.CoordinateCode();
  HBRUSH colour = CreatePatternBrush(tile.bitmap());
  Canvas canvas(7, 7);
  SetBrushOrgEx(canvas.dc(), 1, 2, nullptr);
  const RECT all{0, 0, 7, 7};
  FillRect(canvas.dc(), &all, colour);
  // Tile pixel (0, 0) sits at the brush origin (1, 2). The second % keeps the index from going
  // negative left of and above it: x = 0 gives (-1 + 2) % 2 = 1, the tile's right column.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x)
      ASSERT_EQ(canvas.rgb(x, y), Canvas::Coded(((x - 1) % 2 + 2) % 2, ((y - 2) % 3 + 3) % 3) & 0xFFFFFF) << x << "," << y;
  DeleteObject(colour);

  // An 8 x 8 checkerboard: rows alternate 0xAA and 0x55; 0 bits text colour, 1 bits background.
  const std::uint8_t rows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
  // Rows of a monochrome bitmap are padded to 16 bits, so every second byte is filler. 0xAA starts
  // with a 1 bit, which makes (0, 0) the background white and (1, 0) the text black.
  HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH checker = CreatePatternBrush(bits);
  DeleteObject(bits);  // the brush keeps its own copy
  SetTextColor(canvas.dc(), RGB(0, 0, 0));
  SetBkColor(canvas.dc(), RGB(255, 255, 255));
  SetBrushOrgEx(canvas.dc(), 0, 0, nullptr);
  const RECT strip{0, 0, 4, 2};
  FillRect(canvas.dc(), &strip, checker);
  EXPECT_EQ(canvas.rgb(0, 0), kWhite);
  EXPECT_EQ(canvas.rgb(1, 0), kBlack);
  EXPECT_EQ(canvas.rgb(0, 1), kBlack);
  // PATINVERT with the checkerboard twice restores the picture (the splitter drag bar).
  SelectObject(canvas.dc(), checker);
  // Row 5 uses 0x55, whose bit for x = 3 is 1, so the pattern is white here. The first PATINVERT
  // really flips this pixel and the second has something to undo.
  const std::uint32_t before = canvas.at(3, 5);
  PatBlt(canvas.dc(), 0, 3, 7, 4, PATINVERT);
  PatBlt(canvas.dc(), 0, 3, 7, 4, PATINVERT);
  EXPECT_EQ(canvas.at(3, 5), before);
  // A selected brush cannot be deleted, so another one takes its place first.
  SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(checker);
}

TEST(Edges, RaisedEdgeRingsTakeTheClassicColoursAndAdjustTheRectangle) {
  Canvas canvas(5, 5, 0xFF000000);
  RECT r{0, 0, 5, 5};
  // Two rings are drawn, then the middle is filled. BF_ADJUST moves each side in by those 2
  // pixels, which leaves 2 to 3, the single middle pixel.
  ASSERT_TRUE(DrawEdge(canvas.dc(), &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST));
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.right, 3);
  const std::uint32_t light = 0xD4D0C8, dark = 0x404040, white = 0xFFFFFF, shadow = 0x808080;
  // The dark colour takes the corners that the two halves of a ring share: top right and bottom
  // left are 'D' in the outer ring and 'S' in the inner one.
  EXPECT_EQ(canvas.Picture({{light, 'L'}, {dark, 'D'}, {white, 'W'}, {shadow, 'S'}}),
            Rows({"LLLLD", "LWWSD", "LWLSD", "LSSSD", "DDDDD"}));
}

}  // namespace
