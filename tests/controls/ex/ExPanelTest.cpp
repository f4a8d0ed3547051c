// Ex panels and the size panel on the headless host: frames, caption, transparency, children's
// enabled states, growth away from the docked edge, the size bar's hot spot, dragging, clamping,
// cursors, double buffering and the collapsed state stored in form descriptions.
#include "ExGuiSupport.h"
#include "ex/ExLegacyProperties.h"
#include "ex/ExSplit.h"
#include "vcl/Filer.h"
#include "vcl/StdCtrls.h"
#include "vcl/Stream.h"
#include "win32/Icons.h"
#include "win32/Screen.h"

namespace extest {
namespace {

// Checks Ex panels and the size panel from two sides. Painting tests put a panel into a bitmap
// through PaintWindowed and compare exact pixels or counts, with colours chosen so that each part
// can be told from the others. Size panel tests mostly start from MakeDetailsPane, move and click
// the simulated mouse at points taken from the pane's own bar and hot spot, and call Pump so that
// the messages are handled before widths, cursors or window captures are read. The last group
// writes panes to memory streams and reads them back.
class ExPanels : public ExGui {
 protected:
  // The right-hand details pane of the per-job dialog.
  TExSizePanel* MakeDetailsPane(bool lockBar = true) {
    // The form is made here, so a test that uses the pane does not make one first.
    MakeForm(600, 400);
    auto* pane = Add<TExSizePanel>(form_.get(), "details", Rect(0, 0, 210, 100));
    pane->SetAlign(alRight);
    pane->SetWidth(210);
    // The pane is docked on the right, so the bar lies along its left edge. A bar of 7 takes up 8
    // pixels in all: that is the width left after collapsing and the column where aligned children
    // begin.
    pane->SetSizeBarWidth(7);
    pane->SetHotSpotVisible(true);
    pane->SetHotSpotSizePercent(10);
    pane->LockBar = lockBar;
    Pump();
    return pane;
  }
  // A point of the panel's hot spot, and one on its bar away from the hot spot, on the screen.
  POINT HotSpot(TExSizePanel* pane) {
    // Called for its effect alone, as the result is dropped. Keep it ahead of HotSpotRect, the
    // order the hot spot length test follows too.
    pane->SizeBarRect();
    const TRect spot = pane->HotSpotRect();
    return Screen(pane, (spot.left + spot.right) / 2, (spot.top + spot.bottom) / 2);
  }
  // Column 3 is within the bar's 7 pixels. Row 5 is near the top end, far from the hot spot, which
  // sits around the middle of the bar's length.
  POINT BarAwayFromHotSpot(TExSizePanel* pane) { return Screen(pane, 3, 5); }
  void ClickAt(POINT point) {
    input().Click(point);
    Pump();
  }
};

// --- frames, caption, transparency ----------------------------------------------------------------

TEST_F(ExPanels, AGrooveOnTheBottomFramesOnlyTheBottomAndTheFaceFillsTheRest) {
  MakeForm();
  auto* strip = Add<TExPanel>(form_.get(), "strip", Rect(0, 0, 40, 12));
  strip->SetBorderOuter(fsGroove);
  strip->SetBorderSides({sdBottom});
  strip->SetColor(clYellow);
  TBitmap bitmap;
  PaintWindowed(strip, bitmap);
  const Legend legend{{'y', clYellow}, {'S', clBtnShadow}, {'H', clBtnHighlight}};
  // A groove is two pixels thick, a shadow line with a highlight line below it. Of the 12 rows the
  // face gets 10, and it runs the full width because the left and right sides have no frame.
  std::vector<std::string> rows(10, std::string(40, 'y'));
  rows.push_back(std::string(40, 'S'));
  rows.push_back(std::string(40, 'H'));
  EXPECT_EQ(Map(bitmap, legend), Expect(rows, legend));
}

TEST_F(ExPanels, ChildrenAreAlignedInsideTheFrames) {
  MakeForm();
  auto* preview = Add<TExPanel>(form_.get(), "preview", Rect(10, 10, 110, 70));
  preview->SetBorderOuter(fsLowered);
  preview->SetBorderInner(fsFlat);
  auto* child = Add<TExPanel>(preview, "child", Rect(0, 0, 10, 10));
  child->SetAlign(alClient);
  // The lowered outer frame takes 2 pixels and the flat inner one 1, so each side loses 3: a
  // client area of 100 by 60 leaves 3 to 97 across and 3 to 57 down.
  EXPECT_EQ(child->BoundsRect(), Rect(3, 3, 97, 57));
  // Changing the sides must realign the children by itself. With only the top framed, the child
  // gets back the left, right and bottom and starts at row 3.
  preview->SetBorderSides({sdTop});
  EXPECT_EQ(child->BoundsRect(), Rect(0, 3, 100, 60));
}

TEST_F(ExPanels, FlatFramesTakeTheAdjustedFlatColour) {
  MakeForm();
  auto* panel = Add<TExPanel>(form_.get(), "flat", Rect(0, 0, 20, 10));
  panel->SetBorderOuter(fsFlatBold);
  panel->SetFlatColor(clGray);
  panel->SetFlatColorAdjustment(-40);
  TBitmap bitmap;
  PaintWindowed(panel, bitmap);
  // A negative adjustment darkens, so -40 means gray darkened by 40. The bold flat frame is two
  // pixels thick, hence the ring at columns 0 and 1 and the face from column 2.
  const TColor ring = DarkenBy(clGray, 40);
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), ring);
  EXPECT_EQ(bitmap.Canvas()->Pixels(1, 5), ring);
  // The face is a system colour, while a pixel reads as a real one, so it has to be resolved
  // before the two can be equal.
  EXPECT_EQ(bitmap.Canvas()->Pixels(2, 5), TColor(ColorToRGB(clBtnFace)));
}

