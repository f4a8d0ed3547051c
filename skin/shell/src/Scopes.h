// What the shell library's controls hold for a scope: a flag, and a list's update.
#pragma once

#include "win32/ScopedFlag.h"

namespace SkinShell {

using FlagScope = platform::ScopedFlag;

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
