// A shared library apart from the program that posts and sends to a window it is given.
#include "win32/Messages.h"

extern "C" __attribute__((visibility("default"))) int PosterPost(HWND window, UINT message, WPARAM wParam) {
  return PostMessage(window, message, wParam, 0);
}

extern "C" __attribute__((visibility("default"))) LRESULT PosterSend(HWND window, UINT message) {
  return SendMessage(window, message, 0, 0);
}
