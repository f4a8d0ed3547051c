// TCollection and TCollectionItem.
#include "vcl/Collection.h"

#include <algorithm>
#include <memory>

// ---- TCollectionItem ----

TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

// Deleting an item also takes it out of its collection. The loops in ~TCollection and Clear rely
// on this to shrink items_ and come to an end.
TCollectionItem::~TCollectionItem() {
  if (collection_) collection_->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* collection) {
  if (collection == collection_) return;
  // The old collection must be left first: InsertItem overwrites collection_, and the old list
  // would keep a pointer to this item.
  if (collection_) collection_->RemoveItem(this);
  if (collection) collection->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!collection_) return -1;
  auto& items = collection_->items_;
  return int(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index) {
  if (!collection_) return;
  auto& items = collection_->items_;
  const int current = Index();
  // Positions outside the list are clamped: with four items, 9 becomes 3 and -2 becomes 0.
  index = std::clamp(index, 0, int(items.size()) - 1);
  if (index == current) return;
  items.erase(items.begin() + current);
  // The index counts positions after the erase, so moving A in A B C to 2 gives B C A.
  items.insert(items.begin() + index, this);
  Changed(true);
}

TPersistent* TCollectionItem::GetOwner() const { return collection_; }

void TCollectionItem::Changed(bool allItems) {
  // A null argument to Update means the collection as a whole changed; otherwise it names the one
  // item.
  if (collection_ && collection_->updateCount_ == 0) collection_->Update(allItems ? nullptr : this);
}

// ---- TCollection ----

TCollection::TCollection(TClass itemClass) : itemClass_(itemClass) {}

TCollection::~TCollection() {
  // No change reports while going.
  ++updateCount_;
  while (!items_.empty()) delete items_.back();
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return items_[size_t(index)];
}

void TCollection::SetItem(int index, const TCollectionItem* value) { Items(index)->Assign(value); }

void TCollection::InsertItem(TCollectionItem* item) {
  items_.push_back(item);
  item->collection_ = this;
  // Removal never turns the counter back, so an id is not reused, and an item that moves here from
  // another collection gets a new one.
  item->id_ = nextId_++;
  Notify(item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
  // Sent while the item is still in the list and linked to it, so a receiver can still read its
  // Index.
  Notify(item, cnExtracting);
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it != items_.end()) items_.erase(it);
  item->collection_ = nullptr;
  Changed();
}

TCollectionItem* TCollection::Add() {
  if (!itemClass_ || !itemClass_->CreateItem) {
    throw EInvalidOperation("Cannot create items of class " + (itemClass_ ? itemClass_->Name : std::string("nil")));
  }
  return itemClass_->CreateItem(this);
}

TCollectionItem* TCollection::AddWithoutUpdate() {
  // The raised count mutes the report from InsertItem. It is lowered by hand because EndUpdate
  // would send that report at zero.
  ++updateCount_;
  TCollectionItem* item = nullptr;
  try {
    item = Add();
  } catch (...) {
    --updateCount_;
    throw;
  }
  --updateCount_;
  return item;
}

TCollectionItem* TCollection::Insert(int index) {
  if (index < 0 || index > Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  BeginUpdate();
  TCollectionItem* item = Add();
  // Add appends the item and SetIndex then moves it; both happen inside the update, so they are
  // reported once.
  item->SetIndex(index);
  EndUpdate();
  return item;
}

void TCollection::Delete(int index) {
  TCollectionItem* item = Items(index);
  // The delete that follows leads to RemoveItem, so cnExtracting comes after cnDeleting.
  Notify(item, cnDeleting);
  delete item;
}

void TCollection::Clear() {
  if (items_.empty()) return;
  BeginUpdate();
  while (!items_.empty()) {
    Notify(items_.back(), cnDeleting);
    delete items_.back();
  }
  EndUpdate();
}

void TCollection::Extract(TCollectionItem* item) {
  if (item && item->collection_ == this) RemoveItem(item);
}

TCollectionItem* TCollection::FindItemID(int id) const {
  for (TCollectionItem* item : items_) {
    if (item->id_ == id) return item;
  }
  return nullptr;
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate() {
  if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TCollection::Changed() {
  if (updateCount_ == 0) Update(nullptr);
}

void TCollection::Assign(const TPersistent* source) {
  auto other = dynamic_cast<const TCollection*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  // Without this test Clear would destroy the items about to be copied.
  if (other == this) return;
  // The outer update folds Clear and every Add into one report. If a copy throws, the items made
  // so far stay and the report is still sent.
  BeginUpdate();
  try {
    Clear();
    for (TCollectionItem* item : other->items_) Add()->Assign(item);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}
