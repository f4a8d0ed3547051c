// TBitmap32, the 32-bit bitmap of TColor32 pixels, with its lockable persistent base
// TThreadPersistent and the sized base TCustomMap. The pixels are a top-down DIB section with a
// memory DC of its own: the routines here write them in place and GDI text lands in the same
// memory, with no copy between the two.
//
// Plain pixel, line and fill operations do not check coordinates (debug builds assert them); the
// S forms clip. Anything but plain pixel access ends in Changed, whose OnChange waits while an
// update is open (BeginUpdate), so a batch of changes does not repaint at every step.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "bitmap32/Blend.h"
#include "bitmap32/Color32.h"
#include "bitmap32/LowLevel.h"
#include "vcl/Forward.h"
#include "vcl/Stream.h"
#include "win32/GdiTypes.h"
#include "win32/Threads.h"

namespace Bmp32 {

enum TDrawMode { dmOpaque = 0, dmBlend = 1, dmCustom = 2 };
enum TStretchFilter { sfNearest = 0, sfLinear = 1, sfSpline = 2, sfLanczos = 3, sfMitchell = 4 };

// F: the foreground colour; B: the background, where the combiner writes its result; M: the
// master alpha.
using TPixelCombineEvent = std::function<void(TColor32 f, TColor32& b, TColor32 m)>;

class TThreadPersistent : public TPersistent {
 public:
  TThreadPersistent() = default;

  void BeginUpdate() { ++updateCount_; }
  // EAssertionFailed "Unpaired TThreadPersistent.EndUpdate" when no update is open. Fires nothing.
  void EndUpdate();
  // Fires OnChange when no update is open.
  virtual void Changed();
  // Counts the call, then takes the object's own lock, which is recursive: an OnChange handler
  // may use the bitmap that fires it.
  void Lock();
  void Unlock();

  // Lock calls not yet matched by Unlock, counted atomically.
  int LockCount() const { return lockCount_.load(); }
  int UpdateCount() const { return updateCount_; }

  TNotifyEvent OnChange;

 private:
  platform::CriticalSection lock_;
  std::atomic<int> lockCount_{0};
  int updateCount_ = 0;
};

class TCustomMap : public TThreadPersistent {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetWidth(int value) { SetSize(value, height_); }
  void SetHeight(int value) { SetSize(width_, value); }
  // Negative sizes become 0. False, and nothing happens, when the size stays; otherwise
  // ChangeSize, Changed, Resized.
  virtual bool SetSize(int newWidth, int newHeight);
  // From a TCustomMap, a TGraphic or a TControl; null empties. Any other class raises Exception
  // "Can't set size from '<class>'" and keeps the size.
  void SetSizeFrom(const TPersistent* source);
  virtual void Delete() { SetSize(0, 0); }
  virtual bool Empty() const { return width_ == 0 || height_ == 0; }

  TNotifyEvent OnResize;

 protected:
  virtual void ChangeSize(int& width, int& height, int newWidth, int newHeight);
  virtual void Resized();

 private:
  int height_ = 0;
  int width_ = 0;
};

class TBitmap32 : public TCustomMap {
 public:
  TBitmap32();
  ~TBitmap32() override;

  void Assign(const TPersistent* source) override;
  void DefineProperties(TFiler& filer) override;
  bool Empty() const override;
  void Delete() override { SetSize(0, 0); }

  // Storage.
  TRect BoundsRect() const { return TRect{0, 0, Width(), Height()}; }
  // The pixels (null while empty): Width x Height values, rows adjacent, top row first.
  TColor32* Bits() const { return bits_; }
  HDC Handle() const { return deviceContext_; }
  HBITMAP BitmapHandle() const { return bitmapHandle_; }
  // A canvas over the bitmap's device context, made on first use; its changes call Changed.
  TCanvas* Canvas();
  bool CanvasAllocated() const { return canvas_ != nullptr; }
  void DeleteCanvas();

  // Stores the colour in every pixel, then Changed; an empty bitmap does nothing.
  void Clear(TColor32 fillColor = 0xFF000000);
  // Sets every alpha byte to 255, then Changed.
  void ResetAlpha();

