// The program's form and dialog bases.
#include "app/AppForm.h"

#include "app/ControlTable.h"
#include "skin/controls/Button.h"
#include "skin/controls/StdLabel.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/MessageRecords.h"
#include "win32/Input.h"
#include "win32/Screen.h"
#include "win32/Windows.h"

namespace tarnwick {

// Gives the program's windows their shared look and keys. CreateParams asks for a drop shadow on
// NT systems from version 5.1 up, so 5.0 gets none and 6.0 does. The dialog base attaches a
// skinned form, hooks Alt+Space to its system menu, and makes labels and buttons through the same
// BuildControl that table rows use.
bool DropShadowWanted() {
  OSVERSIONINFO info;
  if (!GetVersionEx(&info) || info.dwPlatformId != VER_PLATFORM_WIN32_NT) return false;
  return info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion >= 1);
}

void OpenSystemMenuOnAltSpace(TspSkinnedForm* skinned, TForm* form) {
  // The shift state must equal Alt alone, so Ctrl+Alt+Space passes through. The menu opens at the
  // client area's top left corner, in screen coordinates.
  skinned->OnShortCut = [skinned, form](TWMKey& message, bool& handled) {
    if (message.CharCode != VK_SPACE || KeyMessageShiftState(message.KeyData) != TShiftState{ssAlt}) return;
    const TPoint corner = form->ClientToScreen(TPoint{0, 0});
    skinned->TrackSystemMenu(corner.x, corner.y);
    handled = true;
  };
}

void TAppForm::CreateParams(TCreateParams& params) {
  // The base fills params first; the shadow bit is then added to its class style.
  TForm::CreateParams(params);
  // The window manager places the form: its compositor, where one runs, gives the shadow.
  if (DropShadowWanted()) params.WindowClass.style |= CS_DROPSHADOW;
}

TAppDialog::TAppDialog(TComponent* owner, TspSkinData* skin) : TAppForm(owner), skin_(skin) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetAutoScroll(false);
  // The form sees keys before the focused control does, which lets KeyDown catch Escape wherever
  // the focus is.
  KeyPreview = true;
  skinnedForm_ = new TspSkinnedForm(this);
  skinnedForm_->SetName("spSkinnedForm");
  skinnedForm_->SetBorderIcons(0);
  skinnedForm_->Sizeable = false;
  skinnedForm_->SetSkinData(skin);
  skinnedForm_->SetMenusSkinData(skin);
  OpenSystemMenuOnAltSpace(skinnedForm_, this);
}

TspSkinStdLabel* TAppDialog::AddLabel(const char* name, const std::string& caption, int left, int top,
                                      TWinControl* parent) {
  return static_cast<TspSkinStdLabel*>(
      BuildControl(this, skin_, {ControlKind::Label, name, parent, {left, top}, caption}));
}

TspSkinButton* TAppDialog::AddButton(const char* name, const std::string& caption, int modalResult, TRect bounds) {
  // Edges become a size: left 10 and right 100 give a width of 90.
  const ControlPlace place{int(bounds.left), int(bounds.top), int(bounds.right - bounds.left),
                           int(bounds.bottom - bounds.top)};
  auto* button =
      static_cast<TspSkinButton*>(BuildControl(this, skin_, {ControlKind::Button, name, nullptr, place, caption}));
  button->ModalResult = modalResult;
  return button;
}

void TAppDialog::KeyDown(WORD& key, TShiftState shift) {
  if (key == VK_ESCAPE) {
    ModalResult = mrCancel;
    // Zeroing the key marks it as handled, so the focused control does not act on it as well.
    key = 0;
    return;
  }
  TAppForm::KeyDown(key, shift);
}

}  // namespace tarnwick
