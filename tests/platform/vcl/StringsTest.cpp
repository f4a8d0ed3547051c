// TStrings and TStringList: sorting, duplicates, objects, name=value lookup, text, events.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "testsupport/TempDir.h"
#include "vcl/Strings.h"

namespace {

// Checks string lists by changing them through their public calls and comparing the texts, usually
// gathered by Items, with the expected sequence. Items uses only Count and Get, so it works on
// TStringList and on the custom list alike. Tag objects travel beside the texts to show that
// sorting, moving and copying keep each pair together. TPageList keeps pages instead of texts and
// shows which results the base class derives from a few overrides. The last test covers integer
// conversions and needs no list.
std::vector<std::string> Items(const TStrings& strings) {
  std::vector<std::string> items;
  for (int i = 0; i < strings.Count(); ++i) items.push_back(strings.Get(i));
  return items;
}

// An object that can be told apart by address and number. The tests create tags on the stack and
// hand their addresses to lists, so a list must refer to them without deleting them.
class Tag : public TObject {
 public:
  explicit Tag(int v) : value(v) {}
  int value;
};

TEST(TStringList, SortedAddKeepsOrderWithoutRegardToCaseAndObjectsFollow) {
  Tag b(2), a(1), c(3);
  TStringList list;
  list.SetSorted(true);
  list.AddObject("banana", &b);
  list.AddObject("Apple", &a);
  list.AddObject("cherry", &c);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"Apple", "banana", "cherry"}));
  EXPECT_EQ(list.GetObject(0), &a);
  EXPECT_EQ(list.GetObject(2), &c);
  EXPECT_EQ(list.IndexOf("APPLE"), 0);
  EXPECT_EQ(list.IndexOf("date"), -1);
  EXPECT_EQ(list.IndexOfObject(&b), 1);
}

TEST(TStringList, CaseSensitiveSortsByBytes) {
  TStringList list;
  list.SetCaseSensitive(true);
  list.SetSorted(true);
  for (const char* s : {"archive", "Zoom", "zoom", "Archive"}) list.Add(s);
  // By byte value all capitals come before all small letters: 'A' is 0x41, 'Z' 0x5A, 'a' 0x61 and
  // 'z' 0x7A.
  EXPECT_EQ(Items(list), (std::vector<std::string>{"Archive", "Zoom", "archive", "zoom"}));
  EXPECT_EQ(list.IndexOf("zoom"), 3);
  EXPECT_EQ(list.IndexOf("ZOOM"), -1);
  // With case ignored, "Archive" equals "archive" and "Zoom" equals "zoom"; each pair keeps the
  // order it had before.
  list.SetCaseSensitive(false);  // re-sorted, stable among equals
  EXPECT_EQ(Items(list), (std::vector<std::string>{"Archive", "archive", "Zoom", "zoom"}));
}

TEST(TStringList, DuplicatesInSortedList) {
  struct Case {
    TDuplicates duplicates;
    int expectedIndex;
    int expectedCount;
    bool throws;
  };
  // "B" equals the stored "b" because case is ignored. dupIgnore answers the existing index 1 and
  // keeps three items, dupAccept inserts behind the equal item at 2, and dupError raises, so its
  // index of -1 is not looked at.
  const Case cases[] = {{dupIgnore, 1, 3, false}, {dupAccept, 2, 4, false}, {dupError, -1, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.duplicates));
    TStringList list;
    list.SetSorted(true);
    list.Duplicates = c.duplicates;
    list.Add("a");
    list.Add("b");
    list.Add("c");
    if (c.throws) {
      EXPECT_THROW(list.Add("B"), EStringListError);
    } else {
      EXPECT_EQ(list.Add("B"), c.expectedIndex);
    }
    EXPECT_EQ(list.Count(), c.expectedCount);
  }
}

