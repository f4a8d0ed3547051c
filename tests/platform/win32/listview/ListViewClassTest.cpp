// The list view window class: owner data asked only for what is painted, owner-drawn rows on
// the list's own surface, the scroll state of each view, a list's columns as wide as its names,
// the wheel, the sideways offset an emptied or widened list keeps, selection by mouse
// and keyboard, the header's divider resizing the rows, dropped files, and label editing.
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "ListViewTestSupport.h"
#include "win32/Edit.h"
#include "win32/Fonts.h"
#include "win32/Input.h"
#include "win32/WindowFrame.h"

namespace lvtest {
namespace {

using platform::host::HeadlessInput;
using platform::host::kControl;
using platform::host::kNoModifier;
using platform::host::kShift;

// Runs the list view control against a recording parent and checks scroll state, selection,
// painting and notifications together. Tests build a list, fill it or serve its rows through the
// parent's onNotify, drive it by messages or simulated input, pump the host, and then ask the
// control itself for the result. The lists belong to a wrapped class whose client area is the
// whole window, so positions can be computed from 300 x 200 and columns of 80. Helpers read
// rectangles, scroll information and selection afresh at each call, since any step may move them.
class ListViewClass : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    parent = std::make_unique<Parent>();
    // A list whose frame takes no room, as a skinned list with its own bars has it.
    WNDCLASS base;
    ASSERT_TRUE(GetClassInfo(nullptr, kListViewClassName, &base));
    WNDPROC listProc = base.lpfnWndProc;
    WNDCLASS bare = base;
    bare.lpszClassName = "BareList";
    // The original procedure is captured by value because the local variable is gone when the
    // first message arrives.
    bare.lpfnWndProc = [this, listProc](HWND window, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      // Leaving the proposed rectangle untouched makes the client area as large as the window.
      // Without this, frame and scroll bars would take room, and the page sizes expected below
      // would not hold.
      if (msg == WM_NCCALCSIZE) return 0;
      if (msg == WM_DROPFILES) {
        const HDROP drop = reinterpret_cast<HDROP>(wParam);
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
          char path[260] = {};
          DragQueryFile(drop, i, path, sizeof path);
          dropped.push_back(path);
        }
        // The receiver of WM_DROPFILES has to release the drop's memory, after the last name has
        // been read.
        DragFinish(drop);
        return 0;
      }
      return CallWindowProc(listProc, window, msg, wParam, lParam);
    };
    ASSERT_NE(RegisterClass(&bare), 0);
  }
  void TearDown() override {
    parent.reset();
    // The lists go first, as children of the parent, because a class with live windows cannot be
    // unregistered.
    UnregisterClass("BareList", nullptr);
    GuiTest::TearDown();
  }
  // Columns are 80 wide: three take 240 and fit into the default width of 300, six take 480 and
  // leave 180 to scroll sideways. Tests of the list and icon views pass 0 columns.
  HWND MakeList(DWORD style, int columns = 3, int width = 300, int height = 200) {
    HWND list = CreateWindowEx(0, "BareList", "", WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent->window,
                               nullptr, nullptr, nullptr);
    EXPECT_NE(list, nullptr);
    for (int c = 0; c < columns; ++c) {
      std::string text = "Column " + std::to_string(c);
      LVCOLUMN column;
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.cx = 80;
      column.pszText = text.data();
      ListView_InsertColumn(list, c, &column);
    }
    return list;
  }
  // Fills an empty list, as row i is inserted at place i. The text of column 1 goes in by a
  // separate message that takes the row from wParam and only the column and text from the
  // structure.
  void AddItems(HWND list, int count) {
    for (int i = 0; i < count; ++i) {
      std::string text = "Item " + std::to_string(i);
      LVITEM item;
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.pszText = text.data();
      ListView_InsertItem(list, &item);
      std::string sub = "Sub " + std::to_string(i);
      item.iSubItem = 1;
      item.pszText = sub.data();
      SendMessage(list, LVM_SETITEMTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&item));
    }
  }
  // Answers every display-information request with "Row N/sub".
  void ServeRows() {
    // Writes into the buffer the list supplies and never beyond cchTextMax. Requests without
    // LVIF_TEXT are left unanswered. This takes the parent's only onNotify slot, so a test that
    // sets its own handler afterwards gives up these answers.
    parent->onNotify = [](NMHDR* nm) -> LRESULT {
      if (nm->code == LVN_GETDISPINFO) {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(nm);
        if (info->item.mask & LVIF_TEXT) {
          snprintf(info->item.pszText, std::size_t(info->item.cchTextMax), "Row %d/%d", info->item.iItem, info->item.iSubItem);
        }
      }
      return 0;
    };
  }
  // The bounds of the whole row in the list's client coordinates; they become negative once the
  // row is scrolled out to the left or top.
  static RECT ItemRect(HWND list, int index) {
    RECT rect{};
    ListView_GetItemRect(list, index, &rect, LVIR_BOUNDS);
    return rect;
  }
  static SCROLLINFO Scroll(HWND list, int bar) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(list, bar, &info);
    return info;
  }
  std::set<int> Selected(HWND list) {
    std::set<int> selected;
    // The search starts after the given item, so -1 includes row 0 and passing the last hit moves
    // on. It ends when no further item is found and the result is -1.
    for (int at = ListView_GetNextItem(list, -1, LVNI_SELECTED); at >= 0; at = ListView_GetNextItem(list, at, LVNI_SELECTED)) {
      selected.insert(at);
    }
    return selected;
  }
  std::set<int> AskedItems() {
    std::set<int> asked;
    for (const Notice& notice : parent->notices) {
      if (notice.code == LVN_GETDISPINFO) asked.insert(notice.item);
    }
    return asked;
  }
  std::unique_ptr<Parent> parent;
  std::vector<std::string> dropped;
};

