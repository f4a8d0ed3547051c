// The clipboard's text: the host's clipboard, or one kept in the process without a host.
#include "win32/ClipboardText.h"

#include <mutex>

#include "host/Host.h"
#include "win32/Windows.h"

namespace platform {
namespace {

struct LocalClipboard {
  std::mutex lock;
  std::optional<std::string> text;
};

LocalClipboard& Local() {
  static LocalClipboard local;
  return local;
}

}  // namespace

std::optional<std::string> ClipboardText() {
  if (host::Host* host = CurrentHost()) return host->ClipboardText();
  std::lock_guard hold(Local().lock);
  return Local().text;
}

void SetClipboardText(const std::string& text) {
  if (host::Host* host = CurrentHost()) {
    host->SetClipboardText(text);
    return;
  }
  std::lock_guard hold(Local().lock);
  Local().text = text;
}

void ClearClipboardText() {
  if (host::Host* host = CurrentHost()) {
    host->SetClipboardText("");
    return;
  }
  std::lock_guard hold(Local().lock);
  Local().text.reset();
}

}  // namespace platform
