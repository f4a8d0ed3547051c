// What the skinned dialogs share: their texts, their two skins, the scroll bars and tool buttons they
// place, the font they start with, folder tests and making a new folder.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "skin/controls/Forward.h"
#include "skin/data/Forward.h"
#include "skin/draw/StylePainter.h"
#include "skin/forms/Forward.h"
#include "skin/shell/ShellFolders.h"
#include "vcl/Controls.h"
#include "vcl/Forward.h"

class TForm;
class TspSkinSpeedButton;

namespace SkinDialogs {

// The control skin's text table line for `key` when it has a table (empty when the key is absent),
// else the built-in text.
std::string Text(const TspSkinData* ctrlSkin, const char* key);

// Points one of a dialog's two skin slots (form skin, control skin) at `value`, with the free
// notification. The old skin keeps its notification while the other slot still holds it.
void SetSkinSlot(TComponent* dialog, TspSkinData*& slot, TspSkinData* value, const TspSkinData* other);

// Empties whichever of the two skin slots holds a component that is going.
void ForgetSkin(const TComponent* component, TspSkinData*& skin, TspSkinData*& ctrlSkin);

// How a dialog's frame looks: the form skin, the control skin (which its menus take) and the blend.
struct FrameLook {
  TspSkinData* skin;
  TspSkinData* ctrlSkin;
  bool alphaBlend;
  std::uint8_t alphaBlendValue;
  bool alphaBlendAnimation;
};

// Skins a dialog's frame, which shows no border icons.
void SkinFrame(TspSkinnedForm& frame, const FrameLook& look);

struct ClientSize {
  int width;
  int height;
};

// Gives a dialog the client size it was left at (`remembered`, 0 where none), else `fallback`;
// with a form skin never less than the skin's least size.
void SetOpeningSize(TForm& form, TspSkinnedForm& frame, const TspSkinData* skin, ClientSize remembered,
                    ClientSize fallback);

// Empties a pointer to a dialog's form on every way out of its run.
template <class Form>
class FormScope {
 public:
  FormScope(Form*& slot, Form& form) : slot_(slot) { slot_ = &form; }
  ~FormScope() { slot_ = nullptr; }
  FormScope(const FormScope&) = delete;
  FormScope& operator=(const FormScope&) = delete;

 private:
  Form*& slot_;
};

// The dialogs' default font: "Arial", height 14, no style.
std::unique_ptr<TFont> MakeDefaultFont();

// Readies a dialog's form: keys seen by the form first, centred on the screen, no scrolling, the
// client size given. Returns the skinned form that frames it, owned by the form.
TspSkinnedForm* StartForm(TForm& form, int clientWidth, int clientHeight);

// A panel on `form` named `name`, with `border`, aligned by `align` from `bounds` (none: from
// nothing).
TspSkinPanel* AddPanel(TForm& form, const char* name, TspSkinBorderStyle border, TAlign align, const TRect* bounds);

// The Cancel button on `parent` at `bounds`: it closes with mrCancel, and Escape presses it.
TspSkinButton* AddCancelButton(TComponent* owner, TWinControl* parent, const TspSkinData* ctrlSkin,
                               const TRect& bounds);

// A disabled scroll bar on `parent` along its right or bottom edge, for a view to drive.
TspSkinScrollBar* AddScrollBar(TComponent* owner, TWinControl* parent, bool vertical);

// A 27 x 25 tool button with a 16 x 16 glyph from the bitmap resources and a shown hint.
TspSkinSpeedButton* AddToolButton(TComponent* owner, TWinControl* parent, const char* glyph, const std::string& hint,
                                  bool flat);
// The same set up on a button of a derived class made by the caller.
void SetUpToolButton(TspSkinSpeedButton* button, TWinControl* parent, const char* glyph, const std::string& hint,
                     bool flat);

// A typed name taken relative to `folder` unless it is a full path.
std::string InFolder(const std::string& folder, const std::string& text);

// True for an existing folder with a file-system path (not "Computer" or another virtual folder).
bool IsFileSystemFolder(const std::string& path);

// True when `path` is `folder` or lies below it, by their names (".." and doubled "/" resolved);
// true for any path when `folder` is empty.
bool WithinFolder(const std::string& path, const std::string& folder);

// Makes `name` in `folder` unless it exists; false when it existed. Raises EInOutError with the
// system's error code when the folder cannot be made.
bool MakeNewFolder(const std::string& folder, const std::string& name);

// The shell unit for one dialog's run when the program has none running.
class ShellUnitForDialog {
 public:
  ShellUnitForDialog() {
    if (!DesktopFolderObject()) unit_.emplace();
  }

 private:
  std::optional<ShellControlsUnit> unit_;
};

}  // namespace SkinDialogs
