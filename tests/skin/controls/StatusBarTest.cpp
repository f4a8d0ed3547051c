// The skinned status bar's grip (hit codes, the size loop, its room in the client area, its looks),
// the skin it hands its children, and the paint panel's event.
#include <gtest/gtest.h>

#include "host/HeadlessInput.h"
#include "skin/controls/PaintPanel.h"
#include "skin/controls/StatusBar.h"
#include "skin/controls/StdLabel.h"
#include "skin/data/ControlRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "win32/Input.h"

namespace statusbartest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;

// The low byte of a TColor holds red and the third one blue, so kRed is 0x0000FF and kBlue
// 0xFF0000.
constexpr TColor kRed = TColor(0x0000FF), kBlue = TColor(0xFF0000), kGreen = TColor(0x00FF00);

// Each test starts from a 300 x 200 form and a skin that holds one picture but no control record
// yet. A test that wants the skinned look calls Record first, then hands the skin to the bar;
// without that the bar keeps its default look.
class StatusBars : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
    Form()->SetBounds(100, 100, 300, 200);
    // A red 40 x 20 bar face with a blue client (2,2)-(38,18); a green 10 x 12 grip at (40,0).
    auto picture = skintest::SolidBitmap(60, 20, kRed);
    // FillRect leaves out the right and bottom edges, so the blue covers columns 2..37 and a red
    // border two pixels wide stays around it.
    picture->Canvas()->Brush()->SetColor(kBlue);
    picture->Canvas()->FillRect(Rect(2, 2, 38, 18));
    picture->Canvas()->Brush()->SetColor(kGreen);
    picture->Canvas()->FillRect(Rect(40, 0, 50, 12));
    // The picture is moved into the skin and must not be touched afterwards. As the first one
    // added it has index 0, which Record relies on.
    skin.AddPicture(std::move(picture));
  }
  // The face and the grip come from the same picture, side by side. Without withGrip the
  // gripperrect keeps its default, so the bar has no grip picture to take.
  TspDataSkinPanelControl* Record(bool withGrip) {
    auto* r = skin.AddControl<TspDataSkinPanelControl>("statusbar");
    r->pictureindex = 0;
    r->maskpictureindex = -1;
    r->cursorindex = -1;
    r->bgpictureindex = -1;
    r->skinrect = Rect(0, 0, 40, 20);
    r->clientrect = Rect(2, 2, 38, 18);
    // The four points repeat the corners of the client rectangle, which leaves a border two pixels
    // wide on each side of the 40 x 20 face.
    r->lefttoppoint = TPoint{2, 2};
    r->righttoppoint = TPoint{38, 2};
    r->leftbottompoint = TPoint{2, 18};
    r->rightbottompoint = TPoint{38, 18};
    if (withGrip) r->gripperrect = Rect(40, 0, 50, 12);
    return r;
  }
  // The width of 100 is a mere request: the bar follows the form's client width, so tests read
  // Width() after the Pump and never count on 100.
  TspSkinStatusBar* Bar() {
    auto* bar = Add<TspSkinStatusBar>(Bounds(0, 0, 100, 21));
    bar->SetSizeGrip(true);
    Pump();
    return bar;
  }
  // WM_NCHITTEST carries screen coordinates, x in the low word and y in the high one. Sending it
  // straight to the window lets a test ask about points on the very edge, or just past it.
  LRESULT HitAt(TWinControl* c, int x, int y) {
    const TPoint p = c->ClientToScreen(Point(x, y));
    return SendMessage(c->Handle(), WM_NCHITTEST, 0, MAKELPARAM(WORD(p.x), WORD(p.y)));
  }
  HeadlessInput& input() { return *input_; }

  skintest::MemorySkin skin;
  std::unique_ptr<HeadlessInput> input_;
};

