// A multiple-document frame with three children: the client window, the active child, cascading,
// tiling, walking with Next and Previous, and a maximized child.
#include "FormsGuiSupport.h"
#include "win32/Mdi.h"
#include "win32/Screen.h"

using namespace formtest;

namespace {

// A frame and three children are built anew for each test, which then acts through the frame's
// methods, a child's own methods or injected keys. The children are shown in index order, so
// children[2] starts in front and active, and the expectations about walking, cascading and
// closing count from there. Positions are compared in the coordinates of the frame's client
// window, the parent of the children.
constexpr UINT kF6 = VK_F1 + 5;

class Mdi : public FormsGui {
 protected:
  // The frame gets its form style and is shown before any child is, because showing a child
  // without a frame throws EInvalidOperation.
  void SetUp() override {
    FormsGui::SetUp();
    Application->CreateForm(frame);
    frame->SetName("frame");
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 640, 480);
    frame->Show();
    for (int i = 0; i < 3; ++i) {
      TForm* child = new TForm(Application);
      child->AfterConstruction();
      child->SetName("child" + std::to_string(i));
      child->SetFormStyle(fsMDIChild);
      child->SetBounds(10 * i, 10 * i, 200, 150);
      child->Show();
      children.push_back(child);
    }
    Pump();
  }
  RECT BoundsInClient(TForm* child) {
    RECT r;
    GetWindowRect(child->Handle(), &r);
    // A null source window means screen coordinates, and the count of 2 converts the rectangle as
    // its two corner points. With the client window at (4, 30) on screen, a corner at (24, 50)
    // becomes (20, 20).
    MapWindowPoints(nullptr, frame->ClientHandle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  TForm* frame = nullptr;
  std::vector<TForm*> children;
};

TEST_F(Mdi, ChildrenLiveInTheClientWindowAndTheLastShownIsActive) {
  ASSERT_NE(frame->ClientHandle(), nullptr);
  EXPECT_EQ(frame->MDIChildCount(), 3);
  for (TForm* child : children) EXPECT_EQ(GetParent(child->Handle()), frame->ClientHandle());
  EXPECT_EQ(frame->ActiveMDIChild(), children[2]);
  EXPECT_EQ(frame->MDIChildren(0), children[2]);  // front to back
  // Next() goes to the child behind the active one, from children[2] to children[1], and
  // Previous() undoes it.
  frame->Next();
  EXPECT_EQ(frame->ActiveMDIChild(), children[1]);
  frame->Previous();
  EXPECT_EQ(frame->ActiveMDIChild(), children[2]);
  children[0]->BringToFront();
  EXPECT_EQ(frame->ActiveMDIChild(), children[0]);
}

TEST_F(Mdi, CascadeAndTilePlaceTheChildren) {
  RECT client;
  GetClientRect(frame->ClientHandle(), &client);
  frame->Cascade();
  // Each step is a caption plus a frame. Counted from the back, children[0] sits at step 0 and
  // children[2] at step 2.
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // The active child is in front, at the last step.
  EXPECT_EQ(BoundsInClient(children[2]).left, 2 * step);
  EXPECT_EQ(BoundsInClient(children[2]).top, 2 * step);
  EXPECT_EQ(BoundsInClient(children[0]).left, 0);

  frame->TileMode = tbHorizontal;
  frame->Tile();
  // The division drops a remainder of up to 2 pixels, hence the tolerances below. A height of 440
  // gives rows of 146 and leaves 2 over, so the third row may start anywhere from 292 to 294.
  const int rowHeight = client.bottom / 3;
  std::vector<LONG> tops;
  for (TForm* child : children) {
    RECT r = BoundsInClient(child);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, client.right);
    EXPECT_NEAR(r.bottom - r.top, rowHeight, 1);
    tops.push_back(r.top);
  }
  // Which child gets which row is left open; sorting the tops checks only that the rows follow one
  // another.
  std::sort(tops.begin(), tops.end());
  EXPECT_EQ(tops[0], 0);
  EXPECT_NEAR(tops[1], rowHeight, 1);
  EXPECT_NEAR(tops[2], 2 * rowHeight, 2);
}

TEST_F(Mdi, AMaximizedChildFillsTheClientWindow) {
  children[1]->SetWindowState(wsMaximized);
  Pump();
  EXPECT_TRUE(IsZoomed(children[1]->Handle()));
  EXPECT_EQ(children[1]->WindowState(), wsMaximized);
  RECT client;
  GetClientRect(frame->ClientHandle(), &client);
  RECT inner;
  GetClientRect(children[1]->Handle(), &inner);
  // At least as large rather than equal, because the frame of a maximized child may lie outside
  // the client window.
  EXPECT_GE(inner.right, client.right);
  EXPECT_GE(inner.bottom, client.bottom);
  children[1]->SetWindowState(wsNormal);
  EXPECT_FALSE(IsZoomed(children[1]->Handle()));
}

TEST_F(Mdi, CtrlF6WalksTheChildrenAndCtrlF4ClosesTheActiveOneForGood) {
  // Shared: the children left go with the fixture, after this test's locals.
  auto destroyed = std::make_shared<std::vector<std::string>>();
  for (TForm* child : children) {
    // The name is copied now, so the handler need not ask a form that is being destroyed.
    child->OnDestroy = [destroyed, name = child->Name()](TObject*) { destroyed->push_back(name); };
  }
  // Injected keys go to the window with the focus, so it has to be in the active child for the
  // Ctrl shortcuts to act on the children.
  SetFocus(children[2]->Handle());
  Pump();
  input().Key(kF6, platform::host::kControl);
  Pump();
  EXPECT_EQ(frame->ActiveMDIChild(), children[1]);
  // Shift reverses the walk and brings children[2] back to the front, where the Ctrl+F4 below must
  // find it.
  input().Key(kF6, platform::host::kControl | platform::host::kShift);
  Pump();
  EXPECT_EQ(frame->ActiveMDIChild(), children[2]);
  // A child that refuses its close stays; by default it is freed, not minimized.
  children[2]->OnClose = [](TObject*, TCloseAction& action) { action = caNone; };
  input().Key(VK_F4, platform::host::kControl);
  Pump();
  EXPECT_EQ(frame->MDIChildCount(), 3);
  // Without the handler the default action applies and the next Ctrl+F4 frees this child. From
  // then on children[2] is a dangling pointer.
  children[2]->OnClose = nullptr;
  input().Key(VK_F4, platform::host::kControl);
  Pump();
  EXPECT_EQ(*destroyed, std::vector<std::string>{"child2"});
  EXPECT_EQ(frame->MDIChildCount(), 2);
  ASSERT_NE(frame->ActiveMDIChild(), nullptr) << "another child takes over";
  EXPECT_NE(frame->ActiveMDIChild()->WindowState(), wsMinimized);
  input().Key(VK_F4, platform::host::kControl);
  Pump();
  EXPECT_EQ(frame->MDIChildCount(), 1) << "and closes at the next Ctrl+F4";
  input().Key(VK_F4);  // F4 alone is not the children's
  Pump();
  EXPECT_EQ(frame->MDIChildCount(), 1);
  EXPECT_FALSE(Application->Terminated());
}

TEST_F(Mdi, AChildWithoutAFrameIsRefused) {
  TForm* stray = new TForm(Application);
  stray->AfterConstruction();
  frame->Free();
  // Setting the style is accepted even with the frame gone; the refusal comes from Show().
  stray->SetFormStyle(fsMDIChild);
  EXPECT_THROW(stray->Show(), EInvalidOperation);
}

}  // namespace
