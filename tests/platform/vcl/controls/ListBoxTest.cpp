// The list box over the platform's list class: item changes as messages a subclass sees, the
// searches, owner drawing reflected to the right list, recreation keeping items, data and the
// selection, the scroll state without room for bars, selection by pointer and keys, and Click.
#include <functional>
#include <string>
#include <vector>

#include "ControlsGuiSupport.h"
#include "vcl/DragDrop.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "win32/ListBox.h"
#include "win32/WindowFrame.h"

namespace ctltest {
namespace {

using platform::host::kControl;
using platform::host::kNoModifier;
using platform::host::kShift;

// Records the item messages it sees and the item data it is given.
class RecordingListBox : public TListBox {
 public:
  explicit RecordingListBox(TComponent* owner) : TListBox(owner) {}
  // Entries are written before the message goes to the inherited WndProc, so the log gives the
  // order in which changes were requested. Texts are copied out of LParam, since the sender's
  // buffer need not outlast the message.
  std::vector<std::string> messages;
  std::vector<std::pair<int, LRESULT>> dataSet;
  int clicks = 0;
  bool noNonClient = false;
  void WndProc(TMessage& message) override {
    switch (message.Msg) {
      case LB_ADDSTRING: messages.push_back("add:" + std::string(reinterpret_cast<const char*>(message.LParam))); break;
      case LB_INSERTSTRING:
        messages.push_back("insert:" + std::to_string(int(message.WParam)) + ":" +
                           reinterpret_cast<const char*>(message.LParam));
        break;
      case LB_DELETESTRING: messages.push_back("delete:" + std::to_string(message.WParam)); break;
      case LB_RESETCONTENT: messages.push_back("reset"); break;
      // Leaving the proposed rectangle untouched makes the client area as large as the whole
      // window. The flag has to be set before the window is made if its first size calculation is
      // to be caught too.
      case WM_NCCALCSIZE:
        // The room of the bars and the border taken away, as the skinned inner lists do.
        if (noNonClient) return;
        break;
    }
    TListBox::WndProc(message);
  }
  // Logs index and value before storing them, so a test can check both which items were given data
  // and in what order.
  void SetItemData(int index, LRESULT data) override {
    dataSet.emplace_back(index, data);
    TListBox::SetItemData(index, data);
  }
  void Click() override {
    ++clicks;
    TListBox::Click();
  }
};

class ListBoxGui : public ControlsGui {
 protected:
  template <class T = RecordingListBox>
  T* MakeList(TWinControl* parent, const char* name, TRect bounds) {
    // Taking the border off makes client coordinates start at the corner of the bounds. A list 100
    // pixels wide then has rows 100 wide, which the expected rectangles and pixel positions of the
    // tests count on.
    T* list = Add<T>(parent, name, bounds);
    list->SetBorderStyle(bsNone);
    return list;
  }
  std::vector<std::string> Strings(TListBox* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->Items()->Count(); ++i) out.push_back(list->Items()->Get(i));
    return out;
  }
  // Appends to what is there and numbers from 0 again, so a second call on the same list repeats
  // the texts "item 0", "item 1" and so on.
  void Fill(TListBox* list, int count) {
    list->Items()->BeginUpdate();
    for (int i = 0; i < count; ++i) list->Items()->Add("item " + std::to_string(i));
    list->Items()->EndUpdate();
  }
};

TEST_F(ListBoxGui, EveryItemChangeIsAMessageOfTheWindow) {
  TestForm* form = MakeForm();
  auto* list = MakeList(form, "list", Bounds(10, 10, 120, 100));
  // The window is made before the first change, so the log follows the changes one by one from an
  // empty list.
  list->HandleNeeded();
  list->Items()->Add("b");
  list->Items()->Insert(0, "a");
  list->Items()->Delete(1);
  list->Items()->Clear();
  TStringList source;
  source.Add("x");
  source.Add("y");
  // Assign empties the list before it copies, which accounts for the second "reset" in a row: the
  // first comes from Clear. The source lines then arrive as one add each.
  list->Items()->Assign(&source);
  const std::vector<std::string> expected = {"add:b", "insert:0:a", "delete:1", "reset", "reset", "add:x", "add:y"};
  EXPECT_EQ(list->messages, expected);
  list->SetSorted(true);
  // Turning sorting on makes the window again, and refilling it may log messages of its own.
  // Clearing here leaves just what the next Add sends.
  list->messages.clear();
  list->Items()->Add("m");
  EXPECT_EQ(list->messages, std::vector<std::string>{"add:m"}) << "a sorted list inserts through LB_ADDSTRING";
  EXPECT_EQ(Strings(list), (std::vector<std::string>{"m", "x", "y"}));
}

// Five items at indexes 0 to 4 serve the prefix search, the exact search and the reads past either
// end. Upper and lower case are mixed so that a match that respects case would give other results.
TEST_F(ListBoxGui, SearchesAndItemDataOutsideTheItems) {
  TestForm* form = MakeForm();
  auto* list = MakeList(form, "list", Bounds(10, 10, 120, 100));
  for (const char* text : {"Apple", "banana", "apricot", "Band", "cherry"}) list->Items()->Add(text);
  HWND window = list->Handle();
  struct Case {
    const char* text;
    int start;
    LRESULT found;
  };
  // A search begins at the item after start and wraps, ending with start itself. For "ban" from 3
  // it looks at cherry (4), then Apple (0), then banana (1), and answers 1.
  const Case prefixes[] = {
      {"ap", -1, 0},     // from the top
      {"AP", 0, 2},      // case ignored, starts after the given item
      {"ap", 2, 0},      // wraps round
      {"ban", -1, 1},    // the first of two
      {"ban", 1, 3},     // the next one
      {"ban", 3, 1},     // round again
      {"cherry", 4, 4},  // the start item itself comes last
      {"kiwi", -1, LB_ERR},
      {"ap", 99, 0},  // a start outside the items searches from the top
  };
  for (const Case& c : prefixes) {
    EXPECT_EQ(SendMessage(window, LB_FINDSTRING, WPARAM(c.start), reinterpret_cast<LPARAM>(c.text)), c.found)
        << c.text << " from " << c.start;
  }
  // The exact search compares whole texts, still ignoring case: "BAND" skips banana and finds Band
  // at 3, while "ban" is merely the beginning of two items and finds none.
  EXPECT_EQ(SendMessage(window, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("BAND")), 3);
  EXPECT_EQ(SendMessage(window, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("ban")), LB_ERR);
  EXPECT_EQ(list->Items()->IndexOf("CHERRY"), 4);
  // Index 5 is one past the last of five items, the nearest invalid index. Reading data by message
  // or through GetItemData reports LB_ERR there, whereas the string list's Objects throws.
  EXPECT_EQ(SendMessage(window, LB_GETITEMDATA, 5, 0), LB_ERR);
  EXPECT_EQ(SendMessage(window, LB_GETITEMDATA, WPARAM(-1), 0), LB_ERR);
  EXPECT_EQ(list->GetItemData(7), LB_ERR);
  EXPECT_THROW(list->Items()->Objects(7), EStringListError);
}

// Owner-drawn rows of 20 pixels that log each CN_DRAWITEM and paint the row in its colour.
class DrawnList : public TListBox {
 public:
  // Style and row height are set in the constructor, so they are in place before MakeList or a
  // test touches the list. Row n then starts at y = 20 * n while the list is unscrolled.
  explicit DrawnList(TComponent* owner) : TListBox(owner) {
    SetStyle(lbOwnerDrawFixed);
    SetItemHeight(20);
  }
  struct Drawn {
    int index;
    TRect rect;
    TOwnerDrawState state;
  };
  std::vector<Drawn> drawn;
  TColor ink = clRed;
  bool noNonClient = false;
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_NCCALCSIZE && noNonClient) return;
    TListBox::WndProc(message);
  }

 protected:
  // The inherited drawing is not called, so no text or focus mark lands in the row. A row is one
  // flat colour, and a test may probe it at whichever point it likes.
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override {
    drawn.push_back({index, rect, state});
    Canvas()->Brush()->SetColor(state.Contains(odSelected) ? clBlue : ink);
    Canvas()->FillRect(rect);
  }
};

