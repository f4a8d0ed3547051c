// The shutdown countdown, built in code.
#include "app/ShutDownFrm.h"

#include <memory>

#include "app/AppCommon.h"
#include "app/ResourceFrm.h"
#include "ex/ExLabel.h"
#include "skin/controls/Button.h"
#include "vcl/SysUtils.h"
#include "win32/PowerOffService.h"
#include "win32/Service.h"

namespace tarnwick {

TShutDownForm::TShutDownForm(TComponent* owner) : TAppDialog(owner, DialogSkin()) {
  BeginLoading();
  SetName("ShutDownForm");
  SetCaption("Shutdown");
  HandleNeeded();
  SetClientWidth(300);
  SetClientHeight(100);
  lblInfo = new TExLabel(this);
  lblInfo->SetName("lblInfo");
  lblInfo->SetCaption("System will shutdown in 15 seconds");
  lblInfo->SetBounds(20, 20, 260, 18);
  lblInfo->SetParent(this);
  btnOk = AddButton("btnOk", "Shutdown", 0, Bounds(50, 60, 90, 27));
  btnOk->OnClick = [this](TObject*) { ShutDownNow(); };
  btnCancel = AddButton("btnCancel", "Cancel", 2, Bounds(160, 60, 90, 27));
  // Enter pressed for the box before, or to be rid of this one, must not power off at once and
  // lose other programs' unsaved work: Cancel takes it; "Shutdown" is for a deliberate choice.
  btnCancel->SetDefault(true);
  SetActiveControl(btnCancel);
  Timer = new TTimer(this);
  Timer->SetEnabled(false);
  Timer->SetInterval(1000);
  Timer->SetOnTimer([this](TObject* sender) { TimerTimer(sender); });
  EndLoading();
}

void TShutDownForm::DoShow() {
  TAppDialog::DoShow();
  Timer->SetEnabled(true);
}

void TShutDownForm::TimerTimer(TObject*) {
  --seconds_;
  if (seconds_ != 0) {
    lblInfo->SetCaption(Format("System will shutdown in %d seconds", seconds_));
    return;
  }
  ShutDownNow();
}

void TShutDownForm::ShutDownNow() {
  Timer->SetEnabled(false);
  Close();
  std::string reason;
  if (!ShutdownWindows(&reason)) refusal_ = reason.empty() ? std::string("the system gave no reason") : reason;
}

bool ShutdownWindows(std::string* reason) {
  platform::PowerOffAnswer answer = platform::Service<platform::PowerOffService>().PowerOff();
  if (reason) *reason = std::move(answer.reason);
  return answer.accepted;
}

void ShowShutDownForm() {
  std::unique_ptr<TShutDownForm> form(new TShutDownForm(nullptr));
  form->ShowModal();
  // Said once the countdown is gone, so that the box stands alone: the machine stays up.
  const std::string refusal = form->Refusal();
  form.reset();
  if (!refusal.empty())
    AppMessageBox("The system could not be shut down:\n" + refusal, kProductName, MB_OK | MB_ICONWARNING);
}

}  // namespace tarnwick
