// The skinned splitters: the live splitter's limits, snapping, Escape, OnMoved and the borrowed
// key handler, the split pointer, and the faces taken from a "splitter" record.
#include <gtest/gtest.h>

#include "host/HeadlessInput.h"
#include "skin/controls/Panel.h"
#include "skin/controls/Splitters.h"
#include "skin/data/ControlRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/StdCtrls.h"
#include "win32/Input.h"

namespace splitterstest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;

// Drags real splitters between aligned panels with simulated mouse and keys, then checks the
// neighbours' sizes, the events and the painted pixels. Aligned and Splitter build the row of
// controls, and the order in which they are placed decides which panel a splitter resizes. DragBy
// leaves the button down, so a test can press Escape, take the capture away or free a control in
// mid drag before it calls Release. SplitterFaces extends the fixture with a small skin whose
// record supplies size, strip and gripper.
constexpr TColor kRed = TColor(0x0000FF), kGreen = TColor(0x00FF00);

class Splitters : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
    Form()->SetBounds(100, 100, 400, 300);
    Pump();
  }
  // A panel aligned on `align`, placed at `bounds` first so that the alignment keeps the order.
  TspSkinPanel* Aligned(TAlign align, TRect bounds) {
    auto* panel = Add<TspSkinPanel>(bounds);
    panel->SetAlign(align);
    return panel;
  }
  TspCustomSplitter* Splitter(TAlign align, TRect bounds) {
    auto* splitter = Add<TspCustomSplitter>(bounds);
    splitter->SetAlign(align);
    // Placed a second time after the alignment is set, so that the splitter has the thickness and
    // the position among its siblings that the test asked for.
    splitter->SetBoundsRect(bounds);
    Pump();
    return splitter;
  }
  POINT At(TControl* c, int x, int y) {
    const TPoint p = c->ClientToScreen(Point(x, y));
    return POINT{p.x, p.y};
  }
  // Presses the splitter's middle and moves by each offset in turn, without releasing.
  void DragBy(TControl* splitter, std::initializer_list<POINT> offsets) {
    // Taken once, before anything moves, so each offset counts from the press and not from the
    // offset before it: 10 followed by 20 is a drag of 20 in total.
    const POINT start = At(splitter, splitter->Width() / 2, splitter->Height() / 2);
    input().MoveMouse(start);
    input().Press(start);
    Pump();
    for (POINT d : offsets) {
      input().MoveMouse(POINT{start.x + d.x, start.y + d.y});
      Pump();
    }
  }
  // Lets the button go where the pointer now is, so the release adds no movement of its own.
  void Release() {
    POINT p;
    GetCursorPos(&p);
    input().Release(p);
    Pump();
  }
  HeadlessInput& input() { return *input_; }

  skintest::MemorySkin skin;
  std::unique_ptr<HeadlessInput> input_;
};

TEST_F(Splitters, DraggingLeftPastMinSizeSnapsOrStops) {
  for (bool snap : {true, false}) {
    auto* left = Aligned(alLeft, Bounds(0, 0, 100, 10));
    auto* splitter = Splitter(alLeft, Bounds(100, 0, 3, 10));
    auto* rest = Aligned(alClient, Bounds(200, 0, 10, 10));
    splitter->AutoSnap = snap;
    // The first move leaves 70, which is allowed. The second would leave 20, below the minimum of
    // 30: with snapping the panel closes to 0, without it the width stops at 30.
    DragBy(splitter, {POINT{-30, 0}, POINT{-80, 0}});
    Release();
    EXPECT_EQ(left->Width(), snap ? 0 : 30) << snap;
    EXPECT_EQ(splitter->Left(), left->Width()) << snap;
    delete rest;
    delete splitter;
    delete left;
  }
}

TEST_F(Splitters, DraggingRightKeepsMinSizeBesideTheVisibleAlignedControls) {
  auto* left = Aligned(alLeft, Bounds(0, 0, 100, 10));
  auto* splitter = Splitter(alLeft, Bounds(100, 0, 3, 10));
  Aligned(alRight, Bounds(300, 0, 40, 10));
  auto* hidden = Aligned(alRight, Bounds(250, 0, 50, 10));
  hidden->SetVisible(false);
  Aligned(alClient, Bounds(150, 0, 10, 10));
  Pump();
  const int room = Form()->ClientWidth();
  DragBy(splitter, {POINT{500, 0}});
  Release();
  // The far side keeps 30 for the client panel, 3 for the splitter itself and 40 for the visible
  // right panel. The hidden panel's 50 is not taken off.
  EXPECT_EQ(left->Width(), room - 30 - 3 - 40) << "the hidden right panel takes no room";
}