TEST_F(ListBoxGui, OwnerDrawnItemsAreReflectedToTheirOwnList) {
  TestForm* form = MakeForm(400, 300);
  auto* panel = Add<TPanel>(form, "panel", Bounds(0, 0, 400, 300));
  auto* first = MakeList<DrawnList>(panel, "first", Bounds(10, 10, 100, 200));
  auto* second = MakeList<DrawnList>(panel, "second", Bounds(150, 10, 100, 200));
  second->ink = clLime;
  Fill(first, 5);
  Fill(second, 3);
  first->SetItemIndex(1);
  // Lets the first paint of both lists happen before the logs are cleared, so what is logged next
  // comes from the selection change alone.
  Pump();
  first->drawn.clear();
  second->drawn.clear();

  // No Pump follows: the two rows are expected to be drawn before SetItemIndex returns. The row
  // losing the selection comes first, then the one gaining it, at y = 1 * 20 and 3 * 20.
  first->SetItemIndex(3);
  ASSERT_EQ(first->drawn.size(), 2u);
  EXPECT_EQ(first->drawn[0].index, 1);
  EXPECT_EQ(first->drawn[0].rect, Bounds(0, 20, 100, 20));
  EXPECT_TRUE(first->drawn[0].state.Empty());
  EXPECT_EQ(first->drawn[1].index, 3);
  EXPECT_EQ(first->drawn[1].rect, Bounds(0, 60, 100, 20));
  EXPECT_EQ(first->drawn[1].state, TOwnerDrawState{odSelected});
  EXPECT_TRUE(second->drawn.empty()) << "the other list's items stay its own";

  first->Invalidate();
  second->Invalidate();
  Pump();
  EXPECT_EQ(second->drawn.size(), 3u);
  for (const auto& item : second->drawn) EXPECT_LT(item.index, 3);
  auto pixels = host().CaptureWindow(form->Handle());
  ASSERT_TRUE(pixels);
  RECT frame;
  GetWindowRect(form->Handle(), &frame);
  // The capture starts at the corner of the form's window, frame included. A client point is
  // therefore taken to the screen and then made relative to that corner.
  auto at = [&](TControl* control, int x, int y) {
    const TPoint p = control->ClientToScreen(Point(x, y));
    return PixelAt(pixels, p.x - frame.left, p.y - frame.top);
  };
  // With rows of 20 pixels, y 10 lies in row 0 and y 70 in row 3 of the first list. In the second,
  // y 50 is in row 2 and y 150 is below its three rows, which end at 60.
  EXPECT_EQ(at(first, 50, 10), Rgb(clRed));
  EXPECT_EQ(at(first, 50, 70), Rgb(clBlue)) << "the selected row";
  EXPECT_EQ(at(second, 50, 50), Rgb(clLime));
  EXPECT_EQ(at(second, 50, 150), Rgb(clWindow)) << "the background below the items";
}

