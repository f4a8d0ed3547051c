// Windows as objects: creation and destruction sequences, show/hide, SetWindowPos, the tree,
// geometry, text, longs, deferred positions, scroll information and regions.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "win32/Input.h"
#include "win32/LastError.h"

namespace wintest {
namespace {

using Sequence = std::vector<Seen>;

// An overlapped window asks its tracking sizes first; it is activated between the two position
// messages of its show, and hears its size and place when that first show is done.
TEST(WindowCore, CreatingAVisibleChildTellsItsParentAndShowsIt) {
  // A Recorder records from its construction, so the messages sent inside CreateWindowEx are
  // caught without calling Start. Each Take empties the record, which lets the child's sequence
  // begin from nothing.
  Recorder rec;
  HWND top = rec.Make("top", WS_OVERLAPPED | WS_VISIBLE, Rect(10, 20, 210, 170));
  const Sequence topSeen = rec.Take();
  EXPECT_EQ(topSeen, (Sequence{{"top", WM_GETMINMAXINFO},
                                {"top", WM_NCCREATE},
                                {"top", WM_NCCALCSIZE},
                                {"top", WM_CREATE},
                                {"top", WM_SHOWWINDOW},
                                {"top", WM_WINDOWPOSCHANGING},
                                {"top", WM_ACTIVATEAPP},
                                {"top", WM_NCACTIVATE},
                                {"top", WM_ACTIVATE},
                                {"top", WM_SETFOCUS},
                                {"top", WM_WINDOWPOSCHANGED},
                                {"top", WM_SIZE},
                                {"top", WM_MOVE}}));
  // The size is asserted before entries 11 and 12 are indexed. The rectangle from (10, 20) to
  // (210, 170) is 200 wide and 150 high: WM_SIZE carries the width in the low word and the height
  // in the high word, WM_MOVE carries x and y the same way.
  ASSERT_EQ(topSeen.size(), 13u);
  EXPECT_EQ(topSeen[11].lParam, MAKELPARAM(200, 150));
  EXPECT_EQ(topSeen[12].lParam, MAKELPARAM(10, 20));

  HWND child = rec.Make("child", WS_CHILD | WS_VISIBLE, Rect(5, 6, 55, 46), top, 0, reinterpret_cast<HMENU>(7));
  const Sequence childSeen = rec.Take();
  EXPECT_EQ(childSeen, (Sequence{{"child", WM_NCCREATE},
                                  {"child", WM_NCCALCSIZE},
                                  {"child", WM_CREATE},
                                  {"child", WM_SIZE},
                                  {"child", WM_MOVE},
                                  {"top", WM_PARENTNOTIFY},
                                  {"child", WM_SHOWWINDOW},
                                  {"child", WM_WINDOWPOSCHANGING},
                                  {"child", WM_WINDOWPOSCHANGED}}));
  // WM_PARENTNOTIFY packs the event in the low word of wParam and the child's id, here 7, in the
  // high word; lParam is the child's handle.
  EXPECT_EQ(childSeen[5].wParam, WPARAM(MAKELPARAM(WM_CREATE, 7)));
  EXPECT_EQ(childSeen[5].lParam, reinterpret_cast<LPARAM>(child));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_EQ(GetParent(child), top);
  EXPECT_EQ(GetWindowLong(child, GWL_ID), 7);
}

TEST(WindowCore, DestroyingHidesNotifiesAndGoesParentFirstThenChildren) {
  Recorder rec;
  HWND top = rec.Make("top", WS_OVERLAPPED | WS_VISIBLE, Rect(0, 0, 100, 100));
  HWND mid = rec.Make("mid", WS_CHILD | WS_VISIBLE, Rect(0, 0, 50, 50), top);
  rec.Make("leaf", WS_CHILD | WS_VISIBLE, Rect(0, 0, 10, 10), mid);
  Pump();
  // Pump dispatches what creation left in the queue, and Start then drops everything recorded so
  // far, so only the messages of the destruction are compared.
  rec.Start();
  ASSERT_TRUE(DestroyWindow(mid));
  // Only mid gets the position messages of hiding; leaf goes out of sight with it and hears
  // nothing until WM_DESTROY. That message runs from parent to child, while WM_NCDESTROY runs from
  // child to parent, so mid is the last to finish.
  EXPECT_EQ(rec.Take(), (Sequence{{"mid", WM_WINDOWPOSCHANGING},
                                  {"mid", WM_WINDOWPOSCHANGED},
                                  {"top", WM_PARENTNOTIFY},
                                  {"mid", WM_DESTROY},
                                  {"leaf", WM_DESTROY},
                                  {"leaf", WM_NCDESTROY},
                                  {"mid", WM_NCDESTROY}}));
  EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
  EXPECT_EQ(SendMessage(mid, WM_USER, 0, 0), 0);
}

TEST(WindowCore, OwnedWindowsGoBeforeTheirOwner) {
  Recorder rec;
  HWND owner = rec.Make("owner", WS_OVERLAPPED, Rect(0, 0, 100, 100));
  HWND popup = rec.Make("popup", WS_POPUP, Rect(0, 0, 10, 10), owner);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  EXPECT_EQ(GetParent(popup), owner);  // a popup's GetParent is its owner
  EXPECT_EQ(GetAncestor(popup, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), owner);
  rec.Start();
  DestroyWindow(owner);
  // Neither window was ever shown, so no hiding messages come before the destruction.
  EXPECT_EQ(rec.Take(), (Sequence{{"popup", WM_DESTROY}, {"popup", WM_NCDESTROY}, {"owner", WM_DESTROY}, {"owner", WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(popup));
}

TEST(WindowCore, ShowAndHideSendMessagesOnlyOnAChange) {
  Recorder rec;
  HWND window = rec.Make("w", WS_OVERLAPPED, Rect(0, 0, 50, 50));
  rec.Start();
  // ShowWindow returns whether the window was visible before the call, not whether it succeeded:
  // false the first time, true the second. The second call adds nothing to the sequence below.
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));
  EXPECT_TRUE(ShowWindow(window, SW_SHOW));
  const Sequence shown = rec.Take();
  // Showing a top-level window activates it; the first show brings the size and place.
  EXPECT_EQ(shown, (Sequence{{"w", WM_SHOWWINDOW},
                             {"w", WM_WINDOWPOSCHANGING},
                             {"w", WM_ACTIVATEAPP},
                             {"w", WM_NCACTIVATE},
                             {"w", WM_ACTIVATE},
                             {"w", WM_SETFOCUS},
                             {"w", WM_WINDOWPOSCHANGED},
                             {"w", WM_SIZE},
                             {"w", WM_MOVE}}));
  EXPECT_EQ(shown[0].wParam, WPARAM(TRUE));
  ASSERT_EQ(shown.size(), 9u);
  // The record keeps lParam as a plain number and does not copy the structure behind it. Only its
  // presence is checked here, because the WINDOWPOS need not outlive the message.
  EXPECT_TRUE(reinterpret_cast<WINDOWPOS*>(shown[6].lParam) != nullptr);
  EXPECT_TRUE(ShowWindow(window, SW_HIDE));
  const Sequence hidden = rec.Take();
  // Hiding it passes activation on (here to nothing).
  EXPECT_EQ(hidden, (Sequence{{"w", WM_SHOWWINDOW},
                              {"w", WM_WINDOWPOSCHANGING},
                              {"w", WM_WINDOWPOSCHANGED},
                              {"w", WM_NCACTIVATE},
                              {"w", WM_ACTIVATE},
                              {"w", WM_ACTIVATEAPP},
                              {"w", WM_KILLFOCUS}}));
  EXPECT_EQ(hidden[0].wParam, WPARAM(FALSE));
  EXPECT_FALSE(IsWindowVisible(window));
}

// One SetWindowPos call on a child that starts at (10, 10) and is 50 by 50, with the messages that
// child must get, in order. Where the flags include SWP_NOMOVE or SWP_NOSIZE, the zeros in x, y or
// cx, cy are ignored.
struct PosCase {
  const char* name;
  int x, y, cx, cy;
  UINT flags;
  std::vector<UINT> expected;
};
void PrintTo(const PosCase& row, std::ostream* out) { *out << row.name; }


class SetWindowPosFlags : public ::testing::TestWithParam<PosCase> {};

TEST_P(SetWindowPosFlags, SendWhatChanged) {
  const PosCase& row = GetParam();
  Recorder rec;
  HWND parent = rec.Make("parent", WS_OVERLAPPED | WS_VISIBLE, Rect(0, 0, 300, 300));
  HWND window = rec.Make("w", WS_CHILD | WS_VISIBLE, Rect(10, 10, 60, 60), parent);
  // Painting depends on what was uncovered and would blur the rows, so its messages are added to
  // those the recorder already ignores.
  rec.ignored.insert({WM_ERASEBKGND, WM_PAINT, WM_NCPAINT});
  Pump();
  rec.Start();
  ASSERT_TRUE(SetWindowPos(window, HWND_TOP, row.x, row.y, row.cx, row.cy, row.flags));
  std::vector<UINT> messages;
  for (const Seen& seen : rec.Take()) {
    // The parent belongs to the same recorder, so its messages land in the same record and have to
    // be filtered out.
    if (seen.who == "w") messages.push_back(seen.message);
  }
  EXPECT_EQ(messages, row.expected);
}

// WM_MOVE and WM_SIZE follow from a real change, not from the flags: "same_place" passes 10, 10,
// 50, 50, which the child already has, and gets neither. WM_NCCALCSIZE comes with a new size, or
// with SWP_FRAMECHANGED although the size stays.
INSTANTIATE_TEST_SUITE_P(
    Rows, SetWindowPosFlags,
    ::testing::Values(
        PosCase{"move", 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER,
                {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
        PosCase{"size", 0, 0, 80, 90, SWP_NOMOVE | SWP_NOZORDER,
                {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}},
        PosCase{"move_and_size", 1, 2, 3, 4, SWP_NOZORDER,
                {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
        PosCase{"same_place", 10, 10, 50, 50, SWP_NOZORDER, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
        PosCase{"nothing", 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER,
                {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
        PosCase{"no_send_changing", 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOSENDCHANGING,
                {WM_WINDOWPOSCHANGED, WM_MOVE}},
        PosCase{"frame_changed", 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED,
                {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED}},
        PosCase{"hide_151", 0, 0, 0, 0, 151, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowCore, ChangingHandlerDecidesThePlaceAndNcCalcSizeTheClientArea) {
  Recorder rec;
  // The handler edits the WINDOWPOS in place, and the window then takes the edited values.
  // Returning 0 rather than an empty optional ends the message here, so DefWindowProc does not see
  // it.
  rec.handlers[WM_WINDOWPOSCHANGING] = [](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    pos->cx = std::min(pos->cx, 100);  // a width limit
    return 0;
  };
  rec.handlers[WM_NCCALCSIZE] = [](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    // With wParam nonzero, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
    // proposed window; with zero it points to a bare RECT. Both forms have to be handled, and the
    // rectangle left behind becomes the client area.
    RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    rect->left += 3;  // a frame of 3 left, 2 top, 1 right and bottom
    rect->top += 2;
    rect->right -= 1;
    rect->bottom -= 1;
    return 0;
  };
  HWND window = rec.Make("w", WS_POPUP, Rect(100, 100, 150, 150));
  RECT client;
  GetClientRect(window, &client);
  // The frame takes 3 + 1 from the width and 2 + 1 from the height, so 50 by 50 leaves 46 by 47.
  EXPECT_EQ(client, Rect(0, 0, 46, 47));
  // The width of 400 is cut to 100 by the first handler and the height of 60 passes. The window
  // then ends at (200, 160), and its client area is 100 - 4 = 96 by 60 - 3 = 57.
  ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 400, 60, SWP_NOMOVE | SWP_NOZORDER));
  RECT rect;
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect, Rect(100, 100, 200, 160));
  GetClientRect(window, &client);
  EXPECT_EQ(client, Rect(0, 0, 96, 57));
  POINT point{0, 0};
  // The client origin lies inside the frame: 100 + 3 across and 100 + 2 down.
  ClientToScreen(window, &point);
  EXPECT_EQ(point.x, 103);
  EXPECT_EQ(point.y, 102);
}

TEST(WindowCore, CoordinatesMapThroughParentsAndClientOrigins) {
  Recorder rec;
  HWND top = rec.Make("top", WS_POPUP, Rect(100, 50, 400, 350));
  HWND a = rec.Make("a", WS_CHILD, Rect(10, 20, 110, 120), top);
  HWND b = rec.Make("b", WS_CHILD, Rect(5, 5, 25, 25), a);
  RECT rect;
  GetWindowRect(b, &rect);
  // Child positions add up along the chain: 100 + 10 + 5 = 115 and 50 + 20 + 5 = 75, with b 20 by
  // 20.
  EXPECT_EQ(rect, Rect(115, 75, 135, 95));
  POINT points[2] = {{0, 0}, {1, 2}};
  // The points are changed in place, and the return value packs the shift applied to each: 10 + 5
  // = 15 across and 20 + 5 = 25 down. So {1, 2} becomes {16, 27}.
  EXPECT_EQ(MapWindowPoints(b, top, points, 2), MAKELPARAM(15, 25));
  EXPECT_EQ(points[1].x, 16);
  EXPECT_EQ(points[1].y, 27);
  POINT screen{115, 75};
  ScreenToClient(b, &screen);
  EXPECT_EQ(screen.x, 0);
  EXPECT_EQ(screen.y, 0);
  EXPECT_TRUE(IsChild(top, b));
  EXPECT_FALSE(IsChild(b, top));
  EXPECT_EQ(GetAncestor(b, GA_ROOT), top);
}

TEST(WindowCore, ChildrenStackInCreationOrderAndMoveWithSetWindowPos) {
  Recorder rec;
  HWND top = rec.Make("top", WS_POPUP, Rect(0, 0, 100, 100));
  HWND first = rec.Make("1", WS_CHILD, Rect(0, 0, 10, 10), top);
  HWND second = rec.Make("2", WS_CHILD, Rect(0, 0, 10, 10), top);
  HWND third = rec.Make("3", WS_CHILD, Rect(0, 0, 10, 10), top);
  // Walks the siblings from front to back, starting at the frontmost child. New children join at
  // the back, so the first one made stays in front until something is moved.
  auto order = [&] {
    std::vector<HWND> out;
    for (HWND w = GetWindow(top, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) out.push_back(w);
    return out;
  };
  EXPECT_EQ(order(), (std::vector<HWND>{first, second, third}));
  SetWindowPos(third, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{third, first, second}));
  // The second argument names the window to stand directly behind, so third goes back behind
  // second.
  SetWindowPos(third, second, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{first, second, third}));
  SetWindowPos(first, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{second, third, first}));
  EXPECT_EQ(GetWindow(first, GW_HWNDFIRST), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDLAST), first);
  EXPECT_EQ(GetWindow(third, GW_HWNDPREV), second);
}

TEST(WindowCore, TopmostWindowsStayInFrontOfTheOthers) {
  Recorder rec;
  HWND normal = rec.Make("normal", WS_POPUP, Rect(0, 0, 10, 10));
  HWND topmost = rec.Make("topmost", WS_POPUP, Rect(0, 0, 10, 10), nullptr, WS_EX_TOPMOST);
  HWND later = rec.Make("later", WS_POPUP, Rect(0, 0, 10, 10));
  EXPECT_EQ(GetWindow(later, GW_HWNDPREV), topmost);  // a new window comes behind the topmost band
  EXPECT_EQ(GetWindow(later, GW_HWNDNEXT), normal);
  SetWindowPos(normal, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(GetWindowLong(normal, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Leaving the topmost band puts the window at the front of the ordinary ones. The normal window
  // has just joined that band, so it is now the direct neighbour in front.
  SetWindowPos(topmost, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(GetWindowLong(topmost, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetWindow(normal, GW_HWNDNEXT), topmost);
}

TEST(WindowCore, DeferredPositionsApplyTogetherAndMergePerWindow) {
  Recorder rec;
  HWND top = rec.Make("top", WS_POPUP, Rect(0, 0, 200, 200));
  HWND a = rec.Make("a", WS_CHILD, Rect(0, 0, 10, 10), top);
  HWND b = rec.Make("b", WS_CHILD, Rect(0, 0, 10, 10), top);
  HDWP positions = BeginDeferWindowPos(2);
  // Each call returns the handle to use from then on, so the result must be stored before the next
  // call.
  positions = DeferWindowPos(positions, a, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  positions = DeferWindowPos(positions, b, nullptr, 0, 0, 30, 40, SWP_NOMOVE | SWP_NOZORDER);
  // This second entry for a is merged with its first. SWP_NOMOVE leaves the earlier 50, 60 in
  // force and the size comes from here, so a ends at 50 + 70 = 120 and 60 + 80 = 140.
  positions = DeferWindowPos(positions, a, nullptr, 0, 0, 70, 80, SWP_NOMOVE | SWP_NOZORDER);
  RECT rect;
  GetWindowRect(a, &rect);
  EXPECT_EQ(rect, Rect(0, 0, 10, 10));  // nothing moves before the end
  ASSERT_TRUE(EndDeferWindowPos(positions));
  GetWindowRect(a, &rect);
  EXPECT_EQ(rect, Rect(50, 60, 120, 140));
  GetWindowRect(b, &rect);
  EXPECT_EQ(rect, Rect(0, 0, 30, 40));
  // The first end used up the handle, so ending it again fails.
  EXPECT_FALSE(EndDeferWindowPos(positions));
}

TEST(WindowCore, TextGoesThroughTheMessagesAndTheDefaultProcedureKeepsIt) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP, Rect(0, 0, 10, 10));
  rec.Start();
  ASSERT_TRUE(SetWindowText(window, "Tarnwick – converter"));
  EXPECT_EQ(rec.Take(), (Sequence{{"w", WM_SETTEXT}}));
  char buffer[64];
  // The length is taken from the string itself because it counts chars, and the dash may take more
  // than one of them.
  EXPECT_EQ(GetWindowText(window, buffer, sizeof buffer), int(std::string("Tarnwick – converter").size()));
  EXPECT_STREQ(buffer, "Tarnwick – converter");
  // The size given includes the terminating zero, so 5 leaves room for four characters.
  EXPECT_EQ(GetWindowText(window, buffer, 5), 4);
  EXPECT_STREQ(buffer, "Tarn");
}

TEST(WindowCore, StyleChangesAreAnnouncedAndExtraBytesAreBounded) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP, Rect(0, 0, 10, 10));
  rec.Start();
  // The old value is returned, 0 because the window was made without extended styles. The change
  // is announced before and after, with the index that was set in wParam.
  EXPECT_EQ(DWORD(SetWindowLong(window, GWL_EXSTYLE, WS_EX_LAYERED)), 0u);
  const Sequence seen = rec.Take();
  ASSERT_EQ(seen, (Sequence{{"w", WM_STYLECHANGING}, {"w", WM_STYLECHANGED}}));
  EXPECT_EQ(seen[0].wParam, WPARAM(GWL_EXSTYLE));
  EXPECT_EQ(DWORD(GetWindowLong(window, GWL_EXSTYLE)), DWORD(WS_EX_LAYERED));
  // The recorder's class reserves 16 extra bytes. With 8-byte pointers, a value at offset 8 fills
  // bytes 8 to 15 and just fits.
  EXPECT_EQ(SetWindowLongPtr(window, 8, 0x1234), 0);
  EXPECT_EQ(GetWindowLongPtr(window, 8), 0x1234);
  EXPECT_EQ(SetWindowLong(window, 14, 1), 0);  // the class gave 16 bytes: 14 + 4 is past them
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  EXPECT_EQ(SetWindowLongPtr(window, GWLP_USERDATA, 99), 0);
  EXPECT_EQ(GetWindowLongPtr(window, GWLP_USERDATA), 99);
  // The class style is shared by all windows of a class. Each Recorder registers a class under its
  // own serial name, so this change does not reach other tests.
  const DWORD classStyle = GetClassLong(window, GCL_STYLE);
  SetClassLong(window, GCL_STYLE, LONG(classStyle | CS_DROPSHADOW));
  EXPECT_EQ(GetClassLong(window, GCL_STYLE), classStyle | CS_DROPSHADOW);
}

// A range, page and position to set, and what must be kept after clamping. The highest position is
// max - (page - 1), or max itself when the page is 0.
struct ScrollCase {
  const char* name;
  int min, max;
  UINT page;
  int pos;
  int expectedPos;
  UINT expectedPage;
};
void PrintTo(const ScrollCase& row, std::ostream* out) { *out << row.name; }


class ScrollClamp : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollClamp, PositionStaysInsideTheRangeLessThePage) {
  const ScrollCase& row = GetParam();
  Recorder rec;
  // No scroll style, and a procedure that keeps no room for bars: the state is still kept.
  HWND window = rec.Make("w", WS_POPUP, Rect(0, 0, 10, 10));
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = row.min;
  info.nMax = row.max;
  info.nPage = row.page;
  info.nPos = row.pos;
  // The return value is the position after clamping, not the one asked for or the one before.
  EXPECT_EQ(SetScrollInfo(window, SB_VERT, &info, TRUE), row.expectedPos);
  SCROLLINFO out;
  out.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &out));
  EXPECT_EQ(out.nPos, row.expectedPos);
  EXPECT_EQ(out.nPage, row.expectedPage);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), row.expectedPos);
  // The two bars keep separate state: setting the vertical one leaves the horizontal one at 0.
  EXPECT_EQ(GetScrollPos(window, SB_HORZ), 0);
}

// In "past_the_page" 100 - (10 - 1) = 91 replaces 95. In "page_larger_than_range" the range 0 to 9
// holds ten steps, so the page of 50 is cut to 10 and 9 - 9 = 0 is the only position left.
// "large_positions" uses 70000, which does not fit in 16 bits.
INSTANTIATE_TEST_SUITE_P(Rows, ScrollClamp,
                         ::testing::Values(ScrollCase{"inside", 0, 100, 10, 50, 50, 10},
                                           ScrollCase{"past_the_page", 0, 100, 10, 95, 91, 10},
                                           ScrollCase{"below_min", 10, 20, 0, 3, 10, 0},
                                           ScrollCase{"no_page", 0, 100, 0, 100, 100, 0},
                                           ScrollCase{"page_larger_than_range", 0, 9, 50, 5, 0, 10},
                                           ScrollCase{"large_positions", 0, 200000, 1, 70000, 70000, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowCore, WindowOwnsItsRegionAndDeletesTheOneItReplaces) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP, Rect(0, 0, 40, 40));
  HRGN first = CreateRectRgn(0, 0, 20, 20);
  HRGN second = CreateEllipticRgn(0, 0, 40, 40);
  // Success hands the region over to the window, so the test must not delete first or second
  // itself.
  EXPECT_EQ(SetWindowRgn(window, first, TRUE), 1);
  // GetWindowRgn fills a region that already exists and does not make one. This one stays with the
  // test, which deletes it at the end.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(window, copy), SIMPLEREGION);
  EXPECT_EQ(SetWindowRgn(window, second, TRUE), 1);
  EXPECT_EQ(GetObjectType(first), 0u);  // the replaced region was deleted
  EXPECT_EQ(GetWindowRgn(window, copy), COMPLEXREGION);
  EXPECT_EQ(SetWindowRgn(window, nullptr, TRUE), 1);
  EXPECT_EQ(GetObjectType(second), 0u);
  // With its region taken away the window has none to copy, and the call reports ERROR.
  EXPECT_EQ(GetWindowRgn(window, copy), ERROR);
  DeleteObject(copy);
}

TEST(WindowCore, LayeredAttributesNeedTheLayeredStyle) {
  Recorder rec;
  HWND plain = rec.Make("plain", WS_POPUP, Rect(0, 0, 10, 10));
  HWND layered = rec.Make("layered", WS_POPUP, Rect(0, 0, 10, 10), nullptr, WS_EX_LAYERED);
  EXPECT_FALSE(SetLayeredWindowAttributes(plain, 0, 128, LWA_ALPHA));
  ASSERT_TRUE(SetLayeredWindowAttributes(layered, 0, 128, LWA_ALPHA));
  BYTE alpha = 0;
  DWORD flags = 0;
  // The colour key is not wanted, so null is passed in its place.
  ASSERT_TRUE(GetLayeredWindowAttributes(layered, nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 128);
  EXPECT_EQ(flags, LWA_ALPHA);
}

TEST(WindowCore, PropertiesEnabledStateAndParentChanges) {
  Recorder rec;
  HWND a = rec.Make("a", WS_POPUP, Rect(0, 0, 100, 100));
  HWND b = rec.Make("b", WS_POPUP, Rect(0, 0, 100, 100));
  HWND child = rec.Make("child", WS_CHILD, Rect(1, 2, 11, 12), a);
  int marker = 0;
  // A property holds the bare pointer, so the marker must live as long as anyone may read it.
  // RemoveProp hands that pointer back.
  EXPECT_TRUE(SetProp(child, "Marker", &marker));
  EXPECT_EQ(GetProp(child, "Marker"), &marker);
  EXPECT_EQ(RemoveProp(child, "Marker"), &marker);
  EXPECT_EQ(GetProp(child, "Marker"), nullptr);

  rec.Start();
  // EnableWindow returns whether the window was disabled before the call: false first, then true.
  // Only the first call changes anything, so WM_ENABLE is recorded once.
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_TRUE(EnableWindow(child, FALSE));
  EXPECT_EQ(rec.Take(), (Sequence{{"child", WM_ENABLE}}));
  EXPECT_FALSE(IsWindowEnabled(child));

  // The old parent is returned, and the child leaves its list of children at once.
  EXPECT_EQ(SetParent(child, b), a);
  EXPECT_EQ(GetParent(child), b);
  EXPECT_EQ(GetWindow(a, GW_CHILD), nullptr);
  EXPECT_EQ(SetParent(b, child), nullptr);  // a window under its own child: refused
}

TEST(WindowCore, SubclassOfAnOrdinaryWindowSeesMessagesFirstAndCanBeRemoved) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP, Rect(0, 0, 10, 10));
  // Keeps the procedure it replaces and passes on everything but WM_SETTEXT. A refused text
  // therefore never reaches the recorder, while WM_USER + 5 shows up in both lists.
  struct Subclass {
    WNDPROC previous;
    std::vector<UINT> saw;
    LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
      saw.push_back(message);
      if (message == WM_SETTEXT) return FALSE;  // refuses every text
      return CallWindowProc(previous, hwnd, message, wParam, lParam);
    }
  } subclass;
  // The lambda holds a reference to the local object, so it must not stay installed once that
  // object is gone.
  subclass.previous = SetWindowProc(window, [&subclass](HWND h, UINT m, WPARAM w, LPARAM l) { return subclass.Proc(h, m, w, l); });
  rec.Start();
  EXPECT_FALSE(SetWindowText(window, "refused"));
  EXPECT_EQ(SendMessage(window, WM_USER + 5, 0, 0), 0);
  EXPECT_EQ(subclass.saw, (std::vector<UINT>{WM_SETTEXT, WM_USER + 5}));
  EXPECT_EQ(rec.Take(), (Sequence{{"w", WM_USER + 5}}));  // passed on
  // Putting the old procedure back is needed for the end of the test as well: subclass is
  // destroyed before rec, whose destructor then destroys the window and sends it more messages.
  SetWindowProc(window, subclass.previous);
  EXPECT_TRUE(SetWindowText(window, "accepted"));
  EXPECT_EQ(subclass.saw.size(), 2u);
}

TEST(WindowCore, ClassInfoReadsBackWhatWasRegistered) {
  // A system colour index plus one, cast to a brush handle, stands for that colour's brush in a
  // window class, so no brush has to be created or deleted. It must read back unchanged.
  Recorder rec(reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), CS_DBLCLKS);
  WNDCLASS info;
  ASSERT_TRUE(GetClassInfo(nullptr, rec.className().c_str(), &info));
  EXPECT_EQ(info.style, CS_DBLCLKS);
  EXPECT_EQ(info.cbWndExtra, 16);
  EXPECT_EQ(info.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  EXPECT_TRUE(bool(info.lpfnWndProc));
  EXPECT_FALSE(GetClassInfo(nullptr, "NoSuchClass", &info));
}

TEST(WindowCore, DestroyingATimerTargetIsReportedInDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "reported in debug builds only";
#else
  std::vector<std::string> lines;
  auto previous = platform::SetLogSink([&](std::string_view, std::string_view line) { lines.emplace_back(line); });
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP, Rect(0, 0, 10, 10));
  // The timer is left running so that the window is destroyed while still its target.
  SetTimer(window, 1, 100, nullptr);
  DestroyWindow(window);
  // The sink is put back before the assertions, because a failing ASSERT leaves the test at once
  // and the lambda refers to the local lines.
  platform::SetLogSink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("timer target"), std::string::npos);
