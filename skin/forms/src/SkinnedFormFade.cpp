// The skinned form's translucency and its fade-in, kept by its fade helper for the form's window.
#include "skin/forms/SkinnedForm.h"

// Hands the form's translucency and fade calls to fade_, looking the window up afresh for each
// call that needs it. FadeWindow gives null for a form without a handle, because asking for Handle
// would create the window.
HWND TspSkinnedForm::FadeWindow() const {
  return ownerForm_->HandleAllocated() ? ownerForm_->Handle() : nullptr;
}

void TspSkinnedForm::SetAlphaBlend(bool value) {
  // While the form is loading, designed or destroyed, the value still reaches fade_, but with no
  // window to apply it to.
  const bool applies = !(ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning) ||
                         ComponentState().Contains(csDestroying));
  fade_.SetAlphaBlend(value, applies ? FadeWindow() : nullptr);
}

void TspSkinnedForm::SetAlphaBlendValue(BYTE value) {
  const bool applies = !(ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning) ||
                         ComponentState().Contains(csDestroying));
  fade_.SetAlphaBlendValue(value, applies ? FadeWindow() : nullptr);
}

void TspSkinnedForm::StartFade() { fade_.Start(FadeWindow(), AlphaBlendAnimation); }

void TspSkinnedForm::FadeStep() { fade_.Step(FadeWindow(), AlphaBlendAnimation); }

void TspSkinnedForm::StopFade() { fade_.Stop(); }

void TspSkinnedForm::AlphaBlendHidden() { fade_.Hidden(FadeWindow()); }
