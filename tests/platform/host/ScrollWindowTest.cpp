// Scrolling on the retained surface: ScrollWindowEx moves the shown pixels and hands back (or
// invalidates) what the scroll uncovered or brought from hidden or invalid pixels; ScrollDC.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "testsupport/GuiTest.h"

namespace wintest {
namespace {

// Each 10-pixel band of rows has its own colour: band b is RGB(b * 20, 255 - b * 20, b).
std::uint32_t Band(int y) {
  // Integer division gives rows 0 to 9 band 0, rows 10 to 19 band 1 and so on: row 35 is band 3,
  // RGB(60, 195, 3). The value is packed as 0xRRGGBB, the form At() returns, so the two compare
  // directly. A 60-row window uses bands 0 to 5.
  const std::uint32_t b = std::uint32_t(y / 10);
  return (b * 20) << 16 | (255 - b * 20) << 8 | b;
}

// Gives the scroll tests a window whose rows can be told apart by colour, so a probed pixel shows
// which row it came from.
class Scrolling : public testsupport::GuiTest {
 protected:
  // A 100 x 60 popup whose client area shows the bands.
  HWND MakeBanded(Recorder& rec, DWORD style = 0) {
    rec.handlers[WM_PAINT] = [](HWND window, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
      PAINTSTRUCT paint;
      HDC hdc = BeginPaint(window, &paint);
      for (int y = 0; y < 60; y += 10) {
        const std::uint32_t c = Band(y);
        // Band() keeps red in the high byte, while a COLORREF keeps it in the low one, so the
        // parts go through RGB() instead of being passed as they are.
        HBRUSH brush = CreateSolidBrush(RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF));
        RECT band{0, y, 100, y + 10};
        FillRect(hdc, &band, brush);
        DeleteObject(brush);
      }
      EndPaint(window, &paint);
      return 0;
    };
    HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE | style, Rect(0, 0, 100, 60));
    host().PumpUntilIdle();
    rec.handlers.erase(WM_PAINT);  // from now on painting leaves the pixels alone
    return window;
  }
  // The mask drops the top byte, which Band() leaves at zero, so that both sides of a comparison
  // hold colour bits alone.
  std::uint32_t At(HWND window, int x, int y) { return host().CaptureWindow(window)->Pixel(x, y) & 0xFFFFFF; }
};

// An empty scroll rectangle stands for the whole client area. The update rectangle is checked
// twice, against the returned rectangle and against the box of the returned region.
struct ScrollCase {
  const char* name;
  int dx, dy;
  std::optional<RECT> scroll;
  RECT update;
  POINT probe;          // a client point that received moved pixels
  std::uint32_t probed;  // what it shows now
};
void PrintTo(const ScrollCase& row, std::ostream* out) { *out << row.name; }

class ScrollRows : public Scrolling, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollRows, MovesThePixelsAndAnswersWhatWasUncovered) {
  const ScrollCase& row = GetParam();
  Recorder rec;
  HWND window = MakeBanded(rec);
  RECT updateRect{};
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  // The flags are 0, so nothing is invalidated, erased or passed on to children; the answer comes
  // back through the region and the rectangle alone. The region has to exist before the call,
  // which fills it.
  const int kind = ScrollWindowEx(window, row.dx, row.dy, row.scroll ? &*row.scroll : nullptr, nullptr, update,
                                  &updateRect, 0);
  EXPECT_EQ(kind, SIMPLEREGION);
  EXPECT_EQ(updateRect, row.update);
  RECT box{};
  GetRgnBox(update, &box);
  EXPECT_EQ(box, row.update);
  DeleteObject(update);
  RECT pending{};
  EXPECT_FALSE(GetUpdateRect(window, &pending, FALSE)) << "without SW_INVALIDATE nothing is invalidated";
  // In the case "up", row 5 now shows what stood 10 rows lower, Band(15); in "down", row 25 shows
  // what stood 20 rows higher, Band(5).
  EXPECT_EQ(At(window, row.probe.x, row.probe.y), row.probed);
}

