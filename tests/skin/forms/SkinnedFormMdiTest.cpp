// A skinned MDI main form with skinned children: the work area, tiling and cascading, the
// children's window-menu items, the maximized child and the subclassed client window.
#include <algorithm>
#include <cmath>
#include <vector>

#include "SkinnedFormTestPeer.h"
#include "SkinnedFormTestSupport.h"
#include "skin/data/SkinMessages.h"
#include "vcl/ExtCtrls.h"
#include "win32/Mdi.h"

using namespace formtest;

namespace {

// Fixture for one MDI main form with its children. MainSkinned gives the main form its skin, and
// AddChild then attaches a component using the same skin object, so the tests call them in that
// order. The base fixture's own form and component stay separate: they are an ordinary, non-MDI
// form, used here only where a test calls Skinned().
class SkinnedFormMdi : public SkinnedFormGui {
 protected:
  // The main form gets no TspSkinnedForm yet, so a test can attach one with a skin or without. The
  // window menu is set before any child exists, because the children's items are looked up in it.
  void SetUp() override {
    SkinnedFormGui::SetUp();
    Application->CreateForm(main);
    main->SetName("main");
    main->SetFormStyle(fsMDIForm);
    windowMenu = new TMenuItem(main);
    windowMenu->SetCaption("&Window");
    main->SetWindowMenu(windowMenu);
  }
  void TearDown() override {
    // Handles what is still queued while the windows it may refer to exist.
    Pump();
    // The children go before the main form, as the application frees them.
    for (auto it = children.rbegin(); it != children.rend(); ++it) delete *it;
    children.clear();
    // Frees the component attached to the form as well, since the form is its owner. No test may
    // delete either of them itself.
    delete main;
    main = nullptr;
    SkinnedFormGui::TearDown();
  }
  // The main form skinned with `builder` at 640 x 480, shown.
  void MainSkinned(const skintest::SkinBuilder& builder = FrameSkin()) {
    // A fatal assertion leaves only this helper, not the calling test. If the skin fails to load,
    // the test goes on with mainComponent still null.
    ASSERT_TRUE(Load(builder, *skin));
    mainComponent = new TspSkinnedForm(main);
    mainComponent->SetSkinData(skin.get());
    main->SetBounds(0, 0, 640, 480);
    main->Show();
    Pump();
  }
  // Creates and shows a child of 220 x 150 at (10, 10) and returns it. The fixture keeps the
  // pointer and deletes it in TearDown, so a test that deletes a child must first take it out of
  // `children`. With `skinned` false the child gets no component.
  TForm* AddChild(const std::string& name, bool skinned = true) {
    TForm* child = new TForm(Application);
    child->AfterConstruction();
    child->SetName(name);
    child->SetCaption(name + " caption");
    child->SetFormStyle(fsMDIChild);
    // Attached before the first Show, so the child's window is skinned from its first appearance.
    if (skinned) (new TspSkinnedForm(child))->SetSkinData(skin.get());
    child->SetBounds(10, 10, 220, 150);
    child->Show();
    Pump();
    children.push_back(child);
    return child;
  }
  // Searches the components the form owns and returns the first match. The result is null for a
  // child added with `skinned` false, so callers that use it directly must pass a skinned one.
  static TspSkinnedForm* ComponentOf(TForm* form) {
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* c = dynamic_cast<TspSkinnedForm*>(form->Components(i))) return c;
    return nullptr;
  }
  TRect WorkArea() {
    TRect r{};
    SkinnedFormTestPeer::GetMDIWorkArea(*mainComponent, r);
    return r;
  }
  // Looks only at the direct items of the window menu. Null means no such item, which the tests
  // use to show that an item has gone.
  TMenuItem* ItemNamed(const std::string& name) {
    for (int i = 0; i < windowMenu->Count(); ++i)
      if (windowMenu->Items(i)->Name() == name) return windowMenu->Items(i);
    return nullptr;
  }

  TForm* main = nullptr;
  TMenuItem* windowMenu = nullptr;
  TspSkinnedForm* mainComponent = nullptr;
  // In order of creation, which need not be the order of main->MDIChildren. Tests about arranging
  // therefore read that order separately.
  std::vector<TForm*> children;
};