TEST_F(ListBoxGui, VariableRowsTakeTheHeightsTheirOwnerMeasured) {
  TestForm* form = MakeForm(300, 300);
  auto* list = MakeList<DrawnList>(form, "list", Bounds(10, 10, 100, 100));
  // Replaces the fixed style set by the DrawnList constructor. The handler below has to be in
  // place before Fill, because items are measured as they enter the list.
  list->SetStyle(lbOwnerDrawVariable);
  list->SetItemHeight(16);
  std::vector<std::pair<int, int>> asked;  // index, offered height
  list->OnMeasureItem = [&](TWinControl* control, int index, int& height) {
    EXPECT_EQ(control, list);
    asked.emplace_back(index, height);
    // The eight rows become 10, 20, 30, 10, 20, 30, 10 and 20 pixels high, 150 in all, so they do
    // not fit the 100-pixel list and it has to scroll.
    height = 10 + 10 * (index % 3);  // 10, 20, 30, 10, ...
  };
  Fill(list, 8);
  Pump();
  ASSERT_EQ(asked.size(), 8u);
  EXPECT_EQ(asked[5], std::make_pair(5, 16)) << "each item once, offered ItemHeight";
  HWND window = list->Handle();
  EXPECT_EQ(SendMessage(window, LB_GETITEMHEIGHT, 2, 0), 30);
  // The width is read from the list instead of assumed to be 100, since a vertical scroll bar may
  // take part of it.
  const int width = list->ClientWidth();
  EXPECT_EQ(list->ItemRect(2), Bounds(0, 30, width, 30));
  // Item 2 covers y 30 to 59 and item 3 covers y 60 to 69, so the two points fall on either side
  // of their border.
  EXPECT_EQ(list->ItemAtPos(Point(50, 35), true), 2);
  EXPECT_EQ(list->ItemAtPos(Point(50, 65), true), 3);
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  GetScrollInfo(window, SB_VERT, &info);
  // The scroll range counts items, not pixels: nMax is the last index. The first five rows take 90
  // of the 100 pixels, and the sixth, 30 high, would no longer fit whole.
  EXPECT_EQ(info.nMax, 7);
  EXPECT_EQ(info.nPage, 5u) << "10 + 20 + 30 + 10 + 20 rows fit whole";

  // Selecting the last item scrolls just far enough for its whole row to show.
  list->drawn.clear();
  list->SetItemIndex(7);
  Pump();
  // Rows 3 to 7 take 10 + 20 + 30 + 10 + 20 = 90 pixels. Starting at item 2 would add 30 more and
  // push the end of item 7 out of the 100-pixel window.
  EXPECT_EQ(list->TopIndex(), 3);
  EXPECT_EQ(list->ItemRect(7), Bounds(0, 70, width, 20)) << "10 + 20 + 30 + 10 above it";
  ASSERT_FALSE(list->drawn.empty());
  for (const auto& item : list->drawn) {
    EXPECT_GE(item.index, 3);
    EXPECT_EQ(item.rect.bottom - item.rect.top, 10 + 10 * (item.index % 3)) << "item " << item.index;
  }
  auto pixels = host().CaptureWindow(form->Handle());
  ASSERT_TRUE(pixels);
  RECT frame;
  GetWindowRect(form->Handle(), &frame);
  // With item 3 on top, row 6 covers y 60 to 69 and row 7 covers y 70 to 89, so y 80 and y 65 each
  // fall inside one known row.
  const TPoint row7 = list->ClientToScreen(Point(40, 80));
  const TPoint row6 = list->ClientToScreen(Point(40, 65));
  EXPECT_EQ(PixelAt(pixels, row7.x - frame.left, row7.y - frame.top), Rgb(clBlue)) << "the selected row";
  EXPECT_EQ(PixelAt(pixels, row6.x - frame.left, row6.y - frame.top), Rgb(clRed));
}

