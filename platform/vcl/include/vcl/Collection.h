// TCollection and TCollectionItem: an owned, ordered list of items of one class, with change
// notification batched by BeginUpdate/EndUpdate and streaming of the items' properties.
#pragma once

#include <string>
#include <vector>

#include "vcl/Object.h"
#include "vcl/SysUtils.h"

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
 public:
  // Joins `collection` (at the end) when it is given.
  explicit TCollectionItem(TCollection* collection);
  // Leaves its collection.
  ~TCollectionItem() override;

  TCollection* Collection() const { return collection_; }
  // Moves the item to another collection (null: none; the caller then owns it).
  void SetCollection(TCollection* collection);
  int Index() const;
  // Moves the item within its collection; the index is clamped to the list.
  virtual void SetIndex(int index);
  // A number unique within the collection, kept for the item's life.
  int ID() const { return id_; }
  // The name shown for the item: its class name unless a descendant says otherwise.
  virtual std::string GetDisplayName() const { return ClassName(); }
  std::string DisplayName() const { return GetDisplayName(); }
  TPersistent* GetOwner() const override;

 protected:
  // Tells the collection that this item (or, with allItems, every item) changed.
  virtual void Changed(bool allItems);

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  int id_ = 0;
};

class TCollection : public TPersistent {
 public:
  // Items made by Add and Insert are of `itemClass` (which must be constructible from a collection).
  explicit TCollection(TClass itemClass);
  // Frees the items.
  ~TCollection() override;

  TClass ItemClass() const { return itemClass_; }
  int Count() const { return int(items_.size()); }
  // EListError "List index out of bounds (<index>)" outside 0..Count-1.
  TCollectionItem* Items(int index) const;
  template <class T>
  T* ItemsAs(int index) const {
    return static_cast<T*>(Items(index));
  }
  // Assigns `value` to the item at `index`.
  void SetItem(int index, const TCollectionItem* value);

  TCollectionItem* Add();
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();
  // Takes the item out without freeing it; the caller owns it.
  void Extract(TCollectionItem* item);
  TCollectionItem* FindItemID(int id) const;

  // Nested; the changes are reported once, by the outermost EndUpdate.
  virtual void BeginUpdate();
  virtual void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  // Replaces the items by copies of `source`'s items (each item's Assign).
  void Assign(const TPersistent* source) override;
  TPersistent* GetOwner() const override { return nullptr; }

 protected:
  // Reports a change of one item, or of all (item null), outside updates.
  virtual void Update(TCollectionItem* item) {}
  virtual void Notify(TCollectionItem* item, TCollectionNotification action) {}
  // Add without Update while the new item is made (a derived item's own constructor runs after it
  // joined the collection): the caller tells its owner once the item is whole.
  TCollectionItem* AddWithoutUpdate();
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);

  TClass itemClass_;
  std::vector<TCollectionItem*> items_;
  int updateCount_ = 0;
  int nextId_ = 0;
};

// A collection that names its owner (for the owner's notifications and names).
class TOwnedCollection : public TCollection {
 public:
  TOwnedCollection(TPersistent* owner, TClass itemClass) : TCollection(itemClass), owner_(owner) {}
  TPersistent* GetOwner() const override { return owner_; }

 private:
  TPersistent* owner_;
};

// Adds an item to `collection` with `adding` set while it is made: the item's base joins the
// collection (and reports the change) before the item is whole, and an owner that mirrors its
// items elsewhere skips that report and takes the item once this returns.
template <class T>
T* AddWholeItem(TCollection& collection, bool& adding) {
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{adding};
  adding = true;
  return static_cast<T*>(collection.TCollection::Add());
}
