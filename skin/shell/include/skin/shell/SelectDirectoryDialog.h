// The skinned folder dialog: TspSkinSelectDirectoryDialog builds a TspSelDirDlgForm in code for each
// Execute (an optional row with the path edit and New Folder, the folder tree, OK and Cancel), shows
// it modally and keeps its size for the next call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vcl/Forms.h"

class TspSkinData;
class TspSkinnedForm;
class TspSkinPanel;
class TspSkinBevel;
class TspSkinEdit;
class TspSkinSpeedButton;
class TspSkinButton;
class TspSkinScrollBar;
class TspSkinDirTreeView;
class TTreeNode;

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
  TspSkinData* ctrlSkinData_;
  bool showToolBar_;
};

class TspSkinSelectDirectoryDialog : public TComponent {
 public:
  explicit TspSkinSelectDirectoryDialog(TComponent* owner);
  ~TspSkinSelectDirectoryDialog() override;

  bool ToolButtonsTransparent = false;
  int DialogWidth = 0;
  int DialogHeight = 0;
  int DialogMinWidth = 0;
  int DialogMinHeight = 0;
  bool AlphaBlend = false;
  std::uint8_t AlphaBlendValue = 200;
  bool AlphaBlendAnimation = false;
  TspSkinData* SkinData() const { return skinData_; }
  void SetSkinData(TspSkinData* value);
  TspSkinData* CtrlSkinData() const { return ctrlSkinData_; }
  void SetCtrlSkinData(TspSkinData* value);
  TFont* DefaultFont() const { return defaultFont_.get(); }
  void SetDefaultFont(const TFont* value);
  const std::string& GetTitle() const { return title_; }
  void SetTitle(const std::string& value) { title_ = value; }
  std::string Directory;
  bool ShowToolBar = false;

  TNotifyEvent OnChange;
  // True when a folder was chosen. The form is freed however Execute ends.
  bool Execute();
  virtual void Change();
  TspSelDirDlgForm* Form() const { return form_; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TspSkinData* skinData_ = nullptr;
  TspSkinData* ctrlSkinData_ = nullptr;
  std::unique_ptr<TFont> defaultFont_;
  std::string title_ = "Select folder";
  TspSelDirDlgForm* form_ = nullptr;
};
