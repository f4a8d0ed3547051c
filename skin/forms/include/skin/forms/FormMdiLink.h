// TspFormMdiLink: what a skinned form keeps of MDI: as a main form, whether a child is maximized
// and the client window it hooked; as a child, whether it was shown as one.
#pragma once

#include "win32/Messages.h"

class TspFormMdiLink {
 public:
  TspFormMdiLink() = default;
  TspFormMdiLink(const TspFormMdiLink&) = delete;
  TspFormMdiLink& operator=(const TspFormMdiLink&) = delete;
  // A client window still hooked gets its own procedure back.
  ~TspFormMdiLink() { Unhook(); }

  bool ChildMaximized() const { return childMaximized_; }
  void SetChildMaximized(bool value) { childMaximized_ = value; }
  // The form was shown as an MDI child: the main form hears of its end.
  bool ShownAsChild() const { return shownAsChild_; }
  void MarkShownAsChild() { shownAsChild_ = true; }

  // The MDI client window hooked, or null.
  HWND ClientWindow() const { return clientWindow_; }
  // Puts `hook` in front of the client window's procedure; false when that window is hooked
  // already. Another window hooked before gets its own procedure back first.
  bool Hook(HWND client, WNDPROC hook);
  // The hooked window, while it lives, gets its own procedure back.
  void Unhook();
  // The client window's own procedure, from inside the hook.
  LRESULT CallClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;

 private:
  bool childMaximized_ = false;
  bool shownAsChild_ = false;
  HWND clientWindow_ = nullptr;
  WNDPROC oldClientWndProc_;
};
