// The skinned list view on a test form: skin application, no non-client area, the linked bars per
// view style and scrolling from them, and its taken-over header painted from a button record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/HeadlessInput.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinTreeView.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "skintest/ScrollBarPoints.h"
#include "skintest/SkinnedControlsCheck.h"
#include "vcl/Canvas.h"
#include "vcl/ImgList.h"
#include "win32/Header.h"
#include "win32/ListView.h"
#include "win32/WindowFrame.h"
#include "win32/Windows.h"

namespace skinlistviewtest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;

// TColor keeps red in the low byte and blue in the high one, so 0x0000FF is red, 0xFF0000 is blue
// and 0x808000 is half blue plus half green. Pixel checks pass these through Rgb() before
// comparing them with captured pixels.
constexpr TColor kRed = TColor(0x0000FF), kGreen = TColor(0x00FF00), kBlue = TColor(0xFF0000),
                 kYellow = TColor(0x00FFFF), kTeal = TColor(0x808000);

// Fixture for the tests: AddReport builds a list with or without bars, SkinIt gives it a skin, and
// HeaderPoint and HeaderPixel turn header coordinates into the ones that input and captures use.
// Most checks come after a Pump, so that queued paint and layout work has run before anything is
// read.
class SkinListViews : public skintest::ControlTest {
 protected:
  // The base set-up has to come first, because the simulated input is built on host().
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // A 300 x 200 report list at (10, 10) with three 80-pixel columns and `rows` owner-data rows.
  TspSkinListView* AddReport(int rows, bool link = true, const char* name = "Jobs") {
    // The list starts at (10, 10) on the form, so a pixel read straight from a capture needs 10
    // added to both list coordinates.
    auto* list = Add<TspSkinListView>(Bounds(10, 10, 300, 200));
    list->SetName(name);
    list->SetViewStyle(vsReport);
    // With owner data the list stores no rows: SetCount gives only their number and OnData
    // supplies a caption by index, which keeps a list of 100000 rows cheap.
    list->SetOwnerData(true);
    list->SetRowSelect(true);
    list->SetReadOnly(true);
    // Three columns of 80 end at x = 240 in a list 300 wide. Nothing needs to scroll sideways, and
    // 60 pixels of header remain to the right of the last section.
    for (const char* caption : {"File", "Format", "Progress"}) {
      auto* column = static_cast<TListColumn*>(list->Columns()->Add());
      column->SetCaption(caption);
      column->SetWidth(80);
    }
    list->OnData = [](TObject*, TListItem* item) { item->SetCaption("Row " + std::to_string(item->Index())); };
    // Without the links no bars are made, and vbar and hbar keep whatever they held, null in a
    // fresh test. Tests that pass false must not use them.
    if (link) {
      // The bars touch the list's edges: the vertical one starts at x = 10 + 300 and the
      // horizontal one at y = 10 + 200.
      vbar = Add<TspSkinScrollBar>(Bounds(310, 10, 19, 200));
      vbar->SetKind(sbVertical);
      hbar = Add<TspSkinScrollBar>(Bounds(10, 210, 300, 19));
      list->SetVScrollBar(vbar);
      list->SetHScrollBar(hbar);
    }
    // The count is set after the bars are linked, so the bars are already there to respond to the
    // rows.
    list->Items()->SetCount(rows);
    Pump();
    return list;
  }
  // A "HeadButton" record of a 60 x 20 red face (green when pressed) with 4-pixel ends, and a
  // "listview" record of `fontColor` on `background`.
  void SkinIt(TspSkinListView* list, TColor background = kTeal, TColor fontColor = kYellow) {
    auto picture = skintest::SolidBitmap(200, 40, kRed);
    picture->Canvas()->Brush()->SetColor(kGreen);
    // Right and bottom are exclusive, so green covers x 60 to 119 and y 0 to 19, exactly the
    // downskinrect below. The normal face at x 0 to 59 stays red, and one pixel tells the two
    // states apart.
    picture->Canvas()->FillRect(Rect(60, 0, 120, 20));
    skin.AddPicture(std::move(picture));
    auto* head = skin.AddControl<TspDataSkinButtonControl>("HeadButton");
    head->pictureindex = 0;
    head->maskpictureindex = -1;
    head->skinrect = Rect(0, 0, 60, 20);
    head->downskinrect = Rect(60, 0, 120, 20);
    // The stretchable middle runs from x = 4 to 56 of the 60-pixel face, which leaves 4 pixels for
    // each end.
    head->lefttoppoint = Point(4, 0);
    head->righttoppoint = Point(56, 0);
    head->clientrect = Rect(4, 0, 56, 20);
    head->fontcolor = kBlue;
    head->downfontcolor = kBlue;
    // Added second, so this record has index 1 and the button record index 0. A test below relies
    // on both positions, so keep the order of the two AddControl calls.
    auto* view = skin.AddControl<TspDataSkinListView>("listview");
    view->fontname = "Arial";
    view->fontheight = 17;
    view->fontcolor = fontColor;
    view->bgcolor = background;
    // Named before SetSkinData, so that the header's record can be found when the skin is applied.
    // A test that changes the name later and checks the painting calls ChangeSkinData itself.
    list->HeaderSkinDataName = "HeadButton";
    list->SetSkinData(&skin.Skin());
    Pump();
  }
  // Header client coordinates to screen coordinates, which the simulated mouse takes.
  TPoint HeaderPoint(TspSkinListView* list, int x, int y) {
    POINT p{x, y};
    ClientToScreen(list->HeaderHandle(), &p);
    return Point(p.x, p.y);
  }
  // The header's composed pixels in its own coordinates.
  TColor HeaderPixel(TspSkinListView* list, int x, int y) {
    // Capture holds the whole form, so the point is mapped from the header to the form first. Each
    // call captures anew and therefore sees the state after the latest Pump.
    POINT p{x, y};
    MapWindowPoints(list->HeaderHandle(), Form()->Handle(), &p, 1);
    return PixelAt(Capture(), p.x, p.y);
  }

