// Alignment of children: docking order, the client rest, constraints, adjusted client
// rectangles, batching with DisableAlign, and anchors.
#include <gtest/gtest.h>

#include <vector>

#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "ControlsTestSupport.h"

namespace {

// A container without a window: alignment needs none.
class Box : public TWinControl {
 public:
  explicit Box(TComponent* owner) : TWinControl(owner) { IncludeControlStyle(csAcceptsControls); }
  // Setup aligns too, so tests compare this with a value read just before the step they check, not
  // with a fixed number.
  int alignCount = 0;
  // A scrolling container answers a rectangle larger than its client, starting left of it.
  TRect adjusted{};
  bool adjust = false;

  void AdjustClientRect(TRect& rect) override {
    if (adjust) rect = adjusted;
  }

 protected:
  void AlignControls(TControl* control, TRect& rect) override {
    ++alignCount;
    TWinControl::AlignControls(control, rect);
  }
};

struct Child {
  TAlign align;
  TRect bounds;  // before aligning
};

struct AlignCase {
  const char* name;
  std::vector<Child> children;  // added in this order
  std::vector<TRect> expected;  // after aligning, same order
};

class AlignTable : public ::testing::TestWithParam<AlignCase> {};

// Each SetAlign docks its child against the siblings already there, so the position a child
// arrives with decides its place in the stack. In TopAppendedByPosition the second child docks at
// 20; the third arrives with top 5, between 0 and 20, so it takes 20 and pushes the second to 30.
TEST_P(AlignTable, ChildrenLandWhereTheLibraryDocksThem) {
  const AlignCase& c = GetParam();
  TOwnedComponent<Box> parent(new Box(nullptr));
  parent->SetBounds(0, 0, 200, 100);
  std::vector<TControl*> children;
  for (const Child& row : c.children) {
    auto* child = new TControl(parent.get());
    child->SetBoundsRect(row.bounds);
    child->SetParent(parent.get());
    child->SetAlign(row.align);
    children.push_back(child);
  }
  for (size_t i = 0; i < children.size(); ++i) {
    TRect r = children[i]->BoundsRect();
    EXPECT_EQ(r, c.expected[i]) << "child " << i << ": " << r.left << "," << r.top << "," << r.right << ","
                                << r.bottom;
  }
}

// In BottomStacksByPosition the first child docks at 80. The second arrives with its bottom at 10
// and lands above it, at 70; the third arrives with its bottom at 205, takes 95 to 100 and lifts
// the others to 75 and 65. ClientTakesTheRest shows that the client child is laid out last even
// when it is added first.
INSTANTIATE_TEST_SUITE_P(
    Docking, AlignTable,
    ::testing::Values(
        AlignCase{"TopInInsertionOrder",
                  {{alTop, Bounds(0, 0, 10, 20)}, {alTop, Bounds(0, 50, 10, 30)}},
                  {Bounds(0, 0, 200, 20), Bounds(0, 20, 200, 30)}},
        // A child set to the parent's full height before aligning goes after the others.
        AlignCase{"TopAppendedByPosition",
                  {{alTop, Bounds(0, 0, 10, 20)}, {alTop, Bounds(0, 100, 10, 15)}, {alTop, Bounds(0, 5, 10, 10)}},
                  {Bounds(0, 0, 200, 20), Bounds(0, 30, 200, 15), Bounds(0, 20, 200, 10)}},
        // The later child lies higher up than the docked one: it goes above it.
        AlignCase{"BottomStacksByPosition",
                  {{alBottom, Bounds(0, 0, 10, 20)}, {alBottom, Bounds(0, 0, 10, 10)}, {alBottom, Bounds(0, 200, 10, 5)}},
                  {Bounds(0, 75, 200, 20), Bounds(0, 65, 200, 10), Bounds(0, 95, 200, 5)}},
        AlignCase{"LeftAndRight",
                  {{alLeft, Bounds(0, 0, 30, 5)}, {alRight, Bounds(0, 0, 40, 5)}, {alLeft, Bounds(50, 0, 20, 5)}},
                  {Bounds(0, 0, 30, 100), Bounds(160, 0, 40, 100), Bounds(30, 0, 20, 100)}},
        AlignCase{"ClientTakesTheRest",
                  {{alClient, Bounds(0, 0, 5, 5)}, {alTop, Bounds(0, 0, 5, 10)}, {alLeft, Bounds(0, 0, 25, 5)},
                   {alBottom, Bounds(0, 0, 5, 20)}},
                  {Bounds(25, 10, 175, 70), Bounds(0, 0, 200, 10), Bounds(0, 10, 25, 70), Bounds(0, 80, 200, 20)}},
        AlignCase{"NoneStaysPut",
                  {{alNone, Bounds(7, 8, 9, 10)}, {alClient, Bounds(0, 0, 1, 1)}},
                  {Bounds(7, 8, 9, 10), Bounds(0, 0, 200, 100)}}),
    [](const ::testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

TEST(Align, HiddenChildrenTakeNoRoomAndShowingOneRealigns) {
  TOwnedComponent<Box> parent(new Box(nullptr));
  parent->SetBounds(0, 0, 200, 100);
  auto* first = new TControl(parent.get());
  first->SetBounds(0, 0, 10, 20);
  first->SetParent(parent.get());
  first->SetAlign(alTop);
  auto* second = new TControl(parent.get());
  second->SetBounds(0, 30, 10, 30);
  second->SetParent(parent.get());
  second->SetAlign(alTop);
  // The change of visibility alone moves second from 20 to 0. When first is shown again it goes
  // back ahead of second.
  first->SetVisible(false);
  EXPECT_EQ(second->Top(), 0);
  first->SetVisible(true);
  EXPECT_EQ(first->Top(), 0);
  EXPECT_EQ(second->Top(), 20);
}

// Docking would make left 100 high, but it stops at 60. The client child starts at 30 and would be
// 170 wide, but stops at 100 and leaves the rest of the parent empty.
TEST(Align, ConstraintsLimitTheDockedSizeAndTheRestFollows) {
  TOwnedComponent<Box> parent(new Box(nullptr));
  parent->SetBounds(0, 0, 200, 100);
  auto* left = new TControl(parent.get());
  left->Constraints()->SetMaxHeight(60);
  left->SetBounds(0, 0, 30, 10);
  left->SetParent(parent.get());
  left->SetAlign(alLeft);
  auto* client = new TControl(parent.get());
  client->Constraints()->SetMaxWidth(100);
  client->SetParent(parent.get());
  client->SetAlign(alClient);
  EXPECT_EQ(left->BoundsRect(), Bounds(0, 0, 30, 60));
  EXPECT_EQ(client->BoundsRect(), Bounds(30, 0, 100, 100));
  // A minimum wins over a smaller size given later.
  left->Constraints()->SetMinWidth(50);
  EXPECT_EQ(left->Width(), 50);
  EXPECT_EQ(client->Left(), 50);
}

TEST(Align, AdjustedClientRectMayBeLargerWithANegativeOrigin) {
  TOwnedComponent<Box> parent(new Box(nullptr));
  parent->SetBounds(0, 0, 100, 50);
  parent->adjust = true;
  parent->adjusted = Rect(-20, -10, 280, 190);
  auto* top = new TControl(parent.get());
  top->SetBounds(0, 0, 10, 15);
  top->SetParent(parent.get());
  top->SetAlign(alTop);
  auto* client = new TControl(parent.get());
  client->SetParent(parent.get());
  client->SetAlign(alClient);
  // The child keeps its height of 15, from -10 to 5, and spans all 300 pixels of the adjusted
  // rectangle; nothing is clipped to the parent's 100 by 50.
  EXPECT_EQ(top->BoundsRect(), Rect(-20, -10, 280, 5));
  EXPECT_EQ(client->BoundsRect(), Rect(-20, 5, 280, 190));
}

TEST(Align, DisableAlignBatchesUntilTheLastEnable) {
  TOwnedComponent<Box> parent(new Box(nullptr));
  parent->SetBounds(0, 0, 200, 100);
  parent->DisableAlign();
  parent->DisableAlign();
  for (int i = 0; i < 3; ++i) {
    auto* child = new TControl(parent.get());
    // Tops of 0, 50 and 100 fix the stacking order. The third child stays at 100 until alignment
    // runs, then sits under two rows of 10, at 20.
    child->SetBounds(0, i * 50, 10, 10);
    child->SetParent(parent.get());
    child->SetAlign(alTop);
  }
  int before = parent->alignCount;
  // The calls nest: the first enable undoes one of the two disables, and the second runs a single
  // alignment for all three children.
  parent->EnableAlign();
  EXPECT_EQ(parent->alignCount, before);
  EXPECT_EQ(parent->Controls(2)->Top(), 100) << "nothing moved while disabled";
  parent->EnableAlign();
  EXPECT_EQ(parent->alignCount, before + 1);
  EXPECT_EQ(parent->Controls(2)->Top(), 20);
}

TEST(Align, AnchorsFollowTheParentsResize) {
  TOwnedComponent<Box> parent(new Box(nullptr));
  parent->SetBounds(0, 0, 200, 100);
  auto* right = new TControl(parent.get());
  right->SetBounds(150, 10, 40, 20);
  right->SetParent(parent.get());
  right->SetAnchors({akRight, akBottom});
  auto* stretched = new TControl(parent.get());
  stretched->SetBounds(10, 10, 100, 20);
  stretched->SetParent(parent.get());
  stretched->SetAnchors({akLeft, akTop, akRight});
  // The parent grows by 60 and 30. The first child keeps its distances of 10 to the right and 70
  // to the bottom, so it moves to 210, 40 at its old size. The other is held on both sides and
  // widens from 100 to 160.
  parent->SetBounds(0, 0, 260, 130);
  EXPECT_EQ(right->BoundsRect(), Bounds(210, 40, 40, 20));
  EXPECT_EQ(stretched->BoundsRect(), Bounds(10, 10, 160, 20));
}

TEST(Align, PanelDocksInsideItsBevelsAndBorder) {
  TOwnedComponent<TPanel> panel(new TPanel(nullptr));
  panel->SetBounds(0, 0, 100, 60);
  panel->SetBevelInner(bvLowered);
  panel->SetBevelWidth(2);
  panel->SetBorderWidth(3);
  auto* child = new TControl(panel.get());
  child->SetParent(panel.get());
  child->SetAlign(alClient);
  // Border 3, inner bevel 2 and outer bevel 2 make 7 on each side; the outer bevel is not set here
  // and counts by default. Hence 100 - 7 = 93 and 60 - 7 = 53.
  EXPECT_EQ(child->BoundsRect(), Rect(7, 7, 93, 53));
}

TEST(Align, ScrollByMovesEveryChildWithoutAligning) {
  TOwnedComponent<Box> parent(new Box(nullptr));
  parent->SetBounds(0, 0, 100, 100);
  auto* top = new TControl(parent.get());
  top->SetBounds(0, 0, 10, 10);
  top->SetParent(parent.get());
  top->SetAlign(alTop);
  auto* free = new TControl(parent.get());
  free->SetBounds(40, 50, 10, 10);
  free->SetParent(parent.get());
  int before = parent->alignCount;
  // The docked child leaves its place too; an alignment here would put it straight back at 0, 0
  // and undo the scroll.
  parent->ScrollBy(5, -20);
  EXPECT_EQ(top->BoundsRect(), Bounds(5, -20, 100, 10));
  EXPECT_EQ(free->BoundsRect(), Bounds(45, 30, 10, 10));
  EXPECT_EQ(parent->alignCount, before);
}

TEST(Align, BringToFrontAndSendToBackReorderGraphicChildren) {
  TOwnedComponent<Box> parent(new Box(nullptr));
  TControl* children[3];
  for (auto*& child : children) {
    child = new TControl(parent.get());
    child->SetParent(parent.get());
  }
  // The highest index is the front. The order goes from 0, 1, 2 to 1, 2, 0, and sending child 2
  // back then gives 2, 1, 0.
  children[0]->BringToFront();
  EXPECT_EQ(parent->Controls(2), children[0]);
  children[2]->SendToBack();
  EXPECT_EQ(parent->Controls(0), children[2]);
  EXPECT_EQ(parent->Controls(1), children[1]);
  EXPECT_THROW(parent->Controls(3), EListError);
}

TEST(Align, EveryResizeGoesThroughSetBounds) {
  struct Counting : TControl {
    using TControl::TControl;
    std::vector<TRect> calls;
    // Records the bounds asked for, which need not be the final ones, and must pass them on or the
    // child would never change size.
    void SetBounds(int l, int t, int w, int h) override {
      calls.push_back(Bounds(l, t, w, h));
      TControl::SetBounds(l, t, w, h);
    }
  };
  TOwnedComponent<Box> parent(new Box(nullptr));
  parent->SetBounds(0, 0, 80, 40);
  auto* child = new Counting(parent.get());
  child->SetParent(parent.get());
  child->calls.clear();
  child->SetAlign(alClient);
  // The width of 5 triggers another alignment that restores 80. The number of calls is checked as
  // a minimum, so extra realignments do not fail the test.
  child->SetWidth(5);
  ASSERT_GE(child->calls.size(), 2u);
  EXPECT_EQ(child->calls.front(), Bounds(0, 0, 80, 40));
  EXPECT_EQ(child->BoundsRect(), Bounds(0, 0, 80, 40)) << "alignment overrules the width given";
}

}  // namespace
