// The matrix functions, the affine and projective transformations and the rendering through them.
#include "bitmap32/Transfers.h"
#include "bitmap32/Transforms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace Bmp32 {
namespace {

// Rounds halves to even; false for a value that is not a number or leaves the 32-bit range, so
// that no coordinate is made up for it.
bool RoundInto(double value, int& result) {
  // The negated test also turns away a NaN, since a comparison with one is false. The limit lies
  // just under 2^31 - 1 = 2147483647, so the rounded value fits an int and the cast is defined.
  if (!(std::fabs(value) < 2147483000.0)) return false;
  result = int(std::nearbyint(value));
  return true;
}

int RoundClamped(double value) {
  // A NaN has to be caught first: clamp would pass it through, and casting it to int is undefined.
  // Halves go to the even neighbour in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4.
  if (!(value == value)) return 0;
  return int(std::nearbyint(std::clamp(value, -2147483000.0, 2147483000.0)));
}

}  // namespace

// ---- matrices ----

TFloatMatrix Mult(const TFloatMatrix& m1, const TFloatMatrix& m2) {
  // Elements are stored as [column][row], with a point mapped as x' = m[0][0] * x + m[1][0] * y +
  // m[2][0]. The product therefore applies m2 to a point first and m1 second, and swapping the
  // arguments changes the result.
  TFloatMatrix r{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      float sum = 0;
      for (int k = 0; k < 3; ++k) sum += m2[i][k] * m1[k][j];
      r[i][j] = sum;
    }
  }
  return r;
}

