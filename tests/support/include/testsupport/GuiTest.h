// The fixture of GUI tests: the headless host with the virtual clock, started for each test;
// a script that runs dry or a queue that never idles fails the test. Link the host library.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "host/Session.h"
#include "win32/MessageLoop.h"

namespace testsupport {

// A virtual screen of two monitors side by side, the left one primary with a taskbar of
// `taskbar` pixels at its bottom, the right one shorter and without a taskbar.
inline platform::host::HeadlessConfig SideBySideMonitors(SIZE left, int taskbar, SIZE right) {
  platform::host::HeadlessConfig config;
  config.screen = SIZE{left.cx + right.cx, std::max(left.cy, right.cy)};
  platform::host::Monitor first, second;
  first.bounds = RECT{0, 0, left.cx, left.cy};
  first.workArea = RECT{0, 0, left.cx, left.cy - taskbar};
  first.primary = true;
  second.bounds = RECT{left.cx, 0, left.cx + right.cx, right.cy};
  second.workArea = second.bounds;
  config.monitors = {first, second};
  return config;
}

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = platform::StartHeadless(config(), platform::ClockChoice::Virtual);
    ASSERT_TRUE(session_ && session_->headless());
    host().SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
  }
  void TearDown() override {
    host().PumpUntilIdle();
    session_.reset();
  }

  // Tests that need another screen override it.
  virtual platform::host::HeadlessConfig config() const { return {}; }

  platform::host::HeadlessHost& host() { return *session_->headless(); }
  platform::VirtualClock& clock() { return *session_->virtualClock(); }

 private:
  std::unique_ptr<platform::PlatformSession> session_;
};

}  // namespace testsupport
