// The MDI tabs bar on a multiple-document main form with real children: layout, hover, activation,
// drag reordering with its inverting drop marker, the tab faces from the skin (flipped at the
// bottom, coloured by state) and the built-in look when the skin gives nothing to draw from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SkinnedFormTestSupport.h"
#include "win32/Screen.h"
#include "skin/data/ControlRecords.h"
#include "skin/forms/SkinMDITabsBar.h"

namespace {

using formtest::SkinnedFormGui;

// Tab faces: the upper half of each face has one colour, the lower half another, so that a flip shows.
inline constexpr TColor kTabTop = TColor(0x204060), kTabBottom = TColor(0x602040);
// The five face and background colours all differ, so one pixel read from a painted bar tells
// which face was drawn and which half of it lies there.
inline constexpr TColor kActiveTop = TColor(0x206020), kActiveBottom = TColor(0x404000);
inline constexpr TColor kBackground = TColor(0x305030);
// None of these font colours appears in a face, so text can be found by counting pixels that match
// exactly.
inline constexpr TColor kFocusFont = clRed, kActiveFont = clLime, kFont = clBlue, kMouseInFont = clYellow;

// The bar with its faces exposed, so that a test can paint it into a bitmap of its own.
class TestBar : public TspSkinMDITabsBar {
 public:
  using TspSkinMDITabsBar::TspSkinMDITabsBar;
  // The bitmap has the bar's current size, so its pixels have the same coordinates as the bar's
  // client area. The caller owns it.
  std::unique_ptr<TBitmap> Face() {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(Width(), Height());
    // The record is looked up before SkinRecordIndex is read, so the branch below follows the skin
    // and record name set last. An index of -1 means there is no record to draw from.
    GetSkinData();
    if (SkinRecordIndex != -1)
      CreateControlSkinImage(b.get());
    else
      CreateControlDefaultImage(b.get());
    return b;
  }
};

// The form owns the bar and the Application owns the children. The children vector keeps creation
// order, while Order() gives the order of the tabs, which a drag changes.
class MDITabsBar : public SkinnedFormGui {
 protected:
  void SetUp() override {
    SkinnedFormGui::SetUp();
    // The main form of the application is the MDI frame, as CheckActive asks the main form.
    delete form;
    // The first form made through CreateForm becomes the application's main form. The base
    // fixture's form has to be gone by then, and its pointer is filled again here.
    Application->CreateForm(form);
    // The frame style comes before any child is made, as a form can become fsMDIChild only under a
    // main form of style fsMDIForm.
    form->SetFormStyle(fsMDIForm);
    form->SetBounds(0, 0, 700, 400);
    form->Show();
    bar = new TestBar(form);
    bar->SetParent(form);
    // The tests' numbers rest on this size: six default tabs of 100 fill the 600 pixels exactly,
    // and 21 is the bottom edge of each tab until a skin or an alignment changes the height.
    bar->SetBounds(0, 0, 600, 21);
    Pump();
  }
  // Makes and shows an MDI child, then gives it a tab by hand, since it has no skinned-form
  // component that could announce it to the bar. The child shown last is the active one, which
  // several tests rely on.
  TForm* AddChild(const std::string& caption) {
    auto* child = new TForm(Application);
    child->AfterConstruction();
    child->SetFormStyle(fsMDIChild);
    child->SetCaption(caption);
    child->SetBounds(10, 10, 200, 150);
    child->Show();
    children.push_back(child);
    bar->AddTab(child);
    Pump();
    return child;
  }
  // Empty captions keep the faces free of text, so single pixels can be checked.
  void AddChildren(int n) {
    for (int i = 0; i < n; ++i) AddChild("");
  }
  // The simulated mouse works in screen coordinates. The point may lie outside the bar, as when a
  // test moves the pointer away below it.
  POINT OnBar(int x, int y) {
    const TPoint p = bar->ClientToScreen(TPoint{x, y});
    return POINT{p.x, p.y};
  }
  std::vector<TCustomForm*> Order() const {
    std::vector<TCustomForm*> order;
    for (int i = 0; i < bar->TabCount(); ++i) order.push_back(bar->Tab(i)->Child);
    return order;
  }
  // A skin with a "tab" record cut from one active picture: normal face (0, 0, 60, 20), active
  // face (0, 20, 60, 40), background (60, 0, 70, 20).
  TspDataSkinTabControl* TabSkin() {
    // The whole picture starts in the background colour, so the background piece at 60 to 70 needs
    // no fill of its own.
    auto picture = skintest::SolidBitmap(80, 40, kBackground);
    TCanvas* c = picture->Canvas();
    // FillRect leaves out the right and bottom edges, so the bands below meet at rows 10, 20 and
    // 30 without overlapping.
    auto fill = [c](TRect r, TColor colour) {
      c->Brush()->SetColor(colour);
      c->FillRect(r);
    };
    fill(TRect{0, 0, 60, 10}, kTabTop);
    fill(TRect{0, 10, 60, 20}, kTabBottom);
    fill(TRect{0, 20, 60, 30}, kActiveTop);
    fill(TRect{0, 30, 60, 40}, kActiveBottom);
    // The canvas belongs to the picture, so all drawing is finished before the picture is handed
    // over.
    const int index = memory.AddPicture(std::move(picture));
    // The record stays with the memory skin. Tests change it through the returned pointer before
    // they give the skin to the bar.
    auto* r = memory.AddControl<TspDataSkinTabControl>("tab");
    r->pictureindex = index;
    // This rectangle is 20 high, which becomes the bar's height when it takes its size from the
    // skin. Each band has one colour across its width, so stretching a face from 60 to 100 pixels
    // leaves the checked colours alone.
    r->tabrect = TRect{0, 0, 60, 20};
    r->activetabrect = TRect{0, 20, 60, 40};
    r->tabsbgrect = TRect{60, 0, 70, 20};
    r->tableftoffset = 5;
    r->tabrightoffset = 5;
    r->fontname = "Arial";
    r->fontheight = 18;
    r->fontstyle = TFontStyles{fsBold};
    r->fontcolor = kFont;
    // The active and focus colours differ so that a test can tell which of the two an active tab's
    // text uses.
    r->activefontcolor = kActiveFont;
    r->focusfontcolor = kFocusFont;
    r->mouseinfontcolor = kMouseInFont;
    r->tabstretcheffect = true;
    return r;
  }
  static TColor At(TBitmap& b, int x, int y) { return skintest::PixelOf(b, x, y); }
  // Counts exact matches, with the right and bottom edges left out. Blended pixels at the edge of
  // a letter do not count.
  static int Count(TBitmap& b, const TRect& r, TColor colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += skintest::PixelOf(b, x, y) == colour;
    return n;
  }

