// The skinned open and save dialogs: TspSkinOpenDialog and TspSkinSaveDialog build a TspOpenDlgForm
// in code for each Execute (tool row with the folder combo, Back, Up, New Folder and the view menu;
// the file list; name, filter, Open or Save and Cancel), show it modally and keep its size, filter
// entry and view style for the next call; TspSkinCustomFileDialog is what the family shares.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skin/boxctrls/Forward.h"
#include "skin/controls/Forward.h"
#include "skin/data/Forward.h"
#include "skin/forms/Forward.h"
#include "skin/shell/Forward.h"
#include "skin/shell/ShellFolders.h"
#include "skin/shell/SkinDialogBase.h"
#include "vcl/Forms.h"
#include "vcl/Forward.h"
#include "vcl/ListView.h"

class TspSkinSpeedButton;
class TspSkinMenuSpeedButton;
namespace SkinControls {
class TspBarKeyboard;
}

// Item ID lists of the visited folders, each freed with the history.
struct IdListFree {
  void operator()(ITEMIDLIST* list) const;
};
using OwnedIdList = std::unique_ptr<ITEMIDLIST, IdListFree>;

// Save mode: `name` with the extension of the filter mask's first pattern when the mask names one
// (no ".*") and the name has none, else with "." + defaultExt when that is given and the name
// still has none.
std::string CompleteSaveName(const std::string& name, const std::string& mask, const std::string& defaultExt);

class TspOpenDlgForm : public TForm {
 public:
  TspOpenDlgForm(TComponent* owner, bool saveMode, TspSkinData* ctrlSkinData, bool flatToolButtons);
  ~TspOpenDlgForm() override;

  // The folder the list shows, empty for a virtual folder.
  std::string CurrentFolder();

  void FLVKeyPress(TObject* sender, char32_t& key);
  void ReportItemClick(TObject* sender);
  void ListItemClick(TObject* sender);
  void SmallIconItemClick(TObject* sender);
  void IconItemClick(TObject* sender);
  void NewFolderToolButtonClick(TObject* sender);
  void UpToolButtonClick(TObject* sender);
  void FLVPathChange(TObject* sender);
  void BackToolButtonClick(TObject* sender);
  void EditKeyPress(TObject* sender, char32_t& key);
  virtual void OpenButtonClick(TObject* sender);
  virtual void FLVChange(TObject* sender, TListItem* item, TItemChange change);
  virtual void FLVDBLClick(TObject* sender);
  void FCBChange(TObject* sender);

  TspSkinnedForm* DSF = nullptr;
  TspSkinPanel* ToolBar = nullptr;
  TspSkinBevel* ToolSpacer1 = nullptr;
  TspSkinStdLabel* LookInLabel = nullptr;
  TspSkinShellComboBox* FolderComboBox = nullptr;
  TspSkinSpeedButton* BackToolButton = nullptr;
  TspSkinSpeedButton* UpToolButton = nullptr;
  TspSkinSpeedButton* NewFolderToolButton = nullptr;
  TspSkinBevel* ToolSpacer2 = nullptr;
  TspSkinMenuSpeedButton* ViewMenuButton = nullptr;
  TspSkinPopupMenu* ViewMenu = nullptr;
  TMenuItem* IconItem = nullptr;
  TMenuItem* SmallIconItem = nullptr;
  TMenuItem* ListItem = nullptr;
  TMenuItem* ReportItem = nullptr;
  TspSkinPanel* BottomPanel = nullptr;
  TspSkinStdLabel* FileNameLabel = nullptr;
  TspSkinStdLabel* FileTypeLabel = nullptr;
  TspSkinEdit* FileNameEdit = nullptr;
  TspSkinFilterComboBox* FilterComboBox = nullptr;
  TspSkinButton* OpenButton = nullptr;
  TspSkinButton* CancelButton = nullptr;
  TspSkinPanel* ClientPanel = nullptr;
  TspSkinScrollBar* HScrollBar = nullptr;
  TspSkinScrollBar* VScrollBar = nullptr;
  TspSkinFileListView* FLV = nullptr;