TEST(TStringList, SortedListRefusesPositionalChanges) {
  TStringList list;
  list.Add("b");
  list.Add("a");
  // Turning sorting on also orders the items already there, so "b", "a" becomes "a", "b".
  list.SetSorted(true);
  // In a sorted list the text decides the position, so calls that name a position or replace a
  // text in place would break the order.
  EXPECT_THROW(list.Insert(0, "z"), EStringListError);
  EXPECT_THROW(list.Put(0, "z"), EStringListError);
  EXPECT_THROW(list.Exchange(0, 1), EStringListError);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b"}));
}

TEST(TStringList, IndexOutOfBoundsIsAnError) {
  TStringList list;
  list.Add("x");
  try {
    list.Get(1);
    FAIL() << "no exception";
  } catch (const EStringListError& error) {
    EXPECT_EQ(error.Message, "List index out of bounds (1)");
  }
  EXPECT_THROW(list.Get(-1), EStringListError);
  EXPECT_THROW(list.Delete(1), EStringListError);
  // Insert accepts 0 to Count, which is 0 or 1 here; the other calls need an existing item.
  EXPECT_THROW(list.Insert(2, "y"), EStringListError);
  EXPECT_THROW(list.PutObject(5, nullptr), EStringListError);
  list.Insert(1, "y");  // at the end is allowed
  EXPECT_EQ(list.Count(), 2);
}

TEST(TStrings, NameValueLookup) {
  TStringList list;
  list.SetText("Width=320\nheight=240\nnovalue\nTitle=a=b\nWidth=999\n");
  EXPECT_EQ(list.IndexOfName("WIDTH"), 0);
  EXPECT_EQ(list.Values("Height"), "240");
  // The line is split at its first equals sign, so later ones belong to the value.
  EXPECT_EQ(list.Values("title"), "a=b");
  EXPECT_EQ(list.Values("novalue"), "");
  // A line without an equals sign has no name and cannot be found by one.
  EXPECT_EQ(list.IndexOfName("novalue"), -1);
  EXPECT_EQ(list.Names(2), "");
  EXPECT_EQ(list.Names(3), "Title");
  EXPECT_EQ(list.ValueFromIndex(4), "999");

  list.SetValue("width", "640");  // the first of that name
  EXPECT_EQ(list.Get(0), "width=640");
  EXPECT_EQ(list.Get(4), "Width=999");
  // An unknown name is appended as a new line, here the sixth.
  list.SetValue("Codec", "h264");
  EXPECT_EQ(list.Get(5), "Codec=h264");
  // Setting an empty value deletes the line, which brings the six items back to five.
  list.SetValue("height", "");
  EXPECT_EQ(list.IndexOfName("height"), -1);
  EXPECT_EQ(list.Count(), 5);
}

TEST(TStrings, TextSplitsAtEveryLineEndAndJoinsWithLineBreak) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  };
  // A line end closes an item rather than separating two. So "a\r\nb\r\n" has two items and not
  // three, a lone "\n" is one empty item, and an empty text has none.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"\n", {""}},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(Items(list), c.items) << c.text;
  }
  TStringList list;
  list.SetText("a\nb");
  // The line break follows every item, including the last, even though the text set above had none
  // at its end.
  EXPECT_EQ(list.Text(), "a\r\nb\r\n");
  list.LineBreak = "\n";
  EXPECT_EQ(list.Text(), "a\nb\n");
}

TEST(TStringList, ChangeEventsOncePerUpdate) {
  TStringList list;
  int changes = 0, changing = 0;
  list.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &list);
    ++changes;
  };
  list.OnChanging = [&](TObject*) { ++changing; };
  list.Add("a");
  EXPECT_EQ(changes, 1);
  list.BeginUpdate();
  // Updates nest. The inner EndUpdate must stay silent, and only the outer one reports the
  // addition and the deletion together as a single change.
  list.BeginUpdate();
  list.Add("b");
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(changes, 1);
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
  // One for the single Add and one for the whole nested update.
  EXPECT_EQ(changing, 2);
}

