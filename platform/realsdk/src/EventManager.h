// Delivers a job's events to its subscribed sinks from a thread of its own, in posting order.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Objects.h"

namespace realsdk::standin {

class EventManager final : public Implements<IEventManager> {
 public:
  EventManager();
  ~EventManager() override;  // delivers what is queued, then joins the thread

  Result Subscribe(IEventSink* sink) override;
  Result Unsubscribe(IEventSink* sink) override;

  void post(std::uint32_t type, std::uint32_t value = 0, std::string text = {}, std::uint32_t value2 = 0);

 private:
  struct Event {
    std::uint32_t type;
    std::uint32_t value;
    std::string text;
    std::uint32_t value2;
  };
  // Shared with the thread, so that a sink may drop the last reference from inside an event.
  struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Event> queue;
    std::vector<Ref<IEventSink>> sinks;
    bool stopping = false;
  };
  static void Run(std::shared_ptr<Shared> shared);

  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace realsdk::standin
