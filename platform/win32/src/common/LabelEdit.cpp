// The in-place label editor of the list and tree view classes.
#include "LabelEdit.h"

#include <memory>
#include <vector>

#include "win32/Edit.h"
#include "win32/Input.h"

namespace platform {

// The edit is subclassed with a lambda that owns `end`, so accept, cancel and focus loss all
// arrive through its window messages after this function has returned.
HWND BeginLabelEdit(HWND owner, const RECT& rect, const std::string& text, HFONT font,
                    std::function<void(HWND edit, bool accept)> end) {
  HWND edit = CreateWindowEx(0, kEditClassName, text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                             rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, owner, nullptr,
                             nullptr, nullptr);
  if (!edit) return nullptr;
  if (font) SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  SendMessage(edit, EM_SETSEL, 0, -1);
  // The lambda is built before SetWindowProc returns the old procedure, so both share this slot,
  // which is filled once the call is done.
  auto previous = std::make_shared<WNDPROC>();
  *previous = SetWindowProc(edit, [previous, end = std::move(end)](HWND self, UINT msg, WPARAM wParam,
                                                                   LPARAM lParam) -> LRESULT {
    // Return and Escape are the edit's, not the dialog's.
    if (msg == WM_GETDLGCODE) return CallWindowProc(*previous, self, msg, wParam, lParam) | kLabelEditKeys;
    if (msg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
      // `end` may destroy the edit, so nothing after it touches the window.
      end(self, wParam == VK_RETURN);
      return 0;
    }
    // The character message that follows either key is swallowed too, so the edit never handles it
    // as input.
    if (msg == WM_CHAR && (wParam == '\r' || wParam == 27)) return 0;
    if (msg == WM_KILLFOCUS) {
      // The edit finishes its own focus handling first, because `end` may destroy it.
      const LRESULT result = CallWindowProc(*previous, self, msg, wParam, lParam);
      end(self, true);
      return result;
    }
    return CallWindowProc(*previous, self, msg, wParam, lParam);
  });
  // Focus comes last, when the new procedure is already in place to notice its loss.
  SetFocus(edit);
  return edit;
}

std::string LabelEditText(HWND edit) {
  const int length = GetWindowTextLength(edit);
  // One extra element holds the terminator, so an empty edit still gives a valid empty string.
  std::vector<char> buffer(std::size_t(length) + 1, 0);
  GetWindowText(edit, buffer.data(), length + 1);
  return std::string(buffer.data());
}

}  // namespace platform
