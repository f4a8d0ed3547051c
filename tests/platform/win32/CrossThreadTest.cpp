// Messages between threads: posting while the owner waits, SendMessage answered while the
// owner waits on anything, no deadlock between two senders, wake-ups, and threads or windows
// that go away while a sender waits.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "QueueFixture.h"
#include "win32/LastError.h"
#include "win32/MessageLoop.h"
#include "win32/Messages.h"
#include "win32/Threads.h"

namespace {

using win32test::QueueTest;
using win32test::RecordingWindow;

// Runs body on a new thread and joins it at the end of the scope.
class Worker {
 public:
  explicit Worker(std::function<void()> body)
      : handle_(platform::CreateThread(
            [body = std::move(body)] {
              body();
              return DWORD(0);
            },
            0, &id_)) {}
  ~Worker() { Join(); }
  void Join() {
    if (handle_) {
      EXPECT_EQ(WaitForSingleObject(handle_.get(), INFINITE), WAIT_OBJECT_0);
    }
    handle_.reset();
  }
  DWORD id() const { return id_; }
  HANDLE handle() const { return handle_.get(); }

 private:
  DWORD id_ = 0;
  platform::UniqueHandle handle_;
};

TEST_F(QueueTest, WorkerPostsWhileTheOwnerWaitsAndNothingIsLost) {
  constexpr int kCount = 20000;
  RecordingWindow window;
  std::vector<WPARAM> order;
  window.onMessage = [&](HWND, UINT, WPARAM wParam, LPARAM) -> LRESULT {
    order.push_back(wParam);
    return 0;
  };
  Worker worker([&] {
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(PostMessage(window.handle, WM_USER, WPARAM(i), 0));
  });
  EXPECT_EQ(platform::PumpUntil([&] { return order.size() == kCount; }), platform::PumpResult::Done);
  worker.Join();
  ASSERT_EQ(order.size(), size_t(kCount));
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(order[i], WPARAM(i)) << "message " << i << " out of order";
}

TEST_F(QueueTest, MessagePostedByASecondThreadReachesTheWindowProcedureOnItsOwnerThread) {
  RecordingWindow window;
  DWORD ranOn = 0;
  window.onMessage = [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
    ranOn = GetCurrentThreadId();
    return 0;
  };
  Worker worker([&] { PostMessage(window.handle, WM_USER + 20, 7, 8); });
  worker.Join();
  EXPECT_TRUE(platform::ProcessMessages());
  ASSERT_EQ(window.received.size(), 1u);
  EXPECT_EQ(window.received[0], (RecordingWindow::Received{WM_USER + 20, 7, 8}));
  EXPECT_EQ(ranOn, GetCurrentThreadId());
}

TEST_F(QueueTest, SendMessageFromAWorkerIsAnsweredOnTheOwnerThreadWhileItWaitsForTheWorker) {
  RecordingWindow window;
  DWORD ranOn = 0;
  window.onMessage = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    ranOn = GetCurrentThreadId();
    EXPECT_TRUE(InSendMessage());
    return LRESULT(wParam * 2);
  };
  std::atomic<LRESULT> answer{0};
  Worker worker([&] { answer = SendMessage(window.handle, WM_USER, 21, 0); });
  // Joining the worker is itself a wait: the sent message runs inside it.
  worker.Join();
  EXPECT_EQ(answer.load(), 42);
  EXPECT_EQ(ranOn, GetCurrentThreadId());
  EXPECT_FALSE(InSendMessage());
}

