// Forms that scroll: the window's scroll bars follow the children beyond the client area, and
// line, page, thumb and wheel requests move the children by the scrolled distance.
#include "FormsGuiSupport.h"
#include "vcl/ExtCtrls.h"
#include "win32/Gdi.h"
#include "win32/Screen.h"
#include "win32/WindowFrame.h"

using namespace formtest;

namespace {

class FormScroll : public FormsGui {
 protected:
  // A form with a 200 x 150 client area and one child reaching to (x, y) beyond it.
  TForm* MakeScrolling(TRect child) {
    // The client size is set after the outer bounds, so it decides the final size whatever the
    // frame takes. The form is shown and pumped before returning, so the bars are settled when a
    // test reads them.
    TForm* form = MakeForm("scrolling", Bounds(40, 40, 260, 220));
    form->SetClientWidth(200);
    form->SetClientHeight(150);
    field = Add<Field>(form, "field", child);
    form->Show();
    Pump();
    return form;
  }
  // Reads the window's style bits, so it reports what the window really has, not what the scroll
  // bar object believes.
  static bool Shows(TForm* form, DWORD bar) { return (GetWindowLong(form->Handle(), GWL_STYLE) & LONG(bar)) != 0; }
  static SCROLLINFO Info(TForm* form, int bar) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(form->Handle(), bar, &info);
    return info;
  }
  static void Request(TForm* form, UINT message, WORD code, int position = 0) {
    // Packs the request as Windows does, the code in the low word and the thumb position in the
    // high word. The position therefore has only 16 bits.
    SendMessage(form->Handle(), message, MAKEWPARAM(code, WORD(position)), 0);
  }
  Field* field = nullptr;
};

TEST_F(FormScroll, ABarShowsWithTheChildrenExtentAndGoesWhenEverythingFits) {
  TForm* form = MakeScrolling(Bounds(10, 20, 50, 300));
  EXPECT_TRUE(Shows(form, WS_VSCROLL));
  EXPECT_FALSE(Shows(form, WS_HSCROLL));
  EXPECT_TRUE(form->VertScrollBar()->IsScrollBarVisible());
  // The range is the child's far edge, 20 + 300. The window's maximum is the last position counted
  // from zero, so it is one less, 319.
  EXPECT_EQ(form->VertScrollBar()->Range(), 320);
  const SCROLLINFO info = Info(form, SB_VERT);
  EXPECT_EQ(info.nMax, 319);
  EXPECT_EQ(int(info.nPage), form->ClientHeight());
  EXPECT_EQ(form->ClientHeight(), 150);
  EXPECT_EQ(form->ClientWidth(), 200 - GetSystemMetrics(SM_CXVSCROLL)) << "the bar takes its room from the client area";

  // The child now ends at 20 + 100 = 120, within the 150 pixels of the client area, so the bar
  // goes and gives back its width.
  field->SetHeight(100);
  EXPECT_FALSE(Shows(form, WS_VSCROLL));
  EXPECT_EQ(form->ClientWidth(), 200);
}

TEST_F(FormScroll, OneBarTakingRoomCanMakeTheOtherNecessary) {
  // Wide enough to fit until the vertical bar narrows the client area.
  TForm* form = MakeScrolling(Bounds(0, 0, 195, 300));
  // 195 fits in 200, but not once the vertical bar has taken its width from the client area, so
  // the horizontal bar has to follow.
  EXPECT_TRUE(Shows(form, WS_VSCROLL));
  EXPECT_TRUE(Shows(form, WS_HSCROLL));
  EXPECT_EQ(int(Info(form, SB_HORZ).nPage), form->ClientWidth());
}

