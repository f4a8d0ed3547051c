// The layer collection with its z-order mouse dispatch, the base layer and the positioned layer.
#include "bitmap32/Layers.h"

#include <algorithm>

#include "bitmap32/Image.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace Bmp32 {
namespace {
void SetScreenCursor(TCursor cursor) {
  if (Screen) Screen->SetCursor(cursor);
}
}  // namespace

// ---- TLayerCollection ----

TLayerCollection::~TLayerCollection() {
  // Each dying layer calls RemoveItem, whose BeginUpdate and EndUpdate move the count from 1 to 2
  // and back, so it never reaches zero.
  updateCount_ = 1;  // nothing is signalled while the layers go
  while (!items_.empty()) delete items_.back();
}

TCustomLayer* TLayerCollection::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return items_[std::size_t(index)];
}

void TLayerCollection::SetItems(int index, const TCustomLayer* value) { Items(index)->Assign(value); }

void TLayerCollection::Delete(int index) { delete Items(index); }

void TLayerCollection::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TLayerCollection*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  // Copying from itself would delete the very layers that are about to be copied.
  if (other == this) return;
  BeginUpdate();
  try {
    while (!items_.empty()) delete items_.back();
    // The new layer's pointer isn't kept here, since a layer enters the collection it is
    // constructed with; copying from the bottom up keeps the z-order.
    for (const TCustomLayer* layer : other->items_) layer->NewOfSameClass(this)->Assign(layer);
  } catch (...) {
    // Balances BeginUpdate when a copy fails; the layers copied so far remain.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TLayerCollection::Clear() {
  BeginUpdate();
  while (!items_.empty()) delete items_.back();
  EndUpdate();
}

// Calls nest: only the outermost pair fires OnChanging here and OnChange in EndUpdate.
void TLayerCollection::BeginUpdate() {
  if (updateCount_ == 0 && OnChanging) OnChanging(this);
  ++updateCount_;
}

void TLayerCollection::EndUpdate() {
  if (updateCount_ <= 0) throw EAssertionFailed("Unpaired EndUpdate");
  if (--updateCount_ == 0) Changed();
}

// The update count is not looked at here, so a layer's own Changed gets through during an update,
// unlike GDIUpdate.
void TLayerCollection::Changed() {
  if (OnChange) OnChange(this);
}

void TLayerCollection::GDIUpdate() {
  if (updateCount_ == 0 && OnGDIUpdate) OnGDIUpdate(this);
}

// The last item is on top, so the search runs backwards. One matching bit of the mask is enough,
// and layers without any are skipped before HitTest can call their handler.
TCustomLayer* TLayerCollection::FindLayerAtPos(int x, int y, std::uint32_t optionMask) {
  for (int i = Count() - 1; i >= 0; --i) {
    TCustomLayer* layer = items_[std::size_t(i)];
    if ((layer->LayerOptions() & optionMask) != 0 && layer->HitTest(x, y)) return layer;
  }
  return nullptr;
}

namespace {
TLayerState StateOf(TMouseButton button) {
  return button == mbLeft ? lsMouseLeft : button == mbRight ? lsMouseRight : lsMouseMiddle;
}
}  // namespace

// A listener takes the press wherever the pointer is. Without one, a left press makes the layer
// under the pointer the listener, unless it has LOB_NO_CAPTURE. Only a listener is told of the
// press; another target is just returned.
TCustomLayer* TLayerCollection::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomLayer* target = mouseListener_ ? mouseListener_ : FindLayerAtPos(x, y, LOB_MOUSE_EVENTS);
  if (button == mbLeft && target != mouseListener_ && (!target || !(target->LayerOptions() & LOB_NO_CAPTURE))) {
    SetMouseListener(target);
  }
  if (mouseListener_) {
    TLayerStates states = mouseListener_->LayerStates();
    states.Include(StateOf(button));
    mouseListener_->SetLayerStates(states);
    mouseListener_->MouseDown(button, shift, x, y);
  }
  return target;
}

TCustomLayer* TLayerCollection::MouseMove(TShiftState shift, int x, int y) {
  TCustomLayer* target = mouseListener_ ? mouseListener_ : FindLayerAtPos(x, y, LOB_MOUSE_EVENTS);
  if (target) {
    target->MouseMove(shift, x, y);
  } else if (auto* control = dynamic_cast<TControl*>(owner_)) {
    SetScreenCursor(control->Cursor());
  }
  return target;
}

