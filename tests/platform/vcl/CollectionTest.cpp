// TCollection and TCollectionItem: order, indexes, change reports batched by updates, Assign,
// and streaming of the items that keeps the old items when the data is bad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Collection.h"
#include "vcl/Filer.h"

namespace {

// Caption and Size are plain fields, so a test can write them without any report; SetCaption is
// the way that does report. Both fields are copied by Assign and streamed by DefineProperties, so
// a new field has to be added in both.
class TImageItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  std::string Caption;
  int Size = 0;

  void SetCaption(const std::string& caption) {
    Caption = caption;
    // The false makes the collection hand this item to Update, where true stands for all items;
    // the update test therefore sees "a2" and not "*".
    Changed(false);
  }
  std::string GetDisplayName() const override { return Caption.empty() ? TCollectionItem::GetDisplayName() : Caption; }
  void Assign(const TPersistent* source) override {
    // The cast yields null for a null source as well as for another class, so both end up in the
    // base Assign.
    if (auto item = dynamic_cast<const TImageItem*>(source)) {
      Caption = item->Caption;
      Size = item->Size;
      return;
    }
    TCollectionItem::Assign(source);
  }
  void DefineProperties(TFiler& filer) override {
    filer.DefineProperty(
        "Caption", [this](TReader& r) { Caption = r.ReadString(); }, [this](TWriter& w) { w.WriteString(Caption); },
        true);
    // A zero Size is left out of the stream, and the reading side then keeps the 0 it was
    // constructed with. Caption is stored even when empty.
    filer.DefineProperty(
        "Size", [this](TReader& r) { Size = r.ReadInteger(); }, [this](TWriter& w) { w.WriteInteger(Size); }, Size != 0);
  }
};

// Records what Update reports: "*" for all items, else the item's caption.
class TImages : public TOwnedCollection {
 public:
  // The class passed here is the one the collection creates its items from, which is what makes
  // the static_casts in Add and Update valid.
  explicit TImages(TPersistent* owner) : TOwnedCollection(owner, ClassOf<TImageItem>()) {}
  TImageItem* Add(const std::string& caption, int size = 0) {
    // The base call creates and links the item before the fields are filled, so a report made
    // inside it cannot carry the new caption.
    auto* item = static_cast<TImageItem*>(TCollection::Add());
    item->Caption = caption;
    item->Size = size;
    return item;
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (int i = 0; i < Count(); ++i) captions.push_back(ItemsAs<TImageItem>(i)->Caption);
    return captions;
  }
  std::vector<std::string> updates;

 protected:
  void Update(TCollectionItem* item) override {
    updates.push_back(item ? static_cast<TImageItem*>(item)->Caption : "*");
  }
};

class TImageHolder : public TPersistent {
 public:
  TImages Items{this};
  void DefineProperties(TFiler& filer) override {
    // An empty collection writes nothing, so reading such a stream leaves the target's items as
    // they were.
    filer.DefineProperty(
        "Items", [this](TReader& r) { r.ReadCollection(Items); }, [this](TWriter& w) { w.WriteCollection(Items); },
        Items.Count() > 0);
  }
};

TEST(TCollection, AddInsertDeleteAndIndexes) {
  TImageHolder holder;
  TImages& images = holder.Items;
  images.Add("a");
  images.Add("b");
  images.Add("c");
  auto* inserted = static_cast<TImageItem*>(images.Insert(1));
  inserted->Caption = "x";
  EXPECT_EQ(images.Captions(), (std::vector<std::string>{"a", "x", "b", "c"}));
  EXPECT_EQ(inserted->Index(), 1);
  EXPECT_EQ(inserted->GetOwner(), &images);
  EXPECT_EQ(images.GetOwner(), &holder);
  inserted->SetIndex(10);  // clamped to the last place
  EXPECT_EQ(images.Captions(), (std::vector<std::string>{"a", "b", "c", "x"}));
  images.Delete(0);
  EXPECT_EQ(images.Captions(), (std::vector<std::string>{"b", "c", "x"}));
  // Three items are left, so index 3 is the first bad one. Insert also has a limit: 5 lies beyond
  // the end position 3.
  EXPECT_THROW(images.Items(3), EListError);
  EXPECT_THROW(images.Insert(5), EListError);
  // The ID stays with the item although its index went from 1 to 3 and then to 2.
  EXPECT_EQ(images.FindItemID(inserted->ID()), inserted);
  EXPECT_EQ(images.Items(0)->DisplayName(), "b");
  images.ItemsAs<TImageItem>(0)->Caption.clear();
  EXPECT_EQ(images.Items(0)->DisplayName(), "TImageItem");
  delete images.Items(1);  // an item freed on its own leaves the collection
  EXPECT_EQ(images.Count(), 2);
}

TEST(TCollection, ChangesAreReportedOnceOutsideUpdates) {
  TImageHolder holder;
  TImages& images = holder.Items;
  images.Add("a");
  // Drops whatever the Add above reported, so that only the caption change is compared.
  images.updates.clear();
  images.ItemsAs<TImageItem>(0)->SetCaption("a2");
  EXPECT_EQ(images.updates, std::vector<std::string>{"a2"});
  images.updates.clear();
  images.BeginUpdate();
  // Nested on purpose: only the EndUpdate that matches the first BeginUpdate may report.
  images.BeginUpdate();
  images.Add("b");
  images.ItemsAs<TImageItem>(0)->SetCaption("a3");
  images.Delete(1);
  images.EndUpdate();
  EXPECT_TRUE(images.updates.empty());
  images.EndUpdate();
  // An add, a caption change and a delete melt into one report for all items, even though one of
  // them concerned a single item.
  EXPECT_EQ(images.updates, std::vector<std::string>{"*"});
}

TEST(TCollection, AssignCopiesItems) {
  TImageHolder a, b;
  a.Items.Add("one", 16);
  a.Items.Add("two", 32);
  b.Items.Add("old");
  b.Items.Assign(&a.Items);
  EXPECT_EQ(b.Items.Captions(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(b.Items.ItemsAs<TImageItem>(1)->Size, 32);
  // The items are new objects filled through TImageItem::Assign, not shared pointers.
  EXPECT_NE(b.Items.Items(0), a.Items.Items(0));
  EXPECT_THROW(b.Items.Assign(nullptr), EConvertError);
}

TEST(TCollection, ItemsStreamRoundTripAndBadDataKeepsTheOldItems) {
  TImageHolder source;
  source.Items.Add("first", 16);
  source.Items.Add("second");
  TMemoryStream stream;
  WritePropertiesToStream(stream, source);

  TImageHolder copy;
  copy.Items.Add("old");
  stream.SetPosition(0);
  ReadPropertiesFromStream(stream, copy);
  EXPECT_EQ(copy.Items.Captions(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(copy.Items.ItemsAs<TImageItem>(0)->Size, 16);

  // Tries each proper prefix, from no bytes at all up to all but the last one.
  for (std::int64_t length = 0; length < stream.Size(); ++length) {
    TMemoryStream cut;
    cut.WriteBuffer(stream.Memory(), length);
    cut.SetPosition(0);
    TImageHolder target;
    target.Items.Add("kept");
    EXPECT_THROW(ReadPropertiesFromStream(cut, target), EStreamError) << "length " << length;
    // Never a mix: the old items, or (cut after the whole collection) the complete new ones.
    const auto captions = target.Items.Captions();
    EXPECT_TRUE(captions == std::vector<std::string>{"kept"} || captions == copy.Items.Captions()) << "length " << length;
  }
}

}  // namespace
