// The cool bar over the rebar window class: where each band's control lands for the caption sizes,
// dragging a band to reorder it or to a row of its own, the height following the rows, the rebar
// messages, and a band without a control.
#include <memory>

#include "ControlsGuiSupport.h"
#include "host/HeadlessHost.h"
#include "vcl/Bitmap.h"
#include "vcl/CoolBar.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"
#include "win32/Rebar.h"

namespace ctltest {
namespace {

class CoolBars : public ControlsGui {
 protected:
  // Has to run before the other helpers, which use the form and the bar it stores.
  TCoolBar* MakeBar(int width = 400) {
    form = MakeForm(width + 40, 300);
    bar = Add<TCoolBar>(form, "bar", Bounds(0, 0, width, 75));
    return bar;
  }
  // The control starts on the form, not on the bar, because a windowed child put on the bar gets a
  // band by itself and AddBand would then make a second one.
  TPanel* MakeControl(const char* name, int width = 80, int height = 22) {
    return Add<TPanel>(form, name, Bounds(0, 0, width, height));
  }
  // With a null control the band is left without one. Bands start a new row unless breakRow is
  // false, and two of the 150 wide bands fit side by side in the default 400.
  TCoolBand* AddBand(TWinControl* control, const std::string& text = {}, bool breakRow = true) {
    TCoolBand* band = bar->Bands()->Add();
    band->SetText(text);
    band->SetBreak(breakRow);
    band->SetWidth(150);
    if (control) band->SetControl(control);
    return band;
  }
  // The width (or, on a vertical bar, the height) of `text` in the bar's font.
  int TextExtent(const std::string& text, bool vertical) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bar->Font()->Handle());
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &size);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // The bar's font goes out of the DC before the DC is deleted, since the font belongs to the
    // bar and stays in use.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return vertical ? metrics.tmHeight : size.cx;
  }
  TImageList* MakeImages() {
    // The form owns the list, so it is freed with the form at the end of the test.
    auto* images = new TImageList(form);
    images->SetWidth(16);
    images->SetHeight(16);
    TBitmap picture;
    picture.SetSize(16, 16);
    images->Add(&picture, nullptr);
    return images;
  }

  TestForm* form = nullptr;
  TCoolBar* bar = nullptr;
};

enum CaptionKind { kPlain, kText, kImage, kTextAndImage, kImageWithoutList, kFixedSize, kFixedOrder, kVertical, kTextHidden };

struct CaptionCase {
  const char* name;
  CaptionKind kind;
};

// Joins the bar helpers with the table parameter, so each row of the table runs against a fresh
// form and bar.
class CaptionSizes : public CoolBars, public ::testing::WithParamInterface<CaptionCase> {};

// The room before a band's control: text, image, 4 around content, 4 + 5 for a band that may move.
TEST_P(CaptionSizes, PlaceEachBandControlThatFarAfterTheBandStart) {
  const CaptionKind kind = GetParam().kind;
  MakeBar();
  if (kind == kVertical) {
    bar->SetVertical(true);
    bar->SetAlign(alLeft);
  }
  if (kind == kFixedOrder) bar->SetFixedOrder(true);
  if (kind == kTextHidden) bar->SetShowText(false);
  // The hidden text case still gives the band its text, so a caption size without it proves that
  // ShowText decides, not an empty string.
  const bool withText = kind == kText || kind == kTextAndImage || kind == kFixedSize || kind == kFixedOrder ||
                        kind == kVertical || kind == kTextHidden;
  // The case without a list sets an image index on the band but gives the bar no images.
  const bool withImage = kind == kImage || kind == kTextAndImage || kind == kImageWithoutList;
  if (withImage && kind != kImageWithoutList) bar->SetImages(MakeImages());
  TPanel* control = MakeControl("control");
  TCoolBand* band = AddBand(control, withText ? "Files" : "");
  if (withImage) band->SetImageIndex(0);
  if (kind == kFixedSize) band->SetFixedSize(true);
  Pump();

  const bool vertical = kind == kVertical;
  // The expected size is built up in the order text, image, padding, grip. Image alone gives 16 +
  // 4 + 9 = 29, text with image gives the text width + 2 + 16 + 4 + 9, and a plain band gives just
  // the 9 of the grip.
  int expected = 0;
  if (withText && kind != kTextHidden) expected = TextExtent("Files", vertical);
  // The gap of 2 counts only when text comes before the image. An index without a list still takes
  // 4, which is why the next line leaves that case out: it ends at 4 + 9 = 13.
  if (withImage) expected += kind == kImageWithoutList ? 4 : (expected ? 2 : 0) + 16;
  if (expected && kind != kImageWithoutList) expected += 4;
  // A band of fixed size has no grip, and neither has the first band of a fixed order bar, which
  // is the only band here.
  if (kind != kFixedSize && kind != kFixedOrder) expected += 4 + 5;
  EXPECT_EQ(bar->GetCaptionSize(band), expected);
  // On a vertical bar the band runs downwards, so the caption pushes the control down instead of
  // to the right.
  EXPECT_EQ(vertical ? control->Top() : control->Left(), expected);
  RECT rect{};
  ASSERT_TRUE(SendMessage(bar->Handle(), RB_GETRECT, 0, reinterpret_cast<LPARAM>(&rect)));
  EXPECT_EQ(vertical ? rect.top : rect.left, 0) << "the band starts at the bar's edge";
}

