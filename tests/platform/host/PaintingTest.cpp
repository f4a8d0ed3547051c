// The painting protocol on the headless host: message order, RedrawWindow's flags, update
// regions, clipping of children and siblings, regions, opacity and the damage the host gets.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "testsupport/GuiTest.h"

namespace wintest {
namespace painting {

using Sequence = std::vector<Seen>;
// Creates windows through Recorder, changes them with the window calls under test, and then checks
// the recorded messages, the captured pixels or the host's own state. Most tests first pump the
// host until idle so that the initial paint is over, then make one change and pump again to let
// the resulting paints run. A few look without pumping, because the call itself must have painted
// by the time it returns. The Painting fixture supplies brushes, a handler that fills the client
// area and a pixel reader, and parameterised fixtures built on it run tables of redraw, uncovering
// and resizing cases.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
// Captured pixels are 0xRRGGBB, while a COLORREF holds red in its lowest byte. Red is therefore
// 0x0000FF as a COLORREF and 0xFF0000 as a pixel, and the two sets of constants must not be mixed.
constexpr std::uint32_t kRedPixel = 0xFF0000, kBluePixel = 0x0000FF, kGreenPixel = 0x00FF00;

class Painting : public testsupport::GuiTest {
 protected:
  // Recorders are locals of the test bodies, so they are gone before the brushes they were given
  // are deleted.
  void TearDown() override {
    for (HBRUSH brush : brushes_) DeleteObject(brush);
    testsupport::GuiTest::TearDown();
  }
  // The fixture keeps ownership: callers use the handle until the test ends and must not delete
  // it.
  HBRUSH Brush(COLORREF color) {
    brushes_.push_back(CreateSolidBrush(color));
    return brushes_.back();
  }
  // Paints the whole client area in one colour in WM_PAINT.
  static Recorder::Handler FillOnPaint(HBRUSH brush) {
    // The handler keeps a copy of the brush handle, so the brush has to outlive the windows that
    // paint with it.
    return [brush](HWND window, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
      PAINTSTRUCT paint;
      HDC hdc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      FillRect(hdc, &client, brush);
      EndPaint(window, &paint);
      return 0;
    };
  }
  // Drops the alpha byte so that colours compare directly. The surface must not be null, so
  // several tests assert the capture first.
  static std::uint32_t At(const std::shared_ptr<platform::gdi::Surface>& surface, int x, int y) {
    return surface->Pixel(x, y) & 0xFFFFFF;
  }

