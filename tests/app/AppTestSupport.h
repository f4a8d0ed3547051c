// What the program's tests share: the headless host with a fresh data folder and recording
// services, and the program's start-up run in-process.
#pragma once

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CoverFrm.h"
#include "app/MainFrm.h"
#include "app/ResourceFrm.h"
#include "app/Settings.h"
#include "app/StartUp.h"
#include "host/HeadlessHost.h"
#include "host/HeadlessInput.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TempDir.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"
#include "win32/Input.h"
#include "win32/LauncherService.h"
#include "win32/MessageBoxService.h"
#include "win32/MessageLoop.h"
#include "win32/Service.h"

namespace apptest {

// Sets an environment variable for its lifetime.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (previous_) setenv(name_, previous_->c_str(), 1);
    else unsetenv(name_);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

class ProgramTest : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    testsupport::GuiTest::SetUp();
    tarnwick::ForgetSettingsWriteFailure();
  }
  void TearDown() override {
    tarnwick::TCoverForm::OnPainted() = nullptr;
    testsupport::GuiTest::TearDown();
  }

  testsupport::DataFolderScope data;
  platform::ScopedService<platform::RecordingMessageBox> boxes;
  platform::ScopedService<platform::RecordingLauncher> launcher;
};

// Runs the program with `skinFolder`, calling `inLoop` with the main window once the loop is about
// to run, then closing it. The exit status.
inline int RunAndClose(const std::string& skinFolder, const std::function<void(tarnwick::TMainForm&)>& inLoop = {}) {
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& mainForm) {
    if (inLoop) inLoop(mainForm);
    mainForm.Close();
  };
  return tarnwick::RunProgram(skinFolder, hooks);
}

// Drops `path` on the shown main window's job list on the headless host and takes the output
// settings dialog, when it asks, with Enter; returns once the drop's analysis and settings are
// over (60 s at most).
inline void DropOnList(platform::host::HeadlessHost& host, tarnwick::TMainForm& form, const std::string& path) {
  platform::host::HeadlessInput input(host);
  TTimer accept(nullptr);
  accept.SetInterval(100);
  TCustomForm* accepted = nullptr;
  accept.SetOnTimer([&](TObject*) {
    TCustomForm* shown = Screen->ActiveForm();
    if (!shown || shown == accepted || shown->Caption() != "Output Settings") return;
    accepted = shown;
    input.Key(VK_RETURN);
  });
  auto* list = dynamic_cast<TControl*>(form.FindComponent("lvFileList"));
  ASSERT_NE(list, nullptr);
  const TPoint at = list->ClientToScreen(TPoint{200, 100});
  input.Drop(POINT{at.x, at.y}, {path});
  platform::PumpUntil([&] { return !form.Jobs().empty() && form.Enabled(); }, 60000);
}

// The program's state around a dialog: the library start-up, an application and the holder with
// the shipped dialog skin.
class ProgramDialog : public ProgramTest {
 protected:
  void SetUp() override {
    apptest::ProgramTest::SetUp();
    libraries_ = std::make_unique<tarnwick::LibraryStartUp>();
    application_ = std::make_unique<ApplicationScope>();
    Application->Initialize();
    tarnwick::ResourceForm = TForm::Create<tarnwick::TResourceForm>(Application, tarnwick::ProgramSkinFolder());
    ASSERT_TRUE(tarnwick::ResourceForm->LoadFormSkin());
  }
  void TearDown() override {
    host().PumpUntilIdle();
    if (tarnwick::ResourceForm) tarnwick::ResourceForm->Free();
    application_.reset();
    libraries_.reset();
    apptest::ProgramTest::TearDown();
  }

  platform::host::HeadlessInput input() { return platform::host::HeadlessInput(host()); }
  // The skin's close button on the caption of a dialog: the right end of its frame.
  static POINT CloseButton(TForm& form) {
    RECT window;
    GetWindowRect(form.Handle(), &window);
    return POINT{window.right - 18, window.top + 14};
  }
  static POINT Inside(TControl& control, int x, int y) {
    TPoint point = control.ClientToScreen(TPoint{x, y});
    return POINT{point.x, point.y};
  }

 private:
  std::unique_ptr<tarnwick::LibraryStartUp> libraries_;
  std::unique_ptr<ApplicationScope> application_;
};

}  // namespace apptest
