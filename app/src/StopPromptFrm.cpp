// The stop question, built in code.
#include "app/StopPromptFrm.h"

#include <memory>

#include "app/ResourceFrm.h"
#include "skin/controls/Button.h"
#include "skin/controls/StdLabel.h"

namespace tarnwick {

TStopPromptForm::TStopPromptForm(TComponent* owner) : TAppDialog(owner, DialogSkin()) {
  BeginLoading();
  SetName("StopPromptForm");
  SetCaption("Tarnwick");
  HandleNeeded();
  SetClientWidth(300);
  SetClientHeight(100);
  AddLabel("lblQuestion", "Are you sure you want to stop converting?", 20, 20);
  btnYes = AddButton("btnYes", "YES", 2, Bounds(50, 60, 90, 27));
  btnNo = AddButton("btnNo", "NO", 1, Bounds(160, 60, 90, 27));
  btnNo->SetDefault(true);
  EndLoading();
}

bool ConfirmStop() {
  std::unique_ptr<TStopPromptForm> prompt(new TStopPromptForm(Application));
  return prompt->ShowModal() == 2;
}

}  // namespace tarnwick
