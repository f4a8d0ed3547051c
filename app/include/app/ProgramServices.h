// The services the program puts in place once its dialog skin is loaded, and takes back at its end:
// the skinned message box and file dialogs, help opened through the launcher, and the classic
// colour table in the skin's colours.
#pragma once

#include <memory>
#include <string>

#include "skin/data/SkinSystemColors.h"
#include "win32/HelpService.h"

class TspSkinData;

namespace tarnwick {

// Help opens the help file (an HTML page) with the user's program through the launcher service.
class LauncherHelp final : public platform::HelpService {
 public:
  bool Help(HWND window, const std::string& helpFile, UINT command, ULONGLONG data) override;
};

// Installs for its lifetime: the skinned message box and file dialogs (only in place of the
// platform's own and only on a display), LauncherHelp in place of the default help, and the
// classic colours of the dialog skin (SkinData::SkinSystemColors). What it replaced comes back when
// it ends.
class ProgramServices {
 public:
  explicit ProgramServices(TspSkinData* dialogSkin);
  ~ProgramServices();
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;

  bool SkinMessageBoxInstalled() const { return skinMessageBox_; }
  bool SkinFileDialogInstalled() const { return skinFileDialog_; }

 private:
  // First, so that it is undone also when a later service fails to install.
  SkinData::SystemColorsScope colors_;
  bool skinMessageBox_ = false;
  bool skinFileDialog_ = false;
  bool helpInstalled_ = false;
  std::unique_ptr<platform::HelpService> previousHelp_;
};

}  // namespace tarnwick