  // The list refers to this skin by address. Changes made to its records after SetSkinData reach
  // the list through ChangeSkinData or the form's relay.
  skintest::MemorySkin skin;
  std::unique_ptr<HeadlessInput> input_;
  TspSkinScrollBar* vbar = nullptr;
  TspSkinScrollBar* hbar = nullptr;
};

// The program's dialog skin, as the build paints it beside the tests.
const std::filesystem::path kDialogSkin =
    std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";

// Covers where font and colours come from: the record, the list's defaults when UseSkinFont is off
// or no skin is set, and the list's initial values when the named record is of another class. In
// the second case only the font falls back; both colours still come from the record.
TEST_F(SkinListViews, SkinApplication) {
  struct Case {
    const char* what;
    const char* recordName;  // "" for none
    bool useSkinFont;
    bool otherClass;
    const char* fontName;
    int fontHeight;
    TColor fontColor, color;
  };
  const Case cases[] = {
      {"record with its font", "listview", true, false, "Arial", 17, kYellow, kTeal},
      {"record, default font", "listview", false, false, "Courier New", 15, kYellow, kTeal},
      {"unskinned", "", true, false, "Courier New", 15, clWindowText, clInfoBk},
      {"record of another class", "listview", true, true, "Arial", 14, clWindowText, clWindow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the list and outliving it in each pass, since the list is deleted at the end
    // of the loop body.
    skintest::MemorySkin memory;
    if (*c.recordName && !c.otherClass) {
      auto* r = memory.AddControl<TspDataSkinListView>(c.recordName);
      r->fontname = "Arial";
      r->fontheight = 17;
      r->fontcolor = kYellow;
      r->bgcolor = kTeal;
    } else if (c.otherClass) {
      // The name matches what the list looks for but the type does not, so a lookup by name alone
      // would wrongly accept it.
      memory.AddControl<TspDataSkinTreeView>(c.recordName);
    }
    auto* list = Add<TspSkinListView>(Bounds(10, 10, 200, 100));
    list->UseSkinFont = c.useSkinFont;
    // The case with the wrong class leaves the defaults alone, so it shows the values the list
    // starts with: Arial, 14, clWindowText on clWindow.
    if (!c.otherClass) {
      TFont font;
      font.SetName("Courier New");
      font.SetHeight(15);
      list->SetDefaultFont(&font);
      // The unskinned case gets clInfoBk, which differs from the initial clWindow, so the check
      // proves that the default colour was applied. With a record, its teal must win over the
      // clWindow default.
      list->SetDefaultColor(c.recordName[0] ? clWindow : clInfoBk);
    }
    list->SetSkinData(*c.recordName ? &memory.Skin() : nullptr);
    EXPECT_EQ(list->Font()->Name(), c.fontName);
    EXPECT_EQ(list->Font()->Height(), c.fontHeight);
    EXPECT_EQ(list->Font()->Color(), c.fontColor);
    EXPECT_EQ(list->Color(), c.color);
    delete list;
  }
}

TEST_F(SkinListViews, TheFontsCharacterSetComesFromTheSkinsTextTable) {
  auto* list = AddReport(0, false);
  TspResourceStrData strings(nullptr);
  strings.CharSet = 204;
  skin.Skin().SetResourceStrData(&strings);
  list->SetSkinData(&skin.Skin());
  EXPECT_EQ(int(list->Font()->Charset()), 204);
  // The table is a local that dies before the skin, so it must be detached here. Detaching alone
  // does not tell the list; ChangeSkinData makes it work out the character set again, now from its
  // default font.
  skin.Skin().SetResourceStrData(nullptr);
  list->ChangeSkinData();
  EXPECT_EQ(list->Font()->Charset(), list->DefaultFont()->Charset());
}

TEST_F(SkinListViews, NoNonClientAreaEvenAfterTheListGrowsPastAPage) {
  auto* list = AddReport(0, false);
  // No rows first, then 200, far more than a 200-pixel list can show, which is when a native bar
  // would appear.
  for (int rows : {0, 200}) {
    SCOPED_TRACE(rows);
    list->Items()->SetCount(rows);
    Pump();
    RECT client{}, window{};
    GetClientRect(list->Handle(), &client);
    GetWindowRect(list->Handle(), &window);
    // The client rectangle starts at 0 and the window rectangle is in screen coordinates, hence
    // the subtraction. Equal sizes mean no border and no native bar takes any space.
    EXPECT_EQ(client.right, window.right - window.left);
    EXPECT_EQ(client.bottom, window.bottom - window.top);
    // No native bar: the right edge shows the rows' background, not a bar.
    EXPECT_EQ(PixelAt(Capture(), 10 + 295, 10 + 150), Rgb(list->Color()));
  }
  // Starting at -1 makes the checks fail if the call writes nothing. For 200 rows the range is 0
  // to 199.
  int minimum = -1, maximum = -1;
  GetScrollRange(list->Handle(), SB_VERT, &minimum, &maximum);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 199) << "the native scroll state stays readable";
}