TEST_F(ExPanels, GridsMarkEveryCellsLastPixel) {
  MakeForm();
  auto* panel = Add<TExPanel>(form_.get(), "grid", Rect(0, 0, 9, 7));
  panel->SetBorderOuter(fsNone);
  panel->SetColor(clWhite);
  panel->SetGridColor(clBlack);
  panel->SetGridXSize(3);
  panel->SetGridYSize(3);
  panel->SetShowGrid(true);
  const Legend legend{{'.', clWhite}, {'#', clBlack}};
  struct Case {
    TExGridStyle style;
    std::vector<std::string> rows;
  };
  // With cells of 3 by 3 the marks fall on columns 2, 5, 8 and rows 2, 5. Dotted vertical lines
  // use rows 1, 3, 5 and dotted horizontal ones columns 1, 3, 5, 7. Row 2 thus shows the
  // horizontal dots alone, while row 5 has both sets, columns 1, 2, 3, 5, 7 and 8.
  for (const Case& c : {Case{gsDots, {".........", ".........", "..#..#..#", ".........", ".........", "..#..#..#", "........."}},
                        Case{gsSolidLines, {"..#..#..#", "..#..#..#", "#########", "..#..#..#", "..#..#..#", "#########", "..#..#..#"}},
                        // Every second pixel from one past the start: vertical lines first, then horizontal ones.
                        Case{gsDottedLines, {".........", "..#..#..#", ".#.#.#.#.", "..#..#..#", ".........", ".###.#.##", "........."}}}) {
    panel->SetGridStyle(c.style);
    TBitmap bitmap;
    PaintWindowed(panel, bitmap);
    EXPECT_EQ(Map(bitmap, legend), Expect(c.rows, legend)) << c.style;
  }
}

TEST_F(ExPanels, ACaptionTallerThanThePanelStaysCentredOnIt) {
  MakeForm();
  auto* panel = Add<TExPanel>(form_.get(), "tall", Rect(0, 0, 60, 10));
  panel->SetBorderOuter(fsNone);
  panel->SetCaption("H");
  // A negative height asks for the size of the characters themselves, so this text is about four
  // times as tall as the panel's 10 rows. Text begun at the top edge would bring the blank space
  // above the letter into view, and some rows would have no ink.
  panel->Font()->SetHeight(-40);
  panel->Font()->SetColor(clBlack);
  panel->Font()->SetQuality(fqNonAntialiased);
  TBitmap bitmap;
  PaintWindowed(panel, bitmap);
  // The H's stems run through every row of the panel.
  for (int y = 0; y < 10; ++y) EXPECT_GT(Count(bitmap, clBlack, TRect{0, y, 60, y + 1}), 0) << "row " << y;
}

