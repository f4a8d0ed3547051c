// TClipboard: text through the host's clipboard.
#include <mutex>
#include <optional>

#include "host/Host.h"
#include "vcl/Clipbrd.h"
#include "win32/Windows.h"

namespace {

// Without a host the text stays in the process, so copy and paste still meet.
struct LocalClipboard {
  std::mutex lock;
  std::optional<std::string> text;
};

LocalClipboard& Local() {
  static LocalClipboard local;
  return local;
}

}  // namespace

std::string TClipboard::AsText() const {
  if (platform::host::Host* host = platform::CurrentHost()) return host->ClipboardText().value_or("");
  std::lock_guard hold(Local().lock);
  return Local().text.value_or("");
}

void TClipboard::SetAsText(const std::string& text) {
  if (platform::host::Host* host = platform::CurrentHost()) {
    host->SetClipboardText(text);
    return;
  }
  std::lock_guard hold(Local().lock);
  Local().text = text;
}

bool TClipboard::HasFormat(unsigned format) const {
  if (format != CF_TEXT) return false;
  if (platform::host::Host* host = platform::CurrentHost()) return host->ClipboardText().has_value();
  std::lock_guard hold(Local().lock);
  return Local().text.has_value();
}

void TClipboard::Clear() {
  if (platform::host::Host* host = platform::CurrentHost()) {
    host->SetClipboardText("");
    return;
  }
  std::lock_guard hold(Local().lock);
  Local().text.reset();
}

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}