TEST_F(ListBoxGui, ASubclassOverridingPaintWindowPaintsEveryPixel) {
  class Painted : public DrawnList {
   public:
    using DrawnList::DrawnList;
    // Paints over the whole client area and leaves out the inherited call, so DrawItem is not
    // reached. The canvas borrows the given dc and lets go of it before unlocking, because the dc
    // belongs to the caller and must not stay in use after the paint.
    void PaintWindow(HDC dc) override {
      Canvas()->Lock();
      Canvas()->SetHandle(dc);
      Canvas()->Brush()->SetColor(clFuchsia);
      Canvas()->FillRect(ClientRect());
      Canvas()->SetHandle(nullptr);
      Canvas()->Unlock();
    }
    void Dispatch(TMessage& message) override {
      if (message.Msg == WM_ERASEBKGND) {
        // A result of 1 tells the system that the background has been dealt with, so it is not
        // filled with another colour ahead of PaintWindow.
        message.Result = 1;
        return;
      }
      DrawnList::Dispatch(message);
    }
  };
  TestForm* form = MakeForm();
  auto* list = MakeList<Painted>(form, "list", Bounds(10, 10, 100, 100));
  Fill(list, 3);
  Pump();
  auto pixels = host().CaptureWindow(form->Handle());
  ASSERT_TRUE(pixels);
  RECT frame;
  GetWindowRect(form->Handle(), &frame);
  const TPoint origin = list->ClientToScreen(Point(0, 0));
  // Mismatches are added up over the 100 by 100 pixels, giving one failure with a count instead of
  // thousands. Three rows cover 60 pixels, so the 40 below them are checked as well.
  int other = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) other += PixelAt(pixels, origin.x - frame.left + x, origin.y - frame.top + y) != Rgb(clFuchsia);
  EXPECT_EQ(other, 0);
  EXPECT_TRUE(list->drawn.empty()) << "the native face is replaced whole";
}