TEST_F(ExPanels, CaptionPlacesByVerticalAlignment) {
  MakeForm();
  auto* panel = Add<TExPanel>(form_.get(), "caption", Rect(0, 0, 80, 60));
  panel->SetBorderOuter(fsNone);
  panel->SetCaption("Caption");
  panel->Font()->SetColor(clBlack);
  panel->Font()->SetQuality(fqNonAntialiased);
  // Gives the first and the last row that hold black for one placement. Both stay -1 if nothing
  // was drawn.
  auto inkRows = [&](TAlignmentVertical where) {
    panel->SetAlignmentVertical(where);
    TBitmap bitmap;
    PaintWindowed(panel, bitmap);
    int top = -1, bottom = -1;
    for (int y = 0; y < 60; ++y) {
      if (Count(bitmap, clBlack, TRect{0, y, 80, y + 1}) == 0) continue;
      if (top < 0) top = y;
      bottom = y;
    }
    return std::pair{top, bottom};
  };
  const auto [topTop, topBottom] = inkRows(avTop);
  const auto [centreTop, centreBottom] = inkRows(avCenter);
  const auto [lowTop, lowBottom] = inkRows(avBottom);
  EXPECT_LT(topTop, 6);
  // First and last row add up to twice the middle of the text, which is 60 for a panel 60 high.
  // The tolerance of 8 lets the middle be off by 4 rows, since the ink does not fill its line
  // evenly.
  EXPECT_NEAR(centreTop + centreBottom, 60, 8);
  EXPECT_GT(lowBottom, 50);
  EXPECT_LT(topBottom, centreTop);
  EXPECT_LT(centreBottom, lowTop);
}

TEST_F(ExPanels, ATransparentPanelShowsItsFormsBackground) {
  MakeForm();
  form_->SetColor(clYellow);
  auto* line = new TShape(form_.get());
  // On the form the band begins at row 30 and the panel at row 20, so it crosses the panel from
  // its row 10 on.
  line->SetBoundsRect(Rect(0, 30, 300, 34));
  line->Brush()->SetColor(clBlue);
  line->Pen()->SetStyle(psClear);
  line->SetParent(form_.get());
  auto* panel = Add<TExPanel>(form_.get(), "glass", Rect(20, 20, 80, 50));
  panel->SetBorderOuter(fsNone);
  panel->SetColor(clRed);
  TBitmap bitmap;
  PaintWindowed(panel, bitmap);
  // Opaque first: red covers all 60 by 30 pixels and hides the band. This gives the transparent
  // picture below something to differ from.
  EXPECT_EQ(Count(bitmap, clRed), 60 * 30);
  panel->SetTransparent(true);
  // An opaque control tells its parent that what lies beneath need not be painted. The flag has to
  // go, or the form's background would be missing under the panel.
  EXPECT_FALSE(panel->ControlStyle().Contains(csOpaque));
  PaintWindowed(panel, bitmap);
  EXPECT_EQ(Count(bitmap, clRed), 0);
  // A shape without a pen fills all but its last row and column.
  EXPECT_EQ(Count(bitmap, clBlue), 60 * 3) << "the form's graphic children show through";
  // The panel's 30 rows less the 3 of the band. Blue and yellow together make up the whole area,
  // so the panel adds nothing of its own.
  EXPECT_EQ(Count(bitmap, clYellow), 60 * 27);
  // And on the screen.
  Pump();
  auto pixels = host().CaptureWindow(panel->Handle());
  EXPECT_EQ(ctltest::PixelAt(pixels, 5, 5), clYellow);
  // Row 11 of the panel is row 31 of the form, inside the band; row 5 above is row 25, which is
  // plain background.
  EXPECT_EQ(ctltest::PixelAt(pixels, 5, 11), clBlue);
}

TEST_F(ExPanels, DisablingAndEnablingKeepsAChildThatWasDisabledDisabled) {
  MakeForm();
  auto* panel = Add<TExPanel>(form_.get(), "bar", Rect(0, 0, 200, 40));
  auto* off = Add<TExPanel>(panel, "off", Rect(0, 0, 20, 20));
  auto* on = Add<TLabel>(panel, "on", Rect(30, 0, 60, 20));
  // Switched off by itself before the panel is. The panel has to remember this state, as simply
  // enabling all children afterwards would turn this one on as well.
  off->SetEnabled(false);
  panel->SetEnabled(false);
  EXPECT_FALSE(off->Enabled());
  EXPECT_FALSE(on->Enabled());
  panel->SetEnabled(true);
  EXPECT_FALSE(off->Enabled());
  EXPECT_TRUE(on->Enabled());
}

