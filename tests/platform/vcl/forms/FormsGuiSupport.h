// The fixture of form tests: the headless host with the virtual clock, a fresh application and
// screen with the loop's filters installed, a recording message box, input injection, and a
// push button that answers the dialog keys as a default or cancel button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/ControlsTestSupport.h"
#include "host/HeadlessInput.h"
#include "testsupport/GuiTest.h"
#include "vcl/Forms.h"
#include "win32/Input.h"
#include "win32/MessageBoxService.h"

namespace formtest {

using Log = std::vector<std::string>;

// A button that sets its form's modal result when clicked, as a dialog's buttons do.
class Button : public TCustomControl {
 public:
  Button(TComponent* owner, Log* log, std::string label) : TCustomControl(owner), log_(log), label_(std::move(label)) {
    SetTabStop(true);
  }
  bool Default = false;
  bool Cancel = false;
  int ModalResult = mrNone;
  void Click() override {
    if (log_) log_->push_back(label_ + ".click");
    TCustomControl::Click();
    if (ModalResult != mrNone) {
      if (TCustomForm* form = GetParentForm(this)) form->ModalResult = ModalResult;
    }
  }
  void Dispatch(TMessage& message) override {
    if (message.Msg == CM_DIALOGKEY && ((message.WParam == VK_RETURN && Default) || (message.WParam == VK_ESCAPE && Cancel))) {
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

// A focusable field that takes every key but the dialog keys.
class Field : public TCustomControl {
 public:
  explicit Field(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
};

class FormsGui : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    testsupport::GuiTest::SetUp();
    scope_ = std::make_unique<ApplicationScope>();
    Application->Initialize();
    auto boxes = std::make_unique<platform::RecordingMessageBox>();
    messageBoxes_ = boxes.get();
    previousBoxes_ = platform::InstallService<platform::MessageBoxService>(std::move(boxes));
    input_ = std::make_unique<platform::host::HeadlessInput>(host());
  }
  void TearDown() override {
    scope_.reset();
    platform::InstallService<platform::MessageBoxService>(std::move(previousBoxes_));
    testsupport::GuiTest::TearDown();
  }

  platform::host::HeadlessInput& input() { return *input_; }
  platform::RecordingMessageBox& messageBoxes() { return *messageBoxes_; }
  void Pump() { host().PumpUntilIdle(); }

  // A form owned by the application, built in code with the loading protocol.
  template <class T = TForm>
  T* MakeForm(const char* name, TRect bounds) {
    T* form = new T(Application);
    form->BeginLoading();
    form->SetName(name);
    form->SetBoundsRect(bounds);
    form->EndLoading();
    form->AfterConstruction();
    return form;
  }
  template <class T, class... Args>
  T* Add(TWinControl* parent, const char* name, TRect bounds, Args&&... args) {
    T* control = new T(parent, std::forward<Args>(args)...);
    control->SetName(name);
    control->SetBoundsRect(bounds);
    control->SetParent(parent);
    return control;
  }

 private:
  std::unique_ptr<ApplicationScope> scope_;
  platform::RecordingMessageBox* messageBoxes_ = nullptr;
  std::unique_ptr<platform::MessageBoxService> previousBoxes_;
  std::unique_ptr<platform::host::HeadlessInput> input_;
};

}  // namespace formtest