TEST_F(ListViewClass, OwnerDataAsksOnlyForTheRowsItPaints) {
  HWND list = MakeList(LVS_REPORT | LVS_OWNERDATA);
  ServeRows();
  ListView_SetItemCount(list, 100000);
  // Display requests are counted only from here on: the notices of the setup are cleared, and the
  // first paint happens in the pump that follows.
  parent->recordDisplayInfo = true;
  parent->notices.clear();
  host().PumpUntilIdle();
  const int page = ListView_GetCountPerPage(list);
  ASSERT_GT(page, 3);
  std::set<int> asked = AskedItems();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(*asked.begin(), 0);
  // Rows 0 to page - 1 fit whole, so the row with index `page` is the one that may be cut by the
  // lower edge.
  EXPECT_LE(*asked.rbegin(), page) << "one page, and a row cut by the bottom edge";
  char buffer[64] = {};
  LVITEM item;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  item.iSubItem = 2;
  // Row 99999 is far from what is shown, so its text can only come from the owner at the time of
  // the query.
  SendMessage(list, LVM_GETITEMTEXT, 99999, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(buffer, "Row 99999/2") << "a query asks for what it names";

  // The bar's 32-bit position reaches the list in full.
  parent->notices.clear();
  // 70000 does not fit into the 16 bits of a normal thumb message, where it would arrive as 70000
  // - 65536 = 4464. This code carries the position in lParam instead.
  SendMessage(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION32, 0), 70000);
  EXPECT_EQ(ListView_GetTopIndex(list), 70000);
  EXPECT_EQ(Scroll(list, SB_VERT).nPos, 70000);
  host().PumpUntilIdle();
  asked = AskedItems();
  ASSERT_FALSE(asked.empty());
  EXPECT_GE(*asked.begin(), 70000);
  EXPECT_LE(*asked.rbegin(), 70000 + page);
}

TEST_F(ListViewClass, TypeAheadAsksTheOwnerToFind) {
  HWND list = MakeList(LVS_REPORT | LVS_OWNERDATA);
  ServeRows();
  ListView_SetItemCount(list, 1000);
  std::vector<std::string> searched;
  std::vector<int> starts;
  parent->onNotify = [&](NMHDR* nm) -> LRESULT {
    if (nm->code == LVN_ODFINDITEM) {
      auto* find = reinterpret_cast<NMLVFINDITEM*>(nm);
      searched.push_back(find->lvfi.psz);
      starts.push_back(find->iStart);
      EXPECT_TRUE(find->lvfi.flags & LVFI_PARTIAL);
      EXPECT_TRUE(find->lvfi.flags & LVFI_WRAP);
      // The result is the index of the found row. Two different answers show that the second
      // search's result replaces the first one's focus and selection.
      return searched.size() == 1 ? 500 : 501;
    }
    return 0;
  };
  // Typed characters go to the focused window.
  SetFocus(list);
  HeadlessInput input(host());
  input.Type("ro");
  host().PumpUntilIdle();
  // The letters typed so far are collected: the second search is for "ro" and not for "o".
  EXPECT_EQ(searched, (std::vector<std::string>{"r", "ro"}));
  EXPECT_EQ(starts.front(), 0);
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 501);
  EXPECT_EQ(Selected(list), (std::set<int>{501}));
  const int top = ListView_GetTopIndex(list);
  // The two bounds together say that row 501 is among the rows shown whole.
  EXPECT_LE(top, 501);
  EXPECT_GT(top + ListView_GetCountPerPage(list), 501) << "the found item is scrolled into view";
  // After a pause the search starts again.
  clock().Advance(2000);
  // Moving the test clock stands in for waiting. Had the earlier letters been kept, the search
  // would be for "rox".
  input.Type("x");
  host().PumpUntilIdle();
  EXPECT_EQ(searched.back(), "x");
}

