// The nine-part face geometry: resize modes, the sizes a face allows and rectangle mapping.
#include <gtest/gtest.h>

#include "skin/controls/NinePartGeometry.h"
#include "skintest/ControlTest.h"

namespace {

using SkinControls::TspNinePartGeometry;

// A 40 x 30 face with corners of 10 (nine-part unless points are cleared).
TspNinePartGeometry Face(TPoint lt, TPoint rt, TPoint lb, TPoint rb) {
  // The picture rectangle sits at (100, 50) in its bitmap, while the points and the client
  // rectangle count from the face's own top left. Using one as the other would show up as an
  // offset of 100 or 50.
  TspNinePartGeometry g;
  g.SkinPictureRect = Rect(100, 50, 140, 80);
  g.LeftTopPoint = lt;
  g.RightTopPoint = rt;
  g.LeftBottomPoint = lb;
  g.RightBottomPoint = rb;
  g.ClientPartRect = Rect(10, 10, 30, 20);
  // GetResizeMode works from the points and the picture rectangle, so it runs after both are set.
  // A test that changes either one later has to ask for the mode again.
  g.SkinResizeMode = g.GetResizeMode();
  return g;
}

// Mode 1 is nine-part, 2 stretches across only, 3 stretches down only and 0 is a fixed face. The
// third row keeps three non-zero points but still gives 2, because its right points have y 0.
TEST(NinePartGeometry, ResizeModeFollowsTheCornerPoints) {
  struct Case {
    TPoint lt, rt, lb, rb;
    int mode;
  } cases[] = {
      {{10, 10}, {30, 10}, {10, 20}, {30, 20}, 1},
      {{10, 0}, {30, 0}, {0, 0}, {0, 0}, 2},
      {{10, 10}, {30, 0}, {0, 20}, {30, 0}, 2},  // bottom-right with a zero coordinate is not nine-part
      {{0, 10}, {0, 0}, {0, 20}, {0, 0}, 3},
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Face(c.lt, c.rt, c.lb, c.rb).GetResizeMode(), c.mode);
  auto empty = Face({10, 10}, {30, 10}, {10, 20}, {30, 20});
  // Left equals right, so the face has no width although it is 35 high. That yields -1 even with
  // four valid corner points.
  empty.SkinPictureRect = Rect(5, 5, 5, 40);
  EXPECT_EQ(empty.GetResizeMode(), -1);
}

// CalcSize takes the wanted size by reference and writes back the size the face allows. A
// stretched client rectangle keeps its distance to the far edges: 40 - 30 leaves 10 on the right,
// so at width 100 it ends at 90, and 30 - 20 leaves 10 below, so at height 60 it ends at 50.
TEST(NinePartGeometry, CalcSizeKeepsWhatTheFaceCannotStretch) {
  struct Case {
    TPoint lt, rt, lb, rb;
    int w, h, wantW, wantH;
    TRect client;
  } cases[] = {
      {{10, 10}, {30, 10}, {10, 20}, {30, 20}, 100, 60, 100, 60, Rect(10, 10, 90, 50)},
      {{10, 0}, {30, 0}, {0, 0}, {0, 0}, 100, 60, 100, 30, Rect(10, 10, 90, 20)},
      {{0, 10}, {0, 0}, {0, 20}, {0, 0}, 100, 60, 40, 60, Rect(10, 10, 30, 50)},
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}, 100, 60, 40, 30, Rect(10, 10, 30, 20)},
  };
  for (const auto& c : cases) {
    auto g = Face(c.lt, c.rt, c.lb, c.rb);
    // Copies, because CalcSize overwrites its arguments and the table is const here.
    int w = c.w, h = c.h;
    g.CalcSize(true, w, h);
    EXPECT_EQ(w, c.wantW) << "mode " << g.SkinResizeMode;
    EXPECT_EQ(h, c.wantH) << "mode " << g.SkinResizeMode;
    EXPECT_EQ(g.NewClientPartRect, c.client) << "mode " << g.SkinResizeMode;
  }
  // The same fixed face gives 40 x 30 in the last row above. With false as the first argument the
  // wanted 100 x 60 comes back untouched.
  auto unskinned = Face({0, 0}, {0, 0}, {0, 0}, {0, 0});
  int w = 100, h = 60;
  unskinned.CalcSize(false, w, h);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 60);
}

// Mode 0 normally replaces the wanted size by the face's. No picture rectangle is set here, so
// there is no size to force and 70 x 20 must survive.
TEST(NinePartGeometry, AFixedFaceWithoutSkinRectForcesNoSize) {
  TspNinePartGeometry g;  // what a record of another class leaves
  g.SkinResizeMode = 0;
  int w = 70, h = 20;
  g.CalcSize(true, w, h);
  EXPECT_EQ(w, 70);
  EXPECT_EQ(h, 20);
}

TEST(NinePartGeometry, GetNewRectMapsFaceRectanglesOntoTheResizedFace) {
  // Face 40 x 30 shown at 100 x 60: dW 60, dH 30.
  auto nine = Face({10, 10}, {30, 10}, {10, 20}, {30, 20});
  auto horz = Face({10, 0}, {30, 0}, {0, 0}, {0, 0});
  auto vert = Face({0, 10}, {0, 0}, {0, 20}, {0, 0});
  struct Case {
    const TspNinePartGeometry* g;
    TRect in, out;
    const char* what;
  } cases[] = {
      {&nine, Rect(2, 2, 8, 8), Rect(2, 2, 8, 8), "top-left area stays"},
      {&nine, Rect(32, 2, 38, 8), Rect(92, 2, 98, 8), "top-right area moves right"},
      {&nine, Rect(2, 22, 8, 28), Rect(2, 52, 8, 58), "bottom-left area moves down"},
      {&nine, Rect(32, 22, 38, 28), Rect(92, 52, 98, 58), "bottom-right area moves both ways"},
      {&nine, Rect(2, 2, 38, 8), Rect(2, 2, 98, 8), "top edge from left to right corner grows"},
      {&nine, Rect(2, 2, 38, 28), Rect(2, 2, 98, 58), "the whole face grows"},
      {&nine, Rect(2, 2, 8, 28), Rect(2, 2, 8, 58), "left edge grows down"},
      {&nine, Rect(32, 2, 38, 28), Rect(92, 2, 98, 58), "right edge moves and grows"},
      {&nine, Rect(2, 22, 38, 28), Rect(2, 52, 98, 58), "bottom edge moves and grows"},
      {&nine, Rect(12, 12, 18, 18), Rect(12, 12, 18, 18), "client rectangle stays"},
      {&horz, Rect(5, 0, 35, 30), Rect(5, 0, 95, 30), "spanning the middle grows"},
      {&horz, Rect(30, 0, 38, 30), Rect(90, 0, 98, 30), "right piece moves"},
      {&horz, Rect(2, 0, 8, 30), Rect(2, 0, 8, 30), "left piece stays"},
      {&vert, Rect(0, 5, 40, 25), Rect(0, 5, 40, 55), "spanning the middle grows down"},
      {&vert, Rect(0, 20, 40, 28), Rect(0, 50, 40, 58), "bottom piece moves"},
  };
  // Edges right of or below the middle move by the growth: 32 becomes 32 + 60 = 92 and 22 becomes
  // 22 + 30 = 52. A rectangle with one edge on each side of the middle therefore grows.
  for (const auto& c : cases) EXPECT_EQ(c.g->GetNewRect(c.in, 100, 60), c.out) << c.what;
}

}  // namespace
