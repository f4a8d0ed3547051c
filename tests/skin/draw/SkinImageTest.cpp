// Faces composed from coordinate-coded pictures: every target pixel tells which source pixel it
// came from, so the piece table, the repeating rule and the stretches are checked pixel by pixel.
#include <gtest/gtest.h>

#include <functional>

#include "skin/draw/SkinImage.h"
#include "skintest/DrawSupport.h"
#include "win32/Rects.h"

namespace {

using skintest::CoordinateBitmap;
using skintest::CoordinateOf;
using skintest::PixelOf;

// The source pixel a target pixel shows.
TPoint Source(TBitmap& b, int x, int y) { return CoordinateOf(PixelOf(b, x, y)); }

// Checks every pixel of `area` against `expected` and reports the first few that differ.
void ExpectArea(TBitmap& b, const TRect& area, const std::function<TPoint(int, int)>& expected,
                const std::string& what) {
  // Counts the differing pixels of the whole area so that the messages can be capped. An area
  // whose right or bottom does not exceed its left or top runs no loop and passes, so callers must
  // hand in a rectangle with an extent.
  int failures = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      const TPoint got = Source(b, x, y), want = expected(x, y);
      // The increment sits behind &&, so matching pixels do not count. The first five differences
      // are reported and later ones are dropped; the test has failed by then anyway.
      if ((got.x != want.x || got.y != want.y) && failures++ < 5)
        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") shows (" << got.x << ", " << got.y
                      << "), expected (" << want.x << ", " << want.y << ")";
    }
}

// A 30 x 24 face at (10, 5) of a coordinate picture, with borders 4, 3, 4, 3 and edges that
// repeat every 14 columns and 12 rows.
struct Design {
  // In picture coordinates, while the points and Cl below are relative to its top-left corner. LT
  // (8, 6) is therefore picture pixel (18, 11), which is why the expectations add R.left and
  // R.top.
  TRect R = Rect(10, 5, 40, 29);
  // The edge steps are the distances between these points: 22 - 8 = 14 columns and 18 - 6 = 12
  // rows.
  TPoint LT{8, 6}, RT{22, 6}, LB{8, 18}, RB{22, 18};
  // The client is 22 x 18 and starts left of LT.x, so its repeat period differs from the 14 x 12
  // of the edges. A routine that mixed up the two would show wrong source pixels.
  TRect Cl = Rect(4, 3, 26, 21);
  int Rw() const { return R.right - R.left; }
  int Rh() const { return R.bottom - R.top; }
};

using Flags = TspNinePartStretch;

// Draws the design at W x H. The target frame is the source frame grown by the difference from the
// design size, so W = Rw() and H = Rh() give two equal frames. The routine is a parameter because
// CreateSkinImage2 takes the same arguments.
void Compose(const Design& d, TBitmap& target, TBitmap& picture, int W, int H, const Flags& f,
             void (*routine)(const TspNinePart&, TBitmap*, TBitmap*, const TRect&, int, int) = SPUtils::CreateSkinImage) {
  const TspNinePartFrame frame{d.LT, d.RT, d.LB, d.RB, d.Cl};
  // DrawClient is not named and keeps its default; the client checks of the callers rely on that
  // default drawing the client.
  routine({.Source = frame, .Target = frame.Grown(W - d.Rw(), H - d.Rh()), .Stretch = f}, &target, &picture, d.R, W, H);
}

// At the design size a repeated piece needs exactly one copy and a stretched piece has factor 1,
// so both ways must give a plain copy: face pixel (0, 0) shows (10, 5) and (29, 23) shows (39,
// 28).
TEST(CreateSkinImage, TheDesignSizeReproducesTheSkinRectangleWhateverTheFlags) {
  // The rows are positional: four edge flags, then Client, then ClientType. The last two rows mix
  // stretched and repeated edges, so a flag applied to the wrong edge still has to give the same
  // face here.
  const Flags table[] = {
      {false, false, false, false, false, spstFull}, {true, true, true, true, true, spstFull},
      {true, false, true, false, true, spstHorz},    {false, true, false, true, true, spstVert},
  };
  Design d;
  // Larger than R on all sides (R ends at 40, 29), so a read outside the skin rectangle yields a
  // valid but different coordinate and is noticed.
  auto picture = CoordinateBitmap(60, 40);
  for (const Flags& f : table) {
    TBitmap face;
    Compose(d, face, *picture, d.Rw(), d.Rh(), f);
    // ASSERT rather than EXPECT: the pixel checks below index the face up to this size.
    ASSERT_EQ(face.Width(), d.Rw());
    ASSERT_EQ(face.Height(), d.Rh());
    ExpectArea(face, Rect(0, 0, d.Rw(), d.Rh()), [&](int x, int y) { return TPoint{d.R.left + x, d.R.top + y}; },
               "stretch type " + std::to_string(f.ClientType) + (f.Client ? " stretched" : " repeated"));
  }
}