  TestBar* bar = nullptr;
  std::vector<TForm*> children;
  skintest::MemorySkin memory;
};

// The expected left and right edge of each tab, in tab order.
struct LayoutCase {
  int children;
  std::vector<std::pair<int, int>> spans;
};

TEST_F(MDITabsBar, TabsAreDefaultTabWidthWideUntilTheyNoLongerFitThenShareTheBarAndTheLastReachesItsEnd) {
  const LayoutCase cases[] = {
      {1, {{0, 100}}},
      {3, {{0, 100}, {100, 200}, {200, 300}}},
      {6, {{0, 100}, {100, 200}, {200, 300}, {300, 400}, {400, 500}, {500, 600}}},
      // 600 / 7 = 85; the last tab takes the 5 pixels left over.
      {7, {{0, 85}, {85, 170}, {170, 255}, {255, 340}, {340, 425}, {425, 510}, {510, 600}}},
  };
  for (const LayoutCase& c : cases) {
    // This drops the tabs but not the child forms, which pile up over the cases to 17. The layout
    // must therefore follow the number of tabs, not the number of MDI children.
    bar->ClearObjects();
    AddChildren(c.children);
    // Lays the tabs out now, so that the rectangles read below do not depend on a paint having
    // happened.
    bar->CalcObjectRects();
    ASSERT_EQ(bar->TabCount(), c.children);
    for (int i = 0; i < c.children; ++i) {
      const TRect r = bar->Tab(i)->ObjectRect;
      EXPECT_EQ(std::make_pair(int(r.left), int(r.right)), c.spans[size_t(i)]) << c.children << " tabs, tab " << i;
      EXPECT_EQ(r.top, 0);
      EXPECT_EQ(r.bottom, bar->Height());
    }
  }
}

TEST_F(MDITabsBar, PointIsFoundWithAllFourEdgesIncluded) {
  AddChildren(2);
  bar->CalcObjectRects();
  EXPECT_EQ(bar->GetTabIndex(0, 0), 0);
  // The shared edge belongs to the first tab that has it.
  EXPECT_EQ(bar->GetTabIndex(100, 5), 0);
  // The second tab spans 100 to 200 and 0 to 21, so this point lies on its bottom edge. The misses
  // below are one pixel past the right edge and one past the bottom.
  EXPECT_EQ(bar->GetTabIndex(101, 21), 1);
  EXPECT_EQ(bar->GetTabIndex(201, 5), -1);
  EXPECT_EQ(bar->GetTab(150, 5), bar->Tab(1));
  EXPECT_EQ(bar->GetTab(150, 22), nullptr);
}

TEST_F(MDITabsBar, DraggingTheFirstTabPastTheMiddleOfTheThirdMakesItTheThird) {
  AddChildren(3);
  const std::vector<TCustomForm*> before = Order();
  input().Press(OnBar(50, 10));
  // Its right edge at 100 + 151 = 251 lies past the third tab's middle (250).
  input().MoveMouse(OnBar(150, 10));
  // The first step moves the tab by 100, which puts its right edge at 200, still short of 250.
  // This second step carries it over.
  input().MoveMouse(OnBar(201, 10));
  Pump();
  EXPECT_TRUE(bar->Dragging());
  EXPECT_EQ(bar->GetMoveIndex(), 2);
  input().Release(OnBar(201, 10));
  Pump();
  EXPECT_FALSE(bar->Dragging());
  // The target index is the tab's final place: the two tabs it passed each move one place to the
  // left.
  EXPECT_EQ(Order(), (std::vector<TCustomForm*>{before[1], before[2], before[0]}));
}

TEST_F(MDITabsBar, DropTargetsOnEitherSide) {
  AddChildren(3);
  const std::vector<TCustomForm*> before = Order();
  // Short of the second tab's middle: no target, nothing moves.
  input().Press(OnBar(50, 10));
  // A move of 49 puts the right edge at 149, one pixel short of the second tab's middle at 150.
  input().MoveMouse(OnBar(99, 10));
  Pump();
  EXPECT_EQ(bar->GetMoveIndex(), -1);
  input().Release(OnBar(99, 10));
  Pump();
  EXPECT_EQ(Order(), before);
  // The third dragged left past the first's middle becomes the first.
  input().Press(OnBar(250, 10));
  // A move of 160 to the left takes the left edge from 200 to 40, below the first tab's middle at
  // 50.
  input().MoveMouse(OnBar(90, 10));
  Pump();
  EXPECT_EQ(bar->GetMoveIndex(), 0);
  input().Release(OnBar(90, 10));
  Pump();
  EXPECT_EQ(Order(), (std::vector<TCustomForm*>{before[2], before[0], before[1]}));
}

TEST_F(MDITabsBar, ClickWithoutMovingActivatesTheChildFiresDownAndUpAndKeepsTheOrder) {
  AddChildren(3);
  const std::vector<TCustomForm*> before = Order();
  std::vector<std::string> log;
  bar->OnTabMouseDown = [&](TMouseButton b, TShiftState, TspMDITab* tab) {
    // The left button has the value 0, so a left click logs "down 0" and "up 0".
    log.push_back("down " + std::to_string(int(b)) + (tab->Child == before[0] ? " first" : " other"));
  };
  bar->OnTabMouseUp = [&](TMouseButton b, TShiftState, TspMDITab* tab) {
    log.push_back("up " + std::to_string(int(b)) + (tab->Child == before[0] ? " first" : " other"));
  };
  // The first child must not be active yet, or the last check would pass without the click doing
  // anything.
  ASSERT_NE(form->ActiveMDIChild(), before[0]);
  input().Click(OnBar(50, 10));
  Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"down 0 first", "up 0 first"}));
  EXPECT_EQ(Order(), before);
  EXPECT_FALSE(bar->Dragging());
  EXPECT_EQ(form->ActiveMDIChild(), before[0]);
}