TEST_F(SkinListViews, ReportBarsFollowTheRowCount) {
  auto* list = AddReport(0);
  const int perPage = ListView_GetCountPerPage(list->Handle());
  // The last case uses 3 rows and expects no bar, so a page must hold at least 3.
  ASSERT_GT(perPage, 2);
  struct Case {
    int rows;
    bool vertical;
  };
  // The limit lies between perPage rows, which just fit, and one more. Ending with 500 and then 3
  // checks that a bar already shown is hidden again.
  for (const Case& c : {Case{0, false}, Case{perPage - 1, false}, Case{perPage, false}, Case{perPage + 1, true},
                        Case{500, true}, Case{3, false}}) {
    SCOPED_TRACE(c.rows);
    list->Items()->SetCount(c.rows);
    Pump();
    EXPECT_EQ(vbar->Visible(), c.vertical);
    EXPECT_EQ(hbar->Both(), c.vertical) << "Both follows the vertical bar";
    if (!c.vertical) continue;
    // Positions are row indexes, so 500 rows give a maximum of 499.
    EXPECT_EQ(vbar->Max(), c.rows - 1);
    EXPECT_EQ(vbar->PageSize(), perPage);
  }
  EXPECT_FALSE(hbar->Visible());
  // The columns now add up to 240 + 400 = 640 pixels in a list 300 wide.
  static_cast<TListColumn*>(list->Columns()->Add())->SetWidth(400);
  Pump();
  EXPECT_TRUE(hbar->Visible()) << "columns wider than the list";
}

TEST_F(SkinListViews, AViewUnderSixPixelsNeverTouchesItsBars) {
  auto* list = AddReport(0);
  // Five pixels high, just under the limit. The 500 rows would otherwise call for the vertical
  // bar.
  list->SetBounds(10, 10, 300, 5);
  list->Items()->SetCount(500);
  Pump();
  EXPECT_FALSE(vbar->Visible());
}

TEST_F(SkinListViews, TheParentRealignsWhenABarAppears) {
  auto* list = AddReport(0);
  // The hidden bar takes no room beside the client-aligned list. Once shown, it claims its width
  // at the right, and the list must shrink by exactly that much.
  vbar->SetAlign(alRight);
  list->SetAlign(alClient);
  Pump();
  const int wide = list->Width();
  list->Items()->SetCount(500);
  Pump();
  ASSERT_TRUE(vbar->Visible());
  EXPECT_EQ(list->Width(), wide - vbar->Width());
}

