// The skinned list box on a test form: its geometry, the skinned bars made, kept in step and freed
// as the inner list's scroll state asks, the inner list's drawing, wheel, keys and drags, and tab stops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/HeadlessInput.h"
#include "skin/boxctrls/ListBox.h"
#include "skin/controls/ScrollBar.h"
#include "skin/data/SkinMessages.h"
#include "skintest/ControlTest.h"
#include "skintest/ScrollBarPoints.h"
#include "win32/Input.h"
#include "win32/ListBox.h"
#include "win32/WindowFrame.h"

namespace listboxtest {

using skintest::PixelAt;
using skintest::Rgb;

// A list made by AddList already holds its rows and has had its messages handled, so a test can
// change one property and compare the outer box with the inner list it wraps. The bars belong to
// the outer box, while the rows, top index, native scroll range and sideways shift are read from
// the inner list or through it. ScrollBar() and HScrollBar() are asked for again after each change
// that may free or rebuild a bar, because a null answer is itself a result. Where a test reads a
// value with no Pump() before it, the change has to arrive synchronously.
class ListBoxes : public skintest::ControlTest {
 protected:
  // An unskinned list box of `count` items "Item N".
  TspSkinListBox* AddList(TRect bounds, int count) {
    auto* list = Add<TspSkinListBox>(bounds);
    for (int i = 0; i < count; ++i) list->Items()->Add("Item " + std::to_string(i));
    Pump();
    return list;
  }
  // Asks the inner window for its own range, so a skinned bar can be compared with what the system
  // believes. Both ends start at 0.
  static std::pair<int, int> NativeRange(TspSkinListBox* list, int bar) {
    int min = 0, max = 0;
    GetScrollRange(list->ListBox()->Handle(), bar, &min, &max);
    return {min, max};
  }
};

TEST_F(ListBoxes, TenItemsInAnUnskinnedBoxShowAVerticalBarWithTheNativeRange) {
  auto* list = AddList(Bounds(10, 10, 120, 120), 10);
  // The frame takes 2 pixels at each edge: 120 - 4 = 116. With rows 20 high, 116 / 20 rounds down
  // to 5, so half of the ten items show and a page is 5.
  EXPECT_EQ(list->ListBox()->Height(), 116);
  EXPECT_EQ(list->ListBox()->Height() / list->ItemHeight(), 5);
  TspSkinScrollBar* bar = list->ScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Kind(), sbVertical);
  const auto [min, max] = NativeRange(list, SB_VERT);
  EXPECT_EQ(bar->Min(), min);
  EXPECT_EQ(bar->Max(), max);
  EXPECT_EQ(bar->PageSize(), 5);
  // The bar is 19 wide and stays 1 pixel inside the box, and the inner list gives way to it: its
  // right edge, 100, is the bar's left edge.
  EXPECT_EQ(bar->BoundsRect(), Rect(100, 1, 119, 119));
  EXPECT_EQ(list->ListBox()->BoundsRect(), Rect(2, 2, 100, 118));
}

TEST_F(ListBoxes, RowCountHidesTheBarOnlyWhenItEqualsTheItemCount) {
  auto* list = AddList(Bounds(10, 10, 120, 40), 4);
  // Setting the row count also sizes the box: four rows of 20 plus 4 for the frame make 84.
  list->SetRowCount(4);
  EXPECT_EQ(list->Height(), 4 * 20 + 4);
  // Back at 40 high, only 36 pixels remain for four rows of 20, which would normally call for a
  // bar. None appears because the row count still equals the item count; the fifth item breaks
  // that equality.
  list->SetHeight(40);
  Pump();
  EXPECT_EQ(list->ScrollBar(), nullptr);
  list->Items()->Add("Item 4");
  Pump();
  EXPECT_NE(list->ScrollBar(), nullptr);
}

