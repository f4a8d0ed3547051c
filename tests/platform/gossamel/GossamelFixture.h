// A test with the real library bound and initialised, its log lines captured, and the library
// reset (Uninit) afterwards so that no set-up leaks into the next test.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "GossamelLibrary.h"
#include "testsupport/TempDir.h"
#include "win32/Log.h"

namespace gossameltest {

class GossamelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = platform::SetLogSink([this](std::string_view subsystem, std::string_view message) {
      std::lock_guard<std::mutex> hold(logLock_);
      log_.push_back(std::string(subsystem) + ": " + std::string(message));
    });
    ASSERT_TRUE(g.bound()) << "libGossamel.so did not load or lacks entry points";
    ASSERT_NE(g.Init() & 0xFF, 0);
  }
  void TearDown() override {
    if (g.bound()) g.Uninit();
    platform::SetLogSink(previousSink_);
  }

  // True when some captured line contains the text.
  bool Logged(const std::string& text) {
    std::lock_guard<std::mutex> hold(logLock_);
    for (const std::string& line : log_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  int LoggedCount(const std::string& text) {
    std::lock_guard<std::mutex> hold(logLock_);
    int count = 0;
    for (const std::string& line : log_) count += line.find(text) != std::string::npos;
    return count;
  }

  // Set up, begin, send count numbered frames (with their tone), end: true when all succeeded.
  bool EncodeFile(const EncodeOptions& options, int count) {
    Configure(g, options);
    if ((g.BeginEncoding() & 0xFF) == 0) return false;
    const bool sent = EncodeNumberedClip(g, options, count);
    return (g.EndEncoding() & 0xFF) != 0 && sent;
  }

  EncodeOptions Options(const std::string& file) {
    EncodeOptions options;
    options.destination = dir / file;
    return options;
  }

  Gossamel g;
  testsupport::TempDir dir;

 private:
  platform::LogSink previousSink_;
  std::mutex logLock_;
  std::vector<std::string> log_;
};

}  // namespace gossameltest
