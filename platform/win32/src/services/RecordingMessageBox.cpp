// The message-box fake of the tests.
#include "win32/MessageBoxService.h"

namespace platform {

int RecordingMessageBox::Show(const std::string& text, const std::string& caption, UINT flags) {
  calls.push_back({text, caption, flags});
  if (whileShown) whileShown(calls.back());
  if (answers.empty()) return DefaultButtonFor(flags);
  int answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace platform