TEST_F(ListBoxes, TheBarScrollsTheInnerListAlsoPastTheSixteenBitPosition) {
  auto* list = Add<TspSkinListBox>(Bounds(10, 10, 120, 120));
  // The whole fill is one update, and the bar is then brought up to date by an explicit call
  // before the test looks for it.
  list->Items()->BeginUpdate();
  for (int i = 0; i < 100000; ++i) list->Items()->Add("Item " + std::to_string(i));
  list->Items()->EndUpdate();
  list->UpDateScrollBar();
  Pump();
  ASSERT_NE(list->ScrollBar(), nullptr);
  // A scroll message carries its position in 16 bits, where 70000 would wrap to 70000 - 65536 =
  // 4464. The exact top index shows that the position reaches the list unshortened.
  list->ScrollBar()->SetPosition(70000);
  Pump();
  EXPECT_EQ(list->TopIndex(), 70000);
  // No pump follows this move, so the list has to scroll inside SetPosition itself.
  list->ScrollBar()->SetPosition(3);
  EXPECT_EQ(list->TopIndex(), 3);
}

TEST_F(ListBoxes, AListGrownPastAPageShowsNoNativeBarWhileItsRangeFollows) {
  auto* list = AddList(Bounds(10, 10, 120, 120), 0);
  EXPECT_EQ(list->ScrollBar(), nullptr);
  // Twelve rows against the five that fit: the native range must grow although only the skinned
  // bar may be seen.
  for (int i = 0; i < 12; ++i) list->Items()->Add("x");
  Pump();
  EXPECT_GT(NativeRange(list, SB_VERT).second, 0);
  ASSERT_NE(list->ScrollBar(), nullptr);
  // The inner list's own right edge is its item background, not a native bar.
  auto pixels = Capture(list->ListBox());
  // The column 2 pixels in from the right is where a native bar would be drawn, and the short text
  // \"x\" does not reach it, so anything but the window colour there is a bar.
  const int w = list->ListBox()->Width();
  for (int y : {3, 30, 60, 100}) EXPECT_EQ(PixelAt(pixels, w - 2, y), Rgb(clWindow)) << y;
}

TEST_F(ListBoxes, SortedDropsTheBarAndTheNextUpdateBringsItBack) {
  auto* list = AddList(Bounds(10, 10, 120, 120), 10);
  ASSERT_NE(list->ScrollBar(), nullptr);
  list->SetSorted(true);
  // Read before any pump or update, since the next update makes a new bar. A pointer to the bar
  // taken before SetSorted must not be used after it.
  EXPECT_EQ(list->ScrollBar(), nullptr);
  list->UpDateScrollBar();
  EXPECT_NE(list->ScrollBar(), nullptr);
  EXPECT_EQ(list->Items()->Count(), 10);
}

TEST_F(ListBoxes, TwoColumnsMakeTheMainBarHorizontal) {
  auto* list = AddList(Bounds(10, 10, 120, 120), 30);
  // With columns the list scrolls sideways. Thirty items at no more than five to a column need at
  // least six columns and two show, so a bar is still needed, now along the bottom.
  list->SetColumns(2);
  Pump();
  ASSERT_NE(list->ScrollBar(), nullptr);
  EXPECT_EQ(list->ScrollBar()->Kind(), sbHorizontal);
  EXPECT_EQ(list->ScrollBar()->BoundsRect(), Rect(1, 100, 119, 119));
  // A position now counts columns rather than rows, so 1 moves the top index on by a whole column
  // of items.
  list->ScrollBar()->SetPosition(1);
  EXPECT_GT(list->TopIndex(), 0);
}