TEST_F(ListBoxGui, RecreationKeepsStringsDataAndSelection) {
  TestForm* form = MakeForm();
  auto* list = MakeList(form, "list", Bounds(10, 10, 120, 100));
  const char* texts[] = {"delta", "alpha", "charlie", "bravo"};
  // The data are plain numbers dressed as pointers and are never followed. They tie each text to
  // its origin: delta 100, alpha 101, charlie 102, bravo 103.
  for (int i = 0; i < 4; ++i) list->Items()->AddObject(texts[i], reinterpret_cast<TObject*>(std::intptr_t(100 + i)));
  list->SetItemIndex(2);  // charlie
  // Drops what AddObject logged while filling, so that the log holds just what the recreation
  // stores.
  list->dataSet.clear();
  list->SetSorted(true);  // made again
  EXPECT_EQ(Strings(list), (std::vector<std::string>{"alpha", "bravo", "charlie", "delta"}));
  // Sorted, the texts run alpha, bravo, charlie, delta, so their data run 101, 103, 102, 100. Data
  // kept by position instead of by item would come out as 100 to 103.
  const std::vector<std::pair<int, LRESULT>> expected = {{0, 101}, {1, 103}, {2, 102}, {3, 100}};
  EXPECT_EQ(list->dataSet, expected) << "each item once, in order, with its own data";
  EXPECT_EQ(list->Items()->Objects(2), reinterpret_cast<TObject*>(std::intptr_t(102)));
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(list->Items()->Get(list->ItemIndex()), "charlie");
}

TEST_F(ListBoxGui, MultiSelectionSurvivesRecreation) {
  TestForm* form = MakeForm();
  auto* list = MakeList(form, "list", Bounds(10, 10, 120, 100));
  list->SetMultiSelect(true);
  Fill(list, 6);
  list->SetSelected(1, true);
  list->SetSelected(4, true);
  // MakeList took the border off, so this is a real change of style.
  list->SetBorderStyle(bsSingle);  // recreates
  EXPECT_EQ(list->SelCount(), 2);
  EXPECT_TRUE(list->Selected(1));
  EXPECT_TRUE(list->Selected(4));
}

