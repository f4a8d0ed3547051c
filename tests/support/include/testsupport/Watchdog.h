// A guard for a step that would hang or fill the memory if its fault came back (a read that waits
// on a named pipe, or reads a device without end): the test fails instead of hanging CTest or
// exhausting the machine.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class Watchdog {
 public:
  // Guards `what` (named in the failure) until the object goes. After `limit` it fails the test
  // and opens each of `pipes` for writing and closes it again, which lets a reader waiting on one
  // go on to its end of file; if the step still does not end within another `limit`, or at once
  // when the process grows by more than `growth` bytes, it ends the process with a message.
  explicit Watchdog(std::string what, std::vector<std::string> pipes = {},
                    std::chrono::seconds limit = std::chrono::seconds(30), std::size_t growth = std::size_t(1) << 30);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  void Watch();

  std::string what_;
  std::vector<std::string> pipes_;
  std::chrono::seconds limit_;
  std::size_t growth_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

}  // namespace testsupport
