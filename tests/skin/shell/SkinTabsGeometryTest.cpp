// The skinned tabs' geometry and faces: the adjusted display area and tab rectangles, tab heights,
// tab images per state and side (flipped, turned), page and frame backgrounds, and the cases a
// skin leaves open (no fitting record, no picture, empty pieces).
#include <gtest/gtest.h>

#include "SkinTabsTestSupport.h"

namespace skintabstest {
namespace {

using skintest::PixelAt;
using skintest::Rgb;

// Checks where the tabs and pages lie and what is painted there, by comparing rectangles and by
// reading pixels from a captured picture of the control. Each piece of the test skin has a colour
// of its own, so a pixel tells which piece was drawn. The skinned tests set up the skin's tab
// record before building the control. Later changes to the record show in the next painting, so a
// test invalidates the control or moves the mouse before it captures again, and pumps messages
// after a change of layout.
class TabsGeometry : public TabsTest {};

TEST_F(TabsGeometry, TheFirstTabStartsOnePixelRightOfTheWindowsRectangleInASingleRow) {
  Record();
  for (bool multiLine : {false, true}) {
    auto* pages = PageControl(Bounds(10, 10, 280, 150), {"One", "Two"}, &skin.Skin());
    pages->SetMultiLine(multiLine);
    Pump();
    const TRect window = pages->TabRect(0);
    // In a single row the first tab starts one pixel further right than the rectangle Windows
    // reports, so a left edge of 0 becomes 1. With several rows allowed nothing is added, and the
    // second tab keeps its reported edge in both modes.
    EXPECT_EQ(pages->GetItemRect(0).left, window.left + (multiLine ? 0 : 1)) << multiLine;
    EXPECT_EQ(pages->GetItemRect(1).left, pages->TabRect(1).left) << multiLine;
    // The controls of successive passes share one place on the form, so each goes before the next
    // is made.
    delete pages;
  }
}

TEST_F(TabsGeometry, TheDisplayAreaLeavesTheFramesMarginsAndTabsSitAtTheEdge) {
  Record();
  struct Case {
    const char* what;
    bool skinned;
    TTabPosition position;
  } cases[] = {
      {"skinned, top", true, tpTop},       {"skinned, bottom", true, tpBottom},
      {"unskinned, top", false, tpTop},    {"unskinned, bottom", false, tpBottom},
  };
  for (const auto& c : cases) {
    auto* pages = PageControl(Bounds(10, 10, 280, 150), {"One", "Two"}, c.skinned ? &skin.Skin() : nullptr);
    pages->SetTabPosition(c.position);
    Pump();
    const TRect display = pages->DisplayRect();
    const TRect tab = pages->TabRect(1);
    // The tab row is 16 high with the skin, the height of its tab piece, and 20 without one.
    const int h = c.skinned ? 16 : 20;
    EXPECT_EQ(tab.bottom - tab.top, h) << c.what;
    // The control is 280 by 150. Margins of 4 put the right edge at 280 - 4 = 276. With tabs on
    // top the area runs from 16 + 4 = 20 down to 150 - 4 = 146; with tabs below it starts at 4.
    if (c.skinned) {
      // Margins of 4 around the page area; the frame meets the tab row.
      EXPECT_EQ(display.left, 4) << c.what;
      EXPECT_EQ(display.right, 276) << c.what;
      if (c.position == tpTop) {
        EXPECT_EQ(tab.top, 0) << c.what;
        EXPECT_EQ(display.top, h + 4) << c.what;
        EXPECT_EQ(display.bottom, 146) << c.what;
      } else {
        EXPECT_EQ(tab.bottom, 150) << c.what;
        EXPECT_EQ(display.top, 4) << c.what;
      }
    } else {
      // The built-in frame takes a single pixel, so the area runs from 1 to 279 across, and the
      // side away from the tabs lies at 149 or at 1.
      EXPECT_EQ(display.left, 1) << c.what;
      EXPECT_EQ(display.right, 279) << c.what;
      if (c.position == tpTop) { EXPECT_EQ(display.bottom, 149) << c.what; } else {
        EXPECT_EQ(display.top, 1) << c.what;
      }
    }
    // The pages take the display area.
    EXPECT_EQ(pages->ActivePage()->BoundsRect(), display) << c.what;
    delete pages;
  }
}

TEST_F(TabsGeometry, SkinnedTabsAreAsHighAsTheTabPieceUnlessTabHeightSaysOtherwise) {
  Record();
  auto* pages = PageControl(Bounds(10, 10, 280, 150), {"One", "Two"}, &skin.Skin());
  EXPECT_EQ(pages->TabRect(0).bottom - pages->TabRect(0).top, 16);
  pages->SetTabHeight(30);
  // The new height is applied by a fresh pass over the skin data; the tab rectangles are read only
  // after that and the pump.
  pages->ChangeSkinData();
  Pump();
  const TRect tab = pages->TabRect(1);
  ASSERT_EQ(tab.bottom - tab.top, 30);
  // The image is stretched to the height: the mark (3 of 16 rows) takes about 6 of 30.
  auto shot = Capture(pages);
  const int x = (tab.left + tab.right) / 2;
  // Scaling gives 3 * 30 / 16 = 5.6 rows, so 5 or 6 are accepted, depending on how the stretch
  // rounds. An image drawn at its own size would give 3.
  int markRows = 0;
  for (int y = tab.top; y < tab.bottom; ++y) markRows += PixelAt(shot, x, y) == kMark;
  EXPECT_GE(markRows, 5);
  EXPECT_LE(markRows, 6);
  EXPECT_EQ(PixelAt(shot, tab.left + 2, tab.bottom - 2), kTab);
}

TEST_F(TabsGeometry, UnskinnedTabsFollowDefaultItemHeight) {
  auto* pages = PageControl(Bounds(10, 10, 280, 150), {"One", "Two"}, nullptr);
  EXPECT_EQ(pages->TabRect(0).bottom - pages->TabRect(0).top, 20);
  pages->SetDefaultItemHeight(26);
  Pump();
  EXPECT_EQ(pages->TabRect(0).bottom - pages->TabRect(0).top, 26);
}

TEST_F(TabsGeometry, TabImagesFollowTheStateAndTheTextColourItsOwn) {
  auto* record = Record();
  auto* pages = PageControl(Bounds(10, 10, 280, 150), {"A", "B", "C"}, &skin.Skin());
  // An empty rectangle means that the skin has no mouse-over piece. The record is changed after
  // the control was built, but before the first capture.
  record->mouseintabrect = TRect{};
  auto shot = Capture(pages);
  // Takes shot by reference, so after a new capture the same call reads the new picture.
  auto face = [&](int tab) {
    const TRect r = pages->GetItemRect(tab);
    return Dominant(shot, r);
  };
  EXPECT_EQ(face(0), kActive);
  EXPECT_EQ(face(1), kTab);
  EXPECT_GT(CountInk(shot, pages->GetItemRect(1), kText), 0);
  EXPECT_GT(CountInk(shot, pages->GetItemRect(0), kActiveText), 0);
  // Hovering tab 2, whose record has no mouse-over piece: the normal image, the mouse-over colour.
  input().MoveMouse(TabCentre(pages, 2));
  shot = Capture(pages);
  const TRect hovered = pages->GetItemRect(2);
  EXPECT_EQ(face(2), kTab);
  EXPECT_GT(CountInk(shot, hovered, kMouseInText), 0);
  EXPECT_EQ(CountInk(shot, hovered, kText), 0);
  // With a mouse-over piece the piece shows.
  record->mouseintabrect = Rect(120, 0, 160, 16);
  input().MoveMouse(TabCentre(pages, 1));
  shot = Capture(pages);
  // The mouse has gone from tab 2 to tab 1, so the piece must show on the new tab and the old one
  // must fall back to its normal face.
  EXPECT_EQ(face(1), kMouseIn);
  EXPECT_EQ(face(2), kTab);
}

TEST_F(TabsGeometry, NoTabIsHoveredBeforeTheMouseEnters) {
  Record();
  auto* pages = PageControl(Bounds(10, 10, 280, 150), {"A", "B", "C"}, &skin.Skin());
  auto shot = Capture(pages);
  for (int tab = 0; tab < 3; ++tab) EXPECT_EQ(CountInk(shot, pages->GetItemRect(tab), kMouseIn), 0) << tab;
  // -1 stands for no hovered tab. A start value of 0 would light up the first tab before the mouse
  // had ever been over the control.
  EXPECT_EQ(pages->HoverTab(), -1);
  input().MoveMouse(TabCentre(pages, 1));
  Pump();
  EXPECT_EQ(pages->HoverTab(), 1);
  // Leaving the control draws it normal again.
  input().MoveMouse(pages->ClientToScreen(Point(140, 300)));
  Pump();
  EXPECT_EQ(pages->HoverTab(), -1);
  EXPECT_EQ(Dominant(Capture(pages), pages->GetItemRect(1)), kTab);
}

// Dark enough to be the letter's black ink, antialiased or not.
bool Dark(TColor c) { return GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80; }
// How wide each line of ink in a tab is, along its rows (top to bottom) or columns (left to right).
std::vector<int> InkLines(const std::shared_ptr<platform::gdi::Surface>& shot, const TRect& r, bool rows) {
  std::vector<int> lines;
  // The outer range steps from line to line and the inner one runs along a line. For columns the
  // two swap, and so do the arguments of PixelAt below.
  const int outer0 = rows ? r.top : r.left, outer1 = rows ? r.bottom : r.right;
  const int inner0 = rows ? r.left : r.top, inner1 = rows ? r.right : r.bottom;
  for (int a = outer0; a < outer1; ++a) {
    int n = 0;
    for (int b = inner0; b < inner1; ++b) n += Dark(rows ? PixelAt(shot, b, a) : PixelAt(shot, a, b));
    // Lines without ink are left out, so the first and last entries belong to the letter itself,
    // not to the blank edge of the tab. An upright T with a bar of 7 and a stem of 1 gives 7, 1,
    // 1, 1.
    if (n) lines.push_back(n);
  }
  return lines;
}

// The letter T shows which way the text is turned, and the coloured mark along the top edge of the
// tab piece shows which way the image is. Below the pages the image is flipped but the text stays
// upright; at the sides both turn together. Without a skin there is no mark, so only the letter is
// checked.
TEST_F(TabsGeometry, BottomTabsAreFlippedWithUprightTextAndSideTabsTurnWithTheirText) {
  Record();
  struct Case {
    TTabPosition position;
    bool skinned;
  } cases[] = {{tpTop, true}, {tpBottom, true}, {tpLeft, true}, {tpRight, true}, {tpLeft, false}, {tpRight, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << int(c.position) << (c.skinned ? " skinned" : " unskinned"));
    auto* pages = PageControl(Bounds(10, 10, 280, 200), {"T", "T"}, c.skinned ? &skin.Skin() : nullptr);
    pages->SetTabPosition(c.position);
    Pump();
    auto shot = Capture(pages);
    SaveShot(shot, "turned" + std::to_string(int(c.position)) + (c.skinned ? "s" : "u"));
    TRect tab = pages->GetItemRect(1);
    // The letter T: its bar is the widest line of ink, and it lies where the tab's top went.
    if (c.position == tpTop || c.position == tpBottom) {
      const auto rows = InkLines(shot, tab, true);
      // Guards the front and back calls below, which are undefined on an empty list, and rejects a
      // few stray dark pixels as a letter.
      ASSERT_GE(rows.size(), 4u);
      EXPECT_GT(rows.front(), rows.back()) << "text upright";
      const int markTop = CountInk(shot, TRect{tab.left, tab.top, tab.right, tab.top + 3}, kMark);
      const int markBottom = CountInk(shot, TRect{tab.left, tab.bottom - 3, tab.right, tab.bottom}, kMark);
      // Compares two conditions, so the mark must be present at this edge for its own position and
      // absent for the other.
      EXPECT_EQ(markTop > 0, c.position == tpTop);
      EXPECT_EQ(markBottom > 0, c.position == tpBottom);
    } else {
      const auto columns = InkLines(shot, tab, false);
      ASSERT_GE(columns.size(), 4u);
      // Turned for the left side, the bar of the T becomes the first column of ink; turned for the
      // right side, it becomes the last.
      if (c.position == tpLeft) { EXPECT_GT(columns.front(), columns.back()) << "bar on the left"; }
      else EXPECT_LT(columns.front(), columns.back()) << "bar on the right";
      if (c.skinned) {
        const int markLeft = CountInk(shot, TRect{tab.left, tab.top, tab.left + 3, tab.bottom}, kMark);
        const int markRight = CountInk(shot, TRect{tab.right - 3, tab.top, tab.right, tab.bottom}, kMark);
        EXPECT_EQ(markLeft > 0, c.position == tpLeft);
        EXPECT_EQ(markRight > 0, c.position == tpRight);
      }
    }
    delete pages;
  }
}

TEST_F(TabsGeometry, APageControlWithoutPagesPaintsItsWholeAreaFromTheSkin) {
  auto* record = Record();
  auto* pages = PageControl(Bounds(10, 10, 200, 120), {}, &skin.Skin());
  auto shot = Capture(pages);
  EXPECT_EQ(PixelAt(shot, 100, 60), kClient);
  // With no tabs there is no strip either, so even a corner where tabs would sit takes the client
  // piece.
  EXPECT_EQ(PixelAt(shot, 2, 2), kClient) << "the client piece fills everything, strip included";
  record->bgpictureindex = bgPicture;
  // Changing the record does not repaint the control by itself.
  pages->Invalidate();
  shot = Capture(pages);
  EXPECT_EQ(PixelAt(shot, 100, 60), kBG);
  EXPECT_EQ(PixelAt(shot, 2, 2), kBG);
}

TEST_F(TabsGeometry, WithPagesTheFrameSurroundsThePagesOwnBackgrounds) {
  auto* record = Record();
  auto* pages = PageControl(Bounds(10, 10, 200, 120), {"One", "Two"}, &skin.Skin());
  auto shot = Capture(pages);
  const TRect display = pages->DisplayRect();
  EXPECT_EQ(PixelAt(shot, display.left - 1, display.top + 10), kFrame);
  // The right and bottom of a rectangle are exclusive, so display.right is already the first pixel
  // of the frame, while the left side needs the - 1.
  EXPECT_EQ(PixelAt(shot, display.right, display.top + 10), kFrame);
  EXPECT_EQ(PixelAt(shot, display.left + 10, display.bottom), kFrame);
  EXPECT_EQ(PixelAt(shot, display.left + 10, display.top + 10), kClient);
  // The strip behind the tabs, right of the last tab.
  EXPECT_EQ(PixelAt(shot, 190, 5), kStrip);
  // A page's wallpaper wins over the skin; the background picture wins over the client piece.
  record->bgpictureindex = bgPicture;
  // The sheet paints this background itself, so it is the sheet that is invalidated and not the
  // page control.
  Sheet(pages, 0)->Invalidate();
  EXPECT_EQ(PixelAt(Capture(pages), display.left + 10, display.top + 10), kBG);
  // The sheet is handed a plain pointer; wall owns the bitmap until the test ends.
  auto wall = skintest::SolidBitmap(8, 8, clYellow);
  Sheet(pages, 0)->SetWallPaper(wall.get());
  Sheet(pages, 0)->Invalidate();
  EXPECT_EQ(PixelAt(Capture(pages), display.left + 10, display.top + 10), Rgb(clYellow));
}

TEST_F(TabsGeometry, TheBuiltInLookDrawsTheFrameAndTabFaces) {
  auto* pages = PageControl(Bounds(10, 10, 200, 120), {"One", "Two"}, nullptr);
  auto shot = Capture(pages);
  TRect frame = pages->DisplayRect();
  // Grown by one pixel, the display area gives the line of the frame itself. Five pixels further
  // in lies the page.
  InflateRect(&frame, 1, 1);
  EXPECT_EQ(PixelAt(shot, frame.left, frame.top + 20), Rgb(clBtnShadow));
  EXPECT_EQ(PixelAt(shot, frame.left + 5, frame.top + 20), Rgb(clBtnFace));
  // The selected tab of an unfocused control: a navy frame round the light tint.
  const TRect selected = pages->GetItemRect(0);
  EXPECT_EQ(PixelAt(shot, selected.left, selected.top + 5), Rgb(clNavy));
  EXPECT_EQ(PixelAt(shot, selected.left + 2, selected.top + 2), TColor(RGB(182, 189, 210)));
  EXPECT_EQ(PixelAt(shot, pages->GetItemRect(1).left + 2, selected.top + 2), Rgb(clBtnFace));
  pages->SetFocus();
  shot = Capture(pages);
  // Focus alone changes the tint of the selected tab, here from the lighter to the darker of the
  // two.
  EXPECT_EQ(PixelAt(shot, selected.left + 2, selected.top + 2), TColor(RGB(133, 147, 181)));
}

// Each case spoils one part of a record that is otherwise usable. A picture index with no picture
// behind it makes the control fall back to the built-in look, while empty pieces or a degenerate
// frame leave it skinned with less to draw.
TEST_F(TabsGeometry, OpenCasesDrawTheBuiltInLookOrNothingWithoutACrash) {
  struct Case {
    const char* what;
    void (*change)(TspDataSkinTabControl*);
    bool skinned;
  } cases[] = {
      {"a picture index past the pictures", [](TspDataSkinTabControl* r) { r->pictureindex = 7; }, false},
      {"a negative picture index", [](TspDataSkinTabControl* r) { r->pictureindex = -1; }, false},
      {"empty strip and client pieces",
       [](TspDataSkinTabControl* r) {
         r->tabsbgrect = TRect{};
         r->clientrect = TRect{};
       },
       true},
      {"empty tab pieces",
       [](TspDataSkinTabControl* r) { r->tabrect = r->activetabrect = r->mouseintabrect = TRect{}; }, true},
      {"a degenerate frame",
       [](TspDataSkinTabControl* r) {
         r->skinrect = TRect{};
         r->lefttoppoint = r->righttoppoint = r->leftbottompoint = r->rightbottompoint = TPoint{};
       },
       true},
  };
  for (const auto& c : cases) {
    // A new skin for each case keeps one change from reaching the next. It outlives the controls
    // that use it, since they are deleted inside the inner loop.
    skintest::MemorySkin own;
    own.AddPicture(skintest::SolidBitmap(200, 40, kFrame));
    auto* r = own.AddControl<TspDataSkinTabControl>("tab");
    r->pictureindex = 0;
    r->skinrect = Rect(0, 0, 40, 40);
    r->clientrect = Rect(4, 4, 36, 36);
    r->tabrect = Rect(40, 0, 80, 16);
    r->stretcheffect = true;
    r->bgpictureindex = -1;
    c.change(r);
    for (bool tabControl : {false, true}) {
      TCustomTabControl* control = nullptr;
      if (tabControl) control = TabControl(Bounds(10, 10, 200, 120), {"One", "Two"}, &own.Skin());
      else control = PageControl(Bounds(10, 10, 200, 120), {"One", "Two"}, &own.Skin());
      // The picture itself is not looked at: the point is that painting with such a record gets
      // through.
      Capture(control);
      // The question is put to the concrete class, since the variable has only the common base
      // type; tabControl tells which class was built.
      const bool skinned = tabControl ? static_cast<TspSkinTabControl*>(control)->Skinned()
                                      : static_cast<TspSkinPageControl*>(control)->Skinned();
      EXPECT_EQ(skinned, c.skinned) << c.what;
      delete control;
    }
  }
}

// The name matches the one the control looks for, but the record describes a panel. The class has
// to be checked as well as the name, or panel data would be read as tab data.
TEST_F(TabsGeometry, ARecordOfAnotherClassLeavesTheBuiltInLook) {
  auto* other = skin.AddControl<TspDataSkinPanelControl>("tab");
  other->pictureindex = 0;
  auto* pages = PageControl(Bounds(10, 10, 200, 120), {"One", "Two"}, &skin.Skin());
  EXPECT_FALSE(pages->Skinned());
  EXPECT_FALSE(pages->ClientRecordFits(*other));
  auto shot = Capture(pages);
  EXPECT_EQ(PixelAt(shot, pages->GetItemRect(1).left + 3, pages->GetItemRect(1).top + 3), Rgb(clBtnFace));
}

}  // namespace
}  // namespace skintabstest

