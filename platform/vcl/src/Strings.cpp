// TStrings and TStringList.
#include "vcl/Strings.h"

#include <algorithm>

#include "win32/AtomicFile.h"
#include "win32/IniDocument.h"
#include "win32/StoredFile.h"

// ---- TStrings ----

void TStrings::IndexError(int index) const {
  throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TStrings::Put(int index, const std::string& text) {
  // Fetched before Delete so that the item keeps its object when only the text changes. This
  // version serves lists that offer just Insert and Delete; TStringList edits in place.
  TObject* object = GetObject(index);
  BeginUpdate();
  Delete(index);
  InsertObject(index, text, object);
  EndUpdate();
}

// Lists without objects can leave this and PutObject alone: every item then reports null and a
// stored object is dropped.
TObject* TStrings::GetObject(int) const { return nullptr; }

void TStrings::PutObject(int, TObject*) {}

int TStrings::Add(const std::string& text) {
  int index = Count();
  Insert(index, text);
  return index;
}

int TStrings::AddObject(const std::string& text, TObject* object) {
  int index = Add(text);
  PutObject(index, object);
  return index;
}

void TStrings::InsertObject(int index, const std::string& text, TObject* object) {
  Insert(index, text);
  PutObject(index, object);
}

void TStrings::Exchange(int index1, int index2) {
  BeginUpdate();
  // Text and object of the first item are saved before Put overwrites them.
  std::string text = Get(index1);
  TObject* object = GetObject(index1);
  Put(index1, Get(index2));
  PutObject(index1, GetObject(index2));
  Put(index2, text);
  PutObject(index2, object);
  EndUpdate();
}

void TStrings::Move(int currentIndex, int newIndex) {
  if (currentIndex == newIndex) return;
  BeginUpdate();
  std::string text = Get(currentIndex);
  TObject* object = GetObject(currentIndex);
  Delete(currentIndex);
  // newIndex counts in the list after the deletion: moving 0 to 2 in a, b, c first leaves b, c and
  // then gives b, c, a.
  InsertObject(newIndex, text, object);
  EndUpdate();
}

void TStrings::AddStrings(const TStrings& strings) {
  BeginUpdate();
  for (int i = 0; i < strings.Count(); ++i) AddObject(strings.Get(i), strings.GetObject(i));
  EndUpdate();
}

int TStrings::CompareStrings(const std::string& a, const std::string& b) const {
  // Compares without regard to case. The searches by text and by name go through this method, so
  // an override changes them together.
  return platform::FoldCase(a).compare(platform::FoldCase(b));
}

int TStrings::IndexOf(const std::string& text) const {
  for (int i = 0; i < Count(); ++i) {
    if (CompareStrings(Get(i), text) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < Count(); ++i) {
    if (GetObject(i) == object) return i;
  }
  return -1;
}

int TStrings::IndexOfName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string item = Get(i);
    size_t separator = item.find(NameValueSeparator);
    // Only the first separator splits an item: "A=1=2" with '=' has the name A and the value
    // "1=2". Items without one are skipped.
    if (separator != std::string::npos && CompareStrings(item.substr(0, separator), name) == 0) return i;
  }
  return -1;
}

std::string TStrings::Names(int index) const {
  const std::string item = Get(index);
  size_t separator = item.find(NameValueSeparator);
  return separator == std::string::npos ? std::string() : item.substr(0, separator);
}

