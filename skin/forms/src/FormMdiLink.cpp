// TspFormMdiLink: hooking an MDI main form's client window and giving it back.
#include "skin/forms/FormMdiLink.h"

#include <utility>

bool TspFormMdiLink::Hook(HWND client, WNDPROC hook) {
  if (client == clientWindow_) return false;
  Unhook();
  clientWindow_ = client;
  oldClientWndProc_ = SetWindowProc(client, std::move(hook));
  return true;
}

void TspFormMdiLink::Unhook() {
  // The hook calls into the form's component: a client window that outlives it gets its own back.
  if (clientWindow_ && IsWindow(clientWindow_)) SetWindowProc(clientWindow_, oldClientWndProc_);
  clientWindow_ = nullptr;
  oldClientWndProc_ = nullptr;
}

LRESULT TspFormMdiLink::CallClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
  return CallWindowProc(oldClientWndProc_, window, message, wParam, lParam);
}
