// The skinned scroll box: ranges from the visible children, bars that show only while the content
// does not fit and step a few pixels or a page, growth that pulls scrolled content back, the focus
// on a click, and its background.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "DemoScrollBars.h"
#include "host/HeadlessInput.h"
#include "skin/boxctrls/ScrollBox.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "skintest/ScrollBarPoints.h"
#include "vcl/StdCtrls.h"
#include "win32/Input.h"

namespace scrollboxtest {

using platform::host::HeadlessInput;
using skintest::PixelAt;

// Checks a scroll box with two separate scroll bars linked to it: the box works out their ranges
// from its children, and a bar's movement shifts those children. The first fixture places one
// child panel that fits; tests resize it, call UpdateScrollRange and compare the child's position
// with the bars. Other tests cover focus, freeing the box or a bar, and the skinned frame and
// background by captured pixels. The last fixture runs the demo's own box and bars on the dialog
// skin. The colours hold red in the lowest byte.
constexpr TColor kRed = TColor(0x0000FF), kGreen = TColor(0x00FF00), kBlue = TColor(0xFF0000);

class ScrollBoxes : public skintest::ControlTest {
 protected:
  // The bars lie outside the 200 x 150 box, two pixels from its right and bottom edges, and are
  // siblings of it; only the panel is its child. At 50 x 50 the panel fits, so both bars start
  // hidden.
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
    Form()->SetBounds(50, 50, 500, 400);
    box = Add<TspSkinScrollBox>(Bounds(10, 10, 200, 150));
    vBar = Add<TspSkinScrollBar>(Bounds(212, 10, 16, 150));
    vBar->SetKind(sbVertical);
    hBar = Add<TspSkinScrollBar>(Bounds(10, 162, 200, 16));
    box->SetVScrollBar(vBar);
    box->SetHScrollBar(hBar);
    content = Add<TspSkinPanel>(Bounds(10, 10, 50, 50), box);
    Pump();
  }
  std::unique_ptr<HeadlessInput> input_;
  TspSkinScrollBox* box = nullptr;
  TspSkinScrollBar* vBar = nullptr;
  TspSkinScrollBar* hBar = nullptr;
  TspSkinPanel* content = nullptr;
};

TEST_F(ScrollBoxes, AVerticalRangeOfContentHeightHIsZeroToHMinusOneWithTheClientHeightAsPage) {
  EXPECT_FALSE(vBar->Visible());
  EXPECT_FALSE(hBar->Visible());
  content->SetBounds(0, 0, 50, 400);
  box->UpdateScrollRange();
  EXPECT_TRUE(vBar->Visible());
  EXPECT_FALSE(hBar->Visible());
  EXPECT_EQ(vBar->Min(), 0);
  EXPECT_EQ(vBar->Max(), 399);
  // The 150 high box loses one pixel of frame at top and bottom, giving a page of 148.
  EXPECT_EQ(vBar->PageSize(), box->ClientHeight());
  EXPECT_EQ(box->ClientHeight(), 148) << "a one-pixel frame";
}

// The bars count pixels: an arrow moves the children a few, a click in the track what shows (each
// moved one pixel).
TEST_F(ScrollBoxes, TheArrowsStepAFewPixelsAndTheTrackWhatShows) {
  // At 800 x 800 an arrow step plus a page stays far from the end of the range, so no step is cut
  // short.
  content->SetBounds(0, 0, 800, 800);
  box->UpdateScrollRange();
  Pump();
  for (TspSkinScrollBar* bar : {vBar, hBar}) {
    SCOPED_TRACE(bar == vBar ? "down" : "sideways");
    ASSERT_TRUE(bar->Visible());
    auto click = [&](skintest::Forward part) {
      return skintest::ClickForward(*input_, bar, part, [&] { Pump(); });
    };
    const int line = click(skintest::Forward::Arrow);
    EXPECT_GE(line, 8);
    EXPECT_EQ(click(skintest::Forward::Track), bar->PageSize());
    // The child started at 0, so its position is minus the sum of both moves. With a step of 8 and
    // a page of 148, for example, its top would be at -156.
    EXPECT_EQ(bar == vBar ? content->Top() : content->Left(), -(line + bar->PageSize()));
  }
}