TEST_F(StatusBars, TheGripAnswersBottomRightOnlyOverItself) {
  auto* bar = Bar();
  auto* child = Add<TspSkinPanel>(Bounds(0, 0, 60, 10), bar);
  // The child takes the left 60 pixels, so the point (100, 5) further down lies on the bare bar
  // between child and grip.
  child->SetAlign(alLeft);
  Pump();
  const int W = bar->Width(), H = bar->Height();
  ASSERT_EQ(H, 21);
  TRect grip;
  bar->GetGripRect(grip);
  // Unskinned: a square of the client height right of the client area, 2 pixels in.
  EXPECT_EQ(grip, Rect(W - 21 + 2, 0, W, 19));
  // The grip's right and bottom edges count as hits, unlike the usual rule for rectangles. With H
  // = 21 the row H - 3 = 18 is inside, while H - 1 = 20 lies below the grip's bottom of 19 and
  // answers as client area.
  struct Case {
    int x, y;
    LRESULT expected;
  } cases[] = {
      {grip.left, grip.top, HTBOTTOMRIGHT},   {grip.right, grip.bottom, HTBOTTOMRIGHT},
      {W - 1, H - 3, HTBOTTOMRIGHT},          {grip.left - 1, 5, HTCLIENT},
      {W - 1, H - 1, HTCLIENT},               {100, 5, HTCLIENT} /* the gap beside the child */,
  };
  for (const auto& c : cases) EXPECT_EQ(HitAt(bar, c.x, c.y), c.expected) << c.x << "," << c.y;
  bar->SetSizeGrip(false);
  EXPECT_EQ(HitAt(bar, W - 2, H - 3), HTCLIENT);
}

TEST_F(StatusBars, ASizeLoopStartedOnTheGripSizesTheForm) {
  auto* bar = Bar();
  Form()->SetBorderStyle(bsSizeable);
  Pump();
  // The size is read after the new border style has been applied, so the differences checked below
  // come from the drag alone.
  const int w = Form()->Width(), h = Form()->Height();
  TRect grip;
  bar->GetGripRect(grip);
  const TPoint start = bar->ClientToScreen(Point(grip.left + 8, grip.top + 8));
  // The steps are queued before the press, because the press starts the loop that consumes them;
  // ScriptDone then proves that it ran to the end. The last point decides the result: 40 right and
  // 30 down of the start.
  host().SetScript(input().DragSteps({POINT{start.x + 20, start.y + 10}, POINT{start.x + 40, start.y + 30}}));
  input().Press(POINT{start.x, start.y});
  Pump();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(Form()->Width(), w + 40);
  EXPECT_EQ(Form()->Height(), h + 30);
  EXPECT_EQ(bar->Width(), Form()->ClientWidth()) << "the bar follows along the bottom";
}

TEST_F(StatusBars, TurningTheGripOffGivesItsWidthBackToAlignedChildren) {
  auto* bar = Bar();
  auto* child = Add<TspSkinPanel>(Bounds(0, 0, 10, 10), bar);
  child->SetAlign(alClient);
  Pump();
  // The room taken is 21, the full client height, although the grip's own rectangle is 19 wide
  // because it starts two pixels in.
  EXPECT_EQ(child->Width(), bar->Width() - 21);
  bar->SetShowGrip(false);
  EXPECT_EQ(child->Width(), bar->Width());
  // ShowGrip and SizeGrip must both be on for the grip to take room. Here the first is on again
  // and the second goes off, and the child has the full width at once, without a Pump.
  bar->SetShowGrip(true);
  bar->SetSizeGrip(false);
  EXPECT_EQ(child->Width(), bar->Width());
}

