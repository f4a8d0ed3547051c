// Queue semantics on one thread: retrieval order and filters, quit, destroyed windows,
// creation and destruction messages, the pump's filters, idle handlers and deferred releases.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "QueueFixture.h"
#include "win32/LastError.h"
#include "win32/MessageLoop.h"
#include "win32/Messages.h"

namespace {

using win32test::QueueTest;
using win32test::RecordingWindow;

// Posts to the test thread's own queue and takes the messages back, either with PeekMessage and
// GetMessage directly or through the platform loop, which dispatches them to a window procedure.
// Most windows are RecordingWindows, which record messages from WM_USER up and answer the number
// minus WM_USER plus 1000 unless onMessage is set; lower numbers go to DefWindowProc. A test must
// leave its queue empty, because TearDown counts leftovers as a failure. Procedures, filters and
// idle handlers capture locals by reference, so they have to be gone or idle before those locals
// are. The constant here is the window filter that selects messages posted without a window.
const HWND kThreadOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

// The expected numbers are literals, so renumbering a constant fails here even if all users of the
// constant still agree with each other. 275 is 0x113.
TEST_F(QueueTest, MessageNumbersAreWindows) {
  EXPECT_EQ(WM_NULL, 0u);
  EXPECT_EQ(WM_CREATE, 1u);
  EXPECT_EQ(WM_DESTROY, 2u);
  EXPECT_EQ(WM_CLOSE, 0x10u);
  EXPECT_EQ(WM_QUIT, 0x12u);
  EXPECT_EQ(WM_NCCREATE, 0x81u);
  EXPECT_EQ(WM_NCDESTROY, 0x82u);
  EXPECT_EQ(WM_TIMER, 275u);
  EXPECT_EQ(WM_USER, 0x400u);
  EXPECT_EQ(WM_APP, 0x8000u);
}

// Each row posts the same five messages and takes them back with one filter.
struct FilterCase {
  // Becomes the last part of the generated test name, so it must be unique among the rows and hold
  // only letters, digits and underscores.
  const char* name;
  int window;  // 0: none, 1: first window, 2: second window, -1: thread messages only
  // Zero for both min and max means no range. Otherwise both ends belong to the range: WM_USER + 2
  // to WM_USER + 3 takes two messages.
  UINT min;
  UINT max;
  std::vector<UINT> expected;  // messages taken, in order
};

// Combining the queue fixture with a parameter gives each row its own drained queue and its own
// log capture.
class FilterTest : public QueueTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTest, TakesExactlyTheMessagesTheFilterNames) {
  const FilterCase& row = GetParam();
  RecordingWindow first;
  RecordingWindow second;
  // The offsets 1 to 5 follow the posting order, so comparing the taken numbers checks the order
  // as well as the selection.
  ASSERT_TRUE(PostMessage(first.handle, WM_USER + 1, 0, 0));
  ASSERT_TRUE(PostMessage(second.handle, WM_USER + 2, 0, 0));
  ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_USER + 3, 0, 0));
  ASSERT_TRUE(PostMessage(first.handle, WM_APP + 4, 0, 0));
  ASSERT_TRUE(PostMessage(nullptr, WM_USER + 5, 0, 0));  // a null window posts to the thread

  // Rows are built before any window exists, so they carry a small code that is turned into a real
  // handle only here.
  HWND filter = row.window == 1 ? first.handle : row.window == 2 ? second.handle : row.window == -1 ? kThreadOnly : nullptr;
  std::vector<UINT> taken;
  MSG message;
  while (PeekMessage(&message, filter, row.min, row.max, PM_REMOVE)) taken.push_back(message.message);
  EXPECT_EQ(taken, row.expected);
  // Narrow filters leave messages behind. The first_window row leaves WM_USER + 2, + 3 and + 5;
  // the second window would take the first of these with it when destroyed, but the two thread
  // messages would stay and fail TearDown.
  Drain();
}

