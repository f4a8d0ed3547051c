// Input tests' fixture: the headless host with the virtual clock, its input injection, and a
// recorder that leaves out painting so that sequences show routing alone.
#pragma once

#include <algorithm>

#include "WindowTestSupport.h"
#include "host/HeadlessInput.h"
#include "testsupport/GuiTest.h"
#include "win32/Input.h"
#include "win32/WindowFrame.h"

namespace inputtest {

using wintest::Recorder;
using wintest::Rect;
using wintest::Seen;
using Sequence = std::vector<Seen>;
using Button = platform::host::HeadlessInput::Button;

class InputTest : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    testsupport::GuiTest::SetUp();
    input_ = std::make_unique<platform::host::HeadlessInput>(host());
  }
  void TearDown() override {
    ReleaseCapture();
    testsupport::GuiTest::TearDown();
  }
  platform::host::HeadlessInput& input() { return *input_; }
  void Pump() { host().PumpUntilIdle(); }

  // Messages that only painting and placement bring.
  static void Quiet(Recorder& rec) {
    rec.ignored.insert({WM_PAINT, WM_NCPAINT, WM_ERASEBKGND, WM_SYNCPAINT, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED,
                        WM_MOVE, WM_SIZE, WM_NCCALCSIZE, WM_GETMINMAXINFO, WM_SHOWWINDOW, WM_STYLECHANGING,
                        WM_STYLECHANGED, WM_PARENTNOTIFY, WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY,
                        WM_CAPTURECHANGED, WM_ACTIVATEAPP});
  }
  // Only the messages listed, in order.
  static Sequence Only(const Sequence& seen, std::initializer_list<UINT> messages) {
    Sequence out;
    for (const Seen& s : seen) {
      if (std::find(messages.begin(), messages.end(), s.message) != messages.end()) out.push_back(s);
    }
    return out;
  }
  static POINT At(HWND window, int x, int y) {
    RECT r;
    GetWindowRect(window, &r);
    return POINT{r.left + x, r.top + y};
  }

 private:
  std::unique_ptr<platform::host::HeadlessInput> input_;
};

inline std::optional<LRESULT> Answer(LRESULT value) { return value; }

}  // namespace inputtest
