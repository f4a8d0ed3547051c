// THeaderControl on the headless host: sections reaching the window, clicks per style, a divider
// dragged through the control, drag reordering and owner-drawn sections.
#include "ControlsGuiSupport.h"
#include "vcl/HeaderControl.h"
#include "vcl/ImgList.h"
#include "win32/Gdi.h"
#include "win32/Header.h"

namespace ctltest {
namespace {

// Records what reaches the dynamic methods, and the section's width MouseUp sees.
class WatchedHeader : public THeaderControl {
 public:
  using THeaderControl::THeaderControl;
  Log calls;
  std::vector<int> widthsAtMouseUp;
  // The index and rectangle of each DrawSection call, in call order.
  std::vector<std::pair<int, TRect>> drawn;

 protected:
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
    // Read before the base call, so it is the width that was already settled when the control's
    // MouseUp began. It needs a header with at least one section.
    widthsAtMouseUp.push_back(Sections()->Items(0)->Width());
    THeaderControl::MouseUp(button, shift, x, y);
  }
  void DrawSection(THeaderSection* section, const TRect& rect, bool pressed) override {
    drawn.emplace_back(section->Index(), rect);
    calls.push_back("draw:" + std::to_string(section->Index()) + (pressed ? ":pressed" : ""));
    // The base call comes after the recording and is what runs OnDrawSection, so a test can watch
    // the method and draw through the event together.
    THeaderControl::DrawSection(section, rect, pressed);
  }
};

// A skinned header's shape: it paints its whole face itself and keeps, from the hit tests its
// WndProc sees, whether the pointer is on a divider, which its mouse handling reads.
class FaceHeader : public THeaderControl {
 public:
  using THeaderControl::THeaderControl;
  bool onDivider = false;
  Log seen;
  void WndProc(TMessage& message) override {
    // The base has to run first: the window fills in the flags of the hit test while handling it,
    // and before that they hold no answer.
    THeaderControl::WndProc(message);
    if (message.Msg == HDM_HITTEST) onDivider = reinterpret_cast<HDHITTESTINFO*>(message.LParam)->flags == HHT_ONDIVIDER;
  }
  void PaintWindow(HDC dc) override {
    RECT client{};
    GetClientRect(Handle(), &client);
    HBRUSH face = CreateSolidBrush(COLORREF(ColorToRGB(clGreen)));
    FillRect(dc, &client, face);
    // The brush is created on each paint, so it is deleted on each paint too, or GDI objects would
    // pile up.
    DeleteObject(face);
  }

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    // Reports the flag left by the latest hit test. The test gets the right word only if a hit
    // test for this position passed through WndProc before MouseDown.
    seen.push_back(std::string("down:") + (onDivider ? "divider" : "section"));
    THeaderControl::MouseDown(button, shift, x, y);
  }
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
    seen.push_back(std::string("up:") + (onDivider ? "divider" : "section"));
    THeaderControl::MouseUp(button, shift, x, y);
  }
};

class HeaderControlGui : public ControlsGui {
 protected:
  // Adds the sections before asking for the window, so they must be handed over when it is
  // created. Sections stand side by side from 0: widths 100, 60 and 80 begin at 0, 100 and 160.
  WatchedHeader* MakeHeader(std::vector<int> widths) {
    TestForm* form = MakeForm(420, 160);
    auto* header = Add<WatchedHeader>(form, "header", Bounds(0, 0, 420, 24));
    for (std::size_t i = 0; i < widths.size(); ++i) {
      THeaderSection* section = header->Sections()->Add();
      section->SetText("Section " + std::to_string(i));
      section->SetWidth(widths[i]);
    }
    header->HandleNeeded();
    Pump();
    return header;
  }
  // Goes through the midpoint, so the control sees movement between the press and the end
  // position. The y of 8 stays inside the header's height of 24, and the queue is pumped once
  // after the release.
  void Drag(TControl* control, int fromX, int toX) {
    input().Press(Screen(control, fromX, 8));
    input().MoveMouse(Screen(control, (fromX + toX) / 2, 8));
    input().MoveMouse(Screen(control, toX, 8));
    input().Release(Screen(control, toX, 8));
    Pump();
  }
  // Gives the window's own order: entry i is the index of the section shown at place i. It uses
  // EXPECT because googletest's ASSERT can't be used in a function that returns a value.
  static std::vector<int> Order(TWinControl* header) {
    std::vector<int> order(std::size_t(Header_GetItemCount(header->Handle())));
    EXPECT_TRUE(Header_GetOrderArray(header->Handle(), int(order.size()), order.data()));
    return order;
  }
};

