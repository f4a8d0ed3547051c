// Type-ahead: the word built from letters typed close together.
#include "TypeAhead.h"

#include "win32/Utf8.h"

namespace platform {

TypeAhead::Search TypeAhead::Type(char32_t c, DWORD now) {
  if (now - typedAt_ > kMomentMs) typed_.clear();
  typedAt_ = now;
  std::string letter;
  utf8::Append(letter, c);
  // The same first letter again steps on rather than growing the word.
  if (letter != typed_) typed_ += letter;
  return Search{typed_, typed_.size() == letter.size()};
}

}  // namespace platform