TEST_F(MDITabsBar, WithoutMoveTabsAPressAndMoveDoesNotDrag) {
  AddChildren(3);
  const std::vector<TCustomForm*> before = Order();
  bar->MoveTabs = false;
  input().Press(OnBar(50, 10));
  // With MoveTabs on, this move would put the right edge at 300, past the third tab's middle, and
  // reorder the tabs.
  input().MoveMouse(OnBar(250, 10));
  Pump();
  EXPECT_FALSE(bar->Dragging());
  input().Release(OnBar(250, 10));
  Pump();
  EXPECT_EQ(Order(), before);
}

TEST_F(MDITabsBar, DropMarkerInvertsWhatIsUnderIt) {
  AddChildren(3);
  input().Press(OnBar(50, 10));
  input().MoveMouse(OnBar(201, 10));
  Pump();
  ASSERT_EQ(bar->GetMoveIndex(), 2);
  // The marker belongs to a drag in progress, so the face is painted while the button is still
  // down.
  auto face = bar->Face();
  // Target's right edge, x = 300: three inverted columns over the bar's background.
  const TColor background = TColor(ColorToRGB(clBtnFace));
  // The mask keeps the three colour bytes, as the complement also sets the unused top byte:
  // 0xF0F0F0 would give 0x0F0F0F.
  const TColor inverted = TColor(~COLORREF(background) & 0xFFFFFF);
  for (int x = 299; x <= 301; ++x) EXPECT_EQ(At(*face, x, 0), inverted) << x;
  // The triangles do not reach this far out in the top row, so the column next to the line is
  // still plain background there.
  EXPECT_EQ(At(*face, 303, 0), background);
  // The right triangle's tip and its far side at mid-height.
  EXPECT_EQ(At(*face, 302, 10), inverted);
  EXPECT_EQ(At(*face, 305, 10), inverted);
  EXPECT_EQ(At(*face, 298, 10), inverted) << "left triangle";
  EXPECT_EQ(At(*face, 295, 10), inverted) << "left triangle";
  input().Release(OnBar(201, 10));
  Pump();
}