TEST_F(HeaderControlGui, SectionsReachTheWindowAndSurviveRecreation) {
  WatchedHeader* header = MakeHeader({100, 60, 80});
  HWND window = header->Handle();
  EXPECT_EQ(header->Align(), alTop);
  ASSERT_EQ(Header_GetItemCount(window), 3);
  THeaderSection* middle = header->Sections()->Items(1);
  middle->SetText("Size");
  middle->SetAlignment(taRightJustify);
  char text[32] = {};
  HDITEM item;
  // The mask names the fields the window is to fill. The text is copied into the caller's buffer,
  // whose size must go along in cchTextMax.
  item.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ASSERT_TRUE(Header_GetItem(window, 1, &item));
  EXPECT_STREQ(text, "Size");
  EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, HDF_RIGHT);
  EXPECT_EQ(item.cxy, 60);
  EXPECT_EQ(middle->Left(), 100);
  EXPECT_EQ(middle->Right(), 160);
  // Limits hold for widths set in code.
  middle->SetMaxWidth(70);
  // 200 is cut to the maximum of 70, so the third section now begins at 100 + 70 = 170.
  middle->SetWidth(200);
  EXPECT_EQ(middle->Width(), 70);
  EXPECT_EQ(header->Sections()->Items(2)->Left(), 170);
  EXPECT_TRUE(header->calls.empty()) << "no events for changes made in code";

  header->Sections()->Delete(0);
  EXPECT_EQ(Header_GetItemCount(window), 2);
  EXPECT_EQ(header->Sections()->Items(0)->Left(), 0);
  // The order is set in the window, not through the sections. Recreation therefore has to read it
  // from the old window before that goes, or the new one would start in index order.
  const int order[] = {1, 0};
  ASSERT_TRUE(Header_SetOrderArray(window, 2, order));
  header->RecreateWnd();
  header->HandleNeeded();
  ASSERT_EQ(Header_GetItemCount(header->Handle()), 2);
  EXPECT_EQ(Order(header), (std::vector<int>{1, 0})) << "the order is kept";
  // Section 1 is shown first in the kept order, so it begins at 0 although its index is 1.
  EXPECT_EQ(header->Sections()->Items(1)->Left(), 0);
}

TEST_F(HeaderControlGui, AClickReachesOnSectionClickOnlyOnButtons) {
  // A click must come through just for hsButtons, with clicks allowed and the pointer off the
  // divider. The last row differs from the first only in x: 100 is where the first section ends.
  struct Case {
    THeaderStyle style;
    bool allowClick;
    int x;
    std::size_t clicks;
  } cases[] = {
      {hsButtons, true, 40, 1},
      {hsFlat, true, 40, 0},
      {hsButtons, false, 40, 0},
      {hsButtons, true, 100, 0},  // on the divider
  };
  for (const Case& c : cases) {
    WatchedHeader* header = MakeHeader({100, 60});
    header->SetStyle(c.style);
    header->Sections()->Items(0)->SetAllowClick(c.allowClick);
    std::vector<THeaderSection*> clicked;
    header->OnSectionClick = [&](TCustomHeaderControl* sender, THeaderSection* section) {
      EXPECT_EQ(sender, header);
      clicked.push_back(section);
    };
    input().Click(Screen(header, c.x, 8));
    Pump();
    // Fatal, because clicked[0] is read next and must exist.
    ASSERT_EQ(clicked.size(), c.clicks) << "style " << c.style << " allow " << c.allowClick << " x " << c.x;
    if (c.clicks) {
      EXPECT_EQ(clicked[0], header->Sections()->Items(0));
    }
  }
}