 private:
  std::vector<HBRUSH> brushes_;
};

// A frame of two pixels on every side.
std::optional<LRESULT> TwoPixelFrame(HWND, UINT, WPARAM wParam, LPARAM lParam) {
  // With wParam set, lParam points to a structure whose first rectangle is the proposed window;
  // otherwise it points to one plain rectangle. Shrinking it in place defines the client area, so
  // a 100x100 window gets a client from 2 to 98 on both axes.
  RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  rect->left += 2;
  rect->top += 2;
  rect->right -= 2;
  rect->bottom -= 2;
  return 0;
}

TEST_F(Painting, ParentsPaintBeforeChildrenFrameThenBackgroundThenClient) {
  Recorder rec(Brush(kRed));
  rec.handlers[WM_NCCALCSIZE] = TwoPixelFrame;
  HWND top = rec.Make("top", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100));
  rec.Make("a", WS_CHILD | WS_VISIBLE, Rect(10, 10, 40, 40), top);
  rec.Make("b", WS_CHILD | WS_VISIBLE, Rect(50, 10, 80, 40), top);
  // Recording starts after the windows are made, which keeps the creation messages out of the
  // sequence.
  rec.Start();
  host().PumpUntilIdle();
  // Frame and background messages follow their window's WM_PAINT because they are sent while it is
  // being handled. Of the two children, the one made first paints first.
  EXPECT_EQ(rec.Take(), (Sequence{{"top", WM_PAINT},
                                  {"top", WM_NCPAINT},
                                  {"top", WM_ERASEBKGND},
                                  {"a", WM_PAINT},
                                  {"a", WM_NCPAINT},
                                  {"a", WM_ERASEBKGND},
                                  {"b", WM_PAINT},
                                  {"b", WM_NCPAINT},
                                  {"b", WM_ERASEBKGND}}));
  host().PumpUntilIdle();
  EXPECT_TRUE(rec.Take().empty()) << "painting validated everything";
}

struct RedrawCase {
  const char* name;
  UINT flags;
  // Added to the style of the top window alone; the child's style is the same in each row.
  DWORD parentStyle;
  Sequence expected;
};
// GoogleTest finds this overload and prints the row's name instead of its raw bytes.
void PrintTo(const RedrawCase& row, std::ostream* out) { *out << row.name; }


class RedrawFlags : public Painting, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(RedrawFlags, AskForWhatIsPaintedAndWho) {
  const RedrawCase& row = GetParam();
  Recorder rec(Brush(kRed));
  rec.handlers[WM_NCCALCSIZE] = TwoPixelFrame;
  HWND top = rec.Make("top", WS_POPUP | WS_VISIBLE | row.parentStyle, Rect(0, 0, 100, 100));
  rec.Make("kid", WS_CHILD | WS_VISIBLE, Rect(10, 10, 40, 40), top);
  // Uses up the first paint, so that what is recorded next comes from RedrawWindow alone.
  host().PumpUntilIdle();
  rec.Start();
  ASSERT_TRUE(RedrawWindow(top, nullptr, nullptr, row.flags));
  host().PumpUntilIdle();
  EXPECT_EQ(rec.Take(), row.expected);
}

// Frame and background messages appear just where RDW_FRAME or RDW_ERASE asks for them. A parent
// with WS_CLIPCHILDREN keeps the request to itself unless RDW_ALLCHILDREN overrides that.
// Invalidating and validating in one call leaves nothing to paint, while RDW_INTERNALPAINT brings
// a WM_PAINT although no area was invalidated.
INSTANTIATE_TEST_SUITE_P(
    Rows, RedrawFlags,
    ::testing::Values(
        RedrawCase{"invalidate", RDW_INVALIDATE, 0, {{"top", WM_PAINT}, {"kid", WM_PAINT}}},
        RedrawCase{"invalidate_erase", RDW_INVALIDATE | RDW_ERASE, 0,
                   {{"top", WM_PAINT}, {"top", WM_ERASEBKGND}, {"kid", WM_PAINT}, {"kid", WM_ERASEBKGND}}},
        RedrawCase{"frame", RDW_INVALIDATE | RDW_FRAME, 0,
                   {{"top", WM_PAINT}, {"top", WM_NCPAINT}, {"kid", WM_PAINT}, {"kid", WM_NCPAINT}}},
        RedrawCase{"no_children", RDW_INVALIDATE | RDW_NOCHILDREN, 0, {{"top", WM_PAINT}}},
        RedrawCase{"clip_children_keeps_them_out", RDW_INVALIDATE, WS_CLIPCHILDREN, {{"top", WM_PAINT}}},
        RedrawCase{"all_children_despite_clipping", RDW_INVALIDATE | RDW_ALLCHILDREN, WS_CLIPCHILDREN,
                   {{"top", WM_PAINT}, {"kid", WM_PAINT}}},
        RedrawCase{"invalidate_then_validate", RDW_INVALIDATE | RDW_VALIDATE, 0, {}},
        RedrawCase{"internal_paint", RDW_INTERNALPAINT | RDW_NOCHILDREN, 0, {{"top", WM_PAINT}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Painting, UpdateNowPaintsBeforeTheCallReturns) {
  Recorder rec;
  HWND top = rec.Make("top", WS_POPUP | WS_VISIBLE, Rect(0, 0, 50, 50));
  HWND kid = rec.Make("kid", WS_CHILD | WS_VISIBLE, Rect(0, 0, 10, 10), top);
  host().PumpUntilIdle();
  rec.Start();
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // No pump in between: RDW_UPDATENOW has to deliver both paints inside the call.
  EXPECT_EQ(rec.Take(), (Sequence{{"top", WM_PAINT}, {"kid", WM_PAINT}}));
  InvalidateRect(kid, nullptr, FALSE);
  UpdateWindow(top);  // the child is not the window UpdateWindow paints
  EXPECT_EQ(rec.Take(), Sequence{});
  UpdateWindow(kid);
  EXPECT_EQ(rec.Take(), (Sequence{{"kid", WM_PAINT}}));
}

TEST_F(Painting, UpdateRegionGrowsByInvalidationAndShrinksByValidation) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100));
  host().PumpUntilIdle();
  RECT update;
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
  const RECT a{10, 10, 20, 20}, b{50, 60, 70, 80};
  InvalidateRect(window, &a, FALSE);
  InvalidateRect(window, &b, FALSE);
  EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
  // GetUpdateRect reports the bounding box of both parts: the left and top of a, the right and
  // bottom of b.
  EXPECT_EQ(update, Rect(10, 10, 70, 80));
  // Taking a away must leave exactly b. Had the window stored just the joint bounds, the gap
  // between the two would still count as invalid.
  ValidateRect(window, &a);
  GetUpdateRect(window, &update, FALSE);
  EXPECT_EQ(update, b);
  const RECT outside{200, 200, 300, 300};
  // Empties the region first, so that the next check sees nothing but the effect of the outside
  // rectangle.
  ValidateRect(window, nullptr);
  InvalidateRect(window, &outside, FALSE);  // nothing of it is in the window
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
}

TEST_F(Painting, BeginPaintClipsToTheUpdateRegionAndReportsIt) {
  Recorder rec(Brush(kRed));
  HBRUSH blue = Brush(kBlue);
  RECT painted{};
  // Fills the whole client each time, so any pixel that keeps its old colour was protected by the
  // clipping of BeginPaint.
  rec.handlers[WM_PAINT] = [&](HWND window, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(window, &paint);
    painted = paint.rcPaint;
    RECT client;
    GetClientRect(window, &client);
    FillRect(hdc, &client, blue);  // only the update region changes
    EndPaint(window, &paint);
    return 0;
  };
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 60, 60));
  host().PumpUntilIdle();
  HDC hdc = GetDC(window);
  RECT client{0, 0, 60, 60};
  // Drawn directly, outside WM_PAINT, to cover the blue of the first paint. The next blue can then
  // come from the partial repaint alone.
  FillRect(hdc, &client, Brush(kGreen));
  ReleaseDC(window, hdc);
  const RECT part{20, 20, 30, 30};
  InvalidateRect(window, &part, FALSE);
  host().PumpUntilIdle();
  EXPECT_EQ(painted, part);
  auto pixels = host().CaptureWindow(window);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(At(pixels, 25, 25), kBluePixel);
  EXPECT_EQ(At(pixels, 5, 5), kGreenPixel);
  // The right and bottom edges are exclusive, so (30, 30) is already outside the part from 20 to
  // 30.
  EXPECT_EQ(At(pixels, 30, 30), kGreenPixel);
}

