// The benchmarks' timer: the median of seven batches, after a warm-up, in microseconds per run.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench {

template <typename Work>
double MedianMicrosecondsPerRun(Work&& work, int warmUp, int runs) {
  for (int i = 0; i < warmUp; ++i) work();
  std::vector<double> batches;
  for (int batch = 0; batch < 7; ++batch) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) work();
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    batches.push_back(spent.count() / runs);
  }
  std::sort(batches.begin(), batches.end());
  return batches[batches.size() / 2];
}

// The painting benchmarks' reference: one plain copy of a 32-bit surface of width x height, in
// microseconds, timed the same way.
inline double PlainCopyMicroseconds(int width, int height, int runs) {
  std::vector<std::uint32_t> from(std::size_t(width) * std::size_t(height), 0x336699), to(from.size());
  std::size_t step = 0;
  return MedianMicrosecondsPerRun(
      [&] {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        from[step++ % from.size()] = to[0];  // keeps the copies from being folded
      },
      10, runs);
}

}  // namespace bench
