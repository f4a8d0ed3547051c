// The windowed controls that show 32-bit bitmaps: the paint box, which paints through an
// off-screen buffer, and the image control, which places and scales its own bitmap in that buffer
// by running an ordered list of paint stages.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "bitmap32/Bitmap32.h"
#include "bitmap32/Forward.h"
#include "bitmap32/Layers.h"
#include "vcl/Controls.h"

namespace Bmp32 {

enum TPaintBoxOption { pboWantArrowKeys, pboAutoFocus };
using TPaintBoxOptions = TSet<TPaintBoxOption>;

class TCustomPaintBox32 : public TCustomControl {
 public:
  explicit TCustomPaintBox32(TComponent* owner);
  ~TCustomPaintBox32() override;

  TBitmap32* Buffer() const { return buffer_.get(); }
  int BufferOversize() const { return bufferOversize_; }
  void SetBufferOversize(int value) { bufferOversize_ = value < 0 ? 0 : value; }
  bool BufferValid() const { return bufferValid_; }
  TPaintBoxOptions Options() const { return options_; }
  void SetOptions(TPaintBoxOptions value) { options_ = value; }
  // Off by default; turning it on fits the control to its content at once.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);

  // Copies the buffer's viewport-sized top-left area (or one rectangle of it) to the window.
  void Flush();
  void Flush(const TRect& rect);
  void Invalidate() override;
  void SetBounds(int left, int top, int width, int height) override;
  virtual TRect GetViewportRect();
  // Fits the buffer to the viewport: growth at once, shrinking only past BufferOversize.
  void ResizeBuffer();

  TNotifyEvent OnGDIOverlay;

 protected:
  virtual void DoPaintBuffer();
  virtual void DoPaintGDIOverlay();
  void Loaded() override;
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void Dispatch(TMessage& message) override;

  bool bufferValid_ = false;

 private:
  std::unique_ptr<TBitmap32> buffer_;
  int bufferOversize_ = 40;
  TPaintBoxOptions options_;
  bool autoSize_ = false;
};

class TPaintBox32 : public TCustomPaintBox32 {
 public:
  using TCustomPaintBox32::TCustomPaintBox32;
  TNotifyEvent OnPaintBuffer;

 protected:
  void DoPaintBuffer() override;
};

// One step of the image control's buffer redraw.
struct TPaintStage {
  bool InDesign;
  bool InRun;
  std::uint32_t Kind;
  std::uint32_t Param;
};

enum : std::uint32_t {
  PST_CUSTOM = 1,
  PST_CLEAR_BUFFER = 2,
  PST_CLEAR_BACKGND = 3,
  PST_DRAW_BITMAP = 4,
  PST_DRAW_LAYERS = 5,
  PST_CONTROL_FRAME = 6,
  PST_BITMAP_FRAME = 7,
};

class TPaintStages : public TObject {
 public:
  // Both return the new record (InRun, kind 0), valid until the list next changes.
  TPaintStage* Add();
  // The index is clamped into 0..Count.
  TPaintStage* Insert(int index);
  void Delete(int index);
  void Clear() { items_.clear(); }
  int Count() const { return int(items_.size()); }
  TPaintStage* Items(int index) { return &items_[std::size_t(index)]; }

 private:
  std::vector<TPaintStage> items_;
};

enum TBitmapAlign { baTopLeft, baCenter, baTile, baCustom };
enum TScaleMode { smNormal, smStretch, smScale, smResize };

using TImgMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y, TCustomLayer* layer)>;
using TImgMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y, TCustomLayer* layer)>;
using TPaintStageEvent = std::function<void(TObject* sender, TBitmap32* buffer, std::uint32_t stageNum)>;

// The bitmap-to-control mapping: 16.16 scales, control-pixel shifts and the inverse scales.
struct TBitmapTransform {
  int ScaleX = 65536;
  int ScaleY = 65536;
  int ShiftX = 0;
  int ShiftY = 0;
  int RevScaleX = 65536;
  int RevScaleY = 65536;
};

class TCustomImage32 : public TCustomPaintBox32 {
 public:
  explicit TCustomImage32(TComponent* owner);
  ~TCustomImage32() override;

