// The splitter between a left panel and a client panel: live and line drags, MinSize on both
// sides, AutoSnap, Escape, OnCanResize and OnMoved, and the inverted line on the screen overlay.
#include "ControlsGuiSupport.h"
#include "host/HeadlessHost.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Splitter.h"
#include "win32/Input.h"

namespace ctltest {
namespace {

// Drives a splitter with a simulated mouse and keyboard and checks the widths, events and overlay
// that result. Build makes the form and its controls and has to run before the drag helpers, which
// work on the pointers it stores. Press, MoveBy and Release are the stages of one drag; a test
// calls them singly to look at the state in between, or calls Drag for all three. Release reads
// its place from lastX, which Drag sets and a test releasing by hand can set itself. OnMoved is
// counted in moved.
class Splitters : public ControlsGui {
 protected:
  // A 400-pixel-wide form: a 100-pixel left panel, the splitter, a client panel.
  void Build(TResizeStyle style, bool autoSnap = false) {
    form = MakeForm(400, 200);
    left = Add<TPanel>(form, "left", Bounds(0, 0, 100, 10));
    left->SetAlign(alLeft);
    splitter = Add<TSplitter>(form, "splitter", Bounds(100, 0, 3, 10));
    splitter->SetAlign(alLeft);
    splitter->SetResizeStyle(style);
    splitter->SetAutoSnap(autoSnap);
    splitter->OnMoved = [this](TObject*) { ++moved; };
    client = Add<TPanel>(form, "client", Bounds(200, 0, 10, 10));
    client->SetAlign(alClient);
    Pump();
  }
  void Press() {
    // The press lands one pixel inside the splitter, at form x 101 while it stands at 100. The y
    // of 50 is inside too, because the alignment has stretched the bar to the form's height.
    input().Press(Screen(splitter, 1, 50));
    Pump();
  }
  // Measures dx from the first press point at x 101, not from the last position, so MoveBy(10) and
  // then MoveBy(20) end 20 pixels from the start. The form is the reference because a live
  // splitter moves along with the mouse.
  void MoveBy(int dx) {
    input().MoveMouse(Screen(form, 101 + dx, 50));
    Pump();
  }
  void Release() {
    input().Release(Screen(form, lastX, 50));
    Pump();
  }
  void Drag(int dx) {
    Press();
    lastX = 101 + dx;
    MoveBy(dx);
    Release();
  }

