// The header window class alone and as a list view's child: the takeover sequence a skinned
// list relies on, the item messages, divider tracking, reordering, the pressed look and
// painting into a caller's device context.
#include <memory>

#include "ListViewTestSupport.h"
#include "win32/Input.h"

namespace lvtest {
namespace {

using platform::host::HeadlessInput;

// Drives a header control through messages and simulated mouse input, then checks its items, the
// notifications its parent received and the pixels it painted. The first fixture puts bare headers
// into a recording parent window. The second wraps the list view class, so that a test sees the
// moment a list creates its header and can swap the header's procedure. Input and painting take
// effect while the host is pumped, so most checks follow PumpUntilIdle. Both fixtures destroy the
// parent window before the GUI environment beneath it is torn down.
class HeaderClass : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    parent = std::make_unique<Parent>();
  }
  void TearDown() override {
    // Done by hand because the member itself would be destroyed only after GuiTest::TearDown has
    // run, too late for a window.
    parent.reset();
    GuiTest::TearDown();
  }
  // Inserts one item for each width, in order, into a 400 x 24 header at the parent's origin.
  // Widths {100, 60, 80} put the dividers at 100, 160 and 240 and leave 240 to 400 empty; the
  // positions used in the tests rest on this. The pump at the end lets the first paint happen
  // before a test looks at pixels.
  HWND MakeHeader(DWORD style, std::vector<int> widths) {
    HWND header = CreateWindowEx(0, kHeaderClassName, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 400, 24, parent->window,
                                 nullptr, nullptr, nullptr);
    EXPECT_NE(header, nullptr);
    for (std::size_t i = 0; i < widths.size(); ++i) {
      // A named string, because pszText needs a writable buffer that lives through the insert
      // call.
      std::string text = "Item " + std::to_string(i);
      HDITEM item;
      item.mask = HDI_TEXT | HDI_WIDTH;
      item.pszText = text.data();
      item.cxy = widths[i];
      Header_InsertItem(header, int(i), &item);
    }
    host().PumpUntilIdle();
    return header;
  }
  // Element i of the result is the index of the item shown at place i. The array is sized from the
  // item count, which the order message has to be given exactly.
  std::vector<int> Order(HWND header) {
    std::vector<int> order(std::size_t(Header_GetItemCount(header)));
    EXPECT_TRUE(Header_GetOrderArray(header, int(order.size()), order.data()));
    return order;
  }
  std::unique_ptr<Parent> parent;
};

TEST_F(HeaderClass, ItemsHitTestingAndRectangles) {
  HWND header = MakeHeader(HDS_BUTTONS, {100, 60, 80});
  EXPECT_EQ(Header_GetItemCount(header), 3);
  RECT rect{};
  ASSERT_TRUE(Header_GetItemRect(header, 1, &rect));
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.right, 160);
  EXPECT_EQ(rect.bottom, 24);
  EXPECT_FALSE(Header_GetItemRect(header, 3, &rect)) << "no such item";
  struct Case {
    int x;
    UINT flags;
    int item;
  } cases[] = {
      {50, HHT_ONHEADER, 0},  {99, HHT_ONDIVIDER, 0}, {103, HHT_ONDIVIDER, 0}, {120, HHT_ONHEADER, 1},
      {161, HHT_ONDIVIDER, 1}, {238, HHT_ONDIVIDER, 2}, {300, HHT_NOWHERE, -1},
  };
  // A divider catches points on both sides of it: 99 and 103 both mean the divider of item 0,
  // although 103 already lies in item 1. At 120 the divider is far enough away to hit item 1
  // itself, and 300 is past the last edge at 240. The message's result and iItem have to agree in
  // every case.
  for (const Case& c : cases) {
    HDHITTESTINFO hit;
    hit.pt = POINT{c.x, 10};
    EXPECT_EQ(SendMessage(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.item) << "x " << c.x;
    EXPECT_EQ(hit.flags, c.flags) << "x " << c.x;
    EXPECT_EQ(hit.iItem, c.item) << "x " << c.x;
  }
}