TEST_F(StatusBars, ASkinnedGripTakesItsPictureRectangle) {
  Record(true);
  auto* bar = Bar();
  bar->SetSkinData(&skin.Skin());
  Pump();
  TRect client, grip;
  bar->GetSkinClientRect(client);
  bar->GetGripRect(grip);
  // The 10 x 12 grip picture keeps its size. It starts where the client rectangle ends and stands
  // on that rectangle's bottom.
  EXPECT_EQ(grip, Rect(client.right, client.bottom - 12, client.right + 10, client.bottom));
  bar->SetShowGrip(false);
  TRect whole;
  bar->GetSkinClientRect(whole);
  EXPECT_EQ(whole.right, client.right + 10) << "the grip takes the width of its picture";
  bar->SetShowGrip(true);
  auto pixels = Capture(bar);
  // Five pixels into the grip its green picture shows; five pixels left of it the blue client of
  // the face does.
  EXPECT_EQ(PixelAt(pixels, grip.left + 5, grip.top + 5), kGreen);
  EXPECT_EQ(PixelAt(pixels, grip.left - 5, grip.top + 5), kBlue);
}

TEST_F(StatusBars, TheDefaultGripDrawsDiagonalStrokes) {
  auto* bar = Bar();
  TRect grip;
  bar->GetGripRect(grip);
  auto pixels = Capture(bar);
  // The first pair starts 3 pixels from the grip's left edge on its bottom row.
  EXPECT_EQ(PixelAt(pixels, grip.left + 3, grip.bottom), Rgb(clBtnShadow));
  // Each stroke is a shadow pixel with a highlight pixel to its right. The row grip.bottom still
  // lies on the bar, since the grip ends two pixels above the bar's lower edge.
  EXPECT_EQ(PixelAt(pixels, grip.left + 4, grip.bottom), Rgb(clBtnHighlight));
  EXPECT_EQ(PixelAt(pixels, grip.right - 1, grip.top + 4), Rgb(clBtnShadow));
}

TEST_F(StatusBars, TheSkinGoesToWindowedSkinnedChildrenOnly) {
  Record(false);
  auto* bar = Bar();
  // Neither child is given a skin of its own, so a pointer found in one of them can have come from
  // the bar alone.
  auto* windowed = Add<TspSkinPanel>(Bounds(0, 0, 20, 10), bar);
  auto* windowless = Add<TspSkinStdLabel>(Bounds(30, 0, 20, 10), bar);
  bar->SetSkinData(&skin.Skin());
  EXPECT_EQ(windowed->SkinData(), &skin.Skin());
  EXPECT_EQ(windowless->SkinData(), nullptr);
}

TEST_F(StatusBars, APaintPanelPaintsInsideTheSkinClientRectangle) {
  // The default look goes first and the record is added in the second turn, so the same
  // expectations cover both looks.
  for (bool skinned : {false, true}) {
    if (skinned) Record(false)->clientrect = Rect(2, 2, 38, 18);
    auto* panel = Add<TspSkinPaintPanel>(Bounds(10, 30, 120, 60));
    if (skinned) {
      // The panel is told to use the "statusbar" record, which spares the skin a second record for
      // it.
      panel->SetSkinDataName("statusbar");
      panel->SetSkinData(&skin.Skin());
    }
    std::vector<TRect> seen;
    // The handler holds a reference to seen, which lives for one turn of the loop. Deleting the
    // panel at the end of the turn keeps the handler from outliving it.
    panel->OnPanelPaint = [&](TCanvas* canvas, const TRect& r) {
      seen.push_back(r);
      canvas->Brush()->SetColor(kGreen);
      canvas->FillRect(r);
    };
    panel->Invalidate();
    auto pixels = Capture(panel);
    TRect client;
    panel->GetSkinClientRect(client);
    ASSERT_FALSE(seen.empty()) << skinned;
    // The panel may paint more than once before the capture is done, so the last rectangle is the
    // one compared.
    EXPECT_EQ(seen.back(), client) << skinned;
    EXPECT_NE(client, Rect(0, 0, 120, 60)) << skinned;
    EXPECT_EQ(PixelAt(pixels, client.left, client.top), kGreen) << skinned;
    EXPECT_NE(PixelAt(pixels, 0, 0), kGreen) << "the frame stays the look's: " << skinned;
    delete panel;
  }
}

}  // namespace statusbartest
