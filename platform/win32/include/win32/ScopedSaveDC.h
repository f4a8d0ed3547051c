// Saves a device context's state for a scope, so that an early return never leaks a clip, an origin
// or a selected object.
#pragma once

#include "win32/Gdi.h"

namespace platform {

class ScopedSaveDC {
 public:
  explicit ScopedSaveDC(HDC hdc) : hdc_(hdc), level_(SaveDC(hdc)) {}
  // Restores to this saver's own level, dropping any state saved inside the scope and not restored.
  ~ScopedSaveDC() {
    if (level_ > 0) RestoreDC(hdc_, level_);
  }
  ScopedSaveDC(const ScopedSaveDC&) = delete;
  ScopedSaveDC& operator=(const ScopedSaveDC&) = delete;

  // False when the state could not be saved (an invalid DC).
  bool saved() const { return level_ > 0; }

 private:
  HDC hdc_;
  int level_;
};

}  // namespace platform
