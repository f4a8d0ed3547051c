// Prints how fast ordinary windows dispatch messages and how fast a 785 x 521 top-level window
// with 150 child windows is composed and presented, against a plain copy of the same surface,
// measured in one run on the headless host.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/Session.h"
#include "win32/Gdi.h"
#include "win32/MessageLoop.h"
#include "win32/Windows.h"

namespace {

constexpr int kMessages = 1000000;
constexpr int kWidth = 785, kHeight = 521, kChildren = 150, kFrames = 200;

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

int g_received = 0;
HBRUSH g_brushes[3];

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) {
    ++g_received;
    return 0;
  }
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(hdc, &client, g_brushes[GetWindowLongPtr(window, GWLP_USERDATA) % 3]);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

int main() {
  auto session = platform::StartHeadless({}, platform::ClockChoice::Real);
  g_brushes[0] = CreateSolidBrush(RGB(200, 60, 60));
  g_brushes[1] = CreateSolidBrush(RGB(60, 200, 60));
  g_brushes[2] = CreateSolidBrush(RGB(60, 60, 200));
  WNDCLASS windowClass;
  windowClass.lpszClassName = "BenchWindow";
  windowClass.lpfnWndProc = Procedure;
  windowClass.hbrBackground = g_brushes[0];
  RegisterClass(&windowClass);

  HWND form = CreateWindowEx(0, "BenchWindow", "form", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                             nullptr, nullptr);
  // Ten rows of fifteen controls, as a dense form lays them out.
  for (int i = 0; i < kChildren; ++i) {
    const int column = i % 15, row = i / 15;
    HWND child = CreateWindowEx(0, "BenchWindow", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 5 + column * 52,
                                5 + row * 51, 48, 46, form, nullptr, nullptr, nullptr);
    SetWindowLongPtr(child, GWLP_USERDATA, i + 1);
  }
  platform::ProcessMessages();
  platform::PresentWindows();

  // Dispatching a million posted messages to an ordinary visible window.
  auto start = Clock::now();
  for (int i = 0; i < kMessages; ++i) PostMessage(form, WM_USER, WPARAM(i), 0);
  platform::ProcessMessages();
  const double dispatch = SecondsSince(start);
  std::printf("%-58s %9d msgs  %8.3f s  %7.1f ns/msg\n", "post + dispatch to a window with 150 children", g_received,
              dispatch, dispatch * 1e9 / g_received);

  // Composing: everything invalidated, painted parents first, presented to the host.
  start = Clock::now();
  for (int frame = 0; frame < kFrames; ++frame)
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const double compose = SecondsSince(start) / kFrames;

  // The reference: a plain copy of a surface of the same size.
  std::vector<std::uint32_t> from(std::size_t(kWidth) * kHeight, 0x336699), to(from.size());
  start = Clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    from[std::size_t(frame)] = to[std::size_t(frame) + 1];  // keeps the copies from being folded
  }
  const double copy = SecondsSince(start) / kFrames;

  std::printf("%-58s %8.3f ms/frame\n", "compose 785 x 521 with 150 children (paint + present)", compose * 1e3);
  std::printf("%-58s %8.3f ms/frame\n", "plain copy of a 785 x 521 surface (reference)", copy * 1e3);
  std::printf("  ratio to the plain copy: %.1fx\n", compose / copy);

  DestroyWindow(form);
  for (HBRUSH brush : g_brushes) DeleteObject(brush);
  return g_received == kMessages ? 0 : 1;
}