TEST_F(ScrollBoxes, TheBarMovesTheChildrenAndAllFittingHidesBothBarsWithTheOffsetBackAtZero) {
  content->SetBounds(10, 10, 400, 400);
  box->UpdateScrollRange();
  ASSERT_TRUE(vBar->Visible());
  ASSERT_TRUE(hBar->Visible());
  EXPECT_TRUE(hBar->Both()) << "the horizontal bar leaves the corner to the vertical one";
  // The offsets move the child the opposite way: its top goes from 10 to -90 and its left from 10
  // to -20.
  box->VScroll(100);
  box->HScroll(30);
  EXPECT_EQ(content->Top(), 10 - 100);
  EXPECT_EQ(content->Left(), 10 - 30);
  // Shrinks the child where it stands now, at its scrolled position. The box must add its offset
  // back (-90 + 100 = 10) to find where the child really belongs and see that it fits.
  content->SetBounds(content->Left(), content->Top(), 50, 50);
  box->UpdateScrollRange();
  EXPECT_FALSE(vBar->Visible());
  EXPECT_FALSE(hBar->Visible());
  EXPECT_EQ(content->Top(), 10);
  EXPECT_EQ(content->Left(), 10);
  EXPECT_EQ(vBar->Position(), 0);
}

TEST_F(ScrollBoxes, GrowingAScrolledBoxPullsTheContentBackSoNoEmptyBandShows) {
  content->SetBounds(0, 0, 50, 400);
  box->UpdateScrollRange();
  // Asks for more than can be scrolled: the bar's Max is 399, but with 148 of 400 pixels showing,
  // the content ends at an offset of 252.
  box->VScroll(vBar->Max());
  ASSERT_GT(vBar->Position(), 0);
  const int bottomBefore = content->Top() + content->Height();
  // One pixel of slack lets the last position be 251 or 252; the content's bottom edge is then at
  // 149 or 148.
  EXPECT_LE(bottomBefore - box->ClientHeight(), 1) << "scrolled to the end";
  // The client height becomes 208, so the old offset of about 252 would leave an empty band below
  // the content; it has to drop to about 192.
  box->SetBounds(box->Left(), box->Top(), box->Width(), box->Height() + 60);
  Pump();
  EXPECT_GE(content->Top() + content->Height(), box->ClientHeight()) << "no empty band at the bottom";
  // Bar and child must agree after the pull back, or the next scroll step would start from the
  // wrong place.
  EXPECT_EQ(content->Top(), -vBar->Position());
  // Grown past the content: everything fits and the offset goes.
  box->SetBounds(box->Left(), box->Top(), box->Width(), 420);
  Pump();
  // A height of 420 leaves 418 inside the frame, more than the 400 of the content.
  EXPECT_FALSE(vBar->Visible());
  EXPECT_EQ(content->Top(), 0);
}

TEST_F(ScrollBoxes, WithoutCanFocusedClicksReachTheBoxUnfocusedWithItAClickThatCannotFocusIsSwallowed) {
  auto* other = Add<TEdit>(Bounds(300, 10, 80, 20));
  other->SetFocus();
  Pump();
  int presses = 0;
  box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
  // A point on the box itself, clear of the panel, which ends at 60 in both directions.
  const TPoint at = box->ClientToScreen(Point(150, 100));
  input_->Click(POINT{at.x, at.y});
  Pump();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(GetFocus(), other->Handle());

  box->CanFocused = true;
  input_->Click(POINT{at.x, at.y});
  Pump();
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(GetFocus(), box->Handle());

  other->SetFocus();
  // Hands the focus straight back on entry, so the box cannot keep it although CanFocused is on.
  box->OnEnter = [&](TObject*) { other->SetFocus(); };
  input_->Click(POINT{at.x, at.y});
  Pump();
  // The count stays at 2: a click that fails to give the box the focus does not reach its mouse
  // handler.
  EXPECT_EQ(presses, 2) << "swallowed";
  EXPECT_EQ(GetFocus(), other->Handle());
}