TEST_F(MDITabsBar, HoverEntersAndLeavesTabsAndShowsThePointerColour) {
  AddChildren(2);
  std::vector<std::string> log;
  auto name = [&](TspMDITab* tab) { return tab->Child == children[0] ? std::string("A") : std::string("B"); };
  bar->OnTabMouseEnter = [&](TspMDITab* tab) { log.push_back("enter " + name(tab)); };
  bar->OnTabMouseLeave = [&](TspMDITab* tab) { log.push_back("leave " + name(tab)); };
  bar->CalcObjectRects();
  input().MoveMouse(OnBar(50, 10));
  Pump();
  EXPECT_TRUE(bar->Tab(0)->MouseIn);
  auto face = bar->Face();
  EXPECT_EQ(At(*face, 1, 1), TColor(RGB(182, 189, 210)));
  EXPECT_EQ(At(*face, 101, 1), TColor(ColorToRGB(clBtnFace)));
  input().MoveMouse(OnBar(150, 10));
  // This point is far below the bar, so the second tab is left without another being entered.
  input().MoveMouse(OnBar(150, 200));
  Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"enter A", "leave A", "enter B", "leave B"}));
  EXPECT_FALSE(bar->Tab(1)->MouseIn);
}

TEST_F(MDITabsBar, CheckActiveMarksTheMainFormsActiveChildAndDefaultLookShowsIt) {
  AddChildren(3);
  children[1]->BringToFront();
  Pump();
  ASSERT_EQ(form->ActiveMDIChild(), children[1]);
  bar->CheckActive();
  // Comparing every tab also catches a second tab that is wrongly marked.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bar->Tab(i)->Active, bar->Tab(i)->Child == children[1]) << i;
  auto face = bar->Face();
  const int activeLeft = bar->Tab(1)->ObjectRect.left;
  EXPECT_EQ(At(*face, activeLeft + 1, 1), TColor(RGB(133, 147, 181)));
}