TEST_F(Painting, ChildrenAreClippedByTheirParentAndSiblingsWhenTheyAskForIt) {
  Recorder parentClass, childClass;
  parentClass.handlers[WM_PAINT] = FillOnPaint(Brush(kRed));
  childClass.handlers[WM_PAINT] = FillOnPaint(Brush(kBlue));
  HWND top = parentClass.Make("top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, Rect(0, 0, 100, 100));
  // A child that hangs out of its parent's parent, and one under it that clips siblings.
  HWND holder = parentClass.Make("holder", WS_CHILD | WS_VISIBLE, Rect(10, 10, 60, 60), top);
  // Positions are relative to the parent: 30 in the holder, itself at 10, puts this window at 40
  // to 90 in top. The holder ends at 60, so blue shows at 45 but not at 65.
  childClass.Make("over", WS_CHILD | WS_VISIBLE, Rect(30, 30, 80, 80), holder);
  Recorder lowerClass;
  lowerClass.handlers[WM_PAINT] = FillOnPaint(Brush(kGreen));
  HWND upper = childClass.Make("upper", WS_CHILD | WS_VISIBLE, Rect(70, 70, 90, 90), top);
  lowerClass.Make("lower", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, Rect(80, 80, 100, 100), top);
  // Children made earlier stand in front of later ones; the overlap checked below depends on that
  // order.
  ASSERT_EQ(GetWindow(top, GW_CHILD), holder);
  ASSERT_EQ(GetWindow(holder, GW_HWNDNEXT), upper);
  host().PumpUntilIdle();
  auto pixels = host().CaptureWindow(top);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(At(pixels, 5, 5), kRedPixel);
  EXPECT_EQ(At(pixels, 15, 15), kRedPixel);   // the holder paints red too
  EXPECT_EQ(At(pixels, 45, 45), kBluePixel);  // "over" inside the holder
  EXPECT_EQ(At(pixels, 65, 65), kRedPixel);   // "over" is cut at the holder's edge
  EXPECT_EQ(At(pixels, 75, 75), kBluePixel);  // upper sibling
  // Both siblings cover 80 to 90. The lower one paints after the upper one, so without
  // WS_CLIPSIBLINGS its green would end up on top here.
  EXPECT_EQ(At(pixels, 85, 85), kBluePixel);  // the lower one clips itself by the upper one
  EXPECT_EQ(At(pixels, 95, 95), kGreenPixel);
}

TEST_F(Painting, AWindowWithARegionComposesOnlyInsideIt) {
  Recorder rec;
  rec.handlers[WM_PAINT] = FillOnPaint(Brush(kRed));
  HWND window = rec.Make("w", WS_POPUP, Rect(100, 100, 200, 200));
  // The ellipse is in window coordinates and is set while the window is still hidden, so the first
  // paint already has the shape.
  SetWindowRgn(window, CreateEllipticRgn(0, 0, 100, 100), FALSE);
  ShowWindow(window, SW_SHOW);
  host().PumpUntilIdle();
  auto pixels = host().CaptureWindow(window);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(At(pixels, 50, 50), kRedPixel);
  // Read without At, so the alpha byte has to be zero as well: the corner holds no pixel at all,
  // not a black one.
  EXPECT_EQ(pixels->Pixel(1, 1), 0u);
  auto screen = host().CaptureScreen();
  EXPECT_EQ(At(screen, 150, 150), kRedPixel);
  // The same corner on the screen: window position 100 plus 1.
  EXPECT_EQ(At(screen, 101, 101), 0u);
  const auto info = host().Describe(window);
  ASSERT_TRUE(info.region);
  EXPECT_FALSE(info.region->Contains(1, 1));
  ASSERT_TRUE(host().HostStateOf(window)->shape);
}

TEST_F(Painting, LayeredOpacityIsAnAttributeNotPixels) {
  Recorder rec;
  rec.handlers[WM_PAINT] = FillOnPaint(Brush(RGB(200, 100, 0)));
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 50, 50), nullptr, WS_EX_LAYERED);
  ASSERT_TRUE(SetLayeredWindowAttributes(window, 0, 128, LWA_ALPHA));
  host().PumpUntilIdle();
  EXPECT_EQ(host().HostStateOf(window)->opacity, 128);
  EXPECT_EQ(host().Describe(window).opacity, std::optional<BYTE>(128));
  EXPECT_EQ(At(host().CaptureWindow(window), 10, 10), 0xC86400u);  // unblended
  // 200 and 100 at 128/255 opacity over black become about 100 and 50, which is 0x64 and 0x32.
  EXPECT_EQ(At(host().CaptureScreen(), 10, 10), 0x643200u);        // half over black
}

