// TStrings, the class library's abstract list of texts with attached objects, and TStringList,
// its stored implementation with sorting, duplicates handling and change events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/Object.h"
#include "vcl/SysUtils.h"

class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

// Indexes are 0-based; an index outside the list raises EStringListError
// "List index out of bounds (<index>)". Objects are borrowed: the list never frees them.
class TStrings : public TPersistent {
 public:
  int Count() const { return GetCount(); }
  virtual int GetCount() const = 0;
  virtual std::string Get(int index) const = 0;
  std::string Strings(int index) const { return Get(index); }
  TObject* Objects(int index) const { return GetObject(index); }
  virtual void Put(int index, const std::string& text);
  virtual TObject* GetObject(int index) const;
  virtual void PutObject(int index, TObject* object);

  virtual int Add(const std::string& text);
  virtual int AddObject(const std::string& text, TObject* object);
  virtual void Insert(int index, const std::string& text) = 0;
  void InsertObject(int index, const std::string& text, TObject* object);
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(int index1, int index2);
  virtual void Move(int currentIndex, int newIndex);
  void AddStrings(const TStrings& strings);

  // Position of the first item equal to `text` (without regard to ASCII case unless the list
  // says otherwise), or -1.
  virtual int IndexOf(const std::string& text) const;
  int IndexOfObject(const TObject* object) const;

  // "name=value" items: the name is the text before the first separator.
  int IndexOfName(const std::string& name) const;
  std::string Names(int index) const;
  std::string Values(const std::string& name) const;
  // Sets the value of the first item of that name; appends "name=value" when there is none;
  // an empty value removes the item.
  void SetValue(const std::string& name, const std::string& value);
  std::string ValueFromIndex(int index) const;

  // All items, each followed by LineBreak; setting splits at CR LF, LF or CR.
  std::string Text() const;
  void SetText(const std::string& text);

  // The items joined by ",", each in double quotes when it is empty or holds a blank, a quote
  // or a comma; setting splits at commas and, outside quotes, at blanks.
  std::string CommaText() const;
  void SetCommaText(const std::string& text);
  // As CommaText with Delimiter and QuoteChar.
  std::string DelimitedText() const;
  void SetDelimitedText(const std::string& text);
  char Delimiter = ',';
  char QuoteChar = '"';

  // Nested calls allowed; the list reports changes once the outermost update ends.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  void Assign(const TPersistent* source) override;
  bool Equals(const TStrings& other) const;
  std::string operator[](int index) const { return Get(index); }

  // Reads a text file (throws EStringListError when it cannot be read) or saves one through a
  // temporary file and a rename (throws EStringListError when it cannot be written).
  // Reads a stored file (win32/StoredFile.h); EStringListError with the reason when it is refused.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

  char NameValueSeparator = '=';
  std::string LineBreak = "\r\n";

 protected:
  // Negative, 0 or positive, as the list orders and matches texts.
  virtual int CompareStrings(const std::string& a, const std::string& b) const;
  virtual void SetUpdateState(bool updating) {}
  [[noreturn]] void IndexError(int index) const;

 private:
  int updateCount_ = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
 public:
  using TStringListSortCompare = std::function<int(TStringList& list, int index1, int index2)>;

  int GetCount() const override { return int(items_.size()); }
  std::string Get(int index) const override;
  void Put(int index, const std::string& text) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* object) override;
  // Appends, or in a sorted list inserts at the sorted position; duplicates as Duplicates says
  // (dupIgnore returns the existing index, dupError raises EStringListError).
  int Add(const std::string& text) override;
  int AddObject(const std::string& text, TObject* object) override;
  // Insert, Put and Exchange raise EStringListError on a sorted list.
  void Insert(int index, const std::string& text) override;
  void Delete(int index) override;
  void Clear() override;
  void Exchange(int index1, int index2) override;
  int IndexOf(const std::string& text) const override;

  // Binary search of a sorted list: true when found, `index` the first match or the insert position.
  bool Find(const std::string& text, int& index) const;
  // Stable sort by CompareStrings.
  virtual void Sort();
  void CustomSort(const TStringListSortCompare& compare);

  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool caseSensitive);
  TDuplicates Duplicates = dupIgnore;

  // Fired after every change (once at EndUpdate) and before it.
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  int CompareStrings(const std::string& a, const std::string& b) const override;
  void SetUpdateState(bool updating) override;
  virtual void Changed();
  virtual void Changing();

 private:
  struct Item {
    std::string text;
    TObject* object = nullptr;
  };
  void CheckIndex(int index) const;
  void InsertItem(int index, const std::string& text, TObject* object);

  std::vector<Item> items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
};
