// The countdown after a run with "Auto Shutdown": the machine powers off after 15 seconds unless
// "Cancel", Enter or Escape ends it first; "Shutdown", when chosen, powers off at once.
#pragma once

#include <string>

#include "app/AppForm.h"
#include "ex/Forward.h"
#include "vcl/Forward.h"

namespace tarnwick {

class TShutDownForm : public TAppDialog {
 public:
  explicit TShutDownForm(TComponent* owner);

  void TimerTimer(TObject* sender);
  int SecondsLeft() const { return seconds_; }
  // Why the system refused the power-off asked for; empty when none was refused.
  const std::string& Refusal() const { return refusal_; }

  TExLabel* lblInfo = nullptr;
  TspSkinButton* btnOk = nullptr;
  TspSkinButton* btnCancel = nullptr;
  TTimer* Timer = nullptr;

 protected:
  void DoShow() override;

 private:
  void ShutDownNow();
  int seconds_ = 15;
  std::string refusal_;
};

// Asks the system to power off; true when the request was taken, else why not in `reason`.
bool ShutdownWindows(std::string* reason = nullptr);
// Shows the countdown modally and frees it; a power-off the system refused is then said in a box.
void ShowShutDownForm();

}  // namespace tarnwick
