// What the window classes of this layer share: their registration, one state object per window of
// the class (made at WM_NCCREATE, gone after WM_NCDESTROY), painting into a given DC or the paint
// message's, the row height of a font, and the WM_NOTIFY to the parent.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "win32/Gdi.h"
#include "win32/Text.h"
#include "win32/Windows.h"

namespace platform {

template <class State>
class ClassWindows {
 public:
  // The class procedure's body: `args` make the state at WM_NCCREATE; every other message goes to
  // State::Handle, or to DefWindowProc before the state exists and after it is gone.
  template <class... Args>
  static LRESULT Dispatch(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, Args&&... args) {
    if (msg == WM_NCCREATE) {
      auto made = std::make_unique<State>(window, std::forward<Args>(args)...);
      std::lock_guard hold(Lock());
      Table()[window] = std::move(made);
    }
    if (msg == WM_NCDESTROY) {
      std::unique_ptr<State> gone;
      {
        std::lock_guard hold(Lock());
        auto it = Table().find(window);
        if (it != Table().end()) {
          gone = std::move(it->second);
          Table().erase(it);
        }
      }
      return DefWindowProc(window, msg, wParam, lParam);
    }
    State* state = Find(window);
    if (!state) return DefWindowProc(window, msg, wParam, lParam);
    return state->Handle(msg, wParam, lParam);
  }

  static State* Find(HWND window) {
    std::lock_guard hold(Lock());
    auto it = Table().find(window);
    return it == Table().end() ? nullptr : it->second.get();
  }

 private:
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
  static std::map<HWND, std::unique_ptr<State>>& Table() {
    static std::map<HWND, std::unique_ptr<State>> table;
    return table;
  }
};

// Registers one of this layer's control classes (double clicks, global), with its class cursor.
inline void RegisterControlClass(const char* name, WNDPROC procedure, HCURSOR cursor = nullptr) {
  WNDCLASS windowClass;
  windowClass.lpszClassName = name;
  windowClass.lpfnWndProc = std::move(procedure);
  windowClass.style = CS_DBLCLKS | CS_GLOBALCLASS;
  windowClass.hCursor = cursor;
  RegisterClass(&windowClass);
}

// WM_PAINT: into the DC wParam gives (a parent printing the window), else between BeginPaint and
// EndPaint.
inline LRESULT PaintMessage(HWND window, WPARAM wParam, const std::function<void(HDC)>& paint) {
  if (wParam) {
    paint(reinterpret_cast<HDC>(wParam));
    return 0;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  paint(dc);
  EndPaint(window, &ps);
  return 0;
}

// The height of a row of text in `font` (the system font for none); `fallback` when unknown.
inline int FontRowHeight(HFONT font, int fallback) {
  HDC measure = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(measure, font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC metrics;
  const int height = GetTextMetrics(measure, &metrics) ? std::max<int>(1, metrics.tmHeight) : fallback;
  SelectObject(measure, previous);
  DeleteDC(measure);
  return height;
}

// What a view must bring up to date after one of the font and redraw messages.
enum class ViewChange { Font, RedrawOn };

// WM_SETFONT, WM_GETFONT and WM_SETREDRAW as the classes that keep a font and a redraw switch
// answer them: a new font is kept in `font` and `update` measures again, then `repaint` runs when
// LOWORD(lParam) asks for it; a redraw switch turned on calls `update` (the scroll bars catch up
// with what changed meanwhile) and `repaint`. Without `redraw`, WM_SETREDRAW is left to the
// caller. Nothing for the other messages.
template <class Update, class Repaint>
std::optional<LRESULT> AnswerFontAndRedraw(UINT msg, WPARAM wParam, LPARAM lParam, HFONT& font, bool* redraw,
                                           Update update, Repaint repaint) {
  switch (msg) {
    case WM_SETFONT:
      font = reinterpret_cast<HFONT>(wParam);
      update(ViewChange::Font);
      if (LOWORD(std::uintptr_t(lParam))) repaint();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font);
    case WM_SETREDRAW:
      if (!redraw) break;
      *redraw = wParam != 0;
      if (*redraw) {
        update(ViewChange::RedrawOn);
        repaint();
      }
      return 0;
    default:
      break;
  }
  return std::nullopt;
}

// Tells `window`'s parent through WM_NOTIFY, `header` naming `window` and its id as the sender
// (its code as the caller set it); 0 for a window without a parent.
inline LRESULT NotifyParent(HWND window, NMHDR& header) {
  header.hwndFrom = window;
  header.idFrom = UINT_PTR(GetWindowLong(window, GWL_ID));
  HWND parent = GetParent(window);
  if (!parent) return 0;
  return SendMessage(parent, WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

}  // namespace platform
