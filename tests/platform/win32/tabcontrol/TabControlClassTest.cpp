// The tab control window class and its up/down scroller: the display rectangle both ways for
// every side, item rectangles with and without a fixed size, answers a subclass adjusts, the
// single-row scroller (made, stepped, repeated, destroyed) and selection by the user.
#include <memory>
#include <string>
#include <vector>

#include "ListViewTestSupport.h"
#include "win32/Input.h"
#include "win32/TabControl.h"
#include "win32/WindowFrame.h"

namespace lvtest {
namespace {

using platform::host::HeadlessInput;

// Each tab control is a child of one parent window that lives as long as the test, so destroying
// the parent also disposes of the controls a test leaves behind.
class TabControlClass : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    parent = std::make_unique<Parent>();
  }
  void TearDown() override {
    // The parent must go while the GUI set up by the base fixture still exists.
    parent.reset();
    GuiTest::TearDown();
  }
  // Leaving both item sizes at zero keeps the control's natural widths and height. The size is set
  // before the tabs are inserted, so they are laid out with it from the start.
  HWND MakeTabs(DWORD style, int count, int width, int height, int itemWidth = 0, int itemHeight = 0) {
    HWND tabs = CreateWindowEx(0, kTabControlClassName, "", WS_CHILD | WS_VISIBLE | style, 0, 0, width, height,
                               parent->window, nullptr, nullptr, nullptr);
    EXPECT_NE(tabs, nullptr);
    if (itemWidth || itemHeight) TabCtrl_SetItemSize(tabs, itemWidth, itemHeight);
    for (int i = 0; i < count; ++i) {
      // Even tabs get the longer word, so neighbours differ in natural width.
      std::string text = i % 2 ? "Page " + std::to_string(i) : "Settings " + std::to_string(i);
      TCITEM item;
      item.mask = TCIF_TEXT;
      item.pszText = text.data();
      EXPECT_EQ(TabCtrl_InsertItem(tabs, i, &item), i);
    }
    host().PumpUntilIdle();
    return tabs;
  }
  // Asks by message, so a subclass that changes the answer is seen here too. The rectangle is in
  // the control's client coordinates.
  static RECT ItemRect(HWND tabs, int index) {
    RECT rect{};
    EXPECT_TRUE(TabCtrl_GetItemRect(tabs, index, &rect));
    return rect;
  }
  // The scroller is a direct child of the tab control, found by class name; a list is returned so
  // that tests can also prove there is none or just one.
  static std::vector<HWND> Scrollers(HWND tabs) {
    std::vector<HWND> found;
    for (HWND child = GetWindow(tabs, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      char name[64] = {};
      GetClassName(child, name, sizeof name);
      if (std::string(name) == kUpDownClassName) found.push_back(child);
    }
    return found;
  }
  static int TabsOffToTheLeft(HWND tabs) {
    int off = 0;
    // A tab counts only when it is completely out of view. With 80 pixel tabs scrolled by two, tab
    // 1 ends at 0 and counts, while tab 2 starts at 0 and does not.
    for (int i = 0; i < TabCtrl_GetItemCount(tabs); ++i) off += ItemRect(tabs, i).right <= 0 ? 1 : 0;
    return off;
  }
  std::unique_ptr<Parent> parent;
};

TEST_F(TabControlClass, AdjustRectBothWaysForEverySideAndRowCount) {
  // 60 x 20 tabs in a 300 x 200 control: three tabs make one row on every side, six make two.
  struct Case {
    const char* name;
    DWORD style;
    int count;
    RECT display;
  } cases[] = {
      {"top, one row", 0, 3, {4, 26, 296, 196}},
      {"top, two rows", TCS_MULTILINE, 6, {4, 46, 296, 196}},
      {"bottom, one row", TCS_BOTTOM, 3, {4, 4, 296, 174}},
      {"bottom, two rows", TCS_BOTTOM | TCS_MULTILINE, 6, {4, 4, 296, 154}},
      {"left, one row", TCS_VERTICAL | TCS_MULTILINE, 3, {26, 4, 296, 196}},
      {"left, two rows", TCS_VERTICAL | TCS_MULTILINE, 6, {46, 4, 296, 196}},
      {"right, one row", TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE, 3, {4, 4, 274, 196}},
      {"right, two rows", TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE, 6, {4, 4, 254, 196}},
  };
  // The 60 runs along the side and the 20 across it. Three tabs need 180 and fit both 300 and 200;
  // six need 360 and fit neither. One row at the top leaves 2 + 20 + 4 = 26, a second adds 20 for
  // 46. At the bottom the same 26 comes off 200, giving 174, and on the right off 300, giving 274.
  // Sides without tabs keep a border of 4.
  for (const Case& c : cases) {
    HWND tabs = MakeTabs(c.style, c.count, 300, 200, 60, 20);
    RECT rect{0, 0, 300, 200};
    TabCtrl_AdjustRect(tabs, FALSE, &rect);
    EXPECT_EQ(rect, c.display) << c.name;
    // Starts from the display rectangle just computed, so the two directions must be exact
    // inverses.
    TabCtrl_AdjustRect(tabs, TRUE, &rect);
    EXPECT_EQ(rect, (RECT{0, 0, 300, 200})) << c.name << ": back to the window";
    DestroyWindow(tabs);
  }
}

TEST_F(TabControlClass, ItemRectanglesWithAndWithoutAFixedSize) {
  HWND fixed = MakeTabs(TCS_MULTILINE, 6, 300, 200, 60, 20);
  // Four tabs end at 2 + 4 x 60 = 242; a fifth would end at 302, past the width of 300, so tabs 4
  // and 5 start a second row.
  const RECT expected[] = {{2, 2, 62, 22},   {62, 2, 122, 22},  {122, 2, 182, 22},
                           {182, 2, 242, 22}, {2, 22, 62, 42}, {62, 22, 122, 42}};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ItemRect(fixed, i), expected[i]) << "tab " << i;
  EXPECT_EQ(SendMessage(fixed, TCM_GETROWCOUNT, 0, 0), 2);
  // Selecting a tab of the first row brings that row next to the frame.
  TabCtrl_SetCurSel(fixed, 1);
  // With tabs on top, the row next to the frame is the lower one. The two rows trade places: tab 1
  // moves down to 22 and tab 4 up to 2.
  EXPECT_EQ(ItemRect(fixed, 1), (RECT{62, 22, 122, 42}));
  EXPECT_EQ(ItemRect(fixed, 4), (RECT{2, 2, 62, 22}));
  TabCtrl_SetCurSel(fixed, 5);
  // Selecting a tab of the other row trades them back, so the order depends on the current
  // selection alone.
  EXPECT_EQ(ItemRect(fixed, 1), expected[1]);
  RECT none{};
  EXPECT_FALSE(TabCtrl_GetItemRect(fixed, 6, &none)) << "no such tab";

