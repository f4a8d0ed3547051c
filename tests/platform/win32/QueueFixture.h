// Shared fixture of the message tests: the test thread's queue is empty before and after each
// test, and log lines are captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/Log.h"
#include "win32/MessageLoop.h"
#include "win32/Messages.h"

namespace win32test {

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = platform::SetLogSink([this](std::string_view, std::string_view line) { logLines_.emplace_back(line); });
    Drain();
  }
  void TearDown() override {
    EXPECT_EQ(Drain(), 0) << "the test left messages in its queue";
    platform::SetLogSink(previousSink_);
  }

  // Removes every queued message without dispatching it, and a pending wake-up that a test
  // may leave when its condition held before the wake-up arrived; returns the message count.
  static int Drain() {
    int count = 0;
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) ++count;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    return count;
  }

  bool Logged(const std::string& part) const {
    for (const auto& line : logLines_) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::string> logLines_;

 private:
  platform::LogSink previousSink_;
};

// A message-only window that records what it receives and answers from a table.
struct RecordingWindow {
  struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Received&) const = default;
  };

  RecordingWindow() {
    handle = platform::CreateMessageWindow([this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message >= WM_USER) {
        received.push_back({message, wParam, lParam});
        if (onMessage) return onMessage(window, message, wParam, lParam);
        return LRESULT(message - WM_USER + 1000);
      }
      return DefWindowProc(window, message, wParam, lParam);
    });
  }
  ~RecordingWindow() {
    if (IsWindow(handle)) DestroyWindow(handle);
  }

  HWND handle = nullptr;
  std::vector<Received> received;
  WNDPROC onMessage;
};

}  // namespace win32test