  // Pixels; (0, 0) is the top left. None of these fires Changed.
  TColor32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, TColor32 value);
  TColor32 Pixel(int x, int y) const { return GetPixel(x, y); }
  TColor32 GetPixelS(int x, int y) const;
  void SetPixelS(int x, int y, TColor32 value);
  TColor32 PixelS(int x, int y) const { return GetPixelS(x, y); }
  // Coordinates clamped to the bitmap; the bitmap must not be empty.
  TColor32 GetPixelB(int x, int y) const;
  TColor32 PixelB(int x, int y) const { return GetPixelB(x, y); }
  TColor32* GetPixelPtr(int x, int y) const;
  TColor32* PixelPtr(int x, int y) const { return GetPixelPtr(x, y); }
  TColor32* GetScanLine(int y) const;
  TColor32* ScanLine(int y) const { return GetScanLine(y); }

  // Opaque drawing: the value is stored as it is, alpha included.
  void FillRect(int x1, int y1, int x2, int y2, TColor32 value);
  void FillRectS(int x1, int y1, int x2, int y2, TColor32 value);
  void FillRectS(const TRect& rect, TColor32 value) { FillRectS(rect.left, rect.top, rect.right, rect.bottom, value); }
  // Both ends included; no Changed.
  void HorzLine(int x1, int y, int x2, TColor32 value);
  void HorzLineS(int x1, int y, int x2, TColor32 value);
  void VertLine(int x, int y1, int y2, TColor32 value);
  void VertLineS(int x, int y1, int y2, TColor32 value);
  // The one-pixel outline of the half-open rectangle, clipped; no pixel is stored twice.
  void FrameRectS(int x1, int y1, int x2, int y2, TColor32 value);
  void FrameRectS(const TRect& rect, TColor32 value) { FrameRectS(rect.left, rect.top, rect.right, rect.bottom, value); }
  // The end point is stored only with drawLast.
  void Line(int x1, int y1, int x2, int y2, TColor32 value, bool drawLast = false);
  void LineS(int x1, int y1, int x2, int y2, TColor32 value, bool drawLast = false);
  void MoveTo(int x, int y);
  // LineS from the pen position in PenColor without the end point; the pen moves to (x, y).
  void LineToS(int x, int y);
  TColor32 PenColor() const { return penColor_; }
  void SetPenColor(TColor32 value) { penColor_ = value; }
  TPoint PenPos() const { return penPos_; }

  // Blended, anti-aliased and stippled drawing; the suffixes: T alpha-blended, S clipped, P
  // stipple colours, X 16.16 fixed point, F float, A anti-aliased integer line, 256 24.8 fixed
  // point. Without S nothing is checked.
  void SetPixelT(int x, int y, TColor32 value);
  // Blends into *ptr, then moves ptr to the next pixel.
  void SetPixelT(TColor32*& ptr, TColor32 value);
  void SetPixelTS(int x, int y, TColor32 value);
  // The colour spread over the four pixels around a 24.8 point, weighted through the gamma table.
  void SET_T256(int x, int y, TColor32 value);
  // As SET_T256, writing only the covered pixels that lie inside.
  void SET_TS256(int x, int y, TColor32 value);
  void SetPixelF(float x, float y, TColor32 value);
  void SetPixelX(TFixed x, TFixed y, TColor32 value);
  void SetPixelFS(float x, float y, TColor32 value);
  void SetPixelXS(TFixed x, TFixed y, TColor32 value);

  // The stipple pattern runs along stippled lines; the counter (in pattern entries) carries its
  // phase from one line to the next and advances by the step per pixel.
  void SetStipple(const TArrayOfColor32& pattern);
  const TArrayOfColor32& StipplePattern() const { return stipplePattern_; }
  float StippleCounter() const { return stippleCounter_; }
  void SetStippleCounter(float value) { stippleCounter_ = value; }
  float StippleStep() const { return stippleStep_; }
  void SetStippleStep(float value) { stippleStep_ = value; }
  void AdvanceStippleCounter(float lengthPixels);
  // The pattern colour at the counter (neighbouring entries mixed by its fraction), then a step
  // on; opaque black without a pattern.
  TColor32 GetStippleColor();

