// Transformations: the matrix functions, affine and projective mappings of destination pixels back
// to the source, drawing through them, and clearing a rectangle's border alpha.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Bitmap32TestSupport.h"
#include "bitmap32/Transforms.h"

namespace bmp32test {
namespace {

using namespace Bmp32;

// A picture of distinct opaque colours.
void Picture(TBitmap32& bitmap, int width, int height) {
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, Color32(std::uint8_t(x * 20), std::uint8_t(y * 20), 99));
  }
}

std::vector<int> Sides(const TRect& r) { return {int(r.left), int(r.top), int(r.right), int(r.bottom)}; }

void Project(TProjectiveTransformation& t, std::vector<float> corners) {
  t.SetX0(corners[0]), t.SetY0(corners[1]), t.SetX1(corners[2]), t.SetY1(corners[3]);
  t.SetX2(corners[4]), t.SetY2(corners[5]), t.SetX3(corners[6]), t.SetY3(corners[7]);
}

TEST(TransformsTest, MatrixFunctions) {
  const TFloatMatrix m{{{2, 0, 0}, {1, 3, 0}, {5, 7, 1}}};
  EXPECT_FLOAT_EQ(Determinant(m), 6);
  TFloatMatrix inverse = m;
  Invert(inverse);
  const TFloatMatrix product = Mult(m, inverse);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(product[i][j], IdentityMatrix[i][j], 1e-5) << i << "," << j;
  }
  TFloatMatrix singular{{{1, 2, 0}, {2, 4, 0}, {0, 0, 1}}};
  Invert(singular);
  EXPECT_EQ(singular, IdentityMatrix);
  TFloatMatrix broken{{{1, 0, 0}, {0, std::numeric_limits<float>::infinity(), 0}, {0, 0, 1}}};
  Invert(broken);
  EXPECT_EQ(broken, IdentityMatrix) << "a determinant that is not a number counts as singular";
}

TEST(TransformsTest, AffineMappingsBackToTheSource) {
  struct Case {
    const char* what;
    std::function<void(TAffineTransformation&)> build;
    int dstX, dstY;
    int srcX, srcY;
    int src256X;
  } cases[] = {
      {"fresh", [](TAffineTransformation&) {}, 7, 3, 7, 3, 7 * 256},
      {"rotated 90 about the origin", [](TAffineTransformation& t) { t.Rotate(0, 0, 90); }, 4, 9, -9, 4, -9 * 256},
      {"rotated 90, negative side", [](TAffineTransformation& t) { t.Rotate(0, 0, 90); }, -2, 5, -5, -2, -5 * 256},
      {"translated by 2.5", [](TAffineTransformation& t) { t.Translate(2.5f, 0); }, 3, 0, 0, 0, 128},
      {"scaled by 2", [](TAffineTransformation& t) { t.Scale(2, 2); }, 8, 6, 4, 3, 4 * 256},
      {"scale 0 is singular", [](TAffineTransformation& t) { t.Scale(0, 0); }, 5, 6, 5, 6, 5 * 256},
  };
  for (const Case& c : cases) {
    TAffineTransformation t;
    t.SetSrcRect(FloatRect(0, 0, 10, 10));
    c.build(t);
    t.PrepareTransform();
    int sx = 99, sy = 99;
    EXPECT_TRUE(t.Transform(c.dstX, c.dstY, sx, sy));
    EXPECT_EQ(sx, c.srcX) << c.what;
    EXPECT_EQ(sy, c.srcY) << c.what;
    EXPECT_TRUE(t.Transform256(c.dstX, c.dstY, sx, sy));
    EXPECT_EQ(sx, c.src256X) << c.what;
  }
  TAffineTransformation fresh;
  fresh.SetSrcRect(FloatRect(0, 0, 10, 10));
  EXPECT_EQ(Sides(fresh.GetTransformedBounds()), (std::vector<int>{0, 0, 10, 10})) << "-0.5 and 10.5 round to even";
  EXPECT_FALSE(fresh.TransformValid());
  fresh.Rotate(5, 5, 90);
  EXPECT_EQ(Sides(fresh.GetTransformedBounds()), (std::vector<int>{0, 0, 10, 10}));
}