TEST_F(Painting, TheDamageReachingTheHostIsTheDrawnArea) {
  Recorder rec(Brush(kRed));
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 200, 100));
  HWND kid = rec.Make("kid", WS_CHILD | WS_VISIBLE, Rect(100, 50, 150, 90), window);
  host().PumpUntilIdle();
  // The pointer is kept across the presents below and read anew each time, while presents is a
  // copy of the count at the start.
  const auto* state = host().HostStateOf(window);
  ASSERT_TRUE(state);
  const int presents = state->presentCount;
  HDC hdc = GetDC(kid);
  const RECT drawn{5, 6, 15, 16};
  FillRect(hdc, &drawn, CreateSolidBrush(kBlue));
  ReleaseDC(kid, hdc);
  platform::PresentWindows();
  EXPECT_EQ(state->presentCount, presents + 1);
  // Damage is in the coordinates of the top-level window: the child stands at (100, 50), so its
  // rectangle from (5, 6) to (15, 16) becomes (105, 56) to (115, 66).
  EXPECT_EQ(state->lastDamage, platform::gdi::Region(Rect(105, 56, 115, 66)));
  platform::PresentWindows();
  EXPECT_EQ(state->presentCount, presents + 1) << "nothing new drawn, nothing presented";
  // Drawing outside what the window DC can reach damages nothing.
  hdc = GetDC(kid);
  // The child is 50 wide and 40 high, so a rectangle starting at (60, 60) is clipped away
  // completely.
  const RECT outside{60, 60, 90, 90};
  FillRect(hdc, &outside, CreateSolidBrush(kBlue));
  ReleaseDC(kid, hdc);
  platform::PresentWindows();
  EXPECT_EQ(state->presentCount, presents + 1);
}

TEST_F(Painting, PaintWithAGivenDcDrawsThereAndValidatesNothing) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 20, 20));
  host().PumpUntilIdle();
  InvalidateRect(window, nullptr, FALSE);
  HDC memory = CreateCompatibleDC(nullptr);
  // A device context in wParam asks the window to paint into that one instead of the screen. The
  // window's own update region has to survive, or the pending repaint on the screen would be lost.
  SendMessage(window, WM_PAINT, WPARAM(memory), 0);
  DeleteDC(memory);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
}