  // Blended lines, both ends included; nothing when the second end is the smaller.
  void HorzLineT(int x1, int y, int x2, TColor32 value);
  void HorzLineTS(int x1, int y, int x2, TColor32 value);
  void VertLineT(int x, int y1, int y2, TColor32 value);
  void VertLineTS(int x, int y1, int y2, TColor32 value);
  // Stippled, drawn from the first end towards the second; clipped parts advance the pattern as
  // if drawn.
  void HorzLineTSP(int x1, int y, int x2);
  void VertLineTSP(int x, int y1, int y2);
  void LineT(int x1, int y1, int x2, int y2, TColor32 value, bool drawLast = false);
  void LineTS(int x1, int y1, int x2, int y2, TColor32 value, bool drawLast = false);
  void LineA(int x1, int y1, int x2, int y2, TColor32 value, bool drawLast = false);
  void LineAS(int x1, int y1, int x2, int y2, TColor32 value, bool drawLast = false);
  void LineX(TFixed x1, TFixed y1, TFixed x2, TFixed y2, TColor32 value, bool drawLast = false);
  void LineF(float x1, float y1, float x2, float y2, TColor32 value, bool drawLast = false);
  void LineXS(TFixed x1, TFixed y1, TFixed x2, TFixed y2, TColor32 value, bool drawLast = false);
  void LineFS(float x1, float y1, float x2, float y2, TColor32 value, bool drawLast = false);
  void LineXP(TFixed x1, TFixed y1, TFixed x2, TFixed y2, bool drawLast = false);
  void LineFP(float x1, float y1, float x2, float y2, bool drawLast = false);
  void LineXSP(TFixed x1, TFixed y1, TFixed x2, TFixed y2, bool drawLast = false);
  void LineFSP(float x1, float y1, float x2, float y2, bool drawLast = false);
  void MoveToX(TFixed x, TFixed y) { fixedPenPos_ = TFixedPoint{x, y}; }
  void MoveToF(float x, float y);
  TFixedPoint FixedPenPos() const { return fixedPenPos_; }
  // From the pen to (x, y) in PenColor (or the pattern) without the end point; the pen moves on.
  void LineToTS(int x, int y);
  void LineToAS(int x, int y);
  void LineToXS(TFixed x, TFixed y);
  void LineToFS(float x, float y);
  void LineToXSP(TFixed x, TFixed y);
  void LineToFSP(float x, float y);
  void FillRectT(int x1, int y1, int x2, int y2, TColor32 value);
  void FillRectTS(int x1, int y1, int x2, int y2, TColor32 value);
  void FillRectTS(const TRect& rect, TColor32 value) { FillRectTS(rect.left, rect.top, rect.right, rect.bottom, value); }
  void FrameRectTS(int x1, int y1, int x2, int y2, TColor32 value);
  void FrameRectTS(const TRect& rect, TColor32 value) { FrameRectTS(rect.left, rect.top, rect.right, rect.bottom, value); }
  // The pattern runs once round the frame, clockwise from the top-left corner.
  void FrameRectTSP(int x1, int y1, int x2, int y2);
  // A bevel: light top and left edges, dark bottom and right ones (swapped for a negative
  // contrast, in percent).
  void RaiseRectTS(int x1, int y1, int x2, int y2, int contrast);
  void RaiseRectTS(const TRect& rect, int contrast) { RaiseRectTS(rect.left, rect.top, rect.right, rect.bottom, contrast); }

  // Drawing to and from other targets.
  void Draw(int dstX, int dstY, TBitmap32* src);
  void Draw(const TRect& dstRect, const TRect& srcRect, TBitmap32* src);
  // A StretchBlt from the device context, then Changed.
  void Draw(const TRect& dstRect, const TRect& srcRect, HDC src);
  void DrawTo(TBitmap32* dst);
  void DrawTo(TBitmap32* dst, int dstX, int dstY);
  void DrawTo(TBitmap32* dst, const TRect& dstRect);
  void DrawTo(TBitmap32* dst, const TRect& dstRect, const TRect& srcRect);
  // Onto a device context, 1:1 or from srcRect into dstRect.
  void DrawTo(HDC dst, int dstX, int dstY);
  void DrawTo(HDC dst, const TRect& dstRect, const TRect& srcRect);

