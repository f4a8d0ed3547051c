// Help as a replaceable service: WinHelp hands the help file, command and data to the current
// help service. There is no help viewer by default (the call is logged and fails); tests install
// RecordingHelp.
#pragma once

#include <string>
#include <vector>

#include "win32/Service.h"
#include "win32/Types.h"

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_HELPONHELP = 0x0004;
inline constexpr UINT HELP_SETINDEX = 0x0005;
inline constexpr UINT HELP_SETCONTENTS = 0x0005;
inline constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
inline constexpr UINT HELP_FORCEFILE = 0x0009;
inline constexpr UINT HELP_FINDER = 0x000B;
inline constexpr UINT HELP_KEY = 0x0101;
inline constexpr UINT HELP_COMMAND = 0x0102;
inline constexpr UINT HELP_PARTIALKEY = 0x0105;

// Asks the help service to run `command` on `helpFile` for `window`; FALSE when there is no help.
BOOL WinHelp(HWND window, const char* helpFile, UINT command, ULONGLONG data);

namespace platform {

class HelpService {
 public:
  using Interface = HelpService;
  virtual ~HelpService() = default;
  // True when the help was shown (or the command done).
  virtual bool Help(HWND window, const std::string& helpFile, UINT command, ULONGLONG data) = 0;
};

template <>
HelpService& Service<HelpService>();
template <>
std::unique_ptr<HelpService> InstallService<HelpService>(std::unique_ptr<HelpService> next);

// The default: no help viewer; one log line per request.
class NoHelp final : public HelpService {
 public:
  bool Help(HWND window, const std::string& helpFile, UINT command, ULONGLONG data) override;
};

// Records every request and answers `answer`.
class RecordingHelp final : public HelpService {
 public:
  struct Call {
    HWND window = nullptr;
    std::string helpFile;
    UINT command = 0;
    ULONGLONG data = 0;
    bool operator==(const Call&) const = default;
  };
  bool Help(HWND window, const std::string& helpFile, UINT command, ULONGLONG data) override {
    calls.push_back({window, helpFile, command, data});
    return answer;
  }

  std::vector<Call> calls;
  bool answer = true;
};

}  // namespace platform