namespace skintabstest {
namespace {

TEST_F(TabsGeometry, OwnerDrawingReplacesTheContentsOnTheTabsOwnBitmap) {
  Record();
  auto* pages = PageControl(Bounds(10, 10, 280, 150), {"One", "Two"}, &skin.Skin());
  std::vector<std::string> calls;
  // The handler gets a rectangle starting at 0, 0, because it draws on a bitmap that holds a
  // single tab. Its square from 2 to 6 therefore turns up 3 pixels inside the second tab, wherever
  // that tab lies in the control.
  pages->OnDrawSkinTab = [&](int index, const TRect& r, bool active, bool mouseIn, TCanvas* c) {
    calls.push_back(std::to_string(index) + (active ? " active" : "") + (mouseIn ? " hot" : ""));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    c->Brush()->SetColor(clYellow);
    c->FillRect(TRect{2, 2, 6, 6});
  };
  pages->Invalidate();
  auto shot = Capture(pages);
  const TRect second = pages->GetItemRect(1);
  EXPECT_EQ(PixelAt(shot, second.left + 3, second.top + 3), Rgb(clYellow));
  EXPECT_EQ(CountInk(shot, second, kText), 0) << "no caption";
  // Each shown tab on the strip, then the selected one again over the frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"0 active", "1", "0 active"}));
}

TEST_F(TabsGeometry, AFocusedControlShowsTheFocusImageTextAndRectangle) {
  auto* record = Record();
  // Uses the same part of the picture as the mouse-over piece, which is why the focused face is
  // later compared with that colour.
  record->focustabrect = Rect(120, 0, 160, 16);
  record->showfocus = true;
  record->focusoffsetx = record->focusoffsety = 3;
  auto* pages = PageControl(Bounds(10, 10, 280, 150), {"One", "Two"}, &skin.Skin());
  const TRect selected = pages->GetItemRect(0);
  EXPECT_EQ(Dominant(Capture(pages), selected), kActive);
  pages->SetFocus();
  auto shot = Capture(pages);
  EXPECT_EQ(Dominant(shot, selected), kMouseIn) << "the focus piece";
  EXPECT_GT(CountInk(shot, selected, kFocusText), 0);
  // The dotted rectangle 3 pixels in: some of its pixels differ from the face beside it.
  int dotted = 0;
  // An inset of 3 puts the lower line of the rectangle at bottom - 1 - 3 = bottom - 4; in a tab of
  // 16 rows that is row 12.
  for (int x = selected.left + 3; x < selected.right - 3; ++x)
    dotted += PixelAt(shot, x, selected.bottom - 4) != kMouseIn;
  EXPECT_GT(dotted, 0);
}

// Both states are checked in one capture: the second page is disabled and the mouse rests on the
// third. The first tab is selected and takes no part.
TEST_F(TabsGeometry, ADisabledPagesCaptionIsGreyAndAnUnskinnedHoveredTabTinted) {
  auto* pages = PageControl(Bounds(10, 10, 280, 150), {"One", "Two", "Three"}, nullptr);
  pages->Pages(1)->SetEnabled(false);
  pages->Invalidate();
  input().MoveMouse(TabCentre(pages, 2));
  auto shot = Capture(pages);
  const TRect disabled = pages->GetItemRect(1), hovered = pages->GetItemRect(2);
  int grey = 0;
  // Counts exact matches only, so pixels blended at the edges of the letters are ignored and one
  // full grey pixel is enough.
  for (int y = disabled.top; y < disabled.bottom; ++y)
    for (int x = disabled.left; x < disabled.right; ++x) grey += PixelAt(shot, x, y) == Rgb(clGrayText);
  EXPECT_GT(grey, 0);
  EXPECT_EQ(PixelAt(shot, hovered.left + 1, hovered.top + 1), TColor(RGB(182, 189, 210)));
}

}  // namespace
}  // namespace skintabstest