TEST_F(ExPanels, DockedPanelsGrowAwayFromTheirEdge) {
  MakeForm(300, 200);
  form_->DisableAlign();  // what SetBounds itself does, without the parent's alignment after it
  struct Case {
    TAlign align;
    TRect from;
    TRect resized;
  };
  // Growing from 50 to 80 adds 30 pixels on the side away from the docked edge: the bottom panel's
  // top goes from 100 to 70, the right panel's left from 200 to 170, and the top panel's bottom
  // from 50 to 80.
  for (const Case& c : {Case{alBottom, Rect(0, 100, 300, 150), Rect(0, 70, 300, 150)},
                        Case{alRight, Rect(200, 0, 250, 200), Rect(170, 0, 250, 200)},
                        Case{alTop, Rect(0, 0, 300, 50), Rect(0, 0, 300, 80)}}) {
    auto* panel = Add<TExPanel>(form_.get(), "docked", c.from);
    panel->SetAlign(c.align);
    // Set again after the alignment, so that each round starts from exactly these bounds and the
    // one size change that follows is the only cause of the result.
    panel->SetBoundsRect(c.from);
    if (c.align == alRight) panel->SetWidth(80);
    else panel->SetHeight(80);
    EXPECT_EQ(panel->BoundsRect(), c.resized) << c.align;
    // The next round adds another panel of the same name to the same form, so this one has to go
    // first.
    delete panel;
  }
  form_->EnableAlign();
}

// --- the size panel -------------------------------------------------------------------------------

// The pointer a user sees: the split shapes over a movable bar and its collapse spot, the panel's
// own over a locked bar.
TEST_F(ExPanels, ThePointerShowsTheSplitShapesOverTheBarAndItsCollapseSpot) {
  const HCURSOR spot = LoadCursor(GetModuleHandle(nullptr), "EXSPLIT_HORZHOTSPOT"),
                bar = LoadCursor(GetModuleHandle(nullptr), "EXSPLIT_HORZ"), arrow = LoadCursor(nullptr, IDC_ARROW);
  ASSERT_NE(spot, nullptr);
  ASSERT_NE(bar, nullptr);
  // A locked bar keeps the plain arrow even over the hot spot, although the spot can still be
  // clicked, as the next test shows with its locked pane.
  for (bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked bar" : "movable bar");
    TExSizePanel* pane = MakeDetailsPane(locked);
    input().MoveMouse(HotSpot(pane));
    Pump();
    EXPECT_EQ(GetCursor(), locked ? arrow : spot);
    input().MoveMouse(BarAwayFromHotSpot(pane));
    Pump();
    EXPECT_EQ(GetCursor(), locked ? arrow : bar);
    input().MoveMouse(Screen(pane, 100, 50));
    Pump();
    EXPECT_EQ(GetCursor(), arrow) << "inside the panel";
  }
}

TEST_F(ExPanels, TheHotSpotCollapsesTheDetailsPaneToItsBarAndRestoresIt) {
  TExSizePanel* pane = MakeDetailsPane();
  int clicks = 0;
  pane->OnHotSpotClick = [&](TObject*) { ++clicks; };
  ASSERT_EQ(pane->Width(), 210);
  const TRect before = pane->BoundsRect();
  ClickAt(HotSpot(pane));
  EXPECT_EQ(pane->Width(), 8);
  EXPECT_TRUE(pane->HotSpotClosed());
  // The right edge is the docked one. Collapsing moves the left edge, from 210 down to 8 pixels
  // away from it.
  EXPECT_EQ(pane->BoundsRect().right, before.right) << "it stays on the right edge";
  // The hot spot is asked for again and not reused: the bar has moved with the left edge, and the
  // old point now lies on the form beside the pane.
  ClickAt(HotSpot(pane));
  EXPECT_EQ(pane->Width(), 210);
  EXPECT_FALSE(pane->HotSpotClosed());
  EXPECT_EQ(clicks, 2);
}

TEST_F(ExPanels, ALockedBarIgnoresPressesBesideTheHotSpotAndKeepsTheDefaultCursor) {
  TExSizePanel* pane = MakeDetailsPane();
  // The pointer rests on the form first, to learn which cursor shows when no panel has a say.
  input().MoveMouse(Screen(form_.get(), 50, 50));
  Pump();
  const HCURSOR formCursor = GetCursor();
  input().Press(BarAwayFromHotSpot(pane));
  Pump();
  // Asked between press and release, because the release would end a drag and hide that one had
  // begun.
  EXPECT_FALSE(pane->Dragging());
  input().MoveMouse(Screen(pane, 3, 60));
  input().Release(Screen(pane, 3, 60));
  Pump();
  EXPECT_EQ(pane->Width(), 210);
  EXPECT_EQ(GetCursor(), formCursor);
}

