// The program's services over the dialog skin.
#include "app/ProgramServices.h"

#include <utility>

#include "skin/forms/SkinMessage.h"
#include "skin/shell/SkinFileDialogService.h"
#include "vcl/ClassicFileDialog.h"
#include "vcl/Forms.h"
#include "win32/LauncherService.h"
#include "win32/Log.h"
#include "win32/MessageBoxService.h"

namespace tarnwick {

namespace {
const platform::Logger kProgramServicesLog("app");
}  // namespace

bool LauncherHelp::Help(HWND, const std::string& helpFile, UINT command, ULONGLONG) {
  // The page has no topics to jump to: every request shows it from the top; quitting closes nothing.
  if (command == HELP_QUIT) return true;
  if (helpFile.empty()) return false;
  if (!platform::Service<platform::LauncherService>().Open(helpFile)) {
    kProgramServicesLog.printf("help file %s could not be opened", helpFile.c_str());
    return false;
  }
  return true;
}

ProgramServices::ProgramServices(TspSkinData* dialogSkin)
    : colors_(dialogSkin ? SkinData::SkinSystemColors(*dialogSkin) : SkinData::SystemColorTable{}) {
  skinMessageBox_ = InstallSkinMessageBox(dialogSkin, dialogSkin);
  skinFileDialog_ = InstallSkinFileDialog(dialogSkin, dialogSkin);
  if (dynamic_cast<platform::NoHelp*>(&platform::Service<platform::HelpService>())) {
    previousHelp_ = platform::InstallService<platform::HelpService>(std::make_unique<LauncherHelp>());
    helpInstalled_ = true;
  }
}

ProgramServices::~ProgramServices() {
  if (helpInstalled_) platform::InstallService<platform::HelpService>(std::move(previousHelp_));
  // The skinned box and dialogs follow skins that are about to go: the platform's own again.
  if (skinMessageBox_ && dynamic_cast<TspSkinMessageBox*>(&platform::Service<platform::MessageBoxService>()))
    platform::InstallService<platform::MessageBoxService>(nullptr);
  if (skinFileDialog_ && dynamic_cast<TspSkinFileDialog*>(&platform::Service<platform::FileDialogService>()))
    platform::InstallService<platform::FileDialogService>(std::make_unique<platform::ClassicFileDialog>());
}

}  // namespace tarnwick
