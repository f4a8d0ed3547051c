// A flag set for a scope, which the font lists use to keep their refills quiet.
#pragma once

class FlagHold {
 public:
  explicit FlagHold(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
  ~FlagHold() { flag_ = saved_; }
  FlagHold(const FlagHold&) = delete;
  FlagHold& operator=(const FlagHold&) = delete;

 private:
  bool& flag_;
  bool saved_;
};