TEST_F(FormScroll, WithoutAutoScrollNoBarShows) {
  TForm* form = MakeScrolling(Bounds(10, 20, 500, 300));
  ASSERT_TRUE(Shows(form, WS_VSCROLL));
  // Scrolling first puts the child at -30, so finding it at 20 later shows that switching off
  // moved it back.
  form->VertScrollBar()->SetPosition(50);
  form->SetAutoScroll(false);
  EXPECT_FALSE(Shows(form, WS_VSCROLL));
  EXPECT_FALSE(Shows(form, WS_HSCROLL));
  EXPECT_EQ(field->Top(), 20) << "the content went back home";
  // With no bar there is nothing to scroll, and the request must leave the child in place.
  Request(form, WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(field->Top(), 20);
}

TEST_F(FormScroll, AnExplicitRangeScrollsWithoutAutoScroll) {
  TForm* form = MakeScrolling(Bounds(10, 20, 50, 30));
  form->SetAutoScroll(false);
  form->VertScrollBar()->SetRange(1000);
  EXPECT_TRUE(Shows(form, WS_VSCROLL));
  EXPECT_EQ(Info(form, SB_VERT).nMax, 999);
  Request(form, WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(form->VertScrollBar()->Position(), form->ClientHeight());
  // A page is the client height, and the child moves up by as much as the position grew.
  EXPECT_EQ(field->Top(), 20 - form->ClientHeight());
  form->VertScrollBar()->SetVisible(false);
  EXPECT_FALSE(Shows(form, WS_VSCROLL));
  EXPECT_EQ(field->Top(), 20);
}

TEST_F(FormScroll, AlignedChildrenAskForNoRangeAndScrollAlong) {
  TForm* form = MakeScrolling(Bounds(10, 20, 50, 300));
  auto* top = Add<Field>(form, "top", Bounds(0, 0, 10, 30));
  top->SetAlign(alTop);
  // The aligned child adds nothing: the range is still the 20 + 300 of the other one.
  EXPECT_EQ(form->VertScrollBar()->Range(), 320);
  form->VertScrollBar()->SetPosition(40);
  // An aligned child keeps its offset from the scrolled content instead of being laid out again at
  // the top of the client area.
  EXPECT_EQ(top->Top(), -40);
  field->SetVisible(false);
  EXPECT_FALSE(Shows(form, WS_VSCROLL)) << "an aligned child alone never needs a bar";
  EXPECT_EQ(top->Top(), 0);
}

// The thumb value matters only for the thumb codes; the other rows leave it at 0.
struct ScrollCase {
  const char* name;
  WORD code;
  int thumb;
  bool tracking;
  int expectedPosition;
};

class FormScrollRequests : public FormScroll, public ::testing::WithParamInterface<ScrollCase> {};

// From position 30 of a 620-pixel content in a 150-pixel page (the last position is 470).
TEST_P(FormScrollRequests, MoveTheChildrenByTheScrolledDistance) {
  const ScrollCase& row = GetParam();
  TForm* form = MakeScrolling(Bounds(10, 20, 50, 600));
  form->VertScrollBar()->Increment = 12;
  form->VertScrollBar()->Tracking = row.tracking;
  form->VertScrollBar()->SetPosition(30);
  // Confirms the starting place, so a wrong result below can be blamed on the request and not on
  // the setup.
  ASSERT_EQ(field->Top(), 20 - 30);
  Request(form, WM_VSCROLL, row.code, row.thumb);
  EXPECT_EQ(form->VertScrollBar()->Position(), row.expectedPosition);
  EXPECT_EQ(field->Top(), 20 - row.expectedPosition);
  EXPECT_EQ(Info(form, SB_VERT).nPos, row.expectedPosition);
}

// With an increment of 12, a line moves from 30 to 42 or 18. A page down adds 150 and gives 180,
// while a page up would reach -120 and stops at 0. A thumb at 900 stops at 620 - 150 = 470.
// Dragging moves the content only when tracking is on; otherwise the position stays at 30.
INSTANTIATE_TEST_SUITE_P(
    Requests, FormScrollRequests,
    ::testing::Values(ScrollCase{"LineDown", SB_LINEDOWN, 0, false, 42}, ScrollCase{"LineUp", SB_LINEUP, 0, false, 18},
                      ScrollCase{"PageDown", SB_PAGEDOWN, 0, false, 180}, ScrollCase{"PageUp", SB_PAGEUP, 0, false, 0},
                      ScrollCase{"ThumbPosition", SB_THUMBPOSITION, 300, false, 300},
                      ScrollCase{"ThumbPositionBeyondTheEnd", SB_THUMBPOSITION, 900, false, 470},
                      ScrollCase{"ThumbTrackWithoutTracking", SB_THUMBTRACK, 300, false, 30},
                      ScrollCase{"ThumbTrackWithTracking", SB_THUMBTRACK, 300, true, 300},
                      ScrollCase{"Bottom", SB_BOTTOM, 0, false, 470}, ScrollCase{"Top", SB_TOP, 0, false, 0}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

TEST_F(FormScroll, AClickOnTheDownArrowAndTheWheelScroll) {
  TForm* form = MakeScrolling(Bounds(10, 20, 50, 600));
  SCROLLBARINFO bar;
  ASSERT_TRUE(GetScrollBarInfo(form->Handle(), OBJID_VSCROLL, &bar));
  // Three pixels above the bar's bottom edge, and midway across it, lies on the down arrow.
  input().Click(POINT{(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2, bar.rcScrollBar.bottom - 3});
  Pump();
  EXPECT_EQ(form->VertScrollBar()->Position(), 8);
  EXPECT_EQ(field->Top(), 12);
  input().Wheel(form->ClientToScreen(Point(100, 100)), -1);
  Pump();
  // The increment is left at its default here, and one arrow click moved by 8. One wheel notch
  // towards the user scrolls three lines, 24 more, which makes 32.
  EXPECT_EQ(form->VertScrollBar()->Position(), 8 + 3 * 8);
  EXPECT_EQ(field->Top(), 20 - 32);
}

TEST_F(FormScroll, AResizeThatMakesRoomHidesTheBarAndBringsTheContentBack) {
  TForm* form = MakeScrolling(Bounds(10, 20, 50, 300));
  form->VertScrollBar()->SetPosition(100);
  EXPECT_EQ(field->Top(), -80);
  form->SetHeight(form->Height() + 100);
  Pump();
  // The page grows from 150 to 250, so the last position drops from 170 to 320 - 250 = 70, and the
  // old position of 100 is pulled back to it.
  EXPECT_EQ(form->VertScrollBar()->Position(), 70) << "a larger page leaves less to scroll";
  EXPECT_EQ(field->Top(), -50);
  form->SetHeight(form->Height() + 200);
  Pump();
  // At 450 pixels the client area holds all 320, so the position returns to 0.
  EXPECT_FALSE(Shows(form, WS_VSCROLL));
  EXPECT_EQ(form->VertScrollBar()->Position(), 0);
  EXPECT_EQ(field->Top(), 20);
}

TEST_F(FormScroll, TheComposedPixelsShowTheContentScrolled) {
  constexpr TColor kBlock = TColor(0x00306090);
  TForm* form = MakeScrolling(Bounds(10, 20, 50, 300));
  auto* block = Add<TPanel>(form, "block", Bounds(100, 250, 40, 40));
  block->SetBevelOuter(bvNone);
  block->SetParentColor(false);
  block->SetColor(kBlock);
  Pump();
  // Takes a new capture on every call, so each check sees the form as it is after the latest pump.
  auto at = [&](int x, int y) {
    std::shared_ptr<platform::gdi::Surface> pixels = host().CaptureWindow(form->Handle());
    RECT window;
    GetWindowRect(form->Handle(), &window);
    const TPoint client = form->ClientOrigin();
    return ctltest::PixelAt(pixels, client.x - window.left + x, client.y - window.top + y);
  };
  EXPECT_EQ(at(120, 100), ctltest::Rgb(clBtnFace));
  // The block spans 250 to 290 in the content, so at position 150 it shows from 100 to 140 and
  // covers row 105.
  Request(form, WM_VSCROLL, SB_THUMBPOSITION, 150);
  Pump();
  EXPECT_EQ(at(120, 105), ctltest::Rgb(kBlock)) << "the block moved up by 150";
  Request(form, WM_VSCROLL, SB_LINEUP);
  Request(form, WM_VSCROLL, SB_LINEUP);
  Pump();
  // Two lines up take the position from 150 to 134. The block now shows from 116 to 156, so row
  // 105 is background and row 125 is still block.
  EXPECT_EQ(at(120, 105), ctltest::Rgb(clBtnFace)) << "nothing is left where it was";
  EXPECT_EQ(at(120, 125), ctltest::Rgb(kBlock));
}

// A line down moves the shown pixels: only the uncovered rows (and where the child was) are
// painted again, not the whole client area.
TEST_F(FormScroll, ScrollingRepaintsOnlyWhatItUncovers) {
  TForm* form = MakeScrolling(Bounds(10, 20, 50, 600));
  // Nothing may be waiting to be painted beforehand, or the region read below would include more
  // than the scroll added.
  ASSERT_EQ(GetUpdateRect(form->Handle(), nullptr, FALSE), FALSE);
  Request(form, WM_VSCROLL, SB_LINEDOWN);
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(form->Handle(), update, FALSE);
  // A line moves by 8, which uncovers rows 142 to 149. The points are at x = 150, clear of the
  // child between 10 and 60, whose old place may be painted again as well. The region has to be
  // read before Pump, which paints it and empties it.
  EXPECT_FALSE(PtInRegion(update, 150, 50)) << "moved pixels are not painted again";
  EXPECT_TRUE(PtInRegion(update, 150, 146)) << "the uncovered rows are";
  DeleteObject(update);
  Pump();
  EXPECT_EQ(field->Top(), 12);
}

TEST_F(FormScroll, ScrollInViewBringsAChildIntoTheClientArea) {
  TForm* form = MakeScrolling(Bounds(10, 20, 50, 30));
  auto* far = Add<Field>(form, "far", Bounds(10, 400, 50, 30));
  form->ScrollInView(far);
  // The child ends at 430 in the content, so the position becomes 430 - 150 = 280 and its lower
  // edge meets that of the client area.
  EXPECT_EQ(far->Top() + far->Height(), form->ClientHeight());
  form->ScrollInView(field);
  // Seen from there the first child is above the view, so the form scrolls back just far enough to
  // put its top at the edge, which is position 20 and not 0.
  EXPECT_EQ(field->Top(), 0);
}

}  // namespace