TEST_F(ListViewClass, OwnerDrawnRowsGetTheirBoundsAndStatesOnTheListsSurface) {
  HWND list = MakeList(LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS);
  ListView_SetItemCount(list, 50);
  // Row 1 alone gets both states, so that every other row has to be drawn with none.
  ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetFocus(list);
  std::vector<DRAWITEMSTRUCT> drawn;
  parent->onDraw = [&](const DRAWITEMSTRUCT& draw) {
    drawn.push_back(draw);
    // The job list's progress bar: an inverted block over what is there.
    PatBlt(draw.hDC, draw.rcItem.left + 10, draw.rcItem.top + 2, 20, 4, DSTINVERT);
  };
  InvalidateRect(list, nullptr, TRUE);
  host().PumpUntilIdle();
  const int page = ListView_GetCountPerPage(list);
  ASSERT_GE(int(drawn.size()), page);
  std::set<UINT> rows;
  for (const DRAWITEMSTRUCT& draw : drawn) {
    rows.insert(draw.itemID);
    EXPECT_EQ(draw.CtlType, ODT_LISTVIEW);
    EXPECT_EQ(draw.hwndItem, list);
    // The rectangle handed to the owner must be the one the control reports for that row, as
    // owners place their drawing by it.
    EXPECT_EQ(draw.rcItem, ItemRect(list, int(draw.itemID))) << "row " << draw.itemID;
    const UINT want = draw.itemID == 1 ? (ODS_SELECTED | ODS_FOCUS) : 0;
    EXPECT_EQ(draw.itemState, want) << "row " << draw.itemID;
  }
  EXPECT_EQ(*rows.begin(), 0u);
  EXPECT_LE(int(*rows.rbegin()), page);
  // Exactly the inverted block changed.
  const RECT row = ItemRect(list, 2);
  const std::uint32_t window = GetSysColor(COLOR_WINDOW) & 0xFFFFFF;
  // A COLORREF has red in its low byte, the pixels read back have it in the high one, so red and
  // blue change places: 0x1E1815 becomes 0x15181E.
  const std::uint32_t window_rgb = ((window & 0xFF) << 16) | (window & 0xFF00) | ((window >> 16) & 0xFF);
  // The block is 20 wide and 4 high from (10, 2), so it covers x 10 to 29 and y 2 to 5. Its first
  // and last pixel are checked, then the neighbours at 9, 30 and y = 6. Row 2 has no selection, so
  // its ground is the plain window colour.
  EXPECT_EQ(PixelOf(host(), list, row.left + 10, row.top + 2), window_rgb ^ 0xFFFFFF);
  EXPECT_EQ(PixelOf(host(), list, row.left + 29, row.top + 5), window_rgb ^ 0xFFFFFF);
  EXPECT_EQ(PixelOf(host(), list, row.left + 9, row.top + 2), window_rgb);
  EXPECT_EQ(PixelOf(host(), list, row.left + 30, row.top + 2), window_rgb);
  EXPECT_EQ(PixelOf(host(), list, row.left + 10, row.top + 6), window_rgb);
}

// The colours set by message paint the rows' text and the room below the last row, in every view;
// CLR_DEFAULT gives the system's back.
TEST_F(ListViewClass, BackAndTextColoursPaintTheRowsAndTheRoomBelowThem) {
  for (DWORD view : {DWORD(LVS_REPORT), DWORD(LVS_LIST), DWORD(LVS_SMALLICON)}) {
    SCOPED_TRACE(view);
    HWND list = MakeList(view);
    AddItems(list, 2);
    const COLORREF back = RGB(0x15, 0x18, 0x1E), text = RGB(0xE8, 0xEB, 0xF1);
    ASSERT_EQ(ListView_GetBkColor(list), CLR_DEFAULT);
    ASSERT_TRUE(ListView_SetBkColor(list, back));
    ASSERT_TRUE(ListView_SetTextColor(list, text));
    EXPECT_EQ(ListView_GetBkColor(list), back);
    EXPECT_EQ(ListView_GetTextColor(list), text);
    host().PumpUntilIdle();
    RECT client;
    GetClientRect(list, &client);
    // Two items come nowhere near the lower right corner, so this pixel shows the background only.
    EXPECT_EQ(PixelOf(host(), list, client.right - 3, client.bottom - 3), 0x15181Eu) << "the room below the rows";
    // The first row's text: its strongest pixels light, on the dark back.
    const RECT row = ItemRect(list, 0);
    const ClientPixels pixels(host(), list);
    std::uint32_t brightest = 0;
    // Looks at the lowest byte, blue, which is 0x1E in the back colour and 0xF1 in the text. The
    // limit of 0xC0 leaves room for smoothed edges while the background stays far below it.
    for (int y = int(row.top); y < int(row.bottom); ++y)
      for (int x = int(row.left); x < int(row.right); ++x) brightest = std::max(brightest, pixels.At(x, y) & 0xFF);
    EXPECT_GE(brightest, 0xC0u);
    ListView_SetBkColor(list, CLR_DEFAULT);
    host().PumpUntilIdle();
    const std::uint32_t window = GetSysColor(COLOR_WINDOW) & 0xFFFFFF;
    EXPECT_EQ(PixelOf(host(), list, client.right - 3, client.bottom - 3),
              ((window & 0xFF) << 16) | (window & 0xFF00) | ((window >> 16) & 0xFF));
    // The next view's list is created at the same place, so this one must be gone.
    DestroyWindow(list);
  }
}

