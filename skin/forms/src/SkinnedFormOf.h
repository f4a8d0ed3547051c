// The skinned-form component a form owns, found among its components.
#pragma once

#include "skin/forms/SkinnedForm.h"

namespace SkinForms {

// The form's skinned-form component, or none.
inline TspSkinnedForm* SkinnedFormOf(TComponent* form) {
  if (!form) return nullptr;
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* component = dynamic_cast<TspSkinnedForm*>(form->Components(i))) return component;
  return nullptr;
}

}  // namespace SkinForms