TEST_F(ExPanels, TheBarShowsTheSplitCursorsOverBarAndHotSpot) {
  TExSizePanel* pane = MakeDetailsPane(/*lockBar=*/false);
  HCURSOR module = LoadCursor(GetModuleHandle(nullptr), "EXSPLIT_HORZ");
  HCURSOR hot = LoadCursor(GetModuleHandle(nullptr), "EXSPLIT_HORZHOTSPOT");
  ASSERT_NE(module, nullptr);
  ASSERT_NE(hot, nullptr);
  input().MoveMouse(BarAwayFromHotSpot(pane));
  Pump();
  EXPECT_EQ(GetCursor(), module);
  input().MoveMouse(HotSpot(pane));
  Pump();
  EXPECT_EQ(GetCursor(), hot);
  // Entering the hot spot painted it in the highlight colour.
  auto pixels = host().CaptureWindow(pane->Handle());
  const TRect spot = pane->HotSpotRect();
  // Three pixels in from the corner, clear of the spot's edge. The highlight may be a system
  // colour, so it is resolved before the comparison.
  EXPECT_EQ(ctltest::PixelAt(pixels, spot.left + 3, spot.top + 3), TColor(ColorToRGB(pane->HotSpotHighlight())));
  input().MoveMouse(Screen(pane, 100, 50));
  Pump();
  // A capture is a picture of one moment, so a new one is needed after the pointer has left. The
  // spot must be back in the face colour.
  pixels = host().CaptureWindow(pane->Handle());
  EXPECT_EQ(ctltest::PixelAt(pixels, spot.left + 3, spot.top + 3), TColor(ColorToRGB(clBtnFace)));
}

TEST_F(ExPanels, ACollapsedPaneDraggedWiderCollapsesAgainOnTheNextClick) {
  TExSizePanel* pane = MakeDetailsPane(/*lockBar=*/false);
  ClickAt(HotSpot(pane));
  ASSERT_EQ(pane->Width(), 8);
  // Drag the bar 100 pixels to the left: an inverting bar follows, the size changes on release.
  const POINT start = BarAwayFromHotSpot(pane);
  input().Press(start);
  Pump();
  ASSERT_TRUE(pane->Dragging());
  input().MoveMouse(POINT{start.x - 100, start.y});
  Pump();
  EXPECT_NE(host().overlay(), nullptr) << "the drag bar shows on the screen";
  EXPECT_EQ(pane->Width(), 8);
  input().Release(POINT{start.x - 100, start.y});
  Pump();
  EXPECT_EQ(pane->Width(), 108);
  // Dragging a collapsed pane open ends the collapsed state. If it did not, the next click on the
  // hot spot would restore 210 instead of collapsing.
  EXPECT_FALSE(pane->HotSpotClosed());
  ClickAt(HotSpot(pane));
  EXPECT_EQ(pane->Width(), 8) << "collapsed, not restored to 210";
  ClickAt(HotSpot(pane));
  // The width brought back is the one before the latest collapse. The 108 reached by dragging has
  // replaced the earlier 210.
  EXPECT_EQ(pane->Width(), 108);
}

TEST_F(ExPanels, DraggingIsClampedByTheMarginsAndTheFreeSpace) {
  MakeForm(400, 300);
  auto* left = Add<TExSizePanel>(form_.get(), "left", Rect(0, 0, 100, 300));
  left->SetAlign(alLeft);
  left->SetWidth(100);
  // Resizes during the drag, so the width can be read while the button is still down. In the
  // default mode it would change on release only.
  left->RealTimeDrag = true;
  left->SetMarginMin(20);
  left->SetMarginMax(50);
  Pump();
  const int free = form_->ClientWidth();
  // A pane docked on the left has its bar on the right edge, and column 98 of 100 lies on its 4
  // pixels.
  const POINT bar = Screen(left, 98, 40);
  input().Press(bar);
  Pump();
  ASSERT_TRUE(left->Dragging());
  // A thousand pixels either way goes well past both limits, so the result comes from the clamping
  // and not from the distance moved.
  input().MoveMouse(POINT{bar.x + 1000, bar.y});
  Pump();
  EXPECT_EQ(left->Width(), free - 50 + 1) << "the far margin stays free";
  input().MoveMouse(POINT{bar.x - 1000, bar.y});
  input().Release(POINT{bar.x - 1000, bar.y});
  Pump();
  // 26 in all: the margin of 20, the bar's 4 and two pixels more. The pane therefore never gets so
  // narrow that its bar is out of reach.
  EXPECT_EQ(left->Width(), 20 + 4 + 1 + 1) << "the near margin and the bar stay";
}