TEST_F(ListViewClass, ScrollStateOfEachViewLivesInTheWindowsScrollInformation) {
  // Report: rows.
  HWND report = MakeList(LVS_REPORT);
  AddItems(report, 100);
  const RECT first = ItemRect(report, 0);
  const int rowHeight = first.bottom - first.top;
  // Row 0 starts directly below the header, so its top is the header's height.
  const int headerHeight = first.top;
  ASSERT_GT(rowHeight, 0);
  EXPECT_GT(headerHeight, 0) << "rows start under the header";
  EXPECT_EQ(first.left, 0);
  EXPECT_EQ(first.right, 240) << "three columns of 80";
  const int page = ListView_GetCountPerPage(report);
  EXPECT_EQ(page, (200 - headerHeight) / rowHeight) << "only rows that fit whole";
  SCROLLINFO v = Scroll(report, SB_VERT);
  EXPECT_EQ(v.nMin, 0);
  EXPECT_EQ(v.nMax, 99);
  EXPECT_EQ(int(v.nPage), page);
  EXPECT_EQ(v.nPos, 0);
  // The scroll message takes pixels, while a report's vertical bar counts rows: three row heights
  // become position 3.
  ListView_Scroll(report, 0, 3 * rowHeight);
  EXPECT_EQ(ListView_GetTopIndex(report), 3);
  EXPECT_EQ(Scroll(report, SB_VERT).nPos, 3);
  EXPECT_EQ(ItemRect(report, 3).top, headerHeight);
  SendMessage(report, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20), 0);
  EXPECT_EQ(ListView_GetTopIndex(report), 20) << "a sent thumb position is in the high word";
  SendMessage(report, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  // Scrolling stops with row 99 at the lower edge, so no empty room opens below it.
  EXPECT_EQ(ListView_GetTopIndex(report), 100 - page) << "the last page ends with the last row";

  // Report, sideways: the header moves with the columns.
  HWND wide = MakeList(LVS_REPORT, 6);
  AddItems(wide, 5);
  SCROLLINFO h = Scroll(wide, SB_HORZ);
  // Positions are pixels here: six columns of 80 are 480 wide, so the last one is 479.
  EXPECT_EQ(h.nMax, 479);
  EXPECT_EQ(int(h.nPage), 300);
  ListView_Scroll(wide, 50, 0);
  EXPECT_EQ(Scroll(wide, SB_HORZ).nPos, 50);
  RECT column{};
  Header_GetItemRect(ListView_GetHeader(wide), 1, &column);
  POINT headerOrigin{0, 0};
  // The header window itself is shifted, to x = -50, while its item 1 keeps left = 80 in the
  // header's own coordinates. Both ways of reckoning must give 30 in the list.
  MapWindowPoints(ListView_GetHeader(wide), wide, &headerOrigin, 1);
  EXPECT_EQ(column.left + headerOrigin.x, ItemRect(wide, 0).left + 80) << "header and rows agree after scrolling";

  // List: columns of rows, stepped by lines.
  HWND inList = MakeList(LVS_LIST, 0);
  AddItems(inList, 100);
  // The list view has no header, so rows fill the full height of 200.
  const int perColumn = 200 / rowHeight;
  const RECT cell = ItemRect(inList, perColumn);
  EXPECT_EQ(cell.top, 0) << "the next column starts at the top";
  EXPECT_GT(cell.left, 0);
  h = Scroll(inList, SB_HORZ);
  // The number of columns rounded up, less one. With 12 names in a column, 100 names would need 9
  // columns and the maximum would be 8.
  EXPECT_EQ(h.nMax, (100 + perColumn - 1) / perColumn - 1);
  EXPECT_EQ(int(h.nPage), 300 / (cell.right - cell.left));
  SendMessage(inList, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
  SendMessage(inList, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
  SendMessage(inList, WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), 0);
  // Two steps right and one left make 1, and one position is a whole column: the second column
  // then starts at x = 0.
  EXPECT_EQ(Scroll(inList, SB_HORZ).nPos, 1);
  EXPECT_EQ(ItemRect(inList, perColumn).left, 0);
  EXPECT_EQ(ListView_GetTopIndex(inList), perColumn);

  // Icon views: pixels.
  for (DWORD view : {LVS_SMALLICON, LVS_ICON}) {
    HWND icons = MakeList(view, 0);
    AddItems(icons, 60);
    const RECT one = ItemRect(icons, 0);
    const int across = 300 / (one.right - one.left);
    ASSERT_GT(across, 0);
    EXPECT_EQ(ItemRect(icons, across).top, one.bottom) << "a grid, row after row";
    v = Scroll(icons, SB_VERT);
    // Rows of icons rounded up, times the cell height, less one. With 4 across, 60 items would
    // make 15 rows.
    EXPECT_EQ(v.nMax, (60 + across - 1) / across * (one.bottom - one.top) - 1) << "view " << view;
    EXPECT_EQ(int(v.nPage), 200);
    ListView_Scroll(icons, 0, 7);
    EXPECT_EQ(Scroll(icons, SB_VERT).nPos, 7);
    // Scrolled by 7 pixels and not rounded to a row, unlike the report.
    EXPECT_EQ(ItemRect(icons, 0).top, -7);
  }
}

// A list's columns are as wide as its widest name, so that a name keeps the room the view has,
// but no wider than the view; a name added or gone measures them again.
TEST_F(ListViewClass, AListsColumnsFollowItsWidestNameUpToTheViewsWidth) {
  HWND list = MakeList(LVS_LIST, 0);
  AddItems(list, 30);
  auto columnWidth = [&] { return int(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0)); };
  // The width with short names, kept to compare with at the end.
  const int least = columnWidth();
  EXPECT_GT(least, 60);
  EXPECT_LT(least, 150) << "short names: the usual width";
  EXPECT_EQ(ItemRect(list, 0).right - ItemRect(list, 0).left, least);

  auto add = [&](int at, const std::string& name) {
    // A writable copy, since pszText is not const; it has to live until the insert call returns.
    std::string text = name;
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = at;
    item.pszText = text.data();
    ListView_InsertItem(list, &item);
  };
  const std::string longer = "harbour at night from the quay.mp4";
  add(5, longer);
  HDC dc = GetDC(list);
  // The list's font, the GUI font when it was given none.
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0));
  // The name has to be measured in the font the list draws with, or the expected width would
  // belong to another text. The old font goes back before the DC is released.
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  SIZE name{};
  GetTextExtentPoint32(dc, longer.c_str(), int(longer.size()), &name);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  // Makes sure the name stays under the limit of 300; otherwise the next checks would see the cap
  // and not the measured width.
  ASSERT_LT(name.cx + 20, 300);
  EXPECT_GE(columnWidth(), name.cx + 8) << "the name and its margins";
  EXPECT_LE(columnWidth(), name.cx + 20);
  const int perColumn = 200 / (ItemRect(list, 0).bottom - ItemRect(list, 0).top);
  // Item `perColumn` is the first of the second column.
  EXPECT_EQ(ItemRect(list, perColumn).left, columnWidth()) << "the second column starts that far in";

  add(0, longer + " and the ships leaving the harbour before the dawn of a long day.mp4");
  EXPECT_EQ(columnWidth(), 300) << "no wider than the view";
  ListView_DeleteItem(list, 0);
  // The insertion at 0 moved the longer name from 5 to 6; deleting row 0 brought it back to 5, so
  // this removes it and leaves only the short names.
  ListView_DeleteItem(list, 5);
  EXPECT_EQ(columnWidth(), least);
}