  HWND natural = MakeTabs(0, 3, 400, 200);
  const RECT first = ItemRect(natural, 0), second = ItemRect(natural, 1), third = ItemRect(natural, 2);
  EXPECT_EQ(first.left, 2);
  EXPECT_EQ(second.left, first.right) << "tabs follow each other";
  EXPECT_EQ(third.left, second.right);
  EXPECT_GT(first.right - first.left, second.right - second.left) << "\"Settings 0\" is wider than \"Page 1\"";
  EXPECT_GT(first.bottom - first.top, 0);
  EXPECT_EQ(first.bottom - first.top, second.bottom - second.top);
  // A fixed height changes the rows and the display area with it.
  TabCtrl_SetItemSize(natural, 0, 30);
  // The row starts at 2, so a height of 30 ends it at 32, and the border of 4 puts the display
  // area at 36.
  EXPECT_EQ(ItemRect(natural, 1).bottom, 32);
  EXPECT_EQ(ItemRect(natural, 1).left, second.left) << "width 0 keeps the natural widths";
  RECT display{0, 0, 400, 200};
  TabCtrl_AdjustRect(natural, FALSE, &display);
  EXPECT_EQ(display.top, 36);
}

TEST_F(TabControlClass, ASubclassesItemRectanglesAreWhatHitTestingAndClicksUse) {
  HWND tabs = MakeTabs(0, 3, 400, 200, 60, 20);
  // The procedure outlives the test body: the window goes with the parent in TearDown.
  auto previous = std::make_shared<WNDPROC>();
  *previous = SetWindowProc(tabs, [previous](HWND window, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    // The old procedure is known only once SetWindowProc has returned, after this lambda was
    // built. It is therefore read through a shared cell, which the captured copy also keeps alive.
    const LRESULT result = CallWindowProc(*previous, window, msg, wParam, lParam);
    // Moves the rectangle only after the original procedure has filled it in, and leaves a failed
    // request alone.
    if (msg == TCM_GETITEMRECT && result) OffsetRect(reinterpret_cast<RECT*>(lParam), 100, 10);
    return result;
  });
  EXPECT_EQ(ItemRect(tabs, 0), (RECT{102, 12, 162, 32}));
  struct Case {
    int x, y, tab;
  } cases[] = {{10, 10, -1}, {110, 20, 0}, {170, 20, 1}, {110, 5, -1}};
  // Shifted, tab 0 covers 102 to 162 and tab 1 covers 162 to 222, both from 12 to 32 down. Point
  // (10, 10) lies where tab 0 would be unshifted and (110, 5) just above the row, so both miss.
  for (const Case& c : cases) {
    TCHITTESTINFO hit;
    hit.pt = POINT{c.x, c.y};
    EXPECT_EQ(SendMessage(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.tab) << c.x << "," << c.y;
  }
  HeadlessInput input(host());
  input.Click(OnScreen(tabs, 30, 10));
  host().PumpUntilIdle();
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), -1) << "the platform's own place is no tab any more";
  // Tab 2 now covers 222 to 282, so this point is inside it.
  input.Click(OnScreen(tabs, 230, 20));
  host().PumpUntilIdle();
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 2);
}

