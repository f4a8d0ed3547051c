// The page control, its sheets and the string tab control over the platform's tab class: the
// user's page changes asked and told once, exactly the active sheet shown in the display area,
// hidden and removed sheets, Ctrl+Tab, a subclass's display area and its own painting.
#include <functional>
#include <memory>

#include "ControlsGuiSupport.h"
#include "vcl/Forms.h"
#include "vcl/TabCtrls.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/WindowFrame.h"

namespace ctltest {
namespace {

using platform::host::kControl;
using platform::host::kShift;

// Builds a page control with one sheet per caption, changes pages by mouse, key and code, and
// compares the active page, the visible sheets and the recorded events. MakePages comes first in
// the page control tests: it fills sheets in the order of creation and connects handlers that
// write to events and read veto when called, so a test can turn the veto on or off in between.
// Shown checks the sheets against their windows, ClickTab goes through the real tab rectangles,
// and Composed reads pixels from a capture. The string tab control test builds its own form.
class TabsGui : public ControlsGui {
 protected:
  template <class Pages = TPageControl>
  Pages* MakePages(std::initializer_list<const char*> captions) {
    TestForm* form = MakeForm(420, 320);
    auto* pages = Add<Pages>(form, "pages", Bounds(10, 10, 360, 240));
    for (const char* caption : captions) {
      // The form owns the sheet, so one taken off the page control lives on until it is deleted or
      // the form goes.
      auto* sheet = new TTabSheet(form);
      sheet->SetName(std::string("sheet") + caption);
      sheet->SetCaption(caption);
      sheet->SetPageControl(pages);
      sheets.push_back(sheet);
    }
    pages->TabRect(0);  // the window, with its tabs
    // The handlers are connected after the sheets are in, so filling the control leaves events
    // empty.
    pages->OnChanging = [this](TObject*, bool& allow) {
      events.push_back("changing");
      allow = !veto;
    };
    pages->OnChange = [this, pages](TObject*) {
      events.push_back("change:" + (pages->ActivePage() ? pages->ActivePage()->Caption() : std::string("-")));
    };
    Pump();
    return pages;
  }
  // The shown sheets, by caption.
  std::vector<std::string> Shown(TPageControl* pages) {
    std::vector<std::string> shown;
    for (int i = 0; i < pages->PageCount(); ++i) {
      TTabSheet* sheet = pages->Pages(i);
      if (sheet->Visible()) shown.push_back(sheet->Caption());
      if (sheet->HandleAllocated()) {
        EXPECT_EQ(IsWindowVisible(sheet->Handle()) != FALSE, sheet->Visible()) << sheet->Caption();
      }
    }
    return shown;
  }
  // Takes a tab index, which differs from the page index once an earlier sheet's tab is hidden.
  void ClickTab(TCustomTabControl* tabs, int index) {
    const TRect rect = tabs->TabRect(index);
    input().Click(Screen(tabs, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    Pump();
  }
  // The composed colours of a control's client points, from one capture of its window.
  std::function<TColor(int, int)> Composed(TWinControl* control) {
    HWND top = GetAncestor(control->Handle(), GA_ROOT);
    RECT window{};
    GetWindowRect(top, &window);
    // The returned function keeps this one capture, so later painting does not show in it. The
    // control's place is worked out at each call, so the window has to stay where it was captured.
    return [this, control, window, surface = host().CaptureWindow(top)](int x, int y) {
      const POINT p = Screen(control, x, y);
      return PixelAt(surface, p.x - window.left, p.y - window.top);
    };
  }
  std::vector<TTabSheet*> sheets;
  std::vector<std::string> events;
  bool veto = false;
};

TEST_F(TabsGui, AClickAsksOnChangingAndAVetoKeepsThePage) {
  TPageControl* pages = MakePages({"General", "Video", "Audio"});
  EXPECT_EQ(pages->ActivePage(), sheets[0]) << "the first sheet with a tab becomes active";
  EXPECT_EQ(Shown(pages), (std::vector<std::string>{"General"}));
  EXPECT_EQ(sheets[0]->BoundsRect(), pages->DisplayRect()) << "the sheet fills the display area";

  veto = true;
  ClickTab(pages, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"changing"}));
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  EXPECT_EQ(pages->TabIndex(), 0);
  EXPECT_EQ(Shown(pages), (std::vector<std::string>{"General"}));

  veto = false;
  events.clear();
  ClickTab(pages, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "change:Audio"}));
  EXPECT_EQ(pages->ActivePageIndex(), 2);
  EXPECT_EQ(Shown(pages), (std::vector<std::string>{"Audio"}));
  EXPECT_EQ(sheets[2]->BoundsRect(), pages->DisplayRect());

  events.clear();
  pages->SetActivePage(sheets[1]);
  EXPECT_TRUE(events.empty()) << "a change in code tells no one";
  EXPECT_EQ(pages->TabIndex(), 1);
  EXPECT_EQ(Shown(pages), (std::vector<std::string>{"Video"}));
}