TEST_F(HeaderClass, DraggingADividerResizesAndTellsTheParentInOrder) {
  HWND header = MakeHeader(HDS_BUTTONS | HDS_FULLDRAG, {100, 60});
  HeadlessInput input(host());
  // The divider of item 0 stands at 100. The total move of 40 widens the item from 100 to 140.
  input.Press(OnScreen(header, 100, 10));
  input.MoveMouse(OnScreen(header, 120, 10));
  input.MoveMouse(OnScreen(header, 140, 10));
  input.Release(OnScreen(header, 140, 10));
  host().PumpUntilIdle();
  RECT rect{};
  Header_GetItemRect(header, 0, &rect);
  EXPECT_EQ(rect.right, 140);
  Header_GetItemRect(header, 1, &rect);
  EXPECT_EQ(rect.left, 140) << "the next item moves along";
  const std::vector<UINT> codes = parent->Codes(header);
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.front(), HDN_BEGINTRACK);
  EXPECT_NE(std::find(codes.begin(), codes.end(), HDN_TRACK), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), HDN_ITEMCHANGED), codes.end());
  EXPECT_EQ(std::count(codes.begin(), codes.end(), HDN_ENDTRACK), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), HDN_ITEMCLICK), 0) << "a track is no click";

  // A parent that refuses the track keeps the width.
  parent->onNotify = [](NMHDR* nm) -> LRESULT { return nm->code == HDN_BEGINTRACK ? 1 : 0; };
  // The divider is at 140 since the first drag, so the second one has to start there to reach
  // HDN_BEGINTRACK at all. Without the refusal the width would become 190.
  input.Press(OnScreen(header, 140, 10));
  input.MoveMouse(OnScreen(header, 190, 10));
  input.Release(OnScreen(header, 190, 10));
  host().PumpUntilIdle();
  Header_GetItemRect(header, 0, &rect);
  EXPECT_EQ(rect.right, 140);
}

TEST_F(HeaderClass, DragReorderChangesTheOrderArrayAndKeepsRectanglesConsistent) {
  HWND header = MakeHeader(HDS_BUTTONS | HDS_DRAGDROP, {100, 60, 80});
  HeadlessInput input(host());
  // Item 0 dropped over item 2.
  input.Press(OnScreen(header, 40, 10));
  // A first move within item 0 gets the drag going before the pointer reaches item 2, which covers
  // 160 to 240.
  input.MoveMouse(OnScreen(header, 80, 10));
  input.MoveMouse(OnScreen(header, 200, 10));
  input.Release(OnScreen(header, 200, 10));
  host().PumpUntilIdle();
  // Only the places change, the indices stay with their items: item 1 now covers 0 to 60, item 2
  // covers 60 to 140 and item 0 covers 140 to 240.
  EXPECT_EQ(Order(header), (std::vector<int>{1, 2, 0}));
  const std::vector<UINT> codes = parent->Codes(header);
  EXPECT_NE(std::find(codes.begin(), codes.end(), HDN_BEGINDRAG), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), HDN_ENDDRAG), codes.end());
  EXPECT_EQ(std::count(codes.begin(), codes.end(), HDN_ITEMCLICK), 0);
  RECT r0{}, r1{}, r2{};
  Header_GetItemRect(header, 0, &r0);
  Header_GetItemRect(header, 1, &r1);
  Header_GetItemRect(header, 2, &r2);
  EXPECT_EQ(r1.left, 0);
  EXPECT_EQ(r2.left, r1.right);
  EXPECT_EQ(r0.left, r2.right);
  EXPECT_EQ(r0.right - r0.left, 100);
  EXPECT_EQ(Header_OrderToIndex(header, 2), 0);
  // Hit testing follows the new order.
  HDHITTESTINFO hit;
  hit.pt = POINT{20, 10};
  // At x = 20 item 0 was shown before the drag; now item 1 is there.
  SendMessage(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  EXPECT_EQ(hit.iItem, 1);
  // Index 0 twice and 2 missing. The refusal must also leave the earlier order as it was.
  const int bad[] = {0, 0, 1};
  EXPECT_FALSE(Header_SetOrderArray(header, 3, bad)) << "not a permutation";
  EXPECT_EQ(Order(header), (std::vector<int>{1, 2, 0}));
}

