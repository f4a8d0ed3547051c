// What skinned controls rely on to show their parents: WM_PRINT's default with each flag,
// transparent siblings painted after the ones beneath them, and WM_NCPAINT's region.
#include <gtest/gtest.h>

#include "../win32/gdi/GdiTestSupport.h"
#include "WindowTestSupport.h"
#include "testsupport/GuiTest.h"
#include "win32/Pictures.h"

namespace wintest {
namespace printing {

using Sequence = std::vector<Seen>;
// Pixel values as 0xRRGGBB, the layout At() and Pixel() are compared in. A COLORREF holds red in
// the low byte instead, so these go through Brush() before GDI sees them.
constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF, kMagenta = 0xFF00FF;

// Owns the brushes the tests paint with, so a test can hand one to a Recorder or a handler without
// deleting it.
class Printing : public testsupport::GuiTest {
 protected:
  // Runs after the test body, when the body's Recorder has gone out of scope, so no handler can
  // still use a brush deleted here. The base class comes last, undoing the set-up in reverse.
  void TearDown() override {
    for (HGDIOBJ object : objects_) DeleteObject(object);
    testsupport::GuiTest::TearDown();
  }
  // Splits 0xRRGGBB into the three RGB() arguments: 0xFF0000 gives RGB(255, 0, 0), which is the
  // COLORREF 0x0000FF. The fixture deletes the brush, so callers must not.
  HBRUSH Brush(std::uint32_t rgb) {
    HBRUSH brush = CreateSolidBrush(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    objects_.push_back(brush);
    return brush;
  }
  static void Fill(HDC hdc, RECT rect, HBRUSH brush) { FillRect(hdc, &rect, brush); }

 private:
  std::vector<HGDIOBJ> objects_;
};

// A 32-bit memory picture filled with magenta, to print into.
class Picture : public gditest::Canvas {
 public:
  // No brush in these tests is magenta, so a pixel that is still magenta was not drawn on.
  Picture(int width, int height) : gditest::Canvas(width, height, kMagenta) {}
  std::uint32_t At(int x, int y) const { return rgb(x, y); }
};

// The parent (a one-pixel border, red background) prints a blue square in its client corner; its
// shown child prints green all over; its hidden child is never printed.
struct PrintCase {
  const char* name;
  LPARAM flags;
  // The first point lies in the parent's blue square, the second on bare background, and the third
  // at (5, 5) inside the child. Magenta means that the flags ask for nothing to be drawn there.
  std::uint32_t square, background, child;  // client (2, 2), (15, 40) and (25, 15)
  // True in the rows with PRF_NONCLIENT, where the printed border pushes the client area one pixel
  // right and down.
  bool frame;
};
// Found by GoogleTest through argument-dependent lookup; a failing row is then reported by its
// name instead of its raw bytes.
void PrintTo(const PrintCase& row, std::ostream* out) { *out << row.name; }

class PrintFlags : public Printing, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintFlags, DrawWhatTheFlagsAskAtTheRightPlaces) {
  const PrintCase& row = GetParam();
  Recorder rec(Brush(kRed));
  // 102 by 62 outside, the same size as the picture below, which leaves a client area of 100 by 60
  // within the border.
  HWND parent = rec.Make("parent", WS_POPUP | WS_BORDER | WS_VISIBLE, Rect(200, 200, 302, 262));
  HWND child = rec.Make("child", WS_CHILD | WS_VISIBLE, Rect(20, 10, 40, 30), parent);
  rec.Make("hidden", WS_CHILD, Rect(50, 10, 70, 30), parent);
  HBRUSH blue = Brush(kBlue), green = Brush(kGreen);
  // Both windows fill from their own (0, 0). The places in the picture therefore come from how
  // WM_PRINT shifts the DC: the child's (0, 0) must land on the parent's client (20, 10).
  rec.handlers[WM_PRINTCLIENT] = [&](HWND window, UINT, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    HDC hdc = reinterpret_cast<HDC>(wParam);
    if (window == parent) Fill(hdc, Rect(0, 0, 10, 10), blue);
    if (window == child) Fill(hdc, Rect(0, 0, 20, 20), green);
    return 0;
  };
  // Lets the messages from creating and showing the windows run out first, so that what is
  // recorded after Start() comes from the print.
  host().PumpUntilIdle();
  Picture picture(102, 62);
  rec.Start();
  SendMessage(parent, WM_PRINT, reinterpret_cast<WPARAM>(picture.dc()), row.flags);
  // With the frame, client (2, 2) is read at picture (3, 3); without it, the client area starts at
  // the picture's corner and is read at (2, 2).
  const int o = row.frame ? 1 : 0;  // the client area's place in the picture
  EXPECT_EQ(picture.At(o + 2, o + 2), row.square);
  EXPECT_EQ(picture.At(o + 15, o + 40), row.background);
  EXPECT_EQ(picture.At(o + 25, o + 15), row.child);
  EXPECT_EQ(picture.At(o + 55, o + 15), row.background) << "the hidden child is not printed";
  if (row.frame) {
    EXPECT_NE(picture.At(0, 0), kMagenta) << "the frame is drawn";
  }
  // The pixel check would miss a hidden child that was asked to print but drew nothing, so the
  // messages are checked as well.
  for (const Seen& seen : rec.Take()) EXPECT_NE(seen.who, "hidden");
}

// The rows separate the flags. Without PRF_ERASEBKGND the background stays magenta around the blue
// square, and without PRF_CHILDREN the child's point shows whatever the parent left there. The
// frame_only row shows that the border is drawn without touching the client area.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrintFlags,
    ::testing::Values(PrintCase{"client", PRF_CLIENT, kBlue, kMagenta, kMagenta, false},
                      PrintCase{"erase", PRF_ERASEBKGND, kRed, kRed, kRed, false},
                      PrintCase{"erase_client", PRF_ERASEBKGND | PRF_CLIENT, kBlue, kRed, kRed, false},
                      PrintCase{"children", PRF_ERASEBKGND | PRF_CLIENT | PRF_CHILDREN, kBlue, kRed, kGreen, false},
                      PrintCase{"children_alone", PRF_CHILDREN | PRF_CLIENT, kBlue, kMagenta, kGreen, false},
                      PrintCase{"everything", PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT | PRF_CHILDREN, kBlue, kRed,
                                kGreen, true},
                      PrintCase{"frame_only", PRF_NONCLIENT, kMagenta, kMagenta, kMagenta, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Printing, CheckVisibleSkipsAHiddenWindowAndOwnedWindowsPrintAtTheirOffsets) {
  Recorder rec(Brush(kRed));
  // Made without WS_VISIBLE, which is what PRF_CHECKVISIBLE looks at. The owned window is visible
  // and lies at (120, 130), so its offset from the owner is (20, 30).
  HWND owner = rec.Make("owner", WS_POPUP, Rect(100, 100, 160, 160));
  HWND owned = rec.Make("owned", WS_POPUP | WS_VISIBLE, Rect(120, 130, 140, 150), owner);
  HBRUSH green = Brush(kGreen);
  rec.handlers[WM_PRINTCLIENT] = [&](HWND window, UINT, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (window == owned) Fill(reinterpret_cast<HDC>(wParam), Rect(0, 0, 20, 20), green);
    return 0;
  };
  host().PumpUntilIdle();
  Picture hidden(60, 60);
  SendMessage(owner, WM_PRINT, reinterpret_cast<WPARAM>(hidden.dc()), PRF_CHECKVISIBLE | PRF_ERASEBKGND);
  // The erase was asked for too, so magenta here means that the visibility check stopped the whole
  // print.
  EXPECT_EQ(hidden.At(5, 5), kMagenta);
  Picture shown(60, 60);
  // Without PRF_CHECKVISIBLE the same hidden owner does print, and PRF_OWNED adds its owned
  // window.
  SendMessage(owner, WM_PRINT, reinterpret_cast<WPARAM>(shown.dc()), PRF_ERASEBKGND | PRF_CLIENT | PRF_OWNED);
  EXPECT_EQ(shown.At(5, 5), kRed);
  EXPECT_EQ(shown.At(25, 35), kGreen) << "the owned window sits 20 right and 30 down";
  // The owned window covers (20, 30)-(40, 50) in the picture. This point is five pixels past its
  // right edge and keeps the owner's background.
  EXPECT_EQ(shown.At(45, 35), kRed);
}

// A transparent window paints after the sibling beneath it, which shows where it paints nothing.
struct TransparentCase {
  const char* name;
  DWORD glassExStyle;
  // The point is (10, 10) within the glass, beyond its small blue square, and (30, 20) within the
  // sibling, which is filled red.
  std::uint32_t throughGlass;  // parent client (40, 30): under the glass, over the red sibling
};
void PrintTo(const TransparentCase& row, std::ostream* out) { *out << row.name; }

class TransparentSibling : public Printing, public ::testing::WithParamInterface<TransparentCase> {};

TEST_P(TransparentSibling, WhatTheSiblingBeneathPaintedShowsThrough) {
  const TransparentCase& row = GetParam();
  Recorder rec(Brush(kWhite));
  HWND parent = rec.Make("parent", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 60));
  // Created first, so it is in front.
  HWND glass = rec.Make("glass", WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, Rect(30, 20, 80, 40), parent,
                        row.glassExStyle);
  HWND under = rec.Make("under", WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, Rect(10, 10, 60, 50), parent);
  HBRUSH red = Brush(kRed), blue = Brush(kBlue);
  rec.handlers[WM_ERASEBKGND] = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    // Claims the erase as done, so that the glass leaves the pixels beneath it alone except where
    // WM_PAINT draws.
    if (window == glass) return 1;  // draws no background
    return DefWindowProc(window, message, wParam, lParam);
  };
  rec.handlers[WM_PAINT] = [&](HWND window, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    PAINTSTRUCT paint;
    // The parent and any other window go through BeginPaint and EndPaint too, even when they draw
    // nothing: this validates the window, and without it WM_PAINT would keep coming.
    HDC hdc = BeginPaint(window, &paint);
    if (window == under) Fill(hdc, Rect(0, 0, 50, 40), red);
    // Lands on the parent's (30, 20)-(34, 24), around the point (31, 21) checked below.
    if (window == glass) Fill(hdc, Rect(0, 0, 4, 4), blue);
    EndPaint(window, &paint);
    return 0;
  };
  rec.ignored.insert({WM_NCPAINT, WM_ERASEBKGND});
  // Recording starts before the first pump, so it catches the first painting of the three windows.
  rec.Start();
  host().PumpUntilIdle();
  auto pixels = host().CaptureWindow(parent);
  ASSERT_TRUE(pixels);
  // Captures the pointer by reference, so after the second CaptureWindow the same lambda reads the
  // new picture. The mask drops the top byte, which is not part of the colour.
  auto at = [&](int x, int y) { return pixels->Pixel(x, y) & 0xFFFFFF; };
  EXPECT_EQ(at(40, 30), row.throughGlass);
  EXPECT_EQ(at(31, 21), kBlue) << "what the glass painted stays on top";
  // The glass reaches x = 80 but the sibling ends at x = 60, so here the glass lies directly over
  // the parent.
  EXPECT_EQ(at(70, 30), kWhite) << "outside the sibling beneath, the parent shows";
  if (row.glassExStyle & WS_EX_TRANSPARENT) {
    std::vector<std::string> order;
    for (const Seen& seen : rec.Take())
      if (seen.message == WM_PAINT) order.push_back(seen.who);
    // The glass is in front by z-order, yet it must come last, or the sibling's red would cover
    // its blue.
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "under", "glass"}));
  }
  // The sibling beneath paints again: the glass paints again over it.
  InvalidateRect(under, nullptr, TRUE);
  // Just the sibling was invalidated. In the transparent row its red fill reaches (31, 21), so
  // blue there proves that the glass painted after it; in the opaque row WS_CLIPSIBLINGS keeps the
  // red out from under the glass.
  host().PumpUntilIdle();
  pixels = host().CaptureWindow(parent);
  EXPECT_EQ(at(31, 21), kBlue);
  EXPECT_EQ(at(40, 30), row.throughGlass);
}