// The main bar steps as the inner list's own would: an arrow a row (or a column), the track a page
// (a row less than shows, or the columns that show), its keys a line; a track click used to move a
// column. The extent's bar, which the box shifts itself, steps a character and pages what shows.
TEST_F(ListBoxes, TheArrowsStepALineAndTheTrackAPage) {
  platform::host::HeadlessInput input(host());
  // The form is made large enough for both boxes, the second of which reaches x = 150 + 204 = 354,
  // so that real clicks can land on their bars.
  Form()->SetBounds(50, 50, 520, 420);
  auto click = [&](TspSkinScrollBar* bar, skintest::Forward part) {
    return skintest::ClickForward(input, bar, part, [&] { Pump(); });
  };
  auto* list = AddList(Bounds(10, 10, 120, 120), 40);
  ASSERT_NE(list->ScrollBar(), nullptr);
  EXPECT_EQ(click(list->ScrollBar(), skintest::Forward::Arrow), 1);
  EXPECT_EQ(list->TopIndex(), 1);
  // Five rows show, so a page is 5 - 1 = 4 and the top index goes from 1 to 5. The row left over
  // keeps the reader's place.
  EXPECT_EQ(click(list->ScrollBar(), skintest::Forward::Track), 4);
  EXPECT_EQ(list->TopIndex(), 5);
  // The key goes to whatever has the focus, so the bar must first be allowed to take it; Down then
  // moves the list from 5 to 6.
  list->ScrollBar()->SetCanFocused(true);
  list->ScrollBar()->SetFocus();
  Pump();
  input.Key(VK_DOWN);
  Pump();
  EXPECT_EQ(list->TopIndex(), 6);
  list->SetColumns(2);
  Pump();
  ASSERT_NE(list->ScrollBar(), nullptr);
  list->ScrollBar()->SetPosition(0);
  // Measured after the columns are set, because the horizontal bar makes the inner list lower and
  // so may change the rows in a column. The arrow then moves one column and the track two, which
  // puts the top index at 1 + 2 = 3 columns of rows.
  const int rows = list->ListBox()->Height() / list->ItemHeight();
  EXPECT_EQ(click(list->ScrollBar(), skintest::Forward::Arrow), 1);
  EXPECT_EQ(list->TopIndex(), rows);
  EXPECT_EQ(click(list->ScrollBar(), skintest::Forward::Track), 2);
  EXPECT_EQ(list->TopIndex(), 3 * rows);
  auto* wide = AddList(Bounds(150, 10, 204, 200), 1);
  wide->Items()->Put(0, std::string(60, 'W'));
  wide->SetHorizontalExtent(true);
  Pump();
  ASSERT_NE(wide->HScrollBar(), nullptr);
  TCanvas* canvas = wide->ListBox()->Canvas();
  // The canvas must carry the list's own font before it measures, or the expected widths would be
  // those of another font.
  canvas->Font()->Assign(wide->ListBox()->Font());
  EXPECT_EQ(click(wide->HScrollBar(), skintest::Forward::Arrow), canvas->TextWidth("0"));
  // A box 204 wide has 196 pixels to show items in, 8 fewer than its width, and that is the page.
  EXPECT_EQ(click(wide->HScrollBar(), skintest::Forward::Track), 196);
  EXPECT_EQ(wide->ListBox()->ScrollOffset, canvas->TextWidth("0") + 196);
}

TEST_F(ListBoxes, HorizontalExtentMirrorsTheWidestItemAndClearingResetsTheShift) {
  auto* list = AddList(Bounds(10, 10, 204, 200), 1);
  list->Items()->Put(0, std::string(60, 'W'));
  list->SetHorizontalExtent(true);
  Pump();
  TspSkinScrollBar* bar = list->HScrollBar();
  ASSERT_NE(bar, nullptr);
  TCanvas* canvas = list->ListBox()->Canvas();
  canvas->Font()->Assign(list->ListBox()->Font());
  EXPECT_EQ(bar->Min(), 0);
  EXPECT_EQ(bar->Max(), canvas->TextWidth(std::string(60, 'W')));
  EXPECT_EQ(bar->PageSize(), 196);
  EXPECT_EQ(bar->SmallChange(), canvas->TextWidth("0"));
  EXPECT_EQ(bar->LargeChange(), 196) << "a track click shifts the items by what shows, not a character";
  // The bar's 19 pixels and the 1 pixel frame below it take 20 off the bottom: in a box 200 high
  // the inner list ends at 180.
  EXPECT_EQ(list->ListBox()->BoundsRect().bottom, list->Height() - 20);
  bar->SetPosition(40);
  EXPECT_EQ(list->ListBox()->ScrollOffset, 40);
  // Clearing must undo the shift along with the bar; otherwise items added later would be drawn 40
  // pixels to the left with no bar to bring them back.
  list->Clear();
  EXPECT_EQ(list->HScrollBar(), nullptr);
  EXPECT_EQ(list->ListBox()->ScrollOffset, 0);
}