TEST_F(Splitters, ATopSplittersLimitCountsEveryTopAndBottomSiblingShownOrNot) {
  auto* top = Aligned(alTop, Bounds(0, 0, 10, 50));
  auto* splitter = Splitter(alTop, Bounds(0, 50, 10, 3));
  auto* bottom = Aligned(alBottom, Bounds(0, 250, 10, 20));
  bottom->SetVisible(false);
  Aligned(alClient, Bounds(0, 100, 10, 10));
  Pump();
  const int room = Form()->ClientHeight();
  DragBy(splitter, {POINT{0, 500}});
  Release();
  // Unlike the left and right case above, the hidden bottom panel's 20 is taken off here.
  EXPECT_EQ(top->Height(), room - 30 - 3 - 20);
}

TEST_F(Splitters, EscapeEndsTheDragKeepingTheSizeAndOnMovedFiresPerResizeAndAtTheEnd) {
  auto* edit = Add<TEdit>(Bounds(250, 10, 80, 20));
  auto* left = Aligned(alLeft, Bounds(0, 0, 100, 10));
  auto* splitter = Splitter(alLeft, Bounds(100, 0, 3, 10));
  Aligned(alClient, Bounds(200, 0, 10, 10));
  edit->SetFocus();
  std::vector<WORD> keys;
  // While a drag runs the splitter sits in front of this handler: 'A' is passed on, but the Escape
  // that ends the drag is not. Escape is therefore recorded once, from the second press.
  edit->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { keys.push_back(key); };
  int moved = 0;
  splitter->OnMoved = [&](TObject*) { ++moved; };
  DragBy(splitter, {POINT{10, 0}, POINT{20, 0}});
  EXPECT_EQ(left->Width(), 120);
  EXPECT_EQ(moved, 2) << "one per resize";
  input().Key('A');
  Pump();
  EXPECT_EQ(keys, std::vector<WORD>{'A'}) << "other keys reach the control's own handler";
  input().Key(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(splitter->Sizing());
  EXPECT_EQ(moved, 3) << "once more as sizing stops";
  // The button is still down here, yet the move must not resize anything, because Escape has
  // already ended the sizing.
  input().MoveMouse(At(splitter, 40, 5));
  Pump();
  Release();
  EXPECT_EQ(left->Width(), 120) << "the size reached stays";
  EXPECT_EQ(moved, 3);
  input().Key(VK_ESCAPE);
  Pump();
  EXPECT_EQ(keys, (std::vector<WORD>{'A', VK_ESCAPE})) << "the handler is the control's own again";
}

TEST_F(Splitters, FreeingOrLosingTheCaptureMidDragGivesOnKeyDownBack) {
  // Two ways for a drag to end without a normal release: the splitter is freed, or it loses the
  // mouse capture. Afterwards Escape must reach the edit's own handler exactly once, which it
  // would not if the splitter's handler were still in its place.
  for (bool freeIt : {true, false}) {
    auto* edit = Add<TEdit>(Bounds(250, 10, 80, 20));
    auto* left = Aligned(alLeft, Bounds(0, 0, 100, 10));
    auto* splitter = Splitter(alLeft, Bounds(100, 0, 3, 10));
    edit->SetFocus();
    int own = 0;
    edit->OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++own; };
    DragBy(splitter, {POINT{10, 0}});
    ASSERT_TRUE(splitter->Sizing());
    if (freeIt) {
      delete splitter;
    } else {
      ReleaseCapture();
      Pump();
      EXPECT_FALSE(splitter->Sizing());
    }
    Release();
    input().Key(VK_ESCAPE);
    Pump();
    EXPECT_EQ(own, 1) << freeIt;
    if (!freeIt) delete splitter;
    delete left;
    delete edit;
  }
}

TEST_F(Splitters, AnActiveControlFreedMidDragIsNotWrittenTo) {
  auto* edit = Add<TEdit>(Bounds(250, 10, 80, 20));
  Aligned(alLeft, Bounds(0, 0, 100, 10));
  auto* splitter = Splitter(alLeft, Bounds(100, 0, 3, 10));
  edit->SetFocus();
  DragBy(splitter, {POINT{10, 0}});
  // The freed edit is the control whose key handler was borrowed, so the release that follows has
  // nowhere to give it back and must still end the sizing.
  delete edit;
  Release();
  EXPECT_FALSE(splitter->Sizing());
}

