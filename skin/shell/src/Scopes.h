// What the shell library's controls hold for a scope: a flag, and a list's update.
#pragma once

namespace SkinShell {

// Sets a flag for a scope and gives back what it was.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

// A list's BeginUpdate for a scope, its EndUpdate on every way out.
template <class Items>
class UpdateScope {
 public:
  explicit UpdateScope(Items* items) : items_(items) { items_->BeginUpdate(); }
  ~UpdateScope() { items_->EndUpdate(); }
  UpdateScope(const UpdateScope&) = delete;
  UpdateScope& operator=(const UpdateScope&) = delete;

 private:
  Items* items_;
};

}  // namespace SkinShell
