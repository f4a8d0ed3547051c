// The skinned folder dialog: TspSkinSelectDirectoryDialog builds a TspSelDirDlgForm in code for each
// Execute (an optional row with the path edit and New Folder, the folder tree, OK and Cancel), shows
// it modally and keeps its size for the next call.
#pragma once

#include <string>

#include "skin/boxctrls/Forward.h"
#include "skin/controls/Forward.h"
#include "skin/data/Forward.h"
#include "skin/forms/Forward.h"
#include "skin/shell/Forward.h"
#include "skin/shell/SkinDialogBase.h"
#include "vcl/Forms.h"
#include "vcl/Forward.h"

class TspSkinSpeedButton;

class TspSelDirDlgForm : public TForm {
 public:
  TspSelDirDlgForm(TComponent* owner, TspSkinData* ctrlSkinData, bool showToolBar, bool flatToolButtons);
  ~TspSelDirDlgForm() override;

  void EditKeyPress(TObject* sender, char32_t& key);
  void DirTreeChange(TObject* sender, TTreeNode* node);
  void NewFolderToolButtonClick(TObject* sender);
  // OK closes with the selected folder only when it has a file-system path.
  void OKButtonClick(TObject* sender);

  TspSkinnedForm* DSF = nullptr;
  // Only with the tool row.
  TspSkinPanel* ToolPanel = nullptr;
  TspSkinEdit* PathEdit = nullptr;
  TspSkinBevel* ToolSpacer = nullptr;
  TspSkinSpeedButton* NewFolderToolButton = nullptr;
  TspSkinPanel* TreePanel = nullptr;
  TspSkinScrollBar* VScrollBar = nullptr;
  TspSkinScrollBar* HScrollBar = nullptr;
  TspSkinDirTreeView* DirTree = nullptr;
  TspSkinPanel* ButtonPanel = nullptr;
  TspSkinButton* OKButton = nullptr;
  TspSkinButton* CancelButton = nullptr;

 private:
  friend class TspSkinSelectDirectoryDialog;
  TspSkinData* ctrlSkinData_;
  [[maybe_unused]] bool showToolBar_;
  // The folder the tree starts at; a typed path outside it is refused. Empty: the desktop.
  std::string root_;
};

class TspSkinSelectDirectoryDialog : public TspSkinDialogBase {
 public:
  explicit TspSkinSelectDirectoryDialog(TComponent* owner);
  ~TspSkinSelectDirectoryDialog() override;

  std::string Directory;
  // An existing folder that the user cannot leave: the tree starts there, and a Directory or typed
  // path outside it is not taken. Empty: the whole desktop.
  std::string Root;
  bool ShowToolBar = false;

  // True when a folder was chosen. The form is freed however Execute ends.
  bool Execute();
  TspSelDirDlgForm* Form() const { return form_; }

 private:
  TspSelDirDlgForm* form_ = nullptr;
};
