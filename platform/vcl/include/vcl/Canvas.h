// TCanvas: drawing on any device context with the canvas's font, pen and brush, and Frame3D.
// A canvas either makes its own device context (CreateHandle, for bitmaps) or is bound to one
// with SetHandle (a window's DC, or the DC a paint message hands over); binding another DC first
// puts back the objects it selected into the old one.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "vcl/GraphicsObjects.h"
#include "vcl/Set.h"
#include "vcl/Types.h"

class TGraphic;

enum TCanvasStates { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasState = TSet<TCanvasStates>;

class TCanvas : public TPersistent {
 public:
  TCanvas();
  ~TCanvas() override;

  // The device context, made by CreateHandle when there is none; EInvalidOperation "Canvas does
  // not allow drawing" when the canvas has none and cannot make one.
  HDC Handle();
  // Binds the canvas to `dc` (null unbinds), first deselecting its objects from the old one.
  void SetHandle(HDC dc);
  bool HandleAllocated() const { return handle_ != nullptr; }

  TFont* Font() const { return font_.get(); }
  void SetFont(const TFont* font) { font_->Assign(font); }
  TPen* Pen() const { return pen_.get(); }
  void SetPen(const TPen* pen) { pen_->Assign(pen); }
  TBrush* Brush() const { return brush_.get(); }
  void SetBrush(const TBrush* brush) { brush_->Assign(brush); }
  // The raster operation of CopyRect and of bitmaps drawn on this canvas.
  DWORD CopyMode() const { return copyMode_; }
  void SetCopyMode(DWORD mode) { copyMode_ = mode; }

  TPoint PenPos();
  void SetPenPos(TPoint position) { MoveTo(position.x, position.y); }
  // CLR_INVALID (as a TColor: -1) outside the drawable area.
  TColor Pixels(int x, int y);
  void SetPixels(int x, int y, TColor color);
  // The clip box in logical coordinates.
  TRect ClipRect();

  // Drawing. Every call clips to the device context; coordinates may be anything.
  void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
  void Draw(int x, int y, TGraphic* graphic);
  void StretchDraw(const TRect& rect, TGraphic* graphic);
  void FillRect(const TRect& rect);
  void FrameRect(const TRect& rect);
  void DrawFocusRect(const TRect& rect);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& rect) { Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& rect) { Ellipse(rect.left, rect.top, rect.right, rect.bottom); }
  void Polygon(std::span<const TPoint> points);
  void Polyline(std::span<const TPoint> points);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);

  // Text in the font's colour; the brush's colour fills behind it unless the brush is clear.
  // TextOut leaves the pen position after the text.
  void TextOut(int x, int y, const std::string& text);
  // The text clipped to `rect`, which the brush fills first unless it is clear.
  void TextRect(const TRect& rect, int x, int y, const std::string& text);
  TSize TextExtent(const std::string& text);
  int TextWidth(const std::string& text) { return TextExtent(text).cx; }
  int TextHeight(const std::string& text) { return TextExtent(text).cy; }
  // DrawText-style flags (DT_*) on this canvas.
  int TextFlags = 0;

  // Serialises drawing from several threads; recursive.
  void Lock();
  void Unlock();
  bool TryLock();
  int LockCount() const { return lockCount_.load(); }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  // Makes a device context for the canvas (SetHandle); none by default.
  virtual void CreateHandle() {}
  virtual void Changing();
  virtual void Changed();
  // Makes sure the handle and the selected objects are current.
  void RequiredState(TCanvasState state);
  // Puts back the objects the canvas replaced in its device context.
  void DeselectHandles();
  TCanvasState State() const { return state_; }
  // The device context must be checked again (CreateHandle) before the next drawing call.
  void InvalidateHandle() { state_.Exclude(csHandleValid); }

 private:
  void CreateFont();
  void CreatePen();
  void CreateBrush();

  HDC handle_ = nullptr;
  TCanvasState state_;
  std::unique_ptr<TFont> font_;
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
  DWORD copyMode_ = SRCCOPY;
  // The handles selected into the DC, kept alive while they are.
  std::shared_ptr<void> selectedFont_, selectedPen_, selectedBrush_;
  // What the DC held before the canvas selected its own.
  HGDIOBJ originalFont_ = nullptr, originalPen_ = nullptr, originalBrush_ = nullptr;
  std::recursive_mutex lock_;
  std::atomic<int> lockCount_{0};
};

// Draws `width` nested frames just inside `rect`, top and left lines in `topColor`, bottom and
// right in `bottomColor`; `rect` comes back shrunk by `width` on each side.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);