TEST_F(Painting, HiddenWindowsAreNotPaintedAndShowingPaintsThem) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP, Rect(0, 0, 20, 20));
  rec.Start();
  InvalidateRect(window, nullptr, TRUE);
  host().PumpUntilIdle();
  EXPECT_TRUE(rec.Take().empty());
  ShowWindow(window, SW_SHOW);
  // Throws away the messages of the showing itself, so that the last check sees just the paint
  // that the pump brings.
  rec.Take();
  host().PumpUntilIdle();
  EXPECT_EQ(rec.Take(), (Sequence{{"w", WM_PAINT}, {"w", WM_ERASEBKGND}}));
}

TEST_F(Painting, MovingAChildRepaintsWhatItUncovered) {
  Recorder parentClass(Brush(kRed)), childClass(Brush(kBlue));
  HWND top = parentClass.Make("top", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100));
  HWND kid = childClass.Make("kid", WS_CHILD | WS_VISIBLE, Rect(0, 0, 20, 20), top);
  host().PumpUntilIdle();
  EXPECT_EQ(At(host().CaptureWindow(top), 5, 5), kBluePixel);
  MoveWindow(kid, 50, 50, 20, 20, TRUE);
  host().PumpUntilIdle();
  auto pixels = host().CaptureWindow(top);
  EXPECT_EQ(At(pixels, 5, 5), kRedPixel);
  EXPECT_EQ(At(pixels, 55, 55), kBluePixel);
  // Capturing a child gives its own pixels in its own coordinates, so (1, 1) is blue wherever the
  // child now stands.
  EXPECT_EQ(At(host().CaptureWindow(kid), 1, 1), kBluePixel);
}

// Siblings with a two-pixel green frame and a blue client; `front` starts over the top-left
// corner of `back`, frame included.
struct UncoverCase {
  const char* name;
  RECT frontAfter;  // where SetWindowPos puts the front window
  // Decides which half of frontAfter counts: SWP_NOSIZE ignores the width and height, SWP_NOMOVE
  // the position. The hidden row ignores both and can leave the rectangle empty.
  UINT flags;
};
void PrintTo(const UncoverCase& row, std::ostream* out) { *out << row.name; }

class UncoveredSiblings : public Painting, public ::testing::WithParamInterface<UncoverCase> {};