  TestForm* form = nullptr;
  TPanel* left = nullptr;
  TSplitter* splitter = nullptr;
  TPanel* client = nullptr;
  int moved = 0;
  int lastX = 101;
};

TEST_F(Splitters, StartsAsAVerticalBarAndTurnsItsCursorWithItsSide) {
  Build(rsUpdate);
  EXPECT_EQ(splitter->Left(), 100);
  EXPECT_EQ(splitter->Cursor(), crHSplit);
  splitter->SetAlign(alTop);
  EXPECT_EQ(splitter->Cursor(), crVSplit);
}

struct DragCase {
  const char* name;
  int dx;
  bool autoSnap;
  int leftWidth;  // -1: what keeps MinSize for the client panel
};

class SplitterDrags : public Splitters, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SplitterDrags, ResizeTheLeftPanelLiveWithinMinSizeOnBothSides) {
  const DragCase& c = GetParam();
  Build(rsUpdate, c.autoSnap);
  const int clientWidth = form->ClientWidth();
  Drag(c.dx);
  // The limit is worked out from the client width, not the 400 of the form, since the window's
  // frame may take some of it.
  const int expected = c.leftWidth >= 0 ? c.leftWidth : clientWidth - 3 - splitter->MinSize();
  EXPECT_EQ(left->Width(), expected);
  EXPECT_EQ(splitter->Left(), expected) << "the splitter follows the panel's edge";
  EXPECT_GE(client->Width(), splitter->MinSize()) << "the rest keeps MinSize";
  EXPECT_FALSE(splitter->Sizing());
}

// The panel starts at 100: -90 would leave 10 and is held at 30, while with AutoSnap -70 leaves
// exactly 30 and snaps to 0, and -69 leaves 31 and stays.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitterDrags,
    ::testing::Values(DragCase{"wider", 50, false, 150}, DragCase{"narrower", -40, false, 60},
                      DragCase{"belowMinSize", -90, false, 30}, DragCase{"farPastTheLeft", -500, false, 30},
                      DragCase{"belowMinSizeSnaps", -80, true, 0}, DragCase{"atMinSizeSnaps", -70, true, 0},
                      DragCase{"justAboveMinSizeStays", -69, true, 31}, DragCase{"farPastTheRight", 900, false, -1}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(Splitters, EscapeGivesALiveDragItsStartingSizeBack) {
  Build(rsUpdate);
  Press();
  MoveBy(60);
  EXPECT_EQ(left->Width(), 160);
  input().Key(VK_ESCAPE);
  Pump();
  EXPECT_EQ(left->Width(), 100);
  EXPECT_FALSE(splitter->Sizing());
  // An x of 200 would mean a width of 199 if the drag were still on, so a drag that outlived
  // Escape would show.
  lastX = 200;
  Release();
  EXPECT_EQ(left->Width(), 100) << "the release after Escape sizes nothing";
}

TEST_F(Splitters, OnCanResizeMayRefuseOrChangeTheSize) {
  Build(rsUpdate);
  splitter->OnCanResize = [](TObject*, int& size, bool& accept) {
    if (size > 140) accept = false;
    if (size < 80) size = 80;
  };
  Drag(70);
  EXPECT_EQ(left->Width(), 100) << "refused";
  Drag(-50);
  EXPECT_EQ(left->Width(), 80) << "changed by the handler";
  // The handler leaves accept alone, so it must arrive true for the width to become 0 rather than
  // stay at 80.
  splitter->OnCanResize = [](TObject*, int& size, bool&) { size = -25; };
  Drag(10);
  EXPECT_EQ(left->Width(), 0) << "a handler's size below zero is not taken";
}

TEST_F(Splitters, OnMovedFiresForEveryLiveChangeAndOnceAtTheEnd) {
  Build(rsUpdate);
  Press();
  MoveBy(10);
  MoveBy(20);
  MoveBy(20);  // no change: no call
  // 121 is 101 + 20, the place of the last move, so the third call comes from the release and not
  // from another change.
  lastX = 121;
  Release();
  EXPECT_EQ(moved, 3);
}

TEST_F(Splitters, APressWithoutANeighbourStartsNothing) {
  Build(rsUpdate);
  left->SetVisible(false);
  Pump();
  Press();
  EXPECT_FALSE(splitter->Sizing());
  lastX = 150;
  Release();
  EXPECT_EQ(moved, 0);
}

TEST_F(Splitters, ALineDragShowsAnInvertedBarOnTheScreenAndSizesOnlyAtTheRelease) {
  for (TResizeStyle style : {rsLine, rsPattern}) {
    SCOPED_TRACE(style == rsLine ? "rsLine" : "rsPattern");
    Build(style);
    Press();
    MoveBy(40);
    platform::PresentWindows();
    EXPECT_EQ(left->Width(), 100) << "nothing moves during the drag";
    auto overlay = host().overlay();
    ASSERT_TRUE(overlay);
    const POINT bar = Screen(form, 140, 0);
    EXPECT_EQ(host().overlayAt().x, bar.x);
    EXPECT_EQ(overlay->width(), 3);
    EXPECT_EQ(overlay->height(), form->ClientHeight());
    // Inverted pixels: the line shows where the boundary goes (every other one for the pattern).
    auto screen = host().CaptureScreen();
    auto under = host().ReadScreen(RECT{bar.x, bar.y, bar.x + 3, bar.y + 4});
    int inverted = 0;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 3; ++x)
        inverted += (screen->Pixel(bar.x + x, bar.y + y) & 0xFFFFFF) == (~under->Pixel(x, y) & 0xFFFFFF);
    // The sample is 3 by 4 pixels, so a solid line inverts 12 and the pattern half of them.
    EXPECT_EQ(inverted, style == rsLine ? 12 : 6);
    lastX = 141;
    Release();
    EXPECT_FALSE(host().overlay()) << "the line is gone after the drag";
    EXPECT_EQ(left->Width(), 140);
    moved = 0;
  }
}

TEST_F(Splitters, EscapeDuringALineDragLeavesTheSizeAndTheScreenAlone) {
  Build(rsLine);
  Press();
  MoveBy(40);
  input().Key(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(host().overlay());
  lastX = 141;
  Release();
  EXPECT_EQ(left->Width(), 100);
}

TEST_F(Splitters, ANeighbourOrASplitterGoingAwayMidDragLeavesNothingBehind) {
  Build(rsLine);
  Press();
  MoveBy(30);
  delete left;
  Pump();
  EXPECT_FALSE(splitter->Sizing());
  EXPECT_FALSE(host().overlay()) << "the line went with the drag";
  Release();
  Build(rsLine);
  Press();
  MoveBy(30);
  platform::PresentWindows();
  ASSERT_TRUE(host().overlay());
  // No Pump follows before the check, so the splitter has to take the line down while it is being
  // destroyed. The Escape and the release after it find no splitter and must not bring the line
  // back.
  delete splitter;
  EXPECT_FALSE(host().overlay());
  input().Key(VK_ESCAPE);
  lastX = 140;
  Release();
  EXPECT_FALSE(host().overlay());
}

TEST_F(Splitters, ABottomSplitterGrowsItsNeighbourUpwards) {
  form = MakeForm(300, 300);
  auto* bottom = Add<TPanel>(form, "bottom", Bounds(0, 200, 10, 80));
  bottom->SetAlign(alBottom);
  splitter = Add<TSplitter>(form, "splitter", Bounds(0, 190, 10, 4));
  splitter->SetAlign(alBottom);
  // Its height from the left alignment it was made with is set anew.
  splitter->SetBounds(0, 190, 10, 4);
  splitter->SetResizeStyle(rsUpdate);
  Add<TPanel>(form, "client", Bounds(0, 0, 10, 10))->SetAlign(alClient);
  Pump();
  const int bottomEdge = bottom->Top() + bottom->Height();
  ASSERT_EQ(splitter->Top() + splitter->Height(), bottom->Top());
  input().Press(Screen(splitter, 5, 1));
  Pump();
  // From y 1 to y -29 is 30 pixels up, so the panel should grow from 80 to 110.
  input().MoveMouse(Screen(splitter, 5, -29));
  Pump();
  input().Release(Screen(splitter, 5, -29));
  Pump();

  EXPECT_EQ(bottom->Height(), 110);
  EXPECT_EQ(bottom->Top() + bottom->Height(), bottomEdge);
}

}  // namespace
}  // namespace ctltest