TEST_F(ScrollBoxes, AFreedBoxUnhooksItsBarsAndAFreedBarIsForgotten) {
  content->SetBounds(0, 0, 50, 400);
  box->UpdateScrollRange();
  // The bar goes first while the box still lives, to show that the box clears its link; then the
  // box goes while the vertical bar lives, the opposite order.
  delete hBar;
  EXPECT_EQ(box->HScrollBar(), nullptr);
  delete box;
  vBar->SetPosition(20);  // no handler of the freed box runs
  EXPECT_EQ(vBar->Position(), 20);
}

TEST_F(ScrollBoxes, ABackgroundPictureIndexThatNamesNoPictureShowsTheClientPiece) {
  skintest::MemorySkin skin;
  // A 30 x 30 red frame around a green 20 x 20 client piece.
  auto picture = skintest::SolidBitmap(30, 30, kRed);
  picture->Canvas()->Brush()->SetColor(kGreen);
  picture->Canvas()->FillRect(Rect(5, 5, 25, 25));
  skin.AddPicture(std::move(picture));
  auto* r = skin.AddControl<TspDataSkinScrollBoxControl>("scrollbox");
  r->pictureindex = 0;
  r->maskpictureindex = -1;
  r->skinrect = Rect(0, 0, 30, 30);
  r->clientrect = Rect(5, 5, 25, 25);
  r->lefttoppoint = TPoint{5, 5};
  r->righttoppoint = TPoint{25, 5};
  r->leftbottompoint = TPoint{5, 25};
  r->rightbottompoint = TPoint{25, 25};
  // The skin holds one picture, at index 0, so 7 is out of range and the box must fall back on the
  // client piece.
  r->bgpictureindex = 7;
  // A child reaching past the client area stays out of the frame.
  content->SetBounds(100, 60, 300, 300);
  content->SetColor(kBlue);
  box->SetSkinData(&skin.Skin());
  Pump();
  auto pixels = Capture(box);
  // The client rectangle leaves 5 pixels of the picture on each side, so the box loses 10 in
  // width.
  EXPECT_EQ(box->ClientWidth(), 200 - 10) << "the record's frame is the non-client area";
  // One point on each side of the frame. The child starts at 105, 65 in box coordinates, so 198,
  // 70 would be blue if it were not clipped to the client area.
  for (TPoint p : {Point(1, 1), Point(198, 70), Point(100, 148), Point(3, 70)})
    EXPECT_EQ(PixelAt(pixels, p.x, p.y), kRed) << "the frame at " << p.x << "," << p.y;
  // Left of and above the child, so the background shows here.
  EXPECT_EQ(PixelAt(pixels, 50, 30), kGreen) << "the client piece tiled";
  // The record is changed in place, so the box has to be told through ChangeSkinData to read it
  // again.
  r->bgpictureindex = skin.AddPicture(skintest::SolidBitmap(8, 8, kBlue));
  box->ChangeSkinData();
  Pump();
  pixels = Capture(box);
  EXPECT_EQ(box->ClientWidth(), 200) << "a background picture takes the whole box";
  content->SetVisible(false);
  Pump();
  pixels = Capture(box);
  EXPECT_EQ(PixelAt(pixels, 1, 1), kBlue);
  // The box belongs to the form and outlives this local skin, so it is detached before the skin is
  // destroyed.
  box->SetSkinData(nullptr);
}

// The box demo's bars on the program's dialog skin. Skinned before their kind and record name, the
// vertical bar took the horizontal record's height (16 x 14) and, reading the vertical record later
// at that size, drew one button and no thumb.
class BoxDemoBars : public skintest::ControlTest {};