TEST(TransformsTest, DrawingThroughTransformations) {
  TBitmap32 src, dst;
  Picture(src, 6, 5);

  // Onto its own rectangle, either transformation copies the picture.
  TAffineTransformation affine;
  affine.SetSrcRect(FloatRect(0, 0, 6, 5));
  dst.SetSize(6, 5);
  dst.Clear(0);
  Transform(&dst, &src, &affine);
  EXPECT_EQ(Pixels(dst), Pixels(src)) << "affine";
  // Sampled bilinearly at whole positions every pixel comes back as it is, the last column and
  // row included.
  src.SetStretchFilter(sfLinear);
  dst.Clear(0);
  Transform(&dst, &src, &affine);
  EXPECT_EQ(Pixels(dst), Pixels(src)) << "bilinear";
  src.SetStretchFilter(sfNearest);
  TProjectiveTransformation projective;
  projective.SetSrcRect(FloatRect(0, 0, 6, 5));
  Project(projective, {0, 0, 6, 0, 6, 5, 0, 5});
  dst.Clear(0);
  Transform(&dst, &src, &projective);
  EXPECT_EQ(Pixels(dst), Pixels(src)) << "projective onto the source rectangle";

  // A degenerate quadrilateral inverts to the identity: a copy without moving.
  Project(projective, {1, 1, 1, 1, 1, 1, 5, 4});
  dst.Clear(0);
  Transform(&dst, &src, &projective);
  EXPECT_EQ(dst.GetPixel(2, 2), src.GetPixel(2, 2));

  // A scale of 0 is singular, and so copies without moving too; its bounds are a single point.
  TAffineTransformation flat;
  flat.SetSrcRect(FloatRect(0, 0, 6, 5));
  flat.Scale(0, 0);
  EventCounter events(dst);
  dst.Clear(0);
  events.changes = 0;
  Transform(&dst, &src, &flat);
  EXPECT_EQ(events.changes, 0) << "empty bounds draw nothing and signal nothing";

  // A quadrilateral that folds over gives pixels whose projective weight is 0 or turns sign;
  // they are skipped, and nothing is read from coordinates that were never set.
  Project(projective, {0, 0, 6, 5, 6, 0, 0, 5});
  src.SetStretchFilter(sfLinear);
  dst.SetSize(12, 12);
  dst.Clear(0);
  Transform(&dst, &src, &projective);
  Project(projective, {0, 0, 1e30f, 0, -1e30f, 5, 0, 5});
  Transform(&dst, &src, &projective);

  // Blend mode with master alpha 0 leaves the destination alone.
  src.SetStretchFilter(sfNearest);
  src.SetDrawMode(dmBlend);
  src.SetMasterAlpha(0);
  TAffineTransformation identity;
  identity.SetSrcRect(FloatRect(0, 0, 6, 5));
  dst.SetSize(6, 5);
  dst.Clear(0xFF123456u);
  Transform(&dst, &src, &identity);
  EXPECT_EQ(Map(dst, 0xFF123456u), "######\n######\n######\n######\n######\n");
}

TEST(TransformsTest, RotatedPictureLandsWhereTheMatrixSays) {
  TBitmap32 src, dst;
  Picture(src, 4, 2);
  TAffineTransformation t;
  t.SetSrcRect(FloatRect(0, 0, 4, 2));
  t.Rotate(0, 0, -90);  // x' = -y, y' = x: the picture turns a quarter clockwise
  t.Translate(1, 0);
  EXPECT_EQ(Sides(t.GetTransformedBounds()), (std::vector<int>{-2, 0, 2, 4}));
  dst.SetSize(2, 4);
  dst.Clear(0);
  Transform(&dst, &src, &t);
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(dst.GetPixel(1, y), src.GetPixel(y, 0)) << y;
    EXPECT_EQ(dst.GetPixel(0, y), src.GetPixel(y, 1)) << y;
  }
}

// A quarter turn of one row into a one-pixel-wide destination: its bounds are one column wide,
// and that column is drawn, by either filter.
TEST(TransformsTest, AOnePixelWideDestinationGetsItsColumn) {
  for (TStretchFilter filter : {sfNearest, sfLinear}) {
    TBitmap32 src, dst;
    Picture(src, 4, 1);
    src.SetStretchFilter(filter);
    TAffineTransformation t;
    t.SetSrcRect(FloatRect(0, 0, 4, 1));
    t.Rotate(0, 0, -90);
    dst.SetSize(1, 4);
    dst.Clear(0);
    Transform(&dst, &src, &t);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(dst.GetPixel(0, y), src.GetPixel(y, 0)) << "filter " << int(filter) << ", row " << y;
  }
}

TEST(TransformsTest, SetBorderTransparentClearsTheClippedBorder) {
  TBitmap32 bitmap;
  bitmap.SetSize(4, 4);
  bitmap.Clear(0xFF808080u);
  SetBorderTransparent(&bitmap, TRect{2, 2, 5, 5});
  EXPECT_EQ(Map(bitmap, 0x00808080u), "....\n....\n..##\n..##\n");
  bitmap.Clear(0xFF808080u);
  SetBorderTransparent(&bitmap, TRect{3, 3, 0, 0});  // sides in either order
  EXPECT_EQ(Map(bitmap, 0x00808080u), "####\n#..#\n#..#\n####\n");
  bitmap.Clear(0xFF808080u);
  EventCounter events(bitmap);
  SetBorderTransparent(&bitmap, TRect{5, 0, 9, 3});
  EXPECT_EQ(events.changes, 0);
  EXPECT_EQ(Map(bitmap, 0xFF808080u), "####\n####\n####\n####\n");
}

}  // namespace
}  // namespace bmp32test
