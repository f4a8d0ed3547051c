// Message boxes as a replaceable service: until windows exist the real one writes to standard
// error and answers the default button; tests install RecordingMessageBox.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "win32/Service.h"
#include "win32/Types.h"

// Buttons, icons and default buttons of the message-box flags, and the answers.
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
inline constexpr UINT MB_TYPEMASK = 0xF;
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0xF0;
inline constexpr UINT MB_DEFBUTTON1 = 0x0;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFMASK = 0xF00;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

namespace platform {

class MessageBoxService {
 public:
  using Interface = MessageBoxService;
  virtual ~MessageBoxService() = default;
  // Shows text and caption with the buttons and icon of `flags`; returns the pressed button (IDOK...).
  virtual int Show(const std::string& text, const std::string& caption, UINT flags) = 0;
};

template <>
MessageBoxService& Service<MessageBoxService>();
template <>
std::unique_ptr<MessageBoxService> InstallService<MessageBoxService>(std::unique_ptr<MessageBoxService> next);

// The answers of the buttons of `flags`, left to right (an unknown type is MB_OK).
std::vector<int> MessageBoxButtons(UINT flags);
// The answer of the default button of `flags` (MB_YESNO | MB_DEFBUTTON2 gives IDNO).
int DefaultButtonFor(UINT flags);

// The default until windows exist: one line "caption: text" through the log (standard error),
// answered with the default button.
class ConsoleMessageBox final : public MessageBoxService {
 public:
  int Show(const std::string& text, const std::string& caption, UINT flags) override;
};

// Records every box; answers from `answers` in order, then with the default button. `whileShown`,
// when set, runs while each box stands, before it is answered: what the user sees behind it.
class RecordingMessageBox final : public MessageBoxService {
 public:
  struct Call {
    std::string text;
    std::string caption;
    UINT flags = 0;
  };
  int Show(const std::string& text, const std::string& caption, UINT flags) override;

  std::vector<Call> calls;
  std::deque<int> answers;
  std::function<void(const Call&)> whileShown;
};

}  // namespace platform
