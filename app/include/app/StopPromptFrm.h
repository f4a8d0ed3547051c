// The question before a running conversion is stopped: "YES" gives 2, "NO" 1; the skin's close
// button and Escape count as "YES".
#pragma once

#include "app/AppForm.h"

namespace tarnwick {

class TStopPromptForm : public TAppDialog {
 public:
  explicit TStopPromptForm(TComponent* owner);

  TspSkinButton* btnYes = nullptr;
  TspSkinButton* btnNo = nullptr;
};

// Shows the question modally; true for "YES".
bool ConfirmStop();

}  // namespace tarnwick