TCustomLayer* TLayerCollection::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomLayer* target = mouseListener_ ? mouseListener_ : FindLayerAtPos(x, y, LOB_MOUSE_EVENTS);
  if (target) {
    TLayerStates states = target->LayerStates();
    states.Exclude(StateOf(button));
    target->SetLayerStates(states);
    target->MouseUp(button, shift, x, y);
  }
  // The listener is read again because the handler may have changed it. Capture lasts until no
  // button is held: with left and right down, releasing left keeps it and releasing right ends it.
  if (mouseListener_ && mouseListener_->LayerStates().Empty()) SetMouseListener(nullptr);
  return target;
}

void TLayerCollection::SetMouseEvents(bool value) {
  mouseEvents_ = value;
  SetMouseListener(nullptr);
}

// The old listener's pressed buttons are cleared, as it may not see their release.
void TLayerCollection::SetMouseListener(TCustomLayer* value) {
  if (value == mouseListener_) return;
  if (mouseListener_) mouseListener_->SetLayerStates({});
  mouseListener_ = value;
}

void TLayerCollection::InsertItem(TCustomLayer* layer) {
  BeginUpdate();
  items_.push_back(layer);
  EndUpdate();
}

// Only takes the layer off the list; SetLayerCollection releases the mouse listener beforehand,
// and deleting is left to the caller.
void TLayerCollection::RemoveItem(TCustomLayer* layer) {
  BeginUpdate();
  items_.erase(std::remove(items_.begin(), items_.end(), layer), items_.end());
  EndUpdate();
}

void TLayerCollection::SetLayerIndex(TCustomLayer* layer, int value) {
  const auto found = std::find(items_.begin(), items_.end(), layer);
  if (found == items_.end()) return;
  const int current = int(found - items_.begin());
  value = std::clamp(value, 0, Count() - 1);
  if (value == current) return;
  const bool visible = layer->Visible();
  if (visible) BeginUpdate();
  // After the erase the insert index is still the final one: moving A to 2 in A, B, C, D leaves B,
  // C, D, and inserting at 2 gives B, C, A, D.
  items_.erase(found);
  items_.insert(items_.begin() + value, layer);
  if (visible) EndUpdate();
}

// ---- TCustomLayer ----

TCustomLayer::TCustomLayer(TLayerCollection* collection) { SetLayerCollection(collection); }

TCustomLayer::~TCustomLayer() {
  // The handler runs while the layer is still in its collection, which it leaves as the last step
  // below.
  if (OnDestroy) OnDestroy(this);
  // A told layer may take itself off the list, or drop the whole list, while it is told.
  while (notifyList_ && !notifyList_->empty()) {
    TCustomLayer* told = notifyList_->back();
    notifyList_->pop_back();
    told->Notification(this);
  }
  notifyList_.reset();
  SetLayerCollection(nullptr);
}

// The list holds plain pointers, so a listed layer has to be removed before it is destroyed.
// Adding it twice has no effect.
void TCustomLayer::AddNotification(TCustomLayer* layer) {
  if (!notifyList_) notifyList_ = std::make_unique<std::vector<TCustomLayer*>>();
  if (std::find(notifyList_->begin(), notifyList_->end(), layer) == notifyList_->end()) notifyList_->push_back(layer);
}

void TCustomLayer::RemoveNotification(TCustomLayer* layer) {
  if (!notifyList_) return;
  std::erase(*notifyList_, layer);
  if (notifyList_->empty()) notifyList_.reset();
}

void TCustomLayer::SetCursor(TCursor value) {
  cursor_ = value;
  if (collection_ && collection_->MouseListener() == this) SetScreenCursor(value);
}

void TCustomLayer::SetLayerCollection(TLayerCollection* value) {
  if (value == collection_) return;
  if (collection_) {
    // Dropped first, so the old collection doesn't send mouse events to a layer it no longer
    // holds.
    if (collection_->MouseListener() == this) collection_->SetMouseListener(nullptr);
    collection_->RemoveItem(this);
    collection_ = nullptr;
  }
  if (value) {
    // Set before InsertItem, whose OnChange handler may already ask this layer for its index.
    collection_ = value;
    value->InsertItem(this);
  }
}