// Children without a skinned form of their own: a click into one or a drag of another by its
// caption brings it to the front, and the bar of the main form's component marks its tab.
TEST_F(MDITabsBar, TheChildAClickOrADragBringsToTheFrontHasItsTabMarked) {
  auto* mainComponent = new TspSkinnedForm(form);
  mainComponent->SetMDITabsBar(bar);
  Pump();
  AddChildren(3);
  // All children start at the same place. Once these two are moved, no child covers another, so
  // the click and the drag below reach the intended one.
  children[0]->SetBounds(300, 120, 200, 150);
  children[1]->SetBounds(20, 200, 200, 150);
  Pump();
  ASSERT_EQ(form->ActiveMDIChild(), children[2]);
  // Called by hand just to set the starting marks. After the click and the drag the test makes no
  // such call, so the marks must come from the component.
  bar->CheckActive();
  const auto marked = [&](TCustomForm* child) {
    for (int i = 0; i < 3; ++i)
      if (bar->Tab(i)->Active != (bar->Tab(i)->Child == child)) return false;
    return true;
  };
  ASSERT_TRUE(marked(children[2]));
  const TPoint inside = children[0]->ClientToScreen(TPoint{100, 100});
  input().Click(POINT{inside.x, inside.y});
  Pump();
  ASSERT_EQ(form->ActiveMDIChild(), children[0]);
  EXPECT_TRUE(marked(children[0])) << "a click";
  // The caption lies above the client area, below the top border.
  RECT frame;
  GetWindowRect(children[1]->Handle(), &frame);
  const POINT caption{frame.left + 60, frame.top + GetSystemMetrics(SM_CYFRAME) + 4};
  // Checks that the computed point really is on the caption, so that a different frame size fails
  // here and not as a drag that does nothing.
  ASSERT_EQ(SendMessage(children[1]->Handle(), WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
  input().Press(POINT{caption.x, caption.y});
  input().MoveMouse(POINT{caption.x + 30, caption.y + 20});
  input().Release(POINT{caption.x + 30, caption.y + 20});
  Pump();
  ASSERT_EQ(form->ActiveMDIChild(), children[1]);
  EXPECT_TRUE(marked(children[1])) << "a drag";
  delete mainComponent;
}

TEST_F(MDITabsBar, CheckActiveWithoutAnActiveChildKeepsTheMarks) {
  AddChildren(1);
  bar->CheckActive();
  ASSERT_TRUE(bar->Tab(0)->Active);
  delete children[0];
  children.clear();
  Pump();
  // The going child took its tab along; a new tab keeps its own mark with no child active.
  EXPECT_EQ(bar->TabCount(), 0);
  // A plain form that is neither shown nor made an MDI child, so it can have a tab while the main
  // form still has no active child.
  auto* orphan = new TForm(Application);
  orphan->AfterConstruction();
  bar->AddTab(orphan);
  bar->Tab(0)->Active = true;
  ASSERT_EQ(form->ActiveMDIChild(), nullptr);
  bar->CheckActive();
  EXPECT_TRUE(bar->Tab(0)->Active);
  delete orphan;
  EXPECT_EQ(bar->TabCount(), 0);
}

TEST_F(MDITabsBar, DeletingTheHoveredTabFiresLeaveAndEndsADrag) {
  AddChildren(3);
  std::vector<std::string> log;
  bar->OnTabMouseLeave = [&](TspMDITab* tab) { log.push_back(tab->Child == children[0] ? "leave first" : "leave"); };
  input().MoveMouse(OnBar(50, 10));
  Pump();
  bar->DeleteTab(children[0]);
  // The leave event is fired inside DeleteTab, as no messages are pumped before this check.
  EXPECT_EQ(log, (std::vector<std::string>{"leave first"}));
  EXPECT_EQ(Order(), (std::vector<TCustomForm*>{children[1], children[2]}));
  // A tab taken away in the middle of a drag ends the drag without moving anything.
  input().Press(OnBar(50, 10));
  // The remaining tabs now span 0 to 100 and 100 to 200. A move of 140 puts the right edge at 240,
  // past the middle at 150, so the tab deleted next is the drop target.
  input().MoveMouse(OnBar(190, 10));
  Pump();
  ASSERT_TRUE(bar->Dragging());
  bar->DeleteTab(children[2]);
  EXPECT_FALSE(bar->Dragging());
  input().Release(OnBar(190, 10));
  Pump();
  EXPECT_EQ(Order(), (std::vector<TCustomForm*>{children[1]}));
}

TEST_F(MDITabsBar, RightClickOpensTheChildsSystemMenuThroughTheMainFormsComponent) {
  component = new TspSkinnedForm(form);
  Pump();
  TForm* child = AddChild("Doc");
  auto* childComponent = new TspSkinnedForm(child);
  // An item is added if the menu is empty, so that the right click has something to open.
  if (childComponent->GetSystemMenu()->Count() == 0) {
    auto* item = new TMenuItem(childComponent);
    item->SetCaption("Close");
    childComponent->GetSystemMenu()->Add(item);
  }
  Pump();
  std::vector<std::string> log;
  bar->OnTabMouseDown = [&](TMouseButton b, TShiftState, TspMDITab*) { log.push_back(std::to_string(int(b))); };
  // Without the main form's component: only the event.
  input().Click(OnBar(50, 10), platform::host::HeadlessInput::Button::Right);
  Pump();
  EXPECT_FALSE(component->SkinMenu()->Visible());
  bar->SetSkinnedForm(component);
  input().Click(OnBar(50, 10), platform::host::HeadlessInput::Button::Right);
  Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"1", "1"}));
  ASSERT_TRUE(component->SkinMenu()->Visible());
  // Count is the number of open menu windows, not of menu items.
  EXPECT_EQ(component->SkinMenu()->Count(), 1);
  component->SkinMenu()->Hide();
  Pump();
  delete childComponent;
  delete component;
  // The base fixture holds this pointer too, so it must not be left pointing at the deleted
  // component.
  component = nullptr;
  EXPECT_EQ(bar->SkinnedForm(), nullptr) << "forgotten when it goes";
}

