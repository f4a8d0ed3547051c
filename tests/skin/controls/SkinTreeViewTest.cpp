// The skinned tree view on a test form: skin application, no non-client area, the linked bars
// following the tree and scrolling it by its own lines and pages, also past 65535 rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/HeadlessInput.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SkinTreeView.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "skintest/ScrollBarPoints.h"
#include "vcl/ImgList.h"
#include "win32/TreeView.h"
#include "win32/WindowFrame.h"
#include "win32/Windows.h"

namespace skintreeviewtest {

using skintest::PixelAt;
using skintest::Rgb;

// TColor holds blue, green, red from the high byte down: 0x808000 is half blue and half green, and
// 0x00FFFF is full green and red.
constexpr TColor kTeal = TColor(0x808000), kYellow = TColor(0x00FFFF);

class SkinTreeViews : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<platform::host::HeadlessInput>(host());
  }
  // A 200 x 150 tree at (10, 10) with `roots` root folders and its two linked bars.
  TspSkinTreeView* AddTree(int roots) {
    auto* tree = Add<TspSkinTreeView>(Bounds(10, 10, 200, 150));
    tree->SetName("Folders");
    // The bars touch the tree's right and bottom edges, at x = 10 + 200 and y = 10 + 150.
    vbar = Add<TspSkinScrollBar>(Bounds(210, 10, 19, 150));
    vbar->SetKind(sbVertical);
    hbar = Add<TspSkinScrollBar>(Bounds(10, 160, 200, 19));
    tree->SetVScrollBar(vbar);
    tree->SetHScrollBar(hbar);
    // The rows are added as one update, which matters for the test with 70010 of them.
    tree->Items()->BeginUpdate();
    // The roots have no children, so nodes[i] is also row i, which lets tests compare a bar
    // position with a node.
    for (int i = 0; i < roots; ++i) nodes.push_back(tree->Items()->Add(nullptr, "Folder " + std::to_string(i)));
    tree->Items()->EndUpdate();
    Pump();
    return tree;
  }
  // Asks the native window and not the bar, so a match with a node's ItemId proves that the tree
  // itself scrolled.
  HTREEITEM FirstVisible(TspSkinTreeView* tree) {
    return reinterpret_cast<HTREEITEM>(SendMessage(tree->Handle(), TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
  }

  skintest::MemorySkin skin;
  std::unique_ptr<platform::host::HeadlessInput> input_;
  TspSkinScrollBar* vbar = nullptr;
  TspSkinScrollBar* hbar = nullptr;
  std::vector<TTreeNode*> nodes;
};

TEST_F(SkinTreeViews, TheRecordGivesFontAndColoursAndTheImagesBackground) {
  auto* record = skin.AddControl<TspDataSkinTreeView>("treeview");
  record->fontname = "Arial";
  record->fontheight = 18;
  record->fontcolor = kYellow;
  record->bgcolor = kTeal;
  auto* tree = AddTree(3);
  TImageList images(nullptr);
  tree->SetImages(&images);
  tree->SetSkinData(&skin.Skin());
  EXPECT_EQ(tree->Font()->Height(), 18);
  EXPECT_EQ(tree->Font()->Color(), kYellow);
  EXPECT_EQ(tree->Color(), kTeal);
  EXPECT_EQ(images.BkColor(), kTeal);
  // Turning the skin font off gives up the record's height, 18 back to 14, but the record's text
  // colour still applies.
  tree->UseSkinFont = false;
  tree->ChangeSkinData();
  EXPECT_EQ(tree->Font()->Height(), 14) << "the default font";
  EXPECT_EQ(tree->Font()->Color(), kYellow);
  // The image list is a local that goes before the form's tree does, so it is taken off first.
  tree->SetImages(nullptr);
  tree->SetSkinData(nullptr);
  EXPECT_EQ(tree->Color(), clWindow);
}

TEST_F(SkinTreeViews, AChangeWhileLoadingIsIgnoredUntilLoaded) {
  auto* record = skin.AddControl<TspDataSkinTreeView>("treeview");
  record->bgcolor = kTeal;
  // The tree is created while its owner is loading. It keeps the skin it is given, but its record
  // index stays -1 until EndLoading, which applies the skin without another SetSkinData.
  Form()->BeginLoading();
  auto* tree = new TspSkinTreeView(Form());
  tree->SetParent(Form());
  tree->SetSkinData(&skin.Skin());
  EXPECT_EQ(tree->Color(), clWindow);
  EXPECT_EQ(tree->SkinRecordIndex(), -1);
  Form()->EndLoading();
  EXPECT_EQ(tree->Color(), kTeal);
}

TEST_F(SkinTreeViews, NoNonClientAreaAndTheVerticalBarFollowsTheRows) {
  auto* tree = AddTree(0);
  // With nothing to scroll the tree hides its bar, where the rich edit only disables it.
  EXPECT_FALSE(vbar->Visible());
  for (int i = 0; i < 40; ++i) nodes.push_back(tree->Items()->Add(nullptr, "More " + std::to_string(i)));
  Pump();
  RECT client{}, window{};
  GetClientRect(tree->Handle(), &client);
  GetWindowRect(tree->Handle(), &window);
  // A client rectangle starts at 0, 0, so its right and bottom are its size. They equal the
  // window's size only when no border or native bar takes space.
  EXPECT_EQ(client.right, window.right - window.left);
  EXPECT_EQ(client.bottom, window.bottom - window.top);
  // Five pixels inside the tree's right edge, where a native bar would be drawn and the short row
  // texts do not reach.
  EXPECT_EQ(PixelAt(Capture(), 10 + 195, 10 + 100), Rgb(tree->Color())) << "no native bar";
  int minimum = 0, maximum = 0;
  GetScrollRange(tree->Handle(), SB_VERT, &minimum, &maximum);
  ASSERT_TRUE(vbar->Visible());
  EXPECT_EQ(vbar->Max(), maximum);
  EXPECT_EQ(vbar->PageSize(), int(TreeView_GetVisibleCount(tree->Handle())));
  EXPECT_TRUE(hbar->Both());
  // Bar positions are rows, so 10 puts the eleventh node on top.
  vbar->SetPosition(10);
  Pump();
  EXPECT_EQ(FirstVisible(tree), nodes[10]->ItemId());
  EXPECT_EQ(GetScrollPos(tree->Handle(), SB_VERT), 10);
}

// The bars step as the tree's own would: an arrow a row down or a few characters sideways, the
// track a page (what shows); a click in the track moved one row, and sideways one pixel.
TEST_F(SkinTreeViews, TheArrowsStepALineAndTheTrackAPage) {
  auto* tree = AddTree(200);
  // One very wide row gives the horizontal bar a range; the 200 folders do so for the vertical
  // one.
  tree->Items()->Add(nullptr, std::string(150, 'W'));
  Pump();
  for (const bool vertical : {true, false}) {
    SCOPED_TRACE(vertical ? "down" : "sideways");
    TspSkinScrollBar* bar = vertical ? vbar : hbar;
    ASSERT_TRUE(bar->Visible());
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(tree->Handle(), vertical ? SB_VERT : SB_HORZ, &info);
    // The arrow is clicked first, from position 0, so the distance moved is also the new top row.
    const int line = skintest::ClickForward(*input_, bar, skintest::Forward::Arrow, [&] { Pump(); });
    if (vertical) {
      EXPECT_EQ(line, 1);
      EXPECT_EQ(FirstVisible(tree), nodes[1]->ItemId());
    } else {
      // Sideways the step is in pixels: at least 8, and below 50 for a client width of 200.
      EXPECT_GE(line, 8);
      EXPECT_LT(line, tree->ClientWidth() / 4);
    }
    // Keeps a page well apart from a line, so the track click below cannot pass by stepping like
    // the arrow.
    EXPECT_GT(int(info.nPage), 4 * line);
    EXPECT_EQ(skintest::ClickForward(*input_, bar, skintest::Forward::Track, [&] { Pump(); }), int(info.nPage));
    EXPECT_EQ(bar->Position(), GetScrollPos(tree->Handle(), vertical ? SB_VERT : SB_HORZ));
  }
}

TEST_F(SkinTreeViews, ATreeLongerThan65535RowsScrollsToTheBarsRow) {
  auto* tree = AddTree(70010);
  ASSERT_TRUE(vbar->Visible());
  // A scroll message carries only 16 bits of position, in which 70000 would become 70000 - 65536 =
  // 4464. The ten rows from 70000 on must also fill the view, or that row could not be on top.
  vbar->SetPosition(70000);
  Pump();
  EXPECT_EQ(FirstVisible(tree), nodes[70000]->ItemId());
}

TEST_F(SkinTreeViews, TheRelayReachesTheTree) {
  auto* tree = AddTree(3);
  tree->SetSkinData(&skin.Skin());
  // The record is added after the skin was set, so the tree has not seen it. Only the form's relay
  // makes the tree look it up and take the colour.
  auto* record = skin.AddControl<TspDataSkinTreeView>("treeview");
  record->bgcolor = kTeal;
  Form()->RelaySkinChange(&skin.Skin());
  EXPECT_EQ(tree->Color(), kTeal);
}

}  // namespace skintreeviewtest