#endif
}

TEST(WindowCore, AChildNeedsAParent) {
  Recorder rec;
  // Make also stores the null handle in its list; the recorder's destructor passes over it because
  // it asks IsWindow first.
  EXPECT_EQ(rec.Make("orphan", WS_CHILD, Rect(0, 0, 1, 1)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

TEST(WindowCore, OwnedWindowsStayInFrontOfTheirOwner) {
  Recorder rec;
  HWND owner = rec.Make("owner", WS_OVERLAPPED, Rect(0, 0, 10, 10));
  HWND dialog = rec.Make("dialog", WS_POPUP, Rect(0, 0, 10, 10), owner);
  HWND other = rec.Make("other", WS_OVERLAPPED, Rect(0, 0, 10, 10));
  // New windows come in front, so the order is other, dialog, owner. Raising the owner below has
  // to bring the dialog along past other.
  EXPECT_EQ(GetWindow(other, GW_HWNDNEXT), dialog);
  SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetTopWindow(nullptr), dialog);  // raised with its owner, still in front of it
  EXPECT_EQ(GetWindow(dialog, GW_HWNDNEXT), owner);
  SetWindowPos(dialog, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(dialog, GW_HWNDNEXT), owner);  // never behind its owner
}

TEST(WindowCore, MessageOnlyWindowsAreNeitherShownNorEnumerated) {
  Recorder rec;
  // This window is not made through Make, so the recorder does not know to destroy it. The test
  // does that itself at the end, before the recorder unregisters the class.
  HWND message = CreateWindowEx(0, rec.className().c_str(), "m", WS_VISIBLE, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(message, nullptr);
  EXPECT_FALSE(IsWindowVisible(message));
  bool found = false;
  EnumWindows([&](HWND window) {
    // Returning TRUE carries the enumeration through to the last window; stopping early could hide
    // a wrong listing.
    found = found || window == message;
    return TRUE;
  });
  EXPECT_FALSE(found);
  EXPECT_EQ(GetParent(message), nullptr);
  EXPECT_TRUE(DestroyWindow(message));
}

}  // namespace
}  // namespace wintest