float Determinant(const TFloatMatrix& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

void Adjoint(TFloatMatrix& m) {
  // The copy is needed because every entry is computed from old values that earlier assignments
  // have already overwritten. The result is the transposed matrix of cofactors, so the input times
  // it is the determinant times the identity.
  const TFloatMatrix t = m;
  m[0][0] = t[1][1] * t[2][2] - t[1][2] * t[2][1];
  m[0][1] = t[0][2] * t[2][1] - t[0][1] * t[2][2];
  m[0][2] = t[0][1] * t[1][2] - t[0][2] * t[1][1];
  m[1][0] = t[1][2] * t[2][0] - t[1][0] * t[2][2];
  m[1][1] = t[0][0] * t[2][2] - t[0][2] * t[2][0];
  m[1][2] = t[0][2] * t[1][0] - t[0][0] * t[1][2];
  m[2][0] = t[1][0] * t[2][1] - t[1][1] * t[2][0];
  m[2][1] = t[0][1] * t[2][0] - t[0][0] * t[2][1];
  m[2][2] = t[0][0] * t[1][1] - t[0][1] * t[1][0];
}

void Scale(TFloatMatrix& m, float factor) {
  for (auto& row : m) {
    for (float& element : row) element *= factor;
  }
}

// The inverse is the adjoint divided by the determinant, which has to be taken before Adjoint
// overwrites the elements. A singular matrix is not reported to the caller: it becomes the
// identity. The limit is absolute, so a scaling by 0.003 on both axes, with determinant 0.000009,
// counts as singular too.
void Invert(TFloatMatrix& m) {
  const float det = Determinant(m);
  // Written so that a determinant that is not a number (an infinite corner, a source rectangle
  // without width) counts as singular too.
  if (!(std::fabs(det) >= 1e-5f)) {
    m = IdentityMatrix;
    return;
  }
  Adjoint(m);
  Scale(m, 1 / det);
}

// ---- affine ----

void TAffineTransformation::Clear() {
  matrix_ = IdentityMatrix;
  transformValid_ = false;
}

void TAffineTransformation::Rotate(float cx, float cy, float alphaDegrees) {
  // The rotation matrix turns about the origin, so the centre is moved there first and moved back
  // afterwards. With y pointing down a positive angle turns counter-clockwise: 90 degrees takes
  // (1, 0) to (0, -1).
  const bool moved = cx != 0 || cy != 0;
  if (moved) Translate(-cx, -cy);
  const double a = double(alphaDegrees) * std::numbers::pi / 180.0;
  TFloatMatrix r = IdentityMatrix;
  r[0][0] = float(std::cos(a));
  r[1][0] = float(std::sin(a));
  r[0][1] = float(-std::sin(a));
  r[1][1] = float(std::cos(a));
  Append(r);
  if (moved) Translate(cx, cy);
}

void TAffineTransformation::Scale(float sx, float sy) {
  // Scaling is about the origin and also acts on the steps appended before it: Translate(10, 0)
  // followed by Scale(2, 2) puts the origin at x = 20, while the reverse order puts it at 10.
  TFloatMatrix s = IdentityMatrix;
  s[0][0] = sx;
  s[1][1] = sy;
  Append(s);
}

void TAffineTransformation::Skew(float fx, float fy) {
  TFloatMatrix k = IdentityMatrix;
  // This gives x' = x + fx * y and y' = y + fy * x, so the factors are slopes and not angles.
  k[1][0] = fx;
  k[0][1] = fy;
  Append(k);
}

void TAffineTransformation::Translate(float dx, float dy) {
  TFloatMatrix t = IdentityMatrix;
  t[2][0] = dx;
  t[2][1] = dy;
  Append(t);
}

void TAffineTransformation::Append(const TFloatMatrix& step) {
  // The new step is the first argument of Mult so that it acts after everything gathered so far.
  // The fixed-point coefficients no longer match the matrix then, and clearing the flag makes the
  // renderer prepare them again.
  matrix_ = Mult(step, matrix_);
  transformValid_ = false;
}

void TAffineTransformation::PrepareTransform() {
  // Rendering walks the destination and asks where each pixel comes from, so the coefficients come
  // from the inverse, while matrix_ itself stays the forward mapping that GetTransformedBounds
  // needs. They are held with 12 fraction bits: an enlargement by 2 has the inverse 0.5, stored as
  // 2048.
  TFloatMatrix inv = matrix_;
  Invert(inv);
  const auto fixed12 = [](float v) { return RoundClamped(double(v) * 4096.0); };
  a_ = fixed12(inv[0][0]);
  b_ = fixed12(inv[1][0]);
  c_ = fixed12(inv[2][0]);
  d_ = fixed12(inv[0][1]);
  e_ = fixed12(inv[1][1]);
  f_ = fixed12(inv[2][1]);
  transformValid_ = true;
}

// The sums are taken in 64 bits: large coefficients times large coordinates pass 32 bits.
bool TAffineTransformation::Transform(int dstX, int dstY, int& srcX, int& srcY) const {
  const std::int64_t x = dstX, y = dstY;
  // Adding 2047, one less than half of 4096, rounds to the nearest pixel with halves going down.
  // For x = 3 and a_ = 2048 the sum is 6144 + 2047 = 8191, and the shift gives 1 for the exact
  // position 1.5. The coefficients must have been prepared beforehand.
  srcX = int(std::clamp<std::int64_t>((x * a_ + y * b_ + c_ + 2047) >> 12, INT32_MIN, INT32_MAX));
  srcY = int(std::clamp<std::int64_t>((x * d_ + y * e_ + f_ + 2047) >> 12, INT32_MIN, INT32_MAX));
  return true;
}

bool TAffineTransformation::Transform256(int dstX, int dstY, int& srcX, int& srcY) const {
  const std::int64_t x = dstX, y = dstY;
  // Dropping only 4 of the 12 fraction bits leaves a position in 1/256 pixel, as the bilinear
  // sampling expects. For x = 3 and a_ = 2048 this is (6144 + 7) >> 4 = 384, which is 1.5 * 256.
  srcX = int(std::clamp<std::int64_t>((x * a_ + y * b_ + c_ + 7) >> 4, INT32_MIN, INT32_MAX));
  srcY = int(std::clamp<std::int64_t>((x * d_ + y * e_ + f_ + 7) >> 4, INT32_MIN, INT32_MAX));
  return true;
}

TRect TAffineTransformation::GetTransformedBounds() const {
  const TFloatRect& s = srcRect_;
  const float xs[] = {s.Left, s.Right, s.Left, s.Right};
  const float ys[] = {s.Top, s.Top, s.Bottom, s.Bottom};
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    const float x = matrix_[0][0] * xs[i] + matrix_[1][0] * ys[i] + matrix_[2][0];
    const float y = matrix_[0][1] * xs[i] + matrix_[1][1] * ys[i] + matrix_[2][1];
    // The first corner sets all four limits. Starting from the zeros above would stretch the
    // bounds to the origin even when the picture lies far from it.
    minX = i == 0 ? x : std::min(minX, x);
    maxX = i == 0 ? x : std::max(maxX, x);
    minY = i == 0 ? y : std::min(minY, y);
    maxY = i == 0 ? y : std::max(maxY, y);
  }
  // The half pixel widens the box outwards before rounding, so partly covered edge pixels are
  // kept: corners from 10.2 to 20.2 give 10 and 21.
  return TRect{RoundClamped(minX - 0.5), RoundClamped(minY - 0.5), RoundClamped(maxX + 0.5), RoundClamped(maxY + 0.5)};
}

