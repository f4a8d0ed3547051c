// The ten start-up steps, the loop and the orderly end.
#include "app/StartUp.h"

#include <memory>
#include <thread>

#include "app/AppCommon.h"
#include "app/CoverFrm.h"
#include "app/MainFrm.h"
#include "app/ProgramServices.h"
#include "app/ResourceFrm.h"
#include "app/Settings.h"
#include "bitmap32/Library.h"
#include "engine/LateLibraries.h"
#include "ex/ExThemes.h"
#include "skin/shell/ShellFolders.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "vcl/Timer.h"
#include "win32/Paths.h"
#include "win32/Windows.h"

namespace tarnwick {

// Started in this order and ended in the reverse one.
struct LibraryStartUp::Parts {
  Bmp32::GraphicsLibrary graphics;
  ExUnitsScope exUnits;
  ShellControlsUnit shell;
};

LibraryStartUp::LibraryStartUp() : parts_(std::make_unique<Parts>()) {}
LibraryStartUp::~LibraryStartUp() = default;

std::string ProgramSkinFolder() { return platform::ProgramFolder() + "Skin/Tarnwick/"; }

namespace {

// Each start-up status is painted before the step it names runs.
struct Step {
  const char* status;
  void (*run)(TResourceForm& holder);
};
const Step kSteps[] = {
    {"Loading Main UI resources...", [](TResourceForm& holder) { holder.LoadMainSkin(); }},
    {"Loading Other UI resources...", [](TResourceForm& holder) { holder.LoadFormSkin(); }},
    {"Loading Profiles...", [](TResourceForm& holder) { holder.LoadProfilesAndLists(); }},
};

// A skin file that could not be used is said once, each with why: the windows wear the skin the
// program carries, and a user who changed the files sees that their change did not take.
void ReportSkinTrouble(const TResourceForm& holder) {
  std::string missing, damaged;
  for (const TResourceForm::DamagedSkin& skin : holder.DamagedSkins()) {
    // A picture both skins name is said once.
    std::string& list = skin.missing ? missing : damaged;
    const std::string line = "\n" + skin.path + (skin.missing ? "" : ": " + skin.reason);
    if ((list + "\n").find(line + "\n") == std::string::npos) list += line;
  }
  if (missing.empty() && damaged.empty()) return;
  std::string text;
  if (!missing.empty()) text += "The program's skin is missing:" + missing;
  if (!damaged.empty()) text += (text.empty() ? "" : "\n\n") + std::string("The program's skin is damaged:") + damaged;
  AppMessageBox(
      text +
          "\n\nThe windows show in the program's built-in skin. Build or install the program again to restore "
          "the skin files.",
      kProductName, MB_ICONWARNING | MB_OK);
}

// Steps 1 to 9: the main window exists and the splash is gone. The services come once the dialog
// skin is loaded and stay in `services` until the loop ends.
TMainForm* StartUp(const std::string& skinFolder, const StartUpHooks& hooks,
                   std::unique_ptr<ProgramServices>& services) {
  Application->Initialize();
  Application->SetTitle(kProductName);
  Application->HintPause = 0;
  Application->HelpFile = GetHelpFileName();
  Screen->SetCursor(crHourGlass);

  TCoverForm* cover = TForm::Create<TCoverForm>(Application);
  cover->Show();
  cover->RepaintNow();

  ResourceForm = TForm::Create<TResourceForm>(Application, skinFolder);
  if (hooks.holderCreated) hooks.holderCreated(*ResourceForm);
  for (const Step& step : kSteps) {
    cover->SetStatus(step.status);
    step.run(*ResourceForm);
    if (&step == &kSteps[1]) services = std::make_unique<ProgramServices>(ResourceForm->FormSkinData);
  }
  cover->RepaintNow();
  cover->SetStatus("Starting...");

  TMainForm* mainForm = nullptr;
  Application->CreateForm(mainForm);

  cover->Close();
  cover->Free();
  Screen->SetCursor(crDefault);
  ReportSkinTrouble(*ResourceForm);
  return mainForm;
}

// What the first window does not need waits for its first paint: then the media libraries load on
// a thread of their own, so that neither the window nor the first file added waits for them. A
// timer's message comes only after every paint due; the painted frame is handed to the display
// before the thread starts.
class LoadAfterFirstPaint {
 public:
  LoadAfterFirstPaint() : timer_(std::make_unique<TTimer>(nullptr)) {
    timer_->SetInterval(1);
    timer_->SetOnTimer([this](TObject*) {
      timer_->SetEnabled(false);
      platform::PresentWindows();
      loader_ = std::thread([] { late::Preload(); });
    });
    timer_->SetEnabled(true);
  }
  ~LoadAfterFirstPaint() {
    timer_->SetEnabled(false);
    if (loader_.joinable()) loader_.join();
  }

 private:
  std::unique_ptr<TTimer> timer_;
  std::thread loader_;
};

void ShowEndingException(const std::exception& error) {
  if (dynamic_cast<const Exception*>(&error)) {
    Application->ShowException(error);
  } else {
    Application->ShowException(Exception(""));
  }
}

}  // namespace

int RunProgram(const std::string& skinFolder, const StartUpHooks& hooks) {
  int status = 0;
  ForgetSettingsWriteFailure();
  LibraryStartUp libraries;
  {
    ApplicationScope application;
    std::unique_ptr<ProgramServices> services;
    try {
      TMainForm* mainForm = StartUp(skinFolder, hooks, services);
      if (hooks.loopStarting) hooks.loopStarting(*mainForm);
      LoadAfterFirstPaint later;
      Application->Run();
    } catch (const std::exception& error) {
      ShowEndingException(error);
      status = 1;
    } catch (...) {
      ShowEndingException(Exception(""));
      status = 1;
    }
    // The forms go in reverse order of creation, the holder with the skins last; the services that
    // follow those skins go just before it. A message one of them raises on its way is answered.
    Application->ReopenAfterRun();
    while (Application->ComponentCount() > 0) {
      TComponent* last = Application->Components(Application->ComponentCount() - 1);
      if (last == ResourceForm) services.reset();
      last->Free();
    }
    services.reset();
    Screen->SetCursor(crDefault);
  }
  return status;
}

}  // namespace tarnwick