// The sideways wheel (a tilt, a touchpad's swipe) and the wheel with Shift held turn a report or
// a list of columns sideways; the wheel alone goes down a report's rows.
TEST_F(ListViewClass, TheSidewaysWheelAndTheWheelWithShiftScrollSideways) {
  HeadlessInput input(host());
  using Axis = HeadlessInput::WheelAxis;
  // One notch to the right and one back, either way.
  const struct Way {
    const char* name;
    std::function<void(POINT, int)> notch;  // +1 to the right
  } ways[] = {
      {"the sideways wheel", [&](POINT at, int right) { input.Wheel(at, right, Axis::Horizontal); }},
      {"Shift and the wheel", [&](POINT at, int right) {
         input.KeyDown(VK_SHIFT);
         // Turning the wheel down is negative, and with Shift held down means right, hence the
         // changed sign.
         input.Wheel(at, -right);
         input.KeyUp(VK_SHIFT);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // Six columns, because with three the report would have nothing to scroll sideways.
    HWND report = MakeList(LVS_REPORT, 6);
    AddItems(report, 60);
    SetFocus(report);
    const POINT over = OnScreen(report, 50, 50);
    way.notch(over, 1);
    host().PumpUntilIdle();
    const int sideways = Scroll(report, SB_HORZ).nPos;
    EXPECT_GT(sideways, 0);
    // The sideways notch must not move the rows as well.
    EXPECT_EQ(ListView_GetTopIndex(report), 0);
    way.notch(over, -1);
    // The plain wheel follows the notch back, so the next two checks tell them apart: the offset
    // is 0 again, and one notch down has moved three rows.
    input.Wheel(over, -1);
    host().PumpUntilIdle();
    EXPECT_EQ(Scroll(report, SB_HORZ).nPos, 0) << "back by " << sideways;
    EXPECT_EQ(ListView_GetTopIndex(report), 3);
    DestroyWindow(report);

    HWND columns = MakeList(LVS_LIST, 0);
    AddItems(columns, 100);
    SetFocus(columns);
    way.notch(OnScreen(columns, 50, 50), 1);
    host().PumpUntilIdle();
    EXPECT_EQ(Scroll(columns, SB_HORZ).nPos, 1) << "a list of columns moves by one";
    DestroyWindow(columns);
  }
}

// An emptied list starts again at its left edge, so the rows that come next show their first
// columns; a wider list cuts the offset to what the columns still need, the header's with the rows'.
TEST_F(ListViewClass, AnEmptiedListReturnsToItsLeftEdgeAndTheHeaderFollowsEveryCutOfTheOffset) {
  // Where the header window begins within the list: 0 when not scrolled, negative by the sideways
  // offset otherwise.
  auto headerX = [](HWND list) {
    POINT origin{0, 0};
    MapWindowPoints(ListView_GetHeader(list), list, &origin, 1);
    return int(origin.x);
  };
  struct Way {
    const char* name;
    DWORD style;
    // The two steps belong together: `fill` runs again after `empty`, so both must work more than
    // once on the same list.
    std::function<void(HWND)> fill, empty;
  } ways[] = {
      {"every row deleted", 0, [&](HWND list) { AddItems(list, 40); },
       [](HWND list) {
         while (ListView_GetItemCount(list) > 0) ListView_DeleteItem(list, 0);
       }},
      {"all deleted at once", 0, [&](HWND list) { AddItems(list, 40); }, [](HWND list) { ListView_DeleteAllItems(list); }},
      {"owner data counted down to none", LVS_OWNERDATA, [](HWND list) { ListView_SetItemCount(list, 40); },
       [](HWND list) { ListView_SetItemCount(list, 0); }},
  };
  // Needed by the owner-data case, whose rows have no text of their own; the other two cases store
  // theirs.
  ServeRows();
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    HWND list = MakeList(LVS_REPORT | way.style, 6);
    way.fill(list);
    // Asks for far more than there is and is cut to the end, 480 - 300 = 180.
    ListView_Scroll(list, 1000, 0);
    ASSERT_EQ(Scroll(list, SB_HORZ).nPos, 180) << "six columns of 80 in 300";
    ASSERT_EQ(headerX(list), -180);
    // As the job list does when it empties: the columns only jobs fill go to nothing, leaving
    // four, still 20 wider than the list.
    way.empty(list);
    for (int c = 4; c < 6; ++c) ListView_SetColumnWidth(list, c, 0);
    host().PumpUntilIdle();
    // Four columns of 80 still leave 20 to scroll, so cutting the offset to the new range would
    // give 20. Only a list that went back to its edge when it became empty gives 0.
    EXPECT_EQ(Scroll(list, SB_HORZ).nPos, 0);
    EXPECT_EQ(headerX(list), 0);
    // With the full range of 180 back, an offset remembered from before would show up again here.
    for (int c = 4; c < 6; ++c) ListView_SetColumnWidth(list, c, 80);
    way.fill(list);
    host().PumpUntilIdle();
    EXPECT_EQ(Scroll(list, SB_HORZ).nPos, 0) << "the next rows open at their first column";
    EXPECT_EQ(headerX(list), 0);

    // Scrolled to the end, the list made 100 wider: the end comes 100 nearer, for the header too.
    ListView_Scroll(list, 1000, 0);
    SetWindowPos(list, nullptr, 0, 0, 400, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    host().PumpUntilIdle();
    // The columns are still 480 wide and the list now 400, so at most 80 is left of the 180. The
    // header and the rows must both take the new value.
    EXPECT_EQ(Scroll(list, SB_HORZ).nPos, 80);
    EXPECT_EQ(headerX(list), -80) << "the header stands where the rows do";
    EXPECT_EQ(ItemRect(list, 0).left, -80);
    DestroyWindow(list);
  }
}

// A style that keeps the view (the selection shown always, as a run turns it off and on) leaves
// the list where it was scrolled; another view starts at its beginning.
TEST_F(ListViewClass, OnlyAChangeOfViewScrollsBackToTheStart) {
  HWND list = MakeList(LVS_REPORT, 6);
  AddItems(list, 60);
  // Moves both ways, to see that neither offset is lost when a style bit changes.
  ListView_Scroll(list, 120, 0);
  SendMessage(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20), 0);
  const LONG style = GetWindowLong(list, GWL_STYLE);
  SetWindowLong(list, GWL_STYLE, style | LVS_SHOWSELALWAYS);
  SetWindowLong(list, GWL_STYLE, style);
  EXPECT_EQ(Scroll(list, SB_HORZ).nPos, 120);
  EXPECT_EQ(ListView_GetTopIndex(list), 20);
  // The view is a number within the type bits and not a flag of its own, so the old value is
  // cleared before the new one is put in.
  SetWindowLong(list, GWL_STYLE, (style & ~LONG(LVS_TYPEMASK)) | LVS_LIST);
  EXPECT_EQ(ListView_GetTopIndex(list), 0);
  EXPECT_EQ(Scroll(list, SB_HORZ).nPos, 0);
}

TEST_F(ListViewClass, MouseSelectionSingleShiftCtrlAndRowSelect) {
  HWND list = MakeList(LVS_REPORT);
  AddItems(list, 10);
  HeadlessInput input(host());
  // Looks the row up at each click, as it may have moved. With the default x = 20 the click falls
  // on the first column, which covers 0 to 80.
  auto clickRow = [&](int row, int x = 20) {
    const RECT rect = ItemRect(list, row);
    input.Click(OnScreen(list, x, rect.top + 2));
    host().PumpUntilIdle();
  };
  clickRow(2);
  EXPECT_EQ(Selected(list), (std::set<int>{2}));
  input.KeyDown(VK_SHIFT);
  clickRow(5);
  input.KeyUp(VK_SHIFT);
  // The plain click on 2 set the anchor, and Shift selects everything from there to row 5.
  EXPECT_EQ(Selected(list), (std::set<int>{2, 3, 4, 5}));
  input.KeyDown(VK_CONTROL);
  clickRow(3);
  input.KeyUp(VK_CONTROL);
  EXPECT_EQ(Selected(list), (std::set<int>{2, 4, 5}));
  // Ctrl took row 3 out of the selection, yet the click still gave it the focus. The focused row
  // need not be selected.
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 3);
  EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 3);

  // A plain click: the old selection goes first, item by item, then the new one comes.
  parent->notices.clear();
  clickRow(7);
  // Kept in the order of arrival, because the order is what is being checked. Row 3 appears though
  // it was not selected: it loses the focus, which is a change of state too.
  std::vector<std::pair<int, UINT>> changes;
  for (const Notice& notice : parent->notices) {
    if (notice.code == LVN_ITEMCHANGED) changes.emplace_back(notice.item, notice.code);
  }
  std::vector<int> order;
  for (const auto& change : changes) order.push_back(change.first);
  EXPECT_EQ(order, (std::vector<int>{2, 4, 5, 3, 7})) << "deselected 2, 4, 5; focus leaves 3; 7 selected";
  EXPECT_EQ(Selected(list), (std::set<int>{7}));

  // Outside the first column a row counts only with full-row selection.
  clickRow(8, 100);
  EXPECT_EQ(Selected(list), (std::set<int>{})) << "a click on nothing clears";
  // The first argument is a mask of the bits to change, the second their new values.
  SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  clickRow(8, 100);
  EXPECT_EQ(Selected(list), (std::set<int>{8}));
  LVHITTESTINFO hit;
  // With columns of 80, x = 170 lies in the third one, 160 to 240, and 250 is past them all.
  hit.pt = POINT{170, ItemRect(list, 4).top + 1};
  EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 4);
  EXPECT_EQ(hit.iSubItem, 2);
  hit.pt = POINT{250, ItemRect(list, 4).top + 1};
  EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1) << "right of the last column";

  // A single-selection list ignores the modifiers.
  HWND single = MakeList(LVS_REPORT | LVS_SINGLESEL);
  // Placed below the first list, which ends at 210, so that the clicks reach this one.
  SetWindowPos(single, nullptr, 10, 220, 300, 80, SWP_NOZORDER);
  AddItems(single, 5);
  const RECT row1 = ItemRect(single, 1), row3 = ItemRect(single, 3);
  input.Click(OnScreen(single, 20, row1.top + 2));
  input.KeyDown(VK_SHIFT);
  input.Click(OnScreen(single, 20, row3.top + 2));
  input.KeyUp(VK_SHIFT);
  host().PumpUntilIdle();
  // On a list with multiple selection the same clicks would have taken rows 1 to 3.
  EXPECT_EQ(Selected(single), (std::set<int>{3}));
}

