// A plain parent window for header and list view tests: it records the notifications and the
// owner-draw calls it gets and lets a test answer them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/RectCompare.h"
#include "host/HeadlessHost.h"
#include "host/HeadlessInput.h"
#include "testsupport/GuiTest.h"
#include "win32/Gdi.h"
#include "win32/Surface.h"
#include "win32/DropFiles.h"
#include "win32/ListView.h"

// Rectangles compare and print in test failures.

namespace lvtest {

struct Notice {
  HWND from;
  UINT code;
  int item;
  int sub;
};

class Parent {
 public:
  Parent() {
    static int serial = 0;
    className_ = "ListViewTestParent" + std::to_string(++serial);
    WNDCLASS windowClass;
    windowClass.lpszClassName = className_.c_str();
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpfnWndProc = [this](HWND window, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (msg == WM_NOTIFY) {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        Notice notice{nm->hwndFrom, nm->code, -1, 0};
        if (nm->code == LVN_ITEMCHANGED || nm->code == LVN_ITEMCHANGING || nm->code == LVN_COLUMNCLICK ||
            nm->code == NM_CLICK) {
          notice.item = reinterpret_cast<NMLISTVIEW*>(lParam)->iItem;
          notice.sub = reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem;
        } else if (nm->code <= HDN_FIRST && nm->code > HDN_FIRST - 20) {
          notice.item = reinterpret_cast<NMHEADER*>(lParam)->iItem;
        } else if (nm->code == LVN_GETDISPINFO) {
          notice.item = reinterpret_cast<NMLVDISPINFO*>(lParam)->item.iItem;
          notice.sub = reinterpret_cast<NMLVDISPINFO*>(lParam)->item.iSubItem;
        }
        if (nm->code != LVN_GETDISPINFO || recordDisplayInfo) notices.push_back(notice);
        if (onNotify) return onNotify(nm);
        return 0;
      }
      if (msg == WM_DRAWITEM && onDraw) {
        onDraw(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      }
      if (msg == WM_DROPFILES && onDrop) onDrop(window, wParam);
      return DefWindowProc(window, msg, wParam, lParam);
    };
    RegisterClass(&windowClass);
    window = CreateWindowEx(0, className_.c_str(), "parent", WS_POPUP | WS_VISIBLE, 20, 20, 420, 320, nullptr, nullptr,
                            nullptr, nullptr);
  }
  ~Parent() {
    if (IsWindow(window)) DestroyWindow(window);
    UnregisterClass(className_.c_str(), nullptr);
  }
  std::vector<UINT> Codes(HWND from) const {
    std::vector<UINT> codes;
    for (const Notice& notice : notices) {
      if (notice.from == from) codes.push_back(notice.code);
    }
    return codes;
  }

  HWND window = nullptr;
  std::vector<Notice> notices;
  bool recordDisplayInfo = false;
  std::function<LRESULT(NMHDR*)> onNotify;
  std::function<void(const DRAWITEMSTRUCT&)> onDraw;
  std::function<void(HWND, WPARAM)> onDrop;

 private:
  std::string className_;
};

// A point of a child window's client area on the screen.
inline POINT OnScreen(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  return p;
}

// A window's client area as composed once: reading many pixels of one picture costs one capture.
class ClientPixels {
 public:
  ClientPixels(platform::host::HeadlessHost& host, HWND window)
      : window_(window), top_(GetAncestor(window, GA_ROOT)), surface_(host.CaptureWindow(top_)) {}
  // The pixel (0xRRGGBB) at a point of the client area; 0xFF000000 without a picture.
  std::uint32_t At(int x, int y) const {
    POINT p = OnScreen(window_, x, y);
    ScreenToClient(top_, &p);
    return surface_ ? surface_->Pixel(p.x, p.y) & 0xFFFFFF : 0xFF000000;
  }

 private:
  HWND window_;
  HWND top_;
  std::shared_ptr<platform::gdi::Surface> surface_;
};

// The composed pixel (0xRRGGBB) at a point of a window's client area.
inline std::uint32_t PixelOf(platform::host::HeadlessHost& host, HWND window, int x, int y) {
  return ClientPixels(host, window).At(x, y);
}

}  // namespace lvtest
