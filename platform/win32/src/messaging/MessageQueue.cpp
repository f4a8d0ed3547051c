// One thread's message queue.
#include "MessageQueue.h"

#include <algorithm>

#include "win32/Threads.h"

namespace platform::detail {

// Holds the input of one thread: other threads add posted or sent messages and wake-ups under the
// mutex and then signal the owner's waiter, and the owner takes sent messages with TakeSent and
// the rest with Retrieve. Timers are kept as due times and WM_QUIT as a flag, and both become
// messages only when retrieved. Posted messages carry numbers that never go down along the queue,
// which lets a filter stop at a given point. A sent message is finished by Complete, whose first
// answer wins and wakes the sender; ForgetWindow and Close hand back unanswered ones for the
// caller to complete.
void SentMessage::Complete(LRESULT answer) {
  if (done.load(std::memory_order_relaxed)) return;
  result = answer;
  done.store(true, std::memory_order_release);
  sender->Signal();
}

bool RetrieveFilter::TakesWindow(HWND hwnd) const {
  if (window == nullptr) return true;
  if (window == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) return hwnd == nullptr;
  return hwnd == window;
}

bool RetrieveFilter::TakesMessage(UINT message) const {
  // Only 0 and 0 opens the range; otherwise both ends count, so 0 to 16 takes 0 and 16 but not 17.
  if (min == 0 && max == 0) return true;
  return message >= min && message <= max;
}

MessageQueue::MessageQueue(DWORD threadId, std::shared_ptr<Waiter> owner)
    : threadId_(threadId), owner_(std::move(owner)) {}

MessageQueue::~MessageQueue() = default;

bool MessageQueue::Post(const MSG& message) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    posted_.push_back(Posted{message, nextSequence_++});
  }
  // The owner is not waiting while it posts, and checks its queue before it blocks.
  if (GetCurrentThreadId() != threadId_) owner_->Signal();
  return true;
}

namespace {

bool IsInput(UINT message) {
  return (message >= 0x00A0 && message <= 0x00A9) || (message >= 0x0100 && message <= 0x0109) ||
         (message >= 0x0200 && message <= 0x020A);
}

}  // namespace

// With inputs numbered 7 and 8 queued, posting A and B gives A7, B7, 7, 8. Retrieve stops at the
// first number above its limit, so a new, higher number in this place would hide the inputs behind
// it.
bool MessageQueue::PostBeforeInput(const std::vector<MSG>& messages) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    auto at = std::find_if(posted_.begin(), posted_.end(), [](const Posted& p) { return IsInput(p.message.message); });
    if (at == posted_.end()) {
      for (const MSG& message : messages) posted_.push_back(Posted{message, nextSequence_++});
    } else {
      // The same sequence number as the input they go before keeps the numbers in order.
      const std::uint64_t sequence = at->sequence;
      // Inserting into a deque invalidates its iterators, so the returned one is used; + 1 steps
      // back onto the input, and the next message lands after this one.
      for (const MSG& message : messages) at = posted_.insert(at, Posted{message, sequence}) + 1;
    }
  }
  if (GetCurrentThreadId() != threadId_) owner_->Signal();
  return true;
}

bool MessageQueue::Send(const std::shared_ptr<SentMessage>& message) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    sent_.push_back(message);
  }
  owner_->Signal();
  return true;
}

bool MessageQueue::Wake() {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    // The flag remembers a wake-up that comes before the owner blocks; several before the next
    // HasInput count as one.
    wake_ = true;
  }
  owner_->Signal();
  return true;
}

std::shared_ptr<SentMessage> MessageQueue::TakeSent() {
  std::lock_guard lock(mutex_);
  if (sent_.empty()) return nullptr;
  std::shared_ptr<SentMessage> message = std::move(sent_.front());
  sent_.pop_front();
  return message;
}

// The caller must hold mutex_, and the pointer is good only until timers_ changes. The longest
// overdue timer wins and equal due times go by the order of setting, so at 120 a timer due at 90
// comes before one due at 100.
MessageQueue::Timer* MessageQueue::DueTimer(const RetrieveFilter& filter, std::uint64_t now) {
  if (!filter.timers || !filter.TakesMessage(WM_TIMER)) return nullptr;
  Timer* best = nullptr;
  for (Timer& timer : timers_) {
    if (timer.due > now || !filter.TakesWindow(timer.window)) continue;
    if (!best || timer.due < best->due || (timer.due == best->due && timer.order < best->order)) best = &timer;
  }
  return best;
}

