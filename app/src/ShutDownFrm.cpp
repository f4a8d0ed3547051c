// The shutdown countdown, built in code.
#include "app/ShutDownFrm.h"

#include <memory>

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
  ShutdownWindows();
}

bool ShutdownWindows() { return platform::Service<platform::PowerOffService>().PowerOff(); }

void ShowShutDownForm() {
  std::unique_ptr<TShutDownForm> form(new TShutDownForm(nullptr));
  form->ShowModal();
}

}  // namespace tarnwick