TEST_F(TabsGui, HiddenTabsKeepPageIndexesAndLosingTheActiveSheetSelectsANeighbour) {
  TPageControl* pages = MakePages({"A", "B", "C", "D"});
  pages->SetActivePage(sheets[1]);
  sheets[1]->SetTabVisible(false);
  EXPECT_EQ(SendMessage(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 3) << "the tab is gone";
  EXPECT_EQ(sheets[1]->PageIndex(), 1) << "the page stays in its place";
  EXPECT_EQ(sheets[1]->TabIndex(), -1);
  EXPECT_EQ(sheets[2]->TabIndex(), 1);
  EXPECT_EQ(pages->ActivePage(), sheets[2]) << "the next sheet with a tab";
  EXPECT_EQ(Shown(pages), (std::vector<std::string>{"C"}));
  ClickTab(pages, 1);
  EXPECT_EQ(pages->ActivePage(), sheets[2]) << "tab 1 is now C's";
  // B is hidden, so tab 2 belongs to D, the page with index 3.
  ClickTab(pages, 2);
  EXPECT_EQ(pages->ActivePage(), sheets[3]);

  // The last sheet goes: the one before it with a tab takes over.
  delete sheets[3];
  EXPECT_EQ(pages->PageCount(), 3);
  EXPECT_EQ(pages->ActivePage(), sheets[2]);
  EXPECT_EQ(Shown(pages), (std::vector<std::string>{"C"}));
  // C has no sheet after it now and B before it has no tab, so the choice passes over B to A.
  sheets[2]->SetPageControl(nullptr);
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  EXPECT_EQ(Shown(pages), (std::vector<std::string>{"A"}));
  EXPECT_EQ(pages->TabIndex(), 0);
  sheets[1]->SetTabVisible(true);
  EXPECT_EQ(Shown(pages), (std::vector<std::string>{"A"})) << "a tab coming back does not take over";
  // B moves in front of A, which shifts A's tab from 0 to 1 without changing the active page.
  sheets[1]->SetPageIndex(0);
  EXPECT_EQ(pages->Pages(0), sheets[1]);
  EXPECT_EQ(pages->TabIndex(), 1) << "the active sheet's tab moved with the order";
  delete sheets[2];
}

TEST_F(TabsGui, CtrlTabWalksThePagesWithTabsRoundTheEnds) {
  TPageControl* pages = MakePages({"A", "B", "C", "D"});
  sheets[2]->SetTabVisible(false);
  auto* field = Add<Field>(sheets[0], "field", Bounds(10, 10, 80, 20), &log, "field");
  Pump();
  // The walk starts with the focus on a field inside the sheet, so Ctrl+Tab must reach the page
  // control from a descendant, and the focus needs a new place when that sheet is hidden.
  field->SetFocus();
  Pump();
  // C has no tab, so the forward walk is A, B, D and round to A; with Shift it goes back round to
  // D and then B.
  struct Step {
    unsigned modifiers;
    const char* page;
  } steps[] = {{kControl, "B"}, {kControl, "D"}, {kControl, "A"}, {kControl | kShift, "D"}, {kControl | kShift, "B"}};
  for (const Step& step : steps) {
    input().Key(VK_TAB, step.modifiers);
    Pump();
    EXPECT_EQ(pages->ActivePage()->Caption(), step.page);
  }
  EXPECT_EQ(events.size(), 10u) << "each step asked and told";
  EXPECT_TRUE(pages->Focused()) << "the focus left the hidden sheet for the tabs";
  input().Key(VK_TAB);
  Pump();
  EXPECT_EQ(pages->ActivePage()->Caption(), "B") << "Tab alone moves the focus, not the page";
}

TEST_F(TabsGui, TheScrollerAndScrollMessagesReachTheWindowThroughTheControl) {
  TPageControl* pages = MakePages({"General", "Video", "Audio", "Subtitles", "Tags", "Trim", "Crop", "Output"});
  // Eight tabs of 80 pixels need 640, far more than the 300 given below, so the tab class has to
  // offer its scroller.
  pages->SetTabWidth(80);
  pages->SetBounds(10, 10, 300, 200);
  Pump();
  HWND scroller = nullptr;
  for (HWND child = GetWindow(pages->Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[64] = {};
    GetClassName(child, name, sizeof name);
    if (std::string(name) == kUpDownClassName) scroller = child;
  }
  ASSERT_NE(scroller, nullptr);
  RECT at{};
  GetClientRect(scroller, &at);
  POINT right{at.right - 4, at.bottom / 2};
  ClientToScreen(scroller, &right);
  input().Click(right);
  Pump();
  EXPECT_LE(pages->TabRect(0).right, 0);
  EXPECT_GT(pages->TabRect(1).right, 0);
  // A descendant with a scroller of its own takes the platform's away and scrolls by message.
  DestroyWindow(scroller);
  // Position 3 makes the tab with index 3 the first one in view, so its left edge is 0 and tab 2
  // lies outside.
  pages->Perform(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
  EXPECT_LE(pages->TabRect(2).right, 0);
  EXPECT_EQ(pages->TabRect(3).left, 0);
  ClickTab(pages, 4);
  EXPECT_EQ(pages->ActivePage(), sheets[4]);
}

// A descendant that answers the display area and the tab rectangles itself, as a skinned one does.
class AdjustedPages : public TPageControl {
 public:
  explicit AdjustedPages(TComponent* owner) : TPageControl(owner) {}
  void WndProc(TMessage& message) override {
    // The inherited answer comes first, because the changes below are made to the rectangle it
    // filled in.
    TPageControl::WndProc(message);
    // A WParam of 0 asks for the display area of a given window rectangle; the opposite conversion
    // is left as it is.
    if (message.Msg == TCM_ADJUSTRECT && message.WParam == 0) {
      auto* rect = reinterpret_cast<RECT*>(message.LParam);
      rect->left = 1;
      rect->top -= 5;
    }
    if (message.Msg == TCM_GETITEMRECT && message.Result) OffsetRect(reinterpret_cast<RECT*>(message.LParam), 0, -2);
  }
};

TEST_F(TabsGui, ASubclassesAnswersPlaceTheSheets) {
  auto* pages = MakePages<AdjustedPages>({"A", "B"});
  RECT plain{0, 0, 360, 240};
  const TRect client = pages->ClientRect();
  plain = client;
  SendMessage(pages->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&plain));
  EXPECT_EQ(plain.left, 1);
  EXPECT_EQ(sheets[0]->BoundsRect(), pages->DisplayRect());
  EXPECT_EQ(sheets[0]->Left(), 1);
  // The platform's top of 2 less the 2 taken off in WndProc gives 0, so TabRect goes through the
  // subclass too.
  EXPECT_EQ(pages->TabRect(0).top, 0);
}

// A descendant painting everything itself.
class RedPages : public TPageControl {
 public:
  explicit RedPages(TComponent* owner) : TPageControl(owner) {}
  void PaintWindow(HDC dc) override {
    RECT all{0, 0, Width(), Height()};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, red);
    DeleteObject(red);
  }
};

TEST_F(TabsGui, ADescendantsPaintWindowReplacesTabsAndFrame) {
  auto* pages = MakePages<RedPages>({"General", "Video", "Audio"});
  pages->Invalidate();
  Pump();
  const TRect display = pages->DisplayRect();
  const TRect sheet = sheets[0]->BoundsRect();
  int others = 0;
  const auto pixel = Composed(pages);
  for (int y = 0; y < pages->Height(); y += 3) {
    for (int x = 0; x < pages->Width(); x += 3) {
      const POINT p{x, y};
      // The sheet is a window of its own and paints itself, so its pixels are left out.
      if (PtInRect(&sheet, p)) continue;
      // TColor keeps red in the lowest byte, so 0x0000FF is the RGB(255, 0, 0) of the brush.
      if (pixel(x, y) != TColor(0x0000FF)) ++others;
    }
  }
  EXPECT_EQ(others, 0) << "every pixel outside the sheet is the descendant's";
  EXPECT_GT(display.top, 0);
}

TEST_F(TabsGui, TabControlTabsFromStringsOverOneArea) {
  TestForm* form = MakeForm(420, 320);
  auto* tabs = Add<TTabControl>(form, "tabs", Bounds(10, 10, 300, 200));
  tabs->Tabs()->Add("One");
  tabs->Tabs()->Add("Two");
  tabs->Tabs()->Add("Three");
  auto* inside = Add<Field>(tabs, "inside", Bounds(0, 0, 50, 20), &log, "inside");
  inside->SetAlign(alClient);
  tabs->SetTabIndex(0);
  Pump();
  EXPECT_EQ(inside->BoundsRect(), tabs->DisplayRect()) << "children align in the display area";
  int changes = 0;
  tabs->OnChange = [&](TObject*) { ++changes; };
  // The click selects the third tab and also gives the control the focus, which the arrow key
  // below relies on.
  ClickTab(tabs, 2);
  EXPECT_EQ(tabs->TabIndex(), 2);
  EXPECT_EQ(changes, 1);
  input().Key(VK_LEFT);
  Pump();
  EXPECT_EQ(tabs->TabIndex(), 1) << "arrows on the focused tabs";
  EXPECT_EQ(changes, 2);
  // Removing the unselected third tab leaves index 1 valid; the new window must then be filled
  // from the remaining two strings.
  tabs->Tabs()->Delete(2);
  tabs->SetMultiLine(true);
  EXPECT_EQ(SendMessage(tabs->Handle(), TCM_GETITEMCOUNT, 0, 0), 2) << "a new window gets the tabs again";
  EXPECT_EQ(tabs->TabIndex(), 1) << "and the selection";
}

}  // namespace
}  // namespace ctltest