// Without WS_EX_TRANSPARENT the sibling is clipped where the glass covers it, so the parent's
// white erase remains at the sampled point.
INSTANTIATE_TEST_SUITE_P(Rows, TransparentSibling,
                         ::testing::Values(TransparentCase{"transparent", WS_EX_TRANSPARENT, kRed},
                                           TransparentCase{"opaque", 0, kWhite}),
                         [](const auto& info) { return std::string(info.param.name); });

// Put on top of its siblings later and painted at once with the rest of the parent: the
// transparent window still waits for the sibling beneath it.
TEST_F(Printing, ATransparentChildBroughtToTheTopPaintsAfterTheSiblingBeneathOnUpdateNow) {
  Recorder rec(Brush(kWhite));
  HWND parent = rec.Make("parent", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 60));
  HWND under = rec.Make("under", WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, Rect(10, 10, 60, 50), parent);
  // Created after the sibling it overlaps, so it starts behind it; the SetWindowPos call below
  // brings it in front.
  HWND glass = rec.Make("glass", WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, Rect(30, 20, 80, 40), parent,
                        WS_EX_TRANSPARENT);
  // Overlaps neither sibling. It shows that the transparent window waits for the rest of its
  // siblings too, not just for the one it covers.
  HWND other = rec.Make("other", WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, Rect(85, 5, 95, 15), parent);
  HBRUSH red = Brush(kRed), blue = Brush(kBlue);
  rec.handlers[WM_ERASEBKGND] = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (window == glass) return 1;
    return DefWindowProc(window, message, wParam, lParam);
  };
  rec.handlers[WM_PAINT] = [&](HWND window, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(window, &paint);
    if (window == under) Fill(hdc, Rect(0, 0, 50, 40), red);
    if (window == glass) Fill(hdc, Rect(0, 0, 4, 4), blue);
    EndPaint(window, &paint);
    return 0;
  };
  host().PumpUntilIdle();
  // The flags make the zero position and size ignored, so this changes the z-order alone.
  SetWindowPos(glass, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Paints what the new z-order uncovered, so that the recording holds a single pass.
  host().PumpUntilIdle();
  rec.ignored.insert({WM_NCPAINT, WM_ERASEBKGND});
  rec.Start();
  // RDW_UPDATENOW paints before the call returns, which is why no pump follows: the recorded order
  // is that of the synchronous path, not of the message loop.
  RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  std::vector<std::string> order;
  for (const Seen& seen : rec.Take())
    if (seen.message == WM_PAINT) order.push_back(seen.who);
  EXPECT_EQ(order, (std::vector<std::string>{"parent", "under", "other", "glass"}));
  auto pixels = host().CaptureWindow(parent);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->Pixel(40, 30) & 0xFFFFFF, kRed) << "the sibling beneath shows through";
  EXPECT_EQ(pixels->Pixel(31, 21) & 0xFFFFFF, kBlue);
  (void)other;
}