// A list that draws a 140-pixel mark before each text, as the directory list draws its folders.
class MarkedListBox : public TspSkinListBox {
 public:
  using TspSkinListBox::TspSkinListBox;
  // The box measures items through this virtual method, so a descendant that draws more than text
  // only has to add its share here. An empty item comes to 0 + 140 and fits in 142 pixels, while
  // \"W\" passes that limit.
  int GetFullItemWidth(int index, TCanvas* canvas) override {
    return TspSkinListBox::GetFullItemWidth(index, canvas) + 140;
  }
};

TEST_F(ListBoxes, TheHorizontalExtentTakesTheWidthADescendantMeasures) {
  auto* list = Add<MarkedListBox>(Bounds(10, 10, 150, 200));  // 142 pixels for the items
  list->Items()->Add("W");
  list->SetHorizontalExtent(true);
  Pump();
  TspSkinScrollBar* bar = list->HScrollBar();
  ASSERT_NE(bar, nullptr) << "the text alone fits; with its mark it does not";
  TCanvas* canvas = list->ListBox()->Canvas();
  canvas->Font()->Assign(list->ListBox()->Font());
  EXPECT_EQ(bar->Max(), canvas->TextWidth("W") + 140);
  list->Items()->Put(0, "");
  list->UpDateScrollBar();
  EXPECT_EQ(list->HScrollBar(), nullptr) << "the mark alone fits";
}

TEST_F(ListBoxes, WithBothBarsTheHorizontalOneRunsUnderTheVerticalOne) {
  auto* list = AddList(Bounds(10, 10, 120, 120), 20);
  list->Items()->Put(0, std::string(60, 'W'));
  list->SetHorizontalExtent(true);
  Pump();
  ASSERT_NE(list->ScrollBar(), nullptr);
  ASSERT_NE(list->HScrollBar(), nullptr);
  // The horizontal bar keeps the full width and sets aside a 19 pixel corner, as wide as the
  // vertical bar above it. The vertical bar ends at 120 - 1 - 18 = 101, one pixel below the top of
  // the horizontal one at 100.
  EXPECT_EQ(list->HScrollBar()->BoundsRect(), Rect(1, 100, 119, 119));
  EXPECT_TRUE(list->HScrollBar()->Both());
  EXPECT_EQ(list->HScrollBar()->BothMarkerWidth(), 19);
  EXPECT_EQ(list->ScrollBar()->BoundsRect().bottom, 120 - 1 - 18);
}

TEST_F(ListBoxes, WideningTheInnerListTakesBackTheScrollOffset) {
  struct Case {
    int widen, left;
  };
  // Each pixel gained in width takes one off the shift, down to zero: 50 - 30 leaves 20, and 50 -
  // 80 stops at 0 instead of going negative.
  for (const Case c : {Case{30, 20}, Case{80, 0}}) {
    auto* list = AddList(Bounds(10, 10, 120, 120), 1);
    list->ListBox()->ScrollOffset = 50;
    TspListBox* inner = list->ListBox();
    inner->SetBounds(inner->Left(), inner->Top(), inner->Width() + c.widen, inner->Height());
    EXPECT_EQ(inner->ScrollOffset, c.left) << c.widen;
    delete list;
  }
}

TEST_F(ListBoxes, TheWheelStepsOneLineAndResyncsTheBar) {
  auto* list = AddList(Bounds(10, 10, 120, 120), 20);
  ASSERT_NE(list->ScrollBar(), nullptr);
  // The wheel delta sits in the high word, and the cast to unsigned keeps the shift of -120 well
  // defined. One notch moves one row, and the bar's position must follow even though the bar did
  // not start the scroll.
  SendMessage(list->ListBox()->Handle(), WM_MOUSEWHEEL, WPARAM(std::uint32_t(-120) << 16), 0);
  EXPECT_EQ(list->TopIndex(), 1);
  EXPECT_EQ(list->ScrollBar()->Position(), 1);
  SendMessage(list->ListBox()->Handle(), WM_MOUSEWHEEL, WPARAM(120 << 16), 0);
  EXPECT_EQ(list->TopIndex(), 0);
}

