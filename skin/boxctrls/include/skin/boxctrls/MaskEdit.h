// The skinned mask edit: the skinned edit over the class library's mask edit, with nothing of its
// own (the inner edit already is a mask edit); the time edit builds on it.
#pragma once

#include "skin/boxctrls/SkinEdit.h"

class TspSkinMaskEdit : public TspSkinEdit {
 public:
  explicit TspSkinMaskEdit(TComponent* owner) : TspSkinEdit(owner) {}
};