TEST_F(ExPanels, HotSpotLengthIsRoundedAndHalved) {
  MakeForm(400, 300);
  auto* pane = Add<TExSizePanel>(form_.get(), "pane", Rect(0, 0, 60, 101));
  pane->SetAlign(alNone);
  pane->SetBounds(0, 0, 60, 101);
  pane->SetAlign(alLeft);
  pane->SetBounds(0, 0, 60, 101);
  // Docking stretches the pane to the form's height. With alignment held back, the bounds set next
  // stay as given and the bar is exactly 101 long.
  form_->DisableAlign();
  pane->SetBounds(0, 0, 60, 101);
  const TRect bar = pane->SizeBarRect();
  ASSERT_EQ(bar.bottom - bar.top, 101);
  const TRect spot = pane->HotSpotRect();
  EXPECT_EQ(spot.bottom - spot.top, 40);
  // The middle of 101 is 50 in whole numbers and half of the spot's 40 is 20, so the spot runs
  // from 30 to 70.
  EXPECT_EQ(spot.top, 50 - 20);
  form_->EnableAlign();
}

TEST_F(ExPanels, TheHotSpotAndGripStylesWidenANarrowBar) {
  MakeForm();
  struct Case {
    const char* name;
    std::function<void(TExSizePanel*)> apply;
    int width;
  };
  const Case cases[] = {
      {"hot spot", [](TExSizePanel* p) { p->SetHotSpotVisible(true); }, 7},
      {"bump", [](TExSizePanel* p) { p->SetSizeBarStyle(ssBump); }, 6},
      {"groove", [](TExSizePanel* p) { p->SetSizeBarStyle(ssGroove); }, 6},
      {"standard", [](TExSizePanel* p) { p->SetSizeBarStyle(ssStandard); }, 4},
  };
  for (const Case& c : cases) {
    auto* pane = Add<TExSizePanel>(form_.get(), "pane", Rect(0, 0, 60, 100));
    // Every case starts from the default of 4, too narrow for a hot spot, which needs 7, or a
    // grip, which needs 6. The standard style has nothing to fit in and leaves the width alone.
    ASSERT_EQ(pane->SizeBarWidth(), 4);
    c.apply(pane);
    EXPECT_EQ(pane->SizeBarWidth(), c.width) << c.name;
    delete pane;
  }
}

TEST_F(ExPanels, ASizePanelWithoutParentRefusesToMeasureItsFreeSpace) {
  TOwnedComponent<TExSizePanel> pane(new TExSizePanel(nullptr));
  int position = 50;
  // Caught by hand because the message is checked as well as the type. Reaching FAIL means that
  // nothing was thrown.
  try {
    pane->ClampBarPosition(position);
    FAIL() << "no exception";
  } catch (const EInvalidOperation& error) {
    EXPECT_STREQ(error.what(), "No parent specified");
  }
  EXPECT_THROW(pane->MaxPanelExtent(), EInvalidOperation);
  pane->SetMarginMin(-5);  // without a parent the margins are only kept non-negative
  EXPECT_EQ(pane->MarginMin(), 0);
}

TEST_F(ExPanels, ChildrenOfASizePanelStayClearOfItsBar) {
  TExSizePanel* pane = MakeDetailsPane();
  auto* child = Add<TExPanel>(pane, "inside", Rect(0, 0, 10, 10));
  child->SetAlign(alClient);
  // Even a child that fills the pane begins at column 8, next to the bar, so it cannot cover the
  // bar and take its mouse messages.
  EXPECT_EQ(child->BoundsRect(), Rect(8, 0, 210, pane->Height()));
  pane->SetAlign(alTop);
  pane->SetHeight(100);
  // Docked at the top, the bar moves to the bottom edge, so the same 8 pixels now come off the
  // height and the child has the full width back.
  EXPECT_EQ(child->BoundsRect(), Rect(0, 0, pane->Width(), 100 - 8));
}