TEST_F(ListBoxes, LeftWithAHorizontalBarScrollsWithoutMovingTheSelection) {
  auto* list = AddList(Bounds(10, 10, 204, 200), 1);
  list->Items()->Put(0, std::string(60, 'W'));
  list->SetHorizontalExtent(true);
  list->SetItemIndex(0);
  Pump();
  ASSERT_NE(list->HScrollBar(), nullptr);
  // Starts away from 0 so that a step to the left has room to show.
  list->HScrollBar()->SetPosition(30);
  const int step = list->HScrollBar()->SmallChange();
  SendMessage(list->ListBox()->Handle(), WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(list->HScrollBar()->Position(), 30 - step);
  EXPECT_EQ(list->ItemIndex(), 0);
}

TEST_F(ListBoxes, AnEmptyListPaintsItsBackgroundOnlyWhenAskedWithTheAnswer) {
  auto* list = AddList(Bounds(10, 10, 120, 120), 0);
  HWND inner = list->ListBox()->Handle();
  // The answer echoes the parameter only if the list is empty and the parameter is that exact
  // value. Another parameter, or a single item in the list, gives 0.
  EXPECT_EQ(SendMessage(inner, CM_BEPAINT, 0, kBeNcPaintParam), kBeNcPaintParam);
  EXPECT_EQ(SendMessage(inner, CM_BEPAINT, 0, 1), 0);
  list->Items()->Add("x");
  EXPECT_EQ(SendMessage(inner, CM_BEPAINT, 0, kBeNcPaintParam), 0);
}

TEST_F(ListBoxes, TheSelectedItemShowsTheHighlightAndTheOthersTheWindowColour) {
  auto* list = AddList(Bounds(10, 10, 120, 120), 3);
  list->SetItemIndex(1);
  Pump();
  auto pixels = Capture(list->ListBox());
  // With rows 20 high, y = 30 falls in the selected row 1, y = 10 in row 0 and y = 100 below the
  // last row, which ends at 60. At x = 80 the short texts are already past, leaving plain
  // background.
  EXPECT_EQ(PixelAt(pixels, 80, 30), Rgb(clHighlight));
  EXPECT_EQ(PixelAt(pixels, 80, 10), Rgb(clWindow));
  EXPECT_EQ(PixelAt(pixels, 80, 100), Rgb(clWindow));
}

// Items dragged from one skinned list box to another by the mouse: with the inner list's drag mode
// automatic a press begins a drag once the pointer moves past a few pixels, the list under the
// pointer is asked whether it takes the drop, the release drops there, and the source always hears
// where it ended; the inner windows are the events' senders and sources.
TEST_F(ListBoxes, AMouseDragFiresTheInnerListsDragEventsInOrder) {
  auto* from = AddList(Bounds(10, 10, 120, 120), 3);
  auto* to = AddList(Bounds(200, 10, 120, 120), 0);
  TspListBox* source = from->ListBox();
  TspListBox* target = to->ListBox();
  std::vector<std::string> log;
  bool accepts = true;
  // Turns the objects handed to the events into words, so one comparison of strings checks the
  // order, the sender and the source together.
  const auto name = [&](TObject* object) {
    return object == source ? "from" : object == target ? "to" : object ? "another" : "nothing";
  };
  from->SetListBoxDragMode(dmAutomatic);
  from->SetOnListBoxStartDrag([&](TObject* sender, TObject*&) { log.push_back(std::string("start by ") + name(sender)); });
  from->SetOnListBoxEndDrag([&](TObject* sender, TObject* on, int, int) {
    log.push_back(std::string("end of ") + name(sender) + " on " + name(on));
  });
  to->SetOnListBoxDragOver([&](TObject* sender, TObject* dragged, int, int, TDragState state, bool& accept) {
    log.push_back(std::string(state == dsDragEnter ? "enter " : state == dsDragMove ? "move " : "leave ") + name(sender) +
                  " from " + name(dragged));
    accept = accepts;
  });
  // The drop copies the source's selected item, so it relies on the press having selected the row
  // before the drag began.
  to->SetOnListBoxDragDrop([&](TObject* sender, TObject* dragged, int, int) {
    log.push_back(std::string("drop on ") + name(sender) + " from " + name(dragged));
    to->Items()->Add(source->Items()->Get(source->ItemIndex()));
  });
  Pump();
  platform::host::HeadlessInput input(host());
  const auto on = [](TWinControl* control, int x, int y) {
    const TPoint p = control->ClientToScreen(TPoint{x, y});
    return POINT{p.x, p.y};
  };
  const POINT press = on(source, 20, source->ItemRect(1).top + 3);
  const struct {
    const char* name;
    bool accepts;
    std::function<void()> finish;  // with the pointer over `to`
    std::vector<std::string> log;
    int dropped;
  } cases[] = {
      {"released over a list that takes it", true, [&] { input.Release(on(target, 40, 40)); },
       {"start by from", "enter to from from", "move to from from", "drop on to from from", "end of from on to"}, 1},
      {"released over a list that refuses it", false, [&] { input.Release(on(target, 40, 40)); },
       {"start by from", "enter to from from", "move to from from", "leave to from from", "end of from on nothing"}, 0},
      {"Escape", true, [&] { input.Key(VK_ESCAPE); },
       {"start by from", "enter to from from", "move to from from", "leave to from from", "end of from on nothing"}, 0},
  };
  for (const auto& c : cases) {
    log.clear();
    to->Items()->Clear();
    accepts = c.accepts;
    host().AdvanceTime(1000);  // a press of its own, not a double click
    // The moves are queued before the press that sets them off. The first stays within the
    // threshold, the second enters the target and the third moves inside it, hence one \"enter\"
    // and one \"move\" in each expected log; ScriptDone() then proves that every step ran.
    host().SetScript({[&] { input.MoveMouse(POINT{press.x + 2, press.y + 2}); },
                      [&] {
                        EXPECT_TRUE(log.empty()) << c.name << ": two pixels are no drag yet";
                        input.MoveMouse(on(target, 30, 30));
                      },
                      [&] { input.MoveMouse(on(target, 40, 40)); }, [&] { c.finish(); }});
    input.Press(press);
    Pump();
    EXPECT_TRUE(host().ScriptDone()) << c.name;
    EXPECT_EQ(log, c.log) << c.name;
    EXPECT_EQ(to->Items()->Count(), c.dropped) << c.name;
    EXPECT_EQ(source->ItemIndex(), 1) << c.name << ": the press chose the dragged item";
    EXPECT_EQ(GetCapture(), nullptr) << c.name;
  }
  // The last case ended with Escape and never let the button go, so it is released here before the
  // plain click.
  input.Release(press);
  Pump();
  // A press released where it was stays a click: no drag events.
  log.clear();
  host().AdvanceTime(1000);
  input.Click(on(source, 20, source->ItemRect(2).top + 3));
  Pump();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(source->ItemIndex(), 2);
  EXPECT_FALSE(from->OnDragDrop) << "the frame's own events stay its own";
}

TEST(ListBoxTabStops, DigitsGiveTheirValueAndAnythingElseZero) {
  struct Case {
    const char* line;
    int stop;
  };
  for (const Case c : {Case{"40", 40}, Case{"4x", 0}, Case{"", 0}, Case{"-5", 0},
                       Case{"99999999999999999999", SkinListBox::kMaxTabStop}}) {
    TStringList lines;
    lines.Add(c.line);
    EXPECT_EQ(SkinListBox::TabStops(&lines), std::vector<int>{c.stop}) << c.line;
  }
  TStringList many;
  for (int i = 0; i < 12; ++i) many.Add(std::to_string(i));
  // Twelve lines yield ten stops: the rest are dropped.
  EXPECT_EQ(SkinListBox::TabStops(&many).size(), 10U);
}

}  // namespace listboxtest
