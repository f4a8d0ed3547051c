// Dropped files on the headless host, and the MDI client window with its children.
#include "InputTestSupport.h"
#include "win32/DropFiles.h"
#include "win32/Mdi.h"

namespace inputtest {
namespace {

TEST_F(InputTest, DropOverAChildThatRefusesFilesReachesItsAcceptingParent) {
  Recorder rec;
  Quiet(rec);
  std::vector<std::string> received;
  POINT point{};
  BOOL inClient = FALSE;
  HDROP kept = nullptr;
  // The checks on the handle run inside the handler because DragFinish ends its life there; what
  // is needed later is copied into the captured variables.
  rec.handlers[WM_DROPFILES] = [&](HWND, UINT, WPARAM wParam, LPARAM) {
    HDROP drop = reinterpret_cast<HDROP>(wParam);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      // Without a buffer the call answers the length of the name, not counting the terminator. The
      // string serves to hold that length, which the copying call below must return as well.
      std::string name(DragQueryFileA(drop, i, nullptr, 0), '\0');
      char buffer[256];
      EXPECT_EQ(DragQueryFileA(drop, i, buffer, sizeof buffer), UINT(name.size()));
      received.push_back(buffer);
    }
    // Five bytes take four characters and the terminator, so "/tmp/clip one.avi" is cut to "/tmp".
    char small[5];
    EXPECT_EQ(DragQueryFileA(drop, 0, small, sizeof small), 4u) << "a short buffer takes what fits";
    EXPECT_EQ(std::string(small), "/tmp");
    inClient = DragQueryPoint(drop, &point);
    // The handle value is kept past DragFinish so that the end of the test can ask it for a count
    // and get 0.
    kept = drop;
    DragFinish(drop);
    return Answer(0);
  };
  HWND list = rec.Make("list", WS_POPUP | WS_VISIBLE, Rect(100, 100, 400, 300));
  // The header covers client rows 0 to 20 and does not accept files. The drop at (150, 110) is
  // client point (50, 10) of the list, so it hits the header first and has to climb to the parent.
  rec.Make("header", WS_CHILD | WS_VISIBLE, Rect(0, 0, 300, 20), list);
  DragAcceptFiles(list, TRUE);
  EXPECT_TRUE(GetWindowLong(list, GWL_EXSTYLE) & LONG(WS_EX_ACCEPTFILES));
  rec.Start();
  input().Drop(POINT{150, 110}, {"/tmp/clip one.avi", "/tmp/b.mp4"});
  Pump();
  EXPECT_EQ(Only(rec.Take(), {WM_DROPFILES}), (Sequence{{"list", WM_DROPFILES}}));
  EXPECT_EQ(received, (std::vector<std::string>{"/tmp/clip one.avi", "/tmp/b.mp4"}));
  EXPECT_EQ(point.x, 50);
  EXPECT_EQ(point.y, 10);
  EXPECT_TRUE(inClient);
  EXPECT_EQ(DragQueryFileA(kept, 0xFFFFFFFF, nullptr, 0), 0u) << "DragFinish freed the handle";
}

TEST_F(InputTest, DropWhereNothingAcceptsFilesIsLeftAlone) {
  Recorder rec;
  Quiet(rec);
  HWND window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(0, 0, 100, 100));
  DragAcceptFiles(window, TRUE);
  // Accepting and then refusing must leave the window as if it had never accepted. The second
  // drop, at (500, 500), lies outside the window.
  DragAcceptFiles(window, FALSE);
  rec.Start();
  input().Drop(POINT{50, 50}, {"/tmp/x"});
  input().Drop(POINT{500, 500}, {"/tmp/y"});
  Pump();
  EXPECT_TRUE(Only(rec.Take(), {WM_DROPFILES}).empty());
}