// Window and range must both match: window_and_range drops WM_USER + 1 although it belongs to the
// first window. The range row has no window filter, so it takes a window's message and a thread
// message alike. nothing_matches is empty because the second window only has WM_USER + 2.
INSTANTIATE_TEST_SUITE_P(
    Rows, FilterTest,
    ::testing::Values(FilterCase{"all", 0, 0, 0, {WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_APP + 4, WM_USER + 5}},
                      FilterCase{"first_window", 1, 0, 0, {WM_USER + 1, WM_APP + 4}},
                      FilterCase{"second_window", 2, 0, 0, {WM_USER + 2}},
                      FilterCase{"thread_only", -1, 0, 0, {WM_USER + 3, WM_USER + 5}},
                      FilterCase{"range", 0, WM_USER + 2, WM_USER + 3, {WM_USER + 2, WM_USER + 3}},
                      FilterCase{"app_range", 0, WM_APP, 0xBFFF, {WM_APP + 4}},
                      FilterCase{"window_and_range", 1, WM_APP, WM_APP + 10, {WM_APP + 4}},
                      FilterCase{"nothing_matches", 2, WM_APP, WM_APP, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueTest, PeekWithoutRemoveLeavesTheMessageAndCarriesItsFields) {
  RecordingWindow window;
  // The negative lParam shows that the sign survives the queue.
  ASSERT_TRUE(PostMessage(window.handle, WM_USER + 7, 11, -12));
  MSG message;
  ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE));
  // Succeeds only if the PM_NOREMOVE call above left the message in place.
  ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.hwnd, window.handle);
  EXPECT_EQ(message.message, WM_USER + 7);
  EXPECT_EQ(message.wParam, 11u);
  EXPECT_EQ(message.lParam, -12);
  EXPECT_FALSE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
  // Dispatching works from the MSG copy, not from the queue, which is already empty. The failed
  // peek must have left the copy as it was, so the window answers 7 + 1000.
  EXPECT_EQ(DispatchMessage(&message), 1007);
}

