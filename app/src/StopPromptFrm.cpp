// The stop question, built in code.
#include "app/StopPromptFrm.h"

#include <memory>

#include "app/ResourceFrm.h"
#include "skin/controls/Button.h"
#include "skin/controls/StdLabel.h"
#include "vcl/Forms.h"

namespace tarnwick {

TStopPromptForm::TStopPromptForm(TComponent* owner) : TAppDialog(owner, DialogSkin()) {
  BeginLoading();
  SetName("StopPromptForm");
  SetCaption("Tarnwick");
  HandleNeeded();
  SetClientWidth(300);
  SetClientHeight(100);
  AddLabel("lblQuestion", "Are you sure you want to stop converting?", 20, 20);
  // Escape and the close box give mrCancel, which must not be taken for YES: the run goes on.
  btnYes = AddButton("btnYes", "YES", mrYes, Bounds(50, 60, 90, 27));
  btnNo = AddButton("btnNo", "NO", mrNo, Bounds(160, 60, 90, 27));
  btnNo->SetDefault(true);
  // Enter must not stop a run by surprise: the focus, and with it Enter, starts on NO.
  SetActiveControl(btnNo);
  EndLoading();
}

bool ConfirmStop() {
  std::unique_ptr<TStopPromptForm> prompt(new TStopPromptForm(Application));
  return prompt->ShowModal() == mrYes;
}

}  // namespace tarnwick
