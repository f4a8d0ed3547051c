// Standard window scroll bars: room and hit codes, held arrows on the virtual clock, paging
// that stops at the thumb, thumb dragging, SetScrollInfo's effect on the bar, GetScrollBarInfo.
#include "InputTestSupport.h"
#include "win32/Screen.h"

namespace inputtest {
namespace {

// A popup with a vertical bar: the bar is x 183..200 of a 200 x 217 window, arrows 17 high at
// y 0..17 and 200..217, the track between.
struct ScrollBars : InputTest {
  // The handler is in place before the window exists, and the range is set before any test presses
  // the bar. Positions 0..99 with a page of 10 make 90 the last reachable position and the thumb
  // about a tenth of the 183 pixel track, roughly 18 pixels.
  void SetUp() override {
    InputTest::SetUp();
    Quiet(rec);
    rec.handlers[WM_VSCROLL] = [this](HWND, UINT, WPARAM wParam, LPARAM lParam) {
      // The tick count comes from the virtual clock, so the tests can compare times exactly.
      requests.push_back({LOWORD(wParam), HIWORD(wParam), lParam, GetTickCount()});
      if (move) {
        // Like a list, the window moves its own position.
        SCROLLINFO info;
        // With SIF_POS alone, the read and the write below touch only the position and leave range
        // and page as they were.
        info.fMask = SIF_POS;
        GetScrollInfo(window, SB_VERT, &info);
        const WORD code = LOWORD(wParam);
        if (code == SB_LINEDOWN) info.nPos += 1;
        if (code == SB_PAGEDOWN) info.nPos += 10;
        if (code == SB_THUMBPOSITION) info.nPos = HIWORD(wParam);
        // The end notice and the live drag positions are recorded but not applied. The other codes
        // write the position back, and that moves the thumb which paging is measured against.
        if (code != SB_ENDSCROLL && code != SB_THUMBTRACK) SetScrollInfo(window, SB_VERT, &info, TRUE);
      }
      return Answer(0);
    };
    window = rec.Make("w", WS_POPUP | WS_VISIBLE | WS_VSCROLL, Rect(0, 0, 200, 217));
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = 99;
    info.nPage = 10;
    info.nPos = 0;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
    SetActiveWindow(window);
    Pump();
  }
  // One WM_VSCROLL as it arrived. The position is only the high word of wParam, so values above
  // 65535 have to be read from lParam.
  struct Request {
    WORD code;
    WORD position;
    LPARAM lParam;
    DWORD time;
  };
  std::vector<WORD> Codes() const {
    std::vector<WORD> out;
    for (const Request& r : requests) out.push_back(r.code);
    return out;
  }
  Recorder rec;
  HWND window = nullptr;
  std::vector<Request> requests;
  // When false, the window records requests but keeps its position, so a test sees what the bar
  // asks for without the window reacting.
  bool move = true;
};

TEST_F(ScrollBars, HeldArrowStepsAtOnceThenAfter500MsThenEvery50AndStopsOffTheArrow) {
  const DWORD start = GetTickCount();
  auto advance = [this](DWORD ms) { return [this, ms] { clock().Advance(ms); }; };
  // The steps reach 499, 500, 550 and 600 ms. The pointer then leaves the arrow, so the 100 ms up
  // to 700 give no step, and after its return the next 50 ms give the one at 750. The release
  // follows at that same time.
  host().SetScript({advance(499), advance(1), advance(50), advance(50), [this] { input().MoveMouse(POINT{100, 100}); },
                    advance(100), [this] { input().MoveMouse(POINT{190, 208}); }, advance(50),
                    [this] { input().Release(POINT{190, 208}); }});
  input().Press(POINT{190, 208});
  Pump();
  ASSERT_TRUE(host().ScriptDone());
  std::vector<std::pair<WORD, DWORD>> seen;
  for (const Request& r : requests) seen.emplace_back(r.code, r.time - start);
  EXPECT_EQ(seen, (std::vector<std::pair<WORD, DWORD>>{{SB_LINEDOWN, 0},
                                                      {SB_LINEDOWN, 500},
                                                      {SB_LINEDOWN, 550},
                                                      {SB_LINEDOWN, 600},
                                                      {SB_LINEDOWN, 750},
                                                      {SB_ENDSCROLL, 750}}));
  // Five line requests were each applied as one position.
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 5);
  // Releasing the button must also give up the mouse capture.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBars, PagingStopsWhenTheThumbReachesThePointer) {
  // The pointer a third down the track: pages until the thumb covers it.
  const POINT at{190, 17 + 183 / 3 + 5};
  auto advance = [this](DWORD ms) { return [this, ms] { clock().Advance(ms); }; };
  // The press pages at once, then at 500 and 550 ms. The two remaining advances would give further
  // pages if the thumb did not stop them.
  host().SetScript({advance(500), advance(50), advance(50), advance(50), advance(50), [this, at] { input().Release(at); }});
  input().Press(at);
  Pump();
  ASSERT_TRUE(host().ScriptDone());
  const std::vector<WORD> codes = Codes();
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.back(), SB_ENDSCROLL);
  const long pages = std::count(codes.begin(), codes.end(), SB_PAGEDOWN);
  EXPECT_EQ(pages, 3) << "each page moves the thumb by a tenth of the track";
  SCROLLBARINFO info;
  ASSERT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &info));
  // The thumb is tested as a half-open span. Its coordinates compare directly with the pointer's
  // because the bar starts at y 0 of the screen.
  EXPECT_LE(info.xyThumbTop, at.y);
  EXPECT_GT(info.xyThumbBottom, at.y) << "the thumb ended under the pointer";
}

