// The program's services over the dialog skin.
#include "app/ProgramServices.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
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

COLORREF Blend(COLORREF from, COLORREF to, double t) {
  const auto part = [&](int shift) {
    const double a = double((from >> shift) & 0xFF), b = double((to >> shift) & 0xFF);
    return COLORREF(a + (b - a) * t + 0.5) << shift;
  };
  return part(0) | part(8) | part(16);
}

// The first blend of `from` towards `to` that reads at `ratio` on every one of `grounds`.
COLORREF Toward(COLORREF from, COLORREF to, double ratio, std::initializer_list<COLORREF> grounds) {
  for (int step = 0; step <= 100; ++step) {
    const COLORREF c = Blend(from, to, step / 100.0);
    bool reads = true;
    for (COLORREF g : grounds) reads = reads && ContrastRatio(TColor(c), TColor(g)) >= ratio;
    if (reads) return c;
  }
  return to;
}

// Sets `colors`; what they replaced.
std::vector<std::pair<int, COLORREF>> SetColors(const std::vector<std::pair<int, COLORREF>>& colors) {
  std::vector<std::pair<int, COLORREF>> previous;
  std::vector<int> elements;
  std::vector<COLORREF> values;
  for (const auto& [element, value] : colors) {
    previous.emplace_back(element, GetSysColor(element));
    elements.push_back(element);
    values.push_back(value);
  }
  if (!elements.empty()) SetSysColors(int(elements.size()), elements.data(), values.data());
  return previous;
}

}  // namespace

std::vector<std::pair<int, COLORREF>> SkinSystemColors(const TspSkinData& skin) {
  if (skin.Empty || !skin.SkinColors) return {};
  const TspSkinColors& c = *skin.SkinColors;
  const COLORREF face = ColorToRGB(c.cbtnface), field = ColorToRGB(c.cwindow), text = ColorToRGB(c.cbtntext);
  if (!IsDarkColor(TColor(face))) return {};
  const COLORREF grey = Toward(face, text, 3.2, {face, field});
  const COLORREF outline = Toward(face, text, 3.1, {face, field});
  const COLORREF light = Toward(face, text, 4.5, {face});
  const COLORREF shadow = Toward(face, text, 1.4, {face});
  return {
      {COLOR_SCROLLBAR, field},  // a plain groove: a dither of two dark colours only looks dirty
      {COLOR_BACKGROUND, field},
      {COLOR_ACTIVECAPTION, face},
      {COLOR_INACTIVECAPTION, field},
      {COLOR_MENU, face},
      {COLOR_WINDOW, field},
      {COLOR_WINDOWFRAME, outline},
      {COLOR_MENUTEXT, text},
      {COLOR_WINDOWTEXT, ColorToRGB(c.cwindowtext)},
      {COLOR_CAPTIONTEXT, text},
      {COLOR_ACTIVEBORDER, face},
      {COLOR_INACTIVEBORDER, face},
      {COLOR_APPWORKSPACE, field},
      {COLOR_HIGHLIGHT, ColorToRGB(c.chighlight)},
      {COLOR_HIGHLIGHTTEXT, ColorToRGB(c.chighlighttext)},
      {COLOR_BTNFACE, face},
      {COLOR_BTNSHADOW, shadow},
      {COLOR_GRAYTEXT, grey},
      {COLOR_BTNTEXT, text},
      {COLOR_INACTIVECAPTIONTEXT, grey},
      {COLOR_BTNHIGHLIGHT, light},
      {COLOR_3DDKSHADOW, outline},
      {COLOR_3DLIGHT, outline},
      {COLOR_INFOTEXT, text},
      {COLOR_INFOBK, face},
      {COLOR_HOTLIGHT, text},
      {COLOR_GRADIENTACTIVECAPTION, face},
      {COLOR_GRADIENTINACTIVECAPTION, field},
      {COLOR_MENUHILIGHT, ColorToRGB(c.chighlight)},
      {COLOR_MENUBAR, face},
  };
}

SystemColorsScope::SystemColorsScope(const std::vector<std::pair<int, COLORREF>>& colors) {
  previous_ = SetColors(colors);
}

SystemColorsScope::~SystemColorsScope() { SetColors(previous_); }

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
    : colors_(dialogSkin ? SkinSystemColors(*dialogSkin) : std::vector<std::pair<int, COLORREF>>{}) {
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