TEST_F(ExPanels, DoubleBufferingPaintsTheSamePixels) {
  TExSizePanel* pane = MakeDetailsPane();
  pane->SetCaption("Details");
  pane->SetSizeBarStyle(ssGroove);
  Pump();
  auto plain = host().CaptureWindow(pane->Handle());
  pane->SetDoubleBuffered(true);
  // Asks for a new paint through the buffer. Without it the second capture could show the pixels
  // of the first paint and the comparison would prove nothing.
  pane->Invalidate();
  Pump();
  auto buffered = host().CaptureWindow(pane->Handle());
  // An assertion, as the loops below compare the captures point by point and need them to be of
  // the same size.
  ASSERT_EQ(plain->width(), buffered->width());
  int differences = 0;
  for (int y = 0; y < pane->Height(); ++y) {
    for (int x = 0; x < pane->Width(); ++x) differences += ctltest::PixelAt(plain, x, y) != ctltest::PixelAt(buffered, x, y);
  }
  EXPECT_EQ(differences, 0);
}

// --- the collapsed state in form descriptions -----------------------------------------------------

TEST_F(ExPanels, ACollapsedPaneStoresItsStateAndAnOpenOneStoresNothing) {
  TExSizePanel* pane = MakeDetailsPane();
  TMemoryStream open;
  WritePropertiesToStream(open, *pane);
  ClickAt(HotSpot(pane));
  ASSERT_TRUE(pane->HotSpotClosed());
  TMemoryStream closed;
  WritePropertiesToStream(closed, *pane);
  // The open pane leaves out the two collapsed-state properties, so its stream is the shorter one.
  EXPECT_LT(open.Size(), closed.Size());

  TOwnedComponent<TExSizePanel> fresh(new TExSizePanel(nullptr));
  closed.SetPosition(0);
  ReadPropertiesFromStream(closed, *fresh);
  EXPECT_TRUE(fresh->HotSpotClosed());
  // The position is the width from before the collapse, 210, and not the 8 pixels the pane had
  // when it was written. Reading needs neither a form nor a parent.
  EXPECT_EQ(fresh->HotSpotPosition(), 210);
}

// An old description's values for the two collapsed-state properties.
class OldPaneData : public TPersistent {
 public:
  std::function<void(TWriter&)> closed, position;
  void DefineProperties(TFiler& filer) override {
    // The last argument is false for a function that was not set, so that property is left out of
    // the stream. A test can in this way store one of the two without the other.
    filer.DefineProperty("HotSpotClosed", nullptr, closed, bool(closed));
    filer.DefineProperty("HotSpotPosition", nullptr, position, bool(position));
  }
};

TEST(ExLegacyHotSpot, MalformedValuesAreRefused) {
  struct Case {
    const char* name;
    std::function<void(TWriter&)> closed, position;
    bool valid;
  };
  // A position below zero is refused even though the closed flag beside it is good. The other two
  // have the wrong type, text for a flag and a fraction for a whole number; nullptr leaves the
  // property out.
  const Case cases[] = {
      {"both", [](TWriter& w) { w.WriteBoolean(true); }, [](TWriter& w) { w.WriteInteger(150); }, true},
      {"negative", [](TWriter& w) { w.WriteBoolean(true); }, [](TWriter& w) { w.WriteInteger(-3); }, false},
      {"text", [](TWriter& w) { w.WriteString("yes"); }, nullptr, false},
      {"float", nullptr, [](TWriter& w) { w.WriteFloat(1.5); }, false},
  };
  for (const Case& c : cases) {
    OldPaneData old;
    old.closed = c.closed;
    old.position = c.position;
    TMemoryStream stream;
    WritePropertiesToStream(stream, old);
    stream.SetPosition(0);
    TOwnedComponent<TExSizePanel> pane(new TExSizePanel(nullptr));
    if (c.valid) {
      ReadPropertiesFromStream(stream, *pane);
      EXPECT_TRUE(pane->HotSpotClosed()) << c.name;
      EXPECT_EQ(pane->HotSpotPosition(), 150) << c.name;
    } else {
      // Bad values surface as a read error to whoever loads the description, instead of being
      // quietly replaced by a default.
      EXPECT_THROW(ReadPropertiesFromStream(stream, *pane), EReadError) << c.name;
    }
  }
}

}  // namespace
}  // namespace extest