// A missing name and an empty value both give an empty string; IndexOfName tells them apart.
std::string TStrings::Values(const std::string& name) const {
  int index = IndexOfName(name);
  return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStrings::SetValue(const std::string& name, const std::string& value) {
  int index = IndexOfName(name);
  // An empty value removes the entry, so SetValue does not store a name with nothing after it.
  if (value.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  const std::string item = name + NameValueSeparator + value;
  if (index < 0) {
    Add(item);
  } else {
    Put(index, item);
  }
}

std::string TStrings::ValueFromIndex(int index) const {
  const std::string item = Get(index);
  size_t separator = item.find(NameValueSeparator);
  return separator == std::string::npos ? std::string() : item.substr(separator + 1);
}

std::string TStrings::Text() const {
  std::string text;
  // The last line gets a break too. SetText takes a final break as the end of a line and not as
  // the start of another, so the items survive the round trip.
  for (int i = 0; i < Count(); ++i) text.append(Get(i)).append(LineBreak);
  return text;
}

void TStrings::SetText(const std::string& text) {
  BeginUpdate();
  Clear();
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    Add(text.substr(pos, end - pos));
    pos = end;
    // "\r\n" counts as one break, a lone "\r" or "\n" as one each: "a\r\n\r\nb" gives a, an empty
    // item and b.
    if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
  }
  EndUpdate();
}

std::string TStrings::DelimitedText() const {
  std::string text;
  for (int i = 0; i < Count(); ++i) {
    const std::string item = Get(i);
    // An empty item is quoted so that a list holding just one differs from an empty list.
    bool quote = item.empty();
    for (char c : item) {
      // Blanks are quoted too, since SetDelimitedText ends an unquoted item at them. The cast
      // keeps bytes above 127 from counting as negative and thus blank.
      if (static_cast<unsigned char>(c) <= ' ' || c == QuoteChar || c == Delimiter) quote = true;
    }
    if (i > 0) text += Delimiter;
    if (!quote) {
      text += item;
      continue;
    }
    text += QuoteChar;
    for (char c : item) {
      text += c;
      // A quote inside the item is doubled: with '"', the item a"b is written as "a""b".
      if (c == QuoteChar) text += c;
    }
    text += QuoteChar;
  }
  return text;
}

void TStrings::SetDelimitedText(const std::string& text) {
  BeginUpdate();
  Clear();
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  size_t pos = 0;
  while (pos < text.size() && blank(text[pos])) ++pos;
  while (pos < text.size()) {
    std::string item;
    // Inside quotes blanks and delimiters are plain text, and a doubled quote stands for one. A
    // missing closing quote lets the item run to the end of the text.
    if (text[pos] == QuoteChar) {
      ++pos;
      while (pos < text.size()) {
        if (text[pos] == QuoteChar) {
          if (pos + 1 < text.size() && text[pos + 1] == QuoteChar) {
            item += QuoteChar;
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        item += text[pos++];
      }
    } else {
      while (pos < text.size() && text[pos] != Delimiter && !blank(text[pos])) item += text[pos++];
    }
    Add(item);
    while (pos < text.size() && blank(text[pos])) ++pos;
    // Blanks alone also separate items, so with ',' the text "a b,c" gives three. At most one
    // delimiter is consumed here, so "a,,b" yields an empty item in the middle.
    if (pos < text.size() && text[pos] == Delimiter) {
      ++pos;
      while (pos < text.size() && blank(text[pos])) ++pos;
      if (pos >= text.size()) Add("");  // a trailing delimiter ends with an empty item
    }
  }
  EndUpdate();
}

std::string TStrings::CommaText() const {
  // The method is const, so the comma and the quote are set on a copy. They are set after Assign,
  // which does not carry these two over.
  TStringList copy;
  copy.Assign(this);
  copy.Delimiter = ',';
  copy.QuoteChar = '"';
  return copy.DelimitedText();
}

void TStrings::SetCommaText(const std::string& text) {
  // The list's own characters are put back on both ways out, whether parsing succeeds or throws.
  const char delimiter = Delimiter, quote = QuoteChar;
  Delimiter = ',';
  QuoteChar = '"';
  try {
    SetDelimitedText(text);
  } catch (...) {
    Delimiter = delimiter;
    QuoteChar = quote;
    throw;
  }
  Delimiter = delimiter;
  QuoteChar = quote;
}

void TStrings::BeginUpdate() {
  // Calls nest: only the step from 0 to 1 announces the start and only the step back to 0 the end,
  // so a batch built from other batches reports once.
  if (updateCount_++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  if (updateCount_ > 0 && --updateCount_ == 0) SetUpdateState(false);
}

void TStrings::Assign(const TPersistent* source) {
  if (auto strings = dynamic_cast<const TStrings*>(source)) {
    // Without this test, Clear would empty the source before it is copied.
    if (strings == this) return;
    BeginUpdate();
    Clear();
    NameValueSeparator = strings->NameValueSeparator;
    LineBreak = strings->LineBreak;
    AddStrings(*strings);
    EndUpdate();
    return;
  }
  TPersistent::Assign(source);
}

// Texts are compared exactly, case included, and objects are not looked at.
bool TStrings::Equals(const TStrings& other) const {
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i) {
    if (Get(i) != other.Get(i)) return false;
  }
  return true;
}

void TStrings::LoadFromFile(const std::string& fileName) {
  platform::StoredFileText file = platform::ReadStoredFile(fileName);
  if (file.state != platform::StoredFileState::Opened)
    throw EStringListError("Cannot open file \"" + fileName + "\": " + file.why.Said());
  // Reached only after a successful read, so a file that cannot be opened leaves the list
  // unchanged.
  SetText(file.text);
}

void TStrings::SaveToFile(const std::string& fileName) const {
  platform::SaveResult result = platform::SaveFileAtomically(fileName, Text());
  if (!result) throw EStringListError("Cannot create file \"" + fileName + "\": " + result.error);
}

// ---- TStringList ----

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
}

std::string TStringList::Get(int index) const {
  CheckIndex(index);
  return items_[size_t(index)].text;
}

void TStringList::Put(int index, const std::string& text) {
  // A sorted list chooses positions itself; text set at a given index could break the order that
  // Find relies on.
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(index);
  Changing();
  items_[size_t(index)].text = text;
  Changed();
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return items_[size_t(index)].object;
}

// Allowed on a sorted list, since objects play no part in the order.
void TStringList::PutObject(int index, TObject* object) {
  CheckIndex(index);
  Changing();
  items_[size_t(index)].object = object;
  Changed();
}

int TStringList::Add(const std::string& text) { return AddObject(text, nullptr); }

int TStringList::AddObject(const std::string& text, TObject* object) {
  int index = Count();
  if (sorted_) {
    // Find sets index to the insertion point even when it returns false, so the new item goes
    // where the order needs it.
    if (Find(text, index)) {
      // The existing item's index is returned and its object stays; the one passed in is not
      // stored.
      if (Duplicates == dupIgnore) return index;
      if (Duplicates == dupError) throw EStringListError("String list does not allow duplicates");
      // dupAccept: after the equal items, so equal texts keep their order of addition.
      while (index < Count() && CompareStrings(items_[size_t(index)].text, text) == 0) ++index;
    }
  }
  InsertItem(index, text, object);
  return index;
}

void TStringList::Insert(int index, const std::string& text) {
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  // An index equal to Count() is valid here and appends.
  if (index < 0 || index > Count()) IndexError(index);
  InsertItem(index, text, nullptr);
}

void TStringList::InsertItem(int index, const std::string& text, TObject* object) {
  Changing();
  items_.insert(items_.begin() + index, Item{text, object});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list raises no events.
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  // Swaps text and object together as one change, where the base method goes through several
  // edits.
  std::swap(items_[size_t(index1)], items_[size_t(index2)]);
  Changed();
}

int TStringList::IndexOf(const std::string& text) const {
  // An unsorted list is searched item by item; a sorted one by halving.
  if (!sorted_) return TStrings::IndexOf(text);
  int index = 0;
  return Find(text, index) ? index : -1;
}

// Needs items in CompareStrings order. In b, d a search for c returns false with index 1, the
// place to insert it; among equal items it finds the first.
bool TStringList::Find(const std::string& text, int& index) const {
  auto first = std::lower_bound(items_.begin(), items_.end(), text,
                                [this](const Item& item, const std::string& t) { return CompareStrings(item.text, t) < 0; });
  index = int(first - items_.begin());
  return first != items_.end() && CompareStrings(first->text, text) == 0;
}

void TStringList::Sort() {
  Changing();
  // Stable, so items that compare equal, such as texts differing only in case, keep their relative
  // order.
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Item& a, const Item& b) { return CompareStrings(a.text, b.text) < 0; });
  Changed();
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
  if (Count() < 2) return;
  // Sort positions by the caller's comparison of the items as they stand, then rearrange once.
  std::vector<int> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  // compare receives positions in the list, so the items must not move while it runs; only the
  // position list is sorted.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
  Changing();
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  // order holds old positions by new place: 2, 0, 1 puts the old third item first.
  for (int i : order) sorted.push_back(std::move(items_[size_t(i)]));
  items_ = std::move(sorted);
  Changed();
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == sorted_) return;
  // Sorted before the flag is set, so Find does not search an unordered list. Turning the flag off
  // leaves the items as they are.
  if (sorted) Sort();
  sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == caseSensitive_) return;
  // Set before sorting, because the comparison reads it. A sorted list must be reordered at once,
  // or Find would search by a different order than the items have.
  caseSensitive_ = caseSensitive;
  if (sorted_) Sort();
}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const {
  return caseSensitive_ ? a.compare(b) : TStrings::CompareStrings(a, b);
}

// Called at the outer ends of a batch, so OnChanging and OnChange each fire once, even when
// nothing was changed in between.
void TStringList::SetUpdateState(bool updating) {
  if (updating) {
    if (OnChanging) OnChanging(this);
  } else if (OnChange) {
    OnChange(this);
  }
}

void TStringList::Changed() {
  // Within a batch single edits stay silent; EndUpdate reports them together through
  // SetUpdateState.
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}
