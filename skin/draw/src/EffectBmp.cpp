// The effect bitmap: construction, access, drawing and geometry.
#include "skin/draw/EffectBmp.h"

#include <cmath>
#include <cstring>

#include "RgbSection.h"

// The picture starts black; a width or height of 0 or less gives an empty one.
TspEffectBmp::TspEffectBmp(int AWidth, int AHeight) { Allocate(AWidth, AHeight); }

TspEffectBmp::TspEffectBmp(HBITMAP AHandle) {
  const SIZE size = SPUtils::detail::BitmapSize(AHandle);
  Allocate(size.cx, size.cy);
  // The pixels are copied into this object's own section and AHandle is not kept, so the caller
  // still owns it. Info_ has to be filled by Allocate first.
  if (Bits_) SPUtils::detail::ReadRgbBits(AHandle, Info_, Bits_);
}

TspEffectBmp::TspEffectBmp(const TspEffectBmp& Source) : TObject() {
  Allocate(Source.Width_, Source.Height_);
  // Equal dimensions give both pictures the same row layout, so one block copy carries all rows
  // with their padding. Each object has its own handle to delete.
  if (Bits_ && Source.Bits_) std::memcpy(Bits_, Source.Bits_, std::size_t(Size_));
}

TspEffectBmp::~TspEffectBmp() {
  if (Handle_) DeleteObject(Handle_);
}

// Overwrites Handle_ without releasing an earlier one, so it is meant for an object that has no
// section yet, as in the constructors.
void TspEffectBmp::Allocate(int width, int height) {
  // One dimension of 0 or less makes both 0, so the other methods can test Width_ alone to
  // recognise an empty picture.
  Width_ = width > 0 && height > 0 ? width : 0;
  Height_ = width > 0 && height > 0 ? height : 0;
  Size_ = Height_ * RowSize();
  Handle_ = SPUtils::detail::CreateRgbSection(Width_, Height_, Info_, Bits_);
  if (!Handle_ || !Bits_) {
    Handle_ = nullptr;
    Bits_ = nullptr;
    // Zero dimensions make the pixel loops run no times after a failed allocation, and the null
    // Bits_ stops the drawing methods.
    Width_ = Height_ = Size_ = 0;
    return;
  }
  std::memset(Bits_, 0, std::size_t(Size_));
}

int TspEffectBmp::GetPixel(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= Width_ || Y >= Height_) return 0;
  const std::uint8_t* p = Pixel(X, Y);
  // Blue is in the low byte and red in the third, the reverse of a TColor: pure red reads as
  // 0xFF0000. A point outside the picture gives 0, the same as black.
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

void TspEffectBmp::SetPixel(int X, int Y, int Value) {
  // Points outside are ignored, which lets the rotations, FlipVert and Resize write to a Dest of
  // another size.
  if (X < 0 || Y < 0 || X >= Width_ || Y >= Height_) return;
  std::uint8_t* p = Pixel(X, Y);
  p[0] = std::uint8_t(Value);
  p[1] = std::uint8_t(Value >> 8);
  p[2] = std::uint8_t(Value >> 16);
}

// Points into the picture itself, so writing through it changes the pixels; GetScanLine gives a
// copy instead.
std::uint8_t* TspEffectBmp::GetLine(int Y) const {
  if (Y < 0 || Y >= Height_) return nullptr;
  return Pixel(0, Y);
}

void TspEffectBmp::GetScanLine(int Y, std::uint8_t* Line) const {
  if (Y < 0 || Y >= Height_ || !Line) return;
  // Line must have room for 3 * Width_ bytes; the row's padding is not copied.
  std::memcpy(Line, Pixel(0, Y), 3 * std::size_t(Width_));
}

void TspEffectBmp::SetLine(int Y, const std::uint8_t* Line) {
  if (Y < 0 || Y >= Height_ || !Line) return;
  std::memcpy(Pixel(0, Y), Line, 3 * std::size_t(Width_));
}

void TspEffectBmp::Draw(HDC DC, int X, int Y) const {
  if (!Bits_) return;
  SetDIBitsToDevice(DC, X, Y, DWORD(Width_), DWORD(Height_), 0, 0, 0, UINT(Height_), Bits_, &Info_, DIB_RGB_COLORS);
}

void TspEffectBmp::Stretch(HDC DC, int X, int Y, int AWidth, int AHeight) const {
  if (!Bits_) return;
  // The stretch mode set in DC decides how pixels are merged or repeated.
  StretchDIBits(DC, X, Y, AWidth, AHeight, 0, 0, Width_, Height_, Bits_, &Info_, DIB_RGB_COLORS, SRCCOPY);
}