TEST_F(MDITabsBar, BottomAlignedSkinnedBarShowsItsFacesUpsideDown) {
  TabSkin();
  AddChildren(1);
  bar->SetSkinData(&memory.Skin());
  ASSERT_TRUE(bar->Skinned());
  EXPECT_EQ(bar->Height(), 20) << "the skin's tab height";
  auto top = bar->Face();
  EXPECT_EQ(At(*top, 1, 1), kTabTop);
  EXPECT_EQ(At(*top, 1, 18), kTabBottom);
  // Beyond the tab, the background piece repeated.
  EXPECT_EQ(At(*top, 150, 5), kBackground);
  bar->SetAlign(alBottom);
  Pump();
  auto bottom = bar->Face();
  EXPECT_EQ(At(*bottom, 1, 1), kTabBottom);
  EXPECT_EQ(At(*bottom, 1, 18), kTabTop);
}

TEST_F(MDITabsBar, WithoutUseSkinSizeTheFaceIsStretchedToTheDefaultHeight) {
  TabSkin();
  AddChildren(1);
  // Set before the skin is given, so the bar takes its default height and not the picture's 20.
  bar->UseSkinSize = false;
  bar->SetDefaultHeight(40);
  bar->SetSkinData(&memory.Skin());
  ASSERT_TRUE(bar->Skinned());
  EXPECT_EQ(bar->Height(), 40);
  auto face = bar->Face();
  EXPECT_EQ(At(*face, 50, 1), kTabTop);
  // The 20 rows of the face become 40, which moves the colour change from row 10 to row 20. This
  // row and row 21 lie on either side of it.
  EXPECT_EQ(At(*face, 50, 19), kTabTop) << "the upper half now spans 20 rows";
  EXPECT_EQ(At(*face, 50, 21), kTabBottom);
  EXPECT_EQ(At(*face, 50, 39), kTabBottom);
}

