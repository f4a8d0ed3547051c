// Geometric transformations of one 32-bit bitmap into another: 3 x 3 matrices, the affine
// transformation built from rotations, scalings, skews and translations, the projective
// (four-corner) one, the rendering that maps each destination pixel back to the source, and the
// clearing of a rectangle's border alpha.
#pragma once

#include <array>

#include "bitmap32/Bitmap32.h"
#include "bitmap32/Forward.h"

namespace Bmp32 {

// M[i][j]; a point (x, y) maps to x' = M[0][0]x + M[1][0]y + M[2][0],
// y' = M[0][1]x + M[1][1]y + M[2][1], weight w' = M[0][2]x + M[1][2]y + M[2][2].
using TFloatMatrix = std::array<std::array<float, 3>, 3>;

inline constexpr TFloatMatrix IdentityMatrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// The mapping that applies m2 first, then m1.
TFloatMatrix Mult(const TFloatMatrix& m1, const TFloatMatrix& m2);
float Determinant(const TFloatMatrix& m);
// m becomes its adjugate.
void Adjoint(TFloatMatrix& m);
void Scale(TFloatMatrix& m, float factor);
// A singular matrix (|determinant| below 1e-5, or not a number) becomes the identity.
void Invert(TFloatMatrix& m);

// Maps destination pixels back to the source; prepared lazily after every change.
class TTransformation : public TObject {
 public:
  TFloatRect SrcRect() const { return srcRect_; }
  void SetSrcRect(const TFloatRect& value) {
    srcRect_ = value;
    transformValid_ = false;
  }
  bool TransformValid() const { return transformValid_; }

  // The source pixel, and the source position in 24.8, of a destination pixel; false when the
  // pixel has no source (the outputs are then left as they were).
  virtual bool Transform(int dstX, int dstY, int& srcX, int& srcY) const = 0;
  virtual bool Transform256(int dstX, int dstY, int& srcX, int& srcY) const = 0;
  virtual void PrepareTransform() = 0;
  // The destination rectangle the source rectangle covers.
  virtual TRect GetTransformedBounds() const = 0;

 protected:
  TFloatRect srcRect_;
  bool transformValid_ = false;
};

class TAffineTransformation : public TTransformation {
 public:
  TAffineTransformation() { Clear(); }
  void Clear();
  // Each step is applied after those already in the matrix.
  void Rotate(float cx, float cy, float alphaDegrees);
  void Scale(float sx, float sy);
  void Skew(float fx, float fy);
  void Translate(float dx, float dy);
  const TFloatMatrix& Matrix() const { return matrix_; }

  bool Transform(int dstX, int dstY, int& srcX, int& srcY) const override;
  bool Transform256(int dstX, int dstY, int& srcX, int& srcY) const override;
  void PrepareTransform() override;
  TRect GetTransformedBounds() const override;

 private:
  // The step is applied after the mapping so far.
  void Append(const TFloatMatrix& step);
  // The inverse mapping in 20.12 fixed point.
  int a_ = 0, b_ = 0, c_ = 0, d_ = 0, e_ = 0, f_ = 0;
  TFloatMatrix matrix_ = IdentityMatrix;
};

// Maps the source rectangle's corners (top-left, top-right, bottom-right, bottom-left) onto the
// points (X0, Y0) .. (X3, Y3).
class TProjectiveTransformation : public TTransformation {
 public:
  float X0() const { return x_[0]; }
  float X1() const { return x_[1]; }
  float X2() const { return x_[2]; }
  float X3() const { return x_[3]; }
  float Y0() const { return y_[0]; }
  float Y1() const { return y_[1]; }
  float Y2() const { return y_[2]; }
  float Y3() const { return y_[3]; }
  void SetX0(float value) { SetCorner(x_[0], value); }
  void SetX1(float value) { SetCorner(x_[1], value); }
  void SetX2(float value) { SetCorner(x_[2], value); }
  void SetX3(float value) { SetCorner(x_[3], value); }
  void SetY0(float value) { SetCorner(y_[0], value); }
  void SetY1(float value) { SetCorner(y_[1], value); }
  void SetY2(float value) { SetCorner(y_[2], value); }
  void SetY3(float value) { SetCorner(y_[3], value); }
  // After PrepareTransform, the destination-to-source mapping.
  const TFloatMatrix& Matrix() const { return matrix_; }

  // False where the projective weight is 0 or the source position is out of every range.
  bool Transform(int dstX, int dstY, int& srcX, int& srcY) const override;
  bool Transform256(int dstX, int dstY, int& srcX, int& srcY) const override;
  void PrepareTransform() override;
  TRect GetTransformedBounds() const override;

 private:
  void SetCorner(float& corner, float value) {
    corner = value;
    transformValid_ = false;
  }
  bool Map(int dstX, int dstY, double factor, int& srcX, int& srcY) const;

  std::array<float, 4> x_{};
  std::array<float, 4> y_{};
  TFloatMatrix matrix_ = IdentityMatrix;
};

// Draws src into dst through the transformation, with src's stretch filter (nearest, otherwise
// bilinear), draw mode, master alpha and combiner; destination pixels whose source lies outside
// are left alone. Prepares the transformation first when needed.
void Transform(TBitmap32* dst, TBitmap32* src, TTransformation* transformation);

// Clears the alpha of the border pixels of rect (right and bottom inclusive, clipped).
void SetBorderTransparent(TBitmap32* bitmap, TRect rect);

}  // namespace Bmp32