TEST_F(HeaderControlGui, ADividerDraggedThroughTheControlResizesItsSection) {
  WatchedHeader* header = MakeHeader({100, 60});
  THeaderSection* first = header->Sections()->Items(0);
  Log track;
  header->OnSectionTrack = [&](TCustomHeaderControl*, THeaderSection* section, int& width, TSectionTrackState state) {
    EXPECT_EQ(section, first);
    // Records state and width as "state:width". The drag from 100 to 140 must begin with "0:100",
    // the width before it moved, and end with "2:140".
    track.push_back(std::to_string(int(state)) + ":" + std::to_string(width));
  };
  std::vector<int> resized;
  header->OnSectionResize = [&](TCustomHeaderControl*, THeaderSection* section) { resized.push_back(section->Width()); };
  Drag(header, 100, 140);
  EXPECT_EQ(first->Width(), 140);
  EXPECT_EQ(header->Sections()->Items(1)->Left(), 140);
  ASSERT_FALSE(track.empty());
  EXPECT_EQ(track.front(), "0:100");
  EXPECT_EQ(track.back(), "2:140");
  ASSERT_FALSE(resized.empty());
  EXPECT_EQ(resized.back(), 140);
  // The window settled the width before the control's MouseUp ran.
  ASSERT_FALSE(header->widthsAtMouseUp.empty());
  EXPECT_EQ(header->widthsAtMouseUp.back(), 140);

  // Limits hold while dragging, and a track handler may settle the width at the end.
  first->SetMaxWidth(150);
  // The pointer moves 110 to the right, which would make the section 250 wide, but the limit holds
  // it at 150.
  Drag(header, 140, 250);
  EXPECT_EQ(first->Width(), 150);
  header->OnSectionTrack = [](TCustomHeaderControl*, THeaderSection*, int& width, TSectionTrackState state) {
    // The width is passed by reference, so the handler can change the result. Integer division
    // rounds down to tens: 187 / 10 * 10 = 180.
    if (state == tsTrackEnd) width = width / 10 * 10;
  };
  // Lifts the limit of 150, which would otherwise stop the drag before it reached 187.
  first->SetMaxWidth(1000);
  Drag(header, 150, 187);
  EXPECT_EQ(first->Width(), 180);

  // Without FullDrag the section keeps its width until the release.
  header->SetFullDrag(false);
  // Cleared so that the final check sees this drag alone: one resize, at the release. The rounding
  // handler is still set but leaves 200 as it is.
  resized.clear();
  input().Press(Screen(header, 180, 8));
  input().MoveMouse(Screen(header, 200, 8));
  Pump();
  EXPECT_EQ(first->Width(), 180);
  input().Release(Screen(header, 200, 8));
  Pump();
  EXPECT_EQ(first->Width(), 200);
  EXPECT_EQ(resized, std::vector<int>{200});
}

TEST_F(HeaderControlGui, DragReorderAsksTheControlAndMovesTheSection) {
  WatchedHeader* header = MakeHeader({100, 60, 80});
  std::vector<std::pair<int, int>> asked;
  bool allow = true;
  header->OnSectionDrag = [&](TObject*, THeaderSection* from, THeaderSection* to, bool& allowDrag) {
    asked.emplace_back(from->Index(), to->Index());
    // The answer goes back through the reference, so the test can refuse or allow the same drag by
    // changing one variable.
    allowDrag = allow;
  };
  int ended = 0;
  header->OnSectionEndDrag = [&](TObject*) { ++ended; };
  int clicks = 0;
  header->OnSectionClick = [&](TCustomHeaderControl*, THeaderSection*) { ++clicks; };

  // Without DragReorder nothing moves.
  Drag(header, 40, 200);
  EXPECT_EQ(Order(header), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(asked.empty());

  header->SetDragReorder(true);
  allow = false;
  Drag(header, 40, 200);
  EXPECT_EQ(Order(header), (std::vector<int>{0, 1, 2})) << "refused";
  allow = true;
  Drag(header, 40, 200);
  EXPECT_EQ(Order(header), (std::vector<int>{1, 2, 0}));
  // One question for the refused drag and one for the allowed one, both from section 0 to section
  // 2. The end event came once, so the refused drag did not raise it.
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 2}, {0, 2}}));
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(clicks, 0) << "a press released over another section is no click";
  // The sections keep their indexes and show where they are.
  EXPECT_EQ(header->Sections()->Items(0)->Left(), 140);
  EXPECT_EQ(header->Sections()->Items(1)->Left(), 0);
  EXPECT_EQ(header->Sections()->Items(2)->Left(), 60);
}

