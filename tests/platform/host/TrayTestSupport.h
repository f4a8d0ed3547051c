// What the tray tests share: the callback message they ask for, a record for Shell_NotifyIconA
// and an icon whose right half its mask lets through.
#pragma once

#include <cstring>

#include "win32/Icons.h"
#include "win32/TrayService.h"

namespace traytest {

inline constexpr UINT kTrayNotify = 2048;

// Icon 1 of `owner`, answering with kTrayNotify; only the fields named in `flags` count.
inline NOTIFYICONDATA IconData(HWND owner, HICON icon, UINT flags, const char* tip = "") {
  NOTIFYICONDATA data;
  data.cbSize = 488;
  data.hWnd = owner;
  data.uID = 1;
  data.uFlags = flags;
  data.uCallbackMessage = kTrayNotify;
  data.hIcon = icon;
  std::strncpy(data.szTip, tip, sizeof data.szTip - 1);
  return data;
}

// A square icon of `size` pixels: `color` on the left half, the right half let through.
inline HICON HalfMaskedIcon(int size, std::uint32_t color) {
  platform::pictures::IconImage image;
  image.width = image.height = size;
  for (int i = 0; i < size * size; ++i) {
    image.color.push_back(color);
    image.mask.push_back(i % size >= size / 2 ? 1 : 0);
  }
  return platform::CreateIconFromImage(image, false);
}

}  // namespace traytest