TEST_F(HeaderClass, ButtonsLookPressedOnlyWhileHeldAndAClickReportsTheItem) {
  HWND header = MakeHeader(HDS_BUTTONS, {100, 60});
  HeadlessInput input(host());
  // Pixel (1, 1) lies on the button's edge, the part that differs between raised and sunken.
  const std::uint32_t before = PixelOf(host(), header, 1, 1);
  input.Press(OnScreen(header, 40, 10));
  host().PumpUntilIdle();
  const std::uint32_t held = PixelOf(host(), header, 1, 1);
  input.Release(OnScreen(header, 40, 10));
  host().PumpUntilIdle();
  EXPECT_NE(held, before) << "the raised edge turns to a sunken one";
  EXPECT_EQ(PixelOf(host(), header, 1, 1), before);
  const std::vector<UINT> codes = parent->Codes(header);
  ASSERT_EQ(std::count(codes.begin(), codes.end(), HDN_ITEMCLICK), 1);
  // Without HDS_BUTTONS nothing is pressed, but the click is still reported.
  HWND flat = MakeHeader(0, {100});
  // MakeHeader places each header at the parent's origin, over the first one, so this one is moved
  // down to be seen and clicked on its own.
  SetWindowPos(flat, nullptr, 0, 60, 400, 24, SWP_NOZORDER);
  host().PumpUntilIdle();
  const std::uint32_t flatBefore = PixelOf(host(), flat, 1, 1);
  input.Press(OnScreen(flat, 40, 10));
  host().PumpUntilIdle();
  EXPECT_EQ(PixelOf(host(), flat, 1, 1), flatBefore);
  input.Release(OnScreen(flat, 40, 10));
}

TEST_F(HeaderClass, AParentMayDestroyTheHeaderWhileItHearsANotification) {
  HeadlessInput input(host());
  // Each gesture with the notification that ends the header on the way.
  struct Case {
    UINT code;
    int from, to;  // a press at `from`, moves to `to`, the release there
  } cases[] = {
      {HDN_BEGINTRACK, 100, 140}, {HDN_TRACK, 100, 140},  {HDN_ITEMCHANGING, 100, 140}, {HDN_ITEMCHANGED, 100, 140},
      {HDN_ENDTRACK, 100, 140},   {HDN_BEGINDRAG, 40, 200}, {HDN_ENDDRAG, 40, 200},     {HDN_ITEMCLICK, 40, 40},
  };
  for (const Case& c : cases) {
    // Both drag styles are on, so one header can go through all three gestures: from 100 on a
    // divider it is a track, from 40 to 200 a reorder, and from 40 to 40 a click.
    HWND header = MakeHeader(HDS_BUTTONS | HDS_FULLDRAG | HDS_DRAGDROP, {100, 60, 80});
    bool destroyed = false;
    parent->onNotify = [&](NMHDR* nm) -> LRESULT {
      // The flag keeps DestroyWindow to a single call, even if the same code arrives again during
      // the gesture.
      if (nm->hwndFrom == header && nm->code == c.code && !destroyed) {
        destroyed = true;
        DestroyWindow(header);
      }
      return 0;
    };
    // Points are taken from the parent, as the header may be gone after any step. The header sits
    // at the parent's origin, so the same numbers hit it.
    input.Press(OnScreen(parent->window, c.from, 10));
    input.MoveMouse(OnScreen(parent->window, (c.from + c.to) / 2, 10));
    input.MoveMouse(OnScreen(parent->window, c.to, 10));
    input.Release(OnScreen(parent->window, c.to, 10));
    host().PumpUntilIdle();
    EXPECT_TRUE(destroyed) << "code " << int(c.code);
    EXPECT_FALSE(IsWindow(header)) << "code " << int(c.code);
    // A gesture takes the mouse capture; a header that dies in the middle of one must not leave it
    // behind.
    EXPECT_EQ(GetCapture(), nullptr) << "code " << int(c.code);
    // The handler refers to `header`, `destroyed` and `c` of this round, so it must not outlive
    // the round.
    parent->onNotify = nullptr;
  }
}