TEST_F(QueueTest, QuitComesAfterThePostedMessagesAndGetMessageReturnsZeroForIt) {
  RecordingWindow window;
  PostQuitMessage(3);
  // Posted after the quit and still retrieved first, since the quit is held back until no posted
  // message is left.
  ASSERT_TRUE(PostMessage(window.handle, WM_USER, 0, 0));
  MSG message;
  EXPECT_EQ(GetMessage(&message, nullptr, 0, 0), TRUE);
  EXPECT_EQ(message.message, WM_USER);
  // A filter that excludes WM_QUIT does not keep GetMessage from returning it.
  EXPECT_EQ(GetMessage(&message, window.handle, WM_USER, WM_USER), FALSE);
  EXPECT_EQ(message.message, WM_QUIT);
  // The exit code given to PostQuitMessage travels in wParam.
  EXPECT_EQ(message.wParam, 3u);
  // The quit is delivered once. If it stayed pending, TearDown's Drain would count it too.
  EXPECT_FALSE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, FilterOnAWindowThatDoesNotExistFails) {
  RecordingWindow window;
  HWND gone = window.handle;
  DestroyWindow(gone);
  MSG message;
  // The error answer is -1, which is not zero, so a loop that only tests GetMessage for zero would
  // carry on after it.
  EXPECT_EQ(GetMessage(&message, gone, 0, 0), -1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  // PeekMessage has no separate error value; a bad filter window looks like an empty queue.
  EXPECT_FALSE(PeekMessage(&message, gone, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, DestroyedWindowDropsItsQueuedMessagesAndRefusesNewOnes) {
  RecordingWindow doomed;
  RecordingWindow survivor;
  ASSERT_TRUE(PostMessage(doomed.handle, WM_USER + 1, 0, 0));
  ASSERT_TRUE(PostMessage(survivor.handle, WM_USER + 2, 0, 0));
  ASSERT_TRUE(PostMessage(doomed.handle, WM_USER + 3, 0, 0));
  // The handle is copied to be used after its window is gone. RecordingWindow's destructor asks
  // IsWindow first, so destroying the window early does not destroy it twice.
  HWND gone = doomed.handle;
  ASSERT_TRUE(DestroyWindow(gone));
  EXPECT_FALSE(IsWindow(gone));
  EXPECT_FALSE(PostMessage(gone, WM_USER + 4, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(SendMessage(gone, WM_USER + 5, 0, 0), 0);
  EXPECT_TRUE(platform::ProcessMessages());
  // Covers the two messages queued before the destruction and the one sent after it. WM_DESTROY
  // and WM_NCDESTROY are below WM_USER and are not recorded.
  EXPECT_TRUE(doomed.received.empty());
  ASSERT_EQ(survivor.received.size(), 1u);
  EXPECT_EQ(survivor.received[0].message, WM_USER + 2);
}

TEST_F(QueueTest, MessageRetrievedBeforeItsWindowWasDestroyedIsNotDispatched) {
  RecordingWindow window;
  ASSERT_TRUE(PostMessage(window.handle, WM_USER, 0, 0));
  MSG message;
  ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
  // The message is already out of the queue, so destroying the window cannot drop it;
  // DispatchMessage has to notice the dead handle itself. A live window would have answered 1000.
  DestroyWindow(window.handle);
  EXPECT_EQ(DispatchMessage(&message), 0);
  EXPECT_TRUE(window.received.empty());
}

TEST_F(QueueTest, CreationAndDestructionMessagesInOrderWithChildren) {
  std::vector<std::pair<char, UINT>> seen;
  // Makes a procedure that tags each message with its window's letter. The letter is captured by
  // value because the returned procedure outlives this call, while the shared list is captured by
  // reference.
  auto recorder = [&seen](char who) {
    return [&seen, who](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      seen.emplace_back(who, message);
      return DefWindowProc(window, message, wParam, lParam);
    };
  };
  WNDCLASS parentClass;
  parentClass.lpszClassName = "QueueTestParent";
  parentClass.lpfnWndProc = recorder('P');
  WNDCLASS childClass;
  childClass.lpszClassName = "QueueTestChild";
  childClass.lpfnWndProc = recorder('C');
  ASSERT_NE(RegisterClass(&parentClass), 0);
  ASSERT_NE(RegisterClass(&childClass), 0);
  // A second registration under the same name is refused and leaves the first one in use.
  EXPECT_EQ(RegisterClass(&childClass), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

  // Class names do not depend on case.
  HWND parent = CreateWindowEx(0, "queuetestparent", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  HWND child = CreateWindowEx(0, "QueueTestChild", "", 0, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  // A class cannot be removed while one of its windows exists; the same call succeeds at the end,
  // once both windows are gone.
  EXPECT_EQ(UnregisterClass("QueueTestChild", nullptr), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  ASSERT_TRUE(DestroyWindow(parent));
  EXPECT_FALSE(IsWindow(child));

  // WM_DESTROY runs from the parent down to the child, WM_NCDESTROY from the child up to the
  // parent. A parent can therefore still reach its children while it handles WM_DESTROY.
  const std::vector<std::pair<char, UINT>> expected = {
      {'P', WM_NCCREATE}, {'P', WM_CREATE},  {'C', WM_NCCREATE},   {'C', WM_CREATE},
      {'P', WM_DESTROY},  {'C', WM_DESTROY}, {'C', WM_NCDESTROY}, {'P', WM_NCDESTROY}};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(UnregisterClass("QueueTestChild", nullptr));
  EXPECT_TRUE(UnregisterClass("QueueTestParent", nullptr));
}

// A procedure's answer to WM_NCCREATE or WM_CREATE decides whether the window is made.
struct CreationCase {
  const char* name;
  // Zero in the accepted row matches no message sent during creation, so everything reaches
  // DefWindowProc.
  UINT refusedMessage;
  LRESULT answer;
  bool created;
  std::vector<UINT> expected;
};

class CreationTest : public QueueTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(CreationTest, AnswersDecideTheCreation) {
  const CreationCase& row = GetParam();
  std::vector<UINT> seen;
  // The creation messages arrive before this call returns, so the list is complete when it is
  // compared.
  HWND created = platform::CreateMessageWindow([&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    seen.push_back(message);
    if (message == row.refusedMessage) return row.answer;
    return DefWindowProc(window, message, wParam, lParam);
  });
  EXPECT_EQ(created != nullptr, row.created);
  EXPECT_EQ(seen, row.expected);
  // Must come after the comparison, as it adds WM_DESTROY and WM_NCDESTROY to the list.
  if (created) DestroyWindow(created);
}

// Refusing WM_NCCREATE skips both WM_CREATE and WM_DESTROY. Refusing WM_CREATE comes later, so the
// window goes through the full destruction pair.
INSTANTIATE_TEST_SUITE_P(
    Rows, CreationTest,
    ::testing::Values(CreationCase{"accepted", 0, 0, true, {WM_NCCREATE, WM_CREATE}},
                      CreationCase{"nccreate_false", WM_NCCREATE, FALSE, false, {WM_NCCREATE, WM_NCDESTROY}},
                      CreationCase{"create_minus_one", WM_CREATE, -1, false,
                                   {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueTest, CreationFailuresAreLoggedAndReported) {
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  EXPECT_TRUE(Logged("NoSuchClass"));
}

TEST_F(QueueTest, ProcedureThatDestroysItsOwnWindowReturnsSafely) {
  int afterDestroy = 0;
  HWND window = platform::CreateMessageWindow([&](HWND self, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_USER) {
      DestroyWindow(self);
      ++afterDestroy;  // the procedure object is still alive here
      return 5;
    }
    return DefWindowProc(self, message, wParam, lParam);
  });
  // Queued before the window destroys itself, so the final Drain of 0 shows that it was dropped.
  ASSERT_TRUE(PostMessage(window, WM_USER + 1, 0, 0));
  // The answer 5 must reach the sender although the window is gone by the time the procedure
  // returns it.
  EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 5);
  EXPECT_EQ(afterDestroy, 1);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(Drain(), 0);
}

TEST_F(QueueTest, CloseByDefaultDestroysTheWindow) {
  RecordingWindow window;
  // WM_CLOSE is below WM_USER, so RecordingWindow hands it to DefWindowProc, which destroys the
  // window.
  SendMessage(window.handle, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window.handle));
}

TEST_F(QueueTest, SubclassSeesMessagesFirstAndPassesThemOn) {
  RecordingWindow window;
  std::vector<UINT> subclassSaw;
  WNDPROC previous;
  // The variable is declared beforehand because the lambda captures it by reference; it is filled
  // when SetWindowProc returns, before any message is sent.
  previous = SetWindowProc(window.handle, [&](HWND self, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    subclassSaw.push_back(message);
    if (message == WM_USER + 1) return 77;
    return CallWindowProc(previous, self, message, wParam, lParam);
  });
  EXPECT_EQ(SendMessage(window.handle, WM_USER + 1, 0, 0), 77);
  EXPECT_EQ(SendMessage(window.handle, WM_USER + 2, 0, 0), 1002);
  // Restoring is also needed for the end of the test: the window is destroyed after the locals the
  // subclass refers to, and its destruction messages would otherwise run the subclass.
  SetWindowProc(window.handle, previous);
  EXPECT_EQ(SendMessage(window.handle, WM_USER + 1, 0, 0), 1001);
  EXPECT_EQ(subclassSaw, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
}

TEST_F(QueueTest, RegisteredMessagesShareNumbersByNameWithoutCase) {
  const UINT first = RegisterWindowMessage("TaskbarCreated");
  EXPECT_GE(first, 0xC000u);
  EXPECT_LE(first, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessage("taskbarcreated"), first);
  EXPECT_NE(RegisterWindowMessage("QueueTestOther"), first);
  // Zero is the failure answer, as valid numbers start at 0xC000.
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST_F(QueueTest, ProcessMessagesRunsOnlyWhatWasQueuedWhenCalled) {
  RecordingWindow window;
  int reposts = 0;
  window.onMessage = [&](HWND self, UINT message, WPARAM, LPARAM) -> LRESULT {
    ++reposts;
    PostMessage(self, message, 0, 0);  // "continue later": must not keep one drain going forever
    return 0;
  };
  ASSERT_TRUE(PostMessage(window.handle, WM_USER, 0, 0));
  // Each call handles one message and leaves its repost for the next call, so the count goes 1,
  // then 2.
  EXPECT_TRUE(platform::ProcessMessages());
  EXPECT_EQ(reposts, 1);
  EXPECT_TRUE(platform::ProcessMessages());
  EXPECT_EQ(reposts, 2);
  window.onMessage = nullptr;
  // The second call's repost is still queued and is removed here without being dispatched.
  Drain();
}

TEST_F(QueueTest, FilterChainRunsInOrderAndHandledMessagesAreNotDispatched) {
  RecordingWindow window;
  std::vector<std::string> order;
  // Returning true ends the chain and keeps the message from its window.
  const platform::HookId first = platform::AddMessageFilter([&](MSG& message) {
    order.push_back("first");
    return message.message == WM_USER + 1;
  });
  const platform::HookId second = platform::AddMessageFilter([&](MSG& message) {
    order.push_back("second");
    message.wParam = 42;  // a filter may rewrite what is dispatched
    return false;
  });
  PostMessage(window.handle, WM_USER + 1, 0, 0);
  PostMessage(window.handle, WM_USER + 2, 0, 0);
  EXPECT_TRUE(platform::ProcessMessages());
  // The filters refer to the local order list, so they must be removed before the test returns.
  platform::RemoveMessageFilter(first);
  platform::RemoveMessageFilter(second);
  // WM_USER + 1 stops at the first filter; WM_USER + 2 passes the first and reaches the second.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "first", "second"}));
  ASSERT_EQ(window.received.size(), 1u);
  EXPECT_EQ(window.received[0], (RecordingWindow::Received{WM_USER + 2, 42, 0}));
}

TEST_F(QueueTest, NestedLoopEndsOnQuitAndTheOuterLoopSeesIt) {
  RecordingWindow window;
  std::vector<std::string> events;
  window.onMessage = [&](HWND self, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_USER + 1) {
      // A modal loop inside a handler, ended by a quit posted from inside it.
      events.push_back("modal start");
      // Gives the inner loop a message whose handler posts the quit; the inner loop then ends when
      // HandleMessage returns false.
      PostMessage(self, WM_USER + 2, 0, 0);
      while (platform::HandleMessage()) {
      }
      events.push_back("modal end");
    } else if (message == WM_USER + 2) {
      events.push_back("inner");
      PostQuitMessage(9);
    }
    return 0;
  };
  PostMessage(window.handle, WM_USER + 1, 0, 0);
  // One quit ends both loops and keeps its code 9. If the inner loop used it up, nothing would be
  // left to end this one.
  EXPECT_EQ(platform::RunMessageLoop(), 9);
  EXPECT_EQ(events, (std::vector<std::string>{"modal start", "inner", "modal end"}));
}

TEST_F(QueueTest, IdleHandlersRunWhenTheQueueIsEmptyUntilTheyAreDone) {
  int idleCalls = 0;
  // Each false asks for another call without waiting for a message. The third call posts the quit,
  // which ends the loop before a fourth.
  const platform::HookId idle = platform::AddIdleHandler([&] {
    ++idleCalls;
    if (idleCalls == 3) PostQuitMessage(0);
    return false;  // not done: call again rather than wait
  });
  EXPECT_EQ(platform::RunMessageLoop(), 0);
  platform::RemoveIdleHandler(idle);
  EXPECT_EQ(idleCalls, 3);
}

TEST_F(QueueTest, DeferredReleaseFreesTheObjectWhenTheQueueReachesIt) {
  struct Popup {
    explicit Popup(std::vector<std::string>& log) : log(log) {}
    ~Popup() { log.push_back("freed"); }
    std::vector<std::string>& log;
  };
  std::vector<std::string> log;
  RecordingWindow window;
  window.onMessage = [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
    log.push_back("earlier message");
    return 0;
  };
  PostMessage(window.handle, WM_USER, 0, 0);
  // Ownership moves to the queue. The release takes its place behind the message posted above, so
  // the object outlives the handling of that message.
  platform::ReleaseLater(std::make_unique<Popup>(log));
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(platform::ProcessMessages());
  EXPECT_EQ(log, (std::vector<std::string>{"earlier message", "freed"}));
}

TEST_F(QueueTest, InSendMessageAndReplyMessageOutsideASendDoNothing) {
  // The test body is not running inside a window procedure, so there is no sender to report or to
  // answer.
  EXPECT_FALSE(InSendMessage());
  EXPECT_FALSE(ReplyMessage(1));
}

}  // namespace