TEST_F(SkinnedFormMdi, TheWorkAreaIsTheClientLessTheVisibleAlignedChildren) {
  MainSkinned();
  // Taken once for the whole test: the main form is not resized, so the panels change the work
  // area but not this rectangle.
  const TRect client = main->ClientRect();
  EXPECT_EQ(WorkArea(), (TRect{0, 0, client.right, client.bottom}));
  auto panel = [&](TAlign align, int size) {
    auto* p = new TPanel(main);
    p->SetParent(main);
    p->SetAlign(align);
    if (align == alLeft || align == alRight)
      p->SetWidth(size);
    else
      p->SetHeight(size);
    return p;
  };
  panel(alTop, 30);
  panel(alLeft, 50);
  panel(alBottom, 20);
  TPanel* right = panel(alRight, 40);
  // A panel without alignment lies in the middle of the client and must take nothing from the work
  // area.
  TPanel* none = panel(alNone, 100);
  none->SetBounds(200, 200, 100, 100);
  Pump();
  EXPECT_EQ(WorkArea(), (TRect{50, 30, client.right - 40, client.bottom - 20}));
  // Only the right edge may move, by the 40 pixels this panel took. The other three panels still
  // count.
  right->SetVisible(false);
  Pump();
  EXPECT_EQ(WorkArea(), (TRect{50, 30, client.right, client.bottom - 20}));
}

TEST_F(SkinnedFormMdi, TileWithFiveChildrenMakesTwoColumnsOfTwoAndThreeRows) {
  MainSkinned();
  for (int i = 0; i < 5; ++i) AddChild("child" + std::to_string(i));
  ASSERT_EQ(main->MDIChildCount(), 5);
  std::vector<TForm*> order;
  for (int i = 0; i < 5; ++i) order.push_back(main->MDIChildren(i));
  mainComponent->Tile();
  Pump();
  const TRect area = WorkArea();
  const int W = area.right - area.left, H = area.bottom - area.top;
  // Sizes are rounded down and positions count from the right and bottom edges, so the leftover
  // pixels stay at the left and top. With H = 430, h3 is 143 and the top row of three starts at
  // 430 - 3 * 143 = 1.
  const int w = W / 2, h3 = H / 3, h2 = H / 2;
  // The right column: the last three, the last at the bottom.
  EXPECT_EQ(order[4]->BoundsRect(), (TRect{W - w, H - h3, W, H}));
  EXPECT_EQ(order[3]->BoundsRect(), (TRect{W - w, H - 2 * h3, W, H - h3}));
  EXPECT_EQ(order[2]->BoundsRect(), (TRect{W - w, H - 3 * h3, W, H - 2 * h3}));
  // The left column: the first two in two rows.
  EXPECT_EQ(order[1]->BoundsRect(), (TRect{W - 2 * w, H - h2, W - w, H}));
  EXPECT_EQ(order[0]->BoundsRect(), (TRect{W - 2 * w, H - 2 * h2, W - w, H - h2}));
}

TEST_F(SkinnedFormMdi, TileWithoutChildrenDoesNothingAndAnOrdinaryFormDoesNotArrange) {
  MainSkinned();
  mainComponent->Tile();
  mainComponent->Cascade();
  // The ordinary form of the base fixture, whose bounds must come through both calls unchanged.
  Skinned();
  component->Tile();
  component->Cascade();
  EXPECT_EQ(form->BoundsRect(), (TRect{100, 100, 400, 260}));
}

TEST_F(SkinnedFormMdi, CascadeWithMoreChildrenThanStepsGivesEqualSizesAndWrapsToTheTopLeft) {
  MainSkinned();
  for (int i = 0; i < 7; ++i) AddChild("child" + std::to_string(i));
  std::vector<TForm*> order;
  for (int i = 0; i < 7; ++i) order.push_back(main->MDIChildren(i));
  mainComponent->Cascade();
  Pump();
  const TRect area = WorkArea();
  const int W = area.right - area.left, H = area.bottom - area.top;
  // The step is the skin's client top (24); n := (W - round(0.8 W)) div 24.
  const int step = 24;
  // With W = 632 this is (632 - 506) / 24 = 5, so each child is 632 - 5 * 24 = 512 wide. The sixth
  // child, at 120, ends exactly at 632; the seventh would start at 144 and end at 656, so it goes
  // back to 0.
  const int n = (W - int(std::lround(0.8 * W))) / step;
  ASSERT_LT(n, 7);
  const int w = W - step * n, h = H - step * n;
  int d = 0;
  // The last child in MDI order is placed first, in the corner, so the loop runs backwards. A
  // child that ends exactly on the edge still fits, hence the strict comparisons below.
  for (int i = 6; i >= 0; --i) {
    if (W < d + w || H < d + h) d = 0;
    EXPECT_EQ(order[size_t(i)]->BoundsRect(), (TRect{d, d, d + w, d + h})) << "child " << i;
    d += step;
  }
  // The first child wrapped back to the corner.
  EXPECT_EQ(order[0]->Left(), 0);
  EXPECT_EQ(order[6]->Left(), 0);
}