// Builds a frame, an MDI client and three children, with one recorder for the frame and another
// for the children. A procedure put over the client notes the MDI messages, those the children's
// default handling sends included.
struct Mdi : InputTest {
  void SetUp() override {
    InputTest::SetUp();
    Quiet(rec);
    rec.ignored.insert({WM_NCACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_ACTIVATE, WM_MOUSEACTIVATE, WM_CHILDACTIVATE});
    frame = rec.Make("frame", WS_OVERLAPPED | WS_VISIBLE, Rect(0, 0, 600, 400));
    CLIENTCREATESTRUCT create;
    // Child identifiers count up from here in order of creation: 100, 101 and 102.
    create.idFirstChild = 100;
    client = CreateWindowEx(0, kMdiClientClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600, 400, frame,
                            nullptr, nullptr, &create);
    ASSERT_NE(client, nullptr);
    // The subclass sees every MDI message before the client window does.
    previous = SetWindowProc(client, [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
      // The MDI messages lie in one numeric range, so two comparisons pick them out. Recording
      // starts before the children are made, and their three WM_MDICREATE messages are counted in
      // the last test.
      if (message >= WM_MDICREATE && message <= WM_MDISETMENU) subclassSaw.push_back(message);
      return CallWindowProc(previous, window, message, wParam, lParam);
    });
    // MDI children pass what they do not handle to DefMDIChildProc.
    for (UINT message : {WM_CHILDACTIVATE, WM_SETFOCUS, WM_CLOSE, WM_SYSCOMMAND}) {
      childRec.handlers[message] = [](HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        return Answer(DefMDIChildProc(window, msg, wParam, lParam));
      };
    }
    for (const char* name : {"one", "two", "three"}) {
      MDICREATESTRUCT mdi;
      mdi.szClass = childRec.className().c_str();
      mdi.szTitle = name;
      // WM_MDICREATE answers the new child's handle, so the vector is in order of creation and its
      // last entry is the active child when the tests begin.
      children.push_back(reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mdi))));
      ASSERT_NE(children.back(), nullptr);
    }
    SetActiveWindow(frame);
    Pump();
  }
  void TearDown() override {
    // The replacement procedure uses this fixture, so the client gets its former one back before
    // windows are destroyed. Destroying the frame then takes the client and its children along.
    if (IsWindow(client)) SetWindowProc(client, previous);
    // The children's recorder goes before the frame's: the windows go first.
    if (IsWindow(frame)) DestroyWindow(frame);
    InputTest::TearDown();
  }
  // The message answers the active child and, given a pointer, also writes whether it is
  // maximized.
  HWND Active(BOOL* maximized = nullptr) {
    return reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
  }
  // Subtracting the client's screen origin makes the expected places independent of the frame's
  // border and caption.
  RECT PlaceInClient(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    POINT origin{0, 0};
    ClientToScreen(client, &origin);
    OffsetRect(&r, -origin.x, -origin.y);
    return r;
  }
  Recorder rec;
  Recorder childRec;
  HWND frame = nullptr, client = nullptr;
  std::vector<HWND> children;
  std::vector<UINT> subclassSaw;
  WNDPROC previous;
};

TEST_F(Mdi, ChildrenAreActivatedInsideTheClient) {
  EXPECT_EQ(Active(), children[2]) << "the newest child is active";
  EXPECT_EQ(GetParent(children[0]), client);
  EXPECT_EQ(GetWindowLong(children[1], GWL_ID), 101);
  EXPECT_TRUE(GetWindowLong(children[0], GWL_EXSTYLE) & LONG(WS_EX_MDICHILD));
  childRec.Start();
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(children[0]), 0);
  EXPECT_EQ(Active(), children[0]);
  const auto seen = Only(childRec.Take(), {WM_MDIACTIVATE});
  ASSERT_EQ(seen, (Sequence{{"three", WM_MDIACTIVATE}, {"one", WM_MDIACTIVATE}}));
  // The child losing activation is told before the one gaining it. The message names the former in
  // wParam and the latter in lParam.
  EXPECT_EQ(seen[1].wParam, reinterpret_cast<WPARAM>(children[2]));
  EXPECT_EQ(seen[1].lParam, reinterpret_cast<LPARAM>(children[0]));
  EXPECT_EQ(GetFocus(), children[0]);
  EXPECT_EQ(GetActiveWindow(), frame) << "the frame stays the active top-level window";

  // A click into another child activates it within the client.
  RECT r;
  GetWindowRect(children[1], &r);
  // Raises the child without activating it, so that the click lands on it and is what activates
  // it.
  SetWindowPos(children[1], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  input().Click(POINT{r.left + 40, r.top + 40});
  Pump();
  EXPECT_EQ(Active(), children[1]);

  SendMessage(client, WM_MDINEXT, 0, 0);
  EXPECT_NE(Active(), children[1]);
}

