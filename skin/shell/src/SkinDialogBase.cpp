// The skins, default font and title that the folder and file dialogs keep.
#include "skin/shell/SkinDialogBase.h"

#include <utility>

#include "DialogParts.h"
#include "vcl/GraphicsObjects.h"

// Keeps two links to skins, a default font and a title for the dialogs built on it. Both skin
// setters hand the helper the other slot as well as their own, and Notification empties the links
// to a skin that is being removed.
TspSkinDialogBase::TspSkinDialogBase(TComponent* owner, std::string title, std::uint8_t alphaBlendValue)
    : TComponent(owner),
      AlphaBlendValue(alphaBlendValue),
      defaultFont_(SkinDialogs::MakeDefaultFont()),
      title_(std::move(title)) {}

TspSkinDialogBase::~TspSkinDialogBase() = default;

void TspSkinDialogBase::SetSkinData(TspSkinData* value) { SkinDialogs::SetSkinSlot(this, skinData_, value, ctrlSkinData_); }

void TspSkinDialogBase::SetCtrlSkinData(TspSkinData* value) {
  SkinDialogs::SetSkinSlot(this, ctrlSkinData_, value, skinData_);
}

// Assign copies the font's settings, so the caller keeps its own object.
void TspSkinDialogBase::SetDefaultFont(const TFont* value) { defaultFont_->Assign(value); }

void TspSkinDialogBase::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove) SkinDialogs::ForgetSkin(component, skinData_, ctrlSkinData_);
}

void TspSkinDialogBase::Change() {
  if (OnChange) OnChange(this);
}