TEST_F(SkinnedFormMdi, CascadeWithASkinWhoseClientStartsAtTheTopStepsByOne) {
  auto builder = FrameSkin();
  // The second number is the client's top, here 0. Used as the cascade step it would put all
  // children on the same spot, so the step must be at least 1.
  builder.Set("FORMINFO", {{"clientrect", "4,0,196,96"}});
  MainSkinned(builder);
  for (int i = 0; i < 3; ++i) AddChild("child" + std::to_string(i));
  std::vector<TForm*> order;
  for (int i = 0; i < 3; ++i) order.push_back(main->MDIChildren(i));
  mainComponent->Cascade();
  Pump();
  EXPECT_EQ(order[2]->Left(), 0);
  EXPECT_EQ(order[1]->Left(), 1);
  EXPECT_EQ(order[0]->Left(), 2);
  EXPECT_EQ(order[0]->Width(), order[2]->Width());
}

TEST_F(SkinnedFormMdi, AChildsWindowMenuItemIsCheckedExactlyWhileItIsActive) {
  MainSkinned();
  TForm* a = AddChild("alpha");
  TForm* b = AddChild("beta");
  TForm* c = AddChild("gamma");
  // An item's name is the child's name followed by a fixed suffix, and its caption is the child's
  // caption.
  TMenuItem* itemA = ItemNamed("alpha_DSFCHILDITEM");
  TMenuItem* itemB = ItemNamed("beta_DSFCHILDITEM");
  TMenuItem* itemC = ItemNamed("gamma_DSFCHILDITEM");
  ASSERT_TRUE(itemA && itemB && itemC);
  EXPECT_EQ(itemB->Caption(), "beta caption");
  // Reads through the item pointers, so it may be called only while all three items exist. Hiding
  // gamma further down ends that.
  auto checks = [&] { return std::vector<bool>{itemA->Checked(), itemB->Checked(), itemC->Checked()}; };
  EXPECT_EQ(main->ActiveMDIChild(), c);
  EXPECT_EQ(checks(), (std::vector<bool>{false, false, true}));
  a->BringToFront();
  Pump();
  ASSERT_EQ(main->ActiveMDIChild(), a);
  EXPECT_EQ(checks(), (std::vector<bool>{true, false, false}));
  main->Next();
  Pump();
  // Which child Next activates is not laid down here. The expected marks come from the active
  // child itself, so the test checks only that the two agree.
  const std::vector<bool> expected{main->ActiveMDIChild() == a, main->ActiveMDIChild() == b,
                                   main->ActiveMDIChild() == c};
  EXPECT_EQ(checks(), expected);
  // The item follows the caption; a click brings its child to the front.
  b->SetCaption("renamed");
  // Checked without Pump: the item has the new caption as soon as SetCaption returns.
  EXPECT_EQ(itemB->Caption(), "renamed");
  itemB->Click();
  Pump();
  EXPECT_EQ(main->ActiveMDIChild(), b);
  EXPECT_EQ(checks(), (std::vector<bool>{false, true, false}));
  // Hiding the child takes its item away.
  c->Hide();
  Pump();
  EXPECT_EQ(ItemNamed("gamma_DSFCHILDITEM"), nullptr);
  EXPECT_EQ(windowMenu->Count(), 2);
}