// With 15 extra columns the top edge spans 8 to 37, 29 columns: two full tiles of 14 and a last
// one cut to a single column. With 3 extra it spans 17 columns, one tile and 3 columns of the
// next.
TEST(CreateSkinImage, RepeatedEdgesTileWithoutGapOrOverlapAndCutTheLastTile) {
  // Extra widths and heights over the design: none, exact multiples of the steps (14, 12), one
  // pixel past them, and a short remainder.
  const struct {
    int extraW, extraH;
  } table[] = {{0, 0}, {14, 12}, {15, 13}, {3, 5}, {28, 24}};
  Design d;
  auto picture = CoordinateBitmap(60, 40);
  for (const auto& row : table) {
    SCOPED_TRACE("extra " + std::to_string(row.extraW) + " x " + std::to_string(row.extraH));
    const int W = d.Rw() + row.extraW, H = d.Rh() + row.extraH;
    TBitmap face;
    // Client is false, so spstFull has no effect and the client is expected to repeat in both
    // directions.
    Compose(d, face, *picture, W, H, {false, false, false, false, false, spstFull});
    const int stepX = d.RT.x - d.LT.x, stepY = d.LB.y - d.LT.y;
    // Top edge over LT'.x .. RT'.x; the right corner after it is intact.
    ExpectArea(face, Rect(d.LT.x, 0, d.RT.x + row.extraW, d.Cl.top),
               [&](int x, int y) { return TPoint{d.R.left + d.LT.x + (x - d.LT.x) % stepX, d.R.top + y}; }, "top edge");
    // Starts exactly where the top edge ends. A last tile that was not cut would overwrite these
    // columns, so this check covers the cut as much as the corner's shift by extraW.
    ExpectArea(face, Rect(d.RT.x + row.extraW, 0, W, d.Cl.top),
               [&](int x, int y) { return TPoint{d.R.left + d.RT.x + (x - d.RT.x - row.extraW), d.R.top + y}; },
               "top-right corner");
    // Left edge over LT.y .. LB'.y; the bottom-left corner after it.
    ExpectArea(face, Rect(0, d.LT.y, d.Cl.left, d.LB.y + row.extraH),
               [&](int x, int y) { return TPoint{d.R.left + x, d.R.top + d.LT.y + (y - d.LT.y) % stepY}; },
               "left edge");
    // The same for the vertical direction: the corner moves down by extraH and must not be covered
    // by the last left-edge tile.
    ExpectArea(face, Rect(0, d.LB.y + row.extraH, d.Cl.left, H),
               [&](int x, int y) { return TPoint{d.R.left + x, d.R.top + d.LB.y + (y - d.LB.y - row.extraH)}; },
               "bottom-left corner");
    // The client repeats in both directions from Cl'.
    const int cw = d.Cl.right - d.Cl.left, ch = d.Cl.bottom - d.Cl.top;
    // For 28 extra columns the client is 50 wide, with copies at 4, 26 and 48, the last 6 columns
    // wide. For 24 extra rows it is 42 high, with copies at 3, 21 and 39, the last 6 rows high.
    ExpectArea(face, Rect(d.Cl.left, d.Cl.top, d.Cl.right + row.extraW, d.Cl.bottom + row.extraH),
               [&](int x, int y) {
                 return TPoint{d.R.left + d.Cl.left + (x - d.Cl.left) % cw, d.R.top + d.Cl.top + (y - d.Cl.top) % ch};
               },
               "client");
  }
}

// A 20 x 20 face whose 10 x 10 client sits in 5-pixel borders.
struct ClientDesign : Design {
  // The members belong to the base, so they are assigned in the body; an initializer list cannot
  // name them. With R at (0, 0), face and picture coordinates agree in the unscaled top-left part,
  // which keeps the expectations short.
  ClientDesign() {
    R = Rect(0, 0, 20, 20);
    LT = {5, 5};
    RT = {15, 5};
    LB = {5, 15};
    RB = {15, 15};
    Cl = Rect(5, 5, 15, 15);
  }
};