TEST_F(ScrollBars, ThumbDragSendsTrackPositionsThenThePositionAndTheEnd) {
  // The window must not follow the requests here, or the final check of a position still at 0
  // would fail.
  move = false;
  SCROLLBARINFO info;
  ASSERT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &info));
  const int thumbMiddle = (info.xyThumbTop + info.xyThumbBottom) / 2;
  // The thumb has about 165 pixels of travel for 90 positions, so 40 pixels give a position in the
  // low twenties. The 500 pixel step runs far past the track and is held at the last position.
  host().SetScript(input().DragSteps({POINT{190, thumbMiddle + 40}, POINT{190, thumbMiddle + 500}}));
  input().Press(POINT{190, thumbMiddle});
  Pump();
  const std::vector<WORD> codes = Codes();
  EXPECT_EQ(codes, (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_GT(requests[0].position, 0);
  EXPECT_EQ(requests[1].position, 90) << "the last position is max - page + 1";
  EXPECT_EQ(requests[2].position, 90);
  SCROLLINFO track;
  track.fMask = SIF_TRACKPOS | SIF_POS;
  GetScrollInfo(window, SB_VERT, &track);
  EXPECT_EQ(track.nTrackPos, 90);
  EXPECT_EQ(track.nPos, 0) << "the window decides the position itself";
}

TEST_F(ScrollBars, PositionsAboveTheWordCarryTheWholeValue) {
  move = false;
  SCROLLINFO info;
  // SIF_POS is left out, so the position stays at 0 while the range and page change.
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMin = 0;
  info.nMax = 200000;
  info.nPage = 1000;
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  SCROLLBARINFO bar;
  ASSERT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &bar));
  host().SetScript(input().DragSteps({POINT{190, 150}}));
  input().Press(POINT{190, (bar.xyThumbTop + bar.xyThumbBottom) / 2});
  Pump();
  ASSERT_GE(requests.size(), 3u);
  // Counted from the end, the wide message comes just before the last request and the narrow one
  // just before that.
  const Request& wide = requests[requests.size() - 2];
  EXPECT_EQ(wide.code, SB_THUMBPOSITION32);
  EXPECT_GT(wide.lParam, 65535);
  const Request& narrow = requests[requests.size() - 3];
  EXPECT_EQ(narrow.code, SB_THUMBPOSITION);
  // The 16-bit message carries only the low word: a position of 130000, for instance, would arrive
  // as 64464.
  EXPECT_EQ(narrow.position, WORD(wide.lParam));
}

// One SetScrollInfo call and its outcome: expectedPos is both the returned and the stored
// position, shown is whether WS_VSCROLL remains in the style, and barState is the state of the bar
// as a whole.
struct InfoCase {
  const char* name;
  UINT mask;
  int min, max;
  UINT page;
  int pos;
  int expectedPos;
  bool shown;
  DWORD barState;
};

class ScrollInfoRows : public InputTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(ScrollInfoRows, ClampShowAndState) {
  const InfoCase& row = GetParam();
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE | WS_VSCROLL, Rect(0, 0, 200, 217));
  SCROLLINFO info;
  info.fMask = row.mask;
  info.nMin = row.min;
  info.nMax = row.max;
  info.nPage = row.page;
  info.nPos = row.pos;
  EXPECT_EQ(SetScrollInfo(window, SB_VERT, &info, TRUE), row.expectedPos);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), row.expectedPos);
  EXPECT_EQ((GetWindowLong(window, GWL_STYLE) & LONG(WS_VSCROLL)) != 0, row.shown);
  SCROLLBARINFO bar;
  ASSERT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &bar));
  EXPECT_EQ(bar.rgstate[0], row.barState);
}

