// What the skinned dialogs share: their texts, their two skins, the scroll bars and tool buttons they
// place, the font they start with, folder tests and making a new folder.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "skin/shell/ShellFolders.h"

class TComponent;
class TFont;
class TWinControl;
class TspSkinData;
class TspSkinScrollBar;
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

// The dialogs' default font: "Arial", height 14, no style.
std::unique_ptr<TFont> MakeDefaultFont();

// A disabled scroll bar on `parent` along its right or bottom edge, for a view to drive.
TspSkinScrollBar* AddScrollBar(TComponent* owner, TWinControl* parent, bool vertical);

// A 27 x 25 tool button with a 16 x 16 glyph from the bitmap resources and a shown hint.
TspSkinSpeedButton* AddToolButton(TComponent* owner, TWinControl* parent, const char* glyph, const std::string& hint,
                                  bool flat);

// A typed name taken relative to `folder` unless it is a full path.
std::string InFolder(const std::string& folder, const std::string& text);

// True for an existing folder with a file-system path (not "Computer" or another virtual folder).
bool IsFileSystemFolder(const std::string& path);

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
