// The tests' one way past the queue's public calls: a run marked without converting, so that a
// window's converting look and its refusals can be checked without a decoder.
#pragma once

#include "app/ConversionQueue.h"

namespace tarnwick {

class ConversionQueueTestPeer {
 public:
  static void SetRunning(TConversionQueue& queue, bool running) { queue.SetRunning(running); }
};

}  // namespace tarnwick
