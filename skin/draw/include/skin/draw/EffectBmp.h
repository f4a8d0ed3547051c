// TspEffectBmp: a 24-bit top-down device-independent bitmap that is filled from a bitmap, changed
// in place by colour effects, blends and transition steps, and drawn straight to a device context.
// Every read and write stays inside the pictures involved, whatever the arguments.
#pragma once

#include <cstdint>

#include "skin/data/SkinTypes.h"
#include "vcl/Colors.h"
#include "vcl/Object.h"
#include "vcl/Types.h"
#include "win32/Gdi.h"

class TspEffectBmp : public TObject {
 public:
  TspEffectBmp(int AWidth, int AHeight);
  // The bitmap's pixels converted to 24 bits.
  explicit TspEffectBmp(HBITMAP AHandle);
  TspEffectBmp(const TspEffectBmp& Source);
  TspEffectBmp& operator=(const TspEffectBmp&) = delete;
  ~TspEffectBmp() override;

  int Width() const { return Width_; }
  int Height() const { return Height_; }
  HBITMAP Handle() const { return Handle_; }
  // Bytes per row: 3W rounded up to a multiple of 4.
  int RowSize() const { return 3 * Width_ + Width_ % 4; }

  // Blue in the low byte, then green, then red; 0 outside the picture.
  int GetPixel(int X, int Y) const;
  // Writes the low three bytes; nothing outside the picture.
  void SetPixel(int X, int Y, int Value);
  std::uint8_t* GetLine(int Y) const;
  // The 3W pixel bytes of a row out of and into a buffer.
  void GetScanLine(int Y, std::uint8_t* Line) const;
  void SetLine(int Y, const std::uint8_t* Line);

  void Draw(HDC DC, int X, int Y) const;
  void Stretch(HDC DC, int X, int Y, int AWidth, int AHeight) const;
  // A width x height area from the source point to (X, Y), unscaled.
  void DrawRect(HDC DC, int X, int Y, int SrcX, int SrcY, int AWidth, int AHeight) const;

  // Geometry into `Dest`, clipped to both pictures.
  void Rotate90_1(TspEffectBmp* Dest) const;
  void Rotate90_2(TspEffectBmp* Dest) const;
  void FlipVert(TspEffectBmp* Dest) const;
  // Enlarges into `Dest` by replicating pixels.
  void Resize(TspEffectBmp* Dest) const;
  // Into this picture's rectangle (both ends included) from `Source` at (X, Y).
  void CopyRect(const TspEffectBmp* Source, const TRect& R, int X, int Y);

  // Blends and transitions toward `Other` by the fraction K (0 keeps this picture, 1 gives the
  // other's); pictures of other sizes change nothing.
  void Morph(const TspEffectBmp* Other, double K);
  void MorphRect(const TspEffectBmp* Other, double K, const TRect& R, int X, int Y);
  void MorphGrad(const TspEffectBmp* Other, double K);
  void MorphHGrad(const TspEffectBmp* Other, double K);
  void MorphVGrad(const TspEffectBmp* Other, double K);
  void MorphLeftGrad(const TspEffectBmp* Other, double K);
  void MorphRightGrad(const TspEffectBmp* Other, double K);
  void MorphPush(const TspEffectBmp* Other, double K);
  void MorphLeftSlide(const TspEffectBmp* Other, double K);
  void MorphRightSlide(const TspEffectBmp* Other, double K);

  void ChangeBrightness(double K);
  void ChangeDarkness(double K);
  void Invert();
  void GrayScale();
  // Noise from the class library's generator (Random), so a set RandSeed reproduces it.
  void AddMonoNoise(int Amount);
  void AddColorNoise(int Amount);
  void SplitBlur(int Amount);
  void Mosaic(int Size);
  void Wave(int XDiv, int YDiv, int RatioVal);

  // Mask effects: `Mask` is as wide as this picture and at least as high; its pure white pixels
  // are outside, every other colour inside.
  void MaskAntialiasing(const TspEffectBmp* Mask, int Amount);
  void MaskBlur(const TspEffectBmp* Mask, int Amount);
  void MaskFillColor(const TspEffectBmp* Mask, TColor Color, double K);

 private:
  void Allocate(int width, int height);
  bool SameSize(const TspEffectBmp* other) const {
    return other && other->Width_ == Width_ && other->Height_ == Height_;
  }
  bool MaskFits(const TspEffectBmp* mask) const;
  std::uint8_t* Pixel(int x, int y) const { return Bits_ + std::size_t(y) * std::size_t(RowSize()) + 3 * std::size_t(x); }
  // The four-neighbour average over the pixels `select` accepts.
  template <typename Select>
  void NeighbourAverage(int amount, Select select);
  // `step(row, otherRow)` on a copy of each row of this picture and of `other` (of the same size),
  // the row written back after it.
  template <typename Step>
  void EachRowWith(const TspEffectBmp* other, Step step);

  HBITMAP Handle_ = nullptr;
  int Width_ = 0;
  int Height_ = 0;
  int Size_ = 0;
  std::uint8_t* Bits_ = nullptr;
  BITMAPINFO Info_{};
};

namespace SPUtils {
// The routine a skin's morph kind and inactive effect select.
void ApplyMorph(TspEffectBmp* Target, const TspEffectBmp* Other, double K, TMorphKind Kind);
void ApplyInActiveEffect(TspEffectBmp* Target, TspInActiveEffect Effect);
}  // namespace SPUtils