TEST_F(HeaderClass, PaintsIntoACallersDeviceContextAndLeavesItUsable) {
  HWND header = MakeHeader(HDS_BUTTONS, {100, 60});
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // Made compatible with the screen and not with the memory DC, whose initial one-pixel bitmap is
  // monochrome and would give a monochrome result.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 24);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // Starts black, so that any other colour found later must come from the header's painting.
  PatBlt(memory, 0, 0, 400, 24, BLACKNESS);
  // A device context in wParam asks the control to paint there instead of into its own window.
  SendMessage(header, WM_PAINT, reinterpret_cast<WPARAM>(memory), 0);
  EXPECT_EQ(GetPixel(memory, 50, 2) & 0xFFFFFF, GetSysColor(COLOR_BTNFACE) & 0xFFFFFF) << "the face is in the caller's DC";
  EXPECT_NE(GetPixel(memory, 300, 2) & 0xFFFFFF, 0u) << "the room right of the items too";
  // Still the caller's: drawing into it afterwards works.
  PatBlt(memory, 0, 0, 4, 4, WHITENESS);
  EXPECT_EQ(GetPixel(memory, 1, 1) & 0xFFFFFF, 0xFFFFFFu);
  // A bitmap cannot be deleted while it is selected into a device context.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  EXPECT_TRUE(DeleteDC(memory));
}

// The list view's header child as a skinned list takes it over: a superclass of the list view
// sees WM_PARENTNOTIFY before the header paints, replaces its procedure, and puts it back.
class HeaderTakeover : public testsupport::GuiTest {
 protected:
  // Registers a copy of the list view class under its own name with a procedure in front of the
  // original. On WM_PARENTNOTIFY for a created child, lParam is the child's handle: the child is
  // recorded and its procedure replaced at once, before its first paint. Every message still goes
  // on to the list's own procedure.
  void SetUp() override {
    GuiTest::SetUp();
    parent = std::make_unique<Parent>();
    WNDCLASS base;
    ASSERT_TRUE(GetClassInfo(nullptr, kListViewClassName, &base));
    listProc = base.lpfnWndProc;
    WNDCLASS super = base;
    super.lpszClassName = "TakeoverList";
    super.lpfnWndProc = [this](HWND window, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (msg == WM_PARENTNOTIFY && LOWORD(wParam) == WM_CREATE) {
        HWND child = reinterpret_cast<HWND>(lParam);
        char name[81] = {};
        GetClassName(child, name, 80);
        log.push_back(std::string("parentnotify:") + name);
        headers.push_back(child);
        previous = SetWindowProc(child, [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
          if (m == WM_PAINT) log.push_back("header:paint");
          // Records the width the list asked for and adds 4 before the size is applied, so an ask
          // for 300 ends in a header 304 wide. The message is answered here and not passed on.
          if (m == WM_WINDOWPOSCHANGING) {
            auto* pos = reinterpret_cast<WINDOWPOS*>(l);
            if (!(pos->flags & SWP_NOSIZE)) {
              asked.push_back(pos->cx);
              pos->cx += 4;
            }
            return 0;
          }
          return CallWindowProc(previous, h, m, w, l);
        });
      }
      return CallWindowProc(listProc, window, msg, wParam, lParam);
    };
    ASSERT_NE(RegisterClass(&super), 0);
  }
  void TearDown() override {
    parent.reset();
    // Comes after the parent and its child lists are destroyed, since a class with live windows
    // cannot be unregistered.
    UnregisterClass("TakeoverList", nullptr);
    GuiTest::TearDown();
  }
  HWND MakeList(DWORD style) {
    // Takes the wrapped class, so that creating the list already runs through the fixture's
    // procedure.
    HWND list = CreateWindowEx(0, "TakeoverList", "", WS_CHILD | WS_VISIBLE | style, 10, 10, 300, 200, parent->window,
                               nullptr, nullptr, nullptr);
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 120;
    column.pszText = const_cast<char*>("Name");
    ListView_InsertColumn(list, 0, &column);
    return list;
  }
  // The window rectangle includes the frame, so it can be compared with the cx of WINDOWPOS.
  static int Width(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.right - rect.left;
  }
  std::unique_ptr<Parent> parent;
  WNDPROC listProc;
  WNDPROC previous;
  std::vector<std::string> log;
  std::vector<HWND> headers;
  std::vector<int> asked;
};