TEST_F(HeaderControlGui, OwnerDrawnSectionsGoThroughDrawSection) {
  WatchedHeader* header = MakeHeader({100, 60});
  header->Sections()->Items(1)->SetStyle(hsOwnerDraw);
  header->OnDrawSection = [](TCustomHeaderControl* sender, THeaderSection*, const TRect& rect, bool pressed) {
    sender->Canvas()->Brush()->SetColor(pressed ? clRed : clLime);
    sender->Canvas()->FillRect(rect);
  };
  // MakeHeader has already pumped paints, so the records are emptied to leave just the repaint
  // asked for here.
  header->calls.clear();
  header->drawn.clear();
  header->Invalidate();
  Pump();
  ASSERT_EQ(header->drawn.size(), 1u) << "only the owner-drawn section";
  EXPECT_EQ(header->drawn[0].first, 1);
  EXPECT_EQ(header->drawn[0].second, Rect(100, 0, 160, header->ClientHeight()));
  // The capture begins at the corner of the parent's window frame, not at the header's client
  // area. The point is therefore turned into screen coordinates and the frame's corner taken off.
  // Each call captures again, so it sees the latest paint.
  auto pixel = [&](int x, int y) {
    auto pixels = host().CaptureWindow(header->Parent()->Handle());
    RECT frame;
    GetWindowRect(header->Parent()->Handle(), &frame);
    const TPoint p = header->ClientToScreen(Point(x, y));
    return PixelAt(pixels, p.x - frame.left, p.y - frame.top);
  };
  EXPECT_EQ(pixel(130, 8), Rgb(clLime));
  EXPECT_NE(pixel(50, 8), Rgb(clLime)) << "the text section is the window's";
  // The button is held down while the checks run, since the pressed look lasts only until the
  // release. 130 lies in the owner-drawn section, which covers 100 to 160.
  input().Press(Screen(header, 130, 8));
  Pump();
  EXPECT_EQ(header->calls.back(), "draw:1:pressed");
  EXPECT_EQ(pixel(130, 8), Rgb(clRed));
  input().Release(Screen(header, 130, 8));
  Pump();
  EXPECT_EQ(pixel(130, 8), Rgb(clLime));
}

TEST_F(HeaderControlGui, ADescendantPaintsItsOwnFaceAndKnowsWhenThePointerIsOnADivider) {
  TestForm* form = MakeForm(420, 160);
  auto* header = Add<FaceHeader>(form, "face", Bounds(0, 0, 420, 24));
  for (int width : {100, 60}) header->Sections()->Add()->SetWidth(width);
  Pump();
  auto pixels = host().CaptureWindow(form->Handle());
  RECT frame;
  GetWindowRect(form->Handle(), &frame);
  // 40 and 130 are inside the two sections and 300 is past the last one, which ends at 160, so the
  // paint has to cover the empty rest of the header too.
  for (int x : {40, 130, 300}) {
    const TPoint p = header->ClientToScreen(Point(x, 8));
    EXPECT_EQ(PixelAt(pixels, p.x - frame.left, p.y - frame.top), Rgb(clGreen)) << "x " << x;
  }
  input().Click(Screen(header, 40, 8));
  Drag(header, 100, 130);
  Pump();
  // The click at 40 is on a section and the drag starts at 100, on the divider. The divider
  // follows the pointer to 130, so the release is on it as well.
  EXPECT_EQ(header->seen, (Log{"down:section", "up:section", "down:divider", "up:divider"}));
  EXPECT_EQ(header->Sections()->Items(0)->Width(), 130);
}

TEST_F(HeaderControlGui, ImagesReachTheWindowAndAreForgottenWhenFreed) {
  WatchedHeader* header = MakeHeader({100});
  // Has no owner, so the test deletes it itself while the header still refers to it.
  auto* images = new TImageList(nullptr, 16, 16);
  header->SetImages(images);
  // Asks for the handle on each call, so it still works after the window is recreated.
  auto windowList = [&] { return reinterpret_cast<HIMAGELIST>(SendMessage(header->Handle(), HDM_GETIMAGELIST, 0, 0)); };
  EXPECT_EQ(windowList(), images->Handle());
  header->RecreateWnd();
  header->HandleNeeded();
  EXPECT_EQ(windowList(), images->Handle()) << "a new window gets it again";
  delete images;
  EXPECT_EQ(header->Images(), nullptr);
  EXPECT_EQ(windowList(), nullptr);
  // A repaint after the delete would touch the freed list if the header or its window still held
  // it.
  header->Invalidate();
  Pump();
}

}  // namespace
}  // namespace ctltest