TEST_F(QueueTest, TwoThreadsSendingToEachOtherDoNotDeadlock) {
  RecordingWindow mainWindow;
  HWND workerWindow = nullptr;
  HANDLE workerReady = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE workerAnswered = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE workerMayEnd = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  // The main window's handler sends back to the worker's window, while the worker is still
  // waiting for the answer to its own send.
  mainWindow.onMessage = [&](HWND, UINT, WPARAM wParam, LPARAM) -> LRESULT {
    return SendMessage(workerWindow, WM_USER + 1, wParam + 1, 0) + 100;
  };
  std::atomic<LRESULT> answer{0};
  Worker worker([&] {
    workerWindow = platform::CreateMessageWindow([](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message == WM_USER + 1) return LRESULT(wParam * 10);
      return DefWindowProc(window, message, wParam, lParam);
    });
    SetEvent(workerReady);
    answer = SendMessage(mainWindow.handle, WM_USER, 4, 0);
    SetEvent(workerAnswered);
    WaitForSingleObject(workerMayEnd, INFINITE);
    DestroyWindow(workerWindow);
  });
  ASSERT_EQ(WaitForSingleObject(workerReady, INFINITE), WAIT_OBJECT_0);
  // A plain event wait: the worker's send runs inside it, and so does the send back.
  ASSERT_EQ(WaitForSingleObject(workerAnswered, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(answer.load(), 150);
  SetEvent(workerMayEnd);
  worker.Join();
  CloseHandle(workerReady);
  CloseHandle(workerAnswered);
  CloseHandle(workerMayEnd);
}

TEST_F(QueueTest, ReplyMessageReleasesTheSenderBeforeTheProcedureReturns) {
  RecordingWindow window;
  HANDLE senderResumed = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  std::atomic<LRESULT> answer{0};
  window.onMessage = [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
    EXPECT_TRUE(ReplyMessage(5));
    // The sender runs on while this procedure still waits for it.
    EXPECT_EQ(WaitForSingleObject(senderResumed, INFINITE), WAIT_OBJECT_0);
    return 6;  // too late: the first answer counts
  };
  Worker worker([&] {
    answer = SendMessage(window.handle, WM_USER, 0, 0);
    SetEvent(senderResumed);
  });
  worker.Join();
  EXPECT_EQ(answer.load(), 5);
  CloseHandle(senderResumed);
}

TEST_F(QueueTest, SendRacingWithTheDestructionOfItsWindowAlwaysGetsAnAnswer) {
  RecordingWindow window;
  HANDLE sendQueued = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  std::atomic<LRESULT> answer{-1};
  window.onMessage = [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 99; };
  // Destroy the window from a message that the worker posts just before it sends.
  RecordingWindow trigger;
  trigger.onMessage = [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
    DestroyWindow(window.handle);
    return 0;
  };
  const DWORD mainThread = GetCurrentThreadId();
  Worker worker([&] {
    PostMessage(trigger.handle, WM_USER, 0, 0);
    SetEvent(sendQueued);
    answer = SendMessage(window.handle, WM_USER, 0, 0);
    platform::WakeThread(mainThread);  // what the pump's condition reads has changed
  });
  ASSERT_EQ(WaitForSingleObject(sendQueued, INFINITE), WAIT_OBJECT_0);
  // The posted trigger runs before or after the send; either way the send gets an answer.
  EXPECT_EQ(platform::PumpUntil([&] { return answer.load() != -1; }), platform::PumpResult::Done);
  worker.Join();
  EXPECT_TRUE(platform::ProcessMessages());  // the trigger, when the send came first
  EXPECT_TRUE(answer.load() == 0 || answer.load() == 99);
  EXPECT_FALSE(IsWindow(window.handle));
  CloseHandle(sendQueued);
}

TEST_F(QueueTest, SendToAThreadThatEndsAnswersZeroAndItsWindowsGo) {
  HWND workerWindow = nullptr;
  HANDLE ready = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE end = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  Worker owner([&] {
    workerWindow = platform::CreateMessageWindow(DefWindowProc);
    SetEvent(ready);
    // Ends without answering or destroying its window; the end of the thread must do both.
    WaitForSingleObject(end, INFINITE);
  });
  ASSERT_EQ(WaitForSingleObject(ready, INFINITE), WAIT_OBJECT_0);
  std::atomic<LRESULT> answer{-1};
  std::atomic<bool> sending{false};
  Worker sender([&] {
    sending = true;
    answer = SendMessage(workerWindow, WM_USER, 0, 0);
  });
  // The owner waits on an event only, which runs sent messages too: DefWindowProc answers 0.
  SetEvent(end);
  owner.Join();
  sender.Join();
  EXPECT_EQ(answer.load(), 0);
  EXPECT_FALSE(IsWindow(workerWindow));
  EXPECT_TRUE(Logged("was not destroyed before its thread"));
  EXPECT_FALSE(PostThreadMessage(owner.id(), WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
  CloseHandle(ready);
  CloseHandle(end);
}

TEST_F(QueueTest, WakeThreadEndsAMessageWaitWithoutAMessage) {
  std::atomic<bool> flag{false};
  const DWORD mainThread = GetCurrentThreadId();
  Worker worker([&] {
    flag = true;
    EXPECT_TRUE(platform::WakeThread(mainThread));
  });
  EXPECT_EQ(platform::PumpUntil([&] { return flag.load(); }), platform::PumpResult::Done);
  worker.Join();
  EXPECT_EQ(Drain(), 0);
}

TEST_F(QueueTest, PostThreadMessageReachesAWorkerLoopAndQuitEndsIt) {
  HANDLE ready = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  std::vector<WPARAM> got;
  int exitCode = -1;
  Worker worker([&] {
    platform::EnsureMessageQueue();
    SetEvent(ready);
    MSG message;
    while (GetMessage(&message, nullptr, 0, 0) > 0) got.push_back(message.wParam);
    exitCode = int(message.wParam);
  });
  ASSERT_EQ(WaitForSingleObject(ready, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(PostThreadMessage(worker.id(), WM_APP, 1, 0));
  EXPECT_TRUE(PostThreadMessage(worker.id(), WM_APP, 2, 0));
  EXPECT_TRUE(PostThreadMessage(worker.id(), WM_QUIT, 4, 0));
  worker.Join();
  EXPECT_EQ(got, (std::vector<WPARAM>{1, 2}));
  EXPECT_EQ(exitCode, 4);
  CloseHandle(ready);
}

TEST_F(QueueTest, MsgWaitReturnsForAnObjectOrForInput) {
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  Worker worker([&] { SetEvent(event); });
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
  worker.Join();
  RecordingWindow window;
  Worker poster([&] { PostMessage(window.handle, WM_USER, 0, 0); });
  poster.Join();
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  // Input is reported while it stays queued, and ends with it.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  EXPECT_TRUE(platform::ProcessMessages());
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST_F(QueueTest, DestroyWindowFromAnotherThreadIsRefused) {
  RecordingWindow window;
  BOOL result = TRUE;
  DWORD error = 0;
  Worker worker([&] {
    result = DestroyWindow(window.handle);
    error = GetLastError();
  });
  worker.Join();
  EXPECT_FALSE(result);
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
  EXPECT_TRUE(IsWindow(window.handle));
}

}  // namespace
