// The main window: for now a client-mode form drawn from the main skin (its face, caption, close
// and minimize buttons), remembering the output folder and the preview switch.
#pragma once

#include <string>

#include "app/AppForm.h"

class TspSkinnedForm;
class TspSkinData;

namespace tarnwick {

class TMainForm : public TAppForm {
 public:
  // Skinned by the holder's main skin; reads OutputFolder (creating the folder) and PreviewMovie.
  explicit TMainForm(TComponent* owner);
  // Writes OutputFolder and PreviewMovie back; a refused write is shown, never thrown.
  ~TMainForm() override;

  TspSkinnedForm* SkinnedForm() const { return skinnedForm_; }
  bool PreviewMovie() const { return previewMovie_; }

 private:
  TspSkinnedForm* skinnedForm_ = nullptr;
  bool previewMovie_ = true;
};

}  // namespace tarnwick