bool MessageQueue::Retrieve(MSG& out, const RetrieveFilter& filter, bool remove, std::uint64_t now) {
  std::lock_guard lock(mutex_);
  for (auto it = posted_.begin(); filter.posted && it != posted_.end() && it->sequence <= filter.lastSequence; ++it) {
    if (!filter.TakesWindow(it->message.hwnd) || !filter.TakesMessage(it->message.message)) continue;
    out = it->message;
    if (remove) posted_.erase(it);
    return true;
  }
  // WM_QUIT comes only after the posted messages the filter takes, and lastSequence does not hold
  // it back.
  if (filter.posted && quit_ && filter.TakesQuit()) {
    out = MSG{};
    out.message = WM_QUIT;
    out.wParam = WPARAM(quitCode_);
    out.time = DWORD(now);
    if (remove) quit_ = false;
    return true;
  }
  if (Timer* timer = DueTimer(filter, now)) {
    out = MSG{};
    out.hwnd = timer->window;
    out.message = WM_TIMER;
    out.wParam = timer->id;
    out.lParam = reinterpret_cast<LPARAM>(timer->proc);
    out.time = DWORD(now);
    if (remove) {
      // Missed periods are dropped, but the timer keeps its phase.
      const std::uint64_t periods = (now - timer->due) / timer->interval + 1;
      // With interval 100, due 100 and now 350, periods is 250 / 100 + 1 = 3 and due becomes 400,
      // always later than now. The division needs a nonzero interval, which the limits in the
      // public SetTimer provide.
      timer->due += periods * timer->interval;
    }
    return true;
  }
  return false;
}

bool MessageQueue::HasInput(const RetrieveFilter& filter, UINT mask, std::uint64_t now) {
  std::lock_guard lock(mutex_);
  if (wake_) {
    wake_ = false;
    return true;
  }
  if (mask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) {
    for (const Posted& posted : posted_) {
      if (filter.TakesWindow(posted.message.hwnd) && filter.TakesMessage(posted.message.message)) return true;
    }
    if (quit_ && filter.TakesQuit()) return true;
  }
  return (mask & QS_TIMER) && DueTimer(filter, now) != nullptr;
}

std::optional<std::uint64_t> MessageQueue::NextTimerDue(const RetrieveFilter& filter) {
  std::lock_guard lock(mutex_);
  std::optional<std::uint64_t> next;
  if (!filter.TakesMessage(WM_TIMER)) return next;
  for (const Timer& timer : timers_) {
    if (filter.TakesWindow(timer.window) && (!next || timer.due < *next)) next = timer.due;
  }
  return next;
}

std::uint64_t MessageQueue::LastSequence() {
  std::lock_guard lock(mutex_);
  // This is 0 before the first post, and a filter limited to 0 takes no posted message.
  return nextSequence_ - 1;
}

void MessageQueue::PostQuit(int exitCode) {
  std::lock_guard lock(mutex_);
  quit_ = true;
  quitCode_ = exitCode;
}

UINT_PTR MessageQueue::SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc, std::uint64_t now) {
  std::lock_guard lock(mutex_);
  auto existing = std::find_if(timers_.begin(), timers_.end(),
                               [&](const Timer& timer) { return timer.window == window && timer.id == id; });
  // An id that names no existing thread timer is ignored and replaced by a new one; the first
  // handed out is 0x7F01.
  if (window == nullptr && existing == timers_.end()) {
    // A new thread timer gets an id no other thread timer of this queue has.
    do {
      id = ++nextThreadTimerId_;
    } while (std::any_of(timers_.begin(), timers_.end(),
                         [&](const Timer& timer) { return timer.window == nullptr && timer.id == id; }));
  }
  Timer timer{window, id, elapse, now + elapse, proc, nextTimerOrder_++};
  // Setting a timer again restarts its period and moves it behind others with the same due time.
  if (existing != timers_.end()) {
    *existing = timer;
  } else {
    timers_.push_back(timer);
  }
  return id;
}

bool MessageQueue::KillTimer(HWND window, UINT_PTR id) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& timer) { return timer.window == window && timer.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

bool MessageQueue::HasTimer(HWND window, UINT_PTR id, TIMERPROC proc) {
  std::lock_guard lock(mutex_);
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& timer) {
    return timer.window == window && timer.id == id && timer.proc == proc;
  });
}

bool MessageQueue::HasTimersFor(HWND window) {
  std::lock_guard lock(mutex_);
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& timer) { return timer.window == window; });
}

std::vector<std::shared_ptr<SentMessage>> MessageQueue::ForgetWindow(HWND window) {
  std::vector<std::shared_ptr<SentMessage>> waiting;
  std::lock_guard lock(mutex_);
  std::erase_if(posted_, [&](const Posted& posted) { return posted.message.hwnd == window; });
  std::erase_if(timers_, [&](const Timer& timer) { return timer.window == window; });
  for (auto it = sent_.begin(); it != sent_.end();) {
    if ((*it)->window == window) {
      waiting.push_back(std::move(*it));
      it = sent_.erase(it);
    } else {
      ++it;
    }
  }
  return waiting;
}

std::vector<std::shared_ptr<SentMessage>> MessageQueue::Close() {
  std::lock_guard lock(mutex_);
  // Closing and emptying under one lock means that a sent message is either returned here or
  // refused by Send, so none is left in a queue that nobody reads.
  closed_ = true;
  posted_.clear();
  timers_.clear();
  quit_ = false;
  std::vector<std::shared_ptr<SentMessage>> waiting(std::make_move_iterator(sent_.begin()),
                                                    std::make_move_iterator(sent_.end()));
  sent_.clear();
  return waiting;
}

}  // namespace platform::detail
