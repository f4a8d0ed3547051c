// The fixture of GUI tests: the headless host with the virtual clock, started for each test;
// a script that runs dry or a queue that never idles fails the test. Link the host library.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "host/Start.h"
#include "win32/MessageLoop.h"

namespace testsupport {

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::StartOptions options;
    options.host = platform::HostChoice::Headless;
    options.clock = platform::ClockChoice::Virtual;
    options.headless = config();
    session_ = platform::Start(options);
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