TEST_F(TabControlClass, OverflowingRowGetsAScrollerThatStepsRepeatsAndGoesWhenAllFit) {
  // Eight tabs of 80 need 640 pixels in a control 300 wide.
  HWND tabs = MakeTabs(0, 8, 300, 120, 80, 20);
  auto scrollers = Scrollers(tabs);
  ASSERT_EQ(scrollers.size(), 1u);
  HWND scroller = scrollers[0];
  RECT control{}, at{};
  GetWindowRect(tabs, &control);
  GetWindowRect(scroller, &at);
  EXPECT_EQ(at.right, control.right) << "at the row's right end";
  EXPECT_EQ(at.top - control.top, 2);
  EXPECT_EQ(at.bottom - at.top, 20);

  HeadlessInput input(host());
  const int w = at.right - at.left;
  // Aims at the middle of each half: the left one steps back, the right one forward.
  const POINT right = OnScreen(scroller, w * 3 / 4, 10), left = OnScreen(scroller, w / 4, 10);
  input.Click(right);
  input.Click(right);
  host().PumpUntilIdle();
  EXPECT_EQ(TabsOffToTheLeft(tabs), 2);
  EXPECT_EQ(ItemRect(tabs, 2).left, 0) << "the first visible tab starts the row";
  // The scroller's position is the number of tabs pushed out on the left, which is why it can be
  // compared with TabsOffToTheLeft.
  EXPECT_EQ(SendMessage(scroller, UDM_GETPOS32, 0, 0), 2);
  input.Click(left);
  host().PumpUntilIdle();
  EXPECT_EQ(TabsOffToTheLeft(tabs), 1);

  // Held down, the arrow repeats on the clock and stops at the end of the range.
  input.Press(right);
  // The press itself steps once, from 1 to 2, before any time has passed.
  host().PumpUntilIdle();
  EXPECT_EQ(TabsOffToTheLeft(tabs), 2);
  // The first repeat is due within 400 on the test clock and the next one 100 later, so each
  // advance adds one step.
  host().AdvanceTime(400);
  EXPECT_EQ(TabsOffToTheLeft(tabs), 3);
  host().AdvanceTime(100);
  EXPECT_EQ(TabsOffToTheLeft(tabs), 4);
  // Long enough to run into the end of the range, so further repeats must have no effect.
  host().AdvanceTime(1000);
  input.Release(right);
  host().PumpUntilIdle();
  // Start at -1 so that the values read are known to come from the scroller, which writes them
  // through the two pointers.
  int low = -1, high = -1;
  SendMessage(scroller, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 0);
  // Compared with the scroller's own limit and not a fixed number, because that limit depends on
  // how much width the scroller takes from the row.
  EXPECT_EQ(TabsOffToTheLeft(tabs), high) << "no further than the last tab needs";
  EXPECT_LE(ItemRect(tabs, 7).right, at.left - control.left) << "the last tab shows beside the scroller";

  // Wide enough for every tab: the scroller goes and the row starts again at its first tab.
  SetWindowPos(tabs, nullptr, 0, 0, 700, 120, SWP_NOZORDER | SWP_NOMOVE);
  host().PumpUntilIdle();
  EXPECT_TRUE(Scrollers(tabs).empty());
  // The window is destroyed and not merely hidden, so a handle to it must not be kept across a
  // resize.
  EXPECT_FALSE(IsWindow(scroller));
  EXPECT_EQ(TabsOffToTheLeft(tabs), 0);
}