  // Copied from the component.
  std::string DefaultExt;
  bool CheckFileExists = true;
  bool OverwritePromt = false;
  TNotifyEvent OnFolderChange;
  // The accepted name; empty until a choice is accepted.
  std::string FileName;
  // The visited folders, oldest first.
  const std::vector<OwnedIdList>& History() const { return history_; }
  bool SaveMode() const { return saveMode_; }

 protected:
  void DoShow() override;
  void WndProc(TMessage& message) override;
  // Asks the overwrite question about `name`; true for OK.
  bool AskOverwrite(const std::string& name);
  std::string FirstSelectedFile();
  void Accept(const std::string& name);
  TspSkinData* CtrlSkin() const { return ctrlSkinData_; }

 private:
  void OpenAfterKey();
  void SelectTypedFile(const std::string& path);
  static constexpr UINT kOpenAfterKey = WM_APP + 0x173;
  void CheckViewItem(TMenuItem* item, TViewStyle style);

  bool saveMode_;
  TspSkinData* ctrlSkinData_;
  std::vector<OwnedIdList> history_;
  bool goingBack_ = false;
  std::unique_ptr<SkinControls::TspBarKeyboard> toolKeys_;
};

// What every member of the dialog family keeps and how one Execute runs: the member chooses its
// form, its defaults and its own steps. The properties a member lacks stay protected here; each
// member makes public those it has.
class TspSkinCustomFileDialog : public TspSkinDialogBase {
 public:
  ~TspSkinCustomFileDialog() override;

  bool CtrlAlphaBlend = false;
  std::uint8_t CtrlAlphaBlendValue = 225;
  bool CtrlAlphaBlendAnimation = false;
  std::string LVHeaderSkinDataName = "resizebutton";
  std::string InitialDir;
  std::string Filter = "All files|*.*";
  int FilterIndex = 1;
  const std::string& FileName() const { return fileName_; }
  // While Execute runs, the form's name edit shows it too.
  void SetFileName(const std::string& value);

  // The chosen files as full paths, filled when Execute returns true.
  TStringList* Files() const { return files_.get(); }
  // While Execute runs: the file selected in the list, empty for a folder or none.
  std::string GetSelectedFile();
  // True when a file was accepted. The form is freed however Execute ends.
  virtual bool Execute();
  // The form while Execute runs.
  TspOpenDlgForm* Form() const { return form_; }
  TViewStyle ViewStyle() const { return viewStyle_; }

 protected:
  TspSkinCustomFileDialog(TComponent* owner, const std::string& title, int defaultWidth);

  bool OverwritePromt = false;
  // Without the dot.
  std::string DefaultExt;
  bool CheckFileExists = true;
  bool MultiSelection = false;
  // Sender: the dialog's form.
  TNotifyEvent OnFolderChange;

  // The member's form, owned by the application; Execute frees it.
  virtual TspOpenDlgForm* CreateForm();
  // Client height when DialogHeight is 0 or less.
  virtual int DefaultHeight() const;
  // After the filter is set and before the controls take the control skin.
  virtual void AfterFilter(TspOpenDlgForm&) {}
  // After sizing and the name edit, before the form shows; may raise, and the form is freed.
  virtual void BeforeShow(TspOpenDlgForm&) {}
  // Right after the modal loop, before the size, filter entry and choice are stored.
  virtual void AfterModal(TspOpenDlgForm&) {}

  bool saveMode_ = false;

 private:
  int defaultWidth_;
  std::string fileName_;
  std::unique_ptr<TStringList> files_;
  TspOpenDlgForm* form_ = nullptr;
  TViewStyle viewStyle_ = vsList;
};

class TspSkinOpenDialog : public TspSkinCustomFileDialog {
 public:
  explicit TspSkinOpenDialog(TComponent* owner);

  using TspSkinCustomFileDialog::CheckFileExists;
  using TspSkinCustomFileDialog::DefaultExt;
  using TspSkinCustomFileDialog::MultiSelection;
  using TspSkinCustomFileDialog::OnFolderChange;
  using TspSkinCustomFileDialog::OverwritePromt;
};

class TspSkinSaveDialog : public TspSkinOpenDialog {
 public:
  explicit TspSkinSaveDialog(TComponent* owner);
};
