// The file dialog service over the skinned open, save and folder dialogs: TOpenDialog, TSaveDialog
// and SelectDirectory show them where a display shows windows and a dialog skin is loaded.
#pragma once

#include "skin/data/Forward.h"
#include "skin/shell/Forward.h"
#include "vcl/Component.h"
#include "vcl/FileDialogService.h"

// Runs each request through one open, save or folder dialog kept for the service's life, so each
// reopens with the size, filter entry and view it was left with. The chosen files come back as full
// paths; the save dialog asks the overwrite question itself and says so. Shown only on the
// application's thread with a host; otherwise answered "cancelled".
class TspSkinFileDialog final : public platform::FileDialogService {
 public:
  // The two skins are followed until they go.
  TspSkinFileDialog(TspSkinData* skinData, TspSkinData* ctrlSkinData);
  ~TspSkinFileDialog() override;
  platform::FileDialogAnswer Ask(const platform::FileDialogRequest& request) override;

  TspSkinOpenDialog* OpenDialog() const { return open_.get(); }
  TspSkinSaveDialog* SaveDialog() const { return save_.get(); }
  TspSkinSelectDirectoryDialog* FolderDialog() const { return folder_.get(); }

 private:
  platform::FileDialogAnswer AskFile(TspSkinOpenDialog& dialog, const platform::FileDialogRequest& request);
  platform::FileDialogAnswer AskFolder(const platform::FileDialogRequest& request);

  TOwnedComponent<TspSkinOpenDialog> open_;
  TOwnedComponent<TspSkinSaveDialog> save_;
  TOwnedComponent<TspSkinSelectDirectoryDialog> folder_;
};

// Puts the skinned dialogs with these skins in place of the classic or unavailable dialog where a
// display shows windows; a dialog someone else installed (a test's recording fake) stays. True
// when it was installed.
bool InstallSkinFileDialog(TspSkinData* skinData, TspSkinData* ctrlSkinData);