TEST_F(TabControlClass, WithoutItsScrollerTheRowScrollsByMessage) {
  HWND tabs = MakeTabs(0, 8, 300, 120, 80, 20);
  ASSERT_EQ(Scrollers(tabs).size(), 1u);
  DestroyWindow(Scrollers(tabs)[0]);
  // The low word holds the request and the high word the position, the form a scroller's own
  // message takes; the control accepts it with no sender in lParam.
  SendMessage(tabs, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
  host().PumpUntilIdle();
  EXPECT_EQ(TabsOffToTheLeft(tabs), 3);
  EXPECT_EQ(ItemRect(tabs, 3).left, 0);
  HeadlessInput input(host());
  // Scrolled by three, tab 3 covers 0 to 80, where tab 0 was before.
  input.Click(OnScreen(tabs, 10, 10));
  host().PumpUntilIdle();
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 3) << "clicks find the scrolled tabs";
  SendMessage(tabs, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
  // Checked without pumping: the scroll takes effect while the message is handled.
  EXPECT_EQ(TabsOffToTheLeft(tabs), 0);
}

TEST_F(TabControlClass, UserSelectionAsksTheParentAndKeysMoveBetweenTabs) {
  HWND tabs = MakeTabs(0, 4, 400, 200, 60, 20);
  // Returns the previous selection, and -1 shows that a new control has none.
  EXPECT_EQ(TabCtrl_SetCurSel(tabs, 0), -1);
  EXPECT_TRUE(parent->notices.empty()) << "selection in code tells no one";
  bool veto = true;
  // Captures locals by reference although the parent outlives the test body, so it has to be
  // removed before the body ends.
  parent->onNotify = [&](NMHDR* header) -> LRESULT {
    if (header->code == TCN_SELCHANGING) {
      EXPECT_EQ(TabCtrl_GetCurSel(tabs), 0) << "asked before the change";
      // Any nonzero answer to TCN_SELCHANGING keeps the old selection, and TCN_SELCHANGE is then
      // not sent.
      return veto ? 1 : 0;
    }
    if (header->code == TCN_SELCHANGE) {
      EXPECT_EQ(TabCtrl_GetCurSel(tabs), 1) << "told after it";
    }
    return 0;
  };
  HeadlessInput input(host());
  // Tab 1 covers 62 to 122, so 70 is just inside it.
  input.Click(OnScreen(tabs, 70, 10));
  host().PumpUntilIdle();
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 0) << "refused";
  EXPECT_EQ(parent->Codes(tabs), (std::vector<UINT>{TCN_SELCHANGING}));
  veto = false;
  // Otherwise the refused attempt would still be in the list compared below.
  parent->notices.clear();
  input.Click(OnScreen(tabs, 70, 10));
  host().PumpUntilIdle();
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 1);
  EXPECT_EQ(parent->Codes(tabs), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
  EXPECT_EQ(GetFocus(), tabs) << "a click on a tab takes the focus";
  // The low bit is DLGC_WANTARROWS; without it a dialog would use the arrow keys to move between
  // controls.
  EXPECT_EQ(SendMessage(tabs, WM_GETDLGCODE, 0, 0) & 1, 1) << "the arrows are the control's";
  // The handler expects tab 1 after every change, which the keys below would break.
  parent->onNotify = nullptr;
  struct Case {
    UINT key;
    int tab;
  } cases[] = {{VK_RIGHT, 2}, {VK_RIGHT, 3}, {VK_RIGHT, 3}, {VK_LEFT, 2}, {VK_HOME, 0}, {VK_END, 3}};
  // The steps build on each other, starting from tab 1. The third VK_RIGHT finds the last tab
  // already selected and stays there, so the selection does not wrap.
  for (const Case& c : cases) {
    SendMessage(tabs, WM_KEYDOWN, c.key, 0);
    EXPECT_EQ(TabCtrl_GetCurSel(tabs), c.tab) << "key " << c.key;
  }
}

TEST_F(TabControlClass, PaintsTheFrameAndTheSelectedTabOverIt) {
  HWND tabs = MakeTabs(0, 3, 300, 200, 60, 20);
  TabCtrl_SetCurSel(tabs, 1);
  host().PumpUntilIdle();
  const std::uint32_t face = GetSysColor(COLOR_BTNFACE);
  // GetSysColor has red in the low byte and the screen pixel has it in the high one, so the two
  // are swapped: 0xC8D0D4 becomes 0xD4D0C8.
  const std::uint32_t faceRgb = ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF);
  const std::uint32_t highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  const std::uint32_t highlightRgb = ((highlight & 0xFF) << 16) | (highlight & 0xFF00) | ((highlight >> 16) & 0xFF);
  // Tabs end at 22, so row 23 crosses the frame's edge. Column 10 is below tab 0, column 90 below
  // the selected tab 1, which covers 62 to 122.
  EXPECT_EQ(PixelOf(host(), tabs, 10, 23), highlightRgb) << "the frame's top edge under a tab that is not selected";
  EXPECT_EQ(PixelOf(host(), tabs, 90, 23), faceRgb) << "the selected tab covers the frame's edge";
  EXPECT_EQ(PixelOf(host(), tabs, 150, 100), faceRgb) << "the display area";
}

}  // namespace
}  // namespace lvtest
