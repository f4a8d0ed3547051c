// The fixture of control tests on the headless host: input injection, the class library's key
// handling installed as the pump's filter, and small recording controls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "host/HeadlessInput.h"
#include "testsupport/GuiTest.h"
#include "vcl/Controls.h"
#include "win32/Input.h"
#include "win32/MessageLoop.h"

namespace ctltest {

using Log = std::vector<std::string>;

// A form as the controls see it, shown on its own.
class TestForm : public TCustomForm {
 public:
  explicit TestForm(TComponent* owner) : TCustomForm(owner) {}
  void Open(int x, int y, int width, int height) {
    SetBounds(x, y, width, height);
    SetVisible(true);
    HandleNeeded();
    SetActiveWindow(Handle());
  }
};

// A focusable windowed control that writes what it is told into a log.
class Field : public TCustomControl {
 public:
  Field(TComponent* owner, Log* log, std::string name) : TCustomControl(owner), log_(log), label_(std::move(name)) {
    SetTabStop(true);
  }
  LRESULT dialogCode = 0;
  TControl* cancelledBy = nullptr;
  // Key messages that reached the default handling.
  Log defaults;
  void DefaultHandler(TMessage& message) override {
    const char* kind = message.Msg == WM_KEYDOWN ? "keydown:" : message.Msg == WM_KEYUP ? "keyup:" : message.Msg == WM_CHAR ? "char:" : nullptr;
    if (kind) defaults.push_back(kind + std::string(1, char(message.WParam)));
    TCustomControl::DefaultHandler(message);
  }
  void Dispatch(TMessage& message) override {
    switch (message.Msg) {
      case CM_ENTER:
        log_->push_back(label_ + ".enter");
        break;
      case CM_EXIT:
        log_->push_back(label_ + ".exit");
        break;
      case CM_FOCUSCHANGED:
        log_->push_back(label_ + ".focuschanged:" +
                        (message.LParam ? reinterpret_cast<TControl*>(message.LParam)->Name() : std::string("-")));
        break;
      case CM_CANCELMODE:
        cancelledBy = reinterpret_cast<TControl*>(message.LParam);
        log_->push_back(label_ + ".cancelmode");
        return;
      case WM_GETDLGCODE:
        message.Result = dialogCode;
        return;
      default:
        break;
    }
    TCustomControl::Dispatch(message);
  }

 private:
  Log* log_;
  std::string label_;
};

// A push button as a form's default or cancel button sees the dialog keys.
class Button : public TCustomControl {
 public:
  Button(TComponent* owner, Log* log, std::string name) : TCustomControl(owner), log_(log), label_(std::move(name)) {
    SetTabStop(true);
  }
  bool Default = false;
  bool Cancel = false;
  void Click() override { log_->push_back(label_ + ".click"); }
  void Dispatch(TMessage& message) override {
    if (message.Msg == CM_DIALOGKEY && ((message.WParam == VK_RETURN && Default) || (message.WParam == VK_ESCAPE && Cancel))) {
      Click();
      message.Result = 1;
      return;
    }
    if (message.Msg == CM_DIALOGCHAR && IsAccel(WORD(message.WParam), Caption())) {
      Click();
      message.Result = 1;
      return;
    }
    TCustomControl::Dispatch(message);
  }

 private:
  Log* log_;
  std::string label_;
};

class ControlsGui : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    testsupport::GuiTest::SetUp();
    input_ = std::make_unique<platform::host::HeadlessInput>(host());
    filter_ = platform::AddMessageFilter([](MSG& message) { return IsKeyMessage(message); });
  }
  void TearDown() override {
    platform::RemoveMessageFilter(filter_);
    form_.reset();
    ReleaseCapture();
    testsupport::GuiTest::TearDown();
  }
  platform::host::HeadlessInput& input() { return *input_; }
  void Pump() { host().PumpUntilIdle(); }
  // A shown form, freed at the end of the test.
  TestForm* MakeForm(int width = 300, int height = 200) {
    form_.reset(new TestForm(nullptr));
    form_->SetName("form");
    form_->Open(100, 100, width, height);
    Pump();
    return form_.get();
  }
  template <class T, class... Args>
  T* Add(TWinControl* parent, const char* name, TRect bounds, Args&&... args) {
    T* control = new T(form_ ? static_cast<TComponent*>(form_.get()) : parent, std::forward<Args>(args)...);
    control->SetName(name);
    control->SetBoundsRect(bounds);
    control->SetParent(parent);
    return control;
  }
  // The screen point of a control's client point.
  POINT Screen(TControl* control, int x, int y) { return control->ClientToScreen(Point(x, y)); }

  Log log;
  TOwnedComponent<TestForm> form_;

 private:
  std::unique_ptr<platform::host::HeadlessInput> input_;
  platform::HookId filter_ = 0;
};

}  // namespace ctltest