TEST(CreateSkinImage, StretchedClientsRepeatAcrossOrDownUnderAClip) {
  ClientDesign d;
  auto picture = CoordinateBitmap(20, 20);
  {
    // spstHorz: a 10-wide piece in a 25-wide client: copies at 0, 10 and 20, the third 5 wide;
    // doubled height maps each source row to two target rows.
    TBitmap face;
    // The face grows by 15 x 10, so the client covers 5 to 30 across and 5 to 25 down. Only Client
    // is set, and the edges keep repeating.
    Compose(d, face, *picture, 35, 30, {false, false, false, false, true, spstHorz});
    ExpectArea(face, Rect(5, 5, 30, 25), [](int x, int y) { return TPoint{5 + (x - 5) % 10, 5 + (y - 5) / 2}; },
               "horizontal copies");
    // The third client copy would reach x = 35 if it were not clipped at 30. These five columns
    // must still show source columns 15 to 19, with rows repeating every 10.
    ExpectArea(face, Rect(30, 5, 35, 25), [](int x, int y) { return TPoint{x - 15, 5 + (y - 5) % 10}; },
               "right edge past the clip");
  }
  {
    TBitmap face;
    // The same case turned: the client is 20 wide, factor 2, and 25 high, with copies at y = 5, 15
    // and 25, the last cut at 30.
    Compose(d, face, *picture, 30, 35, {false, false, false, false, true, spstVert});
    ExpectArea(face, Rect(5, 5, 25, 30), [](int x, int y) { return TPoint{5 + (x - 5) / 2, 5 + (y - 5) % 10}; },
               "vertical copies");
    // An uncut third copy would run down to y = 35 and hide this border, which must show source
    // rows 15 to 19.
    ExpectArea(face, Rect(5, 30, 25, 35), [](int x, int y) { return TPoint{5 + (x - 5) % 10, y - 15}; },
               "bottom edge past the clip");
  }
  {
    // spstFull and the four stretched edges by integer factors.
    TBitmap face;
    // Growth of 10 x 20 turns the 10 x 10 client into 20 x 30. Whole factors make the expected
    // source pixel a plain integer division, for example x = 8 shows 5 + 3 / 2 = 6, so no rounding
    // rule of the stretch enters the check.
    Compose(d, face, *picture, 30, 40, {true, true, true, true, true, spstFull});
    ExpectArea(face, Rect(5, 5, 25, 35), [](int x, int y) { return TPoint{5 + (x - 5) / 2, 5 + (y - 5) / 3}; },
               "client stretched 2 x 3");
    ExpectArea(face, Rect(5, 0, 25, 5), [](int x, int y) { return TPoint{5 + (x - 5) / 2, y}; }, "top edge x 2");
    ExpectArea(face, Rect(0, 5, 5, 35), [](int x, int y) { return TPoint{x, 5 + (y - 5) / 3}; }, "left edge x 3");
  }
}

// The frame grows by 17, so its right border would start at x = 32. This routine is expected to
// run the client and both horizontal edges on to W = 37 instead, and source columns 15 to 19 never
// appear in the checked areas.
TEST(CreateSkinImage2, HasNoRightBorderAndFillsTheClientToTheRightEnd) {
  ClientDesign d;
  auto picture = CoordinateBitmap(20, 20);
  for (TspStretchType type : {spstFull, spstHorz, spstVert}) {
    SCOPED_TRACE("stretch type " + std::to_string(type));
    TBitmap face;
    // The height stays at the design's 20, so only the horizontal behaviour varies between the
    // three types.
    Compose(d, face, *picture, 37, 20, {false, false, false, false, true, type}, SPUtils::CreateSkinImage2);
    // The types map the 32 target columns to source columns differently, so this loop asks just
    // that each pixel comes from the source client. That is enough to tell it from a border.
    for (int y = 5; y < 15; ++y)
      for (int x = 5; x < 37; ++x) {
        const TPoint p = Source(face, x, y);
        EXPECT_TRUE(p.x >= 5 && p.x < 15 && p.y >= 5 && p.y < 15) << "client pixel (" << x << ", " << y << ")";
      }
    // 32 columns from x = 5: three tiles of 10 and one cut to 2.
    ExpectArea(face, Rect(5, 0, 37, 5), [](int x, int y) { return TPoint{5 + (x - 5) % 10, y}; }, "top edge to W");
    ExpectArea(face, Rect(5, 15, 37, 20), [](int x, int y) { return TPoint{5 + (x - 5) % 10, y}; },
               "bottom edge to W");
  }
}