TEST_P(UncoveredSiblings, MovingOrSizingAChildRepaintsTheParentAndTheSiblingFramesItUncovers) {
  const UncoverCase& row = GetParam();
  Recorder parentClass(Brush(kRed)), childClass(Brush(kBlue));
  HBRUSH green = Brush(kGreen);
  childClass.handlers[WM_NCCALCSIZE] = TwoPixelFrame;
  // Fills the entire window with green, client included; the blue background erased afterwards
  // leaves green on the two-pixel border alone.
  childClass.handlers[WM_NCPAINT] = [green](HWND window, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    HDC hdc = GetWindowDC(window);
    RECT whole;
    GetWindowRect(window, &whole);
    // GetWindowRect answers in screen coordinates, but a window DC starts at the window's own
    // corner, so the rectangle is moved to (0, 0).
    OffsetRect(&whole, -whole.left, -whole.top);
    FillRect(hdc, &whole, green);
    ReleaseDC(window, hdc);
    return 0;
  };
  HWND top = parentClass.Make("top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, Rect(0, 0, 200, 200));
  // Made first, so it is in front.
  HWND front = childClass.Make("front", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, Rect(0, 0, 50, 50), top);
  HWND back = childClass.Make("back", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, Rect(20, 20, 120, 120), top);
  host().PumpUntilIdle();
  auto pixels = host().CaptureWindow(top);
  // The back window's left border takes columns 20 and 21. At row 30 the front window, reaching to
  // 50, hides it, and at row 60 it is in the open. These assertions make sure the overlap exists
  // before anything moves.
  ASSERT_EQ(At(pixels, 21, 30), kBluePixel) << "the front window covers the back one's frame";
  ASSERT_EQ(At(pixels, 21, 60), kGreenPixel);
  ASSERT_EQ(At(pixels, 30, 30), kBluePixel);
  ASSERT_EQ(At(pixels, 10, 10), kBluePixel);
  const RECT& to = row.frontAfter;
  SetWindowPos(front, nullptr, to.left, to.top, to.right - to.left, to.bottom - to.top, row.flags);
  host().PumpUntilIdle();
  pixels = host().CaptureWindow(top);
  // Needs a frame repaint of the back window: painting its client alone would never bring the
  // green back.
  EXPECT_EQ(At(pixels, 21, 30), kGreenPixel) << "the back window's frame it uncovered";
  EXPECT_EQ(At(pixels, 30, 21), kGreenPixel);
  // Blue before and after, first from the front window and then from the back one. Red here would
  // mean the parent was repainted but the sibling was not.
  EXPECT_EQ(At(pixels, 30, 30), kBluePixel) << "the back window's client it uncovered";
  EXPECT_EQ(At(pixels, 10, 10), kRedPixel) << "the parent it uncovered";
  EXPECT_EQ(At(pixels, 10, 45), kRedPixel);
  (void)back;
}

// In each row the front window ends up clear of all five checked points: moved away, shrunk to
// 5x5, both at once, or hidden.
INSTANTIATE_TEST_SUITE_P(
    Rows, UncoveredSiblings,
    ::testing::Values(UncoverCase{"moved", {140, 140, 190, 190}, SWP_NOZORDER | SWP_NOSIZE},
                      UncoverCase{"sized", {0, 0, 5, 5}, SWP_NOZORDER | SWP_NOMOVE},
                      UncoverCase{"moved_and_sized", {150, 0, 160, 10}, SWP_NOZORDER},
                      UncoverCase{"hidden", {}, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW}),
    [](const auto& info) { return std::string(info.param.name); });

// Sent to the back, a window uncovers the siblings that now stand in front of it.
TEST_F(Painting, SendingAChildToTheBackRepaintsTheSiblingsNowInFront) {
  Recorder rec(Brush(kRed)), frontClass(Brush(kBlue));
  HWND top = rec.Make("top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, Rect(0, 0, 100, 100));
  // The two children overlap from 20 to 50, and this one, made first, starts in front.
  HWND front = frontClass.Make("front", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, Rect(0, 0, 50, 50), top);
  Recorder backClass(Brush(kGreen));
  HWND back = backClass.Make("back", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, Rect(20, 20, 80, 80), top);
  host().PumpUntilIdle();
  ASSERT_EQ(At(host().CaptureWindow(top), 30, 30), kBluePixel);
  // Without SWP_NOZORDER the HWND_BOTTOM argument takes effect, while the other two flags make the
  // four zeros meaningless. Nothing moves, so the repaint has to come from the change of order
  // alone.
  SetWindowPos(front, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  host().PumpUntilIdle();
  auto pixels = host().CaptureWindow(top);
  EXPECT_EQ(At(pixels, 30, 30), kGreenPixel);
  // Outside the overlap the window keeps its own pixels although it is now at the back.
  EXPECT_EQ(At(pixels, 10, 10), kBluePixel);
  (void)back;
}

// A child reaching past its parent's client area is cut at it, so the parent's frame there is
// still the parent's to paint.
TEST_F(Painting, AChildReachingOverItsParentsFrameLeavesTheFramePainted) {
  Recorder parentClass(Brush(kRed)), childClass(Brush(kBlue));
  HBRUSH green = Brush(kGreen);
  parentClass.handlers[WM_NCCALCSIZE] = TwoPixelFrame;
  parentClass.handlers[WM_NCPAINT] = [green](HWND window, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    HDC hdc = GetWindowDC(window);
    RECT whole;
    GetWindowRect(window, &whole);
    OffsetRect(&whole, -whole.left, -whole.top);
    FillRect(hdc, &whole, green);
    ReleaseDC(window, hdc);
    return 0;
  };
  HWND top = parentClass.Make("top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, Rect(0, 0, 40, 40));
  // The parent's client runs from 2 to 38 in its 40x40 window. The child starts at 12 there and
  // would reach 112, but is cut at 38, which leaves columns and rows 38 and 39 to the frame.
  childClass.Make("wide", WS_CHILD | WS_VISIBLE, Rect(10, 10, 100, 100), top);
  host().PumpUntilIdle();
  auto pixels = host().CaptureWindow(top);
  EXPECT_EQ(At(pixels, 39, 20), kGreenPixel) << "the right edge of the frame";
  EXPECT_EQ(At(pixels, 20, 39), kGreenPixel) << "the bottom edge";
  EXPECT_EQ(At(pixels, 30, 30), kBluePixel) << "the child inside the client area";
  EXPECT_EQ(At(pixels, 5, 5), kRedPixel);
}

TEST_F(Painting, TheFramePaintsThroughTheWindowDcAndTheClientThroughBeginPaint) {
  Recorder rec(Brush(kRed));
  HBRUSH green = Brush(kGreen);
  rec.handlers[WM_NCCALCSIZE] = TwoPixelFrame;
  rec.handlers[WM_NCPAINT] = [green](HWND window, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    HDC hdc = GetWindowDC(window);
    RECT whole;
    GetWindowRect(window, &whole);
    OffsetRect(&whole, -whole.left, -whole.top);
    FillRect(hdc, &whole, green);  // the client is painted after this, in WM_ERASEBKGND
    ReleaseDC(window, hdc);
    return 0;
  };
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 30, 30));
  host().PumpUntilIdle();
  auto pixels = host().CaptureWindow(window);
  EXPECT_EQ(At(pixels, 0, 0), kGreenPixel);
  EXPECT_EQ(At(pixels, 29, 29), kGreenPixel);
  EXPECT_EQ(At(pixels, 2, 2), kRedPixel);  // erased after the frame
  HDC hdc = GetDC(window);
  // Much larger than the 26x26 client, so the fill would cover the right and bottom frame too if
  // the DC did not clip it.
  RECT client{0, 0, 100, 100};
  FillRect(hdc, &client, Brush(kBlue));  // a client DC cannot reach the frame
  ReleaseDC(window, hdc);
  pixels = host().CaptureWindow(window);
  // Client coordinates start at window position (2, 2), so (1, 1) is the last frame pixel and (2,
  // 2) the first the fill can reach.
  EXPECT_EQ(At(pixels, 1, 1), kGreenPixel);
  EXPECT_EQ(At(pixels, 2, 2), kBluePixel);
}

TEST_F(Painting, GetDcExIntersectsAScreenRegionAndTheDcKnowsItsWindow) {
  Recorder rec(Brush(kRed));
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(100, 100, 140, 140));
  host().PumpUntilIdle();
  // The window stands at (100, 100), so this part is 10 to 20 in its own coordinates: the fill
  // reaches (15, 15) but not (25, 25).
  HRGN screenPart = CreateRectRgn(110, 110, 120, 120);  // screen coordinates
  HDC hdc = GetDCEx(window, screenPart, DCX_INTERSECTRGN);
  EXPECT_EQ(WindowFromDC(hdc), window);
  RECT all{0, 0, 40, 40};
  FillRect(hdc, &all, Brush(kBlue));
  ReleaseDC(window, hdc);
  DeleteObject(screenPart);
  // Once released, the handle must no longer lead to the window.
  EXPECT_EQ(WindowFromDC(hdc), nullptr);
  auto pixels = host().CaptureWindow(window);
  EXPECT_EQ(At(pixels, 15, 15), kBluePixel);
  EXPECT_EQ(At(pixels, 25, 25), kRedPixel);
}

TEST_F(Painting, InvalidatingARegionPaintsOnlyItsBoundsArea) {
  Recorder rec;
  RECT painted{};
  rec.handlers[WM_PAINT] = [&](HWND window, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    painted = paint.rcPaint;
    EndPaint(window, &paint);
    return 0;
  };
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100));
  host().PumpUntilIdle();
  HRGN region = CreateEllipticRgn(10, 20, 30, 60);
  InvalidateRgn(window, region, FALSE);
  DeleteObject(region);
  host().PumpUntilIdle();
  // rcPaint is a rectangle, so the elliptic region is reported by its bounding box, the same one
  // it was created from.
  EXPECT_EQ(painted, Rect(10, 20, 30, 60));
}