TEST_F(SkinListViews, ListStyleMovesByColumnsThroughLineMessages) {
  auto* list = AddReport(0);
  list->SetViewStyle(vsList);
  list->Items()->SetCount(400);
  Pump();
  EXPECT_FALSE(vbar->Visible());
  ASSERT_TRUE(hbar->Visible());
  std::vector<WPARAM> lines;
  // The window procedure is wrapped to record the scroll messages and still passes each one on, so
  // the list really scrolls.
  auto inherited = list->WindowProc;
  list->WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_HSCROLL) lines.push_back(m.WParam);
    inherited(m);
  };
  // In list style a position is a column, and the move is sent as one line message per column: 0
  // to 3 gives three to the right, then 3 to 1 gives two to the left. The messages are checked
  // without a Pump, so they must arrive during SetPosition.
  hbar->SetPosition(3);
  EXPECT_EQ(lines, (std::vector<WPARAM>{SB_LINERIGHT, SB_LINERIGHT, SB_LINERIGHT}));
  lines.clear();
  hbar->SetPosition(1);
  EXPECT_EQ(lines, (std::vector<WPARAM>{SB_LINELEFT, SB_LINELEFT}));
  // The wrapper captures locals by reference and must be gone before they are.
  list->WindowProc = inherited;
}

// Each bar steps as the list's own would: an arrow a line (a row, a few characters sideways, a
// column of a list, half an icon) and the track a page (what shows). The job list's horizontal
// bar moved one pixel for either, so its right columns were reachable only by dragging.
TEST_F(SkinListViews, TheArrowsStepALineAndTheTrackAPageInEveryViewStyle) {
  // Leaves room for both bars, which reach x = 329 and y = 229 and have to be clicked.
  Form()->SetBounds(20, 20, 420, 320);
  auto* list = AddReport(0);
  // Makes the columns 240 + 900 = 1140 pixels wide, so that the report also scrolls sideways.
  static_cast<TListColumn*>(list->Columns()->Add())->SetWidth(900);
  struct Case {
    const char* what;
    TViewStyle style;
    bool vertical;
  };
  for (const Case& c : {Case{"report rows", vsReport, true}, Case{"report sideways", vsReport, false},
                        Case{"list columns", vsList, false}, Case{"small icons", vsSmallIcon, true}}) {
    SCOPED_TRACE(c.what);
    list->SetViewStyle(c.style);
    // Emptying the list first keeps the previous style's scroll state out of this case.
    list->Items()->SetCount(0);
    list->Items()->SetCount(3000);
    Pump();
    // Both bars go back to 0, so the arrow's step is measured from a known start.
    for (TspSkinScrollBar* shown : {vbar, hbar})
      if (shown->Visible()) shown->SetPosition(0);
    Pump();
    TspSkinScrollBar* bar = c.vertical ? vbar : hbar;
    ASSERT_TRUE(bar->Visible());
    const int axis = c.vertical ? SB_VERT : SB_HORZ;
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(list->Handle(), axis, &info);
    ASSERT_EQ(bar->Position(), 0);
    const int line = skintest::ClickForward(*input_, bar, skintest::Forward::Arrow, [&] { Pump(); });
    RECT item{};
    ListView_GetItemRect(list->Handle(), 0, &item, LVIR_BOUNDS);
    // Sideways a report scrolls in pixels, so a line is a range rather than one number: at least 8
    // and less than a quarter of the view, which is 75 for a client width of 300.
    if (c.style == vsReport && !c.vertical) {
      EXPECT_GE(line, 8);
      EXPECT_LT(line, list->ClientWidth() / 4);
    } else if (c.style == vsSmallIcon) {
      // Small icons scroll in pixels too, half an item's height per line and never less than 1: an
      // item 17 high gives 8.
      EXPECT_EQ(line, std::max(1, int(item.bottom - item.top) / 2));
    } else {
      EXPECT_EQ(line, 1);
    }
    // The page was read from the list's native scroll state before the clicks, so the bar is held
    // to the list's own idea of a page.
    EXPECT_EQ(skintest::ClickForward(*input_, bar, skintest::Forward::Track, [&] { Pump(); }), int(info.nPage));
    if (c.style == vsReport && !c.vertical) {
      EXPECT_GE(int(info.nPage), list->ClientWidth() - 4);
    }
    EXPECT_EQ(bar->Position(), GetScrollPos(list->Handle(), axis)) << "the rows moved with the bar";
  }
}

