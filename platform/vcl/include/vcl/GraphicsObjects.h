// The canvas's drawing tools: TGraphicsObject with its change event, TFont, TPen and TBrush. Each
// makes its GDI handle on demand and drops it when a property changes; a canvas that still holds
// the old handle selected keeps it alive until it selects the new one.
#pragma once

#include <memory>
#include <string>

#include "vcl/Colors.h"
#include "vcl/Object.h"
#include "vcl/Set.h"
#include "win32/Fonts.h"
#include "win32/GdiTypes.h"

class TBitmap;

class TGraphicsObject : public TPersistent {
 public:
  TNotifyEvent OnChange;

  // For canvases: a hold that keeps the current handle alive while it is selected.
  std::shared_ptr<void> SharedHandle() const;

 protected:
  // A new GDI object of the current description; the graphics object owns it.
  virtual HGDIOBJ CreateHandleObject() const = 0;
  // Drops the handle, then fires OnChange.
  virtual void Changed();

 private:
  mutable std::shared_ptr<void> handle_;
};

// A shared hold on a GDI object: the object is deleted when the last holder lets go.
std::shared_ptr<void> HoldGdiObject(HGDIOBJ object);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
enum TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural };
using TFontCharset = BYTE;

class TFont : public TGraphicsObject {
 public:
  // The screen the class library measures fonts for.
  static constexpr int PixelsPerInch = 96;

  TFont();
  void Assign(const TPersistent* source) override;

  HFONT Handle() const;
  // Takes the description of an existing font; the handle itself stays the caller's.
  void SetHandle(HFONT font);

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  // Negative: character (em) height in pixels; positive: cell height.
  int Height() const { return height_; }
  void SetHeight(int height);
  // Points at PixelsPerInch; a positive size gives a negative height.
  int Size() const;
  void SetSize(int size);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset charset);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch pitch);
  // Tenths of a degree, counter-clockwise: rotated text.
  int Orientation() const { return orientation_; }
  void SetOrientation(int orientation);
  TFontQuality Quality() const { return quality_; }
  void SetQuality(TFontQuality quality);

  // The logical font the handle is made from.
  LOGFONT LogFont() const;

 protected:
  HGDIOBJ CreateHandleObject() const override;

 private:
  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  TFontStyles style_;
  TColor color_ = clWindowText;
  TFontCharset charset_ = DEFAULT_CHARSET;
  TFontPitch pitch_ = fpDefault;
  int orientation_ = 0;
  TFontQuality quality_ = fqDefault;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

// The binary raster operation (R2_*) of a pen mode.
int PenModeToRop2(TPenMode mode);

class TPen : public TGraphicsObject {
 public:
  void Assign(const TPersistent* source) override;
  HPEN Handle() const;

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  int Width() const { return width_; }
  void SetWidth(int width);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle style);
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode mode);

 protected:
  HGDIOBJ CreateHandleObject() const override;

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TGraphicsObject {
 public:
  void Assign(const TPersistent* source) override;
  HBRUSH Handle() const;

  TColor Color() const { return color_; }
  // Setting a colour makes a clear brush solid, as the class library does.
  void SetColor(TColor color);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle style);
  // A pattern brush of the bitmap's pixels as they are now; the bitmap stays the caller's and
  // must outlive the brush's use of it. Null goes back to the style.
  TBitmap* Bitmap() const { return bitmap_; }
  void SetBitmap(TBitmap* bitmap);

 protected:
  HGDIOBJ CreateHandleObject() const override;

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
  TBitmap* bitmap_ = nullptr;
};