TEST_F(HeaderTakeover, AnnouncedBeforeItPaintsAndWidenedAtEveryResize) {
  HWND list = MakeList(LVS_REPORT);
  host().PumpUntilIdle();
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(ListView_GetHeader(list), headers[0]);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "parentnotify:SysHeader32");
  EXPECT_EQ(log[1], "header:paint");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(Width(headers[0]), asked.back() + 4);
  // No pump is needed here: SetWindowPos lays the header out before it returns. The width 380
  // widens the list and 120 narrows it, giving headers of 384 and 124.
  for (int width : {250, 380, 120}) {
    SetWindowPos(list, nullptr, 0, 0, width, 150, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(asked.back(), width) << "the list asks for its client width";
    EXPECT_EQ(Width(headers[0]), width + 4);
  }
  // Put back, the header takes the width the list asks for.
  SetWindowProc(headers[0], previous);
  SetWindowPos(list, nullptr, 0, 0, 260, 150, SWP_NOZORDER | SWP_NOMOVE);
  // Exactly 260 and not 264, so the list itself has no part in the extra 4.
  EXPECT_EQ(Width(headers[0]), 260);
}

TEST_F(HeaderTakeover, NoHeaderWithoutColumnHeadersOrOutsideReportView) {
  HWND list = MakeList(LVS_REPORT | LVS_NOCOLUMNHEADER);
  HWND icons = MakeList(LVS_ICON);
  host().PumpUntilIdle();
  EXPECT_TRUE(headers.empty());
  EXPECT_EQ(ListView_GetHeader(list), nullptr);
  EXPECT_EQ(ListView_GetHeader(icons), nullptr);
  // Switching to the report view makes one, announced the same way.
  SetWindowLong(icons, GWL_STYLE, LONG((DWORD(GetWindowLong(icons, GWL_STYLE)) & ~LVS_TYPEMASK) | LVS_REPORT));
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(ListView_GetHeader(icons), headers[0]);
  // The column was inserted while the list had no header, so the new header must be filled from
  // the list's own columns.
  EXPECT_EQ(Header_GetItemCount(headers[0]), 1) << "it carries the columns";
}

TEST_F(HeaderTakeover, ASecondListWindowAnnouncesANewHeader) {
  HWND list = MakeList(LVS_REPORT);
  DestroyWindow(list);
  HWND again = MakeList(LVS_REPORT);
  ASSERT_EQ(headers.size(), 2u);
  // Nothing is kept from the first list: its header went with it, and the second announces a
  // window with another handle.
  EXPECT_NE(headers[0], headers[1]);
  EXPECT_FALSE(IsWindow(headers[0]));
  EXPECT_EQ(ListView_GetHeader(again), headers[1]);
}

}  // namespace
}  // namespace lvtest