struct ResizeCase {
  const char* name;
  UINT classStyle;
  SIZE newSize;
  // An empty rectangle means that the resize must cause no paint at all.
  RECT expectedPaint;
};

void PrintTo(const ResizeCase& row, std::ostream* out) { *out << row.name; }

class ResizeRepaint : public Painting, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeRepaint, PaintsWhatTheResizeExposedOrTheWholeWindowWhenTheClassAsks) {
  const ResizeCase& row = GetParam();
  // The class style goes to the Recorder rather than to Make, because CS_HREDRAW and CS_VREDRAW
  // belong to the window class.
  Recorder rec(nullptr, row.classStyle);
  RECT painted{};
  int paints = 0;
  rec.handlers[WM_PAINT] = [&](HWND window, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    painted = paint.rcPaint;
    ++paints;
    EndPaint(window, &paint);
    return 0;
  };
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 50));
  host().PumpUntilIdle();
  // Forgets the first paint; from here on the count belongs to the resize.
  paints = 0;
  SetWindowPos(window, nullptr, 0, 0, row.newSize.cx, row.newSize.cy, SWP_NOMOVE | SWP_NOZORDER);
  host().PumpUntilIdle();
  EXPECT_EQ(paints, IsRectEmpty(&row.expectedPaint) ? 0 : 1);
  // Without a new paint, painted still holds the rectangle of the first one, so it is compared
  // only after a repaint.
  if (paints) {
    EXPECT_EQ(painted, row.expectedPaint);
  }
}