TEST_F(SkinListViews, ALongListScrollsToTheBarsPosition) {
  auto* list = AddReport(100000);
  ASSERT_TRUE(vbar->Visible());
  // Scroll messages carry a position in 16 bits, where 70000 would arrive as 70000 - 65536 = 4464.
  // The check of the top index shows that the full value reaches the list.
  vbar->SetPosition(70000);
  Pump();
  EXPECT_EQ(ListView_GetTopIndex(list->Handle()), 70000);
  EXPECT_EQ(GetScrollPos(list->Handle(), SB_VERT), 70000);
  // A short move back, by 10 rows, must land as exactly as the long jump.
  vbar->SetPosition(69990);
  Pump();
  EXPECT_EQ(ListView_GetTopIndex(list->Handle()), 69990);
  // The wheel scrolls natively and the bar follows.
  list->SetFocus();
  // The pointer is put over the list and the list focused, so the wheel reaches it. A notch of -1
  // scrolls down, which is why the position must end above 69990.
  input_->MoveMouse(list->ClientToScreen(Point(100, 100)));
  input_->Wheel(list->ClientToScreen(Point(100, 100)), -1);
  Pump();
  EXPECT_EQ(vbar->Position(), GetScrollPos(list->Handle(), SB_VERT));
  EXPECT_GT(vbar->Position(), 69990);
}

TEST_F(SkinListViews, TheHeaderIsTakenOverOnCreationOnlyWithColumnHeaders) {
  auto* list = AddReport(10, false);
  HWND first = list->HeaderHandle();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, ListView_GetHeader(list->Handle()));
  // A nonzero answer tells Windows that the background is already dealt with, so the header is not
  // erased before it is painted.
  EXPECT_EQ(SendMessage(first, WM_ERASEBKGND, 0, 0), 1);
  // Recreating the window destroys the header as well, so the handle in first is stale from here
  // on and the new one is compared with the list's own.
  list->RecreateWnd();
  Pump();
  ASSERT_NE(list->HeaderHandle(), nullptr) << "taken over again";
  EXPECT_EQ(list->HeaderHandle(), ListView_GetHeader(list->Handle()));
  auto* plain = AddReport(10, false, "Plain");
  plain->SetShowColumnHeaders(false);
  // The header is taken over when the window is created, so the list is recreated for the changed
  // setting to show in HeaderHandle.
  plain->RecreateWnd();
  Pump();
  EXPECT_EQ(plain->HeaderHandle(), nullptr);
}

TEST_F(SkinListViews, TheHeaderIsFourPixelsWiderThanTheListAsks) {
  auto* list = AddReport(10, false);
  RECT header{};
  GetWindowRect(list->HeaderHandle(), &header);
  // With no non-client area, client width equals width: 300 gives a header of 304, and 250 below
  // gives 254.
  EXPECT_EQ(header.right - header.left, list->ClientWidth() + 4);
  list->SetWidth(250);
  Pump();
  GetWindowRect(list->HeaderHandle(), &header);
  EXPECT_EQ(header.right - header.left, 254);
}

TEST_F(SkinListViews, APressOnASectionShowsItPressedAndAnyReleaseClearsIt) {
  auto* list = AddReport(10, false);
  SkinIt(list);
  EXPECT_EQ(HeaderPixel(list, 40, 5), Rgb(kRed));
  // x = 40 lies in section 0, which spans 0 to 80, and x = 120 in section 1, so the two probes
  // tell a pressed section from a pressed header.
  input_->MoveMouse(HeaderPoint(list, 40, 5));
  input_->Press(HeaderPoint(list, 40, 5));
  Pump();
  EXPECT_EQ(list->ActiveSection(), 0);
  EXPECT_EQ(HeaderPixel(list, 40, 5), Rgb(kGreen));
  EXPECT_EQ(HeaderPixel(list, 120, 5), Rgb(kRed)) << "only the pressed section";
  // The release happens far from the header, and the header must still learn of it, or the section
  // would stay green.
  input_->MoveMouse(Point(500, 500));
  input_->Release(Point(500, 500));
  Pump();
  EXPECT_EQ(list->ActiveSection(), -1);
  EXPECT_EQ(HeaderPixel(list, 40, 5), Rgb(kRed));
  // On a divider: no pressed section.
  input_->MoveMouse(HeaderPoint(list, 79, 5));
  input_->Press(HeaderPoint(list, 79, 5));
  Pump();
  EXPECT_EQ(list->ActiveSection(), -1);
  EXPECT_EQ(HeaderPixel(list, 40, 5), Rgb(kRed));
  EXPECT_EQ(HeaderPixel(list, 120, 5), Rgb(kRed));
  input_->Release(HeaderPoint(list, 79, 5));
  Pump();
}