TEST_F(SkinnedFormMdi, ChildrenWithoutNamesKeepAnItemEach) {
  MainSkinned();
  TForm* a = AddChild("");
  TForm* b = AddChild("");
  a->SetCaption("first");
  b->SetCaption("second");
  // Items of unnamed children cannot be told apart by name, so they are taken by position, in the
  // order the children were added.
  ASSERT_EQ(windowMenu->Count(), 2);
  TMenuItem* itemA = windowMenu->Items(0);
  TMenuItem* itemB = windowMenu->Items(1);
  EXPECT_EQ(itemA->Caption(), "first");
  EXPECT_EQ(itemB->Caption(), "second");
  EXPECT_FALSE(itemA->Checked());
  EXPECT_TRUE(itemB->Checked());
  itemA->Click();
  Pump();
  EXPECT_EQ(main->ActiveMDIChild(), a);
  EXPECT_TRUE(itemA->Checked());
  EXPECT_FALSE(itemB->Checked());
  b->Hide();
  Pump();
  ASSERT_EQ(windowMenu->Count(), 1);
  // Compares the pointer, not just the count: hiding the second child must remove its own item and
  // leave the first child's.
  EXPECT_EQ(windowMenu->Items(0), itemA);
}

TEST_F(SkinnedFormMdi, FreeingAChildFreesItsItem) {
  MainSkinned();
  AddChild("alpha");
  TForm* b = AddChild("beta");
  ASSERT_EQ(windowMenu->Count(), 2);
  // Must come before the delete, or TearDown would delete the child a second time.
  children.erase(std::find(children.begin(), children.end(), b));
  delete b;
  Pump();
  EXPECT_EQ(windowMenu->Count(), 1);
  EXPECT_NE(ItemNamed("alpha_DSFCHILDITEM"), nullptr);
}

TEST_F(SkinnedFormMdi, AMaximizedChildKeepsFillingTheWorkArea) {
  MainSkinned();
  auto* status = new TPanel(main);
  status->SetParent(main);
  status->SetAlign(alBottom);
  status->SetHeight(25);
  AddChild("alpha");
  TForm* b = AddChild("beta");
  ComponentOf(b)->SetWindowState(wsMaximized);
  Pump();
  // The child is already maximized when the main form grows, so it has to be fitted again without
  // a new maximize command.
  main->SetBounds(0, 0, 700, 520);
  Pump();
  const TRect area = WorkArea();
  // A child's bounds are relative to the client window, so the expected rectangle starts at (0, 0)
  // and takes only its size from the area.
  EXPECT_EQ(b->BoundsRect(), (TRect{0, 0, area.right - area.left, area.bottom - area.top}));
  // A child in the normal state is left where it is.
  EXPECT_EQ(children[0]->BoundsRect(), (TRect{10, 10, 230, 160}));
}

TEST_F(SkinnedFormMdi, AMaximizedChildHasNoFrameAndComesBackWithIt) {
  MainSkinned();
  TForm* a = AddChild("alpha");
  auto clientSize = [&] {
    RECT r{};
    GetClientRect(a->Handle(), &r);
    return SIZE{r.right, r.bottom};
  };
  // Framed: the skin's 4-pixel borders and 24-pixel caption band.
  EXPECT_EQ(clientSize().cx, a->Width() - 8);
  // 28 is the 24-pixel band at the top plus the 4-pixel border at the bottom; the 8 in the width
  // is a border on each side.
  EXPECT_EQ(clientSize().cy, a->Height() - 28);
  ComponentOf(a)->SetWindowState(wsMaximized);
  Pump();
  EXPECT_EQ(clientSize().cx, a->Width());
  EXPECT_EQ(clientSize().cy, a->Height());
  // Nothing of the frame is painted into a given device context either.
  auto bitmap = skintest::SolidBitmap(a->Width(), a->Height(), clWhite);
  SendMessage(a->Handle(), CM_BENCPAINT, reinterpret_cast<WPARAM>(bitmap->Canvas()->Handle()), kBeNcPaintParam);
  // The point (1, 1) would lie in the frame if there were one. The bitmap began white, so white
  // means nothing was drawn there.
  EXPECT_EQ(Rgb(skintest::PixelOf(*bitmap, 1, 1)), 0xFFFFFFu);
  ComponentOf(a)->SetWindowState(wsNormal);
  Pump();
  EXPECT_EQ(clientSize().cx, a->Width() - 8);
  EXPECT_EQ(clientSize().cy, a->Height() - 28);
}