TEST(TStringList, CustomSortMovesObjectsWithTheirTexts) {
  Tag three(3), one(1), two(2);
  TStringList list;
  list.AddObject("c", &three);
  list.AddObject("a", &one);
  list.AddObject("b", &two);
  list.CustomSort([](TStringList& l, int i, int j) {
    // The comparison receives positions, not texts, and must look up the objects itself. Taking i
    // from j sorts by falling value: 3, 2, 1.
    return static_cast<Tag*>(l.GetObject(j))->value - static_cast<Tag*>(l.GetObject(i))->value;
  });
  EXPECT_EQ(Items(list), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(list.GetObject(2), &one);
}

TEST(TStrings, AssignCopiesTextsAndObjectsAndRefusesOtherClasses) {
  Tag t(7);
  TStringList source;
  source.AddObject("x", &t);
  source.Add("y");
  TStringList copy;
  copy.Add("old");
  copy.Assign(&source);
  EXPECT_TRUE(copy.Equals(source));
  // Objects are copied as pointers, so both lists refer to the same tag, while the texts are
  // independent.
  EXPECT_EQ(copy.GetObject(0), &t);
  source.Put(0, "changed");
  EXPECT_EQ(copy.Get(0), "x");

  class Other : public TPersistent {};
  Other other;
  // Assignment fails in both directions: the list cannot read this class, and this class offers no
  // way to write itself into a list.
  EXPECT_THROW(copy.Assign(&other), EConvertError);
  EXPECT_THROW(other.Assign(&copy), EConvertError);
  EXPECT_THROW(copy.Assign(nullptr), EConvertError);
  EXPECT_EQ(copy.ClassName(), "TStringList");
}

TEST(TStrings, MoveAndExchangeKeepObjects) {
  Tag a(1), b(2), c(3);
  TStringList list;
  list.AddObject("a", &a);
  list.AddObject("b", &b);
  list.AddObject("c", &c);
  // The item is taken out and put back at 2, so "b" and "c" each move up by one. Exchange below
  // swaps two items and leaves the others alone.
  list.Move(0, 2);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(list.GetObject(2), &a);
  list.Exchange(0, 1);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(list.GetObject(0), &c);
}

TEST(TStrings, FileRoundTrip) {
  testsupport::TempDir dir;
  TStringList list;
  list.SetText("one\ntwo words\n\nfour");
  list.SaveToFile(dir / "l.txt");
  // Saving writes the list's text, so the last line gains a line break and the empty line
  // survives.
  EXPECT_EQ(testsupport::ReadFile(dir / "l.txt"), "one\r\ntwo words\r\n\r\nfour\r\n");
  TStringList back;
  back.LoadFromFile(dir / "l.txt");
  EXPECT_TRUE(back.Equals(list));
  // A missing file surfaces as the list's own error class.
  EXPECT_THROW(back.LoadFromFile(dir / "none.txt"), EStringListError);
}

// A custom list in the shape of a page list: it stores pages, not texts, and overrides only what
// its owner needs; everything else comes from TStrings through those overrides.
class TPageList : public TStrings {
 public:
  // Derives from TObject so that a page can itself be handed out as the object of its item.
  struct Page : TObject {
    std::string caption;
  };
  // The list owns its pages: Delete and Clear destroy them, and pointers obtained from GetObject
  // end with them.
  std::vector<std::unique_ptr<Page>> pages;
  int updates = 0;

  int GetCount() const override { return int(pages.size()); }
  std::string Get(int index) const override {
    // IndexError raises the list error, so an index outside the list does not reach the vector.
    if (index < 0 || index >= GetCount()) IndexError(index);
    return pages[size_t(index)]->caption;
  }
  TObject* GetObject(int index) const override { return pages[size_t(index)].get(); }
  void Put(int index, const std::string& text) override { pages.at(size_t(index))->caption = text; }
  // An index equal to the count appends, since begin() + index is then the end.
  void Insert(int index, const std::string& text) override {
    auto page = std::make_unique<Page>();
    page->caption = text;
    pages.insert(pages.begin() + index, std::move(page));
  }
  void Delete(int index) override { pages.erase(pages.begin() + index); }
  void Clear() override { pages.clear(); }
  void Move(int from, int to) override {  // a swap, as the notebook's page list does
    if (from != to) std::swap(pages[size_t(from)], pages[size_t(to)]);
  }

 protected:
  // Counts only the start of an update, not its end.
  void SetUpdateState(bool updating) override { updates += updating ? 1 : 0; }
};

TEST(TStrings, CustomListThroughItsOverrides) {
  TPageList list;
  list.Add("Cropping");
  list.Add("Streams");
  list.Add("Tags");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.IndexOf("STREAMS"), 1);
  EXPECT_EQ(list.Text(), "Cropping\r\nStreams\r\nTags\r\n");
  EXPECT_EQ(list.IndexOfObject(list.Objects(2)), 2);
  list.Move(0, 2);
  // The swap leaves "Streams" in the middle; taking out and reinserting would have put it first.
  EXPECT_EQ(Items(list), (std::vector<std::string>{"Tags", "Streams", "Cropping"}));
  EXPECT_THROW(list.Get(3), EStringListError);
  TStringList copy;
  copy.Assign(&list);
  EXPECT_EQ(copy.GetObject(0), list.Objects(0));
  // Clear destroys the pages whose addresses the copy holds, so only the copy's texts may be used
  // from here on.
  list.Assign(&copy);  // through Clear and Add, in one update
  EXPECT_EQ(list.updates, 1);
  EXPECT_EQ(list.CommaText(), "Tags,Streams,Cropping");
}

