// Layers drawn above an image control's bitmap: the ordered collection that paints them and
// dispatches the mouse to them by z-order, the base layer, and the positioned layer, whose float
// rectangle may be in bitmap coordinates and then scales with the image.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "bitmap32/Bitmap32.h"
#include "vcl/Controls.h"

namespace Bmp32 {

inline constexpr std::uint32_t LOB_VISIBLE = 0x80000000u;
inline constexpr std::uint32_t LOB_GDI_OVERLAY = 0x40000000u;
inline constexpr std::uint32_t LOB_MOUSE_EVENTS = 0x20000000u;
inline constexpr std::uint32_t LOB_NO_UPDATE = 0x10000000u;
inline constexpr std::uint32_t LOB_NO_CAPTURE = 0x08000000u;

enum TLayerState { lsMouseLeft, lsMouseRight, lsMouseMiddle };
using TLayerStates = TSet<TLayerState>;

class TCustomLayer;
struct TBitmapTransform;
using THitTestEvent = std::function<void(TObject* sender, int x, int y, bool& passed)>;
using TPaintLayerEvent = std::function<void(TObject* sender, TBitmap32* buffer)>;

class TLayerCollection : public TPersistent {
 public:
  explicit TLayerCollection(TPersistent* owner) : owner_(owner) {}
  ~TLayerCollection() override;

  // From another collection, inside one update: the own layers go (last first), then each source
  // layer is matched by a new layer of its class that the source layer is assigned into.
  void Assign(const TPersistent* source) override;

  // A new layer of class T joins at the top.
  template <class T>
  T* Add() {
    return new T(this);
  }
  // Adds inside one update and moves the new layer to index.
  template <class T>
  T* Insert(int index) {
    BeginUpdate();
    T* layer = Add<T>();
    SetLayerIndex(layer, index);
    EndUpdate();
    return layer;
  }
  // EListError for an index outside the list.
  void Delete(int index);
  void Clear();
  int Count() const { return int(items_.size()); }
  TCustomLayer* Items(int index) const;
  // Assigns the given layer's properties into the layer at index.
  void SetItems(int index, const TCustomLayer* value);

  void BeginUpdate();
  // EAssertionFailed "Unpaired EndUpdate" without an open update.
  void EndUpdate();
  void Changed();
  void GDIUpdate();

  // The topmost layer whose options share a bit with the mask and which passes the hit test.
  TCustomLayer* FindLayerAtPos(int x, int y, std::uint32_t optionMask);
  TCustomLayer* MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  TCustomLayer* MouseMove(TShiftState shift, int x, int y);
  TCustomLayer* MouseUp(TMouseButton button, TShiftState shift, int x, int y);

  bool MouseEvents() const { return mouseEvents_; }
  void SetMouseEvents(bool value);
  TCustomLayer* MouseListener() const { return mouseListener_; }
  void SetMouseListener(TCustomLayer* value);
  TPersistent* Owner() const { return owner_; }
  const TBitmapTransform* CoordXForm() const { return transform_; }
  void SetCoordXForm(const TBitmapTransform* value) { transform_ = value; }

  // Used by the layers themselves.
  void InsertItem(TCustomLayer* layer);
  void RemoveItem(TCustomLayer* layer);
  void SetLayerIndex(TCustomLayer* layer, int value);

  TNotifyEvent OnChanging;
  TNotifyEvent OnChange;
  TNotifyEvent OnGDIUpdate;

 private:
  const TBitmapTransform* transform_ = nullptr;
  std::vector<TCustomLayer*> items_;
  bool mouseEvents_ = true;
  TCustomLayer* mouseListener_ = nullptr;
  int updateCount_ = 0;
  TPersistent* owner_;
};

class TCustomLayer : public TPersistent {
 public:
  explicit TCustomLayer(TLayerCollection* collection);
  // Fires OnDestroy, tells the layers of the notify list (last first), then leaves the collection.
  ~TCustomLayer() override;

  TLayerCollection* LayerCollection() const { return collection_; }
  void SetLayerCollection(TLayerCollection* value);
  int Index() const;
  void SetIndex(int value);
  void BringToFront();
  void SendToBack();
  std::uint32_t LayerOptions() const { return options_; }
  void SetLayerOptions(std::uint32_t value);
  bool Visible() const { return (options_ & LOB_VISIBLE) != 0; }
  void SetVisible(bool value) { SetLayerOptions(value ? options_ | LOB_VISIBLE : options_ & ~LOB_VISIBLE); }
  bool MouseEvents() const { return (options_ & LOB_MOUSE_EVENTS) != 0; }
  void SetMouseEvents(bool value) {
    SetLayerOptions(value ? options_ | LOB_MOUSE_EVENTS : options_ & ~LOB_MOUSE_EVENTS);
  }
  TCursor Cursor() const { return cursor_; }
  // The mouse listener shows a new cursor at once.
  void SetCursor(TCursor value);
  TLayerStates LayerStates() const { return states_; }
  void SetLayerStates(TLayerStates value) { states_ = value; }

  bool HitTest(int x, int y);
  void DoPaint(TBitmap32* buffer);
  void Changing();
  void Changed();
  void SetAsMouseListener();
  // Layers told through Notification when this one is destroyed; each is held once.
  void AddNotification(TCustomLayer* layer);
  void RemoveNotification(TCustomLayer* layer);

  virtual bool DoHitTest(int x, int y) { return true; }
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void Paint(TBitmap32* buffer) {}
  virtual void PaintGDI(TCanvas* canvas) {}
  // A layer of the notify list is being destroyed.
  virtual void Notification(TCustomLayer* layer) {}
  // A new layer of this object's class in the collection (how Assign copies a collection).
  virtual TCustomLayer* NewOfSameClass(TLayerCollection* collection) const { return new TCustomLayer(collection); }

  THitTestEvent OnHitTest;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TPaintLayerEvent OnPaint;
  TNotifyEvent OnDestroy;

 protected:
  std::uint32_t options_ = LOB_VISIBLE;

 private:
  TCursor cursor_ = 0;
  std::unique_ptr<std::vector<TCustomLayer*>> notifyList_;
  TLayerCollection* collection_ = nullptr;
  TLayerStates states_;
};

class TPositionedLayer : public TCustomLayer {
 public:
  explicit TPositionedLayer(TLayerCollection* collection);
  TFloatRect Location() const { return location_; }
  void SetLocation(const TFloatRect& value);
  bool Scaled() const { return scaled_; }
  void SetScaled(bool value);
  // Location in control coordinates.
  TFloatRect GetAdjustedLocation() const;
  bool DoHitTest(int x, int y) override;
  TCustomLayer* NewOfSameClass(TLayerCollection* collection) const override {
    return new TPositionedLayer(collection);
  }

 protected:
  virtual void DoSetLocation(const TFloatRect& value) { location_ = value; }

 private:
  TFloatRect location_{0, 0, 64, 64};
  bool scaled_ = false;
};

}  // namespace Bmp32
