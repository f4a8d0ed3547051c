// The job's event thread.
#include "EventManager.h"

#include <algorithm>

namespace realsdk::standin {

// Queues posted events and hands them to the sinks one at a time on a dedicated thread. The queue,
// the sinks and the stop flag sit in a block that the thread co-owns, so Run can outlive the
// manager.
EventManager::EventManager() : shared_(std::make_shared<Shared>()), thread_(Run, shared_) {}

EventManager::~EventManager() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
  }
  shared_->wake.notify_all();
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();  // released from inside an event: the loop ends on its own
  } else {
    thread_.join();
  }
}

Result EventManager::Subscribe(IEventSink* sink) {
  if (!sink) return kPointer;
  std::lock_guard lock(shared_->mutex);
  shared_->sinks.push_back(Ref<IEventSink>::Retain(sink));
  return kOk;
}

Result EventManager::Unsubscribe(IEventSink* sink) {
  if (!sink) return kPointer;
  std::lock_guard lock(shared_->mutex);
  auto& sinks = shared_->sinks;
  // Only the first match is removed, so a sink subscribed twice needs two calls.
  auto it = std::find_if(sinks.begin(), sinks.end(), [&](const Ref<IEventSink>& s) { return s.get() == sink; });
  if (it == sinks.end()) return kNotFound;
  sinks.erase(it);
  return kOk;
}

void EventManager::post(std::uint32_t type, std::uint32_t value, std::string text, std::uint32_t value2) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->queue.push_back(Event{type, value, std::move(text), value2});
  }
  shared_->wake.notify_all();
}

void EventManager::Run(std::shared_ptr<Shared> shared) {
  std::unique_lock lock(shared->mutex);
  for (;;) {
    shared->wake.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
    if (shared->queue.empty()) return;  // stopping with nothing left
    Event event = std::move(shared->queue.front());
    shared->queue.pop_front();
    // Calling a copy of the list without the lock lets a sink subscribe, unsubscribe or post from
    // inside an event. A sink removed meanwhile may still get this one.
    std::vector<Ref<IEventSink>> sinks = shared->sinks;
    lock.unlock();
    for (const Ref<IEventSink>& sink : sinks) sink->OnEvent(event.type, event.value, event.text.c_str(), event.value2);
    // Dropped before locking again, since the last release may run a sink's destructor.
    sinks.clear();
    lock.lock();
  }
}

}  // namespace realsdk::standin