// ---- projective ----

void TProjectiveTransformation::PrepareTransform() {
  const auto& x = x_;
  const auto& y = y_;
  TFloatMatrix m{};
  // Both sums are zero exactly when the corners form a parallelogram, as (0,0), (4,0), (6,2),
  // (2,2) do. The mapping from the unit square is then affine and needs no perspective terms.
  const float px = x[0] - x[1] + x[2] - x[3];
  const float py = y[0] - y[1] + y[2] - y[3];
  if (px == 0 && py == 0) {
    m[0][0] = x[1] - x[0];
    m[1][0] = x[2] - x[1];
    m[2][0] = x[0];
    m[0][1] = y[1] - y[0];
    m[1][1] = y[2] - y[1];
    m[2][1] = y[0];
    m[0][2] = 0;
    m[1][2] = 0;
    m[2][2] = 1;
  } else {
    const float dx1 = x[1] - x[2], dx2 = x[3] - x[2], dy1 = y[1] - y[2], dy2 = y[3] - y[2];
    const float det = dx1 * dy2 - dx2 * dy1;
    if (det != 0) {  // a degenerate quadrilateral keeps the zero matrix, which inverts to the identity
      // g and h are the perspective terms, chosen so that the unit square's corners land on the
      // four given ones. At (1, 0), for instance, x is (x[1] - x[0] + g * x[1] + x[0]) / (1 + g) =
      // x[1].
      const float g = (px * dy2 - py * dx2) / det;
      const float h = (py * dx1 - px * dy1) / det;
      m[0][0] = x[1] - x[0] + g * x[1];
      m[1][0] = x[3] - x[0] + h * x[3];
      m[2][0] = x[0];
      m[0][1] = y[1] - y[0] + g * y[1];
      m[1][1] = y[3] - y[0] + h * y[3];
      m[2][1] = y[0];
      m[0][2] = g;
      m[1][2] = h;
      m[2][2] = 1;
    }
  }
  TFloatMatrix s = IdentityMatrix;
  // The quadrilateral matrix starts from the unit square, so the source rectangle is brought there
  // first. Mult applies its second argument first, hence a point is shifted by t, scaled by s and
  // then projected: with a source from 10 to 20, x = 15 becomes 5 and then 0.5.
  s[0][0] = 1 / (srcRect_.Right - srcRect_.Left);
  s[1][1] = 1 / (srcRect_.Bottom - srcRect_.Top);
  m = Mult(m, s);
  TFloatMatrix t = IdentityMatrix;
  t[2][0] = -srcRect_.Left;
  t[2][1] = -srcRect_.Top;
  m = Mult(m, t);
  // Unlike in the affine class, matrix_ holds the mapping from destination to source here, and Map
  // uses it directly.
  Invert(m);
  matrix_ = m;
  transformValid_ = true;
}

