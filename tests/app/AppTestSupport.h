// What the program's tests share: the headless host with a fresh data folder and recording
// services, and the program's start-up run in-process.
#pragma once

#include <functional>
#include <string>

#include "app/CoverFrm.h"
#include "app/MainFrm.h"
#include "app/StartUp.h"
#include "testsupport/GuiTest.h"
#include "testsupport/TempDir.h"
#include "win32/LauncherService.h"
#include "win32/MessageBoxService.h"
#include "win32/Service.h"

namespace apptest {

class ProgramTest : public testsupport::GuiTest {
 protected:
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

}  // namespace apptest