TEST_F(ListBoxGui, ScrollStateWithoutRoomForTheBars) {
  TestForm* form = MakeForm(300, 300);
  // Built by hand instead of through MakeList, because noNonClient must be on before SetParent
  // gives the list a place to make its window in. The form is its owner.
  auto* list = new RecordingListBox(form);
  list->noNonClient = true;
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(20);
  list->SetBounds(10, 10, 100, 120);
  list->SetParent(form);
  Fill(list, 100);
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(list->Handle(), SB_VERT, &info));
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 99);
  // 120 pixels hold six rows of 20. The range ends at 99, the last index, so the largest top index
  // is 100 - 6 = 94.
  EXPECT_EQ(info.nPage, 6u);
  EXPECT_EQ(info.nPos, 0);
  EXPECT_EQ(list->ClientRect(), Rect(0, 0, 100, 120)) << "the bars take no room";
  list->SetTopIndex(30);
  GetScrollInfo(list->Handle(), SB_VERT, &info);
  EXPECT_EQ(info.nPos, 30);
  SendMessage(list->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), 0);
  EXPECT_EQ(list->TopIndex(), 40);
  SendMessage(list->Handle(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(list->TopIndex(), 41);
  SendMessage(list->Handle(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  EXPECT_EQ(list->TopIndex(), 94) << "the last page fills the window";

  // Appends 99,900 items to the 100 already there, for 100,000 in total.
  Fill(list, 100000 - 100);
  // The position travels in LParam here. The high word of WParam used above has 16 bits and ends
  // at 65535; 70000 cut to it would arrive as 4464.
  SendMessage(list->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION32, 0), 70000);
  EXPECT_EQ(list->TopIndex(), 70000) << "a position past the high word arrives whole";
  GetScrollInfo(list->Handle(), SB_VERT, &info);
  EXPECT_EQ(info.nMax, 99999);
  EXPECT_EQ(info.nPos, 70000);
}

TEST_F(ListBoxGui, ExtendedSelectionByPointerAndKeys) {
  TestForm* form = MakeForm();
  auto* list = MakeList<DrawnList>(form, "list", Bounds(10, 10, 100, 200));
  list->SetMultiSelect(true);
  list->SetExtendedSelect(true);
  Fill(list, 8);
  int clicks = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  Pump();
  // Gives the selection as one character an item, '#' for selected, so that a failed comparison
  // shows the whole list at once.
  auto selection = [&] {
    std::string out;
    for (int i = 0; i < list->Count(); ++i) out += list->Selected(i) ? '#' : '.';
    return out;
  };
  // Eight rows of 20 fit in the 200-pixel list, so it stays unscrolled and a y of 25, 85, 45 or
  // 125 hits item 1, 4, 2 or 6.
  input().Click(Screen(list, 5, 25));  // item 1
  Pump();
  EXPECT_EQ(selection(), ".#......");
  // The plain click on item 1 left the anchor there, so the Shift click selects 1 to 4. The Ctrl
  // clicks that follow toggle one item each and leave the others alone.
  input().KeyDown(VK_SHIFT);
  input().Click(Screen(list, 5, 85));  // item 4
  input().KeyUp(VK_SHIFT);
  Pump();
  EXPECT_EQ(selection(), ".####...");
  input().KeyDown(VK_CONTROL);
  input().Click(Screen(list, 5, 45));  // item 2 off
  input().Click(Screen(list, 5, 125));  // item 6 on
  input().KeyUp(VK_CONTROL);
  Pump();
  EXPECT_EQ(selection(), ".#.##.#.");
  EXPECT_EQ(clicks, 4);
  input().Key(VK_DOWN);  // caret 6 -> 7, a new single selection
  Pump();
  EXPECT_EQ(selection(), ".......#");
  // The plain Down key put the anchor on 7. Two steps up with Shift stretch the range to 6 and
  // then 5, and ItemIndex reports the caret, not the anchor.
  input().Key(VK_UP, kShift);
  input().Key(VK_UP, kShift);
  Pump();
  EXPECT_EQ(selection(), ".....###");
  EXPECT_EQ(list->ItemIndex(), 5);
  // Four clicks with the pointer and three key presses, one event for each, even where a step
  // changes several items.
  EXPECT_EQ(clicks, 7);
  list->SetSelected(0, true);
  list->SetItemIndex(2);
  Pump();
  EXPECT_EQ(clicks, 7) << "changes in code raise no Click";
}

TEST_F(ListBoxGui, SingleSelectionClicksOncePerUserChange) {
  TestForm* form = MakeForm();
  auto* list = MakeList<DrawnList>(form, "list", Bounds(10, 10, 100, 200));
  for (const char* text : {"red", "green", "blue", "brown", "black"}) list->Items()->Add(text);
  int clicks = 0, doubles = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  list->OnDblClick = [&](TObject*) { ++doubles; };
  Pump();
  list->SetItemIndex(1);
  EXPECT_EQ(clicks, 0);
  input().Click(Screen(list, 5, 45));
  Pump();
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
  clock().Advance(1000);  // not a double click
  input().Click(Screen(list, 5, 45));
  Pump();
  EXPECT_EQ(clicks, 1) << "the same item again is no change";
  // End moves from blue to black and Home from black to red. Both change the selection, which
  // takes the count from 1 to 3.
  input().Key(VK_END);
  input().Key(VK_HOME);
  Pump();
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_EQ(clicks, 3);
  // The search starts after red: "b" reaches blue, "br" moves on to brown, and "bro" still fits
  // brown. The third character changes nothing, so three characters raise two Clicks.
  input().Type("bro");
  Pump();
  EXPECT_EQ(list->ItemIndex(), 3) << "typed characters add up to one search";
  EXPECT_EQ(clicks, 5) << "b selects blue, br brown";
  // Without the pause the "g" would be added to "bro", and no item begins with "brog".
  clock().Advance(1000);
  input().Type("g");
  Pump();
  EXPECT_EQ(list->ItemIndex(), 1) << "a pause starts a new search";
  EXPECT_EQ(doubles, 0);
  input().DoubleClick(Screen(list, 5, 5));
  Pump();
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(list->ItemIndex(), 0);
}

TEST_F(ListBoxGui, TheWheelScrollsAndColumnsScrollSideways) {
  TestForm* form = MakeForm(300, 300);
  auto* list = MakeList<DrawnList>(form, "list", Bounds(10, 10, 100, 100));
  list->noNonClient = true;
  Fill(list, 30);
  list->SetFocus();
  Pump();
  input().Wheel(Screen(list, 20, 20), -1);
  Pump();
  // One notch towards the user moves three rows, the usual setting of the platform.
  EXPECT_EQ(list->TopIndex(), 3);
  // Since the bars take no room, the full 100 pixels of height stay available and a column keeps
  // its five rows when the horizontal bar appears.
  list->SetColumns(2);
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(list->Handle(), SB_HORZ, &info));
  // 100 pixels hold 5 rows of 20 in each 50-pixel column: 30 items make 6 columns, 2 shown.
  EXPECT_EQ(info.nMax, 5);
  EXPECT_EQ(info.nPage, 2u);
  // In a list with columns the position counts columns: column 3 begins with item 3 * 5 = 15.
  // Items 17 and 22 are both third in their columns, hence the same y of 40 and x of 0 and 50.
  SendMessage(list->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
  EXPECT_EQ(list->TopIndex(), 15);
  EXPECT_EQ(list->ItemRect(17), Bounds(0, 40, 50, 20));
  EXPECT_EQ(list->ItemRect(22), Bounds(50, 40, 50, 20));
}

// Items dragged from one list to another: with dmAutomatic a press begins a drag once the pointer
// moves a few pixels, the list under the pointer is asked whether it takes the drop, and the
// release drops there; the source hears where it ended.
class ListDrags : public ListBoxGui {
 protected:
  // Wires both lists to one log, so a test can compare the order of events across source and
  // target. The final Pump settles the windows before a press is aimed at them.
  void SetUp() override {
    ListBoxGui::SetUp();
    TestForm* form = MakeForm(400, 200);
    from = MakeList<TListBox>(form, "from", Bounds(10, 10, 140, 180));
    to = MakeList<TListBox>(form, "to", Bounds(200, 10, 140, 180));
    Fill(from, 3);
    from->DragMode = dmAutomatic;
    from->OnStartDrag = [this](TObject*, TObject*&) { log.push_back("start"); };
    from->OnEndDrag = [this](TObject*, TObject* target, int, int) {
      // The target is null when the drag ended without a drop, whether it was cancelled or
      // released where no control took it.
      log.push_back(std::string("end on ") + (target ? static_cast<TControl*>(target)->Name() : "nothing"));
    };
    to->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState state, bool& accept) {
      log.push_back(state == dsDragEnter ? "enter" : state == dsDragMove ? "move" : "leave");
      // Accepting drags from `from` alone is what makes the cast to TListBox in OnDragDrop valid.
      accept = source == from;
    };
    to->OnDragDrop = [this](TObject*, TObject* source, int, int) {
      auto* list = static_cast<TListBox*>(source);
      // The item is copied and stays in the source, so later cases find the same "item 1" to drag.
      to->Items()->Add(list->Items()->Get(list->ItemIndex()));
      log.push_back("drop");
    };
    Pump();
  }
  // Presses on the second item of `from` and runs `steps` while the press is tracked.
  void PressAndThen(std::vector<std::function<void()>> steps) {
    // The script has to be set before the press, because the steps run while the press is being
    // tracked inside Pump. They have finished when this method returns, so lambdas that capture a
    // caller's locals by reference stay valid.
    host().SetScript(std::move(steps));
    input().Press(Screen(from, 20, from->ItemRect(1).top + 3));
    Pump();
    EXPECT_TRUE(host().ScriptDone());
    // Whatever way the press ended, the drag must be over and the mouse capture given back;
    // otherwise the next press would start from a leftover state.
    EXPECT_FALSE(vcl::Dragging(*from));
    EXPECT_EQ(GetCapture(), nullptr);
  }
  TListBox* from = nullptr;
  TListBox* to = nullptr;
};

TEST_F(ListDrags, TheReleaseDropsOnTheListThatTakesItAndNowhereElse) {
  const struct {
    const char* name;
    std::function<void()> finish;  // from over `to`, the pointer at rest there
    Log log;
    std::vector<std::string> dropped;
  } cases[] = {
      {"released over the list", [this] { input().Release(Screen(to, 40, 40)); },
       {"start", "enter", "move", "drop", "end on to"}, {"item 1"}},
      {"released over the form", [this] {
         // The point lies in the gap between the lists, which cover x 10 to 149 and 200 to 339.
         // Moving there first gives `to` its "leave" before the button goes up.
         input().MoveMouse(Screen(form_.get(), 170, 150));
         input().Release(Screen(form_.get(), 170, 150));
       },
       {"start", "enter", "move", "leave", "end on nothing"}, {}},
      {"Escape", [this] { input().Key(VK_ESCAPE); },
       {"start", "enter", "move", "leave", "end on nothing"}, {}},
  };
  for (const auto& c : cases) {
    log.clear();
    to->Items()->Clear();
    host().AdvanceTime(1000);  // each press a press of its own, not a double click
    // From the press at (20, top + 3) this goes two pixels right and one down, short of the
    // distance that starts a drag. The log is checked at the next step, before the long move to
    // `to`.
    PressAndThen({[&] { input().MoveMouse(Screen(from, 22, from->ItemRect(1).top + 4)); },
                  [&] {
                    EXPECT_TRUE(log.empty()) << c.name << ": two pixels are not a drag yet";
                    input().MoveMouse(Screen(to, 30, 30));
                  },
                  [&] { input().MoveMouse(Screen(to, 40, 40)); }, [&] { c.finish(); }});
    EXPECT_EQ(log, c.log) << c.name;
    EXPECT_EQ(Strings(to), c.dropped) << c.name;
    // The press selects its item even when it turns into a drag, and OnDragDrop relies on that
    // when it reads ItemIndex.
    EXPECT_EQ(from->ItemIndex(), 1) << c.name;
  }
  // The Escape case ends the drag with the button still down, so it is let go here.
  input().Release(Screen(from, 20, 20));
  Pump();
}

TEST_F(ListDrags, APressReleasedWhereItWasIsAClickThatSelects) {
  PressAndThen({[&] { input().Release(Screen(from, 20, from->ItemRect(1).top + 3)); }});
  // An empty log shows that not even OnStartDrag ran, although the list has automatic dragging on.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(from->ItemIndex(), 1);
}

}  // namespace
}  // namespace ctltest