TEST(CreateSkinImage, ZeroStepPiecesAndDegenerateFramesDrawNothingAndDoNotCrash) {
  auto picture = CoordinateBitmap(20, 20);
  // Top edge of zero length, client of zero width, repeated and stretched by rows.
  for (bool clientStretch : {false, true}) {
    TBitmap face;
    // RT equals LT in the source, so the top edge has a step of 0, while its target span is 20
    // columns. Advancing by 0 would never reach the end, so such a piece has to be skipped. The
    // client has the same zero width and is tried both repeated and stretched.
    SPUtils::CreateSkinImage({.Source = {{5, 5}, {5, 5}, {5, 15}, {15, 15}, Rect(5, 5, 5, 15)},
                              .Target = {{5, 5}, {25, 5}, {5, 15}, {35, 15}, Rect(5, 5, 25, 15)},
                              .Stretch = {.Client = clientStretch, .ClientType = spstHorz}},
                             &face, picture.get(), Rect(0, 0, 20, 20), 40, 20);
    EXPECT_EQ(face.Width(), 40);
    EXPECT_EQ(Source(face, 0, 0).x, 0);  // the corners are still there
  }
  // RB.x = LT.x: the target is resized and left unpainted (white).
  TBitmap face;
  // Source and target are the same frame although 33 x 21 is requested, which shows that the
  // bitmap's size comes from the W and H arguments and not from the target frame.
  const TspNinePartFrame degenerate{{5, 5}, {5, 5}, {5, 15}, {5, 15}, Rect(5, 5, 15, 15)};
  SPUtils::CreateSkinImage({.Source = degenerate, .Target = degenerate}, &face, picture.get(), Rect(0, 0, 20, 20), 33,
                           21);
  EXPECT_EQ(face.Width(), 33);
  EXPECT_EQ(face.Height(), 21);
  // (3, 3) lies above and left of LT (5, 5), where a drawn corner would show. White proves that
  // not even the corners were painted.
  EXPECT_EQ(PixelOf(face, 3, 3), TColor(0xFFFFFF));
}

TEST(CreateSkinImage, AFrameGrowsByItsRightAndBottomPartsAndTheClientCanBeLeftOut) {
  // The coordinates are deliberately uneven, so a swap of two points or of x and y changes the
  // result.
  const TspNinePartFrame frame{{5, 6}, {15, 7}, {4, 16}, {14, 17}, Rect(3, 2, 18, 19)};
  // Width growth is added to the x of the right points and Client.right, height growth to the y of
  // the bottom points and Client.bottom. The negative height shrinks: LeftBottom.y goes from 16 to
  // 14 and Client.bottom from 19 to 17.
  const TspNinePartFrame grown = frame.Grown(10, -2);
  EXPECT_EQ(grown.LeftTop.x, 5);
  EXPECT_EQ(grown.LeftTop.y, 6);
  EXPECT_EQ(grown.RightTop.x, 25);
  EXPECT_EQ(grown.RightTop.y, 7);
  EXPECT_EQ(grown.LeftBottom.x, 4);
  EXPECT_EQ(grown.LeftBottom.y, 14);
  EXPECT_EQ(grown.RightBottom.x, 24);
  EXPECT_EQ(grown.RightBottom.y, 15);
  const TRect client = Rect(3, 2, 28, 17);
  EXPECT_TRUE(EqualRect(&grown.Client, &client));

  // Without the client piece the caller's client stays as the resize left it (white); the
  // popup-menu entry composes the same face.
  ClientDesign d;
  auto picture = CoordinateBitmap(20, 20);
  const TspNinePartFrame source{d.LT, d.RT, d.LB, d.RB, d.Cl};
  // Both entries have the same signature, so one loop holds them to the same face.
  for (auto routine : {SPUtils::CreateSkinImage, SPUtils::CreateSkinImageBS}) {
    TBitmap face;
    routine({.Source = source, .Target = source.Grown(10, 10), .DrawClient = false}, &face, picture.get(), d.R, 30, 30);
    // The target client covers 5 to 25 in both directions, so (15, 15) is well inside it and away
    // from the borders.
    EXPECT_EQ(PixelOf(face, 15, 15), TColor(0xFFFFFF));
    EXPECT_EQ(Source(face, 2, 2).x, 2);
    // The bottom-right corner moved from 15 to 25, so (27, 27) is its third column and row: source
    // 15 + 2 = 17.
    EXPECT_EQ(Source(face, 27, 27).x, 17);
    EXPECT_EQ(Source(face, 27, 27).y, 17);
  }
}