// WM_NCPAINT's wParam: the invalid part of the frame in screen coordinates, or 1 for all of it.
TEST_F(Printing, NcPaintGetsTheInvalidPartOfTheFrame) {
  Recorder rec;
  HWND window = rec.Make("w", WS_POPUP | WS_CAPTION | WS_VISIBLE, Rect(100, 100, 300, 250));
  std::vector<std::optional<RECT>> regions;  // nullopt for 1
  // The region's box is copied out while the message is being handled, so nothing uses the handle
  // later. DefWindowProc still gets the message and draws the frame.
  rec.handlers[WM_NCPAINT] = [&](HWND w, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (wParam == 1) {
      regions.push_back(std::nullopt);
    } else {
      RECT box{};
      EXPECT_NE(GetRgnBox(reinterpret_cast<HRGN>(wParam), &box), ERROR);
      regions.push_back(box);
    }
    return DefWindowProc(w, message, wParam, lParam);
  };
  host().PumpUntilIdle();
  // Drops the frame paints from first showing the window.
  regions.clear();
  POINT origin{0, 0};
  // The frame's thickness is not assumed: the expected box is built from where the client area
  // really starts.
  ClientToScreen(window, &origin);
  ASSERT_GT(origin.y, 100) << "the caption is above the client area";
  const RECT reaching{10, -5, 30, 10};  // client coordinates, five pixels into the caption
  RedrawWindow(window, &reaching, nullptr, RDW_INVALIDATE | RDW_FRAME);
  host().PumpUntilIdle();
  ASSERT_EQ(regions.size(), 1u);
  ASSERT_TRUE(regions[0].has_value());
  // The invalid rectangle runs from 5 above the client area to 10 below its top, but the region
  // stops at origin.y because the rest is not frame. With an origin of (103, 126) the box would be
  // (113, 121)-(133, 126).
  EXPECT_EQ(*regions[0], Rect(origin.x + 10, origin.y - 5, origin.x + 30, origin.y));
  regions.clear();
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  host().PumpUntilIdle();
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_FALSE(regions[0].has_value()) << "the whole frame is 1";
}

}  // namespace printing
}  // namespace wintest