// The highest position is max - page + 1, so 500 in 0..100 with a page of 10 becomes 91; without a
// page it is max itself. A page of 10 covers all ten positions of 0..9, so 3 becomes 0 and the bar
// is hidden, or kept but disabled with SIF_DISABLENOSCROLL. The name of each row becomes part of
// its test name.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScrollInfoRows,
    ::testing::Values(
        InfoCase{"inside", SIF_ALL, 0, 100, 10, 50, 50, true, 0},
        InfoCase{"past_the_end", SIF_ALL, 0, 100, 10, 500, 91, true, 0},
        InfoCase{"before_the_start", SIF_ALL, 10, 100, 0, -5, 10, true, 0},
        InfoCase{"no_page", SIF_ALL, 0, 100, 0, 100, 100, true, 0},
        InfoCase{"page_covers_all_hides", SIF_ALL, 0, 9, 10, 3, 0, false, STATE_SYSTEM_INVISIBLE},
        InfoCase{"page_covers_all_disables", SIF_ALL | SIF_DISABLENOSCROLL, 0, 9, 10, 3, 0, true, STATE_SYSTEM_UNAVAILABLE},
        InfoCase{"empty_range_hides", SIF_RANGE | SIF_POS, 5, 5, 0, 7, 5, false, STATE_SYSTEM_INVISIBLE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, BarHiddenByItsRangeComesBackWithARangeAndHitCodesFollow) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE | WS_VSCROLL, Rect(0, 0, 200, 217));
  // An empty range takes WS_VSCROLL out of the style, and the client area grows over the bar's 17
  // columns.
  SetScrollRange(window, SB_VERT, 0, 0, TRUE);
  EXPECT_FALSE(GetWindowLong(window, GWL_STYLE) & LONG(WS_VSCROLL));
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 200) << "no room once hidden";
  EXPECT_EQ(SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(190, 100)), HTCLIENT);
  // A usable range brings the style bit back without a ShowScrollBar call, and the same point now
  // hits the bar.
  SetScrollRange(window, SB_VERT, 0, 50, TRUE);
  EXPECT_TRUE(GetWindowLong(window, GWL_STYLE) & LONG(WS_VSCROLL));
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 183);
  EXPECT_EQ(SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(190, 100)), HTVSCROLL);
  // The horizontal bar takes the bottom 17 rows, y 200..217, so y 210 falls on it.
  ShowScrollBar(window, SB_HORZ, TRUE);
  EXPECT_EQ(SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(100, 210)), HTHSCROLL);
}

// A skinned control takes the room of the bars away in WM_NCCALCSIZE; the values stay readable.
TEST_F(InputTest, NoRoomForTheBarStillKeepsItsValues) {
  Recorder rec;
  // Answering without changing the proposed rectangle leaves the whole window as client area.
  rec.handlers[WM_NCCALCSIZE] = [](HWND, UINT, WPARAM, LPARAM) { return Answer(0); };
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE | WS_VSCROLL, Rect(0, 0, 200, 217));
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  info.nMin = 0;
  info.nMax = 70000;
  info.nPage = 100;
  // The position is below the limit of 70000 - 100 + 1 = 69901, so it is stored unclamped, and it
  // is too large for 16 bits, so a truncated value would show.
  info.nPos = 69000;
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 200);
  SCROLLINFO read;
  read.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &read));
  EXPECT_EQ(read.nMax, 70000);
  EXPECT_EQ(read.nPos, 69000);
  int minimum = -1, maximum = -1;
  GetScrollRange(window, SB_VERT, &minimum, &maximum);
  EXPECT_EQ(maximum, 70000);
  SCROLLBARINFO bar;
  ASSERT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &bar));
  EXPECT_EQ(bar.rgstate[0], STATE_SYSTEM_OFFSCREEN) << "no room: not shown, yet the bar is there";
  // Unlike the missing room above, this removes the style bit, and the reported state changes from
  // off screen to invisible.
  ShowScrollBar(window, SB_VERT, FALSE);
  ASSERT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &bar));
  EXPECT_EQ(bar.rgstate[0], STATE_SYSTEM_INVISIBLE) << "taken out of the style";
  EXPECT_EQ(SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(190, 100)), HTCLIENT);
}

TEST_F(InputTest, DisabledArrowsShowInTheBarInfoAndTakeNoPress) {
  Recorder rec;
  Quiet(rec);
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE | WS_VSCROLL, Rect(0, 0, 200, 217));
  // Only the up arrow is disabled. In the states below, entry 0 is the whole bar, 1 the up arrow
  // and 5 the down arrow, so only entry 1 changes.
  EnableScrollBar(window, SB_VERT, ESB_DISABLE_LTUP);
  SCROLLBARINFO bar;
  ASSERT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &bar));
  EXPECT_EQ(bar.rgstate[0], 0u);
  EXPECT_EQ(bar.rgstate[1], STATE_SYSTEM_UNAVAILABLE);
  EXPECT_EQ(bar.rgstate[5], 0u);
  EXPECT_EQ(bar.dxyLineButton, 17);
  EXPECT_EQ(bar.rcScrollBar, Rect(183, 0, 200, 217));
  SetActiveWindow(window);
  Pump();
  // Recording starts after activation has been pumped, so that the check concerns the click alone.
  rec.Start();
  // y 5 lies in the up arrow, which spans y 0..17. As no WM_VSCROLL may arrive, even the end
  // notice must be absent.
  input().Click(POINT{190, 5});
  Pump();
  EXPECT_TRUE(Only(rec.Take(), {WM_VSCROLL}).empty());
}

}  // namespace
}  // namespace inputtest