TEST(CreateStretchImage, KeepsTheBordersAndStretchesTheRest) {
  ClientDesign d;
  auto picture = CoordinateBitmap(20, 20);
  // CreateStretchImage takes no size arguments; the caller gives the bitmap its size first and the
  // borders are placed against that.
  TBitmap face(40, 30);
  SPUtils::CreateStretchImage(&face, picture.get(), d.R, d.Cl, true);
  ExpectArea(face, Rect(0, 0, 5, 5), [](int x, int y) { return TPoint{x, y}; }, "top-left corner");
  // The corner keeps its 5 x 5 size and moves by 20 and 10, so (35, 25) shows (15, 15).
  ExpectArea(face, Rect(35, 25, 40, 30), [](int x, int y) { return TPoint{x - 20, y - 10}; }, "bottom-right corner");
  // The 10 x 10 client fills 30 x 20: factor 3 across and 2 down.
  ExpectArea(face, Rect(5, 5, 35, 25), [](int x, int y) { return TPoint{5 + (x - 5) / 3, 5 + (y - 5) / 2}; },
             "client stretched 3 x 2");
}

TEST(ThreePieceImages, EndsStayAndTheMiddleFillsItsSpan) {
  auto picture = CoordinateBitmap(20, 20);
  const TRect R = Rect(0, 0, 20, 6);  // middle without ends 3 and 4: columns 3 .. 15
  {
    TBitmap b;
    // The height argument 99 does not count: the result is as high as R, 6 rows. The middle has 33
    // columns to fill, two copies of 13 and one cut to 7.
    SPUtils::CreateHSkinImage(3, 4, &b, picture.get(), R, 40, 99, false);
    EXPECT_EQ(b.Height(), 6);
    ExpectArea(b, Rect(0, 0, 3, 6), [](int x, int y) { return TPoint{x, y}; }, "left end");
    // The last copy, if not cut at 36, would cover this end.
    ExpectArea(b, Rect(36, 0, 40, 6), [](int x, int y) { return TPoint{x - 20, y}; }, "right end");
    ExpectArea(b, Rect(3, 0, 36, 6), [](int x, int y) { return TPoint{3 + (x - 3) % 13, y}; }, "middle");
  }
  {
    TBitmap b;
    // No right end here: the middle runs over 37 columns up to W, as 13, 13 and 11.
    SPUtils::CreateHSkinImage2(3, 4, &b, picture.get(), R, 40, 0, false);
    ExpectArea(b, Rect(3, 0, 40, 6), [](int x, int y) { return TPoint{3 + (x - 3) % 13, y}; }, "middle to W");
  }
  {
    // The ends only trim the source: the middle starts at x = 0 and is cut at W.
    TBitmap b;
    SPUtils::CreateHSkinImage3(3, 4, &b, picture.get(), R, 30, 0, false);
    // Copies start at 0, 13 and 26, the last 4 wide, so x = 26 shows column 3 again. Neither end
    // appears.
    ExpectArea(b, Rect(0, 0, 30, 6), [](int x, int y) { return TPoint{3 + x % 13, y}; }, "middle from 0");
  }
  {
    TBitmap b;
    // 33 - 3 - 4 leaves 26 columns for the 13 of the middle, an exact factor of 2.
    SPUtils::CreateHSkinImage(3, 4, &b, picture.get(), R, 33, 0, true);
    ExpectArea(b, Rect(3, 0, 29, 6), [](int x, int y) { return TPoint{3 + (x - 3) / 2, y}; }, "middle stretched x 2");
  }
  {
    TBitmap b;
    // The vertical twin: now the width argument 99 is ignored in favour of R's 6 columns, and the
    // middle fills rows 3 to 36.
    SPUtils::CreateVSkinImage(3, 4, &b, picture.get(), Rect(0, 0, 6, 20), 99, 40, false);
    EXPECT_EQ(b.Width(), 6);
    ExpectArea(b, Rect(0, 0, 6, 3), [](int x, int y) { return TPoint{x, y}; }, "top end");
    ExpectArea(b, Rect(0, 36, 6, 40), [](int x, int y) { return TPoint{x, y - 20}; }, "bottom end");
    ExpectArea(b, Rect(0, 3, 6, 36), [](int x, int y) { return TPoint{x, 3 + (y - 3) % 13}; }, "middle");
  }
}