int TCustomLayer::Index() const {
  if (!collection_) return -1;
  for (int i = 0; i < collection_->Count(); ++i) {
    if (collection_->Items(i) == this) return i;
  }
  return -1;
}

void TCustomLayer::SetIndex(int value) {
  if (collection_ && value != Index()) collection_->SetLayerIndex(this, value);
}

// Count() is one past the last index, and SetLayerIndex clamps it: with 4 layers, 4 becomes 3.
void TCustomLayer::BringToFront() {
  if (collection_) SetIndex(collection_->Count());
}

void TCustomLayer::SendToBack() { SetIndex(0); }

void TCustomLayer::SetLayerOptions(std::uint32_t value) {
  Changing();
  options_ = value;
  Changed();
}

bool TCustomLayer::HitTest(int x, int y) {
  bool passed = DoHitTest(x, y);
  if (OnHitTest) OnHitTest(this, x, y, passed);
  return passed;
}

void TCustomLayer::DoPaint(TBitmap32* buffer) {
  Paint(buffer);
  if (OnPaint) OnPaint(this, buffer);
}

void TCustomLayer::Changing() {
  if (Visible() && collection_ && !(options_ & LOB_NO_UPDATE) && collection_->OnChanging) {
    collection_->OnChanging(collection_);
  }
}

// A hidden layer is silent unless it has LOB_GDI_OVERLAY, which asks for a GDI update instead.
// LOB_NO_UPDATE silences both.
void TCustomLayer::Changed() {
  if (!collection_ || (options_ & LOB_NO_UPDATE)) return;
  if (Visible()) {
    collection_->Changed();
  } else if (options_ & LOB_GDI_OVERLAY) {
    collection_->GDIUpdate();
  }
}

void TCustomLayer::SetAsMouseListener() {
  if (!collection_) return;
  collection_->SetMouseListener(this);
  SetScreenCursor(cursor_);
}

void TCustomLayer::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TCustomLayer::MouseMove(TShiftState shift, int x, int y) {
  // Set before the handler, so OnMouseMove can choose another cursor.
  SetScreenCursor(cursor_);
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TCustomLayer::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  SetScreenCursor(crDefault);
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

// ---- TPositionedLayer ----

TPositionedLayer::TPositionedLayer(TLayerCollection* collection) : TCustomLayer(collection) {
  // Written straight to the field, so nothing is signalled beyond the insertion made by the base
  // constructor.
  options_ = LOB_VISIBLE | LOB_MOUSE_EVENTS;
}

void TPositionedLayer::SetLocation(const TFloatRect& value) {
  Changing();
  DoSetLocation(value);
  Changed();
}

void TPositionedLayer::SetScaled(bool value) {
  if (value == scaled_) return;
  Changing();
  scaled_ = value;
  Changed();
}

// The scale is fixed point with 65536 standing for 1: with ScaleX 131072 and ShiftX 10, a Left of
// 5 becomes 5 * 2 + 10 = 20. An unscaled layer, or one without a transform to use, keeps its
// location as it is.
TFloatRect TPositionedLayer::GetAdjustedLocation() const {
  const TLayerCollection* collection = LayerCollection();
  if (!scaled_ || !collection || !collection->CoordXForm()) return location_;
  const TBitmapTransform& t = *collection->CoordXForm();
  const auto x = [&](float v) { return float(double(t.ScaleX) * v / 65536 + t.ShiftX); };
  const auto y = [&](float v) { return float(double(t.ScaleY) * v / 65536 + t.ShiftY); };
  return TFloatRect{x(location_.Left), y(location_.Top), x(location_.Right), y(location_.Bottom)};
}

// Right and Bottom are excluded, so layers that share an edge are not both hit there, and an empty
// rectangle is never hit.
bool TPositionedLayer::DoHitTest(int x, int y) {
  const TFloatRect r = GetAdjustedLocation();
  return r.Left <= float(x) && float(x) < r.Right && r.Top <= float(y) && float(y) < r.Bottom;
}

}  // namespace Bmp32