TEST_F(ListViewClass, KeyboardMovesTheFocusAndTheSelection) {
  HWND list = MakeList(LVS_REPORT);
  AddItems(list, 40);
  SetFocus(list);
  HeadlessInput input(host());
  const int page = ListView_GetCountPerPage(list);
  // One key press with the focus and selection it must lead to. The steps build on each other, so
  // a row cannot be moved or left out without changing those after it.
  struct Step {
    UINT key;
    unsigned modifiers;
    int focused;
    std::set<int> selected;
  } steps[] = {
      {VK_DOWN, kNoModifier, 0, {0}},
      {VK_DOWN, kNoModifier, 1, {1}},
      {VK_DOWN, kShift, 2, {1, 2}},
      {VK_DOWN, kControl, 3, {1, 2}},
      {VK_SPACE, kControl, 3, {1, 2, 3}},
      {VK_END, kNoModifier, 39, {39}},
      {VK_HOME, kNoModifier, 0, {0}},
      {VK_NEXT, kNoModifier, page, {page}},
      {VK_UP, kNoModifier, page - 1, {page - 1}},
      {VK_PRIOR, kNoModifier, 0, {0}},
  };
  for (const Step& step : steps) {
    input.Key(step.key, step.modifiers);
    host().PumpUntilIdle();
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), step.focused) << "key " << step.key;
    EXPECT_EQ(Selected(list), step.selected) << "key " << step.key;
  }
  input.Key(VK_END);
  host().PumpUntilIdle();
  EXPECT_EQ(ListView_GetTopIndex(list), 40 - page) << "the focused row is kept in view";
  // Beside a report's rows lie its other columns: Left and Right scroll them into view by the
  // step of the bar's arrows, and the focus stays (Left used to take it to the first row).
  ListView_SetColumnWidth(list, 2, 600);
  // The columns are now 80 + 80 + 600 = 760 wide in a view of 300, which gives the keys something
  // to scroll.
  host().PumpUntilIdle();
  // The step is measured on the bar itself, so the test does not depend on a fixed number; the bar
  // is then put back to its start.
  SendMessage(list, WM_HSCROLL, SB_LINERIGHT, 0);
  const int step = GetScrollPos(list, SB_HORZ);
  SendMessage(list, WM_HSCROLL, SB_LEFT, 0);
  ASSERT_GT(step, 1);
  // Right twice, then Left three times: the last Left is pressed at the edge already and must
  // leave the position at 0.
  for (const auto& [key, position] : {std::pair{VK_RIGHT, step}, std::pair{VK_RIGHT, 2 * step},
                                      std::pair{VK_LEFT, step}, std::pair{VK_LEFT, 0}, std::pair{VK_LEFT, 0}}) {
    input.Key(key);
    host().PumpUntilIdle();
    EXPECT_EQ(GetScrollPos(list, SB_HORZ), position) << "key " << key;
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 39);
  }
}