TEST(CreateSkinBG, RepeatsFromTheOriginOrStretchesWithoutAClip) {
  ClientDesign d;
  auto picture = CoordinateBitmap(20, 20);
  {
    TBitmap b;
    // Without stretching, the target client gives just the extent, 25 x 10. The tiles start at (0,
    // 0) and not at its corner (2, 2).
    SPUtils::CreateSkinBG(d.Cl, Rect(2, 2, 27, 12), &b, picture.get(), d.R, 30, 14, false, spstFull);
    ExpectArea(b, Rect(0, 0, 25, 10), [](int x, int y) { return TPoint{5 + x % 10, 5 + y % 10}; }, "tiles from 0");
    // Past the 25 columns and 10 rows, yet inside the 30 x 14 bitmap: nothing may be painted
    // there.
    EXPECT_EQ(PixelOf(b, 26, 12), TColor(0xFFFFFF));
  }
  {
    // Copies at 2, 12 and 22: the last runs past the client up to the bitmap's edge.
    TBitmap b;
    // With stretching, the client's position does count: the copies start at (2, 2). The height
    // goes from 10 to 10, so rows map one to one.
    SPUtils::CreateSkinBG(d.Cl, Rect(2, 2, 27, 12), &b, picture.get(), d.R, 30, 14, true, spstHorz);
    ExpectArea(b, Rect(2, 2, 30, 12), [](int x, int y) { return TPoint{5 + (x - 2) % 10, 5 + (y - 2)}; },
               "copies without a clip");
  }
}

TEST(CreateSkinBorderImages, BuildsTheFourStrips) {
  ClientDesign d;
  auto picture = CoordinateBitmap(20, 20);
  TBitmap left, top, right, bottom;
  const int W = 40, H = 30;
  // The target frame is written out for 40 x 30: right points at 40 - 5 and bottom points at 30 -
  // 5.
  const TspNinePart part{.Source = {d.LT, d.RT, d.LB, d.RB, d.Cl},
                         .Target = {d.LT, {35, 5}, {5, 25}, {35, 25}, Rect(5, 5, 35, 25)}};
  SPUtils::CreateSkinBorderImages(part, &left, &top, &right, &bottom, picture.get(), d.R, W, H);
  ASSERT_EQ(top.Width(), 40);
  ASSERT_EQ(top.Height(), 5);
  ASSERT_EQ(bottom.Height(), 5);
  ASSERT_EQ(left.Width(), 5);
  // The side strips hold only the rows between the top and bottom strips, 25 - 5 = 20, so row 0 of
  // a side strip is row 5 of the whole frame.
  ASSERT_EQ(left.Height(), 20);
  ASSERT_EQ(right.Width(), 5);
  ASSERT_EQ(right.Height(), 20);
  ExpectArea(top, Rect(0, 0, 5, 5), [](int x, int y) { return TPoint{x, y}; }, "top strip's left corner");
  ExpectArea(top, Rect(35, 0, 40, 5), [](int x, int y) { return TPoint{x - 20, y}; }, "top strip's right corner");
  // The tiles are counted from the strip's x = 0 and not from the left corner's end: x = 5 shows
  // column 10, and column 5 first appears at x = 10. CreateSkinImage starts its top edge at LT.x,
  // so the two differ in phase.
  ExpectArea(top, Rect(5, 0, 35, 5), [](int x, int y) { return TPoint{5 + x % 10, y}; }, "top edge repeated from 0");
  ExpectArea(bottom, Rect(5, 0, 35, 5), [](int x, int y) { return TPoint{5 + x % 10, 15 + y}; }, "bottom edge");
  // No corner is part of this strip, so the source rows start at 5 in its first row and repeat
  // after 10.
  ExpectArea(left, Rect(0, 0, 5, 20), [](int x, int y) { return TPoint{x, 5 + y % 10}; }, "left strip");
  ExpectArea(right, Rect(0, 0, 5, 20), [](int x, int y) { return TPoint{15 + x, 5 + y % 10}; }, "right strip");
}

}  // namespace
