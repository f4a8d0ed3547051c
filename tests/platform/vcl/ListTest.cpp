// TList and TObjectList: order, notifications and ownership.
#include <gtest/gtest.h>

#include <vector>

#include "vcl/List.h"

namespace {

// Notify dereferences the item as an int, so it depends on the list sending no notification for a
// null pointer. Add(nullptr) in the test below passes through here without leaving an event.
class TRecordingList : public TList {
 public:
  std::vector<std::pair<int, TListNotification>> events;

 protected:
  void Notify(void* item, TListNotification action) override { events.push_back({*static_cast<int*>(item), action}); }
};

TEST(TList, OrderAndNotifications) {
  int a = 1, b = 2, c = 3;
  TRecordingList list;
  list.Add(&a);
  list.Add(&b);
  // The order becomes 3 1 2. Move(0, 2) makes it 1 2 3, and Exchange(0, 1) makes it 2 1 3, which
  // is why First gives 2 and removing a reports index 1.
  list.Insert(0, &c);
  EXPECT_EQ(list.Get<int>(0), &c);
  EXPECT_EQ(list.IndexOf(&b), 2);
  list.Move(0, 2);
  EXPECT_EQ(*list.Get<int>(2), 3);
  list.Exchange(0, 1);
  EXPECT_EQ(*static_cast<int*>(list.First()), 2);
  EXPECT_EQ(list.Remove(&a), 1);
  EXPECT_EQ(list.Extract(&c), &c);
  EXPECT_EQ(list.Remove(&a), -1);
  list.Add(nullptr);
  list.Pack();
  EXPECT_EQ(list.Count(), 1);
  EXPECT_THROW(list.Items(1), EListError);
  EXPECT_THROW(list.Insert(5, &a), EListError);
  const std::vector<std::pair<int, TListNotification>> expected = {
      {1, lnAdded}, {2, lnAdded}, {3, lnAdded}, {1, lnDeleted}, {3, lnExtracted}};
  EXPECT_EQ(list.events, expected);
  list.Sort([](void* x, void* y) { return *static_cast<int*>(x) - *static_cast<int*>(y); });
}

TEST(TObjectList, OwnsItsObjectsUnlessTold) {
  struct TCounted : TObject {
    explicit TCounted(int& alive) : alive_(alive) { ++alive_; }
    ~TCounted() override { --alive_; }
    int& alive_;
  };
  int alive = 0;
  {
    TObjectList owning;
    owning.Add(new TCounted(alive));
    owning.Add(new TCounted(alive));
    owning.Delete(0);
    EXPECT_EQ(alive, 1);
    // Extract hands the object back alive, unlike Delete above. Adding it again returns ownership
    // to the list, whose destructor then brings the count to 0.
    TObject* kept = static_cast<TObject*>(owning.Extract(owning.Objects(0)));
    EXPECT_EQ(alive, 1);
    owning.Add(kept);
  }
  EXPECT_EQ(alive, 0);
  TCounted borrowed(alive);
  {
    TObjectList borrowing(false);
    borrowing.Add(&borrowed);
  }
  EXPECT_EQ(alive, 1);
}

}  // namespace