// The column follows its divider while it is dragged: the header paints the section at its new
// width and the rows' cells move before the button is let go (nothing showed until the release).
TEST_F(SkinListViews, DraggingADividerResizesTheSectionAndTheCellsLive) {
  auto* list = AddReport(10, false);
  // Each section is filled with a flat colour, so a single pixel shows which column covers it. At
  // x = 100 that is column 1 before the drag and column 0 after it.
  list->OnDrawHeaderSection = [&](TCanvas* canvas, TListColumn* column, bool, const TRect& r) {
    canvas->Brush()->SetColor(column->Index() == 0 ? kBlue : kYellow);
    canvas->FillRect(r);
  };
  SkinIt(list);
  EXPECT_EQ(HeaderPixel(list, 100, 8), Rgb(kYellow));
  // Dragging the divider from 80 to 120 widens column 0 by 40 pixels. Everything up to the release
  // is checked with the button still down.
  input_->MoveMouse(HeaderPoint(list, 80, 5));
  input_->Press(HeaderPoint(list, 80, 5));
  input_->MoveMouse(HeaderPoint(list, 100, 5));
  input_->MoveMouse(HeaderPoint(list, 120, 5));
  Pump();
  EXPECT_EQ(SendMessage(list->Handle(), LVM_GETCOLUMNWIDTH, 0, 0), 120);
  EXPECT_EQ(list->GetHeaderSectionRect(0).right, 120);
  EXPECT_EQ(HeaderPixel(list, 100, 8), Rgb(kBlue)) << "the header shows the new width";
  EXPECT_EQ(HeaderPixel(list, 130, 8), Rgb(kYellow));
  RECT row{};
  ListView_GetItemRect(list->Handle(), 3, &row, LVIR_BOUNDS);
  // The row is as wide as the columns together: 120 + 80 + 80 = 280.
  EXPECT_EQ(row.right - row.left, 280) << "the rows follow";
  input_->Release(HeaderPoint(list, 120, 5));
  Pump();
  EXPECT_EQ(list->Columns()->Items(0)->Width(), 120);
}

TEST_F(SkinListViews, TheRemainderIsAnOpenEndedSectionOrAFlatFace) {
  auto* list = AddReport(10, false);
  EXPECT_EQ(HeaderPixel(list, 270, 8), Rgb(clBtnFace)) << "unskinned";
  SkinIt(list);
  // The sections end at 240, so x = 270 lies in the remainder.
  EXPECT_EQ(HeaderPixel(list, 270, 8), Rgb(kRed));
  EXPECT_EQ(HeaderPixel(list, 299, 8), Rgb(kRed)) << "no right end: it runs to the edge";
}

TEST_F(SkinListViews, ARecordOfAnotherClassOrWithoutAPicturePaintsTheBuiltInLook) {
  auto* list = AddReport(10, false);
  SkinIt(list);
  auto* head = dynamic_cast<TspDataSkinButtonControl*>(skin.Skin().ControlRecords[0].get());
  ASSERT_NE(head, nullptr);
  // SkinIt adds a single picture, so index 5 names none and the header falls back to the built-in
  // look.
  head->pictureindex = 5;
  list->ChangeSkinData();
  Pump();
  EXPECT_EQ(HeaderPixel(list, 40, 8), Rgb(clBtnFace));
  // This name does find a record, but one for a list view. The picture index is restored too, so
  // the class is the only reason left for the fallback; the record's index, 1, is still reported.
  list->HeaderSkinDataName = "listview";
  head->pictureindex = 0;
  list->ChangeSkinData();
  Pump();
  EXPECT_EQ(HeaderPixel(list, 40, 8), Rgb(clBtnFace));
  EXPECT_EQ(list->HeaderRecordIndex(), 1);
}

