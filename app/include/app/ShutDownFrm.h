// The countdown after a run with "Auto Shutdown": the machine powers off after 15 seconds unless
// "Cancel" or Escape ends it first; "Shutdown" powers off at once.
#pragma once

#include "app/AppForm.h"
#include "ex/Forward.h"
#include "vcl/Forward.h"

namespace tarnwick {

class TShutDownForm : public TAppDialog {
 public:
  explicit TShutDownForm(TComponent* owner);

  void TimerTimer(TObject* sender);
  int SecondsLeft() const { return seconds_; }

  TExLabel* lblInfo = nullptr;
  TspSkinButton* btnOk = nullptr;
  TspSkinButton* btnCancel = nullptr;
  TTimer* Timer = nullptr;

 protected:
  void DoShow() override;

 private:
  void ShutDownNow();
  int seconds_ = 15;
};

// Asks the system to power off; true when the request was taken.
bool ShutdownWindows();
// Shows the countdown modally and frees it.
void ShowShutDownForm();

}  // namespace tarnwick