TEST_F(MDITabsBar, TextColourFollowsTheTabStateAndTheActiveTabUsesFocusFontColor) {
  TabSkin();
  // Wide bold letters leave pixels in the full font colour, which the exact count needs.
  AddChild("MMMM");
  AddChild("MMMM");
  children[0]->BringToFront();
  Pump();
  bar->SetSkinData(&memory.Skin());
  bar->CheckActive();
  ASSERT_TRUE(bar->Tab(1)->Active || bar->Tab(0)->Active);
  // Which tab is active is read from the bar, so the colour checks hold for either one.
  const int active = bar->Tab(0)->Active ? 0 : 1;
  auto face = bar->Face();
  const TRect activeRect = bar->Tab(active)->ObjectRect, otherRect = bar->Tab(1 - active)->ObjectRect;
  EXPECT_GT(Count(*face, activeRect, kFocusFont), 0);
  EXPECT_EQ(Count(*face, activeRect, kActiveFont), 0) << "not the record's activefontcolor";
  EXPECT_GT(Count(*face, otherRect, kFont), 0);
  EXPECT_EQ(Count(*face, otherRect, kFocusFont), 0);
}

TEST_F(MDITabsBar, RecordWithoutAPictureOrOfAnotherKindDrawsTheDefaultLook) {
  TspDataSkinTabControl* r = TabSkin();
  r->pictureindex = 7;  // past the pictures
  AddChildren(1);
  bar->SetDefaultHeight(24);
  bar->SetSkinData(&memory.Skin());
  EXPECT_FALSE(bar->Skinned());
  EXPECT_EQ(bar->Height(), 24);
  auto face = bar->Face();
  EXPECT_EQ(At(*face, 1, 1), TColor(ColorToRGB(clBtnFace)));
  EXPECT_EQ(At(*face, 150, 5), TColor(ColorToRGB(clBtnFace)));

  bar->SetSkinDataName("button");
  memory.AddControl<TspDataSkinButtonControl>("button");
  // The record was added after its name was set, so the bar has to look it up again. It finds a
  // record of another kind and keeps the default look.
  bar->ChangeSkinData();
  EXPECT_FALSE(bar->Skinned());
  face = bar->Face();
  EXPECT_EQ(At(*face, 150, 5), TColor(ColorToRGB(clBtnFace)));
}

TEST_F(MDITabsBar, SkinWithoutABackgroundPieceShowsTheButtonFaceBesideTheTabs) {
  TabSkin()->tabsbgrect = TRect{};
  AddChildren(1);
  bar->SetSkinData(&memory.Skin());
  auto face = bar->Face();
  EXPECT_EQ(At(*face, 1, 1), kTabTop);
  EXPECT_EQ(At(*face, 150, 5), TColor(ColorToRGB(clBtnFace)));
}

TEST_F(MDITabsBar, GoingSkinIsForgotten) {
  // This skin is separate from the fixture's, so that it can be destroyed while the bar still uses
  // it.
  auto skin = std::make_unique<TspSkinData>(nullptr);
  bar->SetSkinData(skin.get());
  skin.reset();
  EXPECT_EQ(bar->SkinData(), nullptr);
  // A new tab and a round of messages make the bar work again after the skin is gone, which would
  // show up any use of the old pointer.
  AddChildren(1);
  Pump();
}

