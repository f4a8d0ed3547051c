// The base of the program's forms: the drop-shadow class style on platforms that draw one, and the
// dialog conventions (skinned by the dialog skin, centred, keys previewed, Escape cancels).
#pragma once

#include <string>

#include "skin/controls/Forward.h"
#include "skin/data/Forward.h"
#include "skin/forms/Forward.h"
#include "vcl/Forms.h"

namespace tarnwick {

// Whether the platform's version asks for the drop-shadow style (NT 5.1 and later).
bool DropShadowWanted();

// Alt+Space opens `skinned`'s system menu at the top left of `form`'s client area: the program's
// skins draw no system-menu button for it to open under.
void OpenSystemMenuOnAltSpace(TspSkinnedForm* skinned, TForm* form);

// A form of the program: adds CS_DROPSHADOW to its window class where DropShadowWanted.
class TAppForm : public TForm {
 public:
  explicit TAppForm(TComponent* owner) : TForm(owner, CreateNewTag{}) {}

 protected:
  void CreateParams(TCreateParams& params) override;
};

// A dialog of the program: a bsDialog form skinned by `skin` through its TspSkinnedForm without
// border icons (the skin's close button still shows and acts as Escape), centred on the screen,
// previewing keys; Escape closes it with modal result 2, Alt+Space opens its system menu.
class TAppDialog : public TAppForm {
 public:
  TAppDialog(TComponent* owner, TspSkinData* skin);

  TspSkinnedForm* SkinnedForm() const { return skinnedForm_; }
  TspSkinData* Skin() const { return skin_; }

 protected:
  // Controls of the dialog skin, owned by the form and placed on it (`parent` when given): a label
  // sized to its text, and a push button closing the dialog with `modalResult` (0: none).
  TspSkinStdLabel* AddLabel(const char* name, const std::string& caption, int left, int top,
                            TWinControl* parent = nullptr);
  TspSkinButton* AddButton(const char* name, const std::string& caption, int modalResult, TRect bounds);

  // Escape closes with mrCancel; the key goes no further.
  void KeyDown(WORD& key, TShiftState shift) override;

 private:
  TspSkinnedForm* skinnedForm_ = nullptr;
  TspSkinData* skin_ = nullptr;
};

}  // namespace tarnwick