bool TProjectiveTransformation::Map(int dstX, int dstY, double factor, int& srcX, int& srcY) const {
  const auto& m = matrix_;
  const float x = float(dstX), y = float(dstY);
  const float z = m[0][2] * x + m[1][2] * y + m[2][2];
  // A zero divisor means that the destination point has no finite source position, so it is
  // refused.
  if (z == 0) return false;
  float sx = x * m[0][0] + y * m[1][0] + m[2][0];
  float sy = x * m[0][1] + y * m[1][1] + m[2][1];
  if (z != 1) {
    const float inverse = 1 / z;
    sx *= inverse;
    sy *= inverse;
  }
  int rx = 0, ry = 0;
  // Both coordinates must round before either output is written, so a refused point leaves srcX
  // and srcY as they were.
  if (!RoundInto(double(sx) * factor, rx) || !RoundInto(double(sy) * factor, ry)) return false;
  srcX = rx;
  srcY = ry;
  return true;
}

bool TProjectiveTransformation::Transform(int dstX, int dstY, int& srcX, int& srcY) const {
  EMMS();
  return Map(dstX, dstY, 1.0, srcX, srcY);
}

bool TProjectiveTransformation::Transform256(int dstX, int dstY, int& srcX, int& srcY) const {
  EMMS();
  return Map(dstX, dstY, 256.0, srcX, srcY);
}

TRect TProjectiveTransformation::GetTransformedBounds() const {
  // The corners are read directly, not through matrix_, so the bounds do not depend on
  // PrepareTransform having run.
  const auto [minX, maxX] = std::minmax_element(x_.begin(), x_.end());
  const auto [minY, maxY] = std::minmax_element(y_.begin(), y_.end());
  return TRect{RoundClamped(*minX - 0.5), RoundClamped(*minY - 0.5), RoundClamped(*maxX + 0.5),
               RoundClamped(*maxY + 0.5)};
}

// ---- rendering ----