INSTANTIATE_TEST_SUITE_P(
    Table, CaptionSizes,
    ::testing::Values(CaptionCase{"plain", kPlain}, CaptionCase{"text", kText}, CaptionCase{"image", kImage},
                      CaptionCase{"textAndImage", kTextAndImage}, CaptionCase{"imageWithoutList", kImageWithoutList},
                      CaptionCase{"fixedSize", kFixedSize}, CaptionCase{"fixedOrderFirstBand", kFixedOrder},
                      CaptionCase{"vertical", kVertical}, CaptionCase{"textNotShown", kTextHidden}),
    [](const ::testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

TEST_F(CoolBars, OnlyTheFirstBandOfAFixedOrderBarLosesItsGrip) {
  MakeBar();
  bar->SetFixedOrder(true);
  TCoolBand* first = AddBand(MakeControl("first"));
  TCoolBand* second = AddBand(MakeControl("second"));
  Pump();
  EXPECT_EQ(bar->GetCaptionSize(first), 0);
  // The second band keeps the full 4 + 5, although its order is fixed as well.
  EXPECT_EQ(bar->GetCaptionSize(second), 9);
}

TEST_F(CoolBars, ReportBandsAndRowsThroughTheRebarMessages) {
  MakeBar();
  TPanel* a = MakeControl("a");
  TPanel* b = MakeControl("b", 80, 30);
  AddBand(a);
  // Only this band asks for 30, so the rows come out unequal and a mixed up index would show in
  // the rectangles.
  AddBand(b)->SetMinHeight(30);
  Pump();
  HWND window = bar->Handle();
  EXPECT_EQ(SendMessage(window, RB_GETBANDCOUNT, 0, 0), 2);
  RECT first{}, second{};
  SendMessage(window, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessage(window, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&second));
  EXPECT_EQ(first, (RECT{0, 0, bar->ClientWidth(), 25})) << "MinHeight 25 makes the first row";
  EXPECT_EQ(second, (RECT{0, 25, bar->ClientWidth(), 55})) << "the taller band makes the second";
  EXPECT_EQ(SendMessage(window, RB_GETBARHEIGHT, 0, 0), 55);
  EXPECT_EQ(b->BoundsRect(), Rect(9, 25, bar->ClientWidth(), 55)) << "the control fills its band after the grip";
  // Index 5 is past the two bands, and the message reports that by returning zero.
  EXPECT_FALSE(SendMessage(window, RB_GETRECT, 5, reinterpret_cast<LPARAM>(&first)));
}

TEST_F(CoolBars, DraggingABandByItsGripReordersTheBands) {
  MakeBar();
  TPanel* a = MakeControl("a");
  TPanel* b = MakeControl("b");
  AddBand(a);
  // No break, so the second band stays on the first one's row, which a reorder within one row
  // needs.
  AddBand(b, "", false);
  Pump();
  RECT second{};
  SendMessage(bar->Handle(), RB_GETRECT, 1, reinterpret_cast<LPARAM>(&second));
  ASSERT_EQ(second.top, 0) << "both bands share a row";
  // Two pixels into the band is inside its 9 pixel grip.
  input().Press(Screen(bar, second.left + 2, 10));
  Pump();
  // The pointer keeps y 10, inside the row, so the drop changes the order and does not start a new
  // row.
  input().MoveMouse(Screen(bar, 5, 10));
  input().Release(Screen(bar, 5, 10));
  Pump();
  // The collection itself is reordered, so indices taken before the drag now name other bands.
  EXPECT_EQ(bar->Bands()->Items(0)->Control(), b);
  EXPECT_EQ(bar->Bands()->Items(1)->Control(), a);
  EXPECT_LT(b->Left(), a->Left());
}

TEST_F(CoolBars, AutoSizeFollowsTheRowsAndTheParentHearsOfTheChange) {
  MakeBar();
  std::vector<UINT> codes;
  // The old procedure is copied into the lambda and every message is passed on to it, so the form
  // works as usual while the notification codes are collected.
  TWndMethod previous = form->WindowProc;
  form->WindowProc = [&, previous](TMessage& message) {
    if (message.Msg == WM_NOTIFY) codes.push_back(reinterpret_cast<const NMHDR*>(message.LParam)->code);
    previous(message);
  };
  bar->SetAutoSize(true);
  TPanel* a = MakeControl("a");
  TPanel* b = MakeControl("b");
  AddBand(a);
  AddBand(b, "", false);
  Pump();
  const int frame = bar->Height() - bar->ClientHeight();
  EXPECT_EQ(bar->Height(), 25 + frame);
  // The second band dragged below the only row starts a row of its own.
  codes.clear();
  RECT second{};
  SendMessage(bar->Handle(), RB_GETRECT, 1, reinterpret_cast<LPARAM>(&second));
  input().Press(Screen(bar, second.left + 2, 10));
  Pump();
  // The single row ends at 25, so y 40 is below it.
  input().MoveMouse(Screen(bar, 30, 40));
  input().Release(Screen(bar, 30, 40));
  Pump();
  EXPECT_EQ(bar->Height(), 50 + frame);
  // The band keeps its index and gets its own row through Break, which was false when it was
  // added.
  EXPECT_TRUE(bar->Bands()->Items(1)->Break());
  EXPECT_NE(std::find(codes.begin(), codes.end(), RBN_HEIGHTCHANGE), codes.end());
  // The lambda refers to the local codes and the form outlives this body, so the procedure must be
  // put back here. A fatal assertion above would return early and skip it.
  form->WindowProc = previous;
}

TEST_F(CoolBars, ABandWithoutAControlIsGripAndCaptionOnly) {
  MakeBar();
  TCoolBand* empty = AddBand(nullptr, "Empty");
  TPanel* control = MakeControl("control");
  AddBand(control);
  Pump();
  RECT rect{};
  ASSERT_TRUE(SendMessage(bar->Handle(), RB_GETRECT, 0, reinterpret_cast<LPARAM>(&rect)));
  EXPECT_GT(rect.bottom - rect.top, 0);
  EXPECT_EQ(bar->GetCaptionSize(empty), TextExtent("Empty", false) + 4 + 9);
  // The second band breaks the row, so its control starts exactly where the empty band ends.
  EXPECT_EQ(control->Top(), rect.bottom);
  // The control of a band going away leaves the band in place.
  delete control;
  Pump();
  EXPECT_EQ(bar->Bands()->Count(), 2);
  // The band must drop its pointer to the deleted control, and the capture below then draws the
  // bar with that band empty.
  EXPECT_EQ(bar->Bands()->Items(1)->Control(), nullptr);
  ASSERT_TRUE(host().CaptureWindow(bar->Handle()));
}

TEST_F(CoolBars, AWindowedChildPutOnTheBarGetsABand) {
  MakeBar();
  TPanel* control = MakeControl("control");
  // No band is added by hand: changing the parent alone has to create it.
  control->SetParent(bar);
  Pump();
  ASSERT_EQ(bar->Bands()->Count(), 1);
  EXPECT_EQ(bar->Bands()->Items(0)->Control(), control);
  // A band made this way has neither text nor image, so only the 9 of the grip comes before the
  // control.
  EXPECT_EQ(control->Left(), 9);
}

}  // namespace
}  // namespace ctltest
