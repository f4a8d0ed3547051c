// The program's form and dialog bases.
#include "app/AppForm.h"

#include "skin/forms/SkinnedForm.h"
#include "win32/Screen.h"
#include "win32/Windows.h"

namespace tarnwick {

bool DropShadowWanted() {
  OSVERSIONINFO info;
  if (!GetVersionEx(&info) || info.dwPlatformId != VER_PLATFORM_WIN32_NT) return false;
  return info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion >= 1);
}

void TAppForm::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  // No host draws the shadow yet; the style still says the window wants one.
  if (DropShadowWanted()) params.WindowClass.style |= CS_DROPSHADOW;
}

TAppDialog::TAppDialog(TComponent* owner, TspSkinData* skin) : TAppForm(owner), skin_(skin) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetAutoScroll(false);
  KeyPreview = true;
  skinnedForm_ = new TspSkinnedForm(this);
  skinnedForm_->SetName("spSkinnedForm");
  skinnedForm_->SetBorderIcons(0);
  skinnedForm_->Sizeable = false;
  skinnedForm_->SetSkinData(skin);
  skinnedForm_->SetMenusSkinData(skin);
}

void TAppDialog::KeyDown(WORD& key, TShiftState shift) {
  if (key == VK_ESCAPE) {
    ModalResult = mrCancel;
    key = 0;
    return;
  }
  TAppForm::KeyDown(key, shift);
}

}  // namespace tarnwick