void Transform(TBitmap32* dst, TBitmap32* src, TTransformation* transformation) {
  // The mapping is brought up to date before any pixel is asked for, since Transform and
  // Transform256 use whatever was prepared last.
  if (!transformation->TransformValid()) transformation->PrepareTransform();
  TDrawMode combineOp = src->DrawMode();
  const TPixelCombineEvent& combiner = src->OnPixelCombine;
  // Without a handler the custom mode has nothing to call, so the pixels are drawn as opaque.
  if (combineOp == dmCustom && !combiner) combineOp = dmOpaque;
  const TColor32 masterAlpha = src->MasterAlpha();

  TRect si{};
  if (src->Empty() ||
      !IntersectRect(si, MakeRect(transformation->SrcRect(), rrClosest), TRect{0, 0, src->Width() - 1, src->Height() - 1})) {
    return;  // no source pixel to take
  }
  // A source mapped to no area draws nothing; otherwise the rows and columns drawn hold their
  // right and bottom ones, so a destination one pixel wide gets its column.
  const TRect bounds = transformation->GetTransformedBounds();
  TRect dr{};
  if (IsRectEmpty(bounds) || dst->Empty() ||
      !IntersectRect(dr, bounds, TRect{0, 0, dst->Width() - 1, dst->Height() - 1})) {
    return;
  }

  const auto combine = [&](TColor32 color, TColor32& pixel) {
    CombinePixel(color, pixel, combineOp, masterAlpha, combiner);
  };
  // The bilinear sample at a 24.8 position; false where the source does not reach. SI's last
  // column and row are pixels of the source, blended towards what lies beyond them as the
  // first ones are towards what lies before them.
  const auto sample = [&](int sx, int sy, TColor32& color) {
    // The shift rounds down for negative positions too, so the fraction is never negative: sx =
    // -128 gives x = -1 and fraction 128, halfway between columns -1 and 0.
    const int x = sx >> 8;
    const int y = sy >> 8;
    // This is the weight of the left pixel: 255 on a whole position and 0 at a fraction of 255. At
    // sx = 640 the column is 2, the fraction 128 and the weight 127.
    const TColor32 wx = 255 - TColor32(sx & 0xFF);
    const TColor32 wy = 255 - TColor32(sy & 0xFF);
    TColor32 c00, c10, c01, c11;
    if (si.left < x && x < si.right - 1 && si.top < y && y < si.bottom - 1) {
      // Well inside the area all four neighbours exist, so they are read through one pointer
      // without a check for each. The row below starts Width() pixels further on.
      const TColor32* p = src->GetPixelPtr(x, y);
      c00 = p[0];
      c10 = p[1];
      c01 = p[src->Width()];
      c11 = p[src->Width() + 1];
    } else if (x < si.left - 1 || y < si.top - 1 || x > si.right || y > si.bottom) {
      // The column just before the area still passes, because its right neighbour is the first
      // source column; the same holds for the row above.
      return false;
    } else {
      c00 = src->GetPixelS(x, y);
      c10 = src->GetPixelS(x + 1, y);
      c01 = src->GetPixelS(x, y + 1);
      c11 = src->GetPixelS(x + 1, y + 1);
    }
    // A whole position takes its pixel as it is: the blend's rounding would otherwise pull it
    // towards a neighbour that has no weight (beyond the last column, the outer colour).
    const TColor32 upper = wx == 255 ? c00 : CombineReg(c00, c10, wx);
    const TColor32 lower = wx == 255 ? c01 : CombineReg(c01, c11, wx);
    color = wy == 255 ? upper : CombineReg(upper, lower, wy);
    return true;
  };

  const bool nearest = src->StretchFilter() == sfNearest;
  for (int y = dr.top; y <= dr.bottom; ++y) {
    TColor32* row = dst->GetScanLine(y);
    for (int x = dr.left; x <= dr.right; ++x) {
      int sx = 0, sy = 0;
      if (nearest) {
        // A position outside the source area leaves the destination pixel untouched; it is not
        // filled with a border colour.
        if (transformation->Transform(x, y, sx, sy) && si.left <= sx && sx <= si.right && si.top <= sy &&
            sy <= si.bottom) {
          combine(src->GetPixel(sx, sy), row[x]);
        }
      } else {
        TColor32 color = 0;
        if (transformation->Transform256(x, y, sx, sy) && sample(sx, sy, color)) combine(color, row[x]);
      }
    }
  }
  EMMS();
  dst->Changed();
}

void SetBorderTransparent(TBitmap32* bitmap, TRect rect) {
  int left = rect.left, right = rect.right, top = rect.top, bottom = rect.bottom;
  if (!TestClip(left, right, bitmap->Width()) || !TestClip(top, bottom, bitmap->Height())) return;
  // Only the alpha byte is cleared and the colour stays: 0xFF336699 becomes 0x00336699.
  const auto clear = [bitmap](int x, int y) {
    TColor32* p = bitmap->GetPixelPtr(x, y);
    *p &= 0x00FFFFFFu;
  };
  for (int x = left; x <= right; ++x) {
    clear(x, top);
    clear(x, bottom);
  }
  // The corners were done with the top and bottom rows, so the sides start one row in. For a
  // rectangle one row high this loop does not run, and masking the same row twice above changes
  // nothing further.
  for (int y = top + 1; y <= bottom - 1; ++y) {
    clear(left, y);
    clear(right, y);
  }
  bitmap->Changed();
}

}  // namespace Bmp32
