// The "Add Folder" dialog, built in code, and its search's reports.
#include "app/AddFolderFrm.h"

#include <string>

#include "app/ControlTable.h"
#include "app/LastSettings.h"
#include "app/ResourceFrm.h"
#include "app/Settings.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/StdLabel.h"
#include "skin/shell/ShellTreeView.h"
#include "vcl/IniFiles.h"
#include "win32/Input.h"
#include "vcl/SysUtils.h"

namespace tarnwick {

namespace {

// Starting a search makes the dialog 481 - 423 = 58 pixels taller, room for the 50 pixel
// InfoPanel.
constexpr int kAddFolderWidth = 420, kAddFolderHeight = 423, kSearchingHeight = 481;
// Stored in btnAddFolder's Tag while the button reads "Stop"; btnAddFolderClick tells its two
// roles apart by this, not by the caption.
constexpr int kTagStop = 1;

}  // namespace

// The caption is taken from the list's size, so the two cannot drift apart. Paths are not
// compared: one reported twice is counted twice.
void SearchCallBackImp::FileFound(const std::string& path) {
  form_->foundFiles_.push_back(path);
  form_->lblFoundFilesCount->SetCaption(std::to_string(form_->foundFiles_.size()));
}

void SearchCallBackImp::FolderEntered(const std::string& path) { form_->lblCurrentFolder->SetCaption(path); }

TAddFolderForm::TAddFolderForm(TComponent* owner) : TAppDialog(owner, DialogSkin()) {
  BeginLoading();
  SetName("AddFolderForm");
  SetCaption("Add Folder");
  HandleNeeded();
  SetWidth(kAddFolderWidth);
  SetHeight(kAddFolderHeight);
  // Read after SetWidth, since it depends on the final client width; it leaves a 12 pixel margin
  // on both sides.
  const int inner = ClientWidth() - 24;

  AddLabel("lblSelectFolder", "  Select Folder", 12, 10);
  TreePanel = new TspSkinPanel(this);
  TreePanel->SetName("TreePanel");
  TreePanel->SetSkinData(Skin());
  TreePanel->SetBounds(12, 30, inner, 230);
  TreePanel->SetParent(this);
  // The tree's scroll bars are separate controls. They are docked to the panel's edges, the tree
  // fills what remains, and SetVScrollBar and SetHScrollBar then tie the three together.
  TreeHScrollBar = new TspSkinScrollBar(this);
  TreeHScrollBar->SetName("TreeHScrollBar");
  TreeHScrollBar->SetSkinData(Skin());
  TreeHScrollBar->SetKind(sbHorizontal);
  TreeHScrollBar->SetHeight(19);
  TreeHScrollBar->SetAlign(alBottom);
  TreeHScrollBar->SetParent(TreePanel);
  TreeVScrollBar = new TspSkinScrollBar(this);
  TreeVScrollBar->SetName("TreeVScrollBar");
  TreeVScrollBar->SetKind(sbVertical);
  TreeVScrollBar->SetSkinDataName("vscrollbar");
  TreeVScrollBar->SetSkinData(Skin());
  TreeVScrollBar->SetWidth(19);
  TreeVScrollBar->SetAlign(alRight);
  TreeVScrollBar->SetParent(TreePanel);
  DirTreeView = new TspSkinDirTreeView(this);
  DirTreeView->SetName("DirTreeView");
  DirTreeView->SetSkinData(Skin());
  DirTreeView->SetObjectTypes(TShellObjectTypes{TShellObjectType::otFolders});
  DirTreeView->SetRoot("rfDesktop");
  DirTreeView->SetUseShellImages(true);
  DirTreeView->SetAutoRefresh(false);
  DirTreeView->RightClickSelect = true;
  // The chosen folder stays marked while the user sets the type and the subfolder choice.
  DirTreeView->SetHideSelection(false);
  DirTreeView->SetAlign(alClient);
  DirTreeView->SetParent(TreePanel);
  DirTreeView->SetVScrollBar(TreeVScrollBar);
  DirTreeView->SetHScrollBar(TreeHScrollBar);
  DirTreeView->OnChange = [this](TObject* sender, TTreeNode*) { DirTreeViewChange(sender); };

  // The right edges line up: the combo box starts at 90 and is inner - 78 wide, so it ends at
  // inner + 12, as the tree panel does, and the button ends 12 pixels short of the client edge.
  const ControlRow choices[] = {
      {ControlKind::Label, "lblFileType", nullptr, {12, 274}, "File Type"},
      {ControlKind::ListCombo, "cbFileType", nullptr, {90, 270, inner - 78, 22}, "", cbFileType},
      {ControlKind::Check, "chkIncludedSubdir", nullptr, {12, 302, 200, 22}, "Include &subdirectories",
       chkIncludedSubdir},
      {ControlKind::Button, "btnAddFolder", nullptr, {ClientWidth() - 112, 334, 100, 27}, "&Add Folder", btnAddFolder,
       Handler(this, &TAddFolderForm::btnAddFolderClick)},
  };
  BuildControls(this, Skin(), choices);
  // The items stand in the order of VideoFileTypes(), because btnAddFolderClick uses the chosen
  // index directly in that list. Sorting or filtering the combo box would pick the wrong masks.
  for (const VideoFileType& type : VideoFileTypes()) cbFileType->Items()->Add(type.text);
  cbFileType->SetItemIndex(0);
  btnAddFolder->SetEnabled(false);

  InfoPanel = new TspSkinPanel(this);
  InfoPanel->SetName("InfoPanel");
  InfoPanel->SetSkinData(Skin());
  InfoPanel->SetBounds(12, 372, inner, 50);
  InfoPanel->SetVisible(false);
  InfoPanel->SetParent(this);
  AddLabel("lblFoundFiles", "Found Files:", 8, 6, InfoPanel);
  lblFoundFilesCount = AddLabel("lblFoundFilesCount", "0", 120, 6, InfoPanel);
  AddLabel("lblSearchingFolder", "Searching Folder:", 8, 26, InfoPanel);
  lblCurrentFolder = AddLabel("lblCurrentFolder", "", 120, 26, InfoPanel);
  // With a fixed width a long path cannot stretch the label past the panel: 120 + inner - 128 ends
  // 8 pixels before the panel's right edge.
  lblCurrentFolder->SetAutoSize(false);
  lblCurrentFolder->SetWidth(inner - 128);
  EndLoading();

  chkIncludedSubdir->SetChecked(ReadLastYesNo(TIniFile(LastSettingsFileName()), "IncludedSubdir"));
  // Called by hand so that the button matches the tree's initial selection without waiting for a
  // change.
  DirTreeViewChange(DirTreeView);
}

TAddFolderForm::~TAddFolderForm() {
  // The thread ends before the lists and labels its reports write into.
  search_.reset();
  // The tree's selection changes while the base frees it: no handler of ours runs by then.
  DirTreeView->OnChange = nullptr;
  // Saved however the dialog was closed, Cancel and Escape included, so the choice returns next
  // time.
  const bool included = chkIncludedSubdir->Checked();
  WriteLastSettingsGuarded([included](TIniFile& ini) { WriteLastYesNo(ini, "IncludedSubdir", included); });
}

// The button is enabled only for a folder that exists on disk. With nothing selected the path
// stays empty, and a shell item whose path is no directory fails DirectoryExists.
void TAddFolderForm::DirTreeViewChange(TObject*) {
  const std::string path = DirTreeView->SelectedFolder() ? DirTreeView->GetPath() : std::string();
  btnAddFolder->SetEnabled(!path.empty() && DirectoryExists(path));
}

// Does nothing before the first search. The search object itself is kept until the destructor
// releases it.
void TAddFolderForm::StopSearch() {
  if (search_) search_->Stop();
}

// The first click starts the search and turns the button into "Stop"; a second click stops the
// search and closes the dialog. The Tag is not set back, so one dialog runs one search.
void TAddFolderForm::btnAddFolderClick(TObject*) {
  if (btnAddFolder->Tag == kTagStop) {
    StopSearch();
    Close();
    return;
  }
  SetHeight(kSearchingHeight);
  InfoPanel->SetVisible(true);
  btnAddFolder->SetCaption("Stop");
  btnAddFolder->Tag = kTagStop;
  // With no item selected the index is -1, which becomes 0, the first file type.
  const int type = std::max(0, cbFileType->ItemIndex());
  const std::string folder = IncludeTrailingPathDelimiter(DirTreeView->GetPath());
  search_ = std::make_unique<SearchFileMultithread>(&callback_, VideoFileTypes()[size_t(type)].masks, folder,
                                                    std::vector<const SearchLimit*>{},
                                                    chkIncludedSubdir->Checked(), &results_);
  // Attached before Start so that even a search that ends at once closes the dialog.
  search_->OnTerminate = [this](TObject*) { Close(); };
  // The search already holds a pointer to this list, so it is emptied before the thread starts.
  results_.clear();
  search_->Start();
  // Stopping does not clear this flag: a search cut short by the button or by Escape still counts
  // as accepted.
  accepted_ = true;
}

void TAddFolderForm::KeyDown(WORD& key, TShiftState shift) {
  // Escape ends a running search first: its reports stop before the dialog goes.
  if (key == VK_ESCAPE) StopSearch();
  // The key is passed on as it came, so the base dialog still gets Escape after the search was
  // told to stop.
  TAppDialog::KeyDown(key, shift);
}

}  // namespace tarnwick
