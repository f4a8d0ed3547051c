// Bitmap lists: a component that keeps an indexed list of 32-bit bitmaps which a form description
// carries, each bitmap stored with its settings and its pixel data.
#pragma once

#include <memory>

#include "bitmap32/Bitmap32.h"
#include "vcl/Collection.h"
#include "vcl/Component.h"

namespace Bmp32 {

class TBitmap32Item : public TCollectionItem {
 public:
  explicit TBitmap32Item(TCollection* collection);
  ~TBitmap32Item() override;

  void Assign(const TPersistent* source) override;
  // Stored as "Bitmap.DrawMode", "Bitmap.MasterAlpha", "Bitmap.OuterColor", "Bitmap.StretchFilter"
  // (each when not at its default) and the bitmap's own "Data" as "Bitmap.Data".
  void DefineProperties(TFiler& filer) override;

  TBitmap32* Bitmap() const { return bitmap_.get(); }
  // Copies into the owned bitmap.
  void SetBitmap(const TBitmap32* value) { bitmap_->Assign(value); }

 private:
  std::unique_ptr<TBitmap32> bitmap_;
};

class TBitmap32Collection : public TOwnedCollection {
 public:
  TBitmap32Collection(TPersistent* owner, TClass itemClass) : TOwnedCollection(owner, itemClass) {}

  TBitmap32Item* Add() { return static_cast<TBitmap32Item*>(TCollection::Add()); }
  // EListError outside 0..Count-1.
  TBitmap32Item* Items(int index) const { return ItemsAs<TBitmap32Item>(index); }
  // Assigns `value` into the item at `index`.
  void SetItems(int index, const TBitmap32Item* value) { TCollection::SetItem(index, value); }
};

class TBitmap32List : public TComponent {
 public:
  explicit TBitmap32List(TComponent* owner);
  ~TBitmap32List() override;

  // Stored as the collection "Bitmaps"; a malformed one leaves the list as it was.
  void DefineProperties(TFiler& filer) override;

  TBitmap32Collection* Bitmaps() const { return bitmaps_.get(); }
  // Copies the given collection's items into the list's own collection: the list keeps owning
  // only what it made.
  void SetBitmaps(const TBitmap32Collection* value) { bitmaps_->Assign(value); }
  // EListError outside 0..Count-1.
  TBitmap32* Bitmap(int index) const { return bitmaps_->Items(index)->Bitmap(); }
  void SetBitmap(int index, const TBitmap32* value) { bitmaps_->Items(index)->SetBitmap(value); }

 private:
  std::unique_ptr<TBitmap32Collection> bitmaps_;
};

}  // namespace Bmp32
