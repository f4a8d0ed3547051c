// Two concrete positioned layers: the bitmap layer, which shows a bitmap stretched into its
// location, and the rubber band, a mouse-driven frame with handles for moving and sizing that
// takes another positioned layer along.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "bitmap32/Layers.h"

namespace Bmp32 {

class TBitmapLayer : public TPositionedLayer {
 public:
  explicit TBitmapLayer(TLayerCollection* collection);
  ~TBitmapLayer() override;

  TBitmap32* Bitmap() const { return bitmap_.get(); }
  // Copies into the owned bitmap.
  void SetBitmap(const TBitmap32* value) { bitmap_->Assign(value); }
  // Hit only where the bitmap's pixel has alpha; a plain setting that repaints nothing.
  bool HitByAlpha() const { return hitByAlpha_; }
  void SetHitByAlpha(bool value) { hitByAlpha_ = value; }
  // Painting on screen is clipped to the image's bitmap rectangle (PaintTo draws it whole).
  bool Cropped() const { return cropped_; }
  void SetCropped(bool value);

  bool DoHitTest(int x, int y) override;
  void Paint(TBitmap32* buffer) override;
  TCustomLayer* NewOfSameClass(TLayerCollection* collection) const override { return new TBitmapLayer(collection); }

 private:
  std::unique_ptr<TBitmap32> bitmap_;
  bool hitByAlpha_ = false;
  bool cropped_ = false;
};

enum TDragState { dsNone, dsMove, dsSizeL, dsSizeT, dsSizeR, dsSizeB, dsSizeTL, dsSizeTR, dsSizeBL, dsSizeBR };
enum TRBHandle { rhCenter, rhSides, rhCorners, rhFrame };
using TRBHandles = TSet<TRBHandle>;
using TRBResizingEvent = std::function<void(TObject* sender, const TFloatRect& oldLocation, TFloatRect& newLocation,
                                            TDragState dragState, TShiftState shift)>;

class TRubberbandLayer : public TPositionedLayer {
 public:
  explicit TRubberbandLayer(TLayerCollection* collection);
  ~TRubberbandLayer() override;

  // The layer that follows the frame; while there is one, the band itself repaints nothing.
  TPositionedLayer* ChildLayer() const { return childLayer_; }
  void SetChildLayer(TPositionedLayer* value);
  // Handle colours are stored into the buffer as they are, without blending.
  TColor32 HandleFrame() const { return handleFrame_; }
  void SetHandleFrame(TColor32 value);
  TColor32 HandleFill() const { return handleFill_; }
  void SetHandleFill(TColor32 value);
  TRBHandles Handles() const { return handles_; }
  void SetHandles(TRBHandles value);
  // Half the side of a handle square; at least 1.
  int HandleSize() const { return handleSize_; }
  void SetHandleSize(int value);
  // Resize limits in Location's units; a maximum smaller than its minimum is no limit at all.
  float MinFrameWidth() const { return minFrameWidth_; }
  void SetMinFrameWidth(float value) { minFrameWidth_ = value; }
  float MaxFrameHeight() const { return maxFrameHeight_; }
  void SetMaxFrameHeight(float value) { maxFrameHeight_ = value; }
  float MinFrameHeight() const { return minFrameHeight_; }
  void SetMinFrameHeight(float value) { minFrameHeight_ = value; }
  float MaxFrameWidth() const { return maxFrameWidth_; }
  void SetMaxFrameWidth(float value) { maxFrameWidth_ = value; }
  bool Dragging() const { return dragging_; }
  TDragState DragState() const { return dragState_; }

  // What a press at (x, y) in control coordinates would drag.
  virtual TDragState GetDragState(int x, int y);
  bool DoHitTest(int x, int y) override { return GetDragState(x, y) != dsNone; }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Notification(TCustomLayer* layer) override;
  void Paint(TBitmap32* buffer) override;
  TCustomLayer* NewOfSameClass(TLayerCollection* collection) const override {
    return new TRubberbandLayer(collection);
  }

  TNotifyEvent OnUserChange;
  TRBResizingEvent OnResizing;

 protected:
  void DoSetLocation(const TFloatRect& value) override;
  virtual void DoResizing(const TFloatRect& oldLocation, TFloatRect& newLocation, TDragState dragState,
                          TShiftState shift);

 private:
  void HandleLookChanged();

  TPositionedLayer* childLayer_ = nullptr;
  TColor32 handleFrame_ = 0x00000000u;
  TColor32 handleFill_ = 0x00FFFFFFu;
  TRBHandles handles_{rhCenter, rhSides, rhCorners, rhFrame};
  int handleSize_ = 3;
  float minFrameWidth_ = 10.0f;
  float maxFrameHeight_ = 0;
  float minFrameHeight_ = 10.0f;
  float maxFrameWidth_ = 0;
  bool dragging_ = false;
  TDragState dragState_ = dsNone;
  TFloatRect oldLocation_;
  TFloatPoint mouseShift_;
};

}  // namespace Bmp32
