// Skinned edits with a button that opens a dialog and writes the choice into the edit: a folder
// (TspSkinDirectoryEdit), a file to open (TspSkinFileEdit) or a name to save under
// (TspSkinSaveFileEdit). Each owns its dialog, which so keeps its size and view between clicks.
#pragma once

#include <string>

#include "skin/boxctrls/SkinEdit.h"
#include "skin/data/Forward.h"
#include "skin/shell/Forward.h"
#include "vcl/Component.h"

// The dialog skins the edits hand to their dialog, followed until they go.
class TspDialogEditSkins {
 public:
  TspSkinData* DlgSkinData() const { return dlgSkinData_; }
  TspSkinData* DlgCtrlSkinData() const { return dlgCtrlSkinData_; }

 protected:
  void SetSkin(TComponent* self, TspSkinData*& field, TspSkinData* value);
  void Forget(TComponent* component);

  TspSkinData* dlgSkinData_ = nullptr;
  TspSkinData* dlgCtrlSkinData_ = nullptr;
};

class TspSkinDirectoryEdit : public TspSkinEdit, public TspDialogEditSkins {
 public:
  explicit TspSkinDirectoryEdit(TComponent* owner);
  ~TspSkinDirectoryEdit() override;

  void SetDlgSkinData(TspSkinData* value) { SetSkin(this, dlgSkinData_, value); }
  void SetDlgCtrlSkinData(TspSkinData* value) { SetSkin(this, dlgCtrlSkinData_, value); }
  TspSkinSelectDirectoryDialog* Dialog() const { return dialog_.get(); }
  // Opens the folder dialog on the edit's text; OK writes the chosen folder.
  void ButtonClick(TObject* sender);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TOwnedComponent<TspSkinSelectDirectoryDialog> dialog_;
};

class TspSkinFileEdit : public TspSkinEdit, public TspDialogEditSkins {
 public:
  explicit TspSkinFileEdit(TComponent* owner);
  ~TspSkinFileEdit() override;

  // The dialog's filter.
  std::string Filter() const;
  void SetFilter(const std::string& value);
  void SetDlgSkinData(TspSkinData* value) { SetSkin(this, dlgSkinData_, value); }
  void SetDlgCtrlSkinData(TspSkinData* value) { SetSkin(this, dlgCtrlSkinData_, value); }
  std::string LVHeaderSkinDataName = "resizebutton";
  TspSkinOpenDialog* Dialog() const { return dialog_.get(); }
  // Opens the dialog on the edit's text; OK writes the chosen file.
  void ButtonClick(TObject* sender);

 protected:
  TspSkinFileEdit(TComponent* owner, TspSkinOpenDialog* dialog);
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TOwnedComponent<TspSkinOpenDialog> dialog_;
};

class TspSkinSaveFileEdit : public TspSkinFileEdit {
 public:
  explicit TspSkinSaveFileEdit(TComponent* owner);
};