  TBitmap32* Bitmap() const { return bitmap_.get(); }
  // Copies into the owned bitmap.
  void SetBitmap(const TBitmap32* value);
  TBitmapAlign BitmapAlign() const { return bitmapAlign_; }
  void SetBitmapAlign(TBitmapAlign value);
  TScaleMode ScaleMode() const { return scaleMode_; }
  void SetScaleMode(TScaleMode value);
  float Scale() const { return scale_; }
  // Values below 0.001 become 0.001.
  void SetScale(float value);
  float OffsetHorz() const { return offsetHorz_; }
  void SetOffsetHorz(float value);
  float OffsetVert() const { return offsetVert_; }
  void SetOffsetVert(float value);
  TPaintStages* PaintStages() const { return paintStages_.get(); }
  TLayerCollection* Layers() const { return layers_.get(); }
  // Copies into the owned collection.
  void SetLayers(const TLayerCollection* value) { layers_->Assign(value); }
  // True only while PaintTo runs.
  bool InPaintTo() const { return inPaintTo_; }

  virtual void BeginUpdate() { ++updateCount_; }
  // EAssertionFailed "Unpaired EndUpdate call" without an open update. Repaints nothing.
  virtual void EndUpdate();
  // Outside an update: Invalidate, then OnChange.
  virtual void Changed();
  void Invalidate() override;
  void InvalidateCache() { cacheValid_ = false; }

  TPoint BitmapToControl(const TPoint& p);
  TPoint ControlToBitmap(const TPoint& p);
  virtual TRect GetBitmapRect();
  virtual TSize GetBitmapSize();
  const TBitmapTransform& Transform() const { return transform_; }
  // Draws the run-time picture into dst with the bitmap shown in dstRect.
  void PaintTo(TBitmap32* dst, const TRect& dstRect);
  // The bitmap gets the viewport's size, cleared to the colour when asked.
  void SetupBitmap(bool clear = false, TColor32 color = 0xFF000000);

  TNotifyEvent OnBitmapResize;
  TNotifyEvent OnChange;
  TNotifyEvent OnInitStages;
  TImgMouseEvent OnMouseDown;
  TImgMouseMoveEvent OnMouseMove;
  TImgMouseEvent OnMouseUp;
  TPaintStageEvent OnPaintStage;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  virtual void BitmapResized();
  virtual void DoScaleChange() {}
  bool CanAutoSize(int& newWidth, int& newHeight) override;
  virtual void InitDefaultStages();
  void DoPaintBuffer() override;
  void DoPaintGDIOverlay() override;
  void Loaded() override;
  void Resize() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Dispatch(TMessage& message) override;
  void UpdateCache();
  // Runs the stages chosen by `chosen` into dst.
  void RunStages(TBitmap32* dst, const std::function<bool(const TPaintStage&)>& chosen);

 private:
  void BitmapChanged();
  void BitmapSizeChanged();
  // The bitmap's size, scaled under smScale: what AutoSize fits the control to.
  TSize AutoSizeExtent() const;
  void ExecClearBuffer(TBitmap32* dst);
  void ExecClearBackgnd(TBitmap32* dst);
  void ExecDrawBitmap(TBitmap32* dst);
  void ExecDrawLayers(TBitmap32* dst, std::uint32_t param);
  void ExecFrame(TBitmap32* dst, const TRect& rect);
  void ComputeTransform(const TRect& shown);

  std::unique_ptr<TBitmap32> bitmap_;
  std::unique_ptr<TPaintStages> paintStages_;
  std::unique_ptr<TLayerCollection> layers_;
  TBitmapAlign bitmapAlign_ = baTopLeft;
  TScaleMode scaleMode_ = smNormal;
  float scale_ = 1.0f;
  float offsetHorz_ = 0;
  float offsetVert_ = 0;
  int updateCount_ = 0;
  bool cacheValid_ = false;
  TRect cachedBitmapRect_{};
  TBitmapTransform transform_;
  bool inPaintTo_ = false;
};

class TImage32 : public TCustomImage32 {
 public:
  using TCustomImage32::TCustomImage32;
};

}  // namespace Bmp32
