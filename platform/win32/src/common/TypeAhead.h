// Type-ahead shared by the list box, list view and tree view classes: letters typed within a
// moment of each other build one word to look for.
#pragma once

#include <string>

#include "win32/Types.h"

namespace platform {

class TypeAhead {
 public:
  // How long after a letter the next one still adds to the word.
  static constexpr DWORD kMomentMs = 1000;

  struct Search {
    std::string text;  // the word so far, UTF-8
    // The search starts after the current item (a first letter, or the same single letter again,
    // which steps to the next item starting with it); a longer word tries the current item first.
    bool fromNext = true;
  };

  // `c` typed at `now` (GetTickCount).
  Search Type(char32_t c, DWORD now);
  void Clear() { typed_.clear(); }

 private:
  std::string typed_;
  DWORD typedAt_ = 0;
};

}  // namespace platform