  // Conversion and persistence through the class library's pictures.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream);
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName);
  void LoadFromResourceID(HINSTANCE instance, int resId);
  void LoadFromResourceName(HINSTANCE instance, const std::string& resName);
  // Both empty, or the same class with the same BMP image.
  bool Equal(const TBitmap32* other);

  // The "Data" property: width and height as little-endian 32-bit values, then the pixels as
  // BGRA, top row first. Reading checks the size against a fixed limit and the bytes the stream
  // still holds before anything changes (EReadError otherwise); Changed follows either way.
  void ReadData(TStream& stream);
  void WriteData(TStream& stream) const;

  // Settings used when this bitmap is the source of a transfer.
  TDrawMode DrawMode() const { return drawMode_; }
  void SetDrawMode(TDrawMode value);
  std::uint32_t MasterAlpha() const { return masterAlpha_; }
  void SetMasterAlpha(std::uint32_t value);
  TColor32 OuterColor() const { return outerColor_; }
  void SetOuterColor(TColor32 value) { outerColor_ = value; }
  TStretchFilter StretchFilter() const { return stretchFilter_; }
  void SetStretchFilter(TStretchFilter value);

  // Text (GDI text on the bitmap's device context, and blended text).
  TFont* Font() const { return font_.get(); }
  void SetFont(const TFont* value);
  // Selects the font once after each change; sets the text colour and a transparent background.
  void UpdateFont();
  TSize TextExtent(const std::string& text);
  int TextWidth(const std::string& text) { return TextExtent(text).cx; }
  int TextHeight(const std::string& text) { return TextExtent(text).cy; }
  void Textout(int x, int y, const std::string& text);
  void Textout(int x, int y, const TRect& clipRect, const std::string& text);
  void Textout(const TRect& dstRect, UINT flags, const std::string& text);
  // Text in `color` (its alpha as master alpha) blended over the bitmap, anti-aliased at levels
  // 1..4 (values outside 0..4 are constrained).
  void RenderText(int x, int y, const std::string& text, int aaLevel, TColor32 color);

  // Geometry of the whole bitmap; with a null (or own) dst the bitmap itself changes.
  void Roll(int dx, int dy, bool fillBack, TColor32 fillColor);
  void FlipHorz(TBitmap32* dst = nullptr);
  void FlipVert(TBitmap32* dst = nullptr);
  void Rotate90(TBitmap32* dst = nullptr);
  void Rotate180(TBitmap32* dst = nullptr);
  void Rotate270(TBitmap32* dst = nullptr);
  // Stretched drawing onto a device context in tiles of 1024 x 1024.
  void TileTo(HDC dst, const TRect& dstRect, const TRect& srcRect);

  TNotifyEvent OnHandleChanged;
  TPixelCombineEvent OnPixelCombine;

 protected:
  void AssignTo(TPersistent* dest) const override;
  void ChangeSize(int& width, int& height, int newWidth, int newHeight) override;
  virtual void HandleChanged();
  void FontChanged();

 private:
  void CanvasChanged() { Changed(); }
  void AssignFromBitmap(TBitmap* source);
  void AssignFromGraphic(TGraphic* graphic, int width, int height);
  void CopyToBitmap(TBitmap* target) const;
  void AssertInside(int x, int y) const;
  void RotateQuarter(TBitmap32* dst, bool clockwise);
  using LineStore = void (TBitmap32::*)(int, int, int, TColor32);
  using PixelStore = void (TBitmap32::*)(int, int, TColor32);
  // The integer line with its pixels, runs and end point stored by the given members.
  void LineWith(int x1, int y1, int x2, int y2, TColor32 value, bool drawLast, LineStore horz, LineStore vert,
                PixelStore pixel);
  // The clipped one-pixel outline drawn with the given clipped runs.
  void FrameRectWith(int x1, int y1, int x2, int y2, TColor32 value, LineStore horz, LineStore vert);
  // The dotted sub-pixel line; `stippled` takes each dot's colour from the pattern. The clipped
  // form keeps the pattern's phase across what it cut.
  void LineAWith(int x1, int y1, int x2, int y2, TColor32 value, bool drawLast, bool clipped);
  void LineXWith(TFixed x1, TFixed y1, TFixed x2, TFixed y2, TColor32 value, bool drawLast, bool stippled,
                 bool clipped);
  void LineXSWith(TFixed x1, TFixed y1, TFixed x2, TFixed y2, TColor32 value, bool drawLast, bool stippled);

  BITMAPINFO bitmapInfo_{};
  TColor32* bits_ = nullptr;
  std::unique_ptr<TCanvas> canvas_;
  TDrawMode drawMode_ = dmOpaque;
  std::unique_ptr<TFont> font_;
  HBITMAP bitmapHandle_ = nullptr;
  HDC deviceContext_ = nullptr;
  std::uint32_t masterAlpha_ = 255;
  TColor32 outerColor_ = 0;
  TColor32 penColor_ = 0xFFFFFFFF;

 protected:
  // Stipple state and the fixed-point pen, for the blended and stippled line forms.
  float stippleCounter_ = 0;
  TArrayOfColor32 stipplePattern_;
  float stippleStep_ = 1.0f;

 private:
  TStretchFilter stretchFilter_ = sfNearest;
  std::shared_ptr<void> fontHandle_;  // the font handle selected into the device context
  TPoint penPos_{0, 0};

 protected:
  TFixedPoint fixedPenPos_;
};

}  // namespace Bmp32
