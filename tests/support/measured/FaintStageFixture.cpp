// A fixture for the demos' contrast check, not a demo: a window of plain black text, and a second
// later a second window with one line of black text and one of grey text on a light face (3.0:1,
// below 4.5:1). The check must read both stages and fail on the grey line alone.
#include <string_view>

#include "host/Start.h"
#include "win32/Gdi.h"
#include "win32/Messages.h"
#include "win32/Text.h"
#include "win32/Windows.h"

namespace {

constexpr COLORREF kFace = 0xF0F0F0, kGrey = 0x8A8A8A, kBlack = 0x000000;
LRESULT Paint(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT all;
  GetClientRect(window, &all);
  HBRUSH face = CreateSolidBrush(kFace);
  FillRect(dc, &all, face);
  DeleteObject(face);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kBlack);
  TextOut(dc, 10, 10, "Plain words", 11);
  char title[32] = {};
  GetWindowText(window, title, int(sizeof title));
  if (std::string_view(title) == "Faint") {
    SetTextColor(dc, kGrey);
    TextOut(dc, 10, 40, "Faint words", 11);
  }
  EndPaint(window, &paint);
  return 0;
}

HWND Show(const char* title, int left) {
  HWND window = CreateWindowEx(0, "FaintStage", title, WS_POPUP | WS_VISIBLE, left, 20, 200, 80, nullptr, nullptr,
                               nullptr, nullptr);
  UpdateWindow(window);
  return window;
}

}  // namespace

int main() {
  platform::StartOptions options;
  options.host = platform::HostChoice::FromEnvironment;
  auto session = platform::Start(options);
  if (!session) return 1;
  WNDCLASS stage{};
  stage.lpszClassName = "FaintStage";
  stage.lpfnWndProc = &Paint;
  RegisterClass(&stage);
  HWND first = Show("Plain", 20);
  SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    Show("Faint", 260);
  });
  MSG message;
  while (GetMessage(&message, nullptr, 0, 0) > 0) DispatchMessage(&message);
  DestroyWindow(first);
  return 0;
}
