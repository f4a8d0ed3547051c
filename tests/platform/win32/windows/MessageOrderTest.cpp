// The documented message orders a form's handlers rely on: creation and first show of a
// top-level window, sizes kept to the tracking sizes, and the position messages of SetWindowRgn.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "WindowTestSupport.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Region.h"

namespace wintest {
namespace {

using Sequence = std::vector<Seen>;

// A sizing-frame window that answers 250 x 150 .. 600 x 400 as its tracking sizes.
constexpr DWORD kSizing = WS_POPUP | WS_THICKFRAME;
void AnswerLimits(Recorder& rec) {
  rec.handlers[WM_GETMINMAXINFO] = [](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    info->ptMinTrackSize = POINT{250, 150};
    info->ptMaxTrackSize = POINT{600, 400};
    return 0;
  };
}

struct OrderCase {
  const char* name;
  // Makes what the row needs before recording starts; returns the window the action works on.
  std::function<HWND(Recorder&)> setup;
  std::function<void(HWND)> action;
  std::vector<UINT> expected;  // the messages of the window "w", in order
};
void PrintTo(const OrderCase& row, std::ostream* out) { *out << row.name; }

class DocumentedOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DocumentedOrder, MessagesComeInTheDocumentedOrder) {
  const OrderCase& row = GetParam();
  Recorder rec;
  rec.ignored.insert({WM_PAINT, WM_NCPAINT, WM_ERASEBKGND, WM_SYNCPAINT});
  HWND window = row.setup(rec);
  Pump();
  rec.Start();
  row.action(window);
  std::vector<UINT> messages;
  for (const Seen& seen : rec.Take()) {
    if (seen.who == "w") messages.push_back(seen.message);
  }
  EXPECT_EQ(messages, row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DocumentedOrder,
    ::testing::Values(
        OrderCase{"first_show",
                  [](Recorder& rec) { return rec.Make("w", WS_OVERLAPPEDWINDOW, Rect(10, 10, 310, 210)); },
                  [](HWND w) { ShowWindow(w, SW_SHOWNORMAL); },
                  {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS,
                   WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}},
        OrderCase{"second_show_no_size",
                  [](Recorder& rec) {
                    HWND w = rec.Make("w", WS_OVERLAPPEDWINDOW, Rect(10, 10, 310, 210));
                    ShowWindow(w, SW_SHOW);
                    ShowWindow(w, SW_HIDE);
                    return w;
                  },
                  [](HWND w) { ShowWindow(w, SW_SHOWNA); },
                  {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
        OrderCase{"set_window_pos_clamped",
                  [](Recorder& rec) {
                    AnswerLimits(rec);
                    return rec.Make("w", kSizing | WS_VISIBLE, Rect(0, 0, 300, 200));
                  },
                  [](HWND w) { SetWindowPos(w, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); },
                  {WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}},
        OrderCase{"set_window_rgn",
                  [](Recorder& rec) { return rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100)); },
                  [](HWND w) { SetWindowRgn(w, CreateRectRgn(0, 0, 50, 50), TRUE); },
                  {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentedOrder, CreatingAHiddenOverlappedWindowSendsNoSizeOrMove) {
  Recorder rec;
  rec.Make("w", WS_OVERLAPPEDWINDOW, Rect(10, 10, 310, 210));
  EXPECT_EQ(rec.Take(), (Sequence{{"w", WM_GETMINMAXINFO}, {"w", WM_NCCREATE}, {"w", WM_NCCALCSIZE}, {"w", WM_CREATE}}));
  // A popup without a sizing frame is not asked for its tracking sizes.
  rec.Make("p", WS_POPUP, Rect(0, 0, 10, 10));
  EXPECT_EQ(rec.Take(), (Sequence{{"p", WM_NCCREATE}, {"p", WM_NCCALCSIZE}, {"p", WM_CREATE}}));
}

// Every size set by code keeps to the answered tracking sizes: SetWindowPos, MoveWindow and a
// restore to a remembered size alike, and creation for overlapped and sizing-frame windows.
struct ClampCase {
  const char* name;
  DWORD style;
  SIZE asked;
  SIZE expected;
  bool keptAtCreation;
};
void PrintTo(const ClampCase& row, std::ostream* out) { *out << row.name; }

class TrackSizeClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(TrackSizeClamp, SizesSetByCodeKeepToTheAnswer) {
  const ClampCase& row = GetParam();
  Recorder rec;
  AnswerLimits(rec);
  auto sizeOf = [](HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  };
  HWND made = rec.Make("made", row.style, Rect(0, 0, row.asked.cx, row.asked.cy));
  const SIZE created = row.keptAtCreation ? row.expected : row.asked;
  EXPECT_EQ(sizeOf(made).cx, created.cx) << "at creation";
  EXPECT_EQ(sizeOf(made).cy, created.cy) << "at creation";
  HWND w = rec.Make("w", row.style, Rect(0, 0, 300, 200));
  SetWindowPos(w, nullptr, 5, 5, row.asked.cx, row.asked.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(sizeOf(w).cx, row.expected.cx) << "SetWindowPos";
  EXPECT_EQ(sizeOf(w).cy, row.expected.cy) << "SetWindowPos";
  MoveWindow(w, 0, 0, 300, 200, FALSE);
  MoveWindow(w, 0, 0, row.asked.cx, row.asked.cy, TRUE);
  EXPECT_EQ(sizeOf(w).cx, row.expected.cx) << "MoveWindow";
  EXPECT_EQ(sizeOf(w).cy, row.expected.cy) << "MoveWindow";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TrackSizeClamp,
    ::testing::Values(ClampCase{"sizing_too_small", kSizing, {100, 100}, {250, 150}, true},
                      ClampCase{"sizing_too_large", kSizing, {900, 700}, {600, 400}, true},
                      ClampCase{"sizing_within", kSizing, {400, 300}, {400, 300}, true},
                      ClampCase{"caption_popup_kept_after_creation", WS_POPUP | WS_CAPTION, {100, 100}, {250, 150}, false},
                      ClampCase{"overlapped_too_small", WS_OVERLAPPED, {100, 100}, {250, 150}, true},
                      ClampCase{"plain_popup_not_kept", WS_POPUP, {100, 100}, {100, 100}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentedOrder, RestoreKeepsToTheMinimumTrackingSize) {
  Recorder rec;
  HWND w = rec.Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 100, 100));
  ShowWindow(w, SW_MAXIMIZE);
  AnswerLimits(rec);  // the form learns its minimum later, then restores to a smaller size
  ShowWindow(w, SW_RESTORE);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, 250);
  EXPECT_EQ(r.bottom - r.top, 150);
}

TEST(DocumentedOrder, SetWindowRgnAnnouncesAFrameChangeWithoutMovingOrSizing) {
  // The position record lives only while its message is handled: read it there. The list outlives
  // the recorder, whose windows still announce their end.
  std::vector<UINT> announced;
  Recorder rec;
  HWND w = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100));
  Pump();
  rec.handlers[WM_WINDOWPOSCHANGING] = [&](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    announced.push_back(reinterpret_cast<const WINDOWPOS*>(lParam)->flags);
    return std::nullopt;
  };
  for (BOOL redraw : {TRUE, FALSE}) {
    rec.Start();
    announced.clear();
    ASSERT_TRUE(SetWindowRgn(w, CreateRectRgn(0, 0, 50, 50), redraw));
    const Sequence seen = rec.Take();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, UINT(WM_WINDOWPOSCHANGING));
    ASSERT_EQ(announced.size(), 1u);
    const UINT flags = announced[0];
    const UINT expected = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    EXPECT_EQ(flags & (expected | SWP_NOREDRAW), expected | (redraw ? 0 : SWP_NOREDRAW));
  }
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, Rect(0, 0, 100, 100));
}

}  // namespace
}  // namespace wintest