TEST_F(ListViewClass, DraggingTheHeaderDividerResizesTheColumnAndTheRows) {
  HWND list = MakeList(LVS_REPORT);
  AddItems(list, 5);
  host().PumpUntilIdle();
  HWND header = ListView_GetHeader(list);
  ASSERT_NE(header, nullptr);
  HeadlessInput input(host());
  // The first divider is at 80. The button stays down across the first checks, which therefore see
  // the width in the middle of the drag.
  input.Press(OnScreen(header, 80, 5));
  input.MoveMouse(OnScreen(header, 100, 5));
  host().PumpUntilIdle();
  // The column follows the divider while it is dragged, before the button is let go.
  EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0), 100);
  // Row width is the sum of the columns: 100 + 80 + 80, and 280 once the first one is 120.
  EXPECT_EQ(ItemRect(list, 4).right, 260);
  input.MoveMouse(OnScreen(header, 120, 5));
  input.Release(OnScreen(header, 120, 5));
  host().PumpUntilIdle();
  EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0), 120);
  EXPECT_EQ(ItemRect(list, 4).right, 280);
  // A click on a column is a column click for the list's parent.
  parent->notices.clear();
  // After the drag the columns end at 120, 200 and 280, so 230 is in the third one, index 2.
  input.Click(OnScreen(header, 230, 5));
  host().PumpUntilIdle();
  auto click = std::find_if(parent->notices.begin(), parent->notices.end(),
                            [](const Notice& n) { return n.code == LVN_COLUMNCLICK; });
  ASSERT_NE(click, parent->notices.end());
  EXPECT_EQ(click->sub, 2);
}

