// The benchmarks' timer: the median of seven batches, after a warm-up, in microseconds per run.
#pragma once

#include <algorithm>
#include <chrono>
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

}  // namespace bench