TEST_F(SkinListViews, OnDrawHeaderSectionDrawsTheCaptions) {
  auto* list = AddReport(10, false);
  std::vector<std::string> calls;
  list->OnDrawHeaderSection = [&](TCanvas* canvas, TListColumn* column, bool pressed, const TRect& r) {
    // The rectangle is relative to the section, so Progress, which starts at x = 160 in the
    // header, also gets 0 to 80.
    calls.push_back(column->Caption() + (pressed ? " pressed " : " ") + std::to_string(r.left) + "," +
                    std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom));
    canvas->Brush()->SetColor(kBlue);
    // Ten pixels at the section's own origin appear at x = 80 to 89 of the header for the second
    // section, which is why x = 85 is probed below.
    canvas->FillRect(Rect(0, 0, 10, 10));
  };
  SkinIt(list);
  RECT item{};
  Header_GetItemRect(list->HeaderHandle(), 0, &item);
  const std::string size = std::to_string(item.bottom - item.top);
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], "File 0,0,80," + size);
  EXPECT_EQ(calls[2], "Progress 0,0,80," + size);
  EXPECT_EQ(HeaderPixel(list, 85, 5), Rgb(kBlue)) << "drawn on the section's own canvas";
  calls.clear();
  input_->MoveMouse(HeaderPoint(list, 120, 5));
  input_->Press(HeaderPoint(list, 120, 5));
  Pump();
  // Searched for rather than indexed, because a press may repaint other sections as well.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Format pressed 0,0,80," + size), calls.end());
  input_->Release(HeaderPoint(list, 120, 5));
  Pump();
}

// The first column (from the left) holding dark text pixels, or the width when none.
int FirstDarkColumn(TBitmap& face) {
  for (int x = 0; x < face.Width(); ++x) {
    for (int y = 0; y < face.Height(); ++y) {
      // Looks only at the low byte. The red test image has 0xFF there, so it is passed over and
      // the search finds the caption instead.
      if ((skintest::PixelOf(face, x, y) & 0xFF) < 100) return x;
    }
  }
  return face.Width();
}

TEST_F(SkinListViews, CaptionsTooLongEndInAnEllipsisAndLoseTheirAlignmentBesideAnImage) {
  auto* list = AddReport(10, false);
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  images.Add(skintest::SolidBitmap(16, 16, kRed).get(), nullptr);
  auto* column = list->Columns()->Items(0);
  struct Case {
    const char* caption;
    TAlignment alignment;
    bool image;
    int minLeft, maxLeft;  // where the first dark text pixel may start
  };
  // A long caption fills the section whatever its alignment, so it starts at the left margin, or
  // past the 16-pixel image. A short one keeps its right alignment: in a section of 80 pixels, Ab
  // starts at 55 or later, or at 45 or later with an image.
  const Case cases[] = {
      {"A caption far too long for its section", taRightJustify, false, 5, 12},
      {"A caption far too long for its section", taCenter, true, 31, 34},
      {"A caption far too long for its section", taRightJustify, true, 31, 34},
      {"Ab", taRightJustify, false, 55, 75},
      {"Ab", taRightJustify, true, 45, 75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + (c.image ? " with image" : ""));
    list->SetSmallImages(c.image ? &images : nullptr);
    column->SetCaption(c.caption);
    column->SetAlignment(c.alignment);
    column->SetImageIndex(c.image ? 0 : -1);
    TBitmap face;
    face.SetSize(80, 20);
    // Draws straight onto a fresh bitmap, so neither the window nor the previous case can affect
    // the pixels.
    list->DrawHeaderSection(face.Canvas(), column, false, false, Rect(0, 0, 80, 20));
    const int left = FirstDarkColumn(face);
    EXPECT_GE(left, c.minLeft);
    EXPECT_LE(left, c.maxLeft);
    // Only the long captions with an image have a minimum of 31, and only for them is the image
    // expected at the left edge.
    if (c.image && c.minLeft == 31) {
      EXPECT_EQ(skintest::PixelOf(face, 6, 10), Rgb(kRed)) << "the image at the left";
    }
  }
  // The image list is a local, so the list lets go of it before it is destroyed.
  list->SetSmallImages(nullptr);
}

