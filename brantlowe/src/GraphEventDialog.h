// The hidden window that receives a session's graph notifications on the thread that created
// the session; it never shows.
#pragma once

#include "win32/Messages.h"

namespace brantlowe {

class DecodeSession;

// The graph's notification message: the first user message plus 20.
inline constexpr UINT kGraphNotifyMessage = WM_USER + 20;

class GraphEventDialog {
 public:
  explicit GraphEventDialog(DecodeSession& session);
  // Destroying the window drops the notifications still queued for it.
  ~GraphEventDialog();
  GraphEventDialog(const GraphEventDialog&) = delete;
  GraphEventDialog& operator=(const GraphEventDialog&) = delete;

  HWND Handle() const { return window_; }

 private:
  DecodeSession& session_;
  HWND window_ = nullptr;
};

}  // namespace brantlowe
