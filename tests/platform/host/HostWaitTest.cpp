// The host's wait hook: events that arrive on the host's descriptor end the GUI thread's
// message wait and are handed over inside it, with no polling loop.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "host/HeadlessHost.h"
#include "win32/MessageLoop.h"
#include "win32/Windows.h"

namespace {

// A headless host whose events come through a pipe, as a display connection's would.
class PipeHost final : public platform::host::HeadlessHost {
 public:
  PipeHost() {
    EXPECT_EQ(pipe(fds_), 0);
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  ~PipeHost() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  int WaitDescriptor() override { return fds_[0]; }
  bool DispatchPendingEvents() override {
    char byte;
    bool handed = false;
    while (read(fds_[0], &byte, 1) == 1) {
      ++dispatched;
      handed = true;
    }
    return handed;
  }
  void Send() {
    const char byte = 1;
    EXPECT_EQ(write(fds_[1], &byte, 1), 1);
  }

  std::atomic<int> dispatched{0};

 private:
  int fds_[2] = {-1, -1};
};

TEST(HostWait, EventsOnTheHostDescriptorEndTheMessageWait) {
  PipeHost host;
  platform::host::Host* previous = platform::SetHost(&host);
  std::thread events([&host] {
    for (int i = 0; i < 3; ++i) host.Send();
  });
  EXPECT_EQ(platform::PumpUntil([&] { return host.dispatched == 3; }, 60000), platform::PumpResult::Done);
  events.join();
  platform::SetHost(previous);
}

}  // namespace