TEST_F(SkinListViews, AWindowDcHandedInWmPaintStaysTheCallers) {
  auto* list = AddReport(10, false);
  HWND header = list->HeaderHandle();
  HDC dc = GetDC(header);
  ASSERT_NE(dc, nullptr);
  // A device context passed in wParam belongs to the sender. The header must paint on it without
  // releasing it, or the drawing and the release below would fail.
  SendMessage(header, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  // Still usable and still ours to release.
  EXPECT_NE(SetPixel(dc, 2, 2, RGB(1, 2, 3)), CLR_INVALID);
  EXPECT_EQ(ReleaseDC(header, dc), 1);
}

TEST_F(SkinListViews, FullDragMapsSectionsThroughTheOrderArray) {
  auto* list = AddReport(10, false);
  list->SetFullDrag(true);
  Pump();
  // The array is indexed by visible place and holds item numbers, so item 2 comes first, then 0,
  // then 1. GetHeaderSectionRect(0) must therefore return the rectangle of item 2.
  int order[] = {2, 0, 1};
  Header_SetOrderArray(list->HeaderHandle(), 3, order);
  const TRect first = list->GetHeaderSectionRect(0);
  RECT item{};
  Header_GetItemRect(list->HeaderHandle(), 2, &item);
  EXPECT_EQ(first.left, item.left);
  EXPECT_EQ(first.left, 0) << "item 2 now shows first";
}

TEST_F(SkinListViews, ASkinFreedFirstLeavesTheListUnskinned) {
  auto* list = AddReport(10, false);
  auto* owned = new TspSkinData(nullptr);
  auto* head = new TspDataSkinListView("listview");
  head->bgcolor = kTeal;
  // The skin data owns its records from here on, so deleting it also frees head.
  owned->ControlRecords.emplace_back(head);
  owned->Empty = false;
  list->SetSkinData(owned);
  EXPECT_EQ(list->Color(), kTeal);
  // The list must drop its pointer while the skin data is being destroyed and go back to its
  // default colour without any call from the test.
  delete owned;
  EXPECT_EQ(list->SkinData(), nullptr);
  EXPECT_EQ(list->Color(), clWindow);
  Pump();
  EXPECT_EQ(HeaderPixel(list, 40, 8), Rgb(clBtnFace));
}

// The bars live on beside the views: moved after a view went, they must call into nothing freed.
TEST_F(SkinListViews, ViewsFreedBeforeTheirBarsTakeTheirHandlersOffThem) {
  auto* list = AddReport(100);
  auto* tree = Add<TspSkinTreeView>(Bounds(10, 240, 100, 50));
  auto* treeBar = Add<TspSkinScrollBar>(Bounds(110, 240, 19, 50));
  treeBar->SetKind(sbVertical);
  tree->SetVScrollBar(treeBar);
  // Proves that linking installed a handler, so the null found later is the result of freeing the
  // view.
  EXPECT_NE(treeBar->OnChange, nullptr);
  delete list;
  delete tree;
  for (TspSkinScrollBar* bar : {vbar, hbar, treeBar}) {
    EXPECT_EQ(bar->OnChange, nullptr);
    // Moves each bar after its view is gone. A handler left behind would run here on a deleted
    // view.
    bar->SetRange(0, 100, 0, 10);
    bar->SetPosition(50);
  }
}

TEST_F(SkinListViews, TheRelayReachesTheListAndTheDialogSkinResolves) {
  auto* list = AddReport(10, false);
  // The skin is set while it has no list view record, so the teal checked below can only come from
  // the relay.
  list->SetSkinData(&skin.Skin());
  auto* view = skin.AddControl<TspDataSkinListView>("listview");
  view->bgcolor = kTeal;
  Form()->RelaySkinChange(&skin.Skin());
  EXPECT_EQ(list->Color(), kTeal);
  TspSkinData dialog(nullptr);
  ASSERT_TRUE(dialog.LoadFromFile(kDialogSkin.string()));
  list->SetSkinData(&dialog);
  list->HeaderSkinDataName = "resizebutton";
  skintest::ExpectSkinnedControlsResolve(Form());
}

TEST_F(SkinListViews, AJobListPaintsOnTheHeadlessHost) {
  auto* list = AddReport(30);
  list->SetOwnerDraw(true);
  list->OnDrawItem = [](TCustomListView* sender, TListItem* item, TRect rect, TOwnerDrawState) {
    sender->Canvas()->Brush()->SetColor(item->Index() % 2 ? kBlue : kYellow);
    sender->Canvas()->FillRect(rect);
  };
  list->OnDrawHeaderSection = [](TCanvas* canvas, TListColumn* column, bool, const TRect& r) {
    // A clear brush keeps the caption's background from covering the skinned face beneath it.
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextRect(r, 6, 2, column->Caption());
  };
  SkinIt(list);
  // Recreated after skinning, so the capture also shows that the new window's header is taken over
  // and painted with the skin.
  list->RecreateWnd();
  Pump();
  auto pixels = Capture();
  SaveShot(pixels, "joblist");
  EXPECT_EQ(HeaderPixel(list, 60, 3), Rgb(kRed));
  // A point inside the columns and below the header. Which row lies there depends on the row
  // height, so either of the alternating colours is accepted.
  const TColor row = PixelAt(pixels, 10 + 150, 10 + 60);
  EXPECT_TRUE(row == Rgb(kYellow) || row == Rgb(kBlue)) << std::hex << row;
  EXPECT_TRUE(vbar->Visible());
}

}  // namespace skinlistviewtest
