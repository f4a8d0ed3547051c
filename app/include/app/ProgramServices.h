// The services the program puts in place once its dialog skin is loaded, and takes back at its end:
// the skinned message box and file dialogs, help opened through the launcher, and the classic
// colour table in the skin's colours.
#pragma once

#include <memory>

#include <utility>
#include <vector>

#include "win32/HelpService.h"
#include "win32/SysColors.h"

class TspSkinData;

namespace tarnwick {

// Help opens the help file (an HTML page) with the user's program through the launcher service.
class LauncherHelp final : public platform::HelpService {
 public:
  bool Help(HWND window, const std::string& helpFile, UINT command, ULONGLONG data) override;
};

// The classic colour table that a dark skin's colours make: faces, fields, text and selection are
// the skin's; the grey text, the bevels and the outlines are blends of its text into its face that
// read on face and field alike (disabled text and outlines 3:1, the light bevel 4.5:1), so that the
// classic parts the program still draws (scroll bars of plain windows, bevels, tree boxes, the
// plain dialogs) stand in the skin's colours. Empty for a light skin, whose parts the classic table
// already suits. Pairs of COLOR_ index and colour.
std::vector<std::pair<int, COLORREF>> SkinSystemColors(const TspSkinData& skin);

// Sets classic colours for its lifetime; the ones they replaced come back when it ends, whatever
// way its owner ends.
class SystemColorsScope {
 public:
  explicit SystemColorsScope(const std::vector<std::pair<int, COLORREF>>& colors);
  ~SystemColorsScope();
  SystemColorsScope(const SystemColorsScope&) = delete;
  SystemColorsScope& operator=(const SystemColorsScope&) = delete;

 private:
  std::vector<std::pair<int, COLORREF>> previous_;
};

// Installs for its lifetime: the skinned message box and file dialogs (only in place of the
// platform's own and only on a display), LauncherHelp in place of the default help, and the
// classic colours of the dialog skin. What it replaced comes back when it ends.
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
  SystemColorsScope colors_;
  bool skinMessageBox_ = false;
  bool skinFileDialog_ = false;
  bool helpInstalled_ = false;
  std::unique_ptr<platform::HelpService> previousHelp_;
};

}  // namespace tarnwick
