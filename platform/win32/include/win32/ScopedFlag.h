// Sets a flag for a scope and gives back what it was on every way out: a control marks that what
// happens meanwhile is its own doing (a refill, a scroll it made, a link it moves).
#pragma once

namespace platform {

class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = saved_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

}  // namespace platform
