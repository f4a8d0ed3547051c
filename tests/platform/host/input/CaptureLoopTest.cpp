// The tracking loop under the capture: how each rule ends it, and what it does with the messages
// its step leaves.
#include "InputTestSupport.h"
#include "win32/CaptureLoop.h"

namespace inputtest {
namespace {

using platform::CaptureEnd;
using platform::CaptureStep;

struct CaptureLoopTest : InputTest {
  void SetUp() override {
    InputTest::SetUp();
    Quiet(rec);
    window = rec.Make("w", WS_POPUP | WS_VISIBLE, Rect(100, 100, 300, 200));
    other = rec.Make("other", WS_POPUP | WS_VISIBLE, Rect(400, 100, 500, 200));
    Pump();
    rec.Start();
  }
  // A step that ends on a release and passes everything else, keeping what it saw.
  CaptureEnd Run() {
    SetCapture(window);
    return platform::RunCaptureLoop(window, [this](MSG& msg) {
      stepSaw.push_back(msg.message);
      return msg.message == WM_LBUTTONUP ? CaptureStep::Done : CaptureStep::Pass;
    });
  }
  Recorder rec;
  HWND window = nullptr;
  HWND other = nullptr;
  std::vector<UINT> stepSaw;
};

struct EndCase {
  const char* name;
  void (*act)(CaptureLoopTest&);  // run once the loop waits
  CaptureEnd end;
};

// Wakes the loop after a change that posts nothing itself.
void Wake(CaptureLoopTest& t) { PostMessage(t.other, WM_USER + 9, 0, 0); }

class CaptureLoopEnds : public CaptureLoopTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(CaptureLoopEnds, EachRuleEndsTheLoopAndLeavesNoCaptureNorMessageBehind) {
  const EndCase& row = GetParam();
  host().SetScript({[this, &row] { row.act(*this); }});
  EXPECT_EQ(Run(), row.end);
  EXPECT_NE(GetCapture(), window);
  EXPECT_TRUE(host().ScriptDone());
  // What ended the loop, or woke it after the capture went, is used or dispatched by the loop
  // itself, not left for the next one.
  for (UINT message : {UINT(WM_LBUTTONUP), UINT(WM_KEYDOWN), UINT(WM_CANCELMODE), UINT(WM_USER + 9)}) {
    MSG left;
    EXPECT_FALSE(PeekMessage(&left, nullptr, message, message, PM_NOREMOVE)) << "0x" << std::hex << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CaptureLoopEnds,
    ::testing::Values(
        EndCase{"release", [](CaptureLoopTest& t) { PostMessage(t.window, WM_LBUTTONUP, 0, 0); }, CaptureEnd::Done},
        EndCase{"escape", [](CaptureLoopTest& t) { PostMessage(t.window, WM_KEYDOWN, VK_ESCAPE, 0); },
                CaptureEnd::Cancelled},
        EndCase{"cancel_mode", [](CaptureLoopTest& t) { PostMessage(t.window, WM_CANCELMODE, 0, 0); },
                CaptureEnd::CaptureLost},
        EndCase{"capture_taken",
                [](CaptureLoopTest& t) {
                  SetCapture(t.other);
                  Wake(t);
                },
                CaptureEnd::CaptureLost},
        EndCase{"window_destroyed",
                [](CaptureLoopTest& t) {
                  DestroyWindow(t.window);
                  Wake(t);
                },
                CaptureEnd::CaptureLost}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureLoopTest, CancelModeReachesTheWindowEvenWhenItKeepsTheCapture) {
  // A window that answers WM_CANCELMODE itself (without the default releasing the capture) still
  // ends the loop: the rule does not depend on the window's procedure.
  rec.handlers[WM_CANCELMODE] = [](HWND, UINT, WPARAM, LPARAM) { return Answer(0); };
  PostMessage(window, WM_CANCELMODE, 0, 0);
  EXPECT_EQ(Run(), CaptureEnd::CaptureLost);
  EXPECT_EQ(Only(rec.Take(), {WM_CANCELMODE}), (Sequence{{"w", WM_CANCELMODE}}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CaptureLoopTest, QuitIsPostedAgainForTheLoopOutside) {
  PostQuitMessage(7);
  EXPECT_EQ(Run(), CaptureEnd::Quit);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, WPARAM(7));
}

TEST_F(CaptureLoopTest, PassedInputIsDroppedAndOtherMessagesAreDispatched) {
  PostMessage(window, WM_KEYDOWN, 'A', 0);
  PostMessage(window, WM_CHAR, 'a', 0);
  PostMessage(window, WM_RBUTTONDOWN, 0, 0);
  PostMessage(window, WM_USER + 5, 0, 0);
  PostMessage(window, WM_NCLBUTTONUP, HTCAPTION, 0);  // a release queued before the capture
  EXPECT_EQ(Run(), CaptureEnd::Done);
  std::erase_if(stepSaw, [](UINT message) { return message == WM_MOUSEMOVE; });
  EXPECT_EQ(stepSaw, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_RBUTTONDOWN, WM_USER + 5, WM_LBUTTONUP}));
  EXPECT_EQ(Only(rec.Take(), {WM_KEYDOWN, WM_CHAR, WM_RBUTTONDOWN, WM_USER + 5}), (Sequence{{"w", WM_USER + 5}}));
}

TEST_F(CaptureLoopTest, TheWindowUnderThePointerChoosesItsShapeWhenTheLoopEnds) {
  // A size loop showed its arrow until the release; the window the pointer is over now (here
  // another one) is asked again at once, not on the next move.
  rec.ignored.erase(WM_SETCURSOR);
  input().MoveMouse(POINT{450, 150});
  Pump();
  rec.Take();
  host().SetScript({[this] { PostMessage(window, WM_LBUTTONUP, 0, 0); }});
  EXPECT_EQ(Run(), CaptureEnd::Done);
  const Sequence asked = Only(rec.Take(), {WM_SETCURSOR});
  EXPECT_EQ(asked, (Sequence{{"other", WM_SETCURSOR}}));
}

}  // namespace
}  // namespace inputtest