TEST_F(BoxDemoBars, TheVerticalBarShowsBothButtonsAndAThumbDrawnAsTheHorizontalOneIs) {
  const std::filesystem::path skinFile =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";
  TspSkinData skin(nullptr);
  ASSERT_TRUE(skin.LoadFromFile(skinFile.string()));
  Form()->SetBounds(0, 0, 300, 300);
  const boxdemo::OverfullBox placed = boxdemo::PlaceOverfullBox(Form(), Form(), Bounds(10, 10, 200, 200), &skin);
  placed.box->UpdateScrollRange();
  Pump();
  TspSkinScrollBar& v = *placed.vertical;
  TspSkinScrollBar& h = *placed.horizontal;
  ASSERT_TRUE(v.Visible() && h.Visible()) << "the content overflows both ways";
  EXPECT_EQ(v.SkinDataName(), "vscrollbar");
  EXPECT_EQ(v.Height(), 200) << "the box's height";
  EXPECT_EQ(v.Width(), h.Height()) << "one thickness";

  // Along each bar: the down button, the track holding the thumb, the up button, all inside it.
  struct Span {
    // A stretch along one axis, with the end exclusive; neighbours may touch, as end equal to
    // start.
    int start, end;
  };
  // The colours are kept for each bar so that the two can be compared after the loop.
  struct Read {
    TspSkinScrollBar* bar;
    TColor thumb, track;
  };
  Read reads[] = {{&h, {}, {}}, {&v, {}, {}}};
  for (Read& read : reads) {
    TspSkinScrollBar& bar = *read.bar;
    const bool vertical = &bar == &v;
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    // These two turn a rectangle into its extent along and across the bar, so the same checks
    // serve both orientations.
    const auto along = [&](TRect r) { return vertical ? Span{r.top, r.bottom} : Span{r.left, r.right}; };
    const auto across = [&](TRect r) { return vertical ? Span{r.left, r.right} : Span{r.top, r.bottom}; };
    const int length = vertical ? bar.Height() : bar.Width(), thickness = vertical ? bar.Width() : bar.Height();
    const Span down = along(bar.PartRect(TspSkinScrollBar::kDownButton));
    const Span up = along(bar.PartRect(TspSkinScrollBar::kUpButton));
    const Span track = along(bar.TrackRect());
    const Span thumb = along(bar.PartRect(TspSkinScrollBar::kThumb));
    const Span thumbAcross = across(bar.PartRect(TspSkinScrollBar::kThumb));
    EXPECT_GE(down.start, 0);
    EXPECT_LT(down.start, down.end);
    EXPECT_LE(down.end, track.start);
    EXPECT_LE(track.start, thumb.start) << "the thumb at the top of its range";
    EXPECT_LT(thumb.start, thumb.end);
    // Strictly less, unlike the checks on the buttons: a thumb that filled the track would leave
    // no groove to sample below.
    EXPECT_LT(thumb.end, track.end) << "room left to scroll";
    EXPECT_LE(track.end, up.start);
    EXPECT_LT(up.start, up.end);
    EXPECT_LE(up.end, length);
    EXPECT_GE(thumbAcross.start, 0);
    EXPECT_LE(thumbAcross.end, thickness);
    // The composed pixels: the thumb's middle and the track's middle past the thumb.
    const auto pixels = Capture(&bar);
    // Sampling on the thumb's centre line keeps both points away from the bar's long edges.
    const int middleAcross = (thumbAcross.start + thumbAcross.end) / 2;
    const auto at = [&](int a) {
      return vertical ? PixelAt(pixels, middleAcross, a) : PixelAt(pixels, a, middleAcross);
    };
    read.thumb = at((thumb.start + thumb.end) / 2);
    // Halfway between the thumb's end and the track's end, so the thumb cannot cover the point.
    read.track = at((thumb.end + track.end) / 2);
    EXPECT_NE(read.thumb, read.track) << "a thumb to see";
  }
  EXPECT_EQ(reads[1].thumb, reads[0].thumb) << "the same thumb";
  EXPECT_EQ(reads[1].track, reads[0].track) << "the same groove";
}

}  // namespace scrollboxtest
