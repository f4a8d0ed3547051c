// The control bar: children as bands with the grip zone, rows, dragging a band to a new row of an
// AutoSize bar, PaintControlFrame once per visible child, and the non-client bevel.
#include <map>

#include "ControlsGuiSupport.h"
#include "vcl/ControlBar.h"
#include "vcl/ExtCtrls.h"

namespace ctltest {
namespace {

// Records the band frames it is asked to paint.
class RecordingBar : public TControlBar {
 public:
  using TControlBar::TControlBar;
  // Frames are kept in a vector per control, so a second call for the same child shows up as an
  // extra entry instead of overwriting the first.
  std::map<TControl*, std::vector<TRect>> frames;

 protected:
  void PaintControlFrame(TCanvas* canvas, TControl* control, const TRect& rect) override {
    frames[control].push_back(rect);
    TControlBar::PaintControlFrame(canvas, control, rect);
  }
};

class ControlBars : public ControlsGui {
 protected:
  // The requested positions are deliberately off the layout: the tops 3 and 4 should share row
  // one, and 30 should fall into row two.
  void Build() {
    form = MakeForm(400, 300);
    bar = Add<RecordingBar>(form, "bar", Bounds(10, 10, 300, 80));
    first = Add<TPanel>(bar, "first", Bounds(5, 3, 60, 20));
    second = Add<TPanel>(bar, "second", Bounds(30, 4, 60, 20));
    third = Add<TPanel>(bar, "third", Bounds(20, 30, 60, 20));
    Pump();
  }
  TestForm* form = nullptr;
  RecordingBar* bar = nullptr;
  TPanel* first = nullptr;
  TPanel* second = nullptr;
  TPanel* third = nullptr;
};

TEST_F(ControlBars, ChildrenFormBandsWithTheGripRoomOnTheirRows) {
  Build();
  EXPECT_EQ(bar->RowCount(), 2);
  // Row one: the first band after its grip zone, the second after the first band and its own grip.
  EXPECT_EQ(first->BoundsRect(), Bounds(11, 2, 60, 20));
  // First band's grip 11, its width 60, 2 after it and the next grip 11 put the left edge at 84.
  EXPECT_EQ(second->BoundsRect(), Bounds(11 + 60 + 2 + 11, 2, 60, 20));
  EXPECT_EQ(third->BoundsRect(), Bounds(20, 26 + 2, 60, 20));
  // The band reaches 11 to the left of its control and 2 on the other sides: (11, 2, 71, 22)
  // becomes (0, 0, 73, 24). Rows are 26 apart, so the band is 2 shorter than its row.
  EXPECT_EQ(TCustomControlBar::BandRect(first), Rect(0, 0, 73, 24));
}

TEST_F(ControlBars, PaintControlFrameIsCalledOncePerVisibleChildWithItsBandRectangle) {
  Build();
  third->SetVisible(false);
  Pump();
  // Building and hiding may already have painted, so the record is emptied to count the one
  // repaint alone.
  bar->frames.clear();
  bar->Repaint();
  Pump();
  // The size is checked before the loop because indexing the map with a missing control would
  // insert an empty entry and change the count.
  ASSERT_EQ(bar->frames.size(), 2u);
  for (TPanel* child : {first, second}) {
    ASSERT_EQ(bar->frames[child].size(), 1u) << child->Name();
    EXPECT_EQ(bar->frames[child][0], TCustomControlBar::BandRect(child));
  }
}

TEST_F(ControlBars, ABandDraggedBelowTheLastRowMakesARowAndGrowsAnAutoSizeBar) {
  Build();
  bar->SetAutoSize(true);
  Pump();
  // What the window adds around its client area, taken from the bar itself so the height checks
  // hold for any border.
  const int frame = bar->Height() - bar->ClientHeight();
  EXPECT_EQ(bar->Height(), 2 * 26 + frame);
  const TRect band = TCustomControlBar::BandRect(second);
  // The band of the second child starts at 84 - 11 = 73, so the press lands at x 77, inside the
  // grip and left of the control.
  input().Press(Screen(bar, band.left + 4, band.top + 10));
  Pump();
  // Two rows end at 52, so y 58 lies below the last one, where the third row will span 52 to 78.
  input().MoveMouse(Screen(bar, 40, 58));
  input().Release(Screen(bar, 40, 58));
  Pump();
  EXPECT_EQ(bar->RowCount(), 3);
  EXPECT_EQ(second->Top(), 2 * 26 + 2);
  EXPECT_EQ(bar->Height(), 3 * 26 + frame);
}

TEST_F(ControlBars, OnBandDragMayRefuseAndAutoDragOffLeavesBandsInPlace) {
  Build();
  bar->OnBandDrag = [](TObject*, TControl*, bool& drag) { drag = false; };
  const TRect band = TCustomControlBar::BandRect(second);
  const TRect before = second->BoundsRect();
  input().Press(Screen(bar, band.left + 4, band.top + 10));
  Pump();
  input().Release(Screen(bar, 40, 58));
  Pump();
  EXPECT_EQ(second->BoundsRect(), before);
  // With the handler gone, only AutoDrag can hold the band back. The press point is still valid
  // because the first attempt left the band where it was.
  bar->OnBandDrag = nullptr;
  bar->SetAutoDrag(false);
  input().Press(Screen(bar, band.left + 4, band.top + 10));
  Pump();
  input().Release(Screen(bar, 40, 58));
  Pump();
  EXPECT_EQ(second->BoundsRect(), before);
}

TEST_F(ControlBars, TheNonClientBevelTakesItsWidthFromTheClientArea) {
  Build();
  const int plain = bar->ClientWidth();
  const int plainHeight = bar->ClientHeight();
  bar->SetBevelKind(bkTile);
  Pump();
  EXPECT_EQ(bar->ClientWidth(), plain - 4) << "outer and inner cuts, one pixel each, on both sides";
  bar->SetBevelEdges({beTop, beBottom});
  Pump();
  // Without left and right edges the width comes back whole, while top and bottom now take 2
  // pixels each from the height.
  EXPECT_EQ(bar->ClientWidth(), plain);
  EXPECT_EQ(bar->ClientHeight(), plainHeight - 4);
  ASSERT_TRUE(host().CaptureWindow(bar->Handle()));
}

}  // namespace
}  // namespace ctltest
