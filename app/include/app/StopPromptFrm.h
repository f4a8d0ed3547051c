// The question before a running conversion is stopped: "YES" stops it; "NO", Enter (the focus
// starts on NO), Escape and the skin's close button let it go on.
#pragma once

#include "app/AppForm.h"

namespace tarnwick {

class TStopPromptForm : public TAppDialog {
 public:
  explicit TStopPromptForm(TComponent* owner);

  TspSkinButton* btnYes = nullptr;
  TspSkinButton* btnNo = nullptr;
};

// Shows the question modally; true for "YES" only.
bool ConfirmStop();

}  // namespace tarnwick
