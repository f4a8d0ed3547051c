// The session's hidden notification window.
#include "GraphEventDialog.h"

#include "DecodeSession.h"
#include "win32/MessageLoop.h"

namespace brantlowe {

// Routes the graph's notification message to the session's HandleGraphEvents and leaves other
// messages to DefWindowProc. The handler captures this, so the object must stay at its address
// while the window exists.
GraphEventDialog::GraphEventDialog(DecodeSession& session) : session_(session) {
  window_ = platform::CreateMessageWindow(
      [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == kGraphNotifyMessage) {
          session_.HandleGraphEvents();
          return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
      },
      "GraphEventDialog");
}

GraphEventDialog::~GraphEventDialog() {
  if (window_) DestroyWindow(window_);
}

}  // namespace brantlowe
