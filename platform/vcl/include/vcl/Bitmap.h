// TBitmap: a picture held in a GDI bitmap (a device-independent section for colour formats, so
// that ScanLine reaches its rows), with a canvas of its own, colour-key transparency and BMP files.
#pragma once

#include <memory>

#include "vcl/Canvas.h"
#include "vcl/Graphic.h"
#include "win32/Pictures.h"

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };
enum TBitmapHandleType { bmDIB, bmDDB };

class TBitmap;

// The canvas of a bitmap: a memory device context holding the bitmap selected while it draws.
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}
  ~TBitmapCanvas() override;

  // Deletes the device context (the canvas makes a new one when next used).
  void FreeContext();
  // Takes the bitmap out of the device context so that its handle can go elsewhere; the next
  // drawing call selects it again.
  void DeselectBitmap();

 protected:
  void CreateHandle() override;

 private:
  friend class TBitmap;
  TBitmap* bitmap_;
  HDC dc_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  bool bitmapSelected_ = false;
};

class TBitmap : public TGraphic {
 public:
  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap() override;

  // From another bitmap (a copy of its pixels and settings) or from any picture (drawn into a
  // bitmap of its size; a picture with alpha gives a 32-bit bitmap keeping it).
  void Assign(const TPersistent* source) override;

  bool Empty() const override { return width_ == 0 || height_ == 0; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetWidth(int width) override { SetSize(width, height_); }
  void SetHeight(int height) override { SetSize(width_, height); }
  // Keeps the pixels that the old and new sizes share; new pixels are white. A size that is not
  // positive in either direction empties the bitmap but keeps the other direction's size.
  void SetSize(int width, int height) override;

  // pf1bit (monochrome), pf24bit and pf32bit are kept as they are; pfDevice is 32 bits; the other
  // formats are stored in 24 bits and report pf24bit. Changing the format keeps the picture.
  TPixelFormat PixelFormat() const { return pixelFormat_; }
  void SetPixelFormat(TPixelFormat format);
  bool Monochrome() const { return pixelFormat_ == pf1bit; }
  void SetMonochrome(bool monochrome) { SetPixelFormat(monochrome ? pf1bit : pfDevice); }
  TBitmapHandleType HandleType() const { return pixelFormat_ == pfDevice || pixelFormat_ == pf1bit ? bmDDB : bmDIB; }
  void SetHandleType(TBitmapHandleType) {}

  TCanvas* Canvas();
  // The bitmap, taken out of the canvas's device context so that the caller may select it into
  // another. Null for an empty bitmap. The bitmap keeps it.
  HBITMAP Handle();
  // Adopts `bitmap` (which the TBitmap then owns and deletes): size and format follow it.
  void SetHandle(HBITMAP bitmap);
  // Gives the handle to the caller, who deletes it; the bitmap becomes empty.
  HBITMAP ReleaseHandle();
  // A monochrome mask of the transparent colour (1 where the colour is), owned by the bitmap.
  HBITMAP MaskHandle();

  // Row `row` of the pixels (0 is the top row). Rows are stored bottom-up, 4-byte aligned, three
  // bytes (pf24bit) or four (pf32bit, pfDevice) per pixel in blue, green, red order.
  // EInvalidGraphicOperation "Scan line index out of range" outside the bitmap and for monochrome
  // bitmaps, whose bits are not addressable.
  void* ScanLine(int row);

  // tmAuto: the colour of the bottom-left pixel (white for an empty or monochrome bitmap);
  // tmFixed: the colour set. Returned as 0x00BBGGRR.
  TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode mode);
  TColor TransparentColor();
  // Fixes the transparent colour (tmFixed); clDefault goes back to tmAuto.
  void SetTransparentColor(TColor color);

  // Turns the bitmap into a monochrome mask: white where it had `transparentColor`, black elsewhere.
  void Mask(TColor transparentColor);
  // Loads a bitmap resource of the program's own by name; EResNotFound when there is none.
  void LoadFromResourceName(HINSTANCE instance, const std::string& name);
  // The program's pictures have names only: EResNotFound for every number.
  void LoadFromResourceID(HINSTANCE instance, int id);

  // The pixels as a picture, rows from the top (for the picture classes and tests).
  platform::pictures::Picture ToPicture();
  // Replaces size and pixels by the picture's: 32 bits when it has alpha, else 24.
  void LoadFromPicture(const platform::pictures::Picture& picture);

  // BMP of any depth the picture reader takes, starting at the stream's position; the stream is
  // left after the image. EInvalidGraphic for data that is not a readable BMP, the bitmap unchanged.
  void LoadFromStream(TStream& stream) override;
  // BMP with 1 (pf1bit), 32 (pf32bit, alpha kept) or 24 bits per pixel (pf24bit, and pfDevice,
  // whose alpha bytes carry nothing). An empty bitmap writes nothing.
  void SaveToStream(TStream& stream) override;

  // Deletes the canvas's device context; the next drawing call makes a new one.
  void Dormant() { FreeContext(); }

 protected:
  void Draw(TCanvas* canvas, const TRect& rect) override;
  void Changed() override;

 private:
  friend class TBitmapCanvas;
  // A new bitmap of the size and format, its pixels white (colour) or 1 (monochrome); null when the
  // size is empty. Raises EOutOfResources when GDI refuses it.
  static HBITMAP MakeHandle(int width, int height, TPixelFormat format, void** bits);
  // Replaces the handle, keeping the overlapping pixels of the old one when `copy` is set.
  void Rebuild(int width, int height, TPixelFormat format, bool copy);
  void FreeContext();
  void DeleteMask();
  void DeselectFromCanvas();
  // Takes the picture's size and pixels (alpha kept in 32 bits).
  void AdoptPicture(const platform::pictures::Picture& picture);

  HBITMAP handle_ = nullptr;
  HBITMAP mask_ = nullptr;
  void* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  TPixelFormat pixelFormat_ = pfDevice;
  TTransparentMode transparentMode_ = tmAuto;
  TColor transparentColor_ = clDefault;
  std::unique_ptr<TBitmapCanvas> canvas_;
};