TEST_F(Mdi, MaximizeFillsTheClientAndRestoreGivesThePlaceBack) {
  const RECT before = PlaceInClient(children[1]);
  SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(children[1]), 0);
  BOOL maximized = FALSE;
  EXPECT_EQ(Active(&maximized), children[1]);
  EXPECT_TRUE(maximized);
  EXPECT_TRUE(IsZoomed(children[1]));
  // This local rectangle hides the fixture's client window, which is why the messages below go
  // through this->client.
  RECT client;
  GetClientRect(children[1], &client);
  EXPECT_EQ(client, Rect(0, 0, 600, 400)) << "the child's frame and caption lie outside the client window";
  // Switching keeps the maximized look.
  SendMessage(this->client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(children[0]), 0);
  EXPECT_TRUE(IsZoomed(children[0]));
  EXPECT_FALSE(IsZoomed(children[1]));
  // Activating another child while one is maximized moves the maximized state over; the one left
  // behind returns to its former place.
  EXPECT_EQ(PlaceInClient(children[1]), before);
  SendMessage(this->client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(children[0]), 0);
  EXPECT_FALSE(IsZoomed(children[0]));
  Active(&maximized);
  EXPECT_FALSE(maximized);
}

TEST_F(Mdi, CascadeAndTilePlaceEveryChild) {
  SendMessage(client, WM_MDICASCADE, 0, 0);
  // Back-most first, each a caption and a frame further; the active child in front.
  const int step = 23;
  // With three children the last one starts 2 * 23 = 46 pixels in, so the common size is 600 - 46
  // = 554 by 400 - 46 = 354, and the front child ends exactly at the client's corner.
  EXPECT_EQ(PlaceInClient(children[0]), Rect(0, 0, 600 - 2 * step, 400 - 2 * step));
  EXPECT_EQ(PlaceInClient(children[1]), Rect(step, step, step + 600 - 2 * step, step + 400 - 2 * step));
  EXPECT_EQ(PlaceInClient(children[2]), Rect(2 * step, 2 * step, 2 * step + 554, 2 * step + 354));
  SendMessage(client, WM_MDITILE, MDITILE_VERTICAL, 0);
  // Tiling begins with the front-most child, the reverse of the cascade: three columns of 600 / 3
  // = 200 pixels.
  EXPECT_EQ(PlaceInClient(children[2]), Rect(0, 0, 200, 400));
  EXPECT_EQ(PlaceInClient(children[1]), Rect(200, 0, 400, 400));
  EXPECT_EQ(PlaceInClient(children[0]), Rect(400, 0, 600, 400));
  SendMessage(client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
  // 400 / 3 leaves a remainder: the first two rows are 133 high and the last takes 134, from 266
  // to 400, leaving no gap at the bottom.
  EXPECT_EQ(PlaceInClient(children[2]), Rect(0, 0, 600, 133));
  EXPECT_EQ(PlaceInClient(children[1]), Rect(0, 133, 600, 266));
  EXPECT_EQ(PlaceInClient(children[0]), Rect(0, 266, 600, 400));
}

TEST_F(Mdi, DestroyingTheActiveChildActivatesAnotherAndTheSubclassSawItAll) {
  SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(children[2]), 0);
  EXPECT_FALSE(IsWindow(children[2]));
  EXPECT_TRUE(Active() == children[0] || Active() == children[1]);
  // Closing a child goes through the client too.
  HWND active = Active();
  // The close command goes through DefMDIChildProc and ends as a WM_MDIDESTROY to the client. That
  // is the second one counted below; the first was sent by the test.
  SendMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(active));
  EXPECT_NE(Active(), nullptr);
  EXPECT_EQ(std::count(subclassSaw.begin(), subclassSaw.end(), WM_MDICREATE), 3);
  EXPECT_EQ(std::count(subclassSaw.begin(), subclassSaw.end(), WM_MDIDESTROY), 2);
  EXPECT_GE(std::count(subclassSaw.begin(), subclassSaw.end(), WM_MDIGETACTIVE), 1);
}

}  // namespace
}  // namespace inputtest
