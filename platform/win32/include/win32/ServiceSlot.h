// Storage of one service's current implementation, for the libraries that define a service's
// Service and InstallService specialisations (the platform layer and the class library).
#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace platform::detail {

template <class Interface>
class ServiceSlot {
 public:
  using Factory = std::function<std::unique_ptr<Interface>()>;
  explicit ServiceSlot(Factory makeDefault) : makeDefault_(std::move(makeDefault)) {}

  Interface& Get() {
    std::lock_guard lock(mutex_);
    if (!current_) current_ = makeDefault_();
    return *current_;
  }

  std::unique_ptr<Interface> Install(std::unique_ptr<Interface> next) {
    std::lock_guard lock(mutex_);
    std::unique_ptr<Interface> previous = std::move(current_);
    current_ = next ? std::move(next) : makeDefault_();
    return previous;
  }

 private:
  std::mutex mutex_;
  Factory makeDefault_;
  std::unique_ptr<Interface> current_;
};

}  // namespace platform::detail
