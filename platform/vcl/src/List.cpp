// TList and TObjectList.
#include "vcl/List.h"

#include <algorithm>

// Keeps an ordered array of untyped pointers and reports items that come and go through Notify,
// which the object list uses to free what it owns. The array is changed before Notify runs, so a
// handler sees the new state. Null entries are allowed but never reported, and reordering reports
// nothing.
TList::~TList() {
  // Quietly: a destructor must not call into a descendant that is already gone.
  items_.clear();
}

void TList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// Shrinking deletes from the end, so each dropped item is notified; growing fills with nulls.
void TList::SetCount(int count) {
  if (count < 0) throw EListError("List count out of bounds (" + std::to_string(count) + ")");
  while (Count() > count) Delete(Count() - 1);
  items_.resize(size_t(count), nullptr);
}

void* TList::Items(int index) const {
  CheckIndex(index);
  return items_[size_t(index)];
}

void TList::Put(int index, void* item) {
  CheckIndex(index);
  void* old = items_[size_t(index)];
  // Without this, storing the same pointer again would make an owning list free an object it still
  // holds.
  if (old == item) return;
  items_[size_t(index)] = item;
  if (old) Notify(old, lnDeleted);
  if (item) Notify(item, lnAdded);
}

int TList::Add(void* item) {
  items_.push_back(item);
  if (item) Notify(item, lnAdded);
  return Count() - 1;
}

void TList::Insert(int index, void* item) {
  if (index < 0 || index > Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  items_.insert(items_.begin() + index, item);
  if (item) Notify(item, lnAdded);
}

void TList::Delete(int index) {
  CheckIndex(index);
  void* item = items_[size_t(index)];
  items_.erase(items_.begin() + index);
  if (item) Notify(item, lnDeleted);
}

int TList::Remove(void* item) {
  int index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}

void* TList::Extract(void* item) {
  int index = IndexOf(item);
  if (index < 0) return nullptr;
  items_.erase(items_.begin() + index);
  // Reported as extracted, not deleted, so an owning list leaves the object to the caller.
  if (item) Notify(item, lnExtracted);
  return item;
}

void TList::Clear() {
  while (!items_.empty()) Delete(Count() - 1);
}

int TList::IndexOf(const void* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : int(it - items_.begin());
}

void TList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(items_[size_t(index1)], items_[size_t(index2)]);
}

// newIndex is the final position: moving 0 to 2 in A B C D gives B C A D.
void TList::Move(int currentIndex, int newIndex) {
  if (currentIndex == newIndex) return;
  CheckIndex(currentIndex);
  CheckIndex(newIndex);
  void* item = items_[size_t(currentIndex)];
  items_.erase(items_.begin() + currentIndex);
  items_.insert(items_.begin() + newIndex, item);
}

void TList::Pack() { std::erase(items_, nullptr); }

void TList::Sort(const std::function<int(void*, void*)>& compare) {
  std::stable_sort(items_.begin(), items_.end(), [&](void* a, void* b) { return compare(a, b) < 0; });
}

void TObjectList::Notify(void* item, TListNotification action) {
  // The cast from void* is unchecked, so entries must have been stored as TObject pointers.
  if (OwnsObjects && action == lnDeleted) static_cast<TObject*>(item)->Free();
}