TEST(TStrings, CommaTextQuotesWhatNeedsIt) {
  struct Case {
    std::vector<std::string> items;
    const char* text;
  };
  // Blanks, commas, quotes and emptiness call for quoting, and a quote inside is doubled. Quoting
  // the empty item keeps it visible, while an empty list gives an empty text.
  const Case cases[] = {
      {{"a", "b"}, "a,b"},
      {{"two words", ""}, "\"two words\",\"\""},
      {{"say \"hi\"", "x,y"}, "\"say \"\"hi\"\"\",\"x,y\""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    TStringList list;
    for (const std::string& item : c.items) list.Add(item);
    EXPECT_EQ(list.CommaText(), c.text);
    TStringList back;
    back.SetCommaText(c.text);
    EXPECT_EQ(Items(back), c.items) << c.text;
  }
  TStringList split;
  // The blanks beside a comma belong to that comma and add no empty fields of their own.
  split.SetCommaText("a b, c ,,d");  // unquoted blanks split too; an empty field stays
  EXPECT_EQ(Items(split), (std::vector<std::string>{"a", "b", "c", "", "d"}));
  split.SetCommaText("a,");
  EXPECT_EQ(Items(split), (std::vector<std::string>{"a", ""}));
  split.Delimiter = ';';
  split.SetDelimitedText("x;\"y;z\"");
  EXPECT_EQ(Items(split), (std::vector<std::string>{"x", "y;z"}));
}

TEST(SysUtils, IntegerConversions) {
  EXPECT_EQ(StrToIntDef("$10", 0), 16);
  EXPECT_EQ(StrToIntDef("0x10", 0), 16);
  // A trailing blank already makes the text invalid, so the default is returned.
  EXPECT_EQ(StrToIntDef("10 ", -1), -1);
  EXPECT_EQ(StrToInt("-42"), -42);
  EXPECT_THROW(StrToInt("4 2"), EConvertError);
  int value = 5;
  EXPECT_FALSE(TryStrToInt("x", value));
  // A failed conversion leaves the caller's variable as it was.
  EXPECT_EQ(value, 5);
}

}  // namespace