// The update rectangle is the strip opposite to the movement: 10 rows up leaves rows 50 to 60, 20
// columns left leaves columns 80 to 100. In "part_up" the strip is also held to the scrolled
// columns, 0 to 50.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScrollRows,
    ::testing::Values(ScrollCase{"up", 0, -10, std::nullopt, Rect(0, 50, 100, 60), {50, 5}, Band(15)},
                      ScrollCase{"down", 0, 20, std::nullopt, Rect(0, 0, 100, 20), {50, 25}, Band(5)},
                      ScrollCase{"left", -20, 0, std::nullopt, Rect(80, 0, 100, 60), {10, 35}, Band(35)},
                      ScrollCase{"part_up", 0, -10, Rect(0, 0, 50, 60), Rect(0, 50, 50, 60), {10, 45}, Band(55)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scrolling, PixelsFromUnderAChildOrStillInvalidAreNotMovedButInvalidated) {
  Recorder rec;
  HWND window = MakeBanded(rec, WS_CLIPCHILDREN);
  rec.Make("child", WS_CHILD | WS_VISIBLE, Rect(0, 30, 100, 40), window);
  host().PumpUntilIdle();
  RECT dirty{0, 45, 100, 50};
  InvalidateRect(window, &dirty, FALSE);  // still to paint when the scroll comes
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  // Moving up by 10 yields three sources of update: rows 50 to 60 are uncovered, rows 20 to 30
  // would come from under the child at 30 to 40, and rows 35 to 40 would come from the dirty rows
  // 45 to 50. Separate pieces make the region complex.
  EXPECT_EQ(ScrollWindowEx(window, 0, -10, nullptr, nullptr, update, nullptr, 0), COMPLEXREGION);
  // Uncovered at the bottom; below the child what came from under it; where the dirty rows went.
  for (const auto& [y, expected] : std::vector<std::pair<int, bool>>{
           {55, true}, {25, true}, {35, true}, {38, true}, {15, false}, {45, false}, {50, true}})
    EXPECT_EQ(PtInRegion(update, 50, y) != FALSE, expected) << "row " << y;
  // The window's own update region is read apart from the answered one: the old invalid rows have
  // to travel with the pixels even when the call invalidates nothing new.
  HRGN pending = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(window, pending, FALSE);
  EXPECT_TRUE(PtInRegion(pending, 50, 36)) << "the dirty rows moved up with the pixels";
  EXPECT_FALSE(PtInRegion(pending, 50, 46));
  EXPECT_FALSE(PtInRegion(pending, 50, 55)) << "without SW_INVALIDATE the uncovered rows are only answered";
  DeleteObject(update);
  DeleteObject(pending);
}

TEST_F(Scrolling, ScrollWindowMovesTheChildrenAndInvalidatesWithErase) {
  Recorder rec;
  HWND window = MakeBanded(rec);
  HWND child = rec.Make("child", WS_CHILD | WS_VISIBLE, Rect(10, 10, 30, 20), window);
  host().PumpUntilIdle();
  // The popup sits at the screen origin without a frame, so the child's screen rectangle equals
  // its client one: (10, 10) moves by (5, -5) to (15, 5).
  ASSERT_TRUE(ScrollWindow(window, 5, -5, nullptr, nullptr));
  RECT rect;
  GetWindowRect(child, &rect);
  EXPECT_EQ(rect, Rect(15, 5, 35, 15));
  RECT pending{};
  EXPECT_TRUE(GetUpdateRect(window, &pending, FALSE));
  // Going right and up uncovers 5 columns on the left and 5 rows at the bottom; the box around
  // both reaches the right and bottom edges.
  EXPECT_EQ(pending.right, 100);
  EXPECT_EQ(pending.bottom, 60);
  // With a scroll rectangle the children stay.
  ASSERT_TRUE(ScrollWindow(window, 5, 0, &pending, nullptr));
  // The second scroll would have put the child at x 20 if it had moved along.
  GetWindowRect(child, &rect);
  EXPECT_EQ(rect, Rect(15, 5, 35, 15));
}

TEST_F(Scrolling, ScrollDcMovesPixelsInsideTheClipAndAnswersTheUncoveredPart) {
  HDC memory = CreateCompatibleDC(nullptr);
  HDC screen = GetDC(nullptr);
  // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap, and
  // one compatible with that would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 10, 10);
  ReleaseDC(nullptr, screen);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) SetPixel(memory, x, y, RGB(x * 20, y * 20, 0));
  const RECT clip{0, 0, 10, 8};
  RECT uncovered{};
  // The clip ends at row 8, so rows 0 to 4 land on rows 3 to 7, row 9 keeps its pixels, and rows 0
  // to 2 are reported as uncovered.
  ASSERT_TRUE(ScrollDC(memory, 0, 3, nullptr, &clip, nullptr, &uncovered));
  EXPECT_EQ(GetPixel(memory, 4, 5), RGB(80, 40, 0)) << "row 2 moved to row 5";
  EXPECT_EQ(GetPixel(memory, 4, 9), RGB(80, 180, 0)) << "outside the clip nothing changes";
  EXPECT_EQ(uncovered, Rect(0, 0, 10, 3));
  // A bitmap has to be out of its DC before it is deleted, hence the old one goes back first.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

}  // namespace
}  // namespace wintest