void TspEffectBmp::DrawRect(HDC DC, int X, int Y, int SrcX, int SrcY, int AWidth, int AHeight) const {
  if (!Bits_) return;
  // Only the part of the area inside the picture is transferred.
  if (SrcX < 0) AWidth += SrcX, X -= SrcX, SrcX = 0;
  // Cutting rows off the top moves the target down by as many. SrcY = -5, AHeight = 20, Y = 10
  // become 0, 15 and 15; SrcY is cleared last because both sums use it.
  if (SrcY < 0) AHeight += SrcY, Y -= SrcY, SrcY = 0;
  if (SrcX + AWidth > Width_) AWidth = Width_ - SrcX;
  if (SrcY + AHeight > Height_) AHeight = Height_ - SrcY;
  if (AWidth <= 0 || AHeight <= 0) return;
  // A one-row-at-a-time copy avoids depending on how the platform orders a top-down source.
  for (int row = 0; row < AHeight; ++row) {
    BITMAPINFO line = Info_;
    // Describes a single top-down row, so the pointer to that row can be passed with source row 0.
    line.bmiHeader.biHeight = -1;
    SetDIBitsToDevice(DC, X, Y + row, DWORD(AWidth), 1, SrcX, 0, 0, 1, Pixel(0, SrcY + row), &line, DIB_RGB_COLORS);
  }
}

void TspEffectBmp::Rotate90_1(TspEffectBmp* Dest) const {
  if (!Dest) return;
  // A quarter turn counterclockwise: the top right pixel goes to (0, 0). Dest keeps its size, so
  // it should be Height_ wide and Width_ high, and it must be another bitmap.
  for (int y = 0; y < Height_; ++y)
    for (int x = 0; x < Width_; ++x) Dest->SetPixel(y, Width_ - 1 - x, GetPixel(x, y));
}

void TspEffectBmp::Rotate90_2(TspEffectBmp* Dest) const {
  if (!Dest) return;
  // A quarter turn clockwise: the top left pixel goes to the top right, (Height_ - 1, 0).
  for (int y = 0; y < Height_; ++y)
    for (int x = 0; x < Width_; ++x) Dest->SetPixel(Height_ - 1 - y, x, GetPixel(x, y));
}

void TspEffectBmp::FlipVert(TspEffectBmp* Dest) const {
  if (!Dest) return;
  // Dest must be another bitmap: in place, the lower rows would be overwritten before they are
  // read.
  for (int y = 0; y < Height_; ++y)
    for (int x = 0; x < Width_; ++x) Dest->SetPixel(x, Height_ - 1 - y, GetPixel(x, y));
}

void TspEffectBmp::Resize(TspEffectBmp* Dest) const {
  if (!Dest || Width_ == 0) return;
  // Each source pixel is painted as a block in Dest. For 10 columns to 41, kx = 4 and bw = 5:
  // blocks start at 0, 4, 8 up to 36 and overlap by one column, the later winning. When shrinking,
  // several pixels land on one place and the last stays.
  const double kx = double(Dest->Width_ - 1) / Width_, ky = double(Dest->Height_ - 1) / Height_;
  const int bw = int(std::lrint(kx)) + 1, bh = int(std::lrint(ky)) + 1;
  for (int y = 0; y < Height_; ++y)
    for (int x = 0; x < Width_; ++x) {
      const int value = GetPixel(x, y);
      const int tx = int(std::lrint(kx * x)), ty = int(std::lrint(ky * y));
      for (int j = 0; j < bh; ++j)
        for (int i = 0; i < bw; ++i) Dest->SetPixel(tx + i, ty + j, value);
    }
}

void TspEffectBmp::CopyRect(const TspEffectBmp* Source, const TRect& R, int X, int Y) {
  if (!Source) return;
  // Right and bottom are included here, unlike in MorphRect: R = (0, 0, 9, 9) copies 10 x 10
  // pixels.
  const int right = R.right < Width_ - 1 ? R.right : Width_ - 1;
  const int bottom = R.bottom < Height_ - 1 ? R.bottom : Height_ - 1;
  for (int y = R.top < 0 ? 0 : R.top; y <= bottom; ++y) {
    const int sy = Y + (y - R.top);
    if (sy < 0 || sy >= Source->Height_) continue;
    for (int x = R.left < 0 ? 0 : R.left; x <= right; ++x) {
      const int sx = X + (x - R.left);
      if (sx < 0 || sx >= Source->Width_) continue;
      SetPixel(x, y, Source->GetPixel(sx, sy));
    }
  }
}