TEST_F(Splitters, ThePointerOverATopSplitterIsTheVerticalSplit) {
  auto* splitter = Splitter(alTop, Bounds(0, 50, 10, 6));
  auto* skinned = Add<TspSkinSplitterEx>(Bounds(100, 0, 6, 10));
  Pump();
  EXPECT_EQ(splitter->Cursor(), crVSplit);
  // These points lie beyond the 10 pixels first given as length, so they count on the alignment
  // having stretched both splitters across the form.
  input().MoveMouse(At(splitter, 20, 3));
  Pump();
  EXPECT_EQ(GetCursor(), ::Screen->Cursors(crVSplit));
  input().MoveMouse(At(skinned, 3, 40));
  Pump();
  EXPECT_EQ(GetCursor(), ::Screen->Cursors(crHSplit));
}

class SplitterFaces : public Splitters {
 protected:
  void SetUp() override {
    Splitters::SetUp();
    // A 40 x 8 red strip with a green 6 x 4 gripper picture at (40, 0).
    auto picture = skintest::SolidBitmap(50, 8, kRed);
    picture->Canvas()->Brush()->SetColor(kGreen);
    picture->Canvas()->FillRect(Rect(40, 0, 46, 4));
    skin.AddPicture(std::move(picture));
    // The strip is 40 by 8, with the corner points 4 pixels in from either end. The gripper
    // rectangle lies outside the strip, in the spare part of the same picture.
    auto* r = skin.AddControl<TspDataSkinSplitterControl>("hsplitter");
    r->pictureindex = 0;
    r->maskpictureindex = -1;
    r->skinrect = Rect(0, 0, 40, 8);
    r->lefttoppoint = TPoint{4, 0};
    r->righttoppoint = TPoint{36, 0};
    r->leftbottompoint = TPoint{4, 8};
    r->gripperrect = Rect(40, 0, 46, 4);
  }
};

TEST_F(SplitterFaces, ATopSkinnedSplitterTakesTheRecordsHeightAndCentresItsGripper) {
  Aligned(alTop, Bounds(0, 0, 10, 50));
  auto* splitter = Add<TspSkinSplitter>(Bounds(0, 50, 10, 3));
  splitter->SetAlign(alTop);
  splitter->SetSkinDataName("hsplitter");
  splitter->SetSkinData(&skin.Skin());
  // The height of 3 given above yields to the strip's 8. The 4 high gripper is then centred on
  // rows 2 to 5, which is why row 3 is green and row 6 is red again.
  EXPECT_EQ(splitter->Height(), 8);
  auto pixels = Capture();
  const int W = splitter->Width();
  EXPECT_EQ(PixelAt(pixels, 1, splitter->Top() + 1), kRed);
  EXPECT_EQ(PixelAt(pixels, W / 2, splitter->Top() + 3), kGreen) << "the gripper in the middle";
  EXPECT_EQ(PixelAt(pixels, W / 2, splitter->Top() + 6), kRed);

  auto* ex = Add<TspSkinSplitterEx>(Bounds(0, 200, 10, 3));
  ex->SetAlign(alBottom);
  ex->SetSkinDataName("hsplitter");
  ex->SetSkinData(&skin.Skin());
  EXPECT_EQ(ex->Height(), 8);
}

TEST_F(SplitterFaces, ATransparentSplitterTakesDefaultSizeAndPaintsNothing) {
  Form()->SetColor(clWhite);
  Aligned(alTop, Bounds(0, 0, 10, 50));
  auto* splitter = Add<TspSkinSplitter>(Bounds(0, 50, 10, 3));
  splitter->SetAlign(alTop);
  splitter->SetSkinDataName("hsplitter");
  splitter->SetTransparent(true);
  splitter->SetSkinData(&skin.Skin());
  // The record is found here as well, but a transparent splitter does not take its height, and the
  // form's white has to show through where the gripper would be.
  EXPECT_EQ(splitter->Height(), splitter->DefaultSize);
  auto pixels = Capture();
  EXPECT_EQ(PixelAt(pixels, splitter->Width() / 2, splitter->Top() + 3), Rgb(clWhite));
}

TEST_F(SplitterFaces, AnExSplitterWithoutSkinShowsAButtonFaceStrip) {
  Form()->SetColor(clWhite);
  auto* ex = Add<TspSkinSplitterEx>(Bounds(0, 0, 6, 10));
  // Captures the splitter alone, so the point is counted from its own corner. The white form makes
  // a strip that was not painted stand out.
  auto pixels = Capture(ex);
  EXPECT_EQ(PixelAt(pixels, 2, 5), Rgb(clBtnFace));
}

}  // namespace splitterstest