// Growing from 100 to 150 exposes the strip between them. Growing to 120x60 exposes an L shape,
// whose bounding box is the whole window. CS_HREDRAW repaints everything when the width changes,
// whereas CS_VREDRAW has no effect here because the height stays at 50.
INSTANTIATE_TEST_SUITE_P(Rows, ResizeRepaint,
                         ::testing::Values(ResizeCase{"wider", 0, {150, 50}, {100, 0, 150, 50}},
                                           ResizeCase{"taller_and_wider", 0, {120, 60}, {0, 0, 120, 60}},
                                           ResizeCase{"smaller", 0, {80, 40}, {}},
                                           ResizeCase{"wider_with_hredraw", CS_HREDRAW, {150, 50}, {0, 0, 150, 50}},
                                           ResizeCase{"wider_with_vredraw_only", CS_VREDRAW, {150, 50},
                                                      {100, 0, 150, 50}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Painting, RedrawOffStopsPaintingUntilItIsOnAgain) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 10, 10));
  host().PumpUntilIdle();
  rec.Start();
  SendMessage(window, WM_SETREDRAW, FALSE, 0);
  InvalidateRect(window, nullptr, TRUE);
  host().PumpUntilIdle();
  // The message that turns redraw off is recorded too; what counts is that no WM_PAINT follows it.
  EXPECT_EQ(rec.Take(), (Sequence{{"w", WM_SETREDRAW}}));
  SendMessage(window, WM_SETREDRAW, TRUE, 0);
  // Invalidated again after redraw is back on, so the paint expected below has a fresh request
  // behind it.
  InvalidateRect(window, nullptr, TRUE);
  host().PumpUntilIdle();
  EXPECT_EQ(rec.Take(), (Sequence{{"w", WM_SETREDRAW}, {"w", WM_PAINT}, {"w", WM_ERASEBKGND}}));
  EXPECT_TRUE(host().HostStateOf(window)->visible) << "the screen never saw it hidden";
}

TEST_F(Painting, TheCaretInvertsItsRectangleAndStepsAsideWhileTheWindowPaints) {
  Recorder rec(Brush(RGB(255, 255, 255)));
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 40, 20));
  host().PumpUntilIdle();
  // One pixel wide and ten high: at (5, 5) it covers rows 5 to 14 of column 5, which includes the
  // probe at (5, 6). Inverted white reads as 0.
  ASSERT_TRUE(CreateCaret(window, nullptr, 1, 10));
  SetCaretPos(5, 5);
  ShowCaret(window);
  EXPECT_EQ(At(host().CaptureWindow(window), 5, 6), 0u);
  // Inverting twice restores the pixels only if nothing changed them in between. The caret
  // therefore has to come off before the background is erased and be inverted again afterwards.
  InvalidateRect(window, nullptr, TRUE);
  host().PumpUntilIdle();
  EXPECT_EQ(At(host().CaptureWindow(window), 5, 6), 0u) << "the caret is back after painting";
  SetCaretPos(20, 5);
  auto pixels = host().CaptureWindow(window);
  // Moving a visible caret first restores the old place, then inverts the new one, both within
  // SetCaretPos and without a pump.
  EXPECT_EQ(At(pixels, 5, 6), 0xFFFFFFu);
  EXPECT_EQ(At(pixels, 20, 6), 0u);
  HideCaret(window);
  EXPECT_EQ(At(host().CaptureWindow(window), 20, 6), 0xFFFFFFu);
  POINT at;
  // Hiding takes the caret off the screen but keeps its position.
  GetCaretPos(&at);
  EXPECT_EQ(at.x, 20);
  DestroyCaret();
}

}  // namespace painting
}  // namespace wintest