TEST_F(SkinnedFormMdi, TheMainFormKnowsWhetherAChildIsMaximized) {
  MainSkinned();
  TForm* a = AddChild("alpha");
  EXPECT_EQ(SkinnedFormTestPeer::GetMaximizeMDIChild(*mainComponent), nullptr);
  ComponentOf(a)->SetWindowState(wsMaximized);
  SendMessage(main->Handle(), WM_MDICHILDMAX, 0, 0);
  EXPECT_TRUE(SkinnedFormTestPeer::IsMDIChildMaximized(*mainComponent));
  EXPECT_EQ(SkinnedFormTestPeer::GetMaximizeMDIChild(*mainComponent), a);
  // Restoring another message while one is still maximized keeps the flag.
  SendMessage(main->Handle(), WM_MDICHILDRESTORE, 0, 0);
  EXPECT_TRUE(SkinnedFormTestPeer::IsMDIChildMaximized(*mainComponent));
  // The state changes before the message is sent. The message alone does not clear the flag, as
  // the check above shows, because a child is still maximized.
  ComponentOf(a)->SetWindowState(wsNormal);
  SendMessage(main->Handle(), WM_MDICHILDRESTORE, 0, 0);
  EXPECT_FALSE(SkinnedFormTestPeer::IsMDIChildMaximized(*mainComponent));
  // A maximized child that goes tells the main form.
  ComponentOf(a)->SetWindowState(wsMaximized);
  SendMessage(main->Handle(), WM_MDICHILDMAX, 0, 0);
  // This child is the only entry, so clearing the list keeps TearDown from deleting it again.
  children.clear();
  delete a;
  Pump();
  EXPECT_FALSE(SkinnedFormTestPeer::IsMDIChildMaximized(*mainComponent));
}

// The built-in frame of a main form without a skin names its maximized child too.
TEST_F(SkinnedFormMdi, TheBuiltInFrameNamesTheMaximizedChild) {
  // No SetSkinData follows, which leaves the main form with the built-in frame.
  mainComponent = new TspSkinnedForm(main);
  main->SetCaption("Editor");
  main->SetBounds(0, 0, 640, 480);
  main->Show();
  Pump();
  TForm* a = AddChild("alpha");
  // Paints the frame into a white bitmap and returns the top 24 rows as colours, so two captions
  // can be compared without reading any text.
  const auto band = [&] {
    auto bitmap = skintest::SolidBitmap(main->Width(), main->Height(), clWhite);
    SendMessage(main->Handle(), CM_BENCPAINT, reinterpret_cast<WPARAM>(bitmap->Canvas()->Handle()), kBeNcPaintParam);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < main->Width(); ++x) pixels.push_back(Rgb(skintest::PixelOf(*bitmap, x, y)));
    return pixels;
  };
  const auto plain = band();
  ComponentOf(a)->SetWindowState(wsMaximized);
  Pump();
  ASSERT_TRUE(SkinnedFormTestPeer::IsMDIChildMaximized(*mainComponent));
  const auto named = band();
  EXPECT_NE(named, plain);
  ComponentOf(a)->SetWindowState(wsNormal);
  Pump();
  EXPECT_EQ(band(), plain);
  // With no child maximized, this plain caption must give the same pixels as before. That proves
  // the exact wording of the combined title.
  main->SetCaption("Editor - [alpha caption]");
  EXPECT_EQ(band(), named);
}

TEST_F(SkinnedFormMdi, AChildSnapsToTheMdiWorkAreaInTheMoveLoop) {
  MainSkinned();
  auto* side = new TPanel(main);
  side->SetParent(main);
  side->SetAlign(alLeft);
  side->SetWidth(50);
  TForm* a = AddChild("alpha");
  a->SetBounds(100, 100, 220, 150);
  ComponentOf(a)->Magnetic = true;
  Pump();
  POINT grip{30, 12};
  ClientToScreen(main->ClientHandle(), &grip);
  // The grip is 30 right of and 12 below the child's corner. ClientToScreen added the client
  // window's origin, and this adds the child's own position.
  grip.x += 100, grip.y += 100;
  // 6 pixels right of the panel: the child's left edge snaps to the panel's right edge.
  host().SetScript(input().DragSteps({POINT{grip.x - 44, grip.y}}));
  input().Press(grip);
  Pump();
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_EQ(a->Left(), 50);
  EXPECT_EQ(a->Top(), 100);
}

