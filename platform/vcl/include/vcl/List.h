// TList, the class library's list of untyped pointers (borrowed, never freed by the list), and
// TObjectList, which may own its objects.
#pragma once

#include <functional>
#include <vector>

#include "vcl/Object.h"
#include "vcl/SysUtils.h"

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// Indexes outside the list raise EListError "List index out of bounds (<index>)".
class TList : public TObject {
 public:
  ~TList() override;

  int Count() const { return int(items_.size()); }
  // Grows with nulls or drops the last items.
  void SetCount(int count);
  void* Items(int index) const;
  template <class T>
  T* Get(int index) const {
    return static_cast<T*>(Items(index));
  }
  void Put(int index, void* item);
  void* operator[](int index) const { return Items(index); }

  int Add(void* item);
  void Insert(int index, void* item);
  void Delete(int index);
  // Removes the first occurrence; its former index, or -1.
  int Remove(void* item);
  // Removes the first occurrence without the lnDeleted notification; the item, or null.
  void* Extract(void* item);
  void Clear();
  int IndexOf(const void* item) const;
  void Exchange(int index1, int index2);
  void Move(int currentIndex, int newIndex);
  void* First() const { return Items(0); }
  void* Last() const { return Items(Count() - 1); }
  // Drops the null items.
  void Pack();
  // Stable, by `compare` (negative, 0, positive).
  void Sort(const std::function<int(void* a, void* b)>& compare);

 protected:
  virtual void Notify(void* item, TListNotification action) {}

 private:
  void CheckIndex(int index) const;
  std::vector<void*> items_;
};

class TObjectList : public TList {
 public:
  explicit TObjectList(bool ownsObjects = true) : OwnsObjects(ownsObjects) {}
  // Frees the objects it owns.
  ~TObjectList() override { Clear(); }
  TObject* Objects(int index) const { return static_cast<TObject*>(Items(index)); }
  int Add(TObject* object) { return TList::Add(object); }
  bool OwnsObjects;

 protected:
  void Notify(void* item, TListNotification action) override;
};
