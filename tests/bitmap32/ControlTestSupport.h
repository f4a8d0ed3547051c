// Shared pieces of the bar and image-view tests: a shown form to hold the control on the headless
// host, and colours of captured pixels.
#pragma once

#include <cstdint>
#include <memory>

#include "host/HeadlessInput.h"
#include "testsupport/GuiTest.h"
#include "vcl/Forms.h"
#include "win32/Input.h"
#include "win32/SysColors.h"

namespace bmp32test {

class HostForm : public TCustomForm {
 public:
  explicit HostForm(TComponent* owner) : TCustomForm(owner) {}
  void Open(int width, int height) {
    SetBounds(40, 40, width, height);
    SetVisible(true);
    HandleNeeded();
    SetActiveWindow(Handle());
  }
};

// A form shown for each test; controls made with Place live on it.
class ControlTest : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    testsupport::GuiTest::SetUp();
    form_.reset(new HostForm(nullptr));
    form_->Open(480, 360);
  }
  void TearDown() override {
    form_.reset();
    ReleaseCapture();
    testsupport::GuiTest::TearDown();
  }
  template <class Control>
  Control* Place(int left, int top, int width, int height, TWinControl* parent = nullptr) {
    auto* control = new Control(form_.get());
    control->SetBounds(left, top, width, height);
    control->SetParent(parent ? parent : form_.get());
    host().PumpUntilIdle();
    return control;
  }
  HostForm* form() { return form_.get(); }

  TOwnedComponent<HostForm> form_;
};

// The pointer, with the queue run after each report so that the control has seen it.
class PumpedInput {
 public:
  using Button = platform::host::HeadlessInput::Button;
  explicit PumpedInput(platform::host::HeadlessHost& host) : host_(host), input_(host) {}
  void MoveMouse(POINT at) {
    input_.MoveMouse(at);
    host_.PumpUntilIdle();
  }
  void Press(POINT at, Button button = Button::Left) {
    input_.Press(at, button);
    host_.PumpUntilIdle();
  }
  void Release(POINT at, Button button = Button::Left) {
    input_.Release(at, button);
    host_.PumpUntilIdle();
  }
  void Click(POINT at) {
    Press(at);
    Release(at);
  }
  // Steps away from the user (positive) or towards the user (negative).
  void Wheel(POINT at, int steps) {
    input_.Wheel(at, steps);
    host_.PumpUntilIdle();
  }

 private:
  platform::host::HeadlessHost& host_;
  platform::host::HeadlessInput input_;
};

// A system colour as a captured pixel's red, green and blue (0xRRGGBB).
inline std::uint32_t Rgb(TColor color) {
  const COLORREF c = ColorToRGB(color);
  return std::uint32_t(GetRValue(c)) << 16 | std::uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

}  // namespace bmp32test