TEST_F(SkinnedFormMdi, TheClientWindowHasNoFrameAndPaintsTheSkinsBackground) {
  MainSkinned();
  HWND client = main->ClientHandle();
  ASSERT_NE(client, nullptr);
  RECT window{}, inner{};
  GetWindowRect(client, &window);
  GetClientRect(client, &inner);
  // A client rectangle starts at 0, so its right and bottom are sizes. Equal to the window's size,
  // they leave no room for a frame.
  EXPECT_EQ(inner.right, window.right - window.left);
  EXPECT_EQ(inner.bottom, window.bottom - window.top);
  EXPECT_EQ(SendMessage(client, WM_NCACTIVATE, 0, 0), 1);
  // The skin's client piece shows through the client window.
  auto pixels = host().CaptureWindow(main->Handle());
  ASSERT_TRUE(pixels);
  const RECT frame = host().Describe(main->Handle()).bounds;
  // The captured picture starts at the main window's corner, so screen positions are made relative
  // to it. The 20 pixels keep the sample away from the edges.
  POINT at{window.left - frame.left + 20, window.top - frame.top + 20};
  EXPECT_EQ(pixels->Pixel(at.x, at.y) & 0xFFFFFF, kClient);
}

TEST_F(SkinnedFormMdi, SkinningSwitchedOffAndOnAgainSubclassesTheClientWindowAgain) {
  MainSkinned();
  // The client window of the moment (switching may give the form a new window).
  const auto framed = [this] {
    RECT window{}, inner{};
    GetWindowRect(main->ClientHandle(), &window);
    GetClientRect(main->ClientHandle(), &inner);
    // A client area narrower than its window means the window has an edge of its own.
    return inner.right < window.right - window.left;
  };
  ASSERT_FALSE(framed());
  SkinnedFormTestPeer::SetSkinnableForm(*mainComponent, false);
  Pump();
  EXPECT_TRUE(framed()) << "its own sunken edge while not skinned";
  SkinnedFormTestPeer::SetSkinnableForm(*mainComponent, true);
  Pump();
  // Fetched only after the switch, since a handle read earlier could belong to a window that no
  // longer exists.
  HWND client = main->ClientHandle();
  EXPECT_FALSE(framed()) << "subclassed again";
  EXPECT_EQ(SendMessage(client, WM_NCACTIVATE, 0, 0), 1);
  RECT window{};
  GetWindowRect(client, &window);
  auto pixels = host().CaptureWindow(main->Handle());
  ASSERT_TRUE(pixels);
  const RECT frame = host().Describe(main->Handle()).bounds;
  EXPECT_EQ(pixels->Pixel(window.left - frame.left + 20, window.top - frame.top + 20) & 0xFFFFFF, kClient);
}

TEST_F(SkinnedFormMdi, EachCommandOnAllChildrenReachesEveryChild) {
  MainSkinned();
  for (int i = 0; i < 3; ++i) AddChild("child" + std::to_string(i));
  TForm* plain = AddChild("plain", false);
  // Each command starts from a state other than the one it must produce, so a command that does
  // nothing fails. RestoreAll is tried from both minimized and maximized.
  const struct {
    void (*command)(TspSkinnedForm&);
    TWindowState state;
  } steps[] = {{SkinnedFormTestPeer::MinimizeAll, wsMinimized},
               {SkinnedFormTestPeer::RestoreAll, wsNormal},
               {SkinnedFormTestPeer::MaximizeAll, wsMaximized},
               {SkinnedFormTestPeer::RestoreAll, wsNormal}};
  for (const auto& step : steps) {
    step.command(*mainComponent);
    // Only the first three have a component; the fourth entry is the plain child, checked through
    // the form itself.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ComponentOf(children[size_t(i)])->WindowState(), step.state) << i;
    EXPECT_EQ(plain->WindowState(), wsNormal) << "a child without a component keeps its state";
  }
  int closed = 0;
  for (TForm* child : children) child->OnClose = [&](TObject*, TCloseAction& action) {
    ++closed;
    // Hiding instead of freeing keeps the pointers in `children` valid for TearDown.
    action = caHide;
  };
  SkinnedFormTestPeer::CloseAll(*mainComponent);
  Pump();
  // Three skinned children and the plain one: unlike the state commands, CloseAll also reaches a
  // child without a component.
  EXPECT_EQ(closed, 4);
}

}  // namespace