TEST_F(ListViewClass, DroppedFilesArriveAtTheList) {
  HWND list = MakeList(LVS_REPORT);
  DragAcceptFiles(list, TRUE);
  host().PumpUntilIdle();
  HeadlessInput input(host());
  // The second path has a space in it and must still arrive as one name.
  input.Drop(OnScreen(list, 50, 80), {"/media/one.avi", "/media/two words.mpg"});
  host().PumpUntilIdle();
  EXPECT_EQ(dropped, (std::vector<std::string>{"/media/one.avi", "/media/two words.mpg"}));
}

TEST_F(ListViewClass, LabelEditingAsksTheParentAndTakesTheTextOnReturn) {
  HWND list = MakeList(LVS_REPORT | LVS_EDITLABELS);
  AddItems(list, 3);
  std::string edited;
  bool accept = true;
  parent->onNotify = [&](NMHDR* nm) -> LRESULT {
    if (nm->code == LVN_ENDLABELEDIT) {
      auto* info = reinterpret_cast<NMLVDISPINFO*>(nm);
      // The text pointer is null when the edit is cancelled, and building a string from null would
      // be undefined.
      edited = info->item.pszText ? info->item.pszText : "<cancelled>";
      // A result other than 0 lets the list take the new text; this is the parent's say in the
      // matter.
      return accept ? 1 : 0;
    }
    return 0;
  };
  HWND edit = ListView_EditLabel(list, 1);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(list, LVM_GETEDITCONTROL, 0, 0)), edit);
  HeadlessInput input(host());
  // Typed without selecting anything first, and the result is "Renamed" alone, so the edit must
  // open with the old caption selected.
  input.Type("Renamed");
  input.Key(VK_RETURN);
  host().PumpUntilIdle();
  EXPECT_EQ(edited, "Renamed");
  EXPECT_FALSE(IsWindow(edit));
  char buffer[64] = {};
  LVITEM item;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  // Reads the text back from the list, as the notification alone does not show that it was stored.
  SendMessage(list, LVM_GETITEMTEXT, 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(buffer, "Renamed");
  // Escape cancels; the parent sees no text and the caption stays.
  ListView_EditLabel(list, 2);
  input.Type("Gone");
  input.Key(VK_ESCAPE);
  host().PumpUntilIdle();
  EXPECT_EQ(edited, "<cancelled>");
  // The buffer still holds "Renamed" from row 1, so the caption of row 2 can only come from this
  // query.
  SendMessage(list, LVM_GETITEMTEXT, 2, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(buffer, "Item 2");
}

}  // namespace
}  // namespace lvtest
