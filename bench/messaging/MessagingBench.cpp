// Prints how fast the message queue posts, dispatches and sends, against a plain queue of
// callables doing the same bookkeeping, measured in one run.
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>

#include "win32/MessageLoop.h"
#include "win32/Messages.h"
#include "win32/Threads.h"

namespace {

constexpr int kMessages = 1000000;
constexpr int kCrossThreadSends = 100000;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void Report(const char* what, int count, double seconds) {
  std::printf("%-52s %9d msgs  %8.3f s  %7.1f ns/msg  %6.2f M msgs/s\n", what, count, seconds, seconds * 1e9 / count,
              count / seconds / 1e6);
}

int g_received = 0;

HWND CountingWindow() {
  return platform::CreateMessageWindow([](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_USER) {
      ++g_received;
      return LRESULT(wParam);
    }
    return DefWindowProc(window, message, wParam, lParam);
  });
}

// The same work without the platform layer: a deque of messages and one std::function call each.
double PlainQueueSeconds() {
  std::deque<MSG> queue;
  int received = 0;
  std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> procedure = [&](HWND, UINT, WPARAM wParam, LPARAM) {
    ++received;
    return LRESULT(wParam);
  };
  const auto start = Clock::now();
  for (int i = 0; i < kMessages; ++i) {
    MSG message;
    message.message = WM_USER;
    message.wParam = WPARAM(i);
    queue.push_back(message);
  }
  while (!queue.empty()) {
    const MSG message = queue.front();
    queue.pop_front();
    procedure(message.hwnd, message.message, message.wParam, message.lParam);
  }
  const double seconds = SecondsSince(start);
  if (received != kMessages) std::printf("plain queue lost messages\n");
  return seconds;
}

}  // namespace

int main() {
  HWND window = CountingWindow();

  PlainQueueSeconds();  // warms the allocator as the platform runs below get it warm too
  const double plain = PlainQueueSeconds();
  Report("plain deque + std::function (reference)", kMessages, plain);

  // One thread posts a million, then drains them.
  g_received = 0;
  auto start = Clock::now();
  for (int i = 0; i < kMessages; ++i) PostMessage(window, WM_USER, WPARAM(i), 0);
  const double post = SecondsSince(start);
  start = Clock::now();
  platform::ProcessMessages();
  const double dispatch = SecondsSince(start);
  Report("PostMessage, same thread", kMessages, post);
  Report("ProcessMessages: retrieve + dispatch", kMessages, dispatch);
  Report("post + dispatch, same thread", g_received, post + dispatch);
  std::printf("  ratio to the plain queue: %.1fx\n", (post + dispatch) / plain);

  // A worker posts a million while this thread pumps and waits.
  g_received = 0;
  start = Clock::now();
  HANDLE worker = platform::CreateThread([window] {
    for (int i = 0; i < kMessages; ++i) PostMessage(window, WM_USER, WPARAM(i), 0);
    return DWORD(0);
  });
  platform::PumpUntil([] { return g_received == kMessages; });
  Report("worker posts while the owner pumps (end to end)", g_received, SecondsSince(start));
  WaitForSingleObject(worker, INFINITE);
  CloseHandle(worker);

  // SendMessage on the owner thread is a direct call.
  g_received = 0;
  start = Clock::now();
  for (int i = 0; i < kMessages; ++i) SendMessage(window, WM_USER, WPARAM(i), 0);
  Report("SendMessage, same thread", g_received, SecondsSince(start));

  // SendMessage from a worker: a round trip through the owner's wait each time.
  g_received = 0;
  start = Clock::now();
  worker = platform::CreateThread([window] {
    for (int i = 0; i < kCrossThreadSends; ++i) SendMessage(window, WM_USER, WPARAM(i), 0);
    return DWORD(0);
  });
  WaitForSingleObject(worker, INFINITE);  // the sends run inside this wait
  Report("SendMessage from a worker (round trips)", g_received, SecondsSince(start));
  CloseHandle(worker);

  DestroyWindow(window);
  return 0;
}
