// For tests of a bounded queue held full: how far a feeder thread got.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace brisklet_test {

// Waits until `count` reaches `expected` (five seconds at most), then gives a feeder that would
// overrun the queue's room the chance to, and answers the count.
inline int SettledCount(const std::atomic<int>& count, int expected) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (count < expected && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  for (int i = 0; i < 10000; ++i) std::this_thread::yield();
  return count;
}

}  // namespace brisklet_test