TEST_F(MDITabsBar, ButtonTabsWithoutAResizeButtonRecordShowOnlyTheBackground) {
  TabSkin();
  AddChildren(1);
  bar->SetSkinData(&memory.Skin());
  bar->SetTabKind(sptkButton);
  auto face = bar->Face();
  // The same point shows the tab face in the default kind. Button tabs do not fall back to that
  // face, though the background still comes from the tab record.
  EXPECT_EQ(At(*face, 1, 1), kBackground);
  EXPECT_EQ(At(*face, 50, 10), kBackground);
}

TEST_F(MDITabsBar, ButtonTabsAreCutFromTheResizeButtonRecordByState) {
  TabSkin();
  // The picture is three cells of 20 pixels. The middle one stays black, so a face cut from the
  // wrong cell would show.
  auto picture = skintest::SolidBitmap(60, 20, clBlack);
  TCanvas* c = picture->Canvas();
  c->Brush()->SetColor(TColor(0x101080));
  c->FillRect(TRect{0, 0, 20, 20});
  c->Brush()->SetColor(TColor(0x108010));
  c->FillRect(TRect{40, 0, 60, 20});
  auto* r = memory.AddControl<TspDataSkinButtonControl>("resizebutton");
  r->pictureindex = memory.AddPicture(std::move(picture));
  r->skinrect = TRect{0, 0, 20, 20};
  r->downskinrect = TRect{40, 0, 60, 20};
  // The four corner points leave a border of 3 pixels around the 20 by 20 face.
  r->lefttoppoint = TPoint{3, 3};
  r->righttoppoint = TPoint{17, 3};
  r->leftbottompoint = TPoint{3, 17};
  r->rightbottompoint = TPoint{17, 17};
  r->clientrect = TRect{3, 3, 17, 17};
  AddChildren(2);
  children[0]->BringToFront();
  Pump();
  bar->SetSkinData(&memory.Skin());
  bar->SetTabKind(sptkButton);
  bar->CheckActive();
  const int active = bar->Tab(0)->Active ? 0 : 1;
  auto face = bar->Face();
  // Down face for the active tab, the plain one otherwise, both stretched to 100 x 20.
  EXPECT_EQ(At(*face, active * 100 + 1, 1), TColor(0x108010));
  EXPECT_EQ(At(*face, (1 - active) * 100 + 98, 18), TColor(0x101080));
}

}  // namespace

// The main form's component keeps the bar in step with skinned children on its own: a child shown
// gets its tab, the active child's tab is the active one, and a child freed takes its tab along.
TEST_F(MDITabsBar, SkinnedChildrenReachTheMainFormsBarThroughItsComponent) {
  auto* mainComponent = new TspSkinnedForm(form);
  mainComponent->SetMDITabsBar(bar);
  std::vector<TForm*> skinned;
  for (const char* caption : {"first", "second"}) {
    auto* child = new TForm(Application);
    child->AfterConstruction();
    child->SetFormStyle(fsMDIChild);
    child->SetCaption(caption);
    child->SetBounds(10, 10, 200, 150);
    // The component is attached before Show, so that showing the child reaches the main form's
    // component. The test never calls AddTab itself.
    new TspSkinnedForm(child);
    child->Show();
    skinned.push_back(child);
    Pump();
  }
  ASSERT_EQ(bar->TabCount(), 2);
  EXPECT_EQ(Order(), (std::vector<TCustomForm*>{skinned[0], skinned[1]}));
  EXPECT_TRUE(bar->TabOf(form->ActiveMDIChild())->Active);

  delete skinned[1];
  Pump();
  ASSERT_EQ(bar->TabCount(), 1);
  EXPECT_EQ(bar->Tab(0)->Child, skinned[0]);

  // The bar going first leaves the component nothing to call.
  delete bar;
  bar = nullptr;
  EXPECT_EQ(mainComponent->MDITabsBar(), nullptr);
  // Freeing a skinned child once the bar is gone checks that the main form's component copes
  // without one.
  delete skinned[0];
  Pump();
}
